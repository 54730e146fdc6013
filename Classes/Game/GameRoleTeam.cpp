/*
 * Sets up the five roles of one battle side from a combat team and passes the battle's calls on to
 * them. The role objects live as long as the side; a new team only changes which of them are
 * valid, so the loops need no null tests. initTeam() has to come first, and setTargetTeam() must
 * follow before roles act, because each role reads its own copy of the opposing side. Some queries
 * go by simulated hit points, which change when a hit is decided, and so can be ahead of what is
 * shown.
 */
#include "Game/GameRoleTeam.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/BattleRandom.h"
#include "Game/CombatTeam.h"
#include "Game/GameRole.h"
#include "Game/GameSkillAttr.h"
#include "Game/GameState_GameBase.h"
#include "base/CCConsole.h"

USING_NS_CC;

GameRoleTeam::GameRoleTeam() : m_nTeamSkillID(0), m_pRoles{}, m_pTargetTeam(nullptr)
{
    for (int i = 0; i < kSlotCount; ++i) {
        m_pRoles[i] = new GameRole();
        m_pRoles[i]->setSlot(i);
    }
}

GameRoleTeam::~GameRoleTeam()
{
    for (GameRole*& pRole : m_pRoles) {
        // Gives back the reference that came with new in the constructor.
        if (pRole) pRole->release();
        pRole = nullptr;
    }
}

// Stricter than a test for death alone: a role still dying is already out.
bool GameRoleTeam::isActive(GameRole* pRole)
{
    return pRole && pRole->isValid() && !pRole->isDied() && !pRole->isDying();
}

int GameRoleTeam::initTeam(const SC_CombatTeam* pTeam, CGameState_GameBase* pState)
{
    if (!pTeam || !pState) {
        CCLog("GameRoleTeam::initTeam: a team and a battle state are required");
        return 0;
    }
    // All slots are reset before any is filled, so a slot the new team leaves empty stays invalid
    // and carries no skill from an earlier battle.
    for (GameRole* pRole : m_pRoles) {
        pRole->setValid(0);
        pRole->removeAllSkills();
        pRole->setOwnTeam(this);
        pRole->setGameState(pState);
    }
    m_nTeamSkillID = pTeam->TeamSkillDefinitionID;
    const int nKind = pState->getBattleKind();
    bool bAdmitted = false;
    if (const SC_SkillDefinition* pDef = CDefinitionData::shared()->getSCSkillDefinitionByID(m_nTeamSkillID)) {
        // A Suitable of 3 passes for any battle kind; other values must equal the kind. An unknown
        // skill ID leaves the team without a skill.
        bAdmitted = pDef->Suitable == 3 || pDef->Suitable == nKind;
    }
    for (const SC_CombatTeamMember& member : pTeam->Members) {
        // Positions count from 1 and slots from 0, so position 5 fills slot 4. A bad position
        // drops only that member and the set-up still returns 1.
        if (member.Position < 1 || member.Position > kSlotCount) {
            CCLog("GameRoleTeam::initTeam: member position %d is outside 1 to 5, member skipped", member.Position);
            continue;
        }
        GameRole* pRole = m_pRoles[member.Position - 1];
        pRole->setValid(1);
        pRole->showHPUI(true);
        pRole->initRole(&member, nKind);
        if (bAdmitted) {
            // Created anew for each member, so no two roles share a skill object.
            GameSkillAttr* pSkill =
                GameSkillAttr::createFromDefineData(m_nTeamSkillID, pTeam->TeamSkillLevel, pTeam->TeamSkillBonus);
            if (pSkill) {
                pSkill->setIsTeamSkill(true);
                pRole->addSkill(pSkill);
            }
        }
    }
    return 1;
}

void GameRoleTeam::setTargetTeam(GameRoleTeam* pTeam)
{
    m_pTargetTeam = pTeam;
    // Invalid roles get it too, so the link is complete whichever slots are in use.
    for (GameRole* pRole : m_pRoles) pRole->setTargetTeam(pTeam);
}

GameRole* GameRoleTeam::getGameRole(int nSlot) const
{
    // Neighbour searches rely on this null when they step past the first or last slot.
    if (nSlot < 0 || nSlot >= kSlotCount) return nullptr;
    return m_pRoles[nSlot];
}

