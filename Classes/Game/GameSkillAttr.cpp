#include "Game/GameSkillAttr.h"

#include <utility>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/BattleRandom.h"
#include "Game/FightLevelPearlPanel.h"
#include "Game/GamePearlPanel.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_Fight.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/Zombie.h"
#include "base/CCGeometry.h"

USING_NS_CC;

namespace {

// Timed board protections of the zombie defence last this long.
const float kBoardEffectTime = 5.0f;
// Kill skills decapitate targets below this HP percent.
const int kDecapitateHPPercent = 80;

// The zombie-defence state a role's board belongs to, or null.
CGameState_PlantZombie_Ver2* zombieStateOf(GameRole* pOwner)
{
    GamePearlPanel* pBoard = pOwner ? pOwner->getGamePearlPanel() : nullptr;
    return pBoard ? dynamic_cast<CGameState_PlantZombie_Ver2*>(pBoard->getGameState()) : nullptr;
}

CGameState_Fight* fightStateOf(GameRole* pOwner)
{
    GamePearlPanel* pBoard = pOwner ? pOwner->getGamePearlPanel() : nullptr;
    return pBoard ? dynamic_cast<CGameState_Fight*>(pBoard->getGameState()) : nullptr;
}

bool alive(GameRole* pRole)
{
    return pRole && pRole->isValid() && !pRole->isDied() && !pRole->isDying();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The base: making, readiness and cool-down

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

GameSkillAttr* GameSkillAttr::create(int nSkillType, int nSkillID)
{
    GameSkillAttr* pSkill = nullptr;
    if (nSkillID >= 101) {
        pSkill = new GameSkillAttr_Zombie();
    } else {
        switch (nSkillType) {
        case 1: pSkill = new GameSkillAttr_DefanceUp(); break;
        case 2: pSkill = new GameSkillAttr_Attack(); break;
        case 3: pSkill = new GameSkillAttr_Heal(); break;
        case 4: pSkill = new GameSkillAttr_Relife(); break;
        case 5: pSkill = new GameSkillAttr_Pearl(nSkillID); break;
        case 6: pSkill = new GameSkillAttr_Control(); break;
        case 7: pSkill = new GameSkillAttr_Award(); break;
        default: return nullptr;
        }
    }
    pSkill->m_nSkillID = nSkillID;
    return pSkill;
}

GameSkillAttr* GameSkillAttr::createFromDefineData(int nSkillID, int nSkillLevel, float fBonus)
{
    CDefinitionData* pData = CDefinitionData::shared();
    const SC_SkillDefinition* pDef = pData->getSCSkillDefinitionByID(nSkillID);
    if (!pDef) return nullptr;
    const std::vector<SC_SkillEffectDefinition*> vecEffects = pData->getSCSkillEffectDefinitionByID(nSkillID);
    GameSkillAttr* pSkill = create(pDef->SkillType, nSkillID);
    if (!pSkill) return nullptr;
    pSkill->m_nReleasePoint = pDef->ReleasePoint;
    pSkill->m_nSuitable = pDef->Suitable;
    for (const SC_SkillEffectDefinition* pEffect : vecEffects) {
        if (!pEffect || pEffect->SkillLevel != nSkillLevel) continue;
        pSkill->m_nSkillLevel = nSkillLevel;
        pSkill->m_nEffectDataType = pEffect->EffectDataType;
        pSkill->m_nEffectData1 = pEffect->EffectData1;
        pSkill->m_nEffectData2 = pEffect->EffectData2;
        pSkill->m_nReleaseType = pEffect->ReleaseType;
        pSkill->m_nReleaseValue = (int)((float)pEffect->ReleaseFrequency * (fBonus + 100.0f) / 100.0f);
        if (pEffect->ReleaseType == 1) {
            pSkill->m_nColdRounds = pEffect->ReleaseFrequency;
            pSkill->m_nColdCounter = pEffect->ReleaseFrequency;
        }
        break;
    }
    return pSkill;
}

bool GameSkillAttr::isReady()
{
    if (!m_bValid) return false;
    if (m_nReleaseType == 2) return true;
    if (m_nReleaseType != 1) return false;
    if (m_pOwner && (m_pOwner->getImprisonRound() != 0 || (int)m_pOwner->getFrozenRound() != 0)) return false;
    return m_bUseColdTime ? m_fColdTimeRemain <= 0 : m_nColdCounter == 0;
}

void GameSkillAttr::addRound()
{
    if (m_nReleaseType != 1) return;
    const int nKind = boardKind();
    if (nKind == 0) return;
    bool bCount = false;
    if (m_nSuitable == 1 || m_nSuitable == 2) bCount = true;
    else if (m_nSuitable == 3) bCount = nKind == EPPT_Fight || nKind == EPPT_PlantZombie;
    if (bCount && m_nColdCounter > 0) --m_nColdCounter;
}

void GameSkillAttr::update(float dt)
{
    if (m_fColdTimeDuration <= 0 || m_fColdTimeRemain <= 0) return;
    m_fColdTimeRemain -= dt;
    if (m_fColdTimeRemain <= 0) {
        m_fColdTimeRemain = 0;
        onColdReady();
    }
}

void GameSkillAttr::setValid(bool bValid)
{
    m_bValid = bValid;
    if (bValid) m_nColdCounter = 0;
}

bool GameSkillAttr::ownerReady() { return m_pOwner && m_pOwner->getGamePearlPanel() && isReady(); }

int GameSkillAttr::boardKind() const
{
    GamePearlPanel* pBoard = m_pOwner ? m_pOwner->getGamePearlPanel() : nullptr;
    return pBoard ? pBoard->getPanelType() : 0;
}

bool GameSkillAttr::fightRule() const
{
    return m_nSuitable == 1 || (m_nSuitable == 3 && boardKind() == EPPT_Fight);
}

bool GameSkillAttr::zombieRule() const
{
    return m_nSuitable == 2 || (m_nSuitable == 3 && boardKind() == EPPT_PlantZombie);
}

int GameSkillAttr::rangeDraw() const { return CBattleRandom::range(m_nEffectData1, m_nEffectData2); }

bool GameSkillAttr::chanceAtMost() const { return CBattleRandom::draw() % 101 <= m_nReleaseValue; }

bool GameSkillAttr::chanceBelow() const { return CBattleRandom::draw() % 101 < m_nReleaseValue; }

void GameSkillAttr::resetCold()
{
    m_fColdTimeRemain = m_fColdTimeDuration;
    m_nColdCounter = m_nColdRounds;
}

void GameSkillAttr::playCastAnim()
{
    if (m_pOwner) m_pOwner->playCastSkillAnim();
}

// ---------------------------------------------------------------------------------------------
// Defence

bool GameSkillAttr_DefanceUp::cal()
{
    if (!ownerReady()) return false;
    const int id = m_nSkillID;
    if (id >= 1 && id <= 5) {
        if (!fightRule()) return false;
        m_pOwner->setPropertyDefance(m_nEffectData1, m_nEffectData2);
        m_pOwner->addBlockEffect(id, 1);
    } else if (id == 6) {
        if (!fightRule() || m_nReleaseType != 1) return false;
        m_pOwner->setHide(true);
    } else if (id == 7) {
        if (m_nReleaseType != 1 || m_nEffectDataType != 2) return false;
        m_pOwner->setDefenceUPPercent(m_nEffectData1, 1);
    } else if (id == 58) {
        if (!fightRule() || m_nReleaseType != 2 || m_pOwner->getHP() < 1 || !chanceBelow()) return false;
        m_pOwner->attackBack(m_nEffectData1);
        return true;
    } else {
        return false;
    }
    playCastAnim();
    resetCold();
    return true;
}

bool GameSkillAttr_DefanceUp::manualCal()
{
    if (!m_pOwner || !m_pOwner->getGamePearlPanel() || !zombieRule()) return false;
    const int id = m_nSkillID;
    if (id == 8) {
        if (!m_pOwner->throwRoadblock(m_nEffectData2)) return false;
        resetCold();
        return true;
    }
    if (id < 1 || id > 7) return false;
    CGameState_PlantZombie_Ver2* pState = zombieStateOf(m_pOwner);
    if (!pState) return false;
    static const int kColors[5] = {2, 3, 1, 5, 4};
    if (id <= 5) pState->setTimeZombieReduceDamage(kColors[id - 1], kBoardEffectTime);
    else if (id == 6) pState->setTimePearlDodge(kBoardEffectTime);
    else pState->setTimePearlDefenceUp(kBoardEffectTime, m_nEffectData1);
    playCastAnim();
    resetCold();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Attack

bool GameSkillAttr_Attack::cal()
{
    if (!ownerReady()) return false;
    GameRole* pOwner = m_pOwner;
    const char* szName = nullptr;
    switch (m_nSkillID) {
    case 9:
        if (!fightRule()) return false;
        pOwner->setCrisisAttackFactor(m_nEffectData1 / 100.0f);
        szName = "baoji";
        break;
    case 10:
        if (!fightRule()) return false;
        pOwner->setAttackCount(m_nEffectData1);
        szName = "lianji";
        break;
    case 11:
        if (!fightRule() || m_nReleaseType != 1 || !pOwner->setKillInfo(kDecapitateHPPercent, m_nEffectData1)) {
            return false;
        }
        szName = "zhanshou";
        break;
    case 12:
        if (!fightRule()) return false;
        pOwner->setSpurting(rangeDraw());
        szName = "jianshe";
        break;
    case 13:
        if (!fightRule()) return false;
        pOwner->setHematophagiaFactor(rangeDraw());
        szName = "xixue";
        break;
    case 14:
        if (!fightRule()) return false;
        pOwner->setArmorBreak(1);
        szName = "pojia";
        break;
    case 15:
        return true;
    case 61:
        if (m_nReleaseType != 2 || !chanceAtMost()) return false;
        pOwner->setAttackCount(rangeDraw());
        playCastAnim();
        return true;
    case 62:
        if (m_nReleaseType != 2 || !chanceAtMost()) return false;
        pOwner->setGroupFight(true);
        playCastAnim();
        return true;
    case 70: {
        GameRoleTeam* pOwn = pOwner->getOwnTeam();
        GameRoleTeam* pTarget = pOwner->getTargetTeam();
        if (!fightRule() || m_nReleaseType != 2 || !pOwn || !pTarget) return false;
        if (pOwn->getRoleCount() <= pTarget->getRoleCount() || !chanceAtMost()) return false;
        pOwner->setPerishTogether(true, rangeDraw());
        playCastAnim();
        return true;
    }
    default:
        return false;
    }
    if (CGameState_Fight* pFight = fightStateOf(pOwner)) pFight->playSkillEffect(szName);
    playCastAnim();
    resetCold();
    return true;
}

bool GameSkillAttr_Attack::manualCal()
{
    if (!m_pOwner || !m_pOwner->getGamePearlPanel() || !zombieRule()) return false;
    GameRole* pOwner = m_pOwner;
    int nLaunched = 0;
    switch (m_nSkillID) {
    case 9: nLaunched = pOwner->launchCriticalMissile(m_nEffectData2 / 100.0f); break;
    case 10: nLaunched = pOwner->launchMultiMissile(m_nEffectData2); break;
    case 11: nLaunched = pOwner->launchDecapitateMissile(kDecapitateHPPercent, m_nEffectData1); break;
    case 12: nLaunched = pOwner->launchSpurtingMissile(rangeDraw()); break;
    case 13: nLaunched = pOwner->launchHematophagiaMissile(rangeDraw()); break;
    case 14: nLaunched = pOwner->launchBreakArmorMissile(); break;
    case 15: nLaunched = pOwner->launchPenetrateMissile((float)m_nEffectData1, m_nEffectData2 / 100.0f); break;
    default: return false;
    }
    if (!nLaunched) return false;
    playCastAnim();
    resetCold();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Heal

void GameSkillAttr_Heal::setLevel(int) {}

int GameSkillAttr_Heal::healAmount(int nDraw) const
{
    return (int)((float)m_pOwner->getRecoverVal() * ((float)nDraw / 100.0f));
}

void GameSkillAttr_Heal::healRole(GameRole* pRole, int nAmount)
{
    pRole->addSimHP(nAmount);
    pRole->addHP(nAmount, 1, 0);
    pRole->playEffect("huifu", ccp(67, 56));
}

bool GameSkillAttr_Heal::cal()
{
    if (!ownerReady()) return false;
    GameRoleTeam* pTeam = m_pOwner->getOwnTeam();
    const int id = m_nSkillID;
    if (id == 16 || id == 17 || id == 18) {
        if (m_nReleaseType != 1 || !fightRule() || !pTeam) return false;
        // The living roles of the own team, in slot order.
        std::vector<GameRole*> vecRoles;
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
            GameRole* pRole = pTeam->getGameRole(i);
            if (alive(pRole)) vecRoles.push_back(pRole);
        }
        if (id == 18) {
            for (GameRole* pRole : vecRoles) pRole->setRecoverUPFactor(rangeDraw());
        } else {
            if (vecRoles.empty()) return false;
            // Lowest hit points first, the lower slot on a tie.
            std::vector<GameRole*> vecChosen;
            const size_t nWanted = id == 16 ? 1 : 3;
            while (vecChosen.size() < nWanted && !vecRoles.empty()) {
                size_t nBest = 0;
                for (size_t i = 1; i < vecRoles.size(); ++i) {
                    if (vecRoles[i]->getHP() < vecRoles[nBest]->getHP()) nBest = i;
                }
                vecChosen.push_back(vecRoles[nBest]);
                vecRoles.erase(vecRoles.begin() + (long)nBest);
            }
            const int nAmount = healAmount(rangeDraw());
            for (GameRole* pRole : vecChosen) healRole(pRole, nAmount);
        }
        playCastAnim();
        resetCold();
        return true;
    }
    if (id == 65 || id == 67) {
        if (!fightRule() || m_nReleaseType != 2 || !chanceBelow()) return false;
        if (id == 65) {
            m_pOwner->relife(m_nEffectData1);
        } else {
            m_pOwner->setHematophagiaFactor(m_nEffectData1);
            playCastAnim();
        }
        return true;
    }
    return false;
}

bool GameSkillAttr_Heal::manualCal()
{
    if (!m_pOwner || !m_pOwner->getGamePearlPanel() || m_nReleaseType != 1 || !zombieRule()) return false;
    PZLevelPearlPanel* pBoard = dynamic_cast<PZLevelPearlPanel*>(m_pOwner->getGamePearlPanel());
    switch (m_nSkillID) {
    case 16: {
        std::vector<PZPearl*> vecPearls;
        if (pBoard) pBoard->getPearlOnAttack(vecPearls);
        if (vecPearls.empty()) return false;
        vecPearls[CBattleRandom::draw() % (int)vecPearls.size()]->addHPToMax();
        playCastAnim();
        break;
    }
    case 17: {
        const int nDraw = rangeDraw();
        for (int i = 0; pBoard && i < 35; ++i) {
            PZPearl* pPearl = pBoard->getPearl(i);
            if (pPearl && pPearl->getHP() < pPearl->getMAXHP()) {
                pPearl->addHP(m_pOwner->getRecoverVal() * nDraw / 100, 0);
            }
        }
        break;
    }
    case 18: {
        CGameState_PlantZombie_Ver2* pState = zombieStateOf(m_pOwner);
        if (!pState) return false;
        pState->setTimeAddPearlRecover(kBoardEffectTime, rangeDraw());
        playCastAnim();
        break;
    }
    default:
        return false;
    }
    resetCold();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Revival

bool GameSkillAttr_Relife::cal()
{
    if (!ownerReady() || m_nSkillID != 19 || m_nReleaseType != 1 || !fightRule()) return false;
    GameRoleTeam* pTeam = m_pOwner->getOwnTeam();
    if (!pTeam) return false;
    std::vector<GameRole*> vecDead;
    pTeam->findRoleDied(vecDead);
    if (vecDead.empty()) return false;
    GameRole* pChosen = vecDead[CBattleRandom::draw() % (int)vecDead.size()];
    pChosen->relife(rangeDraw());
    resetCold();
    return true;
}

bool GameSkillAttr_Relife::manualCal()
{
    if (!m_pOwner || !m_pOwner->getGamePearlPanel() || m_nSkillID != 19 || !zombieRule()) return false;
    PZLevelPearlPanel* pBoard = dynamic_cast<PZLevelPearlPanel*>(m_pOwner->getGamePearlPanel());
    std::vector<PZPearl*> vecDead;
    if (pBoard) pBoard->getPearlDied(vecDead);
    const int nPercent = rangeDraw();
    if (vecDead.empty()) return false;
    // This shuffle (down to 2, modulo i) fixes the draws that replayed battles rely on.
    const int nCount = (int)vecDead.size();
    for (int i = nCount - 1; i >= 2; --i) std::swap(vecDead[i], vecDead[CBattleRandom::draw() % i]);
    const int nRevive = std::max(nCount / 2, 1);
    for (int i = 0; i < nRevive; ++i) vecDead[i]->relife(nPercent);
    resetCold();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Pearls

GameSkillAttr_Pearl::GameSkillAttr_Pearl(int nSkillID) : m_nEnhanceColor(0)
{
    static const int kColors[6] = {5, 4, 3, 1, 2, 6};
    if (nSkillID >= 20 && nSkillID <= 25) m_nEnhanceColor = kColors[nSkillID - 20];
}

bool GameSkillAttr_Pearl::changeBoard()
{
    GamePearlPanel* pBoard = m_pOwner->getGamePearlPanel();
    if (m_nSkillID >= 20 && m_nSkillID <= 25) {
        if (m_nEffectDataType == 2) pBoard->enhancePearl(m_nEnhanceColor, (rangeDraw() + 100) / 100.0f);
    } else {
        pBoard->changePearlColor(m_nEffectData1, m_nEffectData2);
    }
    playCastAnim();
    resetCold();
    return true;
}

bool GameSkillAttr_Pearl::cal()
{
    if (!ownerReady()) return false;
    const int id = m_nSkillID;
    if (id >= 20 && id <= 55) {
        if (m_nReleaseType != 1 || !fightRule()) return false;
        return changeBoard();
    }
    if (id == 69) {
        if (!fightRule() || m_nReleaseType != 2 || CGameState_Fight::s_TeamPullWoodFromBoatDone) return false;
        FightLevelPearlPanel* pBoard = dynamic_cast<FightLevelPearlPanel*>(m_pOwner->getGamePearlPanel());
        if (!chanceAtMost() || !pBoard || !pBoard->changeHeartPearlToRandomOtherPearl()) {
            CGameState_Fight::s_TeamPullWoodFromBoatDone = true;
            return false;
        }
        playCastAnim();
        return true;
    }
    return false;
}

bool GameSkillAttr_Pearl::manualCal()
{
    if (!m_pOwner || !m_pOwner->getGamePearlPanel() || !zombieRule()) return false;
    if (m_nSkillID < 20 || m_nSkillID > 55) return false;
    return changeBoard();
}

// ---------------------------------------------------------------------------------------------
// Control, award, zombie

bool GameSkillAttr_Control::cal()
{
    if (!ownerReady() || m_nSkillID != 56) return false;
    if (!fightRule() || m_nReleaseType != 2 || CGameState_Fight::s_TeamBewitchingDone) return false;
    GameRoleTeam* pTarget = m_pOwner->getTargetTeam();
    GameRole* pRole = nullptr;
    if (chanceAtMost() && pTarget) pRole = pTarget->findRoleNotBewitched();
    if (!pRole) {
        CGameState_Fight::s_TeamBewitchingDone = true;
        return false;
    }
    pRole->setBewitchingCount(2);
    playCastAnim();
    return true;
}

bool GameSkillAttr_Award::cal() { return true; }

bool GameSkillAttr_Zombie::cal()
{
    if (!m_pZombie) return false;
    const int id = m_nSkillID;
    const bool bAction = m_nReleasePoint != 5 && m_nReleasePoint != 8;
    if (id >= 101 && id <= 107) {
        if (m_nReleaseType != 2 || CBattleRandom::draw() % 100 >= m_nReleaseValue) return false;
        m_pZombie->tryCastSkill(id, m_nEffectData1, m_nEffectData2, bAction);
        return true;
    }
    switch (id) {
    case 111: case 113: case 114: case 119: case 120: case 121: case 122: case 125: case 137:
        m_pZombie->tryCastSkill(id, m_nEffectData1, m_nEffectData2, bAction);
        return true;
    case 117: case 118:
        return m_pZombie->tryCastSkill(id, m_nEffectData1, m_nEffectData2, bAction);
    default:
        return false;
    }
}
