// Every window that spends the player's currency, as one table: the server charges, the device
// cannot keep the reply (its player file cannot be written), the player reads the failure and
// taps again. The paid request goes once: the window has closed or its paid control is
// disabled, and reopened it stays disabled, and the tap on it says why, until the session's
// catch-up has read the server again; then the device's purse is the server's, charged once, the
// control is offered again and a second purchase is charged once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CatchUp.h"
#include "Players.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/NetLocalPool.h"
#include "Network/ReplyCatchUp.h"
#include "Payment/PaymentMgr.h"
#include "ReplySaves.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/Login/SessionCatchUp.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindow.h"
#include "Table/TablePool.h"
#include "UIWindow/cc_params.h"
#include "window_test_env.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Text.h"
#include "network/HttpClient.h"
#include "sdk/BasePlatformSDK.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sdk/PlatformSDK.h"

using namespace windowkit;
using namespace playertrips;

namespace {

struct PaidCase
{
    const char* szName;
    // The server method that charges.
    const char* szMethod;
    // The window of the paid control, and the control.
    E_UIWindowId eWindow;
    const char* szControl;
    // The player, the definitions and what the window needs, before it first opens.
    std::function<void(WindowDriver&)> setup;
    // Opens the window (again) as the player would reach it.
    std::function<void(WindowDriver&)> open;
    // What the player presses to pay, on the open window.
    std::function<void(WindowDriver&)> pay;
    // The window closes on a failed reply as on any reply; the others stay open.
    bool bCloses = false;
    // Whether the paid control is offered, when it is no widget of the window's own page.
    std::function<bool(WindowDriver&)> offered = nullptr;
    // What the case set up beyond the driver, undone.
    std::function<void()> cleanup = nullptr;
    // The paid requests made, when they are not the method's requests.
    std::function<int(WindowDriver&)> paid = nullptr;
    // The purchase sells what the window offers (a store offer): once the catch-up has ended the
    // window knows it, and the control is not offered again.
    bool bSellsOut = false;
};

int paidRequests(WindowDriver& d, const PaidCase& c)
{
    return c.paid ? c.paid(d) : requestsOf(d, c.szMethod);
}

bool isOffered(WindowDriver& d, const PaidCase& c)
{
    if (c.offered) return c.offered(d);
    return d.enabled(d.held(c.eWindow), c.szControl);
}

// The buy button of the diamond window's first product.
KelvoUI::CUINode* firstProductButton(WindowDriver& d)
{
    CUIWindow* pWindow = d.held(E_UIWND_BuyDiamond);
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>("List_Cost_Category") : nullptr;
    KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(0) : nullptr;
    return pItem ? pItem->getUINodeByName("Button_Buy") : nullptr;
}

// The channel store's purchase and the publisher's order, as the desktop stand-ins answer them.
void startStore()
{
    BasePlatformSDK::setPublisherService(CTarnelsConfig::getPublisherLoginUrl(), CTarnelsConfig::getPublisherPayUrl(),
                                         CTarnelsConfig::getPublisherAppKey());
    PlatformSDK::setChannelPayKey(CTarnelsConfig::getChannelPayKey());
    CDesktopChannelStore::reset();
    CDesktopChannelStore::shared()->setChannelName(CTarnelsConfig::getChannelName());
    CDesktopChannelStore::shared()->setPayOutcome(CDesktopChannelStore::ePay_Success);
    SDK::GameSdk::resetCallbacks();
    SDK::GameSdk::init();
    CPaymentMgr::purgeShared();
}

void stopStore()
{
    CPaymentMgr::purgeShared();
    SDK::GameSdk::exit(nullptr);
    SDK::GameSdk::resetCallbacks();
    CDesktopChannelStore::reset();
}

// The server's log lines of the method, for a failure's message.
std::string logOf(WindowDriver& d, const char* szMethod)
{
    std::string text;
    for (const gameserver::LogEntry& e : d.requests()) {
        if (e.method == szMethod) text += e.line.substr(0, 600) + "\n";
    }
    return text;
}

void runPaidCase(const PaidCase& c)
{
    SCOPED_TRACE(c.szName);
    WindowDriver d;
    c.setup(d);
    if (::testing::Test::HasFatalFailure()) return;
    c.open(d);
    d.step(2);
    ASSERT_TRUE(d.isOpen(c.eWindow));
    ASSERT_TRUE(isOffered(d, c)) << "the paid control is offered";
    const std::pair<int, int> before = serverPurse(d);
    ASSERT_EQ(before, devicePurse());
    ASSERT_FALSE(CUIWindow::arePaidRequestsHeld());

    // The server charges; the device cannot write its player file.
    const std::size_t nPrompts = d.prompts().size();
    makeWritesFail(WriteFault::PlayerFile, kNoRows);
    c.pay(d);
    EXPECT_TRUE(d.pump());
    d.step(2);
    makeWritesFail(WriteFault::None, kNoRows);
    ASSERT_EQ(1, paidRequests(d, c)) << "the paid request was sent\n" << d.promptTexts();
    const std::pair<int, int> charged = serverPurse(d);
    EXPECT_NE(before, charged) << "the server charged\n" << logOf(d, c.szMethod);
    EXPECT_EQ(before, devicePurse()) << "the device kept nothing";
    EXPECT_TRUE(CReplyCatchUp::isBehind());
    int nKind = 0;
    std::string strBox;
    EXPECT_TRUE(d.prompts().size() > nPrompts || d.messageBox(&nKind, &strBox) || d.isOpen(E_UIWND_CommonWordTip))
        << "no failure shown";
    for (std::size_t i = nPrompts; i < d.prompts().size(); ++i) EXPECT_FALSE(d.prompts()[i].text.empty());
    const bool bStaysOpen = d.isOpen(c.eWindow);
    EXPECT_EQ(!c.bCloses, bStaysOpen) << "the window's own way with a failure";
    if (bStaysOpen) {
        EXPECT_FALSE(isOffered(d, c)) << "the paid control is still offered";
    }

    // The player tries again: on the same window, or on the window opened again.
    if (!bStaysOpen) {
        d.manager()->clearAllUIWnd();
        d.step(1);
        c.open(d);
        d.step(2);
        ASSERT_TRUE(d.isOpen(c.eWindow));
        EXPECT_FALSE(isOffered(d, c)) << "the reopened window offers the paid control";
    }
    // A message the failure left open is closed first, as the player would.
    tapIfOpen(d, E_UIWND_CommonWordTip, "Button_Wnd_Close");
    d.step(1);
    c.pay(d);
    // The tap on the held control says why, in words.
    const std::string strSaid = d.promptTexts();
    EXPECT_NE(std::string::npos, strSaid.find(CUIWindow::paidHoldText())) << "said: " << strSaid;
    EXPECT_TRUE(d.pump());
    d.step(2);
    EXPECT_EQ(1, paidRequests(d, c)) << "paid twice for one tap";
    EXPECT_EQ(charged, serverPurse(d));

    // The session reads the server by itself: the purse is the server's, charged once, and the
    // paid control is offered again; a second purchase is charged once.
    ASSERT_TRUE(catchUpInSession(d)) << d.promptTexts();
    EXPECT_EQ(charged, devicePurse());
    EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());
    if (!d.isOpen(c.eWindow)) {
        d.manager()->clearAllUIWnd();
        d.step(1);
        c.open(d);
        d.step(2);
        ASSERT_TRUE(d.isOpen(c.eWindow));
    }
    EXPECT_EQ(!c.bSellsOut, isOffered(d, c)) << "the paid control after the catch-up (offered unless sold)";
    // The second tap goes as any tap would: once, or not at all where the server's figures
    // say it cannot (the offer sold, the pieces spent); the device then holds what the server does.
    c.pay(d);
    EXPECT_TRUE(d.pump());
    d.step(2);
    EXPECT_LE(paidRequests(d, c), 2) << "the second tap paid twice";
    EXPECT_EQ(serverPurse(d), devicePurse()) << "after the second tap\n" << logOf(d, c.szMethod);
    EXPECT_FALSE(CReplyCatchUp::isBehind());
}

