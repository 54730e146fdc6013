// The town hub: player information, label pulses, events, and the four buttons that fetch their
// window's data over loopback before opening it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Config/DeviceConfig.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "WindowDriver.h"
#include "modules/UIWidget/UINode.h"
#include "platform/CCFileUtils.h"
#include "spine/SkeletonAnimation.h"
#include "testkit/CCTestHarness.h"
#include "director/CCDirector.h"
#include "label_nodes/CCLabelTTF.h"
#include "modules/UIWidget/UIInterface.h"

using gameserver::GameServer;
using windowkit::WindowDriver;

namespace {

// "Opens nothing" in the tables below.
const E_UIWindowId kNoWindow = static_cast<E_UIWindowId>(kUIWindowIdCount);
// The distinct scales of one pulse in order: up to 1.6, back to 1, down to 0.8 and back to 1.
const std::vector<float> kPulse = {1.6f, 1.0f, 0.8f, 1.0f};
// What the same reading gives for a label that did not move; four equal values, so it can be
// compared with a trace in the same way.
const std::vector<float> kStill = {1.0f, 1.0f, 1.0f, 1.0f};

// The world map's events without the pickup flags (4 and 5) the hub posts every frame.
std::vector<int> redrawEvents(const std::vector<int>& events)
{
    // The pickup flags come once per frame, so their number depends on how long a test stepped.
    // Without them {4, 5, 1, 4, 5} becomes {1}, which a test can compare exactly.
    std::vector<int> out;
    for (int n : events) {
        if (n != 4 && n != 5) out.push_back(n);
    }
    return out;
}

// As the tests below expect it, the state is 0 while the request is in flight, 1 when it succeeded
// and 2 when it failed. The store's state uses the same numbers.
int lotteryState()
{
    return CGuiLotteryEntryData::shared()->m_nRequestStatus;
}
int storeState()
{
    return CGUIStoreData::shared()->m_nRequestStatus;
}
// A parked failure waits behind the message box; the player confirms it.
void confirmParkedReply(WindowDriver& d)
{
    // The helper returns void so that ASSERT_TRUE may be used; a failure there leaves this helper
    // but not the calling test.
    int nKind = 0;
    ASSERT_TRUE(d.messageBox(&nKind, nullptr));
    EXPECT_EQ(3, nKind);
    d.fire(d.held(E_UIWND_DialogConfirm), "Button_Confirm");
    // Gives the parked failure its frames to reach the hub, so the caller can check the outcome at
    // once.
    d.step(2);
}

class HubTest : public ::testing::Test
{
protected:
    // Unlike the fixture of the badge tests, this one does not step after the push. A test that
    // needs per-frame results has to step by itself.
    CGuiMainScene_V2* openHub()
    {
        CGuiMainScene_V2* pHub = d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
        EXPECT_NE(nullptr, pHub);
        return pHub;
    }

    WindowDriver d;
};

}  // namespace

