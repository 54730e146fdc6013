/*
 * Fills a window with one row for each of the seven gift days and sends the pickup request from
 * today's row. Opening the window reads the day number once, then combines it with the copied day
 * flags and the gift definitions to set each row's button, state picture and award slots. The
 * reply goes through CGUIServerOpenGiftData; an applied one notifies the main scene and closes the
 * window, while after a failed one the window stays open for another try.
 */
#include "UIWindow/ServerOpenGift/GuiServerListGift.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"
#include "UIWindow/ServerOpenGift/ServerGiftRows.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIDefine.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {
const char* const c_szListRowFile = "ServerGiftListItem.uii";
const int c_nListDays = 7;
const int c_nListSlots = 4;
}  // namespace

int CGuiServerListGift::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiServerListGift::onClickButton_Close));
    return 1;
}

void CGuiServerListGift::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    GetServerOpenGiftAndInit();
}

void CGuiServerListGift::GetServerOpenGiftAndInit()
{
    // Kept in a member, so the title and all rows are judged by the same day even if midnight
    // passes meanwhile.
    m_nDay = CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift();
    CUINode_List* pList = findUINode<CUINode_List>("List_Server_Gift");
    if (pList) {
        // Rows are appended below, so the list has to be emptied before it is filled.
        pList->removeAllItems();
        pList->m_nListType = E_UIListType_InMatrix;
        pList->m_bClipping = true;
    }
    setUIText("Text_Title", ns_ServerGiftRows::title(m_nDay));
    // The title is set before this check and so appears even when there is no list or no gift of
    // type 6.
    if (!pList || !CDefinitionData::shared()->getSCGiftDefinitionByGiftType(6)) return;

    CGUIServerOpenGiftData* pGift = CGUIServerOpenGiftData::shared();
    for (int i = 0; i < c_nListDays; ++i) {
        CUIInterface* pRow = ns_ServerGiftRows::appendRow(pList, c_szListRowFile);
        // A row that does not load ends the filling; the rows already added stay.
        if (!pRow) return;
        auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pRow->getUINodeByName("Button_Geted"));
        if (pButton)
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiServerListGift::onClickButton_Get),
                              i);
        CUINode* pState = pRow->getUINodeByName("Textrue_have_Geted");
        const int nFlag = pGift->DayGeted(i);
        bool bButton = false;
        std::string strState;
        // With m_nDay 2, rows 0 and 1 show picked up or out of date, row 2 shows its button or the
        // picked-up picture, and rows 3 to 6 show neither. From day 7 on every row is in the past
        // and no button is shown.
        if (i == m_nDay) {
            bButton = nFlag != 1;
            if (!bButton) strState = "HaveGeted.png";
        } else if (i < m_nDay) {
            // A past day counts as picked up with any flag but 0, whereas today's button goes away
            // only for exactly 1.
            strState = nFlag != 0 ? "HaveGeted.png" : "OutOfDate.png";
        }
        setUIVisible(pButton, bButton);
        setUIVisible(pState, !strState.empty());
        if (!strState.empty()) setUITexture(pState, strState);
        setUIText(pRow->getUINodeByName("Text_Item_Title"), str("ServerGift"));
        setUIText(pRow->getUINodeByName("Text_Item_Index"),
                  CTablePool::shared()->formatStrByKeyword("DayofSeven", {i + 1}));
        const std::vector<const SC_GiftAwardDefinition*> awards = ns_ServerGiftRows::awardsOfDay(i + 1);
        // Slots count from 1 and the vector from 0: with two awards, slots 1 and 2 take awards[0]
        // and awards[1], and slots 3 and 4 are cleared. Awards beyond the fourth get no slot.
        for (int nSlot = 1; nSlot <= c_nListSlots; ++nSlot) {
            if (nSlot <= static_cast<int>(awards.size()))
                ns_ServerGiftRows::fillAward(pRow, *awards[nSlot - 1], std::to_string(nSlot),
                                             std::to_string(awards[nSlot - 1]->Amount));
            else
                ns_ServerGiftRows::clearAward(pRow, std::to_string(nSlot));
        }
    }
}

void CGuiServerListGift::onClickButton_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiServerListGift::onClickButton_Get(int nRow)
{
    // The row is not needed, because the request names only the player and no day.
    CC_UNUSED_PARAM(nRow);
    playSoundEffect(SEI_BtnCommon01);
    sendRequest(CGUIServerOpenGiftData::shared()->getServerOpenGiftPostData(),
                httpengine_selector(CGuiServerListGift::response));
}

void CGuiServerListGift::response(void* pData)
{
    CGUIServerOpenGiftData* pGift = CGUIServerOpenGiftData::shared();
    const bool bDone = pGift->parseJsonData(pData) == 1;
    if (bDone)
        for (int nEvent : {9, 3, 2}) postEvent(E_UIWND_MainScene_V2, nEvent);
    // Shown for accepted replies too, as parseJsonData() keeps a text "errMsg" whatever the code.
    if (!pGift->getErrorMsg().empty()) showPrompt(pGift->getErrorMsg());
    // parseJsonData() does not touch the day flags, so they are copied again here, and before the
    // window closes.
    pGift->setDaysOfSevenHaveGeted();
    if (bDone) popUIWnd(getUIWndId());
}
