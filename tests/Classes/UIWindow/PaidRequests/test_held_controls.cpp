// What a paid window offers once the session's catch-up ends the hold, as one table over the
// windows that spend the player's currency: a purchase whose reply is lost on the way (the stand-in
// server's "drop" switch) holds the window's paid control; when the catch-up has read the server
// again, each window's own rule decides. A control the player can use is offered again; one the
// player can no longer pay for, by the server's figures, stays disabled; one the window disabled
// during the hold (the player took the cards back) stays disabled.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "CatchUp.h"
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

// The second refresh of the day costs more than the first.
const char* const kRefreshLadder = R"([{"UIType":14,"CurrencyType":2,"UnitPrice":20,"PurchaseTimes":1,"Effect":1,)"
                                   R"("Description":"refresh"},{"UIType":14,"CurrencyType":2,"UnitPrice":100,)"
                                   R"("PurchaseTimes":2,"Effect":1,"Description":"refresh"}])";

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
    // The window closes on a failed reply; it is opened again after the catch-up.
    bool bCloses = false;
    // The window counts today's purchases: the device's day must be the server's.
    bool bCountsToday = false;
    // Figures with which the lost purchase leaves the player unable to pay for the next one (by
    // the window's rule); none when the window leaves that to the server.
    std::function<PlayerFigures()> unaffordable = nullptr;
    // What the player does during the hold that makes the window disable its control.
    std::function<void(WindowDriver&)> disableWhileHeld = nullptr;
    // What the player does after the catch-up before the control can be used.
    std::function<void(WindowDriver&)> ready = nullptr;
};

void wealthy(WindowDriver& d, const PlayerFigures& figures) { wealthyPlayer(d, "", figures); }

void openStoreOffer(WindowDriver& d)
{
    // The list the store holds, as the server sends it; the third offer (3,000 gold) is for sale.
    const std::string strList = d.send(CShopData::shared()->getPostData());
    CNetLocalPool pool;
    ASSERT_TRUE(CShopData::shared()->parseJsonData((void*)strList.c_str())) << strList.substr(0, 200);
    d.push(E_UIWND_StoreBuy, {2});
}

