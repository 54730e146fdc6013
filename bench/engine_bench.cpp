// One frame of a busy scene with the null renderer, as a share of the 16.7 ms frame budget, and
// as a ratio to a floor measured in the same loop: the same tree held in plain structs, where
// each frame runs the same updates and turns, composes every node's transform and collects the
// coloured quads that would be drawn.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cocos2d.h"
#include "frame_budget.h"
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

// The plain tree: nodes in parent-before-child order, each with its parent's index.
struct PlainNode
{
    int parent;
    float x, y, rotation;
    bool ticker, spins, coloured;
    float total;
    float transform[6];
};

struct PlainQuad
{
    float x, y;
};

class PlainScene
{
public:
    void add(int parent, float x, float y, bool ticker, bool spins, bool coloured)
    {
        m_nodes.push_back({parent, x, y, 0, ticker, spins, coloured, 0, {1, 0, 0, 1, 0, 0}});
    }
    // One frame: updates and turns, then transforms from the root down and the quads drawn.
    size_t frame(float dt)
    {
        m_elapsed += dt;
        for (PlainNode& n : m_nodes) {
            if (n.ticker) n.total += dt;
            if (n.spins) n.rotation = 360 * (m_elapsed / 1000.0f);
        }
        m_quads.clear();
        for (PlainNode& n : m_nodes) {
            const float r = -n.rotation * 0.01745329252f;
            const float c = std::cos(r), s = std::sin(r);
            const float local[6] = {c, s, -s, c, n.x, n.y};
            if (n.parent < 0) {
                std::copy(local, local + 6, n.transform);
            } else {
                const float* p = m_nodes[n.parent].transform;
                n.transform[0] = p[0] * local[0] + p[2] * local[1];
                n.transform[1] = p[1] * local[0] + p[3] * local[1];
                n.transform[2] = p[0] * local[2] + p[2] * local[3];
                n.transform[3] = p[1] * local[2] + p[3] * local[3];
                n.transform[4] = p[0] * local[4] + p[2] * local[5] + p[4];
                n.transform[5] = p[1] * local[4] + p[3] * local[5] + p[5];
            }
            if (n.coloured) m_quads.push_back({n.transform[4], n.transform[5]});
        }
        return m_quads.size();
    }

private:
    std::vector<PlainNode> m_nodes;
    std::vector<PlainQuad> m_quads;
    float m_elapsed = 0;
};

void BM_Frame2000Nodes(benchmark::State& state)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    PlainScene plain;
    // 2,000 nodes: 40 layers of 49 children, a few coloured so drawing has work.
    int made = 0;
    for (int l = 0; l < 40; ++l) {
        CCLayerColor* layer = CCLayerColor::create(ccc4(10, 20, 30, 255), 100, 100);
        scene->addChild(layer, l % 7 - 3);
        ++made;
        const int plainLayer = l * 50;  // each layer is followed by its 49 children
        plain.add(-1, 0, 0, false, false, true);
        for (int c = 0; c < 49; ++c, ++made) {
            CCNode* child = (c % 10 == 0) ? (CCNode*)CCLayerColor::create(ccc4(200, 0, 0, 128), 10, 10)
                                          : (c % 25 == 1 ? (CCNode*)new Ticker() : CCNode::create());
            if (Ticker* t = dynamic_cast<Ticker*>(child)) {
                t->autorelease();
                t->scheduleUpdate();  // 2 per layer: 80 updaters (at least 50)
            }
            child->setPosition(c * 2.0f, l * 3.0f);
            layer->addChild(child, c % 5 - 2);
            const bool spins = made % 4 == 0;
            if (spins) child->runAction(Spin::create(1000.0f));  // 500 actions
            plain.add(plainLayer, c * 2.0f, l * 3.0f, c % 25 == 1, spins, c % 10 == 0);
        }
    }
    h.step(2);
    std::vector<double> oursMs, plainMs;
    size_t quads = 0;
    for (auto _ : state) {
        oursMs.push_back(benchutil::timeMs([&] { h.step(1); }));
        plainMs.push_back(benchutil::timeMs([&] { quads = plain.frame(1.0f / 60); }));
    }
    benchmark::DoNotOptimize(quads);
    const double ours = benchutil::medianMs(oursMs), floor = benchutil::medianMs(plainMs);
    state.counters["budget_share"] = ours / benchutil::kBudgetMs;
    state.counters["plain_tree_budget_share"] = floor / benchutil::kBudgetMs;
    state.counters["ratio_to_plain_tree"] = floor > 0 ? ours / floor : 0;
}

}  // namespace

BENCHMARK(BM_Frame2000Nodes)->Unit(benchmark::kMicrosecond)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
