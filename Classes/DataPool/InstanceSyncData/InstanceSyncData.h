#ifndef __INSTANCE_SYNC_DATA_H__
#define __INSTANCE_SYNC_DATA_H__

#include <map>
#include <set>
#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "DataPool/InstanceSyncData/InstanceSyncDataStructure.h"
#include "DataPool/UserData/UserDataStructure.h"
#include "Liveness/Liveness.h"
#include "UIWindow/TarnelsDelegate.h"
#include "base/CCObject.h"

namespace KelvoHelper {
class KVJsonEngine;
}
class CUserDataReplyWrite;

// Record file ids in record order: the kind digit first, then the number's value, so that
// "1_10000" follows "1_9999".
struct SC_RecordFileOrder
{
    bool operator()(const std::string& a, const std::string& b) const;
};

// The battle-record pool. Every battle lives as one small record file in the user's
// instance-sync folder ("1_NNNN" instance stages and mop-ups, "3_NNNN" activities) from the
// moment it is entered until the server has answered for it; the files are posted in batches,
// one family per request, and the reply's records are applied to the user data store and the
// player record. The pool keeps no list of files: every operation lists the folder anew.
// Main thread only.
class CInstanceSyncData : public cocos2d::CCObject, public CParkedReplyListener
{
public:
    static CInstanceSyncData* shared();
    // Destroys the pool (logout, shutdown); the record files stay. A reply still on its way is
    // not delivered to it.
    static void purgeShared();
    ~CInstanceSyncData() override;

    // ---- Record files -------------------------------------------------------------------
    // Before an instance battle: the guide's clean-up, a new "1_" file with Winer 2, the entry
    // stamina and the friends' help bookkeeping. True when the file was written.
    bool saveRecordBeforeBattle_Instance(const char* szTNInstanceID, int nHeroFlag, int nPlayTime, int nStaminaCost);
    // Completes the newest instance file, which must be an entered one (Winer 2), and charges
    // the rest of the stamina. False, charging nothing, when there is no such file.
    bool saveRecordAfterBattle_Instance(int nWiner, int nGold, int nStars, int nStaminaCost,
                                        std::vector<SC_InstanceSync_AwardData>& vecAwards);
    // A finished instance file for a mop-up; its stamina is charged once the file is written.
    bool saveRecordAfterStageMopup(const char* szTNInstanceID, int nPlayTime, int nStaminaCost, int nGold,
                                   int nStars, std::vector<SC_InstanceSync_AwardData>& vecAwards);
    // Before an activity battle: the guide's clean-up, a new "3_" file, the friends' help.
    bool saveRecordBeforeBattle_ActIns(int nActDiffDefinitionID, int nWhichWeek, int nHeroFlag, int nPlayTime);
    // Completes the newest activity file (an entered one); a won battle then costs the player
    // nStaminaCost, once its record is kept. False when the record or the charge was not saved.
    bool saveRecordAfterBattle_ActIns(int nWiner, int nGold, int nStaminaCost,
                                      std::vector<SC_InstanceSync_AwardData>& vecAwards);

    // The file's JSON form under the id, replacing a file of that name.
    bool saveRecord_Instance(const SC_InstanceSync_FightRecord* pRecord, const char* szFileID);
    bool saveRecord_ActIns(const SC_ActInsSync_FightRecord* pRecord, const char* szFileID);
    // A file's JSON text into the record; a member missing from the text reads 0 ("" for texts).
    bool parseJson_fromJsonFile_Instance(const char* szJson, SC_InstanceSync_FightRecord& record);
    bool parseJson_fromJsonFile_ActIns(const char* szJson, SC_ActInsSync_FightRecord& record);

    // The family's record files, in record order: by kind digit, then by number. Only names made
    // of one digit, "_" and up to 17 digits count (a killed save's temporary file does not). A
    // file that does not read as a record is renamed "<name>.unreadable" (logged once, and told
    // to the player once in a message box) and left out.
    std::set<std::string, SC_RecordFileOrder> getSetFileIDs(bool bActIns);
    // One more than the greatest number the family has used (in the folder, or written before
    // and synced away since), printed "_%04d" (it grows past 9999).
    std::string createNewFileID(bool bActIns);
    // The family's last file in record order; "1_0001" / "3_0001" (absent) when it has none.
    std::string getLastestFileID(bool bActIns);
    // On the file writer inside a CKVCommitBehind scope, after the commits of it still queued.
    bool removeRecord(const char* szFileID);

