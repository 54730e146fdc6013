/*
 * Runs the newbie guide as a state machine over step records, with CGuideUI as the overlay that
 * draws each step and filters touches. A step waits in Start until its window is on top, is drawn
 * and given its touch rule, then stays in Run until update() finds it finished or a touch finishes
 * it. Completing a step does its closing work and picks the next one, which the following update()
 * moves to; with no next step the guide ends. Ending can purge the machine during its own call, so
 * the entry points that can lead there hold a CallScope and test m_bRetired after risky calls.
 */
#include "UIWindow/Guide/GuiGuideMain.h"

#include <algorithm>

#include "Config/DeviceConfig.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Achievement/GuiAchievementData.h"
#include "UIWindow/Achievement/GuiAchievementReward.h"
#include "UIWindow/Common/GuiCommonHeroShowData.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/Instance/GuiInstanceHelper.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/cc_params.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuideStepWindow.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowDefine.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/time/KVTime.h"
#include "touch/CCTouch.h"
#include "spine/SkeletonAnimation.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

CGuiGuideMain* s_pGuideMain = nullptr;

// The board of the route overlay: 7 x 5 cells of 108 points, row 0 at the top.
const int kBoardColumns = 7;
const int kBoardCells = 35;
const float kCellSize = 108.0f;
// The route sprites carry this tag, so they can be told from the four darkening pieces.
const int kRouteSpriteTag = 4850;

// Cells count from the top left while y grows upwards, so the row is turned over. Cell 0 gives
// (54, 486), cell 9 is column 2 of row 1 and gives (270, 378), and cell 34 gives (702, 54).
CCPoint cellCentre(int nCell)
{
    return ccp(kCellSize * (nCell % kBoardColumns) + kCellSize / 2,
               kCellSize * (5 - nCell / kBoardColumns) - kCellSize / 2);
}

// Cocos2d rotation runs clockwise, so 90 points down. From cell 8: to 9 gives 0, to 15 gives 90,
// to 7 gives 180, to 1 gives 270. It relies on a and b being neighbours on the board; any larger
// step counts as vertical.
float lineRotation(int a, int b)
{
    if (b > a) return b == a + 1 ? 0.0f : 90.0f;
    return b == a - 1 ? 180.0f : 270.0f;
}

// A node of another type than T counts as missing, too. bAll is only ever lowered here, so one
// flag can gather the result of many calls.
template <class T>
T* bindNode(CUIInterface* pPage, const char* szName, bool& bAll)
{
    T* pNode = pPage ? dynamic_cast<T*>(pPage->getUINodeByName(szName)) : nullptr;
    if (!pNode) {
        CCLog("CGuiGuideMain::initAllNodes: no node %s !!!", szName);
        bAll = false;
    }
    return pNode;
}

void place(CUINode* pNode, float fX, float fY, float fW, float fH)
{
    if (!pNode) return;
    pNode->setPosition(ccp(fX, fY));
    pNode->setAbsoluteSize(CCSizeMake(fW, fH));
}

// X1 is the left edge and X2 the right, Y1 the top and Y2 the bottom. Equal edges fail, so a hole
// has a width and a height above zero.
bool isProperHole(const SC_UserGuideStepDefinition& step)
{
    return step.MaskHoleX1 < step.MaskHoleX2 && step.MaskHoleY2 < step.MaskHoleY1;
}

}  // namespace

