// A board's drop against the frame budget: one frame in which all 30 pearls of a 6 x 5 board
// start a drop (move action, texture refresh, drop sound), stepped until the drop ends. The
// figure is the worst frame of the drop, beside the floor of the same 30 sprites moved by the
// engine's plain move action, on the null renderer and on the SDL software renderer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "Game/BasePearl.h"
#include "SimpleAudioEngine.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "cocos2d.h"
#include "frame_budget.h"
#include "package/BRPackageKeys.h"
#include "platform/KVResManager.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kColumns = 6;
const int kRows = 5;
const int kCell = 96;
const float kDt = 1.0f / 60;
const int kDropFrames = 20;  // 0.3 s and the frame that starts it

struct Shell : CCApplication
{
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A battle mode's pearl as the benchmark needs it: textures refreshed when dirty, the drop ended
// by its own clock.
class BenchPearl : public BasePearl
{
public:
    void updateTexture() override
    {
        if (!isTexDirty()) return;
        if (CCTexture2D* pTex = getPearlTex(7 * (getColor() - 1))) {
            getColorSprite()->setTexture(pTex);
            CCSize size = pTex->getContentSize();
            getColorSprite()->setTextureRect(CCRectMake(0, 0, size.width, size.height));
        }
        setTexDirty(false);
    }
    void update(float dt) override
    {
        addStateTime(dt);
        if (getState() == 7 && getStateTime() >= g_pearlDropTime) changeState(0);
    }
};

class BoardBench
{
public:
    explicit BoardBench(testkit::Harness::Drawing drawing) : h(1, 1136, 640, drawing)
    {
        app.setResourceRootPath(TARNELS_RESOURCE_DIR);
        CKVResManager* pRes = CKVResManager::shared();
        pRes->setWorkingDirectory(true, TARNELS_RESOURCE_DIR);
        pRes->setResMode(false, "ResPath.xml", "data.dat", ns_BRPackageKeys::packageKeyParameter,
                         "TexturePListConfig.txt");
        pRes->init();
        CocosDenshion::SimpleAudioEngine::sharedEngine()->setBackend(
            std::make_unique<CocosDenshion::CDRecordingAudioBackend>());
        CTableManager::shared()->init();
        CAudioManager::shared()->init();
        if (drawing == testkit::Harness::kRecorded) CCEGLView::sharedOpenGLView()->setRenderBackend(&null);
        CCScene* pScene = CCScene::create();
        panel = CCNode::create();
        panel->setPosition(ccp(280, 40));
        pScene->addChild(panel);
        CCDirector::sharedDirector()->runWithScene(pScene);
        h.step(1);
        for (int i = 0; i < kColumns * kRows; ++i) {
            grids[i].column = i % kColumns;
            grids[i].row = i / kColumns;
            grids[i].displayColumn = grids[i].column;
            grids[i].displayRow = kRows - 1 - grids[i].row;
            grids[i].x = grids[i].displayColumn * kCell;
            grids[i].y = grids[i].displayRow * kCell;
            pearls.push_back(std::make_unique<BenchPearl>());
            pearls.back()->setSize(kCell, kCell);
            pearls.back()->setPanelNode(panel);
            pearls.back()->setPearlGrid(&grids[i]);
            sprites.push_back(CCSprite::create("pearl_fire.png"));
            sprites.back()->setVisible(false);
            panel->addChild(sprites.back());
        }
    }
    ~BoardBench()
    {
        pearls.clear();
        CAudioManager::purgeShared();
        CTablePool::purgeShared();
        CTableManager::purgeShared();
        CKVResManager::purgeShared();
    }

    // The worst frame of one drop of the whole board, in milliseconds.
    double dropRound(int nRound)
    {
        double worst = timeMs([&] {
            for (int i = 0; i < (int)pearls.size(); ++i) {
                BenchPearl& p = *pearls[i];
                p.changeColor(1 + (i + nRound) % 6);
                p.drop((float)grids[i].x, (float)(grids[i].y + kRows * kCell));
                p.updateTexture();
            }
            h.step(1);
        });
        for (int f = 1; f < kDropFrames; ++f) {
            worst = std::max(worst, timeMs([&] {
                for (auto& p : pearls) p->update(kDt);
                h.step(1);
            }));
        }
        return worst;
    }

    // The floor: the same sprites moved the same way by the engine's plain move.
    double plainRound()
    {
        for (auto& p : pearls) p->setVisible(false);
        double worst = timeMs([&] {
            for (int i = 0; i < (int)sprites.size(); ++i) {
                sprites[i]->setVisible(true);
                sprites[i]->setPosition(ccp((float)grids[i].x, (float)(grids[i].y + kRows * kCell)));
                sprites[i]->runAction(CCMoveTo::create(g_pearlDropTime, ccp((float)grids[i].x, (float)grids[i].y)));
            }
            h.step(1);
        });
        for (int f = 1; f < kDropFrames; ++f) worst = std::max(worst, timeMs([&] { h.step(1); }));
        for (auto& s : sprites) s->setVisible(false);
        for (auto& p : pearls) p->setVisible(true);
        return worst;
    }

    testkit::Harness h;
    Shell app;
    CCNullRenderer null;
    CCNode* panel = nullptr;
    PearlGrid grids[kColumns * kRows];
    std::vector<std::unique_ptr<BenchPearl>> pearls;
    std::vector<CCSprite*> sprites;
};

void runDrop(benchmark::State& state, testkit::Harness::Drawing drawing)
{
    BoardBench bench(drawing);
    bench.dropRound(0);  // textures and sounds loaded once
    bench.plainRound();
    std::vector<double> pearls, plain;
    int round = 1;
    for (auto _ : state) {
        pearls.push_back(bench.dropRound(round++));
        plain.push_back(bench.plainRound());
    }
    for (auto& p : bench.pearls) {
        if (p->getState() != 0) state.SkipWithError("a pearl did not end its drop");
    }
    double pearlMs = medianMs(pearls), plainMs = medianMs(plain);
    state.counters["worst_frame_budget_share"] = pearlMs / kBudgetMs;
    state.counters["plain_move_budget_share"] = plainMs / kBudgetMs;
    state.counters["ratio_to_plain_move"] = plainMs > 0 ? pearlMs / plainMs : 0;
}

void BM_BoardDrop_NullRenderer(benchmark::State& state) { runDrop(state, testkit::Harness::kRecorded); }
void BM_BoardDrop_Software(benchmark::State& state) { runDrop(state, testkit::Harness::kPixels); }

}  // namespace

BENCHMARK(BM_BoardDrop_NullRenderer)->Iterations(50);
BENCHMARK(BM_BoardDrop_Software)->Iterations(30);
BENCHMARK_MAIN();
