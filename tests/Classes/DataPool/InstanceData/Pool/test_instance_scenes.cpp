// The scenes of the instance pool: replies, stage order, rejected scenes, files, lazy loading,
// lookups and the wholesale drop after a definition update.

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "instance_pool_test.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "Network/NetLocalPool.h"
#include "base_inc/KVDBConfig.h"
#include "base/CCConsole.h"
#include "local/KVFileAccess.h"
#include "local/KVFileCommit.h"
#include "modules/json/KVJsonEngine.h"

using namespace instpooltest;
using namespace KelvoDB;
using KelvoHelper::KVJsonEngine;

namespace {

// The default team and waves are bare members without braces, so a stage builder can append them
// after a comma or leave them out. Each holds a single entry, which is enough for a stage to be
// accepted.
const char* const kTeam = R"("TNBossTeamMember":[{"HeroDefinitionID":1001,"HeroLevel":3,"Position":1}])";
const char* const kWaves = R"("TNMonsters":[{"WaveOrder":1,"MonsterDefinitionID":1}])";

// The scene number sits inside the stage record, which lets a test mix stages of different scenes
// in one reply. For example, record(300, 2) gives the ID "300-2", TNInstanceSceneID 300 and
// InstanceNum 2.
std::string record(int nScene, int nNum)
{
    return R"("TNInstance":{"TNInstanceID":")" + std::to_string(nScene) + "-" + std::to_string(nNum) +
           R"(","TNInstanceSceneID":)" + std::to_string(nScene) + R"(,"InstanceNum":)" + std::to_string(nNum) + "}";
}

// Both builders put in this same valid array, so a stage built by them is refused for its number,
// scene, team or waves and not for its awards.
const char* const kAwards =
    R"("TNInstanceAward":[{"TNInstanceAwardID":"g","GoodsType":6,"Amount":10},{"TNInstanceAwardID":"c","GoodsType":2,"Amount":1}])";

// An empty team string leaves the member out altogether, which is not the same as a team given as
// "[]": the first is refused, the second accepted. Other text is appended as it stands, so it must
// be a whole "name":value member.
std::string bossStage(int nScene, int nNum, const std::string& team = kTeam)
{
    std::string text = "{" + record(nScene, nNum) + "," + kAwards + R"(,"TNAttackBoss":{"HP":1.5})";
    if (!team.empty()) text += "," + team;
    return text + "}";
}

// Works like bossStage, with the waves as the part that can be left out, replaced or given in a
// wrong shape.
std::string zqStage(int nScene, int nNum, const std::string& waves = kWaves)
{
    std::string text = "{" + record(nScene, nNum) + "," + kAwards + R"(,"TNSoldierAttackZQ":{"Interval":3})";
    if (!waves.empty()) text += "," + waves;
    return text + "}";
}

std::string scene(const std::vector<std::string>& boss, const std::vector<std::string>& zq)
{
    // The comma goes in front of an element once s holds something, so the first one gets none. No
    // elements give "[]", so both arrays are present in the text even when a test wants them
    // empty.
    auto join = [](const std::vector<std::string>& v) {
        std::string s;
        for (const std::string& e : v) s += (s.empty() ? "" : ",") + e;
        return "[" + s + "]";
    };
    return R"({"attackBoss":)" + join(boss) + R"(,"attackZQ":)" + join(zq) + "}";
}

// The number follows the prefix without a separator: 101 gives "TBL_InstanceData101", and -1 would
// give "TBL_InstanceData-1", the name the lazy loading test plants by hand.
std::string sceneFile(int nScene)
{
    return "TBL_InstanceData" + std::to_string(nScene);
}

// The parser takes a plain char*, hence the cast. A temporary string passed in lives until the
// call has returned, so callers may build the reply in place.
bool parseSingle(const std::string& text)
{
    return CInstanceData::shared()->parseJsonData(const_cast<char*>(text.c_str()));
}

bool parseMulti(const std::string& text)
{
    return CInstanceData::shared()->parseMultiJsonData(const_cast<char*>(text.c_str()));
}

// The empty subclass gives these tests a suite name of their own, while setup and helpers come
// from InstancePoolTest.
class InstanceScenes : public InstancePoolTest
{
};

}  // namespace

