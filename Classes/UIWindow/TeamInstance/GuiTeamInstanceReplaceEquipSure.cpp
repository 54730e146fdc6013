/*
 * Asks the player to confirm before a piece of equipment goes on the current team. onInit keeps
 * the equipment ID handed over by the opener, the sure button sends it in the replace request, and
 * a successful reply notifies the team window and closes this window together with the selection
 * window.
 */
#include "UIWindow/TeamInstance/GuiTeamInstanceReplaceEquipSure.h"

#include "Network/HttpEngine.h"
#include "UIWindow/TeamInstance/GuiUserEquipmentData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"

int CGuiTeamInstanceReplaceEquipSure::onRegister()
{
    bindButton("Button_Sure", callfunc_selector(CGuiTeamInstanceReplaceEquipSure::onBtnClick_ButtonSure));
    bindButton("Button_Close", callfunc_selector(CGuiTeamInstanceReplaceEquipSure::onBtnClick_ButtonClose));
    bindButton("Button_Cancle", callfunc_selector(CGuiTeamInstanceReplaceEquipSure::onBtnClick_ButtonClose));
    return 1;
}

void CGuiTeamInstanceReplaceEquipSure::onInit(cc_params* pParams)
{
    // Cleared before the check, so a call without the one string parameter leaves an empty ID and
    // the sure button sends nothing.
    m_strTeamEquipmentID.clear();
    if (!checkParams(pParams, "s")) return;
    m_strTeamEquipmentID = pParams->get_param(1)->getString();
}

void CGuiTeamInstanceReplaceEquipSure::onBtnClick_ButtonSure()
{
    // Opened without an equipment there is nothing to put on.
    if (m_strTeamEquipmentID.empty()) return;
    sendRequest(CGuiUserEquipmentData::shared()->getTeamEquipmentReplaceDataPostData(m_strTeamEquipmentID),
                httpengine_selector(CGuiTeamInstanceReplaceEquipSure::handleResponseDataForChangeEquipment));
}

void CGuiTeamInstanceReplaceEquipSure::onBtnClick_ButtonClose() { popUIWnd(getUIWndId()); }

void CGuiTeamInstanceReplaceEquipSure::handleResponseDataForChangeEquipment(void* pReply)
{
    CGuiUserEquipmentData* pData = CGuiUserEquipmentData::shared();
    if (!pData->parseTeamEquipmentReplaceData(static_cast<const char*>(pReply))) {
        cocos2d::CCLog("there is an error in handleResponseData");
        // The window stays; the player reads the server's words or the common failure text.
        showPrompt(ns_ReplyFailure::text(pData->getErrMsg()));
        return;
    }
    postEvent(E_UIWND_TeamInstance, 9);
    popUIWnd(getUIWndId());
    // The selection list was filled when that window opened and would still offer the piece just
    // put on, so it closes too.
    popUIWnd(E_UIWND_TeamInstanceEquipSelection);
}
