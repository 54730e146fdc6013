// One frame of a busy scene with the null renderer, as a share of the 16.7 ms frame budget.

#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

class Spin : public CCActionInterval
{
public:
    static Spin* create(float d)
    {
        Spin* s = new Spin();
        s->initWithDuration(d);
        s->autorelease();
        return s;
    }
    void update(float t) override { m_pTarget->setRotation(360 * t); }
};

class Ticker : public CCNode
{
public:
    void update(float dt) override { m_total += dt; }
    float m_total = 0;
};

void BM_Frame2000Nodes(benchmark::State& state)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    // 2,000 nodes: 40 layers of 49 children, a few coloured so drawing has work.
    int made = 0;
    for (int l = 0; l < 40; ++l) {
        CCLayerColor* layer = CCLayerColor::create(ccc4(10, 20, 30, 255), 100, 100);
        scene->addChild(layer, l % 7 - 3);
        ++made;
        for (int c = 0; c < 49; ++c, ++made) {
            CCNode* child = (c % 10 == 0) ? (CCNode*)CCLayerColor::create(ccc4(200, 0, 0, 128), 10, 10)
                                          : (c % 25 == 1 ? (CCNode*)new Ticker() : CCNode::create());
            if (Ticker* t = dynamic_cast<Ticker*>(child)) {
                t->autorelease();
                t->scheduleUpdate();  // 2 per layer: 80 updaters (at least 50)
            }
            child->setPosition(c * 2.0f, l * 3.0f);
            layer->addChild(child, c % 5 - 2);
            if (made % 4 == 0) child->runAction(Spin::create(1000.0f));  // 500 actions
        }
    }
    h.step(2);
    for (auto _ : state) {
        h.step(1);
    }
    state.counters["budget_share"] =
        benchmark::Counter(state.iterations() * (1.0 / 60.0), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_Frame2000Nodes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
