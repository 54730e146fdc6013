// The player's cache keys and their per-user store "TBL_CacheData".

#include <climits>
#include <memory>
#include <string>

#include "local_stores_test.h"
#include "DataPool/CacheData/CacheData.h"
#include "local/KVFileCommit.h"

using namespace localstores;

namespace {

// Drives the shared cache for user 7 and compares its two sides: present() shows what memory
// answers, and xmlEntry() on store() shows what the file holds. Purging the shared cache and then
// calling loadCacheData() plays the part of a restart.
class CacheDataTest : public LocalStoreTest
{
protected:
    std::string store() const { return userFolder("7") + "DIR_CacheData/TBL_CacheData"; }
    // Asked for afresh on each use, because purgeShared() makes an earlier pointer stale.
    static CCacheData* cache() { return CCacheData::shared(); }
    // The integer of every key 1 to 14 that holds one, as "key=value" joined by " ".
    static std::string present()
    {
        std::string text;
        for (int key = 1; key <= 14; ++key) {
            int value = 0;
            // A key that holds nothing is left out, which keeps it distinct from a key holding 0.
            if (cache()->getCached((E_CacheKey)key, &value)) {
                text += (text.empty() ? "" : " ") + std::to_string(key) + "=" + std::to_string(value);
            }
        }
        return text;
    }
};

}  // namespace

TEST_F(CacheDataTest, RefusedKeysChangeNothing)
{
    // 5 is a gap inside the range 1 to 14, 0 and 15 lie just outside it, and the others are
    // negative.
    const int keys[] = {5, 0, 15, -1, INT_MIN};
    for (int key : keys) {
        SCOPED_TRACE(key);
        int value = 77;
        EXPECT_FALSE(cache()->getCached((E_CacheKey)key, &value));
        // A refused read must leave the caller's variable as it was.
        EXPECT_EQ(77, value);
        EXPECT_FALSE(cache()->setCached((E_CacheKey)key, 1));
        EXPECT_FALSE(cache()->setCached((E_CacheKey)key, "1"));
        EXPECT_FALSE(cache()->getCached((E_CacheKey)key, &value));
    }
    // The cast picks the text overload; a null text is refused even for a valid key.
    EXPECT_FALSE(cache()->setCached(eCacheKey_DefinitionData_Version, (const char*)NULL));
    EXPECT_EQ("", present());
    EXPECT_FALSE(exists(store()));
}

TEST_F(CacheDataTest, MemoryKeysAreNeverStored)
{
    for (int key = 1; key <= 4; ++key) EXPECT_TRUE(cache()->setCached((E_CacheKey)key, key * 10));
    // Key 2 is set again, so 9 replaces the 20 from the loop.
    EXPECT_TRUE(cache()->setCached(eCacheKey_WorldMapID_InstanceType2, 9));
    EXPECT_EQ("1=10 2=9 3=30 4=40", present());
    EXPECT_FALSE(exists(store()));
    // A new cache loaded from the store finds none of the four, since they lived in memory alone.
    CCacheData::purgeShared();
    cache()->loadCacheData();
    EXPECT_EQ("", present());
}

TEST_F(CacheDataTest, StoredKeysAreWrittenAtOnce)
{
    ASSERT_TRUE(cache()->setCached(eCacheKey_DefinitionData_Version, 37));
    ASSERT_TRUE(cache()->setCached(eCacheKey_Lottery_Gold_SurplusTimes, -3));
    ASSERT_TRUE(cache()->setCached(eCacheKey_TNCardTeamID_forAttackBoss, "team-x"));
    ASSERT_TRUE(cache()->setCached(eCacheKey_TNCardTeamID_forAttackZQ, ""));
    // No save call comes before this; each setter has already written the file.
    EXPECT_EQ("37", xmlEntry(store(), "DefinitionData_Version"));
    EXPECT_EQ("-3", xmlEntry(store(), "Lottery_Gold_SurplusTimes"));
    EXPECT_EQ("team-x", xmlEntry(store(), "TNCardTeamID_forAttackBoss"));
    EXPECT_EQ("", xmlEntry(store(), "TNCardTeamID_forAttackZQ"));
    // A team id that is no number reads as 0, before and after a reload; its text stays.
    EXPECT_EQ("6=0 7=0 8=-3 14=37", present());
    CCacheData::purgeShared();
    cache()->loadCacheData();
    // Key 7 held an empty text, which read as 0 before the reload but loads as absent, while
    // "team-x" still loads as 0.
    EXPECT_EQ("6=0 8=-3 14=37", present());
    EXPECT_EQ("team-x", xmlEntry(store(), "TNCardTeamID_forAttackBoss"));
}

