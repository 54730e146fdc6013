#ifndef __CC_SAX_PARSER_H__
#define __CC_SAX_PARSER_H__

#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

typedef unsigned char CC_XML_CHAR;

// Receives the parser's events. ctx is the parser; attributes come as name, value, name, value,
// ... ending with null; text comes in pieces that are not zero-terminated.
class CCSAXDelegator
{
public:
    virtual ~CCSAXDelegator() {}
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

// An event-driven XML reader. parse() answers false for a missing, empty or malformed document,
// with one log line; the events delivered before an error stand. External entities and
// network access are never used.
class CCSAXParser
{
public:
    CCSAXParser();
    ~CCSAXParser();

    // Only "UTF-8" is accepted; a document that declares another encoding is converted.
    bool init(const char* pszEncoding);
    bool parse(const char* pXMLData, unsigned int uDataLength);
    // The same, naming the document in the log line.
    bool parse(const char* pXMLData, unsigned int uDataLength, const char* pszName);
    // Reads the whole file through the file utilities (so the resource lookup applies).
    bool parse(const char* pszFile);
    void setDelegator(CCSAXDelegator* pDelegator);

    static void startElement(void* ctx, const CC_XML_CHAR* name, const CC_XML_CHAR** atts);
    static void endElement(void* ctx, const CC_XML_CHAR* name);
    static void textHandler(void* ctx, const CC_XML_CHAR* name, int len);

private:
    CCSAXDelegator* m_pDelegator;
};

NS_CC_END

#endif
