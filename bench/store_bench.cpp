// Window 72 (the store) against the 16.7 ms frame budget, headless on the window-test kit with the
// recording renderer: opening it with a valid list of 24 offers held locally (the grid rebuilt
// with each offer's description and frame for the offers in view, the rest queued, and the
// count-down started), beside the floor of building the window's page and 24 item pages from
// their layouts alone; the frames that follow, each building one queued offer, as shares of the
// budget. No request is sent: the list is valid, and every repetition opens the same list.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataPool/ShopData/ShopData.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Store/GuiStore.h"
#include "WindowDriver.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kOffers = 24;

std::string shopReply()
{
    const long long now = cocos2d::testkit::Harness::kDefaultClock;
    std::string list;
    for (int i = 0; i < kOffers; ++i) {
        const int type = i % 3 == 0 ? 11 : i % 3 == 1 ? 15 : 1;
        list += std::string(i ? "," : "") + R"({"TNShoppingStoreID":"o)" + std::to_string(i) + R"(","GoodsType":)" +
                std::to_string(type) + R"(,"GoodsID":)" + std::to_string(100 + i % 6) + R"(,"GoodsStar":1,"GoodsLevel":)" +
                std::to_string(i % 6) + R"(,"Amount":)" + std::to_string(1 + i % 3) + R"(,"Price":)" +
                std::to_string(10 * (i + 1)) + R"(,"PriceType":)" + std::to_string(1 + i % 2) + R"(,"IsBuy":)" +
                std::to_string(i % 5 == 0 ? 1 : 0) + "}";
    }
    return R"({"code":1,"info":{"VaidateStartTime":)" + std::to_string(now - 60) + R"(,"VaidateEndTime":)" +
           std::to_string(now + 7200) + R"(,"RefreshLimit":10,"RefreshHour":"21","DataList":[)" + list + "]}}";
}

std::string goods()
{
    std::string rows;
    for (int i = 0; i < 6; ++i)
        rows += std::string(i ? "," : "") + R"({"GoodsID":)" + std::to_string(100 + i) + R"(,"GoodsName":"Goods )" +
                std::to_string(i) + R"(","GoodsIcon":"register_gold.png","GoodsDesc":"A sample."})";
    return "[" + rows + "]";
}

std::string heroes()
{
    std::string rows;
    for (int i = 0; i < 6; ++i)
        rows += std::string(i ? "," : "") + R"({"HeroDefinitionID":)" + std::to_string(100 + i) +
                R"(,"HeroNum":1,"MinStars":1,"HeroName":"Hero )" + std::to_string(i) + R"(","SmallIcon":"star_active.png"})";
    return "[" + rows + "]";
}

void BM_StoreOpen(benchmark::State& state)
{
    windowkit::WindowDriver d;
    d.player();
    d.definitions("GoodsDefinition", goods());
    d.definitions("HeroDefinition", heroes());
    {
        CNetLocalPool pool;
        CShopData::shared()->parseJson_ShopData(shopReply().c_str());
    }
    CGuiStore* pFirst = d.push<CGuiStore>(E_UIWND_Store);
    const int nOpened = pFirst ? windowkit::WindowDriver::listItems(pFirst, "List_Store") : 0;
    // The offers past the view follow, one per frame; the first frame after the opening, which
    // also draws the window anew, is timed on its own in the loop below.
    std::vector<double> filling;
    if (pFirst) d.step(1);
    for (int f = 0; pFirst && f < 4 * kOffers && windowkit::WindowDriver::listItems(pFirst, "List_Store") < kOffers; ++f)
        filling.push_back(timeMs([&] { d.step(1); }));
    const int nItems = pFirst ? windowkit::WindowDriver::listItems(pFirst, "List_Store") : 0;
    if (nItems != kOffers || !d.methods().empty()) {
        state.SkipWithError("the store did not build the whole held list");
        return;
    }
    d.manager()->popUIWnd(E_UIWND_Store);
    d.step(1);
    std::vector<double> open, first, pages;
    for (auto _ : state) {
        CGuiStore* pWindow = nullptr;
        open.push_back(timeMs([&] { pWindow = d.push<CGuiStore>(E_UIWND_Store); }));
        if (!pWindow) {
            state.SkipWithError("the store did not open");
            return;
        }
        first.push_back(timeMs([&] { d.step(1); }));
        d.manager()->popUIWnd(E_UIWND_Store);
        d.step(1);
        // The floor: the same layouts built, nothing bound or filled.
        std::vector<KelvoUI::CUIInterface*> made;
        pages.push_back(timeMs([&] {
            made.push_back(KelvoUI::CUIInterface::createUIInterface("Store.uii", false));
            for (int i = 0; i < kOffers; ++i) made.push_back(KelvoUI::CUIInterface::createUIInterface("StoreItem.uii", false));
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
    }
    const double openMs = medianMs(open), pagesMs = medianMs(pages);
    state.counters["list_items"] = nItems;
    state.counters["items_at_open"] = nOpened;
    state.counters["first_frame_budget_share"] = medianMs(first) / kBudgetMs;
    state.counters["fill_frames"] = (double)filling.size();
    state.counters["fill_worst_budget_share"] = filling.empty() ? 0 : *std::max_element(filling.begin(), filling.end()) / kBudgetMs;
    state.counters["fill_median_budget_share"] = filling.empty() ? 0 : medianMs(filling) / kBudgetMs;
    state.counters["open_budget_share"] = openMs / kBudgetMs;
    state.counters["pages_budget_share"] = pagesMs / kBudgetMs;
    state.counters["ratio_to_pages"] = pagesMs > 0 ? openMs / pagesMs : 0;
}
BENCHMARK(BM_StoreOpen)->Iterations(40)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
