// The store: validity of the held list, the grid, the refresh hour and count-down, the refresh
// button's timing and rule, and the paid refresh against the stand-in server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/Store/GuiStore.h"
#include "UIWindow/Store/GuiStoreBuy.h"
#include "UIWindow/Store/GuiStoreRefreshSure.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "network/HttpClient.h"
#include "store_test_env.h"

using namespace storetest;
using windowkit::WindowDriver;

namespace {

KelvoUI::CUIInterface* item(CUIWindow* w, int nIndex)
{
    auto* pList = w->getUINodeAs<KelvoUI::CUINode_List>("List_Store");
    return pList ? pList->getItemByIndex(nIndex) : nullptr;
}

std::string itemText(CUIWindow* w, int nIndex, const char* szName)
{
    KelvoUI::CUIInterface* pItem = item(w, nIndex);
    KelvoUI::CUINode* pNode = pItem ? pItem->getUINodeByName(szName) : nullptr;
    auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(pNode);
    return pText ? (pText->getText() ? pText->getText() : "") : "<none>";
}

std::string itemImage(CUIWindow* w, int nIndex, const char* szName)
{
    KelvoUI::CUIInterface* pItem = item(w, nIndex);
    KelvoUI::CUINode* pNode = pItem ? pItem->getUINodeByName(szName) : nullptr;
    auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(pNode);
    return pTexture ? pTexture->getImageName() : "<none>";
}

// Offers priced 10 upward, paid in gold and diamonds by turns.
std::vector<std::string> numberedOffers(int nCount)
{
    std::vector<std::string> offers;
    for (int i = 0; i < nCount; ++i)
        offers.push_back(offer(("o" + std::to_string(i)).c_str(), 11, 101, 1, 1, 10 + i, 1 + i % 2, false));
    return offers;
}

// Steps until the grid holds every numbered offer, each showing its own price and currency.
void expectNumberedOffersBuilt(WindowDriver& d, CGuiStore* w, int nOffers)
{
    for (int f = 0; f < 4 * nOffers && d.listItems(w, "List_Store") < nOffers; ++f) d.step(1);
    ASSERT_EQ(nOffers, d.listItems(w, "List_Store"));
    for (int i = 0; i < nOffers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::to_string(10 + i), itemText(w, i, "Text_currency_number"));
        EXPECT_EQ(i % 2 ? "gem_log.png" : "gold.png", itemImage(w, i, "Textrue_currency"));
    }
}

// Presses item nIndex's buy button where it is drawn: the buy window opens with that offer.
void expectBuyOpensOffer(WindowDriver& d, CGuiStore* w, int nIndex)
{
    wndtest::pressItem(item(w, nIndex), "Button_Buy");
    d.step(2);
    ASSERT_TRUE(d.isOpen(E_UIWND_StoreBuy));
    auto* pBuy = dynamic_cast<CGuiStoreBuy*>(d.held(E_UIWND_StoreBuy));
    ASSERT_NE(nullptr, pBuy);
    EXPECT_EQ(nIndex, pBuy->getOfferIndex());
}

class StoreWindowTest : public StoreTest
{
};

}  // namespace

TEST_F(StoreWindowTest, TheListIsValidOnlyStrictlyInsideItsWindow)
{
    const struct
    {
        const char* name;
        long long start, end;
        int valid;
    } cases[] = {{"never read", -1, -1, 0},       {"starts now", kNow, kNow + 100, 0},
                 {"ends now", kNow - 100, kNow, 0}, {"now inside", kNow - 1, kNow + 1, 1},
                 {"ended", kNow - 100, kNow - 1, 0}};
    for (const auto& c : cases) {
        CShopData::shared()->VaidateStartTime = static_cast<int>(c.start);
        CShopData::shared()->VaidateEndTime = static_cast<int>(c.end);
        EXPECT_EQ(c.valid, CGUIStoreData::shared()->decideToEnterStore()) << c.name;
    }
}

