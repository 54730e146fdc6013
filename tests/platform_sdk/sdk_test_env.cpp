/*
 * Sets up one test's SDK state around a running scene and records what the facade reports back.
 * The constructor empties the recorded results, starts a scene, passes on the publisher's settings
 * and resets the store before it initialises the facade; the destructor exits the facade, then
 * resets its slots and the store. Results land in static lists, because the callbacks are plain
 * functions with no environment to write to, and tests read them after settleHttp.
 */
#include "sdk_test_env.h"

#include "local/KVFileCommit.h"
#include "Config/TarnelsConfig.h"
#include "cocos2d.h"
#include "network/HttpClient.h"
#include "sdk/BasePlatformSDK.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sdk/PlatformSDK.h"

USING_NS_CC;

SdkEnv::SdkEnv()
{
    // These lists outlive each environment, so without clearing, a second test or loop pass would
    // count earlier results too.
    logins().clear();
    pays1().clear();
    pays2().clear();
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    m_harness.step(1);
    BasePlatformSDK::setPublisherService(CTarnelsConfig::getPublisherLoginUrl(), CTarnelsConfig::getPublisherPayUrl(),
                                         CTarnelsConfig::getPublisherAppKey());
    PlatformSDK::setChannelPayKey(CTarnelsConfig::getChannelPayKey());
    CDesktopChannelStore::reset();
    CDesktopChannelStore::shared()->setChannelName(CTarnelsConfig::getChannelName());
    SDK::GameSdk::resetCallbacks();
    SDK::GameSdk::init();
    SDK::GameSdk::setLoginCallback(onLogin);
}

SdkEnv::~SdkEnv()
{
    SDK::GameSdk::exit(nullptr);
    SDK::GameSdk::resetCallbacks();
    CDesktopChannelStore::reset();
}

void SdkEnv::settleHttp(int nFrames)
{
    for (int i = 0; i < nFrames; ++i) {
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(10000);
        KelvoDB::CKVFileCommit::settleQueueUnlessHeld();
        m_harness.step(1);
    }
}

std::vector<SdkEnv::LoginResult>& SdkEnv::logins()
{
    static std::vector<LoginResult> s_list;
    return s_list;
}

std::vector<SdkEnv::PayResult>& SdkEnv::pays1()
{
    static std::vector<PayResult> s_list;
    return s_list;
}

std::vector<SdkEnv::PayResult>& SdkEnv::pays2()
{
    static std::vector<PayResult> s_list;
    return s_list;
}

void SdkEnv::onLogin(int nCode, const char* szUser, const char* szPlatform, const char* szSession)
{
    LoginResult r;
    r.nCode = nCode;
    // A null text is only flagged, since a std::string must not be built from a null pointer.
    r.bTextsPresent = szUser && szPlatform && szSession;
    if (r.bTextsPresent) {
        r.strUser = szUser;
        r.strPlatform = szPlatform;
        r.strSession = szSession;
    }
    logins().push_back(r);
}

void SdkEnv::onPay1(int nCode, const char* szOrder)
{
    pays1().push_back({nCode, szOrder ? szOrder : "(null)"});
}

void SdkEnv::onPay2(int nCode, const char* szOrder)
{
    pays2().push_back({nCode, szOrder ? szOrder : "(null)"});
}
