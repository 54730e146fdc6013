#ifndef __CC_EGLVIEW_H__
#define __CC_EGLVIEW_H__

#include "base/CCObject.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

class CCRenderBackend;
class CCTouch;
class EGLTouchDelegate;

enum ResolutionPolicy
{
    kResolutionExactFit,
    kResolutionNoBorder,
    kResolutionShowAll,
    kResolutionFixedHeight,
    kResolutionFixedWidth,
    kResolutionUnKnown,
};

// The view the director draws into: a frame of pixels, a design resolution in points mapped
// onto it, and the scissor box. The platform backend feeds it events and presents its frames.
class CCEGLView
{
public:
    CCEGLView();
    virtual ~CCEGLView();

    static CCEGLView* sharedOpenGLView();
    // Drops the shared view (the next call makes a fresh one).
    static void purgeSharedOpenGLView();

    virtual void end();
    virtual bool isOpenGLReady() { return true; }
    virtual void swapBuffers();
    // Opens or closes the keyboard: the platform starts or stops its text input.
    virtual void setIMEKeyboardState(bool bOpen);
    bool isIMEKeyboardOpen() const { return m_bIMEKeyboardOpen; }
    // The keyboard the platform shows next: the toolkit's type 0 default, 1 ASCII-capable,
    // 2 number pad, mapped to the platform's numbering (0, 1, 4; anything else 0). SDL's
    // text input has one keyboard, so here the type is only recorded.
    virtual void setIMEKeyboardType(int type);
    int getIMEKeyboardType() const { return m_nIMEKeyboardType; }

    const CCSize& getFrameSize() const { return m_obScreenSize; }
    virtual void setFrameSize(float width, float height);
    CCSize getVisibleSize() const;
    CCPoint getVisibleOrigin() const;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    const CCSize& getDesignResolutionSize() const { return m_obDesignResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }

    virtual void setViewPortInPoints(float x, float y, float w, float h);
    // Scissor box in points; stored in pixels, truncated. A new box replaces the old one.
    virtual void setScissorInPoints(float x, float y, float w, float h);
    // The same box given in frame pixels, as glScissor gives it.
    virtual void setScissorInPixels(int x, int y, int w, int h);
    const CCRect& getScissorInPixels() const { return m_obScissorPixels; }
    virtual bool isScissorEnabled();
    virtual CCRect getScissorRect();
    // Turns the scissor test on or off (the GL enable/disable of the scissor test).
    virtual void enableScissor(bool enabled);

    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }

    void setViewName(const char* pszViewName);
    const char* getViewName() { return m_szViewName; }

    // Pumps platform events once per frame; answers false when the platform asks to quit.
    typedef bool (*EventPump)();
    void setEventPump(EventPump pump) { m_pEventPump = pump; }
    bool pollEvents();
    bool isEnded() const { return m_bEnded; }
    // Called by setIMEKeyboardState, so the platform can start and stop its text input.
    typedef void (*IMEKeyboardHook)(bool open);
    void setIMEKeyboardHook(IMEKeyboardHook hook) { m_pIMEKeyboardHook = hook; }

    // The renderer behind this view (not owned); null restores the null renderer.
    void setRenderBackend(CCRenderBackend* backend);
    CCRenderBackend* getRenderBackend();

    // Where touches go (the director's touch dispatcher; not owned).
    virtual void setTouchDelegate(EGLTouchDelegate* pDelegate) { m_pDelegate = pDelegate; }
    EGLTouchDelegate* getTouchDelegate() { return m_pDelegate; }
    // Touch input in frame pixels (y down), num touches in the order the platform lists them.
    // Up to kMaxTouches fingers are tracked; a touch beyond them, or an id that is not down,
    // is ignored. Each call dispatches at once, between frames.
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);

    static const int kMaxTouches = 5;

protected:
    void updateDesignResolutionSize();
    void endOrCancelTouches(int num, int ids[], float xs[], float ys[], bool bCancel);
    int touchSlot(int id) const;

    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    CCRect m_obViewPortRect;
    char m_szViewName[50];
    float m_fScaleX;
    float m_fScaleY;
    ResolutionPolicy m_eResolutionPolicy;
    bool m_bScissorEnabled;
    CCRect m_obScissorPixels;
    EventPump m_pEventPump;
    bool m_bEnded;
    EGLTouchDelegate* m_pDelegate;
    CCTouch* m_pTouches[kMaxTouches];  // the fingers down, by slot; the slot is the touch's id
    int m_touchIds[kMaxTouches];       // the platform's id of each slot
    IMEKeyboardHook m_pIMEKeyboardHook;
    bool m_bIMEKeyboardOpen;
    int m_nIMEKeyboardType;  // in the platform's numbering
};

// The view's scissor box set aside while a drawing goes into a texture of its own (the box is in
// screen pixels and would cut it), and put back after.
class CCScissorPause
{
public:
    // Turns the view's box off, remembering it; nothing when no box is on.
    void pause(CCEGLView* pView);
    // Turns the remembered box back on; nothing when none was paused.
    void resume(CCEGLView* pView);

private:
    bool m_bWasOn = false;
    CCRect m_box;
};

NS_CC_END

#endif
