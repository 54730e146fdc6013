/*
 * Implements the string object over one std::string: formatting, numeric reads, splitting,
 * comparison and copying. Both printf-style entry points go through formatInto. The static create
 * functions return autoreleased objects, while copyWithZone returns one the caller must release.
 */
#include "base/CCString.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "base/CCArray.h"

NS_CC_BEGIN

CCString::CCString() {}
CCString::CCString(const char* str) : m_sString(str ? str : "") {}
CCString::CCString(const std::string& str) : m_sString(str) {}
CCString::CCString(const CCString& str) : CCObject(), m_sString(str.m_sString) {}
CCString::~CCString() {}

CCString& CCString::operator=(const CCString& other)
{
    m_sString = other.m_sString;
    return *this;
}

// Formats in two passes: the first only measures, the second writes into a buffer of that size.
// The result goes to out last, so an argument may point into the string being replaced.
static bool formatInto(std::string& out, const char* format, va_list ap)
{
    va_list copy;
    // vsnprintf uses up the argument list it is given, so the measuring pass needs its own copy.
    va_copy(copy, ap);
    int n = vsnprintf(NULL, 0, format, copy);
    va_end(copy);
    // A negative length means a formatting error; out keeps its old text.
    if (n < 0) return false;
    // The extra byte is for the terminating NUL, which the assign below leaves out.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    vsnprintf(buf.data(), buf.size(), format, ap);
    out.assign(buf.data(), static_cast<size_t>(n));
    return true;
}

bool CCString::initWithFormat(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    bool ok = formatInto(m_sString, format, ap);
    va_end(ap);
    return ok;
}

// atoi stops at the first character that does not fit, so "12px" reads as 12.
int CCString::intValue() const { return m_sString.empty() ? 0 : atoi(m_sString.c_str()); }
unsigned int CCString::uintValue() const { return m_sString.empty() ? 0 : (unsigned int)atoi(m_sString.c_str()); }
float CCString::floatValue() const { return m_sString.empty() ? 0.0f : (float)atof(m_sString.c_str()); }
double CCString::doubleValue() const { return m_sString.empty() ? 0.0 : atof(m_sString.c_str()); }

bool CCString::boolValue() const
{
    if (m_sString.empty()) return false;
    // Matches these exact texts only: "0.00" and "FALSE" both count as true.
    if (m_sString == "0" || m_sString == "false" || m_sString == "0.0") return false;
    return true;
}

const char* CCString::getCString() const { return m_sString.c_str(); }
unsigned int CCString::length() const { return (unsigned int)m_sString.length(); }
// Gives strcmp's sign convention, with 0 for equal. A null argument is compared as an empty text.
int CCString::compare(const char* str) const { return strcmp(getCString(), str ? str : ""); }

CCArray* CCString::componentsSeparatedByString(const char* delimiter)
{
    CCArray* result = CCArray::create();
    std::string delim = delimiter ? delimiter : "";
    // An empty delimiter would match at start without moving it, and the loop below would never
    // end, so the whole text is returned as one piece.
    if (delim.empty()) {
        result->addObject(CCString::create(m_sString));
        return result;
    }
    size_t start = 0;
    while (true) {
        size_t cut = m_sString.find(delim, start);
        if (cut == std::string::npos) {
            // The tail is added even when empty: "a,,b," split at "," gives "a", "", "b" and "".
            // An empty text gives one empty piece.
            result->addObject(CCString::create(m_sString.substr(start)));
            break;
        }
        result->addObject(CCString::create(m_sString.substr(start, cut - start)));
        start = cut + delim.size();
    }
    return result;
}

CCObject* CCString::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    return new CCString(m_sString);
}

bool CCString::isEqual(const CCObject* pObject)
{
    // The cast yields null for a null pointer or an object of another class, and both compare
    // unequal.
    const CCString* other = dynamic_cast<const CCString*>(pObject);
    return other && other->m_sString == m_sString;
}

CCString* CCString::create(const std::string& str)
{
    CCString* pRet = new CCString(str);
    pRet->autorelease();
    return pRet;
}

CCString* CCString::createWithData(const unsigned char* pData, unsigned long nLen)
{
    CCString* pRet = new CCString();
    // Copies by length, so NUL bytes are kept; length() counts them, but C-string readers stop at
    // the first. Null data or a zero length leaves the text empty.
    if (pData && nLen > 0) pRet->m_sString.assign(reinterpret_cast<const char*>(pData), nLen);
    pRet->autorelease();
    return pRet;
}

CCString* CCString::createWithFormat(const char* format, ...)
{
    CCString* pRet = new CCString();
    va_list ap;
    va_start(ap, format);
    // The result is not checked: a formatting error gives an empty string object, not NULL.
    formatInto(pRet->m_sString, format, ap);
    va_end(ap);
    pRet->autorelease();
    return pRet;
}

NS_CC_END
