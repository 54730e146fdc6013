// The login road when the server misbehaves: the message the player sees, retries spaced at
// least a second apart, and the town reached by itself once the server answers again.
#include <chrono>

#include <gtest/gtest.h>

#include <string>

#include "Config/TarnelsConfig.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameState_Login.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/UIWindowManager.h"
#include "login_test_env.h"
#include "sdk/BasePlatformSDK.h"
#include "window_test_env.h"

using logintest::LoginTest;
using logintest::boxText;

namespace {

CGuiDialogConfirm* openBox()
{
    if (!CUIWindowManager::shared()->isUIWndOnStack(E_UIWND_DialogConfirm)) return nullptr;
    return dynamic_cast<CGuiDialogConfirm*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_DialogConfirm, false));
}

int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

class LoginRoad : public LoginTest
{
protected:
    // Frames of 1/60 s for that many seconds.
    void seconds(int n)
    {
        for (int i = 0; i < n * 60; ++i) frame();
    }
    bool reachesTown() { return runUntil([]() { return onStack(E_UIWND_MainScene_V2); }); }
};

// The publisher's service behind a closed port: the store login fails, the network message shows
// once, attempts follow after 1, 2, 4, 8 s instead of every frame, and the healed service lets
// the road go on to the town with the box gone.
TEST_F(LoginRoad, AnUnreachableServerShowsTheNetworkMessageAndRetriesSpacedUntilItAnswers)
{
    launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::string strLogin = BasePlatformSDK::getLoginUrl();
    BasePlatformSDK::setPublisherService("http://127.0.0.1:1/login", BasePlatformSDK::getPayUrl(),
                                         BasePlatformSDK::getAppKey());
    ASSERT_GE(env().stepUntilState(eGameState_Login), 0);
    seconds(12);
    EXPECT_EQ(boxText(), CTablePool::shared()->getStrByKeyword("PlayWithoutNetwork")) << console();
    const int nAttempts = countOf(console(), "CDesktopChannelStore::showUserView");
    // 12 s hold the first attempt and those after 1, 2, 4 s (at 1, 3, 7 s); at most one a second.
    EXPECT_GE(nAttempts, 3) << console();
    EXPECT_LE(nAttempts, 5) << console();
    EXPECT_EQ(countOf(console(), "SDK_LoginCB Success"), 0);

    BasePlatformSDK::setPublisherService(strLogin, BasePlatformSDK::getPayUrl(), BasePlatformSDK::getAppKey());
    ASSERT_TRUE(reachesTown()) << console();
    env().settleHttp(6);
    EXPECT_FALSE(onStack(E_UIWND_DialogConfirm));
    EXPECT_EQ(env().state(), eGameState_Run);
}

// The init-user request answered with HTTP 500 or a garbage body: the network box (type 3)
// shows; Confirm sends the request again, Close brings the login window's own message and spaced
// retries; once the server is healed the road reaches the town with no box left.
TEST_F(LoginRoad, AFailedInitUserReplyCanBeResentOrClosedAndTheRoadGoesOnOnceHealed)
{
    struct Case
    {
        const char* szMode;
        bool bConfirm;
    };
    const Case cases[] = {{"http500", true}, {"http500", false}, {"garbage", true}, {"garbage", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.szMode) + (c.bConfirm ? " confirm" : " close"));
        const int nBase = requestsOf("initializeUser");
        ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("initializeUser", c.szMode));
        launch();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(runUntil([]() { return openBox() != nullptr; })) << console();
        EXPECT_EQ(openBox()->getDlgType(), CGuiDialogConfirm::DlgType_ParkedReply);
        EXPECT_EQ(boxText(), CTablePool::shared()->getStrByKeyword("PlayWithoutNetwork"));
        EXPECT_EQ(requestsOf("initializeUser") - nBase, 1);
        seconds(2);
        if (c.bConfirm) {
            openBox()->onBtnClick_Button_Confirm();
            frame();
            EXPECT_TRUE(runUntil([&]() { return requestsOf("initializeUser") - nBase == 2; })) << console();
            // The resent request fails the same way: the network box again.
            ASSERT_TRUE(runUntil([]() { return openBox() != nullptr; })) << console();
        } else {
            openBox()->onBtnClick_Button_Close();
            frame();
            frame();
            ASSERT_NE(openBox(), nullptr) << console();
            EXPECT_EQ(openBox()->getDlgType(), CGuiDialogConfirm::DlgType_ConfirmOnly);
            EXPECT_EQ(boxText(), CTablePool::shared()->getStrByKeyword("LoginFailed"));
            EXPECT_TRUE(onStack(E_UIWND_Login));
            // Retried by itself after 1, 2 and 4 s: three more in 8 s, never one per frame.
            const int nBefore = requestsOf("initializeUser");
            seconds(8);
            EXPECT_GE(requestsOf("initializeUser") - nBefore, 2) << console();
            EXPECT_LE(requestsOf("initializeUser") - nBefore, 4) << console();
        }
        ASSERT_TRUE(gameserver::GameServer::shared().clearSwitches());
        if (openBox() && openBox()->getDlgType() == CGuiDialogConfirm::DlgType_ParkedReply) {
            openBox()->onBtnClick_Button_Close();
        }
        ASSERT_TRUE(reachesTown()) << console();
        env().settleHttp(6);
        EXPECT_FALSE(onStack(E_UIWND_DialogConfirm));
        EXPECT_EQ(env().state(), eGameState_Run);
    }
}