TEST_F(InstanceScenes, StagesAreHeldInAscendingNumberAndTheFileHoldsTheSceneAsReceived)
{
    // The fixture's scene 101 lists boss stages 2 and 1, then attack stage 3.
    const std::string scene101 = fixtureScene(101);
    // Stops here if the fixture text is missing, so that a lost fixture does not show up as a
    // parser failure.
    ASSERT_FALSE(scene101.empty());
    ASSERT_TRUE(parseSingle(reply(scene101)));

    // The reply lists the stages as 2, 1, 3, so "1,2,3" can come only from ordering by number and
    // not from keeping the order of arrival.
    EXPECT_EQ("1,2,3", stageNumbers(101));
    const SC_InstanceItem* pItem = pool()->getSCInstanceItem(101);
    ASSERT_NE(nullptr, pItem);
    std::string kinds;
    for (const CInstanceStage* pStage : pItem->vecCInstanceStage) kinds += std::to_string(pStage->nStageType);
    // One digit per stage in held order: the two boss stages are type 1 and the attack stage is
    // type 3.
    EXPECT_EQ("113", kinds);
    EXPECT_EQ(2u, pool()->getCAttackBossStage(101, 2)->vecSCTNBossTeamMember.size());
    EXPECT_EQ(2u, pool()->getCAttackZQStage(101, 3)->vecSCTNMonsters.size());

    // The file wraps the scene in an "info" member and keeps its content as received, with boss
    // stage 2 still ahead of 1. The ordering applies to the pool, not to the file. Both sides go
    // through compact so that layout does not decide the result.
    EXPECT_EQ(compact("{\"info\":" + scene101 + "}"), compact(fileText(sceneFile(101))));
    EXPECT_EQ((std::vector<std::string>{sceneFile(101)}), folderFiles());
}

TEST_F(InstanceScenes, AMalformedOrAmbiguousSceneIsKeptNowhere)
{
    struct Case {
        const char* name;
        std::string scene;
    };
    // Stage numbers must be unique across both arrays, not just within one, and all stages must
    // name the same scene. The cases that spell out an empty team are meant to fail elsewhere, in
    // the record, the awards or the boss, because an empty team by itself is accepted.
    const Case cases[] = {
        {"two boss stages numbered 1", scene({bossStage(300, 1), bossStage(300, 1)}, {})},
        {"two attack stages numbered 2", scene({}, {zqStage(300, 2), zqStage(300, 2)})},
        {"a boss and an attack stage numbered 1", scene({bossStage(300, 1)}, {zqStage(300, 1), zqStage(300, 2)})},
        {"team member missing", scene({bossStage(300, 1, "")}, {})},
        {"team member no array", scene({bossStage(300, 1, R"("TNBossTeamMember":{})")}, {})},
        {"a team member that is no object", scene({bossStage(300, 1, R"("TNBossTeamMember":[7])")}, {})},
        {"monster waves missing", scene({bossStage(300, 1)}, {zqStage(300, 2, "")})},
        {"no stage record", scene({R"({"TNInstanceAward":[],"TNAttackBoss":{},"TNBossTeamMember":[]})"}, {})},
        {"awards no array",
         scene({"{" + record(300, 1) + R"(,"TNInstanceAward":{},"TNAttackBoss":{},"TNBossTeamMember":[]})"}, {})},
        {"an award that is no object",
         scene({"{" + record(300, 1) + R"(,"TNInstanceAward":[null],"TNAttackBoss":{},"TNBossTeamMember":[]})"}, {})},
        {"boss missing", scene({"{" + record(300, 1) + R"(,"TNInstanceAward":[],"TNBossTeamMember":[]})"}, {})},
        {"stages of two scenes", scene({bossStage(300, 1)}, {zqStage(301, 2)})},
        {"stages of scene -1", scene({bossStage(-1, 1)}, {})},
        {"no stages at all", "{}"},
        {"empty arrays", scene({}, {})},
    };
    // Scene 300 is held already: a rejected reply must leave it and its file as they were.
    ASSERT_TRUE(parseSingle(reply(scene({bossStage(300, 5)}, {}))));
    // Taken after the good reply and compared after each rejected one, so even a rewrite of the
    // file with other content is noticed.
    const std::string fileBefore = fileText(sceneFile(300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parseSingle(reply(c.scene)));
        EXPECT_EQ("5", stageNumbers(300));
        // The case with stages of two scenes names 301 as well as 300. Neither part may be kept,
        // so a lookup of 301 has to stay empty.
        EXPECT_EQ(nullptr, pool()->getSCInstanceItem(301));
        EXPECT_EQ(fileBefore, fileText(sceneFile(300)));
        // The whole folder is compared, which also catches a file written under another number,
        // such as 301 or -1.
        EXPECT_EQ((std::vector<std::string>{sceneFile(300)}), folderFiles());
    }
}

