/*
 * Implements the fixture shared by the tests of the battle result window. The constructor sets up
 * a window driver with a player, a scene of three stages and a running fight. The enter helpers
 * then save a fight record as the game's pool would hold it, and the other helpers read back the
 * newest record, the window events, the sync requests and the stored stage progress. Managers that
 * live for the whole process are purged at both ends so that nothing carries over between tests.
 */
#include <algorithm>
#include "result_window_test.h"

#include <fstream>
#include <sstream>

#include "GameState/GameStateManager.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileAccess.h"
#include "sqlite/KVSqliteMgr.h"

namespace resultwindow {

// stage() spells the same number inside its JSON text, so the two must change together.
const int kScene = 901;

namespace {

// Builds the JSON of one stage with no awards. The boss and soldier lists name their last two
// members differently, hence the two keys; the strings are inserted unescaped.
std::string stage(const char* szOwnKey, const char* szListKey, const char* szID, int nNum, int nInitial, int nNeeded)
{
    return std::string("{\"TNInstance\":{\"TNInstanceID\":\"") + szID + "\",\"TNInstanceSceneID\":901,\"InstanceNum\":" +
           std::to_string(nNum) + ",\"InitialStamina\":" + std::to_string(nInitial) +
           ",\"StaminaNeeded\":" + std::to_string(nNeeded) + "},\"TNInstanceAward\":[],\"" + szOwnKey + "\":{},\"" +
           szListKey + "\":[]}";
}

// A file that cannot be opened gives an empty string, which callers have to check for.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ResultWindowTest::ResultWindowTest(cocos2d::testkit::Harness::Drawing drawing)
{
    // The SQLite connections are kept per process; the ones of an earlier test's folder would
    // be read-only here.
    KelvoDB::CKVSqliteMgr::purgeShared();
    m_pDriver.reset(new windowkit::WindowDriver(drawing));
    CInstanceSyncData::purgeShared();
    CGuiLotteryEntryData::purgeShared();
    d().player("\"Level\":12,\"PhysicalPower\":50");
    // The stages differ in their stamina pair, initial and needed: 2 and 6 for 90101, 0 and 0 for
    // 90102, 3 and 3 for 90103. A test picks the pair by the stage it enters.
    d().sceneFile("{\"attackBoss\":[" + stage("TNAttackBoss", "TNBossTeamMember", "90101", 1, 2, 6) +
                  "],\"attackZQ\":[" + stage("TNSoldierAttackZQ", "TNMonsters", "90102", 2, 0, 0) + "," +
                  stage("TNSoldierAttackZQ", "TNMonsters", "90103", 3, 3, 3) + "]}");
    // The battle is running when its result window opens.
    CGameStateManager::shared()->changeToGameState(eGameState_Fight);
}

ResultWindowTest::~ResultWindowTest()
{
    // The driver goes first, while the managers its windows may use still exist.
    m_pDriver.reset();
    KelvoDB::CKVSqliteMgr::purgeShared();
    CInstanceSyncData::purgeShared();
    CGuiLotteryEntryData::purgeShared();
    CGameStateManager::purgeShared();
}

void ResultWindowTest::enterStage(const char* szStageID, const std::vector<SC_InstanceSync_AwardData>& vecAwards)
{
    SC_InstanceSync_FightRecord record;
    record.TNInstanceID = szStageID;
    record.HeroFlag = 0;
    record.Flag = -1;
    record.Winer = 2;
    // A fixed time keeps the record the same on every run.
    record.PlayTime = 1700000000;
    record.PhysicalPowerLeft = -1;
    record.ObtainGolden = 0;
    record.StarsObtained = 0;
    record.AwardData = vecAwards;
    // The flag is false for stage records and true for activity records; latestInstanceRecord and
    // latestActRecord pass the same values to find them again.
    const std::string strID = pool()->createNewFileID(false);
    ASSERT_TRUE(pool()->saveRecord_Instance(&record, strID.c_str()));
}

void ResultWindowTest::enterActivity(const std::vector<SC_InstanceSync_AwardData>& vecAwards, int nActDiffDefinitionID)
{
    SC_ActInsSync_FightRecord record;
    record.ActDiffDefinitionID = nActDiffDefinitionID;
    record.WhichWeek = 1;
    record.HeroFlag = 0;
    record.PlayTime = 1700000000;
    record.ObtainGolden = 0;
    record.StarsObtained = 0;
    record.Winer = 2;
    record.AwardData = vecAwards;
    const std::string strID = pool()->createNewFileID(true);
    ASSERT_TRUE(pool()->saveRecord_ActIns(&record, strID.c_str()));
}

namespace {

// Returns false and leaves strText alone when the file cannot be read. On success the buffer
// belongs to this function, which copies it by its size and frees it with delete[].
bool readRecord(const std::string& strID, std::string& strText)
{
    char* pData = nullptr;
    long nSize = 0;
    if (!KelvoDB::CKVFileAccess::readFile(KelvoDB::LDBT_InstanceSyncData, strID.c_str(), &pData, &nSize)) return false;
    strText.assign(pData, (size_t)nSize);
    delete[] pData;
    return true;
}

}  // namespace

bool ResultWindowTest::latestInstanceRecord(SC_InstanceSync_FightRecord& record)
{
    std::string strText;
    // The parser runs only if the file was read, so false can mean either an unreadable file or
    // text that does not parse.
    return readRecord(pool()->getLastestFileID(false), strText) &&
           pool()->parseJson_fromJsonFile_Instance(strText.c_str(), record);
}

bool ResultWindowTest::latestActRecord(SC_ActInsSync_FightRecord& record)
{
    std::string strText;
    return readRecord(pool()->getLastestFileID(true), strText) &&
           pool()->parseJson_fromJsonFile_ActIns(strText.c_str(), record);
}

void ResultWindowTest::watchWindows(const std::vector<E_UIWindowId>& ids)
{
    for (E_UIWindowId eId : ids) {
        d().fetch(eId);
        // The list only grows: a second call adds to the windows already watched.
        m_watched.push_back(eId);
    }
}

// Lists the events delivered since the last clearEvents, in order and for watched windows only, as
// "window:event"; window 12 with event 3 gives "12:3". With no window watched the list is empty.
std::vector<std::string> ResultWindowTest::events() const
{
    std::vector<std::string> out;
    const auto& delivered = m_pDriver->eventsDelivered();
    for (std::size_t n = m_nEventsSeen; n < delivered.size(); ++n) {
        if (std::find(m_watched.begin(), m_watched.end(), delivered[n].first) == m_watched.end()) continue;
        out.push_back(std::to_string((int)delivered[n].first) + ":" + std::to_string(delivered[n].second));
    }
    return out;
}

// Moves the starting mark to the end of the driver's log and leaves the log itself as it is.
void ResultWindowTest::clearEvents() { m_nEventsSeen = m_pDriver->eventsDelivered().size(); }

int ResultWindowTest::syncRequests()
{
    int n = 0;
    for (const std::string& method : d().methods()) {
        // The comparison adds 1 for a match and 0 otherwise, so stage and activity requests are
        // counted together.
        n += method == "syncUserInstancePassedAwardData" || method == "syncUserActInstancePassedAwardData";
    }
    return n;
}

void ResultWindowTest::useServerVariant(const std::string& strVariant, const std::string& strMethod)
{
    const std::string text =
        readText(std::string(TARNELS_SERVER_DATA_DIR) + "variants/" + strVariant + "/" + strMethod + ".json");
    ASSERT_FALSE(text.empty()) << strVariant << "/" << strMethod;
    d().serverFixture(strMethod, text);
}

// An nAwardID of -1 makes an award known by its text ID, built from type and goods: type 2 with
// goods 12 gives "A2-12", so two awards of the same goods share one ID. With another value the
// number identifies the award and the text ID keeps its default.
SC_InstanceSync_AwardData ResultWindowTest::award(int nGoodsType, int nGoodsID, int nAmount, int nAwardID)
{
    SC_InstanceSync_AwardData a;
    a.InstanceType = nAwardID == -1 ? 1 : 3;
    a.StageKind = 1;
    if (nAwardID == -1) a.TNInstanceAwardID = "A" + std::to_string(nGoodsType) + "-" + std::to_string(nGoodsID);
    a.AwardID = nAwardID;
    a.GoodsType = nGoodsType;
    a.GoodsID = nGoodsID;
    a.AwardAmount = nAmount;
    a.RandomNum = 7;
    return a;
}

// Awards that should find a name and an icon must use the IDs defined here: hero 1001, goods 12,
// experience card 3, skill 16 and symbol 18.
void ResultWindowTest::awardDefinitions()
{
    d().definitions("HeroDefinition",
                    R"([{"HeroDefinitionID":1001,"HeroNum":1,"HeroName":"Kessa","MinStars":1,"SmallIcon":"fireicon.png"}])");
    d().definitions("GoodsDefinition", R"([{"GoodsID":12,"GoodsName":"Ember","GoodsIcon":"woodicon.png"}])");
    d().definitions("ExpCardDefinition",
                    R"([{"ExpCardDefinitionID":3,"ExpCardName":"Tome","SmallIcon":"lighticon.png"}])");
    d().definitions("SkillDefinition",
                    R"([{"SkillDefinitionID":16,"SkillType":3,"SkillName":"Mend","SkillIcon":"darkicon.png"}])");
    d().definitions("SymbolDefinition",
                    R"([{"SymbolDefinitionID":18,"SymbolName":"Rune","SymbolIcon":"watericon.png"}])");
}

// Gives "TotalTimes/StarsObtained" as stored, for example "3/2". Trouble comes back as text in
// angle brackets, so a failed comparison shows the reason.
std::string ResultWindowTest::stageProgress(const char* szStageID)
{
    KelvoDB::SC_JsonRecord rows;
    const std::string sql =
        "SELECT TotalTimes, StarsObtained FROM " +
        KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, KelvoDB::TblUserData_TMP_TNInstanceRecord) +
        " WHERE TNInstanceID = '" + szStageID + "';";
    if (!KelvoDB::CKVSqliteMgr::shared()->sql_exec(KelvoDB::LDBT_UserData, sql.c_str(),
                                                   KelvoDB::CKVSqliteMgr::callback_JsonRecord, &rows, nullptr)) {
        return "<fail>";
    }
    // A stage without a record gives "<0 rows>"; a single row with the wrong number of columns
    // also ends here, as "<1 rows>".
    if (rows.vecRows.size() != 1 || rows.vecRows[0].size() != 2) return "<" + std::to_string(rows.vecRows.size()) + " rows>";
    return rows.vecRows[0][0].strValue + "/" + rows.vecRows[0][1].strValue;
}

}  // namespace resultwindow