void GameRoleTeam::update(float dt)
{
    for (GameRole* pRole : m_pRoles) pRole->update(dt);
}

int GameRoleTeam::beginRoleAction(int nSlot)
{
    GameRole* pRole = getGameRole(nSlot);
    if (!isActive(pRole)) {
        // A role that died with boosts set still loses them with its turn.
        if (pRole) pRole->clearAttackInfo();
        return 0;
    }
    int nResult = 0;
    // An imprisoned or frozen role skips its attack but still loses its modifiers below. They must
    // be cleared after attack(), which reads them.
    if (pRole->getImprisonRound() == 0 && (int)pRole->getFrozenRound() == 0) nResult = pRole->attack();
    pRole->clearAttackInfo();
    return nResult;
}

int GameRoleTeam::isAllDied()
{
    for (GameRole* pRole : m_pRoles) {
        // A side with no valid role at all also counts as dead.
        if (pRole->isValid() && pRole->getSimHP() > 0) return 0;
    }
    return 1;
}

int GameRoleTeam::getRoleCount()
{
    int nCount = 0;
    for (GameRole* pRole : m_pRoles) {
        if (isActive(pRole)) ++nCount;
    }
    return nCount;
}

GameRole* GameRoleTeam::getRadomRole()
{
    std::vector<GameRole*> vecActive;
    for (GameRole* pRole : m_pRoles) {
        if (isActive(pRole)) vecActive.push_back(pRole);
    }
    // An empty list would make the modulo divide by zero; it also costs no random draw.
    if (vecActive.empty()) return nullptr;
    return vecActive[CBattleRandom::draw() % (int)vecActive.size()];
}

GameRole* GameRoleTeam::findRoleNotBewitched()
{
    for (GameRole* pRole : m_pRoles) {
        // The lowest such slot wins. Unlike isActive(), this does not rule out a dying role.
        if (pRole->isValid() && !pRole->isDied() && pRole->getBewitchingCount() < 1) return pRole;
    }
    return nullptr;
}

int GameRoleTeam::findRoleDied(std::vector<GameRole*>& vecOut)
{
    for (GameRole* pRole : m_pRoles) {
        if (pRole->isValid() && pRole->getSimHP() <= 0) vecOut.push_back(pRole);
    }
    return 1;
}

int GameRoleTeam::castSkillAfterPearlEliminate()
{
    int nActed = 0;
    for (GameRole* pRole : m_pRoles) {
        // No early exit: each active role gets its cast, even after one has succeeded.
        if (isActive(pRole) && pRole->castSkillAfterPearlEliminate()) nActed = 1;
    }
    return nActed;
}

int GameRoleTeam::healByHeartPearl()
{
    int nHealed = 0;
    for (GameRole* pRole : m_pRoles) {
        if (!isActive(pRole)) continue;
        const int nHeal = pRole->getRoleData().HealValue;
        // Fullness is judged by the real hit points, not the simulated ones.
        if (nHeal <= 0 || pRole->getHP() >= pRole->getMaxHP()) continue;
        // Both counts are raised on the spot, because no event follows that would bring the real
        // one up later.
        pRole->addSimHP(nHeal);
        pRole->addHP(nHeal, 1, 0);
        nHealed = 1;
    }
    return nHealed;
}

void GameRoleTeam::onRoundBegin()
{
    for (GameRole* pRole : m_pRoles) {
        // Validity alone decides here and in the three hooks below, so dead roles are told as
        // well.
        if (pRole->isValid()) pRole->onRoundBegin();
    }
}

void GameRoleTeam::onRoundEnd()
{
    for (GameRole* pRole : m_pRoles) {
        if (pRole->isValid()) pRole->onRoundEnd();
    }
}

void GameRoleTeam::onTeamActionBegin()
{
    for (GameRole* pRole : m_pRoles) {
        if (pRole->isValid()) pRole->onTeamActionBegin();
    }
}

void GameRoleTeam::onTeamActionEnd()
{
    for (GameRole* pRole : m_pRoles) {
        if (pRole->isValid()) pRole->onTeamActionEnd();
    }
}
