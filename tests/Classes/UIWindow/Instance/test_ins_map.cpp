// Chapters of the world map on their own: scene status, the drawing of buildings, stars, the
// avatar and star boxes, refreshes, the next-goal star count and creation failures.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Instance/InsAward.h"
#include "UIWindow/Instance/InsMap.h"
#include "UIWindow/Instance/InsScene.h"
#include "base/CCArray.h"
#include "base/CCConsole.h"
#include "instance_test_env.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/json/KVJsonEngine.h"
#include "scene/CCScene.h"

using namespace instest;
using cocos2d::CCNode;

namespace {

// Fixture that owns the environment, one container node hung in the window's scene, and each
// chapter a test makes through chapter(). The tests hold bare pointers into m_maps, which stay
// good until m_maps is cleared. The static helpers take a chapter and a scene id and reach the
// scene, the box or the drawn interface of either.
class InsMapTest : public ::testing::Test
{
protected:
    InsMapTest()
    {
        m_pContainer = CCNode::create();
        // The scene's child list is what keeps the container alive: create() hands out an
        // autoreleased node and m_pContainer does not retain it.
        env.window.scene()->addChild(m_pContainer);
    }
    ~InsMapTest() override
    {
        // Chapters go first, because destroying one takes its nodes out of the container. Left to
        // the member destructors, that would happen after the container had been removed and
        // perhaps freed.
        m_maps.clear();
        m_pContainer->removeFromParentAndCleanup(true);
    }

    // Gives back null when creation fails, which some tests expect; otherwise the chapter is owned
    // by m_maps and the caller must not delete it.
    CInsMap* chapter(int nType, int nId)
    {
        CInsMap* pMap = CInsMap::create_ins_map(m_pContainer, nType, nId);
        if (pMap) m_maps.emplace_back(pMap);
        return pMap;
    }
    // at() throws for a scene id the chapter does not hold, so a wrong id ends the test instead of
    // yielding a null pointer.
    static CInsScene* scene(CInsMap* pMap, int nScene) { return pMap->getInsScenes().at(nScene); }
    static CInsAward* box(CInsMap* pMap, int nScene) { return pMap->getInsAwards().at(nScene); }
    static KelvoUI::CUIInterface* build(CInsMap* pMap, int nScene) { return scene(pMap, nScene)->getUIBuild(); }
    static KelvoUI::CUIInterface* boxUI(CInsMap* pMap, int nScene) { return box(pMap, nScene)->getUIAward(); }

