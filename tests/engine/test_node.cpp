#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

std::vector<std::string> g_drawn;

// Records its name when drawn, so the visit order can be read back.
class NamedNode : public CCNode
{
public:
    static NamedNode* create(const std::string& name)
    {
        NamedNode* n = new NamedNode();
        n->m_name = name;
        n->init();
        n->autorelease();
        return n;
    }
    void draw() override { g_drawn.push_back(m_name); }
    void update(float) override { ++updates; }
    void tick(float) { ++ticks; }
    int updates = 0;
    int ticks = 0;

private:
    std::string m_name;
};

// Counts its own steps.
class CountingAction : public CCActionInterval
{
public:
    static CountingAction* create(float d)
    {
        CountingAction* a = new CountingAction();
        a->initWithDuration(d);
        a->autorelease();
        return a;
    }
    void update(float t) override { ts.push_back(t); }
    std::vector<float> ts;
};

}  // namespace

TEST(CCNodeTest, ZOrderIsStableAndNegativeChildrenDrawBeforeTheParent)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    NamedNode* parent = NamedNode::create("parent");
    scene->addChild(parent);
    struct
    {
        const char* name;
        int z;
    } children[] = {{"a+1", 1}, {"b-1", -1}, {"c0", 0}, {"d+1", 1}, {"e-1", -1}, {"f0", 0}};
    for (const auto& c : children) parent->addChild(NamedNode::create(c.name), c.z);
    g_drawn.clear();
    h.step(1);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"b-1", "e-1", "parent", "c0", "f0", "a+1", "d+1"}));

    // Reordering puts the child after the others of its new z, and sorting stays stable.
    CCNode* first = (CCNode*)parent->getChildren()->objectAtIndex(0);  // "b-1"
    parent->reorderChild(first, 0);
    g_drawn.clear();
    h.step(1);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"e-1", "parent", "c0", "f0", "b-1", "a+1", "d+1"}));
    g_drawn.clear();
    h.step(1);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"e-1", "parent", "c0", "f0", "b-1", "a+1", "d+1"}));
}

TEST(CCNodeTest, OnExitPausesSchedulesAndActionsAndOnEnterResumesThem)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);

    NamedNode* node = NamedNode::create("n");
    node->retain();
    // Scheduled before entering: it waits until the node runs.
    node->scheduleUpdate();
    node->schedule(schedule_selector(NamedNode::tick));
    CountingAction* action = CountingAction::create(10.0f);
    node->runAction(action);
    h.step(3);
    EXPECT_EQ(node->updates, 0);
    EXPECT_TRUE(action->ts.empty());

    scene->addChild(node);
    h.step(3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(node->ticks, 2);  // the first timer call only starts counting
    EXPECT_EQ(action->ts.size(), 3u);

    node->removeFromParentAndCleanup(false);  // exit without cleanup: paused, not forgotten
    h.step(3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(action->ts.size(), 3u);

    scene->addChild(node);
    h.step(2);
    EXPECT_EQ(node->updates, 5);
    EXPECT_EQ(action->ts.size(), 5u);

    node->removeFromParent();  // with cleanup: schedules and actions are gone
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled(schedule_selector(NamedNode::tick)));
    node->release();
}

TEST(CCNodeTest, TransformsAndSpaceConversions)
{
    testkit::Harness h;
    CCNode* parent = CCNode::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    CCNode* child = CCNode::create();
    child->setContentSize(CCSizeMake(20, 10));
    child->setAnchorPoint(ccp(0.5f, 0.5f));
    child->setPosition(10, 10);
    child->setRotation(90);  // clockwise
    parent->addChild(child);

    CCPoint world = child->convertToWorldSpace(ccp(0, 0));
    // The bottom-left corner sits 10 left and 5 down of the anchor before rotation; a clockwise
    // quarter turn takes (-10, -5) to (-5, 10); then parent scale 2 and offsets.
    EXPECT_NEAR(world.x, 100 + 2 * (10 - 5), 1e-3);
    EXPECT_NEAR(world.y, 50 + 2 * (10 + 10), 1e-3);
    CCPoint local = child->convertToNodeSpace(world);
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    CCRect bb = child->boundingBox();
    EXPECT_NEAR(bb.size.width, 10, 1e-3);
    EXPECT_NEAR(bb.size.height, 20, 1e-3);
}

