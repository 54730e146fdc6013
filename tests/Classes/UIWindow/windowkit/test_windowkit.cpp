// The kit's own behaviour: what later window tests rely on when they read spies, captures and
// the request log.

#include <gtest/gtest.h>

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
    Receiver() { ns_Liveness::enrol(this, m_token); }
    ~Receiver() override { ns_Liveness::withdraw(this); }
    void onReply(void* pData) { replies.push_back(static_cast<const char*>(pData)); }
    std::vector<std::string> replies;

private:
    CLiveToken m_token;
};

}  // namespace

TEST(WindowKit, SpyRecordsParameterListsAndEventsItReceives)
{
    WindowDriver d;
    CUIWindow* pSpy = d.push(E_UIWND_Instance_ActIns, {1, 7});
    ASSERT_NE(nullptr, pSpy);
    d.fetch(E_UIWND_Storage);  // held, not open: events still reach it
    d.manager()->postEvent(E_UIWND_Instance_ActIns, 2);
    cc_params withText = wndtest::params("x");
    d.manager()->postEvent(E_UIWND_Storage, 5, &withText);
    d.step(1);

    SC_StandInRecord& map = WindowDriver::spy(E_UIWND_Instance_ActIns);
    ASSERT_EQ(1u, map.vecInitParams.size());
    EXPECT_EQ(2u, map.vecInitParams[0].size());
    EXPECT_EQ(7, map.vecInitParams[0].get_param(2)->getInt());
    EXPECT_EQ(std::vector<int>{2}, WindowDriver::spyEvents(E_UIWND_Instance_ActIns));
    EXPECT_EQ(std::vector<int>{5}, WindowDriver::spyEvents(E_UIWND_Storage));
    EXPECT_STREQ("x", WindowDriver::spy(E_UIWND_Storage).vecEvents[0].params.get_param(1)->getString());
    EXPECT_EQ(std::vector<int>{E_UIWND_Instance_ActIns}, WindowDriver::spiesOpened());
    EXPECT_EQ(std::vector<int>{5}, d.eventsTo(E_UIWND_Storage));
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
    std::vector<float> trace = d.scaleTrace(pSpy, "Custom_Root", 25);
    EXPECT_EQ(std::vector<float>({1.6f, 1.0f, 0.8f, 1.0f}), windowkit::pulseSteps(trace));
}

TEST(WindowKit, PumpDeliversEveryReplyAndTheLogKeepsTheParameterText)
{
    WindowDriver d;
    d.player();
    Receiver* pReceiver = new Receiver();
    const std::string body = CGuiLotteryEntryData::shared()->getPostData();
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, body, httpengine_selector(Receiver::onReply), pReceiver, "",
                                       true));
    EXPECT_EQ(1, CHttpEngine::getRequestsInFlight());
    EXPECT_TRUE(d.isOpen(E_UIWND_Networking));
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(0, CHttpEngine::getRequestsInFlight());
    EXPECT_FALSE(d.isOpen(E_UIWND_Networking));
    ASSERT_EQ(1u, pReceiver->replies.size());
    std::string reply = pReceiver->replies[0];
    EXPECT_EQ(1, CGuiLotteryEntryData::shared()->parseJsonData(&reply[0]));
    std::vector<gameserver::LogEntry> log = d.requests();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("getUserLotteryInfo", log[0].method);
    EXPECT_EQ("{\"TNUserID\":\"10001\"}", log[0].paramText);
    pReceiver->release();
}