// Each row opens a new hub on its own player and reads the labels and the VIP digits.
TEST_F(HubTest, PlayerInformation)
{
    struct Case
    {
        const char* player;
        const char* stamina;
        const char* gold;
        const char* diamonds;
        const char* level;
        bool vipShown;
        const char* digit1;
        const char* digit2;  // null: the second digit is hidden
    };
    // Fields a row leaves out come from the driver's default player: stamina 42/72, gold 15400, 85
    // diamonds and level 12. The VIP level is split into digit pictures: 12 gives 1 and 2, 7 gives
    // one digit and hides the second, and 10 shows its zero. Level 0 hides the whole plate.
    const Case cases[] = {
        {"\"Level\":14,\"VIPLevel\":12,\"PhysicalPower\":40,\"TotalPhysicalPower\":60,\"GameCurrency\":1234,"
         "\"AntsCurrency\":56",
         "40/60", "1234", "56", "14", true, "mainscene_v2_vip1.png", "mainscene_v2_vip2.png"},
        {"\"VIPLevel\":7", "42/72", "15400", "85", "12", true, "mainscene_v2_vip7.png", nullptr},
        {"\"VIPLevel\":10", "42/72", "15400", "85", "12", true, "mainscene_v2_vip1.png", "mainscene_v2_vip0.png"},
        {"\"VIPLevel\":0", "42/72", "15400", "85", "12", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        d.player(c.player);
        CGuiMainScene_V2* pHub = openHub();
        ASSERT_NE(nullptr, pHub);
        EXPECT_EQ(c.stamina, d.text(pHub, "Text_PhysicalPowerValue"));
        EXPECT_EQ(c.gold, d.text(pHub, "Text_GameCurrencyValue"));
        EXPECT_EQ(c.diamonds, d.text(pHub, "Text_AntsCurrencyValue"));
        EXPECT_EQ(c.level, d.text(pHub, "Text_UserLevel"));
        EXPECT_EQ("Aldric", d.text(pHub, "Text_UserName"));
        EXPECT_EQ("playerhead_1.png", d.image(pHub, "Textrue_UserHead"));
        EXPECT_EQ(c.vipShown, d.shown(pHub, "Textrue_VIP_Bg"));
        // A null first digit means the plate is hidden, and the digit pictures are not looked at
        // then.
        if (c.digit1) {
            EXPECT_TRUE(d.shown(pHub, "Textrue_Num1"));
            EXPECT_EQ(c.digit1, d.image(pHub, "Textrue_Num1"));
            EXPECT_EQ(c.digit2 != nullptr, d.shown(pHub, "Textrue_Num2"));
            if (c.digit2) {
                EXPECT_EQ(c.digit2, d.image(pHub, "Textrue_Num2"));
            }
        }
        // The hub has to go before the next row sets another player, since the labels are read
        // from a newly opened one.
        d.manager()->popUIWnd(E_UIWND_MainScene_V2);
        d.step(1);
    }
}

// The shop opens at level 15. The picture is chosen when the layout is built, so reaching the
// level under an open hub changes the level label and not the button.
TEST_F(HubTest, StoreButtonLooksDisabledBelowTheShopLevelForTheLifeOfTheLayout)
{
    d.player("\"Level\":14");
    CGuiMainScene_V2* pHub = openHub();
    EXPECT_EQ("mainscene_v2_store_disable.png", d.image(pHub, "Button_Store"));
    // The pressed picture is the disabled one as well, so the button does not light up under the
    // finger.
    EXPECT_EQ("mainscene_v2_store_disable.png", d.selectImage(pHub, "Button_Store"));
    ASSERT_TRUE(CUserInfo::shared()->setLevel(15));
    // Event 5 makes the hub redraw the level from the record; setting the record alone does not
    // show yet.
    d.manager()->postEvent(E_UIWND_MainScene_V2, 5);
    d.step(1);
    EXPECT_EQ("15", d.text(pHub, "Text_UserLevel"));
    EXPECT_EQ("mainscene_v2_store_disable.png", d.image(pHub, "Button_Store"));

    d.manager()->popUIWnd(E_UIWND_MainScene_V2);
    d.step(1);
    // A new layout at level 15 picks the normal picture.
    pHub = openHub();
    EXPECT_EQ("mainscene_v2_store.png", d.image(pHub, "Button_Store"));
}

// Gold and diamonds pulse when the new value differs from the shown one. Stamina pulses on each
// call, even with the same number.
TEST_F(HubTest, SettersPulseOnlyOnAChangeAndTheStaminaAlways)
{
    d.player("\"GameCurrency\":1234,\"AntsCurrency\":56,\"PhysicalPower\":40,\"TotalPhysicalPower\":60");
    CGuiMainScene_V2* pHub = openHub();
    // 1234 is what the label already shows, so 25 frames of its scale must stay at 1.
    pHub->setGameCurrency(1234);
    EXPECT_EQ(kStill, windowkit::pulseSteps(d.scaleTrace(pHub, "Text_GameCurrencyValue", 25)));
    pHub->setGameCurrency(1300);
    EXPECT_EQ("1300", d.text(pHub, "Text_GameCurrencyValue"));
    EXPECT_EQ(kPulse, windowkit::pulseSteps(d.scaleTrace(pHub, "Text_GameCurrencyValue", 25)));
    pHub->setAntsCurrency(57);
    EXPECT_EQ(kPulse, windowkit::pulseSteps(d.scaleTrace(pHub, "Text_AntsCurrencyValue", 25)));
    // The value is unchanged at 40 and the label pulses all the same. Only the current stamina is
    // passed; the total of 60 stays as it was.
    pHub->setPhysicalPower(40);
    EXPECT_EQ("40/60", d.text(pHub, "Text_PhysicalPowerValue"));
    EXPECT_EQ(kPulse, windowkit::pulseSteps(d.scaleTrace(pHub, "Text_PhysicalPowerValue", 25)));
    pHub->setPlayerPhoto("playerhead_2.png");
    EXPECT_EQ("playerhead_2.png", d.image(pHub, "Textrue_UserHead"));
}

// There are two ways to change a label: a setter pulses, as tested above, while an event reads the
// record again and redraws without a pulse. The event is also passed on to the world map under
// another number.
TEST_F(HubTest, EventsRedrawFromTheRecordWithoutPulseAndReachTheWorldMap)
{
    d.player("\"GameCurrency\":1234,\"AntsCurrency\":56,\"PhysicalPower\":40,\"TotalPhysicalPower\":60");
    CGuiMainScene_V2* pHub = openHub();
    ASSERT_NE(nullptr, d.fetch(E_UIWND_Instance));  // the world map, held so events reach it
    // These calls change the record and not the hub. Each label keeps its old text until its event
    // arrives.
    ASSERT_TRUE(CUserInfo::shared()->setGameCurrency(2000));
    ASSERT_TRUE(CUserInfo::shared()->setAntsCurrency(60));
    ASSERT_TRUE(CUserInfo::shared()->setPhysicalPower(45));

    struct Case
    {
        int event;
        const char* label;
        const char* text;
        int forwarded;
    };
    // The number passed on is one below the hub's own: 2 becomes 1, 1 becomes 0 and 3 becomes 2.
    const Case cases[] = {
        {2, "Text_GameCurrencyValue", "2000", 1},
        {1, "Text_PhysicalPowerValue", "45/60", 0},
        {3, "Text_AntsCurrencyValue", "60", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Earlier rows have left their events in the list, so just the part added by this row is
        // compared.
        const std::size_t nBefore = redrawEvents(d.eventsTo(E_UIWND_Instance)).size();
        d.manager()->postEvent(E_UIWND_MainScene_V2, c.event);
        d.step(1);
        EXPECT_EQ(c.text, d.text(pHub, c.label));
        EXPECT_EQ(kStill, windowkit::pulseSteps(d.scaleTrace(pHub, c.label, 25)));
        const std::vector<int> events = redrawEvents(d.eventsTo(E_UIWND_Instance));
        EXPECT_EQ(std::vector<int>{c.forwarded}, std::vector<int>(events.begin() + nBefore, events.end()));
    }
}

// The record vanishes under an open hub. Each event must then leave the labels as they are, keep
// the badges off and pass nothing on, instead of reading a player who is not there.
TEST_F(HubTest, WithoutAPlayerRecordEveryEventChangesNothing)
{
    d.player("\"GameCurrency\":1234,\"VIPLevel\":3");
    CGuiMainScene_V2* pHub = openHub();
    ASSERT_NE(nullptr, d.fetch(E_UIWND_Instance));
    d.noPlayer();
    // All numbers are posted before any frame runs, so they are handled one after another without
    // a player in between.
    for (int nEvent = 1; nEvent <= 9; ++nEvent) d.manager()->postEvent(E_UIWND_MainScene_V2, nEvent);
    d.step(2);
    EXPECT_EQ("1234", d.text(pHub, "Text_GameCurrencyValue"));
    EXPECT_EQ("mainscene_v2_vip3.png", d.image(pHub, "Textrue_Num1"));
    EXPECT_FALSE(d.shown(pHub, "Textrue_Everyday_Flag"));
    EXPECT_FALSE(d.shown(pHub, "Textrue_SignIn_Flag"));
    EXPECT_TRUE(redrawEvents(d.eventsTo(E_UIWND_Instance)).empty());
}

// These twelve buttons open their window at once, with one sound per tap and no request. Two of
// them, recharge and add diamonds, lead to the same window.
TEST_F(HubTest, FeatureButtonsOpenTheirWindowsWithTheButtonSound)
{
    // Registration on the clock's own date makes this day 0, so the gift button is shown and can
    // be tapped.
    d.player("\"Level\":20,\"CreateTime\":\"2026-01-01 00:00:00\"");
    CGuiMainScene_V2* pHub = openHub();
    struct Case
    {
        const char* first;
        E_UIWindowId second;
        const char* closeButton = nullptr;  // of a built window; stand-ins close on any tap
    };
    const Case cases[] = {
        {"Button_Activity", E_UIWND_FavoriteActivity}, {"Button_SignIn", E_UIWND_Register},
        {"Button_Recharge", E_UIWND_BuyDiamond},       {"Button_Gift", E_UIWND_ServerOpenGiftList},
        {"Button_Hero", E_UIWND_HeroCollege},          {"Button_Everyday", E_UIWND_EverydayActivity},
        {"Button_Package", E_UIWND_Storage},           {"Button_Achievement", E_UIWND_achievement},
        {"Button_AddPhysicalPower", E_UIWND_BuyPower}, {"Button_AddGameCurrency", E_UIWND_BuyGold},
        {"Button_AddAntsCurrency", E_UIWND_BuyDiamond}, {"Button_UserHead", E_UIWND_PlayerInfo},
    };
    // Sounds may have been played before, so counting starts from here; ++nSounds below then
    // expects exactly one more for each tap.
    int nSounds = d.effects("sfxBtnCommon01");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        d.tap(pHub, c.first);
        EXPECT_TRUE(d.isOpen(c.second));
        EXPECT_EQ(++nSounds, d.effects("sfxBtnCommon01"));
        d.manager()->popUIWnd(c.second);
        d.step(1);
    }
    // Checked once after the loop, so a request from any of the buttons would show here.
    EXPECT_TRUE(d.requests().empty());
}

namespace {

// A label below the node whose text holds the part.
bool showsText(cocos2d::CCNode* pNode, const std::string& strPart)
{
    // Searches depth first and stops at the first match. A null node counts as not found, so the
    // caller can pass an interface that may be missing.
    if (!pNode) return false;
    auto* pLabel = dynamic_cast<cocos2d::CCLabelTTF*>(pNode);
    // Just the label's own visible flag is tested, not that of its parents. A label that is hidden
    // or does not match is passed over, but its children are still searched.
    if (pLabel && pLabel->isVisible() && std::string(pLabel->getString()).find(strPart) != std::string::npos) {
        return true;
    }
    cocos2d::CCArray* pChildren = pNode->getChildren();
    // cocos2d gives a null array for a node that has had no children, so the pointer is tested
    // before each count.
    for (unsigned int i = 0; pChildren && i < pChildren->count(); ++i) {
        if (showsText(static_cast<cocos2d::CCNode*>(pChildren->objectAtIndex(i)), strPart)) return true;
    }
    return false;
}

}  // namespace

// Every hub button in turn, fetching ones included: the window it opens is a stand-in that shows
// its labelled panel, a tap anywhere closes it, and the hub answers the next button.
TEST_F(HubTest, EveryHubButtonOpensAPanelThatATapClosesAndTheHubAnswersAgain)
{
    // Level 20 is above the store's limit of 15, and today's date as the registration day keeps
    // the gift button visible.
    d.player("\"Level\":20,\"CreateTime\":\"2026-01-01 00:00:00\"");
    CGuiMainScene_V2* pHub = openHub();
    struct Case
    {
        const char* first;
        E_UIWindowId second;
        const char* closeButton;  // of a built window; stand-ins close on any tap
    };
    const Case cases[] = {
        {"Button_Mail", E_UIWND_Mail, "Button_Close"},
        {"Button_Lottery", E_UIWND_LotteryEntry, "UISpriteButton_Lottery_Close"},
        {"Button_Hero", E_UIWND_HeroCollege, "UIButton_Close"},
        {"Button_Friend", E_UIWND_Friends, "UIButton_Close"},
        {"Button_Store", E_UIWND_Store, "UIButton_Close"},
        {"Button_Activity", E_UIWND_FavoriteActivity, "UIButton_Close"},
        {"Button_SignIn", E_UIWND_Register, "Button_Close"},
        {"Button_Recharge", E_UIWND_BuyDiamond, "Button_Close"},
        {"Button_Gift", E_UIWND_ServerOpenGiftList, "UIButton_Close"},
        {"Button_Everyday", E_UIWND_EverydayActivity, "Button_Close"},
        {"Button_Package", E_UIWND_Storage, "Button_Close"},
        {"Button_Achievement", E_UIWND_achievement, "UIButton_Close"},
        {"Button_AddPhysicalPower", E_UIWND_BuyPower, "Button_Cancel"},
        {"Button_AddGameCurrency", E_UIWND_BuyGold, "Button_Close"},
        {"Button_UserHead", E_UIWND_PlayerInfo, "UIButton_Close"},
    };
    // The second round meets a hub that has already opened and closed every window once, with the
    // data of the first round possibly still stored. A leftover from the first round would show as
    // a button that no longer answers.
    for (int nRound = 0; nRound < 2; ++nRound) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.first);
            d.tap(pHub, c.first);
            // Some of these buttons fetch before they open, so the replies have to be worked off
            // before the window is looked for.
            d.pump();
            ASSERT_TRUE(d.isOpen(c.second)) << "the hub did not answer";
            CUIWindow* pOpened = d.held(c.second);
            ASSERT_NE(nullptr, pOpened);
            if (dynamic_cast<CGuiStandIn*>(pOpened)) {
                EXPECT_TRUE(showsText(pOpened->getUIInterface(), "not available yet"));
                const cocos2d::CCSize screen = cocos2d::CCDirector::sharedDirector()->getWinSize();
                // A point near the upper left corner, since the y axis runs upwards; it lies away
                // from the middle of the panel.
                d.harness().tap(screen.width * 0.1f, screen.height * 0.9f);
            } else {
                // A window that is built closes through its own close button.
                d.tap(pOpened, c.closeButton);
            }
            d.step(1);
            EXPECT_FALSE(d.isOpen(c.second));
            // Beyond the window being closed, the hub must be on top again, or the next tap would
            // go elsewhere.
            EXPECT_EQ(E_UIWND_MainScene_V2, d.manager()->getTopUIWndId());
        }
    }
}

