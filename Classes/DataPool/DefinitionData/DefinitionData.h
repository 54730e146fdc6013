#ifndef __DEFINITION_DATA_H__
#define __DEFINITION_DATA_H__

#include <map>
#include <string>
#include <rapidjson/fwd.h>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"
#include "base_inc/KVDBDefine.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"

// The definition data store: the 42 design tables the server publishes, each a multimap from
// the record's first field to the record. The store owns every record. Records under equal keys
// keep the order of their table's JSON array.
//
// The login loader drives it: loadLocalJsonData, then the update request when that succeeded or
// the full download when it did not, then the matching reply handler for a reply of code 1.
// Each table also lives in a local data file "TBL_<Name>" of the user's definition folder,
// holding the table's compact text. Nothing is rolled back: a failed reply leaves the tables
// before the failure replaced, which the next login repairs, since the version is stored only
// once every table of a reply is in place.
class CDefinitionData : public cocos2d::CCObject
{
public:
    static CDefinitionData* shared();
    // Deletes every record; nothing happens without a store.
    static void purgeShared();
    static CDefinitionData* s_CDefinitionData;

    CDefinitionData();
    ~CDefinitionData() override;
    CDefinitionData(const CDefinitionData&) = delete;
    CDefinitionData& operator=(const CDefinitionData&) = delete;

    // Deletes every record of every table and empties all 42 multimaps.
    void clear_all_multimaps();

    // Deletes every record of one table and empties its multimap.
    template <class M>
    void clear_multimap(M& mm)
    {
        for (auto& entry : mm) {
            delete entry.second;
            entry.second = nullptr;
        }
        mm.clear();
    }

    // The signed body of "getDefinitionTableUpdateInfo" with {"Version": cache key 14, or 0}.
    std::string getPostData_UpdateInfo();
    // The update reply (a char* text): the stale flags empty the instance-data folder, every
    // table named in "DefinitionData" is replaced and saved, then the version is stored. False
    // for a failed envelope or a table that is no array or cannot be read or written.
    bool parseJsonData_UpdateInfo(void* pReply);
    // The signed body of "getDefinitionDataInfo", whose parameter is empty.
    std::string getPostData();
    // The full download (a char* text): all 42 tables replaced and saved in table order; false
    // at the first one missing, no array, unreadable or unwritten. The version is not touched.
    bool parseJsonData(void* pReply);
    // Every table from its local file, in table order; false at the first file that is missing,
    // does not decode or does not read (later tables keep what they held).
    bool loadLocalJsonData();
    // The reader of one table; false, touching nothing, above table 41 or for a null or empty text.
    bool parseJson_DefinitionDataByType(KelvoDB::E_TblDefinitionData eTbl, const char* szJson);

    // One reader per table, taking the table's whole text {"<Name>":[{...},...]}. A null or empty
    // text answers false and keeps the table; otherwise the table is emptied first, then filled
    // from the array. False, with the table left empty, when the text is not JSON or the member is
    // missing or no array; true for an empty array. Elements never fail: a member that is missing
    // or of another type reads 0, 0.0 or "", and an element that is not an object reads as one
    // with no members.
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) bool parseJson_##Name(const char* szJson);
#include "DataPool/DefinitionData/DefinitionDataSchema.def"

    // The tables, in table order; m_mmDepositDefinition alone is keyed by text. Windows walk some
    // of them directly; pointers into them stay valid until the table is read again or the store
    // goes.
#define DEFDATA_KEYTYPE_Int int
#define DEFDATA_KEYTYPE_Text std::string
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) std::multimap<DEFDATA_KEYTYPE_##KeyKind, Record*> m_mm##Name;
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
#undef DEFDATA_KEYTYPE_Int
#undef DEFDATA_KEYTYPE_Text

private:
    // Replies sent for the tables are not delivered once the store is purged.
    CLiveToken m_liveToken;

    // Replaces one table from its record array (moved out of the reply) and writes its file.
    bool applyTable(KelvoDB::E_TblDefinitionData eTbl, rapidjson::Value& rows);

    // The reading rule every reader follows.
    template <typename K, typename R>
    bool parseJson_Table(const char* szJson, KelvoDB::E_TblDefinitionData eTbl, std::multimap<K, R*>& mm);
};

#endif
