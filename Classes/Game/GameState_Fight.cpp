// The two-team fight (game state 3): the state, its sub-state machine, the frame, pausing and
// leaving, the level start, the role queries and the battle events.
#include "Game/GameState_Fight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/FightLevelConfig.h"
#include "Game/FightLevelPearlPanel.h"
#include "Game/GameMissile.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/PZMissileManager.h"
#include "Game/PearlGenerate.h"
#include "GameState/GameStateManager.h"
#include "PlatformHelper/PlatformHelper.h"
#include "UIWindow/Battle/GuiBattleAwardCard.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "UIWindow/Battle/GuiSettleAccountsFailed.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/StandIn/StandInWindows.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "render/CCRenderBackend.h"
#include "spine/SkeletonAnimation.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;

namespace {

CGameState_Fight* s_pFight = nullptr;
// The shoot point's height is measured from the figure's feet, 56 below the role's position.
const float kShootPointBase = 56.0f;
const float kBannerTime = 0.8f;
const float kHealTime = 0.8f;
const float kSkillTime = 1.0f;
const float kEndingTime = 3.0f;
const float kDefaultDragLimit = 5.0f;
// A player record's drag time counts only from this many seconds.
const int kMinMoveDuration = 6;
// The stage kind the result windows and the record sync know the fight by.
const int kStageKindFight = 1;

// Maps elements 1 to 5, in the generator's colour order, to a frame picture. Anything else, 6
// included, gives null, and initLevel then leaves the frame's picture as it was.
const char* frameTexture(int nProperty)
{
    static const char* const kFrames[5] = {"role_frame_water.png", "role_frame_fire.png", "role_frame_wood.png",
                                           "role_frame_light.png", "role_frame_dark.png"};
    return nProperty >= 1 && nProperty <= 5 ? kFrames[nProperty - 1] : nullptr;
}

}  // namespace

bool CGameState_Fight::s_TeamBewitchingDone = false;
bool CGameState_Fight::s_TeamPullWoodFromBoatDone = false;

// Builds everything that outlives a single fight: board, generator settings, drag pearl and hand
// sprite. The screen itself comes with onEnter, and the level's data with loadLevel or
// loadSCActLevel.
CGameState_Fight::CGameState_Fight()
    : m_pPanel(new FightLevelPearlPanel()), m_pUI(nullptr), m_curRound(1), m_nMoveCount(0), m_nEnemyTurn(0),
      m_nAILevel(1), m_nAIColorPriority(0), m_pDragPearl(new FightLevelPearl()), m_pHandSprite(nullptr),
      m_fDragTime(0), m_fDragLimit(kDefaultDragLimit), m_nCombosThisTurn(0), m_nDragCell(-1), m_nSceneID(0),
      m_nStageID(1), m_nRolesPlaced(0), m_nAwardsShown(0), m_nAIPathLength(0)
{
    m_nBattleKind = EBK_Fight;
    m_pPanel->setGameState(this);
    m_pPearlGenerate->setSize(FightLevelConfig::Columns, FightLevelConfig::Rows);
    m_pPearlGenerate->setMaxColorCount(6);
    for (int nColor = 1; nColor <= 6; ++nColor) m_pPearlGenerate->setColorProbability(nColor, 1);
    m_pDragPearl->setSize(FightLevelConfig::CellSize, FightLevelConfig::CellSize);
    m_pDragPearl->setVisible(false);
    // The hand's picture belongs to the screen; here it is only placed on the drag pearl.
    m_pHandSprite = CCSprite::create();
    if (m_pHandSprite) {
        m_pHandSprite->retain();
        m_pHandSprite->setVisible(false);
        if (m_pDragPearl->getPearlNode()) m_pDragPearl->getPearlNode()->addChild(m_pHandSprite);
    }
}

// Order matters: the drag pearl's actions, missiles and events stop first, then roles, board and
// drag pearl are detached, then the window is released, and the objects that pointed into it are
// deleted last.
CGameState_Fight::~CGameState_Fight()
{
    clearBattleDisplay();
    if (m_pUI) {
        // Left without onExit: nothing may keep the screen's nodes once the window goes.
        for (GameRoleTeam* pTeam : {m_teamLeft, m_teamRight}) {
            for (int i = 0; pTeam && i < GameRoleTeam::kSlotCount; ++i) {
                GameRole* pRole = pTeam->getGameRole(i);
                pRole->setSceneNode(nullptr);
                pRole->setEntityNode(nullptr);
                pRole->setHPTex(nullptr);
                pRole->setHPTexRoot(nullptr);
                pRole->setPropertyTex(nullptr);
            }
        }
        m_pPanel->setPanelNode(nullptr);
        m_pDragPearl->setPanelNode(nullptr);
        m_pUI->release();
        m_pUI = nullptr;
    }
    delete m_pPanel;
    if (m_pHandSprite) m_pHandSprite->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE(m_pHandSprite);
    delete m_pDragPearl;
    m_pDragPearl = nullptr;
    releaseAIDragEndCall();
    // With the pointer cleared, the next call of shared() builds a new state instead of returning
    // this dead one.
    if (s_pFight == this) s_pFight = nullptr;
}

// The one reference belongs to whoever registers the state (the game-state manager).
CGameState_Fight* CGameState_Fight::shared()
{
    if (!s_pFight) s_pFight = new CGameState_Fight();
    return s_pFight;
}

