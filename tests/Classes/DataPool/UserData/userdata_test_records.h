#ifndef __USERDATA_TEST_RECORDS_H__
#define __USERDATA_TEST_RECORDS_H__

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <type_traits>

#include "DataPool/UserData/UserDataSchema.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"

namespace userdatatest {

template <typename V>
struct RecordTag
{
    using type = V;
};

// Calls visit(RecordTag<V>{}) for every user record type, in table order.
template <typename F>
void forEachUserRecord(F&& visit)
{
#define USERDATA_TABLE(Num, Name, Record, Road) visit(RecordTag<Record>{});
#include "DataPool/UserData/UserDataSchema.def"
}

// The first section whose records are of type V, or -1 (local and member records).
template <typename V>
int firstSectionOf()
{
    int nSection = -1;
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) \
    if (nSection < 0 && std::is_same<V, Record>::value) nSection = Num;
#include "DataPool/UserData/UserDataSchema.def"
    return nSection;
}

// Gives every field of the record a value no other field has: ints negative (counts positive),
// floats with two decimals, texts with blanks, a single quote, a comma and a backtick.
template <typename V>
void fillDistinct(V& record, int nSeed)
{
    int nIndex = 0;
    visitUserColumns(record, [&](const char*, auto& field, E_UserColumnKind eKind) {
        using T = typename std::decay<decltype(field)>::type;
        ++nIndex;
        if constexpr (std::is_same<T, int>::value) {
            // A count is never below 0; every other number is, to tell it from a default.
            field = (eKind == UserColumn_Count ? 1 : -1) * (nSeed * 100 + nIndex);
        } else if constexpr (std::is_same<T, float>::value) {
            field = (float)(nSeed * 100 + nIndex) + 0.75f;
        } else {
            field = "v" + std::to_string(nSeed) + "." + std::to_string(nIndex) + " it's a, `b` c";
        }
    });
}

// Names and values of the fields that differ, "" when the records are equal (card-team
// members included).
template <typename V>
std::string diffRecords(const V& expected, const V& actual)
{
    std::map<std::string, std::string> values;
    std::string diff;
    auto text = [](const auto& field) -> std::string {
        using T = typename std::decay<decltype(field)>::type;
        if constexpr (std::is_same<T, std::string>::value) {
            return "\"" + field + "\"";
        } else {
            return std::to_string(field);
        }
    };
    visitUserColumns(expected, [&](const char* szName, const auto& field, E_UserColumnKind) {
        values[szName] = text(field);
    });
    visitUserColumns(actual, [&](const char* szName, const auto& field, E_UserColumnKind) {
        if (values[szName] != text(field)) diff += std::string(szName) + ": " + values[szName] + " != " + text(field) + "; ";
    });
    if constexpr (std::is_same<V, SC_TNCardTeam>::value) {
        if (expected.vecCardTeamMember.size() != actual.vecCardTeamMember.size()) {
            diff += "member count differs; ";
        } else {
            for (size_t i = 0; i < expected.vecCardTeamMember.size(); ++i) {
                std::string member = diffRecords(expected.vecCardTeamMember[i], actual.vecCardTeamMember[i]);
                if (!member.empty()) diff += "member " + std::to_string(i) + ": " + member;
            }
        }
    }
    return diff;
}

inline std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if ((unsigned char)c < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\u%04x", (unsigned char)c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The record as the server sends it: one typed member per column.
template <typename V>
std::string serverElementJson(const V& record)
{
    std::string json;
    visitUserColumns(record, [&](const char* szName, const auto& field, E_UserColumnKind) {
        using T = typename std::decay<decltype(field)>::type;
        json += (json.empty() ? "{" : ",") + jsonString(szName) + ":";
        if constexpr (std::is_same<T, std::string>::value) {
            json += jsonString(field);
        } else if constexpr (std::is_same<T, float>::value) {
            char number[64];
            snprintf(number, sizeof(number), "%0.2f", field);
            json += number;
        } else {
            json += std::to_string(field);
        }
    });
    return json + "}";
}

// Frees every record of a map, as the store does when it clears a section.
template <typename V>
void clearRecords(std::map<std::string, V*>& records)
{
    for (auto& entry : records) delete entry.second;
    records.clear();
}

// A map that frees its records when the test ends, whatever the test did to it.
template <typename V>
struct OwnedMap
{
    std::map<std::string, V*> records;
    ~OwnedMap() { clearRecords(records); }
    std::string keys() const
    {
        std::string text;
        bool bFirst = true;
        for (const auto& entry : records) {
            text += (bFirst ? "" : ",") + entry.first;
            bFirst = false;
        }
        return text;
    }
};

// Parsing tests put engines into the autorelease pool; each case drains it when it ends.
class UserDataTest : public ::testing::Test
{
protected:
    UserDataTest() { cocos2d::CCConsoleCapture::clear(); }
    ~UserDataTest() override { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }

    static int logCount(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
            if (line.find(text) != std::string::npos) ++count;
        }
        return count;
    }
};

}  // namespace userdatatest

#endif
