// The portrait chooser (76) and the rename window (77) over loopback.

#include "profile_test_env.h"

#include <algorithm>

#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/PlayerInfo/GuiPlayerCard.h"
#include "UIWindow/PlayerInfo/GuiPlayerInfo.h"
#include "UIWindow/PlayerInfo/GuiPlayerName.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace profiletest;

namespace {

// Each test drives a real window through the shared driver d and checks four places after it: the
// request the server logged, the windows, the prompts and the saved record.
class PortraitAndRename : public ProfileTest
{
protected:
    // The hub, the player page over it, then the window under test.
    template <class T>
    T* openOverPage(E_UIWindowId eId)
    {
        // The push order builds the stack the tests rely on: a reply handled by the top window
        // must also reach the page and the hub beneath it. These are EXPECTs because an ASSERT
        // cannot return from a method with a result, so callers assert on the returned pointer
        // themselves.
        EXPECT_NE(nullptr, d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2));
        m_pInfo = d.push<CGuiPlayerInfo>(E_UIWND_PlayerInfo);
        EXPECT_NE(nullptr, m_pInfo);
        T* pWindow = d.push<T>(eId);
        EXPECT_NE(nullptr, pWindow);
        return pWindow;
    }
    // The record as its file holds it, loaded afresh.
    const SC_UserInfo& saved()
    {
        // Dropping the record in memory first means the values compared come from the file, not
        // from what a reply handler left in memory. The shared record is replaced on each call, so
        // do not hold on to the reference from an earlier one.
        CUserInfo::shared()->m_pUserInfo.reset();
        EXPECT_TRUE(CUserInfo::shared()->loadData_UserInfo());
        // Static, because the method returns a reference and the fallback must outlive the call
        // when the load leaves no record.
        static SC_UserInfo empty;
        return CUserInfo::shared()->m_pUserInfo ? *CUserInfo::shared()->m_pUserInfo : empty;
    }
    std::string itemImage(CUIWindow* pWindow, int nIndex)
    {
        KelvoUI::CUIInterface* pItem = item(pWindow, "UIList_list", nIndex);
        auto* pTexture = pItem ? dynamic_cast<KelvoUI::CUINode_Texture*>(pItem->getUINodeByName("Textrue_Card")) : nullptr;
        return pTexture ? pTexture->getImageName() : "<none>";
    }
    // Replaces the input's text with what the keyboard types.
    void typeName(CGuiPlayerName* p, const std::string& strText)
    {
        // An ASSERT here leaves only this helper; the calling test runs on and fails at its own
        // checks.
        auto* pInput = p->getUINodeAs<KelvoUI::CUINode_Text>("Text_PlayerName");
        ASSERT_NE(nullptr, pInput);
        // Several cases type into the same window, so what the previous one left must go first.
        pInput->setText("");
        // One character a key, as a keyboard sends them.
        for (std::size_t i = 0; i < strText.size();) {
            // Counts the bytes of one UTF-8 character: continuation bytes have 10 as their top
            // bits, so masking with 0xC0 gives 0x80. For E5 90 8D, n grows from 1 to 3 and the
            // three bytes go as one key; a four-byte emoji goes as one key too.
            std::size_t n = 1;
            while (i + n < strText.size() && (static_cast<unsigned char>(strText[i + n]) & 0xC0) == 0x80) ++n;
            // Typing needs an open keyboard, so a test has to tap the input before it calls this
            // helper.
            ASSERT_TRUE(d.harness().typeText(strText.substr(i, n).c_str())) << "the keyboard is closed";
            i += n;
        }
    }

    // Set by openOverPage on every call. It is not used after clearAllUIWnd; the next loop pass
    // sets it again.
    CGuiPlayerInfo* m_pInfo = nullptr;
};

}  // namespace

