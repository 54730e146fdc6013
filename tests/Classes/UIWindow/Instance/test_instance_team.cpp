// Window 27 and its battle hand-off over the window-test kit: the bookmark's team, the line-up's
// combination skill and power, and Fight into the fight and zombie-defence states with the
// battle team, awards, level, record, caches and analytics.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include <tinyxml2.h>

#include "DataPool/CacheData/CacheData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/CombatTeam.h"
#include "Game/GameState_Fight.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/TNMathMethod.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/HeroResolve/GuiHeroResolveData.h"
#include "UIWindow/Instance/GuiInstanceHelper.h"
#include "UIWindow/Instance/GuiInstanceTeam.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "ListRows.h"
#include "ReplySaves.h"
#include "WindowDriver.h"
#include "analytics/AnalyticsService.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"
#include "local/KVFileAccess.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"

using windowkit::WindowDriver;

namespace {

// Heroes 9001 to 9005 with hero numbers 1 to 5; 9006 shares number 1 with 9001.
std::string heroes()
{
    std::string rows;
    for (int i = 1; i <= 6; ++i) {
        const int num = i == 6 ? 1 : i;
        rows += std::string(i > 1 ? "," : "") + R"({"HeroDefinitionID":900)" + std::to_string(i) + R"(,"HeroNum":)" +
                std::to_string(num) + R"(,"HeroName":"Hero)" + std::to_string(i) +
                R"(","Porperty":2,"MinLevel":1,"MaxLevel":40,"BaseHP":1000,"HPStep":0,"BaseAttackPower":200,)"
                R"("AttackPowerStep":0,"BaseRestoreHP":80,"RestoreHPStep":0,"BaseDefensePower":50,"DefensePowerStep":0,)"
                R"("MinStars":2,"BulletFlyingTime":9,"BulletDefinitionID":2,"ShootPointX":90,"ShootPointY":70,)"
                R"("HeroAnimation":"hero)" + std::to_string(i) + R"(","MeleeUnit":1,"ShrinkRatio":100})";
    }
    return "[" + rows + "]";
}

// Card elements for the list filters: c1 water, c2 c3 c6 fire, c4 wood, c5 light, none dark.
int elementOf(const std::string& key)
{
    const int elements[] = {1, 2, 2, 3, 4, 2};
    return elements[key[1] - '1'];
}

std::string card(const std::string& key, int hero, int hp, int skill, int skillLevel, int power)
{
    return R"({"TNUserHeroCardsID":")" + key + R"(","HeroDefinitionID":)" + std::to_string(hero) + R"(,"Porperty":)" +
           std::to_string(elementOf(key)) +
           R"(,"Stars":3,"CardLevel":20,"HP":)" + std::to_string(hp) +
           R"(,"AttackPower":300,"RestoreHP":90,"DefensePower":150,"SkillDefinitionID":)" + std::to_string(skill) +
           R"(,"SkillLevel":)" + std::to_string(skillLevel) + R"(,"HeroPower":)" + std::to_string(power) + R"(,"Used":1})";
}

std::string team(const std::string& key, int num, const std::string& equipment, const std::vector<std::pair<std::string, int>>& members)
{
    std::string list;
    for (size_t i = 0; i < members.size(); ++i)
        list += std::string(i ? "," : "") + R"({"TNCardTeamMemberID":")" + key + std::to_string(i) + R"(","TNCardTeamID":")" +
                key + R"(","TNUserHeroCardsID":")" + members[i].first + R"(","Position":)" + std::to_string(members[i].second) + "}";
    return R"({"TNCardTeamID":")" + key + R"(","TeamNum":)" + std::to_string(num) +
           R"(,"Usage":1,"TeamSkillID":0,"TeamPower":777,"TeamEquipmentID":")" + equipment + R"(","CardTeamMember":[)" + list + "]}";
}

// Own teams numbered 1, 3 and 4: bookmark k shows the k-th of them.
std::string userData()
{
    return std::string(R"({"TNUserHeroCards":[)") + card("c1", 9001, 1000, 4001, 3, 100) + "," +
           card("c2", 9002, 999, 4002, 2, 200) + "," + card("c3", 9003, 1000, 4003, 4, 300) + "," +
           card("c4", 9004, 1000, 4004, 5, 400) + "," + card("c5", 9005, 1000, 4005, 6, 500) + "," +
           card("c6", 9006, 1000, 4001, 1, 600) +
           R"(],"TNUserEquipment":[{"TNUserEquipmentID":"e10","GoodsID":1,"EquipLevel":1,"UsageFlag":1,"EquipName":"Ten",)"
           R"("TotalCredit":0,"TeamSkillID":0,"HP":10.0,"Attack":0.0,"Defense":0.0,"Restore":0.0,"Skill":0.0},)"
           R"({"TNUserEquipmentID":"e125","GoodsID":2,"EquipLevel":1,"UsageFlag":1,"EquipName":"Twelve",)"
           R"("TotalCredit":0,"TeamSkillID":0,"HP":12.5,"Attack":0.0,"Defense":0.0,"Restore":0.0,"Skill":0.0}],)"
           R"("UserCardTeam":[)" +
           team("T1", 1, "", {{"c1", 1}}) + "," + team("T3", 3, "e10", {{"c1", 1}, {"c2", 2}, {"c4", 4}}) + "," +
           team("T4", 4, "e125", {{"c2", 1}}) +
           R"(],"TNFriendCard":[{"TNFriendCardID":"F1","TNUserHeroCardsID":"9101","FriendID":"10002","FriendName":"O'Neil",)"
           R"("Usage":0,"LastUseTime":"","Level":14,"HeroDefinitionID":9003,"HP":800,"AttackPower":390,"RestoreHP":130,)"
           R"("DefensePower":210,"HeroPower":2100,"Stars":4,"CardLevel":30,"SkillDefinitionID":4003,"SkillLevel":3},)"
           R"({"TNFriendCardID":"F2","TNUserHeroCardsID":"9102","FriendID":"10003","FriendName":"Marek",)"
           R"("Usage":0,"LastUseTime":"","Level":14,"HeroDefinitionID":9004,"HP":700,"AttackPower":390,"RestoreHP":130,)"
           R"("DefensePower":210,"HeroPower":1000,"Stars":4,"CardLevel":30,"SkillDefinitionID":4004,"SkillLevel":3}]})";
}

// Scene 4: stage 0 a boss stage "4-1" with a gold drop on draws 1-500 and a card drop on any draw,
// stage 1 a monster-wave stage "4-2".
const char* const kStages = R"({
 "attackBoss":[{"TNInstance":{"TNInstanceID":"4-1","TNInstanceSceneID":4,"InstanceNum":1,"ExpEarn":35,
   "InitialStamina":6,"StaminaNeeded":6},
   "TNInstanceAward":[{"TNInstanceAwardID":"gold","GoodsType":6,"GoodsID":0,"Amount":120,"ProbilityStart":1,"ProbilityEnd":500},
                      {"TNInstanceAwardID":"card","GoodsType":2,"GoodsID":1001,"Amount":1,"ProbilityStart":1,"ProbilityEnd":1000}],
   "TNAttackBoss":{"FireBeadProb":1,"WaterBeadProb":1,"WoodBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1},
   "TNBossTeamMember":[{"HeroDefinitionID":9001,"HeroLevel":1,"Position":1}]}],
 "attackZQ":[{"TNInstance":{"TNInstanceID":"4-2","TNInstanceSceneID":4,"InstanceNum":2,"ExpEarn":50,
   "InitialStamina":8,"StaminaNeeded":8},"TNInstanceAward":[],"TNSoldierAttackZQ":{},"TNMonsters":[]}]})";