// The touch is sent in its three parts so that the scale can be read between them; a plain tap
// would be over before the check.
TEST_F(HubTest, HeadPictureShrinksWhileTheFingerRestsOnIt)
{
    d.player();
    CGuiMainScene_V2* pHub = openHub();
    cocos2d::CCPoint at = wndtest::centreOf(pHub, "Button_UserHead");
    d.harness().touchBegan(at.x, at.y);
    EXPECT_FLOAT_EQ(0.95f, d.scale(pHub, "Textrue_UserHead"));
    // 400 units to the side is off the picture. Leaving it restores the size at once, before the
    // finger is lifted, and the release out there opens nothing.
    d.harness().touchMoved(at.x + 400, at.y);
    EXPECT_FLOAT_EQ(1.0f, d.scale(pHub, "Textrue_UserHead"));
    d.harness().touchEnded(at.x + 400, at.y);
    EXPECT_FALSE(d.isOpen(E_UIWND_PlayerInfo));
}

// The animation is a child of the lottery picture, so it moves with it. A child's position counts
// from the parent's lower left corner, which makes half the content size the centre.
TEST_F(HubTest, SummonAnimationLoopsOverTheLotteryButton)
{
    d.player();
    CGuiMainScene_V2* pHub = openHub();
    spine::SkeletonAnimation* pAni = pHub->getSummonAnimation();
    ASSERT_NE(nullptr, pAni);
    KelvoUI::CUINode* pLottery = wndtest::widget(pHub, "Textrue_Lottery");
    EXPECT_EQ(static_cast<cocos2d::CCNode*>(pLottery), pAni->getParent());
    EXPECT_FLOAT_EQ(pLottery->getContentSize().width / 2, pAni->getPositionX());
    EXPECT_FLOAT_EQ(pLottery->getContentSize().height / 2, pAni->getPositionY());
}

