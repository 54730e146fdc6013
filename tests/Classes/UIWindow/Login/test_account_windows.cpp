// The account input (15), notice (16) and register (78) windows.
#include <unistd.h>

#include <gtest/gtest.h>

#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/Login/GuiLoginPlacard.h"
#include "UIWindow/Register/GuiPlayerRegister.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base_inc/KVDBConfig.h"
#include "director/CCDirector.h"
#include "label_nodes/CCLabelTTF.h"
#include "login_test_env.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/UIWidget/UITextFieldTTF.h"
#include "modules/webview/BRWebView.h"
#include "touch/CCTouch.h"
#include "window_test_env.h"

using logintest::LoginTest;
using logintest::boxText;
using logintest::str;

namespace {

const char* const kSampleKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";

CUIWindow* open(E_UIWindowId eId)
{
    // Opens the window without parameters. The result may be null, and tests that need the
    // concrete class cast it.
    CUIWindowManager::shared()->pushUIWnd(eId);
    return CUIWindowManager::shared()->FetchUIWnd(eId, false);
}

void type(CUIWindow* pWindow, const char* szInput, const char* szText)
{
    auto* pInput = dynamic_cast<KelvoUI::CUINode_Text*>(wndtest::widget(pWindow, szInput));
    // A missing input fails the test but ends only this helper; the calling test runs on.
    ASSERT_NE(pInput, nullptr) << szInput;
    pInput->setText(szText);
}

// The floating prompt's text over the root layer, "" when none shows.
std::string promptText()
{
    // The prompt is found by its tag among the root layer's direct children. A node of another
    // type reads as no prompt.
    auto* pLabel = dynamic_cast<cocos2d::CCLabelTTF*>(CUIWindowManager::shared()->getUIRootLayer()->getChildByTag(18000));
    return pLabel ? pLabel->getString() : "";
}

}  // namespace

// Adds nothing to the fixture and only gives these tests their own suite name.
class AccountWindows : public LoginTest
{
};

// Confirm keeps only the digest of the password, sets the own-account road and hands over.
TEST_F(AccountWindows, ConfirmStoresTheAccountAndThePasswordDigestAndStartsAnAccountLogin)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    // An account name with quotes and a comma, known to the server: it is stored as typed.
    const std::string strName = "o'brien, \"x\"";
    // Two levels of escaping apply: the source text \\\" becomes \" in the JSON, which parses to a
    // plain quote, so the account equals strName. Password holds the digest the login is expected
    // to send for "seven77", not the password itself.
    fixture("users", "[{\"TNUserID\": \"30001\", \"EncryptionKey\": \"0123456789ABCDEF0123456789ABCDEF\","
                     " \"DeviceIDs\": [], \"Accounts\": [{\"Account\": \"o'brien, \\\"x\\\"\","
                     " \"Password\": \"CC8EA696AED1A484A4CD4372026DDADA\"}], \"UserInfo\": {}}]");
    CUIWindow* pInput = open(E_UIWND_LoginInputAccount);
    ASSERT_NE(pInput, nullptr);
    type(pInput, "Text_Account", strName.c_str());
    type(pInput, "Text_Password", "seven77");
    wndtest::pressButton(pInput, "Button_Confirm");
    // A reference to the live login data, read straight after the press with no frame between, so
    // Confirm has to fill it at once.
    const SC_RecAccount& account = CGuiLoginData::shared()->getAccount();
    EXPECT_EQ(account.m_strAccountName, strName);
    EXPECT_EQ(account.m_strPwdMD5, "CC8EA696AED1A484A4CD4372026DDADA");
    EXPECT_EQ(CUserInfo::shared()->m_eLoginMethod, eLoginMethod_Own);
    ASSERT_TRUE(runUntil([this]() { return requestsOf("userLogin") == 1; }));
    EXPECT_FALSE(onStack(E_UIWND_LoginInputAccount));
    // Checks what the server received: the typed password must not appear anywhere in the
    // parameters, while its digest must.
    for (const gameserver::LogEntry& e : log()) {
        if (e.method != "userLogin") continue;
        EXPECT_EQ(e.paramText.find("seven77"), std::string::npos) << e.line;
        EXPECT_NE(e.paramText.find("CC8EA696AED1A484A4CD4372026DDADA"), std::string::npos) << e.line;
        EXPECT_EQ(e.code, 1) << e.line;
    }
    // Reaching the main scene shows that the login went through, so the remembered accounts are
    // read only after it.
    ASSERT_TRUE(runUntil([]() { return onStack(E_UIWND_MainScene_V2); })) << console();
    const auto& accounts = CLocalAccount::shared()->getMapSCRecAccount();
    // The count is asserted first because at() throws on a missing key. The key is the user id
    // from the fixture, not the account name.
    ASSERT_EQ(accounts.count("30001"), 1u);
    EXPECT_EQ(accounts.at("30001").m_strAccountName, strName);
    // Read back from the table itself, not from memory.
    EXPECT_EQ(logintest::accountRows(env().root()),
              (std::vector<std::string>{"30001|0123456789ABCDEF0123456789ABCDEF|" + strName +
                                        "|CC8EA696AED1A484A4CD4372026DDADA"}));
}