// Activity boss difficulty 21 (week 1, a gold and a card award) and monster-wave difficulty 31
// (week 1), as the activity reply brings them.
const char* const kTeamActivities = R"({"code":1,"errMsg":"","info":{
 "attackBoss":[{"ActAttackBossDefinition":[{"ActDiffDefinitionID":21,"WhichWeek":1,"FireBeadProb":1,"WaterBeadProb":1,
   "WoodBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,
   "ActBossTeamDefinition":[{"HeroDefinitionID":9002,"HeroLevel":1,"Position":1}]}],
  "ActBossAwardDefinition":[
   {"ActBossAwardDefinitionID":2111,"GoodsType":6,"GoodsID":0,"MinAmount":100,"MaxAmount":200,"ProbilityStart":1,"ProbilityEnd":1000,"WhichWeek":1},
   {"ActBossAwardDefinitionID":2112,"GoodsType":2,"GoodsID":1002,"MinAmount":1,"MaxAmount":3,"ProbilityStart":1,"ProbilityEnd":1000,"WhichWeek":1}]}],
 "attackMonster":[{"ActAttackMonsterDefinition":[{"ActDiffDefinitionID":31,"WhichWeek":1}],"ActMonstersAwardDefinition":[]}]}})";

// The next draws of the game's generator (the fight's own draws follow from its shared state).
void feedDraws(const std::vector<int>& draws)
{
    CTNMathMethod::clearRandomDraws();
    CTNMathMethod::feedRandomDraws(draws);
}

std::string text(const std::vector<SC_InstanceSync_AwardData>& awards)
{
    std::string s;
    for (const SC_InstanceSync_AwardData& a : awards)
        s += (s.empty() ? "" : " ") + std::to_string(a.InstanceType) + "/" + std::to_string(a.StageKind) + "/" +
             a.TNInstanceAwardID + "/" + std::to_string(a.AwardID) + "/" + std::to_string(a.GoodsType) + "/" +
             std::to_string(a.GoodsID) + "/" + std::to_string(a.AwardAmount) + "/" + std::to_string(a.RandomNum);
    return s;
}

// The file of that name below the folder, or "" when there is none.
std::string fileBelow(const std::string& strFolder, const std::string& strName)
{
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(strFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().filename() == strName) return it->path().string();
    return "";
}

// A cache key's value in the user's stored cache ("<none>" when the store or the key is absent).
std::string storedCacheKey(const WindowDriver& d, const char* szKeyword)
{
    tinyxml2::XMLDocument document;
    const std::string strFile = fileBelow(d.userFolder(), "TBL_CacheData");
    if (strFile.empty() || document.LoadFile(strFile.c_str()) != tinyxml2::XML_SUCCESS) return "<none>";
    const tinyxml2::XMLElement* pRoot = document.RootElement();
    const tinyxml2::XMLElement* pKey = pRoot ? pRoot->FirstChildElement(szKeyword) : nullptr;
    if (!pKey) return "<none>";
    return pKey->GetText() ? pKey->GetText() : "";
}

// The newest battle record of the family as the record pool reads it, and where it lies.
template <class Record>
bool latestRecord(bool bActIns, Record& record, std::string* pPath = nullptr)
{
    const std::string strId = CInstanceSyncData::shared()->getLastestFileID(bActIns);
    char* pData = nullptr;
    long nSize = 0;
    if (strId.empty() || !KelvoDB::CKVFileAccess::readFile(KelvoDB::LDBT_InstanceSyncData, strId.c_str(), &pData, &nSize))
        return false;
    const std::string strText(pData, (size_t)nSize);
    delete[] pData;
    if (pPath) *pPath = strId;
    if constexpr (std::is_same<Record, SC_ActInsSync_FightRecord>::value)
        return CInstanceSyncData::shared()->parseJson_fromJsonFile_ActIns(strText.c_str(), record);
    else
        return CInstanceSyncData::shared()->parseJson_fromJsonFile_Instance(strText.c_str(), record);
}

// The player, definitions, own records and stages window 27 opens on.
void teamWindowData(WindowDriver& d)
{
    d.player();
    d.definitions("HeroDefinition", heroes());
    d.definitions("TNInstanceScene", R"([{"TNWorldMapID":1,"TNInstanceSceneID":4,"InstanceType":2,"BossIntelligence":1}])");
    d.definitions("SkillDefinition", R"([{"SkillDefinitionID":7001,"SkillName":"Fivefold"},{"SkillDefinitionID":7002,"SkillName":"Twin"}])");
    // 7001 names heroes 1..5 with their skills; 7002 names hero 1 with skill 4001 twice.
    d.definitions("TeamCombDefinition",
                  R"([{"TeamCombDefinitionID":1,"SkillDefinitionID":7001,"TeamMember1":1,"Member1Skill":4001,)"
                  R"("TeamMember2":2,"Member2Skill":4002,"TeamMember3":3,"Member3Skill":4003,"TeamMember4":4,)"
                  R"("Member4Skill":4004,"TeamMember5":5,"Member5Skill":4005},)"
                  R"({"TeamCombDefinitionID":2,"SkillDefinitionID":7002,"TeamMember1":1,"Member1Skill":4001,)"
                  R"("TeamMember2":1,"Member2Skill":4001,"TeamMember3":3,"Member3Skill":4003,"TeamMember4":4,)"
                  R"("Member4Skill":4004,"TeamMember5":5,"Member5Skill":4005}])");
    d.userRecords(userData());
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kStages);
    ASSERT_TRUE(pEngine);
    ASSERT_GT(CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()), 0);
    CGuiTeamModel::purgeShared();
}

class InstanceTeamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        teamWindowData(d);
        CAnalyticsService::reset();
    }
    void loadActivities()
    {
        ASSERT_TRUE(CInstanceData::shared()->parseActInsJsonData(const_cast<char*>(kTeamActivities)));
    }
    void TearDown() override
    {
        CTNMathMethod::clearRandomDraws();
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
        CGameState_Fight::purgeShared();
        CGameState_PlantZombie_Ver2::purgeShared();
        CInstanceSyncData::purgeShared();
        CGuiTeamModel::purgeShared();
        CAnalyticsService::reset();
    }
    CGuiInstanceTeam* open(std::initializer_list<int> params)
    {
        CGuiInstanceTeam* pWnd = d.push<CGuiInstanceTeam>(E_UIWND_InstanceTeam, params);
        EXPECT_NE(nullptr, pWnd);
        return pWnd;
    }
    // A list item's widget, and the item's selection button pressed as a completed tap does.
    static KelvoUI::CUIInterface* item(CGuiInstanceTeam* p, int t)
    {
        auto* pList = dynamic_cast<KelvoUI::CUINode_List*>(p->getUINodeByName("UIList_HeroSelection_List"));
        return pList ? pList->getItemByIndex(t) : nullptr;
    }
    static bool marked(CGuiInstanceTeam* p, int t)
    {
        KelvoUI::CUIInterface* pItem = item(p, t);
        KelvoUI::CUINode* pMark = pItem ? pItem->getUINodeByName("Custom_Selected_Container") : nullptr;
        return pMark && pMark->isVisible();
    }
    static void pick(CGuiInstanceTeam* p, int t)
    {
        KelvoUI::CUIInterface* pItem = item(p, t);
        auto* pButton = pItem ? dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Selection")) : nullptr;
        ASSERT_TRUE(pButton) << "item " << t;
        pButton->onActivate();
    }
    static std::vector<std::string> slots(CGuiInstanceTeam* p)
    {
        std::vector<std::string> v;
        for (int s = 0; s < 5; ++s) v.push_back(p->slotId(s) + (p->slotIsRelief(s) ? "*" : ""));
        return v;
    }

    WindowDriver d;
};

}  // namespace