TEST_F(StoreWindowTest, AStaleListIsFetchedOnceAndEachOfferBecomesAnItem)
{
    d.serverFixture("getShopInfo", shopReply(kNow - 10, kNow + 3600, sampleOffers()));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{"getShopInfo"}, d.methods());
    // A reply's items are built over the frames after it.
    for (int f = 0; f < 8 && d.listItems(w, "List_Store") < 4; ++f) d.step(1);
    EXPECT_EQ(4, d.listItems(w, "List_Store"));
    EXPECT_EQ("21:00", d.text(w, "UIText_Refresh_Times"));
    EXPECT_EQ("01:00:00", d.text(w, "Text_Refresh_Countdown"));

    // Opening again with the list now valid asks nothing.
    d.fire(w, "UIButton_Close");
    d.step(2);
    ASSERT_NE(nullptr, d.push<CGuiStore>(E_UIWND_Store));
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(1u, d.methods().size());
}

TEST_F(StoreWindowTest, AnEmptyListGivesAnEmptyGridWithTheHourAndARunningCountDown)
{
    d.serverFixture("getShopInfo", shopReply(kNow - 10, kNow + 65, {}));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(0, d.listItems(w, "List_Store"));
    EXPECT_EQ("21:00", d.text(w, "UIText_Refresh_Times"));
    EXPECT_EQ("00:01:05", d.text(w, "Text_Refresh_Countdown"));
    d.setClock(kNow + 1);
    d.step(62);
    EXPECT_EQ("00:01:04", d.text(w, "Text_Refresh_Countdown"));
}

TEST_F(StoreWindowTest, GridItemsShowNameAmountSoldMaskCurrencyAndFrame)
{
    holdList(shopReply(kNow - 10, kNow + 3600, sampleOffers()));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(d.methods().empty());
    ASSERT_EQ(4, d.listItems(w, "List_Store"));
    const struct
    {
        const char *name, *mask, *currency, *price;
    } expected[] = {{"Stamina Potion", "", "gold.png", "100"},
                    {"Hero Shard X2", "Sell_Mask.png", "gem_log.png", "20"},
                    {"Iron Sword", "", "gem_log.png", "50"},
                    {"Ember Knight", "", "gold.png", "500"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].name, itemText(w, i, "Text_Item_Name")) << i;
        EXPECT_EQ(expected[i].mask, itemImage(w, i, "Textrue_Mask")) << i;
        EXPECT_EQ(expected[i].currency, itemImage(w, i, "Textrue_currency")) << i;
        EXPECT_EQ(expected[i].price, itemText(w, i, "Text_currency_number")) << i;
    }
    EXPECT_EQ(CTNConstData::getCardFrame_Equip(SL_Star3), itemImage(w, 2, "Textrue_frame"));
    EXPECT_EQ(CTNConstData::getCardFrame_SmallHero(SL_Star2), itemImage(w, 3, "Textrue_frame"));
    EXPECT_EQ("pieceicon.png", itemImage(w, 1, "Texture_Icon"));

    // A sold offer opens nothing; an unsold one opens the buy window with its index.
    w->onBtnClick_ButtonItemSelect(1);
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_StoreBuy));
    w->onBtnClick_ButtonItemSelect(7);
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_StoreBuy));
    w->onBtnClick_ButtonItemSelect(2);
    d.step(2);
    EXPECT_TRUE(d.isOpen(E_UIWND_StoreBuy));
}

TEST_F(StoreWindowTest, AnOfferTheStoreCannotDescribeSaysSoAndOpensNothing)
{
    // A food (its table is not the store's) and goods the tables lack, among describable offers.
    std::vector<std::string> offers = sampleOffers();
    offers.push_back(offer("8005", 22, 3, 1, 2, 120, 2, false));
    offers.push_back(offer("8006", 11, 999, 1, 1, 80, 2, false));
    holdList(shopReply(kNow - 10, kNow + 3600, offers));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_NE(nullptr, w);
    for (int f = 0; f < 12 && d.listItems(w, "List_Store") < 6; ++f) d.step(1);
    ASSERT_EQ(6, d.listItems(w, "List_Store"));
    for (int i : {4, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CUIWindow::str("StoreGoodsUnknown"), itemText(w, i, "Text_Item_Name"));
        EXPECT_EQ("", itemImage(w, i, "Texture_Icon"));
        EXPECT_FALSE(wndtest::itemEnabled(item(w, i), "Button_Buy"));
        wndtest::pressItem(item(w, i), "Button_Buy");
        d.step(2);
        EXPECT_FALSE(d.isOpen(E_UIWND_StoreBuy)) << "no price is asked for goods the player cannot see";
    }
    // The offers it can describe stay for sale beside them.
    EXPECT_TRUE(wndtest::itemEnabled(item(w, 0), "Button_Buy"));
    expectBuyOpensOffer(d, w, 0);
}

