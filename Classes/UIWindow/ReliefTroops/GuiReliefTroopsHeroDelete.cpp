/*
 * Shows the details of one borrowed relief hero, with its skill and the friend who lent it, and
 * leads on to the window that confirms its deletion. The hero is chosen by an index into the
 * shared relief hero list, passed as the opening parameter. The panel is filled in stages, hero,
 * skill and then friend, and a failed lookup ends the filling there.
 */
#include "UIWindow/ReliefTroops/GuiReliefTroopsHeroDelete.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Friend/FriendPhoto.h"
#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_NotePad.h"

using namespace KelvoUI;

int CGuiReliefTroopsHeroDelete::onRegister()
{
    bindButton("UIButton_Delete_Relief_Hero", callfunc_selector(CGuiReliefTroopsHeroDelete::onBtnClick_Button_Delete_Hero));
    bindButton("UIButton_Back", callfunc_selector(CGuiReliefTroopsHeroDelete::onBtnClick_Button_Back));
    if (auto* pNotes = findUINode<CUINode_NotePad>("UINotePad_Relief_Troops_Hero_Skill_Des"))
        pNotes->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
    return 1;
}

void CGuiReliefTroopsHeroDelete::onInit(cc_params* pParams)
{
    // Without exactly one parameter the first hero is shown. The index is checked against the
    // current list, so an empty list leaves the panel unfilled.
    const int nIndex = pParams && pParams->size() == 1 ? pParams->get_param(1)->getInt() : 0;
    const std::vector<ReliefTroopHeroData>& heroes = ReliefTroop_HeroData::shared()->getReliefTroopHeroData();
    if (nIndex < 0 || nIndex >= static_cast<int>(heroes.size())) return;
    const ReliefTroopHeroData& row = heroes[nIndex];
    CDefinitionData* pDefinitions = CDefinitionData::shared();
    const SC_HeroDefinition* pHero = pDefinitions->getSCHeroDefinitionByID(row.HeroDefinitionID);
    if (!pHero) return;
    setUITexture("UITexture_Relief_Troops_Hero_Icon", pHero->SmallIcon);
    // The frame depends on the borrowed card's stars, while icon and property come from the hero's
    // definition: 4 stars give littlecard_frame_class4.png.
    setUITexture("UITexture_Relief_Troops_Hero_Frame", "littlecard_frame_class" + std::to_string(row.Stars) + ".png");
    setUITexture("UITexture_Relief_Troops_Hero_Property", "Porperty" + std::to_string(pHero->Porperty) + ".png");
    setUIText("UIText_Relief_Troops_Hero_Level", row.CardLevel);
    // The hero's own skill, which the card may have replaced.
    const SC_SkillDefinition* pSkill = pDefinitions->getSCSkillDefinitionByID(pHero->SkillDefinitionID);
    if (!pSkill) return;
    setUITexture("UITextrue_Skill_Icon", pSkill->SkillIcon);
    setUIText("UIText_Skill_Name", pSkill->SkillName);
    if (auto* pNotes = findUINode<CUINode_NotePad>("UINotePad_Relief_Troops_Hero_Skill_Des")) {
        // Notes add up in the pad, so the old text is removed before the new description goes in.
        pNotes->clearAllNotes();
        pNotes->addNewNote(pSkill->SkillDescription.c_str());
    }
    const SC_TNFriends* pFriend = CUserData::shared()->getSCTNFriends(row.FriendID.c_str());
    // The lender may be absent from the player's friends; the hero and skill are then shown
    // without the friend's photo, name and level.
    if (!pFriend) return;
    ns_FriendPhoto::show(getUINodeByName("UITextrue_Friend_Icon"), pFriend->UserPhoto);
    setUIText("UIText_Friend_Name", pFriend->UserName);
    setUIText("UIText_LV", "LV." + std::to_string(pFriend->Level));
}

// Deletes nothing itself; it only opens the confirming window on top of this one.
void CGuiReliefTroopsHeroDelete::onBtnClick_Button_Delete_Hero()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_ReliefTroopsHeroDeleteSure);
}

void CGuiReliefTroopsHeroDelete::onBtnClick_Button_Back()
{
    popUIWnd(getUIWndId());
}
