#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/Friend/GuiFriend.h"
#include "UIWindow/Friend/GuiFriendAdd.h"
#include "UIWindow/Friend/GuiFriendHandle.h"
#include "UIWindow/Friend/GuiFriendRequest.h"
#include "UIWindow/UIWindowManager.h"
#include "friend_test_env.h"
#include "modules/UIWidget/UINode.h"
#include "window_test_env.h"

namespace friendtest {
namespace {

class FriendPopupTest : public FriendTest
{
protected:
    // Counts the logged requests with this method since the log began, not since the last call, so
    // a result of 0 shows that no earlier step of the test sent one either.
    int sent(const std::string& strMethod)
    {
        int n = 0;
        for (const auto& entry : d.requests()) n += entry.method == strMethod ? 1 : 0;
        return n;
    }
    // The friend screen after the hub's refresh with the stand-in's sample data.
    CGuiFriend* openFriends()
    {
        // The reply stays in a named string because the parser reads the buffer behind c_str(); a
        // temporary would be gone before the parse.
        const std::string reply = send(data()->getMultiPostData());
        EXPECT_EQ(data()->parseMultiJsonData(const_cast<char*>(reply.c_str())), 1);
        auto* pWindow = d.push<CGuiFriend>(E_UIWND_Friends);
        // ASSERT_NE returns from a void function and cannot be used here, so a null window is
        // reported and still handed to the caller.
        EXPECT_NE(pWindow, nullptr);
        return pWindow;
    }
};

TEST_F(FriendPopupTest, ProfileShowsTheFriendAndDeletesAfterConfirmation)
{
    CGuiFriend* pFriends = openFriends();
    // Brenna is the friend the sample server can delete; Ghost, with player id u7, serves the
    // failing deletion at the end. Brenna's level 9 puts her above Ghost's level 3, so item 0 is
    // hers.
    d.userRecords(R"({"TNFriends":[{"TNFriendsID":"F1","TNUserID":"10002","Level":9,"UserID":10002,
        "GuildName":"Oak Hall","UserName":"Brenna","UserPhoto":"playerhead_2.png"},
        {"TNFriendsID":"F7","TNUserID":"u7","Level":3,"UserID":77,"UserName":"Ghost"}]})");
    // The screen was opened before these records were set, so it is closed and pushed again to
    // build its list from them. The step lets the close finish first.
    d.fire(pFriends, "UIButton_Close");
    d.step(1);
    pFriends = d.push<CGuiFriend>(E_UIWND_Friends);
    ASSERT_EQ(d.listItems(pFriends, "UIList_list"), 2);
    pressItem(item(pFriends, "UIList_list", 0), "Button_Friend");
    // The cast gives null both when no window is held under the id and when it has another class,
    // so one assertion covers both.
    auto* pProfile = dynamic_cast<CGuiFriendHandle*>(d.held(E_UIWND_FriendHandle));
    ASSERT_NE(pProfile, nullptr);
    EXPECT_EQ(d.text(pProfile, "Text_Level"), "Lv.9");
    EXPECT_EQ(d.text(pProfile, "Text_Name"), "Brenna");
    EXPECT_EQ(d.text(pProfile, "Text_ID"), "10002");
    EXPECT_EQ(d.text(pProfile, "Text_SocialName"), "Oak Hall");
    EXPECT_EQ(d.image(pProfile, "Textrue_Card"), "playerhead_2.png");
    EXPECT_FALSE(d.enabled(pProfile, "Button_Mail"));
    EXPECT_FALSE(d.enabled(pProfile, "Button_Chat"));

    d.fire(pProfile, "Button_Delete");
    auto* pConfirm = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
    ASSERT_NE(pConfirm, nullptr);
    ASSERT_TRUE(d.isOpen(E_UIWND_PromptHandle));
    EXPECT_EQ(pConfirm->getPromptType(), UIPromptType_TwoButton);
    EXPECT_EQ(pConfirm->getContent(), "DeleteFriendConfirm(Brenna)");
    EXPECT_EQ(sent("operateFriend"), 0) << "nothing goes before the confirmation";
    // The confirm handler is called directly on the prompt; the request it leads to can be checked
    // once the pump has succeeded, and the two frames after it let the popup close and the event
    // arrive.
    pConfirm->onClickButton_Confirm();
    ASSERT_TRUE(d.pump());
    d.step(2);
    // Flag tells the server what to do with the friend: 3 deletes here, while the request list
    // sends 1 to agree and 2 to refuse. 10001 is the player and 10002 the friend.
    EXPECT_EQ(d.requests().back().paramText, R"({"TNUserID":"10001","FriendID":"10002","Flag":3})");
    EXPECT_FALSE(d.isOpen(E_UIWND_FriendHandle));
    EXPECT_EQ(d.eventsTo(E_UIWND_Friends), std::vector<int>{1});
    // Friends are looked up by their player id, TNUserID, not by the record key F1.
    EXPECT_EQ(CUserData::shared()->getSCTNFriends("10002"), nullptr);
    ASSERT_EQ(d.listItems(pFriends, "UIList_list"), 1) << "event 1 refreshed the list";

    // The server does not know this friend: the popup stays with "OperateFailed".
    pressItem(item(pFriends, "UIList_list", 0), "Button_Friend");
    // The first profile has closed, so its pointer is not used again; the window is fetched anew.
    // With Brenna gone, item 0 is now Ghost.
    pProfile = dynamic_cast<CGuiFriendHandle*>(d.held(E_UIWND_FriendHandle));
    ASSERT_NE(pProfile, nullptr);
    // Calling the handler directly skips the confirmation prompt, which the first half has already
    // covered.
    pProfile->onClick_Button_DeleteConfirm();
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(d.isOpen(E_UIWND_FriendHandle));
    EXPECT_EQ(promptTexts(), "OperateFailed");
    // A refused deletion must leave the local record in place, or the list would differ from what
    // the server holds.
    EXPECT_NE(CUserData::shared()->getSCTNFriends("u7"), nullptr);
}

