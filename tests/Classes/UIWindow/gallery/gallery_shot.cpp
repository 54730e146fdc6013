#include "gallery_shot.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "DataPool/InstanceSyncData/InstanceSyncDataStructure.h"
#include "DataPool/MailData/MailData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/FightAutoPlay.h"
#include "Game/GameState_Egg.h"
#include "Game/GameState_Fight.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZMissileManager.h"
#include "Game/TNMathMethod.h"
#include "GameState/GameStateManager.h"
#include "modules/AIEngine/KelvoAIEngine.h"
#include "UIWindow/Achievement/GuiAchievementData.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "UIWindow/Battle/GuiSettleAccountsFailed.h"
#include "UIWindow/Battle/GuiStageMopupResult.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/ShopData/ShopData.h"
#include "UIWindow/Battle/GuiEggResult.h"
#include "UIWindow/Common/GuiCommonHeroShow.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/EverydayActivity/GuiActivityBonusGetSure.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendHero.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendTroop.h"
#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "UIWindow/chat/GuiChatData.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/HeroResolve/GuiHeroResolveData.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceData.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "cocos2d.h"
#include "base_inc/KVDBConfig.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"
#include "label_nodes/CCLabelTTF.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "sqlite/KVSqliteMgr.h"
#include "testkit/CCTempDir.h"
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "window_test_env.h"

USING_NS_CC;

