#ifndef __GUI_FRIEND_REQUEST_H__
#define __GUI_FRIEND_REQUEST_H__

#include <string>

#include "UIWindow/UIWindow.h"

// Window 67: the player the last search found, with a button that sends a friend request.
// Every way out posts event 2 to window 64.
class CGuiFriendRequest : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_FriendRequest; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

private:
    void onInitUI();
    void onClick_Button_Confirm();
    void onClick_Button_Cancel();
    void RequestAddFriendSuc(void* pData);

    std::string m_strTargetID;
    bool m_bClosing = false;
};

#endif
