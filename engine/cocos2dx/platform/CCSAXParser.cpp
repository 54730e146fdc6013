#include "platform/CCSAXParser.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <strings.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

// One parse: libxml2's user data. The delegate still sees the parser as its context.
struct ParseRun
{
    CCSAXParser* parser;
    xmlParserCtxtPtr ctxt;
    std::string firstError;
    int firstErrorLine = 0;
};

void onStart(void* ud, const xmlChar* name, const xmlChar** atts)
{
    CCSAXParser::startElement(static_cast<ParseRun*>(ud)->parser, name, atts);
}

void onEnd(void* ud, const xmlChar* name) { CCSAXParser::endElement(static_cast<ParseRun*>(ud)->parser, name); }

void onText(void* ud, const xmlChar* text, int len)
{
    CCSAXParser::textHandler(static_cast<ParseRun*>(ud)->parser, text, len);
}

// Keeps the first error for the one log line; libxml2 then prints nothing itself.
void onError(void* ud, const char* msg, ...)
{
    ParseRun* run = static_cast<ParseRun*>(ud);
    if (!run->firstError.empty()) return;
    char text[256];
    va_list args;
    va_start(args, msg);
    vsnprintf(text, sizeof(text), msg, args);
    va_end(args);
    run->firstError = text;
    while (!run->firstError.empty() && (run->firstError.back() == '\n' || run->firstError.back() == '\r'))
        run->firstError.pop_back();
    if (run->firstError.empty()) run->firstError = "unknown error";
    run->firstErrorLine = xmlSAX2GetLineNumber(run->ctxt);
}

void onWarning(void*, const char*, ...) {}

}  // namespace

CCSAXParser::CCSAXParser() : m_pDelegator(NULL) {}

CCSAXParser::~CCSAXParser() {}

bool CCSAXParser::init(const char* pszEncoding)
{
    if (!pszEncoding || (strcasecmp(pszEncoding, "UTF-8") != 0 && strcasecmp(pszEncoding, "UTF8") != 0)) {
        CCLog("CCSAXParser::init: unsupported encoding %s", pszEncoding ? pszEncoding : "(null)");
        return false;
    }
    return true;
}

void CCSAXParser::setDelegator(CCSAXDelegator* pDelegator) { m_pDelegator = pDelegator; }

bool CCSAXParser::parse(const char* pszFile)
{
    if (!pszFile || !*pszFile) {
        CCLog("CCSAXParser::parse: no file name");
        return false;
    }
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(pszFile, "rt", &size);
    if (!data) return false;  // the file utilities have logged the failed read
    bool ok = false;
    if (size == 0)
        CCLog("CCSAXParser::parse: %s is empty", pszFile);
    else if (size > 0x7fffffffUL)
        CCLog("CCSAXParser::parse: %s is too large", pszFile);
    else
        ok = parse((const char*)data, (unsigned int)size, pszFile);
    delete[] data;
    return ok;
}

bool CCSAXParser::parse(const char* pXMLData, unsigned int uDataLength)
{
    return parse(pXMLData, uDataLength, "(memory)");
}

bool CCSAXParser::parse(const char* pXMLData, unsigned int uDataLength, const char* pszName)
{
    if (!pszName) pszName = "(memory)";
    if (!pXMLData || uDataLength == 0) {
        CCLog("CCSAXParser::parse: %s is empty", pszName);
        return false;
    }
    if (uDataLength > 0x7fffffffu) {
        CCLog("CCSAXParser::parse: %s is too large", pszName);
        return false;
    }

    // A first-version handler: its element callbacks hand over attributes as one
    // null-terminated name/value list, which is what the delegates expect. No entity or DTD
    // callbacks are set, so declared entities are never stored, a reference to one is an error,
    // and nothing outside the bytes is read.
    xmlSAXHandler sax;
    memset(&sax, 0, sizeof(sax));
    sax.initialized = 1;
    sax.startElement = onStart;
    sax.endElement = onEnd;
    sax.characters = onText;
    sax.cdataBlock = onText;
    sax.ignorableWhitespace = onText;
    sax.warning = onWarning;
    sax.error = onError;
    sax.fatalError = onError;

    ParseRun run;
    run.parser = this;
    run.ctxt = xmlCreateMemoryParserCtxt(pXMLData, (int)uDataLength);
    if (!run.ctxt) {
        CCLog("CCSAXParser::parse: cannot create a parser for %s", pszName);
        return false;
    }
    // Character and predefined entity references are decoded in attribute values too.
    xmlCtxtUseOptions(run.ctxt, XML_PARSE_NOENT | XML_PARSE_NONET);
    xmlSAXHandlerPtr ownSax = run.ctxt->sax;
    run.ctxt->sax = &sax;
    run.ctxt->userData = &run;
    xmlParseDocument(run.ctxt);
    bool ok = run.ctxt->wellFormed != 0 && run.firstError.empty();
    run.ctxt->sax = ownSax;
    xmlFreeParserCtxt(run.ctxt);

    if (!ok) {
        CCLog("CCSAXParser::parse: %s, line %d: %s", pszName, run.firstErrorLine,
              run.firstError.empty() ? "not well-formed" : run.firstError.c_str());
    }
    return ok;
}

void CCSAXParser::startElement(void* ctx, const CC_XML_CHAR* name, const CC_XML_CHAR** atts)
{
    CCSAXParser* parser = static_cast<CCSAXParser*>(ctx);
    if (!parser->m_pDelegator) return;
    // An element without attributes still gets a list: one that ends at once.
    static const char* const kNoAttributes[] = {NULL};
    const char** list = atts ? (const char**)atts : const_cast<const char**>(kNoAttributes);
    parser->m_pDelegator->startElement(ctx, (const char*)name, list);
}

void CCSAXParser::endElement(void* ctx, const CC_XML_CHAR* name)
{
    CCSAXParser* parser = static_cast<CCSAXParser*>(ctx);
    if (parser->m_pDelegator) parser->m_pDelegator->endElement(ctx, (const char*)name);
}

void CCSAXParser::textHandler(void* ctx, const CC_XML_CHAR* name, int len)
{
    CCSAXParser* parser = static_cast<CCSAXParser*>(ctx);
    if (parser->m_pDelegator) parser->m_pDelegator->textHandler(ctx, (const char*)name, len);
}

NS_CC_END
