#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIFloatLayer.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UILabelTTF.h"
#include "modules/UIWidget/UINodeData.h"
#include "modules/UIWidget/UINode_FloatPad.h"
#include "modules/UIWidget/UINoteLayer.h"
#include "modules/string/CCMultiStringParser.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "ui_test_util.h"

USING_NS_CC;
using KelvoHelper::CCMultiStringParser;
using namespace KelvoUI;

namespace {

const float kFrame = 1.0f / 60.0f;

// A 300 x 30 strip at (50, 200) floating "Arial" 20 at 50 points per second; "A" is glyph wide.
class UIFloat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::useOwnWidgets();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        h.step(1);
        float lineHeight = 0;
        ASSERT_TRUE(uitest::glyphSize("Arial", 20, glyph, lineHeight));
        layer = UIFloatLayer::create(CCSizeMake(300, 30));
        layer->setPosition(ccp(50, 200));
        layer->setFontName("Arial");
        layer->setFontSize(20);
        layer->setFloatSpeed(50);
        scene->addChild(layer);
    }
    void TearDown() override { CUIInterfaceManager::purgeShared(); }

    CUILabelTTF* first() { return layer->getLabel(EnumLabelTurn_First); }
    CUILabelTTF* second() { return layer->getLabel(EnumLabelTurn_Second); }
    static float left(CCNode* label) { return label->getPositionX() - label->getContentSize().width; }
    static bool idle(CCNode* label) { return !label || label->numberOfRunningActions() == 0; }
    // n glyphs of "A".
    static std::string as(int n) { return std::string((size_t)n, 'A'); }
    // Frames until the label stands still (two equal positions in a row), at most limit.
    int framesUntilStill(CCNode* label, int limit)
    {
        float x = label->getPositionX();
        for (int f = 1; f <= limit; ++f) {
            h.step(1);
            if (label->getPositionX() == x && f > 2) return f;
            x = label->getPositionX();
        }
        return -1;
    }

    testkit::Harness h;
    CCScene* scene = nullptr;
    UIFloatLayer* layer = nullptr;
    float glyph = 0;
};

}  // namespace

TEST_F(UIFloat, AFirstLineEntersAtTwelveTimesTheSpeedAndStopsFivePointsIn)
{
    layer->addNewNote("AAAA");
    CUILabelTTF* label = first();
    ASSERT_NE(label, nullptr);
    float LW = label->getContentSize().width;
    EXPECT_EQ(LW, 4 * glyph);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_EQ(label->getPositionX(), 300 + LW);  // its left edge on the right edge

    // The skew takes the first frame; then 50 x 12 points per second until the left edge is at 5.
    h.step(2);
    float x = label->getPositionX();
    int moving = 0;
    for (int f = 0; f < 60; ++f) {
        h.step(1);
        float step = x - label->getPositionX();
        x = label->getPositionX();
        if (step > 0) {
            ++moving;
            EXPECT_LE(step, 10.0f + 1e-3f);
        }
    }
    // (300 - 5) / 50 / 12 = 0.49 s: 29 or 30 frames.
    EXPECT_NEAR(moving * kFrame, 295.0f / 600.0f, 2 * kFrame);
    EXPECT_NEAR(left(label), 5, 1e-3);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_FLOAT_EQ(label->getSkewX(), 0);  // the wobble ends straight

    // A repeating note of one fitting line stays.
    EXPECT_TRUE(idle(label));
    h.advance(10);
    EXPECT_NEAR(left(label), 5, 1e-3);
    EXPECT_TRUE(label->isVisible());
}