TEST_F(InstanceTeamTest, BookmarkKShowsAndFightsWithTheKthTeamOfTheModel)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    EXPECT_EQ((std::vector<std::string>{"c1", "", "", "", ""}), slots(p));
    // Team numbers 1, 3, 4: bookmark 1 is team 3, in the slots and in the battle.
    p->changeBookMarkForTeamNumIndex(1);
    EXPECT_EQ((std::vector<std::string>{"c1", "c2", "", "c4", ""}), slots(p));
    EXPECT_EQ("T3", p->_GetUserTeamIDSelected());
    // Right after the load the power is the stored line-up's, not the team's stored figure.
    EXPECT_EQ("700", d.text(p, "Text_Fight_Ability_Num"));
    EXPECT_FALSE(d.shown(p, "UIText_TeamSkillName"));
}

TEST_F(InstanceTeamTest, CombinationSkillAndPowerOfTheLineUp)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> cards;
        const char* skill;  // "" hidden
        const char* power;
    };
    const std::vector<Case> cases = {
        {"the five places in order", {"c1", "c2", "c3", "c4", "c5"}, "Fivefold", "1500"},
        {"the five places shuffled", {"c5", "c3", "c1", "c4", "c2"}, "Fivefold", "1500"},
        {"a pair named twice takes two such heroes", {"c1", "c6", "c3", "c4", "c5"}, "Twin", "1900"},
        {"a pair twice where it is named once", {"c1", "c6", "c2", "c4", "c5"}, "", "1800"},
        {"four slots: no skill, the four powers", {"c1", "c2", "c3", "c4"}, "", "1000"},
    };
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 0; s < 5; ++s) p->unSelectMemberWithStrTNUserHeroCardsID((ETeamInstance_Member)s);
        for (const std::string& key : c.cards) ASSERT_TRUE(p->selectMember(key, false));
        EXPECT_EQ(c.power, d.text(p, "Text_Fight_Ability_Num"));
        EXPECT_EQ(c.skill[0] != 0, d.shown(p, "UIText_TeamSkillName"));
        EXPECT_EQ(c.skill[0] ? std::string(c.skill) : std::string("WU"), d.text(p, "UIText_TeamSkillName"));
    }
    // A hero already in the line-up is not put in twice; with five slots taken nothing more goes in.
    EXPECT_FALSE(p->selectMember("c1", false));
    ASSERT_TRUE(p->selectMember("c5", false));
    EXPECT_FALSE(p->selectMember("c6", false));
    EXPECT_EQ((std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}), slots(p));
}

TEST_F(InstanceTeamTest, FightOnABossStageOfAnEliteInstance)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    p->changeBookMarkForTeamNumIndex(1);
    long nNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&nNow);
    // The stage's two drops take the first two draws, before the battle: gold on 250, the card on 700.
    feedDraws({250, 700});
    p->onClickBtn_Fight();
    EXPECT_EQ(eGameState_Fight, CGameStateManager::shared()->getCurrentGameStateType());
    CGameState_Fight* pFight = CGameState_Fight::shared();
    EXPECT_EQ(2, pFight->getInstanceType());
    EXPECT_EQ(35, pFight->getAwardExp());
    EXPECT_EQ(120, pFight->getAwardGold());
    EXPECT_EQ("2/1/card/-1/2/1001/1/700", text(pFight->getAwardData()));
    EXPECT_EQ(4, pFight->getSceneID());
    EXPECT_EQ(1, pFight->getStageID());
    const SC_CombatTeam& t = pFight->getCombatTeam();
    EXPECT_EQ("T3", t.TNCardTeamID);
    EXPECT_EQ(3, t.TeamNum);
    EXPECT_EQ(700, t.TeamPower);
    ASSERT_EQ(3u, t.Members.size());
    // Positions keep their slots; equipment HP 10 scales 1000 to 1100 and 999 to 1098.
    EXPECT_EQ((std::vector<int>{1, 2, 4}), (std::vector<int>{t.Members[0].Position, t.Members[1].Position, t.Members[2].Position}));
    EXPECT_EQ(1100, t.Members[0].HP);
    EXPECT_EQ(1098, t.Members[1].HP);
    EXPECT_EQ(300, t.Members[0].Attack);
    EXPECT_EQ("Hero1", t.Members[0].HeroName);
    EXPECT_EQ("4-1", CGuiInstanceHelper::m_strTNInstanceID);
    // The boss stage's team key is kept for the next boss stage; the monster-wave key is untouched.
    EXPECT_EQ("T3", storedCacheKey(d, "TNCardTeamID_forAttackBoss"));
    EXPECT_EQ("<none>", storedCacheKey(d, "TNCardTeamID_forAttackZQ"));
    // The record of the coming battle lies in the user's folder; the stage's InitialStamina (6, not
    // StaminaNeeded 8 of the other stage) is taken from the player's 42.
    SC_InstanceSync_FightRecord record;
    std::string strFileId;
    ASSERT_TRUE(latestRecord(false, record, &strFileId));
    EXPECT_NE("", fileBelow(d.userFolder(), strFileId));
    EXPECT_EQ("4-1", record.TNInstanceID);
    EXPECT_EQ(2, record.Winer);
    EXPECT_EQ(0, record.HeroFlag);
    EXPECT_EQ((int)nNow, record.PlayTime);
    EXPECT_EQ(36, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);
    EXPECT_GE(d.logLines("UpdateTeamMember"), 1);
    EXPECT_EQ(std::vector<std::string>{"Mission::onBegin 4-1"}, CAnalyticsService::shared()->calls());
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_InstanceTeam));
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(d.methods().empty());  // the line-up was unchanged
}

TEST_F(InstanceTeamTest, AChangedLineUpIsSavedWithOnlyItsChangedPositions)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    p->changeBookMarkForTeamNumIndex(1);
    p->unSelectMemberWithStrTNUserHeroCardsID((ETeamInstance_Member)1);
    ASSERT_TRUE(p->selectMember("c3", false));
    p->onClickBtn_Fight();
    EXPECT_EQ(eGameState_Fight, CGameStateManager::shared()->getCurrentGameStateType());
    ASSERT_TRUE(d.pump());
    ASSERT_EQ(std::vector<std::string>{"changeCardTeam"}, d.methods());
    const std::string param = d.requests()[0].paramText;
    EXPECT_NE(std::string::npos, param.find("\"c3\"")) << param;
    EXPECT_EQ(std::string::npos, param.find("\"c1\"")) << param;
    EXPECT_EQ(std::string::npos, param.find("\"c4\"")) << param;
}

TEST_F(InstanceTeamTest, EquipmentOfTwelveAndAHalfPercentTruncates)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    p->changeBookMarkForTeamNumIndex(2);
    SC_CombatTeam t;
    ASSERT_EQ(1, p->_SetCombatTeamDataForNew(&t));
    ASSERT_EQ(1u, t.Members.size());
    EXPECT_EQ(1123, t.Members[0].HP);
    // A line-up without cards fills nothing.
    p->unSelectMemberWithStrTNUserHeroCardsID((ETeamInstance_Member)0);
    EXPECT_EQ(0, p->_SetCombatTeamDataForNew(&t));
    EXPECT_TRUE(t.Members.empty());
}

