// The chat panel: its slide, the three lists over the stored messages, sending with the word
// filter and the cool-down against the stand-in server, the private target chosen on a card,
// the 60 s refresh, and a picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "UIWindow/chat/GuiChat.h"
#include "UIWindow/chat/GuiChatData.h"
#include "chat_window_env.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINoteLayer.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "menu_nodes/CCMenuItem.h"

using namespace chattest;
using windowkit::WindowDriver;

namespace {

CGuiChatData* chat()
{
    return CGuiChatData::shared();
}

KelvoUI::CUIInterface* item(CGuiChat* pChat, int nIndex)
{
    auto* pList = dynamic_cast<KelvoUI::CUINode_List*>(pChat->getUINodeByName("List_ChatMsg"));
    return pList ? pList->getItemByIndex(nIndex) : nullptr;
}

// Each list item as "name|background|note" in list order.
std::vector<std::string> rows(CGuiChat* pChat)
{
    std::vector<std::string> out;
    const int n = WindowDriver::listItems(pChat, "List_ChatMsg");
    for (int i = 0; i < n; ++i) {
        KelvoUI::CUIInterface* pItem = item(pChat, i);
        if (!pItem) break;
        auto* pName = dynamic_cast<KelvoUI::CUINode_Text*>(pItem->getUINodeByName("Text_Name"));
        auto* pBg = dynamic_cast<KelvoUI::CUINode_Texture*>(pItem->getUINodeByName("Textrue_Item_BG"));
        auto* pNotes = dynamic_cast<KelvoUI::CUINode_NotePad*>(pItem->getUINodeByName("NotePad_Msg"));
        std::string note;
        for (const std::string& s : pNotes ? pNotes->getTexts() : std::vector<std::string>()) note += s;
        out.push_back(std::string(pName && pName->getText() ? pName->getText() : "?") + "|" +
                      (pBg ? pBg->getImageName() : "?") + "|" + note);
    }
    return out;
}

float labelX(CGuiChat* pChat)
{
    return WindowDriver::position(pChat, "Textrue_TextSend").x;
}

float buttonWidth(CGuiChat* pChat)
{
    return pChat->getUINodeByName("Button_Send_Msg")->getContentSize().width;
}

void tapItem(CGuiChat* pChat, int nIndex)
{
    KelvoUI::CUIInterface* pItem = item(pChat, nIndex);
    ASSERT_NE(nullptr, pItem);
    auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Item"));
    ASSERT_NE(nullptr, pButton);
    ASSERT_NE(nullptr, pButton->getMenuItem());
    cocos2d::CCMenuItem* pMenuItem = pButton->getMenuItem();
    pMenuItem->retain();
    pMenuItem->selected();
    pMenuItem->unselected();
    pMenuItem->activate();
    pMenuItem->release();
}

}  // namespace

// Opening slides the panel in from minus its width in 0.2 s; closing slides it out, waits
// 0.2 s and closes the window. A second close while closing changes nothing.
TEST_F(ChatWindowTest, ThePanelSlidesInAndOut)
{
    chat()->m_bNewMsg = true;
    chat()->m_nNewMsgCount = 4;
    CGuiChat* w = d.push<CGuiChat>(E_UIWND_Chat);
    ASSERT_NE(nullptr, w);
    const float fWidth = w->getUINodeByName("Custom_Root")->getContentSize().width;
    ASSERT_GT(fWidth, 0);
    EXPECT_EQ(-fWidth, WindowDriver::position(w, "Custom_Root").x);
    EXPECT_EQ(CGuiChat::E_UI_Chat_State_Open, w->getPanelState());
    EXPECT_FALSE(chat()->m_bNewMsg);
    EXPECT_EQ(0, chat()->m_nNewMsgCount);
    // The first frame of an action moves nothing: 12 frames of motion follow it.
    d.step(12);
    EXPECT_LT(WindowDriver::position(w, "Custom_Root").x, 0);
    d.step(1);
    EXPECT_EQ(0, WindowDriver::position(w, "Custom_Root").x);
    EXPECT_EQ(1, w->getChannel());
    EXPECT_EQ(-1, w->getSelectedMessage());

    chat()->m_bNewMsg = true;
    chat()->m_nNewMsgCount = 2;
    d.fire(w, "Button_Close");
    EXPECT_EQ(CGuiChat::E_UI_Chat_State_Closing, w->getPanelState());
    EXPECT_FALSE(chat()->m_bNewMsg);
    EXPECT_EQ(0, chat()->m_nNewMsgCount);
    d.step(6);
    d.fire(w, "Button_Close");
    d.step(7);
    EXPECT_EQ(-fWidth, WindowDriver::position(w, "Custom_Root").x) << "the second close did not restart the slide";
    // 0.2 s of waiting, then the close, which the manager carries out in the same frame.
    d.step(11);
    EXPECT_TRUE(d.isOpen(E_UIWND_Chat));
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_Chat));
    EXPECT_EQ(2, d.effects("sfxBtnCommon01"));
}

