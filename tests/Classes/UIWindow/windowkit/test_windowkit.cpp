// The kit's own behaviour: what later window tests rely on when they read spies, captures and
// the request log.

#include <gtest/gtest.h>

#include <cstdio>

#include "Liveness/Liveness.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "WindowDriver.h"
#include "base/CCObject.h"

using windowkit::WindowDriver;

namespace {

// A reply owner as a window is: enrolled, so a reply reaching it after it went would be a fault.
class Receiver : public cocos2d::CCObject
{
public:
    // The token is a member, so it outlasts the enrolment: the destructor withdraws before members
    // are destroyed.
    Receiver() { ns_Liveness::enrol(this, m_token); }
    ~Receiver() override { ns_Liveness::withdraw(this); }
    // Copies the reply text, so a test can read it after the sender's buffer has gone. The data
    // must be zero-terminated and not null.
    void onReply(void* pData) { replies.push_back(static_cast<const char*>(pData)); }
    std::vector<std::string> replies;

private:
    CLiveToken m_token;
};

}  // namespace

TEST(WindowKit, SpyRecordsParameterListsAndEventsItReceives)
{
    wndtest::ForcedStandIns standIns({E_UIWND_TeamInstanceBuyTeam, E_UIWND_ReliefTroopsHeroDeleteSure});
    WindowDriver d;
    CUIWindow* pSpy = d.push(E_UIWND_TeamInstanceBuyTeam, {1, 7});
    ASSERT_NE(nullptr, pSpy);
    d.fetch(E_UIWND_ReliefTroopsHeroDeleteSure);  // held, not open: events still reach it
    d.manager()->postEvent(E_UIWND_TeamInstanceBuyTeam, 2);
    cc_params withText = wndtest::params("x");
    d.manager()->postEvent(E_UIWND_ReliefTroopsHeroDeleteSure, 5, &withText);
    d.step(1);

    SC_StandInRecord& map = WindowDriver::spy(E_UIWND_TeamInstanceBuyTeam);
    ASSERT_EQ(1u, map.vecInitParams.size());
    EXPECT_EQ(2u, map.vecInitParams[0].size());
    // Parameters count from 1, so get_param(2) on {1, 7} gives 7.
    EXPECT_EQ(7, map.vecInitParams[0].get_param(2)->getInt());
    EXPECT_EQ(std::vector<int>{2}, WindowDriver::spyEvents(E_UIWND_TeamInstanceBuyTeam));
    EXPECT_EQ(std::vector<int>{5}, WindowDriver::spyEvents(E_UIWND_ReliefTroopsHeroDeleteSure));
    EXPECT_STREQ("x", WindowDriver::spy(E_UIWND_ReliefTroopsHeroDeleteSure).vecEvents[0].params.get_param(1)->getString());
    // Only the pushed window counts as opened. The fetched one has received event 5 but must not
    // appear here.
    EXPECT_EQ(std::vector<int>{E_UIWND_TeamInstanceBuyTeam}, WindowDriver::spiesOpened());
    EXPECT_EQ(std::vector<int>{5}, d.eventsTo(E_UIWND_ReliefTroopsHeroDeleteSure));
}

TEST(WindowKit, CapturesPromptsPulsesAndStandInTexts)
{
    WindowDriver d;
    EXPECT_EQ("LevelLimitShop(15)", CTablePool::shared()->getStrByKeywordEx("LevelLimitShop", 15));
    CGuiAction::showPrompt("first", 0, 0, 24, 1);
    CUIWindow* pSpy = d.push(E_UIWND_Instance);
    KelvoUI::CUINode* pAnchor = pSpy->getUINodeByName("Custom_Root");
    CGuiAction::showPrompt("second", pAnchor, 24, 1);
    std::vector<windowkit::Prompt> prompts = d.prompts();
    ASSERT_EQ(2u, prompts.size());
    EXPECT_EQ("first", prompts[0].text);
    EXPECT_FALSE(prompts[0].bNodeForm);
    EXPECT_EQ("second", prompts[1].text);
    EXPECT_TRUE(prompts[1].bNodeForm);
    // Prompts go after their hold and fade.
    d.step(120);
    EXPECT_TRUE(d.prompts().empty());

    CGuiAction::runScaleAction(pAnchor);
    // The pulse is started first, then traced. pulseSteps reduces the trace to four scales: up to
    // 1.6, back to 1.0, down to 0.8 and back to 1.0.
    std::vector<float> trace = d.scaleTrace(pSpy, "Custom_Root", 25);
    EXPECT_EQ(std::vector<float>({1.6f, 1.0f, 0.8f, 1.0f}), windowkit::pulseSteps(trace));
}

