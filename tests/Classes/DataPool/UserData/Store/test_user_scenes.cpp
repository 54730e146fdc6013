// Scene, chapter and star queries of the user store over scene definitions for two world maps
// and their stages read by the instance pool's own parser.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UserProgressTestSupport.h"
#include "modules/json/KVJsonEngine.h"

using namespace KelvoDB;
using namespace userdatatest;
using namespace userstoretest;

namespace {

// Type 1: world map 1 holds scenes 11, 13, 12 in table order, world map 2 scenes 21 and 22,
// world map 3 scene 41. Type 2: world map 1 holds scene 31.
const char* const kScenes = R"({"TNInstanceScene":[
  {"TNWorldMapID":1,"TNInstanceSceneID":11,"InstanceType":1},
  {"TNWorldMapID":1,"TNInstanceSceneID":13,"InstanceType":1},
  {"TNWorldMapID":1,"TNInstanceSceneID":12,"InstanceType":1},
  {"TNWorldMapID":2,"TNInstanceSceneID":21,"InstanceType":1},
  {"TNWorldMapID":2,"TNInstanceSceneID":22,"InstanceType":1},
  {"TNWorldMapID":3,"TNInstanceSceneID":41,"InstanceType":1},
  {"TNWorldMapID":1,"TNInstanceSceneID":31,"InstanceType":2}]})";

struct Stage
{
    const char* id;
    int nPassFlag;
};

// Scene 22 has no stage data; every stage of 13 has a PassFlag other than 1; 15 gets a stage
// without an instance after parsing.
const struct SceneData
{
    int nScene;
    std::vector<Stage> stages;
} kSceneData[] = {
    {11, {{"i11a", 1}, {"i11b", 1}}},
    {12, {{"i12a", 1}, {"i12b", 0}}},
    {13, {{"i13a", 2}, {"i13b", 0}}},
    {15, {{"i15a", 1}}},
    {21, {{"i21a", 1}}},
    {31, {{"i31a", 1}}},
    {41, {{"i41a", 1}}},
};

std::string sceneJson(const SceneData& scene)
{
    std::string stages;
    int nNum = 0;
    for (const Stage& stage : scene.stages) {
        stages += std::string(stages.empty() ? "" : ",") + R"({"TNInstance":{"TNInstanceID":")" + stage.id +
                  R"(","TNInstanceSceneID":)" + std::to_string(scene.nScene) + R"(,"InstanceNum":)" +
                  std::to_string(++nNum) + R"(,"PassFlag":)" + std::to_string(stage.nPassFlag) +
                  R"(},"TNInstanceAward":[],"TNAttackBoss":{},"TNBossTeamMember":[]})";
    }
    return R"({"attackBoss":[)" + stages + R"(],"attackZQ":[]})";
}

class UserScenesTest : public UserProgressTest
{
protected:
    UserScenesTest()
    {
        CDefinitionData::purgeShared();
        CInstanceData::purgeShared();
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_TNInstanceScene(kScenes));
        for (const SceneData& scene : kSceneData) {
            KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(sceneJson(scene).c_str());
            EXPECT_NE(nullptr, pEngine);
            if (pEngine) {
                EXPECT_EQ(scene.nScene, CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()));
            }
        }
        SC_InstanceItem* pItem = CInstanceData::shared()->getSCInstanceItem(15);
        EXPECT_NE(nullptr, pItem);
        if (pItem) pItem->vecCInstanceStage.push_back(new CAttackBossStage());
        setPlayer(2, 1);
    }
    ~UserScenesTest() override
    {
        CInstanceData::purgeShared();
        CDefinitionData::purgeShared();
    }

    // The player's current world maps of type 1 and 2; -1 for no player record.
    static void setPlayer(int nGeneral, int nEssence)
    {
        if (nGeneral == -1) {
            CUserInfo::shared()->m_pUserInfo.reset();
            return;
        }
        CUserInfo::shared()->m_pUserInfo.reset(new SC_UserInfo());
        CUserInfo::shared()->m_pUserInfo->m_nGeneralTNWorldMapID = nGeneral;
        CUserInfo::shared()->m_pUserInfo->m_nEssenceTNWorldMapID = nEssence;
    }

    static void serverPass(const char* key, const char* instance, int nStars)
    {
        SC_TNInstanceRecord record;
        record.TNInstanceRecordID = key;
        record.TNInstanceSceneID = 0;
        record.TNInstanceID = instance;
        record.FirstTimePass = "2014-06-01 10:00:00";
        record.ChallengeDate = "2014-06-01 10:00:00";
        record.TotalTimes = 1;
        record.StarsObtained = nStars;
        ASSERT_EQ(1, store()->updateRecTNInstanceRecord(&record));
    }
};

}  // namespace

