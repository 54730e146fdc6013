/*
 * Ties the game loop to the scene stack. Pushing, replacing or popping a scene only edits the
 * stack and stores a retained m_pNextScene; the switch itself happens inside drawScene, after the
 * scheduler has run. A scene can therefore hold separate references from the stack, from
 * m_pNextScene and from m_pRunningScene, and each is released on its own. Ending works the same
 * way: end() sets a flag, and the following mainLoop runs purgeDirector, which drops the
 * director's own creation reference. Size, scale and projection come from the attached view, with
 * fallbacks when there is none.
 */
#include "director/CCDirector.h"
#include "render/CCDrawCache.h"

#include <algorithm>
#include <chrono>
#include "actions/CCActionManager.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCScheduler.h"
#include "platform/CCEGLView.h"
#include "platform/CCFileUtils.h"
#include "platform/CCFrameTimes.h"
#include "render/CCMatrixStack.h"
#include "render/CCRenderBackend.h"
#include "scene/CCScene.h"
#include "touch/CCTouchDispatcher.h"

NS_CC_BEGIN

static CCDirector* s_SharedDirector = NULL;

namespace {
// The list is a static inside a function so that it is built on first use. A hook can be added
// from another file's static initialiser, or before a director exists, and the list outlives any
// one director.
std::vector<CCDirector::PurgeHook>& purgeCachesHooks()
{
    static std::vector<CCDirector::PurgeHook> hooks;
    return hooks;
}
std::vector<CCDirector::PurgeHook>& purgeDirectorHooks()
{
    static std::vector<CCDirector::PurgeHook> hooks;
    return hooks;
}
}

float ccContentScaleFactor()
{
    return s_SharedDirector ? s_SharedDirector->getContentScaleFactor() : 1.0f;
}

// The pointer is set before init() runs, so code reached from init() that asks for the shared
// director gets this instance instead of building another. The destructor clears the pointer, and
// the next call then creates a fresh director.
CCDirector* CCDirector::sharedDirector()
{
    if (!s_SharedDirector) {
        s_SharedDirector = new CCDirector();
        s_SharedDirector->init();
    }
    return s_SharedDirector;
}

bool CCDirector::hasSharedDirector() { return s_SharedDirector != NULL; }

void CCDirector::addPurgeCachesHook(PurgeHook hook) { purgeCachesHooks().push_back(hook); }
void CCDirector::addPurgeDirectorHook(PurgeHook hook) { purgeDirectorHooks().push_back(hook); }

CCDirector::CCDirector()
    : m_pScheduler(NULL),
      m_pActionManager(NULL),
      m_pTouchDispatcher(NULL),
      m_bPurgeDirecotorInNextLoop(false),
      m_pobOpenGLView(NULL),
      m_dAnimationInterval(1.0 / 60),
      m_dOldAnimationInterval(1.0 / 60),
      m_bLandscape(false),
      m_bDisplayStats(false),
      m_fAccumDt(0),
      m_fFrameRate(0),
      m_fSecondsPerFrame(0),
      m_bPaused(false),
      m_bInvalid(false),
      m_uTotalFrames(0),
      m_uFrames(0),
      m_pRunningScene(NULL),
      m_pNextScene(NULL),
      m_bSendCleanupToScene(false),
      m_pLastUpdate(NULL),
      m_bNextDeltaTimeZero(false),
      m_fDeltaTime(0),
      m_fFixedDeltaTime(0),
      m_eProjection(kCCDirectorProjectionDefault),
      m_fContentScaleFactor(1.0f),
      m_pNotificationNode(NULL)
{
}

bool CCDirector::init()
{
    m_pLastUpdate = new struct cc_timeval();
    CCTime::gettimeofdayCocos2d(m_pLastUpdate, NULL);
    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    // The scheduler retains the action manager here. The system priority is the lowest value, so
    // actions advance before update targets of higher priority values in the same frame.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    m_pTouchDispatcher = new CCTouchDispatcher();
    m_pTouchDispatcher->init();
    // This pool is matched by the pop in the destructor.
    CCPoolManager::sharedPoolManager()->push();
    return true;
}

