/*
 * Parses brace-delimited geometry text. The small scanners take the cursor by reference and move
 * it past what they accept, and the ccParse functions chain them with && so the first mismatch
 * ends the parse. The caller's output is written only after the whole text has matched, and the
 * FromString functions turn a failure into the zero value.
 */
#include "base/CCNS.h"

#include <cmath>
#include <cstdlib>

NS_CC_BEGIN

namespace {

void skipSpaces(const char*& p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
}

bool expect(const char*& p, char c)
{
    skipSpaces(p);
    if (*p != c) return false;
    ++p;
    return true;
}

bool scanNumber(const char*& p, float& out)
{
    skipSpaces(p);
    char* end = NULL;
    double v = strtod(p, &end);
    // strtod leaves end at p when it finds no number; infinities and NaN are refused as well.
    if (end == p || !std::isfinite(v)) return false;
    out = (float)v;
    p = end;
    return true;
}

// "{a,b}"
bool pair(const char*& p, float& a, float& b)
{
    return expect(p, '{') && scanNumber(p, a) && expect(p, ',') && scanNumber(p, b) && expect(p, '}');
}

// Lets only white space follow the value: " { 1 , 2 } " parses, "{1,2}x" does not.
bool atEnd(const char* p)
{
    skipSpaces(p);
    return *p == 0;
}

}  // namespace

bool ccParsePoint(const char* str, CCPoint& out)
{
    float x, y;
    if (!str || !pair(str, x, y) || !atEnd(str)) return false;
    out = CCPoint(x, y);
    return true;
}

bool ccParseSize(const char* str, CCSize& out)
{
    float w, h;
    if (!str || !pair(str, w, h) || !atEnd(str)) return false;
    out = CCSize(w, h);
    return true;
}

bool ccParseRect(const char* str, CCRect& out)
{
    float x, y, w, h;
    // For "{{1,2},{3,4}}" this line matches the outer braces and the middle comma, while pair
    // reads {1,2} and then {3,4}.
    if (!str || !expect(str, '{') || !pair(str, x, y) || !expect(str, ',') || !pair(str, w, h) || !expect(str, '}') ||
        !atEnd(str))
        return false;
    out = CCRect(x, y, w, h);
    return true;
}

CCRect CCRectFromString(const char* pszContent)
{
    CCRect r = CCRectZero;
    return ccParseRect(pszContent, r) ? r : CCRectZero;
}

CCPoint CCPointFromString(const char* pszContent)
{
    CCPoint p = CCPointZero;
    return ccParsePoint(pszContent, p) ? p : CCPointZero;
}

CCSize CCSizeFromString(const char* pszContent)
{
    CCSize s = CCSizeZero;
    return ccParseSize(pszContent, s) ? s : CCSizeZero;
}

NS_CC_END
