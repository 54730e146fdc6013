/*
 * Drives a text field through the harness's simulated keyboard and checks four things side by
 * side: the stored text, the text the label shows, the character count, and whether the keyboard
 * is open. A key press counts only while the field is attached to the input method, so tests
 * attach first and read the state after each key. A recording delegate stands between the key and
 * the edit; its answers decide whether the field carries on by itself, and its call list proves
 * the order of the hooks. Colour and drawing are read from the draw list after a stepped frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"
#include "text_input/CCIMEDispatcher.h"
#include "text_input/CCTextFieldTTF.h"

USING_NS_CC;

namespace {

// Records every hook and answers as told.
class Owner : public CCTextFieldDelegate
{
public:
    // Each flag is returned unchanged by its hook. True refuses the step or takes it over from the
    // field; with all of them false the field does its normal work.
    bool refuseAttach = false, refuseDetach = false, takeInsert = false, takeDelete = false, takeDraw = false;
    std::vector<std::string> calls;

    bool onTextFieldAttachWithIME(CCTextFieldTTF*) override
    {
        calls.push_back("attach");
        return refuseAttach;
    }
    bool onTextFieldDetachWithIME(CCTextFieldTTF*) override
    {
        calls.push_back("detach");
        return refuseDetach;
    }
    // The text comes with a length, so the copy is bounded by len. The call is recorded before the
    // answer, so steps the owner takes over appear in the list too.
    bool onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) override
    {
        calls.push_back("insert:" + std::string(text, len));
        return takeInsert;
    }
    bool onTextFieldDeleteBackward(CCTextFieldTTF*, const char* text, int len) override
    {
        calls.push_back("delete:" + std::string(text, len));
        return takeDelete;
    }
    bool onDraw(CCTextFieldTTF*) override
    {
        calls.push_back("draw");
        return takeDraw;
    }
};

// The qualified call skips the field's own getString, which gives the typed text, and reads what
// the label shows: the placeholder, the bullets or the text itself.
const char* shown(CCTextFieldTTF* f) { return f->CCLabelTTF::getString(); }

// The field goes into a running scene, so a later step draws it. Tests construct their Harness
// before calling this.
CCTextFieldTTF* makeField(CCScene** sceneOut = NULL)
{
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    CCTextFieldTTF* field = CCTextFieldTTF::textFieldWithPlaceHolder("Name", "Arial", 20);
    field->setPosition(ccp(200, 100));
    scene->addChild(field);
    if (sceneOut) *sceneOut = scene;
    return field;
}

}  // namespace

TEST(CCTextFieldTTFTest, TypingThroughTheIMEEditsByCharacter)
{
    testkit::Harness h;
    CCTextFieldTTF* field = makeField();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    EXPECT_STREQ(shown(field), "Name");
    EXPECT_FALSE(h.typeText("x"));  // keyboard closed

    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(view->isIMEKeyboardOpen());
    struct Key
    {
        enum { kType, kBack } kind;
        const char* text;
        const char* expect;
        // Counts characters, not bytes: two Latin letters and two CJK characters are 2 + 2 x 3 = 8
        // bytes but a count of 4.
        int count;
    } keys[] = {
        {Key::kType, "abc", "abc", 3},
        {Key::kBack, NULL, "ab", 2},
        {Key::kType, "\xE4\xB8\xAD\xE6\x96\x87", "ab\xE4\xB8\xAD\xE6\x96\x87", 4},  // 中文
        {Key::kBack, NULL, "ab\xE4\xB8\xAD", 3},                                    // all three bytes go
        {Key::kType, "\xFF", "ab\xE4\xB8\xAD\xEF\xBF\xBD", 4},                      // a bad byte is U+FFFD
        {Key::kBack, NULL, "ab\xE4\xB8\xAD", 3},
        {Key::kBack, NULL, "ab", 2},
    };
    for (const Key& k : keys) {
        if (k.kind == Key::kType)
            EXPECT_TRUE(h.typeText(k.text));
        else
            EXPECT_TRUE(h.backspace());
        EXPECT_STREQ(field->getString(), k.expect);
        EXPECT_STREQ(shown(field), k.expect);
        EXPECT_EQ(field->getCharCount(), k.count);
    }
    // The table ends with "ab", so two deletions empty the field.
    h.backspace();
    h.backspace();
    EXPECT_STREQ(field->getString(), "");
    EXPECT_STREQ(shown(field), "Name");  // empty again: the placeholder shows
    EXPECT_EQ(field->getCharCount(), 0);
    h.backspace();  // nothing left to delete

    // Return ends the input: the keyboard closes and typing reaches nothing.
    h.typeText("ok");
    EXPECT_TRUE(h.returnKey());
    EXPECT_FALSE(view->isIMEKeyboardOpen());
    EXPECT_FALSE(h.typeText("more"));
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
    EXPECT_STREQ(field->getString(), "ok");
}

TEST(CCTextFieldTTFTest, ALineFeedInTypedTextDetachesAndDropsTheRest)
{
    testkit::Harness h;
    CCTextFieldTTF* field = makeField();
    ASSERT_TRUE(field->attachWithIME());
    h.typeText("ab\ncd");
    EXPECT_STREQ(field->getString(), "ab");
    EXPECT_FALSE(CCEGLView::sharedOpenGLView()->isIMEKeyboardOpen());

    // Detaching an unattached field does nothing and leaves the keyboard alone.
    EXPECT_FALSE(field->detachWithIME());
}

TEST(CCTextFieldTTFTest, TheDelegateCanTakeOverEveryStep)
{
    testkit::Harness h;
    CCTextFieldTTF* field = makeField();
    Owner owner;
    field->setDelegate(&owner);

    // A refused attach still calls the hook, which is why the expected list starts with two attach
    // entries.
    owner.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_FALSE(CCEGLView::sharedOpenGLView()->isIMEKeyboardOpen());
    owner.refuseAttach = false;
    ASSERT_TRUE(field->attachWithIME());

    h.typeText("hi");
    owner.takeInsert = true;
    // The owner is told about "x" but takes it, so the stored text stays "hi".
    h.typeText("x");
    owner.takeInsert = false;
    EXPECT_STREQ(field->getString(), "hi");
    owner.takeDelete = true;
    // The hook is given the character about to go, "i", and by taking the call it keeps that
    // character in the field.
    h.backspace();
    EXPECT_STREQ(field->getString(), "hi");
    owner.takeDelete = false;

    // A return the owner takes keeps the field attached.
    owner.takeInsert = true;
    h.returnKey();
    owner.takeInsert = false;
    EXPECT_TRUE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());

    owner.refuseDetach = true;
    EXPECT_FALSE(field->detachWithIME());
    EXPECT_TRUE(CCEGLView::sharedOpenGLView()->isIMEKeyboardOpen());
    owner.refuseDetach = false;
    EXPECT_TRUE(field->detachWithIME());

    // Return arrives as an inserted line feed. The first detach is the refused one, the second the
    // one that goes through.
    std::vector<std::string> expected = {"attach", "attach", "insert:hi", "insert:x", "delete:i",
                                         "insert:\n", "detach", "detach"};
    EXPECT_EQ(owner.calls, expected);

    // Drawing: the owner may draw instead.
    owner.calls.clear();
    owner.takeDraw = true;
    h.step(1);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"draw"});
    EXPECT_TRUE(h.drawList().empty());
    // The owner is a local that is destroyed before the harness, so the field must let go of it
    // here.
    field->setDelegate(NULL);
}

TEST(CCTextFieldTTFTest, PlaceholderColourSecureEntryAndSetString)
{
    testkit::Harness h;
    CCTextFieldTTF* field = makeField();
    field->setColor(ccc3(10, 200, 30));
    h.step(1);
    ASSERT_EQ(h.drawList().size(), 1u);
    EXPECT_EQ(h.drawList()[0].color.r, 127);  // the placeholder in its grey
    EXPECT_EQ(field->getColor().r, 10);       // the field's own colour is kept

    field->setString("typed");
    h.step(1);
    ASSERT_EQ(h.drawList().size(), 1u);
    // With text set, the field's own green of 200 is drawn in place of the placeholder's grey.
    EXPECT_EQ(h.drawList()[0].color.g, 200);

    field->setPlaceHolder("Other");
    EXPECT_STREQ(shown(field), "typed");
    EXPECT_STREQ(field->getPlaceHolder(), "Other");
    // A null string counts as empty text, so the placeholder shows again, with its new wording.
    field->setString(NULL);
    EXPECT_STREQ(shown(field), "Other");

    field->setSecureTextEntry(true);
    field->setString("a\xE4\xB8\xAD");
    EXPECT_STREQ(shown(field), "\xE2\x80\xA2\xE2\x80\xA2");  // one bullet per character
    EXPECT_STREQ(field->getString(), "a\xE4\xB8\xAD");
    EXPECT_EQ(field->getCharCount(), 2);
}
