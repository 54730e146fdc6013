/*
 * Shows the skill that a replacement gave, with its name, picture, frame and description, over a
 * looping animation. The skill id comes from the shared replacement data and not from the opening
 * parameters, so the reply has to be parsed before this window opens. Confirming stops the
 * animation, posts an event to the replacement window and closes this one.
 */
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceSuc.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplace.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceData.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Skeleton.h"

using namespace KelvoUI;

int CGuiHeroSkillReplaceSuc::onRegister()
{
    bindButton("Button_Confirm", callfunc_selector(CGuiHeroSkillReplaceSuc::onBtnClick_Button_Confirm));
    if (auto* pPad = findUINode<CUINode_NotePad>("NotePad_SkillDes")) pPad->clearAllNotes();
    findUINode("Custom_BG");
    return 1;
}

void CGuiHeroSkillReplaceSuc::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (auto* pSkeleton = getUINodeAs<CUINode_Skeleton>("Skeleton_Suc")) {
        pSkeleton->setVisible(true);
        pSkeleton->playAction(false);
        pSkeleton->setScale(2.0f);
        pSkeleton->setActionLoop(true);
    }
    const SC_SkillDefinition* pSkill =
        CDefinitionData::shared()->getSCSkillDefinitionByID(CGuiHeroSkillReplaceData::shared()->m_nGainSkillDefinitionID);
    // An id without a definition, such as the initial -1, leaves the skill fields untouched. The
    // confirm button was bound in onRegister(), so the window can still be closed.
    if (!pSkill) return;
    setUIText("Text_SkillName", pSkill->SkillName);
    setUITexture("Textrue_SkillCard", pSkill->SkillIcon);
    setUITexture("Textrue_SkillCardFrame", n_HeroSkillReplace::szSkillFrame);
    if (auto* pPad = findUINode<CUINode_NotePad>("NotePad_SkillDes")) {
        pPad->clearAllNotes();
        pPad->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
        pPad->addNewNote(pSkill->SkillDescription.c_str());
    }
}

void CGuiHeroSkillReplaceSuc::onBtnClick_Button_Confirm()
{
    playSoundEffect(SEI_BtnCommon01);
    if (CUINode* pSkeleton = getUINodeByName("Skeleton_Suc")) pSkeleton->stopAllActions();
    postEvent(E_UIWND_HeroSkillReplace, 1);
    popUIWnd(getUIWndId());
}
