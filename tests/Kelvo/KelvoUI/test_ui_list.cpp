#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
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

const float kReturnPerFrame = 2000.0f / 60.0f;

// Stands for a window: notes its buttons' calls and the records its queued items were built for.
class ListWindow : public CCObject
{
public:
    explicit ListWindow(bool* pDestroyed = nullptr) : m_pDestroyed(pDestroyed) {}
    ~ListWindow() override
    {
        if (m_pDestroyed) *m_pDestroyed = true;
    }
    void sel() { note("sel"); }
    void unsel() { note("unsel"); }
    void act() { note("act"); }
    void filled(void* pRecord) { note("fill:" + std::to_string(*static_cast<int*>(pRecord))); }
    std::string take()
    {
        std::string text = log;
        log.clear();
        return text;
    }

private:
    void note(const std::string& what) { log += (log.empty() ? "" : " ") + what; }
    std::string log;
    bool* m_pDestroyed;
};

// A window whose fill of one record empties the list (a refresh from inside a fill).
struct Emptying : ListWindow
{
    CUINode_List* list = nullptr;
    int nEmptyAt = -1;
    void filledOrEmptied(void* pRecord)
    {
        filled(pRecord);
        if (*static_cast<int*>(pRecord) == nEmptyAt) list->removeAllItems();
    }
};

// A page holding one list widget at (100, 100), 200 x 300 unless told otherwise, in the scene.
// Item layouts: "Item.uii" (200 x 50, a sprite button at (10, 10), 80 x 30), "Cell.uii"
// (100 x 40) and "Zero.uii" (0 x 40).
class UIList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::useOwnWidgets();
        CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
        CCTexture2D* art = uitest::addTestImage("list_art.png", 128, 64);
        uitest::addTestFrame("btn_n.png", art, CCRectMake(0, 0, 40, 20));
        uitest::addTestFrame("btn_p.png", art, CCRectMake(40, 0, 40, 20));
        write("Item.uii", layout(node("UICustom", "Row", at(0, 0, 200, 50),
                                      node("UISpriteButton", "Button",
                                           at(10, 10, 80, 30, {"NormalImage=btn_n.png", "SelelctImage=btn_p.png"})))));
        write("Cell.uii", layout(node("UICustom", "Cell", at(0, 0, 100, 40))));
        write("Zero.uii", layout(node("UICustom", "Cell", at(0, 0, 0, 40))));
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        h.step(1);
    }
    void TearDown() override { CUIInterfaceManager::purgeShared(); }

    void write(const std::string& name, const std::string& text) { EXPECT_TRUE(dir.write(name, text)); }

    CUINode_List* makeList(const std::vector<std::string>& props, float w = 200, float hgt = 300)
    {
        std::string name = "ListPage" + std::to_string(++pages) + ".uii";
        write(name, layout(node("UICustom", "Root", at(0, 0, 960, 640), node("UIList", "List", at(100, 100, w, hgt, props)))));
        page = CUIInterface::createUIInterface(dir.file(name).c_str(), true);
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        scene->addChild(page);
        h.step(1);
        return dynamic_cast<CUINode_List*>(page->getUINodeByName("List"));
    }

    static CUINode_SpriteButton* button(CUIInterface* item)
    {
        return item ? dynamic_cast<CUINode_SpriteButton*>(item->getUINodeByName("Button")) : nullptr;
    }
    void hook(CUIInterface* item)
    {
        CUINode_SpriteButton* b = button(item);
        ASSERT_NE(b, nullptr);
        b->setEvent(&window, E_SpriteButtonEvent_Selected, callfunc_selector(ListWindow::sel));
        b->setEvent(&window, E_SpriteButtonEvent_Unselected, callfunc_selector(ListWindow::unsel));
        b->setEvent(&window, E_SpriteButtonEvent_Activate, callfunc_selector(ListWindow::act));
    }
    bool scrolling(CUIListLayer* layer) { return layer->isScheduled(schedule_selector(CUIListLayer::updateSelfPos)); }

    testkit::Harness h;
    testkit::TempDir dir;
    CCScene* scene = nullptr;
    CUIInterface* page = nullptr;
    int pages = 0;
    ListWindow window;
};

}  // namespace

