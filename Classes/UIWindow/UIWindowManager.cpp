/*
 * Keeps the open windows as a stack of records over a cache that holds at most one window object
 * per id. pushUIWnd opens at once, while queued pushes, closings and events wait for the end of
 * update, which runs them in the order they came. A record can outlive its window: a covering
 * window may have those beneath it unloaded, and rebuildAfterClosing makes them again from the
 * record's saved state or opening arguments. The cache owns one reference to each window, and code
 * that calls into a window retains it first, since the call may close it. Changes to the stack end
 * in spreadTopLevel, which keeps layers and touch dispatcher on the same level.
 */
#include "UIWindow/UIWindowManager.h"

#include <cstdio>
#include "Audio/AudioManager.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/PaidOutcome.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowDB.h"
#include "UIWindow/UIWindowFactory.h"
#include "base/CCConsole.h"
#include "local/KVFileCommit.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "render/CCRenderBackend.h"
#include "scene/CCScene.h"
#include "touch/CCTouchDispatcher.h"

USING_NS_CC;
using KelvoUI::CUIInterface;

void printUIWndDiagnostic(const char* szFile, int nLine, const char* szFunc)
{
    // The flush puts the line out at once, even when stdout is a file or a pipe and would
    // otherwise be buffered.
    std::printf("DEBUG_MSG ==> FILE:(%s) LINE:(%i) FUNC:(%s)\n", szFile, nLine, szFunc);
    std::fflush(stdout);
}

namespace {
// Starts as an empty function, so callers test it before calling; setting an empty one turns the
// observer off again.
std::function<void(E_UIWindowId, const cc_params*)>& openObserver()
{
    static std::function<void(E_UIWindowId, const cc_params*)> s_fn;
    return s_fn;
}

std::function<void(E_UIWindowId, int)>& postObserver()
{
    static std::function<void(E_UIWindowId, int)> s_fn;
    return s_fn;
}

CUIWindowManager* s_pManager = nullptr;

// A deep copy of the list, or null for a null or empty one.
std::unique_ptr<cc_params> copyArgs(const cc_params* pParams)
{
    if (!pParams || pParams->empty()) return nullptr;
    return cc_params::create(pParams);
}
}  // namespace

// Only constructs the manager. The root layer and the joined window table come from init, which
// has to be called separately.
CUIWindowManager* CUIWindowManager::shared()
{
    if (!s_pManager) s_pManager = new CUIWindowManager();
    return s_pManager;
}

// The order matters: queued commands go first so that none outlives its windows, then the windows,
// then the layers their pages sat on. s_pManager is cleared before the release, so code that
// checks it no longer reaches a manager being destroyed. The window table goes after the windows,
// as its rows are looked up by id while they exist.
void CUIWindowManager::purgeShared()
{
    if (!s_pManager) return;
    CUIWindowManager* pManager = s_pManager;
    pManager->ClearUIWndCommand();
    pManager->clearAllUIWnd();
    if (pManager->m_pGuideLayer) pManager->removeGuideLayer();
    if (pManager->m_pRootLayer) {
        pManager->m_pRootLayer->removeFromParentAndCleanup(true);
        pManager->m_pRootLayer->release();
        pManager->m_pRootLayer = nullptr;
    }
    s_pManager = nullptr;
    pManager->release();
    CGuideUI::purgeShared();
    KelvoUI::CUIInterfaceManager::purgeShared();
    CUIWindowDB::purgeShared();
    // An outcome still to be told belongs to the windows' session.
    CPaidOutcome::reset();
}

CUIWindowManager::CUIWindowManager() : m_pScene(nullptr), m_pRootLayer(nullptr), m_pGuideLayer(nullptr) {}

CUIWindowManager::~CUIWindowManager()
{
    // Entries may be null, because FetchUIWnd records failed creations too.
    for (auto& entry : m_mapCache) {
        if (entry.second) entry.second->release();
    }
}

