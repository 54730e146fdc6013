// The login window: the request chosen by login method, the network check, the init-user reply,
// the pickup-gift hand-over, analytics and the version label.
#include <gtest/gtest.h>

#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Login/DataLoader.h"
#include "UIWindow/Login/GuiLogin.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/UIWindowManager.h"
#include "Table/TablePool.h"
#include "analytics/AnalyticsService.h"
#include "login_test_env.h"
#include "modules/network/KVNetwork.h"
#include "window_test_env.h"

using logintest::LoginTest;
using logintest::str;

namespace {

// The message box's text when it is open with type 5, else "".
std::string confirmOnlyBoxText()
{
    // FetchUIWnd can return a window that is not on the stack, so a valid pointer does not mean
    // the box is open. A window of another class comes out of the cast as null.
    auto* pBox = dynamic_cast<CGuiDialogConfirm*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_DialogConfirm, false));
    if (!pBox || !CUIWindowManager::shared()->isUIWndOnStack(E_UIWND_DialogConfirm)) return "";
    // A box of another type comes back as its number in angle brackets, so a caller that expects
    // no box fails on it and the failure message shows which type was open.
    if (pBox->getDlgType() != CGuiDialogConfirm::DlgType_ConfirmOnly) return "<type " + std::to_string(pBox->getDlgType()) + ">";
    return wndtest::textOf(pBox, "NotePad_Word");
}

}  // namespace

// Adds nothing to LoginTest; it only gives these tests a suite name of their own.
class LoginWindow : public LoginTest
{
};

