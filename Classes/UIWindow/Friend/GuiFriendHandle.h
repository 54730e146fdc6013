#ifndef __GUI_FRIEND_HANDLE_H__
#define __GUI_FRIEND_HANDLE_H__

#include <string>

#include "UIWindow/UIWindow.h"

// Window 65: a friend's profile, opened with the friend's player id, with a delete button.
// Closes after a deletion (event 1 to window 64) or on a touch outside its box (no event).
class CGuiFriendHandle : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_FriendHandle; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    void onClick_Button_DeleteConfirm();

private:
    void onInitUI(const std::string& strFriendID);
    void onClickBtn_Delete();
    void onClick_Button_Mail();
    void onClick_Button_Chat();
    void deleteFriendEnd(void* pData);
    void onClickUIButton_Close();

    std::string m_strFriendID;
    std::string m_strFriendName;
    bool m_bClosing = false;
};

#endif