bool CUIWindowManager::init()
{
    // With no scene given, the running scene is used. If there is none yet, init returns false
    // although the table has been joined, and createUIRootLayer can still be called later with a
    // scene.
    createUIRootLayer(nullptr);
    CUIWindowDB::shared()->init();
    return m_pRootLayer != nullptr;
}

// Does nothing once a root layer exists, so a later call with another scene does not move the
// windows. The scene is remembered for the guide layer but not retained here.
void CUIWindowManager::createUIRootLayer(CCScene* pScene)
{
    if (m_pRootLayer) return;
    if (pScene) m_pScene = pScene;
    if (!m_pScene) m_pScene = CCDirector::sharedDirector()->getRunningScene();
    if (!m_pScene) {
        CCLog("CUIWindowManager::createUIRootLayer: no scene to put the windows on");
        return;
    }
    m_pRootLayer = CUILayer::create();
    // This reference is the manager's own, beside the one the scene takes in addChild; purgeShared
    // gives it back.
    m_pRootLayer->retain();
    m_pRootLayer->setTouchEnabled(true);
    ns_UILayer::applyUIGeometry(m_pRootLayer);
    m_pScene->addChild(m_pRootLayer);
    spreadTopLevel();
}

// The highest level of any record, unloaded ones included, or 0 for an empty stack. Levels are not
// renumbered on closing: with 1, 2 and 3 open, closing 2 leaves 1 and 3, and the next window gets
// 4.
int CUIWindowManager::getTopLevel() const
{
    int nTop = 0;
    for (const auto& pRecord : m_vecStack) {
        if (pRecord && pRecord->nLevel > nTop) nTop = pRecord->nLevel;
    }
    return nTop;
}

// Has to follow each change of the stack and the creation of either layer, or touches would be
// judged by an outdated top level.
void CUIWindowManager::spreadTopLevel()
{
    int nLevel = getTopLevel();
    if (m_pRootLayer) m_pRootLayer->m_nExclusiveLevel = nLevel;
    if (m_pGuideLayer) m_pGuideLayer->m_nExclusiveLevel = nLevel;
    CCDirector::sharedDirector()->getTouchDispatcher()->m_nExclusiveLevel = nLevel;
}

int CUIWindowManager::getTopUIWndId() const
{
    if (m_vecStack.empty() || !m_vecStack.back()) return -1;
    return m_vecStack.back()->eId;
}

// Counts records, not objects, so a window unloaded beneath a covering one is still on the stack.
bool CUIWindowManager::isUIWndOnStack(E_UIWindowId eId) const
{
    for (const auto& pRecord : m_vecStack) {
        if (pRecord->eId == eId) return true;
    }
    return false;
}

// Compares pointers only and never looks into the window, so it tells whether a window is still
// the manager's after a callback may have closed it.
bool CUIWindowManager::isWindowCached(const CUIWindow* pWindow) const
{
    for (const auto& entry : m_mapCache) {
        if (entry.second == pWindow) return true;
    }
    return false;
}

void CUIWindowManager::startMusic(const S_TableUI* pRow)
{
    // A row without music leaves whatever is playing untouched.
    if (pRow && pRow->szMusic && *pRow->szMusic) CAudioManager::shared()->playBackgroundMusic(pRow->szMusic, true);
}

// Puts the page on the root layer at the record's level, which serves both as draw order and as
// touch level. A window opened again while an older record still shows it has its page moved up
// here, not doubled.
bool CUIWindowManager::placePage(CUIWindow* pWindow, int nLevel)
{
    CUIInterface* pPage = pWindow->getUIInterface();
    if (!pPage || !m_pRootLayer) return false;
    pPage->setZOrder(nLevel);
    pPage->setUIExclusiveLevel(nLevel);
    if (pPage->getParent() == m_pRootLayer) {
        m_pRootLayer->reorderChild(pPage, nLevel);
    } else {
        // Without cleanup, so the page's running actions and schedules survive the change of
        // parent.
        if (pPage->getParent()) pPage->removeFromParentAndCleanup(false);
        m_pRootLayer->addChild(pPage, nLevel);
        // The page's still copies get their memory with its first frame, not in the frames after.
        cocos2d::CCRenderBackend::current()->prepareKeepsAfterFrame();
    }
    return true;
}

