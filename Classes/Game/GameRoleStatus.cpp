// The role's statuses between its actions, their overlays and the skill hooks.
#include "Game/GameRole.h"

#include <algorithm>

#include "Game/BattleResource.h"
#include "Game/GamePearlPanel.h"
#include "Game/GameSkillAttr.h"
#include "Game/GameState_GameBase.h"
#include "label_nodes/CCLabelBMFont.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const int kOverlayZOrder = 5;
const ccColor3B kFrozenTint = {83, 145, 240};
const ccColor3B kWhite = {255, 255, 255};

// The block shields by kind 1 to 5: overlay slot and skeleton.
struct BlockShield
{
    int nIndex;
    const char* szName;
};
const BlockShield kBlockShields[5] = {
    {GameRole::EA_Block1, "hongdun"}, {GameRole::EA_Block2, "lvdun"}, {GameRole::EA_Block3, "laidun"},
    {GameRole::EA_Block4, "zidun"},   {GameRole::EA_Block5, "huandu"},
};

// The release points and when a hook lets its skills act.
enum
{
    RP_RoundBegin = 0,
    RP_AfterPearlEliminate = 2,
    RP_PerAttack = 3,
    RP_UnderAttack = 4,
    RP_Died = 5,
    RP_TeamActionBegin = 11,
    RP_TeamActionEnd = 12,
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Overlays

void GameRole::showOverlay(int nIndex, const char* szName, int nZOrder, float x, float y, bool bLoop)
{
    if (m_pEffectAnim[nIndex] || !m_pEntityNode) return;
    spine::SkeletonAnimation* pAnim = CBattleResource::createSkeleton(szName, 1.0f);
    if (!pAnim) return;
    m_pEntityNode->addChild(pAnim, nZOrder);
    pAnim->setPosition(ccp(x, y));
    pAnim->setAnimation(0, "play", bLoop);
    setEffectAnim(nIndex, pAnim);
}

void GameRole::removeOverlay(int nIndex)
{
    CCNode*& pNode = m_pEffectAnim[nIndex];
    if (!pNode) return;
    pNode->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE_NULL(pNode);
}

void GameRole::setFigureTimeScale(float fScale)
{
    if (m_pSkeleton) m_pSkeleton->timeScale = fScale;
}

void GameRole::showDefenceUPAnim(bool bShow)
{
    if (bShow) showOverlay(EA_DefenceUp, "zhuandun", kOverlayZOrder, 67, 20, true);
    else removeOverlay(EA_DefenceUp);
}

void GameRole::showFrozenAnim(bool bShow)
{
    if (isDied()) return;
    if (bShow) {
        showOverlay(EA_Frozen, "jingu", 0, 67, 0, false);
        setFigureTimeScale(0);
    } else {
        removeOverlay(EA_Frozen);
        setFigureTimeScale(1);
    }
}

void GameRole::showBewitchingAnim(bool bShow)
{
    if (bShow) showOverlay(EA_Bewitching, "meihuo", 0, 67, 20, true);
    else removeOverlay(EA_Bewitching);
}

void GameRole::showImprisonAnim(bool bShow)
{
    if (bShow) {
        if (isDied()) return;
        showOverlay(EA_Imprison, "jingu", kOverlayZOrder, 67, 0, false);
        setFigureTimeScale(0);
    } else {
        removeOverlay(EA_Imprison);
        setFigureTimeScale(1);
    }
}

void GameRole::showSkillColdEffect(bool bShow)
{
    if (bShow) {
        showOverlay(EA_GlowFront, "effcooldown_guang_up", 1, 67, 0, true);
        showOverlay(EA_GlowBack, "effcooldown_guang_down", -1, 67, 0, true);
        if (m_pEffectAnim[EA_GlowFront]) m_pEffectAnim[EA_GlowFront]->setVisible(true);
        if (m_pEffectAnim[EA_GlowBack]) m_pEffectAnim[EA_GlowBack]->setVisible(true);
    } else {
        removeOverlay(EA_GlowFront);
        removeOverlay(EA_GlowBack);
    }
}

void GameRole::removeAllEffectAnim()
{
    for (int& nCount : m_nBlockCount) nCount = 0;
    m_nImprisonRound = 0;
    for (const BlockShield& shield : kBlockShields) removeOverlay(shield.nIndex);
    removeOverlay(EA_SkillCast);
    removeOverlay(EA_GlowFront);
    removeOverlay(EA_GlowBack);
    if (m_pDamageLabel) {
        m_pDamageLabel->stopAllActions();
        m_pDamageLabel->removeFromParentAndCleanup(true);
        CC_SAFE_RELEASE_NULL(m_pDamageLabel);
    }
    showImprisonAnim(false);
    if (!isDied()) showFrozenAnim(false);
    showDefenceUPAnim(false);
    m_nBewitchingCount = 0;
    showBewitchingAnim(false);
}

// ---------------------------------------------------------------------------------------------
// Status setters

void GameRole::frozen(float fTime)
{
    m_fFrozenTime = fTime;
    if (fTime > 0) showFrozenAnim(true);
    else if (!isDied()) showFrozenAnim(false);
}

void GameRole::unfrozen()
{
    if (m_fFrozenTime <= 0) return;
    m_fFrozenTime = 0;
    if (!isDied()) showFrozenAnim(false);
}

void GameRole::frozenByRound(int nRounds)
{
    if (isDied()) return;
    m_fFrozenRound = (float)nRounds;
    if (!m_pSkeleton) return;
    if (nRounds > 0) {
        m_pSkeleton->timeScale = 0;
        m_pSkeleton->setColor(kFrozenTint);
    } else {
        m_pSkeleton->timeScale = 1;
        m_pSkeleton->setColor(kWhite);
    }
}

void GameRole::addImprisonRound(int nRounds)
{
    // An imprisonment never stacks or extends.
    if (m_nImprisonRound > 0) return;
    m_nImprisonRound += nRounds;
    if (m_nImprisonRound >= 1) showImprisonAnim(true);
}

void GameRole::setBewitchingCount(int nCount)
{
    m_nBewitchingCount = nCount;
    showBewitchingAnim(nCount > 0);
}

void GameRole::setHide(bool bHide)
{
    m_nHide = bHide ? 1 : 0;
    playEffect(EEI_Hide);
}

void GameRole::setPropertyDefance(int nColor, int nPercent)
{
    m_nPropertyDefanceColor = nColor;
    m_nPropertyDefancePercent = nPercent;
}

void GameRole::setDefenceUPPercent(int nPercent, int nRounds)
{
    m_nDefenceUpPercent = std::max(nPercent, 0);
    m_nDefenceUpRound = nRounds;
    if (nRounds > 0) showDefenceUPAnim(true);
}

void GameRole::setRecoverUPFactor(int nPercent)
{
    m_nRecoverUpPercent = nPercent;
    playEffect(EEI_Recover);
}

void GameRole::addBlockEffect(int nKind, int nRounds)
{
    if (nKind < 1 || nKind > 5) return;
    m_nBlockCount[nKind - 1] += nRounds;
    showOverlay(kBlockShields[nKind - 1].nIndex, kBlockShields[nKind - 1].szName, kOverlayZOrder, 100, 0, true);
}

// ---------------------------------------------------------------------------------------------
// Skills

int GameRole::isSkillReady()
{
    for (GameSkillAttr* pSkill : m_vecSkills) {
        if (pSkill->getReleaseType() == 1 && pSkill->isReady()) return 1;
    }
    return 0;
}

int GameRole::getSkillColdRound()
{
    for (GameSkillAttr* pSkill : m_vecSkills) {
        if (!pSkill->isTeamSkill()) return pSkill->getColdCounter();
    }
    return -1;
}

void GameRole::setSkillValid(bool bValid)
{
    for (GameSkillAttr* pSkill : m_vecSkills) pSkill->setValid(bValid);
}

int GameRole::castSkillManual()
{
    int nActed = 0;
    for (GameSkillAttr* pSkill : m_vecSkills) {
        if (pSkill->isReady() && pSkill->manualCal()) nActed = 1;
    }
    return nActed;
}

void GameRole::castSkillImmediately()
{
    for (GameSkillAttr* pSkill : m_vecSkills) pSkill->manualCal();
}

void GameRole::refreshSkillGlow()
{
    showSkillColdEffect(isSkillReady() != 0);
}

bool GameRole::castSkillsAt(int nReleasePoint)
{
    bool bActed = false;
    // Indexes, not iterators: a skill's effect never attaches skills, but it may reach a role
    // whose list is being walked.
    for (size_t i = 0; i < m_vecSkills.size(); ++i) {
        GameSkillAttr* pSkill = m_vecSkills[i];
        if (pSkill->getReleasePoint() != nReleasePoint) continue;
        if (m_nImprisonRound != 0 || (int)m_fFrozenRound != 0) break;
        if (!pSkill->cal()) continue;
        bActed = true;
        if (!pSkill->isTeamSkill()) refreshSkillGlow();
    }
    return bActed;
}

void GameRole::onRoundBegin()
{
    if (!isValid() || isDied() || m_nMode != GRM_Fight) return;
    castSkillsAt(RP_RoundBegin);
}

void GameRole::onTeamActionBegin()
{
    if (!isValid() || isDied() || m_nMode != GRM_Fight) return;
    castSkillsAt(RP_TeamActionBegin);
}

void GameRole::onTeamActionEnd()
{
    if (!isValid() || isDied() || m_nMode != GRM_Fight) return;
    castSkillsAt(RP_TeamActionEnd);
}

int GameRole::castSkillAfterPearlEliminate()
{
    if (!m_pPearlPanel || m_pPearlPanel->getPanelType() != EPPT_Fight) return 0;
    return castSkillsAt(RP_AfterPearlEliminate) ? 1 : 0;
}

int GameRole::castSkillUnderAttack()
{
    if (!m_pPearlPanel || m_pPearlPanel->getPanelType() != EPPT_Fight) return 0;
    return castSkillsAt(RP_UnderAttack) ? 1 : 0;
}

void GameRole::onPerAttack() { castSkillsAt(RP_PerAttack); }

int GameRole::onDied()
{
    castSkillsAt(RP_Died);
    if ((m_nState == GRS_Dying || m_nState == GRS_Dead) && m_pGameState &&
        m_pGameState->getBattleKind() == EBK_Fight) {
        m_pGameState->onOneRoleDied(this);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Round end

void GameRole::onRoundEnd()
{
    if (!isValid() || m_nSimHP <= 0) return;
    for (GameSkillAttr* pSkill : m_vecSkills) pSkill->addRound();

    m_nBewitchingCount = std::max(m_nBewitchingCount - 1, 0);
    showBewitchingAnim(m_nBewitchingCount >= 1);

    m_nHide = 0;
    m_nPropertyDefanceColor = 0;
    m_nPropertyDefancePercent = 0;

    if (m_nImprisonRound > 0 && --m_nImprisonRound == 0) showImprisonAnim(false);

    for (int nKind = 1; nKind <= 5; ++nKind) {
        int& nCount = m_nBlockCount[nKind - 1];
        if (nCount > 0 && --nCount == 0) removeOverlay(kBlockShields[nKind - 1].nIndex);
    }

    // A second step down: a bewitched role is released at the first round end after the
    // bewitching skill set its count to 2.
    if (m_nBewitchingCount >= 1) {
        --m_nBewitchingCount;
        showBewitchingAnim(m_nBewitchingCount >= 1);
    }

    if (m_nDefenceUpRound > 0 && --m_nDefenceUpRound == 0) {
        m_nDefenceUpPercent = 0;
        showDefenceUPAnim(false);
    }

    if (m_fFrozenRound > 0) {
        m_fFrozenRound -= 1.0f;
        if (m_fFrozenRound == 0 && m_pSkeleton) {
            m_pSkeleton->timeScale = 1;
            m_pSkeleton->setColor(kWhite);
        }
    }
}
