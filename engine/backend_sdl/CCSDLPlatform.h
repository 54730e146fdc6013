#ifndef __CC_SDL_PLATFORM_H__
#define __CC_SDL_PLATFORM_H__

#include <string>
#include <vector>
#include "base/CCPlatformMacros.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

NS_CC_BEGIN

class CCSDLRenderer;

// The desktop platform under the view: a window (or none), SDL's software renderer, the event
// pump and screenshots. Three modes draw identical pixels:
//   kWindow          an interactive window;
//   kHeadlessWindow  a window on SDL's offscreen or dummy video driver;
//   kSurface         no video at all, a bare surface (pixel tests).
class CCSDLPlatform
{
public:
    enum Mode
    {
        kWindow,
        kHeadlessWindow,
        kSurface,
    };

    static CCSDLPlatform* shared();
    static void purgeShared();

    // Creates the window and renderer and installs them under the shared view and as the
    // engine's renderer. A failing window mode falls back to the next one, down to kSurface.
    bool init(Mode mode, int frameWidth, int frameHeight, const char* title);
    void shutdown();

    Mode mode() const { return m_mode; }
    CCSDLRenderer* renderer() { return m_backend; }

    // Keeps the screen awake while the program runs (SDL's screen saver switch).
    static void disableScreenSaver();
    // One modal error box of its own, for a start that fails before the window opens; false
    // (with SDL's reason in the log) where none can be shown.
    static bool showStartFailure(const char* title, const char* text);
    // Pumps SDL events into the view; false once the user closes the window.
    static bool pumpEvents();

    // Touch phases the pump reports: mouse down, motion with the button held, up.
    enum TouchPhase
    {
        kTouchBegan,
        kTouchMoved,
        kTouchEnded,
        kTouchCancelled,
    };
    // Frame-pixel coordinates, top-left origin (the view's own convention for raw touches).
    // Without a sink of its own the platform hands touches to the view's touch entry points.
    typedef void (*TouchSink)(TouchPhase phase, int id, float x, float y);
    void setTouchSink(TouchSink sink) { m_touchSink = sink; }
    // Text typed and keys that edit text (backspace, return), for the text-input dispatcher.
    typedef void (*TextSink)(const char* utf8);
    typedef void (*KeySink)(int key);
    void setTextSinks(TextSink text, KeySink key)
    {
        m_textSink = text;
        m_keySink = key;
    }

    // Writes the current frame as a PNG.
    bool saveScreenshot(const char* path);

private:
    CCSDLPlatform();
    ~CCSDLPlatform();
    bool createWindowRenderer(Mode mode, int w, int h, const char* title);
    bool createSurfaceRenderer(int w, int h);
    bool handleEvents();
    void deliverTouch(TouchPhase phase, int id, float x, float y);

    Mode m_mode;
    bool m_videoInitialised;
    SDL_Window* m_window;
    SDL_Surface* m_surface;
    SDL_Renderer* m_sdlRenderer;
    CCSDLRenderer* m_backend;
    TouchSink m_touchSink;
    TextSink m_textSink;
    KeySink m_keySink;
    bool m_mouseDown;
};

// Whole-image PNG helpers over SDL_image; RGBA rows, top row first.
bool ccSavePNG(const char* path, const std::vector<unsigned char>& rgba, int width, int height);
bool ccLoadPNG(const char* path, std::vector<unsigned char>& rgba, int& width, int& height);

NS_CC_END

#endif