// Counts the machine's own calls; a purge inside one deletes the machine when the outermost ends.
class CGuiGuideMain::CallScope
{
public:
    explicit CallScope(CGuiGuideMain* pMain) : m_pMain(pMain) { ++m_pMain->m_nCallDepth; }
    // Entry points can nest. If the purge comes at depth 2, the inner scope drops the count to 1
    // and leaves the machine alone, and the outer one reaches 0 and deletes it. Nothing may touch
    // the machine after that.
    ~CallScope()
    {
        if (--m_pMain->m_nCallDepth == 0 && m_pMain->m_bRetired) delete m_pMain;
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    CGuiGuideMain* m_pMain;
};

CGuiGuideMain* CGuiGuideMain::shared()
{
    if (!s_pGuideMain) {
        s_pGuideMain = new CGuiGuideMain();
        ns_PurgeRegistry::registerPurge("CGuiGuideMain", &CGuiGuideMain::purgeShared);
    }
    return s_pGuideMain;
}

void CGuiGuideMain::purgeShared()
{
    if (!s_pGuideMain) return;
    CGuiGuideMain* pMain = s_pGuideMain;
    // Cleared before the depth test, so exists() is false at once, even while a retired machine is
    // still finishing its call. A shared() made in that time builds a new machine.
    s_pGuideMain = nullptr;
    if (pMain->m_nCallDepth > 0)
        pMain->m_bRetired = true;
    else
        delete pMain;
}

bool CGuiGuideMain::exists()
{
    return s_pGuideMain != nullptr;
}

int CGuiGuideMain::getUIIdRelatedWithStep(int nLocation)
{
    // The leading :: reaches the free function; without it this method would call itself.
    return ::getUIIdRelatedWithStep(nLocation);
}

void CGuiGuideMain::onInit()
{
    CallScope scope(this);
    CGuideUI* pUI = CGuideUI::shared();
    // Until the first step starts, the overlay keeps every touch to itself.
    pUI->setSwallowsTouches(true);
    pUI->setPenetrateRect(CCRectZero);
    pUI->setCanTouchMoveInPenetrateRect(false);
    initAllNodes();
    CGuideHelper* pHelper = CGuideHelper::shared();
    SC_UserGuideStepDefinition* pStart = pHelper->getCurGuideStartStep();
    if (!pStart) {
        // In this class the second argument is 1 where the guide ends and 2 where it goes on.
        pHelper->updateUserNewTasks(0, 1);
        // Destroys this machine once this call returns.
        pHelper->exitGuide();
        return;
    }
    m_pCurStep = pStart;
    m_nStepState = eStepState_Start;
    // After a restart the step's window need not be open, and a step in Start would wait for it in
    // vain.
    pushUIWindowWhenRestart();
    if (m_bRetired) return;
    pHelper->updateUserNewTasks(m_pCurStep->UserGuideStepDefinitionID, 2);
    CCLog("onInit id=%d,type=%d,opType=%d,loc=%d", m_pCurStep->UserGuideStepDefinitionID, m_pCurStep->TaskType,
          m_pCurStep->OperationType, m_pCurStep->TaskLocation);
}

// Returns -1 without a step, so callers can pass the result of a lookup that found nothing.
int CGuiGuideMain::stepWindow(const SC_UserGuideStepDefinition* pStep)
{
    return pStep ? getUIIdRelatedWithStep(pStep->TaskLocation) : -1;
}

void CGuiGuideMain::pushUIWindowWhenRestart()
{
    const int nWindow = stepWindow(m_pCurStep);
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    if (nWindow < 0 || nWindow == pWindows->getTopUIWndId()) return;
    if (nWindow == E_UIWND_MainScene_V2) {
        pWindows->pushUIWnd(E_UIWND_MainScene_V2);
    } else if (nWindow == E_UIWND_Instance) {
        const int nMap = CGuiInstanceHelper::getCachedTNWorldMapID(1);
        // The instance window gets two numbers, a 1 and the map; a cached id of -1 is replaced by
        // map 1.
        cc_params params;
        params.push_back(1);
        params.push_back(nMap == -1 ? 1 : nMap);
        pWindows->pushUIWnd(E_UIWND_Instance, &params);
    } else if (nWindow == E_UIWND_PlantZombie_2) {
        startTutorialBattle();
    } else if (isValidUIWndId(nWindow)) {
        // The range check must come before the cast, as nWindow is a plain number from the step's
        // location.
        pWindows->pushUIWnd(static_cast<E_UIWindowId>(nWindow));
    }
}

void CGuiGuideMain::startTutorialBattle()
{
    // The tutorial battle: its state builds window 39, on which the step then waits.
    CGameStateManager::shared()->changeToGameState(eGameState_PlantZombie);
    // The state is read back, so the level is loaded only if the change really took place. Skills
    // stay off until a step of type 31 turns them on.
    if (CGameStateManager::shared()->getCurrentGameStateType() == eGameState_PlantZombie) {
        CGameState_PlantZombie_Ver2* pZombies = CGameState_PlantZombie_Ver2::shared();
        pZombies->loadGuideLevel();
        pZombies->setAllGameRoleSkillValid(false);
    }
}

// Handles one state per call. A step that completes here is therefore left only at the next
// update(), and a step that has just started is first tested for completion then.
void CGuiGuideMain::update(float dt)
{
    CC_UNUSED_PARAM(dt);
    CallScope scope(this);
    switch (m_nStepState) {
    case eStepState_Complete:
        toNextStep();
        break;
    case eStepState_Run:
        if (isCurStepComplete()) {
            // The completion test itself may have ended in a purge, and a retired machine must do
            // no more work.
            if (m_bRetired) return;
            m_nStepState = eStepState_Complete;
            CCLog("update eStepState_Run -> eStepState_Complete");
            doWhenStepComplete();
        } else if (!m_bRetired && m_pCurStep && m_pCurStep->OperationType == 5) {
            // A branch step may raise a message box; only that box may be touched meanwhile.
            CGuideUI* pUI = CGuideUI::shared();
            if (CUIWindowManager::shared()->getTopUIWndId() == E_UIWND_DialogConfirm) {
                pUI->setSwallowsTouches(false);
                pUI->setPenetrateRect(CCRectZero);
            } else {
                pUI->setSwallowsTouches(true);
                pUI->setPenetrateRect(CCRectZero);
                pUI->setCanTouchMoveInPenetrateRect(false);
            }
        }
        break;
    case eStepState_Start: {
        if (!m_pCurStep) break;
        const SC_UserGuideStepDefinition& step = *m_pCurStep;
        // A location no window stands for starts at once, as location 0 does, rather than wait
        // under an overlay that swallows every touch for a window that never comes.
        const bool bNoWindow = step.TaskLocation < 1 || step.TaskLocation > 31;
        if (step.OperationType == 5 || step.TaskType == 35 || step.TaskType == 37 || bNoWindow ||
            stepWindow(&step) == CUIWindowManager::shared()->getTopUIWndId()) {
            doWhenStepStart();
            // doWhenStepStart() ends the guide when a drag route is missing; the step must not go
            // into Run then.
            if (m_bRetired) return;
            // Restarted after the start work, so the waits measured by stepMs() do not include the
            // time that work took.
            restartStepClock();
            m_nStepState = eStepState_Run;
        }
        break;
    }
    default:
        break;
    }
}

// With false the masks stay up after a completed step, until the next start calls this with true.
// The hand's children are removed and not just hidden, because setHand() adds a new finger each
// time and they would pile up.
void CGuiGuideMain::hideDrawing(bool bWithMaskAndRoute)
{
    if (bWithMaskAndRoute && m_pMask) m_pMask->setVisible(false);
    if (m_pDialog) m_pDialog->setVisible(false);
    if (m_pSpeaker) m_pSpeaker->setVisible(false);
    if (m_pHand) {
        m_pHand->removeAllChildrenWithCleanup(true);
        m_pHand->setVisible(false);
    }
    if (bWithMaskAndRoute && m_pRouteMask) m_pRouteMask->setVisible(false);
}

void CGuiGuideMain::doWhenStepStart()
{
    hideDrawing(true);
    // Armed for each step; a drag step uses it to restart the clock once, when the drag is done.
    m_bRouteClockPending = true;
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    CGuideHelper* pHelper = CGuideHelper::shared();
    // hasShared() is asked first, so shared() is called only when a manager exists. Outside the
    // zombie battle pZombies is null, and the cases below skip their battle work.
    const bool bZombies = CGameStateManager::hasShared() &&
                          CGameStateManager::shared()->getCurrentGameStateType() == eGameState_PlantZombie;
    CGameState_PlantZombie_Ver2* pZombies = bZombies ? CGameState_PlantZombie_Ver2::shared() : nullptr;
    switch (step.TaskType) {
    case 4:
        if (pZombies) pZombies->playAllGameRoleCastSkillAnim();
        break;
    case 21:
    case 22:
    case 23: {
        SC_Guide_AttackZQ* pBattle = pHelper->getGuideData_AttackZQ();
        // Types 21, 22 and 23 use routes 0, 1 and 2.
        const std::size_t nRoute = static_cast<std::size_t>(step.TaskType - 21);
        if (!pBattle || nRoute >= pBattle->vecRoutes.size() || !pZombies) {
            // A route that cannot be dragged would hold the player under the overlay for good.
            CCLog("CGuiGuideMain::doWhenStepStart: no drag route %d for step %d, the guide ends", (int)nRoute,
                  step.UserGuideStepDefinitionID);
            pHelper->updateUserNewTasks(step.UserGuideStepDefinitionID, 1);
            pHelper->exitGuide();
            return;
        }
        pZombies->setGuideMoveSeq(pBattle->vecRoutes[nRoute]);
        break;
    }
    case 31:
        if (pZombies) pZombies->setAllGameRoleSkillValid(true);
        break;
    case 36:
        if (pZombies) pZombies->setGuideMode(2);
        break;
    case 42:
        if (SC_Guide_Award* pAward = pHelper->getGuideData_Award())
            CGuiLotteryEntryData::shared()->setGuideLottery(pAward->LotteryReply.c_str());
        break;
    case 61:
        if (pZombies) {
            pZombies->changeSubState_ToZombieRound();
            pZombies->loadGuideZombie(0);
        }
        break;
    case 62:
    case 63:
        // Type 62 loads zombie set 1 and type 63 set 2, following set 0 from type 61, which alone
        // also changes the battle's sub-state.
        if (pZombies) pZombies->loadGuideZombie(step.TaskType - 61);
        break;
    default:
        break;
    }
    // Drawing comes after the battle work above, so a step whose route is missing returns before
    // anything of it is shown. setOperationType() then decides which touches get through.
    setMask();
    setDialog();
    setHand();
    setOperationType();
}

double CGuiGuideMain::stepMs() const
{
    cc_timeval now;
    KelvoHelper::CKVTime::getTimeOfDay(&now, nullptr);
    // The clock is copied, so timerSub works on a local value and the member keeps the start time
    // for later polls.
    cc_timeval start = m_stepClock;
    return KelvoHelper::CKVTime::timerSub(&start, &now);
}

void CGuiGuideMain::restartStepClock()
{
    KelvoHelper::CKVTime::getTimeOfDay(&m_stepClock, nullptr);
}

// A branch step (operation type 5) is passed over, and the window of its success step is used
// instead. Just one is skipped: if two follow each other, the second one's window is returned.
int CGuiGuideMain::getUIIdOfRealNextStep() const
{
    CGuideHelper* pHelper = CGuideHelper::shared();
    const SC_UserGuideStepDefinition* pNext = pHelper->getCurGuideSuccessNextStep(m_pCurStep);
    if (pNext && pNext->OperationType == 5) pNext = pHelper->getCurGuideSuccessNextStep(pNext);
    return stepWindow(pNext);
}

// Polled by update() during Run. Task types that have no case here return false and are finished
// by a touch in onTouchEnded(), or by the window test for operation type 2.
bool CGuiGuideMain::isCurStepComplete()
{
    if (!m_pCurStep) return false;
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    const int nTop = CUIWindowManager::shared()->getTopUIWndId();
    if (step.OperationType == 2) {
        const int nNext = getUIIdOfRealNextStep();
        // The player may reach the next step's window without the tap being seen here. The second
        // test matters when both steps share a window: the step would otherwise complete at its
        // first poll, before any tap.
        if (nTop == nNext && nNext != stepWindow(&step)) {
            CCLog("isCurStepComplete : nCurUIIdOfGame == nUIIdOfRealNextStep && nUIIdOfRealNextStep != "
                  "nUIIdRelatedWithCurStep => return true");
            return true;
        }
    } else if (step.OperationType == 5) {
        return isCurStepComplete_OperationFive();
    }
    const bool bZombies = CGameStateManager::hasShared() &&
                          CGameStateManager::shared()->getCurrentGameStateType() == eGameState_PlantZombie;
    CGameState_PlantZombie_Ver2* pZombies = bZombies ? CGameState_PlantZombie_Ver2::shared() : nullptr;
    switch (step.TaskType) {
    case 4:
        return stepMs() > 3000;
    case 8:
    case 31:
        return true;
    case 9:
        return nTop != E_UIWND_CommonHeroShow;
    case 21:
    case 22:
    case 23:
        if (!pZombies || !pZombies->isRouteComplete()) return false;
        if (m_pRouteMask) {
            // Removes the dark cells, lines and arrow by their common tag; the four side pieces
            // lack it and stay for the next route.
            while (CCNode* pSprite = m_pRouteMask->getChildByTag(kRouteSpriteTag))
                m_pRouteMask->removeChild(pSprite, true);
            m_pRouteMask->setVisible(false);
        }
        pZombies->clearGuideMoveSeq();
        // The zombies answer the finished drag: the wait counts from its end.
        if (m_bRouteClockPending) {
            // Without this flag the clock would restart at every poll, stepMs() would stay near
            // zero and the wait below would never end.
            m_bRouteClockPending = false;
            restartStepClock();
        }
        // Both are needed: the fixed wait covers the moment before the zombies begin to act, and
        // the second test covers actions that take longer than that.
        return stepMs() > 3500 && pZombies->isAllZombieActionDone();
    case 34:
        return pZombies && pZombies->isAllGameRoleReady() && stepMs() > 1000;
    case 35:
        // setHand() draws nothing for this type until window 36 is on top, so it is tried again at
        // each poll until it reports the hand as shown.
        if (!m_bHandShown) setHand();
        return nTop == E_UIWND_Lottery && CGuiLotteryEntryData::shared()->m_nDialState == 1;
    case 36:
        return nTop == E_UIWND_SettleAccounts || nTop == E_UIWND_SettleAccountsFail;
    case 37: {
        const int nState = CGUIHeroUpgradeData::shared()->m_nUpgradeState;
        return nState == E_HeroUpgrade_NoCardPlaced || nState == E_HeroUpgrade_Refused;
    }
    case 38:
        return stepMs() > 2000;
    case 61:
    case 62:
    case 63:
        return pZombies && pZombies->getSubState() == PZS_RoleRound;
    default:
        return false;
    }
}

// Branch steps wait for a result instead of a touch. A request status or reward state of 0 keeps
// the step waiting, and other values end it; getNextStep_OperationFive() then takes 1 as success
// and the rest as failure.
bool CGuiGuideMain::isCurStepComplete_OperationFive()
{
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    switch (step.TaskType) {
    case 106:
    case 119:
    case 127:
    case 132:
    case 133:
        return true;
    case 107:
    case 113:
        return CGuiLotteryEntryData::shared()->m_nRequestStatus != 0;
    case 112:
        return CGuiLotteryEntryData::shared()->m_nDialState == 2;
    case 131:
        return stepMs() > 500;
    case 136:
    case 150:
    case 162:
        return CGuiAchievementData::shared()->getRewardState() != 0;
    case 148:
        return CGUIStoreData::shared()->m_nRequestStatus != 0;
    default:
        // Other branch steps end once the window of their success step is on top.
        if (CUIWindowManager::shared()->getTopUIWndId() ==
            stepWindow(CGuideHelper::shared()->getCurGuideSuccessNextStep(m_pCurStep))) {
            CCLog("isCurStepComplete_OperationFive : nCurUIIdOfGame == nUIIdOfYesID => return true");
            return true;
        }
        return false;
    }
}

void CGuiGuideMain::doWhenStepComplete()
{
    CGuideUI* pUI = CGuideUI::shared();
    // The overlay is closed to touches first, so no tap gets through between this step and the
    // start of the next.
    pUI->setSwallowsTouches(true);
    pUI->setPenetrateRect(CCRectZero);
    pUI->setCanTouchMoveInPenetrateRect(false);
    hideDrawing(false);
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    if (step.OperationType == 7) {
        const int nTop = pWindows->getTopUIWndId();
        if (nTop != E_UIWND_MainScene_V2) {
            // From a result window, or window 42, the game state goes back to Run before the main
            // scene is pushed.
            if (nTop == E_UIWND_SettleAccounts || nTop == E_UIWND_SettleAccountsFail || nTop == 42)
                CGameStateManager::shared()->changeToGameState(eGameState_Run);
            pWindows->pushUIWnd(E_UIWND_MainScene_V2);
        }
    }
    // Picked now and kept until toNextStep(), because the choice depends on the top window and on
    // request results as they stand at completion. It must come before the award windows below are
    // pushed, since they would change what is on top.
    m_pNextStep = getNextStep();
    if (step.OperationType == 5) {
        doWhenStepComplete_OperationFive();
        return;
    }
    SC_Guide_Award* pAward = CGuideHelper::shared()->getGuideData_Award();
    switch (step.TaskType) {
    case 38:
        if (pAward) {
            // Kind 1 for the award window, which expects exactly three integers: kind, gold,
            // diamonds.
            cc_params params;
            params.push_back(1);
            params.push_back(pAward->Gold1);
            params.push_back(pAward->Diamond);
            pWindows->pushUIWnd(E_UIWND_GuideAward, &params);
        }
        break;
    case 8:
        if (pAward) {
            // The shared show data is filled before the window that displays it is pushed. A step
            // of type 9 then completes once that window is no longer on top.
            SC_ShowData& show = CGuiCommonHeroShowData::shared()->getSC_ShowData();
            show.Type = 2;
            show.vecHeroes.push_back(SC_HeroShowInfo(pAward->HeroID1, ""));
            show.vecHeroes.push_back(SC_HeroShowInfo(pAward->HeroID2, ""));
            pWindows->pushUIWnd(E_UIWND_CommonHeroShow);
            CGameStateManager::shared()->changeToGameState(eGameState_Run);
        }
        break;
    case 4:
        if (CGameStateManager::hasShared() &&
            CGameStateManager::shared()->getCurrentGameStateType() == eGameState_PlantZombie)
            CGameState_PlantZombie_Ver2::shared()->setAllMonstersDeath();
        break;
    default:
        break;
    }
}

// Only types 119 and 133 give something. The award window expects four integers for kind 2: the
// kind, gold, card id and card count, in this order.
void CGuiGuideMain::doWhenStepComplete_OperationFive()
{
    const int nTask = m_pCurStep->TaskType;
    if (nTask != 119 && nTask != 133) return;
    SC_Guide_Award* pAward = CGuideHelper::shared()->getGuideData_Award();
    if (!pAward) return;
    cc_params params;
    params.push_back(2);
    params.push_back(pAward->Gold2);
    params.push_back(pAward->ExpCardID);
    params.push_back(pAward->ExpCardNum);
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_GuideAward, &params);
}

