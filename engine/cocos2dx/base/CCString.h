/*
 * Declares a reference-counted text object that can be passed wherever a CCObject is expected.
 * Equality is by content, unlike the base class, which compares addresses.
 */
#ifndef __CC_STRING_H__
#define __CC_STRING_H__

#include <string>
#include "base/CCObject.h"

NS_CC_BEGIN

class CCArray;

class CCString : public CCObject
{
public:
    CCString();
    // Accepts null and stores an empty text. It is not explicit, so a C string converts
    // implicitly.
    CCString(const char* str);
    CCString(const std::string& str);
    CCString(const CCString& str);
    virtual ~CCString();

    CCString& operator=(const CCString& other);

    // The compiler checks the arguments against the format; the positions are 2 and 3 because the
    // hidden this counts as 1.
    bool initWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Numeric reads return 0 for an empty or non-numeric text.
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for an empty text, "0", "false" or "0.0"; true otherwise.
    bool boolValue() const;

    // The pointer belongs to this object and is valid only until the text changes or the object is
    // destroyed.
    const char* getCString() const;
    unsigned int length() const;
    int compare(const char* str) const;
    CCArray* componentsSeparatedByString(const char* delimiter);

    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual bool isEqual(const CCObject* pObject);

    static CCString* create(const std::string& str);
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static CCString* createWithData(const unsigned char* pData, unsigned long nLen);
    static CCString* createWithContentsOfFile(const char* pszFileName);

    std::string m_sString;
};

// Shorthand for an autoreleased string; retain the result to keep it beyond the frame.
#define CCStringMake(str) ::cocos2d::CCString::create(str)
#define ccs CCStringMake

NS_CC_END

#endif
