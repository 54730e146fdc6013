// The favourite activities: events on the left with their status and badge, the picked event's
// description, time and step rows on the right, claims over loopback, award tips and the reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/FavoriteActivity/GuiFavoriteActivity.h"
#include "UIWindow/FavoriteActivity/GuiFavoriteActivityData.h"
#include "UIWindow/cc_params.h"
#include "base_inc/KVDBDefine.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "reward_test_env.h"

using namespace rewardtest;
using windowkit::WindowDriver;

namespace {

// At the clock (2026-01-01) event 11 runs, 12 is to come, 13 has no start and 15 has times too
// short to cut; 14 is no limited event.
const char* const kEvents =
    R"([{"GiftDefinitionID":11,"GiftType":21,"LimitationType":1,"Limitation1":5,"StartTime":"2025-12-01 00:00:00",)"
    R"("EndTime":"2026-01-31 23:59:59","Title":"Winter","IconTitle":"Winter feast","Icon":"gift_1.png","Description":"Collect the winter gifts."},)"
    R"({"GiftDefinitionID":12,"GiftType":22,"LimitationType":1,"Limitation1":0,"StartTime":"2026-03-01 00:00:00",)"
    R"("EndTime":"2026-03-31 00:00:00","Title":"Spring","IconTitle":"Spring fair","Icon":"gift_2.png","Description":"0 none"},)"
    R"({"GiftDefinitionID":13,"GiftType":23,"LimitationType":1,"StartTime":"","EndTime":"2026-03-31 00:00:00","Title":"Nowhen"},)"
    R"({"GiftDefinitionID":14,"GiftType":24,"LimitationType":2,"StartTime":"2025-12-01 00:00:00","EndTime":"2026-03-31 00:00:00","Title":"Other"},)"
    R"({"GiftDefinitionID":15,"GiftType":25,"LimitationType":1,"StartTime":"2026-01","EndTime":"2026-02","Title":"Short","IconTitle":"Short","Description":"Odd times."}])";
// Event 11: step 1 gold and a hero card, step 2 five awards, step 3 one; event 12: one step.
const char* const kSteps =
    R"([{"GiftAwardDefinitionID":101,"GiftDefinitionID":11,"AwardStep":1,"GoodsType":6,"GoodsID":0,"Amount":100,"Title":"First gifts"},)"
    R"({"GiftAwardDefinitionID":102,"GiftDefinitionID":11,"AwardStep":1,"GoodsType":1,"GoodsID":1101,"GoodsStar":4,"GoodsLevel":3,"Amount":1,"Title":"First gifts"},)"
    R"({"GiftAwardDefinitionID":103,"GiftDefinitionID":11,"AwardStep":2,"GoodsType":3,"GoodsID":1,"Amount":2,"Title":"Second gifts"},)"
    R"({"GiftAwardDefinitionID":104,"GiftDefinitionID":11,"AwardStep":2,"GoodsType":2,"GoodsID":11,"Amount":5,"Title":"Second gifts"},)"
    R"({"GiftAwardDefinitionID":105,"GiftDefinitionID":11,"AwardStep":2,"GoodsType":4,"GoodsID":7,"Amount":1,"Title":"Second gifts"},)"
    R"({"GiftAwardDefinitionID":106,"GiftDefinitionID":11,"AwardStep":2,"GoodsType":18,"GoodsID":3,"Amount":4,"Title":"Second gifts"},)"
    R"({"GiftAwardDefinitionID":107,"GiftDefinitionID":11,"AwardStep":2,"GoodsType":7,"GoodsID":0,"Amount":60,"Title":"Second gifts"},)"
    R"({"GiftAwardDefinitionID":108,"GiftDefinitionID":11,"AwardStep":3,"GoodsType":6,"GoodsID":0,"Amount":900,"Title":"Last gift"},)"
    R"({"GiftAwardDefinitionID":201,"GiftDefinitionID":12,"AwardStep":1,"GoodsType":7,"GoodsID":0,"Amount":10,"Title":"Spring gift"}])";

// Builds one record as a JSON object in text. Numbers go in bare and the two times in quotes, and
// nothing is escaped, so the arguments must hold no quotes or backslashes. An empty szPickup makes
// a step that is not claimed yet.
std::string pickup(const char* szId, int nType, int nStep, int nCumulate, int nFinish, const char* szFinish,
                   const char* szPickup)
{
    return std::string("{\"UserPickupGiftRecID\":\"") + szId + "\",\"GiftType\":" + std::to_string(nType) +
           ",\"AwardStep\":" + std::to_string(nStep) + ",\"Cumulate\":" + std::to_string(nCumulate) +
           ",\"FinishFlag\":" + std::to_string(nFinish) + ",\"FinishTime\":\"" + szFinish + "\",\"PickupTime\":\"" +
           szPickup + "\"}";
}

// Step 1 claimable, step 2 finished outside the span, step 3 claimed.
const std::vector<std::string> kRecords = {
    pickup("p1", 21, 1, 7, 1, "2025-12-20 10:00:00", ""),
    pickup("p2", 21, 2, 3, 1, "2025-11-20 10:00:00", ""),
    pickup("p3", 21, 3, 9, 1, "2025-12-21 10:00:00", "2025-12-22 10:00:00"),
};

// Each test starts from the same five events and nine awards, known to the client and to the
// loopback server alike. The pickup records differ from test to test, so they are not set here; a
// test calls records() before it opens the window.
class FavoriteActivity : public RewardTest
{
protected:
    FavoriteActivity()
    {
        // The client side takes the bare array.
        d.definitions("GiftDefinition", kEvents);
        d.definitions("GiftAwardDefinition", kSteps);
        // The server side takes the same array wrapped in an object under the table's name, so
        // both sides judge a claim by the same definitions.
        d.serverFixture("definitions/GiftDefinition", std::string("{\"GiftDefinition\":") + kEvents + "}");
        d.serverFixture("definitions/GiftAwardDefinition", std::string("{\"GiftAwardDefinition\":") + kSteps + "}");
    }
    // Makes the list the whole set of pickup records in the user pool and in the server's reply
    // data. Both must agree: the window draws its claim buttons from the pool, while the claim
    // itself is answered by the server. An empty list leaves the user without records.
    void records(const std::vector<std::string>& recs)
    {
        std::string list;
        // The comma goes before every element but the first, so an empty list yields "[]" and one
        // record yields no stray comma.
        for (const std::string& r : recs) list += (list.empty() ? "" : ",") + r;
        // The pool is emptied before loading, so that a record of an earlier call cannot stay
        // behind when the new list no longer has it.
        CUserData::shared()->clear_map(CUserData::shared()->m_mapUserPickupGiftRec);
        d.userRecords("{\"UserPickupGiftRec\":[" + list + "]}");
        d.serverFixture("gainUserPickupGift", "{\"code\":1,\"errMsg\":\"\",\"records\":[" + list + "]}");
    }
    // Rows count from 0, and their meaning depends on what the event has. For event 11, row 0 is
    // the description, row 1 the time and step n sits at row n + 1. An event without a description
    // moves everything up by one. The row is looked up anew at each call, so no pointer outlives a
    // rebuild of the list.
    KelvoUI::CUIInterface* right(CUIWindow* w, int i) { return item(w, "List_Right_Detail", i); }
    KelvoUI::CUIInterface* left(CUIWindow* w, int i) { return item(w, "List_Activity", i); }
    // Which of the four slots show, as "1100".
    std::string slots(KelvoUI::CUIInterface* p)
    {
        // The names count from 1, so the first character stands for Textrue_BG1. A row with two
        // awards reads "1100", one with five still "1111".
        std::string s;
        for (int n = 1; n <= 4; ++n) s += itemShown(p, ("Textrue_BG" + std::to_string(n)).c_str()) ? "1" : "0";
        return s;
    }
    // The claim state of a step row: "claim", "disabled", "claimed" or "hidden".
    std::string claim(KelvoUI::CUIInterface* p)
    {
        // The mark is tested before the button. If both show, the answer is "both", a value no
        // test expects, so a row in that state fails its comparison instead of passing as claimed.
        if (itemShown(p, "Textrue_GetReward_Already")) return itemShown(p, "Button_GetReward") ? "both" : "claimed";
        if (!itemShown(p, "Button_GetReward")) return "hidden";
        // Shown but not enabled is a state of its own, apart from a hidden button.
        return itemEnabled(p, "Button_GetReward") ? "claim" : "disabled";
    }
};

}  // namespace