TEST_F(InstanceTeamTest, AReliefHeroInSlotThree)
{
    // A relief hero used earlier on the same game day: the day's count goes from 2 to 3.
    std::string strNow;
    ASSERT_TRUE(KelvoHelper::CKVTime::getLocalTime(strNow, KelvoHelper::E_TimeFormat_DateTime));
    d.player("\"FriendsHeroUsage\":2,\"FriendsHeroLastUsed\":\"" + strNow + "\"");
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    p->changeBookMarkForTeamNumIndex(1);
    ASSERT_TRUE(p->selectMember("F1", true));
    EXPECT_FALSE(p->selectMember("F2", true));  // one relief hero at most
    EXPECT_EQ((std::vector<std::string>{"c1", "c2", "F1*", "c4", ""}), slots(p));
    EXPECT_EQ(1, p->_GetUsedFriendFlag());
    p->onClickBtn_Fight();
    const SC_CombatTeam& t = CGameState_Fight::shared()->getCombatTeam();
    ASSERT_EQ(4u, t.Members.size());
    EXPECT_EQ(3, t.Members[2].Position);
    EXPECT_EQ(880, t.Members[2].HP);  // the friend card's 800 with the team's 10 %
    EXPECT_EQ(390, t.Members[2].Attack);
    EXPECT_EQ("Hero3", t.Members[2].HeroName);
    SC_InstanceSync_FightRecord record;
    ASSERT_TRUE(latestRecord(false, record));
    EXPECT_EQ(1, record.HeroFlag);
    EXPECT_EQ(3, CUserInfo::shared()->m_pUserInfo->m_nFriendsHeroUsage);
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(d.methods().empty());  // a line-up holding a relief hero is not saved
}

TEST_F(InstanceTeamTest, AMonsterWaveStageEntersTheZombieDefenceState)
{
    CGuiInstanceTeam* p = open({1, 1, 4, 1});
    ASSERT_TRUE(p);
    p->onClickBtn_Fight();
    EXPECT_EQ(eGameState_PlantZombie, CGameStateManager::shared()->getCurrentGameStateType());
    CGameState_PlantZombie_Ver2* pWaves = CGameState_PlantZombie_Ver2::shared();
    EXPECT_EQ(1u, pWaves->getCombatTeam().Members.size());
    EXPECT_EQ(50, pWaves->getAwardExp());
    EXPECT_EQ(1, pWaves->getInstanceType());
    EXPECT_EQ("T1", storedCacheKey(d, "TNCardTeamID_forAttackZQ"));
    EXPECT_EQ("<none>", storedCacheKey(d, "TNCardTeamID_forAttackBoss"));
    SC_InstanceSync_FightRecord record;
    ASSERT_TRUE(latestRecord(false, record));
    EXPECT_EQ("4-2", record.TNInstanceID);
    EXPECT_EQ(34, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);  // 42 less the stage's 8
    EXPECT_EQ(std::vector<std::string>{"Mission::onBegin 4-2"}, CAnalyticsService::shared()->calls());
}

// Activity battles: the boss gets its rolled awards, the monster waves none; both play for no
// experience as instance type 3, write the activity record, and keep no stage or team key.
TEST_F(InstanceTeamTest, ActivityBattlesStartWithTheirAwardsAndRecord)
{
    loadActivities();
    const struct
    {
        int nDiff, nKind;
        std::vector<int> draws;  // the roll's draws: each award's, then its amount on a hit
        E_GameStateType eState;
        int nGold;
        const char* awards;
    } cases[] = {
        {21, 1, {10, 150, 20, 2}, eGameState_Fight, 150, "3/1//2112/2/1002/2/20"},
        {31, 3, {}, eGameState_PlantZombie, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind);
        CGuiInstanceHelper::m_strTNInstanceID = "kept";
        CGuiInstanceTeam* p = open({3, c.nDiff, 1, c.nKind});
        ASSERT_TRUE(p);
        const size_t nRecordsBefore = CInstanceSyncData::shared()->getSetFileIDs(true).size();
        feedDraws(c.draws);
        p->onClickBtn_Fight();
        EXPECT_EQ(c.eState, CGameStateManager::shared()->getCurrentGameStateType());
        CGameState_GameBase* pState = c.eState == eGameState_Fight
                                          ? static_cast<CGameState_GameBase*>(CGameState_Fight::shared())
                                          : static_cast<CGameState_GameBase*>(CGameState_PlantZombie_Ver2::shared());
        EXPECT_EQ(3, pState->getInstanceType());
        EXPECT_EQ(0, pState->getAwardExp());
        EXPECT_EQ(c.nGold, pState->getAwardGold());
        EXPECT_EQ(c.awards, text(pState->getAwardData()));
        EXPECT_EQ(1u, pState->getCombatTeam().Members.size());
        EXPECT_EQ(nRecordsBefore + 1, CInstanceSyncData::shared()->getSetFileIDs(true).size());
        SC_ActInsSync_FightRecord record;
        ASSERT_TRUE(latestRecord(true, record));
        EXPECT_EQ(c.nDiff, record.ActDiffDefinitionID);
        EXPECT_EQ(1, record.WhichWeek);
        EXPECT_EQ(0, record.HeroFlag);
        EXPECT_EQ(42, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);  // plays are gated elsewhere
        EXPECT_EQ("kept", CGuiInstanceHelper::m_strTNInstanceID);
        EXPECT_EQ("<none>", storedCacheKey(d, "TNCardTeamID_forAttackBoss"));
        EXPECT_EQ("<none>", storedCacheKey(d, "TNCardTeamID_forAttackZQ"));
        EXPECT_EQ(std::vector<std::string>{"Mission::onBegin "}, CAnalyticsService::shared()->calls());
        d.step(1);
        EXPECT_FALSE(d.isOpen(E_UIWND_InstanceTeam));
        CAnalyticsService::reset();
    }
}

TEST_F(InstanceTeamTest, AnActivityWithoutItsLevelStartsNothing)
{
    CGuiInstanceTeam* p = open({3, 21, 6, 1});
    ASSERT_TRUE(p);
    const E_GameStateType eBefore = CGameStateManager::shared()->getCurrentGameStateType();
    p->onClickBtn_Fight();
    EXPECT_EQ(eBefore, CGameStateManager::shared()->getCurrentGameStateType());
    EXPECT_TRUE(CInstanceSyncData::shared()->getSetFileIDs(true).empty());
    EXPECT_GE(d.logLines("no activity level 21 week 6"), 1);
    EXPECT_TRUE(CAnalyticsService::shared()->calls().empty());
    d.step(1);
    EXPECT_TRUE(d.isOpen(E_UIWND_InstanceTeam));
}

