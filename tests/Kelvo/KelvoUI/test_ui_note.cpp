/*
 * Runs note pads through a real scene and compares the laid-out text lines, scrolling, clipping,
 * touch claims and stored texts with values worked out from the measured glyph size. A test builds
 * a page with makePad, adds texts, then reads the line sprites back through lines() and the state
 * through the pad's note layer. The scene, the touch dispatcher, the content scale and the text
 * parser are shared, so tests that alter them for a case put them back or take their pages off the
 * stage. Frames advance when the harness steps, which is why drawing checks follow a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/string/CCMultiStringParser.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINoteLayer.h"
#include "modules/UIWidget/UISideBar.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "ui_test_util.h"

USING_NS_CC;
using namespace KelvoUI;
using uitest::layout;
using uitest::at;
using uitest::node;

namespace {

// One line as it lies in the container.
struct Line
{
    // Positions are relative to the container, so a line's place in the pad is the container's
    // position plus these.
    float x, y, w, h;
    // Exact float comparison: a column that is freed and rebuilt has to land on identical values,
    // not merely close ones.
    bool operator==(const Line& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Order follows the container's children, so front() is the first line and back() the last. The
// children array can be null before anything was added, which gives an empty result.
std::vector<Line> lines(CUINoteLayer* layer)
{
    std::vector<Line> out;
    CCArray* children = layer->getNoteContainer()->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        CCNode* n = static_cast<CCNode*>(children->objectAtIndex(i));
        out.push_back({n->getPositionX(), n->getPositionY(), n->getContentSize().width, n->getContentSize().height});
    }
    return out;
}

// Claims every touch that reaches it, behind the widgets.
struct ClaimingBehind : CCObject, CCTouchDelegate
{
    int began = 0;
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        ++began;
        return true;
    }
};

// Note pads at (100, 100) in a page, drawn in "Arial" 20; "A" is glyph x line pixels.
class UINote : public ::testing::Test
{
protected:
    // The step after runWithScene lets the scene become the running one before a page is added. If
    // the glyph cannot be measured, the fatal assertion keeps the test body from running, where
    // 200 / glyph would have no meaning.
    void SetUp() override
    {
        uitest::useOwnWidgets();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        h.step(1);
        ASSERT_TRUE(uitest::glyphSize("Arial", 20, glyph, lineHeight));
    }
    void TearDown() override { CUIInterfaceManager::purgeShared(); }

    // Writes a one-pad page to the temporary directory, loads it and puts it on stage for one
    // frame. Returns null when the page fails to load or the node is not a note pad, so callers
    // assert on it. A further call repoints page but leaves the earlier page in the scene.
    CUINode_NotePad* makePad(std::vector<std::string> props, float w, float hgt)
    {
        props.push_back("Font=Arial");
        props.push_back("FontSize=20");
        // The counter gives each pad in a test its own file, so a second page does not reuse the
        // name of the first.
        std::string name = "NotePage" + std::to_string(++pages) + ".uii";
        EXPECT_TRUE(dir.write(name, layout(node("UICustom", "Root", at(0, 0, 960, 640),
                                                 node("UINotePad", "Note", at(100, 100, w, hgt, props))))));
        page = CUIInterface::createUIInterface(dir.file(name).c_str(), true);
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        scene->addChild(page);
        h.step(1);
        return dynamic_cast<CUINode_NotePad*>(page->getUINodeByName("Note"));
    }
    // n glyphs of "A".
    static std::string as(int n) { return std::string((size_t)n, 'A'); }
    // Asks the dispatcher itself, as an independent check on the flag the layer keeps about its
    // own registration.
    bool registered(CUINoteLayer* layer)
    {
        return CCDirector::sharedDirector()->getTouchDispatcher()->findHandler(layer) != nullptr;
    }

    testkit::Harness h;
    testkit::TempDir dir;
    CCScene* scene = nullptr;
    CUIInterface* page = nullptr;
    int pages = 0;
    float glyph = 0;
    float lineHeight = 0;
};

}  // namespace

TEST_F(UINote, WidgetTakesItsRecord)
{
    CUINode_NotePad* pad = makePad({"TextColor=r=9, g=8, b=7", "TextRim=r=1, g=1, b=1, width=1.500000",
                                    "TextShadow=r=2, g=2, b=2, width=2.000000, angle=10.000000", "NoteOffset=5",
                                    "PushAlignment=Up", "TextAlignment=Right", "SideBarWidth=4"},
                                   200, 100);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getUINodeType(), E_UINodeType_NotePad);
    EXPECT_FALSE(pad->isRespond());
    CUINoteLayer* layer = pad->getNoteLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), pad);
    EXPECT_EQ(layer->getFontName(), "Arial");
    EXPECT_EQ(layer->getFontSize(), 20);
    EXPECT_EQ(layer->getNoteOffset(), 5);
    EXPECT_EQ(layer->getPushAlignment(), E_UIPushAlign_Up);
    EXPECT_EQ(layer->getTextAlignment(), E_UITextAlign_Right);
    // The line width comes from the rim record (1.5), not from the shadow record, whose width is
    // 2.
    EXPECT_EQ(layer->getDefaultLineWidth(), 1.5f);
    EXPECT_EQ(layer->getDefaultTextColor().r, 9);
    EXPECT_EQ(layer->getDefaultTextColor().b, 7);
    EXPECT_EQ(layer->getSelfSize().width, 200);
    EXPECT_EQ(layer->getSelfSize().height, 100);
    EXPECT_EQ(pad->getSideBarWidth(), 4);
    ASSERT_NE(pad->getSideBar(), nullptr);
    EXPECT_EQ(pad->getSideBar()->getBarWidth(), 4);

    // Right aligned, tinted with the default colour; a named colour applies to later texts.
    pad->addNewNote("AAA");
    pad->setDefaultTextColor(E_FontColor_Gold);
    pad->addNewNote("AA");
    std::vector<Line> ls = lines(layer);
    ASSERT_EQ(ls.size(), 2u);
    // Right alignment puts the left edge at pad width minus text width: with a glyph 10 wide,
    // "AAA" would start at 200 - 30 = 170 and "AA" at 180.
    EXPECT_EQ(ls[0].x, 200 - 3 * glyph);
    EXPECT_EQ(ls[1].x, 200 - 2 * glyph);
    CCArray* children = layer->getNoteContainer()->getChildren();
    const ccColor3B& first = static_cast<CCSprite*>(children->objectAtIndex(0))->getColor();
    const ccColor3B& second = static_cast<CCSprite*>(children->objectAtIndex(1))->getColor();
    // The first line keeps the colour that was the default when it was added; changing the default
    // does not repaint it.
    EXPECT_EQ(first.r, 9);
    EXPECT_EQ(second.r, 254);
    EXPECT_EQ(second.g, 203);
    pad->setOpacity(90);
    // Opacity, unlike the default colour, reaches lines that already exist.
    EXPECT_EQ(static_cast<CCSprite*>(children->objectAtIndex(1))->getOpacity(), 90);
}

TEST_F(UINote, IsNextLineAfterTwoLinesOrASecondText)
{
    struct Case
    {
        const char* what;
        std::vector<int> texts;  // lengths in glyphs
        bool nextLine;
    };
    // Whole glyphs that fit in the width: a glyph 12 wide gives 16, since 16 * 12 = 192 fits and
    // 17 * 12 = 204 wraps.
    int perLine = (int)(200 / glyph);
    // The flag rises for either of two reasons, a text that wraps or a second text, even if both
    // texts are short. An empty text counts as neither.
    const Case cases[] = {
        {"one fitting line", {perLine}, false},
        {"one glyph more", {perLine + 1}, true},
        {"two short texts", {3, 3}, true},
        {"empty text", {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CUINode_NotePad* pad = makePad({"PushAlignment=Down", "TextAlignment=Left"}, 200, 300);
        ASSERT_NE(pad, nullptr);
        for (int n : c.texts) pad->addNewNote(as(n).c_str());
        EXPECT_EQ(pad->getIsNextLine(), c.nextLine);
        // A later fitting text of its own, after clearing, is one line again.
        pad->clearAllNotes();
        pad->addNewNote("A");
        EXPECT_FALSE(pad->getIsNextLine());
        page->removeFromParent();
    }
}

TEST_F(UINote, DownWithAShortColumnRestsAtTheTopAndTakesNoTouch)
{
    CUINode_NotePad* pad = makePad({"PushAlignment=Down", "TextAlignment=Center"}, 200, 300);
    ASSERT_NE(pad, nullptr);
    CUINoteLayer* layer = pad->getNoteLayer();
    pad->addNewNote((as((int)(200 / glyph)) + "AAA").c_str());
    std::vector<Line> ls = lines(layer);
    ASSERT_EQ(ls.size(), 2u);
    // The container sits at the pad's height, so y = 0 inside it is the top edge and lines hang
    // below at negative y.
    EXPECT_EQ(layer->getNoteContainer()->getPositionY(), 300);
    EXPECT_EQ(ls[0].y + ls[0].h, 0);  // the first line hangs from the top edge
    // Centring halves the free width: three glyphs of 10 leave 170, so the line would start at 85.
    EXPECT_EQ(ls[1].x, (200 - 3 * glyph) * 0.5f);
    EXPECT_FALSE(layer->isScrollable());
    EXPECT_FALSE(layer->isRegistered());
    EXPECT_FALSE(registered(layer));
    h.step(1);
    // One draw per line, without a scissor, because clipping goes with a scrollable column.
    ASSERT_EQ(h.drawList().size(), 2u);
    for (const CCDrawRecord& draw : h.drawList()) EXPECT_FALSE(draw.scissor);
    // A drag does nothing.
    h.touchBegan(200, 200);
    // The touch starts inside the pad, which spans 100 to 400 in y, so a scrollable column would
    // have followed this 60 pixel move.
    h.touchMoved(200, 260);
    h.touchEnded(200, 260);
    EXPECT_EQ(layer->getNoteContainer()->getPositionY(), 300);
}

TEST_F(UINote, UpWithAnOverflowingColumnDragsBetweenItsLimits)
{
    const float H = 60, offset = 4;
    CUINode_NotePad* pad = makePad({"PushAlignment=Up", "TextAlignment=Left", "NoteOffset=4"}, 200, H);
    ASSERT_NE(pad, nullptr);
    CUINoteLayer* layer = pad->getNoteLayer();
    int perLine = (int)(200 / glyph);
    pad->addNewNote(as(perLine * 5).c_str());
    std::vector<Line> ls = lines(layer);
    ASSERT_EQ(ls.size(), 5u);
    float c = 0;
    for (const Line& l : ls) c += l.h + offset;
    EXPECT_EQ(layer->getContentHeight(), c);
    ASSERT_GT(c, H);
    CCNode* container = layer->getNoteContainer();
    // At rest the last line stands on the bottom edge.
    EXPECT_EQ(container->getPositionY() + ls.back().y, 0);
    EXPECT_TRUE(layer->isScrollable());
    EXPECT_TRUE(registered(layer));
    // The limits are container positions. At H the first line touches the top edge; at c the last
    // line stands one offset above the bottom edge.
    EXPECT_EQ(layer->getHighestY(), c);
    EXPECT_EQ(layer->getLowestY(), H);

    // Laid out afresh, the rest is c' = c without the gap after the last line.
    layer->updateAllItemPos();
    EXPECT_EQ(container->getPositionY(), c - offset);
    EXPECT_EQ(container->getPositionY() + lines(layer).back().y, 0);

    // Drags stop exactly at the limits: H (first line at the top) and c.
    h.touchBegan(150, 130);
    h.touchMoved(150, 133);
    // A move of 3 stays under the limit because the rest position is 4 below c.
    EXPECT_EQ(container->getPositionY(), c - offset + 3);
    h.touchMoved(150, 600);
    EXPECT_EQ(container->getPositionY(), c);
    h.touchMoved(150, 100);
    EXPECT_EQ(container->getPositionY(), H);
    // Movement is measured from the previous touch point, so the distance dragged past a limit is
    // not stored up: going from 100 to 103 lifts the container by 3 at once.
    h.touchMoved(150, 103);
    EXPECT_EQ(container->getPositionY(), H + 3);
    h.touchMoved(150, 0);
    EXPECT_EQ(container->getPositionY(), H);
    EXPECT_EQ(lines(layer).front().y + lines(layer).front().h + H, H);  // the first line at the top
    h.touchEnded(150, 0);

    // A flick carries on and stops exactly at the limit.
    h.touchBegan(150, 100);
    h.touchMoved(150, 110);
    h.touchEnded(150, 110);
    // The speed at release equals the last move, 110 - 100 = 10.
    EXPECT_EQ(layer->getMoveSpeed(), 10);
    // Checking every frame catches a brief overshoot that the final comparison would miss; that
    // comparison in turn shows the glide does not stop short of c.
    for (int i = 0; i < 300; ++i) {
        h.step(1);
        EXPECT_LE(container->getPositionY(), c);
    }
    EXPECT_EQ(container->getPositionY(), c);
}

TEST_F(UINote, ClippingWhileScrollableTruncatesScalesAndTruncates)
{
    struct Case
    {
        CCPoint pagePos;
        float contentScale;
    };
    for (const Case& cs : {Case{ccp(0.6f, 0.7f), 1.0f}, Case{ccp(0.6f, 0.7f), 2.0f}, Case{ccp(-3.3f, 7.9f), 1.5f}}) {
        SCOPED_TRACE(cs.contentScale);
        CUINode_NotePad* pad = makePad({"PushAlignment=Down", "TextAlignment=Left"}, 200.3f, 30.7f);
        ASSERT_NE(pad, nullptr);
        pad->addNewNote(as((int)(200 / glyph) * 3).c_str());
        // The column has to overflow, otherwise the pad draws without a scissor and there is
        // nothing to compare.
        ASSERT_TRUE(pad->getNoteLayer()->isScrollable());
        // Drawn after the page because of its higher z order, this sprite shows that the scissor
        // is switched off again once the pad is done.
        CCSprite* after = CCSprite::createWithTexture(uitest::addTestImage("after.png", 4, 4));
        scene->addChild(after, 5);
        page->setPosition(cs.pagePos);
        CCDirector::sharedDirector()->setContentScaleFactor(cs.contentScale);
        h.step(1);
        const std::vector<CCDrawRecord>& draws = h.drawList();
        ASSERT_GE(draws.size(), 2u);
        CCPoint low = pad->convertToWorldSpace(CCPointZero);
        CCPoint high = pad->convertToWorldSpace(ccp(200.3f, 30.7f));
        float s = cs.contentScale;
        // Truncation happens before and after scaling. A world x of 100.6 at scale 2 becomes 100,
        // then 200, whereas scaling first would give 201. At scale 1.5, 107.9 becomes 107, then
        // 160.5, then 160.
        auto box = [s](float v) { return (int)((int)v * s); };
        EXPECT_TRUE(draws.front().scissor);
        EXPECT_EQ(draws.front().scissorRect.x, box(low.x));
        EXPECT_EQ(draws.front().scissorRect.y, box(low.y));
        // The size is truncated from the difference of the corners, not taken between two already
        // truncated corners.
        EXPECT_EQ(draws.front().scissorRect.w, box(high.x - low.x));
        EXPECT_EQ(draws.front().scissorRect.h, box(high.y - low.y));
        EXPECT_FALSE(draws.back().scissor);
        // The scale belongs to the shared director, so it is reset before the next case builds and
        // lays out its pad.
        CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
        after->removeFromParent();
        page->removeFromParent();
    }
}

TEST_F(UINote, FreedAndRecreatedShowsTheSameTexts)
{
    CUINode_NotePad* pad = makePad({"PushAlignment=Center", "TextAlignment=Left", "NoteOffset=3"}, 200, 100);
    ASSERT_NE(pad, nullptr);
    CUINoteLayer* layer = pad->getNoteLayer();
    pad->addNewNote(as((int)(200 / glyph) + 2).c_str());
    pad->addNewNote("AAAAA");
    pad->addNewNote("#cFF0000AA#c00FF00A");
    std::vector<Line> before = lines(layer);
    float restBefore = layer->getNoteContainer()->getPositionY();
    // The first text wraps into two lines and the other two take one each; colour tags take up no
    // line of their own.
    ASSERT_EQ(before.size(), 4u);

    // Freeing drops the line sprites but keeps the texts, and recreating lays the column out again
    // from them.
    page->freeAllUINodeRes();
    EXPECT_TRUE(lines(layer).empty());
    EXPECT_EQ(pad->getTexts().size(), 3u);
    page->recreateUINodeRes();
    EXPECT_EQ(lines(layer), before);
    EXPECT_EQ(layer->getNoteContainer()->getPositionY(), restBefore);
    EXPECT_EQ(layer->getContentHeight(), 4 * (lineHeight + 3));
}

TEST_F(UINote, ClearingStartsTheColumnFromScratch)
{
    for (const char* push : {"PushAlignment=Up", "PushAlignment=Center", "PushAlignment=Down"}) {
        SCOPED_TRACE(push);
        CUINode_NotePad* fresh = makePad({push, "TextAlignment=Left", "NoteOffset=6"}, 200, 80);
        ASSERT_NE(fresh, nullptr);
        fresh->addNewNote("AAAA");
        std::vector<Line> expected = lines(fresh->getNoteLayer());
        float restExpected = fresh->getNoteLayer()->getNoteContainer()->getPositionY();

        CUINode_NotePad* used = makePad({push, "TextAlignment=Left", "NoteOffset=6"}, 200, 80);
        ASSERT_NE(used, nullptr);
        // Four full lines make the column overflow first, so that scroll state, rest position and
        // touch registration all have something to be reset from.
        used->addNewNote(as((int)(200 / glyph) * 4).c_str());
        EXPECT_TRUE(used->getNoteLayer()->isScrollable());
        used->clearAllNotes();
        EXPECT_TRUE(used->getTexts().empty());
        EXPECT_FALSE(used->getNoteLayer()->isScrollable());
        used->addNewNote("AAAA");
        // Equality with a pad that never held other text shows that no old height or offset leaks
        // into the new column.
        EXPECT_EQ(lines(used->getNoteLayer()), expected);
        EXPECT_EQ(used->getNoteLayer()->getNoteContainer()->getPositionY(), restExpected);
        EXPECT_FALSE(used->getNoteLayer()->isRegistered());
        EXPECT_FALSE(registered(used->getNoteLayer()));
    }
}

TEST_F(UINote, AHiddenPadLeavesTouchesToWhatIsShown)
{
    CUINode_NotePad* pad = makePad({"PushAlignment=Down", "TextAlignment=Left"}, 200, 60);
    ASSERT_NE(pad, nullptr);
    pad->addNewNote(as((int)(200 / glyph) * 5).c_str());
    ClaimingBehind behind;
    // Priority 10 places this delegate after handlers with lower values, so its count rises just
    // when the pad has let the touch through.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(&behind, 10, true);
    h.tap(150, 130);
    EXPECT_EQ(behind.began, 0);  // the scrollable pad swallows it
    pad->setVisible(false);
    h.tap(150, 130);
    EXPECT_EQ(behind.began, 1);
    pad->setVisible(true);
    // The pad itself is visible here; a hidden ancestor is enough to make it pass touches on.
    page->setVisible(false);
    h.tap(150, 130);
    EXPECT_EQ(behind.began, 2);
    page->setVisible(true);

    // Leaving the stage unregisters; the registration comes back with the next overflowing text.
    page->retain();
    // The extra reference taken before this keeps the page and its pad alive while no parent holds
    // them; it is given back after the page is added again.
    page->removeFromParent();
    EXPECT_FALSE(registered(pad->getNoteLayer()));
    scene->addChild(page);
    page->release();
    h.tap(150, 130);
    // Returning to the stage does not register the layer by itself, so this tap passes through
    // even though the column still overflows.
    EXPECT_EQ(behind.began, 3);
    // Short as it is, this text joins a column that already overflows, and adding it registers the
    // layer again.
    pad->addNewNote("A");
    h.tap(150, 130);
    EXPECT_EQ(behind.began, 3);
    // The delegate is a local object and must leave the dispatcher before it goes out of scope.
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(&behind);
}

TEST_F(UINote, SideBarFollowsTheColumn)
{
    // The images have to exist before the page is loaded, since its record names them.
    uitest::addTestImage("note_bar.png", 6, 32);
    uitest::addTestImage("note_base.png", 6, 32);
    CUINode_NotePad* pad = makePad({"PushAlignment=Down", "TextAlignment=Left", "SideBarFile=note_bar.png",
                                    "SideBarBaseFile=note_base.png"},
                                   200, 60);
    ASSERT_NE(pad, nullptr);
    CUISideBar* bar = pad->getSideBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getBarSprite(), nullptr);
    pad->addNewNote("A");
    // The bar sprite exists from the start but stays hidden while the column fits.
    EXPECT_FALSE(bar->getBarSprite()->isVisible());
    pad->addNewNote(as((int)(200 / glyph) * 4).c_str());
    EXPECT_TRUE(bar->getBarSprite()->isVisible());
    // The ratio is pad height over content height: a column 120 high would show 60 / 120 = 0.5.
    EXPECT_FLOAT_EQ(bar->getVisibleRatio(), 60 / pad->getNoteLayer()->getContentHeight());
    pad->freeRes();
    // The sprite object survives freeing and loses just its texture, so the bar pointer can still
    // be used afterwards.
    EXPECT_EQ(bar->getBarSprite()->getTexture(), nullptr);
    pad->recreateRes();
    EXPECT_NE(bar->getBarSprite()->getTexture(), nullptr);
}

// A plain note is what a player typed: tags and a written-out "\n" are characters like any
// other, in the pad's own colour, also once the pad has been freed and recreated.
TEST_F(UINote, PlainNoteShowsMarkupAsItStands)
{
    CUINode_NotePad* pad = makePad({"PushAlignment=Up", "TextAlignment=Left", "TextColor=r=10, g=20, b=30"}, 400, 200);
    ASSERT_NE(pad, nullptr);
    // The doubled backslash yields two characters, a backslash and an n, not a real line break.
    const std::string typed = "#cFF0000hi\\nthere";
    // Joins the pieces of the line the shared parser handled last, with one colour per piece. It
    // must be called right after the note of interest, because a later note replaces that line.
    const auto lastLine = [] {
        std::string text;
        std::vector<int> colours;
        for (const auto& c : KelvoHelper::CCMultiStringParser::sharedParser()->lastLineForTest()) {
            text += c.text;
            colours.push_back(c.textColor);
        }
        return std::make_pair(text, colours);
    };

    pad->addNewNote(typed.c_str());
    EXPECT_EQ(lastLine().first, "there") << "the rich note reads the tag and breaks the line";
    EXPECT_EQ(lines(pad->getNoteLayer()).size(), 2u);

    pad->clearAllNotes();
    pad->addNewPlainNote(typed.c_str());
    ASSERT_EQ(lines(pad->getNoteLayer()).size(), 1u);
    EXPECT_EQ(lastLine().first, typed);
    // One colour per character, tag characters included. 0x0A141E is the pad's own colour packed
    // as red, green, blue: 10, 20, 30.
    EXPECT_EQ(lastLine().second, std::vector<int>(typed.size(), 0x0A141E));
    // The text is stored exactly as typed, so how it is to be read is not written into the string.
    EXPECT_EQ(pad->getTexts(), std::vector<std::string>{typed});

    pad->addNewNote("#c00FF00ok");
    EXPECT_EQ(lastLine().second, std::vector<int>(2, 0x00FF00)) << "a later rich note still reads its tags";
    page->freeAllUINodeRes();
    page->recreateUINodeRes();
    // One line per note. Had the plain note been recreated as a rich one, its written-out break
    // would split it and the count would be 3.
    EXPECT_EQ(lines(pad->getNoteLayer()).size(), 2u);
    pad->addNewPlainNote("#c00FF00ok");
    EXPECT_EQ(lastLine().first, "#c00FF00ok");
}