TEST_F(AccountWindows, GuestAfterAConfirmKeepsTheAccountSoTheLoginIsAnAccountLogin)
{
    // The failed login leaves the name and digest in the login data. Guest does not clear them, so
    // although the login method is set back to none, the second request is again userLogin and no
    // device account is created.
    start();
    ASSERT_FALSE(HasFatalFailure());
    // A wrong password: the login fails and the window 14 stays for another try.
    CUIWindow* pInput = open(E_UIWND_LoginInputAccount);
    type(pInput, "Text_Account", "aldric");
    type(pInput, "Text_Password", "wrong1");
    wndtest::pressButton(pInput, "Button_Confirm");
    ASSERT_TRUE(runUntil([this]() { return requestsOf("userLogin") == 1; }));
    // The request count shows only that the server got the request; the networking window leaving
    // the stack shows that the client is done with the reply.
    ASSERT_TRUE(runUntil([]() { return !onStack(E_UIWND_Networking); }));
    ASSERT_TRUE(onStack(E_UIWND_Login));
    // Taken as a copy, because the later check would otherwise compare the live field with itself.
    const std::string strDigest = CGuiLoginData::shared()->getAccount().m_strPwdMD5;
    // The player comes back to the window and plays as a guest.
    CUserInfo::shared()->m_eLoginMethod = eLoginMethod_None;
    pInput = open(E_UIWND_LoginInputAccount);
    wndtest::pressButton(pInput, "Button_Guest");
    EXPECT_EQ(CGuiLoginData::shared()->getAccount().m_strAccountName, "aldric");
    EXPECT_EQ(CGuiLoginData::shared()->getAccount().m_strPwdMD5, strDigest);
    // An MD5 digest in hex has 32 characters. Without this check, two empty strings would pass the
    // comparison above.
    EXPECT_EQ(strDigest.size(), 32u);
    // The count runs over the whole test: one for the failed try and one for the guest press.
    ASSERT_TRUE(runUntil([this]() { return requestsOf("userLogin") == 2; })) << console();
    EXPECT_EQ(requestsOf("initializeUserByDeviceID"), 0);
    EXPECT_FALSE(onStack(E_UIWND_LoginInputAccount));
}

TEST_F(AccountWindows, AnEmptyFieldShowsTheBoxAndTheWindowStays)
{
    const char* const fields[][2] = {{"", "secret1"}, {"someone", ""}, {"", ""}};
    for (const auto& f : fields) {
        SCOPED_TRACE(std::string(f[0]) + "/" + f[1]);
        // Each case gets a fresh client, so neither a box nor an account left by the case before
        // can satisfy the checks.
        start();
        ASSERT_FALSE(HasFatalFailure());
        // Taken after start, since the launch may have sent requests of its own.
        const size_t nBefore = methods().size();
        CUIWindow* pInput = open(E_UIWND_LoginInputAccount);
        type(pInput, "Text_Account", f[0]);
        type(pInput, "Text_Password", f[1]);
        wndtest::pressButton(pInput, "Button_Confirm");
        // Frames and settle give a request sent by mistake the time to reach the log before the
        // count is compared.
        for (int i = 0; i < 4; ++i) frame();
        settle();
        EXPECT_EQ(boxText(), str("AccOrPwdIsEmpty"));
        EXPECT_TRUE(onStack(E_UIWND_LoginInputAccount));
        EXPECT_EQ(wndtest::textOf(pInput, "Text_Account"), f[0]);
        EXPECT_EQ(methods().size(), nBefore);
        // The refused input must not reach the login data either, even when only one of the two
        // fields was empty.
        EXPECT_TRUE(CGuiLoginData::shared()->getAccount().m_strAccountName.empty());
    }
}

