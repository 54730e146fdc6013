// Registration of the storage layout in its two steps, checked on disk.

#include <map>
#include <string>

#include "local_stores_test.h"
#include "base_inc/KVDBConfig.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/Settings/Settings.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserInfo/UserInfo.h"

using namespace KelvoDB;
using namespace localstores;

namespace {

// Fills just the fields these tests need; the fixed login time keeps the records the same on each
// run.
SC_RecAccount account(const std::string& id, const std::string& key)
{
    SC_RecAccount rec;
    rec.m_strTNUserID = id;
    rec.m_strUserNetKey = key;
    rec.m_strLoginTime = "2014-06-01 12:00:00";
    return rec;
}

class DataManagerTest : public LocalStoreTest
{
};

}  // namespace

// The fixture has already registered both parts in this process, so the reversed order can only be
// tried in another one.
TEST_F(DataManagerTest, UserStepBeforeBasicStepRegistersBoth)
{
    // A fresh process, where neither part is registered yet.
    int status = -1;
    std::string output = runSecondProcess({"register-user-first", "12", "KEY12"}, &status);
    ASSERT_EQ(0, status) << output;
    EXPECT_EQ("user_step=1 basic=1 user=1\n", output);
    // This test stores nothing itself, so the 2 and the 5 in the files were written by the second
    // process, on the paths it registered.
    EXPECT_EQ("2", xmlEntry(root() + "DIR_Settings/TBL_Settings", "Music"));
    EXPECT_EQ("5", xmlEntry(userFolder("12") + "DIR_CacheData/TBL_CacheData", "DefinitionData_Version"));
}

// The registration belongs to CKVDBConfig and not to the player record, so replacing the record
// alone does not move the stores.
TEST_F(DataManagerTest, SecondUserStepWithoutLogoutKeepsTheFirstUser)
{
    // The player record of another user, but no logout in between.
    CUserInfo::purgeShared();
    // The step reports success although user 7 stays registered; true means that a user part is in
    // place, not that it is this user's.
    ASSERT_TRUE(login("8", "KEY8"));
    EXPECT_EQ(userFolder("7"), CKVDBConfig::getUserPath());
    EXPECT_EQ("K3Y", CKVDBConfig::getEncryptionKey());
    ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 3));
    EXPECT_EQ("3", xmlEntry(userFolder("7") + "DIR_CacheData/TBL_CacheData", "DefinitionData_Version"));
    // Later writes still go to user 7's folder, and none is created for user 8.
    EXPECT_FALSE(exists(userFolder("8")));
}

TEST_F(DataManagerTest, AnotherUserAfterLogoutGetsHisOwnFolderAndSharesTheDeviceStores)
{
    ASSERT_TRUE(CSettings::shared()->setCached(eSettingsKey_Music, 2));
    ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 1));
    ASSERT_TRUE(CLocalAccount::shared()->saveRecAccount(account("7", "K3Y")));

    logout();
    // The basic step is not repeated: logout clears only the user part of the configuration, so
    // the device paths are still registered.
    ASSERT_TRUE(login("8", "KEY8"));
    EXPECT_EQ(userFolder("8"), CKVDBConfig::getUserPath());
    EXPECT_EQ("KEY8", CKVDBConfig::getEncryptionKey());
    // The new user's cache starts empty; the device's settings are still there.
    CCacheData::shared()->loadCacheData();
    // The purge in logout emptied the singletons, so what is read from here on comes from the
    // files after an explicit load.
    int value = -1;
    EXPECT_FALSE(CCacheData::shared()->getCached(eCacheKey_DefinitionData_Version, &value));
    CSettings::shared()->loadSettings();
    ASSERT_TRUE(CSettings::shared()->getCached(eSettingsKey_Music, &value));
    EXPECT_EQ(2, value);
    ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 2));
    ASSERT_TRUE(CLocalAccount::shared()->saveRecAccount(account("8", "KEY8")));

    // User 7's value is still 1 after user 8 stored 2 under the same key, so the two files are
    // separate.
    EXPECT_EQ("1", xmlEntry(userFolder("7") + "DIR_CacheData/TBL_CacheData", "DefinitionData_Version"));
    EXPECT_EQ("2", xmlEntry(userFolder("8") + "DIR_CacheData/TBL_CacheData", "DefinitionData_Version"));
    // The full listing also proves that settings and accounts did not land in the user's folder.
    EXPECT_EQ("DIR_CacheData/ DIR_CacheData/TBL_CacheData", listTree(userFolder("8")));
    EXPECT_EQ("2", xmlEntry(root() + "DIR_Settings/TBL_Settings", "Music"));
    EXPECT_TRUE(exists(root() + "DIR_LocalAccount/DB_LocalAccount"));
    // Both records sit in one database under the root, saved under different logins.
    EXPECT_EQ(2u, CLocalAccount::shared()->getMapSCRecAccount().size());
}