namespace gallery {

namespace {

const int kFrames = 45;  // long enough for opening fades to end
int s_nFrameWidth = kWidth, s_nFrameHeight = kHeight;
// Every player name of the sample drawn as this one (setPlayerNames); empty for the sample's own.
std::string s_strPlayerNames;
const int kRenamePriceType = 6;  // the price table's row type of a rename
const int kGalleryRandomState = 20240501;

std::string readText(const std::string& path);
std::string withPlayerNames(const std::string& text);
int64_t sampleClock();

const char* const kSampleFriend = "10002";  // Brisa, a friend of the sample player

// A fixture of the stand-in server's sample data, as text.
std::string serverData(const char* szFile) { return readText(std::string(TARNELS_SERVER_DATA) + szFile); }

// The offer reply of friend Brisa as the relief windows receive it: her heroes
// ("TNUserHeroCards") or her teams ("UserCardTeam") from the server's offers.
std::string reliefOfferReply(const char* szKind)
{
    rapidjson::Document offers;
    offers.Parse(serverData("reliefOffers.json").c_str());
    rapidjson::Document reply;
    reply.Parse(R"({"code":1,"errMsg":"","info":{}})");
    if (offers.IsObject() && offers.HasMember(kSampleFriend) && offers[kSampleFriend].HasMember(szKind)) {
        reply["info"].AddMember(rapidjson::Value(szKind, reply.GetAllocator()),
                                rapidjson::Value(offers[kSampleFriend][szKind], reply.GetAllocator()), reply.GetAllocator());
    }
    return KelvoHelper::KVJsonEngine::compactText(reply);
}

// The position in the chat store of the latest message of a sender; -1 without one.
int chatMessageOf(const char* szSenderID)
{
    const std::vector<SC_ChatMsg>& store = CGuiChatData::shared()->m_vecChatMsg;
    for (size_t i = 0; i < store.size(); ++i) {
        if (store[i].SenderID == szSenderID) return static_cast<int>(i);
    }
    return -1;
}

// The arguments a player's tap brings to a window, and one line naming what its picture shows.
struct Sample
{
    std::string data;
    cc_params params;
    int frames = kFrames;  // longer for a window that reveals its content by animation
};

template <typename... Values>
Sample sample(const char* szData, Values... values)
{
    Sample s;
    s.data = szData;
    (s.params.push_back(values), ...);
    return s;
}

// Each window opened as the game opens it over the sample player: the storage's tips with the
// record the player tapped, the hero windows with the first hero of the team, the stage windows
// with the sample scene's first stage, and so on. A window not listed opens without arguments,
// as the hub or its caller opens it.
Sample sampleOf(int nId)
{
    switch (nId) {
    case 1: return sample("exp card \"小经验书\" (storage, 12 held)", 1, 3);
    case 2: return sample("gene \"基因·余烬长枪\" (storage)", 1311);
    case 3: return sample("hero 凯莎, 3 stars, skill 余烬长枪", 1001, 3, 1);
    case 4: return sample("symbol \"潮汐符文\" (storage)", 2, 18);
    case 5: return sample("6 pieces of \"改造·锐锋\" (storage)", 1211, 12);
    case 6: return sample("remould stone \"改造·锐锋\" (storage)", 1111);
    case 7: return sample("skill card \"余烬长枪\" (storage)", 1);
    case 8: return sample("the store's word after a purchase", "购买成功，获得300钻石！");
    case 9: {  // the hero appears after its reveal animation
        Sample s = sample("new hero 凯莎 (sign-in reward): her card, before 下一步", 1001);
        s.frames = 200;
        return s;
    }
    case 10: return sample("team combo \"火与潮\"", 1, 2, 3, 5, 6, 3);
    case 11: return sample("boss 灰烬守卫 of the first stage", 2, "灰烬守卫", 3, 12, 769, 314, 5520, "腐朽之握");
    case 12: return sample("message box: no network", 5, "网络连接失败，请检查网络后重试。");
    case 16:
        return sample("the sample notice's text (no web view on the desktop)",
                      "亲爱的冒险者：\n本周末将开放双倍金币副本，每日 12:00 至 14:00、19:00 至 21:00 进入金币副本可获得双倍金币。\n"
                      "七日礼包活动进行中，每天登录即可领取一份礼包。\n"
                      "服务器将于周二 06:00 至 08:00 停机维护，维护期间无法登录，维护结束后全体玩家可领取 100 钻石补偿。\n"
                      "祝您游戏愉快！");
    case 20: return sample("hero card 101 (凯莎, Lv.18) of the team", "101");
    case 21: return sample("hero card 101 (凯莎, Lv.18), raised towards her cap, 2 kinds of exp card held");
    case 22: return sample("2 小经验书 given back after a level-up");
    case 23: return sample("skill 余烬长枪 at level 2", 1, 2);
    case 24: return sample("world map of chapter 1", 1, 1);
    case 26:  // stage window and team selection of the sample scene's first stage
    case 27: return sample("scene 101, first stage", 1, 1, 101, 0);
    case 28: return sample("首领讨伐, difficulty 21, week 1", 21, 1);
    case 29: return sample("黄金宝库, difficulty 11, week 1", 11, 1);
    case 30: return sample("怪物来袭, difficulty 31, week 1", 31, 1);
    case 31: return sample("star awards of chapter 1", 1, 1);
    case 32: return sample("chapter 1 star award 1 (10 pieces of 奥文)", 1, 1, 1);
    case 33: return sample("scene 101's star boxes (1000 gold, 10 diamonds)", 6, 0, 1000, 7, 0, 10);
    case 34: return sample("the server's lottery offer: 1 of 5 free gold draws left, prices of both dials");
    case 35: return sample("the diamond dial: 280 a draw, 2520 for ten, free draw in 5:30", false);
    case 36: {  // the counts show after the icons' flight
        Sample s = sample("a ten-draw's rewards: 2 heroes, pieces, a symbol, exp and skill cards, 余烬之刃");
        s.frames = 90;
        return s;
    }
    case 40:  // the tip comes in from the right and rests once in place
    case 41: {
        Sample s = sample(nId == 40 ? "scene 101 stage 1 won: 3 stars, +300 gold, +31 exp, 3 awards"
                                    : "scene 101 stage 1 lost, with the tip of the player's level");
        s.frames = 200;
        return s;
    }
    case 42: {  // its tip slides in as the won and lost windows' do
        Sample s = sample("黄金宝库 difficulty 11 won: 1200 gold collected (goal 300), 500 goal award");
        s.frames = 200;
        return s;
    }
    case 43: return sample("scene 101 stage 1 swept: +300 gold, +31 exp, 3 awards");
    case 44: return sample("giving up scene 101's monster-wave stage 3", 1, 3, 101, 3);
    case 46: return sample("remould stone 改造·锐锋 (storage 1593)", 0, "1593");
    case 47: return sample("12 pieces of hero 奥文 (storage 1596)", 0, "1596", 2, 2);
    case 48: return sample("heroes for the 改造·锐锋 (storage 1593)", 0, "1593");
    case 49: return sample("改造·锐锋 on hero card 101 (凯莎)", 0, "1593", "101");
    case 50: return sample("4 蜂蜜面包 (storage 1591)", 0, "1591");
    case 52: return sample("friend Brisa's team borrowed as relief troop (2 heroes)");
    case 54: return sample("friend Brisa offers 3 heroes", reliefOfferReply("TNUserHeroCards"));
    case 55: return sample("friend Brisa offers 2 teams, the first shown", reliefOfferReply("UserCardTeam"));
    case 56: return sample("the first borrowed relief hero, tapped in the relief list", 0);
    case 62: return sample("team 1 of the sample player with its heroes to pick");
    case 63: return sample("team 1 takes 守卫之盾 (equipment 202)", "202");
    case 65: return sample("friend Brisa (10002)", "10002");
    case 66: return sample("a friend request from Corwin (the server's request list)");
    case 67: return sample("player Brisca (10020) found by a search");
    case 68: return sample("sign-in reward of the first day (2000 gold)");
    case 70: return sample("mail 5001 \"欢迎回来\" with two attachments", "5001");
    case 71: return sample("research of pearl drag time at level 1 (5 s), level 2 (6 s) for 1000 gold");
    case 72: return sample("the server's shop list of 6 offers, refreshed daily at 21:00");
    case 73: return sample("the store's first offer (shop list of the server's sample)", 0);
    case 74: return sample("first store refresh of the day for 20 diamonds (gallery price rows)");
    case 85: return sample("the sample player's heroes, 105 and 106 taken out of their teams");
    case 87: return sample("skill 锐锋 gained by a replacement");
    case 88: return sample("hero card 105 offered for resolving", "105");
    case 89: return sample("resolving a hero gave 5 pieces of 凯莎, a 余烬长枪 card, 2 小经验书");
    case 92: return sample("store refresh used up", "今日刷新次数已用完（已刷新3次），提升VIP等级可获得更多刷新次数");
    case 93: return sample("the sample player's achievements: two rewards to take, one stage not yet met");
    case 94: return sample("achievement reward: 5000 gold for 10 stages");
    case 96: return sample("equipment 201 \"余烬之刃\", Lv.3", "201");
    case 97: return sample("a reset of equipment 201 (Lv.3, 3 points a level) that leaves it 9 points to place", 9);
    case 99: return sample("team skill none -> 甘露 by the sample player's gene 1503", 0, 2, "1503");
    case 108: return sample("the sample events: one running, one to come, one ended; the first shown");
    case 101: return sample("where pieces of hero 奥文 come from (12 held)", 2, 2);
    case 100: return sample("records of scenes 101 and 102 synced: +63 exp, +600 gold, awards", 1);
    case 102: return sample("guide award: 5000 gold, 50 diamonds", 1, 5000, 50);
    case 103: return sample("the chat store holding the sample's world, guild and private messages");
    case 104: return sample("chat message of friend Brisa", chatMessageOf(kSampleFriend));
    case 105: return sample("chat message of Corin, not a friend", chatMessageOf("10003"));
    default: return Sample{};
    }
}

// A later stage of a window that a player taps through, drawn as a picture of its own: what the
// player's taps do (false when the stage did not come), the frames after them and the line
// naming what the picture shows.
struct LaterStage
{
    const char* szData;
    std::function<bool(CUIWindow*, wndtest::WindowEnv&)> tap;
    int frames;
};

// The server's sample lottery offer, its free draws coming back hours after the gallery's clock,
// not at the sample's own dates.
bool lotteryOffer(rapidjson::Document& offer)
{
    offer.Parse(serverData("getUserLotteryInfo.json").c_str());
    if (!offer.IsObject() || !offer.HasMember("info") || !offer["info"].IsObject()) return false;
    const int64_t nLater[] = {2 * 3600 + 15 * 60, 5 * 3600 + 30 * 60};
    const char* const szDials[] = {"Gold", "Diamond"};
    for (int i = 0; i < 2; ++i) {
        if (offer["info"].HasMember(szDials[i]) && offer["info"][szDials[i]].HasMember("RemainingTime"))
            offer["info"][szDials[i]]["RemainingTime"].SetInt64(sampleClock() + nLater[i]);
    }
    return true;
}

// Shown and taking taps, with every parent shown.
bool tappable(CUIWindow* pWindow, const char* szName)
{
    KelvoUI::CUINode* pNode = pWindow ? pWindow->getUINodeByName(szName) : nullptr;
    if (!pNode || !pNode->isEnable()) return false;
    for (CCNode* p = pNode; p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

// The server's sample ten-draw on the dial, its reply handed over as the guide hands its canned
// one (the gallery has no server): 抽十次 pressed, each hero it brings confirmed on the hero show
// as the player does, until the result's 确定 shows.
bool drawTenAndConfirmTheHeroes(CUIWindow* pWindow, wndtest::WindowEnv& env)
{
    rapidjson::Document replies, offer;
    replies.Parse(serverData("userLottery.json").c_str());
    if (!replies.IsArray() || replies.Size() < 2 || !replies[1].HasMember("info") || !lotteryOffer(offer)) return false;
    // The draw's record of free draws is the offer's, as the server keeps it: a paid draw frees none.
    rapidjson::Value& info = replies[1]["info"];
    info.RemoveMember("LotteryRecord");
    info.AddMember("LotteryRecord", rapidjson::Value(offer["info"], replies.GetAllocator()), replies.GetAllocator());
    CGuiLotteryEntryData::shared()->setGuideLottery(KelvoHelper::KVJsonEngine::compactText(replies[1]).c_str());
    wndtest::pressButton(pWindow, "UISpriteButton_TenTime_Diamond");
    const int kMinute = 60 * 60;  // the spin and ten flights take seconds
    for (int i = 0; i < kMinute && !tappable(pWindow, "UISpriteButton_Sure"); ++i) {
        env.step(1);
        if (env.manager()->getTopUIWndId() != E_UIWND_CommonHeroShow) continue;
        CUIWindow* pShow = env.manager()->FetchUIWnd(E_UIWND_CommonHeroShow, false);
        for (const char* szButton : {"Button_Confirm", "Button_Next"}) {
            if (!tappable(pShow, szButton)) continue;
            wndtest::pressButton(pShow, szButton);
            break;
        }
    }
    return tappable(pWindow, "UISpriteButton_Sure");
}

std::vector<LaterStage> laterStagesOf(int nId)
{
    switch (nId) {
    case E_UIWND_CommonHeroShow:  // the card first; 下一步 brings the hero's own figure
        // Two whole loops of its attack (0.6 s): the figure stands in its ring, not mid-swing.
        return {{"new hero 凯莎 (sign-in reward): her figure, after 下一步",
                 [](CUIWindow* pWindow, wndtest::WindowEnv&) {
                     auto* pShow = dynamic_cast<CGuiCommonHeroShow*>(pWindow);
                     if (pShow) pShow->onClick_Button_Next();
                     return pShow != nullptr;
                 },
                 72}};
    case E_UIWND_Lottery:  // the dial, then a ten-draw's result over it
        return {{"the server's sample ten-draw on the diamond dial, its two heroes confirmed: the gifts in "
                 "their slots under 抽奖完成！ and 确定",
                 drawTenAndConfirmTheHeroes, 1}};
    default:
        return {};
    }
}

// What a window reads from the service behind it rather than from its arguments, set as the
// player's earlier taps leave it.
void prepareSample(int nId)
{
    switch (nId) {
    case 21: {  // the level-up window of the hero chosen in the hero college, with the cards held
        CGUIHeroUpgradeData* pUpgrade = CGUIHeroUpgradeData::shared();
        pUpgrade->setHeroData("101");
        // The hero detail's level-up button sets the level to raise to: the lower of the hero's cap
        // and the one the player's level allows.
        const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
        const SC_LevelDefinition* pLevel =
            pUser ? CDefinitionData::shared()->getSCLevelDefinitionByLevel(pUser->m_nLevel) : nullptr;
        if (const SC_HeroDefinition* pDef = pUpgrade->getCurHeroDefinition())
            pUpgrade->m_nTargetLevel = pLevel ? std::min(pDef->MaxLevel, pLevel->MaxLevel) : pDef->MaxLevel;
        if (pUpgrade->fillDataToVec_UserExpCard()) pUpgrade->sort_vec_UserExpCard_ByExperience();
        break;
    }
    case 97:  // the detail window chose the item before it opened the reset
        CGuiTeamEquipmentData::shared()->setSelectedEquipmentID("201");
        break;
    case 22:  // the cards a level-up past the hero's cap gave back
        CGUIHeroUpgradeData::shared()->m_vecReturnExpCard = {{1, 2}};
        break;
    case 87:
        CGuiHeroSkillReplaceData::shared()->m_nGainSkillDefinitionID = 9;
        break;
    case 85:  // every sample hero is in a team, and a hero in a team cannot be resolved
        CUserData::shared()->setSCTNUserHeroCardsUsed("105", false);
        CUserData::shared()->setSCTNUserHeroCardsUsed("106", false);
        break;
    case 34:
    case 35: {  // the lottery offer the entry's request brings, the diamond dial chosen
        rapidjson::Document offer;
        if (!lotteryOffer(offer)) break;
        std::string strOffer = KelvoHelper::KVJsonEngine::compactText(offer);
        CGuiLotteryEntryData::shared()->parseJsonData(&strOffer[0]);
        CGuiLotteryEntryData::shared()->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Diamond);
        break;
    }
    case 36: {  // the ten-draw reply of the server's sample, laid as the dial lays it
        rapidjson::Document replies;
        replies.Parse(serverData("userLottery.json").c_str());
        std::string strError;
        if (!replies.IsArray() || replies.Size() < 2 ||
            CGUILotteryModel::sharedLotteryModel()->praseJsonString(
                KelvoHelper::KVJsonEngine::compactText(replies[1]).c_str(), strError) != 1)
            break;
        const s_Lottery* pDraw = CGUILotteryModel::sharedLotteryModel()->getLottery();
        CGUILotteryManager* pLottery = CGUILotteryManager::shareLotteryManager();
        pLottery->resetTNUserData();
        pLottery->setLotteryTenTimesType(true);
        if (!pDraw) break;
        for (const auto& item : pDraw->vecTNUserHeroCard) pLottery->saveLotteryTNUserDataForTNUserHeroCard(&item);
        for (const auto& item : pDraw->vecTNStorage) pLottery->saveLotteryTNUserDataForTNStorage(&item);
        for (const auto& item : pDraw->vecTNUserExpCard) pLottery->saveLotteryTNUserDataForTNUserExpCard(&item);
        for (const auto& item : pDraw->vecTNUserSkillCard) pLottery->saveLotteryTNUserDataForTNUserSkillCard(&item);
        for (const auto& item : pDraw->vecTNUserEquipment) pLottery->saveLotteryTNUserDataForTNUserEquipment(&item);
        for (const auto& item : pDraw->vecTNUserSymbol) pLottery->saveLotteryTNUserDataForTNUserSymbol(&item);
        break;
    }
    case 54:
    case 55:
        if (auto* pHeroes = dynamic_cast<CGuiReliefTroopsFriendHero*>(
                CUIWindowManager::shared()->FetchUIWnd(E_UIWND_ReliefTroopsFriendHero, true)))
            pHeroes->setFriendID(kSampleFriend);
        if (auto* pTeams = dynamic_cast<CGuiReliefTroopsFriendTroop*>(
                CUIWindowManager::shared()->FetchUIWnd(E_UIWND_ReliefTroopsFriendTroop, true)))
            pTeams->setFriendID(kSampleFriend);
        break;
    case 56:  // the relief list's heroes, as opening the relief list reads them
        ReliefTroop_HeroData::shared()->getHeroData();
        break;
    case 62:  // the team page's current team, as tapping its hero slots leaves it
        CGuiTeamModel::shared()->initAllUserCardTeam();
        CGuiTeamModel::shared()->setCurCardTeamForTeamNum(1);
        break;
    case 66: {  // the requests the friend screen's request brings
        std::string strRequests = serverData("getFriendRequestList.json");
        CGUIFriendData::shared()->parseFriendRequestJsonData(&strRequests[0]);
        break;
    }
    case 67: {
        std::string strFound = withPlayerNames(R"({"code":1,"errMsg":"","info":{"TNFriends":[{"TNUserID":"10020",
            "UserName":"Brisca","UserPhoto":"playerhead_2.png","Level":40,"UserID":10020,"GuildName":""}]}})");
        CGUIFriendData::shared()->parseFindFriendJsonData(&strFound[0]);
        break;
    }
    case 68:
        if (auto* pBonus = dynamic_cast<CGuiActivityBonusGetSure*>(
                CUIWindowManager::shared()->FetchUIWnd(E_UIWND_ActivityBonusGetSure, true)))
            pBonus->setBonus_Type(E_BonusType_Register);
        break;
    case 72:
    case 73: {  // the shop list of the server's sample, valid from an hour before the clock to 21:00
        rapidjson::Document shop;
        shop.Parse(serverData("getShopInfo.json").c_str());
        if (!shop.IsObject() || !shop.HasMember("info") || !shop["info"].IsObject()) break;
        rapidjson::Value& info = shop["info"];
        if (info.HasMember("VaidateStartTime")) info["VaidateStartTime"].SetInt64(sampleClock() - 3600);
        if (info.HasMember("VaidateEndTime")) info["VaidateEndTime"].SetInt64(sampleClock() + 11 * 3600);
        std::string strShop = KelvoHelper::KVJsonEngine::compactText(shop);
        CShopData::shared()->parseJsonData(&strShop[0]);
        break;
    }
    case 89: {  // what the server's sample resolve reply gives back
        CGuiHeroResolveData* pResolve = CGuiHeroResolveData::shared();
        SC_HeroChip chip;
        chip.GoodsType = 2;
        chip.GoodsID = 1;
        chip.NewAmount = 5;
        pResolve->m_vecHeroChip = {chip};
        SC_NewSkillCards skills;
        skills.SkillDefinitionID = 1;
        skills.NewAmount = 1;
        pResolve->m_vecNewSkillCards = {skills};
        SC_ExpNewCard exp;
        exp.ExpCardNum = 1;
        exp.NewAmount = 2;
        pResolve->m_vecExpNewCard = {exp};
        break;
    }
    case 100: {  // the summary a sync of two won stages brings
        const char* szSync = R"({"code":1,"errMsg":"","info":{"ViewGoods":{"TotalExp":63,"TotalGolden":600,"PhysicalPower":52,
            "DataList":[
             {"SyncResult":1,"TNWorldMapID":1,"TNInstanceSceneID":101,"TNInstanceID":"101-1","PhysicalPower":5,"Golden":300,
              "Exp":31,"Stars":3,"PlayTime":"2024-05-01 09:20:00","AwardGoods":[{"GoodsType":3,"GoodsID":1,"Amount":2},
              {"GoodsType":2,"GoodsID":2,"Amount":3}]},
             {"SyncResult":1,"TNWorldMapID":1,"TNInstanceSceneID":102,"TNInstanceID":"102-1","PhysicalPower":5,"Golden":300,
              "Exp":32,"Stars":2,"PlayTime":"2024-05-01 09:26:00","AwardGoods":[{"GoodsType":4,"GoodsID":1,"Amount":1}]}]}}})";
        KelvoHelper::KVJsonEngine* pSync = KelvoHelper::KVJsonEngine::create(szSync);
        if (pSync) CInstanceSyncData::shared()->parseJson_fromInterface_Instance(pSync, pSync->getRootJson()["info"]);
        break;
    }
    case 103:
    case 104:
    case 105: {
        std::string strChat = serverData("variants/chat-messages/getChatMessage.json");
        CGuiChatData::shared()->parseChatMessage_ReturnData(&strChat[0]);
        break;
    }
    case 94:  // the reward of the first achievement's first stage, just claimed
        CGuiAchievementData::shared()->setCurReward(CDefinitionData::shared()->getSCAchievRewardDefinition(1, 1));
        break;
    default:
        break;
    }
}