// The profile finds its friend by a single text parameter. Any other parameter list must leave it
// blank and make its delete handler send nothing, even though a friend is on record.
TEST_F(FriendPopupTest, ProfileWithoutExactlyOneTextParameterShowsNoFriend)
{
    d.userRecords(R"({"TNFriends":[{"TNFriendsID":"F1","TNUserID":"10002","Level":9,"UserID":10002,"UserName":"Brenna"}]})");
    // Three ways to miss the rule: one parameter that is a number, two parameters, and none.
    for (const cc_params& params : {wndtest::params({7}), wndtest::params({1, 2}), cc_params()}) {
        CUIWindow* pProfile = d.pushWindow(E_UIWND_FriendHandle, params);
        ASSERT_NE(pProfile, nullptr);
        EXPECT_EQ(d.text(pProfile, "Text_Name"), "");
        static_cast<CGuiFriendHandle*>(pProfile)->onClick_Button_DeleteConfirm();
        EXPECT_EQ(sent("operateFriend"), 0);
        // The popup is removed and a frame run before the next parameter list, so that each round
        // begins with a newly pushed window.
        d.manager()->popUIWnd(E_UIWND_FriendHandle);
        d.step(1);
    }
}

// Follows an agreement through both windows: the request leaves the popup's list as soon as the
// reply is handled, while the friend screen's count and list are checked after the popup has
// closed.
TEST_F(FriendPopupTest, AgreeingToTheOnlyRequestEmptiesTheListAndTheFriendScreenCatchesUp)
{
    CGuiFriend* pFriends = openFriends();
    // The sample data holds one pending request, from Corwin with player id 10003.
    EXPECT_EQ(d.text(pFriends, "Text_FriendRequestNum"), "(1)");
    d.fire(pFriends, "Button_FriendRequest");
    auto* pRequests = dynamic_cast<CGuiFriendAdd*>(d.held(E_UIWND_FriendsAdd));
    ASSERT_NE(pRequests, nullptr);
    ASSERT_EQ(d.listItems(pRequests, "Custom_List"), 1);
    KelvoUI::CUIInterface* pItem = item(pRequests, "Custom_List", 0);
    EXPECT_EQ(itemText(pItem, "Text_Name"), "Corwin");
    EXPECT_EQ(itemText(pItem, "Text_Level"), "Lv.4");
    EXPECT_EQ(itemImage(pItem, "Textrue_Card"), "playerhead_3.png");
    pressItem(pItem, "Button_Agree");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(d.requests().back().paramText, R"({"TNUserID":"10001","FriendID":"10003","Flag":1})");
    EXPECT_EQ(d.listItems(pRequests, "Custom_List"), 0);
    // The pending count drops with the reply itself, before the request list is fetched again.
    EXPECT_EQ(data()->getFriendRequestCount(), 0);

    // Closing the popup leads to another request, getFriendRequestList, so the network has to be
    // pumped before the friend screen can show the new count.
    d.fire(pRequests, "UIButton_Close");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_FriendsAdd));
    EXPECT_EQ(d.eventsTo(E_UIWND_Friends), std::vector<int>{3});
    EXPECT_EQ(d.requests().back().method, "getFriendRequestList");
    EXPECT_EQ(d.text(pFriends, "Text_FriendRequestNum"), "(0)");
    EXPECT_FALSE(d.shown(pFriends, "Textrue_RedNode"));
    // The agreement's new friend is listed with the earlier one.
    ASSERT_EQ(d.listItems(pFriends, "UIList_list"), 2);
    EXPECT_EQ(itemText(item(pFriends, "UIList_list", 1), "Text_Name"), "Corwin");
}

