#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "base_inc/KVMethod.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UITextFieldTTF.h"
#include "testkit/CCTestHarness.h"
#include "text_input/CCIMEDispatcher.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

const char* shown(CUINode_Text* text) { return text->getTextField()->CCLabelTTF::getString(); }

// The text widgets of data/TextWidgets.json, as uiigen writes them at build time, on a page in
// the running scene. Text_Input (editable, inside UICustom_Panel) covers (10, 100) to (210, 140).
class UITextWidget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCFileUtils::sharedFileUtils()->addSearchPath(TARNELS_UI_TEST_LAYOUTS);
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        page = CUIInterface::createUIInterface("TextWidgets.uii", true);
        ASSERT_TRUE(page);
        scene->addChild(page);
        h.step(1);
        input = text("Text_Input");
        ASSERT_TRUE(input);
    }
    void TearDown() override { CUIInterfaceManager::purgeShared(); }

    CUINode_Text* text(const char* name) { return dynamic_cast<CUINode_Text*>(page->getUINodeByName(name)); }
    bool keyboardOpen() { return CCEGLView::sharedOpenGLView()->isIMEKeyboardOpen(); }

    testkit::Harness h;
    CUIInterface* page = nullptr;
    CUINode_Text* input = nullptr;
};

}  // namespace

TEST(UINodeTextTables, FontTableAndNamedColours)
{
    const auto& fonts = ns_UINode_Text::getMapSCFont();
    ASSERT_EQ(6u, fonts.size());
    const ns_UINode_Text::SC_FontName& simhei = fonts.at(E_FontName_SimHei);
    EXPECT_EQ("SimHei", simhei.strSysFontName);
    EXPECT_EQ("\xBA\xDA\xCC\xE5", simhei.strMbcsName);  // 黑体 in GBK
    EXPECT_EQ("Arial Rounded MT Bold", fonts.at(E_FontName_ArialRoundedMT).strSysFontName);
    EXPECT_EQ("Arial Rounded MT", fonts.at(E_FontName_ArialRoundedMT).strMbcsName);
    for (const auto& row : fonts) EXPECT_FALSE(row.second.strMbcsName.empty()) << row.second.strSysFontName;

    struct Case
    {
        int value;
        ccColor3B colour;
    } cases[] = {{0, ccc3(255, 255, 255)}, {3, ccc3(255, 192, 1)}, {9, ccc3(147, 11, 0)},
                 {11, ccc3(0, 0, 0)},      {12, ccWHITE},          {-1, ccWHITE}};
    for (const Case& c : cases)
        EXPECT_TRUE(ccc3BEqual(c.colour, get_ccColor3B_byEnumColor((E_FontColor)c.value))) << c.value;
}

TEST_F(UITextWidget, FontsRimsAndShadowsComeFromTheRecord)
{
    CUITextFieldTTF* simhei = text("Text_SimHei")->getTextField();
    EXPECT_STREQ("SimHei", simhei->getFontName());
    // Rim and shadow both above 1: only the rim.
    EXPECT_EQ(CCLabelTTF::eShadowType_Rim, simhei->getShadowType());
    EXPECT_FLOAT_EQ(1.5f, simhei->getShadowSize());
    EXPECT_TRUE(simhei->getShadowTexture());

    CUITextFieldTTF* helvetica = text("Text_Helvetica")->getTextField();
    EXPECT_STREQ("Helvetica", helvetica->getFontName());
    // A rim of width 1 is none, so the shadow is drawn.
    EXPECT_EQ(CCLabelTTF::eShadowType_Shadow, helvetica->getShadowType());
    EXPECT_FLOAT_EQ(210.0f, helvetica->getShadowAngle());

    CUINode_Text* plain = text("Text_Default");
    EXPECT_STREQ("Arial Rounded MT Bold", plain->getTextField()->getFontName());
    EXPECT_EQ(CCLabelTTF::eShadowType_None, plain->getTextField()->getShadowType());
    EXPECT_TRUE(ccc3BEqual(ccc3(250, 200, 100), plain->getColor()));
    EXPECT_STREQ("Plain", plain->getText());
    // Docked right in its 180 x 40 rectangle.
    CUITextFieldTTF* field = plain->getTextField();
    EXPECT_FLOAT_EQ(180 - field->getContentSize().width, field->getPosition().x);
    EXPECT_FLOAT_EQ((40 - field->getContentSize().height) / 2, field->getPosition().y);
}