// Checks the chooser's data and its drawn items separately, since a right photo list could still
// be shown with wrong textures.
TEST_F(PortraitAndRename, TheChooserListsTheLotteryOneStarHeroesInIdOrder)
{
    auto* p = d.push<CGuiPlayerCard>(E_UIWND_SystemPlayerCard);
    ASSERT_NE(nullptr, p);
    const std::vector<std::string> expected = {"hero_s_1.png", "hero_s_2.png", "hero_s_4.png"};
    EXPECT_EQ(expected, p->getPhotos());
    ASSERT_EQ(3, d.listItems(p, "UIList_list"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(expected[i], itemImage(p, i)) << i;
    // Opening again lists them once.
    p->onInit(nullptr);
    // A second onInit that added to the list without emptying it would give 6 here.
    EXPECT_EQ(3, d.listItems(p, "UIList_list"));
    d.tap(p, "UIButton_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_SystemPlayerCard));
}

// Item 1 is the second portrait, hero_s_2.png. The name is followed from the press into the
// request, then after the reply into the page, the hub and the file.
TEST_F(PortraitAndRename, AnAcceptedPortraitIsStoredAndShownEverywhere)
{
    auto* p = openOverPage<CGuiPlayerCard>(E_UIWND_SystemPlayerCard);
    ASSERT_NE(nullptr, p);
    const int nSoundsBefore = d.effects("sfxBtnCommon01");  // the hub's island plays one on opening
    pressItemButton(p, "UIList_list", 1, "Button_Card");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(R"({"TNUserID":"10001","UserPhoto":"hero_s_2.png"})", lastParam("updateUserPhoto"));
    EXPECT_FALSE(d.isOpen(E_UIWND_SystemPlayerCard));
    EXPECT_EQ("hero_s_2.png", d.image(m_pInfo, "Textrue_PlayerCard"));
    EXPECT_EQ("hero_s_2.png", d.image(d.held(E_UIWND_MainScene_V2), "Textrue_UserHead"));
    // Read after the window checks, because saved() swaps the shared record for the file's copy.
    EXPECT_EQ("hero_s_2.png", saved().m_strUserPhoto);
    EXPECT_EQ(nSoundsBefore + 1, d.effects("sfxBtnCommon01"));
}

// A refusal changes nothing and keeps the chooser; so does a reply after the chooser closed.
TEST_F(PortraitAndRename, ARefusedOrLatePortraitChangesNothing)
{
    // The two passes reach the same result by different ways: an open window with a refusal, and a
    // closed window with an acceptance.
    for (const bool bClosed : {false, true}) {
        SCOPED_TRACE(bClosed ? "closed before the reply" : "refused");
        // The late pass gets an accepting reply on purpose. With a refusal there, the portrait
        // would stay the same anyway and the test would not show that the closed window is the
        // reason.
        if (!bClosed) useVariant("profile-refused", "updateUserPhoto");
        else d.serverFixture("updateUserPhoto", R"({"code": 1, "info": {}, "errMsg": ""})");
        auto* p = openOverPage<CGuiPlayerCard>(E_UIWND_SystemPlayerCard);
        ASSERT_NE(nullptr, p);
        pressItemButton(p, "UIList_list", 2, "Button_Card");
        if (bClosed) {
            // Popped after the request was made and before pump handles the reply, so the reply
            // finds its window gone.
            d.manager()->popUIWnd(E_UIWND_SystemPlayerCard);
            d.step(1);
        }
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(R"({"TNUserID":"10001","UserPhoto":"hero_s_4.png"})", lastParam("updateUserPhoto"));
        EXPECT_EQ(!bClosed, d.isOpen(E_UIWND_SystemPlayerCard));
        // A refused portrait is silent, unlike a refused rename, which shows the server's message.
        EXPECT_TRUE(promptTexts().empty());
        EXPECT_EQ("playerhead_1.png", d.image(m_pInfo, "Textrue_PlayerCard"));
        EXPECT_EQ("playerhead_1.png", saved().m_strUserPhoto);
        // Empties the stack so that the next pass can build hub, page and chooser anew.
        d.manager()->clearAllUIWnd();
        d.step(1);
    }
}

// The confirm checks in order, on text typed through the keyboard.
TEST_F(PortraitAndRename, TheRenameChecksRefuseBeforeAskingForThePrice)
{
    // Eleven characters of three bytes make 33 bytes, one more than the 32 a name may have.
    std::string strEleven;
    for (int i = 0; i < 11; ++i) strEleven += "\xE5\x90\x8D";
    // The input is compared twice, after typing and after the confirm, because either step may
    // change it.
    struct Case
    {
        const char* what;
        std::string typed;
        std::string inputAfterTyping;
        const char* prompt;  // nullptr: the price confirmation opens
        std::string inputAfterConfirm;
    };
    // Typing is cut by characters and the confirm checks bytes: 33 letters become 32 and pass,
    // while 11 three-byte characters are typed whole and then refused. The last two cases show the
    // same prompt, but only the forbidden word empties the input; the other refusals leave the
    // text for the player to edit.
    const Case cases[] = {
        {"33 letters", std::string(33, 'a'), std::string(32, 'a'), nullptr, std::string(32, 'a')},
        {"33 bytes", strEleven, strEleven, "strNameSizeBig", strEleven},
        {"empty", "", "", "PlayerNameEmptyError", ""},
        {"forbidden word", "Bigcheat", "Bigcheat", "inputSuitableName", ""},
        {"no GBK form", "Ann\xF0\x9F\x98\x80", "Ann\xF0\x9F\x98\x80", "inputSuitableName", "Ann\xF0\x9F\x98\x80"},
    };
    auto* p = d.push<CGuiPlayerName>(E_UIWND_SystemPlayerName);
    ASSERT_NE(nullptr, p);
    // Taken before the tap, because opening the keyboard moves the root.
    const cocos2d::CCPoint home = d.position(p, "UICustom_Root");
    d.tap(p, "Text_PlayerName");
    // The move is given 30 frames to finish before the position is compared.
    d.step(30);
    EXPECT_FLOAT_EQ(home.y + 150.0f, d.position(p, "UICustom_Root").y) << "the window makes room for the keyboard";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.step(120);  // the previous prompt is gone
        typeName(p, c.typed);
        EXPECT_EQ(c.inputAfterTyping, d.text(p, "Text_PlayerName"));
        d.fire(p, "Button_Confirm");
        d.step(1);
        if (c.prompt) {
            EXPECT_EQ(std::vector<std::string>{c.prompt}, promptTexts());
            EXPECT_FALSE(d.isOpen(E_UIWND_PromptHandle));
        } else {
            EXPECT_TRUE(promptTexts().empty());
            EXPECT_TRUE(d.isOpen(E_UIWND_PromptHandle));
            // Closed without confirming, so even the case that passes the checks sends no request
            // and the method list stays empty below.
            d.manager()->popUIWnd(E_UIWND_PromptHandle);
            d.step(1);
        }
        EXPECT_EQ(c.inputAfterConfirm, d.text(p, "Text_PlayerName"));
    }
    EXPECT_TRUE(d.methods().empty());
    // Just one of the five cases logs this, although two of them show the same prompt.
    EXPECT_EQ(1, d.logLines("sensitive word !"));

    // Short of the price: no confirmation.
    d.player("\"AntsCurrency\":59");
    // The purse now holds 59, one diamond under the price of 60, so this is the nearest amount
    // that must be refused.
    d.step(120);
    typeName(p, "Brisk Otter");
    d.fire(p, "Button_Confirm");
    d.step(1);
    EXPECT_EQ(std::vector<std::string>{"DiamondNotEnough"}, promptTexts());
    EXPECT_FALSE(d.isOpen(E_UIWND_PromptHandle));
    EXPECT_EQ(60, CGuiPlayerAllData::shared()->getRenameCost());

    // Without the price row the confirm does nothing after its checks.
    d.definitions("TNPriceDefinition", "[]");
    // The wait also clears the last prompt, which would otherwise still be listed. The purse is
    // still 59, so the absence of DiamondNotEnough shows that a missing price row ends the confirm
    // before the purse matters.
    d.step(120);
    d.fire(p, "Button_Confirm");
    d.step(1);
    EXPECT_TRUE(promptTexts().empty());
    EXPECT_FALSE(d.isOpen(E_UIWND_PromptHandle));
    EXPECT_TRUE(d.methods().empty());
}

// Runs the whole path: a random name from the server, the confirm, the price prompt, the reply,
// then the page, the hub's events and the file.
TEST_F(PortraitAndRename, AnAcceptedRenameUpdatesTheRecordThePageAndTheHub)
{
    struct Case
    {
        const char* variant;  // "": the full reply
        int diamonds;
        int gold;
    };
    // The server charges 60 of the player's 85 diamonds; a reply without the currencies keeps them.
    for (const Case& c : {Case{"", 25, 15400}, Case{"profile-rename-no-currency", 85, 15400}}) {
        SCOPED_TRACE(*c.variant ? c.variant : "full reply");
        if (*c.variant) useVariant(c.variant, "updateUserName");
        // The first pass ends with a new name and 25 diamonds. The player is set up again and the
        // shared request data dropped, so the second pass starts from 85.
        d.player();
        CGuiPlayerAllData::purgeShared();
        auto* p = openOverPage<CGuiPlayerName>(E_UIWND_SystemPlayerName);
        ASSERT_NE(nullptr, p);
        // Opening the windows may already have sent the hub events, so only those after this count
        // are compared.
        const std::size_t nEventsBefore = d.eventsTo(E_UIWND_MainScene_V2).size();
        const int nRandomSounds = d.effects("sfxBtnCommon02");
        d.fire(p, "Button_RandomName");
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(nRandomSounds + 1, d.effects("sfxBtnCommon02"));
        const std::string strName = d.text(p, "Text_PlayerName");
        EXPECT_FALSE(strName.empty());
        d.fire(p, "Button_Confirm");
        d.step(1);
        auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
        ASSERT_NE(nullptr, pPrompt);
        EXPECT_EQ("Rename for 60?", pPrompt->getContent());
        EXPECT_EQ(UIPromptType_TwoButton, pPrompt->getPromptType());
        d.fire(pPrompt, "Button_Confirm");
        ASSERT_TRUE(d.pump());
        // The name is placed between the quotes as it is, so this comparison suits names that need
        // no JSON escaping.
        EXPECT_EQ(R"({"TNUserID":"10001","UserName":")" + strName + "\"}", lastParam("updateUserName"));
        EXPECT_FALSE(d.isOpen(E_UIWND_SystemPlayerName));
        std::vector<int> events = d.eventsTo(E_UIWND_MainScene_V2);
        events.erase(events.begin(), events.begin() + nEventsBefore);
        // The order is part of the check, not just the set of events.
        EXPECT_EQ((std::vector<int>{6, 2, 3}), events);
        EXPECT_EQ(strName, d.text(m_pInfo, "Text_PlayerName"));
        // The pulse began in the reply's frame: it swells and settles back.
        const std::vector<float> trace = d.scaleTrace(m_pInfo, "Text_PlayerName", 30);
        // The trace must start straight after the reply; extra steps before it could miss the
        // peak. The last of the 30 values has to be back at exactly 1.
        EXPECT_GT(*std::max_element(trace.begin(), trace.end()), 1.4f);
        EXPECT_FLOAT_EQ(1.0f, trace.back());
        // A reference into the reloaded shared record: calling saved() again while it is in use
        // would replace what it refers to.
        const SC_UserInfo& record = saved();
        EXPECT_EQ(strName, record.m_strUserName);
        EXPECT_EQ(c.diamonds, record.m_nAntsCurrency);
        EXPECT_EQ(c.gold, record.m_nGameCurrency);
        d.manager()->clearAllUIWnd();
        d.step(1);
    }
}

// A refused rename keeps the window with the server's message; a late reply is dropped.
TEST_F(PortraitAndRename, ARefusedOrLateRenameChangesNothing)
{
    for (const bool bClosed : {false, true}) {
        SCOPED_TRACE(bClosed ? "closed before the reply" : "refused");
        if (!bClosed) useVariant("profile-refused", "updateUserName");
        else d.serverFixture("updateUserName", R"({"code": 1, "info": {}, "errMsg": ""})");
        auto* p = openOverPage<CGuiPlayerName>(E_UIWND_SystemPlayerName);
        ASSERT_NE(nullptr, p);
        // Opens the keyboard, without which typeName fails.
        d.tap(p, "Text_PlayerName");
        typeName(p, "Quiet Heron");
        d.fire(p, "Button_Confirm");
        d.step(1);
        auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
        ASSERT_NE(nullptr, pPrompt);
        d.fire(pPrompt, "Button_Confirm");
        // The price is already confirmed and the request made; only the window that would take the
        // reply is removed.
        if (bClosed) {
            d.manager()->popUIWnd(E_UIWND_SystemPlayerName);
            d.step(1);
        }
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(R"({"TNUserID":"10001","UserName":"Quiet Heron"})", lastParam("updateUserName"));
        EXPECT_EQ(!bClosed, d.isOpen(E_UIWND_SystemPlayerName));
        EXPECT_EQ(bClosed ? std::vector<std::string>{} : std::vector<std::string>{"该名字已被使用"}, promptTexts());
        if (!bClosed) {
            // Only read while the window is open, since p must not be used after the pop.
            EXPECT_EQ("Quiet Heron", d.text(p, "Text_PlayerName"));
        }
        EXPECT_EQ("Aldric", d.text(m_pInfo, "Text_PlayerName"));
        EXPECT_EQ("Aldric", saved().m_strUserName);
        // Still 85, so the price is not taken from the local purse ahead of an accepted reply.
        EXPECT_EQ(85, saved().m_nAntsCurrency);
        d.manager()->clearAllUIWnd();
        // Waits 120 frames rather than one because the refused pass leaves a prompt on screen, and
        // the next pass expects none.
        d.step(120);
    }
}

// The rename window shows the name of the exchange that opened it, or the last one sent.
TEST_F(PortraitAndRename, TheRenameWindowOpensWithTheLastName)
{
    // Nothing has been sent yet, so the first opening shows an empty input.
    auto* p = d.push<CGuiPlayerName>(E_UIWND_SystemPlayerName);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("", d.text(p, "Text_PlayerName"));
    d.manager()->popUIWnd(E_UIWND_SystemPlayerName);
    d.step(1);
    // Building the body is enough to remember the name; it is never sent here. The window opened
    // next reads it from the shared data.
    CGuiPlayerAllData::shared()->getUpdateUserNamePostData("Amber Lynx");
    p = d.push<CGuiPlayerName>(E_UIWND_SystemPlayerName);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("Amber Lynx", d.text(p, "Text_PlayerName"));
    d.fire(p, "Button_Cancel");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_SystemPlayerName));
}