// A refusal that the server turns down must change nothing locally: the item and the pending count
// stay, so the player can try again.
TEST_F(FriendPopupTest, AFailedRefusalKeepsTheRequest)
{
    CGuiFriend* pFriends = openFriends();
    d.fire(pFriends, "Button_FriendRequest");
    auto* pRequests = dynamic_cast<CGuiFriendAdd*>(d.held(E_UIWND_FriendsAdd));
    ASSERT_NE(pRequests, nullptr);
    struct Case
    {
        const char* reply;
        const char* prompt;
    };
    // Neither code is 1, so both replies are failures. They differ in the prompt: with code 0 the
    // errMsg is dropped and the prompt is empty, with code 4 the errMsg is shown as it came.
    const Case cases[] = {
        {R"({"code":0,"errMsg":"not shown","info":{}})", ""},  // code 0 keeps no message
        {R"({"code":4,"errMsg":"Try later","info":{}})", "Try later"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reply);
        d.serverFixture("operateFriend", k.reply);
        // Item 0 exists in the second round only because the first failure kept it.
        pressItem(item(pRequests, "Custom_List", 0), "Button_Refuse");
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(d.requests().back().paramText, R"({"TNUserID":"10001","FriendID":"10003","Flag":2})");
        EXPECT_EQ(d.listItems(pRequests, "Custom_List"), 1);
        EXPECT_EQ(data()->getFriendRequestCount(), 1);
        EXPECT_EQ(promptTexts(), k.prompt);
        // Lets the prompt fade, so that the next round's promptTexts() does not still hold this
        // round's text.
        d.step(120);
    }
    // One line for each of the two failed refusals. The colon in the text is the full-width
    // character and has to stay so for the match.
    EXPECT_EQ(d.logLines("Error： Refuse Failure !"), 2);
}