void runPaidCaseAndClean(const PaidCase& c)
{
    runPaidCase(c);
    if (c.cleanup) c.cleanup();
}

// Every window that spends the player's currency, and how the player reaches and pays in it.
std::vector<PaidCase> paidCases()
{
    return {
        {"rename", "updateUserName", E_UIWND_SystemPlayerName, "Button_Confirm",
         [](WindowDriver& d) {
             CGuiPlayerAllData::purgeShared();
             wealthyPlayer(d);
         },
         openRename, confirmRename},
        {"gold", "buyGameCurrency", E_UIWND_BuyGold, "Button_Use", [](WindowDriver& d) { wealthyPlayer(d); },
         [](WindowDriver& d) { d.push(E_UIWND_BuyGold); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_BuyGold, "Button_Use"); }},
        {"stamina", "buyPhysical", E_UIWND_BuyPower, "Button_Confirm", [](WindowDriver& d) { wealthyPlayer(d); },
         [](WindowDriver& d) { d.push(E_UIWND_BuyPower); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_BuyPower, "Button_Confirm"); }},
        {"store buy", "buyGoods", E_UIWND_StoreBuy, "Button_Buy", [](WindowDriver& d) { wealthyPlayer(d); },
         [](WindowDriver& d) {
             // The list the store holds, as the server sends it; the third offer is for sale.
             const std::string strList = d.send(CShopData::shared()->getPostData());
             CNetLocalPool pool;
             ASSERT_TRUE(CShopData::shared()->parseJsonData((void*)strList.c_str())) << strList.substr(0, 200);
             d.push(E_UIWND_StoreBuy, {2});
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StoreBuy, "Button_Buy"); }, false, nullptr, nullptr, nullptr, true},
        {"store refresh", "refreshShop", E_UIWND_StoreRefreshSure, "Button_Sure",
         [](WindowDriver& d) {
             wealthyPlayer(d, R"([{"UIType":14,"CurrencyType":2,"UnitPrice":20,"PurchaseTimes":1,"Effect":1,)"
                              R"("Description":"refresh"}])");
         },
         [](WindowDriver& d) { d.push(E_UIWND_StoreRefreshSure); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StoreRefreshSure, "Button_Sure"); }},
        {"team slot", "createCardTeam", E_UIWND_TeamInstanceBuyTeam, "UIButton_Unlock",
         [](WindowDriver& d) { wealthyPlayer(d); }, [](WindowDriver& d) { d.push(E_UIWND_TeamInstanceBuyTeam); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_TeamInstanceBuyTeam, "UIButton_Unlock"); }},
        {"research lab", "upgradeResearch", E_UIWND_StudySchool, "Button_StudyIteamI",
         [](WindowDriver& d) { wealthyPlayer(d); }, [](WindowDriver& d) { d.push(E_UIWND_StudySchool); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StudySchool, "Button_StudyIteamI"); }},
        {"diamond draw", "userLottery", E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond",
         drawsOnlyForDiamonds,
         [](WindowDriver& d) {
             // The lottery's prices and free draws as the server states them.
             const std::string strInfo = d.send(CGuiLotteryEntryData::shared()->getPostData());
             ASSERT_EQ(1, CGuiLotteryEntryData::shared()->parseJsonData((void*)strInfo.c_str()));
             CGuiLotteryEntryData::shared()->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Diamond);
             d.push(E_UIWND_Lottery);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond"); }},
        {"hero skill level", "upgradeHeroSkill", E_UIWND_HeroSelected, "Button_SkillUp",
         [](WindowDriver& d) { wealthyPlayer(d); }, [](WindowDriver& d) { d.pushWindow(E_UIWND_HeroSelected, textParams("101")); },
         [](WindowDriver& d) {
             tapIfOpen(d, E_UIWND_HeroSelected, "Button_SkillUp");
             confirmPrompt(d);
         }},
        {"equipment level", "upgradeEquip", E_UIWND_TeamEquipmentDetail, "Button_EquipUpgrade",
         [](WindowDriver& d) { wealthyPlayer(d); },
         [](WindowDriver& d) { openEquipment(d, "202"); },
         [](WindowDriver& d) {
             tapIfOpen(d, E_UIWND_TeamEquipmentDetail, "Button_EquipUpgrade");
             confirmPrompt(d);
         }},
        {"equipment point reset", "distributionResetEquipPoint", E_UIWND_TeamEquipmentReset, "Button_Reset",
         [](WindowDriver& d) { wealthyPlayer(d); },
         [](WindowDriver& d) {
             openEquipment(d, "201");
             tapIfOpen(d, E_UIWND_TeamEquipmentDetail, "Button_ResetRemainder");
             d.step(1);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_TeamEquipmentReset, "Button_Reset"); }, true},
        {"hero skill reset", "resetHeroSkill", E_UIWND_StorageResetHeroSkillConfirm, "Button_ChangeSkill",
         [](WindowDriver& d) { wealthyPlayer(d); },
         [](WindowDriver& d) {
             // The remould item chosen in the storage, then the hero whose skill it replaces.
             cc_params params = wndtest::params({0});
             params.push_back(std::string("1506"));
             params.push_back(std::string("105"));
             d.pushWindow(E_UIWND_StorageResetHeroSkillConfirm, params);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StorageResetHeroSkillConfirm, "Button_ChangeSkill"); }},
        {"hero level", "upgradeHeroCard", E_UIWND_HeroUpgrade, "Button_Start_Upgrade",
         [](WindowDriver& d) { wealthyPlayer(d); }, openHeroUpgrade,
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_HeroUpgrade, "Button_Start_Upgrade"); }},
        {"hero from pieces", "pieceMergeHeroCard", E_UIWND_StorageCompose, "Button_Compose",
         // Pieces for two heroes: the second merge is offered after the catch-up.
         [](WindowDriver& d) {
             PlayerFigures figures;
             figures.amounts = {{"TNStorage", "TNStorageID", "1502", 60}};
             wealthyPlayer(d, "", figures);
         },
         [](WindowDriver& d) {
             cc_params params = wndtest::params({1});
             params.push_back(std::string("1502"));
             params.push_back(2);
             params.push_back(7);
             d.pushWindow(E_UIWND_StorageCompose, params);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StorageCompose, "Button_Compose"); }},
        {"deposit", "checkUserDepositInfo", E_UIWND_BuyDiamond, "Button_Buy",
         [](WindowDriver& d) {
             wealthyPlayer(d);
             startStore();
         },
         [](WindowDriver& d) {
             d.push(E_UIWND_BuyDiamond);
             d.step(12);  // the product list settles
         },
         [](WindowDriver& d) {
             // The store takes the money; the flow asks the server every 3 s until it has booked
             // the deposit.
             KelvoUI::CUINode* pBuy = firstProductButton(d);
             if (!pBuy) return;
             const cocos2d::CCSize size = pBuy->CCNode::getContentSize();
             const cocos2d::CCPoint at = pBuy->convertToWorldSpace(cocos2d::ccp(size.width / 2, size.height / 2));
             d.harness().tap(at.x, at.y);
             // While paid requests are held the tap starts nothing: the player reads why.
             if (CUIWindow::arePaidRequestsHeld()) return;
             for (int i = 0; i < 20 * 60; ++i) {
                 cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
                 d.step(1);
                 if (i > 60 && CPaymentMgr::shared()->getState() == CPaymentMgr::eState_Idle &&
                     CHttpEngine::getRequestsInFlight() == 0)
                     break;
             }
         },
         false,
         // The rows stay enabled while held (the list takes their taps): a tap says why instead.
         [](WindowDriver& d) {
             KelvoUI::CUINode* pBuy = firstProductButton(d);
             return pBuy && pBuy->isEnable() && !CUIWindow::arePaidRequestsHeld();
         },
         stopStore,
         // A deposit is paid to the channel store; the server is then asked until it books it.
         [](WindowDriver&) { return (int)CDesktopChannelStore::shared()->payments().size(); }},
    };
}

