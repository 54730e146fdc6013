// The server accepts a request (code 1) and its reply says nothing of what changed (no "info"),
// as one table over the windows whose readers meet such a reply. The player taps as usual; the
// window follows its own success path with nothing of the player's written (no defaults, no
// figures the reply did not give; only what the success itself names, such as the name the
// rename sent) and no failure text, or, for the few readers that cannot succeed without what
// "info" carries, shows the failure (a paid request's, that it is being checked, and then that
// it went through). Either way a request that changes the player leaves the
// device marked behind the server, and the session's catch-up brings the server's figures at once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CatchUp.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/MailData/MailData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/NetLocalPool.h"
#include "Network/ReplyCatchUp.h"
#include "Players.h"
#include "ReplySaves.h"
#include "Table/TablePool.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/Instance/InsAward.h"
#include "UIWindow/Instance/InsMap.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Mail/GUIMailData.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/cc_params.h"
#include "local/KVFileCommit.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/time/KVTime.h"
#include "window_test_env.h"

using namespace windowkit;
using namespace playertrips;

namespace {

long long clockAt(const char* szTime)
{
    long nSeconds = 0;
    EXPECT_TRUE(KelvoHelper::CKVTime::convertTime(szTime, &nSeconds)) << szTime;
    return nSeconds;
}

// The chest the world map draws for the scene's star box (null when it draws none).
KelvoUI::CUINode* starBox(WindowDriver& d, int nScene)
{
    auto* pMap = dynamic_cast<CGuiInstance*>(d.held(E_UIWND_Instance));
    for (int n = 0; pMap && n < ns_GuiInstance::c_nRingSize; ++n) {
        CInsMap* pChapter = pMap->getInsMap(n);
        if (!pChapter) continue;
        auto it = pChapter->getInsAwards().find(nScene);
        if (it != pChapter->getInsAwards().end() && it->second && it->second->getUIAward())
            return it->second->getUIAward()->getUINodeByName("Textrue_InsAwardBox");
    }
    return nullptr;
}

std::string starBoxImage(WindowDriver& d, int nScene)
{
    auto* pBox = dynamic_cast<KelvoUI::CUINode_Texture*>(starBox(d, nScene));
    return pBox ? pBox->getImageName() : "<no chest>";
}

bool anyPromptSince(WindowDriver& d, std::size_t nFrom, const std::string& strText)
{
    const std::vector<Prompt> prompts = d.prompts();
    for (std::size_t i = nFrom; i < prompts.size(); ++i)
        if (prompts[i].text == strText) return true;
    return false;
}

// The device holds what the server does: the user data and the profile read from it once more
// change nothing on the device.
void expectDeviceEqualsServer(WindowDriver& d)
{
    KelvoDB::CKVFileCommit::awaitQueued();
    const std::string strDevice = memoryText();
    const std::string strUserData = d.send(CUserData::shared()->getPostData());
    ASSERT_EQ(1, CUserData::shared()->parseJsonData((void*)strUserData.c_str(), true)) << strUserData.substr(0, 200);
    const std::string strProfile = d.send(CUserInfo::shared()->getPostData_UserInfo());
    ASSERT_TRUE(CUserInfo::shared()->handleResponse_UserInfo(strProfile.c_str())) << strProfile.substr(0, 200);
    KelvoDB::CKVFileCommit::awaitQueued();
    EXPECT_TRUE(strDevice == memoryText()) << "the device (-) and the server (+) differ:\n"
                                           << lineDiff(strDevice, memoryText());
}

struct NoInfoCase
{
    const char* szName;
    // The request whose reply comes without "info".
    const char* szMethod;
    // The player and what the window needs.
    std::function<void(WindowDriver&)> setup;
    // The window the player taps in, reached as the player reaches it (the lists it reads may be
    // kept on the way).
    E_UIWindowId eWindow;
    std::function<void(WindowDriver&)> open;
    // What the player taps there.
    std::function<void(WindowDriver&)> tap;
    // The window's success path, checked after the reply; null for a reader that answers failure.
    std::function<void(WindowDriver&, std::size_t nPrompts)> succeeded;
    // The server changes the player's figures (the catch-up then brings other figures).
    bool bServerChanges = true;
    // The failure text of a reader that answers failure.
    const char* szFailure = "OperateFailed";
    std::function<void()> cleanup = nullptr;
    // What the success itself writes, as the device's text before the tap becomes after it (null:
    // nothing).
    std::function<std::string(const std::string&)> written = nullptr;
    // The request changes the player on the server: the device is marked behind and caught up.
    // A read (the relief refresh) leaves no mark.
    bool bChange = true;
    // The window once the catch-up has read the server.
    std::function<void(WindowDriver&)> caughtUp = nullptr;
};

// The whole mailbox as the hub's fetch leaves it; the mail window, and the mail with attachments.
void openMailWithAttachments(WindowDriver& d)
{
    CMailData::purgeShared();
    CGUIMailData::purgeShared();
    const std::string strMails = d.send(CMailData::shared()->getPostData(true));
    ASSERT_EQ(1, CMailData::shared()->parseJsonData(strMails.c_str(), false)) << strMails.substr(0, 200);
    d.push(E_UIWND_Mail);
    d.step(1);
    tapRow(d, E_UIWND_Mail, "List_Email", 1, "Button_Select");
    EXPECT_TRUE(d.pump());
    d.step(1);
}

std::vector<NoInfoCase> cases()
{
    auto closed = [](E_UIWindowId eId) {
        return [eId](WindowDriver& d, std::size_t) { EXPECT_FALSE(d.isOpen(eId)) << "window " << eId << " stays open"; };
    };
    auto stays = [](E_UIWindowId eId) {
        return [eId](WindowDriver& d, std::size_t) { EXPECT_TRUE(d.isOpen(eId)) << "window " << eId << " closed"; };
    };
    auto prompted = [](E_UIWindowId eId, const char* szKeyword) {
        return [eId, szKeyword](WindowDriver& d, std::size_t nPrompts) {
            EXPECT_TRUE(d.isOpen(eId));
            EXPECT_TRUE(anyPromptSince(d, nPrompts, CTablePool::shared()->getStrByKeyword(szKeyword)))
                << "no " << szKeyword << "; shown: " << d.promptTexts();
        };
    };
    auto wealthy = [](WindowDriver& d) { wealthyPlayer(d); };
    auto relief = [](WindowDriver& d) {
        ReliefTroop_HeroData::purgeShared();
        wealthyPlayer(d);
    };
    return {
        // Readers that go on as their success.
        {"store buy", "buyGoods", wealthy, E_UIWND_StoreBuy,
         openStoreOffer, [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StoreBuy, "Button_Buy"); },
         [](WindowDriver& d, std::size_t) {
             EXPECT_FALSE(d.isOpen(E_UIWND_StoreBuy));
             ASSERT_GT(CShopData::shared()->m_vecTNShoppingStore.size(), 2u);
             EXPECT_TRUE(CShopData::shared()->m_vecTNShoppingStore[2]->IsBuy) << "the offer is sold";
         }},
        {"store refresh", "refreshShop",
         [](WindowDriver& d) {
             wealthyPlayer(d, R"([{"UIType":14,"CurrencyType":2,"UnitPrice":20,"PurchaseTimes":1,"Effect":1,)"
                              R"("Description":"refresh"}])");
         },
         E_UIWND_StoreRefreshSure,
         [](WindowDriver& d) { d.push(E_UIWND_StoreRefreshSure); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StoreRefreshSure, "Button_Sure"); },
         [](WindowDriver& d, std::size_t nPrompts) {
             EXPECT_FALSE(d.isOpen(E_UIWND_StoreRefreshSure));
             EXPECT_TRUE(anyPromptSince(d, nPrompts, CTablePool::shared()->getStrByKeyword("RefreshSucess")));
             // The store asks for the list the server now sells from.
             EXPECT_TRUE(d.pump());
             EXPECT_EQ(1, requestsOf(d, "getShopInfo"));
             EXPECT_FALSE(CShopData::shared()->m_vecTNShoppingStore.empty());
         }},
        {"stamina", "buyPhysical", wealthy, E_UIWND_BuyPower,
         [](WindowDriver& d) { d.push(E_UIWND_BuyPower); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_BuyPower, "Button_Confirm"); },
         closed(E_UIWND_BuyPower)},
        {"equipment level", "upgradeEquip", wealthy, E_UIWND_TeamEquipmentDetail,
         [](WindowDriver& d) { openEquipment(d, "202"); },
         [](WindowDriver& d) {
             tapIfOpen(d, E_UIWND_TeamEquipmentDetail, "Button_EquipUpgrade");
             confirmPrompt(d);
         },
         stays(E_UIWND_TeamEquipmentDetail)},
        {"equipment point reset", "distributionResetEquipPoint", wealthy, E_UIWND_TeamEquipmentReset,
         [](WindowDriver& d) {
             openEquipment(d, "201");
             d.step(2);
             tapIfOpen(d, E_UIWND_TeamEquipmentDetail, "Button_ResetRemainder");
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_TeamEquipmentReset, "Button_Reset"); },
         closed(E_UIWND_TeamEquipmentReset)},
        {"equipment skill", "replacementEquipSkill", wealthy, E_UIWND_TeamEquipSkillReplaceConfirm,
         [](WindowDriver& d) {
             // The gene item chosen for the first equipment's skill.
             CGuiTeamEquipmentData::shared()->setSelectedEquipmentID("201");
             cc_params params = wndtest::params({0, 0});
             params.push_back(std::string("1503"));
             d.pushWindow(E_UIWND_TeamEquipSkillReplaceConfirm, params);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_TeamEquipSkillReplaceConfirm, "Button_Reset"); },
         closed(E_UIWND_TeamEquipSkillReplaceConfirm)},
        {"team equipment", "replaceCardTeamEquipment", wealthy, E_UIWND_TeamInstanceReplaceEquipSure,
         [](WindowDriver& d) {
             d.push(E_UIWND_TeamInstance);
             d.step(2);
             d.pushWindow(E_UIWND_TeamInstanceReplaceEquipSure, textParams("203"));
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_TeamInstanceReplaceEquipSure, "Button_Sure"); },
         closed(E_UIWND_TeamInstanceReplaceEquipSure)},
        {"hero skill reset", "resetHeroSkill", wealthy, E_UIWND_StorageResetHeroSkillConfirm,
         [](WindowDriver& d) {
             cc_params params = wndtest::params({0});
             params.push_back(std::string("1506"));
             params.push_back(std::string("105"));
             d.pushWindow(E_UIWND_StorageResetHeroSkillConfirm, params);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StorageResetHeroSkillConfirm, "Button_ChangeSkill"); },
         // The success text; no event, so the window is as it was until the catch-up.
         prompted(E_UIWND_StorageResetHeroSkillConfirm, "ResetSkillSuccess")},
        {"hero from pieces", "pieceMergeHeroCard", wealthy, E_UIWND_StorageCompose,
         [](WindowDriver& d) { openCompose(d, 1, "1502", 2, 7); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StorageCompose, "Button_Compose"); },
         stays(E_UIWND_StorageCompose)},
        {"goods from pieces", "pieceMergeGoods", wealthy, E_UIWND_StorageCompose,
         [](WindowDriver& d) { openCompose(d, 0, "1504", 14, 1303); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StorageCompose, "Button_Compose"); },
         stays(E_UIWND_StorageCompose)},
        {"hero resolve", "decomposeHero",
         [](WindowDriver& d) {
             PlayerFigures figures;
             figures.freedHeroes = {"106"};
             wealthyPlayer(d, "", figures);
         },
         E_UIWND_HeroResolveStart,
         [](WindowDriver& d) { d.pushWindow(E_UIWND_HeroResolveStart, wndtest::params("106")); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_HeroResolveStart, "Button_StartResolve"); },
         [](WindowDriver& d, std::size_t) {
             EXPECT_FALSE(d.isOpen(E_UIWND_HeroResolveStart));
             EXPECT_TRUE(d.isOpen(E_UIWND_HeroResolveSuc)) << "the resolve's window, its lists empty";
         },
         false},
        {"skill card replacement", "skillReplacement", wealthy, E_UIWND_HeroSkillReplace,
         [](WindowDriver& d) {
             d.fetch(E_UIWND_MainScene_V2);
             d.push(E_UIWND_HeroSkillReplace);
             d.step(2);
             chooseSkillCards(d);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_HeroSkillReplace, "Button_StartReplace"); },
         [](WindowDriver& d, std::size_t nPrompts) {
             // Whether the new skill took, the reply did not say: neither outcome is shown.
             EXPECT_TRUE(d.isOpen(E_UIWND_HeroSkillReplace));
             EXPECT_FALSE(d.isOpen(E_UIWND_HeroSkillReplaceSuc));
             EXPECT_FALSE(anyPromptSince(d, nPrompts, CTablePool::shared()->getStrByKeyword("HeroSkillCardReplaceFail")));
         },
         false},
        {"borrowed team", "addOrAlterFriendCardTeam", relief, E_UIWND_ReliefTroopsFriendTroop,
         [](WindowDriver& d) {
             d.push(E_UIWND_ReliefTroops);
             d.step(2);
             tapIfOpen(d, E_UIWND_ReliefTroops, "Button_Troop");
             d.step(2);
             tapIfOpen(d, E_UIWND_ReliefTroopsTroops, "Button_Add");
             d.step(2);
             tapRow(d, E_UIWND_ReliefTroopsFriendList, "UIList_list", 0, "Button_Select");
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_ReliefTroopsFriendTroop, "Button_Add"); },
         [](WindowDriver& d, std::size_t) {
             EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendTroop));
             EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendList));
         },
         // The stand-in server keeps what is lent apart from the user data it serves.
         false, "OperateFailed", ReliefTroop_HeroData::purgeShared},
        {"sign-in", "userLoginBonus",
         [](WindowDriver& d) {
             wealthyPlayer(d);
             d.setClock(clockAt("2024-05-02 06:00:00"));
             d.serverFixture("userLoginBonus", R"({"code":1,"errMsg":"","info":{"Now":"2024-05-02 06:00:00"}})");
         },
         E_UIWND_Register,
         [](WindowDriver& d) { d.push(E_UIWND_Register); },
         [](WindowDriver& d) { tapRow(d, E_UIWND_Register, "List_Register", 1, "Button_Select"); },
         [](WindowDriver& d, std::size_t) { EXPECT_TRUE(d.isOpen(E_UIWND_ActivityBonusGetSure)); }},
        {"mail attachments", "userGetEmailReward", wealthy, E_UIWND_MailText,
         openMailWithAttachments, [](WindowDriver& d) { tapIfOpen(d, E_UIWND_MailText, "Button_Delete"); },
         [](WindowDriver& d, std::size_t) {
             EXPECT_FALSE(d.isOpen(E_UIWND_MailText));
             EXPECT_EQ(nullptr, CMailData::shared()->getSCTNUserEmail("5001")) << "the claimed mail is gone";
         },
         true, "OperateFailed",
         [] {
             CMailData::purgeShared();
             CGUIMailData::purgeShared();
         }},
        {"month card", "getMonthCardAward",
         [](WindowDriver& d) {
             wealthyPlayer(d);
             d.setClock(clockAt("2024-05-02 10:00:00"));
             d.serverFixture("getMonthCardAward", R"({"code":1,"errMsg":"","info":{"Now":"2024-05-02 10:00:00"}})");
         },
         E_UIWND_MainScene_V2,
         [](WindowDriver& d) { d.push(E_UIWND_MainScene_V2); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_MainScene_V2, "Button_GetDiamond"); },
         // The pickup went through; how many diamonds the reply did not say.
         prompted(E_UIWND_MainScene_V2, "ActivityGetRewardSuc")},
        {"daily stamina", "getDailyStaminaPickup",
         [](WindowDriver& d) {
             wealthyPlayer(d);
             d.setClock(clockAt("2024-05-02 13:00:00"));
             d.serverFixture("getDailyStaminaPickup", R"({"code":1,"errMsg":"","info":{"Now":"2024-05-02 13:00:00"}})");
         },
         E_UIWND_MainScene_V2,
         [](WindowDriver& d) { d.push(E_UIWND_MainScene_V2); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_MainScene_V2, "Button_GetPower"); },
         [](WindowDriver& d, std::size_t nPrompts) {
             // The period's amount, which the hub knew before it asked.
             EXPECT_TRUE(anyPromptSince(d, nPrompts, CTablePool::shared()->formatStrByKeyword("getDailyPower", {30}, 128)))
                 << d.promptTexts();
         }},

        // Renamed to the name sent; the purse the reply did not give stays as it was.
        {"rename", "updateUserName",
         [](WindowDriver& d) {
             CGuiPlayerAllData::purgeShared();
             wealthyPlayer(d);
         },
         E_UIWND_SystemPlayerName, openRename, confirmRename,
         [](WindowDriver& d, std::size_t) {
             EXPECT_FALSE(d.isOpen(E_UIWND_SystemPlayerName));
             ASSERT_TRUE(d.isOpen(E_UIWND_PlayerInfo));
             EXPECT_EQ("Quiet Heron", d.text(d.held(E_UIWND_PlayerInfo), "Text_PlayerName"));
         },
         true, "OperateFailed", [] { CGuiPlayerAllData::purgeShared(); },
         [](const std::string& strBefore) { return withPlayerName(strBefore, "Quiet Heron"); }},
        // Researched: the overlay says so without a move duration the reply did not give.
        {"research lab", "upgradeResearch", wealthy, E_UIWND_StudySchool,
         [](WindowDriver& d) { d.push(E_UIWND_StudySchool); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_StudySchool, "Button_StudyIteamI"); },
         [](WindowDriver& d, std::size_t) {
             CUIWindow* pLab = d.held(E_UIWND_StudySchool);
             ASSERT_TRUE(pLab && d.isOpen(E_UIWND_StudySchool));
             EXPECT_TRUE(d.shown(pLab, "Custom_Up_Effect"));
             EXPECT_EQ(CTablePool::shared()->getStrByKeyword("pearl_duration_raised"), d.text(pLab, "Text_Suc_Prompt"));
         }},
        // Bought: the purchase's line in the window's list, the purse as it was until the catch-up.
        {"gold", "buyGameCurrency", wealthy, E_UIWND_BuyGold,
         [](WindowDriver& d) { d.push(E_UIWND_BuyGold); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_BuyGold, "Button_Use"); },
         [](WindowDriver& d, std::size_t) {
             CUIWindow* pGold = d.held(E_UIWND_BuyGold);
             ASSERT_TRUE(pGold && d.isOpen(E_UIWND_BuyGold));
             EXPECT_TRUE(d.shown(pGold, "Custom_ListBG"));
             EXPECT_EQ(1, d.listItems(pGold, "List_Des"));
         }},
        // The box given without saying what: only logged, no award tip, no failure; once the
        // catch-up has read the records the map shows it taken.
        {"star box", "userGainInstanceStarBoxAward", wealthy, E_UIWND_Instance,
         [](WindowDriver& d) {
             d.pushWindow(E_UIWND_Instance, wndtest::params({1, 1}));
             EXPECT_TRUE(d.pump());
             d.step(2);
             ASSERT_EQ("InsRewardBoxOpen.png", starBoxImage(d, 102)) << "the box of 1-2 is claimable";
         },
         [](WindowDriver& d) {
             KelvoUI::CUINode* pBox = starBox(d, 102);
             ASSERT_NE(nullptr, pBox);
             const cocos2d::CCSize size = pBox->CCNode::getContentSize();
             const cocos2d::CCPoint at = pBox->convertToWorldSpace(cocos2d::ccp(size.width / 2, size.height / 2));
             d.harness().tap(at.x, at.y);
         },
         [](WindowDriver& d, std::size_t nPrompts) {
             EXPECT_FALSE(d.isOpen(E_UIWND_InstancePickupAwardTip));
             EXPECT_EQ(nPrompts, d.prompts().size()) << "shown: " << d.promptTexts();
             EXPECT_EQ(1, d.logLines("ERROR : CGuiInstance::ResponsePickupAward !!!"));
         },
         true, "OperateFailed", nullptr, nullptr, true,
         [](WindowDriver& d) { EXPECT_EQ("InsRewardBoxEmpty.png", starBoxImage(d, 102)); }},
        // A new set of relief heroes that names none: the friend cards are gone, and the relief
        // list shows none. A read, so nothing is caught up.
        {"relief refresh", "refreshFriendCards", wealthy, E_UIWND_InstanceTeam,
         [](WindowDriver& d) {
             d.pushWindow(E_UIWND_InstanceTeam, wndtest::params({1, 1, 101, 0}));
             d.step(2);
             tapIfOpen(d, E_UIWND_InstanceTeam, "UIButton_Relief_Hero");
             d.step(2);
             ASSERT_EQ(1, d.listItems(d.held(E_UIWND_InstanceTeam), "UIList_HeroSelection_List")) << "a friend's hero";
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_InstanceTeam, "UIButton_Replace_Other"); },
         [](WindowDriver& d, std::size_t) {
             CUIWindow* pTeam = d.held(E_UIWND_InstanceTeam);
             ASSERT_TRUE(pTeam && d.isOpen(E_UIWND_InstanceTeam));
             EXPECT_EQ(0, d.listItems(pTeam, "UIList_HeroSelection_List"));
             EXPECT_TRUE(d.shown(pTeam, "UIButton_Replace_Other")) << "the relief list stays, to refresh again";
         },
         false, "OperateFailed", nullptr,
         [](const std::string& strBefore) { return withoutRecords(strBefore, "TNFriendCard"); }, false},

        // Readers that answer failure: their success is what only "info" carries.
        // A paid request the server made is never called a failure: the player reads that it is
        // being checked, and once the catch-up has read the server, that it went through.
        {"team slot", "createCardTeam", wealthy, E_UIWND_TeamInstanceBuyTeam,
         [](WindowDriver& d) { d.push(E_UIWND_TeamInstanceBuyTeam); },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_TeamInstanceBuyTeam, "UIButton_Unlock"); },
         nullptr, true, "PaidRequestHeld", nullptr, nullptr, true,
         [](WindowDriver& d) {
             EXPECT_TRUE(d.stepUntil(
                 [&] { return anyPromptSince(d, 0, CTablePool::shared()->getStrByKeyword("PaidRequestWentThrough")); },
                 "the player is told the purchase went through"));
             EXPECT_FALSE(anyPromptSince(d, 0, CTablePool::shared()->getStrByKeyword("OperateFailed")));
         }},
        {"borrowed heroes", "addTNFriendCard", relief, E_UIWND_ReliefTroopsFriendHero,
         [](WindowDriver& d) {
             d.push(E_UIWND_ReliefTroops);
             d.step(2);
             tapIfOpen(d, E_UIWND_ReliefTroops, "Button_Add");
             d.step(2);
             tapRow(d, E_UIWND_ReliefTroopsFriendList, "UIList_list", 0, "Button_Select");
             EXPECT_TRUE(d.pump());
             d.step(2);
             tapRow(d, E_UIWND_ReliefTroopsFriendHero, "List_ReliefTroops", 0, "UISpriteButton_ReliefTroops_Hero");
         },
         // Lent without saying which cards: no borrow the picker could show.
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_ReliefTroopsFriendHero, "Button_Add"); }, nullptr, false,
         "OperateFailed", ReliefTroop_HeroData::purgeShared},
        {"diamond draw", "userLottery",
         drawsOnlyForDiamonds,
         E_UIWND_Lottery,
         [](WindowDriver& d) {
             const std::string strInfo = d.send(CGuiLotteryEntryData::shared()->getPostData());
             ASSERT_EQ(1, CGuiLotteryEntryData::shared()->parseJsonData((void*)strInfo.c_str()));
             CGuiLotteryEntryData::shared()->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Diamond);
             d.push(E_UIWND_Lottery);
         },
         [](WindowDriver& d) { tapIfOpen(d, E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond"); },
         // The dial has nothing to turn to; the draw's own words say so.
         nullptr, true, "key info is not object", purgeLottery},
    };
}

