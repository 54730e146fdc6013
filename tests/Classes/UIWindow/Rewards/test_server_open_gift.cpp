// The seven-day gifts: the day number at universal-time midnights in two zones, the day flags and
// today's test, the two windows, the pickup over loopback and the reply reader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"
#include "UIWindow/ServerOpenGift/GuiServerListGift.h"
#include "UIWindow/ServerOpenGift/GuiServerOpenGift.h"
#include "base_inc/KVDBDefine.h"
#include "modules/UIWidget/UIInterface.h"
#include "reward_test_env.h"

using namespace rewardtest;
using windowkit::WindowDriver;

namespace {

const long long kNow = cocos2d::testkit::Harness::kDefaultClock;  // 2026-01-01 00:00:00 UTC
const long long kDay = 86400;

const char* const kGifts =
    R"([{"GiftDefinitionID":1,"GiftType":5,"LimitationType":1,"StartTime":"2026-01-01 00:00:00","EndTime":"2026-02-01 00:00:00"},)"
    R"({"GiftDefinitionID":2,"GiftType":6,"LimitationType":2,"Title":"Seven-day gift"}])";
// Day 1 two awards, day 3 five, day 7 a hero card; the other days none.
const char* const kAwards =
    R"([{"GiftAwardDefinitionID":1,"GiftDefinitionID":2,"AwardStep":1,"GoodsType":6,"GoodsID":0,"Amount":2000},)"
    R"({"GiftAwardDefinitionID":2,"GiftDefinitionID":2,"AwardStep":1,"GoodsType":3,"GoodsID":1,"Amount":2},)"
    R"({"GiftAwardDefinitionID":3,"GiftDefinitionID":2,"AwardStep":3,"GoodsType":6,"GoodsID":0,"Amount":10000},)"
    R"({"GiftAwardDefinitionID":4,"GiftDefinitionID":2,"AwardStep":3,"GoodsType":7,"GoodsID":0,"Amount":50},)"
    R"({"GiftAwardDefinitionID":5,"GiftDefinitionID":2,"AwardStep":3,"GoodsType":3,"GoodsID":1,"Amount":3},)"
    R"({"GiftAwardDefinitionID":6,"GiftDefinitionID":2,"AwardStep":3,"GoodsType":2,"GoodsID":11,"Amount":10},)"
    R"({"GiftAwardDefinitionID":7,"GiftDefinitionID":2,"AwardStep":3,"GoodsType":4,"GoodsID":7,"Amount":1},)"
    R"({"GiftAwardDefinitionID":8,"GiftDefinitionID":1,"AwardStep":1,"GoodsType":6,"GoodsID":0,"Amount":1},)"
    R"({"GiftAwardDefinitionID":9,"GiftDefinitionID":2,"AwardStep":7,"GoodsType":1,"GoodsID":1101,"Amount":1}])";

// Writes all seven day fields, with 0 for the days the list does not reach: {1, 0, 1} gives Day1
// and Day3 as 1 and the other five as 0. Entries past the seventh are ignored.
std::string pickupRecord(const std::vector<int>& days)
{
    std::string rec = R"({"TN7DayGiftPickupRecID":"g1")";
    for (std::size_t i = 0; i < 7; ++i)
        rec += ",\"Day" + std::to_string(i + 1) + "\":" + std::to_string(i < days.size() ? days[i] : 0);
    return rec + "}";
}

// The zone of the local-time texts for one scope; the kit's own zone (UTC) afterwards.
class Zone
{
public:
    // The C library keeps its own idea of the zone, so tzset has to follow the change of TZ before
    // local times are converted.
    explicit Zone(const char* szZone)
    {
        setenv("TZ", szZone, 1);
        tzset();
    }
    // Being a destructor, it also runs when a failed assertion leaves the test early, so later
    // tests do not inherit the zone.
    ~Zone()
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

// Gives client and server the same gift definitions, then offers registeredDaysAgo to choose the
// day and the flags. Tests call it before they open a window or ask for the day.
class ServerOpenGift : public RewardTest
{
protected:
    ServerOpenGift()
    {
        d.definitions("GiftDefinition", kGifts);
        d.definitions("GiftAwardDefinition", kAwards);
        d.serverFixture("definitions/GiftDefinition", std::string("{\"GiftDefinition\":") + kGifts + "}");
        d.serverFixture("definitions/GiftAwardDefinition", std::string("{\"GiftAwardDefinition\":") + kAwards + "}");
    }
    // Registered that many days before the clock (the clock at midnight UTC).
    void registeredDaysAgo(int nDays, const std::vector<int>& days = {})
    {
        // The registration stays fixed and the clock moves. It stands one hour past midnight: 2
        // days gives 2026-01-03 01:00, which is day 3 with index 2.
        d.player("\"CreateTime\":\"2026-01-01 00:00:00\"");
        d.setClock(kNow + nDays * kDay + 3600);
        // Emptied even when no flags are given, so that an empty list means a user without any
        // pickup record.
        CUserData::shared()->clear_map(CUserData::shared()->m_mapTN7DayGiftPickupRec);
        if (!days.empty()) d.userRecords("{\"TN7DayGiftPickupRec\":[" + pickupRecord(days) + "]}");
        // The data object keeps its flags as a snapshot, so it is dropped after the records have
        // changed. A pointer taken from shared() before this call must not be used after it.
        CGUIServerOpenGiftData::purgeShared();
    }
    struct DayRow
    {
        bool button;
        std::string state;  // "" when the state image is hidden
    };
    DayRow dayRow(CUIWindow* w, int i)
    {
        KelvoUI::CUIInterface* p = item(w, "List_Server_Gift", i);
        // The image is read only while it shows. A hidden one gives "", so a name left on a hidden
        // node cannot pass for a state.
        return {itemShown(p, "Button_Geted"), itemShown(p, "Textrue_have_Geted") ? itemImage(p, "Textrue_have_Geted") : ""};
    }
};

}  // namespace

// What counts is the number of midnights in universal time since the registration, not full spans
// of 24 hours and not local midnights.
TEST_F(ServerOpenGift, TheDayNumberTurnsAtUniversalMidnight)
{
    // Registered at 23:59, a user is on day 1 a minute later. In Shanghai, eight hours ahead,
    // 07:30 is 23:30 of the day before in universal time, so the day turns at 08:00 local. At
    // 09:00 it is already 01:00 of the same day, and the next turn is almost a day off. An empty
    // time counts as day 0, however late the clock.
    const struct
    {
        const char* zone;
        const char* created;
        long long clock;
        int day;
    } cases[] = {
        {"UTC", "2026-01-01 00:00:00", kNow, 0},
        {"UTC", "2026-01-01 00:00:00", kNow + kDay - 1, 0},
        {"UTC", "2026-01-01 00:00:00", kNow + kDay, 1},
        {"UTC", "2026-01-01 00:00:00", kNow + 7 * kDay, 7},
        {"UTC", "2025-12-31 23:59:00", kNow, 1},
        {"Asia/Shanghai", "2026-01-01 07:30:00", kNow - 1, 0},  // 07:59:59 local
        {"Asia/Shanghai", "2026-01-01 07:30:00", kNow, 1},      // 08:00 local the same day
        {"Asia/Shanghai", "2026-01-01 09:00:00", kNow + kDay - 1, 0},
        {"Asia/Shanghai", "2026-01-01 09:00:00", kNow + kDay, 1},
        {"UTC", "", kNow + 30 * kDay, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.created + " at " + std::to_string(c.clock - kNow));
        // In force for this round only; it has to stand before the player and the clock, as the
        // creation time is local text.
        Zone zone(c.zone);
        d.player(std::string("\"CreateTime\":\"") + c.created + "\"");
        d.setClock(c.clock);
        EXPECT_EQ(c.day, CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift());
    }
    // One digit short of a full time. It is not read as a near match; the result is past index 6,
    // so the seven days count as over.
    d.player("\"CreateTime\":\"2026-01-01 00:00:0\"");
    d.setClock(kNow);
    EXPECT_GT(CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift(), 6) << "18 characters: long over";
    // Without a player the answer is 0, the same as on the day of registration.
    d.noPlayer();
    EXPECT_EQ(0, CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift());
}

TEST_F(ServerOpenGift, DayFlagsAndTodaysTestReadTodaysFieldOnly)
{
    registeredDaysAgo(0, {1, 0, 1, 0, 0, 0, 1});
    CGUIServerOpenGiftData* pGift = CGUIServerOpenGiftData::shared();
    EXPECT_EQ((std::vector<int>{1, 0, 1, 0, 0, 0, 1}),
              (std::vector<int>{pGift->DayGeted(0), pGift->DayGeted(1), pGift->DayGeted(2), pGift->DayGeted(3),
                                pGift->DayGeted(4), pGift->DayGeted(5), pGift->DayGeted(6)}));
    // An index outside 0 to 6 answers 0 and does not reach past the seven flags.
    EXPECT_EQ(0, pGift->DayGeted(7));
    EXPECT_EQ(0, pGift->DayGeted(-1));

    // Only the flag of the current day counts: with {1} it is 1 on day index 0 but 0 on index 1.
    // On index 7 there is no field left, so seven taken days still give 0, and so does a user
    // without a record.
    const struct
    {
        int daysAgo;
        std::vector<int> flags;
        int today;
    } cases[] = {
        {0, {1}, 1}, {1, {1}, 0}, {1, {1, 1}, 1}, {6, {0, 0, 0, 0, 0, 0, 1}, 1}, {7, {1, 1, 1, 1, 1, 1, 1}, 0}, {2, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.daysAgo));
        registeredDaysAgo(c.daysAgo, c.flags);
        // The static function is used here and not pGift, since registeredDaysAgo has just dropped
        // the object pGift pointed to.
        EXPECT_EQ(c.today, CGUIServerOpenGiftData::SevenGiftsOfTodayIsGeted());
    }
}