SC_UserGuideStepDefinition* CGuiGuideMain::getNextStep()
{
    CGuideHelper* pHelper = CGuideHelper::shared();
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    if (step.OperationType == 5) return getNextStep_OperationFive();
    const int nTop = CUIWindowManager::shared()->getTopUIWndId();
    SC_UserGuideStepDefinition* pNext = nullptr;
    // Types 37 and 36 branch on the window the player ended up in. For type 36 with neither result
    // window on top pNext stays null, and toNextStep() then ends the guide.
    if (step.TaskType == 37) {
        pNext = nTop == E_UIWND_HeroReturnExp ? pHelper->getCurGuideSuccessNextStep(&step)
                                              : pHelper->getCurGuideFailureNextStep(&step);
    } else if (step.TaskType == 36) {
        if (nTop == E_UIWND_SettleAccountsFail)
            pNext = pHelper->getCurGuideFailureNextStep(&step);
        else if (nTop == E_UIWND_SettleAccounts)
            pNext = pHelper->getCurGuideSuccessNextStep(&step);
    } else {
        pNext = pHelper->getCurGuideSuccessNextStep(&step);
    }
    if (pNext) {
        CCLog("getNextStep id=%d,type=%d,opType=%d,loc=%d", pNext->UserGuideStepDefinitionID, pNext->TaskType,
              pNext->OperationType, pNext->TaskLocation);
    }
    return pNext;
}

