/*
 * Connects the native shell to the engine-side application, the channel store, analytics and local
 * notifications. Launch stores the AppDelegate, installs the life-cycle handler and configures the
 * store before initialising it, then runs the engine launch. Later events arrive through
 * onLifeCycle, which forwards them to the director or the stored delegate until willTerminate
 * disconnects both.
 */
#include "AppController.h"

#include "AppDelegate.h"
#include "Config/TarnelsConfig.h"
#include "GameState/GameState_Login.h"
#include "Notifications/NotificationsHelper.h"
#include "PlatformHelper/PlatformHelper.h"
#include "analytics/Analytics.h"
#include "backend_sdl/CCSDLPlatform.h"
#include "cocos2d.h"
#include "platform/CCApplication.h"
#include "sdk/GameSdk.h"
#include "sdk/PlatformSDK.h"

USING_NS_CC;

namespace {
// Borrowed, not owned. It is null before launch and after willTerminate, so the background and
// foreground cases test it.
AppDelegate* s_pApp = nullptr;
}

void AppController::configureChannelStore()
{
    BasePlatformSDK::setPublisherService(CTarnelsConfig::getPublisherLoginUrl(), CTarnelsConfig::getPublisherPayUrl(),
                                         CTarnelsConfig::getPublisherAppKey());
    PlatformSDK::setChannelPayKey(CTarnelsConfig::getChannelPayKey());
    CDesktopChannelStore::shared()->setChannelName(CTarnelsConfig::getChannelName());
}

bool AppController::didFinishLaunching(AppDelegate* pApp, const std::function<bool()>& launchEngine)
{
    // Set before the handler is installed, so an event that arrives during launch already finds
    // the application.
    s_pApp = pApp;
    CCApplication::setLifeCycleHandler(
        [](CCApplication::LifeCycleEvent event) { AppController::onLifeCycle((int)event); });
    CCSDLPlatform::disableScreenSaver();

    configureChannelStore();
    // Registered ahead of init, so the callback is in place however early the result comes.
    SDK::GameSdk::setInitCallback(ns_GameState_Login::SDK_InitCB);
    SDK::GameSdk::init();
    CPlatformHelper::sendGameStartTime();
    Analytics::Game::onStart(CTarnelsConfig::getAnalyticsAppId(), CTarnelsConfig::getAnalyticsChannel());

    // An empty launchEngine counts as a failed launch. The notification calls below run whatever
    // the result.
    bool bLaunched = launchEngine ? launchEngine() : false;

    CNotificationsHelper::registerLocalNotifications();
    CNotificationsHelper::cancelAllLocalNotifications();
    CNotificationsHelper::setApplicationIconBadgeNumber(0);
    return bLaunched;
}

void AppController::onLifeCycle(int nEvent)
{
    switch ((CCApplication::LifeCycleEvent)nEvent) {
    case CCApplication::kResignActive: CCDirector::sharedDirector()->pause(); break;
    case CCApplication::kBecomeActive: CCDirector::sharedDirector()->resume(); break;
    case CCApplication::kEnterBackground:
        if (s_pApp) s_pApp->applicationDidEnterBackground();
        // Pending notifications are cancelled before new ones are set, so repeated trips to the
        // background do not pile them up.
        CNotificationsHelper::cancelAllLocalNotifications();
        CNotificationsHelper::setApplicationIconBadgeNumber(0);
        CNotificationsHelper::setLocalNotifications();
        break;
    case CCApplication::kEnterForeground:
        // The channel store hears of it before the game does.
        PlatformSDK::sharedInstance()->WillEnterForeground();
        if (s_pApp) s_pApp->applicationWillEnterForeground();
        CNotificationsHelper::cancelAllLocalNotifications();
        CNotificationsHelper::setApplicationIconBadgeNumber(0);
        break;
    }
}

void AppController::willTerminate()
{
    SDK::GameSdk::exit(nullptr);
    // The handler goes first, so no later event is dispatched here once the pointer is cleared.
    CCApplication::setLifeCycleHandler(nullptr);
    s_pApp = nullptr;
}

bool AppController::openURL(const std::string& strUrl)
{
    PlatformSDK::sharedInstance()->handleOpenURL(strUrl);
    return true;
}
