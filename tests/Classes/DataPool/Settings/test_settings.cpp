// The device settings and their store "TBL_Settings" below the storage root.

#include <climits>
#include <memory>
#include <string>

#include "local_stores_test.h"
#include "DataPool/Settings/Settings.h"
#include "local/KVFileCommit.h"

using namespace localstores;

namespace {

// A purge of the shared CSettings followed by loadSettings plays the part of a restart. xmlEntry
// reads the store file itself, so a test can tell what memory holds from what reached the disk.
class SettingsTest : public LocalStoreTest
{
protected:
    std::string store() const { return root() + "DIR_Settings/TBL_Settings"; }
    static CSettings* settings() { return CSettings::shared(); }
};

}  // namespace

TEST_F(SettingsTest, FirstStartWithoutStoreLeavesBothKeysAbsent)
{
    // A store that does not exist yet counts as a successful load; absence shows up per key in
    // getCached.
    EXPECT_TRUE(settings()->loadSettings());
    // 77 is a marker: a refused getCached must leave the caller's variable as it was.
    int value = 77;
    EXPECT_FALSE(settings()->getCached(eSettingsKey_Music, &value));
    EXPECT_FALSE(settings()->getCached(eSettingsKey_LocalNotifications, &value));
    EXPECT_EQ(77, value);
    // Neither loading nor looking up may create the file.
    EXPECT_FALSE(exists(store()));
}

TEST_F(SettingsTest, SetWritesAtOnceAndPurgeKeepsTheStore)
{
    ASSERT_TRUE(settings()->setCached(eSettingsKey_Music, 2));
    ASSERT_TRUE(settings()->setCached(eSettingsKey_LocalNotifications, 1));
    // The second value for the same key replaces the first, so the store must end with "0" and not
    // keep the "1".
    ASSERT_TRUE(settings()->setCached(eSettingsKey_LocalNotifications, 0));
    EXPECT_EQ("2", xmlEntry(store(), "Music"));
    EXPECT_EQ("0", xmlEntry(store(), "LocalNotifications"));

    // The purge drops the values in memory. getCached does not load by itself, so Music stays
    // absent until loadSettings has read the file.
    CSettings::purgeShared();
    int value = -1;
    EXPECT_FALSE(settings()->getCached(eSettingsKey_Music, &value));
    EXPECT_TRUE(settings()->loadSettings());
    ASSERT_TRUE(settings()->getCached(eSettingsKey_Music, &value));
    EXPECT_EQ(2, value);
    ASSERT_TRUE(settings()->getCached(eSettingsKey_LocalNotifications, &value));
    EXPECT_EQ(0, value);
}

// A setting whose store cannot be written holds for this run: memory takes the new value, the
// store keeps what it held (over an earlier value and over none), and the setter answers false so
// the caller can say so; also inside a scope that saves behind (the setting still writes before
// it answers). The next start reads the store's value.
TEST_F(SettingsTest, ASetThatCannotBeStoredHoldsForThisRunOnly)
{
    for (bool bBehind : {false, true}) {
        SCOPED_TRACE(bBehind ? "behind" : "at once");
        // Each pass ends with Music at 1 and no LocalNotifications in the store, so the second
        // pass starts under the same conditions as the first. Music then covers a failed write
        // over an earlier value, LocalNotifications one over none.
        CSettings::purgeShared();
        ASSERT_TRUE(settings()->setCached(eSettingsKey_Music, 1));
        KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Write);
        {
            // The object exists in the second pass only. The inner block destroys it while the
            // failure is still injected, so a write it had held back could not slip into the store
            // afterwards.
            std::unique_ptr<KelvoDB::CKVCommitBehind> pBehind(bBehind ? new KelvoDB::CKVCommitBehind() : nullptr);
            EXPECT_FALSE(settings()->setCached(eSettingsKey_Music, 2));
            EXPECT_FALSE(settings()->setCached(eSettingsKey_LocalNotifications, 1));
        }
        KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
        int value = -1;
        // Memory now holds 2 and 1, while the file still holds "1" and no second entry.
        ASSERT_TRUE(settings()->getCached(eSettingsKey_Music, &value));
        EXPECT_EQ(2, value);
        ASSERT_TRUE(settings()->getCached(eSettingsKey_LocalNotifications, &value));
        EXPECT_EQ(1, value);
        EXPECT_EQ("1", xmlEntry(store(), "Music"));
        EXPECT_EQ("<none>", xmlEntry(store(), "LocalNotifications"));
        CSettings::purgeShared();
        EXPECT_TRUE(settings()->loadSettings());
        ASSERT_TRUE(settings()->getCached(eSettingsKey_Music, &value));
        EXPECT_EQ(1, value);
        EXPECT_FALSE(settings()->getCached(eSettingsKey_LocalNotifications, &value));
    }
    // With the failure lifted, the same call writes again: an earlier failed write does not block
    // later ones.
    ASSERT_TRUE(settings()->setCached(eSettingsKey_Music, 2));
    EXPECT_EQ("2", xmlEntry(store(), "Music"));
}

