// What a paid window offers once the session's catch-up ends the hold, as one table over the
// windows that spend the player's currency: a purchase whose reply is lost on the way (the stand-in
// server's "drop" switch) holds the window's paid control; when the catch-up has read the server
// again, each window's own rule decides. A control the player can use is offered again; one the
// player can no longer pay for, by the server's figures, stays disabled, and so does an offer the
// lost purchase sold; one the window disabled during the hold (the player took the card back)
// stays disabled. And each window then shows the price its next tap is charged.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "CatchUp.h"
#include "PaidCases.h"
#include "Players.h"
#include "DataPool/ShopData/ShopData.h"
#include "Network/NetLocalPool.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/cc_params.h"
#include "window_test_env.h"

using namespace windowkit;
using namespace playertrips;

// Named: the folder's files are built as one unit.
namespace heldcontrols {

struct HeldCase
{
    const char* szName;
    const char* szMethod;
    E_UIWindowId eWindow;
    const char* szControl;
    // The player and what the window needs, with the figures of the variant.
    std::function<void(WindowDriver&, const PlayerFigures&)> setup;
    std::function<void(WindowDriver&)> open;
    std::function<void(WindowDriver&)> pay;
    // The price the window shows for its next tap, in the currency it charges; -1 when it offers
    // none.
    std::function<int(WindowDriver&)> price;
    Currency eCurrency;
    // The window closes on a failed reply; it is opened again after the catch-up.
    bool bCloses = false;
    // With the unaffordable figures the lost purchase used up what the window spends (its item):
    // the window closes once the catch-up has read the server again and is opened again.
    bool bClosesWhenUnaffordable = false;
    // The window counts today's purchases: the device's day must be the server's.
    bool bCountsToday = false;
    // The purchase sells what the window offers (a store offer): it is not offered again.
    bool bSellsOut = false;
    // Figures with which the lost purchase leaves the player unable to pay for the next one (by
    // the window's rule); none when the window leaves that to the server.
    std::function<PlayerFigures()> unaffordable = nullptr;
    // What the player does during the hold that makes the window disable its control.
    std::function<void(WindowDriver&)> disableWhileHeld = nullptr;
};

void wealthy(WindowDriver& d, const PlayerFigures& f) { wealthyPlayer(d, "", f); }

PlayerFigures figures(int nDiamonds, int nGold, int nMoveDuration = -1)
{
    PlayerFigures f;
    f.nDiamonds = nDiamonds;
    f.nGold = nGold;
    f.nMoveDuration = nMoveDuration;
    return f;
}

// Every card placed in the level-up window's slots taken back, one tap each, as a player would.
void takeCardsBack(WindowDriver& d)
{
    for (int nSlot = 0; nSlot < SC_Hero_Upgrade_Data::SlotCount; ++nSlot) {
        const std::string strButton = "Button_ExpCard" + std::to_string(nSlot + 1);
        for (int n = CGUIHeroUpgradeData::shared()->m_stUpgradeData.Slots[nSlot].Count; n > 0; --n)
            tapIfOpen(d, E_UIWND_HeroUpgrade, strButton.c_str());
    }
    EXPECT_EQ(0, CGUIHeroUpgradeData::shared()->getFillExpCardPosCount());
}

std::vector<HeldCase> heldCases()
{
    std::vector<HeldCase> cases;
    auto tap = [](E_UIWindowId eWindow, const char* szControl) {
        return [=](WindowDriver& d) { tapIfOpen(d, eWindow, szControl); };
    };
    auto tapAndConfirm = [](E_UIWindowId eWindow, const char* szControl) {
        return [=](WindowDriver& d) {
            tapIfOpen(d, eWindow, szControl);
            confirmPrompt(d);
        };
    };
    auto push = [](E_UIWindowId eWindow) { return [=](WindowDriver& d) { d.push(eWindow); }; };

    cases.push_back({"rename", "updateUserName", E_UIWND_SystemPlayerName, "Button_Confirm",
                     [](WindowDriver& d, const PlayerFigures& f) {
                         CGuiPlayerAllData::purgeShared();
                         wealthy(d, f);
                     },
                     openRename, confirmRename, confirmedNumber(E_UIWND_SystemPlayerName, "Button_Confirm"),
                     Currency::Diamonds});
    {
        // The sample ladders: the second purchase of the day costs more than the first.
        HeldCase c{"gold", "buyGameCurrency", E_UIWND_BuyGold, "Button_Use", wealthy,
                   push(E_UIWND_BuyGold), tap(E_UIWND_BuyGold, "Button_Use"),
                   shownNumber(E_UIWND_BuyGold, "Button_Use", "Text_DiamondNum"), Currency::Diamonds};
        c.bCountsToday = true;
        cases.push_back(c);
    }
    {
        HeldCase c{"stamina", "buyPhysical", E_UIWND_BuyPower, "Button_Confirm", wealthy, push(E_UIWND_BuyPower),
                   tap(E_UIWND_BuyPower, "Button_Confirm"),
                   [](WindowDriver& d) {
                       // "BuyPowerDes(price, stamina, bought today)"
                       std::vector<std::string> notes = d.notes(d.held(E_UIWND_BuyPower), "NotePad_Prompt");
                       return notes.empty() ? -1 : firstNumber(notes.back());
                   },
                   Currency::Diamonds};
        c.bCountsToday = true;
        cases.push_back(c);
    }
    {
        HeldCase c{"store buy", "buyGoods", E_UIWND_StoreBuy, "Button_Buy", wealthy, openStoreOffer,
                   tap(E_UIWND_StoreBuy, "Button_Buy"),
                   shownNumber(E_UIWND_StoreBuy, "Button_Buy", "Text_Currency_Amount"), Currency::Gold};
        c.bSellsOut = true;
        cases.push_back(c);
    }
    {
        HeldCase c{"store refresh", "refreshShop", E_UIWND_StoreRefreshSure, "Button_Sure", wealthy,
                   push(E_UIWND_StoreRefreshSure), tap(E_UIWND_StoreRefreshSure, "Button_Sure"),
                   shownNumber(E_UIWND_StoreRefreshSure, "Button_Sure", "Text_Diamond_N"), Currency::Diamonds};
        c.bCountsToday = true;
        // 50 diamonds pay for the first refresh (20), not the second (50).
        c.unaffordable = [] { return figures(50, 240000); };
        cases.push_back(c);
    }
    cases.push_back({"team slot", "createCardTeam", E_UIWND_TeamInstanceBuyTeam, "UIButton_Unlock", wealthy,
                     push(E_UIWND_TeamInstanceBuyTeam), tap(E_UIWND_TeamInstanceBuyTeam, "UIButton_Unlock"),
                     shownNumber(E_UIWND_TeamInstanceBuyTeam, "UIButton_Unlock", "UIText_Diamond_N"),
                     Currency::Diamonds});
    {
        // The sample player's move duration is the research's first level.
        HeldCase c{"research lab", "upgradeResearch", E_UIWND_StudySchool, "Button_StudyIteamI", wealthy,
                   push(E_UIWND_StudySchool), tap(E_UIWND_StudySchool, "Button_StudyIteamI"),
                   shownNumber(E_UIWND_StudySchool, "Button_StudyIteamI", "Text_Study_BtnPayI"), Currency::Gold};
        // One level below the highest (8 s of 9): the lost upgrade reached it.
        c.unaffordable = [] { return figures(2400, 240000, 8); };
        cases.push_back(c);
    }
    cases.push_back({"diamond draw", "userLottery", E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond",
                     [](WindowDriver& d, const PlayerFigures&) { drawsOnlyForDiamonds(d); },
                     [](WindowDriver& d) {
                         const std::string strInfo = d.send(CGuiLotteryEntryData::shared()->getPostData());
                         ASSERT_EQ(1, CGuiLotteryEntryData::shared()->parseJsonData((void*)strInfo.c_str()));
                         CGuiLotteryEntryData::shared()->setLotteryDialType(
                             CGuiLotteryEntryData::eLotteryDialType_Diamond);
                         d.push(E_UIWND_Lottery);
                     },
                     tap(E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond"),
                     shownNumber(E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond", "UIText_OneTime_Free_Or_Need_Diamond"),
                     Currency::Diamonds});
    cases.push_back({"hero skill level", "upgradeHeroSkill", E_UIWND_HeroSelected, "Button_SkillUp",
                     [](WindowDriver& d, const PlayerFigures& f) {
                         // Cards for two skill levels.
                         PlayerFigures g = f;
                         g.amounts = {{"TNUserSkillCards", "TNUserSkillCardsID", "501", 5}};
                         wealthy(d, g);
                     },
                     [](WindowDriver& d) { d.pushWindow(E_UIWND_HeroSelected, textParams("101")); },
                     tapAndConfirm(E_UIWND_HeroSelected, "Button_SkillUp"),
                     confirmedNumber(E_UIWND_HeroSelected, "Button_SkillUp"), Currency::Gold});
    // The level's row: its gold and symbols (the wealthy player's ten of each pay for two levels).
    cases.push_back({"equipment level", "upgradeEquip", E_UIWND_TeamEquipmentDetail, "Button_EquipUpgrade", wealthy,
                     [](WindowDriver& d) { openEquipment(d, "202"); },
                     tapAndConfirm(E_UIWND_TeamEquipmentDetail, "Button_EquipUpgrade"),
                     shownNumber(E_UIWND_TeamEquipmentDetail, "Button_EquipUpgrade", "Text_CostNum"), Currency::Gold});
    {
        HeldCase c{"equipment point reset", "distributionResetEquipPoint", E_UIWND_TeamEquipmentReset, "Button_Reset",
                   wealthy,
                   [](WindowDriver& d) {
                       openEquipment(d, "201");
                       tapIfOpen(d, E_UIWND_TeamEquipmentDetail, "Button_ResetRemainder");
                       d.step(1);
                   },
                   tap(E_UIWND_TeamEquipmentReset, "Button_Reset"),
                   shownNumber(E_UIWND_TeamEquipmentReset, "Button_Reset", "Text_CostDes"), Currency::Gold};
        c.bCloses = true;
        // The lost reset gave back every point: the next would give nothing back.
        c.bSellsOut = true;
        cases.push_back(c);
    }
    cases.push_back({"hero skill reset", "resetHeroSkill", E_UIWND_StorageResetHeroSkillConfirm, "Button_ChangeSkill",
                     wealthy,
                     [](WindowDriver& d) {
                         cc_params params = wndtest::params({0});
                         params.push_back(std::string("1506"));
                         params.push_back(std::string("105"));
                         d.pushWindow(E_UIWND_StorageResetHeroSkillConfirm, params);
                     },
                     tap(E_UIWND_StorageResetHeroSkillConfirm, "Button_ChangeSkill"),
                     shownNumber(E_UIWND_StorageResetHeroSkillConfirm, "Button_ChangeSkill", "Text_NeedGolden"),
                     Currency::Gold});
    // The lost reset used the last remould item.
    cases.back().unaffordable = [] {
        PlayerFigures f;
        f.amounts = {{"TNStorage", "TNStorageID", "1506", 1}};
        return f;
    };
    cases.back().bClosesWhenUnaffordable = true;
    {
        HeldCase c{"hero level", "upgradeHeroCard", E_UIWND_HeroUpgrade, "Button_Start_Upgrade", wealthy,
                   openHeroUpgrade, tap(E_UIWND_HeroUpgrade, "Button_Start_Upgrade"),
                   shownNumber(E_UIWND_HeroUpgrade, "Button_Start_Upgrade", "Text_Cost_GoldNum"), Currency::Gold};
        c.disableWhileHeld = takeCardsBack;
        cases.push_back(c);
    }
    {
        HeldCase c{"hero from pieces", "pieceMergeHeroCard", E_UIWND_StorageCompose, "Button_Compose",
                   [](WindowDriver& d, const PlayerFigures& f) {
                       // Pieces for two heroes.
                       PlayerFigures g = f;
                       g.amounts = {{"TNStorage", "TNStorageID", "1502", 60}};
                       wealthy(d, g);
                   },
                   [](WindowDriver& d) { openCompose(d, 1, "1502", 2, 7); },
                   tap(E_UIWND_StorageCompose, "Button_Compose"),
                   shownNumber(E_UIWND_StorageCompose, "Button_Compose", "Text_NeedGolden"), Currency::Gold};
        // 7,000 gold pays for one merge of 5,000.
        c.unaffordable = [] { return figures(2400, 7000); };
        cases.push_back(c);
    }
    {
        HeldCase c{"goods from pieces", "pieceMergeGoods", E_UIWND_StorageCompose, "Button_Compose",
                   [](WindowDriver& d, const PlayerFigures& f) {
                       // Remould pieces of goods 1101 for two items (ten and 500 gold each).
                       PlayerFigures g = f;
                       g.amounts = {{"TNStorage", "TNStorageID", "1507", 25}};
                       wealthy(d, g);
                   },
                   [](WindowDriver& d) { openCompose(d, 0, "1507", 12, 1101); },
                   tap(E_UIWND_StorageCompose, "Button_Compose"),
                   shownNumber(E_UIWND_StorageCompose, "Button_Compose", "Text_NeedGolden"), Currency::Gold};
        // 700 gold pays for one merge of 500.
        c.unaffordable = [] { return figures(2400, 700); };
        cases.push_back(c);
    }
    {
        // The sample ladder: the second replacement of the day costs 2,000 gold, the first 1,000.
        HeldCase c{"skill card replacement", "skillReplacement", E_UIWND_HeroSkillReplace, "Button_StartReplace",
                   wealthy, push(E_UIWND_HeroSkillReplace),
                   [](WindowDriver& d) {
                       chooseSkillCards(d);
                       tapIfOpen(d, E_UIWND_HeroSkillReplace, "Button_StartReplace");
                   },
                   shownNumber(E_UIWND_HeroSkillReplace, "Button_StartReplace", "Text_CostGold"), Currency::Gold};
        c.bCountsToday = true;
        cases.push_back(c);
    }
    return cases;
}

// The device's clock at the server's wall clock, as the record of the purchase just made writes
// it: the device then counts the server's purchases of today as today's.
void clockAtServerTime(WindowDriver& d)
{
    rapidjson::Document users;
    users.Parse(gameserver::GameServer::shared().users().c_str());
    ASSERT_TRUE(users.IsObject() && users.HasMember("users"));
    std::string strLatest;
    for (const rapidjson::Value& user : users["users"].GetArray()) {
        if (std::string(user["TNUserID"].GetString()) != kUserId) continue;
        for (const rapidjson::Value& record : user["UserData"]["TNUserOperationRec"].GetArray()) {
            const std::string strTime = record["OperationTime"].GetString();
            if (strTime > strLatest) strLatest = strTime;
        }
    }
    std::tm when = {};
    ASSERT_EQ(6, std::sscanf(strLatest.c_str(), "%d-%d-%d %d:%d:%d", &when.tm_year, &when.tm_mon, &when.tm_mday,
                             &when.tm_hour, &when.tm_min, &when.tm_sec))
        << strLatest;
    when.tm_year -= 1900;
    when.tm_mon -= 1;
    // The device reads stored times in its zone, UTC.
    d.setClock(static_cast<int64_t>(timegm(&when)));
}

bool offered(WindowDriver& d, const HeldCase& c)
{
    return d.isOpen(c.eWindow) && d.enabled(d.held(c.eWindow), c.szControl);
}

// The player confirms the network message a lost reply brings (the failed reply is delivered).
void confirmNetworkMessage(WindowDriver& d)
{
    ASSERT_TRUE(d.stepUntil([&]() { return d.isOpen(E_UIWND_DialogConfirm); }, "the network message"));
    d.tap(d.held(E_UIWND_DialogConfirm), "Button_Confirm");
    d.step(2);
}

// The purchase made with its reply lost: the server charged, the device is behind and the
// window's control held.
void loseThePurchase(WindowDriver& d, const HeldCase& c)
{
    ASSERT_TRUE(offered(d, c)) << "the paid control is offered at first";
    const std::pair<int, int> before = serverPurse(d);
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch(c.szMethod, "drop", 1));
    c.pay(d);
    confirmNetworkMessage(d);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(d.pump());
    ASSERT_EQ(1, requestsOf(d, c.szMethod));
    ASSERT_NE(before, serverPurse(d)) << "the server charged";
    ASSERT_TRUE(CReplyCatchUp::isBehind());
    if (d.isOpen(c.eWindow)) {
        EXPECT_FALSE(offered(d, c)) << "the control is held";
    }
    if (c.bCountsToday) clockAtServerTime(d);
}

enum class Variant
{
    Usable,
    Unaffordable,
    DisabledWhileHeld,
};

const char* variantName(Variant v)
{
    switch (v) {
    case Variant::Usable: return "usable";
    case Variant::Unaffordable: return "unaffordable";
    default: return "disabled while held";
    }
}

void runHeldCase(const HeldCase& c, Variant v)
{
    SCOPED_TRACE(std::string(c.szName) + ", " + variantName(v));
    WindowDriver d;
    c.setup(d, v == Variant::Unaffordable ? c.unaffordable() : PlayerFigures());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    c.open(d);
    d.step(2);
    ASSERT_TRUE(d.isOpen(c.eWindow));
    loseThePurchase(d, c);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    if (v == Variant::DisabledWhileHeld) {
        c.disableWhileHeld(d);
        d.step(1);
        EXPECT_FALSE(offered(d, c));
    }

    ASSERT_TRUE(catchUpInSession(d, 300)) << d.promptTexts();
    EXPECT_EQ(serverPurse(d), devicePurse());
    if (c.bCloses || (v == Variant::Unaffordable && c.bClosesWhenUnaffordable)) {
        ASSERT_TRUE(d.stepUntil([&]() { return !d.isOpen(c.eWindow); }, "the window closes"));
        d.manager()->clearAllUIWnd();
        d.step(1);
        c.open(d);
        d.step(2);
    }
    ASSERT_TRUE(d.isOpen(c.eWindow));
    if (v == Variant::Usable && !c.bSellsOut) {
        EXPECT_TRUE(offered(d, c)) << "the control the player can use is not offered again\n" << d.promptTexts();
    } else {
        EXPECT_FALSE(offered(d, c)) << "the window's rule disables the control, yet it is offered";
        // A tap on it sends nothing and says no hold.
        const std::size_t nPrompts = d.prompts().size();
        c.pay(d);
        EXPECT_TRUE(d.pump());
        EXPECT_EQ(1, requestsOf(d, c.szMethod));
        for (std::size_t i = nPrompts; i < d.prompts().size(); ++i)
            EXPECT_NE(CUIWindow::paidHoldText(), d.prompts()[i].text);
    }
}

// The window after a lost purchase and the session's catch-up, opened again when it closed.
void loseAndCatchUp(WindowDriver& d, const HeldCase& c)
{
    c.setup(d, PlayerFigures());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    c.open(d);
    d.step(2);
    ASSERT_TRUE(d.isOpen(c.eWindow));
    loseThePurchase(d, c);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(catchUpInSession(d, 300)) << d.promptTexts();
    if (c.bCloses) {
        d.manager()->clearAllUIWnd();
        d.step(1);
        c.open(d);
        d.step(2);
    }
    ASSERT_TRUE(d.isOpen(c.eWindow));
}

int spent(const std::pair<int, int>& before, const std::pair<int, int>& after, Currency eCurrency)
{
    return eCurrency == Currency::Diamonds ? before.first - after.first : before.second - after.second;
}

}  // namespace heldcontrols

TEST(HeldControls, WhenTheHoldEndsEachWindowAsksItsOwnRule)
{
    using namespace heldcontrols;
    for (const HeldCase& c : heldCases()) {
        runHeldCase(c, Variant::Usable);
        if (c.unaffordable) runHeldCase(c, Variant::Unaffordable);
        if (c.disableWhileHeld) runHeldCase(c, Variant::DisabledWhileHeld);
    }
    CGuiPlayerAllData::purgeShared();
    purgeLottery();
}

// Every paid window shows what its next tap charges once the catch-up has read the server again:
// the purchase whose reply was lost moved the day's count, the level or the stack on, and the
// window shows the price of the next one, which the server then charges (an offer the lost
// purchase sold is not offered).
TEST(HeldControls, AfterTheCatchUpEachWindowShowsWhatItsNextTapCharges)
{
    using namespace heldcontrols;
    for (const HeldCase& c : heldCases()) {
        SCOPED_TRACE(c.szName);
        WindowDriver d;
        loseAndCatchUp(d, c);
        if (::testing::Test::HasFatalFailure()) return;
        const int nShown = c.price(d);
        const std::pair<int, int> before = serverPurse(d);
        c.pay(d);
        EXPECT_TRUE(d.pump());
        d.step(2);
        const int nCharged = spent(before, serverPurse(d), c.eCurrency);
        if (nShown < 0) {
            EXPECT_TRUE(c.bSellsOut) << "the window offers no price";
            EXPECT_EQ(1, requestsOf(d, c.szMethod)) << "a tap on no offer was sent";
        } else {
            EXPECT_EQ(2, requestsOf(d, c.szMethod)) << d.promptTexts();
            EXPECT_EQ(nShown, nCharged) << "shown " << nShown << ", charged " << nCharged << "\n" << d.promptTexts();
        }
        EXPECT_EQ(serverPurse(d), devicePurse());
    }
    CGuiPlayerAllData::purgeShared();
    purgeLottery();
}

// The price check covers every row of the paid-request table whose window shows a price in the
// player's currency; a deposit shows the channel store's money price, which the server never takes.
TEST(HeldControls, ThePriceCheckCoversEveryPricedRowOfThePaidRequestTable)
{
    using namespace heldcontrols;
    std::vector<std::string> checked;
    for (const HeldCase& c : heldCases()) checked.push_back(c.szName);
    const std::vector<std::string> unpriced = {"deposit"};
    std::vector<std::string> expected;
    for (const std::string& strName : paidCaseNames())
        if (std::find(unpriced.begin(), unpriced.end(), strName) == unpriced.end()) expected.push_back(strName);
    std::sort(checked.begin(), checked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, checked);
}

// The store offer's shop list is no figure the catch-up brings: after a gold purchase whose reply
// was lost, the open store offer's buy button stays held once the catch-up has ended, and a tap
// says why and sends nothing, until the list is read again; then the offer, still for sale, is
// offered.
TEST(HeldControls, TheStoreOfferIsHeldUntilTheShopListIsReadAgain)
{
    using namespace heldcontrols;
    WindowDriver d;
    wealthyPlayer(d);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    openStoreOffer(d);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    d.step(2);
    CUIWindow* pOffer = d.held(E_UIWND_StoreBuy);
    ASSERT_TRUE(d.enabled(pOffer, "Button_Buy"));
    d.push(E_UIWND_BuyGold);
    d.step(2);
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("buyGameCurrency", "drop", 1));
    tapIfOpen(d, E_UIWND_BuyGold, "Button_Use");
    confirmNetworkMessage(d);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(d.pump());
    ASSERT_TRUE(CReplyCatchUp::isBehind());
    tapIfOpen(d, E_UIWND_BuyGold, "Button_Close");
    d.step(2);
    EXPECT_FALSE(d.enabled(pOffer, "Button_Buy"));

    const int nListReads = requestsOf(d, "getShopInfo");
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("getShopInfo", "delay", 1, 1500));
    ASSERT_TRUE(catchUpInSession(d, 300)) << d.promptTexts();
    EXPECT_FALSE(d.enabled(pOffer, "Button_Buy")) << "offered before the list is read";
    d.tap(pOffer, "Button_Buy");
    EXPECT_NE(std::string::npos, d.promptTexts().find(CUIWindow::paidHoldText())) << d.promptTexts();
    EXPECT_TRUE(d.pump());
    d.step(1);
    EXPECT_EQ(nListReads + 1, requestsOf(d, "getShopInfo"));
    EXPECT_EQ(0, requestsOf(d, "buyGoods"));
    EXPECT_TRUE(d.enabled(pOffer, "Button_Buy")) << "the offer still for sale";
}