TEST_F(UIList, WidgetTakesItsRecordAndBuildsItsLayerAndSideBar)
{
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10", "MatrixItemDist=4", "ItemDockType=Center",
                                   "SideBarWidth=8"});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getUINodeType(), E_UINodeType_List);
    CUIListLayer* layer = list->getListLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(list->getSideBar(), nullptr);
    EXPECT_EQ(layer->getParent(), list);
    EXPECT_EQ(layer->getListType(), E_UIListType_InColumns);
    EXPECT_TRUE(layer->isVerticalScroll());
    EXPECT_FALSE(layer->isHorizontalScroll());
    EXPECT_EQ(layer->getItemDist(), 10);
    EXPECT_EQ(layer->getMatrixItemDist(), 4);
    EXPECT_EQ(layer->getItemDockType(), E_UIItemDock_Center);
    EXPECT_EQ(layer->getSideBarWidth(), 8);
    EXPECT_EQ(layer->getViewSize().width, 200);
    EXPECT_EQ(layer->getViewSize().height, 300);
    EXPECT_EQ(list->getSideBar()->getBarWidth(), 8);
    EXPECT_TRUE(list->isRespond());

    // Fields written by a window reach the layer at the next size update.
    list->m_nListType = E_UIListType_InRows;
    list->m_fItemDist = 3;
    list->updateUISize();
    EXPECT_EQ(layer->getListType(), E_UIListType_InRows);
    EXPECT_TRUE(layer->isHorizontalScroll());
    EXPECT_EQ(layer->getItemDist(), 3);

    // Docked in the middle of the column.
    list->m_nListType = E_UIListType_InColumns;
    list->updateUISize();
    EXPECT_NE(list->addListItemWithUIFile("Cell.uii"), 0);
    EXPECT_EQ(list->getItemByIndex(0)->getPositionX(), 50);  // 100 wide in a 200 wide view
    EXPECT_EQ(list->addListItemWithUIFile(nullptr), 0);
    EXPECT_EQ(list->addListItemWithUIFile(""), 0);
    EXPECT_EQ(layer->getItemCount(), 1);
}

TEST_F(UIList, ColumnLayoutLeavesTheItemDistanceAtBothEnds)
{
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
    ASSERT_NE(list, nullptr);
    CUIListLayer* layer = list->getListLayer();
    std::vector<int> tags;
    for (int i = 0; i < 8; ++i) tags.push_back(list->addListItemWithUIFile("Item.uii"));
    // Tags come from one counter and follow each other.
    for (size_t i = 1; i < tags.size(); ++i) EXPECT_EQ(tags[i], tags[i - 1] + 1);
    EXPECT_EQ(layer->getContentHeight(), 8 * 60);

    CUIInterface* first = list->getItemByIndex(0);
    CUIInterface* last = list->getItemByIndex(7);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->getTag(), tags[0]);
    EXPECT_EQ(first->getPositionY() + 50, 300 - 10);  // its top edge d below the view's top
    EXPECT_EQ(layer->getMaxY(), 8 * 60 + 10 - 300);
    EXPECT_EQ(last->getPositionY() + layer->getMaxY(), 10);  // scrolled to the end: d free below it
    EXPECT_EQ(first->getAnchorPoint().x, 0);
    EXPECT_EQ(first->getOpacity(), 255);

    EXPECT_EQ(list->getItemByIndex(-1), nullptr);
    EXPECT_EQ(list->getItemByIndex(8), nullptr);

    // Only pages become items.
    CCNode* plain = CCNode::create();
    layer->addChild(plain);
    layer->addChild(plain, 1);
    layer->addChild(plain, 1, 99);
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 8u);
    EXPECT_EQ(layer->addItem(nullptr), -1);
}

TEST_F(UIList, OverflowStartsWhereAnItemsTopMeetsTheBottom)
{
    // Items 50 high with d = 10: the fifth item's top lies exactly on the bottom of a 250 high view.
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"}, 200, 250);
    ASSERT_NE(list, nullptr);
    CUIListLayer* layer = list->getListLayer();
    for (int i = 0; i < 4; ++i) list->addListItemWithUIFile("Item.uii");
    EXPECT_FALSE(layer->isOverflow());
    list->addListItemWithUIFile("Item.uii");
    EXPECT_TRUE(layer->isOverflow());
    EXPECT_EQ(list->getItemByIndex(4)->getPositionY() + 50, 0);

    // Rows: an item starting at the right edge overflows.
    list->removeAllItems();
    list->m_nListType = E_UIListType_InRows;
    list->m_fItemDist = 0;
    list->updateUISize();
    list->addListItemWithUIFile("Cell.uii");
    EXPECT_FALSE(layer->isOverflow());
    list->addListItemWithUIFile("Cell.uii");
    EXPECT_FALSE(layer->isOverflow());
    list->addListItemWithUIFile("Cell.uii");
    EXPECT_TRUE(layer->isOverflow());
    EXPECT_EQ(list->getItemByIndex(2)->getPositionX(), 200);
}