void openHeroUpgrade(WindowDriver& d)
{
    d.pushWindow(E_UIWND_HeroSelected, textParams("106"));
    tapIfOpen(d, E_UIWND_HeroSelected, "Button_Upgrade");
    d.step(1);
    tapIfOpen(d, E_UIWND_HeroUpgrade, "Button_Auto_Add");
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

PlayerFigures figures(int nDiamonds, int nGold, int nMoveDuration = -1)
{
    PlayerFigures f;
    f.nDiamonds = nDiamonds;
    f.nGold = nGold;
    f.nMoveDuration = nMoveDuration;
    return f;
}

std::vector<HeldCase> heldCases()
{
    return {
        {"rename", "updateUserName", E_UIWND_SystemPlayerName, "Button_Confirm",
         [](WindowDriver& d, const PlayerFigures& f) {
             CGuiPlayerAllData::purgeShared();
             wealthy(d, f);
         },
         openRename, confirmRename},
        {"gold", "buyGameCurrency", E_UIWND_BuyGold, "Button_Use", wealthy,
         [](WindowDriver& d) { d.push(E_UIWND_BuyGold); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_BuyGold, "Button_Use"); }},
        {"stamina", "buyPhysical", E_UIWND_BuyPower, "Button_Confirm", wealthy,
         [](WindowDriver& d) { d.push(E_UIWND_BuyPower); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_BuyPower, "Button_Confirm"); }},
        {"store buy", "buyGoods", E_UIWND_StoreBuy, "Button_Buy", wealthy, openStoreOffer,
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StoreBuy, "Button_Buy"); }, false, false,
         // 4,000 gold pays for one offer of 3,000.
         [] { return figures(2400, 4000); }},
        {"store refresh", "refreshShop", E_UIWND_StoreRefreshSure, "Button_Sure",
         [](WindowDriver& d, const PlayerFigures& f) { wealthyPlayer(d, kRefreshLadder, f); },
         [](WindowDriver& d) { d.push(E_UIWND_StoreRefreshSure); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StoreRefreshSure, "Button_Sure"); }, false, true,
         // 50 diamonds pay for the first refresh (20), not the second (100).
         [] { return figures(50, 240000); }},
        {"team slot", "createCardTeam", E_UIWND_TeamInstanceBuyTeam, "UIButton_Unlock", wealthy,
         [](WindowDriver& d) { d.push(E_UIWND_TeamInstanceBuyTeam); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_TeamInstanceBuyTeam, "UIButton_Unlock"); }},
        {"research lab", "upgradeResearch", E_UIWND_StudySchool, "Button_StudyIteamI", wealthy,
         [](WindowDriver& d) { d.push(E_UIWND_StudySchool); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StudySchool, "Button_StudyIteamI"); }, false, false,
         // One level below the highest: the lost upgrade reached it.
         [] { return figures(2400, 240000, 75); }},
        {"diamond draw", "userLottery", E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond",
         [](WindowDriver& d, const PlayerFigures&) { drawsOnlyForDiamonds(d); },
         [](WindowDriver& d) {
             const std::string strInfo = d.send(CGuiLotteryEntryData::shared()->getPostData());
             ASSERT_EQ(1, CGuiLotteryEntryData::shared()->parseJsonData((void*)strInfo.c_str()));
             CGuiLotteryEntryData::shared()->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Diamond);
             d.push(E_UIWND_Lottery);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond"); }},
        {"hero skill level", "upgradeHeroSkill", E_UIWND_HeroSelected, "Button_SkillUp", wealthy,
         [](WindowDriver& d) { d.pushWindow(E_UIWND_HeroSelected, textParams("101")); },
         [](WindowDriver& d) {
             tapIfOpen(d, E_UIWND_HeroSelected, "Button_SkillUp");
             confirmPrompt(d);
         }},
        {"equipment level", "upgradeEquip", E_UIWND_TeamEquipmentDetail, "Button_EquipUpgrade", wealthy,
         [](WindowDriver& d) { openEquipment(d, "202"); },
         [](WindowDriver& d) {
             tapIfOpen(d, E_UIWND_TeamEquipmentDetail, "Button_EquipUpgrade");
             confirmPrompt(d);
         }},
        {"equipment point reset", "distributionResetEquipPoint", E_UIWND_TeamEquipmentReset, "Button_Reset", wealthy,
         [](WindowDriver& d) {
             openEquipment(d, "201");
             tapIfOpen(d, E_UIWND_TeamEquipmentDetail, "Button_ResetRemainder");
             d.step(1);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_TeamEquipmentReset, "Button_Reset"); }, true},
        {"hero skill reset", "resetHeroSkill", E_UIWND_StorageResetHeroSkillConfirm, "Button_ChangeSkill", wealthy,
         [](WindowDriver& d) {
             cc_params params = wndtest::params({0});
             params.push_back(std::string("1506"));
             params.push_back(std::string("105"));
             d.pushWindow(E_UIWND_StorageResetHeroSkillConfirm, params);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StorageResetHeroSkillConfirm, "Button_ChangeSkill"); }},
        {"hero level", "upgradeHeroCard", E_UIWND_HeroUpgrade, "Button_Start_Upgrade", wealthy, openHeroUpgrade,
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_HeroUpgrade, "Button_Start_Upgrade"); }, false, false, nullptr,
         takeCardsBack,
         // The cards placed before went with the lost level-up: the player places them anew.
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_HeroUpgrade, "Button_Auto_Add"); }},
        {"hero from pieces", "pieceMergeHeroCard", E_UIWND_StorageCompose, "Button_Compose",
         [](WindowDriver& d, const PlayerFigures& f) {
             // Pieces for two heroes.
             PlayerFigures withPieces = f;
             withPieces.storage = {{"1502", 60}};
             wealthy(d, withPieces);
         },
         [](WindowDriver& d) {
             cc_params params = wndtest::params({1});
             params.push_back(std::string("1502"));
             params.push_back(2);
             params.push_back(7);
             d.pushWindow(E_UIWND_StorageCompose, params);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StorageCompose, "Button_Compose"); }, false, false,
         // 7,000 gold pays for one merge of 5,000.
         [] { return figures(2400, 7000); }},
    };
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
    if (d.isOpen(c.eWindow)) EXPECT_FALSE(offered(d, c)) << "the control is held";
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
    if (c.bCloses) {
        ASSERT_FALSE(d.isOpen(c.eWindow));
        d.manager()->clearAllUIWnd();
        d.step(1);
        c.open(d);
        d.step(2);
    }
    ASSERT_TRUE(d.isOpen(c.eWindow));
    if (v == Variant::Usable) {
        if (c.ready) c.ready(d);
        d.step(1);
        EXPECT_TRUE(offered(d, c)) << "the control the player can use is not offered again";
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
