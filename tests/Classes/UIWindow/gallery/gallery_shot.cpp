#include "gallery_shot.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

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
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/HeroResolve/GuiHeroResolveData.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceData.h"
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
const int kRenamePriceType = 6;  // the price table's row type of a rename
const int kGalleryRandomState = 20240501;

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
    case 1: return sample("exp card \"Small Tome\" (storage, 12 held)", 1, 3);
    case 2: return sample("gene \"Ember Gene\" (storage)", 1311);
    case 3: return sample("hero Kessa, 3 stars, skill Ember Lance", 1001, 3, 1);
    case 4: return sample("symbol \"Rune of Tide\" (storage)", 2, 18);
    case 5: return sample("6 pieces of \"Keen Stone\" (storage)", 1211, 12);
    case 6: return sample("remould stone \"Keen Stone\" (storage)", 1111);
    case 7: return sample("skill card \"Ember Lance\" (storage)", 1);
    case 8: return sample("the store's word after a purchase", "购买成功，获得300钻石！");
    case 9: {  // the hero appears after its reveal animation
        Sample s = sample("new hero Kessa (sign-in reward)", 1001);
        s.frames = 200;
        return s;
    }
    case 10: return sample("team combo \"Fire and Tide\"", 1, 2, 3, 5, 6, 3);
    case 11: return sample("boss Ash Warden of the first stage", 2, "Ash Warden", 3, 12, 769, 314, 5520, "Rotting Grasp");
    case 12: return sample("message box: no network", 5, "网络连接失败，请检查网络后重试。");
    case 20: return sample("hero card 101 (Kessa, Lv.18) of the team", "101");
    case 21: return sample("hero card 101 (Kessa, Lv.18), 2 kinds of exp card held");
    case 22: return sample("2 Small Tomes given back after a level-up");
    case 23: return sample("skill Ember Lance at level 2", 1, 2);
    case 24: return sample("world map of chapter 1", 1, 1);
    case 26:  // stage window and team selection of the sample scene's first stage
    case 27: return sample("scene 101, first stage", 1, 1, 101, 0);
    case 28: return sample("Boss Hunt, difficulty 21, week 1", 21, 1);
    case 29: return sample("Gold Vault, difficulty 11, week 1", 11, 1);
    case 30: return sample("Monster Rush, difficulty 31, week 1", 31, 1);
    case 31: return sample("star awards of chapter 1", 1, 1);
    case 32: return sample("chapter 1 star award 1 (3000 gold)", 1, 1, 1);
    case 33: return sample("scene 101's star boxes (1000 gold, 10 diamonds)", 6, 0, 1000, 7, 0, 10);
    case 40:  // the tip comes in from the right and rests once in place
    case 41: {
        Sample s = sample(nId == 40 ? "scene 101 stage 1 won: 3 stars, +300 gold, +31 exp, 3 awards"
                                    : "scene 101 stage 1 lost, with the tip of the player's level");
        s.frames = 200;
        return s;
    }
    case 43: return sample("scene 101 stage 1 swept: +300 gold, +31 exp, 3 awards");
    case 44: return sample("giving up scene 101's monster-wave stage 3", 1, 3, 101, 3);
    case 46: return sample("remould stone Keen Stone (storage 1593)", 0, "1593");
    case 47: return sample("12 pieces of hero Orwen (storage 1596)", 0, "1596", 2, 2);
    case 48: return sample("heroes for the Keen Stone (storage 1593)", 0, "1593");
    case 49: return sample("Keen Stone on hero card 101 (Kessa)", 0, "1593", "101");
    case 50: return sample("4 Honey Buns (storage 1591)", 0, "1591");
    case 63: return sample("team 1 takes Warden's Shield (equipment 202)", "202");
    case 65: return sample("friend Brisa (10002)", "10002");
    case 70: return sample("mail 5001 \"Welcome back\" with two attachments", "5001");
    case 87: return sample("skill Keen Edge gained by a replacement");
    case 88: return sample("hero card 105 offered for resolving", "105");
    case 92: return sample("store refresh used up", "今日刷新次数已用完（已刷新3次），提升VIP等级可获得更多刷新次数");
    case 94: return sample("achievement reward: 5000 gold for 10 stages");
    case 96: return sample("equipment 201 \"Ember Blade\", Lv.3", "201");
    case 97: return sample("a reset that gives back 450 points", 450);
    case 99: return sample("team skill none -> Ember Lance by gene 1594", 0, 1, "1594");
    case 101: return sample("where pieces of hero Orwen come from (12 held)", 2, 2);
    case 102: return sample("guide award: 5000 gold, 50 diamonds", 1, 5000, 50);
    default: return Sample{};
    }
}

