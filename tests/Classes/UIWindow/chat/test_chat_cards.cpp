// The chat sender cards: filled from the store position they are opened with, the outside-touch
// close, the chat button's event, the stranger card's friend request, and a picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "UIWindow/chat/GuiChat.h"
#include "UIWindow/chat/GuiChatData.h"
#include "UIWindow/chat/GuiChatPrivatelyFriend.h"
#include "UIWindow/chat/GuiChatPrivatelyUnFriend.h"
#include "chat_window_env.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode.h"

using namespace chattest;
using windowkit::WindowDriver;

namespace {

const E_UIWindowId kCards[] = {E_UIWND_chat_Privately_Friend, E_UIWND_chat_Privately_Unfriend};

// Puts the seven sample messages in the store, newest first. The tests rely on the positions this
// gives: 1 is Eamon (10005), 3 is the friend Brisa (10002), 6 is Corin (10003), and 7 is the first
// position past the end.
class ChatCardTest : public ChatWindowTest
{
protected:
    ChatCardTest()
    {
        storeSample();
        // The cards are opened by position, so the sort has to come before any card is pushed.
        CGuiChatData::shared()->sortVectorBySendTime();
    }
    // "level|name|id|union|photo" of a card.
    static std::string shown(CUIWindow* pCard)
    {
        // Empty fields keep their separators, so a card that shows no sender reads "||||".
        return WindowDriver::text(pCard, "Text_Level") + "|" + WindowDriver::text(pCard, "Text_Name") + "|" +
               WindowDriver::text(pCard, "Text_ID") + "|" + WindowDriver::text(pCard, "Text_SocialName") + "|" +
               WindowDriver::image(pCard, "Textrue_Card");
    }
};

}  // namespace

