/*
 * Checks which calls a CCMenu makes on its items for given touches, and in what order. LoggedItem
 * adds a word to g_log for each selection, unselection, activation and callback, and the tests
 * compare the whole log with an expected string, so a missing, extra or misplaced call shows. The
 * touches come from the harness, or in the last test from SDL mouse events. g_log is shared, so it
 * is cleared just before the touches that count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "backend_sdl/CCSDLPlatform.h"
#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

std::string g_log;

void note(const std::string& what)
{
    if (!g_log.empty()) g_log += ' ';
    g_log += what;
}

// An image item that writes its state changes and its callback into the log.
class LoggedItem : public CCMenuItemSprite
{
public:
    // The item is its own callback target. The three images are separate sprites, because a node
    // has one parent and each is shown or hidden by itself, but they share one texture and so one
    // size.
    static LoggedItem* create(const std::string& name, CCTexture2D* texture)
    {
        LoggedItem* item = new LoggedItem();
        item->m_name = name;
        item->initWithNormalSprite(CCSprite::createWithTexture(texture), CCSprite::createWithTexture(texture),
                                   CCSprite::createWithTexture(texture), item,
                                   menu_selector(LoggedItem::clicked));
        item->autorelease();
        return item;
    }
    void selected() override
    {
        note(m_name + ".sel");
        CCMenuItemSprite::selected();
    }
    void unselected() override
    {
        note(m_name + ".unsel");
        CCMenuItemSprite::unselected();
    }
    // The base class makes the callback, so .act is logged ahead of .cb.
    void activate() override
    {
        note(m_name + ".act");
        CCMenuItemSprite::activate();
    }
    void clicked(CCObject* sender) { note(m_name + (sender == this ? ".cb" : ".cb(wrong sender)")); }

private:
    std::string m_name;
};

// A white square texture of the given side, cached as "white".
CCTexture2D* whiteTexture(int side)
{
    std::vector<unsigned char> px((size_t)side * side * 4, 255);
    CCImage* image = new CCImage();
    EXPECT_TRUE(image->initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, side, side));
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "white");
    image->release();
    return texture;
}

// A running scene whose menu sits at the origin and holds one item "A" at (50, 50).
CCMenu* runOneItemMenu(CCScene* scene, testkit::Harness& h)
{
    LoggedItem* a = LoggedItem::create("A", whiteTexture(20));
    a->setPosition(ccp(50, 50));
    CCMenu* menu = CCMenu::create(a, NULL);
    // A new menu sits in the middle of the window; at the origin, item positions are screen
    // points, and the item of side 20 covers 40 to 60 both ways.
    menu->setPosition(CCPointZero);
    scene->addChild(menu);
    CCDirector::sharedDirector()->runWithScene(scene);
    // The scene handed over takes effect in a frame, and the menu gets touches only once it has
    // entered.
    h.step(1);
    return menu;
}

struct TouchStep
{
    char phase;  // b egan, m oved, e nded, c ancelled
    float x, y;
};

// Cases are written as positional values, so the order of the flags counts: after the expected log
// come disableA, hideParent and disableMenu, each false unless given.
struct MenuCase
{
    const char* name;
    std::vector<TouchStep> touches;
    const char* expected;
    bool disableA = false;
    bool hideParent = false;
    bool disableMenu = false;
};

}  // namespace

// Item A covers (80..120, 80..120), item B (180..220, 80..120).
TEST(CCMenuTest, StateMachineOverTouchSequences)
{
    // A release on an item logs its unselection before its activation. Dragging off and back gives
    // sel at the start, unsel at (300, 300), sel at (105, 100), then unsel, act and cb at the
    // release. The edge case touches the corner (80, 120), which still belongs to the item.
    const MenuCase cases[] = {
        {"tap on an item", {{'b', 100, 100}, {'e', 100, 100}}, "A.sel A.unsel A.act A.cb"},
        {"tap off every item", {{'b', 10, 10}, {'e', 10, 10}}, ""},
        {"drag off and back", {{'b', 100, 100}, {'m', 300, 300}, {'m', 105, 100}, {'e', 105, 100}},
         "A.sel A.unsel A.sel A.unsel A.act A.cb"},
        {"drag off and release outside", {{'b', 100, 100}, {'m', 300, 300}, {'e', 300, 300}}, "A.sel A.unsel"},
        {"moves within the item", {{'b', 100, 100}, {'m', 110, 110}, {'m', 85, 115}, {'e', 85, 115}},
         "A.sel A.unsel A.act A.cb"},
        {"drag from one item to the other", {{'b', 100, 100}, {'m', 200, 100}, {'e', 200, 100}},
         "A.sel A.unsel B.sel B.unsel B.act B.cb"},
        {"cancel", {{'b', 100, 100}, {'c', 100, 100}}, "A.sel A.unsel"},
        {"edge of the item counts", {{'b', 80, 120}, {'e', 80, 120}}, "A.sel A.unsel A.act A.cb"},
        {"disabled item", {{'b', 100, 100}, {'e', 100, 100}}, "", true},
        {"drag onto a disabled item", {{'b', 200, 100}, {'m', 100, 100}, {'e', 100, 100}}, "B.sel B.unsel", true},
        {"invisible ancestor", {{'b', 100, 100}, {'e', 100, 100}}, "", false, true},
        {"disabled menu", {{'b', 100, 100}, {'e', 100, 100}}, "", false, false, true},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::Harness h;
        CCTexture2D* texture = whiteTexture(40);

        CCScene* scene = CCScene::create();
        CCNode* parent = CCNode::create();
        scene->addChild(parent);
        LoggedItem* a = LoggedItem::create("A", texture);
        LoggedItem* b = LoggedItem::create("B", texture);
        a->setPosition(ccp(100, 100));
        b->setPosition(ccp(200, 100));
        CCMenu* menu = CCMenu::create(a, b, NULL);
        menu->setPosition(CCPointZero);
        parent->addChild(menu);
        CCDirector::sharedDirector()->runWithScene(scene);
        h.step(1);

        a->setEnabled(!c.disableA);
        parent->setVisible(!c.hideParent);
        menu->setEnabled(!c.disableMenu);
        g_log.clear();
        for (const TouchStep& t : c.touches) {
            switch (t.phase) {
                case 'b': h.touchBegan(t.x, t.y); break;
                case 'm': h.touchMoved(t.x, t.y); break;
                case 'e': h.touchEnded(t.x, t.y); break;
                case 'c': h.touchCancelled(t.x, t.y); break;
            }
            // An empty log means that the first touch selected no item, and then there is no
            // tracking to check.
            if (t.phase == 'b' && !g_log.empty()) {
                // While tracking, the touched item shows its selected image.
                EXPECT_EQ(menu->getState(), kCCMenuStateTrackingTouch);
                CCMenuItemSprite* item = menu->getSelectedItem() == a ? (CCMenuItemSprite*)a : b;
                EXPECT_TRUE(item->getSelectedImage()->isVisible());
                EXPECT_FALSE(item->getNormalImage()->isVisible());
            }
        }
        EXPECT_EQ(g_log, c.expected);
        EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
        EXPECT_TRUE(b->getNormalImage()->isVisible());
        EXPECT_FALSE(b->getSelectedImage()->isVisible());
        // A disabled item with a disabled image shows only that one.
        EXPECT_EQ(a->getDisabledImage()->isVisible(), c.disableA);
        EXPECT_EQ(a->getNormalImage()->isVisible(), !c.disableA);
    }
}

TEST(CCMenuTest, ClaimsOnlyTouchesOnItemsAndSwallowsThem)
{
    testkit::Harness h;
    // A layer under the menu sees the touches the menu does not claim.
    class Under : public CCLayer
    {
    public:
        bool ccTouchBegan(CCTouch*, CCEvent*) override
        {
            note("under");
            return true;
        }
    };
    CCScene* scene = CCScene::create();
    Under* under = new Under();
    under->init();
    under->setTouchMode(kCCTouchesOneByOne);
    under->setTouchEnabled(true);
    scene->addChild(under);
    under->release();
    CCMenu* menu = runOneItemMenu(scene, h);

    g_log.clear();
    h.tap(50, 50);
    h.tap(5, 5);
    // The tap at (50, 50) leaves no "under" in the log, so the menu kept that touch to itself; the
    // tap at (5, 5) hits no item and reaches only the layer.
    EXPECT_EQ(g_log, "A.sel A.unsel A.act A.cb under");

    // Leaving the scene while tracking unselects the item.
    g_log.clear();
    h.touchBegan(50, 50);
    // Removal drops the scene's reference, and the menu is still read afterwards.
    menu->retain();
    menu->removeFromParent();
    EXPECT_EQ(g_log, "A.sel A.unsel");
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
    h.touchEnded(50, 50);
    // The finger lifts after the menu has gone, and no item may be activated by it.
    EXPECT_EQ(g_log, "A.sel A.unsel");
    menu->release();
}

TEST(CCMenuTest, MouseClickThroughTheSDLEventPumpActivatesAnItem)
{
    testkit::Harness h(1, 200, 100);
    // Goes on only with a headless window; if init fails or ends in another mode, the shared
    // platform is torn down before the test is skipped.
    if (!CCSDLPlatform::shared()->init(CCSDLPlatform::kHeadlessWindow, 200, 100, "menu") ||
        CCSDLPlatform::shared()->mode() != CCSDLPlatform::kHeadlessWindow) {
        CCSDLPlatform::purgeShared();
        GTEST_SKIP() << "no headless video driver";
    }
    runOneItemMenu(CCScene::create(), h);

    // Window pixels count from the top: (45, 55) is GL point (45, 45), on the item.
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e;
        // Zeroed, so the motion events carry no button state; they count as a drag only because a
        // button-down event came before.
        SDL_zero(e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    g_log.clear();
    mouse(SDL_MOUSEMOTION, 10, 10);  // no button held: not a touch
    mouse(SDL_MOUSEBUTTONDOWN, 45, 55);
    // With a window 100 high, (150, 55) is GL point (150, 45), off the item, and (48, 52) is (48,
    // 48), on it again.
    mouse(SDL_MOUSEMOTION, 150, 55);
    mouse(SDL_MOUSEMOTION, 48, 52);
    mouse(SDL_MOUSEBUTTONUP, 48, 52);
    // The events have only been queued until now; a single poll works through all five in order.
    EXPECT_TRUE(CCEGLView::sharedOpenGLView()->pollEvents());
    EXPECT_EQ(g_log, "A.sel A.unsel A.sel A.unsel A.act A.cb");
    CCSDLPlatform::purgeShared();
}