// Gives up one reference and leaves the pointer alone: if someone else still holds the state,
// shared() goes on returning it, and the destructor clears the pointer when the last reference
// goes.
void CGameState_Fight::purgeShared()
{
    if (s_pFight) s_pFight->release();
}

// ---------------------------------------------------------------------------------------------
// The screen's widgets

CCNode* CGameState_Fight::findWidget(const std::string& name)
{
    if (m_pUI) {
        if (CCNode* pNode = m_pUI->getUINodeByName(name.c_str())) return pNode;
    }
    // Without the screen, or with a layout that lacks the widget: say so once per name.
    if (m_setMissingWidgets.insert(name).second) {
        CCLog("CGameState_Fight::findWidget: no widget \"%s\" on the fight screen", name.c_str());
    }
    return nullptr;
}

void CGameState_Fight::showWidget(const std::string& name, bool bShow)
{
    if (CCNode* pNode = findWidget(name)) pNode->setVisible(bShow);
}

void CGameState_Fight::setWidgetText(const std::string& name, const std::string& text)
{
    if (auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(findWidget(name))) pText->setText(text.c_str());
}

void CGameState_Fight::setWidgetTexture(const std::string& name, const char* szTexture)
{
    if (auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(findWidget(name))) pTexture->setTexture(szTexture);
}


// ---------------------------------------------------------------------------------------------
// Game-state operations

void CGameState_Fight::onEnter()
{
    initUI();
    showWidget("Textrue_Round1", false);
    showWidget("Textrue_Round2", false);
}

void CGameState_Fight::clearBattleDisplay()
{
    // An enemy drag still under way would hold the drag pearl's node in the action manager.
    if (m_pDragPearl && m_pDragPearl->getPearlNode()) m_pDragPearl->getPearlNode()->stopAllActions();
    PZMissileManager::purgeSharedManager();
    // Queued events name roles by side and slot, so those left over would strike the next fight's
    // roles if they were not dropped.
    clearGameEvent();
}

// Pending warm-ups, moving things and the roles' contents are cleared first, while the screen's
// nodes still exist. The window is popped while the state still holds its own reference, so m_pUI
// stays valid until the release that follows.
void CGameState_Fight::onExit()
{
    stopWonWarmUp();
    m_vecTownWarmUps.clear();
    m_nTownWarmUp = 0;
    clearBattleDisplay();
    for (GameRoleTeam* pTeam : {m_teamLeft, m_teamRight}) {
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) pTeam->getGameRole(i)->clear();
    }
    if (m_pUI) {
        // Roles, board and drag pearl let go of the screen's nodes before the window goes.
        for (GameRoleTeam* pTeam : {m_teamLeft, m_teamRight}) {
            for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
                pTeam->getGameRole(i)->setSceneNode(nullptr);
                pTeam->getGameRole(i)->setEntityNode(nullptr);
            }
        }
        m_pPanel->setPanelNode(nullptr);
        m_pDragPearl->setPanelNode(nullptr);
        CUIWindowManager::shared()->popUIWnd(E_UIWND_GameFight);
        m_pUI->release();
        m_pUI = nullptr;
    }
}

void CGameState_Fight::AppEnterForeground() {}
void CGameState_Fight::AppEnterBackground() {}

