#ifndef __DEFINITION_DATA_SCHEMA_H__
#define __DEFINITION_DATA_SCHEMA_H__

#include <map>
#include <string>
#include <type_traits>

#include "DataPool/DefinitionData/DefinitionDataStructure.h"

// Compile-time views of DefinitionDataSchema.def for code that works on any definition record:
// its table, its key type, its field kinds, and a visitor over its fields.

enum E_DefinitionFieldKind : int
{
    DefinitionField_Int,
    DefinitionField_Int0,
    DefinitionField_Real,
    DefinitionField_Text,
};

template <typename R>
struct SC_DefinitionRecordOf;

#define DEFDATA_KEYTYPE_Int int
#define DEFDATA_KEYTYPE_Text std::string
#define DEFDATA_TABLE(Num, Name, Record, KeyKind)                                                 \
    template <>                                                                                 \
    struct SC_DefinitionRecordOf<Record>                                                        \
    {                                                                                           \
        static constexpr KelvoDB::E_TblDefinitionData eTbl = KelvoDB::TblDefinitionData_##Name; \
        using KeyType = DEFDATA_KEYTYPE_##KeyKind;                                              \
        static constexpr E_DefinitionFieldKind eKeyKind = DefinitionField_##KeyKind;            \
        static constexpr E_DefinitionFieldKind arrKinds[] = {
#define DEFDATA_FIELD(JsonKey, Kind) DefinitionField_##Kind,
#define DEFDATA_TABLE_END()                                                                    \
    };                                                                                         \
    static constexpr int nFields = sizeof(arrKinds) / sizeof(arrKinds[0]);                     \
    static_assert(arrKinds[0] == eKeyKind, "the key is the first field, of the key's kind"); \
    };
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
#undef DEFDATA_KEYTYPE_Int
#undef DEFDATA_KEYTYPE_Text

// The table's multimap: the record's first field to the record.
template <typename R>
using DefinitionMultimapOf = std::multimap<typename SC_DefinitionRecordOf<R>::KeyType, R*>;

// Calls visitor(jsonKey, field, kind) for every field in declaration order; the field is an int&,
// float& or std::string& (const for a const record).
#define DEFDATA_TABLE(Num, Name, Record, KeyKind)                                                          \
    template <typename R, typename F>                                                                      \
    inline typename std::enable_if<std::is_same<typename std::remove_const<R>::type, Record>::value>::type \
    visitDefinitionFields(R& record, F&& visitor) {
#define DEFDATA_FIELD(JsonKey, Kind) visitor(#JsonKey, record.JsonKey, DefinitionField_##Kind);
#define DEFDATA_TABLE_END() }
#include "DataPool/DefinitionData/DefinitionDataSchema.def"

// The record's key: a copy of its first field.
template <typename R>
inline typename SC_DefinitionRecordOf<R>::KeyType definitionRecordKey(const R& record)
{
    using K = typename SC_DefinitionRecordOf<R>::KeyType;
    const K* pKey = nullptr;
    visitDefinitionFields(record, [&pKey](const char*, const auto& field, E_DefinitionFieldKind) {
        if constexpr (std::is_same<typename std::decay<decltype(field)>::type, K>::value) {
            if (!pKey) pKey = &field;
        }
    });
    return *pKey;
}

#endif
