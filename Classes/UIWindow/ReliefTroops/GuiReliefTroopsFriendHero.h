#ifndef __GUI_RELIEF_TROOPS_FRIEND_HERO_H__
#define __GUI_RELIEF_TROOPS_FRIEND_HERO_H__

#include <string>
#include <vector>

#include "UIWindow/ReliefTroops/ReliefTroopData.h"
#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUIInterface;
class CUINode;
}  // namespace KelvoUI

// Window 54: the heroes a friend offers, opened with the offer reply; the player selects some
// within the relief capacity and borrows them at once.
class CGuiReliefTroopsFriendHero : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_ReliefTroopsFriendHero; }
    int onRegister() override;
    // (offer reply text)
    void onInit(cc_params* pParams) override;

    void setFriendID(const std::string& strFriendID) { m_strFriendID = strFriendID; }
    bool parseJsonData_FriendHero(const char* szReply);
    bool parseJsonData_AddFriendHero(const char* szReply);
    void updateHeroList();
    void updateListItemUI(int nIndex, KelvoUI::CUIInterface* pItem);
    void updateUI_CurCount();
    void onBtnClick_List_HeroSelect(int nIndex);
    void onBtnClick_OK();
    void onBtnClick_Trop();

private:
    void onBtnClick_Close();
    void callback_ReliefTroopsAddFriendHero(void* pData);
    void callback_onReceiveMessageReliefTroopsFriendTroops(void* pData);

    std::string m_strFriendID;
    std::string m_strMessage;
    std::vector<ReliefTroopHeroData> m_vecHeroes;
    std::vector<KelvoUI::CUINode*> m_vecMarks;
    int m_nSelected = 0;
    int m_nCapacity = 0;
    int m_nOwned = 0;
};

#endif