TEST_F(ChatWindowTest, ClosingDuringTheSlideLeavesNothingBehind)
{
    for (int nAfter : {0, 3}) {
        SCOPED_TRACE(nAfter);
        CGuiChat* w = d.push<CGuiChat>(E_UIWND_Chat);
        ASSERT_NE(nullptr, w);
        d.step(nAfter);
        d.fire(w, "Button_Close");
        d.manager()->popUIWnd(E_UIWND_Chat);
        d.step(40);
        EXPECT_FALSE(d.isOpen(E_UIWND_Chat));
        EXPECT_EQ(nullptr, d.held(E_UIWND_Chat));
    }
}

// All takes every message, world the public ones with their background, private the
// players' own with "I_To_Other" or "Other_To_Me"; guild messages only show under all.
TEST_F(ChatWindowTest, TheThreeListsShowTheirMessages)
{
    storeSample();
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    const std::vector<std::string> all = {
        "I_To_Other(Brisa)||好的",
        "Other_To_Me(Eamon)||加个好友？",
        "Aldric|chat_Item_Bg.png|我来了",
        "Other_To_Me(Brisa)||一起打副本吧",
        "Brisa|chat_Item_Bg.png|#cFF0000hi\\nall",
        "Dara||公会战今晚八点",
        "Corin|chat_Item_Bg.png|大家好，有人组队吗？",
    };
    EXPECT_EQ(all, rows(w));
    EXPECT_FALSE(WindowDriver::enabled(w, "Button_AllChat"));
    EXPECT_FALSE(WindowDriver::shown(w, "Textrue_CategoryBG"));
    EXPECT_FALSE(WindowDriver::shown(w, "Button_Select_Chat"));
    KelvoUI::CUIInterface* pFirst = item(w, 0);
    ASSERT_NE(nullptr, pFirst);
    auto* pTime = dynamic_cast<KelvoUI::CUINode_Text*>(pFirst->getUINodeByName("Text_Time"));
    ASSERT_NE(nullptr, pTime);
    EXPECT_STREQ("2026-01-01 08:07:00", pTime->getText());
    auto* pLv = dynamic_cast<KelvoUI::CUINode_Text*>(pFirst->getUINodeByName("Text_Lv"));
    ASSERT_NE(nullptr, pLv);
    EXPECT_STREQ("Lv.12", pLv->getText());

    d.fire(w, "Button_WorldChat");
    EXPECT_EQ((std::vector<std::string>{all[2], all[4], all[6]}), rows(w));
    EXPECT_FALSE(WindowDriver::enabled(w, "Button_WorldChat"));
    EXPECT_TRUE(WindowDriver::enabled(w, "Button_AllChat"));
    EXPECT_EQ(WindowDriver::position(w, "Button_WorldChat").x, WindowDriver::position(w, "Textrue_Cur_Select").x);

    d.fire(w, "Button_PrivatelyChat");
    EXPECT_EQ((std::vector<std::string>{all[0], all[1], all[3]}), rows(w));
    EXPECT_TRUE(w->isWithoutTarget());
    EXPECT_TRUE(WindowDriver::shown(w, "Textrue_CategoryBG"));
    EXPECT_TRUE(WindowDriver::shown(w, "Button_Select_Chat"));
    EXPECT_EQ("Select_PrivatelyChat_Target", WindowDriver::text(w, "Text_Select_Des"));
    EXPECT_FALSE(WindowDriver::shown(w, "Textrue_All_World_Cost"));
    EXPECT_FALSE(WindowDriver::shown(w, "Text_Cost_Count"));
    const int nSounds = d.effects("sfxBtnCommon01");
    d.fire(w, "Button_Select_Chat");
    EXPECT_EQ(nSounds, d.effects("sfxBtnCommon01")) << "the select button does nothing";
}

