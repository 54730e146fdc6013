// The storage window against the 16.7 ms frame budget, headless, on the window-test kit, with
// 1,000 storage records on its props tab (foods, gold dragons, remould and gene items, 250 each).
// The first frame of the tab walks the store, queues every card and builds the few cards the
// list shows before it overflows; a following frame builds the next queued card. The floor, in
// the same iteration: the same walk of the store's map, once per group, making the same card
// records into a plain vector, without the list. Each iteration starts from the empty symbol
// tab, so each does the same work. "ratio" is the first frame over the floor; the budget shares
// are the medians over the frame budget.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "GameServerEnvironment.h"
#include "UIWindow/Storage/GuiStorage.h"
#include "WindowDriver.h"
#include "frame_budget.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kRecords = 1000;
const int kPropsTypes[] = {22, 21, 11, 13};

std::string storageRecords()
{
    std::string rows;
    for (int i = 0; i < kRecords; ++i) {
        const int nType = kPropsTypes[i % 4];
        const int nGoods = nType >= 21 ? 1 + i % 2 : 1 + i % 3;
        char szKey[16];
        std::snprintf(szKey, sizeof(szKey), "s%05d", (i * 7919) % 100000);
        rows += std::string(i ? "," : "") + R"({"TNStorageID":")" + szKey + R"(","GoodsType":)" + std::to_string(nType) +
                R"(,"GoodsID":)" + std::to_string(nGoods) + R"(,"Amount":)" + std::to_string(1 + i % 50) + "}";
    }
    return R"({"TNStorage":[)" + rows + "]}";
}

// The floor: the tab's walk alone, into card records the window would hand to its list. Kept
// out of line so that a profiler can count it apart from the frames around it.
__attribute__((noinline)) std::size_t floorWalk(std::vector<std::unique_ptr<SC_CardData>>& cards)
{
    cards.clear();
    const std::map<std::string, SC_TNStorage*>& store = CUserData::shared()->m_mapTNStorage;
    for (int nType : kPropsTypes) {
        for (const auto& entry : store) {
            if (!entry.second || entry.second->GoodsType != nType) continue;
            auto pCard = std::make_unique<SC_CardData>();
            pCard->nPosition = static_cast<int>(cards.size());
            pCard->strKey = entry.first;
            cards.push_back(std::move(pCard));
        }
    }
    return cards.size();
}

void BM_StorageFirstAndFollowingFrame(benchmark::State& state)
{
    windowkit::WindowDriver d;
    d.player();
    d.definitions("SubGoodsDefinition", R"([{"SubGoodsDefinitionID":1,"SubGoodsName":"Honey Cake","SmallIcon":"subgoods_1.png"},
                                            {"SubGoodsDefinitionID":2,"SubGoodsName":"Plum Wine","SmallIcon":"subgoods_2.png"}])");
    d.definitions("GoodsDefinition", R"([{"GoodsID":1,"GoodsType":11,"GoodsIcon":"goods_1.png","GoodsEffect":7},
                                         {"GoodsID":2,"GoodsType":13,"GoodsIcon":"goods_2.png","GoodsEffect":7},
                                         {"GoodsID":3,"GoodsType":13,"GoodsIcon":"goods_3.png","GoodsEffect":7}])");
    d.definitions("SkillDefinition", R"([{"SkillDefinitionID":7,"SkillName":"Stone Wall","SkillIcon":"skill_7.png"}])");
    d.userRecords(storageRecords());
    auto* pWindow = d.push<CGuiStorage>(E_UIWND_Storage);
    if (!pWindow || pWindow->getCardData().size() != static_cast<std::size_t>(kRecords)) {
        state.SkipWithError("the props tab did not list the 1,000 records");
        return;
    }
    std::vector<std::unique_ptr<SC_CardData>> floorCards;
    std::vector<double> first, following, floor;
    int nBuiltFirst = 0;
    for (auto _ : state) {
        pWindow->setStorageType(CGuiStorage::ST_Symbol, false);
        d.step(1);
        first.push_back(timeMs([&] { pWindow->setStorageType(CGuiStorage::ST_Props, false); }));
        nBuiltFirst = windowkit::WindowDriver::listItems(pWindow, "List_Storage");
        following.push_back(timeMs([&] { d.step(1); }));
        const int nBuiltNext = windowkit::WindowDriver::listItems(pWindow, "List_Storage");
        std::size_t nFloor = 0;
        floor.push_back(timeMs([&] { nFloor = floorWalk(floorCards); }));
        if (pWindow->getCardData().size() != nFloor || nBuiltNext != nBuiltFirst + 1) {
            state.SkipWithError("the frames did not queue every card and build one more");
            return;
        }
    }
    const double firstMs = medianMs(first), followingMs = medianMs(following), floorMs = medianMs(floor);
    state.counters["built_at_once"] = nBuiltFirst;
    state.counters["first_budget_share"] = firstMs / kBudgetMs;
    state.counters["following_budget_share"] = followingMs / kBudgetMs;
    state.counters["floor_budget_share"] = floorMs / kBudgetMs;
    state.counters["ratio"] = floorMs > 0 ? firstMs / floorMs : 0;
}

BENCHMARK(BM_StorageFirstAndFollowingFrame)->Iterations(30)->Repetitions(3);

}  // namespace

// The kit's driver talks to a session of the stand-in server.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("storage_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
