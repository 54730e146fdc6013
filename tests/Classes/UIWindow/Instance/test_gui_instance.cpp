// Window 24, the world map, driven headless through the window-test kit against the stand-in
// server: the ring of chapters, touches through the real dispatcher, the glide, scene data,
// star-box claims, the daily pickups, events and restoring after an unloading window.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/Instance/InsAward.h"
#include "UIWindow/Instance/InsMap.h"
#include "UIWindow/Instance/InsScene.h"
#include "WindowDriver.h"
#include "instance_test_env.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/time/KVTime.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

using namespace instest;
using windowkit::WindowDriver;
using cocos2d::CCPoint;

namespace {

// The opening lists a spy received, each as "a,b,c".
std::string intsOf(const cc_params& list)
{
    // Parameters are counted from 1, so the loop runs up to and including size(). Each is read as
    // an integer, and an empty list gives an empty text: the values 1, 5 and 51 become "1,5,51".
    cc_params copy = list;
    std::string text;
    for (std::size_t i = 1; i <= copy.size(); ++i) text += (i > 1 ? "," : "") + std::to_string(copy.get_param(i)->getInt());
    return text;
}

// The integer arguments of each opening of a stand-in window; for a window that is real by now
// (the stage window, the pick-up tip), those of its records on the stack.
std::vector<std::string> opened(E_UIWindowId eId)
{
    // Spy records come first, then the records on the window stack. A stack record leaves the
    // result once its window is closed, so tests that loop take the count after opening the map
    // and compare against it before clearing the windows. Records without arguments are skipped
    // and do not count as openings.
    std::vector<std::string> out;
    for (const cc_params& list : WindowDriver::spy(eId).vecInitParams) out.push_back(intsOf(list));
    for (const auto& pRecord : CUIWindowManager::shared()->getUIWndStack()) {
        if (pRecord->eId == eId && pRecord->pArgs) out.push_back(intsOf(*pRecord->pArgs));
    }
    return out;
}

// Fixture for window 24. gtest builds a new one for each test, so the driver, the sample player,
// the map definitions and the two scripted replies start fresh. A test normally gives scene data
// and adjusts the player first and then calls open(), because the ring of chapters is built during
// opening.
class MapWindowTest : public ::testing::Test
{
protected:
    MapWindowTest()
    {
        // The SQLite manager would keep the previous test's user database open.
        KelvoDB::CKVSqliteMgr::purgeShared();
        // The sample player is loaded here without changes. A test that needs another level,
        // chapter or pickup time calls d.player() again with those fields before it opens the
        // window.
        d.player();
        InstanceEnv::loadWorldMap();
        d.serverFixture("instanceScenes", worldMapFile("instanceScenes.json"));
        // The client-side claim against a scripted reply of every record kind.
        d.serverFixture("userGainInstanceStarBoxAward", worldMapFile("userGainInstanceStarBoxAward.json"));
    }

    // Every scene's stage data in memory, except the ones named.
    static void giveAllSceneData(const std::vector<int>& except = {})
    {
        // Walks the scene definitions, so the world map must already be loaded. A scene given here
        // needs no request when its chapter is built; a scene named in the exceptions makes its
        // chapter ask the server for it.
        for (const auto& entry : CDefinitionData::shared()->m_mmTNInstanceScene) {
            const int nScene = entry.second->TNInstanceSceneID;
            if (std::find(except.begin(), except.end(), nScene) == except.end()) InstanceEnv::giveSceneData(nScene);
        }
    }

    CGuiInstance* open(int nType, int nMap)
    {
        // The two parameters are the map type and the world map id of the opening chapter. One
        // frame is stepped before the window is handed out. The result can be null, which the
        // callers that depend on it assert.
        CGuiInstance* pWindow = d.push<CGuiInstance>(E_UIWND_Instance, {nType, nMap});
        d.step(1);
        return pWindow;
    }