// What a window reads from the service behind it rather than from its arguments, set as the
// player's earlier taps leave it.
void prepareSample(int nId)
{
    switch (nId) {
    case 21:  // the level-up window of the hero chosen in the hero college, with the cards held
        CGUIHeroUpgradeData::shared()->setHeroData("101");
        if (CGUIHeroUpgradeData::shared()->fillDataToVec_UserExpCard())
            CGUIHeroUpgradeData::shared()->sort_vec_UserExpCard_ByExperience();
        break;
    case 22:  // the cards a level-up past the hero's cap gave back
        CGUIHeroUpgradeData::shared()->m_vecReturnExpCard = {{1, 2}};
        break;
    case 87:
        CGuiHeroSkillReplaceData::shared()->m_nGainSkillDefinitionID = 9;
        break;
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
    static const BattleSample kFight = {"scene 1001 \"Practice Yard\", boss stage 1, the sample team", 1001, 1, 0, 90};
    // Long enough for the first zombie to walk in.
    static const BattleSample kZombie = {"scene 101 \"Reed Crossing\", monster-wave stage 3, the sample team", 101,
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

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
// show: a gene, a remould stone, a food and a gold dragon, and the pieces composed into them.
const char* const kGalleryGoods = R"([
  {"GoodsID": 1311, "GoodsType": 13, "GoodsName": "Ember Gene", "GoodsIcon": "goods_1.png", "GoodsEffect": 1,
   "GoodsDesc": "Teaches a hero Ember Lance.", "LotteryWeight": 0, "MergerAmount": 0, "MergerCost": 0},
  {"GoodsID": 1111, "GoodsType": 11, "GoodsName": "Keen Stone", "GoodsIcon": "goods_2.png", "GoodsEffect": 9,
   "GoodsDesc": "Remoulds a hero's skill into Keen Edge.", "LotteryWeight": 0, "MergerAmount": 0, "MergerCost": 0},
  {"GoodsID": 1211, "GoodsType": 12, "GoodsName": "Keen Stone Piece", "GoodsIcon": "goods_2.png", "GoodsEffect": 9,
   "GoodsDesc": "Ten make a Keen Stone.", "LotteryWeight": 0, "MergerAmount": 10, "MergerCost": 500}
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
    const char* szRows = table == "GoodsDefinition" ? kGalleryGoods : nullptr;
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

// Each label's box and ink. Its glyphs are found by drawing the frame once with every label
// white and once black (pixels that change are glyph, whatever the label's own colour, so text
// as pale as its panel is found too); what lies behind them, by drawing it with the labels hidden.
bool measureLabels(wndtest::WindowEnv& env, const Picture& picture, std::vector<LabelInk>& out)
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
    const bool bRead = drawWith(ccc3(255, 255, 255), true, white) && drawWith(ccc3(0, 0, 0), true, black) &&
                       drawWith(ccc3(0, 0, 0), false, back);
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
                ++ink.inkPixels;
                sum += luminance(back.rgba[i], back.rgba[i + 1], back.rgba[i + 2]);
            }
        }
        if (ink.inkPixels) ink.backLuminance = sum / ink.inkPixels;
        out.push_back(ink);
    }
    return true;
}

}  // namespace

double luminance(int r, int g, int b)
{
    return 0.2126 * channelToLinear(r) + 0.7152 * channelToLinear(g) + 0.0722 * channelToLinear(b);
}

double contrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

Shot shootWindow(int nId, Picture& picture, std::vector<LabelInk>* labels, std::string* pData)
{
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
    wndtest::WindowEnv env(kWidth, kHeight, testkit::Harness::kPixels);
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
        if (!env.manager()->isUIWndOnStack(eId)) return Shot::NotOpened;
        if (!env.harness().readFrame(picture.rgba, picture.width, picture.height)) return Shot::NoFrame;
        if (labels && !measureLabels(env, picture, *labels)) return Shot::NoFrame;
        return Shot::Drawn;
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
    env.step(shown.frames);
    if (!env.manager()->isUIWndOnStack(eId)) return Shot::NotOpened;
    if (!env.harness().readFrame(picture.rgba, picture.width, picture.height)) return Shot::NoFrame;
    if (labels && !measureLabels(env, picture, *labels)) return Shot::NoFrame;
    return Shot::Drawn;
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