// What the game hands a window after opening it: the won window gets the fight's gold,
// experience, stars and the awards it rolled, the mop-up result the same of its sweep.
void fillOpenedSample(int nId, CUIWindowManager* pManager)
{
    if (nId == E_UIWND_EggResult) {  // the Gold Vault round of window 29's sample, its goal met
        if (auto* pEgg = dynamic_cast<CGuiEggResult*>(pManager->FetchUIWnd(E_UIWND_EggResult, false)))
            pEgg->setParamNeeded(11, 1, 1200, 1200, 500);
        return;
    }
    if (nId == E_UIWND_SettleAccountsFail) {
        if (auto* pLost = dynamic_cast<CGuiSettleAccountFailed*>(pManager->FetchUIWnd(E_UIWND_SettleAccountsFail, false)))
            pLost->setParamNeeded_Instance(1, 1, 101, 1);
        return;
    }
    if (nId != E_UIWND_SettleAccounts && nId != E_UIWND_StageMopupResult) return;
    // Two Small Tomes, an Ember Lance card and three pieces of Orwen: goods type, id, amount.
    const int kAwards[][3] = {{3, 1, 2}, {4, 1, 1}, {2, 2, 3}};
    std::vector<SC_InstanceSync_AwardData> awards;
    for (const auto& row : kAwards) {
        SC_InstanceSync_AwardData award;
        award.InstanceType = 1;
        award.StageKind = 1;
        award.GoodsType = row[0];
        award.GoodsID = row[1];
        award.AwardAmount = row[2];
        awards.push_back(award);
    }
    CUIWindow* pWindow = pManager->FetchUIWnd(static_cast<E_UIWindowId>(nId), false);
    if (auto* pWon = dynamic_cast<CGuiSettleAccount*>(pWindow)) pWon->setParamNeeded_Instance(300, 31, 3, 1, 1, 101, 1, awards);
    if (auto* pMopup = dynamic_cast<CGuiStageMopupResult*>(pWindow))
        pMopup->setParamNeeded_Instance(300, 31, 3, 1, 1, 101, 1, awards);
}

// The services a sample set, emptied so that the next window starts from the player's records.
void clearSamples()
{
    CGUIHeroUpgradeData::purgeShared();
    CGuiHeroResolveData::purgeShared();
    CGuiHeroSkillReplaceData::purgeShared();
    CGuiAchievementData::purgeShared();
    CGUILotteryManager::purgeLotteryManager();
    CGuiLotteryEntryData::purgeShared();
    CGUILotteryModel::purgeSharedLotteryModel();
    CGuiTeamModel::purgeShared();
    CGUIFriendData::purgeShared();
    CShopData::purgeShared();
    CInstanceSyncData::purgeShared();
    CGuiChatData::purgeShared();
}

// The level-up window shows a level and the one before it from the level table, which the
// sample player's level may be beyond: it is shown at the table's last level instead.
void showSampleLevelUp()
{
    SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    CDefinitionData* pDefinitions = CDefinitionData::shared();
    if (!pUser || (pDefinitions->getSCLevelDefinitionByLevel(pUser->m_nLevel) &&
                   pDefinitions->getSCLevelDefinitionByLevel(pUser->m_nLevel - 1)))
        return;
    int nLevel = 1;
    while (pDefinitions->getSCLevelDefinitionByLevel(nLevel + 1)) ++nLevel;
    pUser->m_nLevel = nLevel;
}