    // (slot, world map id) of every chapter, from the begin slot.
    static std::vector<std::pair<int, int>> ring(CGuiInstance* pWindow)
    {
        // Visits the slots from the begin slot and wraps with the modulo: with ten slots and begin
        // slot 6 the order is 6, 7, 8, 9, 0, 1 up to 5. Empty slots are left out, so the list runs
        // from the leftmost chapter to the rightmost, whatever the slot numbers are.
        std::vector<std::pair<int, int>> out;
        for (int n = 0; n < ns_GuiInstance::c_nRingSize; ++n) {
            const int nSlot = (pWindow->getInsMapBeginIndex() + n) % ns_GuiInstance::c_nRingSize;
            if (CInsMap* pMap = pWindow->getInsMap(nSlot)) out.emplace_back(nSlot, pMap->getTNWorldMapID());
        }
        return out;
    }
    static int mapCount(CGuiInstance* pWindow) { return (int)ring(pWindow).size(); }
    // Finds a chapter by world map id instead of slot. It gives null when the chapter is not in
    // the ring, which the scrolling test uses to show that a chapter was dropped.
    static CInsMap* chapter(CGuiInstance* pWindow, int nMap) { return chapterOf(pWindow, nMap); }
    // From the begin slot to the end slot, every chapter starts where its left neighbour ends.
    static void expectEdgeToEdge(CGuiInstance* pWindow)
    {
        // Neighbours must also have consecutive world map ids, so a skipped or repeated chapter
        // fails here even if the edges meet. With fewer than two chapters the loop compares
        // nothing, which is why the tests check the ring's content separately.
        const std::vector<std::pair<int, int>> maps = ring(pWindow);
        for (std::size_t i = 1; i < maps.size(); ++i) {
            CInsMap* pLeft = pWindow->getInsMap(maps[i - 1].first);
            CInsMap* pRight = pWindow->getInsMap(maps[i].first);
            EXPECT_FLOAT_EQ(pLeft->getPositionX() + pLeft->getWidth(), pRight->getPositionX()) << i;
            EXPECT_EQ(pLeft->getTNWorldMapID() + 1, pRight->getTNWorldMapID());
        }
    }
    // A point of the container in GL points, for the touch dispatcher.
    static CCPoint worldOf(CGuiInstance* pWindow, const CCPoint& point)
    {
        return pWindow->getInsMapContainer()->convertToWorldSpace(point);
    }
    static CCPoint sceneCentre(CGuiInstance* pWindow, int nMap, int nScene)
    {
        // The scene's rectangle is relative to its chapter, so the chapter's x is added before
        // converting to world space; y is used as it is. A chapter at x 100 with a scene at 40
        // that is 60 wide gives 100 + 40 + 30 = 170. Without the chapter the test is marked failed
        // and the origin returned, so that nothing null is dereferenced. at() throws for a scene
        // id the chapter lacks.
        CInsMap* pMap = chapter(pWindow, nMap);
        EXPECT_NE(nullptr, pMap);
        if (!pMap) return CCPoint();
        const cocos2d::CCRect r = pMap->getInsScenes().at(nScene)->getRect();
        return worldOf(pWindow, CCPoint(pMap->getPositionX() + r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
    }
    static CCPoint boxCentre(CGuiInstance* pWindow, int nMap, int nScene) { return boxCentreOf(pWindow, nMap, nScene); }
    // Down at a point, moved by dx in one move, then up.
    void pressMoveRelease(const CCPoint& at, float dx)
    {
        // A frame is stepped after each touch event, so the window can react before the next one.
        // With dx 0 no move event is sent at all, which makes a plain tap; otherwise the finger is
        // lifted where the move ended.
        d.harness().touchBegan(at.x, at.y);
        d.step(1);
        if (dx != 0) {
            d.harness().touchMoved(at.x + dx, at.y);
            d.step(1);
        }
        d.harness().touchEnded(at.x + dx, at.y);
        d.step(1);
    }
    static std::string buildImage(CGuiInstance* pWindow, int nMap, int nScene)
    {
        CInsMap* pMap = chapter(pWindow, nMap);
        // A missing chapter gives a text that matches no image name, so the comparison in the test
        // fails with a readable message instead of a crash. boxImage() does the same.
        return pMap ? itemImage(pMap->getInsScenes().at(nScene)->getUIBuild(), "Textrue_InsBuild") : "<no chapter>";
    }
    static std::string boxImage(CGuiInstance* pWindow, int nMap, int nScene)
    {
        CInsMap* pMap = chapter(pWindow, nMap);
        return pMap ? itemImage(pMap->getInsAwards().at(nScene)->getUIAward(), "Textrue_InsAwardBox") : "<no chapter>";
    }
    // A node-form prompt stands at the centre of its anchor, where the screen shows the anchor.
    static void expectAnchoredAt(CGuiInstance* pWindow, const char* szAnchor, const windowkit::Prompt& prompt)
    {
        EXPECT_TRUE(prompt.bNodeForm);
        KelvoUI::CUINode* pAnchor = wndtest::widget(pWindow, szAnchor);
        ASSERT_NE(nullptr, pAnchor);
        // The anchor's centre is taken in its own space, carried to world space and then into the
        // root layer's space, in which the prompt's position is given. One point of tolerance
        // absorbs rounding. The assertion on the anchor returns from this helper only; the calling
        // test goes on.
        const cocos2d::CCSize size = pAnchor->CCNode::getContentSize();
        const cocos2d::CCPoint centre = CUIWindowManager::shared()->getUIRootLayer()->convertToNodeSpace(
            pAnchor->convertToWorldSpace(cocos2d::CCPoint(size.width / 2, size.height / 2)));
        EXPECT_NEAR(centre.x, prompt.position.x, 1) << szAnchor;
        EXPECT_NEAR(centre.y, prompt.position.y, 1) << szAnchor;
    }
    // Seconds of a local (UTC) time text, for the driver's clock.
    static int64_t at(const char* szTime)
    {
        // Stays 0 if the text cannot be converted, and the expectation then names the text that
        // failed.
        long seconds = 0;
        EXPECT_TRUE(KelvoHelper::CKVTime::convertTime(szTime, &seconds)) << szTime;
        return seconds;
    }

    WindowDriver d;
};

}  // namespace

// ---- the ring

TEST_F(MapWindowTest, OpeningBuildsNineChaptersAroundTheOpeningOneEdgeToEdge)
{
    // The opening chapter takes slot 0, those to its right count up and those to its left count
    // down from 9. Chapter m therefore sits in slot (m - 5 + 10) % 10, which puts chapter 1 in
    // slot 6 and chapter 9 in slot 4. Slot 5 stays free between the end and the begin.
    giveAllSceneData();
    CGuiInstance* pWindow = open(1, 5);
    ASSERT_NE(nullptr, pWindow);
    const std::vector<std::pair<int, int>> expected = {{6, 1}, {7, 2}, {8, 3}, {9, 4}, {0, 5},
                                                        {1, 6}, {2, 7}, {3, 8}, {4, 9}};
    EXPECT_EQ(expected, ring(pWindow));
    EXPECT_EQ(nullptr, pWindow->getInsMap(5));
    EXPECT_EQ(6, pWindow->getInsMapBeginIndex());
    EXPECT_EQ(4, pWindow->getInsMapEndIndex());
    EXPECT_FLOAT_EQ(0, pWindow->getInsMap(0)->getPositionX());
    expectEdgeToEdge(pWindow);
    // The first chapter in view is asked for by slot. Chapters 1 to 4 are in the ring but lie left
    // of the band, so the answer is slot 0 and not the begin slot 6.
    EXPECT_EQ(0, pWindow->GetInsMapBeginIndexInView());
    // With the data of every scene in memory, opening the map sends no request.
    EXPECT_TRUE(d.methods().empty());
}

// Chapter 12 has no right neighbour, so the ring holds it and four chapters to its left. Starting
// it at x 0, as other openings do, could leave a gap on the right, so its right edge is put on the
// band's right edge instead.
TEST_F(MapWindowTest, TheLastChapterIsHeldAgainstTheRightEdge)
{
    giveAllSceneData();
    CGuiInstance* pWindow = open(1, 12);
    ASSERT_NE(nullptr, pWindow);
    const std::vector<std::pair<int, int>> expected = {{6, 8}, {7, 9}, {8, 10}, {9, 11}, {0, 12}};
    EXPECT_EQ(expected, ring(pWindow));
    CInsMap* pLast = pWindow->getInsMap(0);
    const float fBand = pWindow->getInsMapContainer()->getContentSize().width;
    EXPECT_FLOAT_EQ(fBand, pLast->getPositionX() + pLast->getWidth());
    // Dragged left it is held; dragged right it follows, and back left it is held again.
    for (float dx : {-100.0f, -1000.0f, 30.0f, -30.0f, -30.0f}) {
        // The steps build on each other. The first two moves are swallowed whole, 30 moves the
        // strip to fBand + 30, the next -30 brings it back to fBand, and the last -30 is swallowed
        // again. The expected value holds because the one positive step starts from the held
        // position.
        pWindow->UpdateArrInsMapByMovedX(dx);
        EXPECT_FLOAT_EQ(fBand + (dx > 0 ? dx : 0), pLast->getPositionX() + pLast->getWidth()) << dx;
        expectEdgeToEdge(pWindow);
    }
    EXPECT_EQ(5, mapCount(pWindow));
}

// Two chapters do not fill the band, so there is nothing to scroll to in either direction. Chapter
// 101 must stay at x 0 for small and large moves alike, with 102 directly behind it.
TEST_F(MapWindowTest, AStripNarrowerThanTheBandStaysLeftAligned)
{
    giveAllSceneData();
    CGuiInstance* pWindow = open(2, 102);
    ASSERT_NE(nullptr, pWindow);
    // The chapter before 101 (world map 12) has no elite scenes, which ends the strip.
    const std::vector<std::pair<int, int>> expected = {{9, 101}, {0, 102}};
    EXPECT_EQ(expected, ring(pWindow));
    for (float dx : {0.0f, 50.0f, -70.0f, 500.0f, -900.0f}) {
        pWindow->UpdateArrInsMapByMovedX(dx);
        EXPECT_FLOAT_EQ(0, chapter(pWindow, 101)->getPositionX()) << dx;
        expectEdgeToEdge(pWindow);
    }
}

// Drags the strip to one end and back in steps of 100. The ring has ten slots, so once it is full
// a new chapter at the open end has to displace one at the far end. Edges and ids are checked
// after each step to the left, since a wrong position at the moment of growing or dropping could
// be hidden by later moves.
TEST_F(MapWindowTest, ScrollingFarGrowsTheOpenEndAndDropsTheFarEnd)
{
    giveAllSceneData();
    CGuiInstance* pWindow = open(1, 1);
    ASSERT_NE(nullptr, pWindow);
    const std::vector<std::pair<int, int>> opening = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
    EXPECT_EQ(opening, ring(pWindow));
    int nMost = 0;
    for (int i = 0; i < 120; ++i) {
        pWindow->UpdateArrInsMapByMovedX(-100);
        nMost = std::max(nMost, mapCount(pWindow));
        ASSERT_LE(mapCount(pWindow), 10);
        expectEdgeToEdge(pWindow);
    }
    // The ring must really fill up on the way; otherwise the limit of ten checked in the loop
    // would prove nothing.
    EXPECT_EQ(10, nMost);
    // At the far end: chapters 3 to 12, the last one held at the band's right edge.
    const std::vector<std::pair<int, int>> maps = ring(pWindow);
    ASSERT_EQ(10u, maps.size());
    EXPECT_EQ(3, maps.front().second);
    EXPECT_EQ(12, maps.back().second);
    CInsMap* pLast = chapter(pWindow, 12);
    EXPECT_FLOAT_EQ(pWindow->getInsMapContainer()->getContentSize().width, pLast->getPositionX() + pLast->getWidth());
    // And back: the first chapter returns, the last ones go.
    for (int i = 0; i < 120; ++i) pWindow->UpdateArrInsMapByMovedX(100);
    EXPECT_EQ(1, ring(pWindow).front().second);
    EXPECT_FLOAT_EQ(0, chapter(pWindow, 1)->getPositionX());
    EXPECT_EQ(nullptr, chapter(pWindow, 12));
    expectEdgeToEdge(pWindow);
}

// Wrong parameters must not stop the window from opening. It stands on the stack with an empty
// ring and an empty container, and leaves one log line for each attempt.
TEST_F(MapWindowTest, InvalidParametersLeaveTheWindowEmpty)
{
    giveAllSceneData();
    // Three lists have the wrong length (0, 1 and 3 values). The other two have the right length
    // but a type outside the accepted 1 and 2, namely 3 and 0.
    const std::vector<std::vector<int>> cases = {{}, {1}, {1, 5, 0}, {3, 5}, {0, 5}};
    for (const std::vector<int>& values : cases) {
        SCOPED_TRACE(values.size());
        const int nBefore = d.logLines("ERROR : CGuiInstance::onInit() params invalid !!!");
        cc_params params;
        for (int v : values) params.push_back(v);
        auto* pWindow = dynamic_cast<CGuiInstance*>(d.pushWindow(E_UIWND_Instance, params, !values.empty()));
        ASSERT_NE(nullptr, pWindow);
        d.step(1);
        EXPECT_EQ(nBefore + 1, d.logLines("ERROR : CGuiInstance::onInit() params invalid !!!"));
        EXPECT_EQ(0, mapCount(pWindow));
        EXPECT_EQ(0u, pWindow->getInsMapContainer()->getChildrenCount());
        d.manager()->popUIWnd(E_UIWND_Instance);
        d.step(2);
    }
    // A float where the type goes.
    cc_params params;
    params.push_back(1.0f);
    params.push_back(5);
    d.pushWindow(E_UIWND_Instance, params);
    d.step(1);
    // The log count runs through the whole test: five from the loop above and one for the float.
    EXPECT_EQ(6, d.logLines("ERROR : CGuiInstance::onInit() params invalid !!!"));
}

// Covers both places where a chapter can fail to be built: as a neighbour, where the strip just
// ends early, and as the opening chapter, where the window has nothing to show.
TEST_F(MapWindowTest, AChapterThatCannotBeCreatedLeavesItsSlotEmptyAndScrollingStopsOutOfRange)
{
    giveAllSceneData();
    // Chapter 7 loses its scenes: the strip from 5 ends at 6.
    std::string scenes = worldMapFile("definitions/TNInstanceScene.json");
    for (int k = 1; k <= 3; ++k) {
        // Moves scenes 71, 72 and 73 to world map 70 and keeps their scene ids. The search matches
        // the exact spacing of the JSON text, so the assertion catches a reformatted definition
        // file before the replacement goes wrong. The changed text has to be parsed before the
        // window opens.
        const std::string from = "\"TNWorldMapID\": 7, \"TNInstanceSceneID\": 7" + std::to_string(k);
        const std::size_t pos = scenes.find(from);
        ASSERT_NE(std::string::npos, pos);
        scenes.replace(pos, from.size(), "\"TNWorldMapID\": 70, \"TNInstanceSceneID\": 7" + std::to_string(k));
    }
    ASSERT_TRUE(CDefinitionData::shared()->parseJson_TNInstanceScene(scenes.c_str()));
    CGuiInstance* pWindow = open(1, 5);
    // Only the right side is cut short: 6 is the last chapter there, although 8 and 9 still have
    // their scenes. The left side down to chapter 1 is built as usual.
    const std::vector<std::pair<int, int>> expected = {{6, 1}, {7, 2}, {8, 3}, {9, 4}, {0, 5}, {1, 6}};
    EXPECT_EQ(expected, ring(pWindow));
    EXPECT_GE(d.logLines("ERROR : CInsMap::LoadBasicInsScene() InsScene size error !!!"), 1);
    EXPECT_TRUE(d.promptTexts().find("InsMapUnavailable") == std::string::npos) << "the opening chapter was built";
    // The opening chapter itself missing: the ring stays empty, and the player is told.
    d.manager()->clearAllUIWnd();
    d.step(2);
    CGuiInstance* pOther = open(1, 7);
    EXPECT_EQ(0, mapCount(pOther));
    EXPECT_EQ(1, d.logLines("ERROR : CGuiInstance::onInit() failed !!!"));
    std::vector<windowkit::Prompt> prompts = d.prompts();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back().text, "InsMapUnavailable");
    // Scrolling an empty ring has no chapter to move, so the call gives up with a log line.
    pOther->UpdateArrInsMapByMovedX(10);
    EXPECT_EQ(1, d.logLines("ERROR : CGuiInstance::UpdateArrInsMapByMovedX() condition invalid !!!"));
}

// ---- touches

TEST_F(MapWindowTest, ATapOnAnOpenSceneOpensTheStageUnlessTheDragReachesThirtyPoints)
{
    giveAllSceneData();
    d.player("\"GeneralTNWorldMapID\":5,\"Level\":30");
    InstanceEnv::passScene(43, 3);
    struct Case
    {
        // The limit of thirty points works on the distance in either direction and includes 30
        // itself: 29 and -29 still count as a tap, 30 and -45 as a drag.
        float dx;
        bool bOpens;
    };
    for (const Case& c : {Case{0, true}, Case{29, true}, Case{-29, true}, Case{30, false}, Case{-45, false}}) {
        SCOPED_TRACE(c.dx);
        CGuiInstance* pWindow = open(1, 5);
        ASSERT_NE(nullptr, pWindow);
        // Both counts are taken after the map has opened, so the checks below measure just this
        // tap and not what earlier cases left behind.
        const int nOpened = (int)opened(E_UIWND_InstanceStage).size();
        const int nSounds = d.effects("sfxBtnInstance");
        const CCPoint point = sceneCentre(pWindow, 5, 51);
        d.harness().touchBegan(point.x, point.y);
        d.step(1);
        // The highlight appears on touch down, before it is known whether this will be a tap. It
        // is attached to the pressed building, so it moves along with the chapter.
        ASSERT_NE(nullptr, pWindow->getBuildClicked());
        EXPECT_TRUE(pWindow->getBuildClicked()->isVisible());
        EXPECT_EQ(chapter(pWindow, 5)->getInsScenes().at(51)->getUIBuild(), pWindow->getBuildClicked()->getParent());
        EXPECT_FLOAT_EQ(34, pWindow->getBuildClicked()->getPositionX());
        if (c.dx != 0) {
            d.harness().touchMoved(point.x + c.dx, point.y);
            d.step(1);
            // A drag that is too long hides the highlight during the move already, not just on
            // release. A shorter one leaves it visible until the finger is lifted.
            EXPECT_EQ(c.bOpens, pWindow->getBuildClicked()->isVisible());
        }
        d.harness().touchEnded(point.x + c.dx, point.y);
        d.step(1);
        EXPECT_FALSE(pWindow->getBuildClicked()->isVisible());
        const std::vector<std::string> stages = opened(E_UIWND_InstanceStage);
        ASSERT_EQ(nOpened + (c.bOpens ? 1 : 0), (int)stages.size());
        if (c.bOpens) {
            // The stage window receives the map type, the world map id and the scene id.
            EXPECT_EQ("1,5,51", stages.back());
            EXPECT_EQ(nSounds + 1, d.effects("sfxBtnInstance"));
        } else {
            EXPECT_EQ(nSounds, d.effects("sfxBtnInstance"));
        }
        // Closes the map and, where it opened, the stage window, so that the next case finds no
        // earlier opening on the stack. Two frames are stepped before the map is opened again.
        d.manager()->clearAllUIWnd();
        d.step(2);
    }
}

// Scene 43 is not marked as passed here either, so nothing in chapter 5 is unlocked by the test. A
// press on a locked scene is treated like a press on empty ground: no sound, no highlight and no
// stage. The highlight may not exist yet at all, so null is accepted as well as hidden.
TEST_F(MapWindowTest, ALockedSceneIsNeverHit)
{
    giveAllSceneData();
    d.player("\"GeneralTNWorldMapID\":5,\"Level\":30");
    CGuiInstance* pWindow = open(1, 5);
    // 52 waits for 51, which is not passed.
    EXPECT_EQ(0, chapter(pWindow, 5)->getInsScenes().at(52)->GetStatus());
    pressMoveRelease(sceneCentre(pWindow, 5, 52), 0);
    EXPECT_TRUE(opened(E_UIWND_InstanceStage).empty());
    EXPECT_EQ(0, d.effects("sfxBtnInstance"));
    EXPECT_TRUE(pWindow->getBuildClicked() == nullptr || !pWindow->getBuildClicked()->isVisible());
}

// Scene 43 is passed in both rounds, so the level is the one thing that decides. Unlike a locked
// scene, a scene below its level is still hit: the sound plays at level 8 too, but a prompt with
// the required level replaces the stage window. Level 9 itself is enough.
TEST_F(MapWindowTest, TheLevelGateOpensAtTheRequiredLevelAndPromptsBelowIt)
{
    giveAllSceneData();
    // Scene 51 needs level 9.
    for (int nLevel : {9, 8}) {
        SCOPED_TRACE(nLevel);
        d.player("\"GeneralTNWorldMapID\":5,\"Level\":" + std::to_string(nLevel));
        InstanceEnv::passScene(43, 3);
        CGuiInstance* pWindow = open(1, 5);
        const int nSounds = d.effects("sfxBtnInstance");
        const std::size_t nOpened = opened(E_UIWND_InstanceStage).size();
        pressMoveRelease(sceneCentre(pWindow, 5, 51), 0);
        EXPECT_EQ(nSounds + 1, d.effects("sfxBtnInstance"));
        if (nLevel == 9) {
            EXPECT_EQ(nOpened + 1, opened(E_UIWND_InstanceStage).size());
        } else {
            EXPECT_EQ(nOpened, opened(E_UIWND_InstanceStage).size());
            const std::vector<windowkit::Prompt> prompts = d.prompts();
            ASSERT_FALSE(prompts.empty());
            EXPECT_EQ("LevelLimit(9)", prompts.back().text);
            EXPECT_TRUE(prompts.back().bNodeForm);
            expectAnchoredAt(pWindow, "Custom_Instance", prompts.back());
        }
        d.manager()->clearAllUIWnd();
        d.step(2);
    }
}

// The speed kept for the glide comes from the last move but is limited: a move of 100 is stored as
// 40, one of -25 unchanged. The move itself scrolls the strip by its full length.
TEST_F(MapWindowTest, TheGlideScrollsByTheStoredSpeedAndSlowsDown)
{
    giveAllSceneData();
    struct Case
    {
        float dx;
        float fSpeed;
    };
    for (const Case& c : {Case{100, 40}, Case{-25, -25}}) {
        SCOPED_TRACE(c.dx);
        CGuiInstance* pWindow = open(1, 5);
        CInsMap* pOpening = chapter(pWindow, 5);
        // An empty spot of the container, away from buildings and boxes.
        const CCPoint point = worldOf(pWindow, CCPoint(150, 20));
        d.harness().touchBegan(point.x, point.y);
        d.step(1);
        d.harness().touchMoved(point.x + c.dx, point.y);
        // Checked before a frame is stepped, because the touch move scrolls at once. The frame
        // after it must add nothing while the finger is still down.
        EXPECT_FLOAT_EQ(c.dx, pOpening->getPositionX());
        EXPECT_FLOAT_EQ(c.fSpeed, pWindow->getSpeedX());
        d.step(1);
        // No glide while the finger is down.
        EXPECT_FLOAT_EQ(c.dx, pOpening->getPositionX());
        d.harness().touchEnded(point.x + c.dx, point.y);
        float fX = c.dx;
        float fSpeed = c.fSpeed;
        int nFrames = 0;
        while (fSpeed != 0 && nFrames < 100) {
            d.step(1);
            fX += fSpeed;
            // Each frame first moves by the current speed and then slows it by 100/60, about 1.67,
            // without passing zero. From 40 this takes about 24 frames and covers about 500
            // points, so the chapter stops near 600; from -25 it is about 15 frames and 200
            // points, ending near -225. Swapping the two steps would shorten the glide and fail
            // the first comparison.
            fSpeed = fSpeed > 0 ? std::max(fSpeed - 100.0f / 60, 0.0f) : std::min(fSpeed + 100.0f / 60, 0.0f);
            ASSERT_NEAR(fX, pOpening->getPositionX(), 0.01) << nFrames;
            ASSERT_NEAR(fSpeed, pWindow->getSpeedX(), 0.001) << nFrames;
            ++nFrames;
        }
        EXPECT_EQ(0, pWindow->getSpeedX());
        // A few more frames after the speed is zero must leave the strip where it stopped.
        d.step(3);
        EXPECT_NEAR(fX, pOpening->getPositionX(), 0.01);
        d.manager()->clearAllUIWnd();
        d.step(2);
    }
}

// ---- scene data

TEST_F(MapWindowTest, ACreatedChapterAsksOnceForTheSceneDataItLacks)
{
    // Chapter 5 lacks 52 and 53, chapter 6 lacks 61; 62 has only its local file.
    giveAllSceneData({52, 53, 61, 62});
    // A scene with a local file counts as available, so 62 must not appear in any request although
    // it is not in memory. Chapter 6 then asks for 61 alone.
    InstanceEnv::giveSceneFile(62);
    d.player("\"GeneralTNWorldMapID\":5,\"Level\":30");
    InstanceEnv::passScene(43, 3);
    InstanceEnv::passScene(51, 3);
    CGuiInstance* pWindow = open(1, 5);
    // No waiting window for these requests.
    EXPECT_FALSE(d.isOpen(E_UIWND_Networking));
    ASSERT_TRUE(d.pump());
    std::vector<std::string> asked;
    for (const gameserver::LogEntry& e : d.requests()) {
        if (e.method == "getMultiInstanceSceneDefDataInfo") asked.push_back(e.paramText);
    }
    // One request per chapter, listing all the scenes it lacks together, and none for the chapters
    // whose data is complete. Other methods in the log are filtered out above, so they cannot
    // disturb the comparison.
    const std::vector<std::string> expected = {R"({"InstanceSceneIDData":[52,53]})", R"({"InstanceSceneIDData":[61]})"};
    EXPECT_EQ(expected, asked);
    EXPECT_TRUE(d.sceneFileExists(52));
    EXPECT_TRUE(d.sceneFileExists(61));
    // The forced refresh after the reply shows the frontier scene bright.
    EXPECT_EQ("InsSceneBuild_BRT.png", buildImage(pWindow, 5, 52));
    EXPECT_NE(nullptr, chapter(pWindow, 5)->getInsScenes().at(52)->getUIGuide());

    // A refused reply is only logged.
    std::string refused = R"({"code":3,"errMsg":"busy","info":{}})";
    // The handler takes a writable character buffer, so the address of the string's first
    // character is passed. Text that is not JSON and a null pointer both end in the same log line,
    // which is why two are expected below.
    pWindow->ResponseInsData(&refused[0]);
    EXPECT_EQ(1, d.logLines("ERROR : CGuiInstance::ResponseInsData() code(3), msg(busy)"));
    std::string broken = "not json";
    pWindow->ResponseInsData(&broken[0]);
    pWindow->ResponseInsData(nullptr);
    EXPECT_EQ(2, d.logLines("ERROR : CGuiInstance::ResponseInsData !!!"));
}

// The reply is delayed so that it arrives when the window that asked for it is gone. Delivering it
// must not reach the closed window.
TEST_F(MapWindowTest, ASceneDataReplyAfterTheMapClosedTouchesNothing)
{
    giveAllSceneData({52, 53});
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("getMultiInstanceSceneDefDataInfo", "delay", 1, 300));
    open(1, 5);
    d.manager()->popUIWnd(E_UIWND_Instance);
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_Instance));
    // Waits until the network thread has the reply before pumping. Without this the test could
    // pass merely because nothing had arrived yet.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{"getMultiInstanceSceneDefDataInfo"}, d.methods());
    // The reply went nowhere: nothing was kept of it.
    EXPECT_FALSE(d.sceneFileExists(52));
}

