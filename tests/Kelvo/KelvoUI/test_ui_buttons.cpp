/*
 * Sends touches to a page with two sprite buttons and a draggable button and checks which
 * callbacks arrive, in what order, and what the widgets show. The fixture writes the layout as
 * text, loads it as a page and connects the buttons to a ButtonWindow, whose callbacks add words
 * to a log. Touches go through the touch dispatcher, and those the widgets do not claim reach a
 * PassingBehind delegate that counts them. A test therefore reads the log for what a button
 * reported and the counter for what it let pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "ui_test_util.h"

USING_NS_CC;
using namespace KelvoUI;
using uitest::at;
using uitest::layout;
using uitest::node;

namespace {

// Stands for a window: writes the callbacks of its buttons into its log.
class ButtonWindow : public CCObject
{
public:
    void sel() { note("sel"); }
    void unsel() { note("unsel"); }
    void act() { note("act"); }
    // The three forms write different words, so the log tells which kind of callback was called.
    void actWith(int n) { note("act:" + std::to_string(n)); }
    void actWithPointer(void*) { note("act:pointer"); }
    void listener(CCObject*) { note("listener"); }
    void pressed() { note("pressed"); }
    void moved() { note("moved"); }
    void released() { note("released"); }
    void clicked() { note("clicked"); }
    // Returns the log and empties it, so an expectation covers just what has happened since the
    // previous call.
    std::string take()
    {
        std::string text = log;
        log.clear();
        return text;
    }

private:
    // Words are joined by single spaces with none in front, as in "sel unsel act".
    void note(const std::string& what) { log += (log.empty() ? "" : " ") + what; }
    std::string log;
};

// Claims nothing and notes every touch that reaches it, behind the widgets.
struct PassingBehind : CCObject, CCTouchDelegate
{
    int began = 0;
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        ++began;
        // Leaving the touch unclaimed means that no move or end follows, so one touch counts once.
        return false;
    }
};

// A page with two sprite buttons (the second disabled) and a draggable button, in the scene.
class UIButtons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::useOwnWidgets();
        CCTexture2D* art = uitest::addTestImage("button_art.png", 128, 64);
        // The button frames are 40 x 20 for widgets of 80 x 40, and the hero frames 30 x 30 for
        // one of 60 x 60, so the images are stretched by exactly 2. The tests check that factor.
        uitest::addTestFrame("btn_n.png", art, CCRectMake(0, 0, 40, 20));
        uitest::addTestFrame("btn_p.png", art, CCRectMake(40, 0, 40, 20));
        uitest::addTestFrame("btn_d.png", art, CCRectMake(80, 0, 40, 20));
        uitest::addTestFrame("hero.png", art, CCRectMake(0, 20, 30, 30));
        uitest::addTestFrame("hero2.png", art, CCRectMake(30, 20, 30, 30));
        // The key SelelctImage is read in this spelling; it is what gives the button btn_p.png as
        // its pressed image.
        std::vector<std::string> images = {"NormalImage=btn_n.png", "SelelctImage=btn_p.png",
                                           "DisableImage=btn_d.png"};
        std::vector<std::string> disabled = images;
        disabled.push_back("Enable=False");
        // Button covers (100, 100) to (180, 140), Off (300, 100) to (380, 140) and Drag (500, 100)
        // to (560, 160). The points (140, 120), (340, 120) and (530, 130) used by the tests are
        // their centres.
        std::string text = layout(node("UICustom", "Root", at(0, 0, 960, 640),
                                       node("UISpriteButton", "Button", at(100, 100, 80, 40, images)) +
                                           node("UISpriteButton", "Off", at(300, 100, 80, 40, disabled)) +
                                           node("UIActionBtn", "Drag", at(500, 100, 60, 60, {"Image=hero.png"}))));
        EXPECT_TRUE(dir.write("Buttons.uii", text));
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        // The scene has to be running before the page is added, so that the page enters the stage
        // and its buttons register for touches.
        h.step(1);
        page = CUIInterface::createUIInterface(dir.file("Buttons.uii").c_str(), true);
        ASSERT_NE(nullptr, page);
        scene->addChild(page);
        h.step(1);
        button = dynamic_cast<CUINode_SpriteButton*>(page->getUINodeByName("Button"));
        off = dynamic_cast<CUINode_SpriteButton*>(page->getUINodeByName("Off"));
        drag = dynamic_cast<CUINode_ActionBtn*>(page->getUINodeByName("Drag"));
        ASSERT_TRUE(button && off && drag);
        // Both buttons report to the same log, so a callback from the disabled one would show up
        // as well.
        for (CUINode_SpriteButton* b : {button, off}) {
            b->setEvent(&window, E_SpriteButtonEvent_Selected, callfunc_selector(ButtonWindow::sel));
            b->setEvent(&window, E_SpriteButtonEvent_Unselected, callfunc_selector(ButtonWindow::unsel));
            b->setEvent(&window, E_SpriteButtonEvent_Activate, callfunc_selector(ButtonWindow::act));
        }
        drag->setCallFunction(&window, callfunc_selector(ButtonWindow::pressed), callfunc_selector(ButtonWindow::moved),
                              callfunc_selector(ButtonWindow::released), callfunc_selector(ButtonWindow::clicked));
        // Delegates with a lower priority number are asked first, so at 10 this one comes after
        // the widgets, and a touch they swallow does not reach it.
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(&behind, 10, false);
    }
    void TearDown() override
    {
        // The delegate is a member of the fixture, so the dispatcher has to let go of it before
        // the fixture is destroyed.
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(&behind);
        CUIInterfaceManager::purgeShared();
    }

    // A finger put down, moved by each step in turn, and lifted where it ends.
    void dragBy(float x, float y, const std::vector<CCPoint>& steps)
    {
        // Steps are relative to the last point. From (530, 130) the steps (6, 2) and (6, 3) move
        // the finger to (536, 132) and (542, 135), where it is lifted. An empty list is a plain
        // tap.
        h.touchBegan(x, y);
        for (const CCPoint& step : steps) {
            x += step.x;
            y += step.y;
            h.touchMoved(x, y);
        }
        h.touchEnded(x, y);
    }

    testkit::Harness h;
    testkit::TempDir dir;
    CCScene* scene = nullptr;
    CUIInterface* page = nullptr;
    CUINode_SpriteButton* button = nullptr;
    CUINode_SpriteButton* off = nullptr;
    CUINode_ActionBtn* drag = nullptr;
    ButtonWindow window;
    PassingBehind behind;
};

TEST_F(UIButtons, TapsThroughTheDispatcher)
{
    EXPECT_EQ("btn_n.png", button->getNormalImageName());
    EXPECT_TRUE(button->isEnable());
    EXPECT_TRUE(button->isRespond());
    EXPECT_FALSE(off->isEnable());
    EXPECT_FALSE(off->isTouchRegistered());

    h.tap(140, 120);
    // Lifting the finger inside the item unselects it first and activates it afterwards.
    EXPECT_EQ("sel unsel act", window.take());
    EXPECT_EQ(0, behind.began);  // claimed and swallowed

    // A disabled button calls nothing and lets the touch go by.
    h.tap(340, 120);
    EXPECT_EQ("", window.take());
    // The counter runs on through the test. It was still 0 after the first tap, so this 1 is the
    // touch on the disabled button.
    EXPECT_EQ(1, behind.began);

    // Off the item and back, then released outside: no activate.
    h.touchBegan(140, 120);
    // The press gives sel, (300, 300) is outside and gives unsel, (150, 110) is inside and gives
    // sel again, and (10, 10) gives the last unsel. The lift out there adds nothing.
    h.touchMoved(300, 300);
    h.touchMoved(150, 110);
    h.touchMoved(10, 10);
    h.touchEnded(10, 10);
    EXPECT_EQ("sel unsel sel unsel", window.take());
    h.touchBegan(140, 120);
    // A cancel unselects the item but does not activate it, even though the finger is still
    // inside.
    h.touchCancelled(140, 120);
    EXPECT_EQ("sel unsel", window.take());

    // Disabling at run time stops the menu's touch; enabling brings it back.
    button->setEnable(false);
    h.tap(140, 120);
    EXPECT_EQ("", window.take());
    button->setEnable(true);
    // The callbacks set in SetUp outlast the disabling, so they are not set again here.
    h.tap(140, 120);
    EXPECT_EQ("sel unsel act", window.take());
}

TEST_F(UIButtons, TheEnginesListenerAndTheExtraForms)
{
    int value = 0;
    button->setEvent(&window, E_SpriteButtonEvent_Activate, callfuncI_selector(ButtonWindow::actWith), 5);
    // Both forms are now set for the same event; a call of the int form would show up as act:5.
    h.tap(140, 120);
    EXPECT_EQ("sel unsel act", window.take());  // the plain form set first still wins

    // Ignored: no target, an event out of range.
    button->setEvent(nullptr, E_SpriteButtonEvent_Selected, callfunc_selector(ButtonWindow::act));
    button->setEvent(&window, (E_SpriteButtonEvent)3, callfunc_selector(ButtonWindow::act));
    button->setEvent(&window, (E_SpriteButtonEvent)3, callfuncP_selector(ButtonWindow::actWithPointer), &value);
    h.tap(140, 120);
    // The press still reports sel, so the call with a null target left the earlier callback in
    // place.
    EXPECT_EQ("sel unsel act", window.take());

    // A listener set on the menu item itself takes the place of act, while select and unselect
    // still arrive through the widget's events.
    button->getMenuItem()->setTarget(&window, menu_selector(ButtonWindow::listener));
    h.tap(140, 120);
    EXPECT_EQ("sel unsel listener", window.take());

    // A list presses and activates its items' buttons directly.
    button->onSelected();
    button->onUnselected();
    button->onActivate();
    EXPECT_EQ("sel unsel listener", window.take());
}

TEST_F(UIButtons, OnlyTheTopLevelIsOfferedTouches)
{
    page->setUIExclusiveLevel(1);
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    // The page is on level 1. While the dispatcher's exclusive level is 2 neither kind of button
    // reacts, and once it is 1 both do.
    dispatcher->m_nExclusiveLevel = 2;
    h.tap(140, 120);
    dragBy(530, 130, {ccp(3, 0)});
    EXPECT_EQ("", window.take());
    dispatcher->m_nExclusiveLevel = 1;
    h.tap(140, 120);
    dragBy(530, 130, {ccp(3, 0)});
    EXPECT_EQ("sel unsel act pressed moved clicked released", window.take());
    // Puts the dispatcher's level back to 0, so that the exclusive level does not outlast the
    // test.
    dispatcher->m_nExclusiveLevel = 0;
}

TEST_F(UIButtons, ImagesReloadOnlyForANewName)
{
    CCMenuItemSprite* item = button->getMenuItem();
    CCNode* normal = item->getNormalImage();
    ASSERT_NE(nullptr, normal);
    EXPECT_FLOAT_EQ(2.0f, normal->getScaleX());  // 40 x 20 stretched over 80 x 40
    EXPECT_FLOAT_EQ(80.0f, item->getContentSize().width);

    // A mark on the shown image tells a kept image from a reloaded one (a freed image's
    // address can come back for its successor, so addresses prove nothing).
    const int kMark = 4711;
    normal->setTag(kMark);
    button->setNormalImage("btn_n.png");
    EXPECT_EQ(kMark, item->getNormalImage()->getTag());
    // The folder makes this text differ from the stored name, so the image is made again and loses
    // the mark, although the same frame is found and the name is stored without the folder.
    button->setNormalImage("buttons/btn_n.png");
    ASSERT_NE(nullptr, item->getNormalImage());
    EXPECT_NE(kMark, item->getNormalImage()->getTag());
    EXPECT_EQ("btn_n.png", button->getNormalImageName());
    EXPECT_TRUE(static_cast<CCSprite*>(item->getNormalImage())->getTextureRect().equals(CCRectMake(0, 0, 40, 20)));
    EXPECT_FLOAT_EQ(2.0f, item->getNormalImage()->getScaleX());

    // A missing image gives an empty one.
    button->setSelectImage("missing.png");
    ASSERT_NE(nullptr, item->getSelectedImage());
    EXPECT_EQ(nullptr, static_cast<CCSprite*>(item->getSelectedImage())->getTexture());
    // The stored name is cleared along with the picture.
    EXPECT_EQ("", button->getSelectImageName());

    button->freeRes();
    EXPECT_EQ(nullptr, item->getNormalImage());
    EXPECT_EQ("", button->getNormalImageName());
    button->recreateRes();
    EXPECT_NE(nullptr, item->getNormalImage());
    // The pressed image is the layout's btn_p.png again, although missing.png was the last name
    // set.
    EXPECT_EQ("btn_p.png", button->getSelectImageName());
    h.tap(140, 120);
    EXPECT_EQ("sel unsel act", window.take());
}

TEST_F(UIButtons, DraggingFollowsTheFingerAndSpringsBack)
{
    struct Case
    {
        std::vector<CCPoint> steps;
        const char* expected;
        // Adds up the horizontal and vertical parts of the steps without their signs: (6 + 2) + (6
        // + 3) = 17 and (10 + 5) + (5 + 5) = 25. Going 10 left and 10 right makes 20, although the
        // finger ends where it began. A travel of 17 still counts as a click, while 20 and 25 do
        // not.
        float dragged;
    } cases[] = {
        {{ccp(6, 2), ccp(6, 3)}, "pressed moved moved clicked released", 17},
        {{ccp(10, 5), ccp(5, 5)}, "pressed moved moved released", 25},
        {{}, "pressed clicked released", 0},
        {{ccp(-10, 0), ccp(10, 0)}, "pressed moved moved released", 20},  // back where it began
    };
    for (const Case& c : cases) {
        dragBy(530, 130, c.steps);
        EXPECT_EQ(c.expected, window.take()) << c.expected;
        EXPECT_FLOAT_EQ(c.dragged, drag->getDragDistance());
        // Checked straight after the lift: the button is back at its layout position without a
        // step being taken here.
        EXPECT_FLOAT_EQ(500.0f, drag->getPositionX());
        EXPECT_FLOAT_EQ(100.0f, drag->getPositionY());
    }

    // During a drag it stands where the finger took it; a cancel brings it back silently.
    h.touchBegan(530, 130);
    h.touchMoved(542, 135);
    // The finger moved by (12, 5), so the button goes from (500, 100) to (512, 105). Its centre
    // lies 30 further in, at x 542, which is where the finger is.
    EXPECT_FLOAT_EQ(512.0f, drag->getPositionX());
    EXPECT_FLOAT_EQ(105.0f, drag->getPositionY());
    EXPECT_FLOAT_EQ(12.0f, drag->getLastMove().x);
    EXPECT_FLOAT_EQ(542.0f, drag->getLastTouchPoint().x);
    EXPECT_FLOAT_EQ(542.0f, drag->getCenterPoint().x);
    h.touchCancelled(542, 135);
    EXPECT_EQ("pressed moved", window.take());
    EXPECT_FLOAT_EQ(500.0f, drag->getPositionX());

    // Outside it, nothing; disabled, nothing.
    dragBy(590, 190, {ccp(5, 5)});
    drag->setEnable(false);
    dragBy(530, 130, {ccp(5, 5)});
    EXPECT_EQ("", window.take());
}

// A window that closes itself on the click: the release is still reported to it, alive.
class ClosingWindow : public CCObject
{
public:
    ~ClosingWindow() override { log += " gone"; }
    void clicked()
    {
        log += "clicked";
        // Gives up the reference from new while the button is still reporting. The expected order,
        // with gone last, means that the window must be kept alive until released has been called.
        release();
    }
    void released() { log += " released"; }
    // Static because the destructor writes to it and the test reads it after the window is gone.
    static std::string log;
};
std::string ClosingWindow::log;

TEST_F(UIButtons, AWindowClosedByTheClickStillHearsTheRelease)
{
    ClosingWindow::log.clear();
    drag->setCallFunction(new ClosingWindow(), nullptr, nullptr, callfunc_selector(ClosingWindow::released),
                          callfunc_selector(ClosingWindow::clicked));
    dragBy(530, 130, {});
    EXPECT_EQ("clicked released gone", ClosingWindow::log);
    // Clears the target, since the window it named has been deleted.
    drag->setCallFunction(nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(UIButtons, DraggingInsideAScaledParentMovesByTheWorldScale)
{
    page->getUINodeByName("Root")->setScale(2.0f);
    // The button now covers (1000, 200) to (1120, 320) on the screen.
    h.touchBegan(1060, 260);
    h.touchMoved(1080, 270);
    // The finger moves (20, 10) on the screen, which is (10, 5) in a parent scaled by 2, so the
    // button goes from (500, 100) to (510, 105).
    EXPECT_FLOAT_EQ(510.0f, drag->getPositionX());
    EXPECT_FLOAT_EQ(105.0f, drag->getPositionY());
    h.touchEnded(1080, 270);
    // No click, since the travel is measured on the screen: 20 + 10 = 30. In the parent's units it
    // would be 15, less than the 17 that still clicks in the unscaled test.
    EXPECT_EQ("pressed moved released", window.take());
    EXPECT_FLOAT_EQ(500.0f, drag->getPositionX());
}

TEST_F(UIButtons, DraggableImagesAndTouchRegistration)
{
    EXPECT_EQ("hero.png", drag->getImageName());
    drag->setTexture("missing.png");
    // A draggable button keeps its image and name when the new one cannot be found, whereas a
    // sprite button goes empty.
    EXPECT_EQ("hero.png", drag->getImageName());
    ASSERT_NE(nullptr, drag->getSprite()->getTexture());
    drag->setTexture("hero2.png");
    EXPECT_EQ("hero2.png", drag->getImageName());
    drag->freeRes();
    EXPECT_EQ(nullptr, drag->getSprite()->getTexture());
    drag->recreateRes();
    EXPECT_NE(nullptr, drag->getSprite()->getTexture());
    EXPECT_FLOAT_EQ(2.0f, drag->getSprite()->getScaleX());  // 30 x 30 over 60 x 60

    EXPECT_TRUE(drag->isTouchRegistered());
    page->removeFromParent();
    EXPECT_FALSE(drag->isTouchRegistered());
    dragBy(530, 130, {});
    EXPECT_EQ("", window.take());
    // With its page off the scene the button is no longer registered, so the touch goes on to the
    // delegate behind.
    EXPECT_EQ(1, behind.began);
}

}  // namespace

// A layout's pressed and disabled images appear when the item first shows them: the frame
// shown, stretched over the button, in the item's faded opacity, and alone among the images.
TEST_F(UIButtons, PressedAndDisabledImagesShowTheirFramesWhenFirstShown)
{
    struct Case
    {
        const char* name;
        bool press;    // a finger held on the button
        bool disable;  // the window disables it
        const char* shown;
    } cases[] = {
        {"pressed", true, false, "btn_p.png"},
        {"disabled by the window", false, true, "btn_d.png"},
        {"disabled in the layout", false, false, "btn_d.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that neither presses nor disables looks at the button that the layout itself
        // disabled.
        CUINode_SpriteButton* b = c.disable || c.press ? button : off;
        CCMenuItemSprite* item = b->getMenuItem();
        // Faded before the press or the disabling, so for those cases the image has to take over
        // the opacity of 128 when it first appears.
        b->setOpacity(128);
        if (c.press) h.touchBegan(140, 120);
        if (c.disable) b->setEnable(false);
        CCNode* images[] = {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()};
        int nShown = 0;
        CCSprite* pShown = nullptr;
        for (CCNode* pImage : images) {
            // An image that does not exist yet is skipped like a hidden one. pShown keeps the last
            // visible image, which is the one meant because the count must be 1.
            if (!pImage || !pImage->isVisible()) continue;
            ++nShown;
            pShown = static_cast<CCSprite*>(pImage);
        }
        ASSERT_EQ(1, nShown);
        CCSpriteFrame* pFrame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(c.shown);
        ASSERT_NE(nullptr, pFrame);
        // The three button frames share one texture, so the rectangle tells them apart: btn_p.png
        // starts at x 40 and btn_d.png at x 80.
        EXPECT_TRUE(pShown->getTextureRect().equals(pFrame->getRect()));
        EXPECT_FLOAT_EQ(2.0f, pShown->getScaleX());
        EXPECT_FLOAT_EQ(2.0f, pShown->getScaleY());
        EXPECT_EQ(128, pShown->getDisplayedOpacity());
        // Undoes the case before the next one runs: the finger is lifted, the button enabled, the
        // opacity restored and the log emptied of the words this case wrote.
        if (c.press) h.touchEnded(140, 120);
        if (c.disable) b->setEnable(true);
        b->setOpacity(255);
        window.take();
    }
    EXPECT_EQ("btn_p.png", button->getSelectImageName());
    EXPECT_EQ("btn_d.png", off->getDisableImageName());
}