// Opens the list on day 1, day 4 and day 10 and compares every row. A row has the button, one of
// two images, or neither when its day is still to come.
TEST_F(ServerOpenGift, TheListShowsEachDaysStateAndAwards)
{
    registeredDaysAgo(0);
    auto* w = d.push<CGuiServerListGift>(E_UIWND_ServerOpenGiftList);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("ServerGiftTitle(Number1)", WindowDriver::text(w, "Text_Title"));
    ASSERT_EQ(7, items(w, "List_Server_Gift"));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        DayRow r = dayRow(w, i);
        EXPECT_EQ(i == 0, r.button);
        EXPECT_EQ("", r.state);
        EXPECT_EQ("DayofSeven(" + std::to_string(i + 1) + ")", itemText(item(w, "List_Server_Gift", i), "Text_Item_Index"));
        EXPECT_EQ("ServerGift", itemText(item(w, "List_Server_Gift", i), "Text_Item_Title"));
    }
    KelvoUI::CUIInterface* p0 = item(w, "List_Server_Gift", 0);
    // Day 1 has two awards: 2000 in slot 1 and the book in slot 2. Slot 3 has nothing to show and
    // must be empty.
    EXPECT_EQ("2000", itemText(p0, "Text_Number1"));
    EXPECT_EQ("Small Tome", itemText(p0, "Text_Item_Name2"));
    EXPECT_EQ("", itemText(p0, "Text_Number3"));
    d.manager()->popUIWnd(E_UIWND_ServerOpenGiftList);
    d.step(2);

    // Day 4: days 1 and 3 taken, day 2 missed, today open; the five awards of day 3 show four.
    registeredDaysAgo(3, {1, 0, 1});
    w = d.push<CGuiServerListGift>(E_UIWND_ServerOpenGiftList);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("ServerGiftTitle(Number4)", WindowDriver::text(w, "Text_Title"));
    // Index 3 is today. Before it, a day is either taken or out of date; after it, a row has
    // neither button nor image.
    const DayRow want[] = {{false, "HaveGeted.png"}, {false, "OutOfDate.png"}, {false, "HaveGeted.png"}, {true, ""},
                           {false, ""}, {false, ""}, {false, ""}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        DayRow r = dayRow(w, i);
        EXPECT_EQ(want[i].button, r.button);
        EXPECT_EQ(want[i].state, r.state);
    }
    KelvoUI::CUIInterface* p2 = item(w, "List_Server_Gift", 2);
    // Awards 3 to 6 in order. The fifth, the skill with amount 1, finds no slot.
    EXPECT_EQ((std::vector<std::string>{"10000", "50", "3", "10"}),
              (std::vector<std::string>{itemText(p2, "Text_Number1"), itemText(p2, "Text_Number2"),
                                        itemText(p2, "Text_Number3"), itemText(p2, "Text_Number4")}));
    EXPECT_TRUE(itemShown(p2, "Textrue_fragment4")) << "the hero piece";
    EXPECT_FALSE(itemShown(p2, "Textrue_fragment3"));
    d.manager()->popUIWnd(E_UIWND_ServerOpenGiftList);
    d.step(2);

    // Past the seven days every row is a past day.
    registeredDaysAgo(9, {1});
    w = d.push<CGuiServerListGift>(E_UIWND_ServerOpenGiftList);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("HaveGeted.png", dayRow(w, 0).state);
    // Only day 1 was taken, so the other six are out of date. With the index past 6 no row is
    // today's, and none has a button.
    for (int i = 1; i < 7; ++i) EXPECT_EQ("OutOfDate.png", dayRow(w, i).state) << i;
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(dayRow(w, i).button) << i;
}