// The prompt window shows what its caller configured; the gallery shows the rename confirmation,
// with the rename price's own text.
void showSampleRenamePrompt(CUIWindowManager* pManager)
{
    auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(pManager->FetchUIWnd(E_UIWND_PromptHandle, true));
    const SC_TNPriceDefinition* pPrice = CDefinitionData::shared()->getSCTNPriceDefinitionByType(kRenamePriceType, 0);
    if (pPrompt && pPrice) pPrompt->setPromptTypeAndContent(nullptr, UIPromptType_TwoButton, pPrice->Description.c_str(), nullptr);
}

// The seven-day gift is offered in the first seven days after registering: the gallery shows it
// to the sample player as on the third of them.
void showSampleSevenDayGift()
{
    SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    if (pUser) pUser->m_strCreateTime = "2024-04-28 20:00:00";
}

// The three battle screens are the game state's own: they open when a level starts, as the team
// window or the activity window starts it, and fill over the first frames (board, heroes,
// enemies). Each is shown a little after its start, with the heroes of the sample player's team.
struct BattleSample
{
    const char* szData;
    int nScene;       // a stage of the sample scenes, or 0 for a gold-coin level
    int nStage;       // the stage, or the gold-coin level's difficulty
    int nWeek;        // the gold-coin level's week
    int nFrames;
};

const BattleSample* battleSampleOf(int nId)
{
    static const BattleSample kEgg = {"gold-coin level of difficulty 11, week 1 (Gold Vault)", 0, 11, 1, 90};
    static const BattleSample kFight = {"scene 1001 (the practice yard), boss stage 1, the sample team", 1001, 1, 0, 90};
    // Long enough for the first zombie to walk in.
    static const BattleSample kZombie = {"scene 101 (the reed crossing), monster-wave stage 3, the sample team", 101,
                                         3, 0, 400};
    switch (nId) {
    case E_UIWND_GameEgg: return &kEgg;
    case E_UIWND_GameFight: return &kFight;
    case E_UIWND_PlantZombie_2: return &kZombie;
    default: return nullptr;
    }
}

// The hero definitions of the sample player's first team, in its positions, at about its level.
const int kSampleTeamHeroes[] = {1002, 1004, 1007, 1010, 1012};
const int kSampleTeamLevel = 15;

bool startSampleBattle(const BattleSample& battle)
{
    // The game states update before the windows, as the application schedules them.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(CGameStateManager::shared(), -1024, false);
    CGameStateManager::shared()->changeToGameState(eGameState_Run);
    if (!battle.nScene) return CFightAutoPlay::startCoinLevel(battle.nStage, battle.nWeek);
    const std::vector<int> heroes(std::begin(kSampleTeamHeroes), std::end(kSampleTeamHeroes));
    return CFightAutoPlay::startStage(battle.nScene, battle.nStage, CFightAutoPlay::makeTeam(heroes, kSampleTeamLevel));
}

// What a battle leaves behind, let go before the window manager goes.
void endSampleBattle()
{
    if (!CGameStateManager::hasShared()) return;
    CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(CGameStateManager::shared());
    CGameStateManager::purgeShared();
    CGameState_Fight::purgeShared();
    CGameState_Egg::purgeShared();
    CGameState_PlantZombie_Ver2::purgeShared();
    CInstanceSyncData::purgeShared();
    PZMissileManager::purgeSharedManager();
    KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
    CCDirector::sharedDirector()->resume();
}

// The stand-in server's user table row of the sample player (its id as text or number).
bool isSampleUser(const rapidjson::Value& row)
{
    if (!row.IsObject() || !row.HasMember("TNUserID")) return false;
    const rapidjson::Value& id = row["TNUserID"];
    return (id.IsString() && std::string(id.GetString()) == "10001") || (id.IsInt() && id.GetInt() == 10001);
}

// The members that name a player in the sample's replies and records.
void replacePlayerNames(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator)
{
    if (value.IsArray()) {
        for (rapidjson::Value& element : value.GetArray()) replacePlayerNames(element, allocator);
        return;
    }
    if (!value.IsObject()) return;
    for (auto& member : value.GetObject()) {
        const std::string key = member.name.GetString();
        if (member.value.IsString() && (key == "UserName" || key == "SenderName" || key == "ReceiverName"))
            member.value.SetString(s_strPlayerNames.c_str(), allocator);
        else
            replacePlayerNames(member.value, allocator);
    }
}

// A JSON text of the sample with every player name replaced (setPlayerNames); as it is otherwise.
std::string withPlayerNames(const std::string& text)
{
    if (s_strPlayerNames.empty()) return text;
    rapidjson::Document document;
    document.Parse(text.c_str());
    if (document.HasParseError()) return text;
    replacePlayerNames(document, document.GetAllocator());
    return KelvoHelper::KVJsonEngine::compactText(document);
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return withPlayerNames(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// Rows appended to a table (a JSON array) of the sample data.
void appendRows(rapidjson::Value& table, const char* szRows, rapidjson::Document::AllocatorType& allocator)
{
    rapidjson::Document rows;
    rows.Parse(szRows);
    if (!table.IsArray() || !rows.IsArray()) return;
    for (rapidjson::Value& row : rows.GetArray()) table.PushBack(rapidjson::Value(row, allocator), allocator);
}

// Goods the server's sample tables do not define, so that each kind of storage item has one to
// show: a gene, a remould stone, a food and a gold dragon, and the pieces composed into them. A
// gene's and a remould stone's names read as the storage card names them (its kind, then the skill
// it gives), so the card and the tip agree.
// Their pictures are drawn by tools/artgen (a helix and a stone).
const char* const kGalleryGoods = R"([
  {"GoodsID": 1311, "GoodsType": 13, "GoodsName": "基因·余烬长枪", "GoodsIcon": "goods_1311.png", "GoodsEffect": 1,
   "GoodsDesc": "让英雄学会它所含的技能。", "LotteryWeight": 0, "MergerAmount": 0, "MergerCost": 0},
  {"GoodsID": 1111, "GoodsType": 11, "GoodsName": "改造·锐锋", "GoodsIcon": "goods_1111.png", "GoodsEffect": 9,
   "GoodsDesc": "改造英雄的技能。", "LotteryWeight": 0, "MergerAmount": 0, "MergerCost": 0},
  {"GoodsID": 1211, "GoodsType": 12, "GoodsName": "改造·锐锋碎片", "GoodsIcon": "goods_1111.png", "GoodsEffect": 9,
   "GoodsDesc": "集齐十个可合成一块改造石。", "LotteryWeight": 0, "MergerAmount": 10, "MergerCost": 500}
])";

// The store's refresh prices (price type 14 by the day's refresh count), which the server's
// sample price table lacks.
const char* const kGalleryPrices = R"([
  {"UIType": 14, "CurrencyType": 2, "UnitPrice": 20, "PurchaseTimes": 1, "Effect": 1, "Description": "第1次刷新商店。"},
  {"UIType": 14, "CurrencyType": 2, "UnitPrice": 50, "PurchaseTimes": 2, "Effect": 1, "Description": "第2次刷新商店。"},
  {"UIType": 14, "CurrencyType": 2, "UnitPrice": 100, "PurchaseTimes": 3, "Effect": 1, "Description": "第3次刷新商店。"}
])";

// The sample player's storage with one record of each kind a storage tab lists.
const char* const kGalleryStorage = R"([
  {"TNStorageID": "1591", "GoodsType": 22, "GoodsID": 1, "Amount": 4},
  {"TNStorageID": "1592", "GoodsType": 21, "GoodsID": 2, "Amount": 1},
  {"TNStorageID": "1593", "GoodsType": 11, "GoodsID": 1111, "Amount": 2},
  {"TNStorageID": "1594", "GoodsType": 13, "GoodsID": 1311, "Amount": 1},
  {"TNStorageID": "1595", "GoodsType": 12, "GoodsID": 1211, "Amount": 6},
  {"TNStorageID": "1596", "GoodsType": 2, "GoodsID": 2, "Amount": 12}
])";

std::string withGalleryRows(const char* szTable, const std::string& text)
{
    const std::string table = szTable;
    const char* szRows = table == "GoodsDefinition" ? kGalleryGoods
                         : table == "TNPriceDefinition" ? kGalleryPrices
                                                        : nullptr;
    if (!szRows) return text;
    rapidjson::Document rows;
    rows.Parse(text.c_str());
    if (!rows.IsObject() || !rows.HasMember(szTable)) return text;
    appendRows(rows[szTable], szRows, rows.GetAllocator());
    return KelvoHelper::KVJsonEngine::compactText(rows);
}

void addGalleryRecords(rapidjson::Document& users)
{
    for (rapidjson::Value& row : users.GetArray()) {
        if (!isSampleUser(row) || !row.HasMember("UserData") || !row["UserData"].HasMember("TNStorage")) continue;
        appendRows(row["UserData"]["TNStorage"], kGalleryStorage, users.GetAllocator());
    }
}

