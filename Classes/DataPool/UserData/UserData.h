#ifndef __USER_DATA_H__
#define __USER_DATA_H__

#include <map>
#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "DataPool/UserData/UserDataStructure.h"
#include "base/CCObject.h"

namespace KelvoHelper {
class KVJsonEngine;
}
class CUserDataReplyWrite;

// The player's server-owned records: one map per section and per local table, from key to
// record, mirrored in the user tables of the user-data database. Filled by the full sync at
// login, by "UserData" objects inside any reply, or from the database. Made by shared() with
// plain allocation and destroyed by purgeShared() (not reference counted); it owns every record.
class CUserData : public cocos2d::CCObject
{
public:
    static CUserData* shared();
    static void purgeShared();
    ~CUserData() override;

    // The signed "getUserDataInfo" request for the player of the player record.
    std::string getPostData();
    // The full sync: the sections of the reply replace the store's maps and the server tables
    // are rewritten in one transaction (tables 7 and 9 hold unsynchronised local progress and are
    // kept; a section missing or null keeps its records, written again). 1 on success; 0, with
    // every record and row as it was, for a text that does not parse, a code that is not 1
    // (logged when it is an int), or, each with one line, a reply without an "info" object (an
    // empty store would restart the guide over the server's progress), a section that is not an
    // array or has a bad record, or a failed write. bOnlyChanged: memory is known to equal the
    // tables (the session, after a login's load or sync), so only the tables whose rows the reply
    // changes are rewritten, in the same one transaction; the result is the same.
    int parseJsonData(void* pReply, bool bOnlyChanged = false);
    // The last parseJsonData failed at writing (the database refused the rows), not at reading.
    bool lastFullSyncNotWritten() const { return m_bFullSyncNotWritten; }
    // Replaces one section's map from a server array. 0 for a null engine, a value that is not
    // an array or a section above 24. An array with a bad element or a repeated key keeps the
    // previous records, logs, and still answers 1.
    int parseJsonData_fromInterface(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& value,
                                    E_TypeOfUserData eType);
    // The INSERT texts of the section's records in key order, a team's members right after it;
    // makes the section's tables exist first. "" above 24 or when a table cannot be made.
    std::string getSql_InsertAllRecs(E_TypeOfUserData eType);
    // The offline load: false, touching nothing, unless all 25 tables exist; then every section
    // in order, stopping at the first that fails.
    bool loadDBData(bool bForce);
    // One section from its table(s); kept when loaded before, unless forced. Sections 8 and 9
    // then read their local table too.
    bool loadTable(E_TypeOfUserData eType, bool bForce);
    // Whether the "UserData" object carries a section (a member of a section's key, not null).
    static bool carriesSections(const rapidjson::Value& userData);
    // The incremental sync of a "UserData" object in a unit of its own (applyUserData): 1 when
    // its sections were kept or it carried none, 0 when it was refused or could not be saved.
    int parseJsonValue_UserData(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& userData);
    // The incremental sync as part of a reply's unit: every section the object carries (a
    // missing or null one, or one that is not an array, keeps its records) is read whole first,
    // and one that holds a bad record refuses the unit before anything changes; then each
    // section's map is replaced and its rows rewritten inside the unit's transaction, the unit's
    // failure putting the previous records back beside their rows. False when the object was
    // refused.
    bool applyUserData(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& userData,
                       CUserDataReplyWrite& unit);
    // Rewrites the section's rows from its map in one transaction (a team section first drops
    // the member rows of its teams); 0 and nothing changed when any write fails.
    int saveAllRecs(E_TypeOfUserData eType);


