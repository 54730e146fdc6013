/*
 * Runs both the client's start and its return after a log-out from one per-frame update that
 * branches on m_bFirstRun and m_bReLogin. onEnter either opens the logo window or sets the
 * re-login mark, and onExit ends the first run, so it has to run before the state is entered again
 * for the log-out path to be taken. On that path update resets the user's data before it asks the
 * manager for the login state.
 */
#include "GameState/GameState_Logo.h"

#include "DataPool/LocalAccount/LocalAccount.h"
#include "GameState/GameStateManager.h"
#include "DataPool/ServersData/ServersData.h"
#include "GameState/GameStateSeams.h"
#include "GameState/GameState_Login.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/Common/GuiLogo.h"
#include "base_inc/KVDBConfig.h"
#include "cocos2d.h"
#include "sqlite/KVSqliteMgr.h"

USING_NS_CC;

namespace {
CGameState_Logo* s_pLogo = nullptr;
// Lives outside the state object, so a state created anew in the same process does not wait a
// frame again.
bool bLogoFrameConfirmed = false;

// runTeardown walks this from front to back and passes over names that are not registered, so a
// misspelt entry drops its purge without any error.
const char* const c_arrUserTeardown[] = {
    "CHttpInterfaceManager", "CTarnelsDelegate", "CNotificationsMgr", "CPaymentMgr", "CCacheData",
    "CDefinitionData",       "CInstanceData",    "CInstanceSyncData", "CLocalAccount", "CMailData",
    "CServersData",          "CSettings",        "CShopData",         "CUserData",    "CUserInfo",
    "CTNDataManager",        "CGuideHelper",     "CGuideUI",          "CGuiGuideMain",
};
static_assert(sizeof(c_arrUserTeardown) / sizeof(c_arrUserTeardown[0]) == 19, "nineteen purges at log-out");
}  // namespace

// The game-state manager takes over the one reference.
CGameState_Logo* CGameState_Logo::shared()
{
    if (!s_pLogo) s_pLogo = new CGameState_Logo();
    return s_pLogo;
}

CGameState_Logo::~CGameState_Logo()
{
    if (s_pLogo == this) s_pLogo = nullptr;
}

void CGameState_Logo::onEnter()
{
    if (m_bFirstRun) {
        CGuiLogo::createLogo();
    } else {
        m_bReLogin = true;
    }
}

void CGameState_Logo::onExit()
{
    if (m_bFirstRun) {
        m_bFirstRun = false;
        CGuiLogo::removeLogo();
    }
}

void CGameState_Logo::update(float dt)
{
    CGameStateManager* pManager = CGameStateManager::shared();
    if (m_bFirstRun) {
        // Read before the timer can clear it, so the update in which the logo's time ends does not
        // yet change state: if update 90 clears the flag, update 91 is the first to see it false
        // and go to the login. Once it is false the timer is not asked again.
        const bool bRenderFlagAtStart = CGuiLogo::m_bLogoRenderFlag;
        if (bRenderFlagAtStart && CGuiLogo::isLogoRenderTimeEnd(dt)) CGuiLogo::m_bLogoRenderFlag = false;
        if (!bLogoFrameConfirmed) {
            // The first frame only shows the logo.
            bLogoFrameConfirmed = true;
            return;
        }
        if (!pManager->isResLoaded()) {
            // Without its window table the client cannot go on: it stays on the logo while the
            // program ends the run.
            if (!pManager->initGameRes()) return;
            // The login saves the account: its store gets ready while the logo shows.
            KelvoDB::CKVSqliteMgr::shared()->openAhead(KelvoDB::LDBT_LocalAccount);
            return;
        }
        if (!bRenderFlagAtStart) pManager->changeToGameState(eGameState_Login);
        return;
    }
    if (m_bReLogin) {
        // Cleared first, so that one entry gives one teardown however many updates follow.
        m_bReLogin = false;
        resetUserRelated();
        pManager->changeToGameState(eGameState_Login);
        CGameState_Login::shared()->setCheckLogin(true);
    }
}

const char* const* CGameState_Logo::userTeardownNames(unsigned int* pCount)
{
    if (pCount) *pCount = sizeof(c_arrUserTeardown) / sizeof(c_arrUserTeardown[0]);
    return c_arrUserTeardown;
}

void CGameState_Logo::resetUserRelated()
{
    KelvoDB::CKVSqliteMgr::shared()->closeAllDB();
    KelvoDB::CKVSqliteMgr::purgeShared();

    // CLocalAccount and CServersData are on the purge list themselves, so they are used here
    // before the teardown below reaches their names.
    CLocalAccount::shared()->clearMapSCRecAccount();
    CServersData::shared()->clearMapSCRecServer();
    ns_GameStateSeams::clearLoginAccount();

    KelvoDB::CKVDBConfig::clearUserRelated();

    unsigned int nCount = 0;
    const char* const* pNames = userTeardownNames(&nCount);
    ns_PurgeRegistry::runTeardown(pNames, nCount);
}

#ifdef TARNELS_TEST_HOOKS
void CGameState_Logo::resetLogoFrameForTest()
{
    bLogoFrameConfirmed = false;
}
#endif
