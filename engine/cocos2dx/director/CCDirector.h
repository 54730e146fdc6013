#ifndef __CC_DIRECTOR_H__
#define __CC_DIRECTOR_H__

#include <vector>
#include "base/CCObject.h"
#include "base/CCTime.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

class CCScene;
class CCNode;
class CCEGLView;
class CCScheduler;
class CCActionManager;
class CCTouchDispatcher;

enum ccDirectorProjection
{
    kCCDirectorProjection2D,
    kCCDirectorProjection3D,
    kCCDirectorProjectionCustom,
    kCCDirectorProjectionDefault = kCCDirectorProjection2D,
};

// Runs the frame: measures the time step, runs the scheduler (unless paused), draws the running
// scene, counts the frame and drains the autorelease pool.
class CCDirector : public CCObject
{
public:
    static CCDirector* sharedDirector();
    // True once the shared director exists (a check that does not create it).
    static bool hasSharedDirector();

    CCDirector();
    virtual ~CCDirector();
    virtual bool init();

    CCScene* getRunningScene() { return m_pRunningScene; }
    double getAnimationInterval() { return m_dAnimationInterval; }
    void setAnimationInterval(double dValue);
    bool isDisplayStats() { return m_bDisplayStats; }
    void setDisplayStats(bool bDisplayStats) { m_bDisplayStats = bDisplayStats; }
    float getSecondsPerFrame() { return m_fSecondsPerFrame; }
    CCEGLView* getOpenGLView() { return m_pobOpenGLView; }
    void setOpenGLView(CCEGLView* pobOpenGLView);
    bool isNextDeltaTimeZero() { return m_bNextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool bNextDeltaTimeZero) { m_bNextDeltaTimeZero = bNextDeltaTimeZero; }
    bool isPaused() { return m_bPaused; }
    unsigned int getTotalFrames() { return m_uTotalFrames; }
    ccDirectorProjection getProjection() { return m_eProjection; }
    void setProjection(ccDirectorProjection kProjection);
    void setViewport();
    bool isSendCleanupToScene() { return m_bSendCleanupToScene; }
    CCNode* getNotificationNode() { return m_pNotificationNode; }
    void setNotificationNode(CCNode* node);
    float getDeltaTime() const { return m_fDeltaTime; }

    CCSize getWinSize();
    CCSize getWinSizeInPixels();
    CCSize getVisibleSize();
    CCPoint getVisibleOrigin();
    // UI (y down, top-left origin) to GL (y up) points and back.
    CCPoint convertToGL(const CCPoint& obPoint);
    CCPoint convertToUI(const CCPoint& obPoint);

    void runWithScene(CCScene* pScene);
    void pushScene(CCScene* pScene);
    void popScene();
    void popToRootScene();
    void replaceScene(CCScene* pScene);
    // Ends the run: the director is purged at the start of the next loop.
    void end();
    // Stops the scheduler; touches and drawing go on and frames are still counted.
    void pause();
    // The first frame after resume has a time step of 0.
    void resume();
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !m_bInvalid; }
    void drawScene();
    void purgeCachedData();
    void setGLDefaultValues();
    void setAlphaBlending(bool bOn) { CC_UNUSED_PARAM(bOn); }
    void setDepthTest(bool bOn) { CC_UNUSED_PARAM(bOn); }
    void mainLoop();

    void setContentScaleFactor(float scaleFactor);
    float getContentScaleFactor() { return m_fContentScaleFactor; }

    CCScheduler* getScheduler() { return m_pScheduler; }
    void setScheduler(CCScheduler* pScheduler);
    CCActionManager* getActionManager() { return m_pActionManager; }
    void setActionManager(CCActionManager* pActionManager);
    // The dispatcher the view hands its touches to.
    CCTouchDispatcher* getTouchDispatcher() { return m_pTouchDispatcher; }
    void setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher);

    // Stepping mode: every frame advances by exactly this many seconds (0 measures the clock).
    void setFixedDeltaTime(float dt) { m_fFixedDeltaTime = dt; }
    float getFixedDeltaTime() const { return m_fFixedDeltaTime; }

    // Called by the view when its design resolution changes.
    void updateWinSizeFromView();

    // Functions called when the director purges its caches (texture, frame and animation caches
    // register here, so the director needs none of their headers).
    typedef void (*PurgeHook)();
    static void addPurgeCachesHook(PurgeHook hook);
    static void addPurgeDirectorHook(PurgeHook hook);

protected:
    void purgeDirector();
    void setNextScene();
    void calculateDeltaTime();
    void loadProjection();

    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    CCTouchDispatcher* m_pTouchDispatcher;
    bool m_bPurgeDirecotorInNextLoop;
    CCEGLView* m_pobOpenGLView;
    double m_dAnimationInterval;
    double m_dOldAnimationInterval;
    bool m_bLandscape;
    bool m_bDisplayStats;
    float m_fAccumDt;
    float m_fFrameRate;
    float m_fSecondsPerFrame;
    bool m_bPaused;
    bool m_bInvalid;
    unsigned int m_uTotalFrames;
    unsigned int m_uFrames;
    CCScene* m_pRunningScene;
    CCScene* m_pNextScene;
    bool m_bSendCleanupToScene;
    std::vector<CCScene*> m_obScenesStack;
    struct cc_timeval* m_pLastUpdate;
    bool m_bNextDeltaTimeZero;
    float m_fDeltaTime;
    float m_fFixedDeltaTime;
    ccDirectorProjection m_eProjection;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor;
    CCNode* m_pNotificationNode;
};

NS_CC_END

#endif
