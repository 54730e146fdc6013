/*
 * Starts a skill zeroed, unowned and valid; both factories return null and isReady returns false,
 * so a caller has to cope with getting no skill.
 */
#include "Game/GameSkillAttr.h"

GameSkillAttr::GameSkillAttr()
    : m_nSkillID(0), m_nReleasePoint(0), m_nSuitable(0), m_nSkillLevel(0), m_bTeamSkill(false),
      m_nEffectDataType(0), m_nEffectData1(0), m_nEffectData2(0), m_nReleaseType(0), m_nReleaseValue(0),
      m_nColdRounds(0), m_nColdCounter(0), m_fColdTimeRemain(0), m_fColdTimeDuration(0), m_bUseColdTime(false),
      m_pOwner(nullptr), m_pZombie(nullptr), m_bValid(true)
{
}

GameSkillAttr::~GameSkillAttr() {}

bool GameSkillAttr::manualCal() { return false; }

void GameSkillAttr::onColdReady() {}

// Stand-in bodies until the skill kinds are built.
GameSkillAttr* GameSkillAttr::create(int, int) { return nullptr; }

GameSkillAttr* GameSkillAttr::createFromDefineData(int, int, float) { return nullptr; }

bool GameSkillAttr::isReady() { return false; }

void GameSkillAttr::addRound() {}

void GameSkillAttr::update(float) {}

// Passing true restarts the round count at 0 even if the skill was already valid; passing false
// leaves the count as it stands.
void GameSkillAttr::setValid(bool bValid)
{
    m_bValid = bValid;
    if (bValid) m_nColdCounter = 0;
}
