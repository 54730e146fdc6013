/*
 * Exercises KelvoUI pages from layout text to live widgets. A test writes a layout into a
 * temporary directory, builds a page from it with CUIInterface::createUIInterface or through the
 * shared CUIInterfaceManager, and then adds it to or removes it from a running scene. What the
 * widgets did is read back from uitest::hookCounts(), indexed by widget tag, or from the log and
 * message boxes the harness records. Frames advance only when a test calls h.step(), and a step
 * also ends pending autoreleases, so the order of retain, step and release matters in the tests
 * about page reuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UIFloatLayer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_FloatPad.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "ui_test_util.h"

USING_NS_CC;
using namespace KelvoUI;
using uitest::layout;
using uitest::node;

namespace {

std::string rect(float x, float y, float w, float h)
{
    // The bar between the two properties is the separator props() splits on. std::to_string prints
    // six decimals, so a width of 10 reaches the reader as "10.000000".
    return "AbsolutePos=x:" + std::to_string(x) + " y:" + std::to_string(y) + "|AbsoluteSize=w:" +
           std::to_string(w) + " h:" + std::to_string(h);
}

// "A=1|B=2" as a property list.
std::vector<std::string> props(const std::string& text)
{
    std::vector<std::string> list;
    size_t start = 0;
    // For "A=1|B=2" the first bar is at 3, which gives "A=1" and start 4; no further bar is found,
    // so the end, 7, closes "B=2" and start 8 ends the loop. Empty pieces are skipped, and an
    // empty text gives an empty list.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        if (bar > start) list.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return list;
}

// One widget of every kind, the later ones nested in a custom holder.
std::string everyKind()
{
    // The order matters: indexes 0 to 4 become direct children of Root, 5 to 10 go into Holder.
    // Five and six kinds plus Root and Holder make the 13 widgets the leaving test expects.
    const char* kinds[] = {"UITexture", "UISpriteButton", "UIText",     "UIList",     "UISkeleton", "UIEffect",
                           "UICustom",  "UIActionBtn",    "UINotePad",  "UIFloatPad", "UISliderBar"};
    std::string nested;
    // The prefixes N and T, with the kind behind them, keep the names unique, so building this
    // layout raises no duplicate name boxes.
    for (int i = 5; i < 11; ++i) nested += node(kinds[i], std::string("N") + kinds[i], props(rect(0, 0, 10, 10)));
    std::string top;
    for (int i = 0; i < 5; ++i) top += node(kinds[i], std::string("T") + kinds[i], props(rect(0, 0, 10, 10)));
    return layout(node("UICustom", "Root", props(rect(0, 0, 300, 200)), top + node("UICustom", "Holder", {}, nested)));
}

// Has to live outside the tests because the presenter is a plain function, which cannot capture a
// local counter.
int s_presented = 0;
void countPresented(const char*, const char*) { ++s_presented; }

class UIPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::useCountingWidgets({E_UINodeType_Custom, E_UINodeType_SpriteButton});
        // With the directory on the search path, tests can ask for a bare name such as "Names.uii"
        // and still reach the file that write() put there.
        CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        // The director takes up a new scene in its next frame. After this step the scene is
        // running, so a page added to it enters at once, inside addChild().
        h.step(1);
    }
    // Drops the shared manager with the pages it keeps, so a page cached under a name in one test
    // is not handed to the next. The harness and the directory still exist here, since members are
    // destroyed after TearDown().
    void TearDown() override { CUIInterfaceManager::purgeShared(); }

    std::string write(const std::string& name, const std::string& text)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(dir.write(name, text));
        return dir.file(name);
    }
    static std::vector<CUINode*> widgets(CUIInterface* page)
    {
        // The dictionary is walked in the order its entries were added, and tests rely on that
        // when they index the result. The pointers are borrowed: they stay good only while
        // something else keeps the widgets alive.
        std::vector<CUINode*> list;
        CCDictionary* dict = page->getUINodeDict();
        CCDictElement* e = nullptr;
        CCDICT_FOREACH(dict, e) list.push_back(static_cast<CUINode*>(e->getObject()));
        return list;
    }

    // Members are destroyed in reverse order, so the harness, declared first, outlives the
    // directory.
    testkit::Harness h;
    testkit::TempDir dir;
    CCScene* scene = nullptr;
};

}  // namespace

TEST_F(UIPage, NamesLookupsAndDuplicates)
{
    // Widgets are numbered parent first: 0 is the outer Btn, 1 the texture Btn inside it, 2 is
    // Other and 3 the text Btn. Entries 1 and 3 are the later namesakes.
    std::string path = write("Names.uii", layout(node("UICustom", "Btn", {}, node("UITexture", "Btn", {})) +
                                                 node("UICustom", "Other", {}) + node("UIText", "Btn", {})));
    // The presenter is set only around the build. Were a duplicate shown as a window,
    // countPresented() would raise s_presented above 0.
    CCConsoleCapture::setMessageBoxPresenter(countPresented);
    CUIInterface* page = CUIInterface::createUIInterface("Names.uii", true);
    CCConsoleCapture::setMessageBoxPresenter(nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getUIFilePath(), path);

    // Two boxes for the two later namesakes, recorded and logged but never shown as a window.
    ASSERT_EQ(h.messageBoxes().size(), 2u);
    for (const CCMessageBoxRecord& box : h.messageBoxes()) {
        EXPECT_EQ(box.title, "Duplicated");
        EXPECT_EQ(box.text, "UI [" + path + " , Btn] already exists!");
    }
    EXPECT_EQ(s_presented, 0);

    std::vector<CUINode*> all = widgets(page);
    ASSERT_EQ(all.size(), 4u);
    CUINode *first = all[0], *nested = all[1], *last = all[3];
    EXPECT_EQ(page->getUINodeByName("Btn"), first);
    EXPECT_EQ(page->getUINodeByName("Other"), all[2]);
    EXPECT_EQ(nested->getParent(), first);
    // A namesake that cannot be reached by name can still be reached by its tag. The value -1
    // belongs to no widget.
    EXPECT_EQ(page->getUINodeByTag(last->getTag()), last);
    EXPECT_EQ(page->getUINodeByTag(-1), nullptr);

    // Null and empty names are turned down silently, so the line count must not move; a real name
    // that is not found does leave a log line.
    size_t lines = h.logLines().size();
    EXPECT_EQ(page->getUINodeByName(nullptr), nullptr);
    EXPECT_EQ(page->getUINodeByName(""), nullptr);
    EXPECT_EQ(h.logLines().size(), lines);
    EXPECT_EQ(page->getUINodeByName("Nope"), nullptr);
    EXPECT_TRUE(h.logContains("UINode(Nope) is not exist in File(" + path + ")!"));

    // A later namesake leaving does not take the name from the first holder.
    page->unregisterUINode(last);
    EXPECT_EQ(page->getUINodeByName("Btn"), first);
    EXPECT_EQ(page->getUINodeByTag(last->getTag()), nullptr);
    // The name is not passed on. The nested widget is still called Btn and was not unregistered by
    // the test, yet the lookup now finds nothing.
    page->unregisterUINode(first);
    EXPECT_EQ(page->getUINodeByName("Btn"), nullptr);
    // Null widgets must be tolerated; the test only needs these three calls to return.
    page->registerUINode(nullptr);
    page->unregisterUINode(nullptr);
    page->addUINode(nullptr, -1);
}

TEST_F(UIPage, PageCacheKeysByBareName)
{
    write("ui/x/Win.uii", layout(node("UICustom", "Root", props(rect(0, 0, 320, 240)))));
    CUIInterfaceManager* manager = CUIInterfaceManager::shared();
    CUIInterface* page = manager->getUIInterface("ui/x/Win.uii");
    ASSERT_NE(page, nullptr);
    // The file exists only under ui/x, and "other/Win.uii" names no file at all, so both answers
    // come from the cache. It follows that two layouts with the same file name in different
    // directories share one cache entry.
    EXPECT_EQ(manager->getUIInterface("Win.uii"), page);
    EXPECT_EQ(manager->getUIInterface("other/Win.uii"), page);
    // The page takes the size of its Root widget, 320 by 240.
    EXPECT_EQ(page->getContentSize().width, 320);
    EXPECT_EQ(page->getContentSize().height, 240);

    manager->removeUIInterface(page);
    CUIInterface* fresh = manager->getUIInterface("ui/x/Win.uii");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, page);
    // Removal works by name as well as by pointer: the next request builds another page instead of
    // returning the cached one.
    manager->removeUIInterface("Win.uii");
    EXPECT_NE(manager->getUIInterface("ui/x/Win.uii"), fresh);
    manager->removeAllUIInterface();
    // The casts pick the overload; a bare nullptr would fit both the name and the page version and
    // would not compile.
    manager->removeUIInterface((const char*)nullptr);
    manager->removeUIInterface((CUIInterface*)nullptr);
    EXPECT_EQ(manager->getUIInterface(""), nullptr);
    EXPECT_EQ(manager->getUIInterface(nullptr), nullptr);
    EXPECT_EQ(CUIInterface::createUIInterface(nullptr, true), nullptr);

    // A layout that cannot be read gives a page without widgets, cached like any other.
    CUIInterface* empty = manager->getUIInterface("Gone.uii");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(manager->getUIInterface("Gone.uii"), empty);
    EXPECT_EQ(empty->getUINodeDict()->count(), 0u);
    EXPECT_EQ(empty->getContentSize().width, 0);
    EXPECT_EQ(empty->getContentSize().height, 0);
    // With no widgets there is nothing to hit, and -1 is the hit test's answer for that.
    EXPECT_EQ(empty->rectContainsPoint(ccp(1, 1)), -1);
    EXPECT_EQ(empty->getUINodeByName("Any"), nullptr);
    EXPECT_TRUE(h.logContains("UINode(Any) is not exist in File(Gone.uii)!"));
}

TEST_F(UIPage, ItemPagesComeBackWhenNoListHoldsThem)
{
    write("Item.uii", layout(node("UICustom", "Row", {}, node("UISpriteButton", "Button_Select", {}))));
    CUIInterfaceManager* manager = CUIInterfaceManager::shared();
    CUIInterface* first = manager->createMenuChildNode("Item.uii");
    ASSERT_NE(first, nullptr);
    first->retain();  // the list shows it
    h.step(1);        // the build's autorelease is over
    CUIInterface* second = manager->createMenuChildNode("Item.uii");
    ASSERT_NE(second, nullptr);
    // The first page is still retained, so the pool may not hand it out again and has to build
    // another.
    EXPECT_NE(second, first);
    second->retain();
    h.step(1);

    // Clears the counters of the first build, so the value 1 checked below can only come from the
    // page being initialised again when it is handed out.
    for (CUINode* widget : widgets(first)) uitest::hookCounts()[widget->getTag()] = uitest::HookCounts();
    first->release();  // the list lets it go
    EXPECT_EQ(manager->createMenuChildNode("Item.uii"), first);
    for (CUINode* widget : widgets(first)) EXPECT_EQ(uitest::hookCounts()[widget->getTag()].initNode, 1);
    // Handed out again while still unclaimed: the same page.
    EXPECT_EQ(manager->createMenuChildNode(dir.file("Item.uii").c_str()), first);
    second->release();
    EXPECT_EQ(manager->createMenuChildNode(""), nullptr);
}

// A long list takes its pages one by one from a pool where every page is held; once they are let
// go, a refill takes the same pages again, first to last.
TEST_F(UIPage, ALongListsPagesAreTakenAgainInTheirOrderOnceLetGo)
{
    write("Item.uii", layout(node("UICustom", "Row", {}, node("UISpriteButton", "Button_Select", {}))));
    CUIInterfaceManager* manager = CUIInterfaceManager::shared();
    const int kPages = 64;
    // ASSERT inside a lambda only leaves the lambda, which is why both calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE; otherwise the test would go on with a half filled list.
    auto fill = [&](std::vector<CUIInterface*>& held) {
        for (int i = 0; i < kPages; ++i) {
            CUIInterface* page = manager->createMenuChildNode("Item.uii");
            ASSERT_NE(page, nullptr);
            page->retain();
            held.push_back(page);
        }
        // One frame after the whole fill ends the autoreleases of the builds. From here the
        // retains above are what marks the pages as held.
        h.step(1);
    };
    std::vector<CUIInterface*> first, again;
    ASSERT_NO_FATAL_FAILURE(fill(first));
    // A set drops repeats, so 64 distinct entries show that no held page was handed out twice.
    EXPECT_EQ(std::set<CUIInterface*>(first.begin(), first.end()).size(), static_cast<size_t>(kPages));
    for (CUIInterface* page : first) page->release();
    ASSERT_NO_FATAL_FAILURE(fill(again));
    // Compares pointers position by position, so both the identity of the pages and their order
    // must match.
    EXPECT_EQ(again, first);
    for (CUIInterface* page : again) page->release();
}

TEST_F(UIPage, LeavingFreesSkeletonsAndEffectsOrEverything)
{
    for (bool freeAll : {false, true}) {
        SCOPED_TRACE(freeAll ? "free all" : "heavy kinds only");
        CUIInterface* page = CUIInterface::createUIInterface(write("Every.uii", everyKind()).c_str(), true);
        ASSERT_NE(page, nullptr);
        // The test's own reference keeps the page and its widgets alive while it is out of the
        // scene, where the counters and flags are still read.
        page->retain();
        page->setFreeAllResOnExit(freeAll);
        std::vector<CUINode*> all = widgets(page);
        ASSERT_EQ(all.size(), 13u);
        scene->addChild(page);
        h.step(1);
        page->removeFromParentAndCleanup(false);
        for (CUINode* widget : all) {
            E_UINodeType kind = widget->getUINodeType();
            bool heavy = kind == E_UINodeType_Skeleton || kind == E_UINodeType_Effect;
            // With freeAll false, the skeleton and the effect expect 1 and, for example, the text
            // expects 0; with freeAll true each of the 13 expects 1.
            EXPECT_EQ(uitest::hookCounts()[widget->getTag()].freeRes, freeAll || heavy ? 1 : 0) << kind;
            EXPECT_EQ(widget->isFreeRes(), freeAll || heavy);
            EXPECT_EQ(uitest::hookCounts()[widget->getTag()].recreateRes, 0);
        }
        // No step is needed before the checks: the scene is running, so the page enters, and its
        // widgets recreate what was freed, within this call.
        scene->addChild(page);
        for (CUINode* widget : all) {
            E_UINodeType kind = widget->getUINodeType();
            bool heavy = kind == E_UINodeType_Skeleton || kind == E_UINodeType_Effect;
            EXPECT_EQ(uitest::hookCounts()[widget->getTag()].recreateRes, freeAll || heavy ? 1 : 0) << kind;
            EXPECT_FALSE(widget->isFreeRes());
            // A sprite button reloads its images by initialising itself again.
            bool reinit = freeAll && kind == E_UINodeType_SpriteButton;
            // The first entry accounts for one initialisation. Only a sprite button whose images
            // were freed gets a second one; the other kinds come back through recreateRes alone.
            EXPECT_EQ(uitest::hookCounts()[widget->getTag()].initNode, reinit ? 2 : 1) << kind;
        }
        page->removeFromParent();

        // Freeing twice frees once; recreating what was not freed does nothing.
        page->freeAllUINodeRes();
        page->freeAllUINodeRes();
        page->recreateUINodeRes();
        page->recreateUINodeRes();
        // Two is the most a widget can reach. A skeleton is freed on each of the two exits, and
        // the explicit calls then find it freed already. With freeAll false a text is freed by
        // neither exit and once by the first explicit call, which makes 1.
        for (CUINode* widget : all) EXPECT_LE(uitest::hookCounts()[widget->getTag()].freeRes, 2);
        page->release();
    }
}

TEST_F(UIPage, APageInTheRunningScene)
{
    // Root covers the page; an image holds a button; an overlay lies on top of the root.
    std::string text =
        layout(node("UICustom", "Root", props(rect(0, 0, 960, 640)),
                    node("UITexture", "Image", props(rect(100, 100, 200, 200)),
                         node("UISpriteButton", "Button", props(rect(50, 50, 40, 40))))) +
               node("UICustom", "Overlay", props(rect(600, 300, 100, 100))));
    CUIInterface* page = CUIInterface::createUIInterface(write("Stage.uii", text).c_str(), true);
    // A second page from the same file that never enters the scene, to show that building a page
    // is not enough to register its widgets.
    CUIInterface* offstage = CUIInterface::createUIInterface("Stage.uii", true);
    ASSERT_TRUE(page && offstage);
    page->retain();
    offstage->retain();
    std::vector<CUINode*> all = widgets(page);
    ASSERT_EQ(all.size(), 4u);
    // Building leaves widgets uninitialised; initNode runs when the page enters the scene.
    for (CUINode* widget : all) EXPECT_FALSE(widget->isInited());

    scene->addChild(page);
    h.step(2);
    CUIInterfaceManager* manager = CUIInterfaceManager::shared();
    for (CUINode* widget : all) {
        EXPECT_EQ(uitest::hookCounts()[widget->getTag()].initNode, 1) << widget->getName();
        EXPECT_EQ(manager->getRegisterUINodeByTag(widget->getTag()), widget) << widget->getName();
    }
    // The offstage widgets carry tags of their own. If two pages of one file shared tags, these
    // lookups would find the widgets of the page on stage.
    for (CUINode* widget : widgets(offstage)) EXPECT_EQ(manager->getRegisterUINodeByTag(widget->getTag()), nullptr);
    offstage->release();

    page->setUIExclusiveLevel(3);
    for (CUINode* widget : all) {
        EXPECT_EQ(uitest::hookCounts()[widget->getTag()].updateUIExclusiveLevel, 1);
        EXPECT_EQ(widget->getUIExclusiveLevel(), 3);
    }

    page->setColor(ccc3(200, 100, 50));
    page->setOpacity(128);
    // Button lies two levels below the page's top widgets, so its values show that colour and
    // opacity are passed down through Root and Image.
    CUINode* button = page->getUINodeByName("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getColor().g, 100);
    EXPECT_EQ(button->getOpacity(), 128);

    // Touches injected through the dispatcher, answered by the page's hit test.
    struct Probe : CCObject, CCTouchDelegate
    {
        CUIInterface* page = nullptr;
        CUINode* button = nullptr;
        // Starts at -2 because -1 already means that no widget was hit; a probe that is never
        // called therefore fails the comparison.
        int hit = -2;
        bool onButton = false;
        bool ccTouchBegan(CCTouch* touch, CCEvent*) override
        {
            hit = page->rectContainsPoint(touch->getLocation());
            onButton = button->checkContainsTouchPoint(touch);
            // Declining the touch means the probe gets no moved or ended calls, only the start of
            // each tap.
            return false;
        }
    } probe;
    probe.page = page;
    probe.button = button;
    // Lower priorities are asked first, and false keeps the probe from swallowing touches.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(&probe, -200, false);
    // Moving the page makes the hit test account for its position. Button now starts at x
    // 10+100+50 = 160 and y 20+100+50 = 170 and is 40 wide and high.
    page->setPosition(ccp(10, 20));
    struct TouchCase
    {
        float x, y;
        const char* expected;
        bool onButton;
    };
    // (170,180) lies inside Button. (155,150) and (130,130) lie on Image but beside Button, and
    // the answer there is Root, not the image. (660,370) lies in Overlay, which spans 610 to 710
    // by 320 to 420 and wins over the Root beneath it. (1000,600) is right of the page, which ends
    // at x 970, so no widget is expected.
    const TouchCase touches[] = {
        {170, 180, "Button", true},  {155, 150, "Root", false}, {130, 130, "Root", false},
        {660, 370, "Overlay", false}, {1000, 600, "", false},
    };
    for (const TouchCase& t : touches) {
        h.tap(t.x, t.y);
        CUINode* expected = *t.expected ? page->getUINodeByName(t.expected) : nullptr;
        EXPECT_EQ(probe.hit, expected ? expected->getTag() : -1) << t.x << "," << t.y;
        EXPECT_EQ(probe.onButton, t.onButton) << t.x << "," << t.y;
    }
    // A disabled button no longer answers; the root behind it does.
    button->setEnable(false);
    h.tap(170, 180);
    EXPECT_EQ(probe.hit, page->getUINodeByName("Root")->getTag());
    // The probe is a local object, so the dispatcher must let go of it before the function ends.
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(&probe);

    page->removeFromParent();
    for (CUINode* widget : all) EXPECT_EQ(manager->getRegisterUINodeByTag(widget->getTag()), nullptr);
    scene->addChild(page);
    // Entering again does not initialise again: the count stays at 1 from the first entry.
    for (CUINode* widget : all) EXPECT_EQ(uitest::hookCounts()[widget->getTag()].initNode, 1);
    page->release();
}

// The registry of widgets in the running scene, through many pages entering and leaving in a
// mixed order: more widgets than its first room, and removals from the middle of its runs.
TEST_F(UIPage, LiveWidgetsThroughManyEntriesAndExits)
{
    // Five widgets a page, some nested, so 60 pages bring up to 300 widgets into the registry.
    write("Many.uii", layout(node("UICustom", "Root", props(rect(0, 0, 100, 100)),
                                  node("UITexture", "A", {}) + node("UIText", "B", {}) +
                                      node("UICustom", "C", {}, node("UISpriteButton", "D", {})))));
    const int kPages = 60;
    std::vector<CUIInterface*> pages;
    std::vector<bool> shown(kPages, false);
    for (int i = 0; i < kPages; ++i) {
        // Built with false, unlike the pages above, and not retained here: the reference the test
        // owns is given up by the release() at the end.
        CUIInterface* page = CUIInterface::createUIInterface("Many.uii", false);
        ASSERT_NE(page, nullptr);
        pages.push_back(page);
    }
    CUIInterfaceManager* manager = CUIInterfaceManager::shared();
    // Compares the registry with the shown flags for each widget of each page, so it catches
    // entries left behind as well as entries lost.
    auto expectRegistry = [&](int step) {
        for (int i = 0; i < kPages; ++i) {
            for (CUINode* widget : widgets(pages[i]))
                ASSERT_EQ(manager->getRegisterUINodeByTag(widget->getTag()), shown[i] ? widget : nullptr)
                    << "step " << step << " page " << i << " " << widget->getName();
        }
    };
    unsigned int seed = 12345;
    for (int step = 0; step < 400; ++step) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sequence
        // in each run. The first value is 3554416254; shifted by 8 it is 13884438, and the
        // remainder by 60 picks page 18. The shift drops the low bits, which repeat after short
        // periods in such a generator.
        seed = seed * 1103515245u + 12345u;
        const int i = (seed >> 8) % kPages;
        if (shown[i])
            pages[i]->removeFromParent();
        else
            scene->addChild(pages[i]);
        shown[i] = !shown[i];
        if (step % 20 == 0) expectRegistry(step);
    }
    expectRegistry(400);

    // A tag already taken keeps the widget that took it; leaving frees the tag, whoever has it.
    int shownPage = 0;
    while (!shown[shownPage]) ++shownPage;
    int hiddenPage = 0;
    while (shown[hiddenPage]) ++hiddenPage;
    CUINode* first = widgets(pages[shownPage]).front();
    CUINode* namesake = widgets(pages[hiddenPage]).front();
    const int nOwnTag = namesake->getTag();
    // Forces a clash: a widget about to enter now has the tag of one that is registered already.
    namesake->setTag(first->getTag());
    scene->addChild(pages[hiddenPage]);
    EXPECT_EQ(manager->getRegisterUINodeByTag(first->getTag()), first);
    pages[shownPage]->removeFromParent();
    // The second widget is still in the scene with this tag, but it was refused on entry and does
    // not move up when the first one leaves.
    EXPECT_EQ(manager->getRegisterUINodeByTag(first->getTag()), nullptr);
    pages[hiddenPage]->removeFromParent();
    // Gives the widget its own tag back once its page is out of the scene, so the clash does not
    // outlast this check.
    namesake->setTag(nOwnTag);

    for (CUIInterface* page : pages) {
        // Pages that are not in the scene at this point have no parent, and for them
        // removeFromParent() does nothing.
        page->removeFromParent();
        page->release();
    }
}

TEST_F(UIPage, UndefinedInfiniteNegativeAndHugeSizesLoadAndSettle)
{
    // Replaces the counting widgets chosen in SetUp(); this test reads no hook counts but works
    // the pads' notes and float layer.
    uitest::useOwnWidgets();
    const char* kinds[] = {"UITexture", "UISpriteButton", "UIText",    "UIList",     "UISkeleton", "UIEffect",
                           "UICustom",  "UIActionBtn",    "UINotePad", "UIFloatPad", "UISliderBar"};
    const struct
    {
        const char* size;
        const char* position;
        // Whether a "not a finite number" line is expected. 1e39 is above the largest float, about
        // 3.4e38, and so counts as infinite, while 1e30 fits and passes without a line, as do
        // negative sizes.
        bool logged;
    } cases[] = {
        {"w:nan h:nan", "x:nan y:-nan", true},  {"w:inf h:-inf", "x:inf y:-inf", true},
        {"w:1e39 h:5", "x:1e39 y:0", true},     {"w:-300 h:-40", "x:-20 y:-30", false},
        {"w:1e30 h:1e30", "x:1e30 y:-1e30", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Drops the lines of the previous case, which would otherwise count towards this one.
        CCConsoleCapture::clear();
        // Pages are cached by name: each case needs its own.
        const std::string name = "Bad" + std::to_string(n++) + ".uii";
        std::string body;
        for (const char* kind : kinds) {
            body += node(kind, std::string("W") + kind,
                         {std::string("AbsoluteSize=") + c.size, std::string("AbsolutePos=") + c.position,
                          "Text=" + std::string(40, 'A')});
        }
        // The bad size goes in at three levels: the design size of the layout, Root, and each of
        // the eleven widgets inside it.
        std::string text = layout(node("UICustom", "Root", props(std::string("AbsoluteSize=") + c.size), body),
                                  std::string(c.size));
        CUIInterface* page = CUIInterface::createUIInterface(write(name, text).c_str(), true);
        ASSERT_NE(page, nullptr);
        scene->addChild(page);
        h.step(2);
        CUINode* pad = page->getUINodeByName("WUIFloatPad");
        CUINode* notes = page->getUINodeByName("WUINotePad");
        ASSERT_TRUE(pad && notes);
        // Long notes on pads with unusable sizes put the scrolling and text placement to work, not
        // just the loading.
        static_cast<CUINode_FloatPad*>(pad)->addNewNote(std::string(200, 'A').c_str(), true);
        static_cast<CUINode_NotePad*>(notes)->addNewNote(std::string(200, 'A').c_str());
        // Ten seconds of floating: the strip's labels keep moving on finite places and the
        // strip makes no new nodes.
        h.step(600);
        UIFloatLayer* layer = static_cast<CUINode_FloatPad*>(pad)->getFloatLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_LE(layer->getChildrenCount(), 2u);
        for (CUINode* widget : widgets(page)) {
            EXPECT_TRUE(std::isfinite(widget->getPositionX()) && std::isfinite(widget->getPositionY()))
                << widget->getName();
            EXPECT_TRUE(std::isfinite(widget->getContentSize().width) && std::isfinite(widget->getContentSize().height))
                << widget->getName();
        }
        int finiteLines = 0;
        for (const std::string& line : CCConsoleCapture::logLines())
            finiteLines += line.find("is not a finite number, taken as 0") != std::string::npos;
        // Only the presence of such lines is compared, not their number, so a change in how often
        // a value is parsed does not matter here.
        EXPECT_EQ(finiteLines > 0, c.logged);
        page->removeFromParent();
    }
}
