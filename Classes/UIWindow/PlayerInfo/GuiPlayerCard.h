#ifndef __GUI_PLAYER_CARD_H__
#define __GUI_PLAYER_CARD_H__

#include <string>
#include <vector>
#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode;
class CUINode_List;
}  // namespace KelvoUI

// The portrait chooser: the small pictures of the one-star heroes the lottery can give; a choice
// is sent to the server and, once accepted, shown in the player record, the player page and the
// hub.
class CGuiPlayerCard : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_SystemPlayerCard; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Close();
    void onBtnClick_Button_Card(const std::string& strPhoto);
    void handleUpdateUserPhotoRequest(void* pReply);

    // The portraits listed, in list order.
    const std::vector<std::string>& getPhotos() const { return m_vecPhotos; }

private:
    void onCardItem(int nIndex);

    KelvoUI::CUINode* m_pRoot = nullptr;        // "UICustom_Root"
    KelvoUI::CUINode_List* m_pList = nullptr;   // "UIList_list"
    KelvoUI::CUINode* m_pFrame = nullptr;       // "Custom_Frame", not used
    std::vector<std::string> m_vecPhotos;
};

#endif
