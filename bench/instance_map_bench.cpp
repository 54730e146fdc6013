// The world map (window 24) against the frame budget, no pixels drawn:
// - one frame while a finger drags across a ring of ten built chapters (the scroll with its
//   edge adjustment, growth and drop, then the window's update: the per-frame refresh and the
//   next-goal pass), beside the floor of moving the same ten chapter layouts by the same step;
// - the ring built at opening (nine chapters with their buildings and boxes), beside the floor
//   of building the nine chapter pages alone.
// The drag sweeps the whole strip and back, so every repetition ends with the ring it began with.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <rapidjson/document.h>

#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "SimpleAudioEngine.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/Instance/InsMap.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "cocos2d.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/json/KVJsonEngine.h"
#include "package/BRPackageKeys.h"
#include "platform/KVResManager.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

struct Shell : CCApplication
{
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

std::string readFixture(const std::string& relative)
{
    std::ifstream in(std::string(TARNELS_WORLDMAP_DIR) + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window manager over the build's resources, the world-map fixture's tables, every scene's
// stage data in memory (so no chapter asks the server) and a player at chapter 5.
class MapBench
{
public:
    MapBench()
    {
        CDeviceConfig::resetCache();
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
        CCScene* pScene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(pScene);
        h.step(1);
        CUIWindowManager::shared()->init();
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(CUIWindowManager::shared(), -1023, false);

        CDefinitionData* pDefinitions = CDefinitionData::shared();
        bOk = pDefinitions->parseJson_TNWorldMap(readFixture("definitions/TNWorldMap.json").c_str()) &&
              pDefinitions->parseJson_TNInstanceScene(readFixture("definitions/TNInstanceScene.json").c_str()) &&
              pDefinitions->parseJson_TNInstanceStarBoxAward(readFixture("definitions/TNInstanceStarBoxAward.json").c_str());
        const std::string scenes = readFixture("instanceScenes.json");
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(scenes.c_str());
        if (!pEngine) bOk = false;
        if (pEngine) {
            const rapidjson::Value& all = KelvoHelper::KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "scenes");
            for (auto it = all.MemberBegin(); all.IsObject() && it != all.MemberEnd(); ++it)
                bOk = CInstanceData::shared()->parseInstanceItemToMap(pEngine, it->value) != -1 && bOk;
        }
        CUserInfo::shared()->m_pUserInfo.reset(new SC_UserInfo());
        CUserInfo::shared()->m_pUserInfo->m_nGeneralTNWorldMapID = 5;
        CUserInfo::shared()->m_pUserInfo->m_nLevel = 30;
    }
    ~MapBench()
    {
        CUIWindowManager::shared()->clearAllUIWnd();
        h.step(1);
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(CUIWindowManager::shared());
        CUIWindowManager::purgeShared();
        CInstanceData::purgeShared();
        CDefinitionData::purgeShared();
        CUserData::purgeShared();
        CUserInfo::purgeShared();
        CAudioManager::purgeShared();
        CTablePool::purgeShared();
        CTableManager::purgeShared();
        CKVResManager::purgeShared();
        CDeviceConfig::resetCache();
    }

    CGuiInstance* open(int nType, int nMap)
    {
        cc_params params;
        params.push_back(nType);
        params.push_back(nMap);
        CUIWindowManager::shared()->pushUIWnd(E_UIWND_Instance, &params);
        h.step(1);
        return dynamic_cast<CGuiInstance*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_Instance, false));
    }

    testkit::Harness h;
    Shell app;
    bool bOk = true;
};

int chapters(CGuiInstance* pWindow)
{
    int n = 0;
    for (int i = 0; i < ns_GuiInstance::c_nRingSize; ++i) n += pWindow->getInsMap(i) ? 1 : 0;
    return n;
}

