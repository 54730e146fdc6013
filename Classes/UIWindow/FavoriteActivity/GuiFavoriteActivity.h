#ifndef __GUI_FAVORITE_ACTIVITY_H__
#define __GUI_FAVORITE_ACTIVITY_H__

#include <map>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode;
class CUINode_SpriteButton;
}  // namespace KelvoUI
struct SC_GiftDefinition;
struct SC_GiftAwardDefinition;

// Window 108, the favourite activities: the limited gift events on the left, the picked one on
// the right with its description, its time span and one row per award step with the awards, the
// progress and a claim button for a finished step.
class CGuiFavoriteActivity : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_FavoriteActivity; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    int getSelectedActivity() const { return m_nSelected; }
    // The event the right side shows; -1 before the first build.
    int getShownActivity() const { return m_nShown; }

private:
    // The events listed: limited gifts (LimitationType 1) with both times set, in id order.
    static std::vector<const SC_GiftDefinition*> events();
    static bool isShowRedNode(const SC_GiftDefinition& event);

    void show_Left_List();
    void showRightList(int nGiftDefinitionID);
    void showRightItemUI(const SC_GiftDefinition& event);
    void show_Right_FirstItem(const SC_GiftDefinition& event);
    void show_Right_SecondItem(const SC_GiftDefinition& event);
    void mergerData_Show_Item(int nGiftType, int nGiftDefinitionID, int nRows);
    void add_Right_Item(const std::vector<const SC_GiftAwardDefinition*>& step, int nGiftType, int nIndex);

    void onClickButton_Close();
    void onClick_LeftListItem(int nGiftDefinitionID);
    // The claim button carries an index into the claimable records of the right side.
    void onClick_GetReward(int nClaim);
    void handleGetRewardResponseData(void* pData);
    void _Show_ItemDes(int nGiftAwardDefinitionID);
    void _Hide_ItemDes(int nGiftAwardDefinitionID);

    // Widgets owned by the list rows; each map is emptied with its list.
    std::map<int, KelvoUI::CUINode_SpriteButton*> m_mapLeftButtons;
    std::map<int, KelvoUI::CUINode*> m_mapLeftShow;
    std::map<int, KelvoUI::CUINode_SpriteButton*> m_mapCardButtons;
    std::vector<std::string> m_vecClaims;
    bool m_bFirstBuild = false;
    int m_nSelected = -1;
    int m_nShown = -1;
};

#endif