    // ---- Synchronisation ----------------------------------------------------------------
    // Starts a sync of the kind's family when the pool is idle and the number of pending files
    // fits the moment (0 and 1: exactly one; 2: two or more; 3: one or more).
    void trySynRecord(int nSyncKind, int nBattleMode, E_SyncMoment eMoment);
    int getRecordNum(bool bActIns);
    void syncRecord();
    // Deletes every activity file that is not a readable won record; true when the last listed
    // file is a won one.
    bool clearInsActFile();
    std::string getPostData_Instance();
    std::string getPostData_ActIns();
    void parseJsonData_Instance(void* pData);
    void parseJsonData_ActIns(void* pData);

    bool isBusy() const { return m_bBusy; }
    int getSyncKind() const { return m_nSyncKind; }
    int getBattleMode() const { return m_nBattleMode; }
    E_SyncMoment getSyncMoment() const { return m_eSyncMoment; }

    // A parked failure of the pool's request will never be delivered: the pool is idle again.
    void onParkedReplyDropped(const std::string& strReply) override;

    // ---- Reply holders ------------------------------------------------------------------
    bool parseJson_fromInterface_Instance(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_fromInterface_ActIns(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_SyncStatus_Instance(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_SyncStatus_ActIns(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_TNAchievementRec(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_TNDailyRewardRec(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_TNInstanceRecord(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_TNActInstanceRecord(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_Goods(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_ViewGoods_Instance(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_ViewGoods_ActIns(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_TNUser_Instance(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    bool parseJson_TNUser_ActIns(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    // Applies every held record to the user data store and the profile values to the player
    // record as one CUserDataReplyWrite (rows in one transaction, the record saved once). When
    // any of it fails nothing is applied, memory and disk stay as they were, and the answer is
    // false. The held level-up flag becomes the pool's only when the reply was kept.
    bool updateCurrentData();
    void clear_all_maps();
    template <typename M>
    static void clear_map(M& map)
    {
        for (auto& entry : map) {
            delete entry.second;
            entry.second = nullptr;
        }
        map.clear();
    }

    // The level-up flag: the last kept instance reply's "LevelUpgradeFlag"; -1 when consumed or
    // never set. The windows that open the level-up window test and reset it.
    int getLevelUpgradeFlag() const { return m_nLevelUpgradeFlag; }
    void setLevelUpgradeFlag(int nFlag) { m_nLevelUpgradeFlag = nFlag; }

    // The held records of the last reply.
    const std::map<std::string, SC_TNAchievementRec*>& getMapTNAchievementRec() const { return m_mapTNAchievementRec; }
    const std::map<std::string, SC_TNDailyRewardRec*>& getMapTNDailyRewardRec() const { return m_mapTNDailyRewardRec; }
    const std::map<std::string, SC_TNUserHeroCards*>& getMapTNUserHeroCards() const { return m_mapTNUserHeroCards; }
    const std::map<std::string, SC_TNStorage*>& getMapTNStorage() const { return m_mapTNStorage; }
    const std::map<std::string, SC_TNUserExpCards*>& getMapTNUserExpCards() const { return m_mapTNUserExpCards; }
    const std::map<std::string, SC_TNUserSkillCards*>& getMapTNUserSkillCards() const { return m_mapTNUserSkillCards; }
    const std::map<std::string, SC_TNUserEquipment*>& getMapTNUserEquipment() const { return m_mapTNUserEquipment; }
    const std::map<std::string, SC_TNUserSymbol*>& getMapTNUserSymbol() const { return m_mapTNUserSymbol; }
    const std::map<std::string, SC_TNInstanceRecord*>& getMapTNInstanceRecord() const { return m_mapTNInstanceRecord; }
    const std::map<std::string, SC_TNActInstanceRecord*>& getMapTNActInstanceRecord() const
    {
        return m_mapTNActInstanceRecord;
    }
    const std::map<std::string, SC_InstanceSync_SyncStatus*>& getMapSyncStatus_Instance() const
    {
        return m_mapSyncStatus_Instance;
    }
    const std::map<std::string, SC_InstanceSync_SyncStatus*>& getMapSyncStatus_ActIns() const
    {
        return m_mapSyncStatus_ActIns;
    }
    const SC_InstanceSync_TNUser* getTNUser_Instance() const { return m_pTNUser_Instance; }
    const SC_InstanceSync_ShowInfo* getShowInfo_Instance() const { return m_pShowInfo_Instance; }
    const SC_ActInsSync_TNUser* getTNUser_ActIns() const { return m_pTNUser_ActIns; }
    const SC_ActInsSync_ShowInfo* getShowInfo_ActIns() const { return m_pShowInfo_ActIns; }

#ifdef TARNELS_TEST_HOOKS
    // Tests stand between the pool and the HTTP engine (to refuse a post, or to lose the network
    // right before it); null restores CHttpEngine::onRequest.
    typedef bool (*PFN_PostRequest)(const std::string& strBody, void (cocos2d::CCObject::*pfnReply)(void*),
                                    cocos2d::CCObject* pTarget, const char* szWaitingText, bool bShowWaiting);
    static void setRequestPoster(PFN_PostRequest pfnPoster);
#endif

private:
    CInstanceSyncData();
    CInstanceSyncData(const CInstanceSyncData&) = delete;
    CInstanceSyncData& operator=(const CInstanceSyncData&) = delete;

    void doFriendBookkeeping(int nHeroFlag);
    void removeFamily(bool bActIns);
    bool readRecordText(const std::string& strFileID, std::string& strText);
    // The file reads through the data-file layer as a JSON object with an "info" object.
    bool isReadableRecord(const std::string& strFileID);
    void setAsideUnreadable(const std::string& strFolder, const std::string& strFileID);
    // Tells the player, in one message box per kind (a str keyword), that a battle's record was
    // lost with its rewards; each box waits for the message box's window to be free.
    void scheduleLostRecordReport(const char* szKeyword);
    void reportLostRecord(float dt);
    // The newest record of the family while it is still open (Winer 2): the battle just fought.
    // A finished one belongs to another battle (its before-battle write failed) and must keep its
    // outcome and awards; false, with a log line naming the caller, for it and for no record.
    template <class Record>
    bool readOpenRecord(bool bActIns, const char* szCaller, std::string& strFileID, Record& record);
    bool sectionsAcceptable(bool bActIns, KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info);
    void handleReply(bool bActIns, void* pData);
    bool holdsRecords() const;
    // Before any transaction: a CREATE rolled back with it would leave the connection believing
    // in a table the file does not have.
    void createHeldTables();
    // The held records and profile values, and with bClearOffline the family's offline progress
    // emptied, as one unit; false when it was not kept.
    bool applyHeld(bool bClearOffline, bool bActIns);
    void storeHeldRecords(CUserDataReplyWrite& write);
    void applyHeldProfile(CUserDataReplyWrite& write);
    // A record the server refused because it holds the record's id for another battle: the
    // family's numbering goes on after the server's last id and the record moves to a new id,
    // to be sent again. False, the record left as it was, when that cannot be done.
    bool renumberRecord(bool bActIns, const std::string& strFileID, const std::string& strServerLast);
    // Tells the player that the sync did not go through, so the battles' awards are not kept
    // yet: their records wait to be sent again.
    void promptRecordsWait() const;

    std::map<std::string, SC_TNAchievementRec*> m_mapTNAchievementRec;
    std::map<std::string, SC_TNDailyRewardRec*> m_mapTNDailyRewardRec;
    std::map<std::string, SC_TNUserHeroCards*> m_mapTNUserHeroCards;
    std::map<std::string, SC_TNStorage*> m_mapTNStorage;
    std::map<std::string, SC_TNUserExpCards*> m_mapTNUserExpCards;
    std::map<std::string, SC_TNUserSkillCards*> m_mapTNUserSkillCards;
    std::map<std::string, SC_TNUserEquipment*> m_mapTNUserEquipment;
    std::map<std::string, SC_TNUserSymbol*> m_mapTNUserSymbol;
    std::map<std::string, SC_TNInstanceRecord*> m_mapTNInstanceRecord;
    SC_InstanceSync_TNUser* m_pTNUser_Instance = nullptr;
    SC_InstanceSync_ShowInfo* m_pShowInfo_Instance = nullptr;
    std::map<std::string, SC_InstanceSync_SyncStatus*> m_mapSyncStatus_Instance;
    std::map<std::string, SC_TNActInstanceRecord*> m_mapTNActInstanceRecord;
    SC_ActInsSync_TNUser* m_pTNUser_ActIns = nullptr;
    SC_ActInsSync_ShowInfo* m_pShowInfo_ActIns = nullptr;
    std::map<std::string, SC_InstanceSync_SyncStatus*> m_mapSyncStatus_ActIns;
    int m_nLevelUpgradeFlag = -1;
    // The "LevelUpgradeFlag" of the reply being applied.
    int m_nHeldLevelUpgradeFlag = 0;
    int m_nSyncKind = -1;
    int m_nBattleMode = -1;
    E_SyncMoment m_eSyncMoment = eSyncMoment_None;
    bool m_bBusy = false;
    // The request in flight sends again records given a new id by the last reply; such a reply
    // does not send again by itself.
    bool m_bResending = false;
    // Unreadable records that could not be renamed: kept out of the lists, logged once.
    std::set<std::string> m_setUnreadable;
    // Lost records waiting to be told to the player, by keyword.
    bool m_bReportScheduled = false;
    std::vector<std::string> m_vecReports;
    // Replies and parked failures reach the pool only while it lives.
    CLiveToken m_liveToken;
};

#endif