// ---- star boxes

namespace {
// Success with gaps: the player part has diamonds but no gold, and there is a storage record but
// no pickup record. It checks that a missing member leaves the present value alone and does not
// set it to zero.
const char* const kClaimReplyWithoutPickup = R"({"code":1,"errMsg":"","info":{
  "TNUser":{"AntsCurrency":90},
  "TNStorage":[{"TNStorageID":"ST-box-2","GoodsType":2,"GoodsID":1001,"Amount":1}]}})";
}  // namespace

// Follows a claim through all its effects: the request, the player's figures, the records in
// memory and in the database, the tip and the box image. Passing scene 11 beforehand is what opens
// its box.
TEST_F(MapWindowTest, AClaimStoresTheAwardsOpensTheTipAndEmptiesTheBox)
{
    giveAllSceneData();
    InstanceEnv::passScene(11, 3);
    CGuiInstance* pWindow = open(1, 1);
    ASSERT_EQ("InsRewardBoxOpen.png", boxImage(pWindow, 1, 11));
    const CCPoint point = boxCentre(pWindow, 1, 11);
    // A long drag does not cancel a box press.
    d.harness().touchBegan(point.x, point.y);
    d.step(1);
    d.harness().touchMoved(point.x - 200, point.y);
    d.step(1);
    // Released 200 points away, far beyond the limit for buildings, and the claim still goes out.
    // The sound and the log line come with the release itself, before any reply is pumped.
    d.harness().touchEnded(point.x - 200, point.y);
    EXPECT_EQ(1, d.effects("sfxBtnInstance"));
    EXPECT_EQ(1, d.logLines("Clicked AwardTNInsSceneID = 11"));
    ASSERT_TRUE(d.pump());

    const std::vector<gameserver::LogEntry> requests = d.requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("userGainInstanceStarBoxAward", requests[0].method);
    EXPECT_EQ(R"({"TNUserID":"10001","TNInstanceSceneID":11})", requests[0].paramText);
    const SC_UserInfo& info = *CUserInfo::shared()->m_pUserInfo;
    EXPECT_EQ(333, info.m_nAntsCurrency);
    EXPECT_EQ(7777, info.m_nGameCurrency);
    // The map's figures follow the claim.
    EXPECT_EQ("7777", d.text(pWindow, "Text_GameCurrencyValue"));
    EXPECT_EQ("333", d.text(pWindow, "Text_AntsCurrencyValue"));
    CUserData* pStore = CUserData::shared();
    ASSERT_NE(nullptr, pStore->getSCTNStorage("ST-box-1"));
    EXPECT_TRUE(pStore->isInstanceStarBoxAwardPickup(11));
    EXPECT_EQ(1u, pStore->m_mapTNUserHeroCards.count("HC-box-1"));
    EXPECT_EQ(1u, pStore->m_mapTNUserEquipment.count("EQ-box-1"));
    ASSERT_NE(nullptr, pStore->getSCTNUserSymbol("SY-box-1"));
    // The rows are in the user database, not only in memory.
    EXPECT_TRUE(CUserDataSql::recExist(KelvoDB::TblUserData_TNStorage, pStore->getSCTNStorage("ST-box-1")));
    EXPECT_TRUE(CUserDataSql::recExist(KelvoDB::TblUserData_TNUserSymbol, pStore->getSCTNUserSymbol("SY-box-1")));
    // The pickup row is looked up with a record in which nothing but the id is set, so the check
    // does not depend on its other fields.
    SC_TNStarBoxAwardPickup pickup;
    pickup.TNStarBoxAwardPickupID = "SBP-11-1";
    EXPECT_TRUE(CUserDataSql::recExist(KelvoDB::TblUserData_TNStarBoxAwardPickup, &pickup));

    const std::vector<std::string> tips = opened(E_UIWND_InstancePickupAwardTip);
    ASSERT_EQ(1u, tips.size());
    // Each award takes three numbers in the tip's list, so one award gives three values and two
    // give six.
    EXPECT_EQ("21,0,500", tips[0]);
    EXPECT_EQ("InsRewardBoxEmpty.png", boxImage(pWindow, 1, 11));
}

