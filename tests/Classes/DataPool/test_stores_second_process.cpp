// The stores outlive the process: a second run of this program reopens the same storage root.

#include <string>

#include "local_stores_test.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/Settings/Settings.h"

using namespace localstores;

namespace {

class SecondProcessTest : public LocalStoreTest
{
};

}  // namespace

// Writes through all three stores, closes them, and lets a new process load the same folder and
// print what it finds.
TEST_F(SecondProcessTest, SettingsCacheAndAccountsAreThereAfterARestart)
{
    ASSERT_TRUE(CSettings::shared()->setCached(eSettingsKey_Music, 2));
    ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 37));
    ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_TNCardTeamID_forAttackBoss, "team-x"));
    ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_WorldMapID_InstanceType2, 9));
    SC_RecAccount rec;
    rec.m_strTNUserID = "7";
    rec.m_strUserNetKey = "K3Y";
    // The comma, quote and backquotes check that a name with SQL punctuation comes back from the
    // database unchanged.
    rec.m_strAccountName = "it's, `me`";
    rec.m_strPwdMD5 = "0CC175B9C0F1B6A831C399E269772661";
    rec.m_strLoginTime = "2014-06-01 12:00:00";
    ASSERT_TRUE(CLocalAccount::shared()->saveRecAccount(rec));
    // The databases are closed and the singletons dropped before another process opens the same
    // files.
    logout();

    int status = -1;
    std::string output = runSecondProcess({"reload", "7", "K3Y"}, &status);
    ASSERT_EQ(0, status) << output;
    // Of the three cache values set above only 37 is expected back; neither "team-x" nor 9 appears
    // in the output.
    EXPECT_EQ("Music=2\n"
              "LocalNotifications=absent\n"
              "cache1=absent\ncache2=absent\ncache3=absent\ncache4=absent\ncache5=absent\n"
              "cache6=0\ncache7=absent\ncache8=absent\ncache9=absent\ncache10=absent\n"
              "cache11=absent\ncache12=absent\ncache13=absent\n"
              "cache14=37\n"
              "accounts_loaded=1\n"
              "account=7|K3Y|it's, `me`|0CC175B9C0F1B6A831C399E269772661|1|2014-06-01 12:00:00\n",
              output);
    // Loading in the second process must also leave the stored entry in the file as it was.
    EXPECT_EQ("37", xmlEntry(userFolder("7") + "DIR_CacheData/TBL_CacheData", "DefinitionData_Version"));
}
