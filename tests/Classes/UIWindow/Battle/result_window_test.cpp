#include "result_window_test.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "GameState/GameStateManager.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "local/KVFileAccess.h"
#include "sqlite/KVSqliteMgr.h"

namespace resultwindow {

const int kScene = 901;

namespace {

std::string stage(const char* szOwnKey, const char* szListKey, const char* szID, int nNum, int nInitial, int nNeeded)
{
    return std::string("{\"TNInstance\":{\"TNInstanceID\":\"") + szID + "\",\"TNInstanceSceneID\":901,\"InstanceNum\":" +
           std::to_string(nNum) + ",\"InitialStamina\":" + std::to_string(nInitial) +
           ",\"StaminaNeeded\":" + std::to_string(nNeeded) + "},\"TNInstanceAward\":[],\"" + szOwnKey + "\":{},\"" +
           szListKey + "\":[]}";
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ResultWindowTest::ResultWindowTest()
{
    // The SQLite connections are kept per process; the ones of an earlier test's folder would
    // be read-only here.
    KelvoDB::CKVSqliteMgr::purgeShared();
    m_pDriver.reset(new windowkit::WindowDriver());
    CInstanceSyncData::purgeShared();
    CGuiLotteryEntryData::purgeShared();
    d().player("\"Level\":12,\"PhysicalPower\":50");
    d().sceneFile("{\"attackBoss\":[" + stage("TNAttackBoss", "TNBossTeamMember", "90101", 1, 2, 6) +
                  "],\"attackZQ\":[" + stage("TNSoldierAttackZQ", "TNMonsters", "90102", 2, 0, 0) + "," +
                  stage("TNSoldierAttackZQ", "TNMonsters", "90103", 3, 3, 3) + "]}");
    // The battle is running when its result window opens.
    CGameStateManager::shared()->changeToGameState(eGameState_Fight);
}

ResultWindowTest::~ResultWindowTest()
{
    CUIWindowManager::setEventTapForTest(nullptr);
    s_pWatching = nullptr;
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
    record.PlayTime = 1700000000;
    record.PhysicalPowerLeft = -1;
    record.ObtainGolden = 0;
    record.StarsObtained = 0;
    record.AwardData = vecAwards;
    const std::string strID = pool()->createNewFileID(false);
    ASSERT_TRUE(pool()->saveRecord_Instance(&record, strID.c_str()));
}

void ResultWindowTest::enterActivity(const std::vector<SC_InstanceSync_AwardData>& vecAwards)
{
    SC_ActInsSync_FightRecord record;
    record.ActDiffDefinitionID = 11;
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
    return readRecord(pool()->getLastestFileID(false), strText) &&
           pool()->parseJson_fromJsonFile_Instance(strText.c_str(), record);
}

bool ResultWindowTest::latestActRecord(SC_ActInsSync_FightRecord& record)
{
    std::string strText;
    return readRecord(pool()->getLastestFileID(true), strText) &&
           pool()->parseJson_fromJsonFile_ActIns(strText.c_str(), record);
}

ResultWindowTest* ResultWindowTest::s_pWatching = nullptr;

void ResultWindowTest::watchWindows(const std::vector<E_UIWindowId>& ids)
{
    // Events are tapped as the manager delivers them, so the real hub, map and stage windows
    // are seen as the stand-ins are.
    for (E_UIWindowId eId : ids) {
        d().fetch(eId);
        if (std::find(m_watched.begin(), m_watched.end(), eId) == m_watched.end()) m_watched.push_back(eId);
    }
    s_pWatching = this;
    CUIWindowManager::setEventTapForTest([](E_UIWindowId eId, int nEvent) {
        if (!s_pWatching) return;
        for (E_UIWindowId watched : s_pWatching->m_watched)
            if (watched == eId) s_pWatching->m_events.push_back(std::to_string((int)eId) + ":" + std::to_string(nEvent));
    });
}

int ResultWindowTest::syncRequests()
{
    int n = 0;
    for (const std::string& method : d().methods()) {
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

}  // namespace resultwindow