void CUIWindowManager::removePage(CUIWindow* pWindow)
{
    CUIInterface* pPage = pWindow ? pWindow->getUIInterface() : nullptr;
    if (!pPage) return;
    // Leaving the parent may drop the last other reference, and the interface manager still needs
    // the page on the next line.
    pPage->retain();
    pPage->removeFromParentAndCleanup(true);
    KelvoUI::CUIInterfaceManager::shared()->removeUIInterface(pPage);
    pPage->release();
}

// Runs the command before returning, ahead of anything already queued. The arguments are copied,
// so the caller keeps its own list.
void CUIWindowManager::pushUIWnd(E_UIWindowId eId, cc_params* pParams)
{
    if (!isValidUIWndId(eId)) {
        UIWND_DIAGNOSTIC("pushUIWnd");
        return;
    }
    CUIWndCommand command;
    command.nKind = CUIWndCommand::PUSH;
    command.eId = eId;
    command.pArgs = copyArgs(pParams);
    HandleCommand_PUSH(&command);
}

void CUIWindowManager::pushUIWndQueued(E_UIWindowId eId, cc_params* pParams)
{
    if (!isValidUIWndId(eId)) {
        UIWND_DIAGNOSTIC("pushUIWndQueued");
        return;
    }
    auto pCommand = std::make_unique<CUIWndCommand>();
    pCommand->nKind = CUIWndCommand::PUSH;
    pCommand->eId = eId;
    pCommand->pArgs = copyArgs(pParams);
    m_queCommand.push_back(std::move(pCommand));
}

// Closing is only queued, so a window can ask for its own closing from inside a callback and go on
// running until update reaches the command.
void CUIWindowManager::popUIWnd(E_UIWindowId eId)
{
    if (!isValidUIWndId(eId)) {
        UIWND_DIAGNOSTIC("popUIWnd");
        return;
    }
    auto pCommand = std::make_unique<CUIWndCommand>();
    pCommand->nKind = CUIWndCommand::POP;
    pCommand->eId = eId;
    m_queCommand.push_back(std::move(pCommand));
}

void CUIWindowManager::postEvent(E_UIWindowId eId, int nEvent, cc_params* pParams)
{
    if (!isValidUIWndId(eId)) {
        UIWND_DIAGNOSTIC("postEvent");
        return;
    }
    auto pCommand = std::make_unique<CUIWndCommand>();
    pCommand->nKind = CUIWndCommand::POST;
    pCommand->eId = eId;
    pCommand->nEvent = nEvent;
    pCommand->pEventParams = copyArgs(pParams);
    m_queCommand.push_back(std::move(pCommand));
    // Told at posting time, before it is known whether a window will receive the event; the event
    // observer hears only of delivered ones.
    if (postObserver()) postObserver()(eId, nEvent);
}