    // Cards, equipment and teams. Getters answer the stored record, null for a null, empty or
    // absent key; lists are built anew and point into the store. Setters write the row first and
    // keep the map as it was when that fails; they store copies, and a stored record keeps its
    // address across updates. Results are 1 for success or true, 0 otherwise.
    SC_TNUserHeroCards* getSCTNUserHeroCards(const char* szKey) const;
    SC_TNUserHeroCards* getSCTNFriendHeroCards(const char* szKey) const;
    SC_TNUserEquipment* getSCTNUserEquipment(const char* szKey) const;
    SC_TNUserEquipment* getSCTNFriendEquipment(const char* szKey) const;
    SC_TNCardTeam* getSCUserCardTeam(const char* szKey) const;
    SC_TNUserExpCards* getSCTNUserExpCards(const char* szKey) const;
    SC_TNUserSkillCards* getSCTNUserSkillCards(const char* szKey) const;
    // The first stack in key order with that skill.
    SC_TNUserSkillCards* getSCTNUserSkillCards(int nSkillDefinitionID) const;
    // Whether an own card has a hero definition from base to base + 6 and that skill.
    int isUserHeroCardExist(int nBaseHeroDefinitionID, int nSkillDefinitionID);
    // The TeamSkillID of the first own team carrying the equipment; -1 for none.
    int getTeamSkillIDByTeamEquipmentID(const char* szTNUserEquipmentID);

    // Own cards by Used, Stars and TotalExp descending, then hero name in GBK byte order.
    std::vector<SC_TNUserHeroCards*> getVecSCTNUserHeroCards_UseInHeroCollege() const;
    // Own cards by Stars, then TotalExp, ascending.
    std::vector<SC_TNUserHeroCards*> getVecSCTNUserHeroCards_UseInHeroResolve() const;
    // By ExpCardNum descending.
    std::vector<SC_TNUserExpCards*> getSortedVecSCTNUserExpCards() const;
    // By Amount descending, then SkillDefinitionID ascending.
    std::vector<SC_TNUserSkillCards*> getSortedVecSCTNUserSkillCards() const;

    // Hero cards, equipment and teams force their section's flag into the caller's record.
    int updateRecTNUserHeroCards(SC_TNUserHeroCards* pRecord);
    int updateRecTNFriendHeroCards(SC_TNUserHeroCards* pRecord);
    int updateRecTNUserEquipment(SC_TNUserEquipment* pRecord);
    int updateRecTNFriendEquipment(SC_TNUserEquipment* pRecord);
    int updateRecTNUserExpCards(const SC_TNUserExpCards* pRecord);
    int updateRecTNUserSkillCards(const SC_TNUserSkillCards* pRecord);
    // The team's row and its member rows in one transaction, then the map. The own team inserts
    // its members (a member key held by another team fails), a friend's team upserts them. The
    // team's power and skill are stored as given.
    int updateRecUserCardTeam(SC_TNCardTeam* pTeam);
    int updateRecFriendCardTeam(SC_TNCardTeam* pTeam);
    // Row first; 0 without touching the database for a key the map lacks.
    int deleteRecTNUserHeroCards(const char* szKey);
    int deleteRecTNUserExpCards(const char* szKey);
    int deleteRecTNUserSkillCards(const char* szKey);

    // Stores a copy of the own card with Used 1 or 0.
    int setSCTNUserHeroCardsUsed(const char* szKey, bool bUsed);
    // Writes the own team's row with the new power; a failed write puts the old one back.
    int updateTeamPower(const char* szTNCardTeamID, int nTeamPower);
    // The team's TeamPower (sum of HeroPower) and TeamSkillID (the first team combination whose
    // five (HeroNum, skill) pairs the five members' definitions make up) in memory only. True
    // looks the cards up among the own cards, false among the friends'. 0, with the team
    // unchanged, when a member's card or its hero definition is missing.
    int calculateSCTNCardTeamValue(SC_TNCardTeam* pTeam, bool bOwn);
    // Deep copy of the source team, members included, into the destination.
    int assignSCTNCardTeam(SC_TNCardTeam* pDest, const SC_TNCardTeam* pSource);