// The stand-in server's sample player (user 10001) signed in over a fresh writable folder, as a
// login against tools/run.sh's server leaves the client: the profile ("getUserInfo" fixture with
// the user's own values over it), the full user-data sync, every definition table and the
// sample scenes, at a fixed clock so every run draws the same timers.
class SamplePlayer
{
public:
    SamplePlayer()
    {
        m_dir.useAsWritablePath();
        const std::string data = TARNELS_SERVER_DATA;
        rapidjson::Document users;
        users.Parse(readText(data + "users.json").c_str());
        const rapidjson::Value* pUser = nullptr;
        for (const rapidjson::Value& row : users.GetArray()) {
            if (isSampleUser(row)) pUser = &row;
        }
        if (!pUser) {
            fail("users.json has no user 10001");
            return;
        }
        CUserInfo* pInfo = CUserInfo::shared();
        if (!pInfo->setAccountInfo("10001", (*pUser)["EncryptionKey"].GetString()) ||
            !CTNDataManager::shared()->initDBConfig_UserRelated()) {
            fail("the sample player's storage was refused");
            return;
        }
        rapidjson::Document profile;
        profile.Parse(readText(data + "getUserInfo.json").c_str());
        rapidjson::Value& info = profile["info"];
        for (auto& member : (*pUser)["UserInfo"].GetObject()) {
            rapidjson::Value value(member.value, profile.GetAllocator());
            if (info.HasMember(member.name)) {
                info[member.name] = value;
            } else {
                info.AddMember(rapidjson::Value(member.name, profile.GetAllocator()), value, profile.GetAllocator());
            }
        }
        rapidjson::StringBuffer profileText;
        rapidjson::Writer<rapidjson::StringBuffer> writer(profileText);
        profile.Accept(writer);
        if (!pInfo->parseJsonData_UserInfo(profileText.GetString())) fail("the sample profile did not read");

        addGalleryRecords(users);
        const std::string usersText = KelvoHelper::KVJsonEngine::compactText(users);
        KelvoHelper::KVJsonEngine* pUsers = KelvoHelper::KVJsonEngine::create(usersText.c_str());
        const rapidjson::Value& rows = pUsers->getRootJson();
        for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
            if (isSampleUser(rows[i])) {
                CUserData::shared()->parseJsonValue_UserData(pUsers, rows[i]["UserData"]);
            }
        }

        CDefinitionData* pDefinitions = CDefinitionData::shared();
#define DEFDATA_TABLE(Num, Name, Record, KeyKind)                                                         \
        if (!pDefinitions->parseJson_##Name(withGalleryRows(#Name, readText(data + "definitions/" #Name ".json")).c_str())) {  \
            fail("definition table " #Name " did not read");                                         \
        }
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
#undef DEFDATA_TABLE

        const std::string scenesText = readText(data + "instanceScenes.json");
        KelvoHelper::KVJsonEngine* pScenes = KelvoHelper::KVJsonEngine::create(scenesText.c_str());
        const rapidjson::Value& scenes =
            KelvoHelper::KVJsonEngine::getSubDictionary_json(pScenes->getRootJson(), "scenes");
        for (auto& scene : scenes.GetObject()) CInstanceData::shared()->parseInstanceItemToMap(pScenes, scene.value);

        // The sample player's mailbox as the mail reply brings it.
        rapidjson::Document mailboxes;
        mailboxes.Parse(readText(data + "mailboxes.json").c_str());
        if (mailboxes.IsObject() && mailboxes.HasMember("10001")) {
            const std::string reply = "{\"code\":1,\"info\":" + KelvoHelper::KVJsonEngine::compactText(mailboxes["10001"]) + "}";
            if (CMailData::shared()->parseJson_MailData(reply.c_str(), true) != 1) fail("the sample mailbox did not read");
        } else {
            fail("mailboxes.json has no mailbox of user 10001");
        }

        const std::string activitiesText = readText(data + "getActInstanceDefinitionDataInfo.json");
        KelvoHelper::KVJsonEngine* pActivities = KelvoHelper::KVJsonEngine::create(activitiesText.c_str());
        if (!pActivities || !pActivities->getRootJson().HasMember("info") ||
            !CInstanceData::shared()->parseActInsToMap(pActivities, pActivities->getRootJson()["info"]))
            fail("the sample activities did not read");
    }

    ~SamplePlayer()
    {
        CMailData::purgeShared();
        CInstanceData::purgeShared();
        CDefinitionData::purgeShared();
        CUserData::purgeShared();
        KelvoDB::CKVSqliteMgr::purgeShared();
        CUserInfo::purgeShared();
        KelvoDB::CKVDBConfig::clearUserRelated();
    }

    // The local time the sample's timers are drawn at, half an hour after its last sync.
    static int64_t clock()
    {
        long seconds = 0;
        KelvoHelper::CKVTime::convertTime("2024-05-01 10:00:00", &seconds);
        return seconds;
    }

    // What did not load; empty when the whole sample is in place.
    const std::string& problem() const { return m_strProblem; }

private:
    void fail(const std::string& what)
    {
        if (m_strProblem.empty()) m_strProblem = what;
    }

    testkit::TempDir m_dir;
    std::string m_strProblem;
};

int64_t sampleClock() { return SamplePlayer::clock(); }

