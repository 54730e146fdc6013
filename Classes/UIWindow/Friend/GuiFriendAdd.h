#ifndef __GUI_FRIEND_ADD_H__
#define __GUI_FRIEND_ADD_H__

#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

// Window 66: the pending friend requests, each with agree and refuse. Closing tells window 64
// (event 3) to fetch the requests again.
class CGuiFriendAdd : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_FriendsAdd; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

private:
    void onInitUI();
    void UIClose();
    void onClickButton_Agree(int nIndex);
    void onClickButton_Refuse(int nIndex);
    void handle(int nIndex, int nFlag);
    void handleFriendRequestAgree(void* pData);
    void handleFriendRequestRefuse(void* pData);
    void handleReply(void* pData, const char* szFailure);

    std::vector<std::string> m_vecRequestIds;  // item buttons carry an index into it
    std::string m_strRequestID;
};

#endif
