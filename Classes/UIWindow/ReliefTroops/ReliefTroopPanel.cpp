/*
 * Writes hero, equipment and team skill data into widgets that are found by name. List items use
 * fixed names, while the troop panel has the slot number inside each name. The callers pass the
 * numbers, and the definition pool adds names, icons and skill texts by id. Nothing is remembered
 * between calls, so a widget that a call does not set keeps its former content. clearSlot and
 * fillSlot write the same set of widgets, which means a new slot widget has to be added to both.
 */
#include "UIWindow/ReliefTroops/ReliefTroopPanel.h"

#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/ReliefTroops/ReliefTroopData.h"
#include "UIWindow/UIWindow.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/time/KVTime.h"

using namespace KelvoUI;

namespace ns_ReliefTroopPanel {

const char* const szEmptyCard = "littlecard_empty.png";

namespace {

const char* const szStarOn = "star_active.png";
const char* const szStarOff = "star_inactive.png";

// Slot 3 with "Icon" gives "UITexture_ReliefTroops_Hero3_Icon".
std::string reliefSlotName(int nSlot, const char* szPart)
{
    return "UITexture_ReliefTroops_Hero" + std::to_string(nSlot) + "_" + szPart;
}

// The text counterpart of reliefSlotName: slot 2 with "LifeNum" gives
// "UIText_ReliefTroops_Hero2_LifeNum".
std::string slotText(int nSlot, const char* szPart)
{
    return "UIText_ReliefTroops_Hero" + std::to_string(nSlot) + "_" + szPart;
}

// The value is already in percent and is not multiplied by 100: 12.5 with "+%.1f%%" gives
// "+12.5%", and 7.6 with "+%.f%%" rounds to "+8%". The format must consume exactly one double.
std::string reliefPercent(const char* szFormat, float fValue)
{
    char szText[48];
    std::snprintf(szText, sizeof(szText), szFormat, static_cast<double>(fValue));
    return szText;
}

std::string propertyIcon(int nPorperty)
{
    const char* szIcon = CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(nPorperty));
    // A std::string must not be built from a null pointer, so a property without an icon becomes
    // an empty name.
    return szIcon ? szIcon : "";
}

// An id without a definition gives an empty text, which lets callers overwrite an old skill name
// without a check of their own.
std::string reliefSkillName(int nSkillDefinitionID)
{
    const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(nSkillDefinitionID);
    return pSkill ? pSkill->SkillName : std::string();
}

}  // namespace

void fillHeroItem(CUIInterface* pItem, const ReliefTroopHeroData& row)
{
    if (!pItem) return;
    const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(row.HeroDefinitionID);
    // With 3 stars, widgets 1 to 3 are lit and 4 to 7 are dark. Unlike fillSlot, a count such as 9
    // is not drawn as seven lit stars.
    if (row.Stars >= 0 && row.Stars <= kStars) {
        for (int n = 1; n <= kStars; ++n)
            CUIWindow::setUITexture(pItem->getUINodeByName(("UITexture_ReliefTroops_Hero_Active_Star" + std::to_string(n)).c_str()),
                                    n <= row.Stars ? szStarOn : szStarOff);
    }
    // Without a definition the name, icon and property stay untouched, yet the level and the
    // numbers below are still written from the row.
    if (pHero) {
        CUIWindow::setUIText(pItem->getUINodeByName("UIText_ReliefTroops_Hero_Name"), pHero->HeroName);
        CUIWindow::setUITexture(pItem->getUINodeByName("UITexture_ReliefTroops_Hero_Icon"), pHero->SmallIcon);
        CUIWindow::setUITexture(pItem->getUINodeByName("UITexture_ReliefTroops_Hero_Property"),
                                propertyIcon(pHero->Porperty));
    }
    CUIWindow::setUIText(pItem->getUINodeByName("UIText_ReliefTroops_Hero_Level"), row.CardLevel);
    CUIWindow::setUIText(pItem->getUINodeByName("UIText_ReliefTroops_Hero_LifeNum"), row.HP);
    CUIWindow::setUIText(pItem->getUINodeByName("UIText_ReliefTroops_Hero_RecoverNum"), row.RestoreHP);
    CUIWindow::setUIText(pItem->getUINodeByName("UIText_ReliefTroops_Hero_DefenseNum"), row.DefensePower);
    CUIWindow::setUIText(pItem->getUINodeByName("UIText_ReliefTroops_Hero_AttackNum"), row.AttackPower);
    // The strength is worked out from the row's four numbers; row.HeroPower is not used.
    // getPowerNum takes recovery before attack, and as all are ints a swapped order would still
    // compile.
    CUIWindow::setUIText(pItem->getUINodeByName("UIText_ReliefTroops_Hero_StrengthNum"),
                         CGUIHeroUpgradeData::getPowerNum(row.HP, row.RestoreHP, row.AttackPower, row.DefensePower));
    CUIWindow::setUIText(pItem->getUINodeByName("UIText_ReliefTroops_Hero_SkillName"), reliefSkillName(row.SkillDefinitionID));
}