CCDirector::~CCDirector()
{
    CC_SAFE_RELEASE(m_pRunningScene);
    CC_SAFE_RELEASE(m_pNotificationNode);
    for (CCScene* s : m_obScenesStack) s->release();
    m_obScenesStack.clear();
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    delete m_pLastUpdate;
    CCPoolManager::sharedPoolManager()->pop();
    if (s_SharedDirector == this) s_SharedDirector = NULL;
}

void CCDirector::setGLDefaultValues()
{
    setProjection(m_eProjection);
}

// The value is only stored and handed out by getAnimationInterval; no method here waits on it.
// Zero or a negative value leaves the old interval in place.
void CCDirector::setAnimationInterval(double dValue)
{
    if (dValue <= 0) {
        CCLog("CCDirector::setAnimationInterval: invalid interval %f ignored", dValue);
        return;
    }
    m_dAnimationInterval = dValue;
}

// The view is not retained, so it must stay alive while it is attached. Passing NULL keeps the
// last window size and loads an identity projection.
void CCDirector::setOpenGLView(CCEGLView* pobOpenGLView)
{
    if (m_pobOpenGLView == pobOpenGLView) return;
    m_pobOpenGLView = pobOpenGLView;
    updateWinSizeFromView();
    setGLDefaultValues();
    if (m_pobOpenGLView) {
        m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
        m_pTouchDispatcher->setDispatchEvents(true);
    }
}

void CCDirector::updateWinSizeFromView()
{
    if (!m_pobOpenGLView) return;
    CCSize design = m_pobOpenGLView->getDesignResolutionSize();
    // The frame size stands in until both design dimensions are positive.
    m_obWinSizeInPoints = (design.width > 0 && design.height > 0) ? design : m_pobOpenGLView->getFrameSize();
}

void CCDirector::setNotificationNode(CCNode* node)
{
    // Retaining first keeps the node alive when the same node is set again.
    CC_SAFE_RETAIN(node);
    CC_SAFE_RELEASE(m_pNotificationNode);
    m_pNotificationNode = node;
}

void CCDirector::setScheduler(CCScheduler* pScheduler)
{
    if (m_pScheduler != pScheduler) {
        CC_SAFE_RETAIN(pScheduler);
        CC_SAFE_RELEASE(m_pScheduler);
        m_pScheduler = pScheduler;
    }
}

void CCDirector::setActionManager(CCActionManager* pActionManager)
{
    if (m_pActionManager != pActionManager) {
        CC_SAFE_RETAIN(pActionManager);
        CC_SAFE_RELEASE(m_pActionManager);
        m_pActionManager = pActionManager;
    }
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher)
{
    if (m_pTouchDispatcher == pTouchDispatcher) return;
    CC_SAFE_RETAIN(pTouchDispatcher);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    m_pTouchDispatcher = pTouchDispatcher;
    // The view holds its own delegate pointer, so it must be told, or touches would keep going to
    // the old dispatcher.
    if (m_pobOpenGLView) m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
}

void CCDirector::setContentScaleFactor(float scaleFactor)
{
    if (scaleFactor <= 0) {
        CCLog("CCDirector::setContentScaleFactor: invalid factor %f ignored", scaleFactor);
        return;
    }
    m_fContentScaleFactor = scaleFactor;
}

CCSize CCDirector::getWinSize() { return m_obWinSizeInPoints; }
// A window of 480x320 points with a factor of 2 gives 960x640.
CCSize CCDirector::getWinSizeInPixels() { return m_obWinSizeInPoints * m_fContentScaleFactor; }

CCSize CCDirector::getVisibleSize()
{
    // Without a view this is zero, while getWinSize still returns the last stored size.
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleSize() : CCSizeZero;
}

CCPoint CCDirector::getVisibleOrigin()
{
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : CCPointZero;
}