    InstanceEnv env;
    CCNode* m_pContainer = nullptr;
    std::vector<std::unique_ptr<CInsMap>> m_maps;
};

// Turns a rectangle into "x,y,width,height" with fractions cut off, so that one string comparison
// covers all four numbers and a failure prints them together.
std::string rectText(const cocos2d::CCRect& r)
{
    return std::to_string((int)r.origin.x) + "," + std::to_string((int)r.origin.y) + "," +
           std::to_string((int)r.size.width) + "," + std::to_string((int)r.size.height);
}

// Counts log lines that contain the text; a line with the text twice still counts once. The
// capture accumulates, so a test that wants an exact count clears it first.
int loggedCount(const std::string& text)
{
    int n = 0;
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace

// Each case starts from emptied user data, applies its setup, builds a fresh chapter and reads the
// status without any refresh. The expected values are 0 for locked, 1 for open and 2 for passed.
TEST_F(InsMapTest, SceneStatusFollowsTheRecordsOfTheChapterAndTheSceneBefore)
{
    struct Case
    {
        const char* what;
        std::function<void()> setup;
        int nType, nMap, nScene, nStatus;
    };
    // A false third argument to passScene leaves the win in the local records alone, and that is
    // enough for status 2. In the case with current chapter 4, scene 32 of chapter 3 has no record
    // at all and still gives 2. For elite chapter 101 there is no chapter 100 to wait for, so its
    // first scene is open.
    const std::vector<Case> cases = {
        {"first scene of the first chapter: open until passed", [] {}, 1, 1, 11, 1},
        {"second scene before the first is passed", [] {}, 1, 1, 12, 0},
        {"second scene once the first is passed", [] { InstanceEnv::passScene(11, 1); }, 1, 1, 12, 1},
        {"a passed scene", [] { InstanceEnv::passScene(11, 1); }, 1, 1, 11, 2},
        {"passed only in the local records", [] { InstanceEnv::passScene(11, 2, false); }, 1, 1, 11, 2},
        {"first scene of chapter 2, chapter 1's last scene open", [] { InstanceEnv::passScene(12, 1); }, 1, 2, 21, 0},
        {"first scene of chapter 2, chapter 1's last scene passed", [] { InstanceEnv::passScene(13, 1); }, 1, 2, 21, 1},
        {"a chapter before the current one counts as passed", [] { InstanceEnv::setCurrentChapter(1, 4); }, 1, 3, 32, 2},
        {"elite: the chapter one lower has no elite scenes", [] {}, 2, 101, 1011, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the purge, a win from one case would open or pass scenes in the next, for
        // example scene 11 in the local-records case.
        CUserData::purgeShared();
        // Set before the setup runs, so that a case can still choose another current chapter, as
        // the one with chapter 4 does.
        InstanceEnv::setCurrentChapter(1, 1);
        for (int nScene : {11, 12, 13, 21, 32, 1011}) InstanceEnv::giveSceneData(nScene);
        c.setup();
        // Chapters of earlier cases stay alive in m_maps through the loop; each check reads the
        // one just built.
        CInsMap* pMap = chapter(c.nType, c.nMap);
        ASSERT_NE(nullptr, pMap);
        EXPECT_EQ(c.nStatus, scene(pMap, c.nScene)->GetStatus());
    }
    // A scene built on a null pointer answers 0, the same as a locked one.
    EXPECT_EQ(0, CInsScene(nullptr).GetStatus());
}

// Walks one chapter through creation, its first refresh and a forced refresh, with three scenes
// that differ in status and in whether their data is there.
TEST_F(InsMapTest, BuildingsAreGreyUntilTheFirstRefreshThenFollowStatusAndData)
{
    // 11 open with data, 12 locked with data, 13 without data.
    InstanceEnv::giveSceneData(11);
    InstanceEnv::giveSceneData(12);
    CInsMap* pMap = chapter(1, 1);
    ASSERT_NE(nullptr, pMap);
    EXPECT_FALSE(pMap->isRefreshed());
    // Scene 11 is open and has data, yet it too is grey here: creation draws no status, the first
    // refresh does.
    for (int nScene : {11, 12, 13}) {
        EXPECT_EQ("InsSceneBuild_GRAY.png", itemImage(build(pMap, nScene), "Textrue_InsBuild")) << nScene;
    }
    // labelOf gives the text and the font file joined by a bar, so the grey and the bright state
    // are told apart by the font as well as by the image.
    EXPECT_EQ("1-1|number_InsSceneGRAY.fnt", labelOf(build(pMap, 11)));

    pMap->RefreshElems(false);
    EXPECT_TRUE(pMap->isRefreshed());
    EXPECT_EQ("InsSceneBuild_BRT.png", itemImage(build(pMap, 11), "Textrue_InsBuild"));
    EXPECT_EQ("1-1|number_InsSceneBRT.fnt", labelOf(build(pMap, 11)));
    EXPECT_EQ("InsSceneBuild_GRAY.png", itemImage(build(pMap, 12), "Textrue_InsBuild"));
    EXPECT_EQ("1-2|number_InsSceneGRAY.fnt", labelOf(build(pMap, 12)));

    // Passed with its data missing: still grey, without stars or avatar.
    InstanceEnv::passScene(12, 3);
    InstanceEnv::passScene(11, 3);
    // The refresh has to be forced, since the chapter is already refreshed. Passing 12 is what
    // opens 13, so scene 13 stays grey here for want of data and not because it is locked.
    pMap->RefreshElems(true);
    EXPECT_EQ("InsSceneBuild_GRAY.png", itemImage(build(pMap, 13), "Textrue_InsBuild"));
    EXPECT_EQ(nullptr, scene(pMap, 13)->getUIGuide());
    EXPECT_FALSE(itemShown(build(pMap, 13), "Textrue_Star1"));
    // Buildings sit at their scene's place and record it for the hit test.
    const cocos2d::CCRect rect = scene(pMap, 12)->getRect();
    // Position 170,300 and size 120 x 100; the avatar test derives its second position from the
    // same numbers.
    EXPECT_EQ("170,300,120,100", rectText(rect));
}

// The second stage holds three stars throughout, so any star that does not come from the first
// stage's record would show up as a surplus in the cases below 3.
TEST_F(InsMapTest, StarsAreThoseOfTheFirstStageOnly)
{
    // A scene of two stages: the second has three stars, the first one.
    const char* kTwoStages = R"({"attackBoss":[
      {"TNInstance":{"TNInstanceID":"12-1","TNInstanceSceneID":12,"InstanceNum":1,"PassFlag":1},
       "TNInstanceAward":[],"TNAttackBoss":{},"TNBossTeamMember":[]},
      {"TNInstance":{"TNInstanceID":"12-2","TNInstanceSceneID":12,"InstanceNum":2,"PassFlag":1},
       "TNInstanceAward":[],"TNAttackBoss":{},"TNBossTeamMember":[]}],"attackZQ":[]})";
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kTwoStages);
    ASSERT_NE(nullptr, pEngine);
    // The parser answers with the id of the scene it stored, here 12.
    ASSERT_EQ(12, CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()));
    InstanceEnv::giveSceneData(11);
    // Passing 11 opens 12, so the case without stars looks at an open scene and not at a locked
    // one.
    InstanceEnv::passScene(11, 3);
    // Written straight to the user data because this record has to belong to stage 12-2.
    SC_TNInstanceRecord second;
    second.TNInstanceRecordID = "R12-2";
    second.TNInstanceSceneID = 12;
    second.TNInstanceID = "12-2";
    second.StarsObtained = 3;
    second.TotalTimes = 1;
    ASSERT_EQ(1, CUserData::shared()->updateRecTNInstanceRecord(&second));

    struct Case
    {
        int nFirstStageStars;
        bool star1, star2, star3;
    };
    // User data is not purged between these cases, so their order matters: the case with 0 must
    // run before stage one has any record, and each later one raises the count.
    for (const Case& c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{2, true, true, false},
                          Case{3, true, true, true}}) {
        SCOPED_TRACE(c.nFirstStageStars);
        if (c.nFirstStageStars > 0) InstanceEnv::passScene(12, c.nFirstStageStars);
        // A new chapter has not been refreshed yet, so an unforced refresh is enough to draw the
        // changed stars.
        m_maps.clear();
        CInsMap* pMap = chapter(1, 1);
        ASSERT_NE(nullptr, pMap);
        pMap->RefreshElems(false);
        KelvoUI::CUIInterface* pBuild = build(pMap, 12);
        EXPECT_EQ(c.star1, itemShown(pBuild, "Textrue_Star1"));
        EXPECT_EQ(c.star2, itemShown(pBuild, "Textrue_Star2"));
        EXPECT_EQ(c.star3, itemShown(pBuild, "Textrue_Star3"));
        if (c.star1) { EXPECT_EQ("InsStarReach.png", itemImage(pBuild, "Textrue_Star1")); }
    }
}

