// Stand-in bodies of the zombie-defence board, its pearls and the zombie that the skills call,
// until the issues of the zombie-defence board and the zombie build them. Each answers "nothing
// happened", so a skill that reaches one reports no effect.
#include "Game/PZLevelPearlPanel.h"
#include "Game/Zombie.h"

PZPearl::~PZPearl() {}
int PZPearl::getHP() const { return 0; }
int PZPearl::getMAXHP() const { return 0; }
void PZPearl::addHP(int, int) {}
void PZPearl::addHPToMax() {}
void PZPearl::relife(int) {}

PZLevelPearlPanel::PZLevelPearlPanel() : GamePearlPanel(EPPT_PlantZombie) {}
PZLevelPearlPanel::~PZLevelPearlPanel() {}
PZPearl* PZLevelPearlPanel::getPearl(int) { return nullptr; }
void PZLevelPearlPanel::getPearlOnAttack(std::vector<PZPearl*>&) {}
void PZLevelPearlPanel::getPearlDied(std::vector<PZPearl*>&) {}

bool CZombie::tryCastSkill(int, int, int, bool) { return false; }