// Follows one pickup from the button to the server and back: the request, the hub's events, the
// prompt, the closing of the window, the flags and the purse, and last the list opened again.
TEST_F(ServerOpenGift, APickupPostsTheHubEventsPromptsAnyMessageAndCloses)
{
    registeredDaysAgo(0);
    d.serverFixture("gainTN7DayGiftPickup", R"({"code":1,"errMsg":"Enjoy","DueDay":0,"records":[]})");
    d.push(E_UIWND_MainScene_V2);
    auto* w = d.push<CGuiServerListGift>(E_UIWND_ServerOpenGiftList);
    ASSERT_NE(nullptr, w);
    // The hub may have had events while opening, so only those after this count are compared.
    const std::size_t nEvents = d.eventsTo(E_UIWND_MainScene_V2).size();
    pressItem(item(w, "List_Server_Gift", 0), "Button_Geted");
    ASSERT_TRUE(d.pump());
    ASSERT_EQ(1u, d.requests().size());
    EXPECT_EQ("gainTN7DayGiftPickup", d.requests()[0].method);
    // The request names no day, only the user.
    EXPECT_EQ(R"({"TNUserID":"10001"})", d.requests()[0].paramText);
    std::vector<int> events = d.eventsTo(E_UIWND_MainScene_V2);
    EXPECT_EQ((std::vector<int>{9, 3, 2}), std::vector<int>(events.begin() + nEvents, events.end()));
    EXPECT_EQ("Enjoy", promptTexts()) << "a message of a success is shown too";
    EXPECT_FALSE(d.isOpen(E_UIWND_ServerOpenGiftList));
    // The flags follow the pickup without the object being made anew, so both ways of asking about
    // today agree.
    EXPECT_EQ(1, CGUIServerOpenGiftData::shared()->DayGeted(0));
    EXPECT_EQ(1, CGUIServerOpenGiftData::SevenGiftsOfTodayIsGeted());
    // The sample purse of 15400 and the 2000 of day 1.
    EXPECT_EQ(17400, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency) << "the server's purse with the day's gold";

    w = d.push<CGuiServerListGift>(E_UIWND_ServerOpenGiftList);
    ASSERT_NE(nullptr, w);
    EXPECT_FALSE(dayRow(w, 0).button);
    EXPECT_EQ("HaveGeted.png", dayRow(w, 0).state);
}

