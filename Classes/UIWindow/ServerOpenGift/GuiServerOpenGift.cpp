/*
 * Shows the awards of the current gift day, one list row per award, and sends the pickup request
 * from a single button. The day number and the reply handling come from CGUIServerOpenGiftData,
 * the rows from ns_ServerGiftRows. An applied reply notifies the main scene and closes the window;
 * after a failed one it stays open.
 */
#include "UIWindow/ServerOpenGift/GuiServerOpenGift.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"
#include "UIWindow/ServerOpenGift/ServerGiftRows.h"
#include "modules/UIWidget/UIDefine.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"

using namespace KelvoUI;

namespace {
const char* const c_szRowFile = "ServerGiftItem.uii";
}

int CGuiServerOpenGift::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiServerOpenGift::onClickButton_Close));
    bindButton("Button_Get", callfunc_selector(CGuiServerOpenGift::onClickButton_Get));
    return 1;
}

void CGuiServerOpenGift::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    GetServerGiftAndInit();
}

void CGuiServerOpenGift::GetServerGiftAndInit()
{
    const int nDay = CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift();
    CUINode_List* pList = findUINode<CUINode_List>("List_Server_Gift");
    if (pList) {
        // The rows below are appended, so a second filling would otherwise add to the first.
        pList->removeAllItems();
        pList->m_nListType = E_UIListType_InMatrix;
        pList->m_bClipping = true;
    }
    setUIText("Text_Title", ns_ServerGiftRows::title(nDay));
    if (!pList) return;
    // Day numbers start at 0 and award steps at 1, so day 0 lists the awards of step 1. When no
    // award has the step, the list stays empty.
    for (const SC_GiftAwardDefinition* pAward : ns_ServerGiftRows::awardsOfDay(nDay + 1)) {
        CUIInterface* pRow = ns_ServerGiftRows::appendRow(pList, c_szRowFile);
        if (!pRow) return;
        // The empty suffix addresses the plain widget names, since a row here holds a single
        // award.
        ns_ServerGiftRows::fillAward(pRow, *pAward, "",
                                     CTablePool::shared()->formatStrByKeyword("GoodsNum", {pAward->Amount}));
    }
}

void CGuiServerOpenGift::onClickButton_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiServerOpenGift::onClickButton_Get()
{
    playSoundEffect(SEI_BtnCommon01);
    // The body names only the player, so the day shown in the window is not part of the request.
    sendRequest(CGUIServerOpenGiftData::shared()->getServerOpenGiftPostData(),
                httpengine_selector(CGuiServerOpenGift::response));
}

void CGuiServerOpenGift::response(void* pData)
{
    CGUIServerOpenGiftData* pGift = CGUIServerOpenGiftData::shared();
    const bool bDone = pGift->parseJsonData(pData) == 1;
    if (bDone)
        for (int nEvent : {9, 3, 2}) postEvent(E_UIWND_MainScene_V2, nEvent);
    // The message can come from the server or, when writing the rewards failed, be the common
    // failure text.
    if (!pGift->getErrorMsg().empty()) showPrompt(pGift->getErrorMsg());
    if (bDone) popUIWnd(getUIWndId());
}