// Present but empty lists are valid, in contrast to the missing ones refused in the test before.
TEST_F(InstanceScenes, AnEmptyTeamIsAcceptedAndANewerReplyReplacesTheScene)
{
    ASSERT_TRUE(parseSingle(reply(scene({bossStage(310, 1, R"("TNBossTeamMember":[])")}, {zqStage(310, 2, R"("TNMonsters":[])")}))));
    // Asserted rather than expected, because the next line dereferences the same lookup.
    ASSERT_NE(nullptr, pool()->getCAttackBossStage(310, 1));
    EXPECT_TRUE(pool()->getCAttackBossStage(310, 1)->vecSCTNBossTeamMember.empty());
    EXPECT_TRUE(pool()->getCAttackZQStage(310, 2)->vecSCTNMonsters.empty());

    const std::string newer = scene({bossStage(310, 4)}, {});
    ASSERT_TRUE(parseSingle(reply(newer)));
    // The newer scene has stage 4 alone. Stages 1 and 2 must be gone, since a reply replaces the
    // held scene and is not merged into it.
    EXPECT_EQ("4", stageNumbers(310));
    EXPECT_EQ(compact("{\"info\":" + newer + "}"), compact(fileText(sceneFile(310))));
}

TEST_F(InstanceScenes, RefusedAndMalformedEnvelopes)
{
    struct Case {
        const char* name;
        std::string text;
        const char* logLine;  // expected in the log, or null for no line
    };
    // The scene itself is valid, so where a case carries it, the refusal must come from the
    // envelope around it: the type of code, its value, or the shape of info.
    const std::string good = fixtureScene(102);
    const Case single[] = {
        {"empty text", "", nullptr},
        {"not JSON", "{code:1", nullptr},
        {"code as text", R"({"code":"1","info":)" + good + "}", nullptr},
        {"code 0",  reply(good, 0, "no such scene"),
         "Error response of getInstanceSceneDefDataInfo interface!!! code=(0), errMsg=(no such scene)"},
        {"code -3 without errMsg", R"({"code":-3,"info":{}})",
         "Error response of getInstanceSceneDefDataInfo interface!!! code=(-3), errMsg=()"},
        {"info an array", reply("[" + good + "]"), nullptr},
    };
    for (const Case& c : single) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or an error line logged by an earlier case could satisfy or spoil
        // the checks of this one.
        cocos2d::CCConsoleCapture::clear();
        EXPECT_FALSE(parseSingle(c.text));
        if (c.logLine) { EXPECT_TRUE(logged(c.logLine)); }
        // Fails when an error line appears for a case that expects none. A refusal by the server's
        // code is logged; text of the wrong shape is turned down without that line.
        EXPECT_FALSE(logged("Error response") && !c.logLine);
    }
    // The batch parser logs under its own interface name, so the expected line also tells which of
    // the two parsers spoke.
    const Case multi[] = {
        {"code 2", reply(R"({"InstanceData":[]})", 2, "busy"),
         "Error response of getMultiInstanceSceneDefDataInfo interface!!! code=(2), errMsg=(busy)"},
        {"InstanceData missing", reply("{}"), nullptr},
        {"InstanceData an object", reply(R"({"InstanceData":{}})"), nullptr},
        {"info null", reply("null"), nullptr},
    };
    for (const Case& c : multi) {
        SCOPED_TRACE(c.name);
        cocos2d::CCConsoleCapture::clear();
        EXPECT_FALSE(parseMulti(c.text));
        if (c.logLine) { EXPECT_TRUE(logged(c.logLine)); }
    }
    // Several refused single replies carried scene 102 in full, so nothing of it may have reached
    // the pool or the folder by now.
    EXPECT_EQ(nullptr, pool()->getSCInstanceItem(102));
    EXPECT_TRUE(folderFiles().empty());
}