// Opens the window with kRecords and nothing picked, then reads it from left to right: the event
// rows, the name above the right list, the description and time rows, and the three step rows.
TEST_F(FavoriteActivity, EventsOnTheLeftAndTheFirstOnTheRight)
{
    records(kRecords);
    auto* w = d.push<CGuiFavoriteActivity>(E_UIWND_FavoriteActivity);
    ASSERT_NE(nullptr, w);
    // Of the five events, 13 drops out for its empty start and 14 for LimitationType 2. Event 15
    // stays, since both its times are present, however short.
    ASSERT_EQ(3, items(w, "List_Activity")) << "limited events with both times";
    // Only the first row has the selection mark, as the window opens on it. Its badge comes from
    // record p1: step 1, finished on 2025-12-20 within the span of event 11, with no pickup time.
    const struct
    {
        const char* title;
        bool shown, badge;
        const char* status;
    } leftRows[] = {{"Winter", true, true, "hot_Running.png"},
                    {"Spring", false, false, "soonToStart.png"},
                    {"Short", false, false, "soonToStart.png"}};  // times that do not compare count as early
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(leftRows[i].title, itemText(left(w, i), "Text_ItemName"));
        EXPECT_EQ(leftRows[i].shown, itemShown(left(w, i), "Textrue_Show"));
        EXPECT_EQ(leftRows[i].badge, itemShown(left(w, i), "Textrue_RedNode"));
        EXPECT_EQ(leftRows[i].status, itemImage(left(w, i), "Textrue_Des"));
    }
    // The flip and the image name belong to the texture node type, hence the cast. The assertion
    // after it stops the test before a null pointer is used.
    auto* pCard = dynamic_cast<KelvoUI::CUINode_Texture*>(left(w, 0)->getUINodeByName("Textrue_Card"));
    ASSERT_NE(nullptr, pCard);
    EXPECT_TRUE(pCard->isFlipX());
    EXPECT_EQ("gift_1.png", pCard->getImageName());

    // The name above the right side comes from IconTitle, while the row on the left shows Title:
    // "Winter feast" here against "Winter" there.
    EXPECT_EQ("Winter feast", WindowDriver::text(w, "Text_Activity_Name"));
    // One description, one time row and three steps make five. The nine awards do not get rows of
    // their own; those of one AwardStep share a row.
    ASSERT_EQ(5, items(w, "List_Right_Detail"));
    EXPECT_EQ("Collect the winter gifts.", itemText(right(w, 0), "NotePad_DetailDes"));
    EXPECT_EQ("AcitivityTimeDes", itemText(right(w, 1), "Text_AcitivityTimeDes"));
    // Each time is cut into year, month, day and hour, and the rest is dropped: "2026-01-31
    // 23:59:59" ends as 2026,01,31,23. The digits stay text, so "01" keeps its zero.
    EXPECT_EQ("AcitivityTime(2025,12,01,00,2026,01,31,23)", itemText(right(w, 1), "Text_ActivityTime"));
    // The schedule is Cumulate over Limitation1, capped at the target: 7 of 5 gives (5/5), 3 gives
    // (3/5) and 9 gives (5/5). Step 2 has FinishFlag 1 but was finished on 2025-11-20, before the
    // event began on 2025-12-01, so its button shows disabled. Step 3 has a pickup time and shows
    // the mark in place of the button.
    const struct
    {
        const char *name, *schedule, *slots, *claim;
    } steps[] = {{"First gifts", "(5/5)", "1100", "claim"},
                 {"Second gifts", "(3/5)", "1111", "disabled"},
                 {"Last gift", "(5/5)", "1000", "claimed"}};
    // The steps follow the description and time rows, hence the offset of 2.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        KelvoUI::CUIInterface* p = right(w, i + 2);
        EXPECT_EQ(steps[i].name, itemText(p, "Text_Item_Name"));
        EXPECT_TRUE(itemShown(p, "Text_Schedule"));
        EXPECT_EQ(steps[i].schedule, itemText(p, "Text_Schedule"));
        EXPECT_EQ(steps[i].slots, slots(p));
        EXPECT_EQ(steps[i].claim, claim(p));
    }
    KelvoUI::CUIInterface* p2 = right(w, 3);
    // These are awards 103 to 106 in the order of their definitions. Award 107, with its amount of
    // 60, has no slot.
    EXPECT_EQ((std::vector<std::string>{"2", "5", "1", "4"}),
              (std::vector<std::string>{itemText(p2, "Text_Amount1"), itemText(p2, "Text_Amount2"),
                                        itemText(p2, "Text_Amount3"), itemText(p2, "Text_Amount4")}))
        << "the fifth award is left out";
    // Slot 2 holds the award with GoodsType 2, which gets the piece mark; slot 1, with GoodsType
    // 3, gets none.
    EXPECT_TRUE(itemShown(p2, "Textrue_Piece2"));
    EXPECT_FALSE(itemShown(p2, "Textrue_Piece1"));
}

