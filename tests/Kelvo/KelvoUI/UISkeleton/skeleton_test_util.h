#ifndef TARNELS_SKELETON_TEST_UTIL_H
#define TARNELS_SKELETON_TEST_UTIL_H

// Fixtures for the key-frame skeleton tests: skeleton files and part images in a temporary
// folder found through the search paths, a running scene, and fresh process-wide caches.

#include <gtest/gtest.h>

#include <string>

#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

namespace cocos2d {
class CCScene;
class CCSprite;
}  // namespace cocos2d

namespace KelvoUI {
class CSkeletonNodeAction;
class CSkeletonSprite;
}  // namespace KelvoUI

namespace skeltest {

// A skeleton file: the XML declaration and the root element around the body.
std::string sdp(const std::string& body);

// A running scene (after one frame), an empty skeleton cache and part counter, and a temporary
// folder first on the search paths.
class SkeletonTest : public ::testing::Test
{
protected:
    SkeletonTest();
    ~SkeletonTest() override;

    void write(const std::string& name, const std::string& text);
    // A solid square PNG of side 8 (with the colour telling images apart in the draw list).
    void writeImage(const std::string& name, unsigned char r, unsigned char g, unsigned char b);

    cocos2d::testkit::Harness h;
    cocos2d::testkit::TempDir dir;
    cocos2d::CCScene* scene;
};

// The part sprite with the tag, and its skeleton action (or null).
cocos2d::CCSprite* partSprite(KelvoUI::CSkeletonSprite* skeleton, int tag);
KelvoUI::CSkeletonNodeAction* partAction(KelvoUI::CSkeletonSprite* skeleton, int tag);

}  // namespace skeltest

#endif
