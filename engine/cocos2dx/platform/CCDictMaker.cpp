#include "platform/CCDictMaker.h"

#include <cstring>
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

enum E_Scalar
{
    eScalar_None = 0,
    eScalar_Key,
    eScalar_Text,  // string, integer, real, date, data
    eScalar_True,
    eScalar_False,
};

E_Scalar scalarKind(const char* name)
{
    if (strcmp(name, "key") == 0) return eScalar_Key;
    if (strcmp(name, "string") == 0 || strcmp(name, "integer") == 0 || strcmp(name, "real") == 0 ||
        strcmp(name, "date") == 0 || strcmp(name, "data") == 0)
        return eScalar_Text;
    if (strcmp(name, "true") == 0) return eScalar_True;
    if (strcmp(name, "false") == 0) return eScalar_False;
    return eScalar_None;
}

}  // namespace

CCDictMaker::CCDictMaker() : m_pRoot(NULL), m_nScalar(eScalar_None) {}

CCDictMaker::~CCDictMaker() { reset(); }

void CCDictMaker::reset()
{
    CC_SAFE_RELEASE_NULL(m_pRoot);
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
    return static_cast<CCDictionary*>(parse(pData, nSize, pszName, eExpect_Dict));
}

CCArray* CCDictMaker::arrayWithDataOfFile(const char* pData, unsigned long nSize, const char* pszName)
{
    return static_cast<CCArray*>(parse(pData, nSize, pszName, eExpect_Array));
}

CCObject* CCDictMaker::parse(const char* pData, unsigned long nSize, const char* pszName, E_Expect expect)
{
    reset();
    if (!pszName) pszName = "(memory)";
    if (!pData || nSize == 0 || nSize > 0x7fffffffUL) {
        CCLog("CCDictMaker: %s is empty or too large", pszName);
        return NULL;
    }
    CCSAXParser parser;
    parser.setDelegator(this);
    if (!parser.parse(pData, (unsigned int)nSize, pszName)) {
        reset();  // the parser has logged where the document breaks
        return NULL;
    }
    if (m_sError.empty() && !m_pRoot) m_sError = "no dict or array";
    if (m_sError.empty()) {
        bool isDict = dynamic_cast<CCDictionary*>(m_pRoot) != NULL;
        if (isDict != (expect == eExpect_Dict)) m_sError = isDict ? "the root is a dict" : "the root is an array";
    }
    if (!m_sError.empty()) {
        CCLog("CCDictMaker: %s: %s", pszName, m_sError.c_str());
        reset();
        return NULL;
    }
    CCObject* pResult = m_pRoot;
    m_pRoot = NULL;
    reset();
    return pResult;
}

void CCDictMaker::fail(const char* reason)
{
    if (m_sError.empty()) m_sError = reason;
}

void CCDictMaker::openContainer(CCObject* pContainer, bool isDict)
{
    if (m_stack.empty()) {
        if (m_pRoot) {
            // A second top-level container: only the first one counts.
            pContainer->release();
            fail("more than one top-level container");
            return;
        }
        m_pRoot = pContainer;  // keeps the creation reference
    } else {
        addValue(pContainer);
        pContainer->release();
    }
    OpenContainer open;
    open.container = pContainer;
    open.isDict = isDict;
    open.hasKey = false;
    m_stack.push_back(open);
}

void CCDictMaker::addValue(CCObject* pValue)
{
    if (m_stack.empty()) {
        fail("a value outside any dict or array");
        return;
    }
    OpenContainer& top = m_stack.back();
    if (!top.isDict) {
        static_cast<CCArray*>(top.container)->addObject(pValue);
        return;
    }
    if (!top.hasKey) {
        fail("a value without a key");
        return;
    }
    static_cast<CCDictionary*>(top.container)->setObject(pValue, top.key);
    top.hasKey = false;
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
    if (strcmp(name, "dict") == 0) {
        openContainer(new CCDictionary(), true);
    } else if (strcmp(name, "array") == 0) {
        openContainer(new CCArray(), false);
    } else {
        m_nScalar = scalarKind(name);
        m_sText.clear();
        if (m_nScalar == eScalar_Key && (m_stack.empty() || !m_stack.back().isDict)) fail("a key outside a dict");
        if (m_nScalar == eScalar_Key && !m_stack.empty() && m_stack.back().hasKey) fail("a key without a value");
    }
}

void CCDictMaker::endElement(void* ctx, const char* name)
{
    CC_UNUSED_PARAM(ctx);
    if (!m_sError.empty()) return;
    if (strcmp(name, "dict") == 0 || strcmp(name, "array") == 0) {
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
        m_stack.back().key.swap(m_sText);
        m_stack.back().hasKey = true;
    } else if (kind != eScalar_None) {
        CCString* pValue = new CCString(kind == eScalar_True ? std::string("1")
                                        : kind == eScalar_False ? std::string("0")
                                                                : m_sText);
        addValue(pValue);
        pValue->release();
    }
    m_sText.clear();
}

void CCDictMaker::textHandler(void* ctx, const char* s, int len)
{
    CC_UNUSED_PARAM(ctx);
    // Text arrives in pieces (around entity references, at buffer edges): gather it all.
    if (m_nScalar == eScalar_Key || m_nScalar == eScalar_Text) m_sText.append(s, (size_t)len);
}

NS_CC_END