// Picks the second and then the third event, each lacking something the first has, and at last
// opens the window again without records. The row numbers on the right therefore shift from one
// part to the next.
TEST_F(FavoriteActivity, PickingAnEventDisablesItsOwnButtonAndFillsTheRightSide)
{
    records(kRecords);
    auto* w = d.push<CGuiFavoriteActivity>(E_UIWND_FavoriteActivity);
    ASSERT_NE(nullptr, w);
    pressItem(left(w, 1), "Button_ItemClick");
    EXPECT_EQ(12, w->getSelectedActivity());
    // All three rows are compared at once: the pick must disable its own button and leave the
    // other two enabled. Textrue_Show moves with it, so exactly one row bears the mark.
    EXPECT_EQ((std::vector<bool>{true, false, true}),
              (std::vector<bool>{itemEnabled(left(w, 0), "Button_ItemClick"), itemEnabled(left(w, 1), "Button_ItemClick"),
                                 itemEnabled(left(w, 2), "Button_ItemClick")}));
    EXPECT_EQ((std::vector<bool>{false, true, false}),
              (std::vector<bool>{itemShown(left(w, 0), "Textrue_Show"), itemShown(left(w, 1), "Textrue_Show"),
                                 itemShown(left(w, 2), "Textrue_Show")}));
    EXPECT_EQ("Spring fair", WindowDriver::text(w, "Text_Activity_Name"));
    // The description of event 12 is "0 none", so its row is missing. The time row moves up to 0
    // and the single step to 1.
    ASSERT_EQ(2, items(w, "List_Right_Detail")) << "a description beginning with 0 is none";
    EXPECT_EQ("AcitivityTime(2026,03,01,00,2026,03,31,00)", itemText(right(w, 0), "Text_ActivityTime"));
    // With a target of 0 there is nothing to count towards, so the schedule is hidden and not
    // drawn as (0/0).
    EXPECT_FALSE(itemShown(right(w, 1), "Text_Schedule")) << "Limitation1 0";
    // kRecords holds records of GiftType 21 only. A step of type 22 has none, and that alone
    // disables its button.
    EXPECT_EQ("disabled", claim(right(w, 1)));

    // Times too short to cut leave the time row out.
    pressItem(left(w, 2), "Button_ItemClick");
    // Event 15 has no awards either, so with the time row left out only the description remains.
    ASSERT_EQ(1, items(w, "List_Right_Detail"));
    EXPECT_EQ("Odd times.", itemText(right(w, 0), "NotePad_DetailDes"));

    // Without any pickup record every claim button is disabled.
    records({});
    // The open window is closed and a new one made, so that it is built from the emptied records.
    // The steps in between let the closing finish.
    d.manager()->popUIWnd(E_UIWND_FavoriteActivity);
    d.step(2);
    w = d.push<CGuiFavoriteActivity>(E_UIWND_FavoriteActivity);
    ASSERT_NE(nullptr, w);
    // The new window starts on event 11 again, whose steps stand in rows 2 to 4. Without a record
    // even step 1 can no longer be claimed, and the badge goes with it.
    for (int i = 2; i < 5; ++i) EXPECT_FALSE(itemEnabled(right(w, i), "Button_GetReward")) << i;
    EXPECT_FALSE(itemShown(left(w, 0), "Textrue_RedNode"));
}

