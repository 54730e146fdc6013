#ifndef __SPINE_SKELETON_JSON_H__
#define __SPINE_SKELETON_JSON_H__

#include <cstddef>
#include <memory>
#include <string>

namespace spine {

class spAtlas;
class spSkeletonData;

// Reads the JSON skeleton format described in FORMAT.md from memory. Region attachments take
// their texture coordinates from the atlas, so its page sizes must be known before reading.
class spSkeletonJson
{
public:
    // Null on a refused file; error then holds why. Skipped parts are logged one line each.
    static std::shared_ptr<spSkeletonData> readSkeletonData(const char* json, size_t length, const spAtlas& atlas,
                                                            float scale, std::string* error);
};

}  // namespace spine

#endif
