/*
 * Brings the engine side up and takes it down again. Launch configures the director, runs an empty
 * scene, gives it the window manager's root layer, enters the logo state and only then registers
 * the per-frame updaters and the login and session hooks. Destruction passes a fixed list of names
 * to the purge registry.
 */
#include "AppDelegate.h"

#include "Audio/AudioManager.h"
#include "Config/DeviceConfig.h"
#include "GameState/GameStateManager.h"
#include "GameState/GameState_Login.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"

USING_NS_CC;

namespace {
// Shared by the whole process and never rewound by a launch: the three updaters take -1024, -1023
// and -1022, in the order they are registered.
int nPriority = -1024;

const char* const c_arrAppTeardown[] = {
    "CUIWindowManager", "CGameStateManager", "CAudioManager",        "CHttpInterfaceManager", "CLocalAccount",
    "CCacheData",       "CSettings",         "KelvoDB::CKVSqliteMgr", "CTNDataManager",        "CTarnelsDelegate",
    "CNotificationsMgr", "CPaymentMgr",      "KelvoAI::KelvoAIEngine",
};
// Adding or removing a name breaks the build until this number is changed too. The compiler cannot
// check the spelling of the names.
static_assert(sizeof(c_arrAppTeardown) / sizeof(c_arrAppTeardown[0]) == 13, "thirteen purges at the end");
}  // namespace

AppDelegate::AppDelegate() {}

AppDelegate::~AppDelegate()
{
    unsigned int nCount = 0;
    const char* const* pNames = teardownNames(&nCount);
    ns_PurgeRegistry::runTeardown(pNames, nCount);
}

const char* const* AppDelegate::teardownNames(unsigned int* pCount)
{
    if (pCount) *pCount = sizeof(c_arrAppTeardown) / sizeof(c_arrAppTeardown[0]);
    return c_arrAppTeardown;
}

void AppDelegate::scheduleUpdateForTarget(CCObject* pTarget)
{
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(pTarget, nPriority, false);
    ++nPriority;
}

#ifdef TARNELS_TEST_HOOKS
void AppDelegate::resetUpdaterPriorityForTest()
{
    nPriority = -1024;
}
#endif

bool AppDelegate::applicationDidFinishLaunching()
{
    CCDirector* pDirector = CCDirector::sharedDirector();
    pDirector->setOpenGLView(CCEGLView::sharedOpenGLView());
    pDirector->setDisplayStats(CDeviceConfig::isDisplayFPS());
    // The interval is in seconds, so 60 frames per second gives about 0.0167.
    pDirector->setAnimationInterval(1.0 / CDeviceConfig::getFPS());

    CCScene* pScene = CCScene::create();
    pDirector->runWithScene(pScene);
    // Created before the first state is entered, so a window opened on entry has its root layer.
    CUIWindowManager::shared()->createUIRootLayer(pScene);
    CGameStateManager::shared()->changeToGameState(eGameState_Logo);

    // Game states, then windows, then audio fades: lower priorities run first.
    scheduleUpdateForTarget(CGameStateManager::shared());
    scheduleUpdateForTarget(CUIWindowManager::shared());
    scheduleUpdateForTarget(CAudioManager::shared());

    ns_GameState_Login::setDialogHooks();
    CTarnelsDelegate::setGameStateHook(getCurrentGameStateForSession);
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    CCLog("AppDelegate::applicationDidEnterBackground");
    CTarnelsDelegate::shared()->onPause();
}

void AppDelegate::applicationWillEnterForeground()
{
    CCLog("AppDelegate::applicationWillEnterForeground");
    CTarnelsDelegate::shared()->onResume();
}