// Runs one window per case and looks at the first row only. The badge and the status are judged
// separately: the badge by the record of step 1, the status by the clock.
TEST_F(FavoriteActivity, TheBadgeAndTheStatusFollowTheFirstStepAndTheClock)
{
    // The badge asks whether step 1 was finished within the event's span and not claimed, not
    // whether the event runs now. With p1, finished on 2025-12-20, it therefore shows even before
    // the start and after the end.
    const struct
    {
        const char* name;
        std::vector<std::string> recs;
        // Seconds added to the default clock of 2026-01-01. Minus 40 days is 2025-11-22, before
        // the start on 2025-12-01; plus 40 days is 2026-02-10, after the end on 2026-01-31.
        long long clock;
        bool badge;
        const char* status;
    } cases[] = {
        {"first step claimable", {kRecords[0]}, 0, true, "hot_Running.png"},
        {"only a later step claimable", {pickup("q", 21, 2, 3, 1, "2025-12-20 10:00:00", "")}, 0, false, "hot_Running.png"},
        {"first step finished outside the span", {pickup("q", 21, 1, 3, 1, "2026-02-02 10:00:00", "")}, 0, false, "hot_Running.png"},
        {"first step claimed", {pickup("q", 21, 1, 3, 1, "2025-12-20 10:00:00", "2025-12-21 00:00:00")}, 0, false, "hot_Running.png"},
        {"first step not finished", {pickup("q", 21, 1, 3, 0, "2025-12-20 10:00:00", "")}, 0, false, "hot_Running.png"},
        {"before the start", {kRecords[0]}, -40LL * 86400, true, "soonToStart.png"},
        {"after the end", {kRecords[0]}, 40LL * 86400, true, "haveEnded.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        records(c.recs);
        // Counted from the default clock each time, so the shift of one case does not add to the
        // next. Clock and records are both set before the window is built.
        d.setClock(cocos2d::testkit::Harness::kDefaultClock + c.clock);
        auto* w = d.push<CGuiFavoriteActivity>(E_UIWND_FavoriteActivity);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.badge, itemShown(left(w, 0), "Textrue_RedNode"));
        EXPECT_EQ(c.status, itemImage(left(w, 0), "Textrue_Des"));
        // The expected words are derived from the expected image, so a case names its state once.
        // What is neither running nor soon counts as ended.
        const std::string strWords = std::string(c.status) == "hot_Running.png" ? "ActivityRunning"
                                     : std::string(c.status) == "soonToStart.png" ? "ActivitySoon"
                                                                                   : "ActivityEnded";
        EXPECT_EQ(strWords, itemText(left(w, 0), "Text_Des")) << "the state in words as well";
        d.manager()->popUIWnd(E_UIWND_FavoriteActivity);
        d.step(2);
    }
}

