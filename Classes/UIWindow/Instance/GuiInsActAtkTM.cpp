#include "UIWindow/Instance/GuiInsActAtkTM.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"

namespace {

const int kMonsterSlots = 7;

}  // namespace

bool CGuiInsActAtkTM::hasWeekLevel() const
{
    return CInstanceData::shared()->getSCActAttackMonsterDefinition(m_nActDiffDefinitionID, m_nWhichWeek) != nullptr;
}

void CGuiInsActAtkTM::draw()
{
    setMonster();
    setAward();
    enableAttack();
}

void CGuiInsActAtkTM::setMonster()
{
    const SC_ActAttackMonsterDefinition* pLevel =
        CInstanceData::shared()->getSCActAttackMonsterDefinition(m_nActDiffDefinitionID, m_nWhichWeek);
    if (!pLevel) return;
    CDefinitionData* pDefs = CDefinitionData::shared();
    std::vector<std::optional<SC_ActInsEnemyShown>> lineUp;
    for (const SC_TNMonsters* pEntry : pLevel->vecSCTNMonsters) {
        const SC_MonsterDefinition* pMonster =
            pEntry ? pDefs->getSCMonsterDefinitionByID(pEntry->MonsterDefinitionID) : nullptr;
        if (!pMonster) {
            lineUp.emplace_back();
            continue;
        }
        lineUp.push_back(
            SC_ActInsEnemyShown{pMonster->MonsterIcon, pEntry->MonsterLevel, pMonster->MonsterStar, pMonster->MonsterType});
    }
    setEnemySlots(kMonsterSlots, lineUp);
}

std::vector<SC_ActInsAwardShown> CGuiInsActAtkTM::getAwards() const
{
    std::vector<SC_ActMonstersAwardDefinition*> awards;
    CInstanceData::shared()->getVecActMonstersAwardDefinition(m_nActDiffDefinitionID, awards);
    std::vector<SC_ActInsAwardShown> shown;
    for (const SC_ActMonstersAwardDefinition* pAward : awards) {
        if (pAward) shown.push_back({pAward->GoodsType, pAward->GoodsID});
    }
    return shown;
}

void CGuiInsActAtkTM::onBtnClick_Button_Attack()
{
    attackThroughTeamChoice("CGuiInsActAtkTM::onBtnClick_Button_Attack");
}