TEST_F(CacheDataTest, StoredTextsLoadThroughAtoi)
{
    struct Case {
        const char* store;
        const char* present;
    };
    // Numbers are read as far as their digits go: "abc" gives 0 and "12abc" gives 12. Unknown
    // elements are skipped, the root's name does not matter, and a file with a missing end tag
    // loads nothing.
    const Case cases[] = {
        {"<xmlRoot><Lottery_Gold_SurplusTimes>abc</Lottery_Gold_SurplusTimes></xmlRoot>", "8=0"},
        {"<xmlRoot><Lottery_Gold_UpdateTime>1401624000</Lottery_Gold_UpdateTime>"
         "<DefinitionData_Version>12abc</DefinitionData_Version><Unknown>3</Unknown></xmlRoot>",
         "10=1401624000 14=12"},
        {"<xmlRoot><Lottery_Gold_SurplusTimes>4</Lottery_Gold_SurplusTimes>", ""},  // unreadable
        {"", ""},
        {"<other><DefinitionData_Version>3</DefinitionData_Version></other>", "14=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        // Loading keeps keys that the store lacks, so without this purge an earlier row's values
        // would show up in the next one.
        CCacheData::purgeShared();
        ASSERT_TRUE(m_dir.write("TarnelsRoot/7/DIR_CacheData/TBL_CacheData", c.store));
        cache()->loadCacheData();
        EXPECT_EQ(c.present, present());
    }
}

TEST_F(CacheDataTest, LoadingKeepsWhatMemoryHoldsAndTheStoreLacks)
{
    ASSERT_TRUE(cache()->setCached(eCacheKey_WorldMapID_InstanceType3, 3));
    // The SC_Value overload changes memory only, unlike the number and text overloads, which also
    // write the store.
    ASSERT_TRUE(cache()->setCached(eCacheKey_Lottery_Diamond_SurplusTimes, CCacheData::SC_Value(11)));
    ASSERT_TRUE(cache()->setCached(eCacheKey_DefinitionData_Version, CCacheData::SC_Value(1)));
    ASSERT_TRUE(m_dir.write("TarnelsRoot/7/DIR_CacheData/TBL_CacheData",
                            "<xmlRoot><DefinitionData_Version>2</DefinitionData_Version></xmlRoot>"));
    // The stored 2 replaces the 1 in memory; keys 3 and 11 are not in the file and keep their
    // values.
    cache()->loadCacheData();
    EXPECT_EQ("3=3 11=11 14=2", present());
    // The memory-only setter never reached the store.
    EXPECT_EQ("<none>", xmlEntry(store(), "Lottery_Diamond_SurplusTimes"));
}

TEST_F(CacheDataTest, FreshUserHasEveryKeyAbsent)
{
    cache()->loadCacheData();
    EXPECT_EQ("", present());
    EXPECT_FALSE(exists(store()));
}

// Without a user folder a stored key cannot be kept: the set is refused and memory stays as the
// (absent) store; keys of memory alone still change.
TEST_F(CacheDataTest, WithoutAUserFolderOnlyMemoryKeysChange)
{
    logout();
    EXPECT_FALSE(cache()->setCached(eCacheKey_DefinitionData_Version, 8));
    EXPECT_TRUE(cache()->setCached(eCacheKey_WorldMapID_InstanceType1, 3));
    EXPECT_EQ("1=3", present());
    // The refused set must not create the user's folder as a side effect.
    EXPECT_FALSE(exists(userFolder("7")));
}

// A key whose store cannot be written keeps what it held, in memory as in the store, and its
// setter answers false: a number over an earlier value and a text over none, also inside a scope
// that saves behind (the cache still writes before it answers).
TEST_F(CacheDataTest, ASetThatCannotBeStoredKeepsTheKeyAsItWas)
{
    ASSERT_TRUE(cache()->setCached(eCacheKey_DefinitionData_Version, 37));
    for (bool bBehind : {false, true}) {
        SCOPED_TRACE(bBehind ? "behind" : "at once");
        // The injected failure stays in force until Stage_None is set, so it meets both sets
        // below.
        KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Write);
        {
            // The pointer makes the scope optional. It ends at the inner brace, so work put off by
            // it would run while the failure is still active and before the checks.
            std::unique_ptr<KelvoDB::CKVCommitBehind> pBehind(bBehind ? new KelvoDB::CKVCommitBehind() : nullptr);
            EXPECT_FALSE(cache()->setCached(eCacheKey_DefinitionData_Version, 38));
            EXPECT_FALSE(cache()->setCached(eCacheKey_TNCardTeamID_forAttackBoss, "team-y"));
        }
        KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
        EXPECT_EQ("14=37", present());
        EXPECT_EQ("37", xmlEntry(store(), "DefinitionData_Version"));
        EXPECT_EQ("<none>", xmlEntry(store(), "TNCardTeamID_forAttackBoss"));
    }
    // The same set succeeds once writing works again, so a failed one does not block the key.
    ASSERT_TRUE(cache()->setCached(eCacheKey_DefinitionData_Version, 38));
    EXPECT_EQ("38", xmlEntry(store(), "DefinitionData_Version"));
}

