#ifndef __DEFINITIONDATA_TEST_RECORDS_H__
#define __DEFINITIONDATA_TEST_RECORDS_H__

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/DefinitionData/DefinitionDataSchema.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"

namespace defdatatest {

template <typename R>
struct RecordTag
{
    using type = R;
};

// The reader and multimap of a record's table, reached without member pointers (GCC 12's
// sanitizer build miscompiles calls through them on a member's pointer).
template <typename R>
struct TableOf;
#define DEFDATA_TABLE(Num, Name, Record, KeyKind)                                                            \
    template <>                                                                                              \
    struct TableOf<Record>                                                                                   \
    {                                                                                                        \
        static constexpr const char* szName = #Name;                                                         \
        static bool read(CDefinitionData& store, const char* szJson) { return store.parseJson_##Name(szJson); } \
        static DefinitionMultimapOf<Record>& records(CDefinitionData& store) { return store.m_mm##Name; }   \
    };
#include "DataPool/DefinitionData/DefinitionDataSchema.def"

// Calls visit(RecordTag<R>{}) for every table, in table order.
template <typename F>
void forEachDefinitionTable(F&& visit)
{
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) visit(RecordTag<Record>{});
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
}

// Gives every field a value no other field of any table has: ints from the seed, floats with a
// fraction a float cannot hold exactly, texts with a quote, a backslash and UTF-8.
template <typename R>
void fillDistinct(R& record, int nSeed)
{
    int nIndex = 0;
    visitDefinitionFields(record, [&](const char*, auto& field, E_DefinitionFieldKind) {
        using T = typename std::decay<decltype(field)>::type;
        ++nIndex;
        if constexpr (std::is_same<T, int>::value) {
            field = nSeed * 1000 + nIndex;
        } else if constexpr (std::is_same<T, float>::value) {
            field = (float)(nSeed * 1000 + nIndex) + 0.1f;
        } else {
            field = "v" + std::to_string(nSeed) + "." + std::to_string(nIndex) + " \"q\" \\ \xc3\xa9";
        }
    });
}

template <typename T>
std::string fieldText(const T& field)
{
    if constexpr (std::is_same<T, std::string>::value) {
        return "\"" + field + "\"";
    } else if constexpr (std::is_same<T, float>::value) {
        char text[32];
        snprintf(text, sizeof(text), "%.9g", field);
        return text;
    } else {
        return std::to_string(field);
    }
}

// Names and values of the fields that differ, "" when the records are equal; floats compare
// as floats.
template <typename R>
std::string diffRecords(const R& expected, const R& actual)
{
    std::map<std::string, std::string> values;
    std::string diff;
    visitDefinitionFields(expected, [&](const char* szKey, const auto& field, E_DefinitionFieldKind) {
        values[szKey] = fieldText(field);
    });
    visitDefinitionFields(actual, [&](const char* szKey, const auto& field, E_DefinitionFieldKind) {
        if (values[szKey] != fieldText(field)) diff += std::string(szKey) + ": " + values[szKey] + " != " + fieldText(field) + "; ";
    });
    return diff;
}

// Fields that are not 0, 0.0 or "": what a record read from an empty element must hold.
template <typename R>
std::string nonZeroFields(const R& record)
{
    std::string fields;
    visitDefinitionFields(record, [&](const char* szKey, const auto& field, E_DefinitionFieldKind) {
        using T = typename std::decay<decltype(field)>::type;
        if (!(field == T())) fields += std::string(szKey) + " ";
    });
    return fields;
}

// The record as the server sends it: one typed member per field.
template <typename R>
std::string elementJson(const R& record)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    visitDefinitionFields(record, [&](const char* szKey, const auto& field, E_DefinitionFieldKind) {
        using T = typename std::decay<decltype(field)>::type;
        writer.Key(szKey);
        if constexpr (std::is_same<T, std::string>::value) {
            writer.String(field.c_str(), (rapidjson::SizeType)field.size());
        } else if constexpr (std::is_same<T, float>::value) {
            const std::string number = fieldText(field);
            writer.RawValue(number.c_str(), number.size(), rapidjson::kNumberType);
        } else {
            writer.Int(field);
        }
    });
    writer.EndObject();
    return buffer.GetString();
}

// The table's text around the given array elements.
inline std::string tableJson(const char* szName, const std::string& elements)
{
    return std::string("{\"") + szName + "\":[" + elements + "]}";
}

// A multimap's entries as "key:second field" in iteration order, joined by commas.
template <typename K, typename R>
std::string entries(const std::multimap<K, R*>& mm)
{
    std::string text;
    for (const auto& entry : mm) {
        int nField = 0;
        std::string second;
        visitDefinitionFields(*entry.second, [&](const char*, const auto& field, E_DefinitionFieldKind) {
            if (++nField == 2) second = fieldText(field);
        });
        std::string key = fieldText(entry.first);
        if constexpr (std::is_same<K, std::string>::value) key = entry.first;
        text += (text.empty() ? "" : ",") + key + ":" + second;
    }
    return text;
}

// Each case gets a store of its own; parsing puts engines into the autorelease pool, which the
// case drains when it ends.
class DefinitionDataTest : public ::testing::Test
{
protected:
    DefinitionDataTest() : m_pStore(new CDefinitionData()) { cocos2d::CCConsoleCapture::clear(); }
    ~DefinitionDataTest() override
    {
        m_pStore->release();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }

    static int logCount(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
            if (line.find(text) != std::string::npos) ++count;
        }
        return count;
    }

    CDefinitionData* m_pStore;
};

}  // namespace defdatatest

#endif