double channelToLinear(int c)
{
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Shown when it and every parent are visible and it has some opacity and text.
bool isShownLabel(CCLabelTTF* pLabel)
{
    const char* szText = pLabel->getString();
    if (!szText || std::string(szText).find_first_not_of(" \t\r\n") == std::string::npos) return false;
    if (pLabel->getDisplayedOpacity() == 0) return false;
    for (CCNode* p = pLabel; p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

void collectLabels(CCNode* pNode, std::vector<CCLabelTTF*>& labels)
{
    if (!pNode || !pNode->isVisible()) return;
    if (CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(pNode)) {
        if (isShownLabel(pLabel)) labels.push_back(pLabel);
    }
    CCArray* pChildren = pNode->getChildren();
    for (unsigned int i = 0; pChildren && i < pChildren->count(); ++i) {
        collectLabels(static_cast<CCNode*>(pChildren->objectAtIndex(i)), labels);
    }
}

// A node's box on the picture.
Box pictureBox(CCNode* pNode, const Picture& picture)
{
    const float fScale = CC_CONTENT_SCALE_FACTOR();
    const CCSize& size = static_cast<const CCNode*>(pNode)->getContentSize();
    CCRect world = CCRectApplyAffineTransform(CCRectMake(0, 0, size.width, size.height), pNode->nodeToWorldTransform());
    return {world.getMinX() * fScale, picture.height - world.getMaxY() * fScale, world.getMaxX() * fScale,
            picture.height - world.getMinY() * fScale};
}

bool overlaps(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What a list shows of a box within it: lists clip their rows to their own box.
Box shownPart(CCNode* pNode, Box box, const Picture& picture)
{
    for (CCNode* p = pNode->getParent(); p; p = p->getParent()) {
        if (!dynamic_cast<KelvoUI::CUINode_List*>(p)) continue;
        const Box view = pictureBox(p, picture);
        box = {std::max(box.left, view.left), std::max(box.top, view.top), std::min(box.right, view.right),
               std::min(box.bottom, view.bottom)};
    }
    return box;
}

bool isWithin(CCNode* pNode, CCNode* pContainer)
{
    for (CCNode* p = pNode; p; p = p->getParent()) {
        if (p == pContainer) return true;
    }
    return false;
}

const PanelRim* rimOf(const std::string& strImage)
{
    for (const PanelRim& rim : panelRims()) {
        if (strImage == rim.szImage) return &rim;
    }
    return nullptr;
}

// Visible panels drawn with a rim, and visible buttons, under pNode.
void collectPanelsAndButtons(CCNode* pNode, std::vector<std::pair<KelvoUI::CUINode_Texture*, const PanelRim*>>& panels,
                             std::vector<KelvoUI::CUINode*>& buttons)
{
    if (!pNode || !pNode->isVisible()) return;
    if (auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(pNode)) {
        if (const PanelRim* pRim = rimOf(pTexture->getImageName())) panels.emplace_back(pTexture, pRim);
    }
    // A button without an image is a tap area over what is drawn below it.
    auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pNode);
    if ((pButton && !pButton->getNormalImageName().empty()) || dynamic_cast<KelvoUI::CUINode_ActionBtn*>(pNode))
        buttons.push_back(static_cast<KelvoUI::CUINode*>(pNode));
    CCArray* pChildren = pNode->getChildren();
    for (unsigned int i = 0; pChildren && i < pChildren->count(); ++i) {
        collectPanelsAndButtons(static_cast<CCNode*>(pChildren->objectAtIndex(i)), panels, buttons);
    }
}

// Every button and text in a rimmed panel's container that overlaps the panel, and whether it
// keeps inside the panel's inner edge. Texts are judged by their glyphs, buttons by their boxes.
void findRimmedWidgets(const Picture& picture, const std::vector<CCLabelTTF*>& labels,
                       const std::vector<LabelInk>& inks, std::vector<RimmedWidget>& out)
{
    std::vector<std::pair<KelvoUI::CUINode_Texture*, const PanelRim*>> panels;
    std::vector<KelvoUI::CUINode*> buttons;
    collectPanelsAndButtons(CCDirector::sharedDirector()->getRunningScene(), panels, buttons);
    for (const auto& panel : panels) {
        CCNode* pContainer = panel.first->getParent();
        const Box p = pictureBox(panel.first, picture);
        const PanelRim& rim = *panel.second;
        auto check = [&](const std::string& strWidget, const std::string& strText, const Box& box, const Box& centres) {
            if (box.right <= box.left || box.bottom <= box.top || !overlaps(box, p)) return;
            RimmedWidget w;
            w.widget = strWidget;
            w.text = strText;
            w.panel = panel.first->getName() + " (" + rim.szImage + ")";
            w.left = static_cast<int>(std::floor(box.left));
            w.top = static_cast<int>(std::floor(box.top));
            w.right = static_cast<int>(std::ceil(box.right));
            w.bottom = static_cast<int>(std::ceil(box.bottom));
            w.panelLeft = p.left;
            w.panelTop = p.top;
            w.panelRight = p.right;
            w.panelBottom = p.bottom;
            w.rimX = rim.rim * (p.right - p.left) / rim.width;
            w.rimY = rim.rim * (p.bottom - p.top) / rim.height;
            w.inside = insideRim(rim, p.left, p.top, p.right, p.bottom, centres.left, centres.top, centres.right,
                                 centres.bottom);
            out.push_back(w);
        };
        for (KelvoUI::CUINode* pButton : buttons) {
            if (!isWithin(pButton, pContainer)) continue;
            const Box box = shownPart(pButton, pictureBox(pButton, picture), picture);
            check(pButton->getName(), "", box, {box.left + 0.5, box.top + 0.5, box.right - 0.5, box.bottom - 0.5});
        }
        for (size_t n = 0; n < labels.size(); ++n) {
            const LabelInk& ink = inks[n];
            if (!ink.inkPixels || !isWithin(labels[n], pContainer)) continue;
            const Box glyphs = {double(ink.inkLeft), double(ink.inkTop), double(ink.inkRight), double(ink.inkBottom)};
            check(ink.widget, ink.text, glyphs,
                  {glyphs.left + 0.5, glyphs.top + 0.5, glyphs.right - 0.5, glyphs.bottom - 0.5});
        }
    }
}

// An image of the resources by its bare name, as drawn (rows top first); empty when it cannot be
// read as a whole file (a frame of a texture set).
const Picture& artOf(const std::string& strImage)
{
    static std::map<std::string, Picture> cache;
    auto found = cache.find(strImage);
    if (found != cache.end()) return found->second;
    Picture& art = cache[strImage];
    CCFileUtils* pFiles = CCFileUtils::sharedFileUtils();
    unsigned long nSize = 0;
    unsigned char* pBytes = pFiles->getFileData(pFiles->fullPathForFilename(strImage.c_str()).c_str(), "rb", &nSize);
    CCImage image;
    if (pBytes && nSize && image.initWithImageData(pBytes, static_cast<int>(nSize)) && image.getData()) {
        art.width = image.getWidth();
        art.height = image.getHeight();
        art.rgba.assign(image.getData(), image.getData() + static_cast<size_t>(art.width) * art.height * 4);
    }
    delete[] pBytes;
    return art;
}

// The widget whose image a label is laid on: the nearest ancestor that is a texture with an image
// or a button with one (its label); null without.
KelvoUI::CUINode* groundOf(CCNode* pLabel, std::string& strImage)
{
    for (CCNode* p = pLabel->getParent(); p; p = p->getParent()) {
        if (auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(p)) {
            if (pTexture->getImageName().empty()) continue;
            strImage = pTexture->getImageName();
            return pTexture;
        }
        if (auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(p)) {
            if (pButton->getNormalImageName().empty()) continue;
            strImage = pButton->getNormalImageName();
            return pButton;
        }
    }
    return nullptr;
}

// The list a node's row belongs to, and whether the node's box runs past the list's view.
KelvoUI::CUINode_List* cutByItsList(CCNode* pNode, const Picture& picture, bool& bCut)
{
    bCut = false;
    for (CCNode* p = pNode->getParent(); p; p = p->getParent()) {
        auto* pList = dynamic_cast<KelvoUI::CUINode_List*>(p);
        if (!pList) continue;
        const KelvoUI::CUIListLayer* pLayer = pList->getListLayer();
        bCut = runsPastList(pictureBox(pList, picture), pictureBox(pNode, picture),
                            !pLayer || pLayer->getListType() != KelvoUI::E_UIListType_InRows);
        return pList;
    }
    return nullptr;
}

// The visible images with a picture under pNode that are no larger than an icon, in drawing order.
void collectIcons(CCNode* pNode, const Picture& picture, std::vector<KelvoUI::CUINode_Texture*>& icons)
{
    if (!pNode || !pNode->isVisible()) return;
    if (auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(pNode)) {
        const Box box = pictureBox(pTexture, picture);
        const double kLargestIcon = 200;  // a panel or a picture behind the text is no icon
        if (!pTexture->getImageName().empty() && box.right - box.left <= kLargestIcon &&
            box.bottom - box.top <= kLargestIcon && box.right > box.left && box.bottom > box.top)
            icons.push_back(pTexture);
    }
    CCArray* pChildren = pNode->getChildren();
    for (unsigned int i = 0; pChildren && i < pChildren->count(); ++i) {
        collectIcons(static_cast<CCNode*>(pChildren->objectAtIndex(i)), picture, icons);
    }
}

// The icon an amount counts: among the icons beside its widget (under the widget's parent), the
// one its widget's box covers most; without one, the nearest whose width it shares and that lies
// at most half the icon's height above or below it. The box is the part of the icon's art that
// is not clear, as stretched over the widget; the whole widget when its art cannot be read.
void iconOfAmount(CCLabelTTF* pLabel, const Picture& picture, LabelInk& ink)
{
    KelvoUI::CUINode* pWidget = nullptr;
    for (CCNode* p = pLabel; p && !pWidget; p = p->getParent()) pWidget = dynamic_cast<KelvoUI::CUINode*>(p);
    if (!pWidget || !pWidget->getParent()) return;
    std::vector<KelvoUI::CUINode_Texture*> icons;
    collectIcons(pWidget->getParent(), picture, icons);
    const Box text = pictureBox(pWidget, picture);
    KelvoUI::CUINode_Texture* pBest = nullptr;
    double bestCover = 0, bestGap = 0;
    for (KelvoUI::CUINode_Texture* pIcon : icons) {
        const Box box = pictureBox(pIcon, picture);
        const double across = std::min(box.right, text.right) - std::max(box.left, text.left);
        const double down = std::min(box.bottom, text.bottom) - std::max(box.top, text.top);
        if (across <= 0) continue;
        if (down > 0) {
            if (across * down > bestCover) {
                bestCover = across * down;
                pBest = pIcon;
            }
            continue;
        }
        const double gap = -down;
        if (!bestCover && gap <= (box.bottom - box.top) / 2 && (!pBest || gap < bestGap)) {
            bestGap = gap;
            pBest = pIcon;
        }
    }
    if (!pBest) return;
    const Box box = pictureBox(pBest, picture);
    Box drawn = box;
    const Picture& art = artOf(pBest->getImageName());
    if (!art.rgba.empty()) {
        int left = art.width, top = art.height, right = -1, bottom = -1;
        for (int y = 0; y < art.height; ++y) {
            for (int x = 0; x < art.width; ++x) {
                if (art.rgba[(static_cast<size_t>(y) * art.width + x) * 4 + 3] < 128) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right >= left) {
            const double sx = (box.right - box.left) / art.width, sy = (box.bottom - box.top) / art.height;
            drawn = {box.left + left * sx, box.top + top * sy, box.left + (right + 1) * sx, box.top + (bottom + 1) * sy};
        }
    }
    ink.icon = pBest->getName() + " (" + pBest->getImageName() + ")";
    ink.iconLeft = static_cast<int>(std::floor(drawn.left));
    ink.iconTop = static_cast<int>(std::floor(drawn.top));
    ink.iconRight = static_cast<int>(std::ceil(drawn.right));
    ink.iconBottom = static_cast<int>(std::ceil(drawn.bottom));
}

// The glyph pixels of a label that show with the buttons hidden but not (or at less than half
// their strength) with them in place, and the buttons over them; a label in a button (its own
// label) is not judged.
void coveredByButtons(CCLabelTTF* pLabel, const std::vector<KelvoUI::CUINode*>& buttons, const Picture& picture,
                      const Picture& white, const Picture& black, const Picture& whiteBare, const Picture& blackBare,
                      LabelInk& ink)
{
    for (KelvoUI::CUINode* pButton : buttons) {
        if (isWithin(pLabel, pButton)) return;
    }
    // How strongly a pixel shows the glyphs: how far it moves between white and black text. A text
    // under a dimming layer shows weaker, but a button over it still takes most of that away.
    auto strength = [](const Picture& w, const Picture& b, size_t i) {
        int nDiff = 0;
        for (int c = 0; c < 3; ++c) nDiff = std::max(nDiff, std::abs(w.rgba[i + c] - b.rgba[i + c]));
        return nDiff;
    };
    Box hidden = {1e9, 1e9, -1e9, -1e9};
    for (int y = std::max(ink.top, 0); y < std::min(ink.bottom, picture.height); ++y) {
        for (int x = std::max(ink.left, 0); x < std::min(ink.right, picture.width); ++x) {
            const size_t i = (static_cast<size_t>(y) * picture.width + x) * 4;
            const int nBare = strength(whiteBare, blackBare, i);
            if (nBare < 48 || 2 * strength(white, black, i) >= nBare) continue;
            ++ink.coveredInk;
            hidden = {std::min(hidden.left, double(x)), std::min(hidden.top, double(y)),
                      std::max(hidden.right, x + 1.0), std::max(hidden.bottom, y + 1.0)};
        }
    }
    if (!ink.coveredInk) return;
    for (KelvoUI::CUINode* pButton : buttons) {
        if (!overlaps(pictureBox(pButton, picture), hidden)) continue;
        ink.coveredBy += (ink.coveredBy.empty() ? "" : ", ") + pButton->getName();
    }
}

// Each label's box and ink. Its glyphs are found by drawing the frame once with every label
// white and once black (pixels that change are glyph, whatever the label's own colour, so text
// as pale as its panel is found too); what lies behind them, by drawing it with the labels hidden.
bool measureLabels(wndtest::WindowEnv& env, const Picture& picture, std::vector<LabelInk>& out,
                   std::vector<RimmedWidget>* rims)
{
    std::vector<CCLabelTTF*> labels;
    collectLabels(CCDirector::sharedDirector()->getRunningScene(), labels);
    std::vector<ccColor3B> own;
    std::vector<ccColor3B> shown;
    for (CCLabelTTF* pLabel : labels) {
        own.push_back(pLabel->getColor());
        shown.push_back(pLabel->getDisplayedColor());
    }
    auto drawWith = [&](const ccColor3B& colour, bool bVisible, Picture& frame) {
        for (CCLabelTTF* pLabel : labels) {
            pLabel->setColor(colour);
            pLabel->setVisible(bVisible);
        }
        env.step(1);
        return env.harness().readFrame(frame.rgba, frame.width, frame.height) && frame.width == picture.width &&
               frame.height == picture.height;
    };
    Picture white, black, back;
    bool bRead = drawWith(ccc3(255, 255, 255), true, white) && drawWith(ccc3(0, 0, 0), true, black) &&
                 drawWith(ccc3(0, 0, 0), false, back);
    // The glyphs drawn again with every button hidden: those that show only then lie under a button.
    std::vector<std::pair<KelvoUI::CUINode_Texture*, const PanelRim*>> unusedPanels;
    std::vector<KelvoUI::CUINode*> buttons;
    collectPanelsAndButtons(CCDirector::sharedDirector()->getRunningScene(), unusedPanels, buttons);
    Picture whiteBare, blackBare;
    for (KelvoUI::CUINode* pButton : buttons) pButton->setVisible(false);
    bRead = bRead && drawWith(ccc3(255, 255, 255), true, whiteBare) && drawWith(ccc3(0, 0, 0), true, blackBare);
    for (KelvoUI::CUINode* pButton : buttons) pButton->setVisible(true);
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i]->setColor(own[i]);
        labels[i]->setVisible(true);
    }
    if (!bRead) return false;

    const float fScale = CC_CONTENT_SCALE_FACTOR();
    for (size_t n = 0; n < labels.size(); ++n) {
        CCLabelTTF* pLabel = labels[n];
        const CCSize& size = pLabel->getContentSize();
        CCRect world = CCRectApplyAffineTransform(CCRectMake(0, 0, size.width, size.height),
                                                  pLabel->nodeToWorldTransform());
        LabelInk ink;
        ink.text = pLabel->getString();
        for (CCNode* p = pLabel; p && ink.widget.empty(); p = p->getParent()) {
            if (KelvoUI::CUINode* pWidget = dynamic_cast<KelvoUI::CUINode*>(p)) ink.widget = pWidget->getName();
        }
        // A map larger than the screen scrolls: what lies beyond the edge is reached by dragging.
        for (CCNode* p = pLabel->getParent(); p; p = p->getParent()) {
            CCRect box = CCRectApplyAffineTransform(
                CCRectMake(0, 0, p->getContentSize().width, p->getContentSize().height), p->nodeToWorldTransform());
            if (box.size.width * fScale > picture.width * 1.2f || box.size.height * fScale > picture.height * 1.2f)
                ink.scrolled = true;
        }
        ink.left = static_cast<int>(std::floor(world.getMinX() * fScale));
        ink.right = static_cast<int>(std::ceil(world.getMaxX() * fScale));
        ink.top = picture.height - static_cast<int>(std::ceil(world.getMaxY() * fScale));
        ink.bottom = picture.height - static_cast<int>(std::floor(world.getMinY() * fScale));
        const ccColor3B& colour = shown[n];
        ink.textLuminance = luminance(colour.r, colour.g, colour.b);
        if (pLabel->getShadowType() != CCLabelTTF::eShadowType_None && pLabel->getShadowSize() > 0) {
            const ccColor3B& rim = pLabel->getShadowColor();
            ink.rimmed = true;
            ink.rimLuminance = luminance(rim.r, rim.g, rim.b);
        }
        double sum = 0;
        for (int y = std::max(ink.top, 0); y < std::min(ink.bottom, picture.height); ++y) {
            for (int x = std::max(ink.left, 0); x < std::min(ink.right, picture.width); ++x) {
                const size_t i = (static_cast<size_t>(y) * picture.width + x) * 4;
                int nDiff = 0;
                for (int c = 0; c < 3; ++c) nDiff = std::max(nDiff, std::abs(white.rgba[i + c] - black.rgba[i + c]));
                if (nDiff < 128) continue;  // the glyphs' cores; their soft edges say little
                if (!ink.inkPixels || x < ink.inkLeft) ink.inkLeft = x;
                if (!ink.inkPixels || y < ink.inkTop) ink.inkTop = y;
                ink.inkRight = std::max(ink.inkRight, x + 1);
                ink.inkBottom = std::max(ink.inkBottom, y + 1);
                ++ink.inkPixels;
                sum += luminance(back.rgba[i], back.rgba[i + 1], back.rgba[i + 2]);
            }
        }
        if (ink.inkPixels) ink.backLuminance = sum / ink.inkPixels;
        coveredByButtons(pLabel, buttons, picture, white, black, whiteBare, blackBare, ink);
        std::string strGround;
        if (KelvoUI::CUINode* pGround = groundOf(pLabel, strGround)) {
            ink.ground = pGround->getName() + " (" + strGround + ")";
            if (ink.inkPixels)
                ink.groundDetail = detailUnder(artOf(strGround), pictureBox(pGround, picture),
                                               {double(ink.inkLeft), double(ink.inkTop), double(ink.inkRight),
                                                double(ink.inkBottom)});
        }
        if (KelvoUI::CUINode_List* pList = cutByItsList(pLabel, picture, ink.cutByList)) ink.list = pList->getName();
        if (isAmount(ink.text)) iconOfAmount(pLabel, picture, ink);
        out.push_back(ink);
    }
    if (rims) {
        const std::vector<LabelInk> inks(out.end() - static_cast<std::ptrdiff_t>(labels.size()), out.end());
        findRimmedWidgets(picture, labels, inks, *rims);
    }
    return true;
}

}  // namespace

double luminance(int r, int g, int b)
{
    return 0.2126 * channelToLinear(r) + 0.7152 * channelToLinear(g) + 0.0722 * channelToLinear(b);
}

double contrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

const std::vector<PanelRim>& panelRims()
{
    // As tools/artgen draws them: the window and paper panels and the tips bar
    // (gameart.window_backgrounds), the guide's dialog (guideart.dialog).
    static const std::vector<PanelRim> kRims = {
        {"panel_window.png", 240, 180, 5},
        {"panel_paper.png", 240, 180, 5},
        {"tips_bar.png", 640, 44, 3},
        {"guide_dialog.png", 340, 110, 4},
    };
    return kRims;
}

bool insideRim(const PanelRim& rim, double panelLeft, double panelTop, double panelRight, double panelBottom,
               double left, double top, double right, double bottom)
{
    if (panelRight <= panelLeft || panelBottom <= panelTop) return false;
    // The rim stretches with the panel, so its width on screen follows the panel's scale on each axis.
    const double rimX = rim.rim * (panelRight - panelLeft) / rim.width;
    const double rimY = rim.rim * (panelBottom - panelTop) / rim.height;
    return left >= panelLeft + rimX && right <= panelRight - rimX && top >= panelTop + rimY &&
           bottom <= panelBottom - rimY;
}

double detailUnder(const Picture& art, const Box& widget, const Box& box)
{
    if (art.rgba.empty() || widget.right <= widget.left || widget.bottom <= widget.top) return 0;
    std::vector<std::array<int, 4>> under;
    for (int y = static_cast<int>(std::floor(box.top)); y < static_cast<int>(std::ceil(box.bottom)); ++y) {
        for (int x = static_cast<int>(std::floor(box.left)); x < static_cast<int>(std::ceil(box.right)); ++x) {
            const double u = (x + 0.5 - widget.left) / (widget.right - widget.left);
            const double v = (y + 0.5 - widget.top) / (widget.bottom - widget.top);
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            const size_t i = (static_cast<size_t>(v * art.height) * art.width + static_cast<size_t>(u * art.width)) * 4;
            const int a = art.rgba[i + 3];
            // Colour as it covers what is below: a clear pixel counts as no colour at all.
            under.push_back({art.rgba[i] * a / 255, art.rgba[i + 1] * a / 255, art.rgba[i + 2] * a / 255, a});
        }
    }
    if (under.empty()) return 0;
    std::array<int, 4> usual;
    for (int c = 0; c < 4; ++c) {
        std::vector<int> channel;
        for (const auto& px : under) channel.push_back(px[c]);
        std::nth_element(channel.begin(), channel.begin() + channel.size() / 2, channel.end());
        usual[c] = channel[channel.size() / 2];
    }
    const int kFar = 48;  // more than a gradient or a stripe of the ground changes under one line of text
    size_t nFar = 0;
    for (const auto& px : under) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(px[c] - usual[c]) > kFar) {
                ++nFar;
                break;
            }
        }
    }
    return static_cast<double>(nFar) / under.size();
}

