#ifndef __UI_WINDOW_H__
#define __UI_WINDOW_H__

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Audio/AudioDefine.h"
#include "Liveness/Liveness.h"
#include "UIWindow/UIRequest.h"
#include "UIWindow/UIWindowDefine.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace cocos2d {
class CCEvent;
class CCTouch;
}  // namespace cocos2d

namespace KelvoUI {
class CUIInterface;
class CUINode;
class CUINode_SpriteButton;
enum E_SpriteButtonEvent : int;
}  // namespace KelvoUI

class cc_params;

// A reply handler of the game server, as the HTTP engine calls it (Network/HttpEngine.h).
typedef void (cocos2d::CCObject::*SEL_HttpEngineCallback)(void*);

// The base of every window: one layout page, bound by base_init from the window's "ui" row.
// The window manager makes windows through the factory, opens them (onRegister, then onInit),
// may unload them under a covering window (onExit) and rebuild them (onRestore or onInit), and
// destroys them when they close. A window keeps no other state of the framework.
//
// To write a window: derive, answer getUIWndId, find and bind widgets in onRegister (return 1),
// fill them in onInit, and add its line to UIWindowList.def. The helpers below do the chores;
// a tap, a server reply and a touch keep the window alive until their handler returns, so a
// handler may close or clear its own window. The whole small window to copy is
// CGuiTeamInstanceReplaceEquipSure (TeamInstance/GuiTeamInstanceReplaceEquipSure.h): buttons
// bound, its argument checked, a request sent, a refusal shown, an event posted, itself closed.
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
    // The window's class name from the window list, for log lines.
    const char* getUIWndName();

    // ---- widgets
    // The widget as the class the caller expects; when it is missing or of another kind: null
    // and one line "<window>::findUINode: no widget <name> !!!" (or "... is of another kind").
    template <class T = KelvoUI::CUINode>
    T* findUINode(const char* szName)
    {
        KelvoUI::CUINode* pNode = getUINodeByName(szName);
        T* pTyped = dynamic_cast<T*>(pNode);
        if (!pTyped) logMissingUINode(szName, pNode != nullptr);
        return pTyped;
    }
    // Setters by name: a missing widget, or one that shows no text (no image), logs as findUINode
    // and changes nothing; false then.
    bool setUIText(const char* szName, const std::string& strText);
    bool setUIText(const char* szName, int nValue);
    bool setUITexture(const char* szName, const std::string& strFile);
    bool setUIVisible(const char* szName, bool bVisible);
    // The same on a widget already looked up: null or another kind changes nothing, silently.
    static void setUIText(KelvoUI::CUINode* pNode, const std::string& strText);
    static void setUIText(KelvoUI::CUINode* pNode, int nValue);
    static void setUITexture(KelvoUI::CUINode* pNode, const std::string& strFile);
    static void setUIVisible(KelvoUI::CUINode* pNode, bool bVisible);

    // ---- texts, message box, prompt
    // The "str" table's text of the keyword (empty for none).
    static std::string str(const char* szKeyword);
    // Opens the message box (window 12) of that kind with the keyword's "str" text.
    void showMessageBox(int nType, const char* szKeyword);
    // The floating prompt in the standard size and fade: at the centre of the screen, or at the
    // widget's centre (a null widget shows nothing).
    void showPrompt(const std::string& strText);
    void showPrompt(const std::string& strText, KelvoUI::CUINode* pAnchor);
    static const float kPromptFontSize;
    static const float kPromptFadeTime;

    // ---- opening arguments
    // True when the list fits the kinds, one letter a value: 'i' int, 'f' float, 's' text, 'b'
    // bool, '?' any; values after the first nRequired may be left out (nRequired < 0: all are
    // required), none may follow. Otherwise, a null list included, one line "<window>: arguments
    // refused (<n> given as "<given kinds>", expected "<kinds>"[ with at least <m>])" and false.
    bool checkParams(cc_params* pParams, const char* szKinds, int nRequired = -1);

    // ---- requests
    // Posts the body to the game server; the reply goes to the handler while the window exists
    // (one for a closed window is dropped), with the waiting window when asked. False when
    // nothing was sent (an empty body).
    bool sendRequest(const std::string& strBody, SEL_HttpEngineCallback pfnReply, bool bShowWaiting = true);
    // The same for the "doService" body of the server method with these parameters in order.
    bool sendRequest(const char* szMethod, std::initializer_list<SC_UIRequestParam> params,
                     SEL_HttpEngineCallback pfnReply, bool bShowWaiting = true);

    // ---- paid requests (the server takes currency or a draw for them)
    // Held while the device is behind the server: a reply of this run was lost or could not be
    // kept (Network/ReplyCatchUp.h), so the server may have charged for it already and the purse
    // shown is not the server's. Held until the session's catch-up (Login/SessionCatchUp.h), or
    // the next login, has read the server again.
    static bool arePaidRequestsHeld();
    // Why they are held, in the player's words: the result is being checked, the server cannot
    // be reached, or the device cannot save.
    static std::string paidHoldText();
    // sendRequest for a paid request; while held nothing is sent, the player reads why
    // (paidHoldText), and false comes back. A reply that leaves the outcome unknown (lost, not
    // readable, no status), or one of code 1 the device did not keep, is never shown as a
    // failure: the handler's failure text is the hold's reason, and once the catch-up has read
    // the server the player is told whether it went through (UIWindow/PaidOutcome.h).
    bool sendPaidRequest(const std::string& strBody, SEL_HttpEngineCallback pfnReply, bool bShowWaiting = true);
    bool sendPaidRequest(const char* szMethod, std::initializer_list<SC_UIRequestParam> params,
                         SEL_HttpEngineCallback pfnReply, bool bShowWaiting = true);
    // While paid requests are held the window's paid controls that were enabled are disabled.
    // Once the hold ends the window reads its figures again (onPaidHoldEnded) and each control
    // the hold disabled is set by the window's own rule (canUsePaidControl), so what the window
    // decided meanwhile stands. The manager calls it after a window opens and after each frame.
    void holdPaidControls();
    // While held: true after the player was told why (the prompt at the widget, following it
    // while its window moves, or at the centre).
    bool refusePaidWhileHeld(KelvoUI::CUINode* pAnchor = nullptr);
    // A tap (the touch's start and end) on a paid control the hold disabled and the window's rule
    // would offer: the player is told why, and true comes back. The manager asks it before a
    // window takes a touch's end. A press of any length counts: one that began on the control
    // (notePaidHoldPress) and ended within the box it had then, though the window moved under the
    // finger meanwhile.
    bool tellWhyPaidControlHeld(cocos2d::CCTouch* pTouch);
    // The held control a touch begins on, noted; the manager calls it as a window gets a touch's start.
    void notePaidHoldPress(cocos2d::CCTouch* pTouch);

