/*
 * Shows one skill at one level in a pop-up: onInit() takes a skill id and a level, looks the skill
 * up in the definition tables, writes its icon and name, then searches its effects for the text of
 * that level. A failed check or lookup returns at once, so the nodes after it keep their state and
 * the scaling-in does not run. Closing pops the window by its own id.
 */
#include "UIWindow/Hero/GuiHeroSkillDes.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_NotePad.h"

using namespace KelvoUI;

namespace {

const float kPopInTime = 0.1f;

}  // namespace

int CGuiHeroSkillDes::onRegister()
{
    findUINode("Custom_Wnd_Container");
    bindButton("Button_Wnd_Close", callfunc_selector(CGuiHeroSkillDes::onBtnClick_Button_Close));
    findUINode("Textrue_Card_Icon");
    findUINode("Text_Card_Name");
    findUINode<CUINode_NotePad>("NotePad_Card_Desc");
    bindButton("Button_Mask", callfunc_selector(CGuiHeroSkillDes::onBtnClick_Button_Mask));
    return 1;
}

void CGuiHeroSkillDes::onInit(cc_params* pParams)
{
    if (!checkParams(pParams, "ii")) return;
    const int nSkill = pParams->get_param(1)->getInt();
    const int nLevel = pParams->get_param(2)->getInt();
    // -1 in either parameter means there is nothing to describe.
    if (nSkill == -1 || nLevel == -1) return;
    CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(nSkill);
    if (!pSkill) return;
    setUITexture("Textrue_Card_Icon", pSkill->SkillIcon);
    setUIText("Text_Card_Name", pSkill->SkillName);
    const std::vector<SC_SkillEffectDefinition*> effects = pDefs->getSCSkillEffectDefinitionByID(nSkill);
    if (effects.empty()) return;
    // If no effect has the wanted level, the note pad stays as it is, yet the window still scales
    // in.
    for (const SC_SkillEffectDefinition* pEffect : effects) {
        if (!pEffect || pEffect->SkillLevel != nLevel) continue;
        if (auto* pPad = findUINode<CUINode_NotePad>("NotePad_Card_Desc")) {
            pPad->clearAllNotes();
            pPad->setDefaultTextColor(E_FontColor_PaleYellow);
            pPad->addNewNote(pEffect->SkillDescription.c_str());
        }
        break;
    }
    CGuiAction::runShowScaleAction(getUINodeByName("Custom_Wnd_Container"), kPopInTime);
}

void CGuiHeroSkillDes::onBtnClick_Button_Close()
{
    popUIWnd(getUIWndId());
}

void CGuiHeroSkillDes::onBtnClick_Button_Mask()
{
    // Covers the screen behind the dialog, so a touch outside it does nothing.
    cocos2d::CCLog("swallow");
}
