// The hub's per-frame work: stamina and month-card pickups, the badges, the two islands with
// their figures, and the activity-instance button.

#include <gtest/gtest.h>

#include "DataPool/InstanceData/InstanceData.h"
#include "UIWindow/Instance/GuiInstanceHelper.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/cc_params.h"
#include "Config/DeviceConfig.h"
#include "WindowDriver.h"
#include "spine/SkeletonAnimation.h"
#include "testkit/CCTestHarness.h"

using windowkit::WindowDriver;

namespace {

// Midnight, so a case writes its time of day as an offset in seconds: kDay + 13 * kHour is 13:00
// on 1 January, and kDay + 29 * kHour - 1 is 04:59:59 on 2 January.
const long kDay = cocos2d::testkit::Harness::kDefaultClock;  // 2026-01-01 00:00:00
const long kHour = 3600;

// The expected amounts and window texts in the tests below come from these two rows: 30 between
// 12:00 and 14:00, 40 between 18:00 and 20:00. A change here has to be carried into those
// expectations.
const char* const kPickupWindows =
    R"([{"StaminaPickupDefinitionID":1,"StartingTime":"12:00:00","EndingTime":"14:00:00","StaminaAmount":30},)"
    R"({"StaminaPickupDefinitionID":2,"StartingTime":"18:00:00","EndingTime":"20:00:00","StaminaAmount":40}])";

// Gives a copy, so a later step cannot change a list already taken. A null queue gives an empty
// list, which then fails the comparison instead of crashing the test.
std::vector<std::string> names(const CGuiMainScene_V2::MyAni* pAni)
{
    return pAni ? pAni->m_vecNames : std::vector<std::string>();
}

// Steps until the queue's entry playing now is past the named one (at most 10 s).
void stepPast(WindowDriver& d, const CGuiMainScene_V2::MyAni* pAni, const std::string& strName)
{
    // The name is tested before each step, so a queue already past the entry costs no time. 600
    // steps make the 10 s, that is 60 steps a second. If the entry does not end in that time the
    // loop just stops, and the caller's next check on the queue reports it.
    for (int i = 0; i < 600 && pAni->currentName() == strName; ++i) d.step(1);
}

// GoogleTest builds a new fixture for each test, so d starts afresh there. Within one test d is
// shared by all rows of a table, which is why the loops set their data again and close the hub
// themselves.
class HubBadgeTest : public ::testing::Test
{
protected:
    // The step after the push lets the hub do its per-frame work once, so badges and pickup flags
    // are computed before a test reads them. EXPECT_NE stands here because the ASSERT macros need
    // a function returning void; callers that loop check the pointer again.
    CGuiMainScene_V2* openHub()
    {
        CGuiMainScene_V2* pHub = d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
        EXPECT_NE(nullptr, pHub);
        d.step(1);
        return pHub;
    }
    // Ends one row of a table. The pointer from openHub() must not be used after this; the next
    // row pushes a new hub.
    void closeHub()
    {
        d.manager()->popUIWnd(E_UIWND_MainScene_V2);
        d.step(1);
    }
    WindowDriver d;
};

}  // namespace

