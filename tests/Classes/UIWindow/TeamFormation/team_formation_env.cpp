/*
 * Builds the JSON records and definition tables the team formation tests share, and reads back
 * what a test left in the local database and the request log. The constructor loads player and
 * tables and drops the shared models; a test then calls records to fill cards, equipment and teams
 * before it opens a window. The destructor lets network work end before it drops the models again,
 * so that one test's state does not reach the next.
 */
#include "team_formation_env.h"


#include "DataPool/UserData/UserData.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "base_inc/KVDBConfig.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace teamtest {

// Keys need a digit as second character, because card() takes the skill number from it. Heroes
// 9001 to 9006 match the rows the constructor builds.
const std::vector<Card> kCards = {{"c1", 9001, 1, 100, 3}, {"c2", 9002, 2, 200, 3}, {"c3", 9003, 3, 300, 4},
                                  {"c4", 9004, 4, 400, 2}, {"c5", 9005, 5, 500, 9}, {"c6", 9006, 2, 600, 0}};

// Skill and power are derived: c2 gets skill 4002 from its key, and its HeroPower is three times
// its attack. The caller decides the Used mark, since it depends on the teams.
std::string card(const Card& c, int used)
{
    return std::string(R"({"TNUserHeroCardsID":")") + c.key + R"(","HeroDefinitionID":)" + std::to_string(c.hero) +
           R"(,"Porperty":)" + std::to_string(c.element) + R"(,"Stars":)" + std::to_string(c.stars) +
           R"(,"CardLevel":20,"TotalExp":100,"HP":1000,"AttackPower":)" + std::to_string(c.attack) +
           R"(,"RestoreHP":90,"DefensePower":150,"SkillDefinitionID":400)" + std::string(1, c.key[1]) +
           R"(,"SkillLevel":1,"HeroPower":)" + std::to_string(c.attack * 3) + R"(,"Used":)" + std::to_string(used) + "}";
}

// A member's ID is made of team key and position, so T1 at position 2 gives T1m2; two members at
// one position would share an ID. An empty equipment text means the team carries none.
std::string team(const std::string& key, int num, int skill, const std::string& equipment,
                 const std::vector<std::pair<std::string, int>>& members)
{
    std::string list;
    for (size_t i = 0; i < members.size(); ++i)
        list += std::string(i ? "," : "") + R"({"TNCardTeamMemberID":")" + key + "m" + std::to_string(members[i].second) +
                R"(","TNCardTeamID":")" + key + R"(","TNUserHeroCardsID":")" + members[i].first + R"(","Position":)" +
                std::to_string(members[i].second) + "}";
    return R"({"TNCardTeamID":")" + key + R"(","TeamNum":)" + std::to_string(num) + R"(,"Usage":1,"TeamSkillID":)" +
           std::to_string(skill) + R"(,"TeamPower":1500,"TeamEquipmentID":")" + equipment + R"(","CardTeamMember":[)" + list +
           "]}";
}

// Level, usage and skill vary while the stats stay the same for each item, so differences between
// rows come from those three. The key is also part of the name: e1 is "Blade e1".
std::string equipment(const std::string& key, int level, int usage, int skill)
{
    return R"({"TNUserEquipmentID":")" + key + R"(","GoodsID":5001,"EquipLevel":)" + std::to_string(level) +
           R"(,"UsageFlag":)" + std::to_string(usage) + R"(,"EquipName":"Blade )" + key + R"(","TotalCredit":450,"TeamSkillID":)" +
           std::to_string(skill) + R"(,"HP":37.5,"Attack":9.75,"Defense":6.0,"Restore":1.5,"Skill":12.25})";
}

