#ifndef __CC_TEST_HARNESS_H__
#define __CC_TEST_HARNESS_H__

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "base/CCConsole.h"
#include "render/CCRenderBackend.h"

namespace cocos2d {

class CCApplication;

namespace testkit {

// Runs the engine without a wall clock or pixels: a virtual clock, a recording renderer, fixed
// 1/60 s frames, and captured logs and message boxes. One harness at a time per process.
class Harness
{
public:
    static const int64_t kDefaultClock = 1767225600;  // 2026-01-01 00:00:00 UTC

    enum Drawing
    {
        kRecorded,  // the recording renderer: draw calls, no pixels
        kPixels,    // SDL's software renderer on a bare surface: real pixels, no window
    };

    explicit Harness(uint64_t seed = 1, float frameWidth = 1136, float frameHeight = 640,
                     Drawing drawing = kRecorded);
    ~Harness();

    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Calls the delegate's applicationDidFinishLaunching; no frame runs yet.
    bool launch(CCApplication* app);
    // The platform's background and foreground events, between frames, as the window's event
    // pump reports minimising and restoring.
    void enterBackground();
    void enterForeground();
    // Runs n frames of exactly 1/60 s; the virtual clock moves with them.
    void step(int frames = 1);
    // Runs as many whole frames as fit in the given time (rounded to the nearest frame).
    void advance(double seconds);
    // How long, in real seconds, a test waits for background work (an HTTP worker's reply, the
    // file writer's queue) to make its condition true: generous, so that a loaded machine never
    // fails a sound test, while a fault still ends the wait.
    static constexpr int kWaitSeconds = 30;
    // Runs frames until done() holds, calling beforeFrame() ahead of each (the caller's wait for
    // the background work it knows), for at most the given real time; false when the time passed
    // first. A wait for background work is bounded by time, never by a count of frames, which a
    // loaded machine or a slow build may need more of.
    bool stepUntil(const std::function<bool()>& done, const std::function<void()>& beforeFrame = nullptr,
                   double seconds = kWaitSeconds);
    // Sets the virtual clock (seconds since the epoch) without running frames.
    void setClock(int64_t seconds);
    double now() const;

    CCRecordingRenderer& renderer() { return *m_renderer; }
    const std::vector<CCDrawRecord>& drawList() const { return m_renderer->draws(); }
    const std::vector<std::string>& logLines() const { return CCConsoleCapture::logLines(); }
    const std::vector<CCMessageBoxRecord>& messageBoxes() const { return CCConsoleCapture::messageBoxes(); }
    const std::vector<std::string>& failedAsserts() const { return CCConsoleCapture::asserts(); }
    // True when some captured log line contains the text.
    bool logContains(const std::string& text) const;
    // Failed engine asserts are recorded instead of stopping the test.
    void captureAsserts(bool capture);

    // The keyboard, through the input-method dispatcher as the platform delivers it: only
    // while a text field has opened the keyboard. False when the keyboard is closed.
    bool typeText(const char* utf8);
    bool backspace();
    bool returnKey();

    // Pixel mode only: the last frame as RGBA rows (top first), or as a PNG file.
    bool readFrame(std::vector<unsigned char>& rgba, int& width, int& height);
    bool screenshot(const char* path);

    // Touches in GL points of the design resolution, fed to the view's touch entry points in
    // frame pixels exactly as real input is, and dispatched at once (between frames).
    enum TouchPhase
    {
        kTouchBegan,
        kTouchMoved,
        kTouchEnded,
        kTouchCancelled,
    };
    struct TouchPoint
    {
        int id;
        float x;
        float y;
    };
    // Several fingers in one event, in the listed order.
    void touches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void touchBegan(float x, float y, int id = 0) { touches(kTouchBegan, {{id, x, y}}); }
    void touchMoved(float x, float y, int id = 0) { touches(kTouchMoved, {{id, x, y}}); }
    void touchEnded(float x, float y, int id = 0) { touches(kTouchEnded, {{id, x, y}}); }
    void touchCancelled(float x, float y, int id = 0) { touches(kTouchCancelled, {{id, x, y}}); }
    // A press and release at one point.
    void tap(float x, float y, int id = 0)
    {
        touchBegan(x, y, id);
        touchEnded(x, y, id);
    }

    static const float kFrame;

private:
    std::unique_ptr<CCRecordingRenderer> m_renderer;
    bool m_pixels;
};

}  // namespace testkit
}  // namespace cocos2d

#endif
