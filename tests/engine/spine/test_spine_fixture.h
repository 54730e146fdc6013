/*
 * Gives the runtime tests a skeleton without files on disk: the atlas and the JSON are built as
 * strings and handed to the real readers. The JSON refers to atlas regions by name, so a test
 * loads the atlas first and passes it to loadSkeleton. Changing a region name, key time or size
 * here changes the values that tests work out from them.
 */
#ifndef TEST_SPINE_FIXTURE_H
#define TEST_SPINE_FIXTURE_H

// A small skeleton shared by the runtime tests: root -> arm -> hand, one slot per bone, and
// animations that move the arm by each curve kind.

#include <memory>
#include <string>
#include "spine/Atlas.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"

namespace spinetest {

// The regions differ on purpose: body is upright, fist is stored turned, and fist2 gives its place
// and size in one bounds line instead of separate xy and size lines.
inline const char* fixtureAtlas()
{
    return "fixture.png\n"
           "size: 64, 32\n"
           "format: RGBA8888\n"
           "filter: Linear, Linear\n"
           "repeat: none\n"
           "body\n"
           "  rotate: false\n"
           "  xy: 0, 0\n"
           "  size: 16, 16\n"
           "  orig: 16, 16\n"
           "  offset: 0, 0\n"
           "  index: -1\n"
           "fist\n"
           "  rotate: true\n"
           "  xy: 16, 0\n"
           "  size: 8, 4\n"
           "  orig: 8, 4\n"
           "  offset: 0, 0\n"
           "  index: -1\n"
           "fist2\n"
           "  bounds: 32, 0, 8, 8\n";
}

// Keys 0 s and 1 s: root moves (0,0) -> (10,20), arm turns 0 -> 90 degrees.
inline std::string moveAnimation(const char* curve)
{
    // The curve goes in as raw JSON, so a named curve has to bring its own quotes. It sits on the
    // first key because it shapes the way to the next one. With null the movement is linear: at
    // 0.5 s the root is at (5,10) and the arm at 45 degrees.
    std::string c = curve ? std::string(", \"curve\": ") + curve : std::string();
    return "{\"bones\": {"
           " \"root\": {\"translate\": [{\"time\": 0, \"x\": 0, \"y\": 0" + c + "}, {\"time\": 1, \"x\": 10, \"y\": 20}]},"
           " \"arm\": {\"rotate\": [{\"time\": 0, \"angle\": 0" + c + "}, {\"time\": 1, \"angle\": 90}]}}}";
}

// In the setup pose the arm is at x = 10 and the hand 20 further on, at x = 30. The arm's picture
// is 20 wide and centred 10 along the bone, so it covers the bone's length.
inline std::string fixtureJson()
{
    // In misc the hand changes to fist2 at 0.5 s and shows nothing from 1.5 s. The draw order key
    // at 1 s moves body two places, giving arm, hand, body, and the key without offsets at 1.5 s
    // restores the setup order. The half animation ends at 0.5 s, for tests that need a shorter
    // one.
    return std::string("{\"skeleton\": {\"spine\": \"2.1\"},\n"
                       "\"bones\": [{\"name\": \"root\"},\n"
                       "  {\"name\": \"arm\", \"parent\": \"root\", \"x\": 10, \"length\": 20},\n"
                       "  {\"name\": \"hand\", \"parent\": \"arm\", \"x\": 20}],\n"
                       "\"slots\": [{\"name\": \"body\", \"bone\": \"root\", \"attachment\": \"body\"},\n"
                       "  {\"name\": \"arm\", \"bone\": \"arm\", \"attachment\": \"body\", \"color\": \"ff0000ff\"},\n"
                       "  {\"name\": \"hand\", \"bone\": \"hand\", \"attachment\": \"fist\", \"blend\": \"additive\"}],\n"
                       "\"skins\": {\"default\": {\n"
                       "  \"body\": {\"body\": {\"width\": 16, \"height\": 16}},\n"
                       "  \"arm\": {\"body\": {\"x\": 10, \"width\": 20, \"height\": 8}},\n"
                       "  \"hand\": {\"fist\": {\"width\": 8, \"height\": 4}, \"fist2\": {\"width\": 8, \"height\": 8}}}},\n"
                       "\"animations\": {\n"
                       " \"linear\": ") + moveAnimation(nullptr) + ",\n"
           " \"stepped\": " + moveAnimation("\"stepped\"") + ",\n"
           " \"bezier\": " + moveAnimation("[0.3333333, 0, 0.6666667, 0]") + ",\n"
           " \"misc\": {\"bones\": {\"arm\": {\"scale\": [{\"time\": 0, \"x\": 1, \"y\": 1}, {\"time\": 1, \"x\": 2, \"y\": 1}]}},\n"
           "   \"slots\": {\"arm\": {\"color\": [{\"time\": 0, \"color\": \"ffffffff\"}, {\"time\": 2, \"color\": \"00000000\"}]},\n"
           "             \"hand\": {\"attachment\": [{\"time\": 0.5, \"name\": \"fist2\"}, {\"time\": 1.5, \"name\": null}]}},\n"
           "   \"drawOrder\": [{\"time\": 1, \"offsets\": [{\"slot\": \"body\", \"offset\": 2}]}, {\"time\": 1.5}]},\n"
           " \"half\": {\"bones\": {\"root\": {\"translate\": [{\"time\": 0, \"x\": 0}, {\"time\": 0.5, \"x\": 5}]}}}\n"
           "}}";
}

// The reader's message is dropped, so a caller sees failure only as a null result. The text must
// end in a zero, because its length is measured here.
inline std::unique_ptr<spine::spAtlas> loadAtlas(const char* text = fixtureAtlas())
{
    std::string error;
    return spine::spAtlas::parse(text, std::char_traits<char>::length(text), &error);
}

// The message goes to a local string when the caller passes none.
inline std::shared_ptr<spine::spSkeletonData> loadSkeleton(const spine::spAtlas& atlas, const std::string& json,
                                                           std::string* error = nullptr, float scale = 1)
{
    std::string ignored;
    return spine::spSkeletonJson::readSkeletonData(json.data(), json.size(), atlas, scale, error ? error : &ignored);
}

}  // namespace spinetest

#endif
