/*
 * Checks how the storage layout is configured, turned into folder and file paths, and cleared
 * again, using real files below a temporary folder. The StorageTest fixture clears the
 * process-wide configuration before and after each case, so a case begins with nothing set up. The
 * basic part must be set before the user part, and a path or name that the current setup does not
 * allow comes back as an empty string. Asking for a path also creates its folders, so the cases
 * compare folder listings to see what a call made, removed or left alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base_inc/KVDBConfig.h"
#include "kvdb_test_shell.h"

using namespace KelvoDB;
using namespace kvdbtest;

namespace {

class DBConfigTest : public StorageTest
{
};

// Masking with 07777 drops the file type and keeps the permission bits. A path that cannot be
// examined gives -1, which equals no real mode, so a missing folder fails the comparison too.
int modeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1;
}

TEST_F(DBConfigTest, ShellLayoutPutsThreeTypesBelowTheRootAndNineBelowTheUser)
{
    ASSERT_TRUE(initBasicAsShell());
    ASSERT_TRUE(initUserAsShell("100234", "K3Y"));
    // Nothing is made before a path is asked for.
    EXPECT_EQ("", listTree(m_dir.path()));

    // These calls are what create the folders in the listing below. No DB_ file appears there,
    // because asking for a path makes folders and no store.
    for (int type = 0; type < 12; ++type) EXPECT_NE("", CKVDBConfig::getDBPath((E_LocalDBType)type)) << type;
    EXPECT_EQ("TarnelsRoot/\n"
              "TarnelsRoot/100234/\n"
              "TarnelsRoot/100234/DIR_CacheData/\n"
              "TarnelsRoot/100234/DIR_DefinitionData/\n"
              "TarnelsRoot/100234/DIR_InstanceData/\n"
              "TarnelsRoot/100234/DIR_InstanceSyncData/\n"
              "TarnelsRoot/100234/DIR_MailData/\n"
              "TarnelsRoot/100234/DIR_MailSyncData/\n"
              "TarnelsRoot/100234/DIR_ShopData/\n"
              "TarnelsRoot/100234/DIR_UserData/\n"
              "TarnelsRoot/100234/DIR_UserInfo/\n"
              "TarnelsRoot/DIR_LocalAccount/\n"
              "TarnelsRoot/DIR_ServersData/\n"
              "TarnelsRoot/DIR_Settings/\n",
              listTree(m_dir.path()));

    EXPECT_EQ(root(), CKVDBConfig::getRootPath());
    EXPECT_EQ(userFolder("100234"), CKVDBConfig::getUserPath());
    EXPECT_EQ(root() + "DIR_Settings/", CKVDBConfig::getDBPath(LDBT_Settings));
    // A store file is its type's folder plus the store name, without the trailing slash that
    // folder paths carry.
    EXPECT_EQ(userFolder("100234") + "DIR_UserData/DB_UserData", CKVDBConfig::getDBFile(LDBT_UserData));
    EXPECT_EQ(root() + "DIR_LocalAccount/DB_LocalAccount", CKVDBConfig::getDBFile(LDBT_LocalAccount));
    EXPECT_EQ("K3Y", CKVDBConfig::getEncryptionKey());
    EXPECT_EQ("TBL_Account", CKVDBConfig::getTblName(LDBT_LocalAccount, 0));
    EXPECT_EQ("TBL_TNCardTeam", CKVDBConfig::getTblName(LDBT_UserData, TblUserData_TNCardTeam));
    EXPECT_EQ("TBL_TNInstanceStarBoxAward", CKVDBConfig::getTblName(LDBT_DefinitionData, 41));
}

TEST_F(DBConfigTest, FoldersArePrivateUnderTheProcessUmask)
{
    // With mask 022 a folder requested as 0777 would come out as 0755, so 0700 here cannot be the
    // work of the mask.
    mode_t old = umask(022);
    ASSERT_TRUE(initBasicAsShell());
    ASSERT_TRUE(initUserAsShell("7", "k"));
    ASSERT_NE("", CKVDBConfig::getDBPath(LDBT_UserData));
    EXPECT_EQ(0700, modeOf(root()));
    EXPECT_EQ(0700, modeOf(userFolder("7")));
    EXPECT_EQ(0700, modeOf(userFolder("7") + "DIR_UserData"));
    // This mask would reduce even 0777 to 0700, so what counts here is the mask itself. The
    // closing umask call returns the mask it replaces, which both shows that 077 survived the
    // folder creation and puts the old mask back.
    umask(077);
    ASSERT_NE("", CKVDBConfig::getDBPath(LDBT_MailData));
    EXPECT_EQ(0700, modeOf(userFolder("7") + "DIR_MailData"));
    // The call leaves the process mask as it found it.
    EXPECT_EQ(077u, (unsigned)umask(old));
}

TEST_F(DBConfigTest, BadBasicConfigurationsFailAndLeaveNoRoot)
{
    // Each row damages one thing in an otherwise good configuration; the two root name rows leave
    // the maps whole and pass a bad root instead.
    struct Case {
        const char* what;
        const char* root;
        void (*damage)(ShellMaps&);
    } cases[] = {
        {"eleven types", "TarnelsRoot", [](ShellMaps& m) { m.types.erase(LDBT_MailSyncData); }},
        {"thirteen types", "TarnelsRoot", [](ShellMaps& m) { m.types[(E_LocalDBType)12] = {"DIR_X", "DB_X"}; }},
        {"twelve types, one out of range", "TarnelsRoot",
         [](ShellMaps& m) {
             // Taking one type out and adding number 12 keeps the count at twelve, so a check of
             // the map's size alone would let this row through.
             m.types.erase(LDBT_ShopData);
             m.types[(E_LocalDBType)12] = {"DIR_X", "DB_X"};
         }},
        {"empty folder name", "TarnelsRoot", [](ShellMaps& m) { m.types[LDBT_MailData].szDir = ""; }},
        {"empty store name", "TarnelsRoot", [](ShellMaps& m) { m.types[LDBT_MailData].szDBFile = ""; }},
        {"null folder name", "TarnelsRoot", [](ShellMaps& m) { m.types[LDBT_Settings].szDir = NULL; }},
        {"empty root name", "", [](ShellMaps&) {}},
        {"null root name", NULL, [](ShellMaps&) {}},
        {"no settings table", "TarnelsRoot", [](ShellMaps& m) { m.settings.clear(); }},
        {"two account tables", "TarnelsRoot", [](ShellMaps& m) { m.localAccount[(E_TblLocalAccount)1] = "TBL_X"; }},
        {"empty server-list name", "TarnelsRoot", [](ShellMaps& m) { m.serversData[TblServersData_ServersList] = ""; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one row's damage out of the next.
        ShellMaps maps = shellMaps();
        c.damage(maps);
        EXPECT_FALSE(CKVDBConfig::initBasic(c.root, maps.types, maps.settings, maps.serversData, maps.localAccount))
            << c.what;
        // A refused setup must leave nothing half set: no flag, root, path or table name.
        EXPECT_FALSE(CKVDBConfig::isInitedBasic()) << c.what;
        EXPECT_EQ("", CKVDBConfig::getRootPath()) << c.what;
        EXPECT_EQ("", CKVDBConfig::getDBPath(LDBT_Settings)) << c.what;
        EXPECT_EQ("", CKVDBConfig::getTblName(LDBT_Settings, 0)) << c.what;
    }
    // The path requests in the loop came after failed setups, so they must not have created even
    // the root folder.
    EXPECT_EQ("", listTree(m_dir.path()));
    EXPECT_FALSE(initUserAsShell("7", "k"));

    // A good configuration still takes after the failures, and a second one changes nothing.
    ASSERT_TRUE(initBasicAsShell());
    // The second setup is valid but different. It reports success, yet the settings path still
    // ends in DIR_Settings, not DIR_Other.
    ShellMaps other = shellMaps();
    other.types[LDBT_Settings].szDir = "DIR_Other";
    EXPECT_TRUE(CKVDBConfig::initBasic("OtherRoot", other.types, other.settings, other.serversData, other.localAccount));
    EXPECT_EQ(root() + "DIR_Settings/", CKVDBConfig::getDBPath(LDBT_Settings));
}

TEST_F(DBConfigTest, UserPartNeedsTheBasicPartCompleteMapsAndAPlainFolderName)
{
    EXPECT_FALSE(initUserAsShell("7", "k"));
    ASSERT_TRUE(initBasicAsShell());

    ShellMaps short41 = shellMaps();
    // One missing table name is enough to refuse the whole user part, including the key and the
    // user path.
    short41.definitionData.erase(TblDefinitionData_TNInstanceStarBoxAward);
    EXPECT_FALSE(initUserAsShell("7", "k", short41));
    EXPECT_FALSE(CKVDBConfig::isInitedUserRelated());
    EXPECT_EQ("", CKVDBConfig::getEncryptionKey());
    EXPECT_EQ("", CKVDBConfig::getUserPath());
    EXPECT_EQ("", CKVDBConfig::getTblName(LDBT_DefinitionData, 0));

    // The user ID becomes a folder name below the root, so separators, dot names and control
    // characters are refused. "a..b" is refused as well, although it holds no separator.
    const char* refused[] = {"", NULL, "..", "a/b", "a\\b", "../x", "a..b", ".", "a\nb", "\x7f", "\tid"};
    for (const char* id : refused) {
        EXPECT_FALSE(initUserAsShell(id, "k")) << (id ? id : "(null)");
        EXPECT_EQ("", CKVDBConfig::getUserPath());
    }
    EXPECT_FALSE(initUserAsShell("7", ""));
    EXPECT_FALSE(initUserAsShell("7", NULL));
    EXPECT_EQ("", listTree(m_dir.path()));

    ASSERT_TRUE(initUserAsShell("A", "keyA"));
    // A second login without logout keeps the first player.
    EXPECT_TRUE(initUserAsShell("B", "keyB"));
    EXPECT_EQ("keyA", CKVDBConfig::getEncryptionKey());
    EXPECT_EQ(userFolder("A"), CKVDBConfig::getUserPath());

    // Logging out drops the user part alone. The root types keep working, and the next player can
    // be set up without repeating the basic part.
    CKVDBConfig::clearUserRelated();
    EXPECT_TRUE(CKVDBConfig::isInitedBasic());
    EXPECT_EQ("", CKVDBConfig::getEncryptionKey());
    EXPECT_EQ("", CKVDBConfig::getDBPath(LDBT_UserData));
    EXPECT_NE("", CKVDBConfig::getDBPath(LDBT_LocalAccount));
    ASSERT_TRUE(initUserAsShell("B", "keyB"));
    EXPECT_EQ(userFolder("B") + "DIR_UserData/", CKVDBConfig::getDBPath(LDBT_UserData));
}

TEST_F(DBConfigTest, RootTypesWorkBeforeLoginUserTypesOnlyAfter)
{
    EXPECT_EQ("", CKVDBConfig::getDBPath(LDBT_Settings));
    ASSERT_TRUE(initBasicAsShell());
    EXPECT_EQ(root() + "DIR_Settings/", CKVDBConfig::getDBPath(LDBT_Settings));
    // With only the basic part set, user types give an empty string rather than a path that lacks
    // the user folder.
    EXPECT_EQ("", CKVDBConfig::getDBPath(LDBT_UserData));
    EXPECT_EQ("", CKVDBConfig::getDBFile(LDBT_UserData));
    EXPECT_EQ("", CKVDBConfig::getUserPath());
    EXPECT_EQ("", CKVDBConfig::getEncryptionKey());
    ASSERT_TRUE(initUserAsShell("9", "k"));
    EXPECT_EQ(userFolder("9") + "DIR_UserData/", CKVDBConfig::getDBPath(LDBT_UserData));
    // An existing root is taken as it is, and asked again gives the same path.
    EXPECT_EQ(root(), CKVDBConfig::getRootPath());
    EXPECT_EQ(root(), CKVDBConfig::getRootPath());
}

TEST_F(DBConfigTest, RangesAndRefusals)
{
    ASSERT_TRUE(initBasicAsShell());
    ASSERT_TRUE(initUserAsShell("9", "k"));
    // The pairs sit on both sides of a limit: type 4 accepts table 1 and refuses 2, type 11
    // accepts 24 and refuses 25. Type 12 and negative numbers are refused outright.
    struct Case {
        int type;
        int table;
        bool valid;
    } cases[] = {
        {4, 1, true},   {4, 2, false},  {11, 24, true}, {11, 25, false}, {0, 1, false}, {0, 0, true},
        {3, 41, true},  {3, 42, false}, {8, 1, true},   {7, 1, false},   {12, 0, false}, {-1, 0, false},
        {2, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.valid, CKVDBConfig::verifyEnum((E_LocalDBType)c.type, c.table)) << c.type << "," << c.table;
        // A table name must be non-empty exactly when verifyEnum accepts the pair, so the two
        // cannot drift apart.
        EXPECT_EQ(c.valid, !CKVDBConfig::getTblName((E_LocalDBType)c.type, c.table).empty())
            << c.type << "," << c.table;
    }
    EXPECT_EQ("", CKVDBConfig::getDBPath((E_LocalDBType)12));
    EXPECT_EQ("", CKVDBConfig::getDBPath((E_LocalDBType)-1));
    EXPECT_EQ("", CKVDBConfig::getDBFile((E_LocalDBType)12));
    EXPECT_FALSE(CKVDBConfig::clrDBPath((E_LocalDBType)12, true));

    // Joined to the root, "." and "9/.." would mean the root itself and ".." its parent, so
    // clearing them would reach beyond one account. The unchanged listing shows that the refusals
    // removed nothing.
    std::string before = listTree(m_dir.path());
    EXPECT_FALSE(CKVDBConfig::clrAccountPath(""));
    EXPECT_FALSE(CKVDBConfig::clrAccountPath(NULL));
    EXPECT_FALSE(CKVDBConfig::clrAccountPath(".."));
    EXPECT_FALSE(CKVDBConfig::clrAccountPath("."));
    EXPECT_FALSE(CKVDBConfig::clrAccountPath("9/.."));
    EXPECT_EQ(before, listTree(m_dir.path()));
}

TEST_F(DBConfigTest, ClearingRemovesExactlyWhatItNames)
{
    ASSERT_TRUE(initBasicAsShell());
    ASSERT_TRUE(initUserAsShell("A", "k"));
    ASSERT_TRUE(m_dir.write("TarnelsRoot/A/DIR_InstanceData/one", "1"));
    ASSERT_TRUE(m_dir.write("TarnelsRoot/A/DIR_UserData/DB_UserData", "2"));
    // B is never logged in here; its folder exists only through this file, and it is later cleared
    // by name while A is the current user.
    ASSERT_TRUE(m_dir.write("TarnelsRoot/B/DIR_UserData/DB_UserData", "3"));
    ASSERT_TRUE(m_dir.write("TarnelsRoot/DIR_Settings/TBL_Settings", "4"));

    // Passing false empties the folder but keeps the folder itself.
    EXPECT_TRUE(CKVDBConfig::clrDBPath(LDBT_InstanceData, false));
    EXPECT_TRUE(exists(userFolder("A") + "DIR_InstanceData"));
    EXPECT_FALSE(exists(userFolder("A") + "DIR_InstanceData/one"));

    EXPECT_TRUE(CKVDBConfig::clrAccountPath("B"));
    EXPECT_EQ("TarnelsRoot/\n"
              "TarnelsRoot/A/\n"
              "TarnelsRoot/A/DIR_InstanceData/\n"
              "TarnelsRoot/A/DIR_UserData/\n"
              "TarnelsRoot/A/DIR_UserData/DB_UserData\n"
              "TarnelsRoot/DIR_Settings/\n"
              "TarnelsRoot/DIR_Settings/TBL_Settings\n",
              listTree(m_dir.path()));

    // This removes the folders but not the configuration, so the paths below can be asked for
    // without a new setup.
    EXPECT_TRUE(CKVDBConfig::clrRootPath());
    EXPECT_EQ("", listTree(m_dir.path()));
    // A path asked for again finds its folders gone and makes them again, as the first time.
    for (int i = 0; i < 2; ++i) {
        // The first pass recreates the folders and the second finds them in place; both must give
        // the same path.
        EXPECT_EQ(userFolder("A") + "DIR_UserData/", CKVDBConfig::getDBPath(LDBT_UserData));
        EXPECT_EQ(root() + "DIR_Settings/", CKVDBConfig::getDBPath(LDBT_Settings));
    }
    // Only the folders asked for return: DIR_InstanceData and the deleted files stay gone.
    EXPECT_EQ("TarnelsRoot/\n"
              "TarnelsRoot/A/\n"
              "TarnelsRoot/A/DIR_UserData/\n"
              "TarnelsRoot/DIR_Settings/\n",
              listTree(m_dir.path()));
}

}  // namespace
