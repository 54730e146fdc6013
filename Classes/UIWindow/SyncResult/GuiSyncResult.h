#ifndef __GUI_SYNC_RESULT_H__
#define __GUI_SYNC_RESULT_H__

#include <memory>
#include <vector>

#include "DataPool/InstanceSyncData/InstanceSyncDataStructure.h"
#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUIInterface;
class CUINode_List;
}  // namespace KelvoUI

// Window 100: what an accepted batch of battle records brought. The battle-record pool pushes it
// with one int, the kind the batch was started with (1 and 2 instance records, 3 activity
// records); the window lists the pool's summary of that batch: the totals, then one row per
// record, a success row (stage, time, stamina, stars, experience, gold, up to ten award cards
// with tips) or a failure row (failed or invalid battle). Without exactly one parameter it shows
// its layout as it stands.
class CGuiSyncResult : public CUIWindow
{
public:
    // The award card a slot's press and release carry: row, slot (0 to 9), goods id and type.
    struct SC_AwardGoods_Info
    {
        int nRowIndex;
        int nSlotIndex;
        int nGoodsID;
        int nGoodsType;
    };

    ~CGuiSyncResult() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_SyncResult; }
    int onRegister() override;
    // (sync kind): rebuilds the list from the pool's summary of that kind.
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Close();
    // Append row nRow and fill it.
    void setSingleInfo_Instance(const SC_InstanceSync_SingleInfo& info, int nRow);
    void setSingleInfo_ActIns(const SC_ActInsSync_SingleInfo& info, int nRow);
    // "Text_Instance_Desc" of row nRow: "<Common|Elite>-<stage number> <name>" of the scene, or
    // "<title> <Difficulty><roman numeral>" of the activity difficulty.
    void setInstanceDesc(int nTNInstanceSceneID, int nRow);
    void setActInsDesc(int nActDiffDefinitionID, int nRow);
    void setStars(int nStars, int nRow);
    void setAwardGoods(std::vector<SC_InstanceSync_AwardGoods> vecGoods, int nRow);
    // Press and release of an award slot (the slot's SC_AwardGoods_Info): its tip opens and closes.
    void onBtnAwardSelected(void* pInfo);
    void onBtnAwardUnSelected(void* pInfo);

    int getSyncKind() const { return m_nSyncKind; }
    std::size_t getAwardGoodsInfoCount() const { return m_vecAwardGoodsInfo.size(); }

private:
    // The new row built from the item layout, as item nRow of the list; null (logged) when the
    // layout could not be built.
    KelvoUI::CUIInterface* appendRow(const char* szFile, int nRow);
    KelvoUI::CUIInterface* rowItem(int nRow);

    int m_nSyncKind = -1;
    KelvoUI::CUINode_List* m_pListResult = nullptr;
    std::vector<std::unique_ptr<SC_AwardGoods_Info>> m_vecAwardGoodsInfo;
};

#endif
