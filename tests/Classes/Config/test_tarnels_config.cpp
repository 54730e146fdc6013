/*
 * Pins the compiled configuration: the table-name maps that lay out local storage, the fixed
 * constants, and the values a run may change, such as the server address, the working directory
 * and the HTTP timeout. The maps are also handed to the storage registry to prove that it accepts
 * them, and the loaders behind them are fed small faulty tables. Run-time choices and environment
 * variables belong to the whole process, so tests that touch them must put them back.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Config/TarnelsConfig.h"
#include "base_inc/KVDBConfig.h"
#include "config_layout.h"

using namespace KelvoDB;
using namespace ns_TarnelsConfig;

namespace {

// The deployment choices live for the process: each test that makes them starts and ends
// with none.
struct FreshDeployment
{
    // Resetting at both ends protects the test from earlier ones and later ones from it; the
    // destructor also runs when an ASSERT leaves the test early.
    FreshDeployment() { reset(); }
    ~FreshDeployment() { reset(); }
    static void reset()
    {
        // An inherited address would otherwise replace the built-in host that some tests expect.
        unsetenv("TARNELS_SERVER");
        CTarnelsConfig::resetDeploymentForTests();
    }
};

}  // namespace

TEST(TarnelsConfig, LayoutMapsHoldEveryTable)
{
    const std::map<E_TblUserData, const char*>& userData = CTarnelsConfig::getTblNameUserDataConfig();
    ASSERT_EQ(25u, userData.size());
    EXPECT_STREQ("TBL_TMP_TNInstanceRecord", userData.at(TblUserData_TMP_TNInstanceRecord));
    EXPECT_EQ(7, (int)TblUserData_TMP_TNInstanceRecord);
    // The same address means the getter hands out one kept map and does not build a copy for each
    // call.
    EXPECT_EQ(&userData, &CTarnelsConfig::getTblNameUserDataConfig());

    const auto& types = CTarnelsConfig::getLocalDBTypeConfig();
    ASSERT_EQ(12u, types.size());
    EXPECT_STREQ("DIR_UserData", types.at(LDBT_UserData).szDir);
    EXPECT_STREQ("DB_UserData", types.at(LDBT_UserData).szDBFile);

    const std::size_t sizes[] = {
        CTarnelsConfig::getLocalDBTypeConfig().size(),
        CTarnelsConfig::getTblNameCacheDataConfig().size(),
        CTarnelsConfig::getTblNameSettingsConfig().size(),
        CTarnelsConfig::getTblNameUserInfoConfig().size(),
        CTarnelsConfig::getTblNameDefinitionDataConfig().size(),
        CTarnelsConfig::getTblNameInstanceDataConfig().size(),
        CTarnelsConfig::getTblNameInstanceSyncDataConfig().size(),
        CTarnelsConfig::getTblNameServersDataConfig().size(),
        CTarnelsConfig::getTblNameLocalAccountConfig().size(),
        CTarnelsConfig::getTblNameMailDataConfig().size(),
        CTarnelsConfig::getTblNameMailSyncDataConfig().size(),
        CTarnelsConfig::getTblNameShopDataConfig().size(),
        CTarnelsConfig::getTblNameUserDataConfig().size(),
    };
    // Paired with the list above by position. A loader gives an empty map when a name or key
    // repeats, so a full count also shows that the compiled table has no repeats.
    const std::size_t expected[] = {12, 1, 1, 1, 42, 2, 1, 1, 1, 2, 1, 1, 25};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(expected[i], sizes[i]) << "map " << i;
    EXPECT_STREQ("TBL_TNInstanceStarBoxAward",
                 CTarnelsConfig::getTblNameDefinitionDataConfig().at(TblDefinitionData_TNInstanceStarBoxAward));
    EXPECT_STREQ("TBL_Account", CTarnelsConfig::getTblNameLocalAccountConfig().at(TblLocalAccount_Account));
}

// The storage registry accepts the maps as the shell hands them over at start-up and login.
TEST(TarnelsConfig, MapsRegisterTheLocalStorage)
{
    ASSERT_TRUE(configtest::registerConfiguredLayout("10001"));
    EXPECT_EQ("TBL_TNUserEmail", CKVDBConfig::getTblName(LDBT_MailData, TblMailData_TNUserEmail));
    // Takes back the per-user part, so that user 10001 does not linger in the process-wide
    // registry.
    CKVDBConfig::clearUserRelated();
}

TEST(TarnelsConfig, RepeatedNamesOrKeysGiveAnEmptyMapAndTheGetterRetries)
{
    // The name "A" stands under both key 0 and key 2, which is enough to refuse the whole table.
    SC_TblNameConfig fixture[] = {{0, "A"}, {1, "B"}, {2, "A"}};
    std::map<E_TblMailData, const char*> map;
    bool loaded = false;
    EXPECT_TRUE(LoadOnce(map, loaded, fixture, 3, LoadTblNameConfig<E_TblMailData>).empty());
    // The flag stays false after a refused load, and that is what lets the next call try again.
    EXPECT_FALSE(loaded);
    fixture[2] = {1, "C"};  // now a repeated key
    EXPECT_TRUE(LoadOnce(map, loaded, fixture, 3, LoadTblNameConfig<E_TblMailData>).empty());
    fixture[2] = {2, "C"};
    EXPECT_EQ(3u, LoadOnce(map, loaded, fixture, 3, LoadTblNameConfig<E_TblMailData>).size());
    EXPECT_TRUE(loaded);
    // Once loaded the map is never loaded again.
    fixture[0] = {0, "Z"};
    // Key 0 would read "Z" if the table were loaded a second time.
    EXPECT_STREQ("A", LoadOnce(map, loaded, fixture, 3, LoadTblNameConfig<E_TblMailData>).at(TblMailData_TNEmailReward));

    // The keys and database files differ here, but both rows name DIR_A, and a shared directory
    // alone refuses the table.
    SC_LocalDBTypeConfig types[] = {{LDBT_CacheData, {"DIR_A", "DB_A"}}, {LDBT_Settings, {"DIR_A", "DB_B"}}};
    std::map<E_LocalDBType, SC_DirDBFile> typeMap;
    EXPECT_FALSE(LoadLocalDBTypeConfig(typeMap, types, 2));
    EXPECT_TRUE(typeMap.empty());
    // Now the directories differ and the key repeats.
    types[1] = {LDBT_CacheData, {"DIR_B", "DB_B"}};
    EXPECT_FALSE(LoadLocalDBTypeConfig(typeMap, types, 2));
    // With both key and directory distinct the same rows load, into a map the refusals left empty.
    types[1].eType = LDBT_Settings;
    EXPECT_TRUE(LoadLocalDBTypeConfig(typeMap, types, 2));
    EXPECT_EQ(2u, typeMap.size());
}

TEST(TarnelsConfig, ConstantsAndDeploymentValues)
{
    FreshDeployment fresh;
    EXPECT_STREQ("24003", CTarnelsConfig::getCentralServerID());
    EXPECT_EQ(105, CTarnelsConfig::getChannelIDForGameServer());
    EXPECT_STREQ("1.0.0.3", CTarnelsConfig::getVersionNumber());
    EXPECT_STREQ("ResPath.xml", CTarnelsConfig::getResPathFileName());
    EXPECT_STREQ("data.dat", CTarnelsConfig::getPackageFileName());
    EXPECT_STREQ("TexturePListConfig.txt", CTarnelsConfig::getTexturePListSet());
    EXPECT_STREQ("TarnelsRoot", CTarnelsConfig::getTarnelsRootDirectoryName());
    EXPECT_EQ(30.0f, CTarnelsConfig::getAllowanceMovedRangeForTouchSelected());
    EXPECT_EQ(30.0f, CTarnelsConfig::getMaxSpeedForMovingScene());
    EXPECT_EQ(40.0f, CTarnelsConfig::getDecelerateForInertial());

    EXPECT_TRUE(CTarnelsConfig::isPackageModeEnable());
    CTarnelsConfig::setPackageModeEnable(false);
    EXPECT_FALSE(CTarnelsConfig::isPackageModeEnable());
    std::string dir = CTarnelsConfig::getWorkingDirectory();
    EXPECT_EQ('/', dir.back());
    // Given without a final slash; the getter returns it with one, so file names can be appended
    // directly.
    CTarnelsConfig::setWorkingDirectory("/opt/tarnels/Resources");
    EXPECT_STREQ("/opt/tarnels/Resources/", CTarnelsConfig::getWorkingDirectory());
}

TEST(TarnelsConfig, ServerAddressFromTheEnvironmentOrARunOption)
{
    FreshDeployment fresh;
    setenv("TARNELS_SERVER", "127.0.0.1:18080", 1);
    EXPECT_STREQ("http://127.0.0.1:18080/platform/Tarnel/development/v3/index.php",
                 CTarnelsConfig::getCentralServerUrl());
    EXPECT_STREQ("http://127.0.0.1:18080/platform/Tarnel/development/v3/notice/index.php",
                 CTarnelsConfig::getNoticeUrl());
    EXPECT_STREQ("http://127.0.0.1:18080/api/open/Active.ashx", CTarnelsConfig::getUrlForActiveAccount());
    // Removed so that the cases below depend on setServerAddress alone.
    unsetenv("TARNELS_SERVER");

    // An address is a host with an optional port. Ports 0 and 65536 lie just outside the valid
    // range, a colon needs digits after it, and a scheme or a path is refused.
    const struct
    {
        const char* address;
        bool ok;
    } cases[] = {
        {"game.example:8080", true}, {"localhost", true}, {"", false},           {":80", false},
        {"host:0", false},           {"host:65536", false}, {"host:8a", false}, {"http://host", false},
        {"host/x", false},           {"host:", false},
    };
    // The two good addresses come first, so the eight refused ones after them must leave
    // "localhost" in place.
    for (const auto& c : cases) EXPECT_EQ(c.ok, CTarnelsConfig::setServerAddress(c.address)) << c.address;
    // The last good address stays.
    EXPECT_STREQ("http://localhost/platform/Tarnel/development/v3/index.php", CTarnelsConfig::getCentralServerUrl());
}

TEST(TarnelsConfig, DefaultHost)
{
    FreshDeployment fresh;
    EXPECT_STREQ("http://127.0.0.1/platform/Tarnel/development/v3/index.php", CTarnelsConfig::getCentralServerUrl());
}

// A player waits seconds, not the configuration's fifty minutes, on a server that does not
// answer: a connect bound of seconds and a bounded whole request by default.
TEST(TarnelsConfig, HttpTimeoutDefaultsToTheCompiledValueAndCanBeShortened)
{
    unsetenv("TARNELS_HTTP_TIMEOUT");
    // Zero clears a value set by the program; with the variable unset too, the default of 30
    // shows.
    CTarnelsConfig::setHttpTimeout(0);
    EXPECT_EQ(30, CTarnelsConfig::getHttpTimeout());
    EXPECT_EQ(10, CTarnelsConfig::getHttpConnectTimeout());
    // Text that is not wholly a number from 1 to 3000 falls back to 30. It is neither clamped nor
    // read in part: "3001" does not become 3000, and "12s" does not become 12.
    const struct
    {
        const char* env;
        int expected;
    } cases[] = {
        {"20", 20}, {"3000", 3000}, {"0", 30}, {"-5", 30}, {"12s", 30}, {"", 30}, {"3001", 30},
    };
    for (const auto& c : cases) {
        setenv("TARNELS_HTTP_TIMEOUT", c.env, 1);
        EXPECT_EQ(c.expected, CTarnelsConfig::getHttpTimeout()) << c.env;
        // Connecting may not take longer than the whole request, so the bound is the smaller of 10
        // and the timeout; for 20, 30 and 3000 that is 10.
        EXPECT_EQ(std::min(10, c.expected), CTarnelsConfig::getHttpConnectTimeout()) << c.env;
    }
    // A value set by the program wins over the environment until it is cleared.
    setenv("TARNELS_HTTP_TIMEOUT", "20", 1);
    CTarnelsConfig::setHttpTimeout(7);
    EXPECT_EQ(7, CTarnelsConfig::getHttpTimeout());
    // A negative value clears the program's choice as zero does, and the environment's 20 shows
    // again.
    CTarnelsConfig::setHttpTimeout(-1);
    EXPECT_EQ(20, CTarnelsConfig::getHttpTimeout());
    // No guard object is used in this test, so the variable is removed by hand for the tests that
    // follow.
    unsetenv("TARNELS_HTTP_TIMEOUT");
}