TEST_F(StoreWindowTest, TheFrameFollowsTheGoodsTypeAndStarLevel)
{
    const struct
    {
        int type, level;
        std::string frame;
    } cases[] = {{15, 3, CTNConstData::getCardFrame_Equip(SL_Star3)},
                 {15, 8, ""},
                 {15, -1, ""},
                 {1, 7, CTNConstData::getCardFrame_SmallHero(SL_Star7)},
                 {1, 8, ""},
                 {12, 0, CTNConstData::getCardFrame_Piece()},
                 {13, 0, CTNConstData::getCardFrame_Goods()},
                 {3, 0, CTNConstData::getCardFrame_Exp()},
                 {4, 0, CTNConstData::getCardFrame_Skill()},
                 {18, 0, "littlecard_frame_symbol.png"},
                 {21, 0, ""}};
    for (const auto& c : cases) EXPECT_EQ(c.frame, CGuiStore::GetIconFrameNameStr(c.type, c.level)) << c.type << "/" << c.level;
}

TEST_F(StoreWindowTest, ALongNameWithItsAmountEndsAtTheBufferOnAWholeCharacter)
{
    // 66 three-byte characters plus two: 200 bytes.
    std::string strName;
    for (int i = 0; i < 66; ++i) strName += "\xe5\x95\x86";
    strName += "ab";
    d.definitions("GoodsDefinition",
                  "[{\"GoodsID\":101,\"GoodsName\":\"" + strName + "\",\"GoodsIcon\":\"register_gold.png\"}]");
    holdList(shopReply(kNow - 10, kNow + 3600, {offer("8001", 11, 101, 1, 5, 100, 1, false)}));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_NE(nullptr, w);
    const std::string shown = itemText(w, 0, "Text_Item_Name");
    EXPECT_EQ(strName.substr(0, 51), shown);  // 17 whole characters fit 51 bytes and the zero
}

TEST_F(StoreWindowTest, TheRefreshButtonIsDisabledOnlyInTheLastFiveMinutes)
{
    const struct
    {
        long long left;
        bool enabled;
    } cases[] = {{299, false}, {1, false}, {300, true}, {0, true}, {-20, true}, {100000, true}};
    for (const auto& c : cases) EXPECT_EQ(c.enabled, CGuiStore::isRefreshEnabled(kNow + c.left, kNow)) << c.left;
    // Far apart ends do not wrap around in the test.
    EXPECT_TRUE(CGuiStore::isRefreshEnabled(-2147483647LL - 1, 2147483647LL));

    holdList(shopReply(kNow - 10, kNow + 301, {}));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    d.step(1);
    EXPECT_TRUE(d.enabled(w, "Button_Refresh"));
    d.setClock(kNow + 2);
    d.step(1);
    EXPECT_FALSE(d.enabled(w, "Button_Refresh"));
    d.setClock(kNow + 301);
    d.step(1);
    EXPECT_TRUE(d.enabled(w, "Button_Refresh"));
}

TEST_F(StoreWindowTest, TheEndOfTheCountDownFetchesOneNewListAndRebuildsTheGrid)
{
    holdList(shopReply(kNow - 10, kNow + 2, sampleOffers()));
    d.serverFixture("getShopInfo", shopReply(kNow, kNow + 3600, {offer("9001", 11, 101, 1, 1, 10, 1, false)}));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_EQ(4, d.listItems(w, "List_Store"));
    for (int i = 0; i < 4 * 61; ++i) {
        if (i % 61 == 0) d.setClock(kNow + i / 61);
        d.step(1);
    }
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{"getShopInfo"}, d.methods());
    EXPECT_EQ(1, d.listItems(w, "List_Store"));
    EXPECT_EQ("9001", heldIds());
}

