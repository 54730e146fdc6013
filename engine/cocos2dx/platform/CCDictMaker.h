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
// Plain documents are read by ccScanPlainXml, everything else by CCSAXParser; both give the
// same events, so the result does not depend on which one read it.
class CCDictMaker : public CCSAXDelegator
{
public:
    CCDictMaker();
    virtual ~CCDictMaker();

    // Reads through the file utilities' getFileData.
    CCDictionary* dictionaryWithContentsOfFile(const char* pFileName);
    CCDictionary* dictionaryWithDataOfFile(const char* pData, unsigned long nSize, const char* pszName = "(memory)");
    CCArray* arrayWithDataOfFile(const char* pData, unsigned long nSize, const char* pszName = "(memory)");

    // The keys of the dictionary the root dictionary holds under pszRootKey, in the order that
    // dictionary would list them, without making any container or value. False (no keys, the
    // same log line) exactly where dictionaryWithDataOfFile gives null; true and no keys when
    // the root holds no dictionary under that key.
    bool rootDictionaryKeysWithDataOfFile(const char* pData, unsigned long nSize, const char* pszName,
                                          const char* pszRootKey, std::vector<std::string>& keys);
    // The same, reading through the file utilities' getFileData.
    bool rootDictionaryKeysWithContentsOfFile(const char* pFileName, const char* pszRootKey,
                                              std::vector<std::string>& keys);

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
        CCObject* container;  // CCDictionary or CCArray, owned by its parent (or by m_pRoot); null
                              // when only keys are listed
        bool isDict;
        bool hasKey;
        bool listsKeys;  // the dictionary whose keys are listed
        std::string key;
    };

    // Reads the document; the root (when one is made) is left in m_pRoot. False after one log line.
    bool parse(const char* pData, unsigned long nSize, const char* pszName, E_Expect expect);
    CCObject* takeRoot(bool parsed);
    void reset();
    void openContainer(bool isDict);
    void addValue(CCObject* pValue, bool isDict);
    void fail(const char* reason);

    CCObject* m_pRoot;
    bool m_bHaveRoot;
    bool m_bRootIsDict;
    // Set while only the keys under this root key are listed (into m_keys), making no objects.
    const char* m_pszKeysOf;
    bool m_bNextListsKeys;
    std::vector<std::string> m_keys;
    std::vector<OpenContainer> m_stack;
    int m_nScalar;  // the kind of the open value element, or 0
    std::string m_sText;
    std::string m_sError;
};

NS_CC_END

#endif