TEST(WindowKit, PumpDeliversEveryReplyAndTheLogKeepsTheParameterText)
{
    WindowDriver d;
    d.player();
    // The new object starts with one reference, which the test holds until the release at the end,
    // so the receiver is still there when pump delivers the reply.
    Receiver* pReceiver = new Receiver();
    const std::string body = CGuiLotteryEntryData::shared()->getPostData();
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, body, httpengine_selector(Receiver::onReply), pReceiver, "",
                                       true));
    // Before the pump the request is only in flight: it is counted and the networking window is
    // up. Both must be undone once the reply is delivered.
    EXPECT_EQ(1, CHttpEngine::getRequestsInFlight());
    EXPECT_TRUE(d.isOpen(E_UIWND_Networking));
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(0, CHttpEngine::getRequestsInFlight());
    EXPECT_FALSE(d.isOpen(E_UIWND_Networking));
    ASSERT_EQ(1u, pReceiver->replies.size());
    // Parsing gets a writable copy, so nothing it does to the buffer can change the recorded
    // reply.
    std::string reply = pReceiver->replies[0];
    EXPECT_EQ(1, CGuiLotteryEntryData::shared()->parseJsonData(&reply[0]));
    std::vector<gameserver::LogEntry> log = d.requests();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("getUserLotteryInfo", log[0].method);
    EXPECT_EQ("{\"TNUserID\":\"10001\"}", log[0].paramText);
    pReceiver->release();
}

// Pixel mode: the stage window drawn by the software renderer, written as a PNG and read back.
// The picture must show something (mostly not black) in more than a handful of colours.
TEST(WindowKit, PixelModeScreenshotOfTheStageWindow)
{
    WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player("\"PhysicalPower\":40");
    d.sceneFile(R"({"attackBoss":[{"TNInstance":{"TNInstanceID":"901-1","TNInstanceSceneID":901,"InstanceNum":1,
      "Difficulty":1,"Type":1,"InitialStamina":1,"StaminaNeeded":6,"ExpEarn":44,"DailyNum":2,"PassFlag":1,"BestTeamID":0,
      "NPCIcon":"npc_1.png","Description":"Boss stage"},"TNInstanceAward":[],"TNAttackBoss":{"FireBeadProb":20,
      "WoodBeadProb":20,"WaterBeadProb":20,"LightBeadProb":15,"DarkBeadProb":15,"HeartBeadProb":10,
      "TeamSkillDefinitionID":1,"SkillLevel":2,"HP":1.5,"Attack":1.25,"Defense":1.0,"Restore":0.5,"Skill":1.0,
      "Description":"Keeper"},"TNBossTeamMember":[]}]})");
    ASSERT_NE(nullptr, d.push(E_UIWND_InstanceStage, {1, 1, 901}));
    d.step(2);

    const std::string path = d.userFolder() + "/stage.png";
    ASSERT_TRUE(d.screenshot(path));
    std::FILE* pFile = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, pFile);
    // Zeroed, so a short read fails the checks below instead of reading unset bytes. Unsigned,
    // because 0x89 would be negative in a signed char and never equal 137.
    unsigned char signature[8] = {0};
    EXPECT_EQ(8u, std::fread(signature, 1, 8, pFile));
    std::fclose(pFile);
    EXPECT_EQ(0x89, signature[0]);
    EXPECT_EQ('P', signature[1]);

    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(d.harness().readFrame(rgba, w, h));
    EXPECT_EQ(1136, w);
    EXPECT_EQ(640, h);
    EXPECT_TRUE(d.looksDrawn());
}

// The picture check refuses a frame with nothing on it, and a driver that draws no pixels.
TEST(WindowKit, AnEmptyFrameDoesNotLookDrawn)
{
    WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.step(1);
    const WindowDriver::FrameLook look = d.lookAtFrame();
    // nPixels counts the whole frame, lit or not: 1136 x 640 is 727040 even when nothing is drawn.
    // The refusal must therefore come from what the pixels hold.
    EXPECT_EQ(1136u * 640u, look.nPixels);
    EXPECT_FALSE(d.looksDrawn());
    // Without pixel mode there is no frame to read, so the count is 0 and the check must answer
    // false for that too.
    WindowDriver recorded;
    recorded.step(1);
    EXPECT_EQ(0u, recorded.lookAtFrame().nPixels);
    EXPECT_FALSE(recorded.looksDrawn());
}
