/*
 * Sets up a small, linked world for the relief troop tests and gives them helpers to add friend
 * cards and to look at what was sent and stored. The constructor drops the shared relief data and
 * then seeds the player, the definitions and one friend; the destructor lets the network finish
 * before dropping that data again, so nothing passes from one test to the next. Friend cards are
 * written as user records, and query reads the user database back as text. The rows refer to each
 * other by id, so a changed id has to be changed everywhere it is used.
 */
#include "relief_test_env.h"

#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"
#include "base_inc/KVDBConfig.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace relieftest {

ReliefTest::ReliefTest(cocos2d::testkit::Harness::Drawing eDrawing) : d(eDrawing)
{
    ReliefTroop_HeroData::purgeShared();
    d.player("\"Level\":12");
    // The row's level must match the 12 just given to the player.
    d.definitions("LevelDefinition", R"([{"Level":12,"MaxLevel":60,"NumOfHero":5,"NumOfFriend":30}])");
    d.definitions("HeroDefinition", R"([
        {"HeroDefinitionID":1001,"HeroName":"Kessa","Porperty":2,"SkillDefinitionID":1,"SmallIcon":"hero_s_1.png",
         "MinStars":1,"MaxStars":5},
        {"HeroDefinitionID":1101,"HeroName":"Orwen","Porperty":1,"SkillDefinitionID":2,"SmallIcon":"hero_s_2.png",
         "MinStars":2,"MaxStars":6},
        {"HeroDefinitionID":1201,"HeroName":"Tamsin","Porperty":5,"SkillDefinitionID":63,"SmallIcon":"hero_s_3.png",
         "MinStars":3,"MaxStars":7}])");
    // Skills 1, 2 and 63 belong to the three heroes above, and skill 3 to the team row below.
    d.definitions("SkillDefinition", R"([
        {"SkillDefinitionID":1,"SkillName":"Ember Lance","SkillIcon":"skill_1.png","SkillDescription":"Burns a row."},
        {"SkillDefinitionID":2,"SkillName":"Dewfall","SkillIcon":"skill_2.png","SkillDescription":"Heals the team."},
        {"SkillDefinitionID":3,"SkillName":"Pearl Shift","SkillIcon":"skill_3.png","SkillDescription":"Turns pearls."},
        {"SkillDefinitionID":9,"SkillName":"Keen Edge","SkillIcon":"skill_9.png","SkillDescription":"Cuts deep."},
        {"SkillDefinitionID":63,"SkillName":"Dusk Edge","SkillIcon":"skill_63.png","SkillDescription":"Strikes at dusk."}])");
    d.definitions("TeamCombDefinition", R"([{"TeamCombDefinitionID":1,"TeamCombName":"Fire and Tide","SkillDefinitionID":3}])");
    d.definitions("GoodsDefinition", R"([{"GoodsID":5010,"GoodsType":5,"GoodsName":"Dusk Spear","GoodsIcon":"skill_9.png"}])");
    // Player 10002, Brisa, is also the owner friendCards writes into every card.
    d.userRecords(R"({"TNFriends":[{"TNFriendsID":"1601","TNUserID":"10002","Level":14,"UserID":10002,
        "GuildName":"","UserName":"Brisa","UserPhoto":"playerhead_2.png"}]})");
}

ReliefTest::~ReliefTest()
{
    // Replies still on the way must be done before the shared data goes. The two steps after the
    // wait let finished ones be handed to their handlers; d is a member, so it still exists here.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    ReliefTroop_HeroData::purgeShared();
}

// A row is card number, hero id, stars and skill id, in that order, and all four must be present.
void ReliefTest::friendCards(const std::vector<std::vector<std::string>>& rows)
{
    std::string json;
    for (const auto& r : rows) {
        // The stats are made from the card number so that a mixed-up field or card is easy to
        // spot. Card 7 gets HP 17, attack 27, restore 37, defense 47 and power 97. The card level
        // takes only the last digit, so card 12 has HP 112 but level 22.
        const std::string n = r[0];
        json += std::string(json.empty() ? "" : ",") + R"({"TNFriendCardID":")" + n + R"(","TNUserHeroCardsID":"h)" + n +
                R"(","FriendID":"10002","FriendName":"Brisa","Usage":1,"LastUseTime":"","Level":14,"HeroDefinitionID":)" +
                r[1] + R"(,"HP":1)" + n + R"(,"AttackPower":2)" + n + R"(,"RestoreHP":3)" + n + R"(,"DefensePower":4)" +
                n + R"(,"HeroPower":9)" + n + R"(,"Stars":)" + r[2] + R"(,"CardLevel":2)" + n.substr(n.size() - 1) +
                R"(,"SkillDefinitionID":)" + r[3] + R"(,"SkillLevel":1})";
    }
    d.userRecords(R"({"TNFriendCard":[)" + json + "]}");
}

// Searches for the end from the back, so a param that itself contains "&userId=" is not cut short.
std::string ReliefTest::paramOf(const std::string& strBody)
{
    const std::size_t nStart = strBody.find("&param=");
    const std::size_t nEnd = strBody.rfind("&userId=");
    if (nStart == std::string::npos || nEnd == std::string::npos || nEnd < nStart) return "<none>";
    // 7 is the length of "&param=". In "a&param={}&userId=1" the marks are at 1 and 10, so 2
    // characters are taken from position 8: "{}".
    return strBody.substr(nStart + 7, nEnd - nStart - 7);
}

std::string ReliefTest::query(const std::string& strSql)
{
    SC_JsonRecord result;
    // A failed statement gives "<fail>", which a test can tell from the empty text of a query
    // without rows.
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, strSql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        // Cells are joined with "|" and rows with a line break, so two rows of two cells read as
        // 1|a and 2|b on separate lines.
        std::string line;
        for (const SC_FieldNV& cell : row) line += (line.empty() ? "" : "|") + cell.strValue;
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

int ReliefTest::sent(const std::string& strMethod)
{
    int n = 0;
    // Counts exact method names over all requests the driver has recorded, not only those since
    // the last call.
    for (const auto& entry : d.requests()) n += entry.method == strMethod ? 1 : 0;
    return n;
}

}  // namespace relieftest