// Another player's text is never markup, and a photo is only a bare name the resources know.
TEST_F(ChatWindowTest, MessagesArePlainTextAndPhotosBareNames)
{
    storeSample();
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    const struct
    {
        int nIndex;
        const char* szPhoto;
    } cases[] = {{1, ""}, {3, "FriendIcon.png"}, {6, "littlecard0001.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nIndex);
        KelvoUI::CUIInterface* pItem = item(w, c.nIndex);
        ASSERT_NE(nullptr, pItem);
        auto* pPhoto = dynamic_cast<KelvoUI::CUINode_Texture*>(pItem->getUINodeByName("Textrue_Photo"));
        ASSERT_NE(nullptr, pPhoto);
        EXPECT_EQ(c.szPhoto, pPhoto->getImageName());
    }
    // The markup message makes one line holding every character it was sent with.
    auto* pNotes = dynamic_cast<KelvoUI::CUINode_NotePad*>(item(w, 4)->getUINodeByName("NotePad_Msg"));
    ASSERT_NE(nullptr, pNotes);
    EXPECT_EQ(1u, pNotes->getNoteLayer()->getNoteContainer()->getChildrenCount());
    EXPECT_EQ(80, pNotes->getNoteLayer()->getDefaultTextColor().r);
    d.fire(w, "Button_PrivatelyChat");
    pNotes = dynamic_cast<KelvoUI::CUINode_NotePad*>(item(w, 0)->getUINodeByName("NotePad_Msg"));
    ASSERT_NE(nullptr, pNotes);
    EXPECT_EQ(255, pNotes->getNoteLayer()->getDefaultTextColor().r);
    EXPECT_EQ(230, pNotes->getNoteLayer()->getDefaultTextColor().g);
}

TEST_F(ChatWindowTest, AnEmptyInputSendsNothing)
{
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    d.fire(w, "Button_Send_Msg");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("pleaseInuptChatMsgToSend", promptTexts());
    EXPECT_TRUE(d.methods().empty());
}

// Words of the shipped sample are masked in GBK bytes; a mask that cannot be read back sends
// six stars.
TEST_F(ChatWindowTest, ForbiddenWordsAreMaskedBeforeSending)
{
    const struct
    {
        const char* szTyped;
        const char* szSent;
    } cases[] = {
        {"我不用外挂", "我不用****"},
        {"no cheat here", "no ***** here"},
        {"刷金币刷级", "**********"},
        // The lead byte of this character's GBK form is followed by "c": the word "cheat" starts
        // inside the character, and the masked bytes no longer read back as text.
        {"\xE4\xB9\xA7heat", "******"},
        {"你好", "你好"},
    };
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szTyped);
        chat()->m_bCoolDown = false;
        chat()->m_fAccumulateTime = 0;
        frames(1);  // the send button comes back with the frame after the cool-down
        type(w, c.szTyped);
        d.fire(w, "Button_Send_Msg");
        ASSERT_TRUE(d.pump());
        const auto sent = requestsOf("sendChatMessage");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(c.szSent, paramField(sent.back(), "Message"));
        EXPECT_EQ("1", paramField(sent.back(), "ReceiverID"));
        EXPECT_EQ("1", paramField(sent.back(), "ReceiverName"));
        EXPECT_EQ("10001", paramField(sent.back(), "SenderID"));
    }
}

