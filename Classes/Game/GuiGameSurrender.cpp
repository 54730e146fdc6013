/*
 * Fills the give-up prompt and answers its two buttons. Opening it keeps the instance type and
 * stage kind for the sync that surrendering tries, while the scene id and stage number serve only
 * to look up the stamina figure.
 */
#include "Game/GuiGameSurrender.h"

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_Text.h"

using namespace KelvoUI;

namespace {

// Indexes count from 1, as the calls below show. The list is used without a null test, so onInit
// checks it first.
int intParam(cc_params* pParams, unsigned long nIndex)
{
    cc_objval* pValue = pParams->get_param(nIndex);
    pValue->assertTypeOrInvalid(cc_objval::E_OBJ_INT);
    return pValue->getInt();
}

}  // namespace

void CGuiGameSurrender::onInit(cc_params* pParams)
{
    m_nInstanceType = -1;
    m_nStageKind = -1;
    int nSceneID = -1;
    int nInstanceNum = -1;
    if (pParams && pParams->size() == 4) {
        m_nInstanceType = intParam(pParams, 1);
        m_nStageKind = intParam(pParams, 2);
        nSceneID = intParam(pParams, 3);
        nInstanceNum = intParam(pParams, 4);
    }
    bindButton("Button_Surrender", callfunc_selector(CGuiGameSurrender::onBtnClick_Surrender));
    bindButton("Button_Continue", callfunc_selector(CGuiGameSurrender::onBtnClick_Continue));

    CUINode_Text* pStamina = getUINodeAs<CUINode_Text>("Text_Stamina");
    // The buttons are bound before this return, so a layout without the text can still be
    // answered.
    if (!pStamina) return;
    int nStamina = 0;
    if (nSceneID != -1 && nInstanceNum != -1) {
        // A stage that is not found shows 0.
        if (const SC_TNInstance* pStage = CInstanceData::shared()->getSCTNInstance(nSceneID, nInstanceNum)) {
            nStamina = pStage->InitialStamina;
        }
    }
    pStamina->setText(nStamina);
}

void CGuiGameSurrender::onBtnClick_Surrender()
{
    CGameStateManager::shared()->changeToGameState(eGameState_Run);
    CInstanceSyncData::shared()->trySynRecord(m_nInstanceType, m_nStageKind, eSyncMoment_QuitBattle);
    popUIWnd(E_UIWND_GameSurrender);
}

void CGuiGameSurrender::onBtnClick_Continue() { popUIWnd(E_UIWND_GameSurrender); }
