/*
 * Tests the friend screen: its sorted friend list, reward marker, worship, player search, pending
 * requests and recommendations. The tests write friends, worships and definitions as JSON records,
 * set the clock where the game day matters, and then open the window, so that it builds its
 * content from them. Presses that need the server are followed by a pump before the request log,
 * prompts and texts are read. Prompts linger for a while, so tests that check several in turn run
 * 120 frames in between. Game days change at 05:00, not at midnight, which decides both the reward
 * marker and whether a friend can be worshipped again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Friend/GuiFriend.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "friend_test_env.h"
#include "modules/UIWidget/UIInterface.h"

namespace friendtest {
namespace {

const int64_t kDay = 1767225600;  // 2026-01-01 00:00:00 in the kit's zone
const int64_t kHour = 3600;

class FriendWindowTest : public FriendTest
{
protected:
    // The player's friends as user records: (key, player id, level, photo).
    void friends(const std::vector<std::vector<std::string>>& rows)
    {
        std::string json;
        for (const auto& r : rows) {
            // The row {"F1", "u1", "13", ""} becomes a friend with key F1, player id u1, level 13
            // and the name Nu1. The level is written without quotes, so it has to be a number in
            // text form; the leading comma is left out for the first row.
            json += std::string(json.empty() ? "" : ",") + R"({"TNFriendsID":")" + r[0] + R"(","TNUserID":")" + r[1] +
                    R"(","Level":)" + r[2] + R"(,"UserID":7,"UserName":"N)" + r[1] + R"(","UserPhoto":")" + r[3] + "\"}";
        }
        d.userRecords(R"({"TNFriends":[)" + json + "]}");
    }
    void worships(const std::string& strRows) { d.userRecords(R"({"TNWorshipRec":[)" + strRows + "]}"); }
    CGuiFriend* open()
    {
        CGuiFriend* pWindow = d.push<CGuiFriend>(E_UIWND_Friends);
        EXPECT_NE(pWindow, nullptr);
        return pWindow;
    }
    // Counts logged requests by method over the whole test, so expecting 0 also covers the steps
    // before.
    int sent(const std::string& strMethod)
    {
        int n = 0;
        for (const auto& entry : d.requests()) n += entry.method == strMethod ? 1 : 0;
        return n;
    }
};

// The rows are given out of order on purpose: the screen has to sort by falling level, and by key
// where levels are equal, so F1 comes before F2 at level 13.
TEST_F(FriendWindowTest, FriendsComeByLevelThenKeyWithTheirBadgesAndWorshipButtons)
{
    d.definitions("LevelDefinition", R"([{"Level":12,"MaxLevel":20,"NumOfFriend":30}])");
    friends({{"F5", "u5", "12", "playerhead_1.png"},
             {"F1", "u1", "13", "playerhead_2.png"},
             {"F3", "u3", "20", "../../etc/passwd"},
             {"F2", "u2", "13", "/etc/hostname"},
             {"F4", "u4", "5", "no_such_face.png"}});
    CGuiFriend* pWindow = open();
    ASSERT_EQ(d.listItems(pWindow, "UIList_list"), 5);
    struct Row
    {
        const char* name;
        const char* level;
        const char* badge;
        bool worship;
        const char* photo;
    };
    // The first three places have badges of their own and places four and five share indexBG4.png.
    // The worship button shows for levels 20 and 13 but not for 12 or 5, where 12 is the level
    // that the definition row above describes. Two photos are paths and one names a missing
    // picture; these three cards stay empty.
    const Row rows[] = {
        {"Nu3", "Lv.20", "indexBG1.png", true, ""},
        {"Nu1", "Lv.13", "indexBG2.png", true, "playerhead_2.png"},
        {"Nu2", "Lv.13", "indexBG3.png", true, ""},
        {"Nu5", "Lv.12", "indexBG4.png", false, "playerhead_1.png"},
        {"Nu4", "Lv.5", "indexBG4.png", false, ""},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        KelvoUI::CUIInterface* pItem = item(pWindow, "UIList_list", i);
        EXPECT_EQ(itemText(pItem, "Text_Name"), rows[i].name);
        EXPECT_EQ(itemText(pItem, "Text_Level"), rows[i].level);
        EXPECT_EQ(itemText(pItem, "Text_Index"), std::to_string(i + 1));
        EXPECT_EQ(itemImage(pItem, "Textrue_IndexBG"), rows[i].badge);
        EXPECT_EQ(itemShown(pItem, "Button_Worship"), rows[i].worship);
        // Server photo names are bare resource names only: a path shows nothing.
        EXPECT_EQ(itemImage(pItem, "Textrue_Card"), rows[i].photo);
    }
    EXPECT_EQ(d.text(pWindow, "Text_FriendRatio"), "(5/30)");
    EXPECT_EQ(d.text(pWindow, "Text_FriendRequestNum"), "(0)");
    EXPECT_FALSE(d.shown(pWindow, "Textrue_RedNode"));

    // The profile opens with the friend's player id.
    pressItem(item(pWindow, "UIList_list", 1), "Button_Friend");
    ASSERT_TRUE(d.isOpen(E_UIWND_FriendHandle));
}

TEST_F(FriendWindowTest, WithoutALevelDefinitionTheRatioShowsTheCountAlone)
{
    friends({{"F1", "u1", "13", ""}});
    CGuiFriend* pWindow = open();
    EXPECT_EQ(d.text(pWindow, "Text_FriendRatio"), "(1)");
}

// The marker needs three things at once: a worshipper other than the player, worship type 17, and
// a time within the current game day. The first case meets them and each later case breaks one.
TEST_F(FriendWindowTest, RewardMarkerShowsOnlyForAnotherPlayersWorshipOfThisGameDay)
{
    struct Case
    {
        int64_t clock;
        const char* worshipper;
        int type;
        const char* time;
        bool marker;
    };
    // At midnight the game day that began on 31 December at 05:00 is still running, so a worship
    // at 20:00 counts. At 05:10, which is kDay plus five hours and 600 seconds, it belongs to the
    // day before. An empty time never counts.
    const Case cases[] = {
        {kDay, "u9", 17, "2025-12-31 20:00:00", true},
        {kDay + 5 * kHour + 600, "u9", 17, "2025-12-31 20:00:00", false},  // a new game day began at 05:00
        {kDay, "10001", 17, "2025-12-31 20:00:00", false},                  // the player's own
        {kDay, "u9", 1, "2025-12-31 20:00:00", false},
        {kDay, "u9", 17, "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.worshipper) + " " + k.time);
        d.setClock(k.clock);
        // The row keeps the key w1 in every round. If the first round's row stayed beside the new
        // one, the third round would still show the marker.
        worships(std::string(R"({"TNWorshipRecID":"w1","WorshipType":)") + std::to_string(k.type) +
                 R"(,"WorshipUserID":")" + k.worshipper + R"(","WorshippedUserID":"10001","WorshipTime":")" + k.time +
                 R"(","PickupRewardTime":""})");
        CGuiFriend* pWindow = open();
        EXPECT_EQ(d.shown(pWindow, "Textrue_RewardPrompt"), k.marker);
        EXPECT_EQ(pWindow->isRewardAvailable(), k.marker);
        // The window is closed after each round, so that the next one opens against the new clock
        // and record.
        d.manager()->popUIWnd(E_UIWND_Friends);
        d.step(1);
    }
    d.setClock(kDay + 6 * kHour);
    CGuiFriend* pWindow = open();
    // With no reward waiting the button must answer with a prompt and send no request.
    d.fire(pWindow, "Button_GainReward");
    EXPECT_EQ(promptTexts(), "noneRewardNow");
    EXPECT_EQ(sent("FriendWorship"), 0);
}

// Tries the same friend at 04:50 and at 05:10, after a worship at 04:30. The first press is turned
// down locally; the second falls in a new game day, reaches the server and changes the purse shown
// on the hub.
TEST_F(FriendWindowTest, WorshipIsOncePerGameDayAndSuccessUpdatesTheHub)
{
    d.player("\"Level\":5,\"GameCurrency\":300,\"AntsCurrency\":40");
    // The Effect of 1000 is the number that the success prompt names.
    d.definitions("TNPriceDefinition", R"([{"UIType":17,"CurrencyType":1,"UnitPrice":0,"PurchaseTimes":1,"Effect":1000}])");
    friends({{"F1", "10002", "9", "playerhead_2.png"}});
    worships(R"({"TNWorshipRecID":"w0","WorshipType":17,"WorshipUserID":"10001","WorshippedUserID":"10002",
                 "WorshipTime":"2026-01-01 04:30:00","PickupRewardTime":""})");
    // The hub is opened first and stays beneath the friend screen, so its currency texts can be
    // checked after the reply.
    auto* pHub = d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
    ASSERT_NE(pHub, nullptr);

    // 04:50 is still the game day of the 04:30 worship.
    d.setClock(kDay + 4 * kHour + 50 * 60);
    CGuiFriend* pWindow = open();
    pressItem(item(pWindow, "UIList_list", 0), "Button_Worship");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(promptTexts(), "todayWorshipNumZero");
    // The limit is checked before sending, so the server never hears of the refused press.
    EXPECT_EQ(sent("FriendWorship"), 0);

    d.step(120);  // the prompt fades
    d.setClock(kDay + 5 * kHour + 10 * 60);
    pressItem(item(pWindow, "UIList_list", 0), "Button_Worship");
    ASSERT_TRUE(d.pump());
    ASSERT_EQ(sent("FriendWorship"), 1);
    EXPECT_EQ(d.requests().back().paramText, R"({"TNUserID":"10001","Flag":1,"FriendID":"10002"})");
    EXPECT_EQ(promptTexts(), "worshipSuc(1000)");
    // The local purse began at 300, but the reply brings the server's own figure for the user,
    // 15400 with 1000 added, and that replaces the local one instead of being added to it.
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 15400 + 1000) << "the server's purse of the user";
    EXPECT_EQ(d.text(pHub, "Text_GameCurrencyValue"), "16400");
    EXPECT_EQ(d.text(pHub, "Text_AntsCurrencyValue"), "85");
}

// Without a price row the worship still goes to the server and succeeds; the prompt just has no
// effect value to name and falls back to 0.
TEST_F(FriendWindowTest, WorshipSuccessWithoutAPriceRowSaysZero)
{
    d.player("\"Level\":5");
    friends({{"F1", "10002", "9", ""}});
    CGuiFriend* pWindow = open();
    pressItem(item(pWindow, "UIList_list", 0), "Button_Worship");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(promptTexts(), "worshipSuc(0)");
}

TEST_F(FriendWindowTest, SearchFieldChecksItsTextAndOpensTheFoundPlayer)
{
    CGuiFriend* pWindow = open();
    d.fire(pWindow, "Button_AddFriend");
    // The key is expected in exactly this spelling, so a change to it has to be made wherever the
    // text is looked up.
    EXPECT_EQ(promptTexts(), "plaeseInputFriendID");
    EXPECT_EQ(sent("searchUserForRequestFriend"), 0);
    d.step(120);

    d.tap(pWindow, "Text_AddFriendID");
    // The characters go in one by one, as from a keyboard, so the length limit is met at the 16th
    // and the first 15 stay.
    for (char c : std::string("1234567890123456")) d.harness().typeText(std::string(1, c).c_str());
    EXPECT_EQ(d.text(pWindow, "Text_AddFriendID"), "123456789012345") << "the 16th character is dropped";
    d.fire(pWindow, "Button_AddFriend");
    ASSERT_TRUE(d.pump());
    // 123456789012345 does not fit into an int, so the request carries the largest int,
    // 2147483647, rather than a wrapped number.
    EXPECT_EQ(d.requests().back().paramText, R"({"TNUserID":"10001","UserID":2147483647})") << "clamped to an int";
    EXPECT_EQ(d.text(pWindow, "Text_AddFriendID"), "") << "a failed search resets the field";
    EXPECT_FALSE(d.isOpen(E_UIWND_FriendRequest));
    d.step(120);

    // The field is tapped again to take the focus for the second search. It is empty by now, so
    // the typed id stands alone.
    d.tap(pWindow, "Text_AddFriendID");
    d.harness().typeText("10003");
    d.fire(pWindow, "Button_AddFriend");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(d.requests().back().paramText, R"({"TNUserID":"10001","UserID":10003})");
    EXPECT_TRUE(d.isOpen(E_UIWND_FriendRequest));
    EXPECT_EQ(data()->getFoundFriend()->UserName, "Corwin");
}

// Runs the screen twice, without and with a pending request, because closing it may clear the
// hub's friend badge only when no request is left to answer.
TEST_F(FriendWindowTest, RequestsButtonBadgeAndCloseFollowThePendingRequests)
{
    // None pending: a prompt, no badge, and closing clears the hub's friend badge.
    CTarnelsDelegate::shared()->setFriendsBadge(true);
    CGuiFriend* pWindow = open();
    d.fire(pWindow, "Button_FriendRequest");
    EXPECT_EQ(promptTexts(), "FriendRequestZero");
    EXPECT_FALSE(d.isOpen(E_UIWND_FriendsAdd));
    d.fire(pWindow, "UIButton_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_Friends));
    EXPECT_FALSE(CTarnelsDelegate::shared()->getFriendsBadge());

    // One pending: the count, the badge, window 66, and the flag left as it was.
    ASSERT_EQ(data()->parseFriendRequestJsonData(
                  const_cast<char*>(R"({"code":1,"info":{"TNFriendRequest":[{"TNFriendRequestID":"R1","Applicant":"10003"}]}})")),
              1);
    // The first close cleared the flag, so it is set again; otherwise the last check could not
    // tell a kept flag from a cleared one.
    CTarnelsDelegate::shared()->setFriendsBadge(true);
    pWindow = open();
    EXPECT_EQ(d.text(pWindow, "Text_FriendRequestNum"), "(1)");
    EXPECT_TRUE(d.shown(pWindow, "Textrue_RedNode"));
    d.fire(pWindow, "Button_FriendRequest");
    EXPECT_TRUE(d.isOpen(E_UIWND_FriendsAdd));
    // The request list lies over the friend screen and is removed first, so that the friend
    // screen's own close button is used next.
    d.manager()->popUIWnd(E_UIWND_FriendsAdd);
    d.step(1);
    d.fire(pWindow, "UIButton_Close");
    d.step(1);
    EXPECT_TRUE(CTarnelsDelegate::shared()->getFriendsBadge());
}

// Ids are compared as text, so 10003 comes before 10004 and u-gone comes last, although the reply
// lists Dara first.
TEST_F(FriendWindowTest, RecommendationsComeInIdOrderAndAnAddDisablesItsButtonWhateverTheReply)
{
    ASSERT_EQ(data()->parseRecommendFriendJsonData(const_cast<char*>(R"({"code":1,"info":{"TNFriends":[
        {"TNUserID":"10004","UserName":"Dara","Level":11},{"TNUserID":"10003","UserName":"Corwin","Level":4},
        {"TNUserID":"u-gone","UserName":"Gone","Level":1}]}})")),
              1);
    CGuiFriend* pWindow = open();
    ASSERT_EQ(d.listItems(pWindow, "List_Recommend"), 3);
    EXPECT_EQ(itemText(item(pWindow, "List_Recommend", 0), "Text_Name"), "Corwin");
    EXPECT_EQ(itemText(item(pWindow, "List_Recommend", 1), "Text_Lv"), "Lv.11");
    // Accepted and refused alike: the button is spent until the list is rebuilt.
    const char* const answers[] = {"好友申请已发送", "没有这个玩家"};
    // Item 1 is Dara, whom the server accepts, and item 2 is Gone, an id it does not know. The
    // answers say that the request was sent and that there is no such player; answers[i - 1] pairs
    // them with the items.
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        KelvoUI::CUIInterface* pItem = item(pWindow, "List_Recommend", i);
        EXPECT_TRUE(itemEnabled(pItem, "Button_Add"));
        pressItem(pItem, "Button_Add");
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(promptTexts(), answers[i - 1]);
        EXPECT_FALSE(itemEnabled(pItem, "Button_Add"));
        // Item 0 was not pressed and must stay enabled, which shows that an add spends its own
        // button and not the whole list.
        EXPECT_TRUE(itemEnabled(item(pWindow, "List_Recommend", 0), "Button_Add"));
        d.step(120);
    }

    // New recommendations from the server rebuild the list.
    d.fire(pWindow, "Button_Replace");
    ASSERT_TRUE(d.pump());
    // The server's reply holds one player, so a count of 1 shows that the three old rows were
    // replaced and not added to.
    ASSERT_EQ(d.listItems(pWindow, "List_Recommend"), 1);
    EXPECT_EQ(itemText(item(pWindow, "List_Recommend", 0), "Text_Name"), "Dara");
}

// Recommendations come only from "换一批": until then, or after a reply without any, the panel
// says how to get some instead of standing empty.
TEST_F(FriendWindowTest, AnEmptyRecommendationPanelSaysHowToFillIt)
{
    CGuiFriend* pWindow = open();
    EXPECT_EQ(d.listItems(pWindow, "List_Recommend"), 0);
    EXPECT_TRUE(d.shown(pWindow, "Text_RecommendNone"));
    d.fire(pWindow, "Button_Replace");
    ASSERT_TRUE(d.pump());
    ASSERT_EQ(d.listItems(pWindow, "List_Recommend"), 1);
    EXPECT_FALSE(d.shown(pWindow, "Text_RecommendNone"));
    // An empty list is still an accepted reply, so the parser answers 1 and the old recommendation
    // is dropped from the data.
    ASSERT_EQ(data()->parseRecommendFriendJsonData(const_cast<char*>(R"({"code":1,"info":{"TNFriends":[]}})")), 1);
    // Parsing changes the data but not the open window; event 1 makes the screen rebuild its
    // lists, and the following frame delivers it.
    d.manager()->postEvent(E_UIWND_Friends, 1);
    d.step(1);
    EXPECT_EQ(d.listItems(pWindow, "List_Recommend"), 0);
    EXPECT_TRUE(d.shown(pWindow, "Text_RecommendNone"));
}

// Draws the friend screen with sample friends, requests and recommendations; the picture is also
// written to $TARNELS_SHOT_DIR when set, to look at.
TEST(FriendScreenshot, PixelModeDrawsTheFriendScreen)
{
    // Without a fixture the shared friend data may hold rows of an earlier test, so it is purged
    // here and again after the picture.
    CGUIFriendData::purgeShared();
    CGUIFriendData* pData = CGUIFriendData::shared();
    windowkit::WindowDriver p(cocos2d::testkit::Harness::kPixels);
    p.player("\"Level\":12");
    p.definitions("LevelDefinition", R"([{"Level":12,"MaxLevel":20,"NumOfFriend":30}])");
    std::string json;
    const char* names[] = {"Brenna", "Corwin", "Dara", "Elin", "Fenn", "Gale"};
    for (int i = 0; i < 6; ++i) {
        // For i = 2 this writes key F2, player id u2, level 12, UserID 10012, the name Dara and
        // playerhead_3.png. Levels fall from 16 to 6 in steps of 2, so the sorted list keeps the
        // order of names, and the photos repeat after three friends.
        json += std::string(i ? "," : "") + R"({"TNFriendsID":"F)" + std::to_string(i) + R"(","TNUserID":"u)" +
                std::to_string(i) + R"(","Level":)" + std::to_string(16 - 2 * i) + R"(,"UserID":)" +
                std::to_string(10010 + i) + R"(,"UserName":")" + names[i] + R"(","UserPhoto":"playerhead_)" +
                std::to_string(i % 3 + 1) + ".png\"}";
    }
    p.userRecords(R"({"TNFriends":[)" + json + "]}");
    pData->parseFriendRequestJsonData(const_cast<char*>(
        R"({"code":1,"info":{"TNFriendRequest":[{"TNFriendRequestID":"R1","Applicant":"10003","UserName":"Corwin","Level":4}]}})"));
    pData->parseRecommendFriendJsonData(const_cast<char*>(R"({"code":1,"info":{"TNFriends":[
        {"TNUserID":"10004","UserName":"Dara","Level":11,"UserPhoto":"playerhead_1.png"},
        {"TNUserID":"10005","UserName":"Orrin","Level":7,"UserPhoto":"playerhead_3.png"}]}})"));
    // The window is pushed after the data has been filled in, so its first layout already shows
    // the friends, the request count and the recommendations.
    ASSERT_NE(p.push(E_UIWND_Friends), nullptr);
    p.step(2);
    ASSERT_TRUE(p.keepScreenshot("friends.png"));
    EXPECT_TRUE(p.looksDrawn());
    CGUIFriendData::purgeShared();
}

}  // namespace
}  // namespace friendtest
