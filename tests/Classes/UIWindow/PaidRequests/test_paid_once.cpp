// Every window that spends the player's currency, as one table: the server charges, the device
// cannot keep the reply (its player file cannot be written), the player reads the failure and
// taps again. The paid request goes once: the window has closed or its paid control is
// disabled, and reopened it stays disabled, and the tap on it says why, until the session's
// catch-up has read the server again; then the device's purse is the server's, charged once, the
// control is offered again and a second purchase is charged once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CatchUp.h"
#include "PaidCases.h"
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
#include "UIWindow/TeamEquipment/GuiTeamEquipSkillReplace.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/Login/SessionCatchUp.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/Common/GuiAction.h"
#include "Table/TablePool.h"
#include "label_nodes/CCLabelTTF.h"
#include "UIWindow/cc_params.h"
#include "window_test_env.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "network/HttpClient.h"
#include "sdk/BasePlatformSDK.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sdk/PlatformSDK.h"

using namespace windowkit;
using namespace playertrips;

namespace {

int paidRequests(WindowDriver& d, const PaidCase& c)
{
    return c.paid ? c.paid(d) : requestsOf(d, c.szMethod);
}

bool isOffered(WindowDriver& d, const PaidCase& c)
{
    if (c.offered) return c.offered(d);
    return d.enabled(d.held(c.eWindow), c.szControl);
}

// A held button of the window's own page is drawn as held (its disabled image), so the player sees
// it is not offered before tapping it.
bool looksHeld(WindowDriver& d, const PaidCase& c)
{
    if (c.offered) return true;  // list rows stay enabled while held: their tap says why
    CUIWindow* pWindow = d.held(c.eWindow);
    auto* pButton = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_SpriteButton>(c.szControl) : nullptr;
    if (!pButton) return true;  // not a sprite button: its own look
    const std::string strDisabled = pButton->getDisableImageName();
    return !pButton->isEnable() && !strDisabled.empty() && strDisabled != pButton->getNormalImageName();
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

// The case's window open on its player, its paid control offered. The caller checks for a fatal
// failure.
void openOffered(WindowDriver& d, const PaidCase& c)
{
    c.setup(d);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    c.open(d);
    d.step(2);
    ASSERT_TRUE(isOffered(d, c));
}

// A prompt of the keyword's text shown since the nFrom-th.
bool promptSince(WindowDriver& d, std::size_t nFrom, const char* szKeyword)
{
    const std::string strText = CTablePool::shared()->getStrByKeyword(szKeyword);
    const std::vector<Prompt> prompts = d.prompts();
    for (std::size_t i = nFrom; i < prompts.size(); ++i)
        if (prompts[i].text == strText) return true;
    return false;
}

// The outcome of a paid request the device does not know is told once the catch-up has read the
// server; a deposit's is told by the purchase flow in its own words (paid, the diamonds on their way).
bool isToldByOutcome(const PaidCase& c)
{
    return std::string(c.szMethod) != "checkUserDepositInfo";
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
    EXPECT_FALSE(promptSince(d, nPrompts, "OperateFailed")) << "the server made it; the player read it failed";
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
    EXPECT_TRUE(looksHeld(d, c)) << "the held control is drawn as an offered one";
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
    if (isToldByOutcome(c)) {
        EXPECT_TRUE(d.stepUntil([&] { return promptSince(d, nPrompts, "PaidRequestWentThrough"); },
                                "the player is told it went through"))
            << d.promptTexts();
    }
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

}  // namespace

// Every window that spends the player's currency, and how the player reaches and pays in it.
std::vector<PaidCase> playertrips::paidCases()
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
        // A reset gives back every point on the item's stats: the next one would give nothing
        // back, and is not offered.
        {"equipment point reset", "distributionResetEquipPoint", E_UIWND_TeamEquipmentReset, "Button_Reset",
         [](WindowDriver& d) { wealthyPlayer(d); },
         [](WindowDriver& d) {
             openEquipment(d, "201");
             tapIfOpen(d, E_UIWND_TeamEquipmentDetail, "Button_ResetRemainder");
             d.step(1);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_TeamEquipmentReset, "Button_Reset"); }, true, nullptr, nullptr,
         nullptr, true},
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
         [](WindowDriver& d) { openCompose(d, 1, "1502", 2, 7); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StorageCompose, "Button_Compose"); }},
        {"goods from pieces", "pieceMergeGoods", E_UIWND_StorageCompose, "Button_Compose",
         // Remould pieces for two items, 500 gold each: the second merge is offered after the
         // catch-up.
         [](WindowDriver& d) {
             PlayerFigures figures;
             figures.amounts = {{"TNStorage", "TNStorageID", "1507", 25}};
             wealthyPlayer(d, "", figures);
         },
         [](WindowDriver& d) { openCompose(d, 0, "1507", 12, 1101); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StorageCompose, "Button_Compose"); }},
        {"skill card replacement", "skillReplacement", E_UIWND_HeroSkillReplace, "Button_StartReplace",
         [](WindowDriver& d) { wealthyPlayer(d); }, [](WindowDriver& d) { d.push(E_UIWND_HeroSkillReplace); },
         [](WindowDriver& d) {
             // The card and the target are chosen again for every replacement.
             chooseSkillCards(d);
             tapIfOpen(d, E_UIWND_HeroSkillReplace, "Button_StartReplace");
         }},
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