TEST_F(CacheDataTest, SaveFileWritesTheChosenForm)
{
    // One text fills all three forms: 2 as integer, 2.25 as float, and the text unchanged.
    CCacheData::SC_Value value("2.25kg");
    EXPECT_EQ(2, value.nValue);
    EXPECT_FLOAT_EQ(2.25f, value.fValue);
    EXPECT_EQ("2.25kg", value.strValue);
    // The last argument chooses which form is written; a float is written with six decimals.
    CCacheData::saveFile(eCacheKey_Lottery_Gold_UpdateTime, value, CCacheData::eValueType_Float);
    EXPECT_EQ("2.250000", xmlEntry(store(), "Lottery_Gold_UpdateTime"));
    CCacheData::saveFile(eCacheKey_Lottery_Gold_UpdateTime, value, CCacheData::eValueType_String);
    EXPECT_EQ("2.25kg", xmlEntry(store(), "Lottery_Gold_UpdateTime"));
    // 7 is no known form, so the entry keeps its earlier text.
    CCacheData::saveFile(eCacheKey_Lottery_Gold_UpdateTime, value, (CCacheData::E_ValueType)7);
    EXPECT_EQ("2.25kg", xmlEntry(store(), "Lottery_Gold_UpdateTime"));
    // Keys without a place in the store leave the file as it was.
    std::string before = readFile(store());
    CCacheData::saveFile(eCacheKey_WorldMapID_InstanceType1, value, CCacheData::eValueType_Int);
    CCacheData::saveFile((E_CacheKey)5, value, CCacheData::eValueType_Int);
    CCacheData::saveFile((E_CacheKey)15, value, CCacheData::eValueType_Int);
    // The whole file is compared, so a stray entry for keys 1, 5 or 15 would show too.
    EXPECT_EQ(before, readFile(store()));
}

TEST_F(CacheDataTest, KeywordTable)
{
    EXPECT_STREQ("TNCardTeamID_forAttackBoss", ns_CacheData::GetCacheKeyword(eCacheKey_TNCardTeamID_forAttackBoss));
    EXPECT_STREQ("DefinitionData_Version", ns_CacheData::GetCacheKeyword(eCacheKey_DefinitionData_Version));
    // Memory-only keys and invalid ones have no keyword, and the keyword is the element name in
    // the store.
    for (int key : {1, 4, 5, 15}) EXPECT_EQ(nullptr, ns_CacheData::GetCacheKeyword((E_CacheKey)key)) << key;
    std::map<E_CacheKey, std::string> map;
    EXPECT_TRUE(ns_CacheData::LoadCachekeyConfig(map, ns_CacheData::ArrSC_CacheKeyConfig, 0));
    const ns_CacheData::SC_CacheKeyConfig twice[] = {{eCacheKey_DefinitionData_Version, "A"},
                                                     {eCacheKey_DefinitionData_Version, "B"}};
    // The repeated key refuses the table as a whole; even the valid first row does not stay in the
    // map.
    EXPECT_FALSE(ns_CacheData::LoadCachekeyConfig(map, twice, 2));
    EXPECT_TRUE(map.empty());
}