bool isAmount(const std::string& text)
{
    std::string rest;
    for (const char* szMark : {"\xC3\x97", "x", "X"}) {  // "×" in UTF-8, or a letter standing for it
        if (text.compare(0, std::strlen(szMark), szMark) == 0) {
            rest = text.substr(std::strlen(szMark));
            break;
        }
    }
    rest.erase(0, rest.find_first_not_of(' '));
    return !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
}

bool offItsIcon(const Box& icon, const Box& glyphs)
{
    const double kSlack = 1.0;  // a glyph's soft edge
    const bool bPast = glyphs.left < icon.left - kSlack || glyphs.right > icon.right + kSlack;
    const double middle = (glyphs.left + glyphs.right) / 2;
    const double quarter = (icon.right - icon.left) / 4;
    return bPast && (middle < icon.left + quarter || middle > icon.right - quarter);
}

bool runsPastList(const Box& view, const Box& box, bool bScrollsDown)
{
    const double kSlack = 1.0;  // a glyph's soft edge
    if (bScrollsDown)
        return box.top < view.bottom && view.top < box.bottom &&
               (box.left < view.left - kSlack || box.right > view.right + kSlack);
    return box.left < view.right && view.left < box.right &&
           (box.top < view.top - kSlack || box.bottom > view.bottom + kSlack);
}