// Each row fixes the clock, the last pickup and the window table, then compares the flag, the
// badge, the amount and the text naming the next window. Rows without a pickup also tap the button
// to see the refusal.
TEST_F(HubBadgeTest, StaminaPickupFollowsTheClockWindowsAndTodaysPickup)
{
    struct Case
    {
        const char* name;
        long clock;
        const char* lastPickup;
        bool flag;
        int amount;          // when the flag is set
        const char* window;  // the next pickup window named
    };
    // Both ends of the rule show here. 14:00:00 equals the first window's end and still counts.
    // Inside a window the text names the other one, so 13:00 gives 18:00:00-20:00:00, and from the
    // evening on it wraps round to 12:00:00-14:00:00. A pickup at 12:30 blocks the noon window on
    // the same date but not on the day after.
    const Case cases[] = {
        {"between the windows", kDay + 15 * kHour, "", false, 0, "18:00:00-20:00:00"},
        {"noon, never picked up", kDay + 13 * kHour, "", true, 30, "18:00:00-20:00:00"},
        {"noon, picked up at 12:30 today", kDay + 13 * kHour, "2026-01-01 12:30:00", false, 0, "18:00:00-20:00:00"},
        {"noon, picked up yesterday", kDay + 13 * kHour, "2025-12-31 12:30:00", true, 30, "18:00:00-20:00:00"},
        {"14:00:00 still counts", kDay + 14 * kHour, "", true, 30, "18:00:00-20:00:00"},
        {"evening", kDay + 19 * kHour, "", true, 40, "12:00:00-14:00:00"},
        {"after the last window", kDay + 21 * kHour, "", false, 0, "12:00:00-14:00:00"},
        {"before the first window", kDay + 9 * kHour, "", false, 0, "12:00:00-14:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clock, player and definitions have to be in place before openHub(), because its one step
        // already computes the flag from them.
        d.setClock(c.clock);
        d.player(std::string("\"StaminaPickupTime\":\"") + c.lastPickup + "\"");
        d.definitions("StaminaPickupDefinition", kPickupWindows);
        CGuiMainScene_V2* pHub = openHub();
        ASSERT_NE(nullptr, pHub);
        EXPECT_EQ(c.flag, pHub->canPickupStamina());
        EXPECT_EQ(c.flag, d.shown(pHub, "Textrue_GetPowerFlag"));
        // The 0 in rows without a pickup is a filler, so the amount is compared when the flag is
        // set.
        if (c.flag) {
            EXPECT_EQ(c.amount, pHub->getPickupStaminaAmount());
        }
        EXPECT_EQ(c.window, pHub->getNextPickupWindow());
        if (!c.flag) {
            // Log lines add up over the rows, so the count before the tap is kept and exactly one
            // more is expected.
            const int nLogs = d.logLines("bu dao ling qu shi jian!");
            d.tap(pHub, "Button_GetPower");
            ASSERT_FALSE(d.prompts().empty());
            EXPECT_EQ(std::string("nextGetPowerTimePrompt(") + c.window + ")", d.prompts().back().text);
            // This prompt has the node form, unlike the level-limit prompt of the activity button
            // further down, which is expected without it.
            EXPECT_TRUE(d.prompts().back().bNodeForm);
            EXPECT_EQ(nLogs + 1, d.logLines("bu dao ling qu shi jian!"));
            // Pumping first gives a request sent by mistake the chance to reach the server's log;
            // the list is checked after that.
            ASSERT_TRUE(d.pump());
            EXPECT_TRUE(d.requests().empty());
        }
        closeHub();
        // 90 steps are 1.5 s at 60 steps a second.
        d.step(90);  // the prompt fades
    }
}

// The flag and the text behave differently when the table runs empty: the flag falls to false on
// the next frames, while the text keeps the last window that was found.
TEST_F(HubBadgeTest, AnEmptyPickupTableKeepsTheNextWindowText)
{
    d.setClock(kDay + 13 * kHour);
    d.player();
    d.definitions("StaminaPickupDefinition", kPickupWindows);
    CGuiMainScene_V2* pHub = openHub();
    EXPECT_EQ("18:00:00-20:00:00", pHub->getNextPickupWindow());
    // The table is swapped under an open hub, so what follows comes from recomputing on a frame
    // and not from building the window.
    d.definitions("StaminaPickupDefinition", "[]");
    d.step(2);
    EXPECT_FALSE(pHub->canPickupStamina());
    EXPECT_EQ("18:00:00-20:00:00", pHub->getNextPickupWindow());
}

// Follows one accepted pickup from the tap to the frame after the reply: the request, the new
// stamina label, the prompt with the amount and the badge going out.
TEST_F(HubBadgeTest, StaminaPickupAtNoonPulsesTheLabelAndPrompts)
{
    d.setClock(kDay + 13 * kHour);
    d.player("\"PhysicalPower\":40,\"TotalPhysicalPower\":60");
    d.definitions("StaminaPickupDefinition", kPickupWindows);
    // The figures agree with the window table: 40 stamina plus the noon window's 30 gives 70. The
    // pickup time of 13:00 lies inside 12:00 to 14:00, so the same window cannot be offered again.
    d.serverFixture("getDailyStaminaPickup",
                    R"({"code":1,"errMsg":"","info":{"PhysicalPower":70,"StaminaPickupTime":"2026-01-01 13:00:00"}})");
    CGuiMainScene_V2* pHub = openHub();
    ASSERT_TRUE(pHub->canPickupStamina());
    d.tap(pHub, "Button_GetPower");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{"getDailyStaminaPickup"}, d.methods());
    EXPECT_EQ("70/60", d.text(pHub, "Text_PhysicalPowerValue"));
    ASSERT_FALSE(d.prompts().empty());
    EXPECT_EQ("getDailyPower(30)", d.prompts().back().text);
    // The flag is worked out per frame, so one step has to pass before the new pickup time shows
    // in it.
    d.step(1);
    EXPECT_FALSE(pHub->canPickupStamina()) << "picked up in today's window";
    EXPECT_FALSE(d.shown(pHub, "Textrue_GetPowerFlag"));
}

