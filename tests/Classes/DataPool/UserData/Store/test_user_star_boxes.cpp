// Star boxes of a scene in the user store: whether one was taken, and whether the player's stars
// reach the scene's first box, over real scene definitions and stage data.

#include <gtest/gtest.h>

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UserProgressTestSupport.h"
#include "modules/json/KVJsonEngine.h"

using namespace KelvoDB;
using namespace userstoretest;

namespace {

// Scenes 11 and 12 lie on world map 1 of type 1; scene 50 has boxes but no scene row.
const char* const kBoxScenes = R"({"TNInstanceScene":[
  {"TNWorldMapID":1,"TNInstanceSceneID":11,"InstanceType":1},
  {"TNWorldMapID":1,"TNInstanceSceneID":12,"InstanceType":1}]})";
// Scene 11's first box by id asks for 3 stars; its second, listed first, for 1.
const char* const kBoxes = R"({"TNInstanceStarBoxAward":[
  {"TNInstanceStarBoxAwardID":2,"TNInstanceSceneID":11,"StarNum":1},
  {"TNInstanceStarBoxAwardID":1,"TNInstanceSceneID":11,"StarNum":3},
  {"TNInstanceStarBoxAwardID":3,"TNInstanceSceneID":50,"StarNum":0}]})";
const char* const kStages = R"({"attackBoss":[{"TNInstance":{"TNInstanceID":"i11a","TNInstanceSceneID":11,
  "InstanceNum":1,"PassFlag":1},"TNInstanceAward":[],"TNAttackBoss":{},"TNBossTeamMember":[]}],"attackZQ":[]})";

class StarBoxTest : public UserProgressTest
{
protected:
    StarBoxTest()
    {
        CDefinitionData::purgeShared();
        CInstanceData::purgeShared();
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_TNInstanceScene(kBoxScenes));
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_TNInstanceStarBoxAward(kBoxes));
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kStages);
        EXPECT_NE(nullptr, pEngine);
        if (pEngine) { EXPECT_EQ(11, CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson())); }
        CUserInfo::shared()->m_pUserInfo.reset(new SC_UserInfo());
        CUserInfo::shared()->m_pUserInfo->m_nGeneralTNWorldMapID = 1;
    }
    ~StarBoxTest() override
    {
        CInstanceData::purgeShared();
        CDefinitionData::purgeShared();
    }

    static void starsOfScene11(int nStars)
    {
        SC_TNInstanceRecord record;
        record.TNInstanceRecordID = "r1";
        record.TNInstanceSceneID = 11;
        record.TNInstanceID = "i11a";
        record.FirstTimePass = "2014-06-01 10:00:00";
        record.ChallengeDate = "2014-06-01 10:00:00";
        record.TotalTimes = 1;
        record.StarsObtained = nStars;
        ASSERT_EQ(1, store()->updateRecTNInstanceRecord(&record));
    }
};

}  // namespace

TEST_F(StarBoxTest, TheFirstBoxDecidesAndTakenBoxesAreApart)
{
    CUserData* s = store();
    // Two stars would open the second box; only the first one's three count.
    starsOfScene11(2);
    EXPECT_FALSE(s->canInstanceStarBoxAwardPickup(11));
    starsOfScene11(3);
    EXPECT_TRUE(s->canInstanceStarBoxAwardPickup(11));
    starsOfScene11(4);
    EXPECT_TRUE(s->canInstanceStarBoxAwardPickup(11));
    // No box rows; boxes without a scene row.
    EXPECT_FALSE(s->canInstanceStarBoxAwardPickup(12));
    EXPECT_FALSE(s->canInstanceStarBoxAwardPickup(50));

    EXPECT_FALSE(s->isInstanceStarBoxAwardPickup(11));
    SC_TNStarBoxAwardPickup taken;
    taken.TNStarBoxAwardPickupID = "p1";
    taken.TNInstanceSceneID = 11;
    taken.PickupTime = "2014-06-01 10:00:00";
    ASSERT_EQ(1, s->updateRecTNStarBoxAwardPickup(&taken));
    EXPECT_TRUE(s->isInstanceStarBoxAwardPickup(11));
    EXPECT_FALSE(s->isInstanceStarBoxAwardPickup(12));
    // Whether it can be taken does not look at what was taken.
    EXPECT_TRUE(s->canInstanceStarBoxAwardPickup(11));
}