// Claims step 1 of event 11 twice from a fresh start, once with the event merely shown and once
// with it picked. The rebuild after the claim must keep that difference.
TEST_F(FavoriteActivity, AClaimRebuildsBothSidesAndRefreshesTheHub)
{
    for (bool bPicked : {false, true}) {
        SCOPED_TRACE(bPicked ? "the event picked on the left" : "nothing picked");
        records(kRecords);
        RewardTest::purgeAll();
        d.push(E_UIWND_MainScene_V2);
        auto* w = d.push<CGuiFavoriteActivity>(E_UIWND_FavoriteActivity);
        ASSERT_NE(nullptr, w);
        if (bPicked) pressItem(left(w, 0), "Button_ItemClick");
        // Both counts are taken after the opening and the pick, so that only what the claim itself
        // causes is compared below.
        const std::size_t nEvents = d.eventsTo(E_UIWND_MainScene_V2).size();
        const std::size_t nRequests = d.requests().size();
        // Row 2 is step 1, whose record is p1; that id is what the request must carry.
        pressItem(right(w, 2), "Button_GetReward");
        ASSERT_TRUE(d.pump());
        auto reqs = d.requests();
        ASSERT_EQ(nRequests + 1, reqs.size());
        EXPECT_EQ("gainUserPickupGift", reqs.back().method);
        // The request names the user and the record. Neither the event nor the step is sent.
        EXPECT_EQ(R"({"TNUserID":"10001","UserPickupGiftRecID":"p1"})", reqs.back().paramText);
        EXPECT_EQ("ActivityGetRewardSuc", promptTexts());
        std::vector<int> events = d.eventsTo(E_UIWND_MainScene_V2);
        // The events are compared in their order: the hub gets 3 first and then 2, and nothing
        // else.
        EXPECT_EQ((std::vector<int>{3, 2}), std::vector<int>(events.begin() + nEvents, events.end()));
        EXPECT_EQ("claimed", claim(right(w, 2))) << "the claimed step shows its mark";
        EXPECT_FALSE(itemShown(left(w, 0), "Textrue_RedNode"));
        // The picked event's button stays disabled after the rebuild. If nothing was picked, the
        // first event's button stays enabled even though its details are on the right.
        EXPECT_EQ(bPicked, !itemEnabled(left(w, 0), "Button_ItemClick"));
        EXPECT_EQ(3, items(w, "List_Activity"));
        // The hero card of award 102 has reached the local database too, under a key the server
        // made for this user.
        EXPECT_NE(std::string::npos, rows(KelvoDB::TblUserData_TNUserHeroCards).find("10001_reward"));
        d.manager()->popUIWnd(E_UIWND_FavoriteActivity);
        d.manager()->popUIWnd(E_UIWND_MainScene_V2);
        // Enough steps for the prompt to go, as the next round expects promptTexts to hold its own
        // text alone.
        d.step(150);
    }
}

