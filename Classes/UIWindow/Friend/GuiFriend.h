#ifndef __GUI_FRIEND_H__
#define __GUI_FRIEND_H__

#include <map>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode_SpriteButton;
}

// Window 64, the friend screen: friends by level with worship buttons, the search by game id,
// the pending requests with their badge, the worship reward and the recommended players.
// Events from its popups: 1 refresh all, 2 reset the search field, 3 fetch the requests again.
class CGuiFriend : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_Friends; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;

    bool isRewardAvailable() const { return m_bRewardAvailable; }
    bool isRequestsPending() const { return m_bRequestsPending; }

private:
    void refreshAll();
    void show_Text_PlaceHolder();
    void showFriendList();
    void showRewardPrompt();
    void showRecommendFriend();
    void updateFriendList();
    void prompt(const std::string& strText);

    void onClickBtn_Close();
    void onClickButton_FindFriend();
    void onClickButton_FriendRequest();
    void onClickBtn_Reward();
    void onClick_Btn_Replace();
    void onClick_Button_Friend(int nIndex);
    void onClickButton_Worship(int nIndex);
    void onClickBtn_addRecommendFriend(int nIndex);

    void handleFindFriend(void* pData);
    void handleWorshipFriendData(void* pData);
    void handle_ReplaceRecpmmendFriend(void* pData);
    void RequestAddFriendSuc(void* pData);
    void handleFriendListResponseData(void* pData);

    bool m_bRewardAvailable = false;
    bool m_bRequestsPending = false;
    // Item buttons carry an index into these lists, rebuilt with their lists.
    std::vector<std::string> m_vecFriendIds;
    std::vector<std::string> m_vecRecommendIds;
    std::map<std::string, KelvoUI::CUINode_SpriteButton*> m_mapAddButtons;  // owned by the list items
    std::string m_strAddTarget;
};

#endif