// After a refusal the window stays open, the hub hears nothing and the day stays open. The second
// reply has no message, so nothing may be prompted.
TEST_F(ServerOpenGift, ARefusedPickupKeepsTheWindowAndPromptsOnlyItsOwnMessage)
{
    const struct
    {
        const char* fixture;
        std::string prompt;
    } cases[] = {
        {R"({"code":3,"errMsg":"Come back tomorrow","info":{}})", "Come back tomorrow"},
        {R"({"code":3,"info":{}})", ""},
    };
    d.push(E_UIWND_MainScene_V2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Starts the case over; it also drops the data object, and the message of the case before
        // with it.
        registeredDaysAgo(0);
        d.serverFixture("gainTN7DayGiftPickup", c.fixture);
        const std::size_t nEvents = d.eventsTo(E_UIWND_MainScene_V2).size();
        auto* w = d.push<CGuiServerListGift>(E_UIWND_ServerOpenGiftList);
        ASSERT_NE(nullptr, w);
        pressItem(item(w, "List_Server_Gift", 0), "Button_Geted");
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(c.prompt, promptTexts());
        EXPECT_TRUE(d.isOpen(E_UIWND_ServerOpenGiftList));
        EXPECT_EQ(nEvents, d.eventsTo(E_UIWND_MainScene_V2).size());
        EXPECT_EQ(0, CGUIServerOpenGiftData::SevenGiftsOfTodayIsGeted());
        d.manager()->popUIWnd(E_UIWND_ServerOpenGiftList);
        // Lets the prompt go before the next case reads the prompts.
        d.step(150);
    }
}