TEST_F(AccountWindows, ClearDataForgetsTheAccountsAndDeletesTheRoot)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    // A real login comes first so that there is an account to forget; the emptiness check after
    // the press would otherwise prove nothing.
    postOwnLogin();
    ASSERT_TRUE(runUntil([]() { return onStack(E_UIWND_MainScene_V2); })) << console();
    ASSERT_FALSE(CLocalAccount::shared()->getMapSCRecAccount().empty());
    const std::string strRoot = KelvoDB::CKVDBConfig::getRootPath();
    // access() also fails on an empty path, so without this check the last expectation could pass
    // with nothing deleted.
    ASSERT_FALSE(strRoot.empty());
    CUIWindow* pInput = open(E_UIWND_LoginInputAccount);
    ASSERT_NE(pInput, nullptr);
    wndtest::pressButton(pInput, "Button_ClearData");
    EXPECT_TRUE(CLocalAccount::shared()->getMapSCRecAccount().empty());
    EXPECT_TRUE(CGuiLoginData::shared()->getAccount().m_strTNUserID.empty());
    // A non-zero result means the folder can no longer be reached. No frame runs after the press,
    // so the deletion has to happen within it.
    EXPECT_NE(access(strRoot.c_str(), F_OK), 0) << strRoot;
}

TEST_F(AccountWindows, RegisterMarksFollowTheInputsEveryFrame)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    auto* pRegister = dynamic_cast<CGuiPlayerRegister*>(open(E_UIWND_PlayerRegister));
    ASSERT_NE(pRegister, nullptr);
    auto* pMark = dynamic_cast<KelvoUI::CUINode_Texture*>(wndtest::widget(pRegister, "Textrue_Name"));
    ASSERT_NE(pMark, nullptr);
    struct Case
    {
        const char* szText;
        bool bShown;
        const char* szFile;
    };
    // The cases run in order on one window, and the order matters. The first expects no file
    // because no mark has been set yet; the last expects a hidden mark that still holds
    // Texture_right.png from "zZ09" before it. Letters and digits pass, while a space or non-ASCII
    // bytes fail.
    const Case cases[] = {
        {"", false, ""},
        {"Abc123", true, "Texture_right.png"},
        {"Abc 123", true, "Texture_false.png"},
        {"\xE5\x90\x8D\xE5\xAD\x97", true, "Texture_false.png"},
        {"zZ09", true, "Texture_right.png"},
        {"", false, "Texture_right.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szText);
        type(pRegister, "Text_Name", c.szText);
        // The mark is refreshed by the frame, not by setText, so one step has to run before it is
        // read.
        env().step(1);
        EXPECT_EQ(pMark->isVisible(), c.bShown);
        EXPECT_EQ(pRegister->getMarkFile(pMark), c.szFile);
    }
    // The password marks follow their own inputs.
    auto* pPwdMark = dynamic_cast<KelvoUI::CUINode_Texture*>(wndtest::widget(pRegister, "Textrue_PasswordConfirm"));
    // The hyphen makes this input invalid, while the name field is empty by now, so the mark
    // cannot be copying the name's result.
    type(pRegister, "Text_PasswordConfirm", "a-b");
    env().step(1);
    EXPECT_TRUE(pPwdMark->isVisible());
    EXPECT_EQ(pRegister->getMarkFile(pPwdMark), "Texture_false.png");
}

