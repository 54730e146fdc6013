#ifndef TARNELS_SDK_TEST_ENV_H
#define TARNELS_SDK_TEST_ENV_H

#include <string>
#include <vector>

#include "testkit/CCTestHarness.h"

// The channel-store glue on a running scene, initialised through the facade against this test's
// session of the stand-in server (the publisher's service), with the stand-in store reset.
class SdkEnv
{
public:
    SdkEnv();
    ~SdkEnv();

    cocos2d::testkit::Harness& harness() { return m_harness; }
    // Steps frames while HTTP transfers finish, until the client has delivered every reply.
    void settleHttp(int nFrames = 6);

    struct LoginResult
    {
        int nCode = -1;
        bool bTextsPresent = false;
        std::string strUser, strPlatform, strSession;
    };
    struct PayResult
    {
        int nCode = -1;
        std::string strOrder;
    };
    static std::vector<LoginResult>& logins();
    static std::vector<PayResult>& pays1();
    static std::vector<PayResult>& pays2();
    static void onLogin(int nCode, const char* szUser, const char* szPlatform, const char* szSession);
    static void onPay1(int nCode, const char* szOrder);
    static void onPay2(int nCode, const char* szOrder);

private:
    cocos2d::testkit::Harness m_harness;
};

#endif
