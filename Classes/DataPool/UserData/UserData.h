#ifndef __USER_DATA_H__
#define __USER_DATA_H__

#include <map>
#include <string>
#include <rapidjson/fwd.h>

#include "DataPool/UserData/UserDataStructure.h"
#include "base/CCObject.h"

namespace KelvoHelper {
class KVJsonEngine;
}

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
    // The full sync: replaces the sections the reply carries and rewrites the server tables in
    // one transaction (tables 7 and 9 hold unsynchronised local progress and are kept). 1 on
    // success; 0 for a text that does not parse, a code that is not 1 (logged when it is an
    // int), a section that is not an array (earlier sections stay replaced in memory, nothing
    // is written) or a failed write (every table keeps its rows).
    int parseJsonData(void* pReply);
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
    // The incremental sync of a "UserData" object: each section it carries replaces its map and
    // rows; a section that cannot be read or written keeps its records and rows. Always 1.
    int parseJsonValue_UserData(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& userData);
    // Rewrites the section's rows from its map in one transaction (a team section first drops
    // the member rows of its teams); 0 and nothing changed when any write fails.
    int saveAllRecs(E_TypeOfUserData eType);

    // Stores one pickup-gift record, its row first, then the map (a new entry, or the fields
    // copied over the held record of that key); the caller keeps the record passed. False for
    // no record or a failed write, with the map unchanged.
    bool updateRecUserPickupGiftRec(const SC_UserPickupGiftRec* pRec);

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

private:
    CUserData();

    // Calls visit(map) with the section's map; false above 24.
    template <typename F>
    bool visitSectionMap(int nSection, F&& visit);
    // Parses into a fresh map and swaps it in only when the whole array read; the previous
    // records go to pPrevious (freed when null). False when the array was unreadable.
    template <typename M>
    bool replaceMap(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& array, int nSection, M& map,
                    M* pPrevious);
};

#endif