TEST_F(UIList, GridCellsRowsAndDocking)
{
    struct Case
    {
        const char* dock;
        float shift;
    };
    // 100 wide cells, m = 10, view 335 wide, side bar 10: 3 per row, widest row 340.
    for (const Case& c : {Case{"Left", 0}, Case{"Center", -7.5f}, Case{"Right", -15}}) {
        SCOPED_TRACE(c.dock);
        CUINode_List* list = makeList({"UIListType=InMatrix", "ItemDist=5", "MatrixItemDist=10",
                                       std::string("ItemDockType=") + c.dock, "SideBarWidth=10"},
                                      335, 300);
        ASSERT_NE(list, nullptr);
        CUIListLayer* layer = list->getListLayer();
        for (int i = 0; i < 7; ++i) list->addListItemWithUIFile("Cell.uii");
        EXPECT_EQ(layer->getMaxRowWidth(), 340);
        EXPECT_EQ(layer->getContentHeight(), 3 * 45);
        for (int i = 0; i < 7; ++i) {
            CUIInterface* cell = list->getItemByIndex(i);
            EXPECT_FLOAT_EQ(cell->getPositionX(), 10 + 110 * (i % 3) + c.shift) << i;
            EXPECT_FLOAT_EQ(cell->getPositionY(), 300 - 45 * (i / 3 + 1)) << i;
        }
        // A re-layout does not shift twice.
        list->updateUISize();
        EXPECT_FLOAT_EQ(list->getItemByIndex(0)->getPositionX(), 10 + c.shift);

        // A single short row is docked as if it were full.
        list->removeAllItems();
        list->addListItemWithUIFile("Cell.uii");
        EXPECT_FLOAT_EQ(list->getItemByIndex(0)->getPositionX(), 10 + c.shift);
        page->removeFromParent();
    }
}

// Placing a new cell moves the grid's cells again but keeps what their owners faded; the new
// cell itself is shown fully.
TEST_F(UIList, GridKeepsAFadedCellFadedWhenACellIsAdded)
{
    CUINode_List* list = makeList({"UIListType=InMatrix", "ItemDist=5", "MatrixItemDist=10"}, 335, 300);
    ASSERT_NE(list, nullptr);
    list->addListItemWithUIFile("Cell.uii");
    list->getItemByIndex(0)->setOpacity(100);
    list->addListItemWithUIFile("Cell.uii");
    EXPECT_EQ(list->getItemByIndex(0)->getOpacity(), 100);
    EXPECT_EQ(list->getItemByIndex(1)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(list->getItemByIndex(1)->getPositionX(), list->getItemByIndex(0)->getPositionX() + 110);
}

// Cells an owner has brought forward are still laid out in list order when more cells come.
TEST_F(UIList, GridPlacesCellsInListOrderWhateverTheirDrawingOrder)
{
    CUINode_List* list = makeList({"UIListType=InMatrix", "ItemDist=5", "MatrixItemDist=10"}, 335, 300);
    ASSERT_NE(list, nullptr);
    CUIListLayer* layer = list->getListLayer();
    for (int i = 0; i < 2; ++i) list->addListItemWithUIFile("Cell.uii");
    layer->reorderChild(list->getItemByIndex(0), 5);
    layer->sortAllChildren();
    for (int i = 2; i < 5; ++i) list->addListItemWithUIFile("Cell.uii");
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(list->getItemByIndex(i)->getPositionX(), 10 + 110 * (i % 3)) << i;
        EXPECT_FLOAT_EQ(list->getItemByIndex(i)->getPositionY(), 300 - 45 * (i / 3 + 1)) << i;
    }
    EXPECT_EQ(layer->getContentHeight(), 2 * 45);
}

// A position names the item added there, and no other, when the layer's children have been
// reordered or one was taken out behind the list's back.
TEST_F(UIList, ItemsByPositionAreTheOnesAddedThere)
{
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=0"});
    ASSERT_NE(list, nullptr);
    CUIListLayer* layer = list->getListLayer();
    std::vector<int> tags;
    auto expectTags = [&](const char* when, int nGone) {
        for (int i = 0; i < (int)tags.size(); ++i) {
            CUIInterface* item = list->getItemByIndex(i);
            if (i == nGone) {
                EXPECT_EQ(item, nullptr) << when << " " << i;
            } else {
                ASSERT_NE(item, nullptr) << when << " " << i;
                EXPECT_EQ(item->getTag(), tags[i]) << when << " " << i;
            }
        }
        ASSERT_NE(list->getLastItem(), nullptr) << when;
        EXPECT_EQ(list->getLastItem()->getTag(), tags.back()) << when;
    };
    for (int i = 0; i < 6; ++i) tags.push_back(list->addListItemWithUIFile("Item.uii"));
    expectTags("in order", -1);
    layer->reorderChild(list->getItemByIndex(1), 5);
    layer->sortAllChildren();
    expectTags("reordered", -1);
    layer->removeChild(list->getItemByIndex(3), true);
    expectTags("one removed", 3);
    tags.push_back(list->addListItemWithUIFile("Item.uii"));
    expectTags("added after", 3);
}

