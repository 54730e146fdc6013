#include "UIWindow/Instance/GuiInsActAtkBoss.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"

namespace {

const int kBossSlots = 5;

}  // namespace

bool CGuiInsActAtkBoss::hasWeekLevel() const
{
    return CInstanceData::shared()->getSCActAttackBossDefinition(m_nActDiffDefinitionID, m_nWhichWeek) != nullptr;
}

void CGuiInsActAtkBoss::draw()
{
    setBoss();
    setAward();
    enableAttack();
}

void CGuiInsActAtkBoss::setBoss()
{
    const SC_ActAttackBossDefinition* pLevel =
        CInstanceData::shared()->getSCActAttackBossDefinition(m_nActDiffDefinitionID, m_nWhichWeek);
    if (!pLevel) return;
    CDefinitionData* pDefs = CDefinitionData::shared();
    std::vector<std::optional<SC_ActInsEnemyShown>> lineUp;
    for (const SC_TNBossTeamMember* pMember : pLevel->vecSCTNBossTeamMember) {
        const SC_HeroDefinition* pHero = pMember ? pDefs->getSCHeroDefinitionByID(pMember->HeroDefinitionID) : nullptr;
        if (!pHero) {
            lineUp.emplace_back();
            continue;
        }
        lineUp.push_back(SC_ActInsEnemyShown{pHero->SmallIcon, pMember->HeroLevel, pHero->MinStars, pHero->Porperty});
    }
    setEnemySlots(kBossSlots, lineUp);
    std::string strSkill;
    if (pLevel->pSCTNAttackBoss) {
        const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pLevel->pSCTNAttackBoss->TeamSkillDefinitionID);
        if (pSkill) strSkill = pSkill->SkillName;
    }
    setUIText(getUINodeByName("Text_TeamSkill"), strSkill);
}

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
    attackThroughTeamChoice("CGuiInsActAtkBoss::onBtnClick_Button_Attack");
}