TEST_F(UITextWidget, SetTextTakesNumbersAndIgnoresNull)
{
    CUINode_Text* plain = text("Text_Default");
    plain->setText(12345);
    EXPECT_STREQ("12345", plain->getText());
    EXPECT_STREQ("12345", shown(plain));
    plain->setText((const char*)nullptr);
    EXPECT_STREQ("12345", plain->getText());
    plain->setPlaceHolder(nullptr);
    EXPECT_STREQ("12345", plain->getText());
    // Re-placed after the change: still right-docked.
    CUITextFieldTTF* field = plain->getTextField();
    EXPECT_FLOAT_EQ(180 - field->getContentSize().width, field->getPosition().x);

    // A widget that never made its field answers its setters quietly.
    CUINode_Text* bare = new CUINode_Text();
    bare->setText("x");
    EXPECT_STREQ("", bare->getText());
    EXPECT_TRUE(ccc3BEqual(ccWHITE, bare->getColor()));
    bare->detachWithIME();
    bare->release();
}

// A fitted text stays inside its widget's box (200 x 40, font 20, docked left): a short one as
// laid out, a longer one in one smaller line, a long one wrapped to the box's width; the layout's
// look comes back when fitting is turned off.
TEST_F(UITextWidget, AFittedTextShrinksOrWrapsIntoItsBox)
{
    CUITextFieldTTF* field = input->getTextField();
    input->setFitToBox(true);
    struct Case
    {
        std::string text;
        bool bShrunk, bWrapped;
    } cases[] = {
        {"Aldric", false, false},
        {std::string(12, 'W'), true, false},
        {std::string(32, 'W'), true, true},
        {"Aldric", false, false},  // back to the layout's size after a long one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        input->setText(c.text.c_str());
        h.step(1);
        const CCSize size = field->getContentSize();
        EXPECT_EQ(c.bShrunk, field->getFontSize() < 20);
        EXPECT_GE(field->getFontSize(), CUITextFieldTTF::kMinFitFontSize);
        EXPECT_EQ(c.bWrapped, field->getDimensions().width > 0);
        EXPECT_LE(size.width, 200);
        EXPECT_LE(size.height, 40);
        // Docked left and centred down, inside the box.
        EXPECT_FLOAT_EQ(0, field->getPosition().x);
        EXPECT_FLOAT_EQ((40 - size.height) / 2, field->getPosition().y);
    }
    input->setText(std::string(32, 'W').c_str());
    input->setFitToBox(false);
    EXPECT_FLOAT_EQ(20, field->getFontSize());
    EXPECT_TRUE(field->getDimensions().equals(CCSizeZero));
    EXPECT_GT(field->getContentSize().width, 200);
}

TEST_F(UITextWidget, AReadOnlyWidgetTakesNoTouches)
{
    CUINode_Text* label = text("Text_Default");
    EXPECT_TRUE(label->isReadOnly());
    EXPECT_FALSE(label->isTouchRegistered());
    EXPECT_EQ(nullptr, label->getTextField()->getDelegate());
    h.tap(50, 220);
    EXPECT_FALSE(keyboardOpen());
    label->getTextField()->attachWithIME();  // opened by hand, its detach still does nothing
    label->detachWithIME();
    EXPECT_TRUE(keyboardOpen());

    EXPECT_FALSE(input->isReadOnly());
    EXPECT_TRUE(input->isTouchRegistered());
    EXPECT_EQ(input, input->getTextField()->getDelegate());
    input->setReadOnly(true);
    EXPECT_EQ(nullptr, input->getTextField()->getDelegate());
    h.tap(50, 120);
    EXPECT_FALSE(input->getTextField()->getBlinkLabel());
}

