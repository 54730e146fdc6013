#ifndef __CC_APPLICATION_H__
#define __CC_APPLICATION_H__

#include "platform/CCApplicationProtocol.h"

NS_CC_BEGIN

// The program's application object. run() launches it and then drives the director one frame
// per animation interval; a slow frame is not made up for by running extra frames.
class CCApplication : public CCApplicationProtocol
{
public:
    CCApplication();
    virtual ~CCApplication();

    static CCApplication* sharedApplication();
    // True while an application object exists (a check that logs nothing).
    static bool hasSharedApplication() { return sm_pSharedApplication != nullptr; }

    // Runs until the view ends or the frame limit is reached; answers the exit code.
    virtual int run();
    // The frame loop of run() for an application launched already.
    int runLaunched();
    virtual void setAnimationInterval(double interval);
    virtual ccLanguageType getCurrentLanguage();
    virtual TargetPlatform getTargetPlatform();

    // 0 runs without a limit; otherwise run() returns after this many frames.
    void setFrameLimit(unsigned int frames) { m_uFrameLimit = frames; }
    unsigned int getFrameLimit() const { return m_uFrameLimit; }
    // True (the default) waits out each frame's animation interval; false runs frames back to
    // back, for runs nobody watches (pair it with the director's fixed time step), except that a
    // frame with background work in flight waits for it up to the rest of its interval.
    void setFramePacing(bool paced) { m_bFramePacing = paced; }
    bool isFramePacing() const { return m_bFramePacing; }
    // Called once after each frame of run() (the shell uses it for screenshots and reports).
    typedef void (*FrameObserver)(unsigned int frame);
    void setFrameObserver(FrameObserver observer) { m_pFrameObserver = observer; }

    // The platform's life-cycle events. The platform layer (the window's event pump, or a test)
    // reports them here; the program's native shell installs a handler that forwards them in its
    // own order. Without one, focus pauses and resumes the director, and background and
    // foreground reach the application's own two calls.
    enum LifeCycleEvent
    {
        kResignActive,
        kBecomeActive,
        kEnterBackground,
        kEnterForeground,
    };
    typedef void (*LifeCycleHandler)(LifeCycleEvent event);
    static void setLifeCycleHandler(LifeCycleHandler handler);
    static void dispatchLifeCycle(LifeCycleEvent event);

    void setResourceRootPath(const char* rootResDir);
    const char* getResourceRootPath();

protected:
    double m_dAnimationInterval;
    unsigned int m_uFrameLimit;
    FrameObserver m_pFrameObserver;
    bool m_bFramePacing = true;
    char m_szResourceRootPath[512];

    static CCApplication* sm_pSharedApplication;
};

NS_CC_END

#endif