SC_UserGuideStepDefinition* CGuiGuideMain::getNextStep_OperationFive()
{
    CGuideHelper* pHelper = CGuideHelper::shared();
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    // Types without a test below follow their success link.
    bool bSuccess = true;
    switch (step.TaskType) {
    case 107:
    case 113:
        bSuccess = CGuiLotteryEntryData::shared()->m_nRequestStatus == 1;
        break;
    case 136:
    case 150:
    case 162:
        bSuccess = CGuiAchievementData::shared()->getRewardState() == 1;
        break;
    case 148:
        bSuccess = CGUIStoreData::shared()->m_nRequestStatus == 1;
        break;
    case 131:
        // The order of the tests matters: the battle is asked for its target only once the zombie
        // state is known to be current. A target id of 0 or more counts as success, a negative one
        // as failure.
        bSuccess = CGameStateManager::hasShared() &&
                   CGameStateManager::shared()->getCurrentGameStateType() == eGameState_PlantZombie &&
                   CGameState_PlantZombie_Ver2::shared()->getGunsightTargetID() >= 0;
        break;
    default:
        break;
    }
    SC_UserGuideStepDefinition* pNext =
        bSuccess ? pHelper->getCurGuideSuccessNextStep(&step) : pHelper->getCurGuideFailureNextStep(&step);
    if (pNext) {
        CCLog("getNextStep_OperationFive id=%d,type=%d,opType=%d,loc=%d", pNext->UserGuideStepDefinitionID,
              pNext->TaskType, pNext->OperationType, pNext->TaskLocation);
    }
    return pNext;
}

