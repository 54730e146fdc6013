#include "platform/CCDictMaker.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "platform/CCFileUtils.h"
#include "platform/CCPlainXmlScanner.h"

NS_CC_BEGIN

namespace {

enum E_Scalar
{
    eScalar_None = 0,
    eScalar_Key,
    eScalar_Text,  // string, integer, real, date, data
    eScalar_True,
    eScalar_False,
    eScalar_Dict,  // containers, for elementKind only
    eScalar_Array,
};

// Whether a name is the literal, its terminating zero included. Unrolled at compile time, and
// it stops at the first difference, so it never reads past the name's end.
template <size_t I = 0, size_t N>
bool isName(const char* name, const char (&literal)[N])
{
    if constexpr (I == N) {
        return true;
    } else {
        return name[I] == literal[I] && isName<I + 1>(name, literal);
    }
}

// What a plist element is, by its first letter and one or two comparisons: every element of a
// document passes here.
E_Scalar elementKind(const char* name)
{
    switch (name[0]) {
    case 'k': return isName(name, "key") ? eScalar_Key : eScalar_None;
    case 's': return isName(name, "string") ? eScalar_Text : eScalar_None;
    case 'i': return isName(name, "integer") ? eScalar_Text : eScalar_None;
    case 'r': return isName(name, "real") ? eScalar_Text : eScalar_None;
    case 't': return isName(name, "true") ? eScalar_True : eScalar_None;
    case 'f': return isName(name, "false") ? eScalar_False : eScalar_None;
    case 'a': return isName(name, "array") ? eScalar_Array : eScalar_None;
    case 'd':
        if (isName(name, "dict")) return eScalar_Dict;
        return isName(name, "date") || isName(name, "data") ? eScalar_Text : eScalar_None;
    default: return eScalar_None;
    }
}

// Keeps each key where it last occurs: a dictionary moves a key to its end when it is set again.
void keepLastOccurrences(std::vector<std::string>& keys)
{
    const size_t n = keys.size();
    if (n < 2) return;
    size_t slots = 4;
    while (slots < n * 2) slots <<= 1;
    const uint32_t kEmpty = UINT32_MAX;
    std::vector<uint32_t> table(slots, kEmpty);
    std::vector<bool> dropped(n, false);
    bool anyDropped = false;
    std::hash<std::string> hash;
    for (size_t i = n; i-- > 0;) {
        size_t slot = hash(keys[i]) & (slots - 1);
        while (table[slot] != kEmpty && keys[table[slot]] != keys[i]) slot = (slot + 1) & (slots - 1);
        if (table[slot] == kEmpty) {
            table[slot] = (uint32_t)i;
        } else {
            dropped[i] = true;
            anyDropped = true;
        }
    }
    if (!anyDropped) return;
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!dropped[i]) keys[kept++] = std::move(keys[i]);
    }
    keys.resize(kept);
}

}  // namespace

CCDictMaker::CCDictMaker()
    : m_pRoot(NULL), m_bHaveRoot(false), m_bRootIsDict(false), m_pszKeysOf(NULL), m_bNextListsKeys(false),
      m_nScalar(eScalar_None)
{
}

CCDictMaker::~CCDictMaker() { reset(); }

void CCDictMaker::reset()
{
    CC_SAFE_RELEASE_NULL(m_pRoot);
    m_bHaveRoot = false;
    m_bRootIsDict = false;
    m_bNextListsKeys = false;
    m_keys.clear();
    m_stack.clear();
    m_nScalar = eScalar_None;
    m_sText.clear();
    m_sError.clear();
}

CCDictionary* CCDictMaker::dictionaryWithContentsOfFile(const char* pFileName)
{
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(pFileName, "rt", &size);
    if (!data) return NULL;  // the file utilities have logged the failed read
    CCDictionary* pDict = dictionaryWithDataOfFile((const char*)data, size, pFileName);
    delete[] data;
    return pDict;
}

CCDictionary* CCDictMaker::dictionaryWithDataOfFile(const char* pData, unsigned long nSize, const char* pszName)
{
    m_pszKeysOf = NULL;
    return static_cast<CCDictionary*>(takeRoot(parse(pData, nSize, pszName, eExpect_Dict)));
}

CCArray* CCDictMaker::arrayWithDataOfFile(const char* pData, unsigned long nSize, const char* pszName)
{
    m_pszKeysOf = NULL;
    return static_cast<CCArray*>(takeRoot(parse(pData, nSize, pszName, eExpect_Array)));
}

bool CCDictMaker::rootDictionaryKeysWithDataOfFile(const char* pData, unsigned long nSize, const char* pszName,
                                                   const char* pszRootKey, std::vector<std::string>& keys)
{
    keys.clear();
    m_pszKeysOf = pszRootKey ? pszRootKey : "";
    bool parsed = parse(pData, nSize, pszName, eExpect_Dict);
    if (parsed) {
        keepLastOccurrences(m_keys);
        keys.swap(m_keys);
    }
    m_pszKeysOf = NULL;
    reset();
    return parsed;
}

bool CCDictMaker::rootDictionaryKeysWithContentsOfFile(const char* pFileName, const char* pszRootKey,
                                                       std::vector<std::string>& keys)
{
    keys.clear();
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(pFileName, "rt", &size);
    if (!data) return false;  // the file utilities have logged the failed read
    bool parsed = rootDictionaryKeysWithDataOfFile((const char*)data, size, pFileName, pszRootKey, keys);
    delete[] data;
    return parsed;
}

CCObject* CCDictMaker::takeRoot(bool parsed)
{
    CCObject* pResult = parsed ? m_pRoot : NULL;
    if (parsed) m_pRoot = NULL;
    reset();
    return pResult;
}

