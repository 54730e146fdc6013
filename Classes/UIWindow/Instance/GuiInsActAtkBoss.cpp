/*
 * Fills the boss activity window with the week's boss team, its team skill and the awards, and
 * leads on to the team choice. All lookups use the difficulty and week kept by the base class,
 * whose onInit() calls draw() once both are set. draw() fills the boss part first, then the base
 * setAward() calls back into getAwards() for the list. The level is looked up separately for
 * drawing, for the button state and for the attack itself.
 */
#include "UIWindow/Instance/GuiInsActAtkBoss.h"

#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "Game/TNConstData.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"

using KelvoUI::CUINode;

namespace {

// Matches the nodes Textrue_Monster_1 to Textrue_Monster_5; a sixth team member is not drawn.
const int kBossSlots = 5;

std::string slotName(const char* szPattern, int nSlot)
{
    // Slot 2 with "Textrue_Frame_%d" gives "Textrue_Frame_2"; a name longer than 63 characters
    // would be cut, not written past the buffer.
    char buffer[64] = {0};
    std::snprintf(buffer, sizeof(buffer), szPattern, nSlot);
    return buffer;
}

}  // namespace

void CGuiInsActAtkBoss::draw()
{
    setBoss();
    setAward();
    // Without the week's level there is nothing to fight (a sixth week, or no activity data).
    if (auto* pAttack = getUINodeByName("Button_Attack")) {
        pAttack->setEnable(CInstanceData::shared()->getSCActAttackBossDefinition(m_nActDiffDefinitionID, m_nWhichWeek) !=
                           nullptr);
    }
}

void CGuiInsActAtkBoss::setBoss()
{
    const SC_ActAttackBossDefinition* pLevel =
        CInstanceData::shared()->getSCActAttackBossDefinition(m_nActDiffDefinitionID, m_nWhichWeek);
    // With no level for the week the slots and the team skill text keep what they had.
    if (!pLevel) return;
    CDefinitionData* pDefs = CDefinitionData::shared();
    for (int i = 1; i <= kBossSlots; ++i) {
        CUINode* pPicture = getUINodeByName(slotName("Textrue_Monster_%d", i).c_str());
        // Slots count from 1 and members from 0: a team of 3 fills slots 1 to 3 from members 0 to
        // 2 and hides pictures 4 and 5.
        if (static_cast<std::size_t>(i) > pLevel->vecSCTNBossTeamMember.size()) {
            setUIVisible(pPicture, false);
            continue;
        }
        setUIVisible(pPicture, true);
        const SC_TNBossTeamMember* pMember = pLevel->vecSCTNBossTeamMember[i - 1];
        const SC_HeroDefinition* pHero = pMember ? pDefs->getSCHeroDefinitionByID(pMember->HeroDefinitionID) : nullptr;
        // A null member also ends here, because pHero is then null, so pMember can be read below
        // without another test.
        if (!pHero) continue;
        setUITexture(pPicture, pHero->SmallIcon);
        setUIText(getUINodeByName(slotName("Text_Level_%d", i).c_str()), "Lv." + std::to_string(pMember->HeroLevel));
        const char* szFrame = CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pHero->MinStars));
        setUITexture(getUINodeByName(slotName("Textrue_Frame_%d", i).c_str()), szFrame ? szFrame : "");
        const char* szProperty = CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pHero->Porperty));
        setUITexture(getUINodeByName(slotName("Textrue_Property_%d", i).c_str()), szProperty ? szProperty : "");
    }
    std::string strSkill;
    if (pLevel->pSCTNAttackBoss) {
        const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pLevel->pSCTNAttackBoss->TeamSkillDefinitionID);
        if (pSkill) strSkill = pSkill->SkillName;
    }
    // Set even when no skill was found, so that an empty text replaces any earlier name.
    setUIText(getUINodeByName("Text_TeamSkill"), strSkill);
}

// Copies type and id of each award and drops null entries, which closes the gap: A, null, B
// becomes slots 1 and 2. Drawing and tips both index this shortened list, so the order and the
// skipping must stay the same for both.
std::vector<SC_ActInsAwardShown> CGuiInsActAtkBoss::getAwards() const
{
    std::vector<SC_ActBossAwardDefinition*> awards;
    CInstanceData::shared()->getVecActBossAwardDefinition(m_nActDiffDefinitionID, m_nWhichWeek, awards);
    std::vector<SC_ActInsAwardShown> shown;
    for (const SC_ActBossAwardDefinition* pAward : awards) {
        if (pAward) shown.push_back({pAward->GoodsType, pAward->GoodsID});
    }
    return shown;
}

void CGuiInsActAtkBoss::onBtnClick_Button_Attack()
{
    if (!hasParams()) return;
    // Looked up again at the tap, so the attack does not rely on the button state set when the
    // window was drawn.
    if (!CInstanceData::shared()->getSCActAttackBossDefinition(m_nActDiffDefinitionID, m_nWhichWeek)) {
        cocos2d::CCLog("CGuiInsActAtkBoss::onBtnClick_Button_Attack: no activity level %d week %d", m_nActDiffDefinitionID,
                       m_nWhichWeek);
        return;
    }
    cc_params params;
    // The team window reads these by position: 3, difficulty, week, activity type.
    params.push_back(3);
    params.push_back(m_nActDiffDefinitionID);
    params.push_back(m_nWhichWeek);
    params.push_back(getStageType());
    pushUIWnd(E_UIWND_InstanceTeam, &params);
    popUIWnd(getUIWndId());
}
