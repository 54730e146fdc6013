#ifndef __USER_DATA_STRUCTURE_H__
#define __USER_DATA_STRUCTURE_H__

#include <string>
#include <vector>

// The records of the user data store, one per user table, expanded from UserDataSchema.def:
// one field per column in column order, named as the column. Texts start empty, ints at -1,
// floats at 0.0; the readers overwrite every field they read.

#define USERDATA_FIELD_Key(Column) std::string Column;
#define USERDATA_FIELD_KeyAny(Column) std::string Column;
#define USERDATA_FIELD_Int(Column) int Column = -1;
#define USERDATA_FIELD_Count(Column) int Column = -1;
#define USERDATA_FIELD_Text(Column) std::string Column;
#define USERDATA_FIELD_Real(Column) float Column = 0.0f;
#define USERDATA_FIELD_IntText(Column) std::string Column;
#define USERDATA_FIELD_Flag(Column) int Column = -1;
#define USERDATA_FIELD_IntAbsent1(Column) int Column = -1;

#define USERDATA_TABLE(Num, Name, Record, Road) struct Record {
#define USERDATA_COLUMN(Column, Kind) USERDATA_FIELD_##Kind(Column)
#define USERDATA_NESTED(Field, Record) std::vector<Record> Field;
#define USERDATA_TABLE_END() };
#include "DataPool/UserData/UserDataSchema.def"

#undef USERDATA_FIELD_Key
#undef USERDATA_FIELD_KeyAny
#undef USERDATA_FIELD_Int
#undef USERDATA_FIELD_Count
#undef USERDATA_FIELD_Text
#undef USERDATA_FIELD_Real
#undef USERDATA_FIELD_IntText
#undef USERDATA_FIELD_Flag
#undef USERDATA_FIELD_IntAbsent1

// The sections of the user data as the server sends them and the store keeps them; several
// sections can share a table (own records and friends' copies), so this numbering is not
// KelvoDB::E_TblUserData's.
enum E_TypeOfUserData : int
{
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) TypeOfUserData_##JsonKey = Num,
#include "DataPool/UserData/UserDataSchema.def"
};

#endif