// The game day turns over at 05:00 and not at midnight. The badge appears once such a boundary
// lies between the last pickup and now, provided the card has not expired.
TEST_F(HubBadgeTest, MonthCardBadgeWaitsForTheNextGameDay)
{
    struct Case
    {
        const char* name;
        const char* lastPickup;
        long clock;
        bool badge;
    };
    // A pickup at 06:00 on 1 January holds until 05:00 on 2 January, which is kDay + 29 * kHour;
    // one second earlier there is still no badge. A pickup at 04:00 belongs to the game day
    // before, so it holds at 04:30 and is over at 05:00 the same morning. In the last row the
    // clock stands at 16:00 on 2 January, four hours past the card's expiry, so even an empty
    // pickup time raises no badge.
    const Case cases[] = {
        {"picked up 06:00 today, same day", "2026-01-01 06:00:00", kDay + 10 * kHour, false},
        {"picked up 06:00, 04:59:59 next morning", "2026-01-01 06:00:00", kDay + 29 * kHour - 1, false},
        {"picked up 06:00, 05:00:00 next morning", "2026-01-01 06:00:00", kDay + 29 * kHour, true},
        {"picked up 04:00 today, at 04:30", "2026-01-01 04:00:00", kDay + 4 * kHour + 1800, false},
        {"picked up 04:00 today, after 05:00", "2026-01-01 04:00:00", kDay + 5 * kHour, true},
        {"card expired", "", kDay + 40 * kHour, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.setClock(c.clock);
        d.player();
        // The second card's two fields stay empty, so the badge depends on the first card alone.
        d.userRecords(std::string(R"({"Monthcard_log":[{"TNUserID":"10001","MonthCardExpiredTime":"2026-01-02 12:00:00",)") +
                      R"("LastPickupTime1":")" + c.lastPickup + R"(","MonthCardExpiredTime2":"","LastPickupTime2":""}]})");
        CGuiMainScene_V2* pHub = openHub();
        ASSERT_NE(nullptr, pHub);
        EXPECT_EQ(c.badge, pHub->canPickupMonthCard());
        EXPECT_EQ(c.badge, d.shown(pHub, "Textrue_GetDiamondFlag"));
        closeHub();
    }
}

// The badge is a hint and no lock: the tap asks the server even though the device sees nothing to
// collect, and the server's answer decides. A refusal comes first, then the same button succeeds.
TEST_F(HubBadgeTest, MonthCardButtonAsksTheServerEvenWithoutTheBadge)
{
    d.setClock(kDay + 10 * kHour);
    d.player("\"AntsCurrency\":56");
    CGuiMainScene_V2* pHub = openHub();
    ASSERT_FALSE(d.shown(pHub, "Textrue_GetDiamondFlag"));
    // A code other than 1 is a refusal. Its errMsg becomes the prompt, and the currency label
    // keeps its 56.
    d.serverFixture("getMonthCardAward", R"({"code":5,"errMsg":"no card","info":{}})");
    d.tap(pHub, "Button_GetDiamond");
    EXPECT_FALSE(d.isOpen(E_UIWND_Networking)) << "sent without the waiting window";
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{"getMonthCardAward"}, d.methods());
    ASSERT_FALSE(d.prompts().empty());
    EXPECT_EQ("no card", d.prompts().back().text);
    EXPECT_EQ("56", d.text(pHub, "Text_AntsCurrencyValue"));

    // The new total and the gain are separate fields: 56 + 120 = 176 goes to the label, while the
    // prompt shows the 120 of NewCurrency. The month-card log comes as a single object here, not
    // as the list used in the player's records.
    d.serverFixture("getMonthCardAward",
                    R"({"code":1,"errMsg":"","info":{"AntsCurrency":176,"GameCurrency":5000,"NewCurrency":120,)"
                    R"("Monthcard_log":{"TNUserID":"10001","MonthCardExpiredTime2":"","LastPickupTime2":"",)"
                    R"("MonthCardExpiredTime":"2026-01-20 00:00:00","LastPickupTime1":"2026-01-01 10:00:00"}}})");
    d.tap(pHub, "Button_GetDiamond");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("176", d.text(pHub, "Text_AntsCurrencyValue"));
    EXPECT_EQ("getMonthCardDiamond(120)", d.prompts().back().text);
    // The card runs to 20 January, but the reply's pickup time equals the clock's 10:00, so this
    // game day is already used.
    EXPECT_FALSE(pHub->canPickupMonthCard());
}