TEST_F(UIList, GridOfZeroWidthItemsTakesOnePerRow)
{
    CUINode_List* list = makeList({"UIListType=InMatrix", "ItemDist=0", "MatrixItemDist=0"});
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) list->addListItemWithUIFile("Zero.uii");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->getItemByIndex(i)->getPositionX(), 0);
        EXPECT_EQ(list->getItemByIndex(i)->getPositionY(), 300 - 40 * (i + 1));
    }
    EXPECT_EQ(list->getListLayer()->getContentHeight(), 120);
}

// A short column pulled past its end follows the finger at 0.35 of its motion after the first
// move and comes back at 2000 points per second; rows do the same along x.
class UIListRubberBand : public UIList, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UIListRubberBand, PullAndReturn)
{
    bool rows = GetParam();
    CUINode_List* list = makeList({rows ? "UIListType=InRows" : "UIListType=InColumns", "ItemDist=10"});
    ASSERT_NE(list, nullptr);
    CUIListLayer* layer = list->getListLayer();
    for (int i = 0; i < 2; ++i) list->addListItemWithUIFile(rows ? "Zero.uii" : "Item.uii");
    EXPECT_EQ(rows ? layer->getMinX() : layer->getMaxY(), 0);
    auto pos = [&] { return rows ? layer->getPositionX() : layer->getPositionY(); };
    // Along the axis, away from the bound that is 0.
    float sign = rows ? -1.0f : 1.0f;
    auto fingerAt = [&](float along) {
        return rows ? CCPoint(200 + along, 250) : CCPoint(200, 250 + along);
    };

    CCPoint p = fingerAt(0);
    h.touchBegan(p.x, p.y);
    float along = 0;
    along += sign * 60;
    p = fingerAt(along);
    h.touchMoved(p.x, p.y);
    EXPECT_FLOAT_EQ(pos(), sign * 60);
    float expected = sign * 60;
    for (int i = 0; i < 4; ++i) {
        along += sign * 40;
        p = fingerAt(along);
        h.touchMoved(p.x, p.y);
        expected += sign * 40 * 0.35f;
        EXPECT_NEAR(pos(), expected, 1e-3) << i;
    }
    EXPECT_EQ(layer->getMoveSpeed(), 35.0f);  // the first move was faster than the cap
    h.touchEnded(p.x, p.y);
    EXPECT_TRUE(scrolling(layer));

    // The scheduler's first frame only starts the timer; then 2000/60 points per frame.
    float pulled = std::fabs(expected);
    int frames = 1 + (int)std::ceil(pulled / kReturnPerFrame);
    h.step(1);
    EXPECT_FLOAT_EQ(pos(), expected);
    for (int f = 2; f < frames; ++f) {
        h.step(1);
        EXPECT_NEAR(std::fabs(pos()), pulled - (f - 1) * kReturnPerFrame, 1e-3) << f;
    }
    EXPECT_NE(pos(), 0);
    h.step(1);
    EXPECT_EQ(pos(), 0);
    EXPECT_FALSE(scrolling(layer));
}

