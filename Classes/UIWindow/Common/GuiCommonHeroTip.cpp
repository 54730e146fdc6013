/*
 * Shows one hero card from three numbers given at opening. The hero id finds the definition for
 * icon, property, name and description, while the star level and the skill come from the
 * parameters, so the same hero can be shown at different levels. The nodes must be found before
 * the content is written to them.
 */
#include "UIWindow/Common/GuiCommonHeroTip.h"

#include <algorithm>
#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/TNConstData.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

namespace {
const int kTipStarImages = 7;  // the layout's star images
}  // namespace

bool CGuiCommonHeroTip::readIdentity(cc_params* pParams)
{
    m_nHeroID = pParams->get_param(1)->getInt();
    m_nStars = pParams->get_param(2)->getInt();
    m_nSkillID = pParams->get_param(3)->getInt();
    // All three numbers are required; -1 in any of them refuses the identity.
    return m_nHeroID != -1 && m_nStars != -1 && m_nSkillID != -1;
}

void CGuiCommonHeroTip::findElements()
{
    m_pCardIcon = getUINodeAs<CUINode_Texture>("Textrue_Card_Icon");
    m_pCardIconFrame = getUINodeAs<CUINode_Texture>("Textrue_Card_Icon_Frame");
    m_pPropertyIcon = getUINodeAs<CUINode_Texture>("Textrue_Property_Icon");
    m_pCardName = getUINodeAs<CUINode_Text>("Text_Card_Name");
    m_pCardDesc = findNotePad("NotePad_Card_Desc");
    m_pSkillIcon = getUINodeAs<CUINode_Texture>("Textrue_Skill_Icon");
}

void CGuiCommonHeroTip::showContent()
{
    const CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_HeroDefinition* pHero = pDefs->getSCHeroDefinitionByID(m_nHeroID);
    if (!pHero) return;
    setUITexture(m_pCardIcon, pHero->SmallIcon);
    // The frame follows the star level passed in, not the definition. A level without a frame
    // leaves the node's picture alone.
    if (const char* szFrame = CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(m_nStars)))
        setUITexture(m_pCardIconFrame, szFrame);
    if (const char* szIcon = CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pHero->Porperty)))
        setUITexture(m_pPropertyIcon, szIcon);
    // Stars up to the hero's cap are set; those above keep the layout's picture. The layout has
    // seven: a damaged cap must not walk on past them.
    for (int k = 1; k <= std::min(pHero->MaxStars, kTipStarImages); ++k) {
        std::string strName = "Textrue_Star_" + std::to_string(k);
        // With a cap of 5 and a level of 3, images 1 to 3 are active, 4 and 5 inactive, and 6 and
        // 7 untouched.
        setUITexture(getUINodeByName(strName.c_str()), k <= m_nStars ? "star_active.png" : "star_inactive.png");
    }
    setUIText(m_pCardName, pHero->HeroName);
    showNote(m_pCardDesc, pHero->Description);
    // A missing skill costs only its icon.
    if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(m_nSkillID))
        setUITexture(m_pSkillIcon, pSkill->SkillIcon);
}