namespace {

// The window on the stack after its opening frames is read into the picture (and its labels
// measured), or, with frames, runs the caller's frames from there.
Shot drawnOrRun(wndtest::WindowEnv& env, E_UIWindowId eId, Picture& picture, std::vector<LabelInk>* labels,
                const std::function<void(wndtest::WindowEnv&)>& frames, std::vector<RimmedWidget>* rims)
{
    if (frames) {
        frames(env);
        return env.manager()->isUIWndOnStack(eId) ? Shot::Drawn : Shot::NotOpened;
    }
    if (!env.manager()->isUIWndOnStack(eId)) return Shot::NotOpened;
    if (!env.harness().readFrame(picture.rgba, picture.width, picture.height)) return Shot::NoFrame;
    std::vector<LabelInk> measured;
    if ((labels || rims) && !measureLabels(env, picture, labels ? *labels : measured, rims)) return Shot::NoFrame;
    return Shot::Drawn;
}

}  // namespace

void setPlayerNames(const std::string& name) { s_strPlayerNames = name; }

void setFrameSize(int width, int height)
{
    s_nFrameWidth = width;
    s_nFrameHeight = height;
}

int stageCount(int nId) { return 1 + static_cast<int>(laterStagesOf(nId).size()); }

Shot shootWindow(int nId, Picture& picture, std::vector<LabelInk>* labels, std::string* pData,
                 const std::function<void(wndtest::WindowEnv&)>& frames)
{
    return shootWindowStage(nId, 0, picture, labels, pData, frames);
}

Shot shootWindowStage(int nId, int nStage, Picture& picture, std::vector<LabelInk>* labels, std::string* pData,
                      const std::function<void(wndtest::WindowEnv&)>& frames, std::vector<RimmedWidget>* rims,
                      const std::function<void(CUIWindow*)>& alter)
{
    const std::vector<LaterStage> later = laterStagesOf(nId);
    if (nStage < 0 || nStage > static_cast<int>(later.size())) return Shot::NotOpened;
    const E_UIWindowId eId = static_cast<E_UIWindowId>(nId);
    // The player outlives the window manager: closing windows may still read its data.
    SamplePlayer player;
    struct ClearSamples
    {
        ~ClearSamples() { clearSamples(); }
    } clear;
    if (!player.problem().empty()) {
        std::fprintf(stderr, "gallery: the sample player is incomplete: %s\n", player.problem().c_str());
        return Shot::NoSample;
    }
    wndtest::WindowEnv env(s_nFrameWidth, s_nFrameHeight, testkit::Harness::kPixels);
    env.harness().setClock(SamplePlayer::clock());
    // The game's draws (a battle's board, a result window's tip) start from the same state for
    // every picture, whichever windows were drawn before it in the run.
    CTNMathMethod::setRandomState(kGalleryRandomState);
    if (const BattleSample* pBattle = battleSampleOf(nId)) {
        struct EndBattle
        {
            ~EndBattle() { endSampleBattle(); }
        } end;
        if (pData) *pData = pBattle->szData;
        if (!startSampleBattle(*pBattle)) return Shot::NotOpened;
        env.step(pBattle->nFrames);
        return drawnOrRun(env, eId, picture, labels, frames, rims);
    }
    CUIWindow* pWindow = env.manager()->FetchUIWnd(eId, true);
    if (!pWindow) return Shot::NotOpened;
    if (dynamic_cast<CGuiStandIn*>(pWindow)) return Shot::StandIn;
    if (eId == E_UIWND_UserLevelUp) showSampleLevelUp();
    if (eId == E_UIWND_PromptHandle) showSampleRenamePrompt(env.manager());
    if (eId == E_UIWND_ServerOpenGift || eId == E_UIWND_ServerOpenGiftList) showSampleSevenDayGift();
    prepareSample(nId);
    Sample shown = sampleOf(nId);
    if (pData) *pData = shown.data.empty() ? "the sample player's records, no arguments" : shown.data;
    env.manager()->pushUIWnd(eId, shown.params.size() ? &shown.params : nullptr);
    fillOpenedSample(nId, env.manager());
    if (!frames) env.step(shown.frames);
    for (int k = 0; k < nStage; ++k) {
        if (!env.manager()->isUIWndOnStack(eId)) return Shot::NotOpened;
        if (!later[k].tap(env.manager()->FetchUIWnd(eId, false), env)) return Shot::NotOpened;
        env.step(later[k].frames);
        if (pData) *pData = later[k].szData;
    }
    if (alter && env.manager()->isUIWndOnStack(eId)) {
        alter(env.manager()->FetchUIWnd(eId, false));
        env.step(1);
    }
    return drawnOrRun(env, eId, picture, labels, frames, rims);
}

bool writePng(const std::string& path, const Picture& picture)
{
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(picture.width * 4 + 1) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);
        const unsigned char* row = &picture.rgba[static_cast<size_t>(y) * picture.width * 4];
        raw.insert(raw.end(), row, row + picture.width * 4);
    }
    uLongf packedSize = compressBound(raw.size());
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), raw.size(), 6) != Z_OK) return false;
    packed.resize(packedSize);

    std::ofstream out(path, std::ios::binary);
    auto be32 = [&out](uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    auto chunk = [&out, &be32](const char* kind, const std::vector<unsigned char>& data) {
        be32(static_cast<uint32_t>(data.size()));
        out.write(kind, 4);
        if (!data.empty()) out.write(reinterpret_cast<const char*>(data.data()), data.size());
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(kind), 4);
        if (!data.empty()) crc = crc32(crc, data.data(), data.size());
        be32(static_cast<uint32_t>(crc));
    };
    out.write("\x89PNG\r\n\x1a\n", 8);
    std::vector<unsigned char> header(13, 0);
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<unsigned char>(picture.width >> (24 - 8 * i));
        header[4 + i] = static_cast<unsigned char>(picture.height >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return bool(out);
}

bool readPng(const std::string& path, Picture& picture)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CCImage image;
    if (bytes.empty() || !image.initWithImageData(bytes.data(), static_cast<int>(bytes.size())) || !image.getData()) {
        return false;
    }
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    picture.rgba.assign(image.getData(), image.getData() + static_cast<size_t>(picture.width) * picture.height * 4);
    return true;
}

Picture shrink(const Picture& in, int factor)
{
    Picture out;
    out.width = in.width / factor;
    out.height = in.height / factor;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        sum += in.rgba[(static_cast<size_t>(y * factor + dy) * in.width + x * factor + dx) * 4 + c];
                    }
                }
                out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<unsigned char>(sum / (factor * factor));
            }
        }
    }
    return out;
}

void paste(Picture& sheet, const Picture& tile, int left, int top)
{
    for (int y = 0; y < tile.height && top + y < sheet.height; ++y) {
        std::memcpy(&sheet.rgba[(static_cast<size_t>(top + y) * sheet.width + left) * 4],
                    &tile.rgba[static_cast<size_t>(y) * tile.width * 4], static_cast<size_t>(tile.width) * 4);
    }
}

void caption(Picture& sheet, const std::string& text, int left, int top, int width)
{
    CCImage image;
    if (!image.initWithString(text.c_str(), 0, 0, CCImage::kAlignLeft, "", 14) || !image.getData()) return;
    const int w = image.getWidth(), h = image.getHeight();
    const unsigned char* px = image.getData();
    for (int y = 0; y < h && top + y < sheet.height; ++y) {
        for (int x = 0; x < w && x < width && left + x < sheet.width; ++x) {
            const int a = px[(y * w + x) * 4 + 3];
            unsigned char* d = &sheet.rgba[(static_cast<size_t>(top + y) * sheet.width + left + x) * 4];
            for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((255 * a + d[c] * (255 - a)) / 255);
        }
    }
}

}  // namespace gallery