void runCase(const NoInfoCase& c)
{
    SCOPED_TRACE(c.szName);
    WindowDriver d;
    c.setup(d);
    if (::testing::Test::HasFatalFailure()) return;
    c.open(d);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(d.pump());
    d.step(2);
    ASSERT_TRUE(d.isOpen(c.eWindow)) << "the player did not reach window " << c.eWindow;
    ASSERT_FALSE(CReplyCatchUp::isBehind());
    KelvoDB::CKVFileCommit::awaitQueued();
    const std::string strBefore = memoryText();
    const std::size_t nPrompts = d.prompts().size();
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch(c.szMethod, "noinfo", 1));

    c.tap(d);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(d.pump());
    d.step(2);
    ASSERT_EQ(1, requestsOf(d, c.szMethod)) << "the tap sent its request once\n" << d.promptTexts();
    // Nothing of the player's was written but what the success names: no defaults, no figures
    // the reply did not give.
    KelvoDB::CKVFileCommit::awaitQueued();
    const std::string strWritten = c.written ? c.written(strBefore) : strBefore;
    EXPECT_TRUE(strWritten == memoryText()) << "the device (+) is not as expected (-) on a reply without \"info\":\n"
                                            << lineDiff(strWritten, memoryText());
    const bool bFailureShown = anyPromptSince(d, nPrompts, CTablePool::shared()->getStrByKeyword(c.szFailure)) ||
                               anyPromptSince(d, nPrompts, c.szFailure);
    if (c.succeeded) {
        EXPECT_FALSE(bFailureShown) << "a failure shown for the server's success: " << d.promptTexts();
        c.succeeded(d, nPrompts);
    } else {
        EXPECT_TRUE(bFailureShown) << "no failure shown; shown: " << d.promptTexts();
        EXPECT_TRUE(d.isOpen(c.eWindow)) << "the window stays for the player to read the failure";
    }
    EXPECT_EQ(c.bChange, CReplyCatchUp::isBehind()) << "the catch-up mark";
    EXPECT_EQ(c.bChange, CHttpEngine::isReplyOutstandingMarked());

    if (c.bChange) {
        // The session reads the server by itself: the device's figures are the server's.
        ASSERT_TRUE(catchUpInSession(d)) << d.promptTexts();
        EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());
        EXPECT_EQ(serverPurse(d), devicePurse());
        if (c.bServerChanges) {
            EXPECT_FALSE(strWritten == memoryText()) << "the catch-up brought nothing the server changed";
        }
        if (c.caughtUp) c.caughtUp(d);
        expectDeviceEqualsServer(d);
    }
    // What memory holds, the store and the player file hold too.
    d.manager()->clearAllUIWnd();
    d.step(1);
    KelvoDB::CKVFileCommit::awaitQueued();
    const std::string strMemory = memoryText();
    EXPECT_TRUE(strMemory == diskText()) << "memory (-) and disk (+) differ:\n" << lineDiff(strMemory, diskText());
}

}  // namespace

TEST(AcceptedWithoutInfo, TheWindowFollowsItsSuccessOrFailureAndTheCatchUpBringsTheServersFigures)
{
    for (const NoInfoCase& c : cases()) {
        runCase(c);
        if (c.cleanup) c.cleanup();
    }
}