// The touch handler's counterpart to the completion branch in update(): state first, then the
// closing work, with the move to the next step left to update().
void CGuiGuideMain::completeStep(const char* szLog)
{
    m_nStepState = eStepState_Complete;
    CCLog("%s", szLog);
    doWhenStepComplete();
}

// The edges count as inside. Touch location and rectangle are both in world coordinates, so they
// compare directly.
bool CGuiGuideMain::touchInRect(CCTouch* pTouch) const
{
    if (!pTouch) return false;
    const CCPoint p = pTouch->getLocation();
    const CCRect r = CGuideUI::shared()->getPenetrateRect();
    return p.x >= r.getMinX() && p.x <= r.getMaxX() && p.y >= r.getMinY() && p.y <= r.getMaxY();
}

void CGuiGuideMain::onTouchBegan(CCTouch* pTouch, CCEvent*)
{
    CallScope scope(this);
    if (m_nStepState != eStepState_Run || !m_pCurStep) return;
    // A tap must begin inside the hole to count. The flag is set anew for each touch, so one that
    // starts outside cannot become valid by sliding in.
    m_bTouchInRect = m_pCurStep->OperationType == 2 && touchInRect(pTouch);
}

void CGuiGuideMain::onTouchMoved(CCTouch* pTouch, CCEvent*)
{
    CallScope scope(this);
    if (m_nStepState != eStepState_Run || !m_pCurStep) return;
    if (m_pCurStep->OperationType != 2 || !m_bTouchInRect) return;
    // Once lost, the flag stays false for this touch even if the finger returns. Where movement is
    // not allowed, the first move already spoils the tap.
    m_bTouchInRect = CGuideUI::shared()->canTouchMoveInPenetrateRect() && touchInRect(pTouch);
}

void CGuiGuideMain::onTouchEnded(CCTouch* pTouch, CCEvent*)
{
    CallScope scope(this);
    if (m_nStepState != eStepState_Run || !m_pCurStep) return;
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    bool bComplete = false;
    // Types 1 and 7 finish on a touch anywhere, type 2 on a tap that stayed in the hole, type 3
    // only for task 50, and type 6 only by confirming the reward window.
    switch (step.OperationType) {
    case 1:
    case 7:
        bComplete = true;
        break;
    case 2:
        if (m_bTouchInRect && touchInRect(pTouch)) {
            CCLog("onTouchEnded touch in rect");
            bComplete = true;
        }
        break;
    case 3:
        bComplete = step.TaskType == 50;
        break;
    case 6:
        if (step.TaskType == 39) {
            // Only a reward window that is open and on top: the creating fetch would build one.
            CUIWindowManager* pWindows = CUIWindowManager::shared();
            auto* pReward = dynamic_cast<CGuiAchievementReward*>(pWindows->FetchUIWnd(E_UIWND_AchievementReward, false));
            if (pReward && pWindows->getTopUIWndId() == E_UIWND_AchievementReward) {
                pReward->onClickButton_Confirm();
                bComplete = true;
            }
        }
        break;
    default:
        break;
    }
    // Confirming the reward runs another window's code, so the machine's state is tested again
    // before the step is completed.
    if (bComplete && !m_bRetired && m_nStepState == eStepState_Run)
        completeStep("onTouchEnded eStepState_Run -> eStepState_Complete");
}