// The filter reads the whole text or none of it: a character without a GBK form (an emoji, a
// Hangul syllable) anywhere refuses the message with a prompt, and a text at the input limit is
// masked whole; a word found from a character's second byte masks that whole character.
TEST_F(ChatWindowTest, TheFilterSeesTheWholeTextOrRefusesIt)
{
    const struct
    {
        const char* szTyped;
        const char* szSent;  // null: refused, nothing sent
    } cases[] = {
        {"\xF0\x9F\x98\x80" "cheat", nullptr},
        {"che\xF0\x9F\x98\x80" "at", nullptr},
        {"cheat\xF0\x9F\x98\x80tail", nullptr},
        {"cheat\xF0\x9F\x98\x80", nullptr},
        {"\xED\x95\x9C\xEA\xB5\xAD cheat", nullptr},
        {"\xF0\x9F\x98\x80", nullptr},
        {"我不用外挂我不用外挂我不用外挂", "我不用****我不用****我不用****"},
        {"cheatcheatcheat", "***************"},
        {"no cheat, no \xE4\xB9\xA7heat", "no *****, no ******"},
        {"你\xE4\xB9\xA7heat好", "你******好"},
    };
    static_assert(CGuiChat::kInputLimit == 15, "the two texts at the limit are 15 characters long");
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szTyped);
        chat()->m_bCoolDown = false;
        chat()->m_fAccumulateTime = 0;
        d.step(120);  // earlier prompts fade
        frames(1);
        const std::size_t nBefore = requestsOf("sendChatMessage").size();
        type(w, c.szTyped);
        d.fire(w, "Button_Send_Msg");
        ASSERT_TRUE(d.pump());
        const auto sent = requestsOf("sendChatMessage");
        if (!c.szSent) {
            EXPECT_EQ(nBefore, sent.size());
            EXPECT_EQ("chatMsgUnsupportedChars", promptTexts());
            EXPECT_EQ(c.szTyped, WindowDriver::text(w, "Text_Input_Chat")) << "the typed text stays to be mended";
            continue;
        }
        ASSERT_EQ(nBefore + 1, sent.size());
        EXPECT_EQ(c.szSent, paramField(sent.back(), "Message"));
    }
}

// A public send: the input is cleared, the count-down runs 15 to 1 with the button disabled and
// its label moved, one fetch brings the messages, and after 15 s the button is back.
TEST_F(ChatWindowTest, APublicSendStartsTheCoolDownAndFetches)
{
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(WindowDriver::enabled(w, "Button_Send_Msg"));
    EXPECT_FLOAT_EQ(buttonWidth(w) * 0.5f, labelX(w));
    EXPECT_FALSE(WindowDriver::shown(w, "Text_TimeCount"));
    type(w, "hello all");
    d.fire(w, "Button_Send_Msg");
    EXPECT_FALSE(WindowDriver::enabled(w, "Button_Send_Msg"));
    ASSERT_TRUE(d.pump());
    EXPECT_EQ((std::vector<std::string>{"sendChatMessage", "getChatMessage"}), d.methods());
    EXPECT_TRUE(chat()->m_bCoolDown);
    EXPECT_EQ("", WindowDriver::text(w, "Text_Input_Chat"));
    EXPECT_EQ((std::vector<std::string>{"Aldric|chat_Item_Bg.png|hello all"}), rows(w));

    std::vector<std::string> shown;
    for (int i = 0; i < 16 * 60 && chat()->m_bCoolDown; ++i) {
        frames(1);
        if (!chat()->m_bCoolDown) break;
        EXPECT_FALSE(WindowDriver::enabled(w, "Button_Send_Msg"));
        EXPECT_TRUE(WindowDriver::shown(w, "Text_TimeCount"));
        EXPECT_FLOAT_EQ(buttonWidth(w) * 0.38f, labelX(w));
        const std::string text = WindowDriver::text(w, "Text_TimeCount");
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        if (i == 5 * 60) {
            d.fire(w, "Button_WorldChat");
            frames(1);
            EXPECT_FALSE(WindowDriver::enabled(w, "Button_Send_Msg")) << "the world tab during the cool-down";
            d.fire(w, "Button_AllChat");
        }
    }
    std::vector<std::string> expected;
    for (int s = 15; s >= 1; --s) expected.push_back("Time_Accumulate(" + std::to_string(s) + ")");
    EXPECT_EQ(expected, shown);
    frames(1);
    EXPECT_TRUE(WindowDriver::enabled(w, "Button_Send_Msg"));
    EXPECT_FLOAT_EQ(buttonWidth(w) * 0.5f, labelX(w));
    EXPECT_FALSE(WindowDriver::shown(w, "Text_TimeCount"));
    EXPECT_EQ(2u, d.methods().size()) << "one fetch only";
}