// Each case starts the client again, fills in the login method, the platform information and the
// account, then posts event 0 to the login window and looks at what was sent after that.
TEST_F(LoginWindow, TheRequestFollowsTheLoginMethodAndWhatItNeeds)
{
    struct Case
    {
        const char* szName;
        int nMethod;
        const char* szAccount;
        const char* szDigest;
        const char* szSession;  // null: no platform information
        const char* szSent;     // "" for nothing sent
        const char* szLogged;
    };
    const Case cases[] = {
        {"account without digest", 1, "someone", "", nullptr, "initializeUserByDeviceID", ""},
        {"no account", 1, "", "", nullptr, "initializeUserByDeviceID", ""},
        {"account and digest", 1, "aldric", "E10ADC3949BA59ABBE56E057F20F883E", nullptr, "userLogin", ""},
        {"store without session", 2, "", "", "",  "",
         "ERROR : CGuiLogin::requestInitUser() m_strChannel or m_strPlatformUserId or m_strSession is empty !!!"},
        {"no method", 0, "", "", nullptr, "", "ERROR : CGuiLogin::handleEnterGame() LoginMethod is NONE !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        start();
        ASSERT_FALSE(HasFatalFailure());
        // Requests logged up to here are not the case's own, so the checks below count from this
        // size.
        const size_t nBefore = methods().size();
        CUserInfo* pUserInfo = CUserInfo::shared();
        pUserInfo->m_eLoginMethod = static_cast<E_LoginMethod>(c.nMethod);
        // The store case passes "" rather than null: channel and platform user id are filled in,
        // and the empty session alone has to stop the request.
        if (c.szSession) {
            pUserInfo->m_strChannel = "990268923";
            pUserInfo->m_strPlatformUserId = "70001";
            pUserInfo->m_strSession = c.szSession;
        }
        // This has to stay a reference, since a copy would leave the login data's own account
        // unchanged.
        SC_RecAccount& account = CGuiLoginData::shared()->getAccount();
        account.m_strAccountName = c.szAccount;
        account.m_strPwdMD5 = c.szDigest;
        // Posted only after the fields above are set, because the login window's request depends
        // on them.
        CUIWindowManager::shared()->postEvent(E_UIWND_Login, 0);
        for (int i = 0; i < 6; ++i) frame();
        settle();
        const std::vector<std::string> sent = methods();
        if (*c.szSent) {
            ASSERT_GT(sent.size(), nBefore);
            // Only the first new request is compared. A login that succeeds goes on to the
            // loader's requests, so the number of new entries is not fixed.
            EXPECT_EQ(sent[nBefore], c.szSent);
        } else {
            EXPECT_EQ(sent.size(), nBefore);
        }
        if (*c.szLogged) { EXPECT_NE(console().find(c.szLogged), std::string::npos) << console(); }
    }
}

TEST_F(LoginWindow, WithoutNetworkAKnownMethodShowsTheBoxAndNothingIsSent)
{
    // Methods 1 and 2 must end in the network box. Method 0 must log its own error and show no
    // box, even though the network is down as well.
    for (int nMethod : {1, 2, 0}) {
        SCOPED_TRACE(nMethod);
        start();
        ASSERT_FALSE(HasFatalFailure());
        const size_t nBefore = methods().size();
        // Set after start(), so that only the login attempt runs under the override.
        KelvoHelper::CKVNetwork::setNetStatusOverride(0);
        CUserInfo::shared()->m_eLoginMethod = static_cast<E_LoginMethod>(nMethod);
        CUIWindowManager::shared()->postEvent(E_UIWND_Login, 0);
        for (int i = 0; i < 4; ++i) frame();
        settle();
        EXPECT_EQ(methods().size(), nBefore);
        EXPECT_EQ(confirmOnlyBoxText(), nMethod == 0 ? "" : str("WithoutNetwork"));
        if (nMethod == 0) {
            EXPECT_NE(console().find("ERROR : CGuiLogin::handleEnterGame() LoginMethod is NONE !!!"), std::string::npos);
        }
        // Only EXPECT checks stand between the override and this line, so a failed one cannot skip
        // it, as an ASSERT would by returning from the test.
        KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
    }
}

// The reply's "Flag" and key decide; a refused reply saves no account and starts nothing.
TEST_F(LoginWindow, TheInitUserReplyNeedsAUserAKeyAndAFlagOfOneOrTwo)
{
    // szInfo names only the fields a case changes. The rest come from the server's usual reply:
    // {"Flag": 1} alone is accepted and still yields a user id. The case with the flag 2 as text
    // shows that a quoted number counts too.
    struct Case
    {
        const char* szInfo;
        bool bAccepted;
    };
    const Case cases[] = {
        {"{\"Flag\": 3}", false},
        {"{\"EncryptionKey\": \"\"}", false},
        {"{\"TNUserID\": \"\"}", false},
        {"{\"Flag\": 0}", false},
        {"{\"Flag\": \"2\"}", true},
        {"{\"Flag\": 1}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szInfo);
        start();
        ASSERT_FALSE(HasFatalFailure());
        fixture("initializeUserByDeviceID", std::string("{\"code\": 1, \"errMsg\": \"\", \"info\": ") + c.szInfo + "}");
        postOwnLogin();
        ASSERT_TRUE(runUntil([&]() { return requestsOf("initializeUserByDeviceID") > 0; }));
        settle();
        const auto& accounts = CLocalAccount::shared()->getMapSCRecAccount();
        if (c.bAccepted) {
            EXPECT_EQ(confirmOnlyBoxText(), "");
            EXPECT_EQ(accounts.size(), 1u);
            EXPECT_FALSE(CUserInfo::shared()->m_strTNUserID.empty());
            EXPECT_GT(requestsOf("getDefinitionDataInfo"), 0);
        } else {
            EXPECT_EQ(confirmOnlyBoxText(), str("LoginFailed"));
            EXPECT_TRUE(accounts.empty());
            EXPECT_TRUE(CUserInfo::shared()->m_strTNUserID.empty());
            // A finished load rests at this stage too, so it is the empty user id and account map
            // above that tell a refusal from a completed login.
            EXPECT_EQ(ns_GuiLogin::CDataLoader::shared()->getStage(), ns_GuiLogin::eDT_END);
            EXPECT_TRUE(onStack(E_UIWND_Login));
        }
    }
}

TEST_F(LoginWindow, PickupGiftsOfTheReplyReachTheUserStoreAndTheKeptTextIsEmptied)
{
    // Each text is spliced in right after "Flag": 1 inside the info object, hence the leading
    // comma. The empty one leaves the section out altogether.
    const char* const gifts[] = {
        "",
        ", \"UserPickupGiftRec\": [{\"UserPickupGiftRecID\": \"g-1\", \"GiftType\": 2, \"AwardStep\": 3, \"Cumulate\": 40,"
        " \"FinishFlag\": 1, \"FinishTime\": \"2026-01-02 03:04:05\", \"PickupTime\": \"\"},"
        " {\"UserPickupGiftRecID\": \"g-2\", \"GiftType\": 5}]",
    };
    for (const char* szGifts : gifts) {
        SCOPED_TRACE(szGifts);
        start();
        ASSERT_FALSE(HasFatalFailure());
        // On a day past the sample server-open week, whose records the server would add itself.
        fixture("initializeUserByDeviceID",
                std::string("{\"code\": 1, \"errMsg\": \"\", \"info\": {\"Now\": \"2028-06-01 10:00:00\", \"Flag\": 1") +
                    szGifts + "}}");
        postOwnLogin();
        // Right after the reply: the user-data stage would later replace the section.
        ASSERT_TRUE(runUntil(
            []() { return ns_GuiLogin::CDataLoader::shared()->getStage() == ns_GuiLogin::eDT_DefinitionData; }));
        EXPECT_TRUE(CGuiLoginData::shared()->getLastInitUserReply().empty());
        const auto& map = CUserData::shared()->m_mapUserPickupGiftRec;
        if (!*szGifts) {
            EXPECT_TRUE(map.empty());
            continue;
        }
        // The map is const here, so records are read with at(), which throws on a missing id
        // instead of adding an empty record.
        ASSERT_EQ(map.size(), 2u);
        const SC_UserPickupGiftRec* p1 = map.at("g-1");
        EXPECT_EQ(p1->GiftType, 2);
        EXPECT_EQ(p1->AwardStep, 3);
        EXPECT_EQ(p1->Cumulate, 40);
        EXPECT_EQ(p1->FinishFlag, 1);
        EXPECT_EQ(p1->FinishTime, "2026-01-02 03:04:05");
        // The second gift carries only its id and type; fields left out must read as 0 or empty
        // text.
        const SC_UserPickupGiftRec* p2 = map.at("g-2");
        EXPECT_EQ(p2->GiftType, 5);
        EXPECT_EQ(p2->AwardStep, 0);
        EXPECT_EQ(p2->FinishTime, "");
    }
}

TEST_F(LoginWindow, WithoutAPlatformUserIdTheLoginMakesNoAnalyticsCall)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    // Cleared after start(), so calls made while the client starts are not counted against the
    // login.
    CAnalyticsService::reset();
    postOwnLogin();
    // Waiting for the town makes the check below cover the whole login and not just its first
    // request.
    ASSERT_TRUE(runUntil([]() { return onStack(E_UIWND_MainScene_V2); })) << console();
    EXPECT_TRUE(CAnalyticsService::shared()->calls().empty());
}

TEST_F(LoginWindow, TheVersionLabelShowsThePromptAndTheClientVersion)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    CUIWindow* pLogin = CUIWindowManager::shared()->FetchUIWnd(E_UIWND_Login, false);
    ASSERT_NE(pLogin, nullptr);
    // The version is written out here, so this line has to change together with the client's
    // version.
    EXPECT_EQ(wndtest::textOf(pLogin, "Text_Version"), str("VersionPrompt") + "1.0.0.3");
    EXPECT_TRUE(wndtest::isShown(pLogin, "Text_Version"));
}