// One frame: events, pearls, missiles and teams advance first, then the current sub-state decides
// whether to move on, and the pearls' textures are refreshed last so that they show the frame's
// final state. A paused fight leaves before any of this.
void CGameState_Fight::update(float dt)
{
    // A missing screen is acted on here, in the frame loop. The flag is cleared first, so the
    // change to the run state is asked for once.
    if (m_bScreenMissing) {
        m_bScreenMissing = false;
        CGameStateManager::shared()->changeToGameState(eGameState_Run);
        return;
    }
    if (m_nSubState == FSS_Paused) return;
    // During the showing states the roles still move, which lets the winners' animation play; once
    // Lost or Won is reached the battle stands still behind the result window.
    if (m_nSubState != FSS_Lost && m_nSubState != FSS_Won) {
        drainGameEvents(dt);
        for (int i = 0; i < FightLevelConfig::CellCount; ++i) m_pPanel->getPearl(i)->update(dt);
        PZMissileManager::sharedManager()->update(dt);
        m_teamLeft->update(dt);
        m_teamRight->update(dt);
    }

    // Adds the frame to the timer; true once the sub-state's time is over.
    auto waited = [this, dt](float fDuration) {
        // Each call adds dt, so a sub-state may ask once per frame, and its entry action has to
        // zero the timer. At 0.25 s a frame the 0.8 s banner ends on the fourth frame, when the
        // timer reads 1.0.
        m_fSubStateTime += dt;
        return m_fSubStateTime >= fDuration;
    };
    auto allSettled = [this]() {
        for (int i = 0; i < FightLevelConfig::CellCount; ++i) {
            if (m_pPanel->getPearl(i)->getState() != 0) return false;
        }
        return true;
    };
    auto noneEliminating = [this]() {
        for (int i = 0; i < FightLevelConfig::CellCount; ++i) {
            if (m_pPanel->getPearl(i)->getState() == 8) return false;
        }
        return true;
    };

    // A copy, because changeSubState and the entry actions it runs can alter m_nSubState several
    // times before a case is done; the player-or-enemy choices below depend on the old value.
    const int s = m_nSubState;
    switch (s) {
    case FSS_PlayerHeal:
    case FSS_EnemyHeal:
        if (waited(kHealTime)) changeSubState(s == FSS_PlayerHeal ? FSS_PlayerSkills : FSS_EnemySkills);
        break;
    case FSS_PlayerBanner:
    case FSS_EnemyBanner:
        if (waited(kBannerTime)) {
            showWidget(s == FSS_PlayerBanner ? "Textrue_Round1" : "Textrue_Round2", false);
            changeSubState(s == FSS_PlayerBanner ? FSS_RoundBegin : FSS_EnemyTurnBegin);
        }
        break;
    case FSS_PlayerDrag:
        if (m_fDragLimit > 0) m_fDragTime += dt;
        if (auto* pBar = dynamic_cast<KelvoUI::CUINode_Texture*>(findWidget("Textrue_Progress2"))) {
            // Runs from full to empty: 2 s into a 5 s limit leaves 1 - 2 / 5 = 0.6. The last frame
            // can overshoot the limit, and the floor of 0 keeps the bar from going negative.
            pBar->setProgress(std::max(0.0f, 1.0f - m_fDragTime / m_fDragLimit));
        }
        if (m_fDragTime >= m_fDragLimit) endDragPearl();
        break;
    case FSS_EnemyDrag:
        followAIDrag();
        break;
    case FSS_PlayerSettle:
    case FSS_EnemySettle:
    case FSS_PlayerDrop:
    case FSS_EnemyDrop:
        // Settle and drop share this step, which makes the chain: after a fall the board is tested
        // again, and if that leads to another elimination, the drop after it ends up here once
        // more.
        if (allSettled()) testEliminate();
        break;
    case FSS_PlayerEliminate:
    case FSS_EnemyEliminate:
        if (noneEliminating()) {
            // The entry action of the drop sub-states also calls beginPearlDrop; switching without
            // it keeps the drop from being started twice.
            setSubStateWithoutEntry(s == FSS_PlayerEliminate ? FSS_PlayerDrop : FSS_EnemyDrop);
            beginPearlDrop();
        }
        break;
    case FSS_PlayerSkills:
    case FSS_EnemySkills:
        if (waited(kSkillTime)) changeSubState(s == FSS_PlayerSkills ? FSS_PlayerActionsBegin : FSS_EnemyActionsBegin);
        break;
    case FSS_Lost:
    case FSS_Won:
        warmTown();
        break;
    case FSS_LostShowing:
    case FSS_WonShowing:
        // The result window opens after the showing: what its big copies take on its first
        // frames is made now, a part a frame; the spare they are drawn through only on the
        // showing's last frame, so its memory is not held for the whole showing.
        if (s == FSS_WonShowing) warmWonWindow();
        if (waited(kEndingTime)) {
            CCRenderBackend::current()->prepareKeeps();
            changeSubState(s == FSS_LostShowing ? FSS_Lost : FSS_Won);
        }
        break;
    default:
        if ((s >= FSS_PlayerAction1 && s <= FSS_PlayerAction5) || (s >= FSS_EnemyAction1 && s <= FSS_EnemyAction5)) {
            // Relies on the action sub-states being consecutive: adding 1 leads to the next role
            // and, after the fifth, to whatever follows in the enum, so the order of those values
            // must not be disturbed.
            if (waited(FightLevelConfig::RoleActionTime)) changeSubState(s + 1);
        }
        break;
    }

    for (int i = 0; i < FightLevelConfig::CellCount; ++i) m_pPanel->getPearl(i)->updateTexture();
    m_pDragPearl->updateTexture();
}

// ---------------------------------------------------------------------------------------------
// The sub-state machine

void CGameState_Fight::changeSubState(int nSubState)
{
    // Asking for the current sub-state is ignored. Otherwise the new value is stored before its
    // entry action runs, so that action can call changeSubState itself and the innermost change is
    // the one that stays.
    if (nSubState == m_nSubState) return;
    m_nSubState = nSubState;
    onEnterSubState(nSubState);
}

void CGameState_Fight::setSubStateWithoutEntry(int nSubState) { m_nSubState = nSubState; }

