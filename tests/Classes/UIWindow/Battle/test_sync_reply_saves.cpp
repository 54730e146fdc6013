// The battle-record sync reply with writes that fail (see ReplySaves.h), its record sent again
// and counted once by the stand-in server, and record ids after the user's folder was emptied.

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <string>
#include <vector>

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "ReplySaves.h"
#include "base_inc/KVDBConfig.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

const char* const kSync = "syncUserInstancePassedAwardData";

CInstanceSyncData* pool() { return CInstanceSyncData::shared(); }

// A won battle of the stage, its one drop rolled at 100, written as the win window completes it.
std::string wonRecord(const char* szStage, const char* szAward)
{
    SC_InstanceSync_FightRecord record;
    record.TNInstanceID = szStage;
    record.HeroFlag = 0;
    record.Flag = -1;
    record.Winer = 1;
    record.PlayTime = 1714564800;
    record.PhysicalPowerLeft = 20;
    record.ObtainGolden = 250;
    record.StarsObtained = 3;
    SC_InstanceSync_AwardData award;
    award.TNInstanceAwardID = szAward;
    award.RandomNum = 100;
    record.AwardData.push_back(award);
    const std::string strID = pool()->createNewFileID(false);
    EXPECT_TRUE(pool()->saveRecord_Instance(&record, strID.c_str()));
    return strID;
}

// The quiet sync right after a battle, pumped until its reply was handled.
void syncAfterBattle(WindowDriver& d)
{
    pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
    EXPECT_TRUE(d.pump());
    d.step(2);
}

// A member of the server's own profile of the player.
int serverProfile(WindowDriver& d, const char* szMember)
{
    const std::string strReply = d.send(CUserInfo::shared()->getPostData_UserInfo());
    rapidjson::Document reply;
    reply.Parse(strReply.c_str());
    if (!reply.IsObject() || !reply.HasMember("info") || !reply["info"].IsObject()) return -1;
    const rapidjson::Value& info = reply["info"];
    return info.HasMember(szMember) && info[szMember].IsInt() ? info[szMember].GetInt() : -1;
}

std::vector<std::string> sentFileIds(WindowDriver& d)
{
    std::vector<std::string> ids;
    for (const gameserver::LogEntry& e : d.requests()) {
        if (e.method != kSync) continue;
        const std::string key = "\"FileID\":\"";
        for (size_t at = e.paramText.find(key); at != std::string::npos; at = e.paramText.find(key, at + 1))
            ids.push_back(e.paramText.substr(at + key.size(), e.paramText.find('"', at + key.size()) - at - key.size()));
    }
    return ids;
}

// The server's scripted answer: a stage record, an achievement, a daily record, goods of three
// kinds and the player's profile with a level-up.
const char* const kScriptedReply =
    R"({"code":1,"errMsg":"","info":{)"
    R"("TNInstanceRecord":[{"TNInstanceRecordID":"IR-1","TNInstanceSceneID":101,"TNInstanceID":"101-2",)"
    R"("FirstTimePass":"2024-05-01 12:00:00","ChallengeDate":"2024-05-01 12:00:00","TotalTimes":1,"StarsObtained":3}],)"
    R"("TNAchievementRec":[{"TNAchievementRecID":"ACH-sync","AchievementType":1,"AchievementStage":2,"PickupStage":0}],)"
    R"("TNDailyRewardRec":[{"TNDailyRewardRecID":"DR-sync","DailyActivityDefinitionID":1,"ActivityType":1,)"
    R"("ActivityAmount":1,"ActivityTime":"2024-05-01 12:00:00","PickupTime":""}],)"
    R"("Goods":{"TNStorage":[{"TNStorageID":"ST-sync","GoodsType":2,"GoodsID":1,"Amount":1}],)"
    R"("TNUserExpCards":[{"TNUserExpCardsID":"EX-sync","ExpCardNum":2,"Amount":3}],)"
    R"("TNUserSymbol":[{"TNUserSymbolID":"SY-sync","SymbolDefinitionID":4,"Amount":1}]},)"
    R"("TNUser":{"GameCurrency":16000,"Level":13,"CurrentLevelExp":10,"UpgradeNeedExp":1400,"LevelUpgradeFlag":1}}})";

void wonBattleToSync(WindowDriver& d)
{
    CInstanceSyncData::purgeShared();
    sampleUser(d);
    d.serverFixture(kSync, kScriptedReply);
    wonRecord("101-2", "A101-2-2");
    // The battle counted in the offline progress, which an applied reply empties.
    ASSERT_EQ(1, CUserData::shared()->passAnInstance("101-2", 3));
}

