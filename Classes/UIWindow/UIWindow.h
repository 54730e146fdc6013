#ifndef __UI_WINDOW_H__
#define __UI_WINDOW_H__

#include "Audio/AudioDefine.h"
#include "Liveness/Liveness.h"
#include "UIWindow/UIWindowDefine.h"
#include "base/CCObject.h"

namespace cocos2d {
class CCEvent;
class CCTouch;
}  // namespace cocos2d

namespace KelvoUI {
class CUIInterface;
class CUINode;
}  // namespace KelvoUI

class cc_params;

// The base of every window: one layout page, bound by base_init from the window's "ui" row.
// The window manager makes windows through the factory, opens them (onRegister, then onInit),
// may unload them under a covering window (onExit) and rebuild them (onRestore or onInit), and
// destroys them when they close. A window keeps no other state of the framework.
//
// To write a window: derive, answer getUIWndId, find and bind widgets in onRegister (return 1),
// fill them in onInit, and add the class to the factory (see UIWindowFactory.cpp).
class CUIWindow : public cocos2d::CCObject
{
public:
    CUIWindow();
    virtual ~CUIWindow();

    // Called every frame while the window is loaded and on the stack.
    void update(float dt) override { CC_UNUSED_PARAM(dt); }
    virtual E_UIWindowId getUIWndId() = 0;
    // Finds and binds the page's widgets; 1 on success.
    virtual int onRegister() = 0;
    // Fills the window from its opening arguments (null when none were given).
    virtual void onInit(cc_params* pParams) = 0;
    // An event posted to the window (parameters null when none).
    virtual void onEvent(int nEvent, cc_params* pParams);
    // About to be unloaded under a covering window: append what a rebuild needs to the empty list.
    virtual void onExit(cc_params* pSaved);
    // Rebuilt after an unloading, with the list onExit filled.
    virtual void onRestore(cc_params* pSaved);
    // Touches routed by the root UI layer to the top window; results are ignored.
    virtual bool onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    virtual void onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    virtual void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    virtual void onTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);

    // Binds the page of the window's "ui" row for this screen; false without a row or a page.
    bool base_init();

    // Forward to the window manager and the audio manager.
    void pushUIWnd(E_UIWindowId eId, cc_params* pParams = nullptr);
    void popUIWnd(E_UIWindowId eId);
    void postEvent(E_UIWindowId eId, int nEvent, cc_params* pParams = nullptr);
    void playSoundEffect(E_SoundEffectId eId, bool bLoop = false);

    // The page's widget of that name; null for a null or empty name or without a page.
    KelvoUI::CUINode* getUINodeByName(const char* szName);
    // The same, as the widget class the caller expects (null when it is another kind).
    template <class T>
    T* getUINodeAs(const char* szName)
    {
        return dynamic_cast<T*>(getUINodeByName(szName));
    }
    KelvoUI::CUIInterface* getUIInterface() const { return m_pUIInterface; }
    const CLiveToken& getLiveToken() const { return m_liveToken; }

protected:
    // Hooks a member function of this window to the tap of the named sprite button; false when the
    // page has no such button.
    bool bindButton(const char* szName, cocos2d::SEL_CallFunc pfnSelector);

private:
    KelvoUI::CUIInterface* m_pUIInterface;  // retained
    CLiveToken m_liveToken;
};

// Keeps a window alive for the rest of a scope, for handlers whose actions may close it.
class CUIWindowHold
{
public:
    explicit CUIWindowHold(CUIWindow* pWindow) : m_pWindow(pWindow) { m_pWindow->retain(); }
    ~CUIWindowHold() { m_pWindow->release(); }
    CUIWindowHold(const CUIWindowHold&) = delete;
    CUIWindowHold& operator=(const CUIWindowHold&) = delete;

private:
    CUIWindow* m_pWindow;
};

#endif