TEST_F(UIFloat, WithoutRepeatTheNoteWaitsScrollsOutAndFallsIdle)
{
    layer->setRepeat(false);
    layer->setNoteInterval(1.0f);
    layer->addNewNote("AAAA");
    CUILabelTTF* label = first();
    float LW = label->getContentSize().width;
    // Entrance and wobble: about 0.75 s.
    h.advance(0.8);
    EXPECT_NEAR(left(label), 5, 1e-3);
    float rest = label->getPositionX();
    // Then 2.5 s standing.
    int still = 0;
    while (label->getPositionX() == rest && still < 400) {
        h.step(1);
        ++still;
    }
    EXPECT_NEAR(still * kFrame + 0.8, 0.01 + 295.0 / 600 + 0.25 + 2.5, 3 * kFrame);
    // Out at 50 points per second: its right edge to 0, then on by its width.
    float x = label->getPositionX();
    int moving = 0;
    while (!idle(label) && moving < 1000 && label->getPositionX() < x + 1) {
        float before = label->getPositionX();
        h.step(1);
        ++moving;
        if (label->getPositionX() != before) {
            EXPECT_LE(before - label->getPositionX(), 50 * kFrame + 1e-3f);
        }
        if (label->getPositionX() <= -LW + 1e-3f) break;
    }
    EXPECT_NEAR(label->getPositionX(), -LW, 1e-3);
    EXPECT_NEAR(moving * kFrame, (5 + LW + LW) / 50.0f, 2 * kFrame);
    // NoteInterval later the layer is idle.
    EXPECT_FALSE(idle(label));
    h.advance(1.0 - 2 * kFrame);
    EXPECT_FALSE(idle(label));
    h.step(4);
    EXPECT_TRUE(idle(first()));
    EXPECT_TRUE(idle(second()));
    h.advance(5);
    EXPECT_NEAR(label->getPositionX(), -LW, 1e-3);
}

TEST_F(UIFloat, LinesChainWithoutAGapAndTheNoteStartsAgain)
{
    // Three lines wider than the strip, each of its own width.
    int n[3] = {(int)(400 / glyph), (int)(480 / glyph), (int)(440 / glyph)};
    layer->addNewNote((as(n[0]) + "\n" + as(n[1]) + "\n" + as(n[2])).c_str());
    CUILabelTTF* a = first();
    CUILabelTTF* b = second();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getContentSize().width, n[0] * glyph);

    // Which line each label shows, in the order the lines start, and how opaque it starts.
    struct Start
    {
        CCNode* first;
        float second;
        int opacity;
    };
    std::vector<Start> starts = {{a, a->getContentSize().width, a->getOpacity()}};
    float lastA = a->getPositionX(), lastB = b->getPositionX();
    const float V = 50;
    int gapsChecked = 0;
    for (int f = 0; f < 60 * 60 && starts.size() < 5; ++f) {
        h.step(1);
        for (CCNode* label : {(CCNode*)a, (CCNode*)b}) {
            float& last = label == a ? lastA : lastB;
            if (label->getPositionX() > last + 1)
                starts.push_back({label, label->getContentSize().width, static_cast<CCSprite*>(label)->getOpacity()});
            last = label->getPositionX();
        }
        // The newer line follows the older one: never over it, never more than a frame's travel behind.
        CCNode* leader = starts.back().first == a ? (CCNode*)b : (CCNode*)a;
        CCNode* follower = starts.back().first;
        if (starts.size() >= 2 && starts.size() <= 3 && leader->getPositionX() > 0) {
            float gap = left(follower) - leader->getPositionX();
            EXPECT_GE(gap, -1e-3) << f;
            EXPECT_LE(gap, V * kFrame + 1e-3) << f;
            ++gapsChecked;
        }
    }
    EXPECT_GT(gapsChecked, 100);
    ASSERT_GE(starts.size(), 4u);
    // First, second, first label; then the first line again on the first label, entering.
    EXPECT_EQ(starts[1].first, b);
    EXPECT_EQ(starts[2].first, a);
    EXPECT_EQ(starts[3].first, a);
    EXPECT_EQ(starts[1].second, n[1] * glyph);
    EXPECT_EQ(starts[2].second, n[2] * glyph);
    EXPECT_EQ(starts[3].second, n[0] * glyph);
    EXPECT_EQ(starts[1].opacity, 255);
    EXPECT_LT(starts[3].opacity, 255);  // fading in again
}

TEST_F(UIFloat, TheNoteOffsetLengthensOnlyTheFirstEntrance)
{
    layer->setNoteOffset(100);
    int n[2] = {(int)(400 / glyph), (int)(450 / glyph)};
    layer->addNewNote((as(n[0]) + "\n" + as(n[1])).c_str());
    CUILabelTTF* a = first();
    float LW = a->getContentSize().width;
    EXPECT_EQ(left(a), 400);
    h.step(2);
    int frames = framesUntilStill(a, 200);
    // (100 + 300 - 5) / 600 s at 10 points a frame.
    EXPECT_NEAR(frames * kFrame, 395.0f / 600.0f, 3 * kFrame);
    EXPECT_NEAR(left(a), 5, 1e-3);
    // The second line is placed right behind the first, without the offset.
    CUILabelTTF* b = second();
    float bx = b->getPositionX();
    for (int f = 0; f < 60 * 20 && b->getPositionX() == bx; ++f) h.step(1);
    EXPECT_NEAR(left(b) - a->getPositionX(), 0, 50 * kFrame + 1e-3);
    EXPECT_EQ(b->getContentSize().width, n[1] * glyph);
    EXPECT_NEAR(a->getPositionX(), 300, 50 * kFrame + 1e-3);
    (void)LW;
}

