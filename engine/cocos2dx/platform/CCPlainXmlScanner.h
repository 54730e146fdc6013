#ifndef __CC_PLAIN_XML_SCANNER_H__
#define __CC_PLAIN_XML_SCANNER_H__

#include <cstddef>
#include "platform/CCSAXParser.h"

NS_CC_BEGIN

// A fast reader for the plain XML that property lists are written in: UTF-8, an XML
// declaration naming UTF-8, a DOCTYPE without an internal subset, comments, CDATA sections,
// attributes without references, text with the predefined and character references.
// It gives the delegate the events CCSAXParser would give for the same bytes (text may come
// in other pieces; joined, it is the same). It answers false for a document that uses
// anything else, is not well-formed or is very large or deep: the caller then reads it with
// CCSAXParser, which decides and logs. Events delivered before a false stand. No log line.
bool ccScanPlainXml(const char* pData, size_t nSize, CCSAXDelegator* pDelegate, void* ctx);

NS_CC_END

#endif