// Both refusals are sent from the same open window. That works only because a refused claim leaves
// the row as it was, so its button can be pressed again.
TEST_F(FavoriteActivity, AFailedClaimPromptsOnlyItsOwnMessage)
{
    records(kRecords);
    auto* w = d.push<CGuiFavoriteActivity>(E_UIWND_FavoriteActivity);
    ASSERT_NE(nullptr, w);
    // The second reply has no message. It must prompt nothing, and in particular not repeat the
    // text of the first.
    const struct
    {
        const char* fixture;
        std::string prompt;
    } cases[] = {{R"({"code":4,"errMsg":"Claimed elsewhere","info":{}})", "Claimed elsewhere"},
                 {R"({"code":4,"info":{}})", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Replaces the reply that records() set up, so the server refuses although the client
        // offers the claim.
        d.serverFixture("gainUserPickupGift", c.fixture);
        pressItem(right(w, 2), "Button_GetReward");
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(c.prompt, promptTexts());
        EXPECT_EQ("claim", claim(right(w, 2))) << "the lists stay";
        d.step(150);
    }
}

// Holds one slot of each kind of award, checks which tip opens and what it is given, then lets go.
// Row 2 is step 1 and row 3 is step 2; slots count from 1.
TEST_F(FavoriteActivity, HoldingAnAwardShowsItsTipAndReleasingClosesIt)
{
    records(kRecords);
    auto* w = d.push<CGuiFavoriteActivity>(E_UIWND_FavoriteActivity);
    ASSERT_NE(nullptr, w);
    // The plain tips get GoodsID and then GoodsType, so award 106 gives {3, 18}; the skill tip
    // gets the id alone. For the hero card, 4 and 3 are the GoodsStar and GoodsLevel of award 102.
    // Gold, in row 2 slot 1, opens no tip.
    const struct
    {
        int row, slot;
        E_UIWindowId tip;  // -1: none
        std::vector<int> ints;
        const char* text;  // the hero card's name and skill, "" otherwise
    } cases[] = {
        {2, 2, E_UIWND_CommonBossTips, {1, 4, 3, 120, 80, 900}, "Orwen|Flame Lash"},
        {3, 1, E_UIWND_CommonExpTip, {1, 3}, ""},
        {3, 2, E_UIWND_CommonPieceTip, {11, 2}, ""},
        {3, 3, E_UIWND_CommonSkillTip, {7}, ""},
        {3, 4, E_UIWND_CommonNormalTip, {3, 18}, ""},
        {2, 1, static_cast<E_UIWindowId>(-1), {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " slot " + std::to_string(c.slot));
        const std::string button = "Button_Card" + std::to_string(c.slot);
        // The number of earlier openings is kept, so that the check below proves a new one. It is
        // not asked for -1, which is no window id.
        const std::size_t nOpened = c.tip >= 0 ? d.openedWith(c.tip).size() : 0;
        holdItem(right(w, c.row), button.c_str(), true);
        d.step(2);
        if (c.tip < 0) {
            // The activity window must still be on top, which shows that no tip of another kind
            // opened either. The button is then released, so that it does not stay held into the
            // next case.
            EXPECT_EQ(E_UIWND_FavoriteActivity, d.manager()->getTopUIWndId());
            holdItem(right(w, c.row), button.c_str(), false);
            continue;
        }
        ASSERT_TRUE(d.isOpen(c.tip));
        ASSERT_EQ(nOpened + 1, d.openedWith(c.tip).size());
        cc_params& args = d.openedWith(c.tip).back();
        const bool bHero = c.tip == E_UIWND_CommonBossTips;
        // The arguments are the numbers, two texts for a hero, and four for the placement: 6 + 2 +
        // 4 = 12 for the hero card, 2 + 4 = 6 for the experience tip, 1 + 4 = 5 for the skill tip.
        ASSERT_EQ(c.ints.size() + (bHero ? 2u : 0u) + 4u, args.size());
        if (bHero) {
            EXPECT_EQ(1, args.get_param(1)->getInt());
            EXPECT_STREQ("Orwen", args.get_param(2)->getString());
            // The name is parameter 2, between the first number and the others, so parameter k
            // matches ints[k - 2]: parameter 3 is ints[1], the 4.
            for (int k = 3; k <= 7; ++k) EXPECT_EQ(c.ints[k - 2], args.get_param(k)->getInt()) << k;
            EXPECT_STREQ("Flame Lash", args.get_param(8)->getString());
        } else {
            // Parameters count from 1 and the vector from 0.
            for (std::size_t k = 0; k < c.ints.size(); ++k) EXPECT_EQ(c.ints[k], args.get_param(k + 1)->getInt()) << k;
        }
        // The last four parameters are the placement. With 6 arguments these are 3 to 6, directly
        // after the two numbers. Only their type is checked, not where the tip lands.
        for (std::size_t k = args.size() - 3; k <= args.size(); ++k)
            EXPECT_EQ(cc_objval::E_OBJ_FLOAT, args.get_param(k)->getType()) << "placement " << k;
        holdItem(right(w, c.row), button.c_str(), false);
        d.step(2);
        EXPECT_FALSE(d.isOpen(c.tip));
    }
}

// Feeds the reader replies directly, without window or server. The calls build on one another: the
// message of the first must outlast the replies after it, and the refused reply must leave nothing
// for the accepted one to find.
TEST_F(FavoriteActivity, TheReplyReaderSkipsBadElementsAndKeepsTheLastMessage)
{
    CGuiFavoriteActivityData* pData = CGuiFavoriteActivityData::shared();
    // The reader takes a pointer to text that is not const, hence the cast. The string belongs to
    // the caller and lives until the call returns.
    auto parse = [&](const std::string& s) {
        return pData->parseServerReturnFavoriteActivityData(const_cast<char*>(s.c_str()));
    };
    EXPECT_EQ(0, parse(R"({"code":3,"errMsg":"first"})"));
    // A reply without errMsg leaves the message as it was, so "first" is still there.
    EXPECT_EQ(0, parse(R"({"code":3})"));
    EXPECT_EQ("first", pData->getErrorMsg());
    // Empty text, text that breaks off and a code that is no whole number are all refused with 0.
    for (const char* bad : {"", "[", R"({"code":1.5})"}) EXPECT_EQ(0, parse(bad)) << bad;
    EXPECT_EQ(1, parse(R"({"code":1,"info":{}})"));
    // The shared tail of two replies, closing both info and the whole object. Each array has one
    // good element and one that is no object, so skipping can be told from refusing.
    const std::string strRows =
        R"("UserPickupGiftRec":[)" + pickup("z1", 21, 1, 5, 1, "2025-12-20 10:00:00", "2025-12-20 11:00:00") +
        R"(,"broken"],"TNUserHeroCards":[1,{"TNUserHeroCardsID":"hz","HeroDefinitionID":1101}]}})";
    EXPECT_EQ(0, parse(R"({"code":1,"info":{"TNUser":{"AntsCurrency":"x","GameCurrency":77},)" + strRows))
        << "a purse member that is no number refuses the whole reply";
    // The 77 beside the bad member was readable and still is not taken. The card and the pickup
    // record are not kept either: a refused reply changes nothing.
    EXPECT_NE(77, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    EXPECT_EQ(nullptr, CUserData::shared()->getSCTNUserHeroCards("hz"));
    EXPECT_EQ("", rows(KelvoDB::TblUserData_UserPickupGiftRec));
    // The same rows pass once the purse is in order, so it was the purse that refused them and not
    // the broken elements.
    EXPECT_EQ(1, parse(R"({"code":1,"info":{"TNUser":{"GameCurrency":77},)" + strRows))
        << "elements the reader refuses are skipped";
    EXPECT_EQ(77, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    // AntsCurrency is not in this reply and keeps its value; a missing member is not read as 0.
    EXPECT_EQ(85, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    ASSERT_NE(nullptr, CUserData::shared()->getSCTNUserHeroCards("hz"));
    EXPECT_EQ("z1|21|1|5|1|2025-12-20 10:00:00|2025-12-20 11:00:00|\n", rows(KelvoDB::TblUserData_UserPickupGiftRec));
    // Only the clearing of the message matters here, so the request text that comes back is not
    // used.
    pData->getFavoriteActivityPostData("z1");
    EXPECT_EQ("", pData->getErrorMsg()) << "a new request forgets the old message";
}
