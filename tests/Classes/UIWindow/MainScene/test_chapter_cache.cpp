// The chapter cache and the scene preload of the dungeon windows' shared helper.

#include <gtest/gtest.h>

#include "DataPool/CacheData/CacheData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Instance/GuiInstanceHelper.h"
#include "WindowDriver.h"
#include "base_inc/KVDBDefine.h"
#include "xml/KVXmlMgr.h"

using windowkit::WindowDriver;

namespace {

// The text the cache store holds under a keyword; "<none>" when it holds nothing.
std::string storedText(const char* szKeyword)
{
    std::string text;
    // A missing keyword gives a marker, which keeps it apart from a stored empty text.
    if (!KelvoDB::CKVXmlMgr::getStringForKey(KelvoDB::LDBT_CacheData, KelvoDB::TblCacheData_CacheData, szKeyword,
                                             text)) {
        return "<none>";
    }
    return text;
}

// One boss stage that must be passed.
std::string scene(int nId)
{
    // One number drives both ids: scene(103) carries the scene id 103 and the instance id "i103",
    // the form that passed() writes into its record too.
    const std::string id = std::to_string(nId);
    return "{\"attackBoss\":[{\"TNInstance\":{\"TNInstanceID\":\"i" + id + "\",\"TNInstanceSceneID\":" + id +
           ",\"InstanceNum\":1,\"Difficulty\":1,\"Type\":1,\"InitialStamina\":1,\"StaminaNeeded\":5,\"ExpEarn\":30,"
           "\"DailyNum\":10,\"PassFlag\":1,\"BestTeamID\":0,\"NPCIcon\":\"npc_1.png\",\"Description\":\"Stage\"},"
           "\"TNInstanceAward\":[],\"TNAttackBoss\":{\"FireBeadProb\":20,\"WoodBeadProb\":20,\"WaterBeadProb\":20,"
           "\"LightBeadProb\":15,\"DarkBeadProb\":15,\"HeartBeadProb\":10,\"TeamSkillDefinitionID\":1,\"SkillLevel\":1,"
           "\"HP\":1.0,\"Attack\":1.0,\"Defense\":1.0,\"Restore\":1.0,\"Skill\":1.0,\"Description\":\"Boss\"},"
           "\"TNBossTeamMember\":[{\"HeroDefinitionID\":1001,\"HeroLevel\":10,\"Position\":1,\"SkillDefinitionID\":1,"
           "\"SkillLevel\":1}]}]}";
}

// Chapters 1 and 2 of the normal instances: scenes 101 to 106 and 107 to 113.
void twoChapters(WindowDriver& d)
{
        d.definitions("TNWorldMap", "[{\"TNWorldMapID\":1},{\"TNWorldMapID\":2}]");
        std::string rows;
        for (int nId = 101; nId <= 113; ++nId) {
            // Scenes up to 106 go to chapter 1 and the rest to chapter 2, so a preload from
            // chapter 1 can run across the border.
            rows += std::string(rows.empty() ? "" : ",") + "{\"TNWorldMapID\":" + (nId <= 106 ? "1" : "2") +
                    ",\"TNInstanceSceneID\":" + std::to_string(nId) + ",\"InstanceType\":1}";
        }
        d.definitions("TNInstanceScene", "[" + rows + "]");
}

// Writes the record of a cleared stage, with a first pass time and three stars; its ids match
// those made by scene().
void passed(WindowDriver& d, int nId)
{
        const std::string id = std::to_string(nId);
        d.userRecords("{\"TNInstanceRecord\":[{\"TNInstanceRecordID\":\"r" + id + "\",\"TNInstanceSceneID\":" + id +
                      ",\"TNInstanceID\":\"i" + id + "\",\"FirstTimePass\":\"2025-12-31 10:00:00\","
                      "\"ChallengeDate\":\"2025-12-31 10:00:00\",\"TotalTimes\":1,\"StarsObtained\":3}]}");
}

// The server knows every scene of both chapters.
void serverScenes(WindowDriver& d)
{
        std::string scenes;
        for (int nId = 101; nId <= 113; ++nId) {
            scenes += std::string(scenes.empty() ? "" : ",") + "\"" + std::to_string(nId) + "\":" + scene(nId);
        }
        d.serverFixture("instanceScenes", "{\"scenes\":{" + scenes + "}}");
}

// The kept stage is a static of the helper: every test starts and ends with none.
class ChapterCacheTest : public ::testing::Test
{
protected:
    // The base state is restored by a call with an empty but non-null id, because a null id would
    // leave the kept stage as it is.
    ChapterCacheTest() { CGuiInstanceHelper::keepCurrentInstanceInfo(-1, -1, -1, ""); }
    ~ChapterCacheTest() override { CGuiInstanceHelper::keepCurrentInstanceInfo(-1, -1, -1, ""); }