// Opens a window one level above the highest record. FetchUIWnd may return an object that a lower
// record already shows; both records then share it, which unloadMarkedWindows and DestroyUIWnd
// take into account.
void CUIWindowManager::HandleCommand_PUSH(CUIWndCommand* pCommand)
{
    const S_TableUI* pRow = pCommand ? CUIWindowDB::shared()->getUIWndDB(pCommand->eId) : nullptr;
    if (!pCommand || pCommand->nKind != CUIWndCommand::PUSH || !pRow) {
        UIWND_DIAGNOSTIC("HandleCommand_PUSH");
        return;
    }
    const E_UIWindowId eId = pCommand->eId;
    // A top record without a window does not count as showing, so its id can be opened again.
    if (!m_vecStack.empty() && m_vecStack.back()->pWindow && m_vecStack.back()->eId == eId) {
        CCLog("WARNING : THE WINDOW(%d) IS SHOWING AT THE TOP !!!", eId);
        return;
    }
    const int nLevel = getTopLevel() + 1;
    // This only marks the windows; the next unloadMarkedWindows takes them down, so the one whose
    // code is calling survives the call. The new record is pushed after the loop and is not
    // marked. With A at 1 and B at 2, opening such a C marks both and gives C level 3.
    if (pRow->nCover && pRow->nUnload) {
        for (auto& pRecord : m_vecStack) {
            if (pRecord->pWindow) pRecord->nState = CUIWndRecord::UNLOADED;
        }
    }
    CUIWindow* pWindow = FetchUIWnd(eId, true);
    if (!pWindow) {
        UIWND_DIAGNOSTIC("HandleCommand_PUSH");
    } else if (placePage(pWindow, nLevel)) {
        auto pRecord = std::make_unique<CUIWndRecord>();
        pRecord->eId = eId;
        pRecord->nLevel = nLevel;
        pRecord->pArgs = cc_params::create(pCommand->pArgs.get());
        pRecord->pWindow = pWindow;
        CUIWndRecord* pNew = pRecord.get();
        m_vecStack.push_back(std::move(pRecord));
        // The window stays alive through its own opening even if onInit clears every window.
        pWindow->retain();
        if (pWindow->onRegister() == 1) {
            // The call's own copy: an onInit that clears the windows frees the record's list.
            std::unique_ptr<cc_params> pArgs = copyArgs(pNew->pArgs.get());
            if (openObserver()) openObserver()(eId, pArgs.get());
            pWindow->onInit(pArgs.get());
            pWindow->holdPaidControls();
            startMusic(pRow);
        } else {
            UIWND_DIAGNOSTIC("HandleCommand_PUSH");
        }
        pWindow->release();
    }
    spreadTopLevel();
    CGuideHelper* pGuide = CGuideHelper::shared();
    // Comes after the window is placed and the levels are spread, and leaves a guide that is
    // already running alone.
    if (!pGuide->isGuideRunning() && pGuide->tryTriggerGuide(6, eId) == 1) pGuide->enterGuide();
}

void CUIWindowManager::HandleCommand_POP(CUIWndCommand* pCommand)
{
    if (!pCommand || pCommand->nKind != CUIWndCommand::POP) {
        UIWND_DIAGNOSTIC("HandleCommand_POP");
        return;
    }
    // Searches from the top, so of several records with the same id the latest is closed. An id
    // not on the stack removes nothing, yet the rebuild below still runs.
    for (auto it = m_vecStack.rbegin(); it != m_vecStack.rend(); ++it) {
        if ((*it)->eId != pCommand->eId) continue;
        CUIWindow* pWindow = (*it)->pWindow;
        // A reverse iterator's base is one element further on, so stepping once before taking it
        // gives the record itself. For the last of three records, next(rbegin).base() is index 2.
        auto itErase = std::next(it).base();
        if (pWindow) {
            // DestroyUIWnd drops the cache's reference, and removePage still has to ask the window
            // for its page.
            pWindow->retain();
            DestroyUIWnd(pWindow);
            removePage(pWindow);
            pWindow->release();
        }
        m_vecStack.erase(itErase);
        break;
    }
    rebuildAfterClosing();
    spreadTopLevel();
}

