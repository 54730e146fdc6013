/*
 * Measures bracket depth in one pass without recursion or allocation, so over-deep text can be
 * refused before a parser sees it.
 */
#include "support/JsonNesting.h"

namespace cocos2d {

bool jsonNestingWithin(const char* text, size_t length, unsigned maxDepth)
{
    if (!text) return true;
    unsigned depth = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the escaped character keeps \" from ending the string early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace cocos2d
