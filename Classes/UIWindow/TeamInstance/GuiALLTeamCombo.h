/*
 * Declares a window that a button closes at once and an outside touch closes after a short delay.
 * Both ways share one flag for the pending close, and touches on the list arrive through a helper
 * delegate.
 */
#ifndef __GUI_ALL_TEAM_COMBO_H__
#define __GUI_ALL_TEAM_COMBO_H__

#include "UIWindow/UIWindow.h"

class CAllTeamComboListWatch;

// Window 60: the list of every team combination. A touch that ends outside the combination
// container closes it a moment later.
class CGuiALLTeamCombo : public CUIWindow
{
public:
    ~CGuiALLTeamCombo() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_AllTeamCombo; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void update(float dt) override;
    bool onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    void callFuncForClose();
    void handle_UISpriteButton_TeamComboForClose();
    void scheduleAllTeamCommboForClose(float dt);

private:
    void close();
    void watchListTouches();

    // The nodes are looked up in onRegister and belong to the layout.
    KelvoUI::CUINode* m_pList = nullptr;
    KelvoUI::CUINode* m_pContainer = nullptr;
    KelvoUI::CUINode* m_pSpriteClose = nullptr;
    KelvoUI::CUINode* m_pClose = nullptr;
    // True from the outside touch until the timer fires or close() cancels it; no second timer is
    // started meanwhile.
    bool m_bCloseScheduled = false;
    // Owned by the window: created once in watchListTouches and released in the destructor.
    CAllTeamComboListWatch* m_pListWatch = nullptr;
};

#endif