// Walks down from the top and remakes missing windows until it has passed one whose row has
// nCover, since that one hides the rest. With A, B and a closed C, where B has no nCover, B is
// rebuilt first and then A, each at its old level.
void CUIWindowManager::rebuildAfterClosing()
{
    // By index: a rebuilt window's onInit may open another window on top.
    for (std::size_t n = m_vecStack.size(); n-- > 0;) {
        // A callback may have cleared the stack, so an index beyond its present end is skipped.
        if (n >= m_vecStack.size()) continue;
        CUIWndRecord* pRecord = m_vecStack[n].get();
        const S_TableUI* pRow = pRecord ? CUIWindowDB::shared()->getUIWndDB(pRecord->eId) : nullptr;
        if (!pRow) {
            UIWND_DIAGNOSTIC("HandleCommand_POP");
            continue;
        }
        auto itCached = m_mapCache.find(pRecord->eId);
        if (itCached != m_mapCache.end() && itCached->second) {
            if (pRow->nCover) return;
            continue;
        }
        CUIWindow* pWindow = FetchUIWnd(pRecord->eId, true);
        if (!pWindow) {
            UIWND_DIAGNOSTIC("HandleCommand_POP");
            continue;
        }
        placePage(pWindow, pRecord->nLevel);
        pRecord->pWindow = pWindow;
        // Takes back the mark, or the next unloadMarkedWindows would tear the window down again.
        pRecord->nState = CUIWndRecord::LOADED;
        pWindow->retain();
        pWindow->onRegister();
        // Copies, as at opening: the window may clear the stack and its record with it.
        if (pRecord->pSaved) {
            std::unique_ptr<cc_params> pSaved = cc_params::create(pRecord->pSaved.get());
            pWindow->onRestore(pSaved.get());
        } else {
            std::unique_ptr<cc_params> pArgs = copyArgs(pRecord->pArgs.get());
            pWindow->onInit(pArgs.get());
        }
        pWindow->holdPaidControls();
        startMusic(pRow);
        pWindow->release();
        if (pRow->nCover) return;
    }
}

namespace {
std::function<void(E_UIWindowId, int)>& eventObserver()
{
    static std::function<void(E_UIWindowId, int)> s_fn;
    return s_fn;
}
}  // namespace

void CUIWindowManager::setOpenObserver(std::function<void(E_UIWindowId, const cc_params*)> fnObserver)
{
    openObserver() = std::move(fnObserver);
}

void CUIWindowManager::setEventObserver(std::function<void(E_UIWindowId, int)> fnObserver)
{
    eventObserver() = std::move(fnObserver);
}

void CUIWindowManager::setPostObserver(std::function<void(E_UIWindowId, int)> fnObserver)
{
    postObserver() = std::move(fnObserver);
}

void CUIWindowManager::HandleCommand_POST(CUIWndCommand* pCommand)
{
    if (!pCommand || pCommand->nKind != CUIWndCommand::POST) {
        UIWND_DIAGNOSTIC("HandleCommand_POST");
        return;
    }
    if (!isValidUIWndId(pCommand->eId)) return;
    auto it = m_mapCache.find(pCommand->eId);
    // Events for a window that is not loaded are dropped without a message; they are not kept for
    // its rebuilding.
    if (it == m_mapCache.end() || !it->second) return;
    CUIWindow* pWindow = it->second;
    pWindow->retain();
    if (eventObserver()) eventObserver()(pCommand->eId, pCommand->nEvent);
    pWindow->onEvent(pCommand->nEvent, pCommand->pEventParams.get());
    pWindow->release();
}

// Takes down the windows marked when a covering one opened. Each may write its state in onExit,
// which the record keeps for rebuildAfterClosing; the record itself stays, holding id, level and
// arguments.
void CUIWindowManager::unloadMarkedWindows()
{
    for (std::size_t n = 0; n < m_vecStack.size(); ++n) {
        CUIWndRecord* pRecord = m_vecStack[n].get();
        if (pRecord->nState != CUIWndRecord::UNLOADED || !pRecord->pWindow) continue;
        CUIWindow* pWindow = pRecord->pWindow;
        bool bStillShown = false;
        for (const auto& pOther : m_vecStack) {
            if (pOther.get() != pRecord && pOther->pWindow == pWindow && pOther->nState == CUIWndRecord::LOADED) {
                bStillShown = true;
            }
        }
        if (bStillShown) {
            // Another open record shows the same object above: this one only lets go of it and is
            // built again when that one closes.
            pRecord->pWindow = nullptr;
            continue;
        }
        auto pSaved = std::make_unique<cc_params>();
        pWindow->retain();
        pWindow->onExit(pSaved.get());
        pRecord->pSaved = pSaved->empty() ? nullptr : std::move(pSaved);
        DestroyUIWnd(pWindow);
        removePage(pWindow);
        pWindow->release();
        pRecord->pWindow = nullptr;
    }
}