// One table for the four fetches: what is sent, what the request states are, what opens.
TEST(HubFetch, FetchThenOpenOverLoopback)
{
    struct Case
    {
        const char* name;
        const char* player;
        const char* button;
        const char* method;  // "<batch>" for the friends' batch; null: nothing is sent
        const char* fixture;  // a reply of the method's fixture, or null for the server's own
        E_UIWindowId opens;   // kNoWindow: nothing opens
        int lottery;          // expected request states afterwards; -1: not looked at
        int store;
    };
    // A refused mail fetch still opens its window, while lottery and store open on success alone
    // and end in state 2 otherwise. In UTC the fetched store list runs from 23:50 on 31 December
    // to 02:00 on 1 January.
    const Case cases[] = {
        {"mail", "", "Button_Mail", "getEmailInfo", nullptr, E_UIWND_Mail, -1, -1},
        {"mail refused", "", "Button_Mail", "getEmailInfo", "{\"code\":0,\"info\":{},\"errMsg\":\"busy\"}",
         E_UIWND_Mail, -1, -1},
        {"lottery", "", "Button_Lottery", "getUserLotteryInfo", nullptr, E_UIWND_LotteryEntry, 1, -1},
        {"lottery refused", "", "Button_Lottery", "getUserLotteryInfo", "{\"code\":0,\"info\":{},\"errMsg\":\"\"}",
         kNoWindow, 2, -1},
        {"store below its level", "\"Level\":14", "Button_Store", nullptr, nullptr, kNoWindow, -1, -1},
        // A list valid at the test clock, so the store opened with it asks for nothing more.
        {"store fetched", "\"Level\":15", "Button_Store", "getShopInfo",
         "{\"code\":1,\"errMsg\":\"\",\"info\":{\"VaidateStartTime\":1767225000,\"VaidateEndTime\":1767232800,"
         "\"RefreshLimit\":10,\"RefreshHour\":\"21\",\"DataList\":[{\"TNShoppingStoreID\":\"8001\",\"GoodsType\":11,"
         "\"GoodsID\":1,\"GoodsStar\":1,\"GoodsLevel\":1,\"Amount\":1,\"Price\":10,\"PriceType\":1,\"IsBuy\":0}]}}",
         E_UIWND_Store, -1, 1},
        {"store refused", "\"Level\":15", "Button_Store", "getShopInfo", "{\"code\":0,\"info\":{},\"errMsg\":\"\"}",
         kNoWindow, -1, 2},
        {"friends", "", "Button_Friend", "<batch>", nullptr, E_UIWND_Friends, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A driver for each row, so request logs, server replies and open windows do not carry
        // over.
        WindowDriver d;
        d.player(c.player);
        if (c.fixture) d.serverFixture(c.method, c.fixture);
        // Raised before the hub opens, so the check at the end can tell whether the fetch cleared
        // it.
        CTarnelsDelegate::shared()->setMailBadge(true);
        CGuiMainScene_V2* pHub = d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
        ASSERT_NE(nullptr, pHub);
        d.tap(pHub, c.button);
        // Read between the tap and the pump, the one moment at which the request is sent and not
        // yet answered.
        if (c.lottery >= 0) {
            EXPECT_EQ(0, lotteryState()) << "in flight";
        }
        if (c.store >= 0) {
            EXPECT_EQ(0, storeState()) << "in flight";
        }
        ASSERT_TRUE(d.pump());
        // A null method stands for no request at all, which is an empty list and not a list with
        // an empty name.
        EXPECT_EQ(c.method ? std::vector<std::string>{c.method} : std::vector<std::string>{}, d.methods());
        if (c.method && std::string(c.method) == "<batch>") {
            // The friends' batch is one entry in the server's log; its three calls are inside it,
            // and their order is checked too.
            const std::vector<gameserver::LogEntry> log = d.requests();
            std::vector<std::string> batch;
            for (const auto& pair : log[0].batch) batch.push_back(pair.first);
            EXPECT_EQ((std::vector<std::string>{"getIncreaseFriends", "getFriendRequestList", "getRecommendFriend"}),
                      batch);
        }
        // Looks at every window id, so a second window opened by mistake is found as well.
        // kNoWindow equals the count and lies outside the loop, so such a row expects all the
        // others to be closed.
        for (int nId = 0; nId < kUIWindowIdCount; ++nId) {
            if (nId == E_UIWND_MainScene_V2) continue;
            EXPECT_EQ(nId == c.opens, d.isOpen(static_cast<E_UIWindowId>(nId))) << "window " << nId;
        }
        if (c.lottery >= 0) {
            EXPECT_EQ(c.lottery, lotteryState());
        }
        if (c.store >= 0) {
            EXPECT_EQ(c.store, storeState());
        }
        // Whatever the outcome, no kind may stay pending, since it would belong to a request that
        // is already answered.
        EXPECT_EQ(0, pHub->getPendingRequestKind());
        if (c.opens == E_UIWND_Mail) {
            // Only a fetch that fetched clears the badge; a refused one keeps it.
            EXPECT_EQ(c.fixture != nullptr, CTarnelsDelegate::shared()->getMailBadge());
        }
    }
}

// The button looks disabled at level 14 but is still enabled: the tap has to arrive so that the
// player learns the limit.
TEST_F(HubTest, StoreBelowItsLevelShowsTheLimitAtTheCentre)
{
    d.player("\"Level\":14");
    CGuiMainScene_V2* pHub = openHub();
    d.tap(pHub, "Button_Store");
    std::vector<windowkit::Prompt> prompts = d.prompts();
    ASSERT_EQ(1u, prompts.size());
    EXPECT_EQ("LevelLimitShop(15)", prompts[0].text);
    // Without the node form the prompt carries its own position, the middle of the UI size on both
    // axes.
    EXPECT_FALSE(prompts[0].bNodeForm);
    const cocos2d::CCSize ui = CDeviceConfig::getUISize();
    EXPECT_FLOAT_EQ(ui.width / 2, prompts[0].position.x);
    EXPECT_FLOAT_EQ(ui.height / 2, prompts[0].position.y);
    EXPECT_TRUE(d.enabled(pHub, "Button_Store"));
    EXPECT_TRUE(d.requests().empty());
}

// The text comes from a string table, so it can hold a placeholder that does not suit a number.
// Formatting an integer through %s would read it as a pointer; the text is shown unformatted
// instead, and one log line names the key.
TEST_F(HubTest, ALimitTextThatIsNoFormatForTheLevelIsShownAsItStands)
{
    windowkit::setStrText("LevelLimitShop", "LevelLimitShop(%s)");
    d.player("\"Level\":14");
    CGuiMainScene_V2* pHub = openHub();
    d.tap(pHub, "Button_Store");
    ASSERT_EQ(1u, d.prompts().size());
    EXPECT_EQ("LevelLimitShop(%s)", d.prompts()[0].text);
    EXPECT_EQ(1, d.logLines("LevelLimitShop does not fit"));
}

// The list is stored before the hub opens and its period, from 60 s before the clock to an hour
// after it, contains the present. The tap then goes straight to the window.
TEST_F(HubTest, AStoreListStillValidOpensTheStoreWithoutARequest)
{
    d.player("\"Level\":15");
    const long now = cocos2d::testkit::Harness::kDefaultClock;
    const std::string list = "{\"info\":{\"VaidateStartTime\":" + std::to_string(now - 60) +
                             ",\"VaidateEndTime\":" + std::to_string(now + 3600) +
                             ",\"RefreshLimit\":1,\"RefreshHour\":\"12:00:00\",\"DataList\":[{\"TNShoppingStoreID\":\"1\"}]}}";
    ASSERT_TRUE(CShopData::shared()->parseJson_ShopData(list.c_str()));
    CGuiMainScene_V2* pHub = openHub();
    d.tap(pHub, "Button_Store");
    EXPECT_TRUE(d.isOpen(E_UIWND_Store));
    // The state counts as succeeded although nothing was fetched, so the store finds the same
    // state as after a real reply.
    EXPECT_EQ(1, storeState());
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(d.requests().empty());
}

TEST_F(HubTest, GiftButtonOpensTheListOnTheRegistrationDay)
{
    // Registered at the clock's own moment: day number 0.
    d.player("\"CreateTime\":\"2026-01-01 00:00:00\"");
    CGuiMainScene_V2* pHub = openHub();
    // Day 0 is the first of the gift's days and must count as one, so the tap has to open the
    // list.
    d.tap(pHub, "Button_Gift");
    EXPECT_TRUE(d.isOpen(E_UIWND_ServerOpenGiftList));
}

// With no network a reply is made up on the device, and it has to run through the same handling as
// a real one. Otherwise the request state would stay in flight and the pending kind would remain
// set.
TEST_F(HubTest, WithoutANetworkTheMadeUpReplyStillReachesItsKind)
{
    d.player();
    d.setNetwork(0);
    CGuiMainScene_V2* pHub = openHub();
    d.tap(pHub, "Button_Lottery");
    // Checked before any step or pump: the failure is already known when the tap returns.
    EXPECT_EQ(2, lotteryState());
    EXPECT_EQ(0, pHub->getPendingRequestKind());
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_LotteryEntry));
    d.tap(pHub, "Button_Friend");
    d.step(2);
    EXPECT_TRUE(d.isOpen(E_UIWND_Friends)) << "the friend list opens whatever the reply";
    EXPECT_EQ(0, pHub->getPendingRequestKind());
    // The made-up replies never went through the server, so its log stays empty for both taps.
    EXPECT_TRUE(d.requests().empty());
}

