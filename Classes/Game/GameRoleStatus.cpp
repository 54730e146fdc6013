// The role's status hooks.
//
// Stand-in: neutral bodies with the final signatures until the statuses, the on-death and
// under-attack skills and the battle state's death callback are built.
#include "Game/GameRole.h"

void GameRole::addImprisonRound(int) {}

int GameRole::onDied() { return 1; }

int GameRole::castSkillUnderAttack() { return 0; }

void GameRole::removeAllEffectAnim() {}