TEST_F(AccountWindows, RegisterShowsTheFirstFailingPromptAndSendsNothing)
{
    struct Case
    {
        const char* szName;
        const char* szPassword;
        const char* szConfirm;
        const char* szPrompt;
    };
    // The rows fix the order of the checks. "ab c" with empty passwords reports the name, so the
    // name is judged before the passwords. "abc1" against "abc 1" is both invalid and different
    // and reports PasswordInvalid, so the comparison comes last. "Secret1" against "secret1" shows
    // that it is case-sensitive.
    const Case cases[] = {
        {"", "", "", "inputUserName"},
        {"ab c", "", "", "UserNameInvalid"},
        {"\xE5\x90\x8D", "abc", "abc", "UserNameInvalid"},
        {"abc", "", "abc", "inputUserPassword"},
        {"abc", "abc", "", "inputUserPassword"},
        {"abc", "ab!", "ab!", "PasswordInvalid"},
        {"abc", "abc1", "abc 1", "PasswordInvalid"},
        {"abc", "Secret1", "secret1", "PasswordDiff"},
    };
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(launchtest::LaunchEnv::loginUser("10001", kSampleKey));
    auto* pRegister = dynamic_cast<CGuiPlayerRegister*>(open(E_UIWND_PlayerRegister));
    ASSERT_NE(pRegister, nullptr);
    // Taken after the login and the opening of the window, so requests from either do not count
    // against the presses.
    const size_t nBefore = methods().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.szName) + "/" + c.szPassword + "/" + c.szConfirm);
        type(pRegister, "Text_Name", c.szName);
        type(pRegister, "Text_Password", c.szPassword);
        type(pRegister, "Text_PasswordConfirm", c.szConfirm);
        wndtest::pressButton(pRegister, "Button_Register");
        // Read directly after the press, without a frame, so the prompt has to be up by the time
        // the button handler returns.
        EXPECT_EQ(promptText(), str(c.szPrompt));
    }
    // One wait after the loop covers all the presses, since the count is compared with the value
    // from before the first.
    for (int i = 0; i < 4; ++i) frame();
    settle();
    EXPECT_EQ(methods().size(), nBefore);
    EXPECT_TRUE(onStack(E_UIWND_PlayerRegister));
}

TEST_F(AccountWindows, ABindingSendsThePasswordAsTypedAndRemembersTheReturnedDigest)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(launchtest::LaunchEnv::loginUser("10001", kSampleKey));
    // Filled by hand because this test does not pass through the login windows. The remembered
    // account is later looked up under this same user id.
    CGuiLoginData::shared()->getAccount().m_strTNUserID = "10001";
    CGuiLoginData::shared()->getAccount().m_strUserNetKey = kSampleKey;
    CGuiLoginData::shared()->getAccount().m_strLoginTime = "2026-01-01 08:00:00";
    // The player information window opens the register window.
    std::vector<int> infoEvents;
    // The observer holds a reference to the local infoEvents, and a failed ASSERT leaves the test
    // early. The destructor removes the observer on each way out, and being declared after the
    // vector it runs before the vector is gone.
    struct ObserverReset
    {
        ~ObserverReset() { CUIWindowManager::setEventObserver(nullptr); }
    } observerReset;
    // Installed before the information window opens, so events sent to it while opening are
    // recorded as well; those for other windows are ignored.
    CUIWindowManager::setEventObserver([&infoEvents](E_UIWindowId eId, int nEvent) {
        if (eId == E_UIWND_PlayerInfo) infoEvents.push_back(nEvent);
    });
    ASSERT_NE(open(E_UIWND_PlayerInfo), nullptr);
    auto* pRegister = dynamic_cast<CGuiPlayerRegister*>(open(E_UIWND_PlayerRegister));
    ASSERT_NE(pRegister, nullptr);
    type(pRegister, "Text_Name", "Aldric2");
    type(pRegister, "Text_Password", "seven77");
    type(pRegister, "Text_PasswordConfirm", "seven77");
    wndtest::pressButton(pRegister, "Button_Register");
    ASSERT_TRUE(runUntil([this]() { return requestsOf("userAccountBinding") == 1; }));
    // The register window closing marks the end of the binding, so the account is looked up only
    // after it.
    ASSERT_TRUE(runUntil([]() { return !onStack(E_UIWND_PlayerRegister); }));
    for (const gameserver::LogEntry& e : log()) {
        if (e.method != "userAccountBinding") continue;
        // The whole parameter text is compared. Unlike userLogin, which carries the digest, the
        // binding carries the password as typed.
        EXPECT_EQ(e.param, "{\"TNUserID\":\"10001\",\"UserAccount\":\"Aldric2\",\"Password\":\"seven77\"}") << e.line;
        EXPECT_EQ(e.code, 1) << e.line;
    }
    // Exactly one event may reach the information window in the whole test, and it has to be event
    // 3.
    EXPECT_EQ(infoEvents, std::vector<int>{3});
    const auto& accounts = CLocalAccount::shared()->getMapSCRecAccount();
    ASSERT_EQ(accounts.count("10001"), 1u) << console();
    EXPECT_EQ(accounts.at("10001").m_strAccountName, "Aldric2");
    // The same digest that the account login expects for "seven77", although this request carried
    // only the plain password.
    EXPECT_EQ(accounts.at("10001").m_strPwdMD5, "CC8EA696AED1A484A4CD4372026DDADA");
}