// The first half only reads the window; the second opens it again above the hub and picks the gift
// up.
TEST_F(ServerOpenGift, TodaysWindowListsEveryAwardOfTheDayAndPicksItUp)
{
    registeredDaysAgo(2);
    auto* w = d.push<CGuiServerOpenGift>(E_UIWND_ServerOpenGift);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("ServerGiftTitle(Number3)", WindowDriver::text(w, "Text_Title"));
    // This window gives every award a row of its own, so all five of day 3 are here, while a row
    // of the seven-day list stops at four.
    ASSERT_EQ(5, items(w, "List_Server_Gift"));
    EXPECT_EQ("GoodsNum(10000)", itemText(item(w, "List_Server_Gift", 0), "Text_Number"));
    EXPECT_EQ("GoodsNum(1)", itemText(item(w, "List_Server_Gift", 4), "Text_Number"));
    EXPECT_TRUE(itemShown(item(w, "List_Server_Gift", 3), "Textrue_fragment"));
    EXPECT_EQ("Flame Lash", itemText(item(w, "List_Server_Gift", 4), "Text_Item_Name"));

    d.manager()->popUIWnd(E_UIWND_ServerOpenGift);
    d.step(2);
    d.serverFixture("gainTN7DayGiftPickup", R"({"code":1,"errMsg":"","DueDay":2,"records":[]})");
    d.push(E_UIWND_MainScene_V2);
    w = d.push<CGuiServerOpenGift>(E_UIWND_ServerOpenGift);
    // The hub is already open below, as it would be when the gift is picked up in play.
    ASSERT_NE(nullptr, w);
    d.fire(w, "Button_Get");
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_ServerOpenGift));
    EXPECT_EQ("", promptTexts());
    EXPECT_EQ(1, CGUIServerOpenGiftData::SevenGiftsOfTodayIsGeted());
    // Looks for GoodsType 2, GoodsID 11 and amount 10 between separators, leaving open the key the
    // server gave the row.
    EXPECT_NE(std::string::npos, rows(KelvoDB::TblUserData_TNStorage).find("|2|11|10|")) << "the piece";
}