    // Instance progress. Server records are preferred; local records stand for battles won
    // but not yet synchronised. Play counts count the game day (05:00 to 04:59 next morning).
    int isInstancePassed(const char* szTNInstanceID);
    // Every stage with PassFlag 1 passed; 0 for a scene without stage data or with a stage
    // that has no instance.
    int isInstanceScenePassed(int nTNInstanceSceneID);
    // The same, counting server records only.
    int isInstanceScenePassed_withoutOfflineData(int nTNInstanceSceneID);
    // The scene is open (the one before it is passed) and not yet passed.
    int isInstanceSceneChallenged(int nTNWorldMapID, int nInstanceType, int nTNInstanceSceneID);
    // Below the player's current world map: 1; above: 0; the current one: all its scenes passed.
    int isChapterPassed(int nTNWorldMapID, int nInstanceType);
    int getTotalTimesOfInstance(const char* szTNInstanceID);
    int getStarsObtainOfInstance(const char* szTNInstanceID);
    int getStarsObtainOfInstanceScene(int nTNInstanceSceneID);
    int getStarsObtainOfChapter(int nTNWorldMapID, int nInstanceType);
    // Server stars of the world maps 1 to the current one; 0 without a player record.
    int getTotalStarsObtain(int nInstanceType);
    // Counts a won battle in the local record of the instance.
    int passAnInstance(const char* szTNInstanceID, int nStars);
    int getTotalTimesOfActInstance(int nActInstanceType);
    // Counts a play of activity type 1 to 3 in its local record.
    int passAnActInstance(int nActInstanceType);
    // Empty the local table and then its map; a failed clear keeps both.
    int clearTmpRecSCTNInstanceRecord();
    int clearTmpRecSCTNActInstanceRecord();
    SC_TNStarAwardPickup* getSCTNStarAwardPickup(int nInstanceType, int nTNWorldMapID, int nAwardStage) const;
    int updateRecTNInstanceRecord(const SC_TNInstanceRecord* pRecord);
    int updateRecTMPTNInstanceRecord(const TMP_SC_TNInstanceRecord* pRecord);
    int updateRecTNActInstanceRecord(const SC_TNActInstanceRecord* pRecord);
    int updateRecTMPTNActInstanceRecord(const TMP_SC_TNActInstanceRecord* pRecord);
    int updateRecTNStarAwardPickup(const SC_TNStarAwardPickup* pRecord);

