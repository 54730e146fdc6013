#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "modules/UISkeleton/SkeletonSprite.h"
#include "platform/KVResManager.h"
#include "skeleton_test_util.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;
using namespace KelvoUI;
using skeltest::partSprite;
using skeltest::sdp;

namespace {

std::string tier(int tag, int parent)
{
    return "<NodeTier Tag=\"" + std::to_string(tag) + "\" ParentTag=\"" + std::to_string(parent) + "\"/>";
}

// A key frame at 0 placing the part, with an optional visibility.
std::string place(int tag, int x, int y, const char* extra = "")
{
    return "<NodeData Tag=\"" + std::to_string(tag) + "\"><FrameData Frame=\"0\" PosX=\"" + std::to_string(x) +
           "\" PosY=\"" + std::to_string(y) + "\" ScaleX=\"1\" ScaleY=\"1\" " + extra + "/></NodeData>";
}

std::string images(int tag, const std::vector<std::pair<int, std::string>>& entries)
{
    std::string body = "<KeyFrameAnim Tag=\"" + std::to_string(tag) + "\">";
    for (const auto& e : entries)
        body += "<FrameData Frame=\"" + std::to_string(e.first) + "\" Name=\"" + e.second + "\"/>";
    return body + "</KeyFrameAnim>";
}

class SkeletonDrawingTest : public skeltest::SkeletonTest
{
protected:
    SkeletonDrawingTest()
    {
        writeImage("red.png", 255, 0, 0);
        writeImage("green.png", 0, 255, 0);
        writeImage("blue.png", 0, 0, 255);
        writeImage("white.png", 255, 255, 255);
    }

    // A skeleton of the file at (100, 100), playing, after the frame that put frame 0 on it.
    CSkeletonSprite* show(const char* file)
    {
        CSkeletonSprite* s = new CSkeletonSprite();
        s->InitWithSkeletonParts(file, nullptr);
        s->setPosition(ccp(100, 100));
        scene->addChild(s);
        s->release();
        s->PlayAction(true, false, -1);
        h.step(1);
        return s;
    }

    unsigned int texture(const char* image)
    {
        CCSpriteFrame* frame = CKVResManager::shared()->getSpriteFrameByFile(image);
        return frame ? frame->getTexture()->getRenderHandle() : 0;
    }

    std::vector<unsigned int> drawnTextures()
    {
        std::vector<unsigned int> out;
        for (const CCDrawRecord& d : h.drawList()) out.push_back(d.texture);
        return out;
    }
};

// Part order 5, 3, 9, 2, 4: 3 is 5's child, 2 (transform only) is 3's child, 4 is 2's child.
const std::string kTree = sdp("<SkeletonTree>" + tier(5, -1) + tier(3, 5) + tier(9, -1) + tier(2, 3) + tier(4, 2) +
                              "</SkeletonTree><SkeletonAction TotalFrame=\"10\" Rate=\"10\">" + place(5, 10, 0) +
                              place(3, 0, 20, "Visible=\"VISIBLE3\"") + place(9, 200, 0) + place(2, 30, 0) +
                              place(4, 1, 2) + "</SkeletonAction><SkeletonSkin>" + images(5, {{0, "red.png"}}) +
                              images(3, {{0, "green.png"}}) + images(9, {{0, "blue.png"}}) +
                              images(4, {{0, "white.png"}}) + "</SkeletonSkin>");

std::string treeWithPart3(bool visible)
{
    std::string text = kTree;
    text.replace(text.find("VISIBLE3"), 8, visible ? "1" : "0");
    return text;
}

}  // namespace

TEST_F(SkeletonDrawingTest, PartsDrawFlatInPartOrderWithComposedTransforms)
{
    write("tree.sdp", treeWithPart3(true));
    CSkeletonSprite* s = show("tree.sdp");
    // Depth and z-order change nothing in the order.
    partSprite(s, 5)->setZOrder(50);
    partSprite(s, 3)->setZOrder(-50);
    h.step(1);
    const std::vector<unsigned int> expected = {texture("red.png"), texture("green.png"), texture("blue.png"),
                                                texture("white.png")};
    ASSERT_EQ(drawnTextures(), expected);
    EXPECT_EQ(partSprite(s, 4)->getParent(), partSprite(s, 2));
    EXPECT_EQ(partSprite(s, 2)->getParent(), partSprite(s, 3));

    // Each part sits at the sum of its chain's positions, from the skeleton's own place.
    const CCRect& red = h.drawList()[0].bounds;
    const CCRect& white = h.drawList()[3].bounds;
    EXPECT_FLOAT_EQ(red.size.width, 8);
    EXPECT_NEAR(white.getMinX() - red.getMinX(), 0 + 30 + 1, 1e-3);
    EXPECT_NEAR(white.getMinY() - red.getMinY(), 20 + 0 + 2, 1e-3);
    EXPECT_NEAR(h.drawList()[2].bounds.getMinX() - red.getMinX(), 200 - 10, 1e-3);
}

