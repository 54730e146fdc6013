#ifndef __USER_STORE_TEST_SUPPORT_H__
#define __USER_STORE_TEST_SUPPORT_H__

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "userdata_test_records.h"

namespace userstoretest {

// The sample player of the stand-in server's users.json.
extern const char* const kUserId;
extern const char* const kUserKey;

// A logged-in sample player over an empty user database in a temporary writable folder, a
// fresh store, and the statement trace.
class UserStoreTest : public ::testing::Test
{
protected:
    UserStoreTest();
    ~UserStoreTest() override;

    static CUserData* store() { return CUserData::shared(); }
    // Runs a statement on the user database.
    static bool exec(const std::string& sql);
    // Every row of the table in key order, one line per row, cells joined by "|"; "<fail>" when
    // the table cannot be read.
    static std::string tableText(KelvoDB::E_TblUserData eTbl);
    // tableText of all 25 tables, by table number.
    static std::map<int, std::string> allTables();
    // Every field of every record of a section (and for sections 8 and 9 their local maps),
    // one line per record in key order, team members after their team.
    static std::string sectionText(int nSection);
    static std::map<int, std::string> allSections();
    static size_t sectionSize(int nSection);
    // The statements traced since the last clear that start with the prefix.
    int countTraced(const std::string& prefix) const;

    cocos2d::testkit::Harness h;
    cocos2d::testkit::TempDir dir;
    std::vector<std::string> trace;
};

// Sets the record's key, its first key column.
template <typename V>
void setKey(V& record, const std::string& key)
{
    const_cast<std::string&>(userRecordKey(record)) = key;
}

// The records' keys in order, joined by ",".
template <typename V>
std::string keysOf(const std::vector<V*>& records)
{
    std::string text;
    for (const V* pRecord : records) text += (text.empty() ? "" : ",") + userRecordKey(*pRecord);
    return text;
}

int lineCount(const std::string& text);

}  // namespace userstoretest

#endif