TEST_F(UserScenesTest, ScenesArePassedWhenEveryStageToPassIs)
{
    CUserData* s = store();
    serverPass("r1", "i11a", 2);
    ASSERT_EQ(1, s->passAnInstance("i11b", 1));
    serverPass("r2", "i12a", 3);
    ASSERT_EQ(1, s->passAnInstance("i15a", 3));

    struct Case {
        int nScene;
        int nPassed;
        int nPassedOnline;
        int nStars;
    } cases[] = {
        {11, 1, 0, 3},  // i11b is passed only locally
        {12, 1, 1, 3},  // i12b has PassFlag 0
        {13, 1, 1, 0},  // no stage to pass
        {15, 0, 0, 3},  // a stage without an instance
        {21, 0, 0, 0},
        {22, 0, 0, 0},  // no stage data
        {99, 0, 0, 0},
        {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.nPassed, s->isInstanceScenePassed(c.nScene)) << c.nScene;
        EXPECT_EQ(c.nPassedOnline, s->isInstanceScenePassed_withoutOfflineData(c.nScene)) << c.nScene;
        EXPECT_EQ(c.nStars, s->getStarsObtainOfInstanceScene(c.nScene)) << c.nScene;
    }
    EXPECT_EQ(6, s->getStarsObtainOfChapter(1, 1));
    EXPECT_EQ(0, s->getStarsObtainOfChapter(2, 1));
    EXPECT_EQ(0, s->getStarsObtainOfChapter(7, 1));

    // Once the local records are dropped, what was passed only locally is not.
    ASSERT_EQ(1, s->clearTmpRecSCTNInstanceRecord());
    EXPECT_EQ(0, s->isInstanceScenePassed(11));
    EXPECT_EQ(2, s->getStarsObtainOfInstanceScene(11));
}

TEST_F(UserScenesTest, TheOpenSceneFollowsThePassedOnes)
{
    CUserData* s = store();
    // Scene id and its challenged state after each step.
    auto challenged = [s]() {
        std::string text;
        for (int scene : {11, 13, 12, 21, 22}) text += std::to_string(s->isInstanceSceneChallenged(scene / 10, 1, scene));
        return text;
    };
    // 13 has nothing to pass, so 12 is open whenever it is not passed.
    EXPECT_EQ("10100", challenged());
    ASSERT_EQ(1, s->passAnInstance("i11a", 1));
    EXPECT_EQ("10100", challenged());
    ASSERT_EQ(1, s->passAnInstance("i11b", 1));
    EXPECT_EQ("00100", challenged());
    serverPass("r1", "i12a", 1);
    EXPECT_EQ("00010", challenged());
    ASSERT_EQ(1, s->passAnInstance("i21a", 1));
    // 22 has no stage data and is never passed.
    EXPECT_EQ("00001", challenged());

    EXPECT_EQ(0, s->isInstanceSceneChallenged(2, 1, 11));
    EXPECT_EQ(0, s->isInstanceSceneChallenged(1, 3, 11));
    EXPECT_EQ(1, s->isInstanceSceneChallenged(1, 2, 31));
    setPlayer(-1, -1);
    EXPECT_EQ(0, s->isInstanceSceneChallenged(2, 1, 22));
}

TEST_F(UserScenesTest, ChaptersAgainstTheCurrentWorldMap)
{
    CUserData* s = store();
    struct Case {
        const char* name;
        int nGeneral, nEssence;  // -1: no player record
        int nMap, nType;
        int nExpected;
    } cases[] = {
        {"below the current map, nothing passed", 2, 1, 1, 1, 1},
        {"above the current map", 2, 1, 3, 1, 0},
        {"current map, not passed", 2, 1, 2, 1, 0},
        {"current map 1, not passed", 1, 1, 1, 1, 0},
        {"current map of type 2, not passed", 2, 1, 1, 2, 0},
        {"current map without scenes", 2, 5, 5, 2, 1},
        {"type 3", 2, 1, 1, 3, 0},
        {"no player record", -1, -1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        setPlayer(c.nGeneral, c.nEssence);
        EXPECT_EQ(c.nExpected, s->isChapterPassed(c.nMap, c.nType)) << c.name;
    }
    setPlayer(1, 1);
    serverPass("r1", "i11a", 1);
    serverPass("r2", "i11b", 1);
    ASSERT_EQ(1, s->passAnInstance("i12a", 1));
    ASSERT_EQ(1, s->passAnInstance("i31a", 1));
    EXPECT_EQ(1, s->isChapterPassed(1, 1));
    EXPECT_EQ(1, s->isChapterPassed(1, 2));
}

TEST_F(UserScenesTest, TotalStarsCountServerRecordsUpToTheCurrentMap)
{
    CUserData* s = store();
    serverPass("r1", "i11a", 2);
    serverPass("r2", "i11a", 1);  // every server record of an instance counts
    serverPass("r3", "i21a", 3);
    serverPass("r4", "i41a", 5);  // world map 3, beyond the current one
    serverPass("r5", "i31a", 4);
    serverPass("r6", "i99", 7);   // in no scene
    ASSERT_EQ(1, s->passAnInstance("i12a", 3));  // local: not counted
    // Server stars win over local ones elsewhere.
    ASSERT_EQ(1, s->passAnInstance("i21a", 1));
    EXPECT_EQ(3, s->getStarsObtainOfInstance("i21a"));
    EXPECT_EQ(3, s->getStarsObtainOfChapter(2, 1));

    struct Case {
        const char* name;
        int nGeneral, nEssence, nType;
        int nExpected;
    } cases[] = {
        {"type 1 up to map 2", 2, 1, 1, 6},
        {"type 1 up to map 3", 3, 1, 1, 11},
        {"type 2", 2, 1, 2, 4},
        {"type 3", 2, 1, 3, 0},
        {"current map 0", 0, 0, 1, 0},
        {"no player record", -1, -1, 1, 0},
        // A damaged record's ids end at the last map the definitions know.
        {"type 1, map id 2^31-1", INT_MAX, INT_MAX, 1, 11},
        {"type 2, map id 2^31-1", INT_MAX, INT_MAX, 2, 4},
    };
    for (const Case& c : cases) {
        setPlayer(c.nGeneral, c.nEssence);
        EXPECT_EQ(c.nExpected, s->getTotalStarsObtain(c.nType)) << c.name;
    }
}
