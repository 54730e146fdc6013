/*
 * Brings the engine's process-wide state to a known start, drives it frame by frame and tears it
 * down again. The constructor resets the console capture, clock, random generators and matrix
 * state, then joins the view, a renderer and the director; the destructor takes them apart.
 * advance and stepUntil run their frames through step, which moves the virtual clock along with
 * the director. Touch and keyboard input goes straight to the view or the input dispatcher and
 * runs no frame.
 */
#include "testkit/CCTestHarness.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "backend_sdl/CCSDLPlatform.h"
#include "backend_sdl/CCSDLRenderer.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCRandom.h"
#include "base/CCTime.h"
#include "director/CCDirector.h"
#include "label_nodes/CCFontRegistry.h"
#include "platform/CCApplication.h"
#include "platform/CCEGLView.h"
#include "platform/CCFileUtils.h"
#include "render/CCMatrixStack.h"
#include "text_input/CCIMEDispatcher.h"

namespace cocos2d {
namespace testkit {

const float Harness::kFrame = 1.0f / 60.0f;

namespace {
// The body is empty: the list that failedAsserts returns is kept by CCConsoleCapture, not filled
// from here.
void recordAssert(const char*, const char*, const char*, int) {}
}

Harness::Harness(uint64_t seed, float frameWidth, float frameHeight, Drawing drawing)
    : m_renderer(new CCRecordingRenderer()), m_pixels(drawing == kPixels)
{
    CCConsoleCapture::clear();
    // Only a missing variable gives NULL, so setting TARNELS_TEST_LOG to anything, even an empty
    // text, turns the output on.
    CCConsoleCapture::setQuiet(getenv("TARNELS_TEST_LOG") == NULL);
    // Each test sees the first failure of a missing resource logged, whatever ran before it.
    CCFileUtils::forgetReportedMissing();
    CCTime::useVirtualClock(kDefaultClock);
    CCRandom::seed(seed);
    // The program's own generator too, so whole runs repeat; the engine itself never uses it.
    srand((unsigned int)seed);
    kmGLFreeAll();

    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(frameWidth, frameHeight);
    // When SDL cannot start, m_pixels drops to false, and readFrame, screenshot and the destructor
    // then all behave as in recorded mode.
    if (m_pixels &&
        !CCSDLPlatform::shared()->init(CCSDLPlatform::kSurface, (int)frameWidth, (int)frameHeight, "test")) {
        CCLog("Harness: no pixel renderer, drawing is recorded only");
        m_pixels = false;
    }
    if (!m_pixels) view->setRenderBackend(m_renderer.get());
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    // The same length that step adds to the virtual clock, so the director's delta and the clock
    // advance together.
    director->setFixedDeltaTime(kFrame);
    director->setAnimationInterval(1.0 / 60);
}

Harness::~Harness()
{
    // Purge the director and everything it holds, so the next harness starts from nothing.
    if (CCDirector::hasSharedDirector()) {
        CCDirector* director = CCDirector::sharedDirector();
        // end only marks the director; the purge itself happens in the mainLoop call that follows.
        director->end();
        director->mainLoop();
    }
    CCPoolManager::sharedPoolManager()->finalize();
    CCFontRegistry::purgeShared();
    if (m_pixels) CCSDLPlatform::purgeShared();
    CCEGLView::purgeSharedOpenGLView();
    // m_renderer is freed after this body ends, so the global pointer to the current backend is
    // cleared while its target still exists.
    CCRenderBackend::setCurrent(NULL);
    CCConsoleCapture::setAssertHandler(NULL);
    CCTime::useSystemClock();
    kmGLFreeAll();
}

bool Harness::launch(CCApplication* app)
{
    if (!app) return false;
    return app->applicationDidFinishLaunching();
}

void Harness::enterBackground()
{
    CCApplication::dispatchLifeCycle(CCApplication::kEnterBackground);
}

void Harness::enterForeground()
{
    CCApplication::dispatchLifeCycle(CCApplication::kEnterForeground);
}

void Harness::step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code run by the frame already reads the new time.
        CCTime::advanceVirtualClock(kFrame);
        // A frame may have ended the director. Stopping here keeps sharedDirector from creating a
        // new one.
        if (!CCDirector::hasSharedDirector()) return;
        CCDirector::sharedDirector()->mainLoop();
    }
}