TEST_F(UITextWidget, EditingInTheRunningScene)
{
    input->setPlaceHolder("Name");
    input->setInputCountLimit(15, true);
    input->setInputMask(true);
    EXPECT_STREQ("Name", shown(input));

    h.touchBegan(50, 120);
    EXPECT_STREQ("", shown(input));  // the first touch clears the placeholder for good
    EXPECT_STREQ("", input->getTextField()->getPlaceHolder());
    h.touchEnded(50, 120);
    EXPECT_TRUE(keyboardOpen());
    EXPECT_EQ(0, CCEGLView::sharedOpenGLView()->getIMEKeyboardType());

    h.typeText("secret");
    EXPECT_STREQ("secret", input->getText());
    EXPECT_STREQ("*****t", shown(input));
    h.typeText("0123456789");  // 16 characters would pass the limit
    EXPECT_STREQ("secret", input->getText());
    EXPECT_TRUE(h.returnKey());
    EXPECT_FALSE(keyboardOpen());

    // Detached with nothing typed, the field shows nothing: the placeholder is gone.
    input->setText("");
    h.tap(50, 120);
    EXPECT_TRUE(keyboardOpen());
    input->detachWithIME();
    EXPECT_FALSE(keyboardOpen());
    EXPECT_STREQ("", shown(input));

    // Activation opens the keyboard too.
    input->onActivate();
    EXPECT_TRUE(keyboardOpen());
}

TEST_F(UITextWidget, TheMovedNodeShiftsOnceWhileTheKeyboardIsOpen)
{
    CUINode* panel = page->getUINodeByName("UICustom_Panel");
    ASSERT_TRUE(panel);
    CCPoint home = panel->getPosition();
    input->setObjectAndPos(panel, home, 0, 150);

    h.tap(50, 120);
    EXPECT_TRUE(keyboardOpen());
    h.step(9);
    EXPECT_GT(panel->getPosition().y, home.y);
    EXPECT_LT(panel->getPosition().y, home.y + 150);
    h.step(10);  // 0.3 s of frames after the action's first tick
    EXPECT_FLOAT_EQ(home.y + 150, panel->getPosition().y);
    EXPECT_EQ(0u, panel->numberOfRunningActions());

    // Opening again (the field moved with the panel) does not shift it further.
    h.tap(50, 270);
    h.step(30);
    EXPECT_FLOAT_EQ(home.y + 150, panel->getPosition().y);

    // Neither the return key nor the window's detach brings it back.
    EXPECT_TRUE(h.returnKey());
    input->detachWithIME();
    h.step(40);
    EXPECT_FLOAT_EQ(home.y + 150, panel->getPosition().y);

    // A touch elsewhere does, over 0.5 s.
    h.tap(350, 20);
    h.step(15);
    EXPECT_GT(panel->getPosition().y, home.y);
    h.step(16);
    EXPECT_FLOAT_EQ(home.y, panel->getPosition().y);
    EXPECT_FALSE(keyboardOpen());
}

TEST_F(UITextWidget, TheTouchLevelFollowsThePage)
{
    page->setUIExclusiveLevel(3);
    EXPECT_EQ(3, input->getExclusiveLevel());
    EXPECT_EQ(3, text("Text_Default")->getExclusiveLevel());
}

TEST(UITextWidgetSample, TheSamplePageShowsARimAShadowAndAnInput)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    CUIInterface* page =
        CUIInterface::createUIInterface((std::string(TARNELS_RESOURCE_DIR) + "ui/SamplePage.uii").c_str(), true);
    ASSERT_TRUE(page);
    scene->addChild(page);
    h.step(1);
    auto field = [page](const char* name) {
        CUINode_Text* text = dynamic_cast<CUINode_Text*>(page->getUINodeByName(name));
        return text ? text->getTextField() : nullptr;
    };
    ASSERT_TRUE(field("Text_Rim") && field("Text_Shadow") && field("Text_Input"));
    EXPECT_EQ(CCLabelTTF::eShadowType_Rim, field("Text_Rim")->getShadowType());
    EXPECT_STREQ("SimHei", field("Text_Rim")->getFontName());
    EXPECT_EQ(CCLabelTTF::eShadowType_Shadow, field("Text_Shadow")->getShadowType());
    EXPECT_FALSE(dynamic_cast<CUINode_Text*>(page->getUINodeByName("Text_Input"))->isReadOnly());
    CUIInterfaceManager::purgeShared();
}