// The caller chooses the level text because the windows need not show an empty slot's level alike.
void clearSlot(CUIWindow* pWindow, int nSlot, const char* szLevel)
{
    pWindow->setUITexture(reliefSlotName(nSlot, "Icon").c_str(), szEmptyCard);
    pWindow->setUITexture(reliefSlotName(nSlot, "Property").c_str(), "");
    pWindow->setUIText(slotText(nSlot, "Name").c_str(), "");
    pWindow->setUIText(slotText(nSlot, "Level").c_str(), szLevel);
    pWindow->setUIText(slotText(nSlot, "SkillName").c_str(), "");
    for (const char* szPart : {"LifeNum", "AttackNum", "RecoverNum", "DefenseNum", "StrengthNum"})
        pWindow->setUIText(slotText(nSlot, szPart).c_str(), "0");
    // Builds names in two steps: slot 2, star 4 gives "UITexture_ReliefTroops_Hero2_Active_Star4".
    // The temporary strings live until the whole call ends, so passing their c_str() is valid.
    for (int n = 1; n <= kStars; ++n)
        pWindow->setUITexture(reliefSlotName(nSlot, ("Active_Star" + std::to_string(n)).c_str()).c_str(), szStarOff);
}

// Takes the strength ready-made instead of computing it. The parameters run HP, attack, recovery,
// defence, which is not the order getPowerNum uses, so check the order when adding a caller.
bool fillSlot(CUIWindow* pWindow, int nSlot, int nHeroDefinitionID, int nStars, int nCardLevel, int nHP,
              int nAttackPower, int nRestoreHP, int nDefensePower, int nStrength, int nSkillDefinitionID)
{
    const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(nHeroDefinitionID);
    // Tested before the first write, so a false result leaves the slot exactly as it was.
    if (!pHero) return false;
    pWindow->setUITexture(reliefSlotName(nSlot, "Property").c_str(), propertyIcon(pHero->Porperty));
    pWindow->setUIText(slotText(nSlot, "Name").c_str(), pHero->HeroName);
    pWindow->setUIText(slotText(nSlot, "Level").c_str(), nCardLevel);
    pWindow->setUITexture(reliefSlotName(nSlot, "Icon").c_str(), pHero->SmallIcon);
    // The count is not range-checked: 9 lights all seven stars and a negative count lights none.
    for (int n = 1; n <= kStars; ++n)
        pWindow->setUITexture(reliefSlotName(nSlot, ("Active_Star" + std::to_string(n)).c_str()).c_str(),
                              n <= nStars ? szStarOn : szStarOff);
    pWindow->setUIText(slotText(nSlot, "LifeNum").c_str(), nHP);
    pWindow->setUIText(slotText(nSlot, "AttackNum").c_str(), nAttackPower);
    pWindow->setUIText(slotText(nSlot, "RecoverNum").c_str(), nRestoreHP);
    pWindow->setUIText(slotText(nSlot, "DefenseNum").c_str(), nDefensePower);
    pWindow->setUIText(slotText(nSlot, "StrengthNum").c_str(), nStrength);
    pWindow->setUIText(slotText(nSlot, "SkillName").c_str(), reliefSkillName(nSkillDefinitionID));
    return true;
}

