/*
 * Drives a text field with typed text, return and backspace, and compares the string it stores
 * with the string its label draws, along with the keyboard state of the GL view and the cursor.
 * The fixture puts one field into a running scene and steps a frame before each test body. Tests
 * that type attach the field to the input method first, as typed text goes to the attached
 * delegate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "modules/UIWidget/UITextFieldTTF.h"
#include "testkit/CCTestHarness.h"
#include "text_input/CCIMEDispatcher.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

// The qualified call skips the field's own getString and reads the label's text, so a mask or
// placeholder shows up here: "**c" where getString gives "abc".
const char* shown(CUITextFieldTTF* f) { return f->CCLabelTTF::getString(); }

// A field in the running scene, as the text widget makes one.
class UITextField : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        field = new CUITextFieldTTF();
        ASSERT_TRUE(field->initWithString("", "SimHei", 20));
        // With the anchor at the lower left, the positions checked later are those of the text's
        // lower left corner.
        field->setAnchorPoint(ccp(0, 0));
        scene->addChild(field);
        // The scene retained the field in addChild, so this gives up the reference from new; the
        // pointer then stays valid only as long as the scene holds the field.
        field->release();
        // A scene that never ran is dropped without its cleanup, and the cursor's blinking
        // would then keep the field's nodes and the director's action manager alive.
        h.step(1);
    }
    bool keyboardOpen() { return CCEGLView::sharedOpenGLView()->isIMEKeyboardOpen(); }

    // A member and not a local, so that the harness exists before SetUp uses the director and
    // lasts through the test body.
    testkit::Harness h;
    CUITextFieldTTF* field = nullptr;
};

}  // namespace

TEST_F(UITextField, TheLimitCountsCharactersAndRefusesWholeInsertions)
{
    field->setInputCountLimit(15);
    ASSERT_TRUE(field->attachWithIME());
    h.typeText("abcdefghij\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97z");  // 14 characters, 20 bytes
    EXPECT_EQ(14, field->getCharCount());
    // 14 + 2 would pass 15, so both letters are refused, although the x alone would have fitted.
    h.typeText("xy");
    EXPECT_EQ(14, field->getCharCount());
    h.typeText("\xE5\xA5\xBD");
    EXPECT_EQ(15, field->getCharCount());
    EXPECT_STREQ("abcdefghij\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97z\xE5\xA5\xBD", field->getString());
    h.typeText("!");
    EXPECT_EQ(15, field->getCharCount());

    // A full field still ends its input on the return key.
    EXPECT_TRUE(h.returnKey());
    EXPECT_FALSE(keyboardOpen());
}

TEST_F(UITextField, ALineFeedAppendsWhatCameBeforeItAndDetaches)
{
    ASSERT_TRUE(field->attachWithIME());
    // The text is cut at the line feed: "ab" is stored, the field detaches, and "cd" is dropped.
    h.typeText("ab\ncd");
    EXPECT_STREQ("ab", field->getString());
    EXPECT_FALSE(keyboardOpen());
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
    EXPECT_FALSE(field->getBlinkLabel()->isVisible());
}

TEST_F(UITextField, TheMaskHidesAllButTheLastCharacter)
{
    field->setInputMask(true);
    struct Case
    {
        const char* input;
        const char* shown;
    } cases[] = {
        {"abc", "**c"},
        {"a", "a"},
        {"", ""},
        {"\xE4\xB8\xAD\xE6\x96\x87", "*\xE6\x96\x87"},  // by character, not by byte
        {"x\xE4\xB8\xAD", "*\xE4\xB8\xAD"},
    };
    for (const Case& c : cases) {
        // The mask is applied by setString itself: n characters give n - 1 asterisks and the last
        // character, and an empty string stays empty.
        field->setString(c.input);
        EXPECT_STREQ(c.shown, shown(field)) << c.input;
        EXPECT_STREQ(c.input, field->getString());
    }
    // Typing goes through the same mask.
    field->setString("");
    ASSERT_TRUE(field->attachWithIME());
    h.typeText("pw");
    EXPECT_STREQ("*w", shown(field));
}

TEST_F(UITextField, DeletingRemovesAWholeCharacter)
{
    ASSERT_TRUE(field->attachWithIME());
    h.typeText("a\xE4\xB8\xAD");
    EXPECT_TRUE(h.backspace());
    EXPECT_STREQ("a", field->getString());
    EXPECT_EQ(1, field->getCharCount());
    // The first press removes the "a"; the second meets an empty field and must leave it empty.
    h.backspace();
    h.backspace();
    EXPECT_STREQ("", field->getString());
    EXPECT_STREQ("", shown(field));  // being edited: no placeholder
    EXPECT_EQ(0, field->getCharCount());
}

TEST_F(UITextField, ANonEmptyPlaceholderResetsTheFieldAnEmptyOneDoesNot)
{
    field->setString("abc");
    field->setPlaceHolder("");
    EXPECT_STREQ("abc", field->getString());
    EXPECT_STREQ("abc", shown(field));

    // A placeholder that is not empty discards the stored text, so it has to be set before any
    // text that should stay.
    field->setPlaceHolder("Name");
    EXPECT_STREQ("", field->getString());
    EXPECT_STREQ("Name", shown(field));
    EXPECT_STREQ("Name", field->getPlaceHolder());

    // Editing hides the placeholder; leaving with nothing typed shows it again.
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_STREQ("", shown(field));
    EXPECT_TRUE(field->detachWithIME());
    EXPECT_STREQ("Name", shown(field));
}

TEST_F(UITextField, DockTypesPlaceTheTextInTheFieldRectangle)
{
    field->setString("abc");
    // A fixed size makes the result independent of font metrics. It is set after the string,
    // because a label takes its size from its text.
    field->setContentSize(CCSizeMake(50, 20));
    field->setFieldSize(CCSizeMake(200, 40));
    struct Case
    {
        int dock;
        float x, y;
    } cases[] = {
        {0, 75, 10}, {1, 0, 20}, {2, 0, 0}, {3, 150, 20}, {4, 150, 0}, {5, 0, 10}, {6, 150, 10}, {7, 75, 20}, {8, 75, 0},
    };
    // The free space is 200 - 50 = 150 across and 40 - 20 = 20 up, so each coordinate is 0, half
    // of that (75 or 10) or all of it.
    for (const Case& c : cases) {
        field->setUITextDockType((E_UITextDockType)c.dock);
        EXPECT_FLOAT_EQ(c.x, field->getPosition().x) << c.dock;
        EXPECT_FLOAT_EQ(c.y, field->getPosition().y) << c.dock;
        // The home point is the centre of the 200 x 40 rectangle, (100, 20), measured from the
        // text's own corner.
        EXPECT_FLOAT_EQ(100 - c.x, field->getHomePoint().x) << c.dock;
        EXPECT_FLOAT_EQ(20 - c.y, field->getHomePoint().y) << c.dock;
    }
    field->setUITextDockType((E_UITextDockType)9);  // ignored
    EXPECT_EQ(8, field->getUITextDockType());
}

TEST_F(UITextField, KeyboardTypesReachTheGLViewInItsNumbering)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    // Pairs of the type given to the field and the number the view must report; 3 and the
    // out-of-range -1 both end as 0.
    int cases[][2] = {{2, 4}, {1, 1}, {3, 0}, {0, 0}, {-1, 0}};
    for (auto& c : cases) {
        field->setIMEKeyboardType(c[0]);
        ASSERT_TRUE(field->attachWithIME());
        EXPECT_EQ(c[1], view->getIMEKeyboardType()) << c[0];
        EXPECT_TRUE(view->isIMEKeyboardOpen());
        // Detaching lets the next round attach afresh with its own type.
        field->detachWithIME();
    }
}

TEST_F(UITextField, TheCursorBlinksWithAPeriodOf1_2Seconds)
{
    ASSERT_TRUE(field->attachWithIME());
    CCLabelTTF* cursor = field->getBlinkLabel();
    ASSERT_TRUE(cursor);
    EXPECT_STREQ("|", cursor->getString());
    EXPECT_EQ(field, cursor->getParent());
    std::vector<bool> seen;
    for (int frame = 0; frame < 300; ++frame) {
        h.step(1);
        seen.push_back(cursor->isVisible());
    }
    // Hidden for the first half of each period, shown for the second; the first round is one
    // frame longer, as every interval action's first tick is at time 0.
    int changes = 0;
    // 1.2 seconds are 72 frames. The longer first round fills indices 0 to 72, so starting at 74
    // keeps even seen[i - 1] beyond it. A full period holds one switch on and one switch off.
    for (size_t i = 74; i < 74 + 72; ++i) changes += seen[i] != seen[i - 1];
    EXPECT_EQ(2, changes);
    int shownFrames = 0;
    for (size_t i = 74; i < 74 + 72; ++i) shownFrames += seen[i];
    EXPECT_NEAR(36, shownFrames, 1);
    // The bound keeps i + 72 inside the 300 recorded frames.
    for (size_t i = 74; i < 300 - 72; ++i) EXPECT_EQ(seen[i], seen[i + 72]) << i;

    // Typed text moves the cursor after it.
    h.typeText("abc");
    EXPECT_FLOAT_EQ(0.0f, cursor->getAnchorPoint().x);
    EXPECT_GT(cursor->getPosition().x, field->getContentSize().width);
    EXPECT_TRUE(field->detachWithIME());
    // 80 frames are more than a whole period, so the cursor has to stay hidden after the blinking
    // would have come round.
    h.step(80);
    EXPECT_FALSE(cursor->isVisible());
}

TEST_F(UITextField, RimAndShadowAreTheLabelsDecorations)
{
    field->setString("abc");
    field->setRim(2, ccRED);
    EXPECT_EQ(CCLabelTTF::eShadowType_Rim, field->getShadowType());
    EXPECT_FLOAT_EQ(135, field->getShadowAngle());
    ASSERT_TRUE(field->getShadowTexture());
    // The label has one decoration at a time: the shadow replaces the rim. Its angle is stored
    // turned by half a circle, 10 + 180 = 190.
    field->setShadow(3, ccBLACK, 10);
    EXPECT_EQ(CCLabelTTF::eShadowType_Shadow, field->getShadowType());
    EXPECT_FLOAT_EQ(190, field->getShadowAngle());
    EXPECT_FLOAT_EQ(3, field->getShadowSize());
}