INSTANTIATE_TEST_SUITE_P(BothAxes, UIListRubberBand, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Rows" : "Columns"; });

TEST_F(UIList, FlickCarriesOnSlowsAndStopsAtTheBound)
{
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
    ASSERT_NE(list, nullptr);
    CUIListLayer* layer = list->getListLayer();
    for (int i = 0; i < 20; ++i) list->addListItemWithUIFile("Item.uii");
    float maxY = layer->getMaxY();
    EXPECT_EQ(maxY, 20 * 60 + 10 - 300);

    // A still press and release schedules nothing.
    h.touchBegan(200, 200);
    h.touchMoved(200, 200);
    h.touchEnded(200, 200);
    EXPECT_FALSE(scrolling(layer));

    h.touchBegan(200, 150);
    h.touchMoved(200, 170);
    h.touchMoved(200, 220);  // 50 points: capped at 35 per frame
    h.touchEnded(200, 220);
    EXPECT_EQ(layer->getPositionY(), 70);
    EXPECT_EQ(layer->getMoveSpeed(), 35.0f);
    ASSERT_TRUE(scrolling(layer));
    h.step(1);
    EXPECT_EQ(layer->getPositionY(), 70);

    float y = 70, speed = 35;
    int frames = 0;
    while (scrolling(layer) && frames < 1000) {
        h.step(1);
        ++frames;
        speed -= 5.0f / 60.0f;
        float step = layer->getPositionY() - y;
        y = layer->getPositionY();
        EXPECT_LE(step, 35.0f);
        if (y < maxY) {
            EXPECT_NEAR(step, speed, 1e-3) << frames;
        }
    }
    EXPECT_EQ(layer->getPositionY(), maxY);  // exactly on the bound
    h.step(3);
    EXPECT_EQ(layer->getPositionY(), maxY);

    // A new press stops a moving list.
    h.touchBegan(200, 250);
    h.touchMoved(200, 230);
    h.touchEnded(200, 230);
    ASSERT_TRUE(scrolling(layer));
    h.step(3);
    y = layer->getPositionY();
    h.touchBegan(200, 250);
    EXPECT_FALSE(scrolling(layer));
    EXPECT_EQ(layer->getMoveSpeed(), 0);
    h.step(2);
    EXPECT_EQ(layer->getPositionY(), y);
    h.touchEnded(200, 250);
}

TEST_F(UIList, TheLastStepOfASlowFlickDoesNotReverse)
{
    // Slow enough to run out of speed before the bound: the last step must not reverse.
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
    ASSERT_NE(list, nullptr);
    CUIListLayer* layer = list->getListLayer();
    for (int i = 0; i < 20; ++i) list->addListItemWithUIFile("Item.uii");
    h.touchBegan(200, 150);
    // 0.55 points a frame: after six frames 0.05 is left, less than one frame's slowing.
    h.touchMoved(200, 150.55f);
    h.touchEnded(200, 150.55f);
    float y = layer->getPositionY();
    for (int i = 0; i < 20 && scrolling(layer); ++i) {
        h.step(1);
        EXPECT_GE(layer->getPositionY(), y) << i;
        y = layer->getPositionY();
    }
    EXPECT_FALSE(scrolling(layer));
}

TEST_F(UIList, TapsPressReleaseAndActivateButtonsInItems)
{
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
    ASSERT_NE(list, nullptr);
    CUIListLayer* layer = list->getListLayer();
    for (int i = 0; i < 3; ++i) list->addListItemWithUIFile("Item.uii");
    CUIInterface* second = list->getItemByIndex(1);
    hook(second);
    // The second item spans y 280..330 in the scene; its button x 110..190, y 290..320.
    EXPECT_EQ(second->convertToWorldSpace(CCPointZero).y, 280);

    h.tap(150, 300);
    EXPECT_EQ(window.take(), "sel unsel act");
    EXPECT_EQ(layer->getSelectedTag(), -1);

    // Moving exactly 30 points still activates; the list follows the finger meanwhile.
    h.touchBegan(150, 300);
    h.touchMoved(150, 330);
    EXPECT_EQ(window.take(), "sel");
    h.touchEnded(150, 330);
    EXPECT_EQ(window.take(), "unsel act");
    h.step(10);
    EXPECT_EQ(layer->getPositionY(), 0);

    // 30.01 points lets the button go as soon as the move arrives.
    h.touchBegan(150, 300);
    h.touchMoved(180.01f, 300);
    EXPECT_EQ(window.take(), "sel unsel");
    h.touchEnded(150, 300);
    EXPECT_EQ(window.take(), "");

    // A cancelled touch releases without activating.
    h.touchBegan(150, 300);
    h.touchCancelled(150, 300);
    EXPECT_EQ(window.take(), "sel unsel");

    // Outside the view: refused, and the touch goes on to others.
    h.tap(50, 300);
    EXPECT_EQ(window.take(), "");
    // A disabled button does not answer.
    button(second)->setEnable(false);
    h.tap(150, 300);
    EXPECT_EQ(window.take(), "");
}

TEST_F(UIList, AHandlerThatEmptiesTheListOnActivate)
{
    // The window refills its list from the button's callback, which frees the pressed page.
    struct Refill : CCObject
    {
        CUINode_List* list = nullptr;
        int calls = 0;
        void act()
        {
            ++calls;
            list->removeAllItems();
            list->addListItemWithUIFile("Item.uii");
        }
    } refill;
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
    ASSERT_NE(list, nullptr);
    refill.list = list;
    list->addListItemWithUIFile("Item.uii");
    button(list->getItemByIndex(0))->setEvent(&refill, E_SpriteButtonEvent_Activate, callfunc_selector(Refill::act));
    h.tap(150, 360);
    EXPECT_EQ(refill.calls, 1);
    EXPECT_EQ(list->getListLayer()->getItemCount(), 1);
    h.step(2);
}

TEST_F(UIList, QueuedItemsAreBuiltOnePerFrameAndPagesReturnToThePool)
{
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
    ASSERT_NE(list, nullptr);
    CUIListLayer* layer = list->getListLayer();
    std::vector<int> records = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int& record : records)
        list->addListItemWithUIFile_ToQueue("Item.uii", &window, callfuncP_selector(ListWindow::filled), &record);
    // Up to the first item that starts below the view, the adds are immediate.
    EXPECT_EQ(layer->getItemCount(), 6);
    EXPECT_EQ(window.take(), "fill:0 fill:1 fill:2 fill:3 fill:4 fill:5");
    EXPECT_EQ(layer->getQueueLength(), 4);
    for (int i = 6; i < 8; ++i) {
        h.step(1);
        EXPECT_EQ(layer->getItemCount(), i + 1);
        EXPECT_EQ(window.take(), "fill:" + std::to_string(i));
    }
    // Entries without user data, target, name or callback are dropped when their turn comes.
    list->addListItemWithUIFile_ToQueue("Item.uii", &window, callfuncP_selector(ListWindow::filled), nullptr);
    list->addListItemWithUIFile_ToQueue("Item.uii", nullptr, callfuncP_selector(ListWindow::filled), &records[0]);
    list->addListItemWithUIFile_ToQueue("", &window, callfuncP_selector(ListWindow::filled), &records[0]);
    list->addListItemWithUIFile_ToQueue("Item.uii", &window, nullptr, &records[0]);
    h.step(2);
    EXPECT_EQ(window.take(), "fill:8 fill:9");
    h.step(4);
    EXPECT_EQ(window.take(), "");
    EXPECT_EQ(layer->getItemCount(), 10);
    EXPECT_EQ(layer->getQueueLength(), 0);

    // Some pages out, the rest of the queue dropped.
    std::vector<CUIInterface*> shown;
    for (int i = 0; i < 10; ++i) shown.push_back(list->getItemByIndex(i));
    button(shown[0])->setNormalImage("btn_p.png");
    for (int& record : records)
        list->addListItemWithUIFile_ToQueue("Item.uii", &window, callfuncP_selector(ListWindow::filled), &record);
    EXPECT_EQ(layer->getQueueLength(), 10);
    list->removeAllItems();
    EXPECT_EQ(layer->getQueueLength(), 0);
    EXPECT_EQ(layer->getItemCount(), 0);
    EXPECT_FALSE(layer->isOverflow());
    for (CUIInterface* item : shown) EXPECT_EQ(item->retainCount(), 1u);  // only the pool holds it
    h.step(2);
    EXPECT_EQ(window.take(), "");

    // The refill takes the same pages again, their widgets reset from the layout.
    for (int i = 0; i < 3; ++i) list->addListItemWithUIFile("Item.uii");
    std::vector<CUIInterface*> again;
    for (int i = 0; i < 3; ++i) again.push_back(list->getItemByIndex(i));
    for (CUIInterface* item : again) EXPECT_NE(std::find(shown.begin(), shown.end(), item), shown.end());
    for (CUIInterface* item : again) EXPECT_EQ(button(item)->getNormalImageName(), "btn_n.png");
}