// Here the player vanishes after the hub was built, so no request body can be made. This differs
// from the missing network: no reply is made up, and so the friend list does not open.
TEST_F(HubTest, AnEmptyBodySendsNothingAndLeavesThePendingKind)
{
    d.player();
    CGuiMainScene_V2* pHub = openHub();
    d.noPlayer();
    d.tap(pHub, "Button_Lottery");
    // The lottery must leave the in-flight state although nothing was sent, or it would wait for a
    // reply that cannot come.
    EXPECT_EQ(2, lotteryState());
    d.tap(pHub, "Button_Friend");
    EXPECT_EQ(0, pHub->getPendingRequestKind());
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(d.requests().empty());
    EXPECT_FALSE(d.isOpen(E_UIWND_Friends));
    // No waiting window may be left behind, since no reply would come to close it.
    EXPECT_FALSE(d.isOpen(E_UIWND_Networking));
}

// Crosses four fetching buttons with five kinds of broken reply. Each pair must end as a failure:
// nothing pending, and the window open only where it opens whatever the reply.
TEST(HubFetch, MalformedRepliesTakeTheFailurePaths)
{
    struct Case
    {
        const char* name;
        const char* fixture;  // a reply served as it stands, or null for a switch
        const char* mode;     // the server's misbehaviour
    };
    // The first two are proper JSON with a wrong type: "1" as text is not the number 1, and an
    // array is not the object expected as info. The other three break the reply as a whole.
    const Case cases[] = {
        {"code as text", "{\"code\":\"1\",\"info\":{},\"errMsg\":\"\"}", nullptr},
        {"info an array", "{\"code\":1,\"info\":[],\"errMsg\":\"\"}", nullptr},
        {"empty body", nullptr, "empty"},
        {"uncompressed", nullptr, "plain"},
        {"HTTP 500", nullptr, "http500"},
    };
    struct Button
    {
        const char* button;
        const char* method;
        E_UIWindowId opensAnyway;  // kNoWindow: opens only on success
    };
    // Mail and friends open after a failed fetch as well. Store and lottery stay closed and show
    // their failure in the request state.
    const Button buttons[] = {
        {"Button_Mail", "getEmailInfo", E_UIWND_Mail},
        {"Button_Store", "getShopInfo", kNoWindow},
        {"Button_Friend", "getIncreaseFriends", E_UIWND_Friends},
        {"Button_Lottery", "getUserLotteryInfo", kNoWindow},
    };
    for (const Button& b : buttons) {
        for (const Case& c : cases) {
            // The lottery reads only "code": an "info" of another kind changes nothing and succeeds.
            if (std::string(b.method) == "getUserLotteryInfo" && std::string(c.name) == "info an array") continue;
            SCOPED_TRACE(std::string(b.button) + ": " + c.name);
            WindowDriver d;
            // Level 20 is above the store's limit, so its tap sends a request instead of showing
            // the level prompt.
            d.player("\"Level\":20");
            if (c.fixture) {
                d.serverFixture(b.method, c.fixture);
            } else {
                // The batch is one request: the switch matches it by any method.
                GameServer::shared().setSwitch(std::string(b.method) == "getIncreaseFriends" ? "*" : b.method, c.mode);
            }
            CGuiMainScene_V2* pHub = d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
            ASSERT_NE(nullptr, pHub);
            d.tap(pHub, b.button);
            ASSERT_TRUE(d.pump());
            // Some of the failures are held back behind a message box. They reach the hub after
            // the player confirms, so this has to happen before the pending kind and the windows
            // are checked.
            if (d.messageBox(nullptr, nullptr)) confirmParkedReply(d);
            EXPECT_EQ(0, pHub->getPendingRequestKind());
            if (b.opensAnyway != kNoWindow) {
                EXPECT_TRUE(d.isOpen(b.opensAnyway));
            } else if (std::string(b.method) == "getShopInfo") {
                EXPECT_FALSE(d.isOpen(E_UIWND_Store));
                EXPECT_EQ(2, storeState());
            } else {
                EXPECT_FALSE(d.isOpen(E_UIWND_LotteryEntry));
                EXPECT_EQ(2, lotteryState());
            }
        }
    }
}