// The frontier is the scene that is open but not yet passed: 11 at first, then 12 once 11 is won.
TEST_F(InsMapTest, TheAvatarMarksOnlyTheFrontierAndMovesOnAForcedRefresh)
{
    for (int nScene : {11, 12, 13}) InstanceEnv::giveSceneData(nScene);
    CInsMap* pMap = chapter(1, 1);
    ASSERT_NE(nullptr, pMap);
    pMap->RefreshElems(false);
    KelvoUI::CUIInterface* pGuide = scene(pMap, 11)->getUIGuide();
    ASSERT_NE(nullptr, pGuide);
    EXPECT_EQ(nullptr, scene(pMap, 12)->getUIGuide());
    // (w/2 + x + 10, h/2 + y + 10) with the 120 x 100 building at (40, 60).
    EXPECT_FLOAT_EQ(110, pGuide->getPositionX());
    // For scene 11, x is 120/2 + 40 + 10 = 110 and y is 100/2 + 60 + 10 = 120.
    EXPECT_FLOAT_EQ(120, pGuide->getPositionY());
    // The avatar is a child of the scene container and not of the building, which is why the
    // building's own position is part of the sum.
    EXPECT_EQ(pMap->getSceneContainer(), pGuide->getParent());
    EXPECT_EQ("InsUserHead.png", itemImage(pGuide, "Textrue_UserHead"));

    // A later win reaches the chapter only through a forced refresh.
    InstanceEnv::passScene(11, 2);
    pMap->RefreshElems(false);
    // The chapter was refreshed once already, so the unforced call leaves the avatar where it was
    // although 11 is now passed.
    EXPECT_NE(nullptr, scene(pMap, 11)->getUIGuide());
    pMap->RefreshElems(true);
    EXPECT_EQ(nullptr, scene(pMap, 11)->getUIGuide());
    ASSERT_NE(nullptr, scene(pMap, 12)->getUIGuide());
    // Half the width, the x of scene 12 and the margin: 60 + 170 + 10 = 240.
    EXPECT_FLOAT_EQ(60 + 170 + 10, scene(pMap, 12)->getUIGuide()->getPositionX());
    EXPECT_EQ("InsSceneBuild_BRT.png", itemImage(build(pMap, 11), "Textrue_InsBuild"));
}

