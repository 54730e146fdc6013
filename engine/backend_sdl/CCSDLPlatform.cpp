/*
 * Brings up SDL video with a software renderer on a window or a bare surface, and turns SDL events
 * into touches, text, keys and life-cycle calls. init clears earlier state, tries the requested
 * mode, falls back where it fails, and then installs the renderer, keyboard hook and event pump on
 * the shared view. The pump is a static function that finds the one platform object and drains
 * SDL's queue. Finished frames are copied to the screen only in window mode. The PNG helpers at
 * the end need no platform object.
 */
#include "backend_sdl/CCSDLPlatform.h"
#include "platform/CCApplication.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backend_sdl/CCSDLRenderer.h"
#include "base/CCConsole.h"
#include "platform/CCChildProcesses.h"
#include "platform/CCEGLView.h"
#include "render/CCRenderBackend.h"
#include "text_input/CCIMEDispatcher.h"

NS_CC_BEGIN

static CCSDLPlatform* s_platform = NULL;

bool CCSDLPlatform::showStartFailure(const char* title, const char* text)
{
    // Held until the function returns, so it spans the whole time the modal box is open.
    CCChildrenDieWithUs boxChild;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, NULL) == 0) return true;
    CCLog("CCSDLPlatform::showStartFailure: no message box: %s", SDL_GetError());
    return false;
}

namespace {

void presentToWindow(SDL_Renderer* renderer, SDL_Texture* frame, void*)
{
    // The frame texture is normally the render target at this point. The target goes back to the
    // window first, since a texture cannot be copied while it is being drawn into.
    SDL_SetRenderTarget(renderer, NULL);
    SDL_RenderSetClipRect(renderer, NULL);
    // Without blending the frame replaces what the window held, whatever its alpha. Blending is
    // restored only after the present, because SDL may read a texture's blend mode when the queued
    // copy runs.
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, frame, NULL, NULL);
    SDL_RenderPresent(renderer);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
}

void showMessageBox(const char* msg, const char* title)
{
    CCChildrenDieWithUs boxChild;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, msg, NULL);
}

// SDL delivers typed text only while its text input runs, that is while a field is attached.
void setTextInput(bool open)
{
    if (open)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void typedText(const char* utf8)
{
    // Text typed with no field attached is dropped. The length counts UTF-8 bytes, not characters:
    // a single "é" is passed with length 2.
    if (utf8 && CCEGLView::sharedOpenGLView()->isIMEKeyboardOpen())
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(utf8, (int)strlen(utf8));
}

void editingKey(int key)
{
    if (!CCEGLView::sharedOpenGLView()->isIMEKeyboardOpen()) return;
    // SDL reports these as key presses, not as typed text, so they are translated here. The
    // keypad's Enter inserts the same newline as Return.
    if (key == SDLK_BACKSPACE)
        CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
}

}  // namespace

CCSDLPlatform* CCSDLPlatform::shared()
{
    if (!s_platform) s_platform = new CCSDLPlatform();
    return s_platform;
}

void CCSDLPlatform::purgeShared()
{
    // The destructor runs shutdown(). Afterwards pumpEvents() reports true without creating a
    // platform, while shared() makes a new one.
    delete s_platform;
    s_platform = NULL;
}

// Starts nothing in SDL. The null pointers and false flags let shutdown() run before the first
// init. Text and keys go to the input dispatcher by default, and a null touch sink means the view
// gets the touches.
CCSDLPlatform::CCSDLPlatform()
    : m_mode(kSurface),
      m_videoInitialised(false),
      m_window(NULL),
      m_surface(NULL),
      m_sdlRenderer(NULL),
      m_backend(NULL),
      m_touchSink(NULL),
      m_textSink(typedText),
      m_keySink(editingKey),
      m_mouseDown(false)
{
}

CCSDLPlatform::~CCSDLPlatform() { shutdown(); }