// Opens a card for each row and compares its texts, its picture and its captions. Only a single
// value that is a valid position fills the card: no value, 7, -5 and the pair 3, 4 all leave it
// blank, although 3 alone would be valid.
TEST_F(ChatCardTest, ACardShowsTheSenderOfItsMessage)
{
    const struct
    {
        E_UIWindowId eCard;
        std::vector<int> params;
        const char* szShown;
    } cases[] = {
        {E_UIWND_chat_Privately_Friend, {3}, "Lv.14|Brisa|10002|O'Hara's Hall|FriendIcon.png"},
        {E_UIWND_chat_Privately_Unfriend, {6}, "Lv.9|Corin|10003||littlecard0001.png"},
        {E_UIWND_chat_Privately_Unfriend, {1}, "Lv.7|Eamon|10005||"},  // a photo given as a path shows nothing
        {E_UIWND_chat_Privately_Unfriend, {}, "||||"},
        {E_UIWND_chat_Privately_Friend, {7}, "||||"},
        {E_UIWND_chat_Privately_Unfriend, {-5}, "||||"},
        {E_UIWND_chat_Privately_Friend, {3, 4}, "||||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eCard << " with " << c.params.size() << " values");
        cc_params params;
        for (int n : c.params) params.push_back(n);
        // The last argument is false for the row without values, which makes it the case of a card
        // opened with no parameter at all.
        CUIWindow* pCard = d.pushWindow(c.eCard, params, !c.params.empty());
        ASSERT_NE(nullptr, pCard);
        EXPECT_EQ(c.szShown, shown(pCard));
        // The captions stand beside values only: "公会:" with a guild, "ID:" with a sender.
        std::vector<std::string> fields(1);
        // Splits the expected text at the bars. "Lv.9|Corin|10003||littlecard0001.png" gives
        // "10003" in field 2 and an empty field 3, so the ID caption is expected and the guild
        // caption is not. Each row has four bars, so fields 2 and 3 exist even for a blank card.
        for (const char* p = c.szShown; *p; ++p) {
            if (*p == '|') fields.emplace_back();
            else fields.back() += *p;
        }
        const bool bSender = !fields[2].empty();
        const bool bGuild = !fields[3].empty();
        EXPECT_EQ(bSender, WindowDriver::shown(pCard, "Text_IDLabel"));
        EXPECT_EQ(bGuild, WindowDriver::shown(pCard, "Text_SocialLabel"));
        EXPECT_EQ(!bSender, WindowDriver::shown(pCard, "Text_Word_Empty"));
        EXPECT_EQ(1.0f, WindowDriver::scale(pCard, "Custom_Root"));
        // The same window ids come up in several rows, so each card is taken down before the next
        // one is pushed.
        d.manager()->popUIWnd(c.eCard);
        d.step(1);
    }
    // Checked once after the loop: opening and closing the cards, filled or blank, called no
    // server method.
    EXPECT_TRUE(d.methods().empty());
}

// The chat button posts event 1 to the chat window and closes the card, without a sound;
// the friend card's mail button is disabled and only logs, the stranger's shield does nothing.
TEST_F(ChatCardTest, TheChatButtonPostsToTheChatWindow)
{
    ASSERT_NE(nullptr, openChat());
    for (E_UIWindowId eCard : kCards) {
        SCOPED_TRACE(eCard);
        // Counted anew for each card, because events from opening the chat window or from the card
        // before may already be in the list.
        const std::size_t nEvents = d.eventsTo(E_UIWND_Chat).size();
        CUIWindow* pCard = d.push(eCard, {3});
        ASSERT_NE(nullptr, pCard);
        d.fire(pCard, "Button_Chat");
        d.step(1);
        EXPECT_FALSE(d.isOpen(eCard));
        EXPECT_EQ(nEvents + 1, d.eventsTo(E_UIWND_Chat).size());
        EXPECT_EQ(1, d.eventsTo(E_UIWND_Chat).back());
    }
    // One line from each of the two cards.
    EXPECT_EQ(2, d.logLines("onClick_Button_Chat"));
    EXPECT_EQ(0, d.effects("sfxBtnCommon01"));

    CUIWindow* pFriend = d.push(E_UIWND_chat_Privately_Friend, {3});
    ASSERT_NE(nullptr, pFriend);
    EXPECT_FALSE(WindowDriver::enabled(pFriend, "Button_Mail"));
    // Called directly because the button is disabled. The handler logs under the name
    // "onClick_Button_Help", the same text the stranger card's friend request writes, so a count
    // of that line covers both.
    static_cast<CGuiChatPrivatelyFriend*>(pFriend)->onClick_Button_Mail();
    EXPECT_EQ(1, d.logLines("onClick_Button_Help"));
    d.manager()->popUIWnd(E_UIWND_chat_Privately_Friend);
    d.step(1);

    CUIWindow* pStranger = d.push(E_UIWND_chat_Privately_Unfriend, {6});
    ASSERT_NE(nullptr, pStranger);
    d.fire(pStranger, "Button_Shield");
    d.step(2);
    EXPECT_TRUE(d.isOpen(E_UIWND_chat_Privately_Unfriend));
    EXPECT_TRUE(d.methods().empty());
    EXPECT_EQ(0, d.effects("sfxBtnCommon01"));
}

// Touches go through the dispatcher: on the edge of "Custom_BG" the card stays; one point
// beyond it pulses and closes after 0.4 s.
TEST_F(ChatCardTest, ATouchOutsideTheCardClosesIt)
{
    for (E_UIWindowId eCard : kCards) {
        SCOPED_TRACE(eCard);
        // The log keeps lines from earlier cards, so the checks below compare with this count
        // instead of zero.
        const int nCloseLines = d.logLines("content ! Close! ");
        CUIWindow* pCard = d.push(eCard, {3});
        ASSERT_NE(nullptr, pCard);
        KelvoUI::CUINode* pBox = pCard->getUINodeByName("Custom_BG");
        ASSERT_NE(nullptr, pBox);
        const cocos2d::CCSize size = pBox->getContentSize();
        auto tapAt = [&](float fX, float fY) {
            // The AR conversion takes points relative to the node's anchor, so half the width is
            // the right edge of a box anchored at its centre.
            const cocos2d::CCPoint at = pBox->convertToWorldSpaceAR(cocos2d::CCPoint(fX, fY));
            d.harness().tap(at.x, at.y);
        };
        // Right edge, bottom edge and top left corner: points exactly on the border count as
        // inside.
        tapAt(size.width / 2, 0);
        tapAt(0, -size.height / 2);
        tapAt(-size.width / 2, size.height / 2);
        // 30 frames are longer than the 0.4 s a close takes, so a close wrongly started by one of
        // the three taps would have finished by now.
        d.step(30);
        EXPECT_TRUE(d.isOpen(eCard));
        EXPECT_EQ(nCloseLines, d.logLines("content ! Close! "));

        tapAt(0, size.height / 2 + 1);
        // The line is logged at the tap itself, while the card stays open for the pulse.
        EXPECT_EQ(nCloseLines + 1, d.logLines("content ! Close! "));
        // 24 frames of 1/60 s are the 0.4 s of the pulse. The card must still be open at their end
        // and gone two frames later.
        const std::vector<float> steps = windowkit::pulseSteps(d.scaleTrace(pCard, "Custom_Root", 24));
        EXPECT_EQ((std::vector<float>{1.05f, 1.05f, 0.9f}), steps);
        EXPECT_TRUE(d.isOpen(eCard));
        d.step(2);
        EXPECT_FALSE(d.isOpen(eCard));
    }
}

// Takes the card down from outside while its own delayed close is still pending, and checks that
// the late close finds nothing to act on.
TEST_F(ChatCardTest, ClosingDuringThePulseLeavesNothingBehind)
{
    CUIWindow* pCard = d.push(E_UIWND_chat_Privately_Unfriend, {1});
    ASSERT_NE(nullptr, pCard);
    KelvoUI::CUINode* pBox = pCard->getUINodeByName("Custom_BG");
    ASSERT_NE(nullptr, pBox);
    // A full width from the anchor is well beyond the right edge, which lies at half the width, so
    // this tap starts the pulse.
    const cocos2d::CCPoint at = pBox->convertToWorldSpaceAR(cocos2d::CCPoint(pBox->getContentSize().width, 0));
    d.harness().tap(at.x, at.y);
    d.step(5);
    d.manager()->popUIWnd(E_UIWND_chat_Privately_Unfriend);
    // 5 and 40 frames together pass the 0.4 s mark at which the pulse would have closed the card.
    d.step(40);
    EXPECT_FALSE(d.isOpen(E_UIWND_chat_Privately_Unfriend));
    EXPECT_EQ(nullptr, d.held(E_UIWND_chat_Privately_Unfriend));
}

// The friend request names the message's sender; its reply is prompted and the card closes
// whatever it said.
TEST_F(ChatCardTest, TheStrangerCardSendsAFriendRequest)
{
    const struct
    {
        const char* szFixture;
        int nPosition;
        const char* szReceiver;
        const char* szPrompt;
    } cases[] = {
        {R"({"code":1,"errMsg":"好友申请已发送","info":{"Receiver":"10005"}})", 1, "10005", "好友申请已发送"},
        {R"({"code":2,"errMsg":"好友申请已经发送过了","info":{}})", 6, "10003", "好友申请已经发送过了"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szReceiver);
        d.serverFixture("requestFriend", c.szFixture);
        CUIWindow* pCard = d.push(E_UIWND_chat_Privately_Unfriend, {c.nPosition});
        ASSERT_NE(nullptr, pCard);
        const int nSounds = d.effects("sfxBtnCommon01");
        d.fire(pCard, "Button_AddFriend");
        EXPECT_EQ(nSounds + 1, d.effects("sfxBtnCommon01"));
        ASSERT_TRUE(d.pump());
        const auto sent = requestsOf("requestFriend");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(c.szReceiver, paramField(sent.back(), "Receiver"));
        EXPECT_EQ("10001", paramField(sent.back(), "Applicant"));
        // Searched for instead of compared whole, since the text joins the prompts now shown and
        // one from the row before may still be among them.
        EXPECT_NE(std::string::npos, promptTexts().find(c.szPrompt))
            << promptTexts() << " / reply " << sent.back().code << " " << sent.back().errMsg;
        EXPECT_FALSE(d.isOpen(E_UIWND_chat_Privately_Unfriend));
    }
    EXPECT_EQ(2, d.logLines("onClick_Button_Help"));

    // No message, no request.
    const std::size_t nSent = d.requests().size();
    // The positions just outside the valid range 0 to 6. The button sends nothing there, and
    // without a reply the card stays open, so the test has to pop it.
    for (int nPosition : {-1, 7}) {
        CUIWindow* pCard = d.push(E_UIWND_chat_Privately_Unfriend, {nPosition});
        ASSERT_NE(nullptr, pCard);
        d.fire(pCard, "Button_AddFriend");
        ASSERT_TRUE(d.pump());
        EXPECT_TRUE(d.isOpen(E_UIWND_chat_Privately_Unfriend));
        d.manager()->popUIWnd(E_UIWND_chat_Privately_Unfriend);
        d.step(1);
    }
    EXPECT_EQ(nSent, d.requests().size());
}

// Many messages of one send time: the chat window's minute rebuild sorts the store again under
// an open card. The card's buttons act on the sender it shows, and a store that no longer holds
// that message where it was gets no request.
TEST_F(ChatCardTest, TheCardActsOnTheMessageItShows)
{
    // Opens a card on one message, lets the list be rebuilt under it and then moves another
    // message into its position. The request must go to the sender on the card, or not go out.
    CGuiChatData* pChat = CGuiChatData::shared();
    pChat->m_vecChatMsg.clear();
    // 31 equal send times give a sort that does not keep the order of equal keys room to show it.
    // Message i has sender 20001 + i and the name "Player" + (i + 1).
    for (int i = 0; i < 31; ++i) {
        SC_ChatMsg msg;
        msg.Source = E_ChatSource_World;
        msg.SenderID = std::to_string(20001 + i);
        msg.SenderUserID = msg.SenderID;
        msg.SenderName = "Player" + std::to_string(i + 1);
        msg.SendTime = "2026-01-01 10:00:00";
        msg.Message = "hello";
        pChat->m_vecChatMsg.push_back(msg);
    }
    CGuiChat* pWindow = openChat();
    ASSERT_NE(nullptr, pWindow);
    EXPECT_EQ("20001", pChat->m_vecChatMsg[0].SenderID) << "equal send times keep their order";
    // Item ids start at 100, so 100 + 0 is the first message. Its sender is not in the friend
    // list, which holds only 10002, so the stranger card opens.
    pWindow->onClickBtn_Button_Item(100 + 0);
    ASSERT_TRUE(d.isOpen(E_UIWND_chat_Privately_Unfriend));
    CUIWindow* pCard = d.manager()->FetchUIWnd(E_UIWND_chat_Privately_Unfriend, false);
    ASSERT_NE(nullptr, pCard);
    EXPECT_EQ("Player1", WindowDriver::text(pCard, "Text_Name"));

    // 3660 frames of 1/60 s make 61 s, just past the minute at which the list is rebuilt.
    frames(61 * 60);  // two rebuilds of the list below the card
    EXPECT_EQ("20001", pChat->m_vecChatMsg[0].SenderID);
    d.serverFixture("requestFriend", R"({"code":1,"errMsg":"好友申请已发送","info":{"Receiver":"20001"}})");
    d.fire(pCard, "Button_AddFriend");
    ASSERT_TRUE(d.pump());
    auto sent = requestsOf("requestFriend");
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("20001", paramField(sent.back(), "Receiver"));

    // Another message where the shown one was: nothing is sent for a sender the card does not show.
    pWindow->onClickBtn_Button_Item(100 + 1);
    // The first card closed with its reply, so the old pointer must not be used and the new card
    // is fetched.
    pCard = d.manager()->FetchUIWnd(E_UIWND_chat_Privately_Unfriend, false);
    ASSERT_NE(nullptr, pCard);
    EXPECT_EQ("Player2", WindowDriver::text(pCard, "Text_Name"));
    // The card shows Player2 (20002), but position 1 now holds Player6 (20006). The request count
    // has to stay at 1.
    std::swap(pChat->m_vecChatMsg[1], pChat->m_vecChatMsg[5]);
    d.fire(pCard, "Button_AddFriend");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(1u, requestsOf("requestFriend").size());
    EXPECT_GE(d.logLines("no longer holds the shown message"), 1);
}

// Runs without the fixture because it needs a driver in pixel mode; it therefore clears the store
// itself and loads and sorts the sample again to get the same positions 3 and 6.
TEST(ChatCardPixels, BothCardsDraw)
{
    CGuiChatData::purgeShared();
    windowkit::WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player();
    const std::string reply = serverData("chat-messages", "getChatMessage");
    ASSERT_EQ(1, CGuiChatData::shared()->parseChatMessage_ReturnData((void*)reply.c_str()));
    CGuiChatData::shared()->sortVectorBySendTime();
    const struct
    {
        E_UIWindowId eCard;
        int nPosition;
        const char* szFile;
    } cases[] = {{E_UIWND_chat_Privately_Friend, 3, "chat_card_friend.png"},
                 {E_UIWND_chat_Privately_Unfriend, 6, "chat_card_stranger.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szFile);
        ASSERT_NE(nullptr, d.push(c.eCard, {c.nPosition}));
        d.step(2);
        ASSERT_TRUE(d.keepScreenshot(c.szFile));
        // A blank or flat frame would have only a few colours, so more than 16 shows that
        // something was drawn.
        EXPECT_GT(d.lookAtFrame().nColours, 16u);
        d.manager()->popUIWnd(c.eCard);
        d.step(1);
    }
    CGuiChatData::purgeShared();
}
