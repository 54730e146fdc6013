/*
 * Keeps one object per game state in a map and moves between them: the old state's onExit, a purge
 * of the sprite caches, then the new state's onEnter. The frame time goes to whichever state is
 * current. Loading the base resources is a separate step, initGameRes, which remembers success as
 * well as failure. Making the singleton also registers the purges, and destroying it takes the
 * states and the resource and table singletons with it.
 */
#include "GameState/GameStateManager.h"

#include "Audio/AudioManager.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/TNDataManager.h"
#include "GameState/GameState_Base.h"
#include "GameState/GameState_Login.h"
#include "GameState/GameState_Logo.h"
#include "GameState/GameState_Run.h"
#include "GameState/GameStatePurges.h"
#include "Game/GameState_Egg.h"
#include "Game/GameState_Fight.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "Table/WordFilterManager.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"
#include "sprite_nodes/CCCachePurge.h"

USING_NS_CC;

namespace {
CGameStateManager* s_pGameStateManager = nullptr;
// Chosen once per process: the resource manager keeps its mode across a re-login.
bool bInitResModeFinished = false;
CGameStateManager::StartFailureHook s_pfnStartFailureHook = nullptr;
}  // namespace

CGameStateManager* CGameStateManager::shared()
{
    if (!s_pGameStateManager) {
        s_pGameStateManager = new CGameStateManager();
        ns_GameStatePurges::registerPurges();
    }
    return s_pGameStateManager;
}

void CGameStateManager::purgeShared()
{
    if (!s_pGameStateManager) return;
    CGameStateManager* pManager = s_pGameStateManager;
    // Cleared before the release, so that hasShared() already answers false while the destructor
    // takes the states down.
    s_pGameStateManager = nullptr;
    pManager->release();
}

bool CGameStateManager::hasShared()
{
    return s_pGameStateManager != nullptr;
}

CGameStateManager::CGameStateManager()
{
    registerGameState(CGameState_Logo::shared());
    registerGameState(CGameState_Login::shared());
    registerGameState(CGameState_Run::shared());
    registerGameState(CGameState_Fight::shared());
    registerGameState(CGameState_Egg::shared());
    registerGameState(CGameState_PlantZombie_Ver2::shared());
}

CGameStateManager::~CGameStateManager()
{
    // The states go first, while the resource manager and the tables they may still use exist.
    for (auto& entry : m_mapStates) entry.second->release();
    m_mapStates.clear();
    CKVResManager::purgeShared();
    CTablePool::purgeShared();
    CTableManager::purgeShared();
    CWordFilterManager::purgeShared();
}

// emplace leaves an existing entry alone: for a duplicate type the first object stays in the map
// and the second is only logged.
void CGameStateManager::registerGameState(CGameState_Base* pState)
{
    if (!pState) return;
    // The manager owns the states: each shared() hands over its one reference.
    if (!m_mapStates.emplace(pState->getType(), pState).second) {
        CCLog("CGameStateManager::registerGameState: type %d is registered already", (int)pState->getType());
    }
}

void CGameStateManager::changeToGameState(E_GameStateType eType)
{
    // There is no lower bound here: once a state is current, eGameState_None (-1) gets past this
    // test and is left to the map lookup.
    if ((int)eType > (int)eGameState_PlantZombie || eType == m_eCurrent) return;
    auto it = m_mapStates.find(eType);
    if (it == m_mapStates.end()) return;
    CGameState_Base* pNew = it->second;
    // The first change skips this block, so frame names noted before it stay in the list until the
    // second change.
    if (m_eCurrent != eGameState_None) {
        auto current = m_mapStates.find(m_eCurrent);
        // onExit runs while m_eCurrent still names the old state, and ahead of the purge, so that
        // what the state lets go of can leave the caches.
        if (current != m_mapStates.end()) current->second->onExit();
        // Animations, then sprite frames, then textures: each lets go of what the next holds.
        ccPurgeSpriteCaches(m_vecFramesForNextState);
        m_vecFramesForNextState.clear();
    }
    // Set before onEnter, so that a state entered here sees itself as current.
    m_eCurrent = eType;
    pNew->onEnter();
}

void CGameStateManager::keepSpriteFrameForNextState(const std::string& strName)
{
    if (!strName.empty()) m_vecFramesForNextState.push_back(strName);
}

CGameState_Base* CGameStateManager::getGameState(E_GameStateType eType)
{
    if ((int)eType > (int)eGameState_PlantZombie) return nullptr;
    auto it = m_mapStates.find(eType);
    return it == m_mapStates.end() ? nullptr : it->second;
}

void CGameStateManager::update(float dt)
{
    // Before the first change the lookup of -1 gives null and the frame passes. A state that
    // switches inside its own update finishes that call; the new one gets its first frame on the
    // next.
    CGameState_Base* pState = getGameState(m_eCurrent);
    if (pState) pState->update(dt);
}

// The hook lives outside the manager, so it can be set before the first shared() and outlasts
// purgeShared().
void CGameStateManager::setStartFailureHook(StartFailureHook pfnHook) { s_pfnStartFailureHook = pfnHook; }

bool CGameStateManager::initGameRes()
{
    if (m_bResLoaded) return true;
    // The stored reason doubles as the failed flag, so a failure is remembered only if its text is
    // not empty.
    if (!m_strResFailure.empty()) return false;
    CKVResManager* pResManager = CKVResManager::shared();
    // The directory and the mode must be set before init() below, which runs on every load even
    // when this block is skipped.
    if (!bInitResModeFinished) {
        pResManager->setWorkingDirectory(true, CTarnelsConfig::getWorkingDirectory());
        pResManager->setResMode(CTarnelsConfig::isPackageModeEnable(), CTarnelsConfig::getResPathFileName(),
                                CTarnelsConfig::getPackageFileName(), CTarnelsConfig::getPackageKey(),
                                CTarnelsConfig::getTexturePListSet());
        bInitResModeFinished = true;
    }
    pResManager->init();
    CCLog("CGameStateManager::initGameRes: %s mode, %u texture-set frames registered",
          CTarnelsConfig::isPackageModeEnable() ? "package" : "file", CKVTextureSet::shared()->getFrameCount());
    if (!CTableManager::shared()->init()) {
        m_strResFailure = CTableManager::shared()->getFailure();
        CCLog("CGameStateManager::initGameRes: %s", m_strResFailure.c_str());
        // The reason is stored before the hook runs, so a hook that calls back into initGameRes
        // gets false at once. Windows, audio and databases are not initialised on this path.
        if (s_pfnStartFailureHook) s_pfnStartFailureHook(m_strResFailure.c_str());
        return false;
    }
    CUIWindowManager::shared()->init();
    CAudioManager::shared()->init();
    // A failure here is only logged: the load still counts as done, and later calls do not try the
    // databases again.
    if (!CTNDataManager::shared()->initDBConfig_Basic()) {
        CCLog("CGameStateManager::initGameRes: the basic databases could not be registered");
    }
    m_bResLoaded = true;
    return true;
}

#ifdef TARNELS_TEST_HOOKS
void CGameStateManager::resetResModeForTest()
{
    bInitResModeFinished = false;
}
#endif

int getCurrentGameStateForSession()
{
    // hasShared() is asked first because shared() would build a manager and its states just to
    // answer the question.
    return CGameStateManager::hasShared() ? (int)CGameStateManager::shared()->getCurrentGameStateType()
                                          : (int)eGameState_None;
}