TEST_F(StoreWindowTest, ClosingTheStoreStopsItsCountDownAndDropsItsReply)
{
    holdList(shopReply(kNow - 10, kNow + 1, sampleOffers()));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_NE(nullptr, w);
    w->updateStoreGoodsFromServer();
    d.fire(w, "UIButton_Close");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_Store));
    ASSERT_TRUE(d.pump());
    d.step(200);
    ASSERT_TRUE(d.pump());  // whatever the count-down sent has reached the server
    EXPECT_EQ(1u, d.methods().size());  // the closed store's count-down asks nothing more
}

TEST_F(StoreWindowTest, TheRefreshRuleOpensTheConfirmationOrTheUsedUpPrompt)
{
    holdList(shopReply(kNow - 10, kNow + 3600, sampleOffers()));
    limits(3, 5);
    usedToday(14, 3);
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    d.fire(w, "Button_Refresh");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_Store));
    EXPECT_FALSE(d.isOpen(E_UIWND_StoreRefreshSure));
    ASSERT_TRUE(d.isOpen(E_UIWND_PrivilegeUseUp));
    std::vector<cc_params>& opened = d.openedWith(E_UIWND_PrivilegeUseUp);
    ASSERT_EQ(1u, opened.size());
    ASSERT_EQ(1u, opened.back().size());
    const char* szText = opened.back().get_param(1)->getString();
    EXPECT_STREQ("RefreshStoreUseUpDes(3)", szText ? szText : "");
    EXPECT_EQ(std::vector<std::string>{"RefreshStoreUseUpDes(3)"},
              d.notes(d.held(E_UIWND_PrivilegeUseUp), "NotePad_Privilege_UseUp"));
}

TEST_F(StoreWindowTest, TheConfirmationShowsTheCountAndTheNextPrice)
{
    holdList(shopReply(kNow - 10, kNow + 3600, sampleOffers()));
    limits(5, 5);
    usedToday(14, 2);
    d.definitions("TNPriceDefinition", R"([{"UIType":14,"CurrencyType":2,"UnitPrice":60,"PurchaseTimes":3,"Effect":1},)"
                                       R"({"UIType":14,"CurrencyType":2,"UnitPrice":90,"PurchaseTimes":4,"Effect":1}])");
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    d.fire(w, "Button_Refresh");
    d.step(2);
    auto* pSure = dynamic_cast<CGuiStoreRefreshSure*>(d.held(E_UIWND_StoreRefreshSure));
    ASSERT_TRUE(pSure && d.isOpen(E_UIWND_StoreRefreshSure));
    EXPECT_EQ("2/5", d.text(pSure, "Text_Have_Refresh_N"));
    EXPECT_EQ("60", d.text(pSure, "Text_Diamond_N"));
    EXPECT_TRUE(d.enabled(pSure, "Button_Sure"));  // 85 diamonds

    CUserInfo::shared()->setAntsCurrency(59);
    pSure->onInit(nullptr);
    EXPECT_FALSE(d.enabled(pSure, "Button_Sure"));

    // A count beyond the ladder leaves the layout's price and button.
    usedToday(14, 4);
    d.fire(pSure, "Button_Back");
    d.step(2);
    auto* pFresh = d.push<CGuiStoreRefreshSure>(E_UIWND_StoreRefreshSure);
    ASSERT_NE(nullptr, pFresh);
    EXPECT_EQ("4/5", d.text(pFresh, "Text_Have_Refresh_N"));
    EXPECT_EQ("--", d.text(pFresh, "Text_Diamond_N"));
    EXPECT_TRUE(d.enabled(pFresh, "Button_Sure"));

    // With the limit reached it closes itself at once.
    usedToday(14, 5);
    d.fire(pFresh, "Button_Back");
    d.step(2);
    d.push(E_UIWND_StoreRefreshSure);
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_StoreRefreshSure));
}

