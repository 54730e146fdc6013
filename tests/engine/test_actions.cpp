#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

class Probe : public CCActionInterval
{
public:
    static Probe* create(float d)
    {
        Probe* p = new Probe();
        p->initWithDuration(d);
        p->autorelease();
        return p;
    }
    void update(float t) override { ts.push_back(t); }
    void stop() override
    {
        ++stops;
        CCActionInterval::stop();
    }
    CCObject* copyWithZone(CCZone*) override
    {
        ++copies;
        Probe* p = new Probe();
        p->initWithDuration(m_fDuration);
        return p;
    }
    std::vector<float> ts;
    int stops = 0;
    static int copies;
};
int Probe::copies = 0;

class Once : public CCActionInstant
{
public:
    static Once* create()
    {
        Once* o = new Once();
        o->autorelease();
        return o;
    }
    void update(float) override { ++calls; }
    int calls = 0;
};

}  // namespace

TEST(CCActionTest, IntervalActionTimingContract)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    scene->addChild(node);
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);

    Probe::copies = 0;
    Probe* probe = Probe::create(0.1f);  // six frames of 1/60 s
    probe->retain();
    CCAction* returned = node->runAction(probe);
    EXPECT_EQ(returned, probe);  // no copy
    EXPECT_EQ(Probe::copies, 0);
    EXPECT_EQ(probe->getTarget(), node);

    for (int frame = 0; frame < 6; ++frame) {
        h.step(1);
        EXPECT_EQ(node->numberOfRunningActions(), 1u) << frame;
    }
    h.step(1);  // the seventh step reaches t = 1 and finishes it
    ASSERT_EQ(probe->ts.size(), 7u);
    EXPECT_EQ(probe->ts.front(), 0.0f);  // first step at elapsed 0
    for (size_t i = 1; i < probe->ts.size(); ++i) EXPECT_GT(probe->ts[i], probe->ts[i - 1]);
    EXPECT_EQ(probe->ts.back(), 1.0f);   // exact completion
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);  // removed after the finishing step
    EXPECT_EQ(probe->retainCount(), 1u);
    h.step(3);
    EXPECT_EQ(probe->ts.size(), 7u);
    probe->release();
}

TEST(CCActionTest, InstantActionActsOnceInItsFirstStep)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    scene->addChild(node);
    CCDirector::sharedDirector()->runWithScene(scene);
    Once* once = Once::create();
    node->runAction(once);
    once->retain();
    h.step(3);
    EXPECT_EQ(once->calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    once->release();
}

TEST(CCActionTest, StoppingAnActionFromInsideItsOwnStepIsSafe)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    scene->addChild(node);
    CCDirector::sharedDirector()->runWithScene(scene);

    struct SelfStopper : public CCActionInterval
    {
        int steps = 0;
        void update(float) override
        {
            if (++steps == 2) m_pTarget->stopAllActions();
        }
    };
    SelfStopper* s = new SelfStopper();
    s->initWithDuration(1.0f);
    node->runAction(s);
    Probe* other = Probe::create(1.0f);
    other->retain();
    node->runAction(other);
    s->release();
    h.step(4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Each ran until the frame of the stop; the second was dropped in that frame before its step.
    EXPECT_EQ(other->retainCount(), 1u);
    EXPECT_EQ(other->ts.size(), 1u);
    other->release();
}

TEST(CCActionTest, ZeroDurationFinishesOnItsSecondStep)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    scene->addChild(node);
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);  // the scene enters at the end of its first frame
    Probe* p = Probe::create(0.0f);
    node->runAction(p);
    p->retain();
    h.step(1);
    ASSERT_EQ(p->ts.size(), 1u);
    EXPECT_EQ(p->ts[0], 0.0f);  // elapsed 0 of a zero duration still hands t = 0 on the first step
    h.step(1);
    EXPECT_EQ(p->ts.back(), 1.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    p->release();
}
