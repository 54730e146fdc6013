/*
 * Declares a dialog that turns one confirming click into a delete request and lets the reply
 * callback close it together with the window beneath.
 */
#ifndef __GUI_RELIEF_TROOPS_HERO_DELETE_SURE_H__
#define __GUI_RELIEF_TROOPS_HERO_DELETE_SURE_H__

#include "UIWindow/UIWindow.h"

// Window 57: confirms returning the selected relief heroes to their friends.
class CGuiReliefTroopsHeroDeleteSure : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_ReliefTroopsHeroDeleteSure; }
    int onRegister() override;
    // Takes no input: the cards come from the shared selection flags.
    void onInit(cc_params* pParams) override { CC_UNUSED_PARAM(pParams); }

    void onBtnClick_Button_Delete_Hero_Sure();

private:
    void onBtnClick_Button_Cancel();
    void callback_ReliefTroopsDeleteFriendHero(void* pData);
};

#endif