TEST_F(UIList, ListsSetToBuildSeveralQueuedItemsAFrameKeepTheirOrder)
{
    // Nothing after the record that empties the list is built that frame.
    struct Case
    {
        int nPerVisit;  // as set; 0 and below build one
        int nEmptyAt;
        std::vector<std::string> frames;  // the fills of each frame after the six built at once
    };
    const Case cases[] = {
        {1, -1, {"fill:6", "fill:7", "fill:8", "fill:9", ""}},
        {0, -1, {"fill:6", "fill:7", "fill:8", "fill:9", ""}},
        {3, -1, {"fill:6 fill:7 fill:8", "fill:9", ""}},
        {60, -1, {"fill:6 fill:7 fill:8 fill:9", ""}},
        {3, 7, {"fill:6 fill:7", "", ""}},
    };
    std::vector<int> records = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nPerVisit) + " " + std::to_string(c.nEmptyAt));
        Emptying target;
        CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
        ASSERT_NE(list, nullptr);
        target.list = list;
        target.nEmptyAt = c.nEmptyAt;
        CUIListLayer* layer = list->getListLayer();
        layer->setPagesPerVisit(c.nPerVisit);
        EXPECT_EQ(layer->getPagesPerVisit(), std::max(1, c.nPerVisit));
        for (int& record : records)
            list->addListItemWithUIFile_ToQueue("Item.uii", &target, callfuncP_selector(Emptying::filledOrEmptied), &record);
        EXPECT_EQ(target.take(), "fill:0 fill:1 fill:2 fill:3 fill:4 fill:5");
        for (const std::string& frame : c.frames) {
            h.step(1);
            EXPECT_EQ(target.take(), frame);
        }
        EXPECT_EQ(layer->getQueueLength(), 0);
        EXPECT_EQ(layer->getItemCount(), c.nEmptyAt < 0 ? 10 : 0);
        scene->removeChild(page, true);
    }
}