void CUIWindowManager::update(float dt)
{
    // The failures of store files written behind by the writer thread reach the log.
    KelvoDB::CKVFileCommit::logQueuedFailures();
    CTarnelsDelegate::shared()->timer(dt);
    if (m_pGuideLayer) {
        CUIInterface* pGuidePage = CGuideUI::shared()->getPage();
        if (pGuidePage && m_pGuideLayer->getChildByTag(pGuidePage->getTag()) == pGuidePage) {
            CGuideUI::shared()->update(dt);
        }
    }
    // Runs before the windows are collected, so those marked since the last pass get no further
    // update.
    unloadMarkedWindows();
    // Windows updated in this frame are held, and skipped once a window before them closed them.
    std::vector<CUIWindow*> vecLoaded;
    // Collected first because an update may open a window at once or clear the stack, which would
    // invalidate a loop over it.
    for (const auto& pRecord : m_vecStack) {
        if (pRecord->pWindow) {
            pRecord->pWindow->retain();
            vecLoaded.push_back(pRecord->pWindow);
        }
    }
    for (CUIWindow* pWindow : vecLoaded) {
        if (isWindowCached(pWindow)) {
            pWindow->update(dt);
            // A reply of the last frame may have left the device behind the server.
            if (isWindowCached(pWindow)) pWindow->holdPaidControls();
        }
        pWindow->release();
    }
    // The windows have read the server's figures again: a paid outcome still to be told is.
    CPaidOutcome::update(dt);
    // The loop runs until the queue is empty, so commands queued by a handler still run in this
    // frame. Each is moved out before it is handled, so a handler that clears the queue does not
    // free the command in use.
    while (!m_queCommand.empty()) {
        std::unique_ptr<CUIWndCommand> pCommand = std::move(m_queCommand.front());
        m_queCommand.pop_front();
        switch (pCommand->nKind) {
        case CUIWndCommand::POST: HandleCommand_POST(pCommand.get()); break;
        case CUIWndCommand::POP: HandleCommand_POP(pCommand.get()); break;
        case CUIWndCommand::PUSH: HandleCommand_PUSH(pCommand.get()); break;
        default: UIWND_DIAGNOSTIC("update"); break;
        }
    }
}

// The returned pointer carries no reference for the caller; the creation reference belongs to the
// cache. With bCreate false it only looks up what is loaded.
CUIWindow* CUIWindowManager::FetchUIWnd(E_UIWindowId eId, bool bCreate)
{
    if (!isValidUIWndId(eId)) return nullptr;
    auto it = m_mapCache.find(eId);
    if (it != m_mapCache.end() && it->second) return it->second;
    if (!bCreate) return nullptr;
    // The entry is kept even without a window, so that a later call with bCreate tries again.
    CUIWindow* pWindow = CUIWindowFactory::createUIWnd(eId);
    m_mapCache[eId] = pWindow;
    return pWindow;
}

void CUIWindowManager::DestroyUIWnd(CUIWindow* pWindow)
{
    if (!pWindow) return;
    auto it = m_mapCache.find(pWindow->getUIWndId());
    // Only the object now cached under its id is destroyed, so a second call for the same window
    // changes nothing.
    if (it == m_mapCache.end() || it->second != pWindow) return;
    m_mapCache.erase(it);
    // No record may keep a destroyed window: every record sharing it is built again later.
    for (auto& pRecord : m_vecStack) {
        if (pRecord->pWindow == pWindow) {
            pRecord->pWindow = nullptr;
            pRecord->nState = CUIWndRecord::UNLOADED;
        }
    }
    // This gives back the cache's reference. Callers hold their own, so the window is freed only
    // when they let go.
    pWindow->release();
}

