/*
 * Puts a random hint for the player's level into a battle result window and can do the text work
 * for it ahead of time. prepareTips only peeks at the next hint, so the later draw in setTips is
 * left as it was.
 */
#include "UIWindow/Battle/GuiBattleResultTips.h"

#include <cstring>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/UIWindow.h"
#include "modules/UIWidget/UIFloatLayer.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_FloatPad.h"

namespace ns_BattleResult {

void setTips(CUIWindow* pWindow)
{
    if (!pWindow) return;
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    const char* szTip = pUser ? CDefinitionData::shared()->getRandomMessageInGUTips(pUser->m_nLevel) : nullptr;
    if (szTip && szTip[0]) {
        if (auto* pPad = pWindow->getUINodeAs<KelvoUI::CUINode_FloatPad>("FloatPad_TipsContent")) {
            // Earlier notes go first, so the pad holds the new hint alone.
            pPad->clearAllNotes();
            pPad->addNewNote(szTip, true);
        }
        return;
    }
    if (KelvoUI::CUINode* pBg = pWindow->getUINodeByName("Textrue_TipsBg")) pBg->setVisible(false);
}

int activityStamina(int nStageKind)
{
    const SC_ActInstanceDefinition* pActivity = CDefinitionData::shared()->getSCActInstanceDefinitionByType(nStageKind);
    return pActivity ? pActivity->StaminaNeeded : 0;
}

void prepareTips(KelvoUI::CUIInterface* pPage)
{
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    auto* pPad = pPage ? dynamic_cast<KelvoUI::CUINode_FloatPad*>(pPage->getUINodeByName("FloatPad_TipsContent")) : nullptr;
    if (!pUser || !pPad) return;
    // The pad may not be set up yet this early, so that is done before its layer is asked for.
    if (!pPad->isInited()) pPad->initNode();
    KelvoUI::UIFloatLayer* pLayer = pPad->getFloatLayer();
    if (!pLayer) return;
    // The hint the window will draw, unless another draw comes first, is made ahead; the others
    // are measured.
    const char* szNext = CDefinitionData::shared()->peekRandomMessageInGUTips(pUser->m_nLevel);
    for (const char* szTip : CDefinitionData::shared()->getMessagesInGUTips(pUser->m_nLevel)) {
        // Compared by text and not by pointer, so a second hint with the same words is skipped
        // too; that text is prepared after the loop.
        if (szNext && strcmp(szTip, szNext) == 0) continue;
        pLayer->measureAhead(szTip);
    }
    if (szNext && szNext[0]) pLayer->prepareNoteAhead(szNext);
}

}  // namespace ns_BattleResult