protected:
    // bindButton for a button that leads to a paid request: disabled while those are held.
    bool bindPaidButton(const char* szName, cocos2d::SEL_CallFunc pfnSelector);
    bool bindPaidButton(const char* szName, cocos2d::SEL_CallFuncI pfnSelector, int nArg);
    // The controls that lead to paid requests now: the buttons bound with bindPaidButton; a
    // window whose paid controls are built otherwise (list rows) adds those too, having called
    // markPaidControls, and one whose control is free for now (a free draw) leaves it out.
    virtual void collectPaidControls(std::vector<KelvoUI::CUINode*>& controls);
    void markPaidControls() { m_bPaidControls = true; }
    // The window's one rule for a paid control: true when the player can act on it now, the hold
    // aside (true by default: a control the window never disables). The hold asks it when it
    // ends; a window whose paid controls follow its state or the purse answers it, and sets them
    // with applyPaidRule, never with setEnable of its own.
    virtual bool canUsePaidControl(KelvoUI::CUINode* pControl);
    // Each paid control enabled exactly when the rule says so; while held they stay disabled.
    void applyPaidRule();
    // The hold ended: the window reads again from the player's figures what it shows (prices,
    // counts, offers), so its next tap charges what it shows; its rule is asked after it. A
    // window does the same after a failed reply of its own.
    virtual void onPaidHoldEnded() {}
    // What this window's paid requests change on the server, read from the player's records
    // (the purse and the stacks of goods, symbols and cards by default); a reply that did not
    // say what the server did is judged by these before and after the catch-up. A window whose
    // paid request surely changes something else (the rename, its name) adds that.
    virtual std::function<std::string()> paidFigures();
    // While the window reads from the server what its next tap would charge (figures the
    // session's catch-up does not bring), its paid controls are held as by the session's hold,
    // with the same reason, and its paid requests are not sent; false once they are read.
    void holdPaidControlsWhileReading(bool bReading);

    // Hooks a member function of this window to an event of the named sprite button (its tap by
    // default), with an int argument in the second form; false, logged as findUINode, when the
    // page has no such button.
    bool bindButton(const char* szName, cocos2d::SEL_CallFunc pfnSelector);
    bool bindButton(const char* szName, cocos2d::SEL_CallFuncI pfnSelector, int nArg);
    bool bindButton(const char* szName, KelvoUI::E_SpriteButtonEvent eEvent, cocos2d::SEL_CallFunc pfnSelector);
    bool bindButton(const char* szName, KelvoUI::E_SpriteButtonEvent eEvent, cocos2d::SEL_CallFuncI pfnSelector,
                    int nArg);
    // The range form: each button the printf pattern names with nFirst to nLast gets the handler
    // with its number; the count of buttons bound.
    int bindButtons(const char* szPattern, int nFirst, int nLast, cocos2d::SEL_CallFuncI pfnSelector);
    int bindButtons(const char* szPattern, int nFirst, int nLast, KelvoUI::E_SpriteButtonEvent eEvent,
                    cocos2d::SEL_CallFuncI pfnSelector);

private:
    void logMissingUINode(const char* szName, bool bOtherKind);
    // The reply of a paid request, before its handler (the front of m_quePaidReplies).
    void onPaidReply(void* pData);
    void notePaidButton(const char* szName);

    KelvoUI::CUIInterface* m_pUIInterface;  // retained
    CLiveToken m_liveToken;
    // The buttons of bindPaidButton; whether the window leads to paid requests at all.
    std::vector<std::string> m_vecPaidButtons;
    bool m_bPaidControls = false;
    // The handlers of the paid requests on their way, in the order they were sent.
    std::deque<SEL_HttpEngineCallback> m_quePaidReplies;
    // The controls the hold disabled (retained), set by the rule again when it ends; whether the
    // window has seen the hold since it ended last.
    std::vector<KelvoUI::CUINode*> m_vecHeldControls;
    // The held control the last touch began on (one of those above), and its box on the screen then.
    KelvoUI::CUINode* m_pPressedHeld = nullptr;
    int m_nPressedTouch = -1;
    cocos2d::CCRect m_rectPressedHeld;
    bool m_bHoldSeen = false;
    bool m_bReadingFigures = false;
    // The session's hold, or the window's own while it reads its figures.
    bool isPaidHoldOn() const { return m_bReadingFigures || arePaidRequestsHeld(); }
    void releaseHeldControls();
};

// Keeps a window alive for the rest of a scope. Taps, replies and touches already do this; it is
// for other callers whose calls may close the window.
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