// A server that takes the init-user request and never answers: the request's bound ends the
// wait (shortened here; by default a connection within 10 s and the whole request within 30 s),
// the network box shows, and its Confirm sends again, which a healed server answers.
TEST_F(LoginRoad, AServerThatNeverAnswersEndsInTheNetworkMessageAndItsRetryGoesOn)
{
    CTarnelsConfig::setHttpTimeout(1);
    const int nBase = requestsOf("initializeUser");
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("initializeUser", "hang", 1));
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([]() { return openBox() != nullptr; })) << console();
    EXPECT_EQ(openBox()->getDlgType(), CGuiDialogConfirm::DlgType_ParkedReply);
    EXPECT_EQ(boxText(), CTablePool::shared()->getStrByKeyword("PlayWithoutNetwork"));
    EXPECT_EQ(requestsOf("initializeUser") - nBase, 1);
    openBox()->onBtnClick_Button_Confirm();
    ASSERT_TRUE(reachesTown()) << console();
    EXPECT_EQ(requestsOf("initializeUser") - nBase, 2);
    env().settleHttp(6);
    EXPECT_FALSE(onStack(E_UIWND_DialogConfirm));
}

// The definition tables' download trickling in (2 bytes every half second) ends like one that
// never comes: once it has moved less than the floor rate for the stall bound (shortened here
// with the request bound; by default under 1 KiB a second for 30 s), the login's failure shows,
// and its own retry, which the server answers at speed, goes on to the town.
TEST_F(LoginRoad, ADefinitionDownloadThatTricklesEndsAtTheStallBound)
{
    CTarnelsConfig::setHttpTimeout(2);
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("getDefinitionDataInfo", "trickle", 1));
    const auto started = std::chrono::steady_clock::now();
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([]() { return openBox() != nullptr; })) << console();
    const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(requestsOf("getDefinitionDataInfo"), 1);
    EXPECT_EQ(openBox()->getDlgType(), CGuiDialogConfirm::DlgType_ConfirmOnly);
    EXPECT_EQ(boxText(), CTablePool::shared()->getStrByKeyword("LoginFailed"));
    // The whole-transfer bound of such a download is 3,000 s: the floor ended it.
    EXPECT_LT(fSeconds, 60.0);
    ASSERT_TRUE(reachesTown()) << console();
    EXPECT_EQ(requestsOf("getDefinitionDataInfo"), 2);
}