void CGuiGuideMain::onTouchCancelled(CCTouch*, CCEvent*) {}

// Sets the step and its state without doing any start work. Given the Start state, the next
// update() that finds the step's window on top draws it.
void CGuiGuideMain::setCurStep(SC_UserGuideStepDefinition* pStep, int nState)
{
    m_pCurStep = pStep;
    m_nStepState = nState;
}

void CGuiGuideMain::toNextStep()
{
    CGuideHelper* pHelper = CGuideHelper::shared();
    if (m_pCurStep) {
        // The last step is recorded with 1. Before a further step, only operation type 2 is
        // recorded, with 2; other types move on without a record.
        if (!m_pNextStep)
            pHelper->updateUserNewTasks(m_pCurStep->UserGuideStepDefinitionID, 1);
        else if (m_pCurStep->OperationType == 2)
            pHelper->updateUserNewTasks(m_pCurStep->UserGuideStepDefinitionID, 2);
    }
    if (m_pNextStep) {
        m_pCurStep = m_pNextStep;
        m_pNextStep = nullptr;
        m_nStepState = eStepState_Start;
        CCLog("toNextStep id=%d,type=%d,opType=%d,loc=%d", m_pCurStep->UserGuideStepDefinitionID,
              m_pCurStep->TaskType, m_pCurStep->OperationType, m_pCurStep->TaskLocation);
        // No tap of the player's opens the tutorial battle: a step that waits on its window
        // would wait for ever, unseen, under an overlay that takes every touch.
        if (stepWindow(m_pCurStep) == E_UIWND_PlantZombie_2 &&
            CGameStateManager::shared()->getCurrentGameStateType() != eGameState_PlantZombie)
            startTutorialBattle();
        return;
    }
    // Destroys this machine once this call returns; nothing here touches it afterwards.
    pHelper->exitGuide();
    CCLog("toNextStep CGuideHelper::shared()->exitGuide()");
}

// A missing node is logged and left null, and the drawing methods test for that, so it costs only
// its own part of the picture.
bool CGuiGuideMain::initAllNodes()
{
    CUIInterface* pPage = CGuideUI::shared()->getPage();
    bool bAll = true;
    m_pRoot = bindNode<CUINode>(pPage, "Custom_Root", bAll);
    m_pMask = bindNode<CUINode>(pPage, "Custom_Mask", bAll);
    m_pMaskLeft = bindNode<CUINode_Texture>(pPage, "Textrue_Mask_Left", bAll);
    m_pMaskTop = bindNode<CUINode_Texture>(pPage, "Textrue_Mask_Top", bAll);
    m_pMaskRight = bindNode<CUINode_Texture>(pPage, "Textrue_Mask_Right", bAll);
    m_pMaskBottom = bindNode<CUINode_Texture>(pPage, "Textrue_Mask_Bottom", bAll);
    m_pMaskCenter = bindNode<CUINode_Texture>(pPage, "Textrue_Mask_Center", bAll);
    m_pDialog = bindNode<CUINode_Texture>(pPage, "Textrue_Dialog", bAll);
    m_pDialogText = bindNode<CUINode_NotePad>(pPage, "NotePad_DialogText", bAll);
    m_pSpeaker = bindNode<CUINode_Texture>(pPage, "Textrue_Speaker", bAll);
    m_pHand = bindNode<CUINode>(pPage, "Custom_Hand", bAll);
    m_pRouteMask = bindNode<CUINode>(pPage, "Custom_Route_Mask", bAll);
    m_pRouteMaskLeft = bindNode<CUINode_Texture>(pPage, "Textrue_Route_Mask_Left", bAll);
    m_pRouteMaskTop = bindNode<CUINode_Texture>(pPage, "Textrue_Route_Mask_Top", bAll);
    m_pRouteMaskRight = bindNode<CUINode_Texture>(pPage, "Textrue_Route_Mask_Right", bAll);
    m_pRouteMaskBottom = bindNode<CUINode_Texture>(pPage, "Textrue_Route_Mask_Bottom", bAll);
    return bAll;
}

// X1 with Y2 is the lower left corner of the hole, given in the root node's space and returned in
// world coordinates. Both outputs are left untouched when it returns false.
bool CGuiGuideMain::holeOrigin(float& fX, float& fY) const
{
    if (!m_pCurStep || !m_pRoot) return false;
    CCPoint world = m_pRoot->convertToWorldSpace(ccp(m_pCurStep->MaskHoleX1, m_pCurStep->MaskHoleY2));
    fX = world.x;
    fY = world.y;
    return true;
}

// The value is added to x for the hand and for the touch rectangle. On a wide screen a hand at x
// 400 goes to 488 for type 88 and to 312 for type 89.
float CGuiGuideMain::wideShift() const
{
    if (!m_pCurStep || !CDeviceConfig::isRatio16x9()) return 0;
    // Steps written for the narrow screen; on the wide one these controls sit 88 points aside.
    if (m_pCurStep->TaskType == 88) return 88;
    if (m_pCurStep->TaskType == 89) return -88;
    if (m_pCurStep->TaskType == 50 && m_pCurStep->TaskLocation == 2) return -88;
    return 0;
}