// A touch ending on the dialog's edge keeps it; one pixel beyond runs the closing sequence.
TEST_F(AccountWindows, ATouchOutsideTheDialogClosesItAfterItsSequence)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    auto* pRegister = dynamic_cast<CGuiPlayerRegister*>(open(E_UIWND_PlayerRegister));
    ASSERT_NE(pRegister, nullptr);
    KelvoUI::CUINode* pDialog = wndtest::widget(pRegister, "Custom_Register");
    ASSERT_NE(pDialog, nullptr);
    // convertToWorldSpaceAR measures from the anchor point, so half the width is the edge of a
    // dialog anchored at its centre. At a width of 600 the edges would be at 300 and -300, and 301
    // would be outside.
    const float fHalf = pDialog->getContentSize().width / 2;
    cocos2d::CCDirector* pDirector = cocos2d::CCDirector::sharedDirector();
    auto touchAt = [&](float fX) {
        // CCTouch takes view coordinates with y running downwards, so the point goes from the
        // dialog to world space and then to UI space.
        const cocos2d::CCPoint ptView = pDirector->convertToUI(pDialog->convertToWorldSpaceAR(cocos2d::CCPoint(fX, 0)));
        cocos2d::CCTouch touch;
        touch.setTouchInfo(0, ptView.x, ptView.y);
        pRegister->onTouchEnded(&touch, nullptr);
    };
    touchAt(fHalf);
    touchAt(-fHalf);
    // Forty frames are more than the 33 within which the closing below has to finish, so a
    // sequence started by mistake at an edge would have removed the window by now.
    for (int i = 0; i < 40; ++i) env().step(1);
    EXPECT_TRUE(onStack(E_UIWND_PlayerRegister));
    touchAt(fHalf + 1);
    env().step(3);
    EXPECT_TRUE(onStack(E_UIWND_PlayerRegister));
    // Three frames in, the window is still on the stack and the dialog is larger than its normal
    // size, so the closing is animated and not immediate.
    EXPECT_GT(pDialog->getScale(), 1.0f);
    for (int i = 0; i < 30; ++i) env().step(1);
    EXPECT_FALSE(onStack(E_UIWND_PlayerRegister));
}

// The boxes say what they take, and a typed password shows only its last character.
TEST_F(AccountWindows, TheAccountInputsShowTheirHintsAndMaskThePassword)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    CUIWindow* pInput = open(E_UIWND_LoginInputAccount);
    ASSERT_NE(pInput, nullptr);
    auto* pAccount = dynamic_cast<KelvoUI::CUINode_Text*>(wndtest::widget(pInput, "Text_Account"));
    auto* pPassword = dynamic_cast<KelvoUI::CUINode_Text*>(wndtest::widget(pInput, "Text_Password"));
    // The text fields are checked here as well, because the expectations below dereference them.
    ASSERT_TRUE(pAccount && pPassword && pAccount->getTextField() && pPassword->getTextField());
    EXPECT_EQ(std::string(pAccount->getTextField()->getPlaceHolder()), str("inputUserName"));
    EXPECT_EQ(std::string(pPassword->getTextField()->getPlaceHolder()), str("inputUserPassword"));
    type(pInput, "Text_Account", "aldric");
    type(pInput, "Text_Password", "seven77");
    // Naming the base class skips any override of getString in the text field, so this reads the
    // string the label draws and not the one typed.
    EXPECT_EQ(std::string(pAccount->getTextField()->cocos2d::CCLabelTTF::getString()), "aldric");
    // Seven characters typed give six asterisks and the last character, "7".
    EXPECT_EQ(std::string(pPassword->getTextField()->cocos2d::CCLabelTTF::getString()), "******7");
    EXPECT_EQ(wndtest::textOf(pInput, "Text_Password"), "seven77") << "the typed text itself is kept";
}