// Hands replies straight to the reader, from unreadable ones through refusals to a full gift. The
// order matters, as the messages and the purse are compared with what the reply before left.
TEST_F(ServerOpenGift, TheReplyReaderSkipsWhatItCannotReadAndKeepsTheMessage)
{
    registeredDaysAgo(0);
    CGUIServerOpenGiftData* pGift = CGUIServerOpenGiftData::shared();
    auto parse = [&](const std::string& s) { return pGift->parseJsonData(const_cast<char*>(s.c_str())); };
    // A code given as text is refused even if it reads "1".
    for (const char* bad : {"", "{", R"({"code":"1"})"}) EXPECT_EQ(0, parse(bad)) << bad;
    // A null pointer is answered with 0, like a reply that cannot be read.
    EXPECT_EQ(0, pGift->parseJsonData(nullptr));
    EXPECT_EQ(0, parse(R"({"code":2,"errMsg":"no"})"));
    EXPECT_EQ("no", pGift->getErrorMsg());
    EXPECT_EQ(0, parse(R"({"code":2,"errMsg":7})"));
    EXPECT_EQ("no", pGift->getErrorMsg()) << "a message that is no text keeps the last";
    // Given without saying what: a success that keeps nothing, and the server's message.
    EXPECT_EQ(1, parse(R"({"code":1,"errMsg":"Enjoy","info":"none"})"));
    EXPECT_EQ("Enjoy", pGift->getErrorMsg());

    // Kept for the refused reply below, which must leave this value alone.
    const int nAnts = CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency;
    // The end of two replies. The storage array has an element that is no object and one without
    // its key, around a good one. The pickup record comes as a single object here, not as an
    // array.
    const std::string strRows =
        R"("TNStorage":[3,{"TNStorageID":"s9","GoodsType":12,"GoodsID":4,"Amount":2},{"GoodsType":1}],)"
        R"("TN7DayGiftPickupRec":{"TN7DayGiftPickupRecID":"g1","Day1":1}}})";
    EXPECT_EQ(0, parse(R"({"code":1,"errMsg":"ok","info":{"TNUser":{"GameCurrency":"lots","AntsCurrency":5},)" + strRows))
        << "a purse member that is no number refuses the whole gift";
    // The reply said "ok", but since nothing was kept the reader puts its own failure text in
    // place of the server's.
    EXPECT_EQ("OperateFailed", pGift->getErrorMsg());
    EXPECT_EQ(15400, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    // The 5 was a proper number, yet it is not taken while the member beside it is bad.
    EXPECT_EQ(nAnts, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ("", rows(KelvoDB::TblUserData_TNStorage));

    EXPECT_EQ(1, parse(R"({"code":1,"errMsg":"ok","info":{"TNUser":{"AntsCurrency":5},)" + strRows));
    EXPECT_EQ("ok", pGift->getErrorMsg());
    EXPECT_EQ(15400, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency) << "a purse member left out";
    // Makes sure the old value was not 5 already; otherwise neither the refusal above nor the
    // change below would prove anything.
    EXPECT_NE(nAnts, 5);
    EXPECT_EQ(5, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    // Key, GoodsType, GoodsID and amount of the one good element.
    EXPECT_EQ("s9|12|4|2|\n", rows(KelvoDB::TblUserData_TNStorage)) << "elements without a key are skipped";
    EXPECT_EQ(0, pGift->DayGeted(0)) << "the flags are a snapshot";
    // The record of day 1 is in the pool by now; this call takes the flags from there again.
    // Whoever reads a reply directly needs it before asking DayGeted.
    pGift->setDaysOfSevenHaveGeted();
    EXPECT_EQ(1, pGift->DayGeted(0));
    // Called for its effect on the message; the request it returns is not sent.
    pGift->getServerOpenGiftPostData();
    EXPECT_EQ("", pGift->getErrorMsg()) << "a new request forgets the old message";
}
