#ifndef __CC_DICT_MAKER_H__
#define __CC_DICT_MAKER_H__

#include <string>
#include <vector>
#include "platform/CCSAXParser.h"

NS_CC_BEGIN

class CCObject;
class CCDictionary;
class CCArray;

// Builds containers from a property list: dict to CCDictionary, array to CCArray; string,
// integer, real, date and data to CCString of their text; true and false to "1" and "0".
// Each result carries one reference the caller owns. A document that is not well-formed, whose
// root is of the other kind, or whose structure is broken (a value without a key, an empty
// key, an element inside a value) gives null and one log line.
class CCDictMaker : public CCSAXDelegator
{
public:
    CCDictMaker();
    virtual ~CCDictMaker();

    // Reads through the file utilities' getFileData.
    CCDictionary* dictionaryWithContentsOfFile(const char* pFileName);
    CCDictionary* dictionaryWithDataOfFile(const char* pData, unsigned long nSize, const char* pszName = "(memory)");
    CCArray* arrayWithDataOfFile(const char* pData, unsigned long nSize, const char* pszName = "(memory)");

    virtual void startElement(void* ctx, const char* name, const char** atts);
    virtual void endElement(void* ctx, const char* name);
    virtual void textHandler(void* ctx, const char* s, int len);

private:
    enum E_Expect
    {
        eExpect_Dict,
        eExpect_Array,
    };
    struct OpenContainer
    {
        CCObject* container;  // CCDictionary or CCArray, owned by its parent (or by m_pRoot)
        bool isDict;
        bool hasKey;
        std::string key;
    };

    CCObject* parse(const char* pData, unsigned long nSize, const char* pszName, E_Expect expect);
    void reset();
    void openContainer(CCObject* pContainer, bool isDict);
    void addValue(CCObject* pValue);
    void fail(const char* reason);

    CCObject* m_pRoot;
    std::vector<OpenContainer> m_stack;
    int m_nScalar;  // the kind of the open value element, or 0
    std::string m_sText;
    std::string m_sError;
};

NS_CC_END

#endif