TEST_F(MapWindowTest, ABoxOfSeveralAwardsListsTheFirstTwoInTheTip)
{
    giveAllSceneData();
    InstanceEnv::passScene(11, 3);
    InstanceEnv::passScene(12, 3);
    CGuiInstance* pWindow = open(1, 1);
    ASSERT_EQ("InsRewardBoxOpen.png", boxImage(pWindow, 1, 12));
    pressMoveRelease(boxCentre(pWindow, 1, 12), 0);
    ASSERT_TRUE(d.pump());
    const std::vector<std::string> tips = opened(E_UIWND_InstancePickupAwardTip);
    ASSERT_EQ(1u, tips.size());
    EXPECT_EQ("2,1001,5,22,3,2", tips[0]);
    EXPECT_EQ(R"({"TNUserID":"10001","TNInstanceSceneID":12})", d.requests().back().paramText);
}

// The purse, the tip and the box are independent of each other. A successful reply without a
// pickup record pays out and shows the tip, yet the box stays open, because its image follows the
// stored pickup record. A refusal and a success without an info object change neither purse nor
// box and open no tip.
TEST_F(MapWindowTest, AClaimReplyWithoutThePickupOrWithAFailureLeavesTheBoxOpen)
{
    giveAllSceneData();
    InstanceEnv::passScene(11, 3);
    struct Case
    {
        const char* what;
        const char* reply;
        int nAnts, nGold;
        bool bTip;
        const char* logged;  // the line the reply leaves, or ""
    };
    // The sample player holds 85 diamonds and 15400 gold.
    const std::vector<Case> cases = {
        {"no pickup record, no gold member", kClaimReplyWithoutPickup, 90, 15400, true, ""},
        {"refused", R"({"code":2,"errMsg":"too early","info":{}})", 85, 15400, false,
         "ERROR : CGuiInstance::ResponsePickupAward !!!"},
        // Given without saying what: nothing kept, only logged, and the device is marked behind.
        {"no info object", R"({"code":1,"errMsg":"","info":[]})", 85, 15400, false,
         "ERROR : CGuiInstance::ResponsePickupAward !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the purse back to 85 and 15400. The first case raises the diamonds to 90, which
        // would otherwise carry over into the next ones.
        d.player();
        d.serverFixture("userGainInstanceStarBoxAward", c.reply);
        CGuiInstance* pWindow = open(1, 1);
        const std::size_t nTips = opened(E_UIWND_InstancePickupAwardTip).size();
        // The last two cases leave the same log line, so the count is compared with its value
        // before the claim and not with a fixed number.
        const int nLogged = c.logged[0] ? d.logLines(c.logged) : 0;
        const std::size_t nPrompts = d.prompts().size();
        pressMoveRelease(boxCentre(pWindow, 1, 11), 0);
        ASSERT_TRUE(d.pump());
        // A claim the server refused or gave without saying what is only logged.
        EXPECT_EQ(nPrompts, d.prompts().size()) << d.promptTexts();
        EXPECT_EQ(c.nAnts, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
        EXPECT_EQ(c.nGold, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
        EXPECT_EQ(nTips + (c.bTip ? 1 : 0), opened(E_UIWND_InstancePickupAwardTip).size());
        if (c.logged[0]) { EXPECT_EQ(nLogged + 1, d.logLines(c.logged)); }
        EXPECT_EQ("InsRewardBoxOpen.png", boxImage(pWindow, 1, 11));
        EXPECT_FALSE(CUserData::shared()->isInstanceStarBoxAwardPickup(11));
        d.manager()->clearAllUIWnd();
        d.step(2);
    }
}

// ---- daily pickups

TEST_F(MapWindowTest, TheStaminaPickupAsksOnlyInsideAPickupWindowNotYetUsedToday)
{
    giveAllSceneData();
    struct Case
    {
        const char* now;
        const char* pickedUp;
        const char* prompt;  // "" when the request goes out
    };
    // The pickup windows are 12:00 to 14:00 and 18:00 to 20:00, with 12:00:00 and 14:00:00 both
    // still inside. A pickup blocks just its own window on its own day: one at 12:30 leaves 19:00
    // open, and yesterday's at 12:30 leaves today's 13:00 open. Outside a window, or in one
    // already used, the prompt names the next window; after 20:00 that is the noon one again.
    const std::vector<Case> cases = {
        {"2026-01-01 15:00:00", "", "nextGetPowerTimePrompt(18:00:00-20:00:00)"},
        {"2026-01-01 21:00:00", "", "nextGetPowerTimePrompt(12:00:00-14:00:00)"},
        {"2026-01-01 10:00:00", "", "nextGetPowerTimePrompt(12:00:00-14:00:00)"},
        {"2026-01-01 13:00:00", "2026-01-01 12:30:00", "nextGetPowerTimePrompt(18:00:00-20:00:00)"},
        {"2026-01-01 19:00:00", "2026-01-01 18:10:00", "nextGetPowerTimePrompt(12:00:00-14:00:00)"},
        {"2026-01-01 13:00:00", "2025-12-31 12:30:00", ""},
        {"2026-01-01 12:00:00", "", ""},
        {"2026-01-01 14:00:00", "", ""},
        {"2026-01-01 19:00:00", "2026-01-01 12:30:00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " after " + c.pickedUp);
        // The clock and the last pickup time are set before the window opens, so the window and
        // the button see the same moment.
        d.setClock(at(c.now));
        d.player(std::string("\"StaminaPickupTime\":\"") + c.pickedUp + "\"");
        CGuiInstance* pWindow = open(1, 1);
        const std::size_t nRequests = d.requests().size();
        d.fire(pWindow, "Button_GetPower");
        const int nPlayed = d.effects("sfxBtnCommon01");
        if (*c.prompt) {
            const std::vector<windowkit::Prompt> prompts = d.prompts();
            ASSERT_FALSE(prompts.empty());
            EXPECT_EQ(c.prompt, prompts.back().text);
            expectAnchoredAt(pWindow, "Custom_Panel", prompts.back());
            // Pumped in the refused cases as well, so that a request sent by mistake would reach
            // the log before the counts are compared.
            ASSERT_TRUE(d.pump());
            EXPECT_EQ(nRequests, d.requests().size());
        } else {
            // This request shows the waiting window until its reply is delivered, unlike the scene
            // data and month card requests.
            EXPECT_TRUE(d.isOpen(E_UIWND_Networking));
            ASSERT_TRUE(d.pump());
            ASSERT_EQ(nRequests + 1, d.requests().size());
            EXPECT_EQ("getDailyStaminaPickup", d.requests().back().method);
            EXPECT_EQ(R"({"TNUserID":"10001"})", d.requests().back().paramText);
        }
        EXPECT_GE(nPlayed, 1);
        d.manager()->clearAllUIWnd();
        d.step(2);
    }
}

// The badge is first switched off and on through event 4, so it is known to be visible before the
// pickup, and its disappearance can be put down to the reply.
TEST_F(MapWindowTest, AStaminaPickupShowsTheAmountOrTheRefusal)
{
    giveAllSceneData();
    d.setClock(at("2026-01-01 12:30:00"));
    CGuiInstance* pWindow = open(1, 1);
    pWindow->onEvent(4, nullptr);
    cc_params one;
    one.push_back(1);
    pWindow->onEvent(4, &one);
    EXPECT_TRUE(d.shown(pWindow, "Textrue_GetPowerFlag"));
    // The server gives the period's 30 by its own clock, which a test cannot set: its reply here.
    d.serverFixture("getDailyStaminaPickup",
                    R"({"code":1,"errMsg":"","info":{"PhysicalPower":102,"StaminaPickupTime":"2026-01-01 12:30:00"}})");
    d.fire(pWindow, "Button_GetPower");
    // The reply lands during the pump; the label's pulse runs on after it.
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.shown(pWindow, "Textrue_GetPowerFlag"));
    // The reply carries the new total, which replaces the old 42. It may lie above the maximum of
    // 72 and is shown without being cut.
    EXPECT_EQ("102/72", d.text(pWindow, "Text_PhysicalPowerValue"));
    EXPECT_TRUE(std::regex_match(CUserInfo::shared()->m_pUserInfo->m_strStaminaPickupTime,
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << CUserInfo::shared()->m_pUserInfo->m_strStaminaPickupTime;
    ASSERT_FALSE(d.prompts().empty());
    EXPECT_EQ("getDailyPower(30)", d.prompts().back().text);

    // A refusal shows the server's text; the record keeps its stamina.
    d.manager()->clearAllUIWnd();
    d.step(2);
    // Brings the stamina back from 102 to 42, so the check after the refusal shows that the value
    // was left alone.
    d.player();
    d.serverFixture("getDailyStaminaPickup", R"({"code":2,"errMsg":"already taken","info":{}})");
    pWindow = open(1, 1);
    d.fire(pWindow, "Button_GetPower");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("already taken", d.prompts().back().text);
    EXPECT_EQ("42/72", d.text(pWindow, "Text_PhysicalPowerValue"));
}

// The badge is just a hint: with it hidden the button still sends its request, and the server
// decides. The three replies in this test share one open window, so the purse carries on from one
// to the next.
TEST_F(MapWindowTest, TheMonthCardButtonAsksWhateverTheBadgeShows)
{
    giveAllSceneData();
    CGuiInstance* pWindow = open(1, 1);
    EXPECT_FALSE(d.shown(pWindow, "Textrue_GetDiamondFlag"));
    // The sample player's month card ran out long ago: the server refuses with its reason, the
    // purse stays.
    d.fire(pWindow, "Button_GetDiamond");
    EXPECT_FALSE(d.isOpen(E_UIWND_Networking));
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("getMonthCardAward", d.requests().back().method);
    EXPECT_EQ(R"({"TNUserID":"10001"})", d.requests().back().paramText);
    EXPECT_EQ("85", d.text(pWindow, "Text_AntsCurrencyValue"));
    ASSERT_FALSE(d.prompts().empty());
    EXPECT_EQ("没有有效的月卡", d.prompts().back().text);

    // With a card: the month card's 100 diamonds on the player's 85; the gold stays the player's.
    d.serverFixture("getMonthCardAward",
                    R"({"code":1,"errMsg":"","info":{"AntsCurrency":185,"GameCurrency":15400,"NewCurrency":100,)"
                    R"("Monthcard_log":{"TNUserID":"10001","MonthCardExpiredTime2":"","LastPickupTime2":"",)"
                    R"("MonthCardExpiredTime":"2026-01-20 00:00:00","LastPickupTime1":"2026-01-01 10:00:00"}}})");
    // AntsCurrency is the new total, 85 + 100 = 185, and goes to the label, while NewCurrency is
    // the amount gained and goes into the prompt. The month card record of the reply is stored
    // too, which the pickup time below confirms.
    d.fire(pWindow, "Button_GetDiamond");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("185", d.text(pWindow, "Text_AntsCurrencyValue"));
    EXPECT_EQ(15400, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    ASSERT_FALSE(d.prompts().empty());
    EXPECT_EQ("getMonthCardDiamond(100)", d.prompts().back().text);
    ASSERT_NE(nullptr, CUserData::shared()->getSCMonthcard_log());
    EXPECT_EQ("2026-01-01 10:00:00", CUserData::shared()->getSCMonthcard_log()->LastPickupTime1);

    // A refusal: its text, the purse unchanged.
    d.serverFixture("getMonthCardAward", R"({"code":5,"errMsg":"no month card","info":{}})");
    d.fire(pWindow, "Button_GetDiamond");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("no month card", d.prompts().back().text);
    // Still 185 from the successful reply before, since a refusal does not touch the purse.
    EXPECT_EQ("185", d.text(pWindow, "Text_AntsCurrencyValue"));
}

// ---- events, unloading and restoring

TEST_F(MapWindowTest, EventsRedrawTheLabelsAndBadges)
{
    giveAllSceneData();
    CGuiInstance* pWindow = open(1, 1);
    EXPECT_EQ("42/72", d.text(pWindow, "Text_PhysicalPowerValue"));
    EXPECT_EQ("15400", d.text(pWindow, "Text_GameCurrencyValue"));
    EXPECT_EQ("85", d.text(pWindow, "Text_AntsCurrencyValue"));
    SC_UserInfo& info = *CUserInfo::shared()->m_pUserInfo;
    // Writing to the record does not redraw anything by itself; the events below do that. All
    // three values change first, and each event is then checked against its own label.
    info.m_nPhysicalPower = 50;
    info.m_nGameCurrency = 16000;
    info.m_nAntsCurrency = 99;
    struct Case
    {
        int nEvent;
        const char* label;
        const char* text;
    };
    for (const Case& c : {Case{0, "Text_PhysicalPowerValue", "50/72"}, Case{1, "Text_GameCurrencyValue", "16000"},
                          Case{2, "Text_AntsCurrencyValue", "99"}}) {
        SCOPED_TRACE(c.nEvent);
        d.manager()->postEvent(E_UIWND_Instance, c.nEvent, nullptr);
        d.step(1);
        const std::vector<float> trace = d.scaleTrace(pWindow, c.label, 30);
        EXPECT_EQ(c.text, d.text(pWindow, c.label));
        // A changed value makes the label pulse: it jumps to 1.6, returns to 1, dips to 0.8 and
        // settles at 1. An event with an unchanged value gives a flat trace, so repeated events do
        // not make the label flicker.
        EXPECT_EQ((std::vector<float>{1.6f, 1.0f, 0.8f, 1.0f}), windowkit::pulseSteps(trace));
        // The same value again: the label stays still.
        d.manager()->postEvent(E_UIWND_Instance, c.nEvent, nullptr);
        d.step(1);
        EXPECT_EQ((std::vector<float>{1, 1, 1, 1}), windowkit::pulseSteps(d.scaleTrace(pWindow, c.label, 30)));
    }
    for (const char* szFlag : {"Textrue_GetPowerFlag", "Textrue_GetDiamondFlag"}) {
        const int nEvent = std::string(szFlag) == "Textrue_GetPowerFlag" ? 4 : 5;
        SCOPED_TRACE(nEvent);
        // The list is passed by pointer, so it is kept in a local that outlives the frame stepped
        // after posting. A first value of 1 shows the badge; a null list or a 0 hides it.
        cc_params one = wndtest::params({1});
        d.manager()->postEvent(E_UIWND_Instance, nEvent, &one);
        d.step(1);
        EXPECT_TRUE(d.shown(pWindow, szFlag));
        d.manager()->postEvent(E_UIWND_Instance, nEvent, nullptr);
        d.step(1);
        EXPECT_FALSE(d.shown(pWindow, szFlag));
        // The badge is already hidden by the null list, so it is switched on again first.
        // Otherwise the check of the 0 would pass even if that event did nothing.
        cc_params on = wndtest::params({1});
        d.manager()->postEvent(E_UIWND_Instance, nEvent, &on);
        cc_params zero = wndtest::params({0});
        d.manager()->postEvent(E_UIWND_Instance, nEvent, &zero);
        d.step(1);
        EXPECT_FALSE(d.shown(pWindow, szFlag));
    }
}

// Passing a scene changes the stored data, but the open map keeps its old pictures: scene 12 stays
// gray and box 11 locked even after further frames. Event 3 makes the chapters read their state
// again, which lights up the next scene and opens the box in one go.
TEST_F(MapWindowTest, EventThreeRedrawsEveryChapter)
{
    giveAllSceneData();
    d.player("\"GeneralTNWorldMapID\":1");
    CGuiInstance* pWindow = open(1, 1);
    d.step(2);
    EXPECT_EQ("InsSceneBuild_BRT.png", buildImage(pWindow, 1, 11));
    EXPECT_EQ("InsSceneBuild_GRAY.png", buildImage(pWindow, 1, 12));
    InstanceEnv::passScene(11, 3);
    d.step(2);
    EXPECT_EQ("InsSceneBuild_GRAY.png", buildImage(pWindow, 1, 12));
    EXPECT_EQ("InsRewardBoxLock.png", boxImage(pWindow, 1, 11));
    d.manager()->postEvent(E_UIWND_Instance, 3, nullptr);
    d.step(1);
    EXPECT_EQ("InsSceneBuild_BRT.png", buildImage(pWindow, 1, 12));
    EXPECT_EQ("InsRewardBoxOpen.png", boxImage(pWindow, 1, 11));
}

// With the table loaded here, opening the stage window removes the map's window object, and
// closing the stage builds a new one. The old pointer must not be used after that, so the values
// to compare are copied out beforehand.
TEST_F(MapWindowTest, AnUnloadingWindowRebuildsTheMapOnTheSameChapterAtTheSameX)
{
    giveAllSceneData();
    d.env().loadUiTable(wndtest::uiRows({{26, true, true}}));
    d.player("\"GeneralTNWorldMapID\":5,\"Level\":30");
    InstanceEnv::passScene(43, 3);
    CGuiInstance* pWindow = open(1, 5);
    // Scrolls away from the opening chapter first. Without this, a map simply reopened on chapter
    // 5 at x 0 could pass for a restored one.
    pWindow->UpdateArrInsMapByMovedX(-700);
    const int nSlot = pWindow->GetInsMapBeginIndexInView();
    ASSERT_NE(-1, nSlot);
    const int nShown = pWindow->getInsMap(nSlot)->getTNWorldMapID();
    const float fX = pWindow->getInsMap(nSlot)->getPositionX();
    EXPECT_EQ(6, nShown);
    // A pending level-up shows on opening only, not on restoring.
    CInstanceSyncData::shared()->setLevelUpgradeFlag(1);

    // The level-up flag was set after the map had opened, so that opening did not use it up. It
    // has to be still 1 at the end, with no level-up window opened.
    d.push(E_UIWND_InstanceStage, {1, 6, 61});
    d.step(2);
    EXPECT_EQ(nullptr, d.held(E_UIWND_Instance));
    d.manager()->popUIWnd(E_UIWND_InstanceStage);
    d.step(2);
    auto* pRebuilt = dynamic_cast<CGuiInstance*>(d.held(E_UIWND_Instance));
    ASSERT_NE(nullptr, pRebuilt);
    const int nRebuiltSlot = pRebuilt->GetInsMapBeginIndexInView();
    ASSERT_NE(-1, nRebuiltSlot);
    // The chapter and its x are compared, not the slot, because the rebuilt ring may hold the same
    // chapter in a different slot.
    EXPECT_EQ(nShown, pRebuilt->getInsMap(nRebuiltSlot)->getTNWorldMapID());
    EXPECT_FLOAT_EQ(fX, pRebuilt->getInsMap(nRebuiltSlot)->getPositionX());
    expectEdgeToEdge(pRebuilt);
    EXPECT_EQ("42/72", d.text(pRebuilt, "Text_PhysicalPowerValue"));
    EXPECT_TRUE(d.openedWith(E_UIWND_UserLevelUp).empty());
    EXPECT_EQ(1, CInstanceSyncData::shared()->getLevelUpgradeFlag());
}

// Flag 1 opens the level-up window once and is then set to -1, which keeps it from showing again.
// The values 0 and -1 open nothing and stay as they are. The single parameter 9 is one the map
// refuses, so the level-up has to come before that check.
TEST_F(MapWindowTest, APendingLevelUpOpensItsWindowBeforeTheParametersAreRead)
{
    giveAllSceneData();
    for (int nFlag : {1, 0, -1}) {
        SCOPED_TRACE(nFlag);
        ns_StandIn::resetStandInRecords();
        // Clears the recorded openings through the returned reference, so that each round counts
        // its own; otherwise the opening for flag 1 would still be counted for 0 and -1.
        d.openedWith(E_UIWND_UserLevelUp).clear();
        CInstanceSyncData::shared()->setLevelUpgradeFlag(nFlag);
        // Even a window refusing its parameters shows the level-up first.
        d.push(E_UIWND_Instance, {9});
        d.step(1);
        EXPECT_EQ(nFlag == 1 ? 1u : 0u, d.openedWith(E_UIWND_UserLevelUp).size());
        EXPECT_EQ(nFlag == 0 ? 0 : -1, CInstanceSyncData::shared()->getLevelUpgradeFlag());
        d.manager()->clearAllUIWnd();
        d.step(2);
    }
}
