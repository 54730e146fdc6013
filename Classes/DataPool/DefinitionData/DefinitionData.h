#ifndef __DEFINITION_DATA_H__
#define __DEFINITION_DATA_H__

#include <map>
#include <string>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"
#include "base_inc/KVDBDefine.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"

// The definition data store: the 42 design tables the server publishes, each a multimap from
// the record's first field to the record. The store owns every record. Records under equal keys
// keep the order of their table's JSON array.
class CDefinitionData : public cocos2d::CCObject
{
public:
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
    // The reading rule every reader follows.
    template <typename K, typename R>
    bool parseJson_Table(const char* szJson, KelvoDB::E_TblDefinitionData eTbl, std::multimap<K, R*>& mm);
};

#endif