void CGuiGuideMain::setOperationType()
{
    if (!m_pCurStep) return;
    CGuideUI* pUI = CGuideUI::shared();
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    // Type 3 leaves the whole screen usable: the overlay swallows nothing, so no rectangle is
    // needed.
    if (step.OperationType == 3) {
        pUI->setSwallowsTouches(false);
        pUI->setPenetrateRect(CCRectZero);
        return;
    }
    if (step.OperationType == 2) {
        float fX = 0, fY = 0;
        if (!isProperHole(step) || !holeOrigin(fX, fY)) return;
        // holeOrigin() has already converted the corner to world coordinates, but width and height
        // are still in design units. With a scale of 2, a hole from x 100 to 200 becomes 200 wide.
        float fScale = CDeviceConfig::getUIScale();
        pUI->setSwallowsTouches(true);
        pUI->setPenetrateRect(CCRectMake(fX + wideShift(), fY, fScale * (step.MaskHoleX2 - step.MaskHoleX1),
                                         fScale * (step.MaskHoleY1 - step.MaskHoleY2)));
        int nWindow = getUIIdRelatedWithStep(step.TaskLocation);
        // Lists on these windows scroll under a finger that moves: such a touch is no tap.
        pUI->setCanTouchMoveInPenetrateRect(nWindow != 17 && nWindow != 19 && nWindow != 90);
        return;
    }
    pUI->setSwallowsTouches(true);
    pUI->setPenetrateRect(CCRectZero);
    pUI->setCanTouchMoveInPenetrateRect(false);
}

void CGuiGuideMain::setMask()
{
    // Only mask type 0 darkens the screen. The drag steps use the route overlay in place of the
    // rectangular hole.
    if (!m_pCurStep || m_pCurStep->MaskType != 0) return;
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    if (step.TaskType >= 21 && step.TaskType <= 23) {
        SC_Guide_AttackZQ* pBattle = CGuideHelper::shared()->getGuideData_AttackZQ();
        std::size_t nRoute = static_cast<std::size_t>(step.TaskType - 21);
        if (!pBattle || nRoute >= pBattle->vecRoutes.size()) {
            CCLog("CGuiGuideMain::setMask: no drag route %d", (int)nRoute);
            return;
        }
        addRouteNodes(pBattle->vecRoutes[nRoute]);
        return;
    }
    float fX = 0, fY = 0;
    if (!m_pMask || !holeOrigin(fX, fY)) return;
    // The pieces are children placed in the mask's own space, so the world corner is converted
    // back into it.
    CCPoint p = m_pMask->convertToNodeSpace(ccp(fX, fY));
    m_pMask->setVisible(true);
    float w = static_cast<float>(step.MaskHoleX2 - step.MaskHoleX1);
    float h = static_cast<float>(step.MaskHoleY1 - step.MaskHoleY2);
    if (isProperHole(step)) {
        CCSize ui = CDeviceConfig::getUISize();
        // The sides are only as high as the hole, while top and bottom span the screen, so the
        // pieces meet without overlapping. For a 960 x 640 screen and a 50 x 40 hole at (100,
        // 200): left is 100 wide, right starts at 150 and is 810 wide, top starts at 240 and is
        // 400 high, bottom is 200 high.
        place(m_pMaskLeft, 0, p.y, p.x, h);
        place(m_pMaskTop, 0, p.y + h, ui.width, ui.height - (p.y + h));
        place(m_pMaskRight, p.x + w, p.y, ui.width - (p.x + w), h);
        place(m_pMaskBottom, 0, 0, ui.width, p.y);
        if (m_pMaskCenter) m_pMaskCenter->setTexture("guide_mask.png");
    } else if (m_pMaskCenter) {
        m_pMaskCenter->setTexture("mask.png");
    }
    place(m_pMaskCenter, p.x, p.y, w, h);
}

void CGuiGuideMain::setDialog()
{
    if (!m_pCurStep) return;
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    // A speaker in the left half has the dialog to the right, one in the right half has it to the
    // left. Without a root node the left layout is used.
    bool bLeft = !m_pRoot || step.SpeakerX < 0.5f * m_pRoot->getContentSize().width;
    if (!step.Dialog.empty() && m_pDialog) {
        m_pDialog->setVisible(true);
        if (bLeft)
            m_pDialog->setPosition(ccp(step.SpeakerX + 134, step.SpeakerY + 40));
        else
            m_pDialog->setPosition(ccp(step.SpeakerX - 347, step.SpeakerY + 39));
        if (m_pDialogText) {
            m_pDialogText->setPosition(bLeft ? ccp(106, 10) : ccp(28, 10));
            // Notes are added to what the pad holds, so the previous step's text has to go first.
            m_pDialogText->clearAllNotes();
            m_pDialogText->addNewNote(step.Dialog.c_str());
        }
    }
    if (!step.SpeakerIcon.empty() && m_pSpeaker) {
        m_pSpeaker->setVisible(true);
        m_pSpeaker->setTexture(step.SpeakerIcon.c_str());
        if (bLeft) {
            m_pSpeaker->setPosition(ccp(step.SpeakerX, step.SpeakerY));
            m_pSpeaker->setScaleX(1);
        } else {
            // A scale of -1 mirrors the picture about its anchor. With the anchor at the left
            // edge, a speaker 200 wide at x 700 is placed at 900 and again covers 700 to 900.
            m_pSpeaker->setPosition(ccp(step.SpeakerX + m_pSpeaker->getContentSize().width, step.SpeakerY));
            m_pSpeaker->setScaleX(-1);
        }
    }
}