// Entry actions can chain within one call: RoundBegin leads to PlayerTurnBegin, which ends in
// PlayerInput, all in the same frame. Code placed after a nested changeSubState runs once the
// inner chain is finished, when m_nSubState may already hold a later value.
void CGameState_Fight::onEnterSubState(int nSubState)
{
#ifdef TARNELS_TEST_HOOKS
    m_vecSubStateTrace.push_back(nSubState);
#endif
    // Told before the entry action, so the observer hears chained sub-states in the order they are
    // entered. Moves made through setSubStateWithoutEntry, such as the one to PlayerInput, are not
    // reported.
    if (m_subStateObserver) m_subStateObserver(nSubState);
    switch (nSubState) {
    case FSS_PlayerTurnBegin:
        m_fSubStateTime = 0;
        m_nEnemyTurn = 0;
        m_teamLeft->onTeamActionBegin();
        setSubStateWithoutEntry(FSS_PlayerInput);
        break;
    case FSS_EnemyTurnBegin:
        m_fSubStateTime = 0;
        // The enemy's turn must not build on combos left in the shared combo data, which both
        // teams' roles read.
        m_levelData.clearComboInfo();
        m_teamRight->onTeamActionBegin();
        changeSubState(FSS_EnemyDrag);
        break;
    case FSS_PlayerHeal:
    case FSS_EnemyHeal: {
        const bool bPlayer = nSubState == FSS_PlayerHeal;
        m_fSubStateTime = 0;
        // With a false result the 0.8 s wait is skipped and the skills follow at once.
        // castSkillAfterPearlEliminate below shortens its 1 s wait in the same way.
        if (!(bPlayer ? m_teamLeft : m_teamRight)->healByHeartPearl()) {
            changeSubState(bPlayer ? FSS_PlayerSkills : FSS_EnemySkills);
        }
        break;
    }
    case FSS_PlayerBanner:
    case FSS_EnemyBanner: {
        const bool bPlayer = nSubState == FSS_PlayerBanner;
        m_fSubStateTime = 0;
        // The banner also decides the fight: a side whose turn comes round with no living role
        // loses, even if its last role fell outside the other side's actions.
        if (hasLivingRole(bPlayer ? m_teamLeft : m_teamRight)) {
            showWidget(bPlayer ? "Textrue_Round1" : "Textrue_Round2", true);
        } else {
            changeSubState(bPlayer ? FSS_LostShowing : FSS_WonShowing);
        }
        break;
    }
    case FSS_PlayerDrag:
        m_fDragTime = 0;
        showWidget("Textrue_Progress", true);
        break;
    case FSS_EnemyDrag:
        beginAIDrag();
        break;
    case FSS_PlayerEliminate:
    case FSS_EnemyEliminate: {
        GameRoleTeam* pTeam = nSubState == FSS_PlayerEliminate ? m_teamLeft : m_teamRight;
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) pTeam->getGameRole(i)->updateDamage();
        break;
    }
    case FSS_PlayerDrop:
    case FSS_EnemyDrop:
        beginPearlDrop();
        break;
    case FSS_PlayerSkills:
    case FSS_EnemySkills: {
        const bool bPlayer = nSubState == FSS_PlayerSkills;
        m_fSubStateTime = 0;
        if (!(bPlayer ? m_teamLeft : m_teamRight)->castSkillAfterPearlEliminate()) {
            changeSubState(bPlayer ? FSS_PlayerActionsBegin : FSS_EnemyActionsBegin);
        }
        break;
    }
    case FSS_PlayerActionsBegin:
    case FSS_EnemyActionsBegin:
        m_fSubStateTime = 0;
        changeSubState(nSubState == FSS_PlayerActionsBegin ? FSS_PlayerAction1 : FSS_EnemyAction1);
        break;
    case FSS_RoundBegin:
        // Both marks last for one round and are cleared before the teams' round-begin calls, so
        // that those calls already find them unset.
        s_TeamBewitchingDone = false;
        s_TeamPullWoodFromBoatDone = false;
        m_teamLeft->onRoundBegin();
        m_teamRight->onRoundBegin();
        changeSubState(FSS_PlayerTurnBegin);
        break;
    case FSS_RoundEnd:
        m_teamLeft->onRoundEnd();
        m_teamRight->onRoundEnd();
        // The banner's entry action runs inside this call, before the counter goes up, so it still
        // sees the old round number.
        changeSubState(FSS_PlayerBanner);
        ++m_curRound;
        CCLog("m_curRound = %d", m_curRound);
        break;
    case FSS_LostShowing:
    case FSS_WonShowing:
        m_fSubStateTime = 0;
        showWinners(nSubState == FSS_LostShowing ? m_teamRight : m_teamLeft);
        showWidget("Textrue_Mask", true);
        if (nSubState == FSS_WonShowing) startWonWarmUp();
        break;
    case FSS_Lost:
        onBattleLost();
        // Begun after the result window has been asked for, since update() works through this list
        // in the Lost and Won states, one item per frame.
        startTownWarmUp();
        break;
    case FSS_Won:
        // Whatever is left of the warm-up has come too late, as the window it prepares opens in
        // the next call.
        stopWonWarmUp();
        onBattleWon();
        startTownWarmUp();
        break;
    case FSS_PlayerActionsEnd:
    case FSS_EnemyActionsEnd: {
        const bool bPlayer = nSubState == FSS_PlayerActionsEnd;
        m_fSubStateTime = 0;
        GameRoleTeam* pActed = bPlayer ? m_teamLeft : m_teamRight;
        GameRoleTeam* pOther = bPlayer ? m_teamRight : m_teamLeft;
        // Checked before the turn is closed, so a decided fight skips the team's end-of-turn work
        // and goes straight to the showing.
        if (pOther->isAllDied()) {
            changeSubState(bPlayer ? FSS_WonShowing : FSS_LostShowing);
        } else {
            pActed->onTeamActionEnd();
            m_levelData.clearComboInfo();
            changeSubState(bPlayer ? FSS_EnemyBanner : FSS_RoundEnd);
        }
        break;
    }
    default:
        if ((nSubState >= FSS_PlayerAction1 && nSubState <= FSS_PlayerAction5) ||
            (nSubState >= FSS_EnemyAction1 && nSubState <= FSS_EnemyAction5)) {
            const bool bPlayer = nSubState <= FSS_PlayerAction5;
            m_fSubStateTime = 0;
            GameRoleTeam* pTeam = bPlayer ? m_teamLeft : m_teamRight;
            const int k = nSubState - (bPlayer ? FSS_PlayerAction1 : FSS_EnemyAction1);
            // A slot without an action passes on at once. If no slot acts, the calls nest through
            // all five and reach the sub-state after the last in the same frame.
            if (!pTeam->beginRoleAction(k)) changeSubState(nSubState + 1);
        }
        break;
    }
}