ReplySaveCase syncCase(const char* szName, E_TblUserData eRefused)
{
    return {szName, eRefused, true, wonBattleToSync,
            [](WindowDriver& d) {
                syncAfterBattle(d);
                return pool()->getRecordNum(false) == 0;
            },
            [](WindowDriver& d, bool bStored) {
                EXPECT_EQ(kSync, d.methods().back());
                EXPECT_FALSE(pool()->isBusy());
                if (bStored) {
                    EXPECT_EQ(1, pool()->getLevelUpgradeFlag());
                    EXPECT_EQ(16000, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
                    return;
                }
                // Nothing of the reply shows: no level-up waits for a window, and the record
                // stays to be sent again.
                EXPECT_EQ(-1, pool()->getLevelUpgradeFlag());
                EXPECT_EQ(1, pool()->getRecordNum(false));
                EXPECT_EQ("Sync_Waiting", d.promptTexts());
            },
            {},
            true,
            // The record waits to be sent again: nothing is held.
            false};
}

}  // namespace

TEST(SyncReplySaves, AReplyIsKeptWholeOrNotAtAll)
{
    runReplySaveTable({
        syncCase("syncUserInstancePassedAwardData (the storage row refused)", TblUserData_TNStorage),
        syncCase("syncUserInstancePassedAwardData (the offline progress kept)", TblUserData_TMP_TNInstanceRecord),
    });
    CInstanceSyncData::purgeShared();
}

// A battle whose reply could not be saved stays on the device and is sent again at the next
// sync; the server answers the same record again without paying it twice, and the device then
// holds what the server holds.
TEST(SyncReplySaves, ARecordWhoseReplyWasNotKeptIsSentAgainAndCountedOnce)
{
    WindowDriver d;
    CInstanceSyncData::purgeShared();
    sampleUser(d);
    const int nGoldBefore = serverProfile(d, "GameCurrency");
    ASSERT_GT(nGoldBefore, 0);
    wonRecord("101-2", "A101-2-2");

    makeWritesFail(WriteFault::Abort, TblUserData_TNInstanceRecord);
    syncAfterBattle(d);
    makeWritesFail(WriteFault::None, TblUserData_TNInstanceRecord);
    EXPECT_EQ(1, pool()->getRecordNum(false)) << "the record is kept";
    const int nGoldPaid = serverProfile(d, "GameCurrency");
    EXPECT_EQ(nGoldBefore + 250, nGoldPaid) << "the server paid the battle";
    EXPECT_NE(nGoldPaid, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);

    syncAfterBattle(d);
    const std::vector<std::string> ids = sentFileIds(d);
    ASSERT_EQ(2u, ids.size());
    EXPECT_EQ(ids[0], ids[1]) << "the same record sent again";
    EXPECT_EQ(0, pool()->getRecordNum(false));
    EXPECT_EQ(nGoldPaid, serverProfile(d, "GameCurrency")) << "paid once";
    EXPECT_EQ(nGoldPaid, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    d.manager()->clearAllUIWnd();
    d.step(1);
    EXPECT_EQ(memoryText(), diskText());
    CInstanceSyncData::purgeShared();
}

// The record numbers live in the user's folder. Emptied, the device starts again at 1_0001,
// which the server has already taken for another battle: the refusal names the last number it
// holds, and the device gives the record a later one and sends it again, so the battle counts.
TEST(SyncReplySaves, AfterTheUsersFolderWasEmptiedTheServerTakesTheNextBattle)
{
    WindowDriver d;
    CInstanceSyncData::purgeShared();
    sampleUser(d);
    const std::string strFirst = wonRecord("101-2", "A101-2-2");
    syncAfterBattle(d);
    ASSERT_EQ(0, pool()->getRecordNum(false));

    // The folder emptied (the page's "clear local data"), the player signed in again.
    CKVSqliteMgr::shared()->closeAllDB();
    ASSERT_TRUE(CKVDBConfig::clrAccountPath(kUserId));
    CInstanceSyncData::purgeShared();
    CUserData::purgeShared();
    d.player();
    const std::string strUserData = d.send(CUserData::shared()->getPostData());
    ASSERT_EQ(1, CUserData::shared()->parseJsonData((void*)strUserData.c_str()));
    ASSERT_EQ(strFirst, pool()->createNewFileID(false)) << "the numbering starts again";

    const int nGoldBefore = serverProfile(d, "GameCurrency");
    wonRecord("101-1", "A101-1-1");
    syncAfterBattle(d);
    EXPECT_EQ(0, pool()->getRecordNum(false));
    const std::vector<std::string> ids = sentFileIds(d);
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ(strFirst, ids[1]) << "sent under the reused id first";
    EXPECT_NE(strFirst, ids[2]);
    EXPECT_EQ(nGoldBefore + 250, serverProfile(d, "GameCurrency")) << "the server took the battle";
    EXPECT_EQ(nGoldBefore + 250, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    // The next battle gets a number beyond both.
    const std::string strNext = pool()->createNewFileID(false);
    EXPECT_NE(strFirst, strNext);
    EXPECT_NE(ids[2], strNext);
    CInstanceSyncData::purgeShared();
}
