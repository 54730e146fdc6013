#ifndef __BATTLE_SOUND_SWITCH_H__
#define __BATTLE_SOUND_SWITCH_H__

namespace KelvoUI {
class CUINode_SpriteButton;
}

// The sound switch of the battle screens (fight and egg): setting 1 is on, 2 off.
namespace ns_BattleSound {

const int kSoundOn = 1;
const int kSoundOff = 2;

// Shows the setting on the button (may be null) and turns music and effects on or off with it.
void apply(KelvoUI::CUINode_SpriteButton* pButton, int nValue);
// The stored setting, written as on when there is none yet; 0 when it is neither on nor off.
int stored();
// Stores the switch's new setting, which holds for this run even when it cannot be saved; then
// the player reads that it was not saved and the answer is false. The caller applies it either way.
bool store(int nValue);

}  // namespace ns_BattleSound

#endif