bool CGameState_Fight::hasLivingRole(GameRoleTeam* pTeam)
{
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pRole = pTeam->getGameRole(i);
        // A role that is dying counts as gone already, so a side does not get another turn on the
        // strength of it.
        if (pRole->isValid() && !pRole->isDied() && !pRole->isDying()) return true;
    }
    return false;
}

void CGameState_Fight::showWinners(GameRoleTeam* pTeam)
{
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pRole = pTeam->getGameRole(i);
        if (pRole->isValid() && !pRole->isDied() && !pRole->isDying()) pRole->setAnim(GRAT_Win, true);
    }
}

// ---------------------------------------------------------------------------------------------
// The ending

std::string CGameState_Fight::missionID() const
{
    CInstanceData* pInstances = CInstanceData::shared();
    SC_TNInstance* pInstance = pInstances ? pInstances->getSCTNInstance(m_nSceneID, m_nStageID) : nullptr;
    return pInstance ? pInstance->TNInstanceID : std::string();
}

// Reports the failure, opens the result window and tells it which kind of instance was lost. Type
// 3 passes no scene or stage; types 1 and 2 pass both. With any other type the window stays open
// without parameters.
void CGameState_Fight::onBattleLost()
{
    const std::string mission = missionID();
    // The analytics service refuses a missing cause, which would drop the report: no cause is an
    // empty one.
    if (!mission.empty()) CPlatformHelper::onFailed(mission.c_str(), "");
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    pWindows->pushUIWnd(E_UIWND_SettleAccountsFail);
    CGuiSettleAccountFailed* pWindow =
        dynamic_cast<CGuiSettleAccountFailed*>(pWindows->FetchUIWnd(E_UIWND_SettleAccountsFail, false));
    if (!pWindow) {
        CCLog("CGameState_Fight::onBattleLost: window 41 did not open");
        return;
    }
    if (m_nInstanceType == 3) {
        pWindow->setParamNeeded_ActIns(3, kStageKindFight);
    } else if (m_nInstanceType == 1 || m_nInstanceType == 2) {
        pWindow->setParamNeeded_Instance(m_nInstanceType, kStageKindFight, m_nSceneID, m_nStageID);
    }
}

// Counts fallen roles of the player's team; empty slots do not count. None fallen gives 3 stars,
// one gives 2, two or more give 1.
int CGameState_Fight::getStarsEarned() const
{
    int nDead = 0;
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pRole = m_teamLeft->getGameRole(i);
        if (pRole->isValid() && pRole->isDied()) ++nDead;
    }
    return nDead == 0 ? 3 : nDead == 1 ? 2 : 1;
}

void CGameState_Fight::onBattleWon()
{
    const std::string mission = missionID();
    if (!mission.empty()) CPlatformHelper::onCompleted(mission.c_str());
    const int nStars = getStarsEarned();
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    pWindows->pushUIWnd(E_UIWND_SettleAccounts);
    CGuiSettleAccount* pWindow = dynamic_cast<CGuiSettleAccount*>(pWindows->FetchUIWnd(E_UIWND_SettleAccounts, false));
    if (!pWindow) {
        CCLog("CGameState_Fight::onBattleWon: window 40 did not open");
        return;
    }
    if (m_nInstanceType == 3) {
        pWindow->setParamNeeded_ActIns(m_nAwardGold, m_nAwardExp, nStars, 3, kStageKindFight, m_vecAwardData);
    } else if (m_nInstanceType == 1 || m_nInstanceType == 2) {
        pWindow->setParamNeeded_Instance(m_nAwardGold, m_nAwardExp, nStars, m_nInstanceType, kStageKindFight,
                                         m_nSceneID, m_nStageID, m_vecAwardData);
    }
}

// Splits what the result window will need into small jobs, which warmWonWindow runs one per frame
// during the showing. Jobs run in the order they are queued here, and the later ones build on the
// earlier.
void CGameState_Fight::startWonWarmUp()
{
    m_vecWonWarmUps.clear();
    m_nWonWarmUp = 0;
    std::vector<std::string> images = CGuiSettleAccount::imagesOnOpen();
    // The award cards' images, which the window sets from the awards this fight gathered.
    for (const SC_InstanceSync_AwardData& award : m_vecAwardData)
        ns_BattleResult::addAwardCardImages(award.GoodsType, award.GoodsID, images);
    for (std::string& image : images) {
        m_vecWonWarmUps.emplace_back([image]() { CKVResManager::shared()->getSpriteFrameByFile(image.c_str()); });
    }
    const std::vector<std::string> skeletons = CGuiSettleAccount::skeletonsOnOpen();
    // The list holds pairs of skeleton and atlas. The bound i + 1 ignores an unpaired last entry:
    // with 5 names the pairs start at 0 and 2, and 4 is left out.
    for (size_t i = 0; i + 1 < skeletons.size(); i += 2) {
        // The figure made here only fills the shared figure cache and goes with the frame's
        // autorelease pool.
        m_vecWonWarmUps.emplace_back([json = skeletons[i], atlas = skeletons[i + 1]]() {
            spine::SkeletonAnimation::createWithFile(json.c_str(), atlas.c_str(), 1.0f);
        });
    }
    // After the images, which the texts' widgets do not need but the window's first frame does.
    for (std::string& name : CGuiSettleAccount::textsOnOpen()) {
        m_vecWonWarmUps.emplace_back([name]() { CGuiSettleAccount::keepTextOnOpen(name); });
    }
    // Last, with the panel's image loaded: what is made waits for the window only so long. The
    // hints are measured with it.
    m_vecWonWarmUps.emplace_back([]() { CGuiSettleAccount::prepareOnOpen(); });
}

