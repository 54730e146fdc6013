// The role's attack: the per-action modifiers that skills set before the role acts, and their
// reset after the action.
//
// Stand-in: attack() fires the before-attack skills and answers as specified but launches
// nothing; the kill chance, counter-attack, special missiles and roadblock throw answer that
// nothing happened. The issue of the role attacks builds them.
#include "Game/GameRole.h"

#include <algorithm>

int GameRole::attack()
{
    if (m_roleData.AreaAttackValue < 0 && m_roleData.SingleAttackValue < 0) return 0;
    onPerAttack();
    return 1;
}

void GameRole::clearAttackInfo()
{
    m_roleData.SingleAttackValue = -1;
    m_roleData.AreaAttackValue = -1;
    m_roleData.HealValue = 0;
    m_pPerishTogetherTarget = nullptr;
    m_nAreaAttackCount = 1;
    m_nSingleAttackCount = 1;
    m_nDecapitateChance = 0;
    m_fDamageFactor = 1.0f;
    m_nArmorBreak = 0;
    m_nSpurtingPercent = 0;
    m_nHematophagiaPercent = 0;
    m_nGroupFight = 0;
    m_nPerishTogether = 0;
    m_nPerishTogetherPercent = 0;
}

int GameRole::setAttackCount(int nCount)
{
    if (nCount > 1) {
        m_nAreaAttackCount = nCount;
        m_nSingleAttackCount = nCount;
    }
    return 1;
}

int GameRole::setArmorBreak(int)
{
    m_nArmorBreak = 1;
    return 1;
}

int GameRole::setSpurting(int nPercent)
{
    m_nSpurtingPercent = nPercent;
    return 1;
}

int GameRole::setCrisisAttackFactor(float fFactor)
{
    m_fDamageFactor = fFactor;
    return 1;
}

int GameRole::setHematophagiaFactor(int nPercent)
{
    m_nHematophagiaPercent = std::max(m_nHematophagiaPercent, nPercent);
    return 1;
}

int GameRole::setGroupFight(bool bGroup)
{
    m_nGroupFight = bGroup ? 1 : 0;
    return 1;
}

int GameRole::setPerishTogether(bool bPerish, int nPercent)
{
    m_nPerishTogether = bPerish ? 1 : 0;
    m_nPerishTogetherPercent = nPercent;
    return 1;
}

int GameRole::setKillInfo(int, int) { return 0; }
void GameRole::attackBack(int) {}
int GameRole::throwRoadblock(int) { return 0; }
int GameRole::launchCriticalMissile(float) { return 0; }
int GameRole::launchMultiMissile(int) { return 0; }
int GameRole::launchDecapitateMissile(int, int) { return 0; }
int GameRole::launchBreakArmorMissile() { return 0; }
int GameRole::launchSpurtingMissile(int) { return 0; }
int GameRole::launchPenetrateMissile(float, float) { return 0; }
int GameRole::launchHematophagiaMissile(int) { return 0; }