TEST_F(UIFloat, SpeedZeroBecomesTwenty)
{
    layer->setFloatSpeed(0);
    layer->addNewNote("AAAA");
    EXPECT_EQ(layer->getFloatSpeed(), 20);
    h.step(3);
    float x = first()->getPositionX();
    h.step(1);
    EXPECT_NEAR(x - first()->getPositionX(), 20 * 12 * kFrame, 1e-3);
}

TEST_F(UIFloat, ClearingHidesBothLabelsAndANewNoteEntersFromTheRight)
{
    int n = (int)(400 / glyph);
    layer->addNewNote((as(n) + "\n" + as(n)).c_str());
    // Until the second line is under way.
    for (int f = 0; f < 60 * 20 && !second()->isRunning(); ++f) h.step(1);
    for (int f = 0; f < 60 * 20 && idle(second()); ++f) h.step(1);
    h.step(10);
    ASSERT_FALSE(idle(first()));
    ASSERT_FALSE(idle(second()));
    layer->clearAllNotes();
    for (CUILabelTTF* label : {first(), second()}) {
        EXPECT_FALSE(label->isVisible());
        EXPECT_TRUE(idle(label));
        EXPECT_EQ(label->getPositionX(), 0);
    }
    h.step(5);
    EXPECT_FALSE(first()->isVisible());
    layer->addNewNote("AAA");
    EXPECT_TRUE(first()->isVisible());
    EXPECT_EQ(left(first()), 300);
    EXPECT_EQ(first()->getContentSize().width, 3 * glyph);
}

TEST_F(UIFloat, NotesThatShowNothingLeaveTheLayerIdle)
{
    layer->addNewNote("");
    h.step(2);
    EXPECT_TRUE(idle(first()));
    EXPECT_TRUE(idle(second()));
    EXPECT_LE(first()->getPositionX(), 0);  // nothing reaches into the strip

    // A size the parser cannot draw: no line, no motion.
    layer->setFontSize(0);
    layer->addNewNote("AAAA");
    h.step(2);
    EXPECT_TRUE(idle(first()));
    EXPECT_LE(first()->getPositionX(), 0);
}

TEST_F(UIFloat, TheRestOfTheNoteIsItsOwnWhateverElseUsesTheParser)
{
    // The same three-line note twice: undisturbed, and with a note pad and a one-line cut of
    // another text between its lines. The lines must come out the same.
    int n[3] = {(int)(400 / glyph), (int)(350 / glyph), (int)(420 / glyph)};
    std::string note = "#c00FF00" + as(n[0]) + "\n" + as(n[1]) + "\n#cFF0000" + as(n[2]);
    std::vector<float> widths[2];
    for (int run = 0; run < 2; ++run) {
        layer->clearAllNotes();
        layer->addNewNote(note.c_str());
        widths[run].push_back(first()->getContentSize().width);
        float lastA = first()->getPositionX(), lastB = second()->getPositionX();
        for (int f = 0; f < 60 * 60 && widths[run].size() < 3; ++f) {
            h.step(1);
            for (CUILabelTTF* label : {first(), second()}) {
                float& last = label == first() ? lastA : lastB;
                if (label->getPositionX() > last + 1) widths[run].push_back(label->getContentSize().width);
                last = label->getPositionX();
            }
            if (run == 1 && f % 30 == 0) {
                CCMultiStringParser* parser = CCMultiStringParser::sharedParser();
                parser->parseString("#c0000FF" + as(200) + "\n" + as(3), "Arial", 20, 100, false);
                parser->cutMultiString();  // leaves the rest pending
            }
            if (run == 1 && f % 30 == 15) CUINoteLayer::create(CCSizeMake(120, 40))->addNewNote(as(30).c_str());
        }
        EXPECT_EQ(layer->getCurrentTextColor(), 0xFF0000);
    }
    EXPECT_EQ(widths[0], widths[1]);
    ASSERT_EQ(widths[0].size(), 3u);
    EXPECT_EQ(widths[0][1], n[1] * glyph);
}