// The hub asks for the mail and is destroyed before the answer comes. The reply must find that out
// and be dropped, because running it would use a window that no longer exists.
TEST_F(HubTest, AReplyWhoseHubIsGoneReachesNothing)
{
    d.player();
    // The delay keeps the reply away until the windows are gone; without it the answer could
    // arrive while the hub is still there.
    ASSERT_TRUE(GameServer::shared().setSwitch("getEmailInfo", "delay", 1, 300));
    CGuiMainScene_V2* pHub = openHub();
    d.tap(pHub, "Button_Mail");
    // The logout's teardown closes every window while the reply is on its way.
    d.manager()->clearAllUIWnd();
    d.step(1);
    // From here on pHub points to a closed window, so the test does not use it again.
    ASSERT_EQ(nullptr, d.held(E_UIWND_MainScene_V2));
    ASSERT_TRUE(d.pump());
    // The request did reach the server, so the missing mail window comes from the dropped reply
    // and not from a tap that sent nothing.
    EXPECT_EQ(std::vector<std::string>{"getEmailInfo"}, d.methods());
    EXPECT_FALSE(d.isOpen(E_UIWND_Mail));
    EXPECT_EQ(1, d.logLines("the reply's target is gone"));
}

TEST_F(HubTest, AMissingWidgetIsLoggedAndTheRestWorks)
{
    // The hub's own layout with the store button under another name.
    const std::string strDir = d.userFolder() + "layouts/";
    ASSERT_EQ(0, system(("mkdir -p '" + strDir + "'").c_str()));
    // The window's table row names two layouts, a plain one and one for 16:9. Both are changed, so
    // the test holds whichever of them is loaded.
    for (const char* szVariant : {"MainScene_V2.uii", "MainScene_V2_16_9.uii"}) {
        std::ifstream in(std::string(TARNELS_RESOURCE_DIR) + "ui/" + szVariant);
        std::stringstream text;
        text << in.rdbuf();
        std::string layout = text.str();
        const std::string name = "Name=\"Button_Store\"";
        // Without this check a layout lacking the button would make find() return npos, and
        // replace() would throw instead of failing the test with a clear message.
        ASSERT_NE(std::string::npos, layout.find(name));
        layout.replace(layout.find(name), name.size(), "Name=\"Button_Shop\"");
        // Writes NoStore.uii or NoStore_16_9.uii, the two names the replaced table row uses below.
        std::ofstream out(strDir + "NoStore" + (std::string(szVariant).find("16_9") != std::string::npos ? "_16_9" : "") +
                          ".uii");
        out << layout;
    }
    // Kept so that the extra folder can be taken out again once the hub is loaded.
    std::vector<std::string> paths = cocos2d::CCFileUtils::sharedFileUtils()->getSearchPaths();
    cocos2d::CCFileUtils::sharedFileUtils()->addSearchPath(strDir.c_str());
    std::string rows = wndtest::uiRows();
    const std::string row17 = wndtest::uiRow(17, "MainScene_V2");
    // Just this window's row is exchanged and the others stay as they are. The row must match the
    // table text exactly, since replace() throws for a position that was not found.
    rows.replace(rows.find(row17), row17.size(), "17\tMainScene_V2\tNoStore.uii\tNoStore_16_9.uii\t\t0\t0\t0\n");
    d.env().loadUiTable(rows);

    d.player("\"GameCurrency\":77");
    CGuiMainScene_V2* pHub = openHub();
    // Restored before the assertion, which may leave the test, so the changed search path does not
    // reach later tests.
    cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    ASSERT_NE(nullptr, pHub);
    // The missing button is reported once and the hub is still built: the gold label is filled and
    // another button opens its window.
    EXPECT_EQ(1, d.logLines("CGuiMainScene_V2::findUINode: no widget Button_Store !!!"));
    EXPECT_EQ("77", d.text(pHub, "Text_GameCurrencyValue"));
    d.tap(pHub, "Button_Hero");
    EXPECT_TRUE(d.isOpen(E_UIWND_HeroCollege));
}