CCPoint CCDirector::convertToGL(const CCPoint& uiPoint)
{
    // The flip is its own inverse: with a height of 320, y 20 becomes 300, and convertToUI turns
    // 300 back into 20.
    return ccp(uiPoint.x, m_obWinSizeInPoints.height - uiPoint.y);
}

CCPoint CCDirector::convertToUI(const CCPoint& glPoint)
{
    return ccp(glPoint.x, m_obWinSizeInPoints.height - glPoint.y);
}

// The kind is only remembered. loadProjection never reads it, so each kind loads the same matrix.
void CCDirector::setProjection(ccDirectorProjection kProjection)
{
    m_eProjection = kProjection;
    loadProjection();
}

void CCDirector::setViewport() { loadProjection(); }

void CCDirector::loadProjection()
{
    // Points to frame pixels: the view's scale and viewport offset, y up as in GL.
    float sx = 1.0f, sy = 1.0f, ox = 0.0f, oy = 0.0f;
    if (m_pobOpenGLView && m_pobOpenGLView->getResolutionPolicy() != kResolutionUnKnown) {
        sx = m_pobOpenGLView->getScaleX();
        sy = m_pobOpenGLView->getScaleY();
        ox = m_pobOpenGLView->getViewPortRect().origin.x;
        oy = m_pobOpenGLView->getViewPortRect().origin.y;
    }
    kmMat4 projection;
    kmMat4Identity(&projection);
    // The matrix is column-major: 0 and 5 scale x and y, 12 and 13 shift them. With a scale of 2
    // and an offset of (0, 40), the point (100, 50) lands on (200, 140).
    projection.mat[0] = sx;
    projection.mat[5] = sy;
    projection.mat[12] = ox;
    projection.mat[13] = oy;
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&projection);
    // Leaves the modelview matrix selected and reset, which is the state drawScene pushes before
    // visiting nodes.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

void CCDirector::calculateDeltaTime()
{
    struct cc_timeval now;
    // When the clock fails, the step is 0 and m_pLastUpdate keeps its old time, so the next
    // measured step also covers this frame. A pending zero step stays pending too.
    if (CCTime::gettimeofdayCocos2d(&now, NULL) != 0) {
        CCLog("error in gettimeofday");
        m_fDeltaTime = 0;
        return;
    }
    // The zero request wins over the fixed step. Both branches still store the current time below,
    // so going back to the measured clock does not produce one long step.
    if (m_bNextDeltaTimeZero) {
        m_fDeltaTime = 0;
        m_bNextDeltaTimeZero = false;
    } else if (m_fFixedDeltaTime > 0) {
        m_fDeltaTime = m_fFixedDeltaTime;
    } else {
        // The microsecond part may be negative: from 10 s 900000 us to 11 s 100000 us it is 1 -
        // 0.8 = 0.2 s.
        m_fDeltaTime = (now.tv_sec - m_pLastUpdate->tv_sec) + (now.tv_usec - m_pLastUpdate->tv_usec) / 1000000.0f;
        // The wall clock can be set back, and time must not run backwards for the scheduler.
        m_fDeltaTime = std::max(0.0f, m_fDeltaTime);
    }
    *m_pLastUpdate = now;
}

