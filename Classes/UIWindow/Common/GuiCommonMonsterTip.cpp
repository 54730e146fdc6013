/*
 * Shows a monster's figures exactly as the opener passes them, without looking up a definition.
 * The eight parameters are copied into members by position, so the opener must keep their order;
 * the content step then turns them into text, star pictures and a property icon.
 */
#include "UIWindow/Common/GuiCommonMonsterTip.h"

#include <cstdio>

#include "Game/TNConstData.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

namespace {
const char* const kStarActive = "star_active.png";
const char* const kStarInactive = "star_inactive.png";

// Turns a null string into an empty one, since building a std::string from null is undefined.
std::string textOf(cc_params* pParams, unsigned long nIndex)
{
    const char* sz = pParams->get_param(nIndex)->getString();
    return sz ? sz : "";
}
}  // namespace

bool CGuiCommonMonsterTip::readIdentity(cc_params* pParams)
{
    m_nProperty = pParams->get_param(1)->getInt();
    m_strName = textOf(pParams, 2);
    m_nStars = pParams->get_param(3)->getInt();
    m_nLevel = pParams->get_param(4)->getInt();
    m_nAttack = pParams->get_param(5)->getInt();
    m_nDefense = pParams->get_param(6)->getInt();
    m_nLife = pParams->get_param(7)->getInt();
    m_strSkillName = textOf(pParams, 8);
    // Only property and stars can refuse the window; an empty name or a zero in the other numbers
    // is accepted.
    return m_nProperty != -1 && m_nStars != -1;
}

void CGuiCommonMonsterTip::findElements()
{
    m_pProperty = getUINodeAs<CUINode_Texture>("UITexture_BossOrMonster_Property");
    m_pName = getUINodeAs<CUINode_Text>("UIText_BossOrMonster_Name");
    m_pLevel = getUINodeAs<CUINode_Text>("UIText_BossOrMonster_LV");
    m_pAttack = getUINodeAs<CUINode_Text>("UIText_BossOrMonster_AttackNum");
    m_pLife = getUINodeAs<CUINode_Text>("UIText_BossOrMonster_LifeNum");
    m_pDefense = getUINodeAs<CUINode_Text>("UIText_BossOrMonster_DefenseNum");
    m_pSkillName = getUINodeAs<CUINode_Text>("UIText_BossOrMonster_SkillName");
    for (int i = 0; i < kStarCount; ++i) {
        char szName[48];
        // Layout names count from 1 and the array from 0: slot 0 holds Star1, slot 6 holds Star7.
        std::snprintf(szName, sizeof(szName), "UITexture_BossOrMonster_Star%d", i + 1);
        m_pStars[i] = getUINodeAs<CUINode_Texture>(szName);
    }
}

void CGuiCommonMonsterTip::showContent()
{
    // A property without an icon keeps the layout's image.
    if (const char* szIcon = CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(m_nProperty))) {
        setUITexture(m_pProperty, szIcon);
    }
    // All seven images are set: 3 stars make slots 0 to 2 active and 3 to 6 inactive.
    for (int i = 0; i < kStarCount; ++i) setUITexture(m_pStars[i], i < m_nStars ? kStarActive : kStarInactive);
    setUIText(m_pName, m_strName);
    setUIText(m_pLevel, "Lv." + std::to_string(m_nLevel));
    setUIText(m_pAttack, std::to_string(m_nAttack));
    setUIText(m_pDefense, std::to_string(m_nDefense));
    setUIText(m_pLife, std::to_string(m_nLife));
    // A monster without a skill name shows the text that str returns for WU instead of a blank.
    setUIText(m_pSkillName, m_strSkillName.empty() ? str("WU") : m_strSkillName);
}
