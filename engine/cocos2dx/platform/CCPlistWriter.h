#ifndef __CC_PLIST_WRITER_H__
#define __CC_PLIST_WRITER_H__

#include <string>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

class CCObject;

// Writes a dictionary or array as property-list XML: CCString as string, CCInteger as
// integer, CCFloat and CCDouble as real (round-trip precision), CCBool as true or false;
// integer keys are written as their decimal text. An object of another class, or text that
// XML cannot carry (control characters, invalid UTF-8), gives false and one log line.
bool ccPlistWrite(CCObject* pRoot, std::string& out);

// Writes the bytes to a temporary file beside the path and renames it over the path, so a
// failure leaves the old file whole. False with one log line on failure.
bool ccWriteFileAtomically(const std::string& fullPath, const std::string& bytes);

NS_CC_END

#endif