void BM_WorldMapDragFrame(benchmark::State& state)
{
    MapBench bench;
    CGuiInstance* pWindow = bench.open(1, 5);
    if (!bench.bOk || !pWindow) {
        state.SkipWithError("the world map did not open");
        return;
    }
    // Grow the ring to ten chapters, then sweep from one end of the twelve chapters to the other
    // and back: each sweep adds chapters at the open end and drops them at the far end.
    for (int i = 0; i < 40 && chapters(pWindow) < 10; ++i) pWindow->UpdateArrInsMapByMovedX(-100);
    for (int i = 0; i < 60; ++i) pWindow->UpdateArrInsMapByMovedX(100);
    const float dt = 1.0f / 60;
    const float fStep = 23;
    const int nStepsPerWay = 200;
    int nStep = 0;
    std::vector<double> frame, floor;
    for (auto _ : state) {
        const float dx = (nStep / nStepsPerWay) % 2 == 0 ? -fStep : fStep;
        ++nStep;
        frame.push_back(timeMs([&] {
            pWindow->UpdateArrInsMapByMovedX(dx);
            pWindow->update(dt);
        }));
        // The floor: the same ten layouts moved by the same step, nothing else.
        floor.push_back(timeMs([&] {
            for (int i = 0; i < ns_GuiInstance::c_nRingSize; ++i) {
                if (CInsMap* pMap = pWindow->getInsMap(i)) pMap->moveByX(dx);
            }
        }));
        for (int i = 0; i < ns_GuiInstance::c_nRingSize; ++i) {
            if (CInsMap* pMap = pWindow->getInsMap(i)) pMap->moveByX(-dx);
        }
    }
    if (chapters(pWindow) != 10) state.SkipWithError("the ring did not hold ten chapters");
    const double frameMs = medianMs(frame), floorMs = medianMs(floor);
    state.counters["chapters"] = chapters(pWindow);
    state.counters["drag_frame_budget_share"] = frameMs / kBudgetMs;
    // The frames that build a chapter at the open end and drop one at the far end.
    state.counters["worst_frame_budget_share"] = *std::max_element(frame.begin(), frame.end()) / kBudgetMs;
    state.counters["move_only_budget_share"] = floorMs / kBudgetMs;
    state.counters["ratio_to_move_only"] = floorMs > 0 ? frameMs / floorMs : 0;
}

void BM_WorldMapRingBuild(benchmark::State& state)
{
    MapBench bench;
    CGuiInstance* pWindow = bench.open(1, 5);
    if (!bench.bOk || !pWindow || chapters(pWindow) != 9) {
        state.SkipWithError("the world map did not open with nine chapters");
        return;
    }
    CCNode* pContainer = pWindow->getInsMapContainer();
    std::vector<double> build, pages;
    for (auto _ : state) {
        build.push_back(timeMs([&] { pWindow->LoadArrInsMap(1, 5); }));
        std::vector<KelvoUI::CUIInterface*> made;
        pages.push_back(timeMs([&] {
            for (int i = 0; i < 9; ++i) {
                KelvoUI::CUIInterface* pPage = KelvoUI::CUIInterface::createUIInterface("InstanceMap.uii", false);
                pContainer->addChild(pPage);
                made.push_back(pPage);
            }
        }));
        for (KelvoUI::CUIInterface* pPage : made) {
            pPage->removeFromParent();
            pPage->release();
        }
    }
    const double buildMs = medianMs(build), pagesMs = medianMs(pages);
    state.counters["chapters"] = chapters(pWindow);
    state.counters["ring_build_budget_share"] = buildMs / kBudgetMs;
    state.counters["nine_pages_budget_share"] = pagesMs / kBudgetMs;
    state.counters["ratio_to_pages"] = pagesMs > 0 ? buildMs / pagesMs : 0;
}

}  // namespace

BENCHMARK(BM_WorldMapDragFrame)->Iterations(800);
BENCHMARK(BM_WorldMapRingBuild)->Iterations(30);
BENCHMARK_MAIN();