// Leaves the equipment picture to the caller, since it comes from the goods definition and not
// from these values. The skill bonus is shown with one decimal, the other four as whole
// percentages.
void fillEquipment(CUIWindow* pWindow, int nLevel, int nSkillID, float fSkill, float fAttack, float fRestore,
                   float fDefense, float fHP, int nTotalCredit)
{
    const char* szFrame = CTNConstData::getCardFrame_Equip(static_cast<E_StarLevel>(nLevel));
    // A null frame is turned into an empty texture name, which also replaces the frame of
    // equipment shown earlier.
    pWindow->setUITexture("Textrue_frame", szFrame ? szFrame : "");
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(nSkillID)) {
        pWindow->setUIText("Text_Weapon_Skill_Name", pSkill->SkillName);
        pWindow->setUIText("Text_Weapon_Skill_Value", reliefPercent("+%.1f%%", fSkill));
    } else {
        // Blanked explicitly, or the skill of equipment shown earlier would remain.
        pWindow->setUIText("Text_Weapon_Skill_Name", "");
        pWindow->setUIText("Text_Weapon_Skill_Value", "");
    }
    pWindow->setUIText("Text_Weapon_Attack_Value", reliefPercent("+%.f%%", fAttack));
    pWindow->setUIText("Text_Weapon_Restore_Value", reliefPercent("+%.f%%", fRestore));
    pWindow->setUIText("Text_Weapon_Defense_Value", reliefPercent("+%.f%%", fDefense));
    pWindow->setUIText("Text_Weapon_HP_Value", reliefPercent("+%.f%%", fHP));
    pWindow->setUIText("Text_Weapon_Remain_Num", nTotalCredit);
}

void showNoEquipment(CUIWindow* pWindow)
{
    pWindow->setUIVisible("Custom_Team_Equipment", false);
    pWindow->setUIVisible("Custom_No_Team_Equipment", true);
    // Replaces the goods icon that an earlier team may have left in the same widget.
    pWindow->setUITexture("Textrue_pic", szEmptyCard);
    for (const char* szName :
         {"Text_Weapon_Attack_Value", "Text_Weapon_Defense_Value", "Text_Weapon_HP_Value", "Text_Weapon_Restore_Value"})
        pWindow->setUIText(szName, "");
}

void showTeamSkill(CUIWindow* pWindow, int nTeamSkillID)
{
    // Zero is the id for no skill: only the two containers are switched, and the texts in the
    // hidden one are not touched.
    if (nTeamSkillID == 0) {
        pWindow->setUIVisible("Custom_Team_Skill", false);
        pWindow->setUIVisible("Custom_Team_Skill_Lack", true);
        return;
    }
    pWindow->setUIVisible("Custom_Team_Skill", true);
    pWindow->setUIVisible("Custom_Team_Skill_Lack", false);
    std::string strTeamName;
    // The team name is found backwards, from the skill to the combination that grants it. Null
    // entries are passed over and the first match wins; with no match the name becomes empty.
    for (const SC_TeamCombDefinition* pComb : CDefinitionData::shared()->getSCTeamCombDefinitionAll()) {
        if (pComb && pComb->SkillDefinitionID == nTeamSkillID) {
            strTeamName = pComb->TeamCombName;
            break;
        }
    }
    pWindow->setUIText("Text_Team_Name", strTeamName);
    auto* pNotes = pWindow->findUINode<CUINode_NotePad>("NotePad_Team_Skill_Des");
    if (pNotes) pNotes->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
    const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(nTeamSkillID);
    // An unknown skill id still shows the container, but with an empty icon, name and description.
    pWindow->setUITexture("Textrue_Skill_Icon", pSkill ? pSkill->SkillIcon : "");
    pWindow->setUIText("Text_Team_Skill_Name", pSkill ? pSkill->SkillName : "");
    if (pNotes) {
        // Notes are added to those already there, so the old description has to be cleared first.
        pNotes->clearAllNotes();
        pNotes->addNewNote(pSkill ? pSkill->SkillDescription.c_str() : "");
    }
}

// Gives "0/1" when there is no user record, no stored time, or a time before today, and "1/1"
// otherwise.
std::string dailyUseText()
{
    const CUserInfo* pUserInfo = CUserInfo::shared();
    int nUsed = 0;
    if (pUserInfo->m_pUserInfo) {
        const std::string& strLast = pUserInfo->m_pUserInfo->m_strFriendsTeamLastUsed;
        nUsed = !strLast.empty() &&
                        !KelvoHelper::CKVTime::isTimeBeforeToday(strLast, KelvoHelper::E_TimeFormat_DateTime)
                    ? 1
                    : 0;
    }
    return std::to_string(nUsed) + "/1";
}

}  // namespace ns_ReliefTroopPanel