// A part's own visibility is all that counts: a hidden part's descendants still draw, and a
// part without image changes draws nothing at all.
TEST_F(SkeletonDrawingTest, AHiddenPartHidesOnlyItself)
{
    write("tree.sdp", treeWithPart3(false));
    CSkeletonSprite* s = show("tree.sdp");
    EXPECT_FALSE(partSprite(s, 3)->isVisible());
    const std::vector<unsigned int> expected = {texture("red.png"), texture("blue.png"), texture("white.png")};
    EXPECT_EQ(drawnTextures(), expected);
    EXPECT_EQ(partSprite(s, 2)->getTexture(), nullptr);

    // A hidden skeleton draws none of its parts.
    s->setVisible(false);
    h.step(1);
    EXPECT_TRUE(h.drawList().empty());
}

TEST_F(SkeletonDrawingTest, ImagesSwitchAtTheirEntriesFrames)
{
    // 60 frames a second: one frame per step.
    write("switch.sdp", sdp(tier(1, -1) + "<SkeletonAction TotalFrame=\"12\" Rate=\"60\">" + place(1, 0, 0) +
                            "</SkeletonAction>" + images(1, {{0, "red.png"}, {8, "green.png"}})));
    show("switch.sdp");
    std::vector<unsigned int> perFrame = drawnTextures();
    for (int frame = 1; frame <= 10; ++frame) {
        h.step(1);
        ASSERT_EQ(h.drawList().size(), 1u);
        perFrame.push_back(h.drawList()[0].texture);
    }
    for (int frame = 0; frame <= 10; ++frame)
        EXPECT_EQ(perFrame[frame], texture(frame < 8 ? "red.png" : "green.png")) << "frame " << frame;
}

// Parent tags that close a loop (two parts naming each other, a part naming itself): the part
// that would close it hangs under the skeleton sprite, with one log line each.
TEST_F(SkeletonDrawingTest, PartsClosingALoopOfParentsHangAtTheTop)
{
    write("cycle.sdp", sdp("<SkeletonTree>" + tier(1, 2) + tier(2, 1) + tier(3, 3) + tier(4, 1) +
                           "</SkeletonTree><SkeletonAction TotalFrame=\"10\" Rate=\"10\">" + place(1, 5, 0) +
                           place(2, 50, 0) + place(3, 100, 0) + place(4, 0, 7) + "</SkeletonAction><SkeletonSkin>" +
                           images(1, {{0, "red.png"}}) + images(2, {{0, "green.png"}}) +
                           images(3, {{0, "blue.png"}}) + images(4, {{0, "white.png"}}) + "</SkeletonSkin>"));
    CSkeletonSprite* s = show("cycle.sdp");
    EXPECT_EQ(partSprite(s, 2)->getParent(), s);
    EXPECT_EQ(partSprite(s, 1)->getParent(), partSprite(s, 2));
    EXPECT_EQ(partSprite(s, 3)->getParent(), s);
    EXPECT_EQ(partSprite(s, 4)->getParent(), partSprite(s, 1));
    int loops = 0;
    for (const std::string& line : h.logLines()) loops += line.find("closes a loop of parents") != std::string::npos;
    EXPECT_EQ(loops, 2);

    h.step(3);
    const std::vector<unsigned int> expected = {texture("red.png"), texture("green.png"), texture("blue.png"),
                                                texture("white.png")};
    EXPECT_EQ(drawnTextures(), expected);
    CCPoint world = partSprite(s, 4)->convertToWorldSpace(CCPointZero);
    EXPECT_FLOAT_EQ(world.x, 100 + 50 + 5 + 0);
    EXPECT_FLOAT_EQ(world.y, 100 + 0 + 0 + 7);
}
