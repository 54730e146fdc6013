// The user store: the full sync against the stand-in server, the offline load, the incremental
// sync, failures that must keep data, and the store's life cycle.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <rapidjson/document.h>
#include <string>
#include <vector>

#include "DataPool/UserInfo/UserInfo.h"
#include "GameServerClient.h"
#include "GameServerEnvironment.h"
#include "UserStoreTestSupport.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"
#include "kvdb_test_shell.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;
using namespace userdatatest;
using namespace userstoretest;
using gameserver::GameServer;
using gameserver::GameServerClient;
using gameserver::LogEntry;
using KelvoHelper::KVJsonEngine;

namespace {

class UserDataStoreTest : public UserStoreTest
{
protected:
    // The login loader's order for the user data: the full sync when the offline load fails.
    int fullSync()
    {
        const ReceivedResponse& r = client.post(store()->getPostData());
        EXPECT_TRUE(r.succeed) << r.error;
        std::string reply = GameServerClient::inflate(r.data);
        return store()->parseJsonData((void*)reply.c_str());
    }
    // Serves the text as the reply of the method (and any fixture files given) from a folder of
    // this test's own.
    void useFixtures(const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& file : files) {
            std::ofstream out(dir.path() + file.first + ".json");
            out << file.second;
        }
        ASSERT_TRUE(GameServer::shared().useFixtureFolder(dir.path()));
    }
    // Asks for the player record and hands the reply's info.UserData to the incremental sync,
    // as the shell's reply hook will.
    int pushedSync()
    {
        const ReceivedResponse& r = client.post(CUserInfo::shared()->getPostData_UserInfo());
        EXPECT_TRUE(r.succeed) << r.error;
        return incrementalSync(GameServerClient::inflate(r.data), true);
    }
    int incrementalSync(const std::string& text, bool bReply = false)
    {
        KVJsonEngine* engine = KVJsonEngine::create(text.c_str());
        EXPECT_TRUE(engine) << text;
        if (!engine) return -1;
        const rapidjson::Value& root = engine->getRootJson();
        if (!bReply) return store()->parseJsonValue_UserData(engine, root);
        const rapidjson::Value& userData =
            KVJsonEngine::getSubDictionary_json(KVJsonEngine::getSubDictionary_json(root, "info"), "UserData");
        EXPECT_TRUE(userData.IsObject()) << text;
        return store()->parseJsonValue_UserData(engine, userData);
    }

    GameServerClient client{h};
};

std::string storageJson(const char* id, int amount)
{
    return std::string("{\"TNStorageID\":\"") + id + "\",\"GoodsType\":1,\"GoodsID\":6001,\"Amount\":" +
           std::to_string(amount) + "}";
}

}  // namespace

TEST_F(UserDataStoreTest, FullSyncFillsEverySectionInOneTransactionAndReloadsOffline)
{
    // The loader's order: an empty database does not load, so the full sync follows.
    EXPECT_FALSE(store()->loadDBData(false));
    trace.clear();
    ASSERT_EQ(1, fullSync());

    std::vector<LogEntry> log = GameServer::shared().log();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("getUserDataInfo", log[0].method);
    EXPECT_EQ("{\"TNUserID\":\"10001\",\"ItemType\":0}", log[0].param);
    EXPECT_EQ(1, log[0].signOk);

    for (int s = 0; s < 25; ++s) EXPECT_GT(sectionSize(s), 0u) << "section " << s;
    EXPECT_EQ(6u, store()->m_mapTNUserHeroCards.size());
    EXPECT_EQ(0, store()->m_mapTNUserHeroCards["101"]->HeroFlag);
    EXPECT_EQ(1, store()->m_mapTNFriendHeroCards["9101"]->HeroFlag);
    EXPECT_EQ(1, store()->m_mapFriendCardTeam["9301"]->CardTeamFlag);
    ASSERT_EQ(5u, store()->m_mapUserCardTeam["301"]->vecCardTeamMember.size());
    EXPECT_EQ("Tide Charm, `worn`", store()->m_mapTNUserEquipment["203"]->EquipName);

    // Every clear and insert between one BEGIN and one COMMIT; the local tables are not cleared.
    ASSERT_EQ(1, countTraced("BEGIN"));
    ASSERT_EQ(1, countTraced("COMMIT"));
    EXPECT_EQ(0, countTraced("ROLLBACK"));
    size_t begin = 0, commit = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i] == "BEGIN;") begin = i;
        if (trace[i] == "COMMIT;") commit = i;
    }
    for (size_t i = 0; i < trace.size(); ++i) {
        bool bWrite = trace[i].rfind("DELETE", 0) == 0 || trace[i].rfind("INSERT", 0) == 0;
        if (bWrite) EXPECT_TRUE(i > begin && i < commit) << trace[i];
    }
    EXPECT_EQ(23, countTraced("DELETE FROM"));
    EXPECT_EQ(0, countTraced("DELETE FROM TBL_TMP_"));

    // Offline: a fresh store reads back every field of every section, members in order.
    const std::map<int, std::string> synced = allSections();
    CUserData::purgeShared();
    trace.clear();
    ASSERT_TRUE(store()->loadDBData(false));
    EXPECT_EQ(synced, allSections());
    // 27 table reads (three tables hold two sections, two sections read a local table too) and
    // one member query per team row.
    EXPECT_EQ(3, countTraced("SELECT * FROM TBL_TNCardTeamMember"));
    EXPECT_EQ(30, countTraced("SELECT * FROM"));

    // Loaded sections are kept: a second load reads no rows.
    trace.clear();
    ASSERT_TRUE(store()->loadDBData(false));
    EXPECT_EQ(0, countTraced("SELECT * FROM"));
    // A forced section reads its server table and its local table again.
    trace.clear();
    ASSERT_TRUE(store()->loadTable(TypeOfUserData_TNInstanceRecord, true));
    EXPECT_EQ(1, countTraced("SELECT * FROM TBL_TNInstanceRecord;"));
    EXPECT_EQ(1, countTraced("SELECT * FROM TBL_TMP_TNInstanceRecord;"));
    EXPECT_EQ(2, countTraced("SELECT * FROM"));
}
