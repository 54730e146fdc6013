#ifndef __USER_DATA_SCHEMA_H__
#define __USER_DATA_SCHEMA_H__

#include <string>
#include <type_traits>

#include "base_inc/KVDBDefine.h"
#include "DataPool/UserData/UserDataStructure.h"

// Compile-time views of UserDataSchema.def for code that works on any user record: the table
// of a record type, its key and own/friend flag fields, and a visitor over its columns.

// The user tables, one per KelvoDB::E_TblUserData value.
constexpr int kUserTblCount = 25;

enum E_UserColumnKind : int
{
    UserColumn_Key,
    UserColumn_KeyAny,
    UserColumn_Int,
    UserColumn_Count,
    UserColumn_Text,
    UserColumn_Real,
    UserColumn_IntText,
    UserColumn_Flag,
    UserColumn_IntAbsent1,
};

// Server: rows of server sections. Local: rows only the client writes. Member: rows carried
// inside another record, read by that record's reader.
enum E_UserRecordRoad : int
{
    UserRecordRoad_Server,
    UserRecordRoad_Local,
    UserRecordRoad_Member,
};

template <typename V>
struct SC_UserRecordOf;

#define USERDATA_TABLE(Num, Name, Record, Road)                                              \
    template <>                                                                                \
    struct SC_UserRecordOf<Record>                                                             \
    {                                                                                          \
        static_assert(KelvoDB::TblUserData_##Name == Num, "table numbering differs");        \
        static constexpr KelvoDB::E_TblUserData eTbl = KelvoDB::TblUserData_##Name;            \
        static constexpr E_UserRecordRoad eRoad = UserRecordRoad_##Road;                       \
        static constexpr int nColumns = 0
#define USERDATA_COLUMN(Column, Kind) +1
#define USERDATA_TABLE_END() ; };
#include "DataPool/UserData/UserDataSchema.def"

// Calls visitor(name, field, kind) for every column in column order; the field is an int&,
// float& or std::string& (const for a const record).
#define USERDATA_TABLE(Num, Name, Record, Road)                                              \
    template <typename R, typename F>                                                          \
    inline typename std::enable_if<std::is_same<typename std::remove_const<R>::type, Record>::value>::type \
    visitUserColumns(R& record, F&& visitor) {
#define USERDATA_COLUMN(Column, Kind) visitor(#Column, record.Column, UserColumn_##Kind);
#define USERDATA_TABLE_END() }
#include "DataPool/UserData/UserDataSchema.def"

// The record's key: its first field, a text.
template <typename V>
inline const std::string& userRecordKey(const V& record)
{
    const std::string* pKey = nullptr;
    visitUserColumns(record, [&pKey](const char*, const auto& field, E_UserColumnKind eKind) {
        if constexpr (std::is_same<typename std::decay<decltype(field)>::type, std::string>::value) {
            if (!pKey && (eKind == UserColumn_Key || eKind == UserColumn_KeyAny)) pKey = &field;
        }
    });
    return *pKey;
}

// The own/friend flag field, or null for record types without one.
template <typename V>
inline int* userRecordOwnFriendFlag(V& record)
{
    int* pFlag = nullptr;
    visitUserColumns(record, [&pFlag](const char*, auto& field, E_UserColumnKind eKind) {
        if constexpr (std::is_same<typename std::decay<decltype(field)>::type, int>::value) {
            if (eKind == UserColumn_Flag) pFlag = &field;
        }
    });
    return pFlag;
}

#endif
