// The egg result, sweep result and sync result windows drawn with real pixels, with sample data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "UIWindow/Battle/GuiEggResult.h"
#include "UIWindow/Battle/GuiStageMopupResult.h"
#include "modules/json/KVJsonEngine.h"
#include "result_window_test.h"

using namespace resultwindow;

namespace {

// Feeds the three result windows their sample data in turn, then saves and checks a picture of
// each. The windows take data by different routes: the egg window needs its level definition
// parsed and an activity entered first, the sweep window gets its awards as arguments, and the
// sync window reads a summary already held by the shared pool. The open windows are cleared
// between cases, so each picture shows one result.
const char* kEggLevel = R"({"attackGlodenCoin":[{"ActGlodenCoinDefinition":[
 {"ActDiffDefinitionID":11,"WhichWeek":1,"LimitType":1,"LimitAmount":12,"BombFlag":1,"FireBeadProb":1,
  "WoodBeadProb":1,"WaterBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,
  "GoalType":3,"BeadType":2,"GoalAmount":4,"GoalAward":70,"Description":"x"}]}]})";

class ResultScreens : public ResultWindowTest
{
protected:
    ResultScreens() : ResultWindowTest(cocos2d::testkit::Harness::kPixels)
    {
        awardDefinitions();
        d().definitions("GUTips", R"([{"GUTipsID":1,"UserLevel":1,"Message":"Bombs of the goal colour count double."}])");
        // Scene 901 lets a sync row name its stage, as in "Common-StageNo(1-1) Forest"; a row
        // whose scene is unknown reads only "- ".
        d().definitions("TNInstanceScene",
                        R"([{"TNWorldMapID":1,"TNInstanceSceneID":901,"InstanceType":1,"InstanceName":"Forest","IconName":"1-1"}])");
    }
    // The pool is shared, so the summary loaded by the sync case would otherwise outlive this
    // test.
    ~ResultScreens() override { pool()->clear_all_maps(); }
    // Written to TARNELS_SCREENSHOT_DIR when set (to look at), else beside the user's files;
    // lit and not of one colour.
    void checkPicture(const char* szFile)
    {
        // A second in: the hint has floated in.
        d().step(60);
        // A failed ASSERT here leaves only this helper, so the loop still goes on to the next
        // window.
        ASSERT_TRUE(d().keepScreenshot(szFile)) << szFile;
        EXPECT_TRUE(d().looksDrawn()) << szFile;
    }
};

}  // namespace

TEST_F(ResultScreens, DrawSomethingReadable)
{
    const struct
    {
        E_UIWindowId eId;
        const char* szFile;
    } cases[] = {{E_UIWND_EggResult, "egg_result.png"},
                 {E_UIWND_StageMopupResult, "sweep_result.png"},
                 {E_UIWND_SyncResult, "sync_result.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szFile);
        d().manager()->clearAllUIWnd();
        d().step(1);
        if (c.eId == E_UIWND_EggResult) {
            KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kEggLevel);
            ASSERT_TRUE(pEngine && CInstanceData::shared()->parseActInsToMap(pEngine, pEngine->getRootJson()));
            enterActivity();
            d().push(E_UIWND_EggResult);
            auto* pWindow = d().fetch<CGuiEggResult>(E_UIWND_EggResult);
            ASSERT_TRUE(pWindow);
            // 11 is the ActDiffDefinitionID in kEggLevel, and 70 equals its GoalAward.
            pWindow->setParamNeeded(11, 1, 5, 1260, 70);
        } else if (c.eId == E_UIWND_StageMopupResult) {
            d().push(E_UIWND_StageMopupResult);
            auto* pWindow = d().fetch<CGuiStageMopupResult>(E_UIWND_StageMopupResult);
            ASSERT_TRUE(pWindow);
            // Five awards of different goods types, one for each of the window's five cards.
            std::vector<SC_InstanceSync_AwardData> awards = {award(2, 1, 1), award(12, 12, 2), award(3, 3, 5),
                                                             award(4, 16, 1), award(18, 18, 1)};
            // Stage 1 is a known stage, so this call also writes a sweep record and starts its
            // sync.
            pWindow->setParamNeeded_Instance(300, 44, 3, 1, 1, kScene, 1, awards);
        } else {
            std::ifstream in(std::string(TARNELS_SERVER_DATA_DIR) +
                             "variants/sync-view-goods/syncUserInstancePassedAwardData.json");
            std::ostringstream text;
            text << in.rdbuf();
            pool()->clear_all_maps();
            KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(text.str().c_str());
            ASSERT_TRUE(pEngine);
            // Must come before the push: opened with kind 1 and no summary held, the window would
            // list no rows.
            ASSERT_TRUE(pool()->parseJson_ViewGoods_Instance(
                pEngine, KelvoHelper::KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "info")));
            ASSERT_TRUE(d().push(E_UIWND_SyncResult, {1}));
        }
        checkPicture(c.szFile);
        // Lets pending requests, such as the sweep's sync, finish before the next case clears the
        // windows.
        ASSERT_TRUE(d().pump());
    }
}