TEST_F(HubTest, BadgeEventsAskTheirDataAgain)
{
    // Noon of the first day of the month: the game day began at 05:00.
    d.setClock(cocos2d::testkit::Harness::kDefaultClock + 12 * 3600);
    d.player();
    // The activity is complete at three times and is open to levels 1 to 99, so the player's level
    // does not decide any of the rows.
    d.definitions("DailyActivityDefinition",
                  "[{\"DailyActivityDefinitionID\":1,\"ActivityType\":5,\"FinishTimes\":3,\"UserLowerLevel\":1,"
                  "\"UserUpperLevel\":99}]");
    CGuiMainScene_V2* pHub = openHub();
    struct Case
    {
        const char* name;
        const char* records;  // a "UserData" object, or null for none
        int event;
        const char* badge;
        bool shown;
    };
    // Event 8 works out the sign-in badge again and event 7 the daily activity badge. The sign-in
    // at 06:00 falls after today's 05:00 and so counts for this game day. An activity amount of 3
    // reaches the target of 3 and raises the badge; the last row is the same record with a pickup
    // time, and the badge goes out.
    const Case cases[] = {
        {"no sign-in this month", nullptr, 8, "Textrue_SignIn_Flag", true},
        {"signed in this game day",
         "{\"TNUserLoginBonus\":[{\"TNUserLoginBonusID\":\"b1\",\"CurrentYearAndMonth\":\"1\",\"PickupAmount\":1,"
         "\"LastPickupTime\":\"2026-01-01 06:00:00\"}]}",
         8, "Textrue_SignIn_Flag", false},
        {"activity below its target", nullptr, 7, "Textrue_Everyday_Flag", false},
        {"activity at its target",
         "{\"TNDailyRewardRec\":[{\"TNDailyRewardRecID\":\"d1\",\"DailyActivityDefinitionID\":1,\"ActivityType\":5,"
         "\"ActivityAmount\":3,\"ActivityTime\":\"2026-01-01 08:00:00\",\"PickupTime\":\"\"}]}",
         7, "Textrue_Everyday_Flag", true},
        {"reward already picked up",
         "{\"TNDailyRewardRec\":[{\"TNDailyRewardRecID\":\"d1\",\"DailyActivityDefinitionID\":1,\"ActivityType\":5,"
         "\"ActivityAmount\":3,\"ActivityTime\":\"2026-01-01 08:00:00\",\"PickupTime\":\"2026-01-01 09:00:00\"}]}",
         7, "Textrue_Everyday_Flag", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row without records leaves the stored ones alone, so the rows build on each other and
        // their order matters.
        if (c.records) d.userRecords(c.records);
        d.manager()->postEvent(E_UIWND_MainScene_V2, c.event);
        d.step(1);
        EXPECT_EQ(c.shown, d.shown(pHub, c.badge));
    }
}
