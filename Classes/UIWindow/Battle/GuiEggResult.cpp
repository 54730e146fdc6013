/*
 * Settles a finished egg round in one synchronous call, setParamNeeded. It looks up the level from
 * difficulty and week, compares the points with the goal amount, and from that one result picks
 * the win or lose view, the award counted and the flag saved in the battle record. setInfo reads
 * the stored difficulty and week, so they are set before it runs. The record is saved before the
 * first sync try, and the forward button makes a second try before it closes the round's windows
 * and changes the game state.
 */
#include "UIWindow/Battle/GuiEggResult.h"

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNMathMethod.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Battle/GuiBattleResultTips.h"
#include "UIWindow/UIReply.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

std::string rowName(const char* szFormat, int n)
{
    // snprintf cuts a longer name at 63 characters and still ends it with a null. "Custom_Goal_%d"
    // with 2 gives "Custom_Goal_2".
    char szName[64];
    snprintf(szName, sizeof szName, szFormat, n);
    return szName;
}

// The goal colour's image: pearls for goal type 2, bombs for goal type 3 (colours 1 to 6).
const char* beadImage(int nGoalType, int nBeadType)
{
    static const char* const c_szPearls[] = {"pearl_water.png", "pearl_fire.png", "pearl_wood.png",
                                             "pearl_light.png", "pearl_dark.png", "pearl_heart.png"};
    static const char* const c_szBombs[] = {"InsAct_Bead_water.png", "InsAct_Bead_fire.png",
                                            "InsAct_Bead_wood.png",  "InsAct_Bead_light.png",
                                            "InsAct_Bead_dark.png",  "InsAct_Bead_heart.png"};
    // Colours count from 1 and the tables from 0, so goal type 2 with colour 3 reads index 2,
    // "pearl_wood.png". This check keeps the index inside the six entries.
    if (nBeadType < 1 || nBeadType > 6) return nullptr;
    if (nGoalType == 2) return c_szPearls[nBeadType - 1];
    if (nGoalType == 3) return c_szBombs[nBeadType - 1];
    return nullptr;
}

const SC_TNGlodenCoin* coinLevel(int nActDiffDefinitionID, int nWhichWeek)
{
    const SC_ActGlodenCoinDefinition* pDef =
        CInstanceData::shared()->getSCActGlodenCoinDefinition(nActDiffDefinitionID, nWhichWeek);
    // Null when the week has no definition or the definition has no level attached, so both
    // callers test the result.
    return pDef ? pDef->pSCTNGlodenCoin : nullptr;
}

}  // namespace

CGuiEggResult::~CGuiEggResult()
{
    if (!m_pWinAnimation) return;
    // Removal from the parent drops the parent's reference; the release then pairs with the retain
    // made when the animation was created.
    m_pWinAnimation->removeFromParent();
    m_pWinAnimation->release();
}

int CGuiEggResult::onRegister()
{
    bindButton("Button_Forward", callfunc_selector(CGuiEggResult::onBtnForward));
    setUIVisible(getUINodeByName("Text_Invalid"), false);
    return 1;
}

void CGuiEggResult::onEvent(int nEvent, cc_params*)
{
    if (nEvent == 0) setUIVisible(getUINodeByName("Text_Invalid"), true);
}

