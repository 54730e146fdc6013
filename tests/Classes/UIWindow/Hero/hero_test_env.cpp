/*
 * Prepares a known player, hero and exp card state for each hero test and reads back what the code
 * under test did with it. The constructor fills the definitions and the server's replies; hero()
 * then stores one card and loads it into the shared upgrade data. Tests act on that shared object
 * or send requests, and check the outcome through rows(), slots() and lastParam(). Since the
 * upgrade data is a shared singleton, it is purged both before and after each test.
 */
#include "hero_test_env.h"

#include <fstream>
#include <sstream>

#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "base_inc/KVDBConfig.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace herotest {

// Together worth 5 * 100 + 1 * 1000 = 1500 exp with the exp card definitions below.
const char* const kStacks = R"([{"TNUserExpCardsID":"s100","ExpCardNum":1,"Amount":5},
                                {"TNUserExpCardsID":"s1000","ExpCardNum":2,"Amount":1}])";

HeroTest::HeroTest()
{
    // The singleton outlives a fixture, so state from an earlier test is dropped before new data
    // goes in.
    CGUIHeroUpgradeData::purgeShared();
    d.player("\"Level\":10,\"GameCurrency\":100000");
    d.definitions("HeroDefinition", R"([
      {"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","Porperty":2,"MinStars":1,"MaxStars":5,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SmallIcon":"hero_101.png"},
      {"HeroDefinitionID":102,"HeroNum":2,"HeroName":"Brann","Porperty":1,"MinStars":1,"MaxStars":5,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SmallIcon":"hero_102.png"}])");
    d.definitions("LevelDefinition", R"([{"Level":10,"MaxLevel":20,"TotalExp":0}])");
    d.definitions("ExpCardDefinition", R"([
      {"ExpCardDefinitionID":1,"ExpCardName":"Small","BaseExperience":100,"SmallIcon":"exp_1.png"},
      {"ExpCardDefinitionID":2,"ExpCardName":"Large","BaseExperience":1000,"SmallIcon":"exp_2.png"},
      {"ExpCardDefinitionID":3,"ExpCardName":"Tiny","BaseExperience":10,"SmallIcon":"exp_3.png"}])");
    // The level-ups, skill-ups and evolutions here read the server's sample replies as they
    // stand: the server's own player holds none of this test's cards.
    for (const char* szMethod : {"upgradeHeroCard", "upgradeHeroSkill", "evolutionHeroCard"}) useVariant("", szMethod);
}

HeroTest::~HeroTest()
{
    // The order matters: the HTTP worker finishes first, then two frames run so that waiting
    // replies can be handled, and only then is the shared data purged. The driver d is still alive
    // here, as members are destroyed after this body.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    CGUIHeroUpgradeData::purgeShared();
}

void HeroTest::hero(int nTotalExp, int nCardLevel, int nStars, const std::string& strStacks, int nTargetLevel)
{
    d.userRecords(R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Porperty":2,"Stars":)" +
                  std::to_string(nStars) + R"(,"CardLevel":)" + std::to_string(nCardLevel) + R"(,"TotalExp":)" +
                  std::to_string(nTotalExp) + R"(,"Used":1}],"TNUserExpCards":)" + strStacks + "}");
    // The card must be stored before it can be made current. A failure here leaves hero() only;
    // the calling test goes on.
    ASSERT_TRUE(data()->setHeroData("h1"));
    data()->m_nTargetLevel = nTargetLevel;
    // Filling comes before sorting, because the sort works on the vector filled here.
    data()->fillDataToVec_UserExpCard();
    data()->sort_vec_UserExpCard_ByExperience();
}

void HeroTest::gold(int nGold)
{
    CUserInfo::shared()->m_pUserInfo->m_nGameCurrency = nGold;
}

std::string HeroTest::send(const std::string& strBody)
{
    return d.send(strBody);
}

std::string HeroTest::lastParam(const std::string& strMethod)
{
    // The log is searched from its end, so the newest request of the method wins over earlier
    // ones.
    std::vector<gameserver::LogEntry> log = d.requests();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->method == strMethod) return it->paramText;
    return "<none>";
}

void HeroTest::useVariant(const std::string& strVariant, const std::string& strMethod)
{
    // No separator is added after the data path, so it must end in one. Variant "x" reads
    // variants/x/<method>.json below it, an empty variant <method>.json directly.
    std::ifstream in(std::string(TARNELS_SERVER_DATA) + (strVariant.empty() ? "" : "variants/" + strVariant + "/") + strMethod + ".json");
    std::stringstream text;
    text << in.rdbuf();
    // A file that can't be opened also leaves the text empty and fails here.
    ASSERT_FALSE(text.str().empty()) << strVariant;
    d.serverFixture(strMethod, text.str());
}

std::string HeroTest::rows(int nTable)
{
    SC_JsonRecord result;
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " ORDER BY 1;";
    // A failed query gives "<fail>", which keeps it apart from an empty table, whose text is "".
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

std::string HeroTest::slots()
{
    std::string text;
    for (const _SC_UpgradeExpCard& slot : CGUIHeroUpgradeData::shared()->m_stUpgradeData.Slots) {
        // The separator depends on the text so far, not on the slot's index, so skipped slots
        // leave no stray comma: "s100 x5, s1000 x1".
        if (slot.Count < 1) continue;
        text += (text.empty() ? "" : ", ") + slot.TNUserExpCardsID + " x" + std::to_string(slot.Count);
    }
    return text;
}

}  // namespace herotest