namespace {

// The player confirms the network message a lost reply brings (the failed reply is delivered).
void confirmNetworkMessage(WindowDriver& d)
{
    ASSERT_TRUE(d.stepUntil([&]() { return d.isOpen(E_UIWND_DialogConfirm); }, "the network message"));
    d.tap(d.held(E_UIWND_DialogConfirm), "Button_Confirm");
    d.step(2);
}

// The floating label of the hold's reason, when one is on the screen.
cocos2d::CCLabelTTF* heldReasonLabel(WindowDriver& d)
{
    cocos2d::CCNode* pLayer = d.manager()->getUIRootLayer();
    cocos2d::CCObject* pObject = nullptr;
    CCARRAY_FOREACH(pLayer->getChildren(), pObject)
    {
        auto* pLabel = dynamic_cast<cocos2d::CCLabelTTF*>(pObject);
        if (pLabel && pLabel->isVisible() && CUIWindow::paidHoldText() == pLabel->getString()) return pLabel;
    }
    return nullptr;
}

// How the reason a tap on a held control gave is shown: above every window's page (their
// buttons included), in full white, and for how many frames in full and in all.
struct HeldReasonLook
{
    bool bShown = false;
    bool bAboveEveryPage = false;
    bool bFullWhite = false;
    int nFullFrames = 0;
    int nShownFrames = 0;
};

// eachFrame runs after each frame the reason is looked at in.
HeldReasonLook lookAtHeldReason(WindowDriver& d, const std::function<void()>& eachFrame = nullptr)
{
    HeldReasonLook look;
    cocos2d::CCLabelTTF* pLabel = heldReasonLabel(d);
    if (!pLabel) return look;
    look.bShown = true;
    pLabel->retain();
    look.bAboveEveryPage = true;
    cocos2d::CCObject* pObject = nullptr;
    CCARRAY_FOREACH(d.manager()->getUIRootLayer()->getChildren(), pObject)
    {
        auto* pPage = dynamic_cast<KelvoUI::CUIInterface*>(pObject);
        if (pPage && pPage->isVisible() && pPage->getZOrder() >= pLabel->getZOrder()) look.bAboveEveryPage = false;
    }
    const cocos2d::ccColor3B colour = pLabel->getColor();
    look.bFullWhite = colour.r == 255 && colour.g == 255 && colour.b == 255 && pLabel->getOpacity() == 255;
    // The prompt's own timing (its hold and fade) is what the frames count.
    for (int i = 0; i < 600 && pLabel->getParent(); ++i) {
        if (pLabel->getOpacity() == 255 && look.nShownFrames == look.nFullFrames) ++look.nFullFrames;
        ++look.nShownFrames;
        d.step(1);
        if (eachFrame) eachFrame();
    }
    pLabel->release();
    return look;
}

// In the last frame drawn, within the held reason's label: the pixels of its white glyphs, and
// whether what lies around them is dark (the prompt's frame), as the player reads it.
struct HeldReasonPixels
{
    int nGlyphPixels = 0;
    bool bDarkGround = false;
};

HeldReasonPixels heldReasonPixels(WindowDriver& d)
{
    HeldReasonPixels pixels;
    cocos2d::CCLabelTTF* pLabel = heldReasonLabel(d);
    std::vector<unsigned char> rgba;
    int nWidth = 0, nHeight = 0;
    if (!pLabel || !d.harness().readFrame(rgba, nWidth, nHeight)) return pixels;
    // The frame is in the design's points, rows from the top.
    const cocos2d::CCRect box = pLabel->boundingBox();
    long nGround = 0, nGroundPixels = 0;
    for (int y = std::max(0, (int)box.getMinY()); y < std::min(nHeight, (int)box.getMaxY()); ++y) {
        for (int x = std::max(0, (int)box.getMinX()); x < std::min(nWidth, (int)box.getMaxX()); ++x) {
            const unsigned char* p = &rgba[((nHeight - 1 - y) * nWidth + x) * 4];
            const int nLuma = (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
            if (nLuma >= 200) {
                ++pixels.nGlyphPixels;
            } else if (nLuma < 120) {
                nGround += nLuma;
                ++nGroundPixels;
            }
        }
    }
    pixels.bDarkGround = nGroundPixels > 0 && nGround / nGroundPixels < 60;
    return pixels;
}

// No move, scale or fade runs on the node or any node above it: its window has settled.
bool standsStill(cocos2d::CCNode* pNode)
{
    for (; pNode; pNode = pNode->getParent())
        if (pNode->numberOfRunningActions() > 0) return false;
    return true;
}

// The widget's box on the root layer, where the prompts stand.
cocos2d::CCRect boxOnRootLayer(WindowDriver& d, KelvoUI::CUINode* pNode)
{
    const cocos2d::CCSize size = pNode->CCNode::getContentSize();
    cocos2d::CCNode* pLayer = d.manager()->getUIRootLayer();
    const cocos2d::CCPoint a = pLayer->convertToNodeSpace(pNode->convertToWorldSpace(cocos2d::CCPointZero));
    const cocos2d::CCPoint b = pLayer->convertToNodeSpace(pNode->convertToWorldSpace(cocos2d::ccp(size.width, size.height)));
    return cocos2d::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// A finger held still on the widget's centre for the frames, then lifted.
void press(WindowDriver& d, KelvoUI::CUINode* pNode, int nFrames)
{
    const cocos2d::CCSize size = pNode->CCNode::getContentSize();
    const cocos2d::CCPoint at = pNode->convertToWorldSpace(cocos2d::ccp(size.width / 2, size.height / 2));
    d.harness().touchBegan(at.x, at.y);
    d.step(nFrames);
    d.harness().touchEnded(at.x, at.y);
}

// The rename window as a player types a name: the name tapped, the window slid up out of the
// keyboard's way, a letter typed with the keyboard. False when the keyboard did not open.
bool typeInRename(WindowDriver& d)
{
    CUIWindow* pWindow = d.held(E_UIWND_SystemPlayerName);
    KelvoUI::CUINode* pRoot = pWindow ? pWindow->getUINodeByName("UICustom_Root") : nullptr;
    if (!pRoot) return false;
    const float fHome = pRoot->getPositionY();
    d.tap(pWindow, "Text_PlayerName");
    if (!d.stepUntil([&]() { return standsStill(pRoot); }, "the rename window slides up")) return false;
    EXPECT_GT(pRoot->getPositionY(), fHome) << "the window did not move out of the keyboard's way";
    return d.harness().typeText("s");
}

// The held reason on the rename window's Confirm: centred on it, and over none of the window's
// other widgets (the name being typed, the random name, cancel).
void expectReasonOnTheRenameConfirm(WindowDriver& d)
{
    cocos2d::CCLabelTTF* pLabel = heldReasonLabel(d);
    ASSERT_NE(nullptr, pLabel) << "no reason shown";
    CUIWindow* pWindow = d.held(E_UIWND_SystemPlayerName);
    const cocos2d::CCRect confirm = boxOnRootLayer(d, pWindow->getUINodeByName("Button_Confirm"));
    EXPECT_NEAR(confirm.getMidX(), pLabel->getPositionX(), 1.0f) << "the reason is not on the Confirm";
    EXPECT_NEAR(confirm.getMidY(), pLabel->getPositionY(), 1.0f) << "the reason is not on the Confirm";
    for (const char* szOther : {"Text_PlayerName", "Button_RandomName", "Button_Cancel"}) {
        EXPECT_FALSE(pLabel->boundingBox().intersectsRect(boxOnRootLayer(d, pWindow->getUINodeByName(szOther))))
            << "the reason lies over " << szOther;
    }
}

}  // namespace

std::vector<std::string> playertrips::paidCaseNames()
{
    std::vector<std::string> names;
    for (const PaidCase& c : paidCases()) names.push_back(c.szName);
    return names;
}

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
        openOffered(d, c);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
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

// The row of the team skill list (window 98) whose gene is that goods, or -1.
int geneRow(WindowDriver& d, int nGoodsID)
{
    auto* pWindow = dynamic_cast<CGuiTeamEquipSkillReplace*>(d.held(E_UIWND_TeamEquipSkillReplace));
    if (!pWindow || !d.isOpen(E_UIWND_TeamEquipSkillReplace)) return -1;
    const auto& genes = pWindow->getGeneList();
    for (std::size_t i = 0; i < genes.size(); ++i)
        if (genes[i]->nGoodsID == nGoodsID) return static_cast<int>(i);
    return -1;
}

// Paid requests of windows the table above leaves out, since the table buys twice and these
// cannot be bought again at once: a hero's evolution (its next star needs pieces it no longer
// has) and a gene merged from the equipment skill list (twelve pieces make one gene of ten).
std::vector<PaidCase> otherPaidCases()
{
    const int kGene = 1303;
    return {
        {"gene merge", "pieceMergeGoods", E_UIWND_TeamEquipSkillReplace, "List_Skill",
         [](WindowDriver& d) { wealthyPlayer(d); },
         [](WindowDriver& d) { d.pushWindow(E_UIWND_TeamEquipSkillReplace, wndtest::params({0})); },
         [=](WindowDriver& d) {
             const int nRow = geneRow(d, kGene);
             if (nRow >= 0) tapRow(d, E_UIWND_TeamEquipSkillReplace, "List_Skill", nRow, "Button_Card");
         },
         false,
         // Its row offers the merge while the pieces make a gene.
         [=](WindowDriver& d) {
             const int nRow = geneRow(d, kGene);
             auto* pWindow = dynamic_cast<CGuiTeamEquipSkillReplace*>(d.held(E_UIWND_TeamEquipSkillReplace));
             return nRow >= 0 && pWindow->getGeneList()[nRow]->nState == CGuiTeamEquipSkillReplace::GS_CanCompose;
         }},
        {"hero evolution", "evolutionHeroCard", E_UIWND_HeroSelected, "Button_Evolution",
         [](WindowDriver& d) {
             // Hero 104 (hero number 7) at its definition's top level, with the pieces of its
             // fifth star.
             PlayerFigures figures;
             figures.amounts = {{"TNUserHeroCards", "TNUserHeroCardsID", "104", 50, "CardLevel"},
                                {"TNStorage", "TNStorageID", "1502", 60}};
             wealthyPlayer(d, "", figures);
         },
         [](WindowDriver& d) { d.pushWindow(E_UIWND_HeroSelected, textParams("104")); },
         [](WindowDriver& d) {
             tapIfOpen(d, E_UIWND_HeroSelected, "Button_Evolution");
             confirmPrompt(d);
         }},
    };
}

// Every paid window, its reply lost on the way: after the server made the purchase (the
// connection closes before the reply) or before it made anything (the connection closes as the
// request comes in). The player confirms the network message; the window never says the
// purchase failed, only that its result is being checked, and once the session's catch-up has
// read the server the player is told what happened: that it went through, or the failure, the
// purse as it was.
TEST(PaidOnce, ALostReplyIsNeverCalledAFailureAndThePlayerIsToldTheOutcomeOnceCheckedWithTheServer)
{
    std::vector<PaidCase> cases = paidCases();
    for (const PaidCase& c : otherPaidCases()) cases.push_back(c);
    for (const PaidCase& c : cases) {
        if (!isToldByOutcome(c)) continue;
        for (const bool bMade : {true, false}) {
            SCOPED_TRACE(std::string(c.szName) + (bMade ? ", lost after the server made it" : ", lost on its way in"));
            WindowDriver d;
            openOffered(d, c);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            const std::size_t nPrompts = d.prompts().size();
            ASSERT_TRUE(gameserver::GameServer::shared().setSwitch(c.szMethod, bMade ? "drop" : "drop-unapplied", 1));
            c.pay(d);
            confirmNetworkMessage(d);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            EXPECT_TRUE(d.pump());
            d.step(2);
            ASSERT_EQ(1, paidRequests(d, c));
            // The server made it (code 1 in its log), or never applied it.
            int nMade = 0;
            for (const gameserver::LogEntry& e : d.requests()) nMade += e.method == c.szMethod && e.code == 1;
            EXPECT_EQ(bMade ? 1 : 0, nMade) << logOf(d, c.szMethod);
            EXPECT_TRUE(CReplyCatchUp::isBehind());

            // Before the catch-up: never the failure, and the result is being checked.
            const std::vector<std::string> holdTexts = {
                CTablePool::shared()->getStrByKeyword("PaidRequestHeld"),
                CTablePool::shared()->getStrByKeyword("PaidRequestHeldOffline"),
                CTablePool::shared()->getStrByKeyword("PaidRequestHeldNoSave")};
            EXPECT_FALSE(promptSince(d, nPrompts, "OperateFailed")) << d.promptTexts();
            bool bChecking = false;
            const std::vector<Prompt> prompts = d.prompts();
            for (std::size_t i = nPrompts; i < prompts.size(); ++i) {
                bChecking = bChecking || std::find(holdTexts.begin(), holdTexts.end(), prompts[i].text) != holdTexts.end();
            }
            EXPECT_TRUE(bChecking) << "the window does not say the result is being checked: " << d.promptTexts();
            int nKind = 0;
            std::string strBox;
            if (d.messageBox(&nKind, &strBox)) {
                EXPECT_EQ(std::string::npos, strBox.find(CTablePool::shared()->getStrByKeyword("OperateFailed")));
            }

            // The catch-up reads the server: the player is told the outcome, once.
            ASSERT_TRUE(catchUpInSession(d, 300)) << d.promptTexts();
            const char* szTold = bMade ? "PaidRequestWentThrough" : "OperateFailed";
            const char* szNotTold = bMade ? "OperateFailed" : "PaidRequestWentThrough";
            EXPECT_TRUE(d.stepUntil([&] { return promptSince(d, nPrompts, szTold); }, szTold)) << d.promptTexts();
            EXPECT_FALSE(promptSince(d, nPrompts, szNotTold)) << d.promptTexts();
            EXPECT_EQ(serverPurse(d), devicePurse());
            if (c.cleanup) c.cleanup();
        }
    }
    CGuiPlayerAllData::purgeShared();
    purgeLottery();
}

// Every way a reply is lost after the server made the purchase: no status line, an answer that
// never comes (the request's bound runs out), an error status, an empty or unreadable body, one
// without its status. The gold window never says the purchase failed; once checked with the
// server the player reads that it went through.
TEST(PaidOnce, EveryKindOfLostReplyIsCheckedWithTheServerBeforeThePlayerIsTold)
{
    const std::vector<PaidCase> cases = paidCases();
    const PaidCase& c = paidCase(cases, "gold");
    for (const char* szFault : {"drop", "hang", "http500", "empty", "garbage", "blank"}) {
        SCOPED_TRACE(szFault);
        WindowDriver d;
        openOffered(d, c);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const std::pair<int, int> before = serverPurse(d);
        const std::size_t nPrompts = d.prompts().size();
        ASSERT_TRUE(gameserver::GameServer::shared().setSwitch(c.szMethod, szFault, 1));
        c.pay(d);
        // A reply without a status reaches the window at once; the others behind the network message.
        if (std::string(szFault) != "blank") confirmNetworkMessage(d);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_TRUE(d.pump());
        d.step(2);
        EXPECT_NE(before, serverPurse(d)) << "the server charged";
        EXPECT_FALSE(promptSince(d, nPrompts, "OperateFailed")) << d.promptTexts();
        EXPECT_TRUE(promptSince(d, nPrompts, "PaidRequestHeld")) << d.promptTexts();
        ASSERT_TRUE(catchUpInSession(d, 300)) << d.promptTexts();
        EXPECT_TRUE(d.stepUntil([&] { return promptSince(d, nPrompts, "PaidRequestWentThrough"); }, "went through"))
            << d.promptTexts();
        EXPECT_FALSE(promptSince(d, nPrompts, "OperateFailed")) << d.promptTexts();
        EXPECT_EQ(serverPurse(d), devicePurse());
    }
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

    // No answer comes back to the reads.
    const int nTries = CSessionCatchUp::shared()->getTries();
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("getUserDataInfo", "drop"));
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
    // Memory first: reading the disk loads the player record.
    const std::string strKept = memoryText();
    const std::string strDisk = diskText();
    EXPECT_TRUE(strKept == strDisk) << lineDiff(strKept, strDisk);
    ASSERT_TRUE(catchUpInSession(d, 600)) << d.promptTexts();
    EXPECT_EQ(serverPurse(d), devicePurse());
    EXPECT_EQ(2, requestsOf(d, c.szMethod));
}

// The case's window open on its player, with a reply of this run not kept: its paid control is
// held. The caller checks for a fatal failure.
namespace {
void openHeld(WindowDriver& d, const PaidCase& c)
{
    c.setup(d);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    c.open(d);
    d.step(2);
    ASSERT_TRUE(d.isOpen(c.eWindow));
    CReplyCatchUp::replyNotKept("a test of the held reason");
    d.step(2);
}
}  // namespace

// A tap on any window's held paid control gives its reason the same way: on the root layer above
// every window's page and its buttons, in full white, held and faded as long as in the gold window.
TEST(PaidOnce, EveryHeldControlsReasonIsShownAboveItsWindowAsLongAsInTheOthers)
{
    std::vector<std::pair<std::string, HeldReasonLook>> looks;
    for (const PaidCase& c : paidCases()) {
        SCOPED_TRACE(c.szName);
        WindowDriver d;
        openHeld(d, c);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(CUIWindow::arePaidRequestsHeld());
        c.pay(d);
        looks.emplace_back(c.szName, lookAtHeldReason(d));
        if (c.cleanup) c.cleanup();
    }
    CGuiPlayerAllData::purgeShared();
    purgeLottery();
    const HeldReasonLook& gold = looks[1].second;
    ASSERT_EQ("gold", looks[1].first);
    ASSERT_TRUE(gold.bShown);
    // Held 0.8 s, then fading for a second, at 60 frames a second.
    EXPECT_GE(gold.nFullFrames, 45);
    EXPECT_GE(gold.nShownFrames, 100);
    for (const auto& entry : looks) {
        SCOPED_TRACE(entry.first);
        const HeldReasonLook& look = entry.second;
        EXPECT_TRUE(look.bShown);
        EXPECT_TRUE(look.bAboveEveryPage);
        EXPECT_TRUE(look.bFullWhite);
        // Within the frame a case's pay steps after its tap (a confirmation it looks for).
        EXPECT_NEAR(gold.nFullFrames, look.nFullFrames, 1);
        EXPECT_NEAR(gold.nShownFrames, look.nShownFrames, 1);
    }
}

// The rename window's held reason as the player sees it, next to the gold window's: the same
// text in as many lit glyph pixels on the prompt's dark frame, nothing of the window drawn over it.
TEST(PaidOnce, TheRenameWindowsHeldReasonReadsAsInTheGoldWindow)
{
    const std::vector<PaidCase> cases = paidCases();
    HeldReasonPixels pixels[2];
    int i = 0;
    for (const char* szName : {"gold", "rename"}) {
        const PaidCase& c = paidCase(cases, szName);
        SCOPED_TRACE(c.szName);
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        openHeld(d, c);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        c.pay(d);
        d.step(1);
        ASSERT_TRUE(d.keepScreenshot(std::string(szName) + "-held.png"));
        pixels[i] = heldReasonPixels(d);
        EXPECT_TRUE(pixels[i].bDarkGround) << "the reason is not on the prompt's frame";
        ++i;
    }
    CGuiPlayerAllData::purgeShared();
    EXPECT_GT(pixels[0].nGlyphPixels, 100);
    EXPECT_NEAR(pixels[0].nGlyphPixels, pixels[1].nGlyphPixels, pixels[0].nGlyphPixels / 10)
        << "the rename's reason is covered or dimmed";
}

// A tap on the held Confirm while a name is typed ends the typing, and the rename window slides
// back down under the finger: the reason goes down with the Confirm and, once the window has
// settled, reads there as the gold window's does, in pixels, as white and for as long.
TEST(PaidOnce, TheRenameWindowsHeldReasonStaysOnItsConfirmWhenTheTapEndsTheTyping)
{
    const std::vector<PaidCase> cases = paidCases();
    HeldReasonPixels pixels[2];
    HeldReasonLook looks[2];
    int i = 0;
    for (const char* szName : {"gold", "rename"}) {
        const PaidCase& c = paidCase(cases, szName);
        SCOPED_TRACE(c.szName);
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        openHeld(d, c);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        KelvoUI::CUINode* pControl = d.held(c.eWindow)->getUINodeByName(c.szControl);
        ASSERT_NE(nullptr, pControl);
        ASSERT_TRUE(d.stepUntil([&]() { return standsStill(pControl); }, "the window settles"));
        if (i == 1) {
            ASSERT_TRUE(typeInRename(d));
        }
        d.tap(d.held(c.eWindow), c.szControl);
        bool bSettled = false;
        looks[i] = lookAtHeldReason(d, [&]() {
            if (bSettled || !standsStill(pControl)) return;
            bSettled = true;
            if (i == 1) expectReasonOnTheRenameConfirm(d);
            EXPECT_TRUE(d.keepScreenshot(std::string(szName) + "-held-after-typing.png"));
            pixels[i] = heldReasonPixels(d);
        });
        EXPECT_TRUE(looks[i].bShown);
        EXPECT_TRUE(bSettled) << "the window had not settled while the reason was shown";
        EXPECT_TRUE(looks[i].bAboveEveryPage);
        EXPECT_TRUE(looks[i].bFullWhite);
        EXPECT_TRUE(pixels[i].bDarkGround) << "the reason is not on the prompt's frame";
        ++i;
    }
    CGuiPlayerAllData::purgeShared();
    EXPECT_GT(pixels[0].nGlyphPixels, 100);
    EXPECT_NEAR(pixels[0].nGlyphPixels, pixels[1].nGlyphPixels, pixels[0].nGlyphPixels / 10)
        << "the rename's reason is covered or dimmed";
    EXPECT_NEAR(looks[0].nFullFrames, looks[1].nFullFrames, 1);
    EXPECT_NEAR(looks[0].nShownFrames, looks[1].nShownFrames, 1);
}

// A press held on a held control for a third of a second says why as a tap does, in every paid
// window; in the rename window also while a name is typed, though the press ends the typing and
// the window slides down under the still finger. A press dragged off the control says nothing,
// as the control itself would not act on it.
TEST(PaidOnce, ALongPressOnAHeldControlSaysWhyAsATapDoes)
{
    const int kPressFrames = 20;
    for (const PaidCase& c : paidCases()) {
        SCOPED_TRACE(c.szName);
        WindowDriver d;
        openHeld(d, c);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // The diamond window's products are rows of its list.
        KelvoUI::CUINode* pControl = c.eWindow == E_UIWND_BuyDiamond ? firstProductButton(d)
                                                                    : d.held(c.eWindow)->getUINodeByName(c.szControl);
        ASSERT_NE(nullptr, pControl);
        ASSERT_TRUE(d.stepUntil([&]() { return standsStill(pControl); }, "the window settles"));
        press(d, pControl, kPressFrames);
        EXPECT_NE(nullptr, heldReasonLabel(d)) << "said: " << d.promptTexts();
        if (c.cleanup) c.cleanup();
    }
    CGuiPlayerAllData::purgeShared();
    purgeLottery();

    const std::vector<PaidCase> cases = paidCases();
    const PaidCase& c = paidCase(cases, "rename");
    WindowDriver d(cocos2d::testkit::Harness::kPixels);
    openHeld(d, c);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    CUIWindow* pWindow = d.held(E_UIWND_SystemPlayerName);
    KelvoUI::CUINode* pConfirm = pWindow->getUINodeByName("Button_Confirm");
    ASSERT_TRUE(d.stepUntil([&]() { return standsStill(pConfirm); }, "the window settles"));
    d.drag(pWindow, "Button_Confirm", 0, 100);
    EXPECT_EQ(nullptr, heldReasonLabel(d)) << "a press dragged off the Confirm said why";
    ASSERT_TRUE(typeInRename(d));
    press(d, pConfirm, kPressFrames);
    ASSERT_NE(nullptr, heldReasonLabel(d)) << "a press that ended the typing said nothing";
    ASSERT_TRUE(d.stepUntil([&]() { return standsStill(pConfirm); }, "the window slides back down"));
    expectReasonOnTheRenameConfirm(d);
    EXPECT_TRUE(d.keepScreenshot("rename-held-long-press-after-typing.png"));
    CGuiPlayerAllData::purgeShared();
}