// 0.5 s gives 30 frames; 0.01 s is 0.6 of a frame and rounds up to 1, while 0.008 s is 0.48 and
// runs none.
void Harness::advance(double seconds) { step((int)llround(seconds * 60.0)); }

bool Harness::stepUntil(const std::function<bool()>& done, const std::function<void()>& beforeFrame, double seconds)
{
    // The limit uses the steady clock because the virtual one moves with the frames and says
    // nothing about real waiting time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done()) return true;
        // done() is asked once more at the deadline, so a condition that came true since the check
        // above still counts.
        if (std::chrono::steady_clock::now() >= deadline) return done();
        if (beforeFrame) beforeFrame();
        step(1);
    }
}

void Harness::setClock(int64_t seconds) { CCTime::setVirtualClock(seconds, 0); }

double Harness::now() const { return CCTime::now(); }

bool Harness::logContains(const std::string& text) const
{
    for (const std::string& line : CCConsoleCapture::logLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

void Harness::touches(TouchPhase phase, const std::vector<TouchPoint>& points)
{
    if (points.empty()) return;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    float winHeight = CCDirector::sharedDirector()->getWinSize().height;
    std::vector<int> ids;
    std::vector<float> xs;
    std::vector<float> ys;
    for (const TouchPoint& p : points) {
        // GL points (y up) to view points (y down) to frame pixels, the inverse of the view's mapping.
        ids.push_back(p.id);
        // With a window height of 320, scales of 2 and a viewport origin of (88, 0), the point
        // (100, 300) becomes x = 100 * 2 + 88 = 288 and y = (320 - 300) * 2 + 0 = 40.
        xs.push_back(p.x * view->getScaleX() + view->getViewPortRect().origin.x);
        ys.push_back((winHeight - p.y) * view->getScaleY() + view->getViewPortRect().origin.y);
    }
    int n = (int)points.size();
    switch (phase) {
    case kTouchBegan:
        view->handleTouchesBegin(n, ids.data(), xs.data(), ys.data());
        break;
    case kTouchMoved:
        view->handleTouchesMove(n, ids.data(), xs.data(), ys.data());
        break;
    case kTouchEnded:
        view->handleTouchesEnd(n, ids.data(), xs.data(), ys.data());
        break;
    case kTouchCancelled:
        view->handleTouchesCancel(n, ids.data(), xs.data(), ys.data());
        break;
    }
}

void Harness::captureAsserts(bool capture) { CCConsoleCapture::setAssertHandler(capture ? recordAssert : NULL); }

namespace {
bool keyboardOpen() { return CCEGLView::sharedOpenGLView()->isIMEKeyboardOpen(); }
}  // namespace

bool Harness::typeText(const char* utf8)
{
    if (!keyboardOpen() || !utf8) return false;
    // The length is in bytes, not characters.
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(utf8, (int)strlen(utf8));
    return true;
}

bool Harness::backspace()
{
    if (!keyboardOpen()) return false;
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    return true;
}

bool Harness::returnKey()
{
    if (!keyboardOpen()) return false;
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
    return true;
}

bool Harness::readFrame(std::vector<unsigned char>& rgba, int& width, int& height)
{
    CCSDLRenderer* r = m_pixels ? CCSDLPlatform::shared()->renderer() : NULL;
    // On this early false the outputs keep their old values; if readPixels fails later, width and
    // height are already set.
    if (!r || r->frameWidth() <= 0) return false;
    width = r->frameWidth();
    height = r->frameHeight();
    CCPixelRect all = {0, 0, width, height};
    return r->readPixels(0, all, rgba);
}

bool Harness::screenshot(const char* path)
{
    return m_pixels && CCSDLPlatform::shared()->saveScreenshot(path);
}

}  // namespace testkit
}  // namespace cocos2d