bool CCDictMaker::parse(const char* pData, unsigned long nSize, const char* pszName, E_Expect expect)
{
    reset();
    if (!pszName) pszName = "(memory)";
    if (!pData || nSize == 0 || nSize > 0x7fffffffUL) {
        CCLog("CCDictMaker: %s is empty or too large", pszName);
        return false;
    }
    if (!ccScanPlainXml(pData, nSize, this, NULL)) {
        // Not a plain document, or not well-formed: the full parser decides and logs.
        reset();
        CCSAXParser parser;
        parser.setDelegator(this);
        if (!parser.parse(pData, (unsigned int)nSize, pszName)) {
            reset();  // the parser has logged where the document breaks
            return false;
        }
    }
    if (m_sError.empty() && !m_bHaveRoot) m_sError = "no dict or array";
    if (m_sError.empty() && m_bRootIsDict != (expect == eExpect_Dict))
        m_sError = m_bRootIsDict ? "the root is a dict" : "the root is an array";
    if (!m_sError.empty()) {
        CCLog("CCDictMaker: %s: %s", pszName, m_sError.c_str());
        reset();
        return false;
    }
    return true;
}

void CCDictMaker::fail(const char* reason)
{
    if (m_sError.empty()) m_sError = reason;
}

void CCDictMaker::openContainer(bool isDict)
{
    CCObject* pContainer = NULL;
    if (m_stack.empty()) {
        if (m_bHaveRoot) {
            // A second top-level container: only the first one counts.
            fail("more than one top-level container");
            return;
        }
        m_bHaveRoot = true;
        m_bRootIsDict = isDict;
        if (!m_pszKeysOf) {
            pContainer = isDict ? (CCObject*)new CCDictionary() : (CCObject*)new CCArray();
            m_pRoot = pContainer;  // keeps the creation reference
        }
    } else if (m_pszKeysOf) {
        addValue(NULL, isDict);
    } else {
        pContainer = isDict ? (CCObject*)new CCDictionary() : (CCObject*)new CCArray();
        addValue(pContainer, isDict);
        pContainer->release();
    }
    OpenContainer open;
    open.container = pContainer;
    open.isDict = isDict;
    open.hasKey = false;
    open.listsKeys = m_bNextListsKeys;
    m_bNextListsKeys = false;
    m_stack.push_back(open);
}

void CCDictMaker::addValue(CCObject* pValue, bool isDict)
{
    if (m_stack.empty()) {
        fail("a value outside any dict or array");
        return;
    }
    OpenContainer& top = m_stack.back();
    if (!top.isDict) {
        if (pValue) static_cast<CCArray*>(top.container)->addObject(pValue);
        return;
    }
    if (!top.hasKey) {
        fail("a value without a key");
        return;
    }
    top.hasKey = false;
    if (pValue) {
        static_cast<CCDictionary*>(top.container)->setObject(pValue, top.key);
    } else if (top.listsKeys) {
        m_keys.push_back(std::move(top.key));  // the next key replaces it
    } else if (m_stack.size() == 1 && top.key == m_pszKeysOf) {
        // The root's value under the key is set (again): only a dictionary lists keys.
        m_keys.clear();
        m_bNextListsKeys = isDict;
    }
}

void CCDictMaker::startElement(void* ctx, const char* name, const char** atts)
{
    CC_UNUSED_PARAM(ctx);
    CC_UNUSED_PARAM(atts);
    if (!m_sError.empty()) return;
    if (m_nScalar != eScalar_None) {
        fail("an element inside a value");
        return;
    }
    E_Scalar kind = elementKind(name);
    if (kind == eScalar_Dict || kind == eScalar_Array) {
        openContainer(kind == eScalar_Dict);
    } else {
        m_nScalar = kind;
        m_sText.clear();
        if (m_nScalar == eScalar_Key && (m_stack.empty() || !m_stack.back().isDict)) fail("a key outside a dict");
        if (m_nScalar == eScalar_Key && !m_stack.empty() && m_stack.back().hasKey) fail("a key without a value");
    }
}

void CCDictMaker::endElement(void* ctx, const char* name)
{
    CC_UNUSED_PARAM(ctx);
    if (!m_sError.empty()) return;
    // An open value can only be ending here: an element inside it has already failed.
    E_Scalar element = m_nScalar == eScalar_None ? elementKind(name) : eScalar_None;
    if (element == eScalar_Dict || element == eScalar_Array) {
        if (m_stack.empty()) return;
        if (m_stack.back().hasKey) fail("a key without a value");
        m_stack.pop_back();
        return;
    }
    int kind = m_nScalar;
    m_nScalar = eScalar_None;
    if (kind == eScalar_Key) {
        if (m_sText.empty()) {
            fail("an empty key");
            return;
        }
        // A copy, not a swap: each buffer keeps its room for the next key and the next text.
        m_stack.back().key.assign(m_sText);
        m_stack.back().hasKey = true;
    } else if (kind != eScalar_None && m_pszKeysOf) {
        addValue(NULL, false);
    } else if (kind != eScalar_None) {
        CCString* pValue = new CCString(kind == eScalar_True ? std::string("1")
                                        : kind == eScalar_False ? std::string("0")
                                                                : m_sText);
        addValue(pValue, false);
        pValue->release();
    }
    m_sText.clear();
}

void CCDictMaker::textHandler(void* ctx, const char* s, int len)
{
    CC_UNUSED_PARAM(ctx);
    // Text arrives in pieces (around entity references, at buffer edges): gather it all.
    // Values are not kept while only keys are listed.
    if (m_nScalar == eScalar_Key || (m_nScalar == eScalar_Text && !m_pszKeysOf)) m_sText.append(s, (size_t)len);
}

NS_CC_END
