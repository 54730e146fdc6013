// The old town (window 18): dragging the town map with inertia, tapping buildings, the level
// gates, the fetches, the events, the badges and the saved map position.

#include <gtest/gtest.h>


#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/MainScene/GuiMainScene.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/chat/GuiChatData.h"
#include "UIWindow/cc_params.h"
#include "WindowDriver.h"
#include "modules/UIWidget/UINode.h"
#include "testkit/CCTestHarness.h"

using windowkit::WindowDriver;

namespace {

// Each test gets a fresh fixture from gtest, and with it a fresh driver. The singletons behind the
// windows outlive both, so state put into them carries over to the next test.
class OldHubTest : public ::testing::Test
{
protected:
    // The chat flag and count live in a shared object, so a test that raises them would otherwise
    // leave the chat badge lit for the tests that follow.
    void TearDown() override
    {
        CGuiChatData::shared()->m_bNewMsg = false;
        CGuiChatData::shared()->m_nNewMsgCount = 0;
    }
    // Sets the player up before the push, because the hub reads level and currencies when it
    // opens, then runs one frame. The argument is a bare list of JSON fields without braces. A
    // failed push is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a
    // function that returns a value; the caller then receives null.
    CGuiMainScene* openHub(const std::string& strPlayer = "\"Level\":50")
    {
        d.player(strPlayer);
        auto* p = d.push<CGuiMainScene>(E_UIWND_MainScene);
        EXPECT_NE(nullptr, p);
        d.step(1);
        return p;
    }
    // Moves the town map (clamped) as a rebuild restores it.
    static void moveMap(CGuiMainScene* p, float x, float y)
    {
        // The order matters: x goes in first and y second, the same layout that onExit writes.
        cc_params saved;
        saved.push_back(x);
        saved.push_back(y);
        p->onRestore(&saved);
    }
    cocos2d::CCPoint mapPosition(CGuiMainScene* p) { return p->getTownMap()->getPosition(); }
    bool onlyHubOpen() { return d.manager()->getTopUIWndId() == E_UIWND_MainScene; }

    WindowDriver d;
};

}  // namespace