void CGuiGuideMain::setHand()
{
    // Stays false on the early returns below; for type 35 that makes isCurStepComplete() call
    // again.
    m_bHandShown = false;
    if (!m_pCurStep) return;
    const SC_UserGuideStepDefinition& step = *m_pCurStep;
    if (step.TaskType == 35 && CUIWindowManager::shared()->getTopUIWndId() != 36) return;
    // An arrow location of (0, 0) stands for a step without a hand.
    if (step.TaskType == 9 || (step.ArrowLocationX == 0 && step.ArrowLocationY == 0)) return;
    if (m_pHand) {
        m_pHand->setVisible(true);
        spine::SkeletonAnimation* pFinger = spine::SkeletonAnimation::createWithFile("finger.json", "finger.atlas", 1.0f);
        if (pFinger) {
            m_pHand->setPosition(ccp(step.ArrowLocationX + wideShift(), step.ArrowLocationY));
            pFinger->setPosition(CCPointZero);
            pFinger->setAnchorPoint(ccp(0.5f, 0.5f));
            m_pHand->addChild(pFinger);
            pFinger->setAnimation(0, "play", true);
        } else {
            CCLog("CGuiGuideMain::setHand: the hand animation does not load");
        }
    }
    // Set even if the animation failed to load, or a step of type 35 would try to load it again at
    // every poll.
    m_bHandShown = true;
}

CCRect CGuiGuideMain::routeBoardFrame() const
{
    CUIWindowManager* pManager = CUIWindowManager::shared();
    const int nTop = pManager->getTopUIWndId();
    // 756 x 540 is 7 x 5 cells of 108, and 648 is six columns. Only the origin is replaced below;
    // the size stays as chosen here.
    CCRect board = nTop == 39 ? CCRectMake(157, 21, 756, 540) : CCRectMake(156, 22, 648, 540);
    // The battle screens keep their board in the middle of a wider screen and the overlay does
    // not: the route is drawn over the board where the screen shows it, or a player following
    // it drags other cells than the step accepts.
    CUIWindow* pTop = isValidUIWndId(nTop) ? pManager->FetchUIWnd(static_cast<E_UIWindowId>(nTop), false) : nullptr;
    CCNode* pBoard = pTop ? pTop->getUINodeByName("PearlPanel") : nullptr;
    CCNode* pSpace = m_pRouteMask ? m_pRouteMask->getParent() : nullptr;
    // Converted into the space of the route mask's parent, because place() sets a position
    // relative to that parent.
    if (pBoard && pSpace) board.origin = pSpace->convertToNodeSpace(pBoard->convertToWorldSpace(CCPointZero));
    return board;
}

void CGuiGuideMain::addRouteNodes(const std::vector<int>& vecRoute)
{
    if (!m_pRouteMask) return;
    // The arrow below reads the route's last cell, which an empty route does not have.
    if (vecRoute.empty()) {
        CCLog("CGuiGuideMain::addRouteNodes: the route has no cell");
        return;
    }
    CCRect board = routeBoardFrame();
    float bx = board.origin.x, by = board.origin.y, bw = board.size.width;
    place(m_pRouteMask, bx, by, bw, board.size.height);
    m_pRouteMask->setVisible(true);
    CCSize ui = CDeviceConfig::getUISize();
    // Positions are relative to the board, so the screen's left edge lies at -bx. With the 756 x
    // 540 board at (157, 21) on a 960 x 640 screen, left is 157 wide, right starts at 756 and is
    // 47 wide, top starts at 540 and is 79 high, bottom is 21 high.
    place(m_pRouteMaskLeft, -bx, -by, bx, ui.height);
    place(m_pRouteMaskTop, 0, 540, bw, ui.height - (by + 540));
    place(m_pRouteMaskRight, bw, -by, ui.width - (bx + bw), ui.height);
    place(m_pRouteMaskBottom, 0, -by, bw, by);

    for (int nCell = 0; nCell < kBoardCells; ++nCell) {
        // Cells on the route get no dark sprite and so stay bright.
        if (std::find(vecRoute.begin(), vecRoute.end(), nCell) != vecRoute.end()) continue;
        CCSprite* pDark = CCSprite::create("maskLight.png");
        if (!pDark) continue;
        pDark->setAnchorPoint(ccp(0.5f, 0.5f));
        pDark->setPosition(cellCentre(nCell));
        CCSize size = pDark->getContentSize();
        // Stretches the picture to one cell, for example by 2 for a picture 54 wide; an empty size
        // would divide by zero.
        if (size.width > 0 && size.height > 0) {
            pDark->setScaleX(kCellSize / size.width);
            pDark->setScaleY(kCellSize / size.height);
        }
        m_pRouteMask->addChild(pDark, 0, kRouteSpriteTag);
    }
    float fLast = 0;
    // Written as i + 1 < size because the size is unsigned; a route of one cell gives no line.
    for (std::size_t i = 0; i + 1 < vecRoute.size(); ++i) {
        CCSprite* pLine = CCSprite::create("guide_line.png");
        if (!pLine) continue;
        fLast = lineRotation(vecRoute[i], vecRoute[i + 1]);
        // The anchor sits near the picture's left end, so the line starts at the cell's centre and
        // turns about it towards the next cell.
        pLine->setAnchorPoint(ccp(0.074f, 0.5f));
        pLine->setPosition(cellCentre(vecRoute[i]));
        pLine->setRotation(fLast);
        m_pRouteMask->addChild(pLine, 1, kRouteSpriteTag);
    }
    // Worked out again because the loop skips its own assignment when a line sprite fails to load.
    // With a single cell the arrow keeps rotation 0.
    if (vecRoute.size() > 1) fLast = lineRotation(vecRoute[vecRoute.size() - 2], vecRoute.back());
    if (CCSprite* pArrow = CCSprite::create("guide_arrow.png")) {
        pArrow->setAnchorPoint(ccp(0.5f, 0.5f));
        pArrow->setPosition(cellCentre(vecRoute.back()));
        pArrow->setRotation(fLast);
        // Drawn in order 2, above the lines at 1 and the dark cells at 0.
        m_pRouteMask->addChild(pArrow, 2, kRouteSpriteTag);
    }
}