// A failure parked while a box of another type holds the message box's window: the reply is
// dropped as Close would drop it, so its owner is told and stops waiting.
TEST_F(LoginRoad, AFailureParkedUnderAnotherBoxIsDroppedAndItsOwnerTold)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    cc_params params;
    params.push_back(CGuiDialogConfirm::DlgType_ConfirmOnly);
    params.push_back(std::string("another question"));
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_DialogConfirm, &params);
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("initializeUserByDeviceID", "http500"));
    postOwnLogin();
    ASSERT_TRUE(runUntil([this]() { return requestsOf("initializeUserByDeviceID") > 0; }));
    settle();
    ASSERT_NE(openBox(), nullptr);
    EXPECT_EQ(openBox()->getDlgType(), CGuiDialogConfirm::DlgType_ConfirmOnly);
    EXPECT_EQ(boxText(), "another question");
    EXPECT_NE(console().find("CTarnelsDelegate::dropHttpEngineResponse"), std::string::npos) << console();
    // The login window heard of it: it tries again by itself.
    EXPECT_NE(console().find("CGuiLogin: the login failed, next attempt in 1 s"), std::string::npos) << console();
    ASSERT_TRUE(gameserver::GameServer::shared().clearSwitches());
    ASSERT_TRUE(reachesTown()) << console();
}

// No secret of the session reaches the log on a whole login: the signed verify address, the
// session text and its token, the request signs and the network key.
TEST_F(LoginRoad, AWholeLoginLogsNoTokenSignSessionOrKey)
{
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(reachesTown()) << console();
    env().settleHttp(6);
    const std::string log = console();
    const CUserInfo* pUserInfo = CUserInfo::shared();
    ASSERT_FALSE(pUserInfo->m_strSession.empty());
    ASSERT_FALSE(pUserInfo->m_strUserNetKey.empty());
    for (const std::string& secret : {std::string("sign="), std::string("sessionid="), std::string("\"sign\""),
                                      pUserInfo->m_strSession, pUserInfo->m_strUserNetKey}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
    }
}

namespace {

// The value of one name of a logged query ("" when it has none).
std::string queryValue(const std::string& query, const std::string& name)
{
    const std::string key = name + "=";
    for (size_t at = 0; at < query.size();) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        if (query.compare(at, key.size(), key) == 0) return query.substr(at + key.size(), end - at - key.size());
        at = end + 1;
    }
    return std::string();
}

}  // namespace

// Logins whose replies are over the size cap: the publisher's verify (its address carries the
// store's token and the sign) and an account's own login (its body the password's digest, the
// request's sign and the key of the login before). The transport's refusal names where the reply
// came from, never a secret.
TEST_F(LoginRoad, ALoginReplyOverTheSizeCapLogsNoSecret)
{
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("login", "huge", 1));
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(reachesTown()) << console();
    std::string strVerify;
    for (const gameserver::LogEntry& e : log()) {
        if (e.path == "/login" && e.misbehaviour == "huge") strVerify = e.paramText;
    }
    ASSERT_FALSE(strVerify.empty()) << "the verify was answered over the cap";
    const std::string strKey = CUserInfo::shared()->m_strUserNetKey;
    ASSERT_FALSE(strKey.empty());
    // A client started again captures its log afresh: this one's lines are kept first.
    std::string strLog = console();
    EXPECT_EQ(1, countOf(strLog, "is over 33554432 bytes; the request failed")) << strLog;

    // The account login of the sample player 10001, answered over the cap too.
    start();
    ASSERT_FALSE(HasFatalFailure());
    const char* const szDigest = "E10ADC3949BA59ABBE56E057F20F883E";
    SC_RecAccount& account = CGuiLoginData::shared()->getAccount();
    account.m_strAccountName = "aldric";
    account.m_strPwdMD5 = szDigest;
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("userLogin", "huge", 1));
    postOwnLogin();
    ASSERT_TRUE(runUntil([this]() { return requestsOf("userLogin") == 1 && onStack(E_UIWND_DialogConfirm); }))
        << console();
    EXPECT_EQ(1, countOf(console(), "is over 33554432 bytes; the request failed")) << console();
    strLog += console();

    const std::string strToken = queryValue(strVerify, "sessionid");
    const std::string strSign = queryValue(strVerify, "sign");
    ASSERT_FALSE(strToken.empty());
    ASSERT_FALSE(strSign.empty());
    for (const std::string& secret : {strToken, strSign, std::string("sessionid="), std::string("sign="),
                                      std::string(szDigest), strKey}) {
        EXPECT_EQ(strLog.find(secret), std::string::npos) << secret << "\n" << strLog;
    }
}