TEST_F(UIList, ARunQueuedAtOnceIsBuiltAsItsItemsQueuedOneByOne)
{
    // Each case: entries queued one by one first (the run may share their file name or not), the
    // run's length and the record whose fill empties the list. The same entries queued one by one
    // must fill, build and hold their target alike at every frame until the queue is empty.
    struct Case
    {
        int nBefore;
        const char* szBeforeFile;
        int nRun;
        int nEmptyAt;
    };
    const Case cases[] = {
        {0, "Item.uii", 0, -1}, {0, "Item.uii", 3, -1}, {0, "Item.uii", 6, -1}, {0, "Item.uii", 12, -1},
        {2, "Item.uii", 9, -1}, {7, "Item.uii", 5, -1}, {7, "Cell.uii", 5, -1}, {0, "Item.uii", 12, 3},
        {7, "Item.uii", 5, 8},
    };
    std::vector<int> records(32);
    for (size_t i = 0; i < records.size(); ++i) records[i] = static_cast<int>(i);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nBefore) + " " + c.szBeforeFile + " " + std::to_string(c.nRun) + " " +
                     std::to_string(c.nEmptyAt));
        auto frames = [&](bool bRun) {
            Emptying target;
            CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
            std::vector<std::string> seen;
            if (!list) return seen;
            target.list = list;
            target.nEmptyAt = c.nEmptyAt;
            const SEL_CallFuncP fill = callfuncP_selector(Emptying::filledOrEmptied);
            for (int i = 0; i < c.nBefore; ++i) list->addListItemWithUIFile_ToQueue(c.szBeforeFile, &target, fill, &records[i]);
            std::vector<void*> run;
            for (int i = 0; i < c.nRun; ++i) run.push_back(&records[c.nBefore + i]);
            if (bRun) {
                list->addListItemsWithUIFile_ToQueue("Item.uii", &target, fill, run.data(), run.size());
            } else {
                for (void* pRecord : run) list->addListItemWithUIFile_ToQueue("Item.uii", &target, fill, pRecord);
            }
            CUIListLayer* layer = list->getListLayer();
            for (int frame = 0; frame < 24; ++frame) {
                std::string files;
                for (int i = 0; i < layer->getItemCount(); ++i) {
                    CUIInterface* item = list->getItemByIndex(i);
                    files += item && item->getUINodeByName("Button") ? "I" : "C";
                }
                seen.push_back(target.take() + " | " + files + " queue=" + std::to_string(layer->getQueueLength()) +
                               " holds=" + std::to_string(target.retainCount()));
                h.step(1);
            }
            scene->removeChild(page, true);
            return seen;
        };
        EXPECT_EQ(frames(true), frames(false));
    }
}