TEST(CCNodeTest, MisuseIsLoggedNotFatal)
{
    testkit::Harness h;
    CCNode* a = CCNode::create();
    CCNode* stranger = CCNode::create();
    a->removeChild(stranger);
    EXPECT_TRUE(h.logContains("CCNode::removeChild: the node is not a child"));
    a->removeChildByTag(42);
    EXPECT_TRUE(h.logContains("child not found (tag 42)"));
    a->addChild(NULL);
    EXPECT_TRUE(h.logContains("the child is null"));
}

namespace {

// A node whose engine bases do not start its object, so a pointer to its node is not a pointer
// to the whole of it.
struct Tagged
{
    virtual ~Tagged() = default;
    int tag = 0;
};
class ShiftedRGBANode : public Tagged, public CCNodeRGBA
{
};
class ShiftedPlainNode : public Tagged, public CCNode
{
};

}  // namespace

// The cascades find the colour protocol of parents and children of every kind, asked in any order
// and again: what a node gets is what a cast across its classes says.
TEST(CCNodeTest, CascadesReachExactlyTheNodesWithTheColourProtocol)
{
    std::vector<CCNode*> nodes;
    auto keep = [&nodes](CCNode* n) {
        n->retain();
        nodes.push_back(n);
    };
    keep(CCNode::create());
    keep(CCNodeRGBA::create());
    keep(CCLayer::create());
    keep(CCLayerRGBA::create());
    keep(CCLayerColor::create());
    keep(CCSprite::create());
    ShiftedRGBANode* shiftedRGBA = new ShiftedRGBANode();
    shiftedRGBA->init();
    nodes.push_back(shiftedRGBA);
    ShiftedPlainNode* shiftedPlain = new ShiftedPlainNode();
    shiftedPlain->init();
    nodes.push_back(shiftedPlain);
    EXPECT_NE(static_cast<void*>(static_cast<CCNode*>(shiftedRGBA)), static_cast<void*>(shiftedRGBA));

    const int orders[][8] = {{0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}, {3, 7, 0, 6, 1, 5, 2, 4}};
    int round = 0;
    for (const auto& order : orders) {
        for (int i : order) {
            CCNode* node = nodes[i];
            CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(node);
            SCOPED_TRACE(std::to_string(i));
            const GLubyte opacity = static_cast<GLubyte>(40 + 20 * i + round);
            if (rgba) {
                rgba->setCascadeOpacityEnabled(true);
                rgba->setCascadeColorEnabled(true);
                rgba->setOpacity(opacity);
                rgba->setColor(ccc3(opacity, 10, 20));
            }
            EXPECT_EQ(ccParentCascadeOpacity(node), rgba ? opacity : 255);
            const ccColor3B color = ccParentCascadeColor(node);
            EXPECT_EQ(color.r, rgba ? opacity : 255);
            EXPECT_EQ(color.g, rgba ? 10 : 255);
        }
        // Every node a child at once: each one with the protocol takes the cascaded opacity.
        CCArray* children = CCArray::create();
        for (int i : order) children->addObject(nodes[i]);
        for (CCNode* node : nodes)
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) rgba->setOpacity(200);
        ccCascadeOpacityToChildren(children, 51);
        ccCascadeColorToChildren(children, ccc3(255, 51, 255));
        for (CCNode* node : nodes) {
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) {
                EXPECT_EQ(rgba->getDisplayedOpacity(), 40);  // 200 x 51 / 255
                EXPECT_EQ(rgba->getDisplayedColor().g, 2);    // 10 x 51 / 255
            }
        }
        ++round;
    }
    for (CCNode* node : nodes) node->release();
}
