// A new player's game played by touches from the login on, checked against the stand-in
// server's player after each step.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "Game/FightAutoPlay.h"
#include "GameServerEnvironment.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "tour_driver.h"

USING_NS_CC;
using tour::Tour;

namespace {

// The whole numbers of a text, in order ("12/72" gives 12 and 72).
std::vector<long long> numbersIn(const std::string& strText)
{
    std::vector<long long> out;
    const std::regex number("[0-9]+");
    for (auto it = std::sregex_iterator(strText.begin(), strText.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoll(it->str()));
    return out;
}

// The gold a won fight's record reported to the server, summed over what this test synced.
long long syncedGold()
{
    long long nGold = 0;
    const std::regex gold("\"ObtainGolden\":([0-9]+)");
    for (const gameserver::LogEntry& entry : gameserver::GameServer::shared().log()) {
        if (entry.method != "syncUserInstancePassedAwardData") continue;
        for (auto it = std::sregex_iterator(entry.paramText.begin(), entry.paramText.end(), gold);
             it != std::sregex_iterator(); ++it)
            nGold += std::stoll((*it)[1].str());
    }
    return nGold;
}

// The hub's gold and stamina figures equal the server's player.
void expectHubShowsServer(Tour& t, const char* szStep)
{
    SCOPED_TRACE(szStep);
    ASSERT_TRUE(t.readServer());
    EXPECT_EQ(std::to_string(t.serverInfo("GameCurrency")), t.text(E_UIWND_MainScene_V2, "Text_GameCurrencyValue"));
    const std::vector<long long> stamina = numbersIn(t.text(E_UIWND_MainScene_V2, "Text_PhysicalPowerValue"));
    ASSERT_EQ(2u, stamina.size());
    EXPECT_EQ(t.serverInfo("PhysicalPower"), stamina[0]);
    EXPECT_EQ(t.serverInfo("TotalPhysicalPower"), stamina[1]);
}

// Plays the fight under way with the autoplay's drags until its result window (or the end);
// the autoplay leaves the result by its forward button as a player does.
class Autoplay
{
public:
    Autoplay() : m_pPlay(new CFightAutoPlay())
    {
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(m_pPlay, -2048, false);
    }
    ~Autoplay()
    {
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(m_pPlay);
        m_pPlay->release();
    }
    int drags() const { return m_pPlay->getDragCount(); }

private:
    CFightAutoPlay* m_pPlay;
};

}  // namespace

// From the login of a device the server has not seen: the guide over the hub and the world map,
// the first scene's stage, the team, a fight won with the autoplay's drags, its result and the
// hub again, whose gold and stamina are the server's after the win.
TEST(TourFirstFight, FromTheLoginThroughTheGuideToAWonStageAndBackToTheHub)
{
    Tour t("TOUR-NEW-FIGHT");
    ASSERT_TRUE(t.waitFor(E_UIWND_MainScene_V2, 900));
    t.settle(30);
    t.shot("hub");
    expectHubShowsServer(t, "the first hub");
    ASSERT_TRUE(CGuideHelper::shared()->isGuideRunning()) << t.describe();

    // The guide: a welcome that any tap closes, then the adventure island it points at.
    t.tapScreen();
    t.shot("guide");
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Ad_Click", 60));
    ASSERT_TRUE(t.waitFor(E_UIWND_Instance));
    t.settle(30);
    t.shot("world-map");
    // The guide's last word on the world map, then it is done.
    for (int i = 0; i < 3 && CGuideHelper::shared()->isGuideRunning(); ++i) t.tapScreen();
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning()) << t.describe();

    // The first scene's building on the map.
    auto* pMap = dynamic_cast<CGuiInstance*>(t.window(E_UIWND_Instance));
    ASSERT_NE(pMap, nullptr);
    ASSERT_TRUE(t.pressNode(pMap->GetUIBuild(101)));
    ASSERT_TRUE(t.waitFor(E_UIWND_InstanceStage));
    t.settle(30);
    t.shot("stage");
    ASSERT_TRUE(t.readServer());
    const long long nStaminaBefore = t.serverInfo("PhysicalPower");
    const long long nGoldBefore = t.serverInfo("GameCurrency");
    // "stamina now, the stage's cost, what is left"
    const std::vector<long long> cost = numbersIn(t.text(E_UIWND_InstanceStage, "Text_PhysicalPower"));
    ASSERT_EQ(3u, cost.size()) << t.text(E_UIWND_InstanceStage, "Text_PhysicalPower");
    EXPECT_EQ(nStaminaBefore, cost[0]);
    ASSERT_GT(cost[1], 0);

    ASSERT_TRUE(t.press(E_UIWND_InstanceStage, "Button_Attack"));
    ASSERT_TRUE(t.waitFor(E_UIWND_InstanceTeam));
    t.settle(30);
    t.shot("team");
    ASSERT_TRUE(t.press(E_UIWND_InstanceTeam, "UIButton_Fight"));
    ASSERT_GE(t.env().stepUntilState(eGameState_Fight, 600), 0) << t.describe();
    t.settle(60);
    t.shot("fight");

    {
        Autoplay play;
        ASSERT_TRUE(t.waitFor(E_UIWND_SettleAccounts, 20000));
        EXPECT_GT(play.drags(), 0);
    }
    t.settle(20);
    t.shot("result");
    ASSERT_TRUE(t.press(E_UIWND_SettleAccounts, "Button_Forward", 120));
    printf("after the result: %s\n", t.describe().c_str());
    // Back on the world map, whose return leads to the hub.
    ASSERT_TRUE(t.waitForTop(E_UIWND_Instance, 600));
    ASSERT_TRUE(t.press(E_UIWND_Instance, "Button_Return", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_MainScene_V2, 600));
    t.settle(60);
    t.shot("hub-after-the-win");
    ASSERT_TRUE(t.readServer());
    const long long nAward = syncedGold();
    EXPECT_GT(nAward, 0);
    EXPECT_EQ(nGoldBefore + nAward, t.serverInfo("GameCurrency"));
    EXPECT_EQ(nStaminaBefore - cost[1], t.serverInfo("PhysicalPower"));
    expectHubShowsServer(t, "the hub after the win");
}