// Opens the found-player popup twice, first with nobody found and then after a search for 10004,
// to show that the confirm button sends a request only in the second case.
TEST_F(FriendPopupTest, FoundPlayerIsAskedOnceAndThePopupCloses)
{
    CGuiFriend* pFriends = openFriends();
    // Without a found player there is nobody to ask.
    auto* pFound = d.push<CGuiFriendRequest>(E_UIWND_FriendRequest);
    ASSERT_NE(pFound, nullptr);
    d.fire(pFound, "Button_Confirm");
    ASSERT_TRUE(d.pump());
    // Confirming without a found player sends nothing and leaves the popup open, so it has to be
    // closed with the cancel button.
    EXPECT_EQ(sent("requestFriend"), 0);
    EXPECT_TRUE(d.isOpen(E_UIWND_FriendRequest));
    d.fire(pFound, "Button_Cancel");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_FriendRequest));
    EXPECT_EQ(d.eventsTo(E_UIWND_Friends), std::vector<int>{2});

    // The tap gives the field the input focus; the typed text goes to whatever has it.
    d.tap(pFriends, "Text_AddFriendID");
    d.harness().typeText("10004");
    d.fire(pFriends, "Button_AddFriend");
    ASSERT_TRUE(d.pump());
    // The search reply opened this popup, so the pointer is taken again rather than reused from
    // the cancelled one.
    pFound = dynamic_cast<CGuiFriendRequest*>(d.held(E_UIWND_FriendRequest));
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(d.text(pFound, "Text_Name"), "Dara");
    EXPECT_EQ(d.text(pFound, "Text_Level"), "Lv.11");
    EXPECT_EQ(d.text(pFound, "Text_ID"), "10004");
    d.fire(pFound, "Button_Confirm");
    ASSERT_TRUE(d.pump());
    d.step(2);
    // This request names the two sides Applicant and Receiver, unlike operateFriend with its
    // TNUserID and FriendID.
    EXPECT_EQ(d.requests().back().paramText, R"({"Applicant":"10001","Receiver":"10004"})");
    EXPECT_EQ(promptTexts(), "好友申请已发送");
    EXPECT_FALSE(d.isOpen(E_UIWND_FriendRequest));
    // The first 2 comes from the earlier cancel, the second from this close. The extra parentheses
    // keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(d.eventsTo(E_UIWND_Friends), (std::vector<int>{2, 2}));
    EXPECT_EQ(d.text(pFriends, "Text_AddFriendID"), "") << "event 2 resets the search field";
}

// Touches go through the dispatcher: on the box edge the popup stays; one point beyond it pulses
// and closes after 0.4 s.
TEST_F(FriendPopupTest, ATouchOutsideTheBoxClosesTheProfileAndTheFoundPlayer)
{
    struct Case
    {
        E_UIWindowId id;
        const char* box;
        std::vector<int> events;
    };
    // The popups name their box differently, and closing the profile posts nothing to the friend
    // screen, while closing the found-player popup posts event 2.
    const Case cases[] = {
        {E_UIWND_FriendHandle, "Custom_BG", {}},
        {E_UIWND_FriendRequest, "Custom_Root", {2}},
    };
    CGuiFriend* pFriends = openFriends();
    ASSERT_NE(pFriends, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.box);
        // Log lines and events pile up over both rounds, so the counts before this round are kept
        // and later checks compare against them.
        const int nCloseLines = d.logLines("content ! Close! ");
        const std::size_t nEvents = d.eventsTo(E_UIWND_Friends).size();
        CUIWindow* pPopup = d.push(k.id);
        ASSERT_NE(pPopup, nullptr);
        KelvoUI::CUINode* pBox = pPopup->getUINodeByName(k.box);
        ASSERT_NE(pBox, nullptr);
        const cocos2d::CCSize size = pBox->getContentSize();
        // Takes offsets in points from the box's anchor and turns them into a screen position. In
        // a box 400 points wide with a centred anchor, 200 is the right edge and 201 lies just
        // outside.
        auto tapAt = [&](float fX, float fY) {
            const cocos2d::CCPoint at = pBox->convertToWorldSpaceAR(cocos2d::CCPoint(fX, fY));
            d.harness().tap(at.x, at.y);
        };
        tapAt(size.width / 2, 0);
        tapAt(0, -size.height / 2);
        // At 60 frames a second the closing delay of 0.4 s is 24 frames, so 30 frames would have
        // shown a close started by either edge touch.
        d.step(30);
        EXPECT_TRUE(d.isOpen(k.id));
        EXPECT_EQ(d.logLines("content ! Close! "), nCloseLines);

        tapAt(size.width / 2 + 1, 0);
        // The close is logged at the touch itself, while the window goes later: it is still open
        // after 22 frames, about 0.37 s, and gone after 25, about 0.42 s.
        EXPECT_EQ(d.logLines("content ! Close! "), nCloseLines + 1);
        d.step(22);
        EXPECT_TRUE(d.isOpen(k.id));
        d.step(3);
        EXPECT_FALSE(d.isOpen(k.id));
        std::vector<int> events = d.eventsTo(E_UIWND_Friends);
        // Drops the events of earlier rounds. In the second round an event left from before would
        // otherwise be counted with the expected 2.
        events.erase(events.begin(), events.begin() + nEvents);
        EXPECT_EQ(events, k.events);
    }
}