    // Player records and daily counters (sections 11 to 24). Setters write the row first and
    // keep the map as it was when that fails; none changes a field of the record it stores.
    // Lookups read the maps only, take the first match in key order, and judge "today" against
    // the game day of the moment of the call.
    int updateRecTNFriendCard(const SC_TNFriendCard* pRecord);
    int updateRecTNUserLoginBonus(const SC_TNUserLoginBonus* pRecord);
    int updateRecTNUserOperationRec(const SC_TNUserOperationRec* pRecord);
    int updateRecTNDailyRewardRec(const SC_TNDailyRewardRec* pRecord);
    int updateRecTNAchievementRec(const SC_TNAchievementRec* pRecord);
    int updateRecTNWorshipRec(const SC_TNWorshipRec* pRecord);
    int updateRecTNStorage(const SC_TNStorage* pRecord);
    int updateRecTNFriends(const SC_TNFriends* pRecord);
    int updateRecTNUserSymbol(const SC_TNUserSymbol* pRecord);
    int updateRecMonthcard_log(const SC_Monthcard_log* pRecord);
    int updateRecTNNewUserTasksRec(const SC_TNNewUserTasksRec* pRecord);
    int updateRecTN7DayGiftPickupRec(const SC_TN7DayGiftPickupRec* pRecord);
    int updateRecUserPickupGiftRec(const SC_UserPickupGiftRec* pRecord);
    int updateRecTNStarBoxAwardPickup(const SC_TNStarBoxAwardPickup* pRecord);
    // Field copies: 0 when either is null, 1 without copying when both are one object.
    int assignSCTNFriendCard(SC_TNFriendCard* pTarget, const SC_TNFriendCard* pSource);
    int assignSCTNWorshipRec(SC_TNWorshipRec* pTarget, const SC_TNWorshipRec* pSource);
    int assignSCTNFriends(SC_TNFriends* pTarget, const SC_TNFriends* pSource);
    // Empties table 11 and then the map; a failed clear keeps every offer.
    int clearRecTNFriendCard();
    // Row first; 0 without touching the database for a key the map lacks.
    int deleteRecTNFriendCard(const char* szKey);
    int deleteRecTNStorage(const char* szKey);
    // Deletes every row of that friend's user id and then every record of it.
    bool deleteRecTNFriends(const char* szFriendUserID);
    bool deleteRecTNUserSymbol(const char* szKey);
    SC_TNFriendCard* getSCTNFriendCard(const char* szKey) const;
    // Matched on the month text exactly as given.
    SC_TNUserLoginBonus* getSCTNUserLoginBonus(const char* szMonth) const;
    SC_TNUserOperationRec* getSCTNUserOperationRec(int nOperationType) const;
    // The Amount of today's record of the type; 0 for none.
    int getTNUserOperationRecAmount(int nOperationType);
    SC_TNDailyRewardRec* getSCTNDailyRewardRec(int nActivityType) const;
    SC_TNAchievementRec* getSCCTNAchievementRec(int nAchievementType) const;
    // The empty key is a key like any other here (a sync may store a record under it).
    SC_TNAchievementRec* getSCCTNAchievementRec(const char* szKey) const;
    // Today's worship of the type by other players, in key order.
    std::vector<SC_TNWorshipRec*> getVecSCTNWorshipRec_ToMe(int nWorshipType) const;
    // The first worship of the type the player gave today; null for none.
    SC_TNWorshipRec* getVecSCTNWorshipRec_Mine(int nWorshipType) const;
    SC_TNStorage* getSCTNStorage(const char* szKey) const;
    SC_TNStorage* getSCTNStorage(int nGoodsType, int nGoodsID) const;
    // Every friend by Level descending, equal levels in key order; always 1.
    int getVecSCTNFriends(std::vector<const SC_TNFriends*>& out);
    SC_TNFriends* getSCTNFriends(const char* szFriendUserID) const;
    SC_TNUserSymbol* getSCTNUserSymbol(const char* szKey) const;
    SC_TNUserSymbol* getSCTNUserSymbol(int nSymbolDefinitionID) const;
    // The record with the smallest key; null for an empty section.
    SC_Monthcard_log* getSCMonthcard_log() const;
    int getNewUserTasksStatus(int nType);
    int getNewUserTasksCompleteID(int nType);
    // False while the guide's progress was never read: the full sync of a device that held none
    // came without its section. No record then is not "not begun", and no guide may start (its
    // steps would go over the server's); the section's table is not made either, so the next
    // start reads the records from the server again.
    bool holdsGuideProgress() const { return !m_bGuideProgressUnread; }
    // Whether a taken star box names the scene.
    bool isInstanceStarBoxAwardPickup(int nTNInstanceSceneID);
    // Whether the player's stars of the scene's instance type reach the StarNum of its first
    // star box; the taken boxes are not looked at.
    bool canInstanceStarBoxAwardPickup(int nTNInstanceSceneID);

    void clear_all_maps();
    // Frees every record of the map and empties it.
    template <typename M>
    void clear_map(M& map)
    {
        for (auto& entry : map) {
            delete entry.second;
            entry.second = nullptr;
        }
        map.clear();
    }

