// Window 100's opening against the 16.7 ms frame budget, headless, on the window-test kit: the
// frame the player waits on after a batch of offline battles. The pool holds a summary of 50
// won stage records with ten goods each (award cards with icons and tip records). The floor, in
// the same iteration: the window's page and 50 success row pages built from their layouts alone.
// Every iteration opens and closes the window the same way. "ratio" is ours over the floor; the
// budget shares are the medians over the budget.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "GameServerEnvironment.h"
#include "UIWindow/SyncResult/GuiSyncResult.h"
#include "WindowDriver.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/json/KVJsonEngine.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kRows = 50;

void BM_SyncResultOpening(benchmark::State& state)
{
    windowkit::WindowDriver d;
    d.player();
    d.definitions("TNInstanceScene",
                  R"([{"TNWorldMapID":1,"TNInstanceSceneID":901,"InstanceType":1,"InstanceName":"Forest","IconName":"1-1"}])");
    d.definitions("SkillDefinition",
                  R"([{"SkillDefinitionID":16,"SkillType":3,"SkillName":"Mend","SkillIcon":"darkicon.png"}])");
    d.definitions("GoodsDefinition", R"([{"GoodsID":12,"GoodsName":"Ember","GoodsIcon":"woodicon.png"}])");
    std::string goods;
    for (int n = 0; n < 10; ++n) {
        goods += std::string(n ? "," : "") + (n % 2 ? R"({"GoodsType":4,"GoodsID":16,"Amount":)"
                                                    : R"({"GoodsType":12,"GoodsID":12,"Amount":)") +
                 std::to_string(n + 1) + "}";
    }
    std::string rows;
    for (int i = 0; i < kRows; ++i) {
        rows += std::string(i ? "," : "") +
                R"({"SyncResult":1,"TNInstanceSceneID":901,"PhysicalPower":6,"Golden":300,"Exp":44,"Stars":3,)"
                R"("PlayTime":"2023-11-14 22:13:20","AwardGoods":[)" + goods + "]}";
    }
    const std::string reply = R"({"info":{"ViewGoods":{"TotalExp":2200,"TotalGolden":15000,"PhysicalPower":300,)"
                              R"("DataList":[)" + rows + "]}}}";
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(reply.c_str());
    const rapidjson::Value& info = KelvoHelper::KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "info");
    CInstanceSyncData::shared()->clear_all_maps();
    if (!CInstanceSyncData::shared()->parseJson_ViewGoods_Instance(pEngine, info)) {
        state.SkipWithError("the summary did not read");
        return;
    }
    std::vector<double> ours, floor;
    int nItems = 0;
    for (auto _ : state) {
        CGuiSyncResult* pWindow = nullptr;
        ours.push_back(timeMs([&] { pWindow = d.push<CGuiSyncResult>(E_UIWND_SyncResult, {1}); }));
        nItems = pWindow ? windowkit::WindowDriver::listItems(pWindow, "List_Result") : 0;
        if (nItems != kRows || pWindow->getAwardGoodsInfoCount() != 10u * kRows) {
            state.SkipWithError("window 100 did not list every row");
            return;
        }
        d.manager()->popUIWnd(E_UIWND_SyncResult);
        d.step(1);

        std::vector<KelvoUI::CUIInterface*> made;
        floor.push_back(timeMs([&] {
            made.push_back(KelvoUI::CUIInterface::createUIInterface("SyncResult.uii", false));
            for (int i = 0; i < kRows; ++i)
                made.push_back(KelvoUI::CUIInterface::createUIInterface("SyncResult_Item_Success.uii", false));
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
    }
    const double oursMs = medianMs(ours), floorMs = medianMs(floor);
    state.counters["list_items"] = nItems;
    state.counters["budget_share"] = oursMs / kBudgetMs;
    state.counters["floor_budget_share"] = floorMs / kBudgetMs;
    state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
    CInstanceSyncData::shared()->clear_all_maps();
}

BENCHMARK(BM_SyncResultOpening)->Iterations(20)->Repetitions(3);

}  // namespace

// The kit's driver talks to a session of the stand-in server.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("sync_result_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
