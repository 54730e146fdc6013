#ifndef __SUPPORT_JSON_NESTING_H__
#define __SUPPORT_JSON_NESTING_H__

#include <cstddef>

namespace cocos2d {

// The nesting limit of every JSON text the client reads from outside (replies, records, answers,
// data files); the studio's JSON reader keeps the same one.
const unsigned kJsonMaxNestingDepth = 200;

// True when no object or array of the text lies deeper than maxDepth levels. Brackets inside
// strings do not count; the text need not be valid JSON (the parser judges that).
bool jsonNestingWithin(const char* text, size_t length, unsigned maxDepth = kJsonMaxNestingDepth);

}  // namespace cocos2d

#endif