// The server's own rules refuse what the device offers (its clock past the stamina period, the
// sample player's month card long expired in the server's log): the player reads its reason.
TEST_F(HubBadgeTest, PickupsTheServerRefusesShowTheServersReason)
{
    // The device's side is set up so that both pickups look open: 13:00 is inside the noon window,
    // and the month card below was last used before today's 05:00 boundary.
    d.setClock(kDay + 13 * kHour);
    d.player("\"PhysicalPower\":40,\"TotalPhysicalPower\":60,\"AntsCurrency\":56");
    d.definitions("StaminaPickupDefinition", kPickupWindows);
    // The card is valid until 20 January by the device's records, and the pickup on 31 December at
    // 10:00 belongs to a game day that ended at 05:00 on 1 January.
    d.userRecords(R"({"Monthcard_log":[{"TNUserID":"10001","MonthCardExpiredTime":"2026-01-20 00:00:00",)"
                  R"("LastPickupTime1":"2025-12-31 10:00:00","MonthCardExpiredTime2":"","LastPickupTime2":""}]})");
    // The info carries just a time, 15:00, which is outside both stamina windows although the
    // device stands at 13:00. The checks below expect the logged reply to have code 2, not the 1
    // written here.
    for (const char* szMethod : {"getDailyStaminaPickup", "getMonthCardAward"}) {
        d.serverFixture(szMethod, R"({"code":1,"errMsg":"","info":{"Now":"2026-01-01 15:00:00"}})");
    }
    CGuiMainScene_V2* pHub = openHub();
    ASSERT_TRUE(pHub->canPickupStamina());
    ASSERT_TRUE(pHub->canPickupMonthCard());
    const struct
    {
        const char* button;
        const char* method;
        const char* text;
    } taps[] = {
        {"Button_GetPower", "getDailyStaminaPickup", "现在不是领取体力的时间"},
        {"Button_GetDiamond", "getMonthCardAward", "没有有效的月卡"},
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.method);
        // Requests pile up over the two taps, so each tap is measured against the count before it.
        const size_t nBefore = d.requests().size();
        d.tap(pHub, tap.button);
        ASSERT_TRUE(d.pump());
        ASSERT_EQ(nBefore + 1, d.requests().size());
        EXPECT_EQ(tap.method, d.requests().back().method);
        EXPECT_EQ(2, d.requests().back().code);
        ASSERT_FALSE(d.prompts().empty());
        EXPECT_EQ(tap.text, d.prompts().back().text);
    }
    // Neither refusal may touch the player's values, so both labels still show what the record
    // started with.
    EXPECT_EQ("40/60", d.text(pHub, "Text_PhysicalPowerValue"));
    EXPECT_EQ("56", d.text(pHub, "Text_AntsCurrencyValue"));
}

// The hub posts events 4 and 5 on each frame, in that order, but they arrive only if the world map
// window exists. Before it is fetched, three frames leave no trace.
TEST_F(HubBadgeTest, PickupFlagsReachTheWorldMapOnlyWhileItIsHeld)
{
    d.setClock(kDay + 13 * kHour);
    d.player();
    d.definitions("StaminaPickupDefinition", kPickupWindows);
    openHub();
    d.step(3);
    EXPECT_TRUE(d.eventsTo(E_UIWND_Instance).empty());
    ASSERT_NE(nullptr, d.fetch(E_UIWND_Instance));
    // Events from the fetch itself are not of interest, so the list is cut at this point. The
    // three frames that follow must add exactly three pairs of 4 and 5.
    const std::size_t nBefore = d.eventsTo(E_UIWND_Instance).size();
    d.step(3);
    const std::vector<int> events = d.eventsTo(E_UIWND_Instance);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<int>{4, 5, 4, 5, 4, 5}), std::vector<int>(events.begin() + nBefore, events.end()));
}

