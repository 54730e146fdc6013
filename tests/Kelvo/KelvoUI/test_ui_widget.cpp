/*
 * Exercises UI widgets on a running scene: creation and tags, hit testing, placement relative to a
 * page or parent, touch registration, and the passing on of colour and opacity. Most tests build a
 * data record, let a widget initialise itself from it, then change the widget and read its state
 * back. The fixture swaps in counting widgets, whose hook counts are kept by widget tag, so a test
 * can tell how often a hook ran as well as what state it left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINodeData.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "ui_test_util.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

// A widget of the kind initialised from a record with that rectangle and anchor.
CUINode* widget(E_UINodeType kind, const CCRect& rect, int anchor = E_UIAnchor_LeftBottom, int dock = E_UIDock_LeftTop)
{
    // The record is filled before initBaseData, which places the node from these fields. A
    // rectangle's origin is the point where the widget's anchor goes, so a centred widget reaches
    // to both sides of it.
    CUINodeBaseData* data = CUIDataManager::shared()->createUINodeData(kind);
    data->m_rectAbsolute = rect;
    data->m_eAnchorType = anchor;
    data->m_eDockType = dock;
    // With true the callers here never release the node; with false the caller holds one reference
    // and has to release it, as the factory test does.
    CUINode* node = CUINode::createUINode(kind, true);
    node->initBaseData(data);
    return node;
}

// Gives each test a harness and a running scene, so that a widget added to the scene is on stage
// at once.
class UIWidget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Custom widgets answer taps, images do not.
        uitest::useCountingWidgets({E_UINodeType_Custom});
        scene = CCScene::create();
        // The director takes up a new scene in its next step, so one step is needed before tests
        // may count on the scene running.
        CCDirector::sharedDirector()->runWithScene(scene);
        h.step(1);
    }

    testkit::Harness h;
    CCScene* scene = nullptr;
};

}  // namespace

TEST_F(UIWidget, FactoryGivesEveryKindItsClassAndANewTag)
{
    // Tags come from a counter shared by the whole process. Without the reset, the exact tags
    // expected below would depend on which tests ran earlier.
    CUINode::resetTagCounterForTest();
    for (int kind = 0; kind < E_UINodeType_Count; ++kind) {
        CUINode* node = CUINode::createUINode((E_UINodeType)kind, false);
        ASSERT_NE(node, nullptr) << kind;
        EXPECT_EQ(node->getUINodeType(), kind);
        EXPECT_EQ(node->getTag(), kind + 1);
        EXPECT_EQ(node->retainCount(), 1u);
        node->release();
    }
    // A kind outside the enum gives null but still uses up a tag. Kinds 0 to 10 took tags 1 to 11
    // and the two refused calls take 12 and 13, so the next widget gets 14.
    EXPECT_EQ(CUINode::createUINode((E_UINodeType)11, true), nullptr);
    EXPECT_EQ(CUINode::createUINode((E_UINodeType)-1, true), nullptr);
    EXPECT_EQ(CUINode::createUINode(E_UINodeType_Custom, true)->getTag(), 14);

    // The kinds' own classes, not the counting ones, behave like the base.
    uitest::useOwnWidgets();
    CUINode* own = CUINode::createUINode(E_UINodeType_Text, true);
    EXPECT_EQ(own->getUINodeType(), E_UINodeType_Text);
    EXPECT_FALSE(own->isRespond());
    own->initNode();
    EXPECT_TRUE(own->isInited());
}

TEST_F(UIWidget, HitTestFollowsTheLayoutRectangles)
{
    // The widgets' engine parent stands elsewhere: points are converted into its space.
    CCNode* holder = CCNode::create();
    holder->setPosition(ccp(300, 100));
    scene->addChild(holder);
    // The case points are written in the holder's space; adding this offset turns them into the
    // scene points that the hit test expects.
    const CCPoint o(300, 100);

    // Centred on (100, 100), the 40 by 20 rectangle covers x 80 to 120 and y 90 to 110. The
    // cornered one covers 100 to 140 and 100 to 120. Edges count as inside, so (80, 90) and (140,
    // 120) hit while x 121 and x 141 miss.
    CUINode* centred = widget(E_UINodeType_Texture, CCRectMake(100, 100, 40, 20), E_UIAnchor_Center);
    CUINode* cornered = widget(E_UINodeType_Texture, CCRectMake(100, 100, 40, 20), E_UIAnchor_LeftBottom);
    holder->addChild(centred);
    holder->addChild(cornered);
    struct Point
    {
        CUINode* node;
        float x, y;
        bool hit;
    };
    const Point points[] = {
        {centred, 81, 91, true},    {centred, 121, 100, false}, {centred, 80, 90, true},
        {cornered, 100, 100, true}, {cornered, 140, 120, true}, {cornered, 141, 120, false},
        {cornered, 99, 110, false},
    };
    for (const Point& p : points) {
        // A hit returns the tag of the widget that was found, and a miss returns -1.
        EXPECT_EQ(p.node->rectContainsPoint(o + ccp(p.x, p.y), false), p.hit ? p.node->getTag() : -1)
            << p.x << "," << p.y;
    }
    // The layout's rectangle counts, not where the node has been moved since.
    cornered->setPosition(ccp(0, 0));
    EXPECT_EQ(cornered->rectContainsPoint(o + ccp(100, 100), false), cornered->getTag());
}

TEST_F(UIWidget, CheckedHitTestSkipsHiddenDisabledAndMuteWidgets)
{
    struct Case
    {
        const char* name;
        bool visible, enabled;
        CCPoint point;
        bool check;
        const char* expected;  // "image", "button", "later", "none"
    };
    // The button covers 40 to 70 and the later child 50 to 80 on both axes, so (55, 55) lies in
    // both and the child added last wins, while (45, 45) lies in the button alone. A checked test
    // skips widgets that do not respond, and a hidden or disabled parent takes its children out
    // with it.
    const Case cases[] = {
        {"a responding child inside an image", true, true, ccp(55, 55), true, "later"},
        {"the image itself does not respond", true, true, ccp(10, 10), true, "none"},
        {"unchecked, the image answers", true, true, ccp(10, 10), false, "image"},
        {"unchecked, the child answers", true, true, ccp(55, 55), false, "later"},
        {"an invisible image hides its child", false, true, ccp(55, 55), true, "none"},
        {"unchecked, invisibility does not count", false, true, ccp(55, 55), false, "later"},
        {"a disabled image hides its child", true, false, ccp(55, 55), true, "none"},
        {"where only the earlier child lies", true, true, ccp(45, 45), true, "button"},
        {"outside the image, a child is never hit", true, true, ccp(250, 250), false, "none"},
    };
    // Each case builds new widgets, so a flag set by one case cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUINode* image = widget(E_UINodeType_Texture, CCRectMake(0, 0, 200, 200));
        CUINode* button = widget(E_UINodeType_Custom, CCRectMake(40, 40, 30, 30));
        CUINode* later = widget(E_UINodeType_Custom, CCRectMake(50, 50, 30, 30));
        CUINode* outside = widget(E_UINodeType_Custom, CCRectMake(240, 240, 30, 30));
        image->addUINodeChild(button);
        image->addUINodeChild(later);
        // This child lies wholly outside its parent. Its own rectangle holds (250, 250), yet the
        // parent's miss ends the search before the children are asked.
        image->addUINodeChild(outside);
        scene->addChild(image);
        image->setVisible(c.visible);
        image->setEnable(c.enabled);
        std::string expected = c.expected;
        int tag = expected == "image" ? image->getTag() : expected == "button" ? button->getTag()
                                                      : expected == "later"  ? later->getTag()
                                                                             : -1;
        EXPECT_EQ(image->rectContainsPoint(c.point, c.check), tag);
        image->removeFromParent();
    }

    // A child that has left is passed over.
    CUINode* image = widget(E_UINodeType_Texture, CCRectMake(0, 0, 200, 200));
    CUINode* child = widget(E_UINodeType_Custom, CCRectMake(40, 40, 30, 30));
    image->addUINodeChild(child);
    child->removeFromParent();
    EXPECT_EQ(image->rectContainsPoint(ccp(45, 45), false), image->getTag());
}

TEST_F(UIWidget, RelativePlacementAgainstThePageOrTheParent)
{
    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("flat.uii", uitest::layout("", "w:400 h:200")));
    ASSERT_TRUE(dir.write("thin.uii", uitest::layout("", "w:400 h:0")));
    CUIInterface* page = CUIInterface::createUIInterface(dir.file("flat.uii").c_str(), true);
    CUIInterface* thin = CUIInterface::createUIInterface(dir.file("thin.uii").c_str(), true);
    // Both pages are dereferenced below, so a failed load has to end the test here.
    ASSERT_TRUE(page && thin);

    struct Case
    {
        int dock;
        float x, y;
    };
    // The origin is measured from the left and bottom edges, or subtracted from 1 for a right or
    // top dock. On the 400 by 200 page, x is 40 / 400 = 0.1 or 1 - 0.1 = 0.9, and y is 30 / 200 =
    // 0.15 or 0.85. The size is 100 / 400 and 50 / 200, 0.25 both ways, whatever the dock.
    const Case cases[] = {{E_UIDock_LeftTop, 0.1f, 0.85f},
                          {E_UIDock_LeftBottom, 0.1f, 0.15f},
                          {E_UIDock_RightTop, 0.9f, 0.85f},
                          {E_UIDock_RightBottom, 0.9f, 0.15f}};
    for (const Case& c : cases) {
        CUINode* node = widget(E_UINodeType_Custom, CCRectMake(40, 30, 100, 50), E_UIAnchor_LeftBottom, c.dock);
        // A parent tag of -1 puts the widget directly on the page.
        page->addUINode(node, -1);
        EXPECT_FLOAT_EQ(node->getRelativeRect().origin.x, c.x) << c.dock;
        EXPECT_FLOAT_EQ(node->getRelativeRect().origin.y, c.y) << c.dock;
        EXPECT_FLOAT_EQ(node->getRelativeRect().size.width, 0.25f);
        EXPECT_FLOAT_EQ(node->getRelativeRect().size.height, 0.25f);
    }

    // Nested: against the parent's size; a parent tag the page does not know puts the widget on top.
    CUINode* parent = widget(E_UINodeType_Custom, CCRectMake(0, 0, 200, 100));
    page->addUINode(parent, -1);
    CUINode* child = widget(E_UINodeType_Custom, CCRectMake(20, 30, 50, 25), E_UIAnchor_LeftBottom, E_UIDock_LeftBottom);
    page->addUINode(child, parent->getTag());
    // The parent is 200 by 100, so y is 30 / 100 and the width 50 / 200. Measured against the
    // page, they would be 0.15 and 0.125.
    EXPECT_FLOAT_EQ(child->getRelativeRect().origin.y, 0.3f);
    EXPECT_FLOAT_EQ(child->getRelativeRect().size.width, 0.25f);
    EXPECT_EQ(child->getParent(), parent);
    CUINode* stray = widget(E_UINodeType_Custom, CCRectMake(20, 30, 50, 25));
    page->addUINode(stray, 99999);
    EXPECT_EQ(stray->getParent(), page);
    EXPECT_EQ(page->getRootTags().back(), stray->getTag());

    // Twice as wide: the relative size follows.
    child->setAbsoluteSize(CCSizeMake(100, 25));
    EXPECT_FLOAT_EQ(child->getRelativeRect().size.width, 0.5f);
    EXPECT_EQ(child->getContentSize().width, 100);
    // The qualified call reads the size held by the engine's node, which has to change along with
    // the widget's.
    EXPECT_EQ(child->CCNode::getContentSize().width, 100);

    // A zero-height page, no page at all, and a dock of no name.
    CUINode* flat = widget(E_UINodeType_Custom, CCRectMake(40, 30, 100, 50));
    thin->addUINode(flat, -1);
    // The page's width of 400 could still be divided by, but a zero height leaves the whole
    // relative rectangle at 0, x and width included.
    EXPECT_EQ(flat->getRelativeRect().origin.x, 0);
    EXPECT_EQ(flat->getRelativeRect().size.width, 0);
    CUINode* loose = widget(E_UINodeType_Custom, CCRectMake(40, 30, 100, 50));
    // Without a page there is nothing to measure against, so both updates leave zeros, and the
    // exclusive level is 0 as well.
    loose->updateRelativePos();
    loose->updateRelativeSize();
    EXPECT_EQ(loose->getRelativeRect().origin.y, 0);
    EXPECT_EQ(loose->getUIExclusiveLevel(), 0);
    CUINode* odd = widget(E_UINodeType_Custom, CCRectMake(40, 30, 100, 50), E_UIAnchor_LeftBottom, -1);
    page->addUINode(odd, -1);
    EXPECT_EQ(odd->getRelativeRect().origin.x, 0);
}

TEST_F(UIWidget, TouchRegistrationFollowsTheForbidFlagOnlyOnAChange)
{
    CUINode* node = widget(E_UINodeType_Custom, CCRectMake(0, 0, 10, 10));
    uitest::HookCounts& counts = uitest::hookCounts()[node->getTag()];
    // Off stage nothing registers.
    node->updateTouch();
    EXPECT_FALSE(node->isTouchRegistered());
    // Off stage, updateTouch takes the unregister branch even though nothing was registered
    // before.
    EXPECT_EQ(counts.unregisterTouch, 1);
    // counts is a reference, so this clears the stored entry that the hooks write to, and the
    // numbers below start from zero.
    counts = uitest::HookCounts();
    scene->addChild(node);
    // Entering the scene alone decides nothing.
    EXPECT_EQ(counts.registerTouch, 0);
    node->updateTouch();
    EXPECT_TRUE(node->isTouchRegistered());
    EXPECT_EQ(counts.registerTouch, 1);

    node->setForbidTouch(true);
    EXPECT_FALSE(node->isTouchRegistered());
    EXPECT_EQ(counts.unregisterTouch, 1);
    // Setting the flag to the value it already has must not run a hook again.
    node->setForbidTouch(true);
    EXPECT_EQ(counts.unregisterTouch, 1);
    node->setForbidTouch(false);
    EXPECT_TRUE(node->isTouchRegistered());
    EXPECT_EQ(counts.registerTouch, 2);
    node->setForbidTouch(false);
    EXPECT_EQ(counts.registerTouch, 2);

    node->setVisible(false);
    EXPECT_FALSE(node->isTouchRegistered());
    // Lifting the ban while the widget is hidden must not register it, so the count stays at 2.
    // Showing it again is what registers it.
    node->setForbidTouch(true);
    node->setForbidTouch(false);
    EXPECT_FALSE(node->isTouchRegistered());
    EXPECT_EQ(counts.registerTouch, 2);
    node->setVisible(true);
    EXPECT_TRUE(node->isTouchRegistered());
    node->setEnable(false);
    EXPECT_FALSE(node->isTouchRegistered());
    EXPECT_FALSE(node->isCanTouch());
}

TEST_F(UIWidget, RecordsPlaceTheWidget)
{
    CUINode* node = widget(E_UINodeType_Texture, CCRectMake(10, 20, 30, 40), E_UIAnchor_Center, E_UIDock_RightBottom);
    EXPECT_EQ(node->getPosition().x, 10);
    EXPECT_EQ(node->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(node->getContentSize().height, 40);
    EXPECT_EQ(node->getDockType(), E_UIDock_RightBottom);

    CUINodeBaseData* hidden = CUIDataManager::shared()->createUINodeData(E_UINodeType_Texture);
    hidden->m_bVisible = false;
    hidden->m_bEnable = false;
    hidden->m_strName = "Hidden";
    hidden->m_eAnchorType = 7;  // no anchor of the table: the node keeps its own
    node->initBaseData(hidden);
    EXPECT_FALSE(node->isVisible());
    EXPECT_FALSE(node->isEnable());
    EXPECT_EQ(node->getName(), "Hidden");
    // The 0.5 comes from the first record's centre anchor, which the unknown anchor 7 did not
    // replace.
    EXPECT_EQ(node->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(node->getBaseData(), hidden);
    // Visibility from a record leaves touch registration alone.
    EXPECT_EQ(uitest::hookCounts()[node->getTag()].unregisterTouch, 0);
    // A null record is ignored, and the widget keeps the record it had.
    node->initBaseData(nullptr);
    EXPECT_EQ(node->getBaseData(), hidden);
}

TEST_F(UIWidget, TransformNodeSizeStretchesOverTheRectangle)
{
    CUINode* node = widget(E_UINodeType_Texture, CCRectMake(0, 0, 100, 25));
    CCNode* sprite = CCNode::create();
    sprite->setContentSize(CCSizeMake(50, 50));
    sprite->setAnchorPoint(ccp(0.5f, 0.5f));
    // The scale is the widget's size over the node's: 100 / 50 = 2 across and 25 / 50 = 0.5 up.
    // The anchor moves to the corner so that the stretched node starts at the widget's origin.
    node->transformNodeSize(sprite);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.5f);
    EXPECT_EQ(sprite->getAnchorPoint().x, 0);
    EXPECT_EQ(sprite->getAnchorPoint().y, 0);

    CCNode* empty = CCNode::create();
    empty->setContentSize(CCSizeMake(50, 0));
    // A zero height cannot be divided by, so neither axis is scaled, although the width of 50
    // alone would give 2. A null node is passed over.
    node->transformNodeSize(empty);
    node->transformNodeSize(nullptr);
    EXPECT_EQ(empty->getScaleX(), 1.0f);

    CCNode* holder = CCNode::create();
    holder->setScale(2.0f);
    node->setScale(1.5f);
    holder->addChild(node);
    // The world scale multiplies the widget's own scale by its parent's: 1.5 * 2 = 3.
    EXPECT_FLOAT_EQ(node->convertToWorldScale(), 3.0f);
}

TEST_F(UIWidget, ColourAndOpacityReachChildWidgets)
{
    CUINode* top = widget(E_UINodeType_Custom, CCRectMake(0, 0, 100, 100));
    CUINode* middle = widget(E_UINodeType_Texture, CCRectMake(0, 0, 50, 50));
    CUINode* bottom = widget(E_UINodeType_Text, CCRectMake(0, 0, 10, 10));
    CUINode* gone = widget(E_UINodeType_Text, CCRectMake(0, 0, 10, 10));
    // Text widgets keep their colour in the field a page makes for them.
    bottom->createNode();
    gone->createNode();
    top->addUINodeChild(middle);
    top->addUINodeChild(gone);
    middle->addUINodeChild(bottom);
    // An engine node that is no widget is not a child widget.
    top->setUINode(CCNodeRGBA::create());
    gone->removeFromParent();

    top->setColor(ccc3(10, 20, 30));
    top->setOpacity(77);
    // The bottom widget is two levels down, so this holds only if each level passes the colour on
    // to its children.
    EXPECT_EQ(bottom->getColor().g, 20);
    EXPECT_EQ(middle->getColor().b, 30);
    EXPECT_EQ(bottom->getOpacity(), 77);
    // The widget that left before the change keeps its starting white and full opacity.
    EXPECT_EQ(gone->getColor().r, 255);
    EXPECT_EQ(gone->getOpacity(), 255);
}