TEST_F(InstanceTeamTest, BookmarksAndTheAddOrLockBookmark)
{
    // The sample player is level 10 here; three own teams.
    d.player("\"Level\":10");
    struct Case
    {
        int nTeamsAtTen;
        bool bAdd;
    };
    for (const Case& c : std::vector<Case>{{4, true}, {3, false}}) {
        SCOPED_TRACE(c.nTeamsAtTen);
        d.definitions("LevelDefinition", R"([{"Level":10,"MaxLevel":60,"NumOfTeam":)" + std::to_string(c.nTeamsAtTen) +
                                             R"(},{"Level":11,"MaxLevel":60,"NumOfTeam":3},{"Level":12,"MaxLevel":60,"NumOfTeam":5}])");
        CGuiInstanceTeam* p = open({2, 1, 4, 0});
        ASSERT_TRUE(p);
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(i <= 3, d.shown(p, ("UISpriteButton_BookMark" + std::to_string(i)).c_str())) << i;
        EXPECT_EQ("Lable_Vertical_Selected.png", d.image(p, "UITexture_SelectedBookMark1"));
        EXPECT_EQ("Lable_Vertical_Normal.png", d.image(p, "UITexture_SelectedBookMark2"));
        EXPECT_EQ(d.position(p, "UISpriteButton_BookMark4").x, d.position(p, "UISpriteButton_BookMark_Lock").x);
        EXPECT_EQ(c.bAdd, d.shown(p, "UITexture_BookMark_Add_Text"));
        EXPECT_EQ(!c.bAdd, d.shown(p, "UITexture_BookMark_Lock_Text"));
        // The mark lies under the bookmark's word, which names what a tap does.
        EXPECT_EQ(c.bAdd ? "TeamBookMarkAdd" : "TeamBookMarkLock", d.text(p, "UISpriteButton_BookMark_Lock_Label"));
        EXPECT_EQ("", d.image(p, "UISpriteButton_BookMark_Lock"));
        d.fire(p, "UISpriteButton_BookMark_Lock");
        d.step(1);
        if (c.bAdd) {
            EXPECT_TRUE(d.isOpen(E_UIWND_TeamInstanceBuyTeam));
            d.manager()->popUIWnd(E_UIWND_TeamInstanceBuyTeam);
        } else {
            // The first higher level with another count is 12; the count plus one is 4. The prompt
            // stands in the middle of the 640-point height.
            EXPECT_TRUE(d.shown(p, "UITextrue_Lock_team_Bg"));
            KelvoUI::CUINode* pPrompt = p->getUINodeByName("UITextrue_Lock_team_Bg");
            ASSERT_TRUE(pPrompt);
            EXPECT_FLOAT_EQ((640.0f - pPrompt->getContentSize().height) * 0.5f, pPrompt->getPositionY());
            EXPECT_EQ("12", d.text(p, "UIText_Level"));
            EXPECT_EQ("4", d.text(p, "UIText_Team_N"));
            d.step(62);
            EXPECT_FALSE(d.shown(p, "UITextrue_Lock_team_Bg"));
        }
        d.manager()->popUIWnd(E_UIWND_InstanceTeam);
        d.step(1);
    }
}

TEST_F(InstanceTeamTest, TenTeamsFillEveryBookmarkAndHideTheAddOrLockBookmark)
{
    d.player("\"Level\":10");
    d.definitions("LevelDefinition", R"([{"Level":10,"MaxLevel":60,"NumOfTeam":10}])");
    std::string teams;
    for (int n = 1; n <= 10; ++n)
        teams += std::string(teams.empty() ? "" : ",") + team("T" + std::to_string(n), n, "", {{"c5", 1}});
    d.userRecords(R"({"UserCardTeam":[)" + teams + "]}");
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(d.shown(p, ("UISpriteButton_BookMark" + std::to_string(i)).c_str())) << i;
    EXPECT_FALSE(d.shown(p, "UISpriteButton_BookMark_Lock"));
    // Bookmark 10 is the tenth team of the model: team 10.
    p->changeBookMarkForTeamNumIndex(9);
    EXPECT_EQ("T10", p->_GetUserTeamIDSelected());
}

TEST_F(InstanceTeamTest, ABookmarkTapLoadsItsTeamAndEventOneReloadsIt)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    d.fire(p, "UISpriteButton_BookMark2");
    EXPECT_EQ((std::vector<std::string>{"c1", "c2", "", "c4", ""}), slots(p));
    EXPECT_EQ("Lable_Vertical_Selected.png", d.image(p, "UITexture_SelectedBookMark2"));
    EXPECT_EQ("Lable_Vertical_Normal.png", d.image(p, "UITexture_SelectedBookMark1"));
    p->unSelectMemberWithStrTNUserHeroCardsID((ETeamInstance_Member)0);
    EXPECT_EQ("", p->slotId(0));
    p->onEvent(1, nullptr);
    EXPECT_EQ((std::vector<std::string>{"c1", "c2", "", "c4", ""}), slots(p));
    EXPECT_EQ(1, p->getSelectedTeamIndex());
}

TEST_F(InstanceTeamTest, TheReliefRefreshReplyReachesAnOpenWindowOnly)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    d.fire(p, "UIButton_Replace_Other");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{"refreshFriendCards"}, d.methods());
    EXPECT_TRUE(p->isReliefMode());
    EXPECT_NE(nullptr, CUserData::shared()->getSCTNFriendCard("951"));
    EXPECT_EQ(nullptr, CUserData::shared()->getSCTNFriendCard("F1"));

    // Asked again, then closed before the reply: the reply is dropped and the cards stay.
    d.serverFixture("refreshFriendCards", R"({"code":1,"errMsg":"","info":{"TNFriendCard":[]}})");
    d.fire(p, "UIButton_Replace_Other");
    d.manager()->popUIWnd(E_UIWND_InstanceTeam);
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_InstanceTeam));
    EXPECT_EQ(2u, d.methods().size());
    EXPECT_NE(nullptr, CUserData::shared()->getSCTNFriendCard("951"));
}

TEST_F(InstanceTeamTest, TheOwnListByElementFilter)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    const struct
    {
        const char* button;
        const char* chosen;
        int filter;
        int items;
    } cases[] = {{"UIButton_Btn_Fire", "InsFire_Selected.png", 2, 3}, {"UIButton_Btn_Water", "InsWater_Selected.png", 1, 1},
                 {"UIButton_Btn_Wood", "InsWood_Selected.png", 3, 1},  {"UIButton_Btn_Light", "InsLight_Selected.png", 4, 1},
                 {"UIButton_Btn_Dark", "InsDark_Selected.png", 5, 0},  {"UIButton_Btn_All", "InsAll_Selected.png", 0, 6}};
    EXPECT_EQ(6, d.listItems(p, "UIList_HeroSelection_List"));  // opens on own heroes, all elements
    EXPECT_EQ("InsOwnedSeleted.png", d.image(p, "UIButton_Owned_Hero"));
    EXPECT_FALSE(d.shown(p, "UIButton_Replace_Other"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        d.fire(p, c.button);
        EXPECT_EQ(c.filter, p->getFilter());
        ASSERT_EQ(c.items, d.listItems(p, "UIList_HeroSelection_List"));
        EXPECT_EQ(c.chosen, d.image(p, c.button));
        EXPECT_EQ(c.filter == 2 ? "InsFire_Selected.png" : "InsFire_UnSelected.png", d.image(p, "UIButton_Btn_Fire"));
        for (int t = 0; t < c.items; ++t) {
            HeroTeamMemberItem* pHero = CGuiHeroTeamModel::shared()->getHeroTeamMemberItemWithIndex(t, c.filter);
            ASSERT_TRUE(pHero);
            if (c.filter) { EXPECT_EQ(c.filter, elementOf(pHero->TNUserHeroCardsID)); }
            // The stored line-up's hero (c1 in slot 1) carries the selected mark.
            EXPECT_EQ(pHero->TNUserHeroCardsID == "c1", marked(p, t)) << t;
            auto* pLv = item(p, t) ? dynamic_cast<KelvoUI::CUINode_Text*>(item(p, t)->getUINodeByName("Text_HeroLv")) : nullptr;
            ASSERT_TRUE(pLv);
            EXPECT_STREQ("20", pLv->getText());
        }
    }
}