TEST_F(ChatWindowTest, ASendDuringTheCoolDownIsIgnored)
{
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    chat()->m_bCoolDown = true;
    type(w, "again");
    d.fire(w, "Button_Send_Msg");
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(d.methods().empty());
    EXPECT_EQ("", promptTexts());
}

// Failed replies show the reply's errMsg and change nothing else.
TEST_F(ChatWindowTest, FailedRepliesArePrompted)
{
    const struct
    {
        const char* szMethod;
        const char* szPrompt;
        std::vector<std::string> methods;
    } cases[] = {{"sendChatMessage", "聊天功能正在维护", {"sendChatMessage"}},
                 {"getChatMessage", "操作太频繁，请稍后再试", {"sendChatMessage", "getChatMessage"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szMethod);
        d.serverFixture(c.szMethod, serverData("chat-refused", c.szMethod));
        storeSample();
        CGuiChat* w = openChat();
        ASSERT_NE(nullptr, w);
        const std::size_t nBefore = d.methods().size();
        type(w, "hi");
        d.fire(w, "Button_Send_Msg");
        ASSERT_TRUE(d.pump());
        std::vector<std::string> methods = d.methods();
        methods.erase(methods.begin(), methods.begin() + nBefore);
        EXPECT_EQ(c.methods, methods);
        EXPECT_NE(std::string::npos, promptTexts().find(c.szPrompt));
        EXPECT_EQ(7, WindowDriver::listItems(w, "List_ChatMsg"));
        d.manager()->popUIWnd(E_UIWND_Chat);
        d.step(2);
        d.serverFixture(c.szMethod, serverData("", c.szMethod));
        CGuiChatData::purgeShared();
    }
}

// The private tab without a target refuses to send; a card's chat button makes the tapped
// message's sender the target, and a send carries them.
TEST_F(ChatWindowTest, APrivateMessageGoesToTheChosenSender)
{
    storeSample();
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    d.fire(w, "Button_PrivatelyChat");
    type(w, "psst");
    d.fire(w, "Button_Send_Msg");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("PleaseSelectChatObject", promptTexts());
    EXPECT_TRUE(d.methods().empty());

    tapItem(w, 2);  // Other_To_Me(Brisa): store position 3
    EXPECT_EQ(3, w->getSelectedMessage());
    ASSERT_TRUE(d.isOpen(E_UIWND_chat_Privately_Friend));
    CUIWindow* pCard = d.held(E_UIWND_chat_Privately_Friend);
    ASSERT_NE(nullptr, pCard);
    d.fire(pCard, "Button_Chat");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_chat_Privately_Friend));
    EXPECT_EQ(std::vector<int>{1}, d.eventsTo(E_UIWND_Chat));
    EXPECT_FALSE(w->isWithoutTarget());
    EXPECT_EQ(3, w->getChannel());
    EXPECT_EQ("Brisa", WindowDriver::text(w, "Text_Select_Des"));
    EXPECT_TRUE(WindowDriver::enabled(w, "Button_Send_Msg"));

    // During a public cool-down: the private send ends it at once and its echo is stored.
    chat()->m_bCoolDown = true;
    chat()->m_fAccumulateTime = 4.0f;
    type(w, "see you");
    d.fire(w, "Button_Send_Msg");
    ASSERT_TRUE(d.pump());
    const auto sent = requestsOf("sendChatMessage");
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("10002", paramField(sent[0], "ReceiverID"));
    EXPECT_EQ("Brisa", paramField(sent[0], "ReceiverName"));
    EXPECT_EQ("see you", paramField(sent[0], "Message"));
    EXPECT_FALSE(chat()->m_bCoolDown);
    EXPECT_EQ(4.0f, chat()->m_fAccumulateTime) << "the elapsed time is kept";
    EXPECT_EQ((std::vector<std::string>{"sendChatMessage"}), d.methods()) << "no fetch after a private send";
    ASSERT_EQ(8u, chat()->m_vecChatMsg.size());
    const SC_ChatMsg* pEcho = nullptr;
    for (const SC_ChatMsg& m : chat()->m_vecChatMsg)
        if (m.Message == "see you") pEcho = &m;
    ASSERT_NE(nullptr, pEcho);
    EXPECT_EQ(E_ChatSource_User, pEcho->Source);
    EXPECT_EQ("10001", pEcho->SenderID);
    EXPECT_EQ("Aldric", pEcho->SenderName);
    EXPECT_EQ("10001", pEcho->SenderUserID);
    EXPECT_EQ("10002", pEcho->ReceiverID);
    EXPECT_EQ(8u, pEcho->SendTime.size()) << pEcho->SendTime;
    EXPECT_EQ(chat()->m_strSendTimeOfDay, pEcho->SendTime);
    EXPECT_EQ(4, WindowDriver::listItems(w, "List_ChatMsg"));
    EXPECT_EQ("", WindowDriver::text(w, "Text_Input_Chat"));
    frames(1);
    EXPECT_TRUE(WindowDriver::enabled(w, "Button_Send_Msg"));
}