void CGuiEggResult::setParamNeeded(int nActDiffDefinitionID, int nWhichWeek, int nCurPoint, int nGold, int nAward)
{
    m_nActDiffDefinitionID = nActDiffDefinitionID;
    m_nWhichWeek = nWhichWeek;
    const SC_TNGlodenCoin* pLevel = coinLevel(nActDiffDefinitionID, nWhichWeek);
    // Reaching the goal exactly is a win: with a goal of 30, 30 points win and 29 lose. A level
    // that can't be found counts as a loss.
    const bool bWin = pLevel && nCurPoint >= pLevel->GoalAmount;

    setUIVisible("Custom_Win_Container", bWin);
    setUIVisible("Custom_Lose_Container", !bWin);
    if (bWin) {
        setAward(nGold, nAward);
        CCNode* pStarBG = getUINodeByName("Textrue_StarBG");
        // A second call keeps the running animation; creating another would overwrite the only
        // pointer to a retained object.
        if (pStarBG && !m_pWinAnimation) {
            m_pWinAnimation = spine::SkeletonAnimation::createWithFile("zhuanguang_win.json", "zhuanguang_win.atlas", 1.0f);
            if (m_pWinAnimation) {
                m_pWinAnimation->retain();
                const CCSize size = pStarBG->getContentSize();
                pStarBG->addChild(m_pWinAnimation);
                m_pWinAnimation->setPosition(ccp(size.width / 2, size.height / 2));
                m_pWinAnimation->setAnchorPoint(ccp(0.5f, 0.5f));
                m_pWinAnimation->setAnimation(0, "play", true);
            }
        }
    }
    setUIVisible("Textrue_Egg_Win", bWin);
    setUIVisible("Textrue_Egg_Lose", !bWin);
    setInfo(nCurPoint);
    setTips();

    if (bWin) {
        CUserData::shared()->passAnActInstance(2);
        postEvent(E_UIWND_Instance_ActIns, 0);
    }
    // The objective award belongs to a met objective only; under the double-drop activity the
    // server expects the doubled amount.
    long long nValue = (long long)nGold + (bWin ? nAward : 0);
    if (CInstanceData::shared()->isInsActDropX2()) nValue *= 2;
    // The record takes an int: a doubled 2,000,000,000 would be 4,000,000,000 and is held at
    // INT_MAX.
    if (nValue > INT_MAX) nValue = INT_MAX;
    if (nValue < INT_MIN) nValue = INT_MIN;
    std::vector<SC_InstanceSync_AwardData> vecNoAwards;
    // A failed save is logged and prompted, but the hub event and the sync try below still follow.
    if (!CInstanceSyncData::shared()->saveRecordAfterBattle_ActIns(bWin ? 1 : 0, (int)nValue,
                                                                   ns_BattleResult::activityStamina(2), vecNoAwards)) {
        CCLog("CGuiEggResult::setParamNeeded: the activity battle record was not completed");
        showPrompt(ns_ReplyFailure::text());
    }
    postEvent(E_UIWND_MainScene_V2, 1);
    CInstanceSyncData::shared()->trySynRecord(3, 2, eSyncMoment_AfterBattle);
}

void CGuiEggResult::setAward(int nGold, int nAward)
{
    // Gold 100 and award 50 give 100, 50 and 150. These are the undoubled amounts; under the
    // double-drop activity the factor 2 is applied in the loop when each text is made.
    const int nValues[3] = {nGold, nAward, nGold + nAward};
    const char* const szNames[3] = {"Text_Score_Reward_Num", "Text_Goal_Reward_Num", "Text_Total_Reward_Num"};
    const bool bDoubled = CInstanceData::shared()->isInsActDropX2();
    for (int i = 0; i < 3; ++i) {
        setUIText(szNames[i], bDoubled ? CTNMathMethod::getNumXMultiple(nValues[i], 2) : std::to_string(nValues[i]));
    }
}

void CGuiEggResult::setInfo(int nCurPoint)
{
    const SC_TNGlodenCoin* pLevel = coinLevel(m_nActDiffDefinitionID, m_nWhichWeek);
    if (!pLevel) return;
    // Each goal type has its own pair of rows. All are hidden first, so a repeated call with
    // another type leaves no old row showing, and an unknown type shows none.
    for (int i = 1; i <= 3; ++i) {
        setUIVisible(rowName("Custom_Goal_%d", i).c_str(), false);
        setUIVisible(rowName("Custom_Result_%d", i).c_str(), false);
    }
    const int nType = pLevel->GoalType;
    if (nType < 1 || nType > 3) return;
    setUIVisible(rowName("Custom_Goal_%d", nType).c_str(), true);
    setUIVisible(rowName("Custom_Result_%d", nType).c_str(), true);
    setUIText(rowName("Text_Goal_Amount_%d", nType).c_str(), pLevel->GoalAmount);
    setUIText(rowName("Text_Result_Amount_%d", nType).c_str(), nCurPoint);
    // Goal type 1 gets null here, as does a colour outside 1 to 6, and the row's images are then
    // left alone.
    if (const char* szBead = beadImage(nType, pLevel->BeadType)) {
        setUITexture(rowName("Textrue_Goal_BeadType_%d", nType).c_str(), szBead);
        setUITexture(rowName("Textrue_Result_BeadType_%d", nType).c_str(), szBead);
    }
}

void CGuiEggResult::setTips() { ns_BattleResult::setTips(this); }

void CGuiEggResult::onBtnForward()
{
    // Tried before the windows are popped, while this one is still open.
    CInstanceSyncData::shared()->trySynRecord(3, 2, eSyncMoment_LeaveResult);
    popUIWnd(E_UIWND_EggResult);
    popUIWnd(E_UIWND_GameEgg);
    CGameStateManager::shared()->changeToGameState(eGameState_Run);
}
