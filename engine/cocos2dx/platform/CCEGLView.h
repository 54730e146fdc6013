#ifndef __CC_EGLVIEW_H__
#define __CC_EGLVIEW_H__

#include "base/CCObject.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

class CCRenderBackend;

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

protected:
    void updateDesignResolutionSize();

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
    IMEKeyboardHook m_pIMEKeyboardHook;
    bool m_bIMEKeyboardOpen;
};

NS_CC_END

#endif
