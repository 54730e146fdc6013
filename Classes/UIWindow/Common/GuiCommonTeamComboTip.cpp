/*
 * Shows the names of a five-hero team and its skill in two note pads. onRegister finds the
 * elements and sets the colours of the pads; onInit checks the ids, moves the tip if a position
 * came along, looks up every record and only then writes the texts. A bad id or a missing record
 * therefore leaves both pads untouched.
 */
#include "UIWindow/Common/GuiCommonTeamComboTip.h"

#include <initializer_list>
#include <string>


#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "base_inc/KVFormat.h"
#include "modules/UIWidget/UINode_NotePad.h"

using namespace KelvoUI;

namespace ns_TeamCombo {
const cocos2d::ccColor3B ccNamesColor = {255, 255, 181};
const cocos2d::ccColor3B ccSkillColor = {254, 203, 46};
const std::size_t nTipTextBuffer = 1024;
}  // namespace ns_TeamCombo

namespace {

const int kMemberCount = 5;

// The pad's notes, one paragraph each.
void setNotes(CUINode* pNode, std::initializer_list<std::string> texts)
{
    // The cast gives null both for a missing node and for one of another kind, so one test covers
    // the two cases.
    auto* pPad = dynamic_cast<CUINode_NotePad*>(pNode);
    if (!pPad) return;
    pPad->clearAllNotes();
    for (const std::string& strText : texts) pPad->addNewNote(strText.c_str());
}

}  // namespace

int CGuiCommonTeamComboTip::onRegister()
{
    m_pTip = findUINode("Custom_TeamCombo_Tip");
    m_pNames = findUINode("NotePad_Names_Des");
    m_pSkill = findUINode("NotePad_Skill_Des");
    if (auto* pPad = dynamic_cast<CUINode_NotePad*>(m_pNames)) pPad->setDefaultTextColor(ns_TeamCombo::ccNamesColor);
    if (auto* pPad = dynamic_cast<CUINode_NotePad*>(m_pSkill)) pPad->setDefaultTextColor(ns_TeamCombo::ccSkillColor);
    bindButton("Button_Wnd_Close", callfunc_selector(CGuiCommonTeamComboTip::onClose));
    return 1;
}

void CGuiCommonTeamComboTip::onInit(cc_params* pParams)
{
    if (!pParams || pParams->size() < 6) return;
    int anParam[6];
    for (int i = 0; i < 6; ++i) {
        // Parameters count from 1 and the array from 0: anParam[0] to anParam[4] are the heroes,
        // anParam[5] is the skill.
        anParam[i] = pParams->get_param(i + 1)->getInt();
        if (anParam[i] == -1) return;
    }
    // A count other than 10, such as 7, leaves the tip where the layout put it. The move comes
    // before the lookups, so it stays in effect even if one of them fails.
    if (pParams->size() == 10 && m_pTip) {
        SC_NodePosInUI pos;
        pos.x = pParams->get_param(7)->getFloat();
        pos.y = pParams->get_param(8)->getFloat();
        pos.fAnchorX = pParams->get_param(9)->getFloat();
        pos.fAnchorY = pParams->get_param(10)->getFloat();
        CGuiHelper::nodeAdaptToParent(m_pTip, &pos);
    }

    const SC_HeroDefinition* apHero[kMemberCount] = {};
    for (int i = 0; i < kMemberCount; ++i) {
        apHero[i] = CDefinitionData::shared()->getSCHeroDefinitionRecord(anParam[i], 1);
        // All five records are proved present here, which lets the loop that joins the names use
        // them without a test.
        if (!apHero[i]) return;
    }
    const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(anParam[5]);
    if (!pSkill) return;

    const std::string strPause = str("PauseMark");
    std::string strNames;
    // The mark goes before each name but the first, so none trails: names A to E with mark p give
    // ApBpCpDpE.
    for (int i = 0; i < kMemberCount; ++i) strNames += (i > 0 ? strPause : std::string()) + apHero[i]->HeroName;
    // The caption on a line of its own, so the names do not wrap inside a name after it.
    setNotes(m_pNames, {str("TeamMember"), KelvoHelper::cutToBuffer(strNames, ns_TeamCombo::nTipTextBuffer)});

    const std::string strSkill = str("TeamSkill") + pSkill->SkillName + str("CommaSymbal") + pSkill->SkillDescription;
    setNotes(m_pSkill, {KelvoHelper::cutToBuffer(strSkill, ns_TeamCombo::nTipTextBuffer)});
}

void CGuiCommonTeamComboTip::onClose()
{
    cocos2d::CCLog("Skill detail is closed !");
    popUIWnd(getUIWndId());
}