    // Sections 0 to 24 and the two local tables, in this order.
    std::map<std::string, SC_TNUserHeroCards*> m_mapTNUserHeroCards;
    std::map<std::string, SC_TNUserHeroCards*> m_mapTNFriendHeroCards;
    std::map<std::string, SC_TNUserEquipment*> m_mapTNUserEquipment;
    std::map<std::string, SC_TNUserEquipment*> m_mapTNFriendEquipment;
    std::map<std::string, SC_TNCardTeam*> m_mapUserCardTeam;
    std::map<std::string, SC_TNCardTeam*> m_mapFriendCardTeam;
    std::map<std::string, SC_TNUserExpCards*> m_mapTNUserExpCards;
    std::map<std::string, SC_TNUserSkillCards*> m_mapTNUserSkillCards;
    std::map<std::string, TMP_SC_TNInstanceRecord*> m_mapTMP_TNInstanceRecord;
    std::map<std::string, SC_TNInstanceRecord*> m_mapTNInstanceRecord;
    std::map<std::string, TMP_SC_TNActInstanceRecord*> m_mapTMP_TNActInstanceRecord;
    std::map<std::string, SC_TNActInstanceRecord*> m_mapTNActInstanceRecord;
    std::map<std::string, SC_TNStarAwardPickup*> m_mapTNStarAwardPickup;
    std::map<std::string, SC_TNFriendCard*> m_mapTNFriendCard;
    std::map<std::string, SC_TNUserLoginBonus*> m_mapTNUserLoginBonus;
    std::map<std::string, SC_TNUserOperationRec*> m_mapTNUserOperationRec;
    std::map<std::string, SC_TNDailyRewardRec*> m_mapTNDailyRewardRec;
    std::map<std::string, SC_TNAchievementRec*> m_mapTNAchievementRec;
    std::map<std::string, SC_TNWorshipRec*> m_mapTNWorshipRec;
    std::map<std::string, SC_TNStorage*> m_mapTNStorage;
    std::map<std::string, SC_TNFriends*> m_mapTNFriends;
    std::map<std::string, SC_TNUserSymbol*> m_mapTNUserSymbol;
    std::map<std::string, SC_Monthcard_log*> m_mapMonthcard_log;
    std::map<std::string, SC_TNNewUserTasksRec*> m_mapTNNewUserTasksRec;
    std::map<std::string, SC_TN7DayGiftPickupRec*> m_mapTN7DayGiftPickupRec;
    std::map<std::string, SC_UserPickupGiftRec*> m_mapUserPickupGiftRec;
    std::map<std::string, SC_TNStarBoxAwardPickup*> m_mapTNStarBoxAwardPickup;

    // Per section: read from the database and kept by the next load that is not forced. Only
    // loadTable sets or clears them.
    unsigned char m_arrLoaded[25];
    // See holdsGuideProgress.
    bool m_bGuideProgressUnread = false;
    bool m_bFullSyncNotWritten = false;

private:
    CUserData();

    int saveCardTeam(SC_TNCardTeam* pTeam, int nFlag, bool bUpsertMembers, std::map<std::string, SC_TNCardTeam*>& map);
    // isInstanceScenePassed with or without the local records.
    int isScenePassed(int nTNInstanceSceneID, bool bWithLocal);

    // The section's rows (with a team's member rows) through prepared statements, inside the
    // caller's transaction; false at the first row that failed.
    bool writeSectionPrepared(E_TypeOfUserData eType, bool bReplace);
    // Calls visit(map) with the section's map; false above 24.
    template <typename F>
    bool visitSectionMap(int nSection, F&& visit);
    // The full sync's writes in one transaction; false when any failed (nothing kept). Without
    // bWithProgress the guide's progress table is neither made nor emptied.
    // pChangedTables: the tables to rewrite (null: all); every table is written when one had to
    // be made.
    bool writeFullSync(bool bWithProgress, const bool* pChangedTables = nullptr);
    // Parses into a fresh map and swaps it in only when the whole array read; the previous
    // records go to pPrevious (freed when null). False when the array was unreadable.
    template <typename M>
    bool replaceMap(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& array, int nSection, M& map,
                    M* pPrevious);
};

#endif
