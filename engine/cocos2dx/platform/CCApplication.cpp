/*
 * Holds the one registered application object, runs its frame loop and routes life-cycle events.
 * Each pass of the loop polls the view, runs the director's main loop, calls the frame observer,
 * waits if time is left and finally reports how long drawing, logic and waiting took. The draw
 * time is passed in through a file-level variable that code running within the frame can set.
 */
#include "platform/CCApplication.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "platform/CCBackgroundWork.h"
#include "platform/CCEGLView.h"
#include "platform/CCFrameTimes.h"

NS_CC_BEGIN

CCApplication* CCApplication::sm_pSharedApplication = NULL;

namespace {
CCApplication::LifeCycleHandler s_lifeCycleHandler = NULL;
}

void CCApplication::setLifeCycleHandler(LifeCycleHandler handler)
{
    s_lifeCycleHandler = handler;
}

void CCApplication::dispatchLifeCycle(LifeCycleEvent event)
{
    // An installed handler replaces the defaults below entirely. Without one, events that arrive
    // before a director or application exists are dropped.
    if (s_lifeCycleHandler) {
        s_lifeCycleHandler(event);
        return;
    }
    switch (event) {
    case kResignActive:
        if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->pause();
        break;
    case kBecomeActive:
        if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->resume();
        break;
    case kEnterBackground:
        if (sm_pSharedApplication) sm_pSharedApplication->applicationDidEnterBackground();
        break;
    case kEnterForeground:
        if (sm_pSharedApplication) sm_pSharedApplication->applicationWillEnterForeground();
        break;
    }
}

namespace {
ccFrameTimesObserver s_frameTimesObserver = nullptr;
double s_lastDrawSeconds = 0;
}  // namespace

void ccSetFrameTimesObserver(ccFrameTimesObserver observer) { s_frameTimesObserver = observer; }
ccFrameTimesObserver ccGetFrameTimesObserver() { return s_frameTimesObserver; }
double ccLastDrawSeconds() { return s_lastDrawSeconds; }
void ccSetLastDrawSeconds(double seconds) { s_lastDrawSeconds = seconds; }

CCApplication::CCApplication() : m_dAnimationInterval(1.0 / 60), m_uFrameLimit(0), m_pFrameObserver(NULL)
{
    m_szResourceRootPath[0] = 0;
    if (sm_pSharedApplication) CCLog("CCApplication: a second application object replaces the first");
    sm_pSharedApplication = this;
}

CCApplication::~CCApplication()
{
    // Only the registered object clears the pointer: if B has replaced A, destroying A leaves B
    // registered.
    if (sm_pSharedApplication == this) sm_pSharedApplication = NULL;
}

CCApplication* CCApplication::sharedApplication()
{
    if (!sm_pSharedApplication) CCLog("CCApplication::sharedApplication: no application object exists");
    return sm_pSharedApplication;
}

int CCApplication::run()
{
    if (!applicationDidFinishLaunching()) return 0;
    return runLaunched();
}

// Expects applicationDidFinishLaunching() to have succeeded. A poll that returns false ends the
// loop before that frame is run or counted.
int CCApplication::runLaunched()
{
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = director->getOpenGLView();
    if (!view) view = CCEGLView::sharedOpenGLView();

    using clock = std::chrono::steady_clock;
    unsigned int frames = 0;
    while (true) {
        clock::time_point start = clock::now();
        if (!view->pollEvents()) break;
        // Cleared before each frame, so one that records no draw time reports 0 rather than the
        // previous frame's value.
        ccSetLastDrawSeconds(0);
        CCDirector::sharedDirector()->mainLoop();
        clock::time_point workEnd = clock::now();
        ++frames;
        ccFrameTimes times;
        times.draw = ccLastDrawSeconds();
        // Logic is whatever drawing did not use: 10 ms of work with 4 ms of drawing gives 6 ms.
        // The clamp keeps it from going negative.
        times.logic = std::max(0.0, std::chrono::duration<double>(workEnd - start).count() - times.draw);
        times.wait = 0;
        if (m_pFrameObserver) m_pFrameObserver(frames);
        // Evaluated after the frame observer, so a limit the observer sets counts for this very
        // frame. The last frame skips the wait but still reports its times.
        const bool last = view->isEnded() || (m_uFrameLimit > 0 && frames >= m_uFrameLimit);
        if (!last) {
            double interval = CCDirector::sharedDirector()->getAnimationInterval();
            // Measured from the frame's start, so work shortens the wait: at 1/60 s, 5 ms of work
            // and observer time leaves about 11.7 ms.
            clock::time_point next = start + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval));
            clock::time_point waitStart = clock::now();
            if (m_bFramePacing) {
                // Wait out the rest of this frame; a late frame simply starts the next one at once.
                if (waitStart < next) std::this_thread::sleep_until(next);
            } else if (waitStart < next && ccBackgroundWork::inFlight() > 0) {
                // Frames back to back still give work off the main thread the rest of a frame's
                // time, so how many frames a reply takes does not depend on how fast they run.
                ccBackgroundWork::waitUntilIdle(next);
            }
            times.wait = std::chrono::duration<double>(clock::now() - waitStart).count();
        }
        if (ccFrameTimesObserver observer = ccGetFrameTimesObserver()) observer(frames, times);
        if (last) break;
    }
    return 0;
}

void CCApplication::setAnimationInterval(double interval)
{
    m_dAnimationInterval = interval;
    // The frame loop reads the director's interval, not m_dAnimationInterval, so this call is what
    // changes the pace.
    CCDirector::sharedDirector()->setAnimationInterval(interval);
}

ccLanguageType CCApplication::getCurrentLanguage() { return kLanguageChinese; }
TargetPlatform CCApplication::getTargetPlatform() { return kTargetLinux; }

// Stores the path with a trailing slash, so "res" becomes "res/"; null keeps the current path and
// an empty one stays empty. At most 510 characters are copied, which leaves room in the 512-byte
// buffer for the slash and the terminating zero.
void CCApplication::setResourceRootPath(const char* rootResDir)
{
    if (!rootResDir) return;
    strncpy(m_szResourceRootPath, rootResDir, sizeof(m_szResourceRootPath) - 2);
    m_szResourceRootPath[sizeof(m_szResourceRootPath) - 2] = 0;
    size_t n = strlen(m_szResourceRootPath);
    if (n > 0 && m_szResourceRootPath[n - 1] != '/') {
        m_szResourceRootPath[n] = '/';
        m_szResourceRootPath[n + 1] = 0;
    }
}

const char* CCApplication::getResourceRootPath() { return m_szResourceRootPath; }

NS_CC_END
