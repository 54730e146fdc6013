#ifndef __USER_DATA_TBL_H__
#define __USER_DATA_TBL_H__

#include <map>
#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "base_inc/KVDBDefine.h"
#include "DataPool/UserData/UserDataSchema.h"
#include "sqlite/KVSqliteModel.h"

namespace KelvoHelper {
class KVJsonEngine;
}

namespace ns_UserDataTbl {
// One column descriptor array per user table, ArrSC_FieldNTConfig_<table less "TBL_">.
#define USERDATA_TABLE(Num, Name, Record, Road) extern const KelvoDB::SC_FieldNTConfig ArrSC_FieldNTConfig_##Name[];
#include "DataPool/UserData/UserDataSchema.def"

// Key column per KelvoDB::E_TblUserData, section key in a server reply per E_TypeOfUserData.
extern const char* const Arr_KeyInDB[25];
extern const char* const Arr_KeyInJson[25];
}  // namespace ns_UserDataTbl

// The schema lookups, record readers, SQL value lists and the two record loaders of the user
// data store. Static operations only.
class CUserDataTbl
{
public:
    // "" above 24.
    static const char* getKeyInDB(KelvoDB::E_TblUserData eTbl);
    // Null above 24.
    static const char* getKeyInJson(E_TypeOfUserData eType);
    // Built on first use and kept for the process; null above 24. Never free it.
    static std::vector<KelvoDB::SC_FieldNT>* getVecSCFieldNT(KelvoDB::E_TblUserData eTbl);

    // Fills every column from the member of the same name, leniently; false, touching nothing,
    // for a null engine or record, a value that is not an object, or a count (a Count column)
    // outside 0 to ns_UserInfo::c_nMaxCount, with one line naming it. Own/friend flags are read
    // only when present, a hero card's "Used" is 1 when absent, and a card team appends its
    // members from "CardTeamMember" (an array, or the text of one).
#define USERDATA_READER_Server(Record) \
    static bool parseJsonValue(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& value, Record* pRecord);
#define USERDATA_READER_Local(Record) USERDATA_READER_Server(Record)
#define USERDATA_READER_Member(Record)
#define USERDATA_TABLE(Num, Name, Record, Road) USERDATA_READER_##Road(Record)
#include "DataPool/UserData/UserDataSchema.def"
#undef USERDATA_READER_Server
#undef USERDATA_READER_Local
#undef USERDATA_READER_Member

    // The record as SQL literals in column order, joined by ","; "" above 24, for a null
    // record or an empty key (table 9 writes an empty key). The record must be of the table's
    // type. Texts are quoted with inner quotes doubled, so commas and quotes stay inside.
    static std::string getValuesSql(KelvoDB::E_TblUserData eTbl, const void* pRecord);
    // The same literals one per column, for builders that pair them with columns; false and
    // an empty list where the joined form is "".
    static bool getValuesSql(KelvoDB::E_TblUserData eTbl, const void* pRecord, std::vector<std::string>& literals);

    // Table rows (a JSON array text of objects) into records filed under their keys. False for
    // a null or empty text, a table above 24, a text that is not an array, an element the
    // reader refuses, table 2 with any row, or a key already in the map; records filed before
    // a failure stay for the caller to clear. Flags stay as the rows say, and counts are read
    // as written (the device's own rows, as the SQL loader reads them).
    template <typename K, typename V>
    static bool parseJson_fromTable(const char* szJson, KelvoDB::E_TblUserData eTbl, std::map<K, V*>& mapRecords);

    // One server section array into records, with the own/friend flag of the section forced on
    // the record types that carry one. Failures as above; the engine is only read.
    template <typename K, typename V>
    static bool parseJson_fromInterface(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& array,
                                        E_TypeOfUserData eType, std::map<K, V*>& mapRecords);

private:
    // A typed record map seen by the shared element loop.
    struct SC_RecordMapRef
    {
        KelvoDB::E_TblUserData eRecordTbl;  // picks the record type
        void* pMap;
        bool (*pfnInsert)(void* pMap, const std::string& key, void* pRecord);  // false: key taken
    };

    template <typename K, typename V>
    static bool insertRecord(void* pMap, const std::string& key, void* pRecord)
    {
        std::map<K, V*>& mapRecords = *static_cast<std::map<K, V*>*>(pMap);
        if (mapRecords.find(key) != mapRecords.end()) return false;
        mapRecords.insert(std::make_pair(K(key), static_cast<V*>(pRecord)));
        return true;
    }

    template <typename K, typename V>
    static SC_RecordMapRef recordMapRef(std::map<K, V*>& mapRecords)
    {
        return SC_RecordMapRef{SC_UserRecordOf<V>::eTbl, &mapRecords, &insertRecord<K, V>};
    }

    static bool loadFromTable(const char* szJson, KelvoDB::E_TblUserData eTbl, const SC_RecordMapRef& target);
    static bool loadFromInterface(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& array,
                                  E_TypeOfUserData eType, const SC_RecordMapRef& target);
    static bool loadElements(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& array, int nTblGiven,
                             int nSection, const SC_RecordMapRef& target);
};

template <typename K, typename V>
bool CUserDataTbl::parseJson_fromTable(const char* szJson, KelvoDB::E_TblUserData eTbl, std::map<K, V*>& mapRecords)
{
    static_assert(SC_UserRecordOf<V>::eRoad != UserRecordRoad_Member, "member rows are read inside their owner");
    return loadFromTable(szJson, eTbl, recordMapRef(mapRecords));
}

template <typename K, typename V>
bool CUserDataTbl::parseJson_fromInterface(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& array,
                                           E_TypeOfUserData eType, std::map<K, V*>& mapRecords)
{
    static_assert(SC_UserRecordOf<V>::eRoad == UserRecordRoad_Server, "only server records come in sections");
    return loadFromInterface(pEngine, array, eType, recordMapRef(mapRecords));
}

#endif