TEST_F(UIFloat, ClippedToTheStripTruncatedScaledAndTruncated)
{
    layer->setPosition(ccp(50.7f, 200.6f));
    layer->addNewNote("AAAA");
    CCSprite* after = CCSprite::createWithTexture(uitest::addTestImage("float_after.png", 4, 4));
    scene->addChild(after, 5);
    for (float s : {1.0f, 2.0f}) {
        CCDirector::sharedDirector()->setContentScaleFactor(s);
        h.step(1);
        const std::vector<CCDrawRecord>& draws = h.drawList();
        ASSERT_GE(draws.size(), 2u);
        for (size_t i = 0; i + 1 < draws.size(); ++i) {
            EXPECT_TRUE(draws[i].scissor) << i;
            EXPECT_EQ(draws[i].scissorRect.x, (int)(50 * s));
            EXPECT_EQ(draws[i].scissorRect.y, (int)(200 * s));
            EXPECT_EQ(draws[i].scissorRect.w, (int)(300 * s));
            EXPECT_EQ(draws[i].scissorRect.h, (int)(30 * s));
        }
        EXPECT_FALSE(draws.back().scissor);
    }
    CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
}

TEST_F(UIFloat, PadTakesItsRecordAndTheLayerTakesNoTouch)
{
    testkit::TempDir dir;
    std::string text = uitest::layout(uitest::node(
        "UICustom", "Root", {"AbsolutePos=x:0 y:0", "AbsoluteSize=w:960 h:640"},
        uitest::node("UIFloatPad", "FloatPad_TipsContent",
                     {"AbsolutePos=x:10 y:20", "AbsoluteSize=w:400 h:30", "Font=Arial", "FontSize=18",
                      "NoteOffset=7", "FloatSpeed=75"})));
    ASSERT_TRUE(dir.write("Tips.uii", text));
    CUIInterface* page = CUIInterface::createUIInterface(dir.file("Tips.uii").c_str(), true);
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    h.step(1);
    CUINode_FloatPad* pad = dynamic_cast<CUINode_FloatPad*>(page->getUINodeByName("FloatPad_TipsContent"));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getUINodeType(), E_UINodeType_FloatPad);
    EXPECT_FALSE(pad->isRespond());
    UIFloatLayer* pl = pad->getFloatLayer();
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->getFontName(), "Arial");
    EXPECT_EQ(pl->getFontSize(), 18);
    EXPECT_EQ(pl->getNoteOffset(), 7);
    EXPECT_EQ(pl->getFloatSpeed(), 75);
    EXPECT_EQ(pl->getNoteInterval(), 1.0f);
    EXPECT_EQ(pl->getContentSize().width, 400);

    // A standard delegate at 0 while on stage, registered once; it claims nothing.
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    EXPECT_NE(dispatcher->findHandler(pl), nullptr);
    pad->setVisible(false);
    EXPECT_EQ(dispatcher->findHandler(pl), nullptr);
    pad->setVisible(true);
    EXPECT_NE(dispatcher->findHandler(pl), nullptr);

    // The window's calls: the repeat flag comes with every note.
    pad->addNewNote("AAAA", false);
    EXPECT_FALSE(pl->isRepeat());
    EXPECT_EQ(pl->getNoteText(), "AAAA");
    pad->addNewNote("AAAA", true);
    EXPECT_TRUE(pl->isRepeat());
    pad->setScriptFunction("OnLeft", "tipsLeft");
    pad->setScriptFunction("OnRight", "tipsRight");
    pad->setScriptFunction("OnUp", "ignored");
    EXPECT_EQ(pl->getScriptFunctionOnLeft(), "tipsLeft");
    EXPECT_EQ(pl->getScriptFunctionOnRight(), "tipsRight");
    // Without a script engine the function is only logged when its turn comes.
    pad->addNewNote("AAAA", false);
    h.advance(8);
    EXPECT_TRUE(h.logContains("no script engine is installed, tipsLeft is not run"));
    page->freeAllUINodeRes();
    EXPECT_FALSE(pl->getLabel(EnumLabelTurn_First)->isVisible());
}

