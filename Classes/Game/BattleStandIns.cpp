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
int CZombie::calRealDamage(stDamageInfo*, int*) { return 0; }

void CZombie::addSimHP(int nDelta)
{
    const long long sum = (long long)m_nSimHP + nDelta;
    m_nSimHP = sum < 0 ? 0 : sum > 2147483647 ? 2147483647 : (int)sum;
}

PZLevelPearlPanelGrid::~PZLevelPearlPanelGrid() {}

void PZLevelPearlPanelGrid::setBlock(bool bBlock, int nHP)
{
    m_nBlockFlags = bBlock ? 1 : 0;
    if (bBlock) m_nBlockHP = nHP;
}

void PZLevelPearlPanelGrid::enableBlock(bool bEnable)
{
    m_nBlockFlags = bEnable ? (m_nBlockFlags | 2) : (m_nBlockFlags & ~2);
}

cocos2d::CCNode* PZLevelPearlPanelGrid::getBlockAnim() { return nullptr; }
