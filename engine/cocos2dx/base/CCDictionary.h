#ifndef __CC_DICTIONARY_H__
#define __CC_DICTIONARY_H__

#include <cstdint>
#include <string>
#include <unordered_map>
#include "base/CCObject.h"

NS_CC_BEGIN

class CCArray;
class CCString;
class CCDictionary;

// One entry of a CCDictionary; it retains nothing itself (the dictionary does).
class CCDictElement
{
public:
    const char* getStrKey() const { return m_sKey.c_str(); }
    intptr_t getIntKey() const { return m_iKey; }
    CCObject* getObject() const { return m_pObject; }
    CCDictElement* nextElement() const { return m_pNext; }

private:
    CCDictElement(const std::string& key, CCObject* obj) : m_sKey(key), m_iKey(0), m_pObject(obj) {}
    CCDictElement(intptr_t key, CCObject* obj) : m_iKey(key), m_pObject(obj) {}

    std::string m_sKey;
    intptr_t m_iKey;
    CCObject* m_pObject;
    CCDictElement* m_pPrev = NULL;
    CCDictElement* m_pNext = NULL;

    friend class CCDictionary;
};

// Walks a dictionary in insertion order; the current element may be removed inside the loop.
#define CCDICT_FOREACH(__dict__, __el__)                                                          \
    ::cocos2d::CCDictElement* pTmp##__dict__##__el__ = NULL;                                      \
    if (__dict__)                                                                                 \
        for (__el__ = (__dict__)->firstElement(),                                                 \
            pTmp##__dict__##__el__ = (__el__) ? (__el__)->nextElement() : NULL;                   \
             (__el__) != NULL;                                                                    \
             __el__ = pTmp##__dict__##__el__,                                                     \
            pTmp##__dict__##__el__ = (__el__) ? (__el__)->nextElement() : NULL)

// A map from string or int keys (one kind per dictionary) to retained objects. It iterates in
// insertion order; replacing a key's object moves the key to the end, as the engine does.
class CCDictionary : public CCObject
{
public:
    CCDictionary();
    ~CCDictionary();

    unsigned int count();
    CCArray* allKeys();
    CCArray* allKeysForObject(CCObject* object);

    CCObject* objectForKey(const std::string& key);
    CCObject* objectForKey(intptr_t key);
    // The object as a CCString, or an empty string when absent or of another class.
    const CCString* valueForKey(const std::string& key);
    const CCString* valueForKey(intptr_t key);

    void setObject(CCObject* pObject, const std::string& key);
    void setObject(CCObject* pObject, intptr_t key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeObjectsForKeys(CCArray* pKeyArray);
    void removeObjectForElememt(CCDictElement* pElement);
    void removeAllObjects();

    CCObject* randomObject();
    CCDictElement* firstElement() const { return m_pHead; }

    virtual CCObject* copyWithZone(CCZone* pZone);

    static CCDictionary* create();
    static CCDictionary* createWithDictionary(CCDictionary* srcDict);
    // Reads a plist file; defined with the file utilities.
    static CCDictionary* createWithContentsOfFile(const char* pFileName);
    // The same, not autoreleased: the caller owns the reference.
    static CCDictionary* createWithContentsOfFileThreadSafe(const char* pFileName);
    bool writeToFile(const char* fullPath);

    enum CCDictType
    {
        kCCDictUnknown = 0,
        kCCDictStr,
        kCCDictInt
    };

    CCDictType m_eDictType;

private:
    bool claimKeyType(CCDictType type);
    template <typename Key, typename Index>
    void placeObject(CCObject* pObject, const Key& key, Index& index);
    void append(CCDictElement* pElement);
    void unlink(CCDictElement* pElement);

    CCDictElement* m_pHead;
    CCDictElement* m_pTail;
    std::unordered_map<std::string, CCDictElement*> m_strIndex;
    std::unordered_map<intptr_t, CCDictElement*> m_intIndex;
};

NS_CC_END

#endif
