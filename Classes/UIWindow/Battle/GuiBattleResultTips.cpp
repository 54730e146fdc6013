#include "UIWindow/Battle/GuiBattleResultTips.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/UIWindow.h"
#include "modules/UIWidget/UINode_FloatPad.h"

namespace ns_BattleResult {

void setTips(CUIWindow* pWindow)
{
    if (!pWindow) return;
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    const char* szTip = pUser ? CDefinitionData::shared()->getRandomMessageInGUTips(pUser->m_nLevel) : nullptr;
    if (szTip && szTip[0]) {
        if (auto* pPad = pWindow->getUINodeAs<KelvoUI::CUINode_FloatPad>("FloatPad_TipsContent")) {
            pPad->clearAllNotes();
            pPad->addNewNote(szTip, true);
        }
        return;
    }
    if (KelvoUI::CUINode* pBg = pWindow->getUINodeByName("Textrue_TipsBg")) pBg->setVisible(false);
}

}  // namespace ns_BattleResult
