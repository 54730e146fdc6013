#ifndef __USER_DATA_SQL_H__
#define __USER_DATA_SQL_H__

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "DataPool/UserData/UserDataTbl.h"
#include "base_inc/KVDBDefine.h"
#include "sqlite/KVSqliteMgr.h"

// The table layer of the user data store on the user-data database (type 11): row writes, tests
// and deletes, table clears, INSERT texts for batches, and table reads into record maps. Static
// operations only. Every operation but getSql_InsertRec first makes sure its table exists.
// Failures answer false (or ""); a table outside 0 to 24 is refused before any SQL.
class CUserDataSql
{
public:
    // The rows of one table read, in SQLite's order; a card-team row carries its member rows'
    // JSON text as "CardTeamMember" right after its key.
    struct SC_Result
    {
        explicit SC_Result(KelvoDB::E_TblUserData eTbl) : tbl(eTbl) {}

        KelvoDB::E_TblUserData tbl;
        std::vector<std::vector<KelvoDB::SC_FieldNV>> rows;
        // The member rows of every team by team key, read beforehand in one query; without
        // them each team row queries its own members.
        std::map<std::string, KelvoDB::SC_JsonRecord>* pMembersByTeam = nullptr;

        // The rows as a compact JSON array of all-text objects; "" for no row. False only when
        // no JSON engine could be made.
        bool getJsonRecord(std::string& text);
    };

    // The record must be of the table's type. A record whose key is empty is refused (table 9
    // writes its empty key), as is one with no value list.
    static bool insertRec(KelvoDB::E_TblUserData eTbl, const void* pRecord);
    // Every non-key column set from the record's value list; a key without a row changes
    // nothing and answers true.
    static bool updateRec(KelvoDB::E_TblUserData eTbl, const void* pRecord);
    static bool recExist(KelvoDB::E_TblUserData eTbl, const void* pRecord);
    // Update when the key has a row, insert otherwise.
    static bool saveRec(KelvoDB::E_TblUserData eTbl, const void* pRecord);
    // Conditions joined with AND; none deletes every row.
    static bool deleteRec(KelvoDB::E_TblUserData eTbl, std::vector<KelvoDB::SC_Condition>& conditions);
    // strWhere: "" (every row) or a clause starting with "WHERE", from the store's constants.
    static bool clearTable(KelvoDB::E_TblUserData eTbl, std::string strWhere);
    static bool createTblIfNotExist(KelvoDB::E_TblUserData eTbl);
    // The record's INSERT text for a batch; no table check, nothing run. "" on failure.
    static std::string getSql_InsertRec(KelvoDB::E_TblUserData eTbl, const void* pRecord);
    // The record's row through the table's prepared INSERT, kept for the next row; with
    // bReplace an INSERT OR REPLACE, which leaves a row already under the key as saveRec would.
    // No table check: batch writers make their tables before the transaction.
    static bool writeRecPrepared(KelvoDB::E_TblUserData eTbl, const void* pRecord, bool bReplace);

    // Reads the table (the rows matching every condition, or all rows for null) into the map,
    // one new record per row under its key, each column read as the rows-as-JSON text of
    // SC_Result would give it to CUserDataTbl::parseJson_fromTable. Fails on a key already in
    // the map, leaving the records filed before for the caller to clear. Reading table 3 makes
    // table 2 exist first and gives each team its member rows; table 2 has no loader.
    template <typename K, typename P>
    static bool loadTable(KelvoDB::E_TblUserData eTbl, std::map<K, P>& mapRecords,
                          std::vector<KelvoDB::SC_Condition>* pConditions);

    // SQLite's row callback for table reads; the context is an SC_Result. 1 stops the query.
    static int callback_JsonTbl(void* pContext, int nCount, char** values, char** names);

private:
    // Takes the record (of the map's type) and files it under its key; false, freeing it, when
    // the key is taken.
    typedef bool (*PFN_FileRecord)(void* pMap, void* pRecord);

    template <typename K, typename V>
    static bool fileRecord(void* pMap, void* pRecord)
    {
        std::unique_ptr<V> record(static_cast<V*>(pRecord));
        std::map<K, V*>& mapRecords = *static_cast<std::map<K, V*>*>(pMap);
        // One search of the map: a taken key leaves the map as it was.
        if (!mapRecords.emplace(K(userRecordKey(*record)), record.get()).second) return false;
        record.release();
        return true;
    }

    // The rows straight from a kept statement into records of the table's type.
    static bool readTableRecords(KelvoDB::E_TblUserData eTbl, std::vector<KelvoDB::SC_Condition>* pConditions,
                                 void* pMap, PFN_FileRecord pfnFile);
};

template <typename K, typename P>
bool CUserDataSql::loadTable(KelvoDB::E_TblUserData eTbl, std::map<K, P>& mapRecords,
                             std::vector<KelvoDB::SC_Condition>* pConditions)
{
    static_assert(std::is_pointer<P>::value, "maps hold record pointers");
    using V = typename std::remove_pointer<P>::type;
    static_assert(SC_UserRecordOf<V>::eRoad != UserRecordRoad_Member, "member rows are read inside their owner");
    if (eTbl != SC_UserRecordOf<V>::eTbl) return false;
    return readTableRecords(eTbl, pConditions, &mapRecords, &fileRecord<K, V>);
}

#endif