TEST_F(InstanceScenes, ABatchWritesEveryGoodSceneAndSkipsTheBadOnes)
{
    // A batch without scenes counts as a success and writes nothing.
    ASSERT_TRUE(parseMulti(reply(R"({"InstanceData":[]})")));
    EXPECT_TRUE(folderFiles().empty());

    const std::string bad = scene({bossStage(320, 1), bossStage(320, 1)}, {});
    // The order is good, malformed, not an object, good. Scene 201 stands last on purpose: it is
    // reached only if the loop goes on after both bad entries.
    const std::string batch = R"({"InstanceData":[)" + fixtureScene(101) + "," + bad + ",7," + fixtureScene(201) + "]}";
    // The batch succeeds although two of its four entries are dropped; a caller cannot learn from
    // the result that scene 320 is absent.
    ASSERT_TRUE(parseMulti(reply(batch)));
    EXPECT_EQ((std::vector<std::string>{sceneFile(101), sceneFile(201)}), folderFiles());
    EXPECT_EQ("1,2,3", stageNumbers(101));
    EXPECT_EQ("1", stageNumbers(201));
    EXPECT_EQ("<none>", stageNumbers(320));
    EXPECT_EQ(compact("{\"info\":" + fixtureScene(201) + "}"), compact(fileText(sceneFile(201))));
}

// A batch's files are flushed off the frame its reply lands in: a scene whose file is still
// queued already counts as stored, and a file that could not be written says so once.
TEST_F(InstanceScenes, ABatchsFilesAreWrittenBehindAndCountOnceQueued)
{
    // Holding the queue keeps the file of scene 101 unwritten until the lookup runs, so the test
    // does not depend on how fast the writer is.
    KelvoDB::CKVFileCommit::holdQueue(true);
    ASSERT_TRUE(parseMulti(reply(R"({"InstanceData":[)" + fixtureScene(101) + "]}")));
    // The release has to come from a second thread, because the lookup blocks this one until the
    // queue moves. Releasing before the lookup would let the file be written first and the waiting
    // would go untested.
    std::thread release([]() {
        // The queue goes once the look-up below waits for it.
        EXPECT_TRUE(KelvoDB::CKVFileCommit::awaitQueueWaiter()) << "the look-up did not wait for the queued file";
        // Runs whether or not a waiter turned up, since the check above does not leave the
        // function. The queue is therefore released even when that check fails.
        KelvoDB::CKVFileCommit::holdQueue(false);
    });
    EXPECT_TRUE(pool()->isInstanceItemFileExist(101));
    // Joined before the first assertion that can leave the test: destroying a thread that is still
    // joinable ends the process.
    release.join();

    cocos2d::CCConsoleCapture::clear();
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Rename);
    ASSERT_TRUE(parseMulti(reply(R"({"InstanceData":[)" + fixtureScene(201) + "]}")));
    // The failure must stay armed until the queue has been worked off. Disarming it earlier could
    // let the file of scene 201 be written after all, and the log line would not yet be certain.
    KelvoDB::CKVFileCommit::awaitQueued();
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
    EXPECT_TRUE(logged("CInstanceData::parseMultiJsonData: the file of scene 201 was not written"));
    EXPECT_EQ("1", stageNumbers(201)) << "kept in the pool";
    EXPECT_EQ((std::vector<std::string>{sceneFile(101)}), folderFiles());
}