// Own messages open no card; a friend's opens 104 and anyone else's 105, each with the
// message's store position. The target changes even when the card closes without choosing.
TEST_F(ChatWindowTest, TappingAMessageOpensTheSendersCard)
{
    storeSample();
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    tapItem(w, 0);
    EXPECT_EQ("self_To_Self_Forbid", promptTexts());
    EXPECT_FALSE(d.isOpen(E_UIWND_chat_Privately_Friend));
    EXPECT_FALSE(d.isOpen(E_UIWND_chat_Privately_Unfriend));
    EXPECT_EQ("", w->getTargetID());

    const struct
    {
        int nRow;
        E_UIWindowId eCard;
        int nPosition;
        const char* szTarget;
    } cases[] = {{3, E_UIWND_chat_Privately_Friend, 3, "10002"},
                 {1, E_UIWND_chat_Privately_Unfriend, 1, "10005"},
                 {6, E_UIWND_chat_Privately_Unfriend, 6, "10003"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nRow);
        tapItem(w, c.nRow);
        ASSERT_TRUE(d.isOpen(c.eCard));
        ASSERT_FALSE(d.openedWith(c.eCard).empty());
        cc_params params = d.openedWith(c.eCard).back();
        ASSERT_EQ(1u, params.size());
        EXPECT_EQ(c.nPosition, params.get_param(1)->getInt());
        EXPECT_EQ(c.szTarget, w->getTargetID());
        d.manager()->popUIWnd(c.eCard);
        d.step(1);
    }
    EXPECT_FALSE(w->isWithoutTarget()) << "still on the all tab";
}

// A fetch may empty or reorder the store while a card is open: the card's chat button then
// names a message that is gone, and nothing is chosen.
TEST_F(ChatWindowTest, AStalePositionIsIgnored)
{
    storeSample();
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    d.fire(w, "Button_PrivatelyChat");
    tapItem(w, 1);  // Eamon, store position 1
    ASSERT_TRUE(d.isOpen(E_UIWND_chat_Privately_Unfriend));
    chat()->m_vecChatMsg.erase(chat()->m_vecChatMsg.begin());
    d.manager()->postEvent(E_UIWND_Chat, 1);
    d.step(1);
    EXPECT_TRUE(w->isWithoutTarget());
    EXPECT_EQ("Select_PrivatelyChat_Target", WindowDriver::text(w, "Text_Select_Des"));
    chat()->m_vecChatMsg.clear();
    d.manager()->postEvent(E_UIWND_Chat, 1);
    d.step(1);
    EXPECT_TRUE(w->isWithoutTarget());

    // A tap carrying a position beyond the store opens nothing.
    d.manager()->popUIWnd(E_UIWND_chat_Privately_Unfriend);
    d.step(1);
    const std::size_t nOpened = d.openedWith(E_UIWND_chat_Privately_Unfriend).size();
    w->onClickBtn_Button_Item(100 + 5);
    EXPECT_EQ(nOpened, d.openedWith(E_UIWND_chat_Privately_Unfriend).size());
}