const PaidCase& paidCase(const std::vector<PaidCase>& cases, const std::string& strName)
{
    for (const PaidCase& c : cases)
        if (strName == c.szName) return c;
    ADD_FAILURE() << "no paid case " << strName;
    return cases.front();
}

// The player confirms the network message a lost reply brings (the failed reply is delivered).
void confirmNetworkMessage(WindowDriver& d)
{
    ASSERT_TRUE(d.stepUntil([&]() { return d.isOpen(E_UIWND_DialogConfirm); }, "the network message"));
    d.tap(d.held(E_UIWND_DialogConfirm), "Button_Confirm");
    d.step(2);
}

}  // namespace

TEST(PaidOnce, APaidRequestWhoseReplyWasNotKeptIsNotOfferedAgainBeforeTheCatchUp)
{
    for (const PaidCase& c : paidCases()) runPaidCaseAndClean(c);
    CGuiPlayerAllData::purgeShared();
    purgeLottery();
}

// A store buy, a diamond draw and a rename whose reply is lost on the way: the player confirms
// the network message, the device is behind, and within a few seconds of the town's frames the
// session has read the server again by itself: the purse is the server's, the paid control is
// offered again, and the next purchase is charged once.
TEST(PaidOnce, ALostReplyIsCaughtUpInTheSessionAndTheNextPurchaseIsChargedOnce)
{
    const std::vector<PaidCase> cases = paidCases();
    for (const char* szName : {"store buy", "diamond draw", "rename"}) {
        const PaidCase& c = paidCase(cases, szName);
        SCOPED_TRACE(c.szName);
        WindowDriver d;
        c.setup(d);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        c.open(d);
        d.step(2);
        ASSERT_TRUE(isOffered(d, c));
        const std::pair<int, int> before = serverPurse(d);
        ASSERT_TRUE(gameserver::GameServer::shared().setSwitch(c.szMethod, "drop", 1));
        c.pay(d);
        confirmNetworkMessage(d);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_TRUE(d.pump());
        ASSERT_EQ(1, paidRequests(d, c));
        const std::pair<int, int> charged = serverPurse(d);
        EXPECT_NE(before, charged) << "the server charged\n" << logOf(d, c.szMethod);
        EXPECT_EQ(before, devicePurse());
        EXPECT_TRUE(CReplyCatchUp::isBehind());

        // 300 frames: five seconds of the town.
        ASSERT_TRUE(catchUpInSession(d, 300)) << d.promptTexts();
        EXPECT_EQ(charged, devicePurse());
        if (!d.isOpen(c.eWindow)) {
            d.manager()->clearAllUIWnd();
            d.step(1);
            c.open(d);
            d.step(2);
        }
        EXPECT_EQ(!c.bSellsOut, isOffered(d, c)) << "the paid control after the catch-up (offered unless sold)";
        c.pay(d);
        EXPECT_TRUE(d.pump());
        d.step(2);
        EXPECT_LE(paidRequests(d, c), 2) << "charged twice for one tap";
        EXPECT_EQ(serverPurse(d), devicePurse());
        EXPECT_FALSE(CReplyCatchUp::isBehind());
        if (c.cleanup) c.cleanup();
    }
    CGuiPlayerAllData::purgeShared();
    purgeLottery();
}

