/*
 * Looks up the next level that allows more teams than the player's own, writes that level and the
 * next team number into the window, and plays a short rise-and-hide animation on the prompt.
 */
#include "UIWindow/TeamInstance/GuiTeamLockPrompt.h"

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/UIWindow.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "modules/UIWidget/UINode.h"

void showTeamLockPrompt(CUIWindow& wnd)
{
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_LevelDefinition* pLevel = pUser ? pDefs->getSCLevelDefinitionByLevel(pUser->m_nLevel) : nullptr;
    if (!pLevel) return;
    const int nTeams = pLevel->NumOfTeam;
    int nNext = pUser->m_nLevel + 1;
    // If level 10 and 11 allow 2 teams and 12 allows 3, the loop stops at 12 and the prompt names
    // team 3. The first missing level row ends the search.
    for (;; ++nNext) {
        const SC_LevelDefinition* pNext = pDefs->getSCLevelDefinitionByLevel(nNext);
        if (!pNext) return;
        if (pNext->NumOfTeam != nTeams) break;
    }
    CUIWindow::setUIText(wnd.getUINodeByName("UIText_Level"), std::to_string(nNext));
    CUIWindow::setUIText(wnd.getUINodeByName("UIText_Team_N"), std::to_string(nTeams + 1));
    KelvoUI::CUINode* pPrompt = wnd.getUINodeByName("UITextrue_Lock_team_Bg");
    if (!pPrompt) return;
    using namespace cocos2d;
    pPrompt->stopAllActions();
    // Stopping the old actions and resetting the height matter because CCMoveBy is relative: a
    // repeated call would otherwise start higher each time. A prompt 100 high starts at 270 and
    // rises to 370.
    pPrompt->setPositionY((640.0f - pPrompt->getContentSize().height) * 0.5f);
    pPrompt->setVisible(true);
    pPrompt->runAction(CCSequence::create(CCDelayTime::create(0.5f), CCMoveBy::create(0.5f, CCPoint(0, 100)), CCHide::create(), NULL));
}
