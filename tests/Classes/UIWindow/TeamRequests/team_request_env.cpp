/*
 * Gives the card-team tests a fixture that starts from known data and lets them check results at
 * both ends of a request. The constructor empties the shared models before it seeds the driver.
 * send() posts through the HTTP engine and pumps the driver, lastRequest() then reads what the
 * server logged, and the two table readers query SQLite directly, so a test can compare the disk
 * with the in-memory store.
 */
#include "team_request_env.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Liveness/Liveness.h"
#include "Network/HttpEngine.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "base_inc/KVDBConfig.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace teamtest {

namespace {

// Reply target for tests that only want the text. It enrols itself for liveness under its own
// token and withdraws in the destructor, so its registration lasts exactly as long as the object.
class Recorder : public cocos2d::CCObject
{
public:
    Recorder() { ns_Liveness::enrol(this, m_token); }
    ~Recorder() override { ns_Liveness::withdraw(this); }
    // A null payload is kept as "<null>", which tells it apart from an empty reply.
    void onReply(void* pData) { replies.push_back(pData ? static_cast<const char*>(pData) : "<null>"); }
    std::vector<std::string> replies;

private:
    CLiveToken m_token;
};

void purgeTeams()
{
    CGuiHeroTeamModel::purgeShared();
    CGuiTeamModel::purgeShared();
    CGuiTeamJsonData::purgeShared();
    CGuiBuyTeamJsonData::purgeShared();
}

}  // namespace

TeamTest::TeamTest(bool bSampleCards)
{
    // The shared models outlive a single test, so they are purged before new data is loaded.
    purgeTeams();
    d.player();
    d.definitions("HeroDefinition", R"([
      {"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","Porperty":2},
      {"HeroDefinitionID":102,"HeroNum":2,"HeroName":"Brann","Porperty":1},
      {"HeroDefinitionID":103,"HeroNum":3,"HeroName":"Cato","Porperty":3}])");
    if (!bSampleCards) return;
    d.userRecords(R"({"TNUserHeroCards":[
      {"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Porperty":2,"Stars":3,"Used":1},
      {"TNUserHeroCardsID":"h2","HeroDefinitionID":102,"Porperty":1,"Stars":3,"Used":1},
      {"TNUserHeroCardsID":"h3","HeroDefinitionID":103,"Porperty":3,"Stars":2,"Used":0},
      {"TNUserHeroCardsID":"h4","HeroDefinitionID":101,"Porperty":2,"Stars":1,"Used":0},
      {"TNUserHeroCardsID":"h5","HeroDefinitionID":102,"Porperty":1,"Stars":1,"Used":0}],
      "UserCardTeam":[{"TNCardTeamID":"ct7","TeamNum":2,"Usage":0,"TeamSkillID":0,"TeamPower":300,"TeamEquipmentID":"eq1",
        "CardTeamMember":[{"TNCardTeamMemberID":"ct7a","TNCardTeamID":"ct7","TNUserHeroCardsID":"h1","Position":1},
                          {"TNCardTeamMemberID":"ct7b","TNCardTeamID":"ct7","TNUserHeroCardsID":"h2","Position":2}]}]})");
}

TeamTest::~TeamTest()
{
    // The worker is waited for before the models go. The body runs ahead of the destruction of d,
    // so the driver still exists here.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    purgeTeams();
}

std::string TeamTest::send(const std::string& strBody, cocos2d::CCObject* pTarget, SEL_HttpEngineCallback pfn)
{
    // Created even when a target is given; it then receives nothing and send() returns an empty
    // string.
    Recorder* pRecorder = new Recorder();
    EXPECT_FALSE(strBody.empty());
    bool bSent = pTarget ? CHttpEngine::onRequest(E_Url_GameServer, strBody, pfn, pTarget, nullptr, false)
                         : CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(Recorder::onReply),
                                                  pRecorder, nullptr, false);
    EXPECT_TRUE(bSent);
    EXPECT_TRUE(d.pump());
    std::string reply = pRecorder->replies.empty() ? std::string() : pRecorder->replies[0];
    // Drops the reference from new, once the reply text has been copied out.
    pRecorder->release();
    return reply;
}

std::pair<std::string, std::string> TeamTest::lastRequest()
{
    std::vector<gameserver::LogEntry> log = d.requests();
    if (log.empty()) return {"<none>", ""};
    return {log.back().method, log.back().paramText};
}

std::string TeamTest::rows(int nTable)
{
    SC_JsonRecord result;
    // Sorting by the first column gives a stable text, so two snapshots can be compared as
    // strings.
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " ORDER BY 1;";
    // A failed query gives "<fail>", while an empty table gives an empty string.
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

std::string TeamTest::usedInDatabase()
{
    SC_JsonRecord result;
    std::string sql = "SELECT TNUserHeroCardsID, Used FROM " + CKVDBConfig::getTblName(LDBT_UserData, TblUserData_TNUserHeroCards) +
                      " ORDER BY 1;";
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) text += (text.empty() ? "" : " ") + row[0].strValue + ":" + row[1].strValue;
    return text;
}

}  // namespace teamtest