TEST_F(InstanceTeamTest, ListTapsPutHeroesInAndTakeThemOut)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    d.fire(p, "UIButton_Btn_Fire");
    CGuiHeroTeamModel* pModel = CGuiHeroTeamModel::shared();
    // The tag is the position in the filtered list: the fire list's second hero, not the whole list's.
    const std::string second = pModel->getHeroTeamMemberItemWithIndex(1, 2)->TNUserHeroCardsID;
    EXPECT_NE(second, pModel->getHeroTeamMemberItemWithIndex(1, 0)->TNUserHeroCardsID);
    const int sounds = d.effects("sfxBtnCommon01");
    pick(p, 1);
    EXPECT_EQ((std::vector<std::string>{"c1", second, "", "", ""}), slots(p));
    EXPECT_TRUE(marked(p, 1));
    EXPECT_EQ(sounds + 1, d.effects("sfxBtnCommon01"));
    pick(p, 1);  // a second tap takes it out
    EXPECT_EQ((std::vector<std::string>{"c1", "", "", "", ""}), slots(p));
    EXPECT_FALSE(marked(p, 1));

    // Fill the line-up from the whole list; a sixth hero changes nothing.
    d.fire(p, "UIButton_Btn_All");
    std::vector<std::string> expected{"c1"};
    int sixth = -1;
    for (int t = 0; t < 6; ++t) {
        const std::string key = pModel->getHeroTeamMemberItemWithIndex(t, 0)->TNUserHeroCardsID;
        if (key == "c1") continue;
        if (expected.size() == 5) {
            sixth = t;
            break;
        }
        pick(p, t);
        expected.push_back(key);
        EXPECT_TRUE(marked(p, t));
    }
    EXPECT_EQ(expected, slots(p));
    ASSERT_GE(sixth, 0);
    pick(p, sixth);
    EXPECT_EQ(expected, slots(p));
    EXPECT_FALSE(marked(p, sixth));
    // Taking c1 out through the slot clears its mark in the list.
    p->unSelectMemberWithStrTNUserHeroCardsID(0);
    for (int t = 0; t < 6; ++t)
        if (pModel->getHeroTeamMemberItemWithIndex(t, 0)->TNUserHeroCardsID == "c1") { EXPECT_FALSE(marked(p, t)); }
}

TEST_F(InstanceTeamTest, TheReliefListAfterARefreshAndItsSingleReliefHero)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    d.fire(p, "UIButton_Btn_Fire");
    d.fire(p, "UIButton_Replace_Other");
    ASSERT_TRUE(d.pump());
    // The reply shows the fresh friend cards with the All filter and their relief marks.
    ASSERT_TRUE(p->isReliefMode());
    EXPECT_EQ(0, p->getFilter());
    EXPECT_EQ("InsRelief_Selected.png", d.image(p, "UIButton_Relief_Hero"));
    EXPECT_EQ("InsAll_Selected.png", d.image(p, "UIButton_Btn_All"));
    const int n = d.listItems(p, "UIList_HeroSelection_List");
    ASSERT_EQ(2, n);
    for (int t = 0; t < n; ++t) {
        KelvoUI::CUINode* pMark = item(p, t)->getUINodeByName("Textrue_Relief");
        ASSERT_TRUE(pMark);
        EXPECT_TRUE(pMark->isVisible());
    }
    const std::string first = CGuiHeroTeamModel::shared()->getFriendHeroTeamMemberItemWithIndex(0, 0)->TNFriendCardID;
    pick(p, 0);
    EXPECT_EQ((std::vector<std::string>{"c1", first + "*", "", "", ""}), slots(p));
    EXPECT_TRUE(marked(p, 0));
    EXPECT_FALSE(d.enabled(p, "UIButton_Replace_Other"));
    pick(p, 1);  // a second relief hero is refused
    EXPECT_EQ((std::vector<std::string>{"c1", first + "*", "", "", ""}), slots(p));
    EXPECT_FALSE(marked(p, 1));
    pick(p, 0);
    EXPECT_EQ((std::vector<std::string>{"c1", "", "", "", ""}), slots(p));
    EXPECT_TRUE(d.enabled(p, "UIButton_Replace_Other"));

    // The own switch goes back to own heroes with the refresh button hidden.
    d.fire(p, "UIButton_Owned_Hero");
    EXPECT_FALSE(p->isReliefMode());
    EXPECT_EQ(6, d.listItems(p, "UIList_HeroSelection_List"));
    EXPECT_FALSE(d.shown(p, "UIButton_Replace_Other"));

    // An empty array leaves an empty relief list.
    d.serverFixture("refreshFriendCards", R"({"code":1,"errMsg":"","info":{"TNFriendCard":[]}})");
    d.fire(p, "UIButton_Replace_Other");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(0, d.listItems(p, "UIList_HeroSelection_List"));
}

TEST_F(InstanceTeamTest, SlotPicturesFollowTheLineUp)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    // Bookmark 1 (team 3: c1, c2 and c4 at positions 1, 2 and 4) draws its stored members.
    d.fire(p, "UISpriteButton_BookMark2");
    const struct
    {
        int slot;
        bool filled;
    } stored[] = {{1, true}, {2, true}, {3, false}, {4, true}, {5, false}};
    for (const auto& c : stored) {
        const std::string n = std::to_string(c.slot);
        SCOPED_TRACE(n);
        EXPECT_EQ(c.filled, d.shown(p, ("Custom_Member" + n).c_str()));
        EXPECT_FALSE(d.shown(p, ("Textrue_Member" + n + "FriendIcon").c_str()));
        if (!c.filled) continue;
        EXPECT_EQ("littlecard_frame_class3.png", d.image(p, ("Textrue_Member" + n + "Frame").c_str()));
        EXPECT_EQ("Porperty2.png", d.image(p, ("Textrue_Member" + n + "Property").c_str()));
        EXPECT_EQ("20", d.text(p, ("Text_Member" + n + "Lv").c_str()));
    }
    // A relief hero (four stars, level 30) goes into slot 3 with its relief mark.
    ASSERT_TRUE(p->selectMember("F1", true));
    EXPECT_TRUE(d.shown(p, "Custom_Member3"));
    EXPECT_TRUE(d.shown(p, "Textrue_Member3FriendIcon"));
    EXPECT_EQ("littlecard_frame_class4.png", d.image(p, "Textrue_Member3Frame"));
    EXPECT_EQ("30", d.text(p, "Text_Member3Lv"));
    // Emptying slot 2 clears its level.
    p->unSelectMemberWithStrTNUserHeroCardsID(1);
    EXPECT_EQ("", d.text(p, "Text_Member2Lv"));
    // A filled stored slot's button is off; an empty one's redraws the stored line-up without
    // touching the ids.
    EXPECT_FALSE(d.enabled(p, "Button_Member1"));
    const std::vector<std::string> before = slots(p);
    d.fire(p, "Button_Member3");
    EXPECT_EQ(before, slots(p));
    EXPECT_EQ("20", d.text(p, "Text_Member2Lv"));
    EXPECT_FALSE(d.shown(p, "Custom_Member3"));
}

TEST_F(InstanceTeamTest, DragsAndTapsOverTheSlots)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    d.fire(p, "UISpriteButton_BookMark2");  // team 3: c1, c2, -, c4, -
    ASSERT_TRUE(p->selectMember("F1", true));
    auto centre = [p](int s) { return wndtest::centreOf(p, ("Button_Member" + std::to_string(s)).c_str()); };
    // Each gesture starts on slot `from` and ends on slot `to` (0: a short tap, -1: off the slots).
    const struct
    {
        int from, to;
        std::vector<std::string> after;
    } cases[] = {
        {1, 4, {"c4", "c2", "F1*", "c1", ""}},   // ids move with their relief markers
        {3, 5, {"c4", "c2", "", "c1", "F1*"}},   // a relief hero moves too
        {3, 1, {"c4", "c2", "", "c1", "F1*"}},   // from an empty slot: nothing
        {1, -1, {"c4", "c2", "", "c1", "F1*"}},  // dropped off the slots: back in place
        {3, 0, {"c4", "c2", "", "c1", "F1*"}},   // a tap on an empty slot: nothing
        {2, 0, {"c4", "", "", "c1", "F1*"}},     // a tap on a filled slot empties it
        {5, 0, {"c4", "", "", "c1", ""}},        // also for the relief hero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        const cocos2d::CCPoint a = centre(c.from);
        const cocos2d::CCPoint b = c.to > 0 ? centre(c.to) : c.to == 0 ? cocos2d::CCPoint(a.x + 6, a.y + 5) : cocos2d::CCPoint(a.x, a.y + 400);
        d.drag(p, ("Button_Member" + std::to_string(c.from)).c_str(), b.x - a.x, b.y - a.y);
        EXPECT_EQ(c.after, slots(p));
    }
    // The relief hero taken out by a tap frees the refresh button.
    EXPECT_TRUE(d.enabled(p, "UIButton_Replace_Other"));
    EXPECT_EQ("20", d.text(p, "Text_Member1Lv"));  // c4 drawn in slot 1
}

