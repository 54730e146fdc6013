// The role's attacks on zombies: the zombie-defence branch of the action, the melee jump, the
// skill-driven special missiles and the roadblock throw.
#include "Game/GameRole.h"

bool GameRole::attackZombies(float&) { return false; }
int GameRole::throwRoadblock(int) { return 0; }
int GameRole::launchCriticalMissile(float) { return 0; }
int GameRole::launchMultiMissile(int) { return 0; }
int GameRole::launchDecapitateMissile(int, int) { return 0; }
int GameRole::launchBreakArmorMissile() { return 0; }
int GameRole::launchSpurtingMissile(int) { return 0; }
int GameRole::launchPenetrateMissile(float, float) { return 0; }
int GameRole::launchHematophagiaMissile(int) { return 0; }