TEST_F(StoreWindowTest, APaidRefreshReplacesTheListFileDiamondsAndRecord)
{
    holdList(shopReply(kNow - 10, kNow + 3600, sampleOffers()));
    limits(3, 5);
    const std::string reply = shopReply(
        kNow - 1, kNow + 7200, {offer("9001", 11, 101, 1, 1, 10, 1, false), offer("9002", 11, 101, 1, 3, 30, 2, false)},
        R"("AntsCurrency":65,"TNUserOperationRec":[{"TNUserOperationRecID":"op14","OperationType":14,)"
        R"("OperationTime":"2025-12-31 20:00:00","Amount":1}],)");
    d.serverFixture("refreshShop", reply);
    d.manager()->FetchUIWnd(E_UIWND_MainScene_V2, true);
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    d.fire(w, "Button_Refresh");
    d.step(2);
    CUIWindow* pSure = d.held(E_UIWND_StoreRefreshSure);
    ASSERT_TRUE(pSure && d.isOpen(E_UIWND_StoreRefreshSure));
    d.fire(pSure, "Button_Sure");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{"refreshShop"}, d.methods());
    EXPECT_EQ("9001,9002", heldIds());
    EXPECT_NE(std::string::npos, shopFile().find("\"9002\"")) << shopFile();
    EXPECT_EQ(std::string::npos, shopFile().find("\"8001\""));
    EXPECT_EQ(65, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ("op14|14|2025-12-31 20:00:00|1|\n", rows(13));
    EXPECT_EQ((std::vector<int>{3, 6, 7}), d.eventsTo(E_UIWND_MainScene_V2));
    ASSERT_EQ(1u, d.prompts().size());
    EXPECT_EQ("RefreshSucess", d.prompts()[0].text);
    EXPECT_FALSE(d.isOpen(E_UIWND_StoreRefreshSure));
    EXPECT_EQ(2, d.listItems(w, "List_Store"));
}

TEST_F(StoreWindowTest, TheRefreshReplyReaderKeepsWhatTheReplyLeavesOut)
{
    const std::string rec = R"({"TNUserOperationRecID":"op14","OperationType":14,"OperationTime":"t","Amount":2})";
    const struct
    {
        const char* name;
        std::string extra;
        int code, result, diamonds;
        const char* rows;
    } cases[] = {
        {"complete", "\"AntsCurrency\":40,\"TNUserOperationRec\":[" + rec + "],", 1, 1, 40, "op14|14|t|2|\n"},
        {"no diamonds", "\"TNUserOperationRec\":[" + rec + "],", 1, 1, 85, "op14|14|t|2|\n"},
        // Diamonds sent as their text are the number; a purse member that is no number refuses
        // the reply whole.
        {"diamonds as text", "\"AntsCurrency\":\"40\",", 1, 1, 40, ""},
        {"diamonds as a word", "\"AntsCurrency\":\"forty\",", 1, 0, 85, ""},
        {"no records", "\"AntsCurrency\":40,", 1, 1, 40, ""},
        {"empty records", "\"AntsCurrency\":40,\"TNUserOperationRec\":[],", 1, 1, 40, ""},
        {"first not an object", "\"AntsCurrency\":40,\"TNUserOperationRec\":[5," + rec + "],", 1, 1, 40, ""},
        {"two records", "\"TNUserOperationRec\":[" + rec + R"(,{"TNUserOperationRecID":"op99","OperationType":14}],)", 1, 1, 85,
         "op14|14|t|2|\n"},
        {"refused", "\"AntsCurrency\":40,", 2, 0, 85, ""},
    };
    for (const auto& c : cases) {
        WindowDriver local;
        local.player();
        std::string reply = shopReply(kNow, kNow + 10, {offer("1", 11, 1, 1, 1, 1, 1, false)}, c.extra);
        if (c.code != 1) reply.replace(reply.find("\"code\":1"), 8, "\"code\":" + std::to_string(c.code));
        EXPECT_EQ(c.result, CGUIStoreData::shared()->parseJsonData(&reply[0])) << c.name;
        EXPECT_EQ(c.diamonds, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency) << c.name;
        const std::string stored = rows(13);
        EXPECT_EQ(c.rows, stored == "<fail>" ? "" : stored) << c.name;
    }
}

// A grid longer than its view opens with the offers in view and builds the rest as frames pass;
// each item shows its offer as the held list stands when the item is built, and answers taps.
TEST_F(StoreWindowTest, ALongGridBuildsItsItemsAsFramesPass)
{
    const int kOffers = 24;
    const std::vector<std::string> offers = numberedOffers(kOffers);
    holdList(shopReply(kNow - 10, kNow + 3600, offers));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_NE(nullptr, w);
    const int nOpened = d.listItems(w, "List_Store");
    EXPECT_GT(nOpened, 0);
    ASSERT_LT(nOpened, kOffers - 1);
    // Bought (as a buy reply leaves the held list) before its item is built: the item shows it sold.
    CShopData::shared()->m_vecTNShoppingStore[kOffers - 1]->IsBuy = 1;
    ASSERT_NO_FATAL_FAILURE(expectNumberedOffersBuilt(d, w, kOffers));
    for (int i = 0; i < kOffers; ++i)
        EXPECT_EQ(i == kOffers - 1 ? "Sell_Mask.png" : "", itemImage(w, i, "Textrue_Mask")) << i;
    // An item built frames after the opening opens the buy window with its own offer.
    ASSERT_NO_FATAL_FAILURE(expectBuyOpensOffer(d, w, kOffers - 2));
}