void CCDirector::drawScene()
{
    calculateDeltaTime();

    // Runs before the scene switch below, so a scene requested by an update or timer is already
    // shown in this frame.
    if (!m_bPaused) m_pScheduler->update(m_fDeltaTime);

    using clock = std::chrono::steady_clock;
    clock::time_point drawStart = clock::now();
    CCRenderBackend* backend = CCRenderBackend::current();
    CCSize frame = m_pobOpenGLView ? m_pobOpenGLView->getFrameSize() : m_obWinSizeInPoints;
    backend->beginFrame((int)frame.width, (int)frame.height);
    ccDrawPicturesNewFrame();
    backend->setTarget(0);
    backend->clear(ccc4f(0, 0, 0, 1));

    // Entering the next scene is logic, not drawing.
    if (m_pNextScene) {
        clock::time_point enterStart = clock::now();
        setNextScene();
        // Moving the start forward takes the entering time out of the measurement: start 100 ms,
        // entering 30 ms, end 150 ms gives 20 ms of drawing.
        drawStart += clock::now() - enterStart;
    }

    // Reloaded every frame, so a changed view scale or viewport takes effect and the modelview
    // matrix starts from identity.
    loadProjection();
    kmGLPushMatrix();
    if (m_pRunningScene) m_pRunningScene->visit();
    // Visited after the scene so that it draws on top, whichever scene is running.
    if (m_pNotificationNode) m_pNotificationNode->visit();
    kmGLPopMatrix();

    m_uTotalFrames++;
    if (m_pobOpenGLView)
        m_pobOpenGLView->swapBuffers();
    else
        backend->endFrame();
    ccSetLastDrawSeconds(std::chrono::duration<double>(clock::now() - drawStart).count());
}

void CCDirector::mainLoop()
{
    if (m_bPurgeDirecotorInNextLoop) {
        // The flag is cleared first because purgeDirector ends in release(), which may delete this
        // object. No member may be touched after that call.
        m_bPurgeDirecotorInNextLoop = false;
        purgeDirector();
    } else if (!m_bInvalid) {
        drawScene();
        // Autoreleased objects made during the frame live until here, so callbacks and drawing can
        // use them without retaining them.
        CCPoolManager::sharedPoolManager()->pop();
    }
}

// The scene is only queued here; it gets onEnter in the first drawScene, which startAnimation lets
// mainLoop reach.
void CCDirector::runWithScene(CCScene* pScene)
{
    if (!pScene) {
        CCLog("CCDirector::runWithScene: the scene is null");
        return;
    }
    if (m_pRunningScene) {
        CCLog("CCDirector::runWithScene: a scene is already running; use replaceScene");
        return;
    }
    pushScene(pScene);
    startAnimation();
}

void CCDirector::replaceScene(CCScene* pScene)
{
    if (!pScene) {
        CCLog("CCDirector::replaceScene: the scene is null");
        return;
    }
    if (m_obScenesStack.empty()) {
        pushScene(pScene);
        return;
    }
    m_bSendCleanupToScene = true;
    // Retained before the old top is released, since both may be the same scene. The stack and
    // m_pNextScene each take a reference.
    pScene->retain();
    m_obScenesStack.back()->release();
    m_obScenesStack.back() = pScene;
    // A scene that was queued but not yet switched to is dropped here without onEnter or onExit.
    CC_SAFE_RELEASE(m_pNextScene);
    m_pNextScene = pScene;
    m_pNextScene->retain();
}

void CCDirector::pushScene(CCScene* pScene)
{
    if (!pScene) {
        CCLog("CCDirector::pushScene: the scene is null");
        return;
    }
    // The outgoing scene stays on the stack and may come back through popScene, so its actions and
    // timers must not be cleaned up.
    m_bSendCleanupToScene = false;
    pScene->retain();
    m_obScenesStack.push_back(pScene);
    CC_SAFE_RELEASE(m_pNextScene);
    m_pNextScene = pScene;
    m_pNextScene->retain();
}

void CCDirector::popScene()
{
    if (!m_pRunningScene || m_obScenesStack.empty()) {
        CCLog("CCDirector::popScene: no running scene");
        return;
    }
    // Only the stack's reference goes. The running scene lives on through m_pRunningScene until
    // setNextScene has sent its exit calls.
    m_obScenesStack.back()->release();
    m_obScenesStack.pop_back();
    if (m_obScenesStack.empty()) {
        end();
    } else {
        m_bSendCleanupToScene = true;
        CC_SAFE_RELEASE(m_pNextScene);
        m_pNextScene = m_obScenesStack.back();
        m_pNextScene->retain();
    }
}

