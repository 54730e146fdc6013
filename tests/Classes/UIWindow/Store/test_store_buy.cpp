// The purchase window: the offer shown, the owned amount, the price check, and "buyGoods" with
// the records of its reply.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Store/GuiStore.h"
#include "UIWindow/Store/GuiStoreBuy.h"
#include "store_test_env.h"

using namespace storetest;
using windowkit::WindowDriver;

namespace {

class StoreBuyTest : public StoreTest
{
protected:
    // The start lies before kNow because a list is valid only strictly inside its window; one
    // starting at kNow would make the store ask for a new list.
    StoreBuyTest() { holdList(shopReply(kNow - 10, kNow + 3600, sampleOffers())); }
    // The store goes in first so that the buy window lies over it. The first value is the
    // zero-based offer index: 1 opens 8002.
    CGuiStoreBuy* open(std::initializer_list<int> values)
    {
        d.push<CGuiStore>(E_UIWND_Store);
        return d.push<CGuiStoreBuy>(E_UIWND_StoreBuy, values);
    }
};

}  // namespace

TEST_F(StoreBuyTest, TheWindowShowsTheOfferItWasOpenedWith)
{
    // The record matches the offer in both type and id, which is why its 7 shows as the owned
    // amount; the 2 in BuyTips is what the offer sells.
    d.userRecords(R"({"TNStorage":[{"TNStorageID":"s1","GoodsType":12,"GoodsID":102,"Amount":7}]})");
    // The sample list holds 8002 as already sold, and the store's grid would not open it. Pushing
    // the window directly passes by that check.
    CGuiStoreBuy* w = open({1});
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("8002", w->getOfferID());
    EXPECT_EQ("pieceicon.png", d.image(w, "Textrue_Item_Icon"));
    EXPECT_TRUE(d.shown(w, "Textrue_Item_Fragment"));
    EXPECT_EQ("Hero Shard", d.text(w, "Text_Item_Name"));
    EXPECT_EQ("A piece of a hero.", d.text(w, "NotePad_Compose_ins"));
    EXPECT_EQ("7", d.text(w, "Text_Amount"));
    EXPECT_EQ("BuyTips(2)", d.text(w, "Text_Buy"));
    EXPECT_EQ("gem_log.png", d.image(w, "Textrue_Currency_Icon"));
    EXPECT_EQ("20", d.text(w, "Text_Currency_Amount"));
    EXPECT_TRUE(d.enabled(w, "Button_Buy"));  // 85 diamonds for 20
}

TEST_F(StoreBuyTest, TheBuyButtonFollowsTheOffersCurrency)
{
    // Offer 0 costs 100 gold and offer 2 costs 50 diamonds. Each is tried at its exact price and
    // at one less, with the other currency set so that reading the wrong purse gives the wrong
    // answer: 1000 diamonds do not help 99 gold.
    const struct
    {
        int index, diamonds, gold;
        bool enabled;
    } cases[] = {{0, 0, 100, true}, {0, 1000, 99, false}, {2, 50, 0, true}, {2, 49, 100000, false}};
    for (const auto& c : cases) {
        // Both amounts are set before opening, so the button's first state is worked out from
        // them.
        CUserInfo::shared()->setAntsCurrency(c.diamonds);
        CUserInfo::shared()->setGameCurrency(c.gold);
        CGuiStoreBuy* w = open({c.index});
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.enabled, d.enabled(w, "Button_Buy")) << c.index << " " << c.diamonds << " " << c.gold;
        d.fire(w, "Button_Close");
        d.step(2);
    }
}