// A fetched list's items, those in view included, are built from the frame after the reply's
// on, a few a frame; the reply's own frame shows the hour and the count-down. Each item then
// shows its own offer and opens the buy window with it when pressed where it is drawn.
TEST_F(StoreWindowTest, AFetchedGridBuildsEveryItemAfterTheReplyAndEachAnswersTaps)
{
    const int kOffers = 24;
    const std::vector<std::string> offers = numberedOffers(kOffers);
    d.serverFixture("getShopInfo", shopReply(kNow - 10, kNow + 3600, offers));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_NE(nullptr, w);
    // Frame by frame until the one the reply lands in.
    ASSERT_TRUE(d.stepUntil([]() { return CHttpEngine::getRequestsInFlight() == 0; }, "the shop's reply"));
    // The reply's frame starts the rebuild: its log line, the hour and the count-down.
    EXPECT_EQ(1, d.logLines("CGuiStore: GetStoreItemAndInit"));
    EXPECT_EQ(0, d.listItems(w, "List_Store"));
    EXPECT_EQ("21:00", d.text(w, "UIText_Refresh_Times"));
    EXPECT_EQ("01:00:00", d.text(w, "Text_Refresh_Countdown"));
    d.step(1);
    const int nNext = d.listItems(w, "List_Store");
    EXPECT_GE(nNext, 1);
    EXPECT_LT(nNext, kOffers);
    ASSERT_NO_FATAL_FAILURE(expectNumberedOffersBuilt(d, w, kOffers));
    ASSERT_NO_FATAL_FAILURE(expectBuyOpensOffer(d, w, 1));
}

// Items still queued when the held list is replaced by a shorter one read the new list: those
// past its end offer nothing until the grid is rebuilt. A longer list later takes their pages
// again, and every offer of it can be bought.
TEST_F(StoreWindowTest, QueuedItemsPastAShorterHeldListOfferNothing)
{
    std::vector<std::string> offers;
    for (int i = 0; i < 24; ++i) offers.push_back(offer(("o" + std::to_string(i)).c_str(), 11, 101, 1, 1, 10 + i, 1, false));
    holdList(shopReply(kNow - 10, kNow + 3600, offers));
    CGuiStore* w = d.push<CGuiStore>(E_UIWND_Store);
    ASSERT_NE(nullptr, w);
    const int nOpened = d.listItems(w, "List_Store");
    ASSERT_GT(nOpened, 4);
    holdList(shopReply(kNow - 10, kNow + 3600, sampleOffers()));
    for (int f = 0; f < 100 && d.listItems(w, "List_Store") < 24; ++f) d.step(1);
    ASSERT_EQ(24, d.listItems(w, "List_Store"));
    EXPECT_EQ("10", itemText(w, 0, "Text_currency_number"));
    EXPECT_FALSE(wndtest::itemEnabled(item(w, 23), "Button_Buy"));
    EXPECT_EQ("", itemImage(w, 23, "Textrue_Mask"));
    w->onInit(nullptr);
    EXPECT_EQ(4, d.listItems(w, "List_Store"));

    holdList(shopReply(kNow - 10, kNow + 3600, offers));
    w->onInit(nullptr);
    for (int f = 0; f < 100 && d.listItems(w, "List_Store") < 24; ++f) d.step(1);
    ASSERT_EQ(24, d.listItems(w, "List_Store"));
    EXPECT_EQ("33", itemText(w, 23, "Text_currency_number"));
    EXPECT_TRUE(wndtest::itemEnabled(item(w, 23), "Button_Buy"));
    ASSERT_NO_FATAL_FAILURE(expectBuyOpensOffer(d, w, 23));
}