// Prepares pictures and texts for the town screen while the result window is open. A picture that
// loads is also handed to the state manager, under its file name without the path, to be kept for
// the next game state.
void CGameState_Fight::startTownWarmUp()
{
    m_vecTownWarmUps.clear();
    m_nTownWarmUp = 0;
    for (const std::string& image : CGuiMainScene_V2::imagesOnOpen()) {
        m_vecTownWarmUps.emplace_back([image]() {
            if (!CKVResManager::shared()->getSpriteFrameByFile(image.c_str())) return;
            CGameStateManager::shared()->keepSpriteFrameForNextState(
                CCFileUtils::sharedFileUtils()->getFileNameWithoutPath(image));
        });
    }
    for (const std::string& name : CGuiMainScene_V2::textsOnOpen())
        m_vecTownWarmUps.emplace_back([name]() { CGuiMainScene_V2::keepTextOnOpen(name); });
}

void CGameState_Fight::warmTown()
{
    // One a frame beside the result window's own frames; the window shows far longer.
    if (m_nTownWarmUp < m_vecTownWarmUps.size()) m_vecTownWarmUps[m_nTownWarmUp++]();
}

void CGameState_Fight::warmWonWindow()
{
    if (m_nWonWarmUp >= m_vecWonWarmUps.size()) return;
    // One a frame: the showing's frames draw the whole fight, and a decode on top of that must
    // stay small. The showing lasts far more frames than the window has files.
    m_vecWonWarmUps[m_nWonWarmUp++]();
    if (m_nWonWarmUp >= m_vecWonWarmUps.size()) stopWonWarmUp();
}

void CGameState_Fight::stopWonWarmUp()
{
    m_vecWonWarmUps.clear();
    m_vecWonWarmUps.shrink_to_fit();
    m_nWonWarmUp = 0;
}

// ---------------------------------------------------------------------------------------------
// Pause, resume, leave

void CGameState_Fight::onBtn_Pause()
{
    // A second pause would save FSS_Paused as the state to return to, and the fight could not be
    // resumed.
    if (CGuideHelper::shared()->isGuideRunning() || m_nSubState == FSS_Paused) return;
    m_nSavedSubState = m_nSubState;
    setSubStateWithoutEntry(FSS_Paused);
    showWidget("Textrue_layer1", true);
    CCDirector::sharedDirector()->pause();
}

void CGameState_Fight::onBtn_Resume()
{
    if (m_nSubState != FSS_Paused) return;
    // Without the entry action the sub-state goes on where it stopped: a banner paused after 0.5 s
    // has 0.3 s left, and a drag keeps its used time.
    setSubStateWithoutEntry(m_nSavedSubState);
    CCDirector::sharedDirector()->resume();
    showWidget("Textrue_layer1", false);
}

void CGameState_Fight::onBtn_Exit()
{
    // The director was paused along with the fight. Leaving without resuming it would leave the
    // next game state standing still.
    if (m_nSubState == FSS_Paused) onBtn_Resume();
    CGameStateManager::shared()->changeToGameState(eGameState_Run);
    CInstanceSyncData::shared()->trySynRecord(m_nInstanceType, kStageKindFight, eSyncMoment_QuitBattle);
}

// ---------------------------------------------------------------------------------------------
// The level start

bool CGameState_Fight::loadLevel(int nSceneID, int nInstanceNum)
{
    if (!m_levelData.loadLevelData(nSceneID, nInstanceNum)) {
        CCLog("CGameState_Fight::loadLevel: no fight level for scene %d, instance %d", nSceneID, nInstanceNum);
        return false;
    }
    m_nSceneID = nSceneID;
    m_nStageID = nInstanceNum;
    m_nGuideMode = 0;
    // If the scene has no definition, the AI level of the previous fight stays in use.
    if (const SC_TNInstanceScene* pScene = CDefinitionData::shared()->getSCTNInstanceScene(nSceneID)) {
        m_nAILevel = pScene->BossIntelligence;
    }
    return initLevel();
}

bool CGameState_Fight::loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek)
{
    if (!m_levelData.loadSCActLevelData(nActDiffDefinitionID, nWhichWeek)) {
        CCLog("CGameState_Fight::loadSCActLevel: no fight level for activity %d, week %d", nActDiffDefinitionID,
              nWhichWeek);
        return false;
    }
    // An activity is no dungeon stage: without these its end would report the last stage's
    // mission. The AI level stays the last stage's.
    m_nSceneID = -1;
    m_nStageID = -1;
    m_nGuideMode = 0;
    return initLevel();
}