void CCDirector::popToRootScene()
{
    while (m_obScenesStack.size() > 1) {
        CCScene* current = m_obScenesStack.back();
        // With A, B and C stacked and C running, C exits and is cleaned up, B is only cleaned up
        // because it has already left the stage, and A is queued.
        if (current->isRunning()) {
            current->onExitTransitionDidStart();
            current->onExit();
        }
        current->cleanup();
        current->release();
        m_obScenesStack.pop_back();
    }
    if (m_obScenesStack.empty()) {
        end();
        return;
    }
    CC_SAFE_RELEASE(m_pNextScene);
    m_pNextScene = m_obScenesStack.back();
    m_pNextScene->retain();
    m_bSendCleanupToScene = false;
}

// Needs a non-null m_pNextScene, which drawScene checks. The old scene exits completely before the
// new one enters; on the first run there is no old scene.
void CCDirector::setNextScene()
{
    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        if (m_bSendCleanupToScene) m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    m_pRunningScene = m_pNextScene;
    // Cleared before onEnter, so that a scene change requested from inside onEnter is kept for the
    // next frame.
    m_pNextScene = NULL;  // the reference moves to m_pRunningScene
    m_pRunningScene->onEnter();
    m_pRunningScene->onEnterTransitionDidFinish();
}

// Only a flag, because callers such as popScene may be running inside a scene's own callback,
// where destroying everything at once would pull objects from under them.
void CCDirector::end() { m_bPurgeDirecotorInNextLoop = true; }

void CCDirector::purgeCachedData()
{
    for (PurgeHook hook : purgeCachesHooks()) hook();
}

// Scenes go first, while the scheduler, dispatcher and view still exist for their exit and cleanup
// calls. The hooks run after that, when the director's scene references are gone.
void CCDirector::purgeDirector()
{
    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    m_pRunningScene = NULL;
    CC_SAFE_RELEASE_NULL(m_pNextScene);
    for (CCScene* s : m_obScenesStack) s->release();
    m_obScenesStack.clear();
    stopAnimation();
    // The registrations go; the dispatcher itself stays in case the director runs again.
    if (m_pTouchDispatcher) m_pTouchDispatcher->removeAllDelegates();

    for (PurgeHook hook : purgeDirectorHooks()) hook();
    purgeCachedData();
    CCFileUtils::purgeFileUtils();
    kmGLFreeAll();

    CCEGLView* view = m_pobOpenGLView;
    // Detached before view->end(), so anything that call reaches already sees a director without a
    // view.
    m_pobOpenGLView = NULL;
    if (view) {
        // A delegate that someone else has installed is left alone.
        if (view->getTouchDelegate() == m_pTouchDispatcher) view->setTouchDelegate(NULL);
        view->end();
    }

    // Drops the creation reference from sharedDirector. This must stay the last statement, as the
    // object may be gone afterwards.
    release();
}

void CCDirector::pause()
{
    // A second pause would save the slow 0.25 s interval as the old one, and resume could not
    // bring back, say, 1/60.
    if (m_bPaused) return;
    m_dOldAnimationInterval = m_dAnimationInterval;
    // A paused game draws at a lower rate, as the engine does.
    setAnimationInterval(1 / 4.0);
    m_bPaused = true;
}

void CCDirector::resume()
{
    if (!m_bPaused) return;
    setAnimationInterval(m_dOldAnimationInterval);
    if (CCTime::gettimeofdayCocos2d(m_pLastUpdate, NULL) != 0) CCLog("CCDirector: Error in gettimeofday");
    m_bPaused = false;
    m_fDeltaTime = 0;
    m_bNextDeltaTimeZero = true;
}

// From now on mainLoop neither draws nor pops the pool, but it still carries out a pending end().
void CCDirector::stopAnimation() { m_bInvalid = true; }

void CCDirector::startAnimation()
{
    // Restarting the clock keeps the time spent stopped out of the first step.
    if (CCTime::gettimeofdayCocos2d(m_pLastUpdate, NULL) != 0) CCLog("CCDirector::startAnimation: cocos2d: Director: Error in gettimeofday");
    m_bInvalid = false;
}

NS_CC_END