// A battle whose screen cannot be built (the layout of window 38 or 39 missing) starts nothing:
// the stamina stays, no open record waits, and the next frame is back in the run state.
TEST_F(InstanceTeamTest, ABattleWithoutItsScreenTakesNoStaminaAndWritesNoRecord)
{
    const struct
    {
        const char* szWindow;
        int params[4];
        bool bActIns;
        const char* szLog;
    } cases[] = {
        {"38", {2, 1, 4, 0}, false, "the fight screen could not be built"},
        {"39", {1, 1, 4, 1}, false, "the zombie defence screen could not be built"},
        {"38", {3, 21, 1, 1}, true, "the fight screen could not be built"},
        {"39", {3, 31, 1, 3}, true, "the zombie defence screen could not be built"},
    };
    const std::string original = wndtest::uiRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("window ") + c.szWindow + (c.bActIns ? ", an activity" : ", a stage"));
        std::string rows = original;
        const size_t at = rows.find(std::string("\n") + c.szWindow + "\t");
        ASSERT_NE(std::string::npos, at);
        rows.replace(at + 1, rows.find('\n', at + 1) - at,
                     std::string(c.szWindow) + "\tNoSuchLayout\tNoSuchLayout.uii\tNoSuchLayout_16_9.uii\t\t1\t1\t0\n");
        d.env().loadUiTable(rows);
        if (c.bActIns) loadActivities();
        CGuiInstanceTeam* p = open({c.params[0], c.params[1], c.params[2], c.params[3]});
        ASSERT_TRUE(p);
        p->changeBookMarkForTeamNumIndex(1);
        feedDraws({250, 700, 10, 150, 20, 2});
        p->onClickBtn_Fight();
        EXPECT_EQ(42, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);
        EXPECT_TRUE(CInstanceSyncData::shared()->getSetFileIDs(c.bActIns).empty());
        EXPECT_GE(d.logLines(c.szLog), 1);
        CGameStateManager::shared()->update(1.0f / 60);
        EXPECT_EQ(eGameState_Run, CGameStateManager::shared()->getCurrentGameStateType());
        d.step(1);
        EXPECT_TRUE(d.isOpen(E_UIWND_InstanceTeam)) << "the team window stays for another try";
        d.manager()->popUIWnd(E_UIWND_InstanceTeam);
        d.step(1);
        d.env().loadUiTable(original);
    }
}

TEST_F(InstanceTeamTest, AHeroResolvedWhileTheListIsOpenDropsOutWithoutItsRecordBeingRead)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    ASSERT_EQ(6, d.listItems(p, "UIList_HeroSelection_List"));
    d.serverFixture("decomposeHero", R"({"code":1,"errMsg":"","info":{"DeleteHero":"{card}"}})");
    CGuiHeroResolveData* pResolve = CGuiHeroResolveData::shared();
    pResolve->m_strTNUserHeroCardsID = "c4";
    ASSERT_EQ(1, pResolve->parseHeroResolveJsonData(d.send(pResolve->getHeroResolvePostData("c4")).c_str()));
    ASSERT_EQ(nullptr, CUserData::shared()->getSCTNUserHeroCards("c4"));
    // The model keeps the entry, empty; the redrawn lists leave it out.
    int nEmpty = 0;
    for (const HeroTeamMemberItem& hero : CGuiHeroTeamModel::shared()->getHeroList())
        if (hero.TNUserHeroCardsID == "c4") nEmpty += hero.getCard() ? 0 : 1;
    EXPECT_EQ(1, nEmpty);
    d.fire(p, "UIButton_Btn_Wood");
    EXPECT_EQ(0, d.listItems(p, "UIList_HeroSelection_List"));
    d.fire(p, "UIButton_Btn_All");
    EXPECT_EQ(5, d.listItems(p, "UIList_HeroSelection_List"));
    CGuiHeroResolveData::purgeShared();
}

// A list longer than its view opens with the items in view and builds the rest as frames pass;
// each item shows its hero as the line-up stands when the item is built, and answers taps.
TEST_F(InstanceTeamTest, ALongListBuildsItsItemsAsFramesPass)
{
    const int kCards = 40;
    std::string cards;
    for (int i = 1; i <= kCards; ++i)
        cards += std::string(i > 1 ? "," : "") + R"({"TNUserHeroCardsID":"k)" + std::to_string(i) + R"(","HeroDefinitionID":)" +
                 std::to_string(9001 + i % 6) + R"(,"Porperty":)" + std::to_string(1 + i % 5) + R"(,"Stars":)" +
                 std::to_string(i == 1 ? 2 : i == kCards ? 5 : 3) + R"(,"CardLevel":)" + std::to_string(i) + R"(,"HP":1000,"AttackPower":300,"RestoreHP":90,"DefensePower":150,)"
                 R"("SkillDefinitionID":4001,"SkillLevel":1,"HeroPower":100,"Used":1})";
    // The fewest and the most stars in the line-up: one of them sorts last.
    d.userRecords(R"({"TNUserHeroCards":[)" + cards + R"(],"UserCardTeam":[)" + team("T1", 1, "", {{"k1", 1}, {"k40", 2}}) + "]}");
    CGuiTeamModel::purgeShared();
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    ASSERT_EQ((std::vector<std::string>{"k1", "k40", "", "", ""}), slots(p));
    const int nOpened = d.listItems(p, "UIList_HeroSelection_List");
    EXPECT_GT(nOpened, 0);
    EXPECT_LT(nOpened, kCards);
    CGuiHeroTeamModel* pModel = CGuiHeroTeamModel::shared();
    const int nLast = pModel->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID("k1", 0) == kCards - 1 ? 0 : 1;
    ASSERT_EQ(kCards - 1, pModel->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID(slots(p)[nLast], 0));
    // Taken out through its slot before its item is built: the item shows it unmarked.
    const std::string strOut = slots(p)[nLast];
    p->unSelectMemberWithStrTNUserHeroCardsID(nLast);
    for (int f = 0; f < 4 * kCards && d.listItems(p, "UIList_HeroSelection_List") < kCards; ++f) d.step(1);
    ASSERT_EQ(kCards, d.listItems(p, "UIList_HeroSelection_List"));
    const std::string strIn = nLast == 0 ? "k40" : "k1";
    for (int t = 0; t < kCards; ++t) {
        SCOPED_TRACE(t);
        const SC_TNUserHeroCards* pCard = pModel->getHeroTeamMemberItemWithIndex(t, 0)->getCard();
        ASSERT_TRUE(pCard);
        auto* pLv = item(p, t) ? dynamic_cast<KelvoUI::CUINode_Text*>(item(p, t)->getUINodeByName("Text_HeroLv")) : nullptr;
        ASSERT_TRUE(pLv);
        EXPECT_EQ(std::to_string(pCard->CardLevel), pLv->getText());
        EXPECT_EQ(pCard->TNUserHeroCardsID == strIn, marked(p, t));
    }
    // The last item, built frames after the opening, puts its hero back in.
    pick(p, kCards - 1);
    EXPECT_TRUE(marked(p, kCards - 1));
    const std::vector<std::string> now = slots(p);
    EXPECT_NE(now.end(), std::find(now.begin(), now.end(), strOut));
}