TEST_F(DataManagerTest, IncompleteDefinitionMapIsRefusedWhole)
{
    // Without this logout user 7 would still be registered, and the user step would return true
    // without looking at the map.
    logout();
    std::map<E_TblDefinitionData, const char*> tables = CTarnelsConfig::getTblNameDefinitionDataConfig();
    // Pins the size of the full map, so that the erase below is known to leave 41 of 42 tables.
    ASSERT_EQ(42u, tables.size());
    tables.erase(TblDefinitionData_GUTips);
    CTNDataManager::useDefinitionDataMapForTest(&tables);

    EXPECT_FALSE(login("9", "KEY9"));
    EXPECT_FALSE(CKVDBConfig::isInitedUserRelated());
    EXPECT_TRUE(CKVDBConfig::isInitedBasic());
    // Nothing of the user step stays: no id, no key, no table name, no folder.
    EXPECT_EQ("", CKVDBConfig::getUserPath());
    EXPECT_EQ("", CKVDBConfig::getEncryptionKey());
    EXPECT_EQ("", CKVDBConfig::getTblName(LDBT_CacheData, TblCacheData_CacheData));
    EXPECT_EQ("", CKVDBConfig::getTblName(LDBT_DefinitionData, TblDefinitionData_TNWorldMap));
    EXPECT_EQ("", CKVDBConfig::getDBPath(LDBT_CacheData));
    // The result is ignored on purpose; what counts is that a write without a user part creates no
    // folder.
    CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 4);
    EXPECT_FALSE(exists(userFolder("9")));

    // The whole map registers.
    CTNDataManager::useDefinitionDataMapForTest(NULL);
    // Only the step is repeated: the refused login left user 9's account in the player record.
    EXPECT_TRUE(CTNDataManager::shared()->initDBConfig_UserRelated());
    EXPECT_EQ(userFolder("9"), CKVDBConfig::getUserPath());
}

// The user id becomes a folder name below the root, so an empty id, separators, dot paths and
// control characters must all be refused.
TEST_F(DataManagerTest, UserIdsThatWouldNameAnUnsafeFolderAreRefused)
{
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // "\x01b" would be one character.
    const char* const ids[] = {"", "../x", "a/b", "a\\b", "a\x01" "b", "..", "a\nb"};
    // Lists the whole temporary folder and not just the root, so that a folder created beside the
    // root shows up too.
    std::string before = listTree(m_dir.path());
    for (const char* id : ids) {
        SCOPED_TRACE(testing::Message() << "user id \"" << id << "\"");
        // Each id needs an unregistered user part, or the step would succeed on user 7's
        // registration.
        logout();
        CUserInfo::shared()->setAccountInfo(id, "KEY");
        EXPECT_FALSE(CTNDataManager::shared()->initDBConfig_UserRelated());
        EXPECT_FALSE(CKVDBConfig::isInitedUserRelated());
        EXPECT_EQ("", CKVDBConfig::getDBPath(LDBT_CacheData));
        CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 4);
        EXPECT_EQ(before, listTree(m_dir.path()));
    }
    // From TarnelsRoot/ the id "../x" would lead to "x" directly in the temporary folder.
    EXPECT_FALSE(exists(m_dir.path() + "x"));
}

// The fixture has run both steps, so these calls are repeats: they return true and leave the paths
// as they were.
TEST_F(DataManagerTest, RegisteredPartsStayUntilTheUserPartIsCleared)
{
    EXPECT_TRUE(CTNDataManager::shared()->initDBConfig_Basic());
    EXPECT_TRUE(CTNDataManager::shared()->initDBConfig_UserRelated());
    EXPECT_EQ(userFolder("7"), CKVDBConfig::getUserPath());
    EXPECT_EQ(root() + "DIR_Settings/", CKVDBConfig::getDBPath(LDBT_Settings));
    EXPECT_EQ(root() + "DIR_ServersData/", CKVDBConfig::getDBPath(LDBT_ServersData));
    EXPECT_EQ(root() + "DIR_LocalAccount/", CKVDBConfig::getDBPath(LDBT_LocalAccount));
    // User data lies below the user's folder, while the three paths above hang directly from the
    // root and are the same for every user.
    EXPECT_EQ(userFolder("7") + "DIR_UserData/", CKVDBConfig::getDBPath(LDBT_UserData));
    EXPECT_EQ("TBL_Account", CKVDBConfig::getTblName(LDBT_LocalAccount, TblLocalAccount_Account));
    EXPECT_EQ("TBL_MailSyncRecord", CKVDBConfig::getTblName(LDBT_MailSyncData, TblMailSyncData_MailSyncRecord));
}
