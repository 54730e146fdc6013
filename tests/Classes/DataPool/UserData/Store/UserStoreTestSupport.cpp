/*
 * Logs a sample player in over a temporary user database and turns tables and stored records into
 * plain text, so that a test can compare whole states with one equality check. The constructor
 * sets up the path, the databases and the account before it drops the old store, and the next
 * store() call works on top of them. tableText reads through SQL while sectionText reads the maps,
 * which keeps disk and memory apart. Statements run by the SQL manager collect in trace, where
 * countTraced counts them.
 */
#include "UserStoreTestSupport.h"

#include "DataPool/UserInfo/UserInfo.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;
using namespace userdatatest;

namespace userstoretest {

const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";

// Counts line ends, not lines: "a|1|\nb|2|\n" gives 2, while "<fail>" and an empty table's text
// both give 0.
int lineCount(const std::string& text)
{
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

UserStoreTest::UserStoreTest()
{
    dir.useAsWritablePath();
    EXPECT_TRUE(kvdbtest::initBasicAsShell());
    EXPECT_TRUE(kvdbtest::initUserAsShell(kUserId, kUserKey));
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(kUserId, kUserKey));
    CUserData::purgeShared();
    CKVSqliteMgr::traceForTest(&trace);
    cocos2d::CCConsoleCapture::clear();
}

UserStoreTest::~UserStoreTest()
{
    // The manager holds a pointer to this object's trace, so it is detached before the purges and
    // before the member is destroyed.
    CKVSqliteMgr::traceForTest(nullptr);
    CUserData::purgeShared();
    CKVSqliteMgr::purgeShared();
    CUserInfo::purgeShared();
    CKVDBConfig::clearUserRelated();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
}

bool UserStoreTest::exec(const std::string& sql)
{
    return CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), NULL, NULL, NULL);
}

std::string UserStoreTest::tableText(E_TblUserData eTbl)
{
    SC_JsonRecord rows;
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, eTbl) + " ORDER BY 1;";
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &rows, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : rows.vecRows) {
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

std::map<int, std::string> UserStoreTest::allTables()
{
    std::map<int, std::string> tables;
    for (int t = 0; t < 25; ++t) tables[t] = tableText((E_TblUserData)t);
    return tables;
}

namespace {

template <typename V>
std::string recordsText(const std::map<std::string, V*>& map)
{
    std::string text;
    for (const auto& entry : map) {
        text += entry.first + " => " + serverElementJson(*entry.second) + "\n";
        // Of the record types only teams have a member list, so the loop must not be compiled for
        // the others.
        if constexpr (std::is_same<V, SC_TNCardTeam>::value) {
            for (const SC_TNCardTeamMember& member : entry.second->vecCardTeamMember)
                text += "  member " + serverElementJson(member) + "\n";
        }
    }
    return text;
}

}  // namespace

std::string UserStoreTest::sectionText(int nSection)
{
    CUserData* s = store();
    // The included list expands to one case per section, each naming its own map, so a section
    // added there is covered here without an edit.
    switch (nSection) {
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) \
    case Num:                                        \
        return recordsText(s->m_map##JsonKey);
#include "DataPool/UserData/UserDataSchema.def"
    }
    return "<no section>";
}

std::map<int, std::string> UserStoreTest::allSections()
{
    std::map<int, std::string> sections;
    for (int s = 0; s < 25; ++s) sections[s] = sectionText(s);
    // 107 and 109 lie outside 0 to 24, so the local maps cannot overwrite a section's text.
    sections[100 + 7] = recordsText(store()->m_mapTMP_TNInstanceRecord);
    sections[100 + 9] = recordsText(store()->m_mapTMP_TNActInstanceRecord);
    return sections;
}

size_t UserStoreTest::sectionSize(int nSection)
{
    CUserData* s = store();
    switch (nSection) {
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) \
    case Num:                                        \
        return s->m_map##JsonKey.size();
#include "DataPool/UserData/UserDataSchema.def"
    }
    return 0;
}

int UserStoreTest::countTraced(const std::string& prefix) const
{
    int n = 0;
    // Comparing from position 0 matches the start of the statement only, and case counts.
    for (const std::string& sql : trace) n += sql.compare(0, prefix.size(), prefix) == 0;
    return n;
}

}  // namespace userstoretest