// 3,000 own heroes: the list is whole within 60 frames of the opening and shows what it shows
// when every waiting item is built in one frame; an item built late answers its tap.
TEST_F(InstanceTeamTest, ThreeThousandHeroesFillWithinSixtyFramesAsTheWholeList)
{
    const int kCards = 3000;
    const char* const kList = "UIList_HeroSelection_List";
    std::string cards;
    for (int i = 1; i <= kCards; ++i)
        cards += std::string(i > 1 ? "," : "") + R"({"TNUserHeroCardsID":"k)" + std::to_string(i) + R"(","HeroDefinitionID":)" +
                 std::to_string(9001 + i % 6) + R"(,"Porperty":)" + std::to_string(1 + i % 5) + R"(,"Stars":)" +
                 std::to_string(2 + i % 4) + R"(,"CardLevel":)" + std::to_string(1 + i % 40) +
                 R"(,"HP":1000,"AttackPower":300,"RestoreHP":90,"DefensePower":150,)"
                 R"("SkillDefinitionID":4001,"SkillLevel":1,"HeroPower":)" + std::to_string(100 + i) + R"(,"Used":1})";
    d.userRecords(R"({"TNUserHeroCards":[)" + cards + R"(],"UserCardTeam":[)" + team("T1", 1, "", {{"k1", 1}, {"k2", 2}}) + "]}");
    CGuiTeamModel::purgeShared();
    std::vector<std::string> paged, whole;
    // Whole first: the paged run's tap comes after both lists are read.
    for (bool bWhole : {true, false}) {
        SCOPED_TRACE(bWhole ? "whole" : "paged");
        CGuiInstanceTeam* p = open({2, 1, 4, 0});
        ASSERT_TRUE(p);
        const int nOpened = windowkit::listItemCount(p, kList);
        EXPECT_GT(nOpened, 0);
        EXPECT_LT(nOpened, kCards);
        if (bWhole) windowkit::buildWholeNextFrame(p, kList);
        int nFrames = 0;
        while (nFrames < 60 && windowkit::listItemCount(p, kList) < kCards) {
            d.step(1);
            ++nFrames;
        }
        ASSERT_EQ(kCards, windowkit::listItemCount(p, kList));
        if (bWhole) { EXPECT_EQ(1, nFrames); }
        (bWhole ? whole : paged) = windowkit::listRows(p, kList);
        if (!bWhole) {
            const std::string strLast = CGuiHeroTeamModel::shared()->getHeroTeamMemberItemWithIndex(kCards - 1, 0)->TNUserHeroCardsID;
            pick(p, kCards - 1);
            EXPECT_TRUE(marked(p, kCards - 1));
            const std::vector<std::string> now = slots(p);
            EXPECT_NE(now.end(), std::find(now.begin(), now.end(), strLast));
        }
        d.manager()->popUIWnd(E_UIWND_InstanceTeam);
        d.step(1);
        CGuiTeamModel::purgeShared();
    }
    ASSERT_EQ(paged.size(), whole.size());
    for (size_t i = 0; i < paged.size(); ++i) ASSERT_EQ(whole[i], paged[i]) << "item " << i;
}

// The relief refresh with writes that fail (see ReplySaves.h): the stand-in server's new friend
// cards replace the old ones whole, or the old ones stay with the list as it was and the player
// is told. A reply accepted without "info", or with a list as "info", names no card: the old ones
// go, or stay whole.
TEST(ReliefRefreshReplySaves, TheFriendCardsAreReplacedWholeOrNotAtAll)
{
    auto refreshCase = [](const char* szName, bool bNoInfo, const char* szReply = nullptr) -> windowkit::ReplySaveCase {
        return {szName, KelvoDB::TblUserData_TNFriendCard, false,
                [bNoInfo, szReply](WindowDriver& d) {
                    teamWindowData(d);
                    ASSERT_NE(nullptr, d.push<CGuiInstanceTeam>(E_UIWND_InstanceTeam, {2, 1, 4, 0}));
                    ASSERT_NE(nullptr, CUserData::shared()->getSCTNFriendCard("F1")) << "a friend card to lose";
                    if (bNoInfo) ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("refreshFriendCards", "noinfo", 1));
                    if (szReply) d.serverFixture("refreshFriendCards", szReply);
                },
                [](WindowDriver& d) {
                    auto* p = d.fetch<CGuiInstanceTeam>(E_UIWND_InstanceTeam);
                    d.fire(p, "UIButton_Replace_Other");
                    EXPECT_TRUE(d.pump());
                    return p->isReliefMode();
                },
                [bNoInfo, szReply](WindowDriver& d, bool bStored) {
                    auto* p = d.fetch<CGuiInstanceTeam>(E_UIWND_InstanceTeam);
                    EXPECT_EQ("refreshFriendCards", d.methods().back());
                    const bool bNamesCards = !bNoInfo && !szReply;
                    if (bStored) {
                        EXPECT_EQ(nullptr, CUserData::shared()->getSCTNFriendCard("F1"));
                        EXPECT_EQ(bNamesCards, CUserData::shared()->getSCTNFriendCard("951") != nullptr);
                        EXPECT_EQ(bNamesCards ? 2 : 0, d.listItems(p, "UIList_HeroSelection_List"));
                        EXPECT_EQ("", d.promptTexts());
                        return;
                    }
                    EXPECT_EQ("OperateFailed", d.promptTexts());
                    EXPECT_TRUE(d.enabled(p, "UIButton_Replace_Other"));
                    EXPECT_NE(nullptr, CUserData::shared()->getSCTNFriendCard("F1"));
                    EXPECT_EQ(nullptr, CUserData::shared()->getSCTNFriendCard("951"));
                },
                {},
                true,
                // A read: the server changed nothing the device could miss, so nothing is held.
                false};
    };
    windowkit::runReplySaveTable({
        refreshCase("CGuiInstanceTeam (refreshFriendCards)", false),
        refreshCase("CGuiInstanceTeam (refreshFriendCards without \"info\")", true),
        refreshCase("CGuiInstanceTeam (refreshFriendCards with a list as \"info\")", false,
                    R"({"code":1,"errMsg":"","info":[{"TNFriendCardID":"951","TNUserHeroCardsID":"9501",)"
                    R"("FriendID":"10002","FriendName":"O'Neil","HeroDefinitionID":1201,"Stars":4,"CardLevel":33}]})"),
    });
    CGuiTeamModel::purgeShared();
    CGuiHeroTeamModel::purgeShared();
}

// A refused refresh tells the player the server's words, or the common failure text when it
// sent none; the list and the friend cards stay.
TEST_F(InstanceTeamTest, ARefusedReliefRefreshIsTold)
{
    CGuiInstanceTeam* p = open({2, 1, 4, 0});
    ASSERT_TRUE(p);
    const std::string strBefore = windowkit::memoryText();
    const struct
    {
        const char* reply;
        const char* prompt;
    } cases[] = {
        {R"({"code":4,"errMsg":"刷新次数已用完","info":{}})", "刷新次数已用完"},
        {R"({"code":4,"info":{}})", "OperateFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        d.serverFixture("refreshFriendCards", c.reply);
        const std::size_t nPrompts = d.prompts().size();
        d.fire(p, "UIButton_Replace_Other");
        ASSERT_TRUE(d.pump());
        ASSERT_EQ(nPrompts + 1, d.prompts().size());
        EXPECT_EQ(c.prompt, d.prompts().back().text);
        EXPECT_FALSE(p->isReliefMode());
        EXPECT_EQ(strBefore, windowkit::memoryText());
    }
}