// Every 60 s of frames the list is rebuilt from the store and a typed text is dropped; on the
// private tab during a public cool-down the clock stands still.
TEST_F(ChatWindowTest, TheListIsRebuiltEveryMinute)
{
    storeSample();
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    type(w, "half typed");
    SC_ChatMsg extra;
    extra.Source = E_ChatSource_World;
    extra.SenderID = "10009";
    extra.SenderName = "Ines";
    extra.SendTime = "2026-01-01 09:00:00";
    extra.Message = "late news";
    chat()->m_vecChatMsg.push_back(extra);
    frames(59 * 60);
    EXPECT_EQ("half typed", WindowDriver::text(w, "Text_Input_Chat"));
    EXPECT_EQ(7, WindowDriver::listItems(w, "List_ChatMsg"));
    frames(60);
    EXPECT_EQ("", WindowDriver::text(w, "Text_Input_Chat"));
    ASSERT_EQ(8, WindowDriver::listItems(w, "List_ChatMsg"));
    EXPECT_EQ("Ines|chat_Item_Bg.png|late news", rows(w)[0]);
    EXPECT_TRUE(d.methods().empty());

    d.fire(w, "Button_PrivatelyChat");
    chat()->m_bCoolDown = true;
    const float fBefore = w->getRefreshTime();
    for (int i = 0; i < 120; ++i) d.step(1);
    EXPECT_EQ(fBefore, w->getRefreshTime());
    chat()->m_bCoolDown = false;
    d.step(1);
    EXPECT_GT(w->getRefreshTime(), fBefore);
}

// A name of 300 bytes is cut at the 128-byte buffer on a character boundary.
TEST_F(ChatWindowTest, LongNamesAreCutOnACharacter)
{
    SC_ChatMsg msg;
    msg.Source = E_ChatSource_User;
    msg.SenderID = "10005";
    msg.SenderName = std::string(1, 'E') + std::string();
    for (int i = 0; i < 100; ++i) msg.SenderName += "龙";  // 3 bytes each
    msg.ReceiverID = "10001";
    msg.SendTime = "2026-01-01 08:00:00";
    msg.Message = "hi";
    chat()->m_vecChatMsg.push_back(msg);
    CGuiChat* w = openChat();
    ASSERT_NE(nullptr, w);
    auto* pName = dynamic_cast<KelvoUI::CUINode_Text*>(item(w, 0)->getUINodeByName("Text_Name"));
    ASSERT_NE(nullptr, pName);
    const std::string shown = pName->getText();
    EXPECT_LE(shown.size(), 127u);
    EXPECT_EQ(0u, shown.compare(0, 13, "Other_To_Me(E"));
    EXPECT_EQ(0u, (shown.size() - 13) % 3) << "no character is cut in half";
}

TEST(ChatWindowPixels, ThePanelWithStoredMessagesDraws)
{
    CGuiChatData::purgeShared();
    windowkit::WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player();
    const std::string reply = serverData("chat-messages", "getChatMessage");
    ASSERT_EQ(1, CGuiChatData::shared()->parseChatMessage_ReturnData((void*)reply.c_str()));
    std::vector<std::pair<const char*, const char*>> shots = {{nullptr, "chat_all.png"},
                                                              {"Button_PrivatelyChat", "chat_private.png"}};
    CGuiChat* w = d.push<CGuiChat>(E_UIWND_Chat);
    ASSERT_NE(nullptr, w);
    d.step(14);
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.second);
        if (shot.first) d.fire(w, shot.first);
        d.step(2);
        ASSERT_TRUE(d.keepScreenshot(shot.second));
        EXPECT_TRUE(d.looksDrawn());
    }
    CGuiChatData::purgeShared();
}
