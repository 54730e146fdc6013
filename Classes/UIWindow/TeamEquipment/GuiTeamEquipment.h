#ifndef __GUI_TEAM_EQUIPMENT_H__
#define __GUI_TEAM_EQUIPMENT_H__

#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

// Window 95: the player's team equipment items, or, while the player owns none, the magic
// pieces held towards the one equipment goods and their merge.
class CGuiTeamEquipment : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_TeamEquipment; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;

    // 1 enough pieces to merge, 2 not (or nothing to merge), 0 before the first build.
    int getMergeState() const { return m_nMergeState; }
    const std::string& getPieceStorageID() const { return m_strPieceStorageID; }

private:
    void initList();
    void fillRow(KelvoUI::CUIInterface* pRow, int nRow);
    void showPieces();
    // The GoodsID of the one equipment goods; 0 when there is none or more than one.
    static int onlyEquipmentGoodsID();

    void onBtnClick_Button_Close();
    void onBtnClick_Button_Source();
    void onBtnClick_Button_MagicPieceSource();
    void onBtnClick_Button_Select(int nRow);
    void handlePieceCompoundResponseData(void* pReply);

    int m_nMergeState = 0;
    std::string m_strPieceStorageID;
    // The equipment key of each row, by row index.
    std::vector<std::string> m_vecRowIDs;
};

#endif