// Needs the scene remembered by createUIRootLayer, and does nothing before that. The layer takes
// the root layer's z order.
void CUIWindowManager::createGuideLayer()
{
    if (!m_pScene || m_pGuideLayer) return;
    m_pGuideLayer = CGuideLayer::create();
    m_pGuideLayer->retain();
    m_pGuideLayer->setTouchEnabled(true);
    ns_UILayer::applyUIGeometry(m_pGuideLayer);
    m_pScene->addChild(m_pGuideLayer, m_pRootLayer ? m_pRootLayer->getZOrder() : 0);
    spreadTopLevel();
}

void CUIWindowManager::removeGuideLayer()
{
    if (m_pGuideLayer) {
        m_pGuideLayer->removeAllChildrenWithCleanup(true);
        m_pGuideLayer->removeFromParentAndCleanup(true);
        m_pGuideLayer->release();
        m_pGuideLayer = nullptr;
    }
    spreadTopLevel();
}

// Clears without calling onExit, so no state is saved. The second loop catches windows still
// cached without a record showing them.
void CUIWindowManager::clearAllUIWnd()
{
    // Destroying a window empties every record sharing it, so each window goes once.
    for (std::size_t n = 0; n < m_vecStack.size(); ++n) {
        CUIWindow* pWindow = m_vecStack[n]->pWindow;
        if (!pWindow) continue;
        pWindow->retain();
        DestroyUIWnd(pWindow);
        removePage(pWindow);
        pWindow->release();
    }
    m_vecStack.clear();
    if (m_pRootLayer) m_pRootLayer->removeAllChildrenWithCleanup(true);
    std::map<E_UIWindowId, CUIWindow*> mapCache;
    // Swapped out first, so that code called back during the releases finds an empty cache rather
    // than windows half gone.
    mapCache.swap(m_mapCache);
    for (auto& entry : mapCache) {
        if (!entry.second) continue;
        removePage(entry.second);
        entry.second->release();
    }
    spreadTopLevel();
}

void CUIWindowManager::ClearUIWndCommand()
{
    m_queCommand.clear();
}

// Passes a touch from the topmost window down to those at nLevel or above: with levels 1, 2 and 3
// and nLevel 2, windows 3 and 2 get it and 1 does not. The windows are collected and retained
// first, because a handler may change the stack.
void CUIWindowManager::routeTouchToWindows(int nPhase, int nLevel, CCTouch* pTouch, CCEvent* pEvent)
{
    if (!s_pManager) return;
    std::vector<CUIWindow*> vecWindows;
    const auto& vecStack = s_pManager->m_vecStack;
    for (auto it = vecStack.rbegin(); it != vecStack.rend(); ++it) {
        CUIWindow* pWindow = (*it)->pWindow;
        if (pWindow && pWindow->getUIInterface() && (*it)->nLevel >= nLevel) {
            pWindow->retain();
            vecWindows.push_back(pWindow);
        }
    }
    // One word per tap on a control the paid hold disabled, from the topmost window that has it.
    bool bHoldTold = false;
    for (CUIWindow* pWindow : vecWindows) {
        // Checked anew for each window, as a handler before it may have closed this one or purged
        // the manager.
        if (s_pManager && s_pManager->isWindowCached(pWindow)) {
            switch (nPhase) {
            case CCTOUCHBEGAN:
                pWindow->notePaidHoldPress(pTouch);
                pWindow->onTouchBegan(pTouch, pEvent);
                break;
            case CCTOUCHMOVED: pWindow->onTouchMoved(pTouch, pEvent); break;
            case CCTOUCHENDED:
                if (!bHoldTold) bHoldTold = pWindow->tellWhyPaidControlHeld(pTouch);
                // Telling the reason may itself have closed the window, hence the second check.
                if (s_pManager && s_pManager->isWindowCached(pWindow)) pWindow->onTouchEnded(pTouch, pEvent);
                break;
            default: pWindow->onTouchCancelled(pTouch, pEvent); break;
            }
        }
        pWindow->release();
    }
}
