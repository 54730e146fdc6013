#ifndef __DEFINITION_DATA_STRUCTURE_H__
#define __DEFINITION_DATA_STRUCTURE_H__

#include <string>

#include "base_inc/KVDBDefine.h"

// The records of the 42 definition tables, expanded from DefinitionDataSchema.def: one field per
// JSON key in declaration order. Ints start at -1 (SC_HeroDefinition::BulletFlyingTime at 0),
// floats at 0.0, texts empty; a reader overwrites every field.

#define DEFDATA_FIELD_Int(JsonKey) int JsonKey = -1;
#define DEFDATA_FIELD_Int0(JsonKey) int JsonKey = 0;
#define DEFDATA_FIELD_Real(JsonKey) float JsonKey = 0.0f;
#define DEFDATA_FIELD_Text(JsonKey) std::string JsonKey;

#define DEFDATA_TABLE(Num, Name, Record, KeyKind) struct Record {
#define DEFDATA_FIELD(JsonKey, Kind) DEFDATA_FIELD_##Kind(JsonKey)
#define DEFDATA_TABLE_END() };
#include "DataPool/DefinitionData/DefinitionDataSchema.def"

#undef DEFDATA_FIELD_Int
#undef DEFDATA_FIELD_Int0
#undef DEFDATA_FIELD_Real
#undef DEFDATA_FIELD_Text

namespace ns_DefinitionData {

// One definition table: its number and its name, which is the member that holds its records in
// the table's JSON text and, after "TBL_", the name of its local file.
struct SC_DefinitionDataFileDB
{
    KelvoDB::E_TblDefinitionData eTbl;
    const char* szTblName;
};

// The 42 tables in table order.
inline constexpr SC_DefinitionDataFileDB sDefinitionDataFileDB[] = {
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) {KelvoDB::TblDefinitionData_##Name, #Name},
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
};
inline constexpr int c_nDefinitionTableCount = sizeof(sDefinitionDataFileDB) / sizeof(sDefinitionDataFileDB[0]);
static_assert(c_nDefinitionTableCount == 42, "42 definition tables");

#define DEFDATA_TABLE(Num, Name, Record, KeyKind)                                                         \
    static_assert(KelvoDB::TblDefinitionData_##Name == Num && sDefinitionDataFileDB[Num].eTbl == Num, \
                  "table numbering differs for " #Name);
#include "DataPool/DefinitionData/DefinitionDataSchema.def"

}  // namespace ns_DefinitionData

#endif
