/*
 * Shows the monsters and awards of one week's monster attack and hands the choice on to the hero
 * window. Drawing fills up to seven slots from the week's monster list and enables Attack only
 * when that week has a level. Attack checks the level again, passes difficulty, week and stage
 * type on as parameters, and then closes this window.
 */
#include "UIWindow/Instance/GuiInsActAtkTM.h"

#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "Game/TNConstData.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"

using KelvoUI::CUINode;

namespace {

const int kMonsterSlots = 7;

// Puts the slot number into a node name: "Textrue_Monster_%d" with 3 gives "Textrue_Monster_3".
// Names longer than 63 characters would be cut.
std::string slotName(const char* szPattern, int nSlot)
{
    char buffer[64] = {0};
    std::snprintf(buffer, sizeof(buffer), szPattern, nSlot);
    return buffer;
}

}  // namespace

void CGuiInsActAtkTM::draw()
{
    setMonster();
    setAward();
    // Without the week's level there is nothing to fight (a sixth week, or no activity data).
    if (auto* pAttack = getUINodeByName("Button_Attack")) {
        pAttack->setEnable(CInstanceData::shared()->getSCActAttackMonsterDefinition(m_nActDiffDefinitionID, m_nWhichWeek) !=
                           nullptr);
    }
}

void CGuiInsActAtkTM::setMonster()
{
    const SC_ActAttackMonsterDefinition* pLevel =
        CInstanceData::shared()->getSCActAttackMonsterDefinition(m_nActDiffDefinitionID, m_nWhichWeek);
    if (!pLevel) return;
    CDefinitionData* pDefs = CDefinitionData::shared();
    for (int i = 1; i <= kMonsterSlots; ++i) {
        CUINode* pPicture = getUINodeByName(slotName("Textrue_Monster_%d", i).c_str());
        // Slots count from 1 and the list from 0. With four monsters, slots 1 to 4 read entries 0
        // to 3 and the pictures of slots 5 to 7 are hidden; entries after the seventh are not
        // shown.
        if (static_cast<std::size_t>(i) > pLevel->vecSCTNMonsters.size()) {
            setUIVisible(pPicture, false);
            continue;
        }
        setUIVisible(pPicture, true);
        const SC_TNMonsters* pEntry = pLevel->vecSCTNMonsters[i - 1];
        const SC_MonsterDefinition* pMonster = pEntry ? pDefs->getSCMonsterDefinitionByID(pEntry->MonsterDefinitionID) : nullptr;
        if (!pMonster) continue;
        setUITexture(pPicture, pMonster->MonsterIcon);
        setUIText(getUINodeByName(slotName("Text_Level_%d", i).c_str()), "Lv." + std::to_string(pEntry->MonsterLevel));
        const char* szFrame = CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pMonster->MonsterStar));
        // A null file name is replaced by an empty string, so setUITexture gets no null pointer
        // from here.
        setUITexture(getUINodeByName(slotName("Textrue_Frame_%d", i).c_str()), szFrame ? szFrame : "");
        const char* szProperty = CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pMonster->MonsterType));
        setUITexture(getUINodeByName(slotName("Textrue_Property_%d", i).c_str()), szProperty ? szProperty : "");
    }
}

std::vector<SC_ActInsAwardShown> CGuiInsActAtkTM::getAwards() const
{
    std::vector<SC_ActMonstersAwardDefinition*> awards;
    // The lookup takes the difficulty alone, without the week. Null rows are dropped, the others
    // keep their order, and only goods type and id are passed on, no amount.
    CInstanceData::shared()->getVecActMonstersAwardDefinition(m_nActDiffDefinitionID, awards);
    std::vector<SC_ActInsAwardShown> shown;
    for (const SC_ActMonstersAwardDefinition* pAward : awards) {
        if (pAward) shown.push_back({pAward->GoodsType, pAward->GoodsID});
    }
    return shown;
}

void CGuiInsActAtkTM::onBtnClick_Button_Attack()
{
    if (!hasParams()) return;
    if (!CInstanceData::shared()->getSCActAttackMonsterDefinition(m_nActDiffDefinitionID, m_nWhichWeek)) {
        cocos2d::CCLog("CGuiInsActAtkTM::onBtnClick_Button_Attack: no activity level %d week %d", m_nActDiffDefinitionID,
                       m_nWhichWeek);
        return;
    }
    cc_params params;
    // The hero window receives these four values by position, so their order must stay in step
    // with what it reads.
    params.push_back(3);
    params.push_back(m_nActDiffDefinitionID);
    params.push_back(m_nWhichWeek);
    params.push_back(getStageType());
    pushUIWnd(E_UIWND_InstanceTeam, &params);
    popUIWnd(getUIWndId());
}