TEST_F(SettingsTest, OtherKeysAndNullOutputsAreRefused)
{
    // None of these numbers has a setting behind it. -1 and INT_MAX make sure that a number far
    // outside the table is refused as well.
    const int keys[] = {0, 3, -1, INT_MAX};
    for (int key : keys) {
        SCOPED_TRACE(key);
        int value = 77;
        EXPECT_FALSE(settings()->setCached((E_SettingsKey)key, 1));
        EXPECT_FALSE(settings()->getCached((E_SettingsKey)key, &value));
        EXPECT_EQ(77, value);
        // saveFile is called for its effect alone here. The check after the loop shows that no
        // LocalNotifications entry came of it.
        CSettings::saveFile((E_SettingsKey)key, CSettings::SC_Value(1), CSettings::eValueType_Int);
    }
    ASSERT_TRUE(settings()->setCached(eSettingsKey_Music, 1));
    // Music is present at this point, so the refusal can come only from the null output.
    EXPECT_FALSE(settings()->getCached(eSettingsKey_Music, NULL));
    EXPECT_EQ("<none>", xmlEntry(store(), "LocalNotifications"));
}

TEST_F(SettingsTest, StoredTextsLoadAsTheirNumbers)
{
    // Written as another program would leave it: values the readers do not use still load.
    ASSERT_TRUE(m_dir.write("TarnelsRoot/DIR_Settings/TBL_Settings",
                            "<?xml version=\"1.0\"?><xmlRoot><Music>5</Music>"
                            "<LocalNotifications>off</LocalNotifications></xmlRoot>"));
    EXPECT_TRUE(settings()->loadSettings());
    int value = -1;
    ASSERT_TRUE(settings()->getCached(eSettingsKey_Music, &value));
    EXPECT_EQ(5, value);
    // A text without a leading number loads as 0, and the key still counts as present.
    ASSERT_TRUE(settings()->getCached(eSettingsKey_LocalNotifications, &value));
    EXPECT_EQ(0, value);
}

TEST_F(SettingsTest, UnreadableStoreLeavesKeysAbsent)
{
    // The text breaks off inside the closing tag. The load still answers true, but the 2 that can
    // be read before the break must not be taken over.
    ASSERT_TRUE(m_dir.write("TarnelsRoot/DIR_Settings/TBL_Settings", "<xmlRoot><Music>2</Mus"));
    EXPECT_TRUE(settings()->loadSettings());
    int value = -1;
    EXPECT_FALSE(settings()->getCached(eSettingsKey_Music, &value));
    // The next setting starts a fresh store.
    ASSERT_TRUE(settings()->setCached(eSettingsKey_Music, 1));
    EXPECT_EQ("1", xmlEntry(store(), "Music"));
}

TEST_F(SettingsTest, SaveFileWritesTheChosenForm)
{
    // A value built from text keeps the text and also its leading number: "12.5x" gives 12 as an
    // integer and 12.5 as a float. The form passed to saveFile then picks which of them is
    // written.
    CSettings::SC_Value value("12.5x");
    EXPECT_EQ(12, value.nValue);
    EXPECT_FLOAT_EQ(12.5f, value.fValue);
    CSettings::saveFile(eSettingsKey_Music, value, CSettings::eValueType_String);
    EXPECT_EQ("12.5x", xmlEntry(store(), "Music"));
    CSettings::saveFile(eSettingsKey_Music, value, CSettings::eValueType_Float);
    // The float form is written with six decimals, whatever the original text looked like.
    EXPECT_EQ("12.500000", xmlEntry(store(), "Music"));
    CSettings::saveFile(eSettingsKey_Music, value, CSettings::eValueType_Int);
    EXPECT_EQ("12", xmlEntry(store(), "Music"));
    // 3 is no known form, so nothing is written: the entry keeps "12" and does not become "3".
    CSettings::saveFile(eSettingsKey_Music, CSettings::SC_Value(3), (CSettings::E_ValueType)3);
    EXPECT_EQ("12", xmlEntry(store(), "Music"));
}

TEST_F(SettingsTest, KeywordTable)
{
    EXPECT_STREQ("Music", ns_Settings::GetSettingsKeyword(eSettingsKey_Music));
    EXPECT_STREQ("LocalNotifications", ns_Settings::GetSettingsKeyword(eSettingsKey_LocalNotifications));
    EXPECT_EQ(nullptr, ns_Settings::GetSettingsKeyword((E_SettingsKey)3));
    std::map<E_SettingsKey, std::string> map;
    const ns_Settings::SC_SettingsKeyConfig twice[] = {{eSettingsKey_Music, "A"}, {eSettingsKey_Music, "B"}};
    // A repeated key refuses the whole table, and the map must not keep the "A" that came before
    // the repeat.
    EXPECT_FALSE(ns_Settings::LoadSettingskeyConfig(map, twice, 2));
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(ns_Settings::LoadSettingskeyConfig(map, ns_Settings::ArrSC_SettingsKeyConfig, 2));
    EXPECT_EQ(2u, map.size());
}
