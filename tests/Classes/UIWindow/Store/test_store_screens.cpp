// The store, its two small windows and the gold purchase drawn in pixel mode: each picture is written and not blank.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "UIWindow/BuyGold/GuiBuyGold.h"
#include "UIWindow/Store/GuiStore.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "store_test_env.h"

using namespace storetest;
using windowkit::WindowDriver;

// Draws the store windows and the gold purchase in pixel mode, saves a picture of each and checks
// that it is not blank. Each run sets up its own driver and user, then the goods tables, then the
// held list, and only then opens the window, which reads them as it fills. The second test stops
// after a single frame to look at a grid that is still being built.
TEST(StoreScreens, TheStoreItsWindowsAndTheGoldPurchaseDraw)
{
    const struct
    {
        const char* file;
        E_UIWindowId id;
        std::initializer_list<int> params;
    } cases[] = {{"store.png", E_UIWND_Store, {}},
                 {"buy_gold.png", E_UIWND_BuyGold, {}},
                 {"store_buy.png", E_UIWND_StoreBuy, {2}},
                 {"store_refresh.png", E_UIWND_StoreRefreshSure, {}}};
    for (const auto& c : cases) {
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        d.player();
        // These tables cover the goods and the hero that the sample offers name; an offer missing
        // from them would be drawn as unknown goods without an icon.
        d.definitions("GoodsDefinition",
                      R"([{"GoodsID":101,"GoodsName":"Stamina Potion","GoodsIcon":"register_gold.png"},)"
                      R"({"GoodsID":102,"GoodsName":"Hero Shard","GoodsIcon":"pieceicon.png"},)"
                      R"({"GoodsID":201,"GoodsName":"Iron Sword","GoodsIcon":"Hero_Attack_Icon.png",)"
                      R"("GoodsDesc":"A plain blade, sharpened every morning."}])");
        d.definitions("HeroDefinition",
                      R"([{"HeroDefinitionID":301,"HeroNum":30,"MinStars":1,"HeroName":"Ember Knight","SmallIcon":"star_active.png"}])");
        // The confirmation window closes itself once the day's refreshes are used up, so a limit
        // above zero keeps it open for its picture.
        d.definitions("VIPBenefitDefinition", R"([{"VIPLevel":1,"BenefitType":12,"BenefitAmount":5},{"VIPLevel":1,"BenefitType":14,"BenefitAmount":3}])");
        // Prices are looked up by the number of the next purchase. This user has made none today,
        // so the rows for purchase 1 apply.
        d.definitions("TNPriceDefinition", R"([{"UIType":12,"CurrencyType":1,"UnitPrice":20,"PurchaseTimes":1,"Effect":10000},)"
                                             R"({"UIType":14,"CurrencyType":1,"UnitPrice":30,"PurchaseTimes":1,"Effect":1}])");
        std::vector<std::string> offers = sampleOffers();
        offers.push_back(offer("8005", 11, 101, 1, 3, 60, 1, false));
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds, so each field of the count-down has a
        // digit other than zero.
        holdShopList(shopReply(kNow - 10, kNow + 3725, offers));
        if (c.id == E_UIWND_StoreBuy || c.id == E_UIWND_StoreRefreshSure) d.push(E_UIWND_Store);
        // Only the buy window has a parameter, the offer index 2; the others open with an empty
        // set and the last argument false.
        ASSERT_NE(nullptr, d.pushWindow(c.id, c.params.size() ? wndtest::params(c.params) : cc_params(), c.params.size() > 0))
            << c.file;
        // Grid items past the view are built over later frames, so some frames pass before the
        // picture is taken.
        d.step(12);
        ASSERT_TRUE(d.keepScreenshot(c.file)) << c.file;
        EXPECT_TRUE(d.looksDrawn()) << c.file;
    }
}

// A long grid's first frame shows the offers in view filled, though the offers past it are still
// queued.
TEST(StoreScreens, ALongGridShowsTheOffersInViewOnItsFirstFrame)
{
    WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player();
    d.definitions("GoodsDefinition", R"([{"GoodsID":101,"GoodsName":"Stamina Potion","GoodsIcon":"register_gold.png"}])");
    std::vector<std::string> offers;
    // Prices run from 10 to 240 without repeating, so a price tells which offer an item shows.
    // Amounts cycle through 1 to 3, the currency alternates, and each fifth offer from the first
    // is sold.
    for (int i = 0; i < 24; ++i)
        offers.push_back(offer(("o" + std::to_string(i)).c_str(), 11, 101, 1, 1 + i % 3, 10 * (i + 1), 1 + i % 2, i % 5 == 0));
    holdShopList(shopReply(kNow - 10, kNow + 3725, offers));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_NE(nullptr, w);
    // One frame only: further steps would build queued items and hide a gap in the first picture.
    d.step(1);
    ASSERT_TRUE(d.keepScreenshot("store_long.png"));
    EXPECT_TRUE(d.looksDrawn());
    auto* pList = w->getUINodeAs<KelvoUI::CUINode_List>("List_Store");
    ASSERT_TRUE(pList && pList->getListLayer());
    const int nBuilt = d.listItems(w, "List_Store");
    // Fewer than 24 items proves that offers were still queued when the picture was taken.
    EXPECT_LT(nBuilt, 24);
    // The built offers reach past the bottom of the view.
    EXPECT_GE(pList->getListLayer()->getContentHeight(), pList->getListLayer()->getViewSize().height);
    for (int i = 0; i < nBuilt; ++i)
        EXPECT_EQ(std::to_string(10 * (i + 1)), wndtest::itemText(wndtest::item(w, "List_Store", i), "Text_currency_number")) << i;
}
