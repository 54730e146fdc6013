#ifndef __RELIEF_TROOP_PANEL_H__
#define __RELIEF_TROOP_PANEL_H__

#include <string>

class CUIWindow;
struct ReliefTroopHeroData;
namespace KelvoUI {
class CUIInterface;
}

// The widgets the relief windows share: a hero row of the lists (windows 51 and 54) and the troop
// panel of five slots with the team's equipment and skill (windows 52 and 55).
namespace ns_ReliefTroopPanel {
const int kSlots = 5;
const int kStars = 7;
extern const char* const szEmptyCard;

// Fills a list item from a hero row: stars (a count outside 0 to 7 leaves them as they are),
// name, icon, property, level, numbers, strength and skill name.
void fillHeroItem(KelvoUI::CUIInterface* pItem, const ReliefTroopHeroData& row);

// One slot of the troop panel emptied: empty icon, no texts, numbers "0", stars off; the level
// text becomes szLevel.
void clearSlot(CUIWindow* pWindow, int nSlot, const char* szLevel);
// Slot n from a hero: property, name, level, icon, the seven stars lit up to nStars, the four
// numbers under life, attack, recover and defence, the strength and the skill name. False,
// changing nothing, without the hero definition.
bool fillSlot(CUIWindow* pWindow, int nSlot, int nHeroDefinitionID, int nStars, int nCardLevel, int nHP,
              int nAttackPower, int nRestoreHP, int nDefensePower, int nStrength, int nSkillDefinitionID);
// The equipment bonuses of the panel: the skill name and value when the skill exists, the four
// percentages, the credit and the frame of the level (no frame past the card frames' range).
void fillEquipment(CUIWindow* pWindow, int nLevel, int nSkillID, float fSkill, float fAttack, float fRestore,
                   float fDefense, float fHP, int nTotalCredit);
// The panel without equipment.
void showNoEquipment(CUIWindow* pWindow);
// The team skill part of the panel for the team's skill (0: none).
void showTeamSkill(CUIWindow* pWindow, int nTeamSkillID);
// "%d/1": 1 when the relief troop was used today.
std::string dailyUseText();
}  // namespace ns_ReliefTroopPanel

#endif
