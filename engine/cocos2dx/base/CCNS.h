#ifndef __CC_NS_H__
#define __CC_NS_H__

#include "base/CCGeometry.h"

NS_CC_BEGIN

// Geometry written as text the way property lists keep it: "{x,y}", "{w,h}", "{{x,y},{w,h}}".
// The checked forms answer false for damaged text; the engine's forms give zero instead.
bool ccParsePoint(const char* str, CCPoint& out);
bool ccParseSize(const char* str, CCSize& out);
bool ccParseRect(const char* str, CCRect& out);

CCRect CCRectFromString(const char* pszContent);
CCPoint CCPointFromString(const char* pszContent);
CCSize CCSizeFromString(const char* pszContent);

NS_CC_END

#endif