// Scene 11's box needs three stars. A box shows one of three images: locked, open when it can be
// claimed, and empty once taken.
TEST_F(InsMapTest, BoxImagesFollowTheServerRecordsAndThePickups)
{
    InstanceEnv::giveSceneData(11);
    InstanceEnv::giveSceneData(12);
    struct Case
    {
        const char* what;
        std::function<void()> setup;
        const char* image;
    };
    // Unlike the scene status, a box does not accept a win found only in the local records: with
    // three stars there it stays locked.
    const std::vector<Case> cases = {
        {"not passed", [] {}, "InsRewardBoxLock.png"},
        {"passed, stars short", [] { InstanceEnv::passScene(11, 2); }, "InsRewardBoxLock.png"},
        {"passed only in the local records", [] { InstanceEnv::passScene(11, 3, false); }, "InsRewardBoxLock.png"},
        {"claimable", [] { InstanceEnv::passScene(11, 3); }, "InsRewardBoxOpen.png"},
        {"taken",
         [] {
             InstanceEnv::passScene(11, 3);
             InstanceEnv::takeBox(11);
         },
         "InsRewardBoxEmpty.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CUserData::purgeShared();
        c.setup();
        m_maps.clear();
        CInsMap* pMap = chapter(1, 1);
        ASSERT_NE(nullptr, pMap);
        // Every box starts locked until the first refresh.
        EXPECT_EQ("InsRewardBoxLock.png", itemImage(boxUI(pMap, 11), "Textrue_InsAwardBox"));
        pMap->RefreshElems(false);
        EXPECT_EQ(c.image, itemImage(boxUI(pMap, 11), "Textrue_InsAwardBox"));
        // A refresh leaves the star plate hidden; SetStarsNumOfNextGoal is what turns it on, as
        // the next test shows.
        EXPECT_FALSE(itemShown(boxUI(pMap, 11), "Textrue_InsAwardStars"));
    }
    // A scene without awards has no box; one with three has one, placed by its first award.
    m_maps.clear();
    CInsMap* pMap = chapter(1, 1);
    ASSERT_NE(nullptr, pMap);
    // Looked up with count() because box() would throw for a scene that has no entry.
    EXPECT_EQ(0u, pMap->getInsAwards().count(13));
    EXPECT_EQ(3u, box(pMap, 12)->getAwards().size());
    // The tap area is the box layout's whole size: the chest with its star count below it.
    EXPECT_EQ("240,440,64,84", rectText(box(pMap, 12)->getRect()));
}

// The goals are running totals over the chapters, so a box in chapter 2 is measured with the stars
// won in chapter 1 too.
TEST_F(InsMapTest, OnlyTheNearestBoxStillWorkedTowardsShowsItsStarCount)
{
    // Boxes A (scene 11, 3 stars), B (12, 6 stars) in chapter 1 and C (21, 9 stars) in chapter 2.
    InstanceEnv::setCurrentChapter(1, 3);
    for (int nScene : {11, 12, 13, 21}) InstanceEnv::giveSceneData(nScene);
    InstanceEnv::passScene(11, 3);
    CInsMap* pFirst = chapter(1, 1);
    CInsMap* pSecond = chapter(1, 2);
    ASSERT_TRUE(pFirst && pSecond);
    // Both chapters share one bFound, passed by reference. The chapter that finds the goal sets
    // it, and a chapter asked later then shows no count, so the lower chapter must be asked first.
    // The forced refreshes come before, to bring the boxes up to date with the records.
    auto pass = [&] {
        bool bFound = false;
        pFirst->RefreshElems(true);
        pSecond->RefreshElems(true);
        pFirst->SetStarsNumOfNextGoal(bFound);
        pSecond->SetStarsNumOfNextGoal(bFound);
        return bFound;
    };
    EXPECT_TRUE(pass());
    // Box A already has its three stars and waits to be claimed, so it is no longer a goal; the
    // total of 3 is measured against B's 6.
    EXPECT_FALSE(itemShown(boxUI(pFirst, 11), "Text_StarsNum"));
    EXPECT_TRUE(itemShown(boxUI(pFirst, 12), "Text_StarsNum"));
    EXPECT_TRUE(itemShown(boxUI(pFirst, 12), "Textrue_InsAwardStars"));
    EXPECT_EQ("3/6", textIn(boxUI(pFirst, 12), "Text_StarsNum"));
    EXPECT_FALSE(itemShown(boxUI(pSecond, 21), "Text_StarsNum"));

    // B becomes claimable: C is next.
    InstanceEnv::passScene(12, 3);
    // Three more stars make 3 + 3 = 6, which meets B's goal and leaves C at 6 of 9.
    EXPECT_TRUE(pass());
    EXPECT_FALSE(itemShown(boxUI(pFirst, 12), "Text_StarsNum"));
    EXPECT_TRUE(itemShown(boxUI(pSecond, 21), "Text_StarsNum"));
    EXPECT_EQ("6/9", textIn(boxUI(pSecond, 21), "Text_StarsNum"));

    // A damaged player record's world map 2^31-1: the star total is that of the real maps.
    InstanceEnv::setCurrentChapter(1, INT_MAX);
    // The total must still be 6. Counting one past this map number would overflow an int, and
    // stepping through every number up to it would take far too long.
    EXPECT_TRUE(pass());
    EXPECT_EQ("6/9", textIn(boxUI(pSecond, 21), "Text_StarsNum"));
}

TEST_F(InsMapTest, DefinitionGapsAndBadArgumentsCreateNothing)
{
    struct Case
    {
        const char* what;
        CCNode* pContainer;
        int nType, nMap;
        const char* log;
    };
    // The first three cases are refused at the parameter check. The last two pass it and fail
    // while loading: chapter 101 has scenes of type 2 but none of type 1, and chapter 7 has none
    // of type 2.
    const std::vector<Case> cases = {
        {"no container", nullptr, 1, 1, "ERROR : CInsMap::createInsMap() param failed !!!"},
        {"type 3", m_pContainer, 3, 1, "ERROR : CInsMap::createInsMap() param failed !!!"},
        {"world map -1", m_pContainer, 1, -1, "ERROR : CInsMap::createInsMap() param failed !!!"},
        {"no scenes of the type", m_pContainer, 1, 101, "ERROR : CInsMap::LoadBasicInsScene() InsScene size error !!!"},
        {"unknown chapter", m_pContainer, 2, 7, "ERROR : CInsMap::LoadBasicInsScene() InsScene size error !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cocos2d::CCConsoleCapture::clear();
        // Calls the factory directly because chapter() would put in the fixture's container, while
        // the first case needs a null one.
        std::unique_ptr<CInsMap> pMap(CInsMap::create_ins_map(c.pContainer, c.nType, c.nMap));
        EXPECT_EQ(nullptr, pMap.get());
        EXPECT_EQ(1, loggedCount(c.log));
    }
    // A repeated scene id.
    ASSERT_TRUE(CDefinitionData::shared()->parseJson_TNInstanceScene(R"({"TNInstanceScene":[
      {"TNWorldMapID":1,"TNInstanceSceneID":11,"InstanceType":1},
      {"TNWorldMapID":1,"TNInstanceSceneID":11,"InstanceType":1}]})"));
    cocos2d::CCConsoleCapture::clear();
    // The definitions accept the repeated row; the chapter refuses it when the second scene 11 is
    // inserted. The failure is then reported at each level on the way out: the insert, the scene
    // count, the creation.
    EXPECT_EQ(nullptr, chapter(1, 1));
    EXPECT_EQ(1, loggedCount("ERROR : CInsMap::LoadBasicInsScene() insert pInsScene failed !!!"));
    EXPECT_EQ(1, loggedCount("ERROR : CInsMap::LoadBasicInsScene() InsScene size error !!!"));
    EXPECT_EQ(1, loggedCount("ERROR : CInsMap::createInsMap() pInsmap->m_pUI or bLoaded failed !!!"));
    // Covers all the failed attempts above: none left a half-built interface behind.
    EXPECT_EQ(0u, m_pContainer->getChildrenCount());
}

TEST_F(InsMapTest, ADestroyedChapterLeavesNothingInTheContainer)
{
    InstanceEnv::giveSceneData(11);
    CInsMap* pMap = chapter(1, 1);
    ASSERT_NE(nullptr, pMap);
    pMap->RefreshElems(false);
    // The chapter adds a single node of its own to the container and keeps everything else below
    // it.
    EXPECT_EQ(1u, m_pContainer->getChildrenCount());
    EXPECT_EQ(460.0f, pMap->getWidth());
    // buildings, the avatar and the boxes of 11 and 12
    EXPECT_EQ(6u, pMap->getSceneContainer()->getChildrenCount());
    m_maps.clear();
    // The fixture's destructor counts on this when it clears the chapters before removing the
    // container.
    EXPECT_EQ(0u, m_pContainer->getChildrenCount());
}