// Without a web view the notice's own text shows, or a plain "no notice": never an empty frame.
TEST_F(AccountWindows, TheNoticeShowsTheTextItIsGivenOrSaysThereIsNone)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    const struct
    {
        const char* szWhat;
        bool bParam;
        const char* szText;
    } cases[] = {{"a notice", true, "维护公告：周二 06:00 停机。"}, {"an empty text", true, ""}, {"no text at all", false, ""}};
    // A missing parameter and an empty text are separate ways in, and both must lead to the "no
    // notice" label.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        cc_params params;
        if (c.bParam) params.push_back(c.szText);
        // The window gets a pointer to the local params, which live until the end of the round; by
        // then the window has been closed.
        CUIWindowManager::shared()->pushUIWnd(E_UIWND_LoginPlacard, c.bParam ? &params : nullptr);
        CUIWindow* pPlacard = CUIWindowManager::shared()->FetchUIWnd(E_UIWND_LoginPlacard, false);
        ASSERT_NE(pPlacard, nullptr);
        auto* pNote = dynamic_cast<KelvoUI::CUINode_NotePad*>(wndtest::widget(pPlacard, "NotePad_Notice"));
        ASSERT_NE(pNote, nullptr);
        const bool bText = *c.szText != 0;
        // An empty text must leave the note with no entries at all, not with one empty entry.
        EXPECT_EQ(pNote->getTexts(), bText ? std::vector<std::string>{c.szText} : std::vector<std::string>{});
        EXPECT_EQ(wndtest::isShown(pPlacard, "Text_Empty"), !bText);
        wndtest::pressButton(pPlacard, "Button_Confirm");
        env().step(2);
        // The window has to be gone before the next round, so that each case opens it anew with
        // its own parameters.
        ASSERT_FALSE(onStack(E_UIWND_LoginPlacard));
    }
}

TEST_F(AccountWindows, TheNoticePageCoversTheFrameAtTheRootLayersScale)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    // With the root layer at half size, the 600 by 400 frame covers 300 by 200 on screen, which is
    // the size the web view must take.
    CUIWindowManager::shared()->getUIRootLayer()->setScale(0.5f);
    auto* pPlacard = dynamic_cast<CGuiLoginPlacard*>(open(E_UIWND_LoginPlacard));
    ASSERT_NE(pPlacard, nullptr);
    KelvoUI::CUINode* pFrame = wndtest::widget(pPlacard, "Custom_Frame");
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(pFrame->getContentSize().width, 600);
    ASSERT_EQ(pFrame->getContentSize().height, 400);
    // The web view is a shared instance, so it is discarded first to keep an earlier state out of
    // the checks.
    BRWebView::purgeSharedInstance();
    pPlacard->showPlacardDetail("http://127.0.0.1/notice.html");
    BRWebView* pView = BRWebView::sharedInstance();
    EXPECT_TRUE(pView->isShown());
    EXPECT_EQ(pView->width(), 300);
    EXPECT_EQ(pView->height(), 200);
    // (300, 200) is the middle of the 600 by 400 frame, measured from its lower left corner. The
    // conversion carries the root layer's scale into the expected centre.
    const cocos2d::CCPoint ptCentre =
        cocos2d::CCDirector::sharedDirector()->convertToUI(pFrame->convertToWorldSpace(cocos2d::CCPoint(300, 200)));
    // The converted point has fractions while the view's centre is compared as an integer, so the
    // expected value is cut the same way.
    EXPECT_EQ(pView->centerX(), (int)ptCentre.x);
    EXPECT_EQ(pView->centerY(), (int)ptCentre.y);
    EXPECT_EQ(pView->url(), "http://127.0.0.1/notice.html");

    // No URL shows nothing; closing hides the page.
    BRWebView::purgeSharedInstance();
    pPlacard->showPlacardDetail("");
    EXPECT_FALSE(BRWebView::sharedInstance()->isShown());
    // The page is shown again so that closing the window has something to hide.
    pPlacard->showPlacardDetail("http://127.0.0.1/notice.html");
    wndtest::pressButton(pPlacard, "Button_Confirm");
    env().step(2);
    EXPECT_FALSE(onStack(E_UIWND_LoginPlacard));
    EXPECT_FALSE(BRWebView::sharedInstance()->isShown());
    // Puts back the scale set on the shared root layer above.
    CUIWindowManager::shared()->getUIRootLayer()->setScale(1.0f);
}