TEST_F(InstanceScenes, ScenesAreReadLazilyFromTheirFiles)
{
    // A file planted under the name of scene -1 naming scene 5: nothing may read it.
    {
        CNetLocalPool localPool;
        KVJsonEngine* pEngine = KVJsonEngine::create(scene({bossStage(5, 1)}, {}).c_str());
        ASSERT_NE(nullptr, pEngine);
        // Saving refuses scene -1, as the last check of this block shows, so the file is made
        // under 5 first and its text is then written again under the name for -1.
        ASSERT_TRUE(CInstanceData::saveInstanceItemToFile(5, pEngine->getRootJson()));
        std::string text = fileText(sceneFile(5));
        ASSERT_TRUE(CKVFileAccess::writeFile(LDBT_InstanceData, "TBL_InstanceData-1", &text[0], (long)text.size()));
        // The proper file of scene 5 has to go, or the lookup of scene 5 below would load it and
        // prove nothing about the planted one.
        ASSERT_EQ(0, remove((folder() + sceneFile(5)).c_str()));
        EXPECT_FALSE(CInstanceData::saveInstanceItemToFile(-1, pEngine->getRootJson()));
    }
    EXPECT_EQ(nullptr, pool()->getSCInstanceItem(-1));
    EXPECT_FALSE(pool()->loadLocalInstanceData(-1));
    EXPECT_FALSE(pool()->isInstanceItemFileExist(-1));
    // Had the file for -1 been read, its stage would have filled scene 5, because stages go to the
    // scene they name.
    EXPECT_EQ(nullptr, pool()->getSCInstanceItem(5));

    // A fresh pool finds a stored scene through its file.
    ASSERT_TRUE(parseSingle(reply(fixtureScene(102))));
    // Drops what the reply left in memory, so the stages seen below must come from the file. No
    // explicit load precedes the stage check: the lookup itself reads the file.
    freshPool();
    EXPECT_TRUE(pool()->isInstanceItemFileExist(102));
    EXPECT_FALSE(pool()->isInstanceItemFileExist(103));
    EXPECT_EQ("1,2", stageNumbers(102));
    EXPECT_TRUE(pool()->loadLocalInstanceData(102));

    // A file whose stages name another scene fills that scene only.
    {
        CNetLocalPool localPool;
        KVJsonEngine* pEngine = KVJsonEngine::create(fixtureScene(101).c_str());
        ASSERT_NE(nullptr, pEngine);
        ASSERT_TRUE(CInstanceData::saveInstanceItemToFile(500, pEngine->getRootJson()));
    }
    // Without this, the stages of scene 101 found at the end could have come from a file of its
    // own and not from the one saved as 500.
    ASSERT_FALSE(fileExists(sceneFile(101)));
    freshPool();
    // True means the file was read and its scene accepted, not that scene 500 is now held: the
    // next lookup of 500 is null and the stages are found under 101.
    EXPECT_TRUE(pool()->loadLocalInstanceData(500));
    EXPECT_EQ(nullptr, pool()->getSCInstanceItem(500));
    EXPECT_EQ("1,2,3", stageNumbers(101));
}