TEST_F(UIFloat, PadCallsBeforeItsLayerExistAreCaught)
{
    h.captureAsserts(true);
    CUINodeData_FloatPad* data =
        static_cast<CUINodeData_FloatPad*>(CUIDataManager::shared()->createUINodeData(E_UINodeType_FloatPad));
    CUINode_FloatPad* pad = static_cast<CUINode_FloatPad*>(CUINode::createUINode(E_UINodeType_FloatPad, true));
    ASSERT_NE(pad, nullptr);
    pad->initBaseData(data);
    pad->initNode();
    pad->addNewNote("A", true);
    pad->clearAllNotes();
    pad->setScriptFunction("OnLeft", "f");
    pad->updateUIExclusiveFlag();
    ASSERT_FALSE(h.failedAsserts().empty());
    for (const std::string& line : h.failedAsserts()) EXPECT_NE(line.find("m_pFloatLayer"), std::string::npos);
    pad->freeRes();
    EXPECT_FALSE(pad->registerTouch());
    h.captureAsserts(false);
}

TEST_F(UIFloat, AFittingFirstLineWithMoreToFollowGoesOn)
{
    // Only a note of one fitting line stays; here a second line waits behind the first.
    int n = (int)(400 / glyph);
    layer->addNewNote(("AAA\n" + as(n)).c_str());
    EXPECT_EQ(first()->getContentSize().width, 3 * glyph);
    bool secondShown = false;
    for (int f = 0; f < 60 * 10 && !secondShown; ++f) {
        h.step(1);
        secondShown = second()->getContentSize().width == n * glyph && second()->getPositionX() > 0;
    }
    EXPECT_TRUE(secondShown);
}

// Its own pixel harness: the kept line must show the very pixels the layer renders.
TEST(UIFloatAhead, AFirstLineMadeAheadIsTakenOnceByALayerLikeTheOneThatMadeIt)
{
    testkit::Harness h(1, 400, 300, testkit::Harness::kPixels);
    uitest::useOwnWidgets();
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);
    auto strip = [](float fontSize) {
        UIFloatLayer* pLayer = UIFloatLayer::create(CCSizeMake(300, 30));
        pLayer->setFontName("Arial");
        pLayer->setFontSize(fontSize);
        pLayer->setPosition(ccp(50, 200));
        pLayer->setFloatSpeed(50);
        return pLayer;
    };
    const auto as = [](int n) { return std::string((size_t)n, 'A'); };
    // Two lines, the first in green: the kept line carries the rest and the colour it ends in.
    const std::string note = "#c00FF00" + as(8) + "\n" + as(5);
    // Rendered by the layer itself, as a reference.
    UIFloatLayer* layer = strip(20);
    scene->addChild(layer);
    layer->addNewNote(note.c_str());
    h.step(30);
    std::vector<unsigned char> rendered, taken;
    int w = 0, hgt = 0;
    ASSERT_TRUE(h.readFrame(rendered, w, hgt));
    int lit = 0;
    for (size_t i = 0; i + 3 < rendered.size(); i += 4) lit += rendered[i + 1] > 150;
    EXPECT_GT(lit, 100) << "the line is in the frame";
    const std::string rest = layer->getFloatText();
    const int colour = layer->getCurrentTextColor();
    EXPECT_EQ(as(5), rest);
    EXPECT_EQ(0x00FF00, colour);
    layer->removeFromParent();

    // Made ahead by a layer of another size too: that one is not taken.
    strip(24)->prepareNoteAhead(note.c_str());
    strip(20)->prepareNoteAhead(note.c_str());
    strip(20)->prepareNoteAhead(note.c_str());  // already kept
    EXPECT_EQ(2u, UIFloatLayer::keptNoteCount());
    layer = strip(20);
    scene->addChild(layer);
    layer->addNewNote(note.c_str());
    EXPECT_EQ(1u, UIFloatLayer::keptNoteCount()) << "the line of the same size was taken";
    EXPECT_EQ(rest, layer->getFloatText());
    EXPECT_EQ(colour, layer->getCurrentTextColor());
    h.step(30);
    ASSERT_TRUE(h.readFrame(taken, w, hgt));
    EXPECT_TRUE(rendered == taken) << "the kept line shows the pixels the layer renders";
    // Once taken, the same note renders again.
    layer->clearAllNotes();
    layer->addNewNote(note.c_str());
    EXPECT_EQ(1u, UIFloatLayer::keptNoteCount());
    UIFloatLayer::dropKeptNotes();
    EXPECT_EQ(0u, UIFloatLayer::keptNoteCount());
    CUIInterfaceManager::purgeShared();
}