// Fills both teams, dresses the screen, sets the drag time, deals a new board and starts the first
// round with the player's banner. A team that cannot be loaded gives false before the board or the
// sub-state is touched.
bool CGameState_Fight::initLevel()
{
    m_nAwardsShown = 0;
    m_curRound = 1;
    if (!loadLeftTeam(1)) return false;
    if (!loadRightTeam()) return false;

    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        for (int nSide = 0; nSide < 2; ++nSide) {
            GameRole* pRole = getRole(nSide, i);
            pRole->setSide(nSide);
            pRole->setGamePearlPanel(m_pPanel);
            if (!pRole->isValid()) pRole->showHPUI(false);
            pRole->resetPos();
            char szName[32];
            // Frames are numbered across both sides: slot 2 is Textrue_Frame3 on the left and
            // Textrue_Frame8 on the right.
            snprintf(szName, sizeof(szName), "Textrue_Frame%d", nSide == 0 ? i + 1 : i + 6);
            if (const char* szTexture = frameTexture(pRole->getRoleData().Porperty)) {
                setWidgetTexture(szName, szTexture);
            }
            // An empty enemy position shows its frame alone: the element badge's rim without an
            // element reads as a missing picture.
            if (nSide == 1) {
                snprintf(szName, sizeof(szName), "Textrue_icon_frame%d", i + 6);
                showWidget(szName, pRole->isValid() != 0);
            }
        }
    }

    m_nFetchItem = 0;
    m_nFetchGold = 0;
    setWidgetText("Text_Bao", "0");
    setWidgetText("Text_Gold", "0");

    m_fDragTime = 0;
    m_fDragLimit = kDefaultDragLimit;
    CUserInfo* pUser = CUserInfo::shared();
    // A record of 8 gives 8 s to drag; a record of 5 or less, or no user data at all, leaves the
    // default of 5 s.
    if (pUser && pUser->m_pUserInfo && pUser->m_pUserInfo->m_nMoveDuration >= kMinMoveDuration) {
        m_fDragLimit = (float)pUser->m_pUserInfo->m_nMoveDuration;
    }

    m_levelData.clearComboInfo();

    // The generator's colours: 1 water, 2 fire, 3 wood, 4 light, 5 dark, 6 heart.
    const int weights[6] = {m_levelData.m_nWaterBeadProb, m_levelData.m_nFireBeadProb,
                            m_levelData.m_nWoodBeadProb,  m_levelData.m_nLightBeadProb,
                            m_levelData.m_nDarkBeadProb,  m_levelData.m_nHeartBeadProb};
    for (int nColor = 1; nColor <= 6; ++nColor) m_pPearlGenerate->setColorProbability(nColor, weights[nColor - 1]);
    m_pPearlGenerate->generatePearlData();
    const int* pCells = m_pPearlGenerate->getPearlData();
    for (int i = 0; i < FightLevelConfig::CellCount; ++i) {
        FightLevelPearl* pPearl = m_pPanel->getPearl(i);
        pPearl->clear();
        pPearl->resetNormal();
        pPearl->resetPos();
        pPearl->setColor(pCells ? pCells[i] : 0);
        pPearl->setEnhanceFactor(1.0f);
    }

    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        m_teamLeft->getGameRole(i)->setGamePearlPanel(m_pPanel);
        m_teamRight->getGameRole(i)->setGamePearlPanel(m_pPanel);
        // The roles get a pointer into m_levelData, not a copy, so combos recorded or cleared
        // later are visible to them.
        m_teamLeft->getGameRole(i)->setComboInfo(&m_levelData.m_comboInfo);
        m_teamRight->getGameRole(i)->setComboInfo(&m_levelData.m_comboInfo);
    }
#ifdef TARNELS_TEST_HOOKS
    m_vecSubStateTrace.clear();
#endif
    // A restart from the banner must still run its entry action.
    setSubStateWithoutEntry(FSS_None);
    changeSubState(FSS_PlayerBanner);
    return true;
}

// Turns the level's enemy records into a combat team and hands it to initTeam. Free slots and
// heroes without a definition are left out, so a gap in the data costs one enemy, not the whole
// fight.
int CGameState_Fight::loadRightTeam()
{
    SC_CombatTeam team;
    team.TeamSkillDefinitionID = m_levelData.m_nTeamSkillDefinitionID;
    team.TeamSkillLevel = m_levelData.m_nTeamSkillLevel;
    team.TeamSkillBonus = m_levelData.m_fTeamSkillBonus;
    for (int k = 0; k < GameRoleTeam::kSlotCount; ++k) {
        const FightLevelBossData& boss = m_levelData.m_bossData[k];
        if (!boss.nOccupied) continue;
        const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(boss.nHeroDefinitionID);
        if (!pHero) {
            CCLog("CGameState_Fight::loadRightTeam: hero definition %d of enemy slot %d is missing, slot left empty",
                  boss.nHeroDefinitionID, k);
            continue;
        }
        SC_CombatTeamMember member;
        member.Position = k + 1;
        member.SkillDefinitionID = boss.nSkillDefinitionID;
        member.SkillLevel = boss.nSkillLevel;
        member.HP = boss.nHP;
        member.Attack = boss.nAttack;
        member.Restore = boss.nRestore;
        member.Defense = boss.nDefense;
        member.Porperty = boss.nProperty;
        member.Level = boss.nLevel;
        member.Stars = pHero->MinStars;
        copyHeroFigure(member, *pHero);
        team.Members.push_back(member);
    }
    return m_teamRight->initTeam(&team, this);
}