TEST_F(InstanceScenes, ADamagedFileLeavesThePoolAsItWas)
{
    struct Case {
        const char* name;
        std::string plain;  // written through the data-file layer unless raw
        bool raw;
    };
    // The raw case skips the data-file layer and fails at decoding; the others decode properly and
    // fail at the JSON, at "info" or at a stage. A boss stage without its team is refused from a
    // file just as it is from a reply.
    const Case cases[] = {
        {"bytes that do not decode", "not an enciphered stream", true},
        {"text that is not JSON", "{\"info\":", false},
        {"info missing", R"({"scene":{}})", false},
        {"info an array", R"({"info":[]})", false},
        {"a malformed stage", "{\"info\":" + scene({bossStage(330, 1, "")}, {}) + "}", false},
        {"a root array", "[1,2]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a pool that holds nothing, so no result of the case before can answer the
        // lookups.
        freshPool();
        std::string text = c.plain;
        if (c.raw) {
            // The directory helper takes a path below its own root, so that root is cut from the
            // front of folder().
            ASSERT_TRUE(m_dir.write(folder().substr(m_dir.path().size()) + sceneFile(330), text));
        } else {
            ASSERT_TRUE(CKVFileAccess::writeFile(LDBT_InstanceData, sceneFile(330).c_str(), &text[0], (long)text.size()));
        }
        // Existence concerns the file and not its content: a damaged file still counts as present,
        // and the damage shows only on loading.
        EXPECT_TRUE(pool()->isInstanceItemFileExist(330));
        EXPECT_FALSE(pool()->loadLocalInstanceData(330));
        EXPECT_EQ(nullptr, pool()->getSCInstanceItem(330));
        EXPECT_EQ(nullptr, pool()->getSCTNInstance(330, 1));
    }
    EXPECT_FALSE(pool()->loadLocalInstanceData(331));
}

TEST_F(InstanceScenes, StageLookups)
{
    ASSERT_TRUE(parseSingle(reply(fixtureScene(101))));
    struct Case {
        int scene, num;
        const char* boss;    // TNInstanceID of the boss stage found, "" for none
        const char* zq;      // of the attack stage found
        const char* record;  // of the record found
    };
    // In scene 101, stages 1 and 2 are boss stages and 3 is an attack stage. A lookup for the
    // wrong kind gives null, while the record lookup finds the stage whatever its kind.
    const Case cases[] = {
        {101, 1, "101-1", "", "101-1"},
        {101, 2, "101-2", "", "101-2"},
        {101, 3, "", "101-3", "101-3"},
        {101, 4, "", "", ""},
        {101, -1, "", "", ""},
        {-1, 1, "", "", ""},
        {999, 1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + "/" + std::to_string(c.num));
        CAttackBossStage* pBoss = pool()->getCAttackBossStage(c.scene, c.num);
        CAttackZQStage* pZQ = pool()->getCAttackZQStage(c.scene, c.num);
        SC_TNInstance* pRecord = pool()->getSCTNInstance(c.scene, c.num);
        // The conditional yields a std::string, so text is compared and not pointers; a null
        // result counts as "".
        EXPECT_EQ(c.boss, pBoss ? pBoss->pSCTNInstance->TNInstanceID : "");
        EXPECT_EQ(c.zq, pZQ ? pZQ->pSCTNInstance->TNInstanceID : "");
        EXPECT_EQ(c.record, pRecord ? pRecord->TNInstanceID : "");
    }
    EXPECT_EQ(1, pool()->getCAttackBossStage(101, 1)->nStageType);
    EXPECT_EQ(3, pool()->getCAttackZQStage(101, 3)->nStageType);
    EXPECT_EQ(-1, pool()->getTNInstanceSceneID(nullptr));
    SC_InstanceItem empty;
    // An item without stages has nothing to take a scene number from, so it gives -1 just as a
    // null item does.
    EXPECT_EQ(-1, pool()->getTNInstanceSceneID(&empty));
    EXPECT_EQ(101, pool()->getTNInstanceSceneID(pool()->getSCInstanceItem(101)));
}

TEST_F(InstanceScenes, AwardListsLeaveGoldOut)
{
    ASSERT_TRUE(parseSingle(reply(fixtureScene(101))));
    SC_TNInstanceAward kept;
    // The list starts with one foreign entry to show that the call appends: it stays in front and
    // the size goes from 1 to 3.
    std::vector<SC_TNInstanceAward*> awards = {&kept};
    EXPECT_TRUE(pool()->getVecSCTNInstanceAward(101, 2, awards));
    ASSERT_EQ(3u, awards.size());
    EXPECT_EQ(&kept, awards[0]);
    EXPECT_EQ("A101-2-2", awards[1]->TNInstanceAwardID);
    EXPECT_EQ("A101-2-3", awards[2]->TNInstanceAwardID);
    for (int num = 1; num <= 3; ++num) {
        std::vector<SC_TNInstanceAward*> all;
        EXPECT_TRUE(pool()->getVecSCTNInstanceAward(101, num, all));
        // The loop below would pass on an empty list without checking anything, so each stage must
        // yield at least one award.
        EXPECT_FALSE(all.empty());
        for (const SC_TNInstanceAward* pAward : all) EXPECT_NE(6, pAward->GoodsType) << pAward->TNInstanceAwardID;
    }

    std::vector<SC_TNInstanceAward*> none;
    EXPECT_FALSE(pool()->getVecSCTNInstanceAward(-1, 1, none));
    EXPECT_FALSE(pool()->getVecSCTNInstanceAward(101, -1, none));
    // An unknown but valid scene number gives true with nothing appended, while negative numbers
    // give false. True therefore does not promise any awards.
    EXPECT_TRUE(pool()->getVecSCTNInstanceAward(999, 1, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(InstanceScenes, BossTeamStatsFollowTheLevelFormula)
{
    // Plants a hero with MinLevel 3 and fractional steps, so the results depend on the level
    // offset and on how fractions are dropped.
    setDefinitionTable("HeroDefinition",
                       R"([{"HeroDefinitionID":7001,"HeroName":"Tamsin","Porperty":4,"MinLevel":3,)"
                       R"("BaseHP":1000,"HPStep":12.5,"BaseAttackPower":200,"AttackPowerStep":7.25,)"
                       R"("BaseDefensePower":80,"DefensePowerStep":2.5,"BaseRestoreHP":40,"RestoreHPStep":1.75}])");
    struct Case {
        int level, hp, attack, restore, defense;
    };
    // base + step x (level - 3), truncated toward zero.
    const Case cases[] = {
        {3, 1000, 200, 40, 80},
        {11, 1100, 258, 54, 100},
        {4, 1012, 207, 41, 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SC_TNBossTeamMember member;
        member.HeroDefinitionID = 7001;
        member.HeroLevel = c.level;
        SC_TNBossTeamMemberProperty property;
        ASSERT_TRUE(pool()->getSCTNBossTeamMemberProperty(&member, &property));
        EXPECT_EQ("Tamsin", property.strHeroName);
        EXPECT_EQ(4, property.nProperty);
        // At level 11 eight steps apply: 1000 + 8 x 12.5 = 1100. At level 4 one step gives 1012.5,
        // held as 1012. Restore shows truncation most clearly: 40 + 1.75 = 41.75 becomes 41, where
        // rounding would give 42.
        EXPECT_EQ(c.hp, property.nHP);
        EXPECT_EQ(c.attack, property.nAttack);
        EXPECT_EQ(c.restore, property.nRestore);
        EXPECT_EQ(c.defense, property.nDefense);
    }

    SC_TNBossTeamMember unknown;
    unknown.HeroDefinitionID = 7002;
    SC_TNBossTeamMemberProperty untouched;
    EXPECT_FALSE(pool()->getSCTNBossTeamMemberProperty(&unknown, &untouched));
    // Hero 7002 is not in the planted table. The call fails before writing, so the default of -1
    // is still there.
    EXPECT_EQ(-1, untouched.nHP);
    EXPECT_FALSE(pool()->getSCTNBossTeamMemberProperty(nullptr, &untouched));
    EXPECT_FALSE(pool()->getSCTNBossTeamMemberProperty(&unknown, nullptr));
}

TEST_F(InstanceScenes, ADefinitionUpdateFlaggingInstancesDropsTheUsersFilesOnly)
{
    // User 8 keeps a scene of his own.
    switchUser("8", "K8");
    ASSERT_TRUE(parseSingle(reply(fixtureScene(101))));
    // Taken while user 8 is current, because folder() follows the user; after the switch it would
    // name the folder of user 7.
    const std::string otherUserFile = folder() + sceneFile(101);
    switchUser("7", "K3Y");

    ASSERT_TRUE(parseSingle(reply(fixtureScene(101))));
    ASSERT_TRUE(parseSingle(reply(fixtureScene(102))));
    const std::string activities = R"({"attackGlodenCoin":[]})";
    ASSERT_TRUE(pool()->parseActInsJsonData(const_cast<char*>(reply(activities).c_str())));
    // Two scene files and the activity file, so the drop below has both kinds to remove.
    ASSERT_EQ(3u, folderFiles().size());

    // The login loader's definition stage runs before the pool exists.
    CInstanceData::purgeShared();
    // ActInstanceFlag is false here, yet the activity data must be gone as well: InstanceFlag
    // alone drops all the instance files of the current user.
    const std::string update = reply(R"({"DefinitionTableVersion":3,"InstanceFlag":true,"ActInstanceFlag":false})");
    ASSERT_TRUE(CDefinitionData::shared()->parseJsonData_UpdateInfo(const_cast<char*>(update.c_str())));
    EXPECT_TRUE(folderFiles().empty());
    EXPECT_FALSE(pool()->loadLocalActInsData());
    struct stat st;
    // Checked by its full path, since folderFiles has just been found empty for user 7 and this
    // file belongs to user 8.
    EXPECT_EQ(0, stat(otherUserFile.c_str(), &st));

    // The chapter window finds no file and asks the server for its scenes again.
    std::vector<int> missing;
    for (int id : {101, 102}) {
        if (!pool()->loadLocalInstanceData(id)) missing.push_back(id);
    }
    ASSERT_EQ((std::vector<int>{101, 102}), missing);
    ASSERT_TRUE(parseMulti(post(pool()->getMultiPostData(missing))));
    std::vector<gameserver::LogEntry> log = gameserver::GameServer::shared().log();
    // The earlier replies went straight to the parsers, so this request is the only one the server
    // has logged. Both missing scenes are asked for in one call.
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("getMultiInstanceSceneDefDataInfo", log[0].method);
    EXPECT_EQ((std::vector<std::string>{sceneFile(101), sceneFile(102)}), folderFiles());
}