// Two kinds of badge are compared. Mail and friends copy the delegate's switches on each frame,
// while the achievement badge is worked out again when the delegate reports that a reply has
// arrived.
TEST_F(HubBadgeTest, DelegateBadgesFollowEveryFrameAndServerBadgesWaitForAReply)
{
    d.player();
    d.definitions("AchievementDefinition", R"([{"AchievementDefinitionID":1,"AchievementID":5},)"
                                           R"({"AchievementDefinitionID":2,"AchievementID":6}])");
    CGuiMainScene_V2* pHub = openHub();
    CTarnelsDelegate* pDelegate = CTarnelsDelegate::shared();
    // The two switches are set to opposite values and then exchanged, so a badge wired to the
    // wrong switch would fail.
    for (bool bOn : {true, false}) {
        pDelegate->setMailBadge(bOn);
        pDelegate->setFriendsBadge(!bOn);
        d.step(1);
        EXPECT_EQ(bOn, d.shown(pHub, "Textrue_Mail_Flag"));
        EXPECT_EQ(!bOn, d.shown(pHub, "Textrue_Friend_Flag"));
    }
    struct Case
    {
        const char* name;
        const char* records;
        bool badge;
    };
    // A badge needs AchievementStage above PickupStage for a type with a definition: 2 and 2 gives
    // none, 3 and 1 gives one. The last row marks type 6 as collected with 3 and 3, so its one
    // open stage belongs to type 7, which no AchievementID matches.
    const Case cases[] = {
        {"collected", R"({"TNAchievementRec":[{"TNAchievementRecID":"a5","AchievementType":5,"AchievementStage":2,"PickupStage":2}]})", false},
        {"a stage to collect", R"({"TNAchievementRec":[{"TNAchievementRecID":"a6","AchievementType":6,"AchievementStage":3,"PickupStage":1}]})", true},
        {"no definition for it", R"({"TNAchievementRec":[{"TNAchievementRecID":"a6","AchievementType":6,"AchievementStage":3,"PickupStage":3},)"
                                 R"({"TNAchievementRecID":"a7","AchievementType":7,"AchievementStage":3,"PickupStage":1}]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.userRecords(c.records);
        // The arrival flag is lowered first, so the next frame sees the new records without a
        // reply. In the second row the badge is still off after that frame although a stage is
        // waiting, and turns on with the flag.
        pDelegate->setHttpResponseArrived(false);
        const bool bBefore = d.shown(pHub, "Textrue_Achievement_Flag");
        d.step(1);
        EXPECT_EQ(bBefore, d.shown(pHub, "Textrue_Achievement_Flag")) << "no reply, no recomputation";
        pDelegate->setHttpResponseArrived(true);
        d.step(1);
        EXPECT_EQ(c.badge, d.shown(pHub, "Textrue_Achievement_Flag"));
        // The hub lowers the flag itself once it has recomputed, so one reply causes one
        // recomputation.
        EXPECT_FALSE(pDelegate->getHttpResponseArrived());
    }
}

// A badge needs a record that is finished inside the gift's period and not yet picked up. Each row
// has its own driver, so the record of one row cannot raise the badge of the next.
TEST(HubBadges, LimitedGiftBadgeScansTheRunningGifts)
{
    // Both gifts run over the same ten days and differ in GiftType and step. A record for the
    // second one is found only if the scan goes on past the first.
    const std::string gifts =
        R"([{"GiftDefinitionID":1,"GiftType":3,"LimitationType":1,"StartTime":"2026-01-01 00:00:00","EndTime":"2026-01-10 00:00:00"},)"
        R"({"GiftDefinitionID":2,"GiftType":4,"LimitationType":1,"StartTime":"2026-01-01 00:00:00","EndTime":"2026-01-10 00:00:00"}])";
    const std::string steps = R"([{"GiftAwardDefinitionID":1,"GiftDefinitionID":1,"AwardStep":1},)"
                              R"({"GiftAwardDefinitionID":2,"GiftDefinitionID":2,"AwardStep":2}])";
    struct Case
    {
        const char* name;
        const char* record;  // one pickup-gift record, or null
        bool noSteps;
        bool badge;
    };
    // The finish time is compared with the gift's own period: 30 December lies before the start
    // and gives no badge, while 10 January 00:00:00 equals the end and does. The last row repeats
    // the third row's record with an empty step table, and the same finished gift then raises
    // nothing.
    const Case cases[] = {
        {"no records", nullptr, false, false},
        {"first gift finished, not collected", R"("GiftType":3,"AwardStep":1,"FinishFlag":1,"FinishTime":"2026-01-02 00:00:00","PickupTime":"")", false, true},
        {"second gift finished, not collected", R"("GiftType":4,"AwardStep":2,"FinishFlag":1,"FinishTime":"2026-01-02 00:00:00","PickupTime":"")", false, true},
        {"collected", R"("GiftType":3,"AwardStep":1,"FinishFlag":1,"FinishTime":"2026-01-02 00:00:00","PickupTime":"2026-01-02 01:00:00")", false, false},
        {"not finished", R"("GiftType":3,"AwardStep":1,"FinishFlag":0,"FinishTime":"2026-01-02 00:00:00","PickupTime":"")", false, false},
        {"finished before the gift began", R"("GiftType":3,"AwardStep":1,"FinishFlag":1,"FinishTime":"2025-12-30 00:00:00","PickupTime":"")", false, false},
        {"end bound counts", R"("GiftType":3,"AwardStep":1,"FinishFlag":1,"FinishTime":"2026-01-10 00:00:00","PickupTime":"")", false, true},
        {"a gift without steps ends the scan", R"("GiftType":4,"AwardStep":2,"FinishFlag":1,"FinishTime":"2026-01-02 00:00:00","PickupTime":"")", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowDriver d2;
        d2.player();
        d2.definitions("GiftDefinition", gifts);
        d2.definitions("GiftAwardDefinition", c.noSteps ? "[]" : steps);
        if (c.record) d2.userRecords(std::string(R"({"UserPickupGiftRec":[{"UserPickupGiftRecID":"g1",)") + c.record + "}]}");
        CGuiMainScene_V2* pHub = d2.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
        ASSERT_NE(nullptr, pHub);
        // The activity badge waits for a reply, so the arrival flag is raised by hand before the
        // frame that recomputes it.
        CTarnelsDelegate::shared()->setHttpResponseArrived(true);
        d2.step(1);
        EXPECT_EQ(c.badge, d2.shown(pHub, "Textrue_Activity_Flag"));
    }
}

// Walks the three figures through one chain of taps. Every block starts from the phases the block
// before it left behind, so the order of the taps and waits matters.
TEST_F(HubBadgeTest, IslandsPlayTheirTablesByTheAnimationLengths)
{
    d.player();
    CGuiMainScene_V2* pHub = openHub();
    ASSERT_NE(nullptr, pHub);
    const CGuiMainScene_V2::MyAni* pHero = pHub->getHeroAni();
    const CGuiMainScene_V2::MyAni* pLeft = pHub->getLeftAni();
    const CGuiMainScene_V2::MyAni* pRight = pHub->getRightAni();
    ASSERT_NE(nullptr, pHero->m_pSkeleton);
    // The first opening tapped the left island.
    EXPECT_EQ(1, pHub->getSelectedIsland());
    EXPECT_EQ(4, pHub->getLeftPhase());
    EXPECT_EQ(6, pHub->getRightPhase());
    EXPECT_EQ(std::vector<std::string>{"die1"}, names(pLeft));
    EXPECT_EQ((std::vector<std::string>{"drop1", "idle1"}), names(pHero));
    EXPECT_EQ(std::vector<std::string>{"idle1"}, names(pRight));
    EXPECT_TRUE(pHero->m_pSkeleton->isVisible());
    EXPECT_EQ("mainscene_v2_leftIsland_selected.png", d.image(pHub, "Textrue_Adventure"));
    EXPECT_EQ("mainscene_v2_rightIsland.png", d.image(pHub, "Textrue_Versus"));
    // The button on the selected island can be pressed and the other one cannot; tapping the other
    // island first is what moves the selection.
    EXPECT_TRUE(d.enabled(pHub, "Button_Adventure"));
    EXPECT_FALSE(d.enabled(pHub, "Button_Versus"));
    // The waits below rely on "drop1" ending by its own length, so that length must be above zero.
    EXPECT_GT(pHero->m_vecDurations[0], 0.0f);

    // The hero lands, then the right tap follows its row.
    stepPast(d, pHero, "drop1");
    EXPECT_EQ("idle1", pHero->currentName());
    // Finished entries stay in the queue: "idle1" plays now, while entry 0 still stands there with
    // its one play counted. That is why names() further down gives whole rows and not just what is
    // left to play.
    EXPECT_EQ(1, pHero->m_vecPlayCounts[0]);
    d.tap(pHub, "Button_Vs_Click");
    EXPECT_EQ(2, pHub->getSelectedIsland());
    EXPECT_EQ(1, pHub->getLeftPhase());
    EXPECT_EQ(9, pHub->getRightPhase());
    EXPECT_EQ((std::vector<std::string>{"jump1", "drop2", "idle2"}), names(pHero));
    EXPECT_EQ((std::vector<std::string>{"jump", "idle"}), names(pLeft));
    EXPECT_TRUE(pHub->isWaitingForDrop2());
    EXPECT_EQ(std::vector<std::string>{"idle1"}, names(pRight)) << "the right figure waits for the landing";

    // A left tap while "jump1" plays takes the busy row.
    d.step(1);
    // The case needs the hero in mid-jump; had the jump already ended, the tap below would test
    // another row.
    ASSERT_EQ("jump1", pHero->currentName());
    d.tap(pHub, "Button_Ad_Click");
    EXPECT_EQ(4, pHub->getLeftPhase());
    EXPECT_EQ(6, pHub->getRightPhase());
    EXPECT_EQ(std::vector<std::string>{"die1"}, names(pLeft));
    EXPECT_EQ(std::vector<std::string>{"idle1"}, names(pRight));
    EXPECT_EQ((std::vector<std::string>{"drop1", "idle1"}), names(pHero));
    // The new row replaces the hero's queue and "drop2" is no longer in it, so the wait for that
    // landing has to end too.
    EXPECT_FALSE(pHub->isWaitingForDrop2());

    // Right again (not busy once landed), then left from (1, 9): the left figure dies when the
    // hero reaches "drop1".
    stepPast(d, pHero, "drop1");
    d.tap(pHub, "Button_Vs_Click");
    // The right figure's "attack1" is tied to the hero reaching "drop2", so the wait flag falls
    // and the queue changes at the moment "jump1" ends.
    stepPast(d, pHero, "jump1");
    EXPECT_EQ("drop2", pHero->currentName());
    EXPECT_FALSE(pHub->isWaitingForDrop2());
    EXPECT_EQ((std::vector<std::string>{"attack1", "idle2"}), names(pRight));
    stepPast(d, pHero, "drop2");
    stepPast(d, pRight, "attack1");
    // All three figures must be at rest, or the tap would take the busy row tested above instead
    // of the row for phases (1, 9).
    ASSERT_FALSE(pHero->isBusy() || pLeft->isBusy() || pRight->isBusy());
    d.tap(pHub, "Button_Ad_Click");
    EXPECT_EQ((std::vector<std::string>{"jump2", "drop1", "idle1"}), names(pHero));
    EXPECT_EQ((std::vector<std::string>{"jump", "idle1"}), names(pRight));
    EXPECT_TRUE(pHub->isWaitingForDrop1());
    // The left figure keeps its old queue through "jump2"; "die1" replaces it once "drop1" begins.
    EXPECT_EQ((std::vector<std::string>{"jump", "idle"}), names(pLeft));
    stepPast(d, pHero, "jump2");
    EXPECT_EQ(std::vector<std::string>{"die1"}, names(pLeft));
    EXPECT_FALSE(pHub->isWaitingForDrop1());
}

TEST_F(HubBadgeTest, TheHeroLandsBesideTheIslandsFigureNotOnIt)
{
    d.player();
    CGuiMainScene_V2* pHub = openHub();
    ASSERT_NE(nullptr, pHub);
    const CGuiMainScene_V2::MyAni* pHero = pHub->getHeroAni();
    const CGuiMainScene_V2::MyAni* pLeft = pHub->getLeftAni();
    ASSERT_NE(nullptr, pHero->m_pSkeleton);
    ASSERT_NE(nullptr, pLeft->m_pSkeleton);
    // Positions count from the parent, so the distance below means something only while both
    // figures share one.
    ASSERT_EQ(pHero->m_pSkeleton->getParent(), pLeft->m_pSkeleton->getParent());
    // The left figure falls where it stands ("die1") as the hero lands ("drop1") on its island.
    stepPast(d, pHero, "drop1");
    EXPECT_EQ(std::vector<std::string>{"die1"}, names(pLeft));
    // The hero must stand at least 60 units to the left of the figure and at the same height, so
    // the two do not overlap after the landing.
    EXPECT_GE(pLeft->m_pSkeleton->getPositionX() - pHero->m_pSkeleton->getPositionX(), 60.0f);
    EXPECT_FLOAT_EQ(pLeft->m_pSkeleton->getPositionY(), pHero->m_pSkeleton->getPositionY());
}

// The left island is selected when the hub first opens, so one tap already opens its map. The
// right island needs two: the first selects it, the second opens it.
TEST_F(HubBadgeTest, TappingTheSelectedIslandOpensItsWorldMap)
{
    d.player();
    CGuiMainScene_V2* pHub = openHub();
    d.tap(pHub, "Button_Ad_Click");
    ASSERT_TRUE(d.isOpen(E_UIWND_Instance));
    ASSERT_EQ(1u, d.openedWith(E_UIWND_Instance).size());
    cc_params& left = d.openedWith(E_UIWND_Instance)[0];
    // The window receives two parameters, counted from 1: the island, then the world map to show.
    ASSERT_EQ(2, left.size());
    EXPECT_EQ(1, left.get_param(1)->getInt());
    // A cached id of -1 means none is stored, and map 1 is used then.
    const int nCached = CGuiInstanceHelper::getCachedTNWorldMapID(1);
    EXPECT_EQ(nCached == -1 ? 1 : nCached, left.get_param(2)->getInt());
    d.manager()->popUIWnd(E_UIWND_Instance);
    d.step(1);
    d.tap(pHub, "Button_Versus");  // disabled: nothing
    EXPECT_FALSE(d.isOpen(E_UIWND_Instance));
    d.tap(pHub, "Button_Vs_Click");
    EXPECT_FALSE(d.isOpen(E_UIWND_Instance)) << "the first tap selects";
    d.tap(pHub, "Button_Versus");
    ASSERT_TRUE(d.isOpen(E_UIWND_Instance));
    // The list now holds both openings, so the latest one is read.
    EXPECT_EQ(2, d.openedWith(E_UIWND_Instance).back().get_param(1)->getInt());
}

// Level 20 is the limit. At 19 a tap gives a prompt, at 20 it opens the window, and the data is
// fetched on the first opening alone.
TEST_F(HubBadgeTest, ActivityButtonByLevelAndLocalData)
{
    d.player("\"Level\":19");
    CGuiMainScene_V2* pHub = openHub();
    EXPECT_FALSE(d.shown(pHub, "Textrue_InsAct_Name"));
    d.tap(pHub, "Button_InsAct");
    ASSERT_EQ(1u, d.prompts().size());
    EXPECT_EQ("ActInsLimitByLevel(20)", d.prompts()[0].text);
    EXPECT_FALSE(d.prompts()[0].bNodeForm);
    const cocos2d::CCSize ui = CDeviceConfig::getUISize();
    EXPECT_FLOAT_EQ(ui.width / 2, d.prompts()[0].position.x);
    EXPECT_FALSE(d.isOpen(E_UIWND_Instance_ActIns));
    closeHub();

    // The player is replaced between two hubs, so the second hub is built from the new level.
    d.player("\"Level\":20");
    pHub = openHub();
    EXPECT_TRUE(d.shown(pHub, "Textrue_InsAct_Name"));
    d.tap(pHub, "Button_InsAct");
    EXPECT_TRUE(d.isOpen(E_UIWND_Instance_ActIns)) << "opens before the reply";
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{"getActInstanceDefinitionDataInfo"}, d.methods());
    // The reply has been parsed into the shared instance data; this is what the second tap relies
    // on.
    EXPECT_NE(nullptr, CInstanceData::shared()->getSCActAttackBossDefinition(21, 1));
    d.manager()->popUIWnd(E_UIWND_Instance_ActIns);
    d.step(1);
    d.tap(pHub, "Button_InsAct");
    EXPECT_TRUE(d.isOpen(E_UIWND_Instance_ActIns));
    ASSERT_TRUE(d.pump());
    // The list still holds the one request from the first tap, so the second opening sent none.
    EXPECT_EQ(1u, d.methods().size()) << "the stored data opens it at once";
}

// The seven-day gift of this hub (days 0 to 6, hidden from 7) and the hero college badge.
TEST(HubBadges, GiftAndCollegeBadgesFollowTheirRules)
{
    struct Case
    {
        const char* name;
        const char* player;
        const char* records;  // or null
        bool giftButton;
        bool giftBadge;
        bool heroBadge;
    };
    // Level 5 is far below the card's MaxLevel of 30, so it can gain levels but not evolve, and
    // that alone raises no college badge.
    const char* const kCanOnlyLevelUp =
        R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"c1","HeroDefinitionID":9001,"CardLevel":5,"Stars":1}]})";
    // The card is at its MaxLevel of 30 with one star, and the storage holds 10 pieces, exactly
    // the Amount the definition for StarNum 2 asks for.
    const char* const kCanEvolve =
        R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"c1","HeroDefinitionID":9001,"CardLevel":30,"Stars":1}],)"
        R"("TNStorage":[{"TNStorageID":"s1","GoodsType":2,"GoodsID":1,"Amount":10}]})";
    // Days follow the dates: from 26 December 10:00 to 1 January 00:00 fewer than six full days
    // have passed, yet it is day 6. The last three rows use 25 December, day 7, where the gift is
    // hidden and the hero badge is looked at by itself.
    const Case cases[] = {
        {"day 6, today's gift open", R"("CreateTime":"2025-12-26 10:00:00","Level":11)", nullptr, true, true, false},
        {"day 6, today's gift taken", R"("CreateTime":"2025-12-26 10:00:00","Level":11)",
         R"({"TN7DayGiftPickupRec":[{"TN7DayGiftPickupRecID":"g","Day1":1,"Day2":1,"Day3":1,"Day4":1,"Day5":1,"Day6":1,"Day7":1}]})",
         true, false, false},
        {"day 7", R"("CreateTime":"2025-12-25 10:00:00","Level":11)", nullptr, false, false, false},
        {"level 11, a card that can only level up", R"("CreateTime":"2025-12-25 10:00:00","Level":11)", kCanOnlyLevelUp,
         false, false, false},
        {"level 11, a card that can evolve", R"("CreateTime":"2025-12-25 10:00:00","Level":11)", kCanEvolve, false, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowDriver d;
        d.player(c.player);
        d.definitions("HeroDefinition",
                      R"([{"HeroDefinitionID":9001,"HeroNum":1,"MinStars":1,"MaxStars":5,"MaxLevel":30}])");
        d.definitions("LevelDefinition", R"([{"Level":11,"MaxLevel":20}])");
        d.definitions("UpgradationDefinition", R"([{"UpgradationType":1,"StarNum":2,"Amount":10,"Cost":100}])");
        if (c.records) d.userRecords(c.records);
        CGuiMainScene_V2* pHub = d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
        ASSERT_NE(nullptr, pHub);
        CTarnelsDelegate::shared()->setHttpResponseArrived(true);
        d.step(1);
        EXPECT_EQ(c.giftButton, d.shown(pHub, "Button_Gift"));
        // With the button hidden its badge means nothing, so it is compared only while the button
        // shows.
        if (c.giftButton) {
            EXPECT_EQ(c.giftBadge, d.shown(pHub, "Textrue_Gift_Flag"));
        }
        EXPECT_EQ(c.heroBadge, d.shown(pHub, "Textrue_Hero_Flag"));
    }
}

// A skeleton that cannot be loaded must not stop the hub: the queue accepts the calls, stores
// nothing and reports that it is idle, so nothing waits for an animation that will not end.
TEST_F(HubBadgeTest, AMissingSkeletonLeavesItsQueueEmptyAndNeverBusy)
{
    d.player();
    openHub();
    CGuiMainScene_V2::MyAni ani;
    cocos2d::CCNode* pParent = cocos2d::CCNode::create();
    ani.create(pParent, "missing.json", "missing.atlas", 1.0f);
    EXPECT_EQ(nullptr, ani.m_pSkeleton);
    EXPECT_EQ(1, d.logLines("missing.json does not load"));
    ani.setAni(0, "idle", true);
    ani.addAni(0, "jump", false);
    EXPECT_TRUE(ani.m_vecNames.empty());
    EXPECT_FALSE(ani.isBusy());
    // Advancing an empty queue must not reach for a current entry; the name afterwards is an empty
    // string.
    ani.advance(1.0f);
    EXPECT_EQ("", ani.currentName());
}