TeamFormationTest::TeamFormationTest()
{
    d.player("\"Level\":12,\"AntsCurrency\":85");
    // The counter is appended to 900, 400 and littlecard000, so the IDs hold for one digit only:
    // 10 would give 90010. Hero 5 alone has MaxStars 7, the others 5.
    std::string heroes;
    for (int i = 1; i <= 6; ++i)
        heroes += std::string(i > 1 ? "," : "") + R"({"HeroDefinitionID":900)" + std::to_string(i) + R"(,"HeroNum":)" +
                  std::to_string(i) + R"(,"HeroName":"Hero)" + std::to_string(i) + R"(","Porperty":2,"SkillDefinitionID":400)" +
                  std::to_string(i) + R"(,"MaxStars":)" + (i == 5 ? "7" : "5") + R"(,"SmallIcon":"littlecard000)" +
                  std::to_string(i) + R"(.png"})";
    d.definitions("HeroDefinition", "[" + heroes + "]");
    // Skills 4003 to 4006, which cards c3 to c6 carry, have no row here and so no name to look up.
    d.definitions("SkillDefinition", R"([{"SkillDefinitionID":4001,"SkillName":"Spark"},{"SkillDefinitionID":4002,"SkillName":"Flame"},)"
                                     R"({"SkillDefinitionID":7001,"SkillName":"Fivefold","SkillIcon":"recommend.png","SkillDescription":"All five strike."},)"
                                     R"({"SkillDefinitionID":7002,"SkillName":"Pair"}])");
    // 7001: heroes 1 to 5 with their own skills; 7002: heroes 1 and 6.
    d.definitions("TeamCombDefinition",
                  R"([{"TeamCombDefinitionID":1,"TeamCombName":"The Five","SkillDefinitionID":7001,"TeamMember1":1,"Member1Skill":4001,)"
                  R"("TeamMember2":2,"Member2Skill":4002,"TeamMember3":3,"Member3Skill":4003,"TeamMember4":4,)"
                  R"("Member4Skill":4004,"TeamMember5":5,"Member5Skill":4005},)"
                  R"({"TeamCombDefinitionID":2,"TeamCombName":"The Pair","SkillDefinitionID":7002,"TeamMember1":1,"Member1Skill":4001,)"
                  R"("TeamMember2":6,"Member2Skill":4006}])");
    d.definitions("GoodsDefinition", R"([{"GoodsID":5001,"GoodsType":15,"GoodsName":"Blade"}])");
    d.definitions("EquipPropDefinition", R"([{"EquipPropDefinitionID":1,"EquipColor":1,"EquipSmallIcon":"equip_s_1.png"},)"
                                         R"({"EquipPropDefinitionID":2,"EquipColor":2,"EquipSmallIcon":"equip_s_2.png"},)"
                                         R"({"EquipPropDefinitionID":4,"EquipColor":4,"EquipSmallIcon":"littlecard0004.png"}])");
    // The player is level 12, with 4 teams; level 13 adds none and level 14 is the first with 5.
    d.definitions("LevelDefinition", R"([{"Level":12,"MaxLevel":60,"NumOfTeam":4},{"Level":13,"MaxLevel":60,"NumOfTeam":4},)"
                                     R"({"Level":14,"MaxLevel":60,"NumOfTeam":5}])");
    d.definitions("TNPriceDefinition", R"([{"UIType":16,"CurrencyType":1,"UnitPrice":120,"PurchaseTimes":3},)"
                                       R"({"UIType":16,"CurrencyType":1,"UnitPrice":150,"PurchaseTimes":4}])");
    // Dropped after the tables are loaded, so that the next use of a model starts from this test's
    // data.
    CGuiTeamModel::purgeShared();
    CGuiHeroTeamModel::purgeShared();
    CGuiTeamJsonData::purgeShared();
}

TeamFormationTest::~TeamFormationTest()
{
    // A reply still under way could otherwise arrive after the models are dropped and fill new
    // ones for the next test. The two steps hand over replies that have already come in.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    CGuiTeamModel::purgeShared();
    CGuiHeroTeamModel::purgeShared();
    CGuiTeamJsonData::purgeShared();
}

void TeamFormationTest::records(const std::string& strTeams)
{
    // By default T1 holds c1 to c5 with equipment e1, and T2 holds c2 alone with skill 7001, so c2
    // is in two teams. A text given by the caller replaces both teams.
    const std::string teams = strTeams.empty()
                                  ? team("T1", 1, 0, "e1", {{"c1", 1}, {"c2", 2}, {"c3", 3}, {"c4", 4}, {"c5", 5}}) + "," +
                                        team("T2", 2, 7001, "", {{"c2", 1}})
                                  : strTeams;
    std::string cards;
    // A card counts as used when its quoted key occurs in the team text; the quotes keep it from
    // matching part of a longer key. With the default teams c1 to c5 get 1 and c6 gets 0.
    for (const Card& c : kCards) cards += (cards.empty() ? "" : ",") + card(c, teams.find(std::string("\"") + c.key + "\"") != std::string::npos);
    // The usage mark of e1 is fixed at 1 and does not follow the teams the caller passes.
    d.userRecords(R"({"TNUserHeroCards":[)" + cards + R"(],"TNUserEquipment":[)" + equipment("e1", 3, 1, 0) + "," +
                  equipment("e2", 1, 0, 0) + "," + equipment("e3", 9, 0, 7002) + R"(],"UserCardTeam":[)" + teams + "]}");
}

std::string TeamFormationTest::query(int nTable, const std::string& strColumns, const std::string& strWhere)
{
    SC_JsonRecord result;
    // Sorting by the first column makes the text comparable whatever order the rows are stored in.
    const std::string sql = "SELECT " + strColumns + " FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) +
                            (strWhere.empty() ? "" : " WHERE " + strWhere) + " ORDER BY 1;";
    // A failed statement gives "<fail>", while one that finds no rows gives "", so a test can tell
    // them apart.
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        // Each cell ends with a bar and each row with a line break: two rows of key and number
        // read "T1|1|" and "T2|2|" on lines of their own.
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

std::string TeamFormationTest::lastParam(const std::string& strMethod)
{
    std::vector<gameserver::LogEntry> log = d.requests();
    // Searched from the newest entry back, so a method sent twice gives its latest parameters.
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->method == strMethod) return it->paramText;
    // Differs from an empty text, which would mean the method was sent without parameters.
    return "<none>";
}

}  // namespace teamtest