// Presses the storage building, drags by a given offset and releases. The offsets sit on both
// sides of the drag allowance, which lies between 29 and 31 points on either axis: 29 still opens
// the window, 31 does not.
TEST_F(OldHubTest, ATapOnABuildingSurvivesSmallDragsOnly)
{
    CGuiMainScene* p = openHub();
    ASSERT_NE(nullptr, p->getTownMap());
    const cocos2d::CCPoint start = mapPosition(p);
    struct Case
    {
        const char* name;
        float dx;
        float dy;
        // True when the release should still count as a tap and open the storage window.
        bool taps;
    };
    const Case cases[] = {
        {"a still tap", 0, 0, true},
        {"29 points to the side", 29, 0, true},
        {"31 points to the side", 31, 0, false},
        {"29 points up", 0, 29, true},
        {"31 points up", 0, 31, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case dragged the map, so it goes back to its starting place before the next
        // press.
        moveMap(p, start.x, start.y);
        const cocos2d::CCPoint at = wndtest::centreOf(p, "Custom_TouchRectStorage");
        d.harness().touchBegan(at.x, at.y);
        // The selection and its look, a 1.01 scale and the selected image, are due on touch down,
        // before it is known whether this becomes a tap or a drag.
        EXPECT_EQ(CGuiMainScene::eBuilding_Storage, p->getSelectedBuilding());
        EXPECT_FLOAT_EQ(1.01f, d.scale(p, "Textrue_BuildingStorage"));
        EXPECT_EQ("BuildingStorage_Selected.png", d.image(p, "Textrue_BuildingStorage"));
        d.harness().touchMoved(at.x + c.dx, at.y + c.dy);
        // Compares two booleans, so one line covers both outcomes: at 29 points the building must
        // still be selected, at 31 it must already be dropped although the finger is still down.
        EXPECT_EQ(c.taps, p->getSelectedBuilding() == CGuiMainScene::eBuilding_Storage)
            << "a drag beyond the allowance drops the selection while moving";
        d.harness().touchEnded(at.x + c.dx, at.y + c.dy);
        d.step(1);
        EXPECT_EQ(c.taps, d.isOpen(E_UIWND_Storage));
        // -1 stands for no building. Selection, image and scale must return to normal whether the
        // touch ended as a tap or as a drag.
        EXPECT_EQ(-1, p->getSelectedBuilding());
        EXPECT_EQ("BuildingStorage_Normal.png", d.image(p, "Textrue_BuildingStorage"));
        EXPECT_FLOAT_EQ(1.0f, d.scale(p, "Textrue_BuildingStorage"));
        if (c.taps) {
            // A storage window left open would make the isOpen check fail in the next case that
            // expects no tap.
            d.manager()->popUIWnd(E_UIWND_Storage);
            d.step(1);
        }
    }
}

// Replays the glide after a flick frame by frame beside the real map, then checks that positions
// are held between the lower limit and zero on both axes.
TEST_F(OldHubTest, AFlickKeepsMovingAndSlowsDownWithinTheLimits)
{
    CGuiMainScene* p = openHub();
    const cocos2d::CCPoint lower = p->getLowerLimit();
    // The limits are map positions: the upper one is 0 and the lower one negative, so scrolling
    // towards the far side makes the position smaller.
    EXPECT_LT(lower.x, 0.0f);
    EXPECT_LT(lower.y, 0.0f);
    EXPECT_FLOAT_EQ(0.0f, p->getUpperLimit().x);
    EXPECT_FLOAT_EQ(0.0f, p->getUpperLimit().y);
    EXPECT_FLOAT_EQ(lower.x * 0.5f, mapPosition(p).x) << "the map opens in the middle";
    const float x0 = mapPosition(p).x;
    // A finger on the sky between buildings, flicked 50 points right in one move.
    const cocos2d::CCPoint at = wndtest::centreOf(p, "Custom_I");
    d.harness().touchBegan(at.x, at.y);
    d.harness().touchMoved(at.x + 50, at.y);
    // A single move of 50 points yields a speed of 30 per frame, not 50, while the map itself
    // still follows the finger for the full 50 points.
    EXPECT_FLOAT_EQ(30.0f, p->getVelocity().x);
    EXPECT_FLOAT_EQ(0.0f, p->getVelocity().y);
    d.harness().touchEnded(at.x + 50, at.y);
    // Measured before any frame runs, so this is the drag alone without any glide.
    const float fMoved = mapPosition(p).x - x0;
    EXPECT_NEAR(50.0f, fMoved, 0.01f);
    float fExpected = x0 + 50;
    float v = 30;
    for (int nFrame = 0; nFrame < 60 && v > 0; ++nFrame) {
        d.step(1);
        // The step uses the speed from before the slowdown: the first frame adds 30, the second
        // about 29.33. The sum stops at 0, the upper limit.
        fExpected = std::min(fExpected + v, 0.0f);
        // The speed falls by 40/60, about 0.67, per frame, so 30 runs out after about 45 frames
        // and the loop's bound of 60 is enough.
        v = std::max(0.0f, v - 40.0f / 60.0f);
        EXPECT_NEAR(fExpected, mapPosition(p).x, 0.05f) << "frame " << nFrame;
    }
    const float fStopped = mapPosition(p).x;
    // Once the speed is spent, further frames must not shift the map at all.
    d.step(5);
    EXPECT_FLOAT_EQ(fStopped, mapPosition(p).x);
    EXPECT_LE(mapPosition(p).x, 0.0f);

    struct Limit
    {
        float x, y, ex, ey;
    };
    // One request beyond each end, which is pulled back to that limit, and one inside the range,
    // which must come through unchanged.
    const Limit limits[] = {{100, 100, 0, 0}, {-5000, -5000, lower.x, lower.y}, {-10, -20, -10, -20}};
    for (const Limit& l : limits) {
        moveMap(p, l.x, l.y);
        EXPECT_FLOAT_EQ(l.ex, mapPosition(p).x);
        EXPECT_FLOAT_EQ(l.ey, mapPosition(p).y);
    }
    // The perspective layer runs against the map.
    moveMap(p, 0, 0);
    // With the map at 0 the fraction of travel is 1, so the expected x is 0 + 150 - 300 = -150.
    EXPECT_FLOAT_EQ(0 + 150 + (0 - lower.x) * -300 / (0 - lower.x), d.position(p, "Textrue_PerspectiveView").x);
}

TEST_F(OldHubTest, ExitAndRestoreKeepTheMapWhereItWas)
{
    CGuiMainScene* p = openHub();
    moveMap(p, -123, -45);
    cc_params saved;
    // A leftover value shows that onExit replaces the contents: the size must be 2 afterwards, not
    // 3.
    saved.push_back(7);
    p->onExit(&saved);
    ASSERT_EQ(2, saved.size());
    // get_param counts from 1, so x is parameter 1 and y parameter 2.
    EXPECT_FLOAT_EQ(-123, saved.get_param(1)->getFloat());
    EXPECT_FLOAT_EQ(-45, saved.get_param(2)->getFloat());
    // Moves the map away first; otherwise the restore would pass without doing anything.
    moveMap(p, 0, 0);
    p->onRestore(&saved);
    EXPECT_FLOAT_EQ(-123, mapPosition(p).x);
    EXPECT_FLOAT_EQ(-45, mapPosition(p).y);
    cc_params one;
    one.push_back(0.0f);
    p->onRestore(&one);
    EXPECT_FLOAT_EQ(-123, mapPosition(p).x) << "another count changes nothing";
}

// Calls the building handler directly, without touches. Gated buildings appear one level below
// their gate and, apart from the shop, also right at it, so an off-by-one in the comparison shows:
// the forge refuses at 39 and opens at 40.
TEST_F(OldHubTest, BuildingsOpenTheirFeaturesBehindTheirLevels)
{
    struct Case
    {
        int building;
        int level;
        E_UIWindowId opens;   // or E_UIWND_MainScene for nothing
        const char* prompt;  // or null
    };
    const Case cases[] = {
        {CGuiMainScene::eBuilding_Arena, 50, E_UIWND_MainScene, nullptr},
        {CGuiMainScene::eBuilding_Guild, 50, E_UIWND_MainScene, nullptr},
        {CGuiMainScene::eBuilding_Achievement, 1, E_UIWND_achievement, nullptr},
        {CGuiMainScene::eBuilding_CardTeam, 1, E_UIWND_TeamInstance, nullptr},
        {CGuiMainScene::eBuilding_HeroCollege, 1, E_UIWND_HeroCollege, nullptr},
        {CGuiMainScene::eBuilding_Instance, 1, E_UIWND_Instance, nullptr},
        {CGuiMainScene::eBuilding_Storage, 1, E_UIWND_Storage, nullptr},
        {CGuiMainScene::eBuilding_SignIn, 1, E_UIWND_EverydayActivity, nullptr},
        {CGuiMainScene::eBuilding_IronForge, 39, E_UIWND_MainScene, "LevelLimitIronForge(40)"},
        {CGuiMainScene::eBuilding_IronForge, 40, E_UIWND_TeamEquipment, nullptr},
        {CGuiMainScene::eBuilding_Refinery, 19, E_UIWND_MainScene, "LevelLimitRefinery(20)"},
        {CGuiMainScene::eBuilding_Refinery, 20, E_UIWND_HeroResolve, nullptr},
        {CGuiMainScene::eBuilding_ReliefTroops, 14, E_UIWND_MainScene, "LevelLimitReliefTroops(15)"},
        {CGuiMainScene::eBuilding_ReliefTroops, 15, E_UIWND_ReliefTroops, nullptr},
        {CGuiMainScene::eBuilding_ResearchLab, 10, E_UIWND_MainScene, "LevelLimitResearchLab(11)"},
        {CGuiMainScene::eBuilding_ResearchLab, 11, E_UIWND_StudySchool, nullptr},
        {CGuiMainScene::eBuilding_Shop, 14, E_UIWND_MainScene, "LevelLimitShop(15)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.building) + " at level " + std::to_string(c.level));
        // A new driver per case keeps prompts, requests and open windows of one case out of the
        // next.
        WindowDriver d2;
        d2.player("\"Level\":" + std::to_string(c.level));
        auto* p = d2.push<CGuiMainScene>(E_UIWND_MainScene);
        ASSERT_NE(nullptr, p);
        // Only the difference counts, since opening the hub may already have played the sound.
        const int nSounds = d2.effects("sfxBtnCommon01");
        p->handleSelectedBuilding(c.building);
        d2.step(1);
        EXPECT_EQ(nSounds + 1, d2.effects("sfxBtnCommon01"));
        // With nothing opened the hub itself stays on top, which is why the table uses its id for
        // that outcome.
        EXPECT_EQ(c.opens, d2.manager()->getTopUIWndId());
        if (c.prompt) {
            ASSERT_EQ(1u, d2.prompts().size());
            EXPECT_EQ(c.prompt, d2.prompts()[0].text);
            EXPECT_FALSE(d2.prompts()[0].bNodeForm);
        } else if (c.opens == E_UIWND_Instance) {
            // No gate; the world map itself, given no chapters here, says it cannot show one.
            ASSERT_EQ(1u, d2.prompts().size());
            EXPECT_EQ("InsMapUnavailable", d2.prompts()[0].text);
        } else {
            EXPECT_TRUE(d2.prompts().empty());
        }
        ASSERT_TRUE(d2.pump());
        EXPECT_TRUE(d2.requests().empty());
    }
}

// These buildings first send a request and open their window when the reply arrives. Until then
// the hub remembers the building as pending.
TEST_F(OldHubTest, FetchingBuildingsOpenTheirWindowsFromTheReply)
{
    struct Case
    {
        int building;
        const char* method;
        E_UIWindowId opens;
    };
    const Case cases[] = {
        {CGuiMainScene::eBuilding_MailBox, "getEmailInfo", E_UIWND_Mail},
        {CGuiMainScene::eBuilding_Lottery, "getUserLotteryInfo", E_UIWND_LotteryEntry},
        {CGuiMainScene::eBuilding_Shop, "getShopInfo", E_UIWND_Store},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        WindowDriver d2;
        // Level 20 is above the shop's gate of 15, so the handler gets as far as the request.
        d2.player("\"Level\":20");
        if (std::string(c.method) == "getShopInfo") {
            // The reply must be registered before the handler runs, and it carries one unsold item
            // for the store to show.
            d2.serverFixture("getShopInfo",
                             "{\"code\":1,\"errMsg\":\"\",\"info\":{\"VaidateStartTime\":1767225000,\"VaidateEndTime\":1767232800,"
                             "\"RefreshLimit\":10,\"RefreshHour\":\"21\",\"DataList\":[{\"TNShoppingStoreID\":\"8001\","
                             "\"GoodsType\":11,\"GoodsID\":1,\"GoodsStar\":1,\"GoodsLevel\":1,\"Amount\":1,\"Price\":10,"
                             "\"PriceType\":1,\"IsBuy\":0}]}}");
        }
        auto* p = d2.push<CGuiMainScene>(E_UIWND_MainScene);
        ASSERT_NE(nullptr, p);
        p->handleSelectedBuilding(c.building);
        EXPECT_EQ(c.building, p->getPendingBuilding());
        ASSERT_TRUE(d2.pump());
        // Comparing the whole list also proves that nothing else was requested.
        EXPECT_EQ(std::vector<std::string>{c.method}, d2.methods());
        EXPECT_TRUE(d2.isOpen(c.opens));
        EXPECT_EQ(-1, p->getPendingBuilding());
    }
}

// With the network off, the lottery's reply is handled inside the call itself: status and pending
// building are checked without running a frame.
TEST_F(OldHubTest, WithoutANetworkTheMadeUpReplyReachesItsBuilding)
{
    d.setNetwork(0);
    CGuiMainScene* p = openHub();
    p->handleSelectedBuilding(CGuiMainScene::eBuilding_Lottery);
    EXPECT_EQ(2, CGuiLotteryEntryData::shared()->m_nRequestStatus);
    EXPECT_EQ(-1, p->getPendingBuilding());
    p->handleSelectedBuilding(CGuiMainScene::eBuilding_Friend);
    // The friends window is checked only after two frames, unlike the lottery status above.
    d.step(2);
    EXPECT_TRUE(d.isOpen(E_UIWND_Friends)) << "the friend list opens whatever the reply";
    EXPECT_EQ(-1, p->getPendingBuilding());
    EXPECT_TRUE(d.requests().empty());
}

// Changes the user data first and then posts the matching event, expecting the label to show the
// new value one frame later.
TEST_F(OldHubTest, EventsRedrawLabelsAndNeverReachTheWorldMap)
{
    CGuiMainScene* p = openHub("\"Level\":14,\"VIPLevel\":3,\"GameCurrency\":100,\"AntsCurrency\":5,\"PhysicalPower\":10,"
                               "\"TotalPhysicalPower\":60");
    EXPECT_EQ("3", d.text(p, "Text_VIPLevel"));
    EXPECT_EQ("10/60", d.text(p, "Text_PhysicalPowerValue"));
    // The world map window has to exist here, so that the final check for events sent to it means
    // something.
    ASSERT_NE(nullptr, d.fetch(E_UIWND_Instance));
    ASSERT_TRUE(CUserInfo::shared()->setGameCurrency(200));
    ASSERT_TRUE(CUserInfo::shared()->setAntsCurrency(9));
    ASSERT_TRUE(CUserInfo::shared()->setPhysicalPower(20));
    ASSERT_TRUE(CUserInfo::shared()->setLevel(15));
    struct Case
    {
        int event;
        const char* label;
        const char* text;
    };
    // Event 1 redraws the power as current/total: 10/60 becomes 20/60, as only the current value
    // was changed.
    const Case cases[] = {{1, "Text_PhysicalPowerValue", "20/60"},
                          {2, "Text_GameCurrencyValue", "200"},
                          {3, "Text_AntsCurrencyValue", "9"},
                          {5, "Text_UserLevel", "15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        d.manager()->postEvent(E_UIWND_MainScene, c.event);
        d.step(1);
        EXPECT_EQ(c.text, d.text(p, c.label));
    }
    EXPECT_TRUE(d.eventsTo(E_UIWND_Instance).empty());
}

// Days are counted by calendar date, not by full 24 hours. An account made on 24 December at 10:00
// is only 7 days and 14 hours old at the test's clock, yet it counts as day 8 and loses the
// button.
TEST_F(OldHubTest, GiftButtonFollowsItsOwnDayRules)
{
    struct Case
    {
        const char* created;
        bool button;
        bool badge;
    };
    // The clock stands at 2026-01-01 00:00.
    const Case cases[] = {
        {"2026-01-01 00:00:00", true, false},  // day 0: no badge yet
        {"2025-12-29 10:00:00", true, true},   // day 3, today's gift not taken
        {"2025-12-25 10:00:00", true, true},   // day 7
        {"2025-12-24 10:00:00", false, false}, // day 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created);
        WindowDriver d2;
        d2.player(std::string("\"CreateTime\":\"") + c.created + "\"");
        auto* p = d2.push<CGuiMainScene>(E_UIWND_MainScene);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.button, d2.shown(p, "Button_ServerOpenGift"));
        EXPECT_EQ(c.badge, d2.shown(p, "Textrue_Seven_Gift_Flag"));
    }
}

TEST_F(OldHubTest, ChatAndDelegateBadgesFollowTheirFlags)
{
    CGuiMainScene* p = openHub();
    EXPECT_FALSE(d.shown(p, "Textrue_ChatRed"));
    // The flags are set directly on the shared objects without posting an event; the hub has to
    // pick them up within the next frame.
    CGuiChatData::shared()->m_bNewMsg = true;
    CGuiChatData::shared()->m_nNewMsgCount = 3;
    CTarnelsDelegate::shared()->setMailBadge(true);
    d.step(1);
    EXPECT_TRUE(d.shown(p, "Textrue_ChatRed"));
    EXPECT_EQ("3", d.text(p, "Text_ChatNum"));
    EXPECT_TRUE(d.shown(p, "Textrue_RedNodeMailBox"));
    // Raising the mail flag must not light the friend badge as well.
    EXPECT_FALSE(d.shown(p, "Textrue_RedNodeFriend"));
    d.tap(p, "Button_Chat");
    EXPECT_TRUE(d.isOpen(E_UIWND_Chat));
    EXPECT_EQ(1, d.logLines("onClickBtn_Chat"));
}

// Uses plain TEST because it needs a driver built in pixel mode, while the fixture's driver is
// built with the default mode.
TEST(OldHubScreen, PixelModeDrawsTheTown)
{
    WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player("\"Level\":20");
    ASSERT_NE(nullptr, d.push(E_UIWND_MainScene));
    d.step(10);
    ASSERT_TRUE(d.keepScreenshot("old_hub.png"));
    EXPECT_TRUE(d.looksDrawn());
}