bool CCSDLPlatform::createWindowRenderer(Mode mode, int w, int h, const char* title)
{
    if (mode == kHeadlessWindow && !getenv("SDL_VIDEODRIVER")) {
        // The dummy driver loads no GL libraries; the offscreen driver is the next choice.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (rc != 0 && mode == kHeadlessWindow) {
        // The final 1 overwrites the driver name used by the first attempt; SDL reads the variable
        // again on the next video start.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (rc != 0) {
        CCLog("CCSDLPlatform::init: no video driver: %s", SDL_GetError());
        return false;
    }
    // Set before the later checks, because a failure below leaves the cleanup to shutdown(), which
    // quits video only when this flag is set.
    m_videoInitialised = true;
    // With no reachable display SDL settles on a driver that shows nothing; a window asked for
    // there would be a run nobody sees.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (mode == kWindow && driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)) {
        CCLog("CCSDLPlatform::init: no display to open a window on (SDL's %s driver)", driver);
        return false;
    }
    Uint32 flags = mode == kWindow ? SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
    m_window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m_window) {
        CCLog("CCSDLPlatform::init: no window: %s", SDL_GetError());
        return false;
    }
    // Target textures are required: the renderer draws each frame into a texture, which is then
    // copied to the window.
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!m_sdlRenderer) {
        CCLog("CCSDLPlatform::init: no renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RenderSetLogicalSize(m_sdlRenderer, w, h);
    return true;
}

bool CCSDLPlatform::createSurfaceRenderer(int w, int h)
{
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!m_surface) {
        CCLog("CCSDLPlatform::init: no surface: %s", SDL_GetError());
        return false;
    }
    // This renderer draws straight into m_surface and does not own it, so the surface has to
    // outlive it. SDL video is not started on this path.
    m_sdlRenderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_sdlRenderer) {
        CCLog("CCSDLPlatform::init: no software renderer: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool CCSDLPlatform::init(Mode mode, int frameWidth, int frameHeight, const char* title)
{
    // Makes init repeatable. The previous window and renderer are gone even when the new size is
    // then refused.
    shutdown();
    if (frameWidth <= 0 || frameHeight <= 0) {
        CCLog("CCSDLPlatform::init: invalid frame size %dx%d", frameWidth, frameHeight);
        return false;
    }
    // Software rendering everywhere, with nearest sampling, so every mode gives the same pixels.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");

    bool ok = false;
    Mode tried = mode;
    // Each failure moves one step down, from window to headless window to surface. The surface
    // attempt either succeeds or returns false, so the loop ends after three attempts at most.
    while (!ok) {
        if (tried == kSurface) {
            ok = createSurfaceRenderer(frameWidth, frameHeight);
            if (!ok) return false;
            break;
        }
        ok = createWindowRenderer(tried, frameWidth, frameHeight, title);
        if (!ok) {
            // Releases whatever the failed attempt had built. Video is quit as well, since SDL
            // chooses its driver when video starts and the next attempt may need another one.
            shutdown();
            tried = tried == kWindow ? kHeadlessWindow : kSurface;
            CCLog("CCSDLPlatform::init: falling back to %s", tried == kHeadlessWindow ? "a headless window" : "a bare surface");
        }
    }
    // Records the mode that was reached, which may be lower than the one requested.
    m_mode = tried;
    m_backend = new CCSDLRenderer(m_sdlRenderer);
    // In the other modes nothing is presented; the frame stays in the renderer's texture, where
    // saveScreenshot can read it.
    if (m_mode == kWindow) {
        m_backend->setPresenter(presentToWindow, NULL);
        CCConsoleCapture::setMessageBoxPresenter(showMessageBox);
    }
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    // SDL starts text input with its video; it runs only while the keyboard is open.
    view->setIMEKeyboardHook(setTextInput);
    setTextInput(view->isIMEKeyboardOpen());
    view->setFrameSize((float)frameWidth, (float)frameHeight);
    view->setRenderBackend(m_backend);
    view->setEventPump(&CCSDLPlatform::pumpEvents);
    return true;
}

void CCSDLPlatform::shutdown()
{
    // Set only once init has got through, so failed attempts skip this block. The engine's current
    // renderer is cleared before the delete, or it would point at freed memory; a different
    // current renderer is left alone.
    if (m_backend) {
        if (CCRenderBackend::current() == m_backend) CCRenderBackend::setCurrent(NULL);
        delete m_backend;
        m_backend = NULL;
        CCConsoleCapture::setMessageBoxPresenter(NULL);
    }
    // The order matters: m_backend's textures went first, then the renderer, then the window or
    // surface it draws on, and video last. Each pointer is nulled, so a second call does nothing.
    if (m_sdlRenderer) SDL_DestroyRenderer(m_sdlRenderer);
    m_sdlRenderer = NULL;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = NULL;
    if (m_surface) SDL_FreeSurface(m_surface);
    m_surface = NULL;
    if (m_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoInitialised = false;
}

// Reads the pointer directly, so pumping never creates a platform. With none there, the answer is
// to keep running.
bool CCSDLPlatform::pumpEvents() { return s_platform ? s_platform->handleEvents() : true; }

void CCSDLPlatform::deliverTouch(TouchPhase phase, int id, float x, float y)
{
    // A sink replaces the view entirely: the touch is not delivered twice.
    if (m_touchSink) {
        m_touchSink(phase, id, x, y);
        return;
    }
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    switch (phase) {
        case kTouchBegan: view->handleTouchesBegin(1, &id, &x, &y); break;
        case kTouchMoved: view->handleTouchesMove(1, &id, &x, &y); break;
        case kTouchEnded: view->handleTouchesEnd(1, &id, &x, &y); break;
        case kTouchCancelled: view->handleTouchesCancel(1, &id, &x, &y); break;
    }
}

void CCSDLPlatform::disableScreenSaver()
{
    SDL_DisableScreenSaver();
}

bool CCSDLPlatform::handleEvents()
{
    // Surface mode starts no video, so there is no queue to read and the run is never ended from
    // here.
    if (!m_videoInitialised) return true;
    bool keepRunning = true;
    int ww = 0, wh = 0;
    if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
    int fw = m_backend ? m_backend->frameWidth() : ww;
    int fh = m_backend ? m_backend->frameHeight() : wh;
    // Window pixels to frame pixels: the window may have been resized.
    auto toFrame = [&](int x, int y, float& fx, float& fy) {
        // A size of zero, as when there is no window, passes the coordinate through unscaled and
        // avoids a division by zero.
        fx = ww > 0 && fw > 0 ? x * (float)fw / ww : (float)x;
        fy = wh > 0 && fh > 0 ? y * (float)fh / wh : (float)y;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        float fx = 0, fy = 0;
        switch (e.type) {
            // The loop goes on, so events queued behind the quit are still delivered before false
            // is returned.
            case SDL_QUIT: keepRunning = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    m_mouseDown = true;
                    toFrame(e.button.x, e.button.y, fx, fy);
                    deliverTouch(kTouchBegan, 0, fx, fy);
                }
                break;
            case SDL_MOUSEMOTION:
                if (m_mouseDown) {
                    toFrame(e.motion.x, e.motion.y, fx, fy);
                    deliverTouch(kTouchMoved, 0, fx, fy);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only after a press seen here. One that arrives after a focus
                // loss has cancelled the touch is ignored.
                if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                    m_mouseDown = false;
                    toFrame(e.button.x, e.button.y, fx, fy);
                    deliverTouch(kTouchEnded, 0, fx, fy);
                }
                break;
            case SDL_WINDOWEVENT:
                // The release may go to another window, so the touch is cancelled now instead of
                // staying open. This happens before the application is told it is no longer
                // active.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_mouseDown) {
                    m_mouseDown = false;
                    deliverTouch(kTouchCancelled, 0, 0, 0);
                }
                // A desktop window's focus and minimising stand for the phone's active and
                // background states.
                switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: CCApplication::dispatchLifeCycle(CCApplication::kResignActive); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: CCApplication::dispatchLifeCycle(CCApplication::kBecomeActive); break;
                case SDL_WINDOWEVENT_MINIMIZED: CCApplication::dispatchLifeCycle(CCApplication::kEnterBackground); break;
                case SDL_WINDOWEVENT_RESTORED: CCApplication::dispatchLifeCycle(CCApplication::kEnterForeground); break;
                default: break;
                }
                break;
            case SDL_TEXTINPUT:
                if (m_textSink) m_textSink(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Every key press arrives here, repeats of a held key included, so holding
                // backspace keeps deleting. The default sink picks out the keys it wants.
                if (m_keySink) m_keySink(e.key.keysym.sym);
                break;
            default: break;
        }
    }
    return keepRunning;
}

bool CCSDLPlatform::saveScreenshot(const char* path)
{
    if (!m_backend || m_backend->frameWidth() <= 0) {
        CCLog("CCSDLPlatform::saveScreenshot: no frame has been drawn");
        return false;
    }
    int w = m_backend->frameWidth(), h = m_backend->frameHeight();
    std::vector<unsigned char> rgba;
    // Handle 0 is the frame itself. The rows come back top first, as ccSavePNG expects.
    CCPixelRect all = {0, 0, w, h};
    if (!m_backend->readPixels(0, all, rgba)) return false;
    return ccSavePNG(path, rgba, w, h);
}

bool ccSavePNG(const char* path, const std::vector<unsigned char>& rgba, int width, int height)
{
    // The size is computed as size_t, so a large image does not overflow an int. A 2x2 image needs
    // 16 bytes; extra bytes are allowed and ignored.
    if (!path || width <= 0 || height <= 0 || rgba.size() < (size_t)width * height * 4) {
        CCLog("ccSavePNG: invalid image");
        return false;
    }
    // The surface borrows the caller's bytes without copying them, and SDL_FreeSurface leaves them
    // alone. The cast only satisfies SDL's signature, as the pixels are just read.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom((void*)rgba.data(), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        CCLog("ccSavePNG: %s", SDL_GetError());
        return false;
    }
    // Encoded in memory and written with every step checked: the image library's own file
    // writer does not see a short write or a full disk, and would report success.
    std::vector<unsigned char> png;
    SDL_RWops* rw = SDL_AllocRW();
    bool ok = rw != NULL;
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        // The stream's only state is this pointer to the output vector, which the callbacks below
        // cast back.
        rw->hidden.unknown.data1 = &png;
        rw->size = [](SDL_RWops* ctx) -> Sint64 {
            return (Sint64) static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1)->size();
        };
        // The stream only appends, so seeking and reading are refused.
        rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
            auto* out = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
            const unsigned char* bytes = static_cast<const unsigned char*>(data);
            // SDL passes an item size and a count: size 1 and count 8 append 8 bytes. The return
            // value is the number of items, not bytes.
            out->insert(out->end(), bytes, bytes + size * count);
            return count;
        };
        // Called through the save below, whose last argument asks SDL_image to close the stream.
        // It frees rw, so rw must not be used after that call.
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        ok = IMG_SavePNG_RW(s, rw, 1) == 0 && !png.empty();
        if (!ok) CCLog("ccSavePNG: cannot encode %s: %s", path, IMG_GetError());
    }
    SDL_FreeSurface(s);
    if (!ok) return false;
    // Opened only after encoding has succeeded, so a failed encode leaves an existing file
    // untouched.
    FILE* file = fopen(path, "wb");
    if (!file) {
        CCLog("ccSavePNG: cannot write %s: %s", path, strerror(errno));
        return false;
    }
    // The first failure is the one reported. Buffered bytes may fail only at the flush or the
    // close, so each is checked, and the file is closed in every case. EIO stands for a failure
    // that left errno at zero.
    int error = 0;
    errno = 0;
    if (fwrite(png.data(), 1, png.size(), file) != png.size()) error = errno ? errno : EIO;
    if (fflush(file) != 0 && !error) error = errno ? errno : EIO;
    if (fclose(file) != 0 && !error) error = errno ? errno : EIO;
    if (error) {
        CCLog("ccSavePNG: cannot write %s: %s", path, strerror(error));
        return false;
    }
    return true;
}

bool ccLoadPNG(const char* path, std::vector<unsigned char>& rgba, int& width, int& height)
{
    // A null path is treated as a failed load. On failure the output arguments keep their old
    // values.
    SDL_Surface* loaded = path ? IMG_Load(path) : NULL;
    if (!loaded) {
        CCLog("ccLoadPNG: cannot read %s", path ? path : "(null)");
        return false;
    }
    // Whatever format the file had, palette or no alpha included, the copy below can then count on
    // four bytes per pixel in RGBA order.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    width = s->w;
    height = s->h;
    rgba.resize((size_t)width * height * 4);
    // Copied row by row because a surface's pitch may be larger than its pixels need. At width 3,
    // 12 bytes are taken from each row and any padding is left behind.
    for (int y = 0; y < height; ++y)
        memcpy(&rgba[(size_t)y * width * 4], (unsigned char*)s->pixels + (size_t)y * s->pitch, (size_t)width * 4);
    SDL_FreeSurface(s);
    return true;
}

NS_CC_END