    WindowDriver d;
};

}  // namespace

TEST_F(ChapterCacheTest, TheFirstAnswerAfterLoginFixesTheChapterUntilLogout)
{
    // Without a player record there is no chapter to give. The -1 must not be cached either, or it
    // would hide the real chapter after the login.
    EXPECT_EQ(-1, CGuiInstanceHelper::getCachedTNWorldMapID(1));
    int nCached = 0;
    EXPECT_FALSE(CCacheData::shared()->getCached(eCacheKey_WorldMapID_InstanceType1, &nCached));

    d.player("\"GeneralTNWorldMapID\":3,\"EssenceTNWorldMapID\":2");
    EXPECT_EQ(3, CGuiInstanceHelper::getCachedTNWorldMapID(1));
    EXPECT_EQ(2, CGuiInstanceHelper::getCachedTNWorldMapID(2));
    ASSERT_TRUE(CUserInfo::shared()->setGeneralTNWorldMapID(4));
    // The record says 4 by now, but the first answer, 3, was cached and keeps winning.
    EXPECT_EQ(3, CGuiInstanceHelper::getCachedTNWorldMapID(1));
    // Only the types 1 and 2 have a chapter of their own; any other type gives -1.
    for (int nType : {0, 3, 4, 5, -1}) EXPECT_EQ(-1, CGuiInstanceHelper::getCachedTNWorldMapID(nType)) << nType;

    // The logout discards the cache; the record is asked again.
    CCacheData::purgeShared();
    EXPECT_EQ(4, CGuiInstanceHelper::getCachedTNWorldMapID(1));
}