TEST_F(StoreBuyTest, TheOwnedAmountCountsEachKindOfRecord)
{
    // Hero cards and equipment count one per record, so two records of 301 give 2. The other kinds
    // give their Amount. Storage must match type and id together: 101 is 4 under type 11, 9 under
    // type 13 and 0 under type 12.
    d.userRecords(
        R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1","HeroDefinitionID":301},{"TNUserHeroCardsID":"h2","HeroDefinitionID":301},)"
        R"({"TNUserHeroCardsID":"h3","HeroDefinitionID":302}],)"
        R"("TNStorage":[{"TNStorageID":"s1","GoodsType":11,"GoodsID":101,"Amount":4},{"TNStorageID":"s2","GoodsType":13,"GoodsID":101,"Amount":9}],)"
        R"("TNUserExpCards":[{"TNUserExpCardsID":"e1","ExpCardNum":5,"Amount":3}],)"
        R"("TNUserSkillCards":[{"TNUserSkillCardsID":"k1","SkillDefinitionID":8,"Amount":6}],)"
        R"("TNUserEquipment":[{"TNUserEquipmentID":"q1","GoodsID":201},{"TNUserEquipmentID":"q2","GoodsID":201}],)"
        R"("TNUserSymbol":[{"TNUserSymbolID":"y1","SymbolDefinitionID":4,"Amount":2}]})");
    const struct
    {
        int type, id, amount;
    } cases[] = {{1, 301, 2}, {1, 999, 0}, {11, 101, 4}, {13, 101, 9}, {12, 101, 0}, {3, 5, 3},
                 {4, 8, 6},   {15, 201, 2}, {15, 202, 0}, {18, 4, 2},  {5, 101, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.amount, CGuiStoreBuy::getUserDataGoodsAmount(c.type, c.id)) << c.type << "/" << c.id;
}

TEST_F(StoreBuyTest, AnIndexOutsideTheListShowsNothingAndSendsNothing)
{
    // The sample list has four offers, 0 to 3, so 4 is the first index past its end and -1 lies
    // just before its start.
    for (int nIndex : {4, -1}) {
        CGuiStoreBuy* w = open({nIndex});
        ASSERT_NE(nullptr, w);
        EXPECT_FALSE(d.enabled(w, "Button_Buy"));
        EXPECT_EQ("", d.text(w, "Text_Item_Name"));
        // Calling the handler itself passes by the disabled button, so the empty method list shows
        // that the handler also refuses a missing offer.
        w->onBtnClick_ButtonBuy();
        ASSERT_TRUE(d.pump());
        EXPECT_TRUE(d.methods().empty());
        d.fire(w, "Button_Close");
        d.step(2);
    }
    // No parameters show the first offer.
    CGuiStoreBuy* w = open({});
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("8001", w->getOfferID());
}

TEST_F(StoreBuyTest, AnOfferItCannotDescribeHoldsTheBuyButtonAndSaysWhy)
{
    // A list the server sent with a food offer the store's table does not describe.
    std::vector<std::string> offers = sampleOffers();
    // Appended fifth, so it has index 4. It costs 20 diamonds against a purse of 500, which leaves
    // the missing description as the reason for the disabled button.
    offers.push_back(offer("8005", 22, 3, 1, 2, 20, 2, false));
    holdList(shopReply(kNow - 10, kNow + 3600, offers));
    CUserInfo::shared()->setAntsCurrency(500);
    CGuiStoreBuy* w = open({4});
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("8005", w->getOfferID());
    EXPECT_EQ(CUIWindow::str("StoreGoodsUnknown"), d.text(w, "Text_Item_Name"));
    EXPECT_EQ("", d.image(w, "Textrue_Item_Icon"));
    EXPECT_FALSE(d.enabled(w, "Button_Buy")) << "affordable, but nothing the player can see is sold";
    d.tap(w, "Button_Buy");
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(d.methods().empty());
    EXPECT_EQ(500, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
}

TEST_F(StoreBuyTest, APurchaseMarksTheOfferSoldAndStoresTheRecordsInOneGo)
{
    d.serverFixture("getShopInfo", shopReply(kNow - 10, kNow + 3600, sampleOffers()));
    // The main scene has to exist before the purchase, since the events sent to it are checked
    // below.
    d.manager()->FetchUIWnd(E_UIWND_MainScene_V2, true);
    CGuiStoreBuy* w = open({2});
    ASSERT_NE(nullptr, w);
    d.fire(w, "Button_Buy");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{"buyGoods"}, d.methods());
    EXPECT_NE(std::string::npos, d.requests()[0].paramText.find("\"TNShoppingStoreID\":\"8003\""));
    EXPECT_FALSE(d.isOpen(E_UIWND_StoreBuy));
    // A star marks a sold offer. 8002 had one from the start; only 8003 gains one here.
    EXPECT_EQ("8001,8002*,8003*,8004", heldIds());
    EXPECT_NE(std::string::npos, shopFile().find("\"TNShoppingStoreID\":\"8003\",\"GoodsType\":15,\"GoodsID\":201,"
                                                 "\"GoodsStar\":1,\"GoodsLevel\":3,\"Amount\":1,\"Price\":50,"
                                                 "\"PriceType\":2,\"IsBuy\":1"));
    EXPECT_EQ(35, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);  // the server's purse: 85 - 50
    EXPECT_EQ(1, CGuiStoreBuy::getUserDataGoodsAmount(15, 201));
    EXPECT_EQ((std::vector<int>{6, 7}), d.eventsTo(E_UIWND_MainScene_V2));
    CUIWindow* pStore = d.held(E_UIWND_Store);
    ASSERT_NE(nullptr, pStore);
    EXPECT_EQ(4, d.listItems(pStore, "List_Store"));

    // Buying it again is refused by the server: nothing changes and the window stays.
    CGuiStoreBuy* again = open({2});
    ASSERT_NE(nullptr, again);
    // The file already has 8003 as bought, so looking for IsBuy would prove nothing; comparing the
    // whole text shows that the refusal changed nothing.
    const std::string file = shopFile();
    d.fire(again, "Button_Buy");
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(d.isOpen(E_UIWND_StoreBuy));
    EXPECT_EQ(file, shopFile());
    EXPECT_EQ(35, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
}

TEST_F(StoreBuyTest, ReplyVariantsMarkSoldOnlyOnSuccessAndSkipRecordsWithoutKeys)
{
    // The sample purse is 85 diamonds and 15400 gold, so those numbers mean it was left alone. The
    // refused reply carries a purse of 1 to show that its info is ignored. In the last case the
    // record without TNStorageID and the bare 5 are skipped, and s9 is still stored.
    const struct
    {
        const char* name;
        const char* reply;
        int result;
        const char* held;
        int diamonds, gold;
        const char* storage;
    } cases[] = {
        // Sold without saying what: the offer is sold, nothing else is kept, the purchase succeeds.
        {"no info", R"({"code":1,"errMsg":""})", 1, "8001,8002*,8003*,8004", 85, 15400, ""},
        {"refused", R"({"code":3,"errMsg":"sold out","info":{"TNUser":{"AntsCurrency":1}}})", 0, "8001,8002*,8003,8004", 85,
         15400, ""},
        {"code as text", R"({"code":"1","info":{}})", 0, "8001,8002*,8003,8004", 85, 15400, ""},
        {"not json", "{code", 0, "8001,8002*,8003,8004", 85, 15400, ""},
        {"one purse member", R"({"code":1,"info":{"TNUser":{"GameCurrency":900}}})", 1, "8001,8002*,8003*,8004", 85, 900, ""},
        {"keyless storage", R"({"code":1,"info":{"TNStorage":[{"GoodsType":11,"GoodsID":1,"Amount":2},5,)"
                            R"({"TNStorageID":"s9","GoodsType":11,"GoodsID":1,"Amount":3}]}})",
         1, "8001,8002*,8003*,8004", 85, 15400, "s9|11|1|3|\n"},
    };
    for (const auto& c : cases) {
        // Each case needs its own driver and user: the 900 gold of one case would otherwise still
        // be there where the next expects 15400. The list is held again too, as a success marks
        // 8003 sold.
        WindowDriver local;
        local.player();
        holdList(shopReply(kNow - 10, kNow + 3600, sampleOffers()));
        auto* w = local.push<CGuiStoreBuy>(E_UIWND_StoreBuy, {2});
        ASSERT_NE(nullptr, w) << c.name;
        EXPECT_EQ(c.result, w->parseJsonData_StoreBuy(c.reply)) << c.name;
        EXPECT_EQ(c.held, heldIds()) << c.name;
        EXPECT_EQ(c.diamonds, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency) << c.name;
        EXPECT_EQ(c.gold, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency) << c.name;
        const std::string stored = rows(17);
        // A failed read counts as no rows, so a case that stores nothing passes with either
        // answer.
        EXPECT_EQ(c.storage, stored == "<fail>" ? "" : stored) << c.name;
    }
}

TEST_F(StoreBuyTest, TheReplyMarksTheOfferKeptAtOpeningEvenAfterTheListMoved)
{
    CGuiStoreBuy* w = open({2});
    ASSERT_NE(nullptr, w);
    // A new list arrives while the window is open: offer 8003 now stands first.
    holdList(shopReply(kNow - 10, kNow + 3600, {offer("8003", 15, 201, 3, 1, 50, 2, false), offer("8001", 11, 101, 1, 1, 100, 1, false)}));
    // The new list has only two offers, so the index 2 used at opening now points past its end.
    // The id kept at opening finds 8003 at index 0 and leaves 8001 unsold.
    EXPECT_EQ(1, w->parseJsonData_StoreBuy(R"({"code":1,"errMsg":"","info":{}})"));
    EXPECT_EQ("8003*,8001", heldIds());
}