// ---------------------------------------------------------------------------------------------
// Role queries

GameRole* CGameState_Fight::getRole(int nSide, int nSlot) const
{
    // Side 0 is the left team and 1 the right; any other side gives null, which callers have to
    // expect.
    GameRoleTeam* pTeam = nSide == 0 ? m_teamLeft : nSide == 1 ? m_teamRight : nullptr;
    return pTeam ? pTeam->getGameRole(nSlot) : nullptr;
}

// Measures from the first role's shoot point to the second role's position, so swapping the roles
// can give another distance. -1 stands for a missing role and cannot be mistaken for a distance.
float CGameState_Fight::calRoleDistance(int nSideA, int nSlotA, int nSideB, int nSlotB)
{
    GameRole* pA = getRole(nSideA, nSlotA);
    GameRole* pB = getRole(nSideB, nSlotB);
    if (!pA || !pB) return -1.0f;
    const int nShootX = pA->getRoleData().ShootPointX;
    // The right side faces left, so its offset is subtracted. At x = 700 with a ShootPointX of 30,
    // a left role shoots from 730 and a right one from 670.
    const float x = (float)(nSideA == 1 ? pA->getPosX() - nShootX : pA->getPosX() + nShootX);
    // At height 200 with a ShootPointY of 80 the result is 200 + 80 - 56 = 224.
    const float y = (float)(pA->getPosY() + pA->getRoleData().ShootPointY) - kShootPointBase;
    const float dx = (float)pB->getPosX() - x;
    const float dy = (float)pB->getPosY() - y;
    return std::sqrt(dx * dx + dy * dy);
}

// Collects the living neighbours of the role on its own side, adding to vecOut without emptying
// it. Slot 2 gives slots 1 and 3, slot 0 gives slot 1 alone, as the row of slots does not wrap
// round.
void CGameState_Fight::findSpurtingTarget(GameRole* pRole, std::vector<GameRole*>& vecOut)
{
    if (!pRole) return;
    const int nSide = pRole->getSide();
    if (nSide != 0 && nSide != 1) return;
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pOther = getRole(nSide, i);
        if (!pOther || pOther == pRole || !pOther->isValid() || pOther->isDied()) continue;
        if (std::abs(i - pRole->getSlot()) <= 1) vecOut.push_back(pOther);
    }
}

// ---------------------------------------------------------------------------------------------
// Battle events

void CGameState_Fight::handleGameEvent(stGameEvent* pEvent)
{
    if (!pEvent) return;
#ifdef TARNELS_TEST_HOOKS
    if (m_eventObserver) m_eventObserver(*pEvent);
#endif
    GameRole* pRole = getRole(pEvent->nParam1, pEvent->nParam2);
    switch (pEvent->nType) {
    case GET_LaunchMissileToRole: {
        GameRole* pTarget = getRole(pEvent->nParam3, pEvent->nParam4);
        if (!pRole || !pTarget) return;
        GameMissile* pMissile = PZMissileManager::sharedManager()->createMissile(pRole->getSceneNode(), pEvent->nParam5);
        if (!pMissile) return;
        const int nShootX = pRole->getRoleData().ShootPointX;
        // Same shoot point as in calRoleDistance; the two have to be changed together, or
        // distances no longer match the flight.
        const float x = (float)(pRole->getSide() == 1 ? pRole->getPosX() - nShootX : pRole->getPosX() + nShootX);
        const float y = (float)(pRole->getPosY() + pRole->getRoleData().ShootPointY) - kShootPointBase;
        pMissile->fly(x, y, (float)pTarget->getPosX(), (float)pTarget->getPosY(), pEvent->fParam);
        break;
    }
    case GET_AddRealHPToRole:
        if (pRole) pRole->addHP(pEvent->nParam3, pEvent->nParam6, 0);
        break;
    case GET_RolePlayEffect:
        if (pRole) pRole->playEffect(pEvent->nParam3);
        break;
    case GET_RoleKill:
        if (pRole) pRole->kill();
        break;
    case GET_RoleUnderAttack: {
        GameRole* pAttacker = getRole(pEvent->nParam4, pEvent->nParam5);
        // An attack landing after the target has died is dropped, so a dead role is neither hurt
        // nor made to react.
        if (!pRole || !pAttacker || pRole->isDiedState()) return;
        // A miss leaves the HP alone, but onUnderAttack below is still called.
        if (!(pEvent->nParam6 & DF_Miss)) pRole->addHP(pEvent->nParam3, -1, pEvent->nParam6);
        pRole->onUnderAttack(pAttacker, pEvent->nParam7);
        break;
    }
    case GET_RoleImprison:
        if (pRole) pRole->addImprisonRound(pEvent->nParam3);
        break;
    case GET_RoleFrozen:
        if (pRole) pRole->frozenByRound(pEvent->nParam3);
        break;
    default:
        break;
    }
}