TEST_F(ChapterCacheTest, CardTeamsOfBossAndWaveStagesAreSavedInTheCacheStore)
{
    struct Case
    {
        int stageType;
        const char* id;
        const char* boss;  // the store's texts afterwards
        const char* waves;
    };
    // The order matters, as each row states the store's content after all the calls so far. Type 1
    // writes the boss text and type 3 the wave text; types 2 and 4, an empty id and a null id
    // write nothing. That is why "ct1" is still there after the type 3 call.
    const Case cases[] = {
        {2, "ct0", "<none>", "<none>"},
        {1, "", "<none>", "<none>"},
        {1, nullptr, "<none>", "<none>"},
        {4, "ct0", "<none>", "<none>"},
        {1, "ct1", "ct1", "<none>"},
        {3, "ct3", "ct1", "ct3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageType);
        CGuiInstanceHelper::setCachedTNCardTeamID(c.stageType, c.id);
        EXPECT_EQ(c.boss, storedText("TNCardTeamID_forAttackBoss"));
        EXPECT_EQ(c.waves, storedText("TNCardTeamID_forAttackZQ"));
    }
    // Read back from the store's file into a fresh cache.
    CCacheData::purgeShared();
    CCacheData::shared()->loadCacheData();
    int nValue = -1;
    // Only the presence of the entry is checked here; the text itself is compared on the next
    // line.
    EXPECT_TRUE(CCacheData::shared()->getCached(eCacheKey_TNCardTeamID_forAttackBoss, &nValue));
    EXPECT_EQ("ct1", storedText("TNCardTeamID_forAttackBoss"));
}

TEST_F(ChapterCacheTest, KeepingAStageNeedsItsInstanceId)
{
    CGuiInstanceHelper::keepCurrentInstanceInfo(1, 2, 103, "i103");
    // The null instance id rejects the whole call, so its type, chapter and scene must not replace
    // the kept ones either.
    CGuiInstanceHelper::keepCurrentInstanceInfo(2, 5, 501, nullptr);
    EXPECT_EQ(1, CGuiInstanceHelper::m_nInstanceType);
    EXPECT_EQ(2, CGuiInstanceHelper::m_nTNWorldMapID);
    EXPECT_EQ(103, CGuiInstanceHelper::m_nTNInstanceSceneID);
    EXPECT_EQ("i103", CGuiInstanceHelper::m_strTNInstanceID);
}

// The kept scene is 103 and has been passed, so 104 to 113 follow. Files exist for 104 and 106,
// which leaves 105 and 107 to 113: eight ids, reaching into chapter 2, in a single request.
TEST_F(ChapterCacheTest, PreloadAsksOnceForTheFollowingScenesWithoutFiles)
{
    d.player();
    twoChapters(d);
    serverScenes(d);
    d.sceneFile(scene(103));
    d.sceneFile(scene(104));
    d.sceneFile(scene(106));
    passed(d, 103);
    CGuiInstanceHelper::keepCurrentInstanceInfo(1, 1, 103, "i103");
    CGuiInstanceHelper::requestInstanceDataOfPreload();
    // Checked before the pump, while the request is still under way: the preload must not bring up
    // the networking window.
    EXPECT_FALSE(d.isOpen(E_UIWND_Networking));
    ASSERT_TRUE(d.pump());
    std::vector<gameserver::LogEntry> log = d.requests();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("getMultiInstanceSceneDefDataInfo", log[0].method);
    EXPECT_EQ("{\"InstanceSceneIDData\":[105,107,108,109,110,111,112,113]}", log[0].paramText);
    // Covers the scenes that had files before as well as those the reply brought.
    for (int nId = 104; nId <= 113; ++nId) EXPECT_TRUE(d.sceneFileExists(nId)) << nId;
}

// Each case takes away one condition of the preload and expects silence. The driver is built
// inside the loop, so no scene file or record carries over to the next case.
TEST(ChapterPreload, SendsNothingWithoutAReason)
{
    struct Case
    {
        const char* name;
        int kept;  // the kept scene (its chapter follows from it); -1 keeps nothing
        bool passed;
        int network;
        bool allFiles;
    };
    const Case cases[] = {
        {"scene not passed", 103, false, -1, false},
        {"no network", 103, true, 0, false},
        {"nothing kept", -1, true, -1, false},
        {"every file present", 103, true, -1, true},
        {"last scene of the last chapter", 113, true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowDriver d;
        d.player();
        twoChapters(d);
        serverScenes(d);
        // The "nothing kept" case still gets the file and the record of scene 103, so that only
        // the missing kept stage can hold the preload back.
        const int nKept = c.kept < 0 ? 103 : c.kept;
        d.sceneFile(scene(nKept));
        if (c.allFiles) {
            for (int nId = nKept + 1; nId <= 113; ++nId) d.sceneFile(scene(nId));
        }
        if (c.passed) passed(d, nKept);
        d.setNetwork(c.network);
        // For "nothing kept" just the instance type is -1; the chapter and the scene are still
        // handed over as 1 and 103.
        CGuiInstanceHelper::keepCurrentInstanceInfo(c.kept < 0 ? -1 : 1, nKept <= 106 ? 1 : 2, nKept, "i");
        CGuiInstanceHelper::requestInstanceDataOfPreload();
        // Pumped before looking at the log, so that a request still waiting to go out would be
        // caught.
        ASSERT_TRUE(d.pump());
        EXPECT_TRUE(d.requests().empty());
        // The kept stage is static and outlives this driver, so it is reset by hand here, where no
        // fixture does it.
        CGuiInstanceHelper::keepCurrentInstanceInfo(-1, -1, -1, "");
    }
}