// The three popups in pixel mode, over the friend screen; each picture is written to
// $TARNELS_SHOT_DIR when set, to look at.
TEST(FriendPopupScreenshot, PixelModeDrawsEachPopup)
{
    // This test has no fixture to reset the friend data, so it purges the shared object before use
    // and again at the end, keeping its sample rows out of other tests.
    CGUIFriendData::purgeShared();
    CGUIFriendData* pData = CGUIFriendData::shared();
    windowkit::WindowDriver p(cocos2d::testkit::Harness::kPixels);
    p.player("\"Level\":12");
    p.userRecords(R"({"TNFriends":[{"TNFriendsID":"F1","TNUserID":"10002","Level":14,"UserID":10002,
        "GuildName":"Oak Hall","UserName":"Brenna","UserPhoto":"playerhead_2.png"}]})");
    pData->parseFriendRequestJsonData(const_cast<char*>(R"({"code":1,"info":{"TNFriendRequest":[
        {"TNFriendRequestID":"R1","Applicant":"10003","UserName":"Corwin","Level":4,"UserPhoto":"playerhead_3.png"},
        {"TNFriendRequestID":"R2","Applicant":"10005","UserName":"Orrin","Level":7,"UserPhoto":"playerhead_1.png"}]}})"));
    // Filling in the found player directly gives the request popup somebody to show without
    // running a search.
    pData->parseFindFriendJsonData(const_cast<char*>(R"({"code":1,"info":{"TNFriends":[
        {"TNUserID":"10004","UserName":"Dara","UserID":10004,"Level":11,"GuildName":"River Guild","UserPhoto":"playerhead_1.png"}]}})"));
    ASSERT_NE(p.push(E_UIWND_Friends), nullptr);
    struct Shot
    {
        E_UIWindowId id;
        const char* file;
    };
    for (const Shot& shot : {Shot{E_UIWND_FriendHandle, "friend_handle.png"}, Shot{E_UIWND_FriendsAdd, "friends_add.png"},
                             Shot{E_UIWND_FriendRequest, "friend_request.png"}}) {
        SCOPED_TRACE(shot.file);
        cc_params params;
        // The profile needs the friend's player id as its one text parameter; the other two popups
        // take their content from the data parsed above.
        if (shot.id == E_UIWND_FriendHandle) params.push_back("10002");
        ASSERT_NE(p.pushWindow(shot.id, params, shot.id == E_UIWND_FriendHandle), nullptr);
        p.step(2);
        ASSERT_TRUE(p.keepScreenshot(shot.file));
        // A blank or failed frame has very few colours, so more than 16 shows that something was
        // drawn without fixing the exact picture.
        EXPECT_GT(p.lookAtFrame().nColours, 16u);
        // Removes this popup before the next is pushed, so that each picture shows one popup over
        // the friend screen.
        p.manager()->popUIWnd(shot.id);
        p.step(2);
    }
    CGUIFriendData::purgeShared();
}

}  // namespace
}  // namespace friendtest