TEST_F(UIList, QueuedTargetsAreHeldUntilBuiltOrDropped)
{
    // A window that closes with entries pending: the list lets go of it when it leaves the stage
    // and never calls it.
    bool destroyed = false;
    ListWindow* closing = new ListWindow(&destroyed);
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
    ASSERT_NE(list, nullptr);
    int record = 7;
    for (int i = 0; i < 9; ++i)
        list->addListItemWithUIFile_ToQueue("Item.uii", closing, callfuncP_selector(ListWindow::filled), &record);
    EXPECT_EQ(closing->take(), "fill:7 fill:7 fill:7 fill:7 fill:7 fill:7");
    list->setVisible(false);  // an invisible list is not visited: its queue waits
    h.step(2);
    EXPECT_EQ(list->getListLayer()->getQueueLength(), 3);
    closing->release();
    EXPECT_FALSE(destroyed);
    page->removeFromParent();
    EXPECT_TRUE(destroyed);

    // A layer destroyed with entries pending lets go of them too.
    destroyed = false;
    ListWindow* other = new ListWindow(&destroyed);
    CUIListLayer* layer = new CUIListLayer();
    layer->init();
    layer->setListType(E_UIListType_InColumns);
    layer->setViewSize(CCSizeMake(200, 0));  // full after one item
    // An immediate add without a target builds the page and calls nobody.
    layer->addUIFileToQueue("Item.uii", nullptr, callfuncP_selector(ListWindow::filled), &record);
    EXPECT_EQ(layer->getItemCount(), 1);
    layer->addUIFileToQueue("Item.uii", other, callfuncP_selector(ListWindow::filled), &record);
    EXPECT_EQ(layer->getQueueLength(), 1);
    EXPECT_EQ(other->take(), "");
    other->release();
    EXPECT_FALSE(destroyed);
    layer->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(UIList, OnlyItemsMeetingTheViewAreDrawnInsideTheScissorBox)
{
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 20; ++i) list->addListItemWithUIFile("Item.uii");
    CCSprite* after = CCSprite::createWithSpriteFrameName("btn_p.png");
    scene->addChild(after, 5);
    h.step(1);
    // Items 0 to 4 meet the 300 high view; each draws its button image.
    auto check = [&](size_t items) {
        const std::vector<CCDrawRecord>& draws = h.drawList();
        ASSERT_EQ(draws.size(), items + 1);
        for (size_t i = 0; i < items; ++i) {
            EXPECT_TRUE(draws[i].scissor) << i;
            EXPECT_EQ(draws[i].scissorRect.x, 100);
            EXPECT_EQ(draws[i].scissorRect.y, 100);
            EXPECT_EQ(draws[i].scissorRect.w, 200);
            EXPECT_EQ(draws[i].scissorRect.h, 300);
        }
        EXPECT_FALSE(draws.back().scissor);  // switched off after the list's children
    };
    check(5);
    // Scrolled by 100: items 1 to 6.
    list->getListLayer()->setPositionY(100);
    h.step(1);
    check(6);

    // Without clipping, no box; culling stays.
    list->m_bClipping = false;
    h.step(1);
    for (const CCDrawRecord& draw : h.drawList()) EXPECT_FALSE(draw.scissor);
    EXPECT_EQ(h.drawList().size(), 7u);
}

TEST_F(UIList, TheScissorBoxIsTheWorldRectangleScaledThenTruncated)
{
    struct Case
    {
        CCPoint pagePos;
        float scale;
        float contentScale;
    };
    for (const Case& c : {Case{ccp(0.6f, 0.3f), 1.0f, 1.0f}, Case{ccp(0.6f, 0.3f), 1.0f, 2.0f},
                          Case{ccp(-3.3f, 7.7f), 1.5f, 1.5f}}) {
        SCOPED_TRACE(c.contentScale);
        CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"}, 200.3f, 100.7f);
        ASSERT_NE(list, nullptr);
        list->addListItemWithUIFile("Item.uii");
        page->setPosition(c.pagePos);
        page->setScale(c.scale);
        CCDirector::sharedDirector()->setContentScaleFactor(c.contentScale);
        h.step(1);
        ASSERT_FALSE(h.drawList().empty());
        const CCDrawRecord& draw = h.drawList().front();
        EXPECT_TRUE(draw.scissor);
        float s = c.contentScale;
        CCPoint low = list->convertToWorldSpace(CCPointZero);
        CCPoint high = list->convertToWorldSpace(ccp(200.3f, 100.7f));
        EXPECT_EQ(draw.scissorRect.x, (int)(low.x * s));
        EXPECT_EQ(draw.scissorRect.y, (int)(low.y * s));
        EXPECT_EQ(draw.scissorRect.w, (int)((high.x - low.x) * s));
        EXPECT_EQ(draw.scissorRect.h, (int)((high.y - low.y) * s));
        CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
        page->removeFromParent();
    }
}

TEST_F(UIList, TouchRegistrationFollowsTheWidget)
{
    CUINode_List* list = makeList({"UIListType=InColumns", "ItemDist=10"});
    ASSERT_NE(list, nullptr);
    CUIListLayer* layer = list->getListLayer();
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    EXPECT_NE(dispatcher->findHandler(layer), nullptr);
    list->addListItemWithUIFile("Item.uii");
    hook(list->getItemByIndex(0));

    list->setVisible(false);
    EXPECT_EQ(dispatcher->findHandler(layer), nullptr);
    list->setVisible(true);
    EXPECT_NE(dispatcher->findHandler(layer), nullptr);
    h.tap(150, 370);
    EXPECT_EQ(window.take(), "sel unsel act");

    // The page's level reaches the layer's delegate.
    page->setUIExclusiveLevel(3);
    EXPECT_EQ(layer->getExclusiveLevel(), 3);

    // Off the stage the layer is out of the dispatcher, also after a hide and show.
    list->m_bClearOnExit = false;
    list->setVisible(false);
    list->setVisible(true);
    page->retain();
    page->removeFromParent();
    EXPECT_EQ(dispatcher->findHandler(layer), nullptr);
    scene->addChild(page);
    page->release();
    EXPECT_NE(dispatcher->findHandler(layer), nullptr);
    EXPECT_EQ(layer->getItemCount(), 1);
}