// While the catch-up cannot reach the server, a held control says so and what the player can
// do; it tries again after a growing wait, sends nothing while a battle is played, and catches
// up by itself once the server answers. While the device cannot save what it reads (every write
// refused, a full disk), a held control says the device cannot save, and it catches up once the
// disk takes writes again.
TEST(PaidOnce, AHeldControlSaysWhyWhileTheServerCannotBeReachedOrTheDeviceCannotSave)
{
    const std::vector<PaidCase> cases = paidCases();
    const PaidCase& c = paidCase(cases, "gold");
    WindowDriver d;
    c.setup(d);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    c.open(d);
    d.step(2);
    auto fallBehind = [&]() {
        makeWritesFail(WriteFault::PlayerFile, kNoRows);
        c.pay(d);
        EXPECT_TRUE(d.pump());
        d.step(2);
        makeWritesFail(WriteFault::None, kNoRows);
        ASSERT_TRUE(CReplyCatchUp::isBehind());
        EXPECT_EQ(CTablePool::shared()->getStrByKeyword("PaidRequestHeld"), CUIWindow::paidHoldText());
    };
    auto saidOnTap = [&]() {
        tapIfOpen(d, E_UIWND_CommonWordTip, "Button_Wnd_Close");
        d.step(1);
        c.pay(d);
        return d.promptTexts();
    };
    auto readsSent = [&]() { return requestsOf(d, "getUserDataInfo"); };
    fallBehind();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The server does not answer the reads.
    const int nTries = CSessionCatchUp::shared()->getTries();
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("getUserDataInfo", "http500"));
    EXPECT_FALSE(catchUpInSession(d, 30));
    EXPECT_EQ(CSessionCatchUp::eState_Unreachable, CSessionCatchUp::shared()->getState());
    EXPECT_EQ(nTries + 1, CSessionCatchUp::shared()->getTries());
    const std::string strOffline = CTablePool::shared()->getStrByKeyword("PaidRequestHeldOffline");
    EXPECT_EQ(strOffline, CUIWindow::paidHoldText());
    EXPECT_NE(std::string::npos, saidOnTap().find(strOffline));
    // The wait grows: the second try comes two seconds after the first, the third four after it.
    EXPECT_FALSE(catchUpInSession(d, 150));
    EXPECT_EQ(nTries + 2, CSessionCatchUp::shared()->getTries());
    EXPECT_GT(CSessionCatchUp::shared()->getWait(), 2.0f);
    // Nothing is sent while a battle is played, however long.
    const int nReads = readsSent();
    CTarnelsDelegate::setGameStateHook([] { return 3; });
    for (int i = 0; i < 600; ++i) d.step(1);
    CTarnelsDelegate::setGameStateHook(nullptr);
    EXPECT_EQ(nReads, readsSent()) << "a read sent during a battle";
    // The server answers again: caught up by itself.
    ASSERT_TRUE(gameserver::GameServer::shared().clearSwitches());
    ASSERT_TRUE(catchUpInSession(d, 600)) << d.promptTexts();
    EXPECT_EQ(serverPurse(d), devicePurse());
    EXPECT_EQ(1, requestsOf(d, c.szMethod));

    // Every write refused: what the catch-up reads cannot be kept.
    fallBehind();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::pair<int, int> kept = devicePurse();
    const std::string strMemory = memoryText();
    makeEveryWriteFail(WriteFault::Abort);
    EXPECT_FALSE(catchUpInSession(d, 60));
    EXPECT_EQ(CSessionCatchUp::eState_CannotSave, CSessionCatchUp::shared()->getState());
    const std::string strNoSave = CTablePool::shared()->getStrByKeyword("PaidRequestHeldNoSave");
    EXPECT_EQ(strNoSave, CUIWindow::paidHoldText());
    EXPECT_NE(std::string::npos, saidOnTap().find(strNoSave));
    EXPECT_EQ(kept, devicePurse());
    EXPECT_TRUE(strMemory == memoryText()) << lineDiff(strMemory, memoryText());
    makeEveryWriteFail(WriteFault::None);
    EXPECT_TRUE(memoryText() == diskText()) << lineDiff(memoryText(), diskText());
    ASSERT_TRUE(catchUpInSession(d, 600)) << d.promptTexts();
    EXPECT_EQ(serverPurse(d), devicePurse());
    EXPECT_EQ(2, requestsOf(d, c.szMethod));
}
