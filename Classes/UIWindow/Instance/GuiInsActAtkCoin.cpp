/*
 * Shows one week's golden coin puzzle and starts it. Drawing looks up the level by difficulty and
 * week, shows the one goal panel that fits, and fills in the limit and the coin award. Attack
 * looks the level up again, switches to the egg state, loads the level there, writes a battle
 * record and closes the window last. Both paths stop early when the level is missing, so neither
 * reads through a null row.
 */
#include "UIWindow/Instance/GuiInsActAtkCoin.h"

#include <cstdio>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/GameState_Egg.h"
#include "GameState/GameStateManager.h"
#include "Table/TablePool.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/time/KVTime.h"
#include "modules/UIWidget/UINode.h"

using KelvoUI::CUINode;

namespace {

const int kGoals = 3;
// The limit and award texts were formatted into buffers of this size.
const std::size_t kCoinTextBuffer = 128;

// The goal's bead picture by BeadType 1 to 6 (water, fire, wood, light, dark, heart); null otherwise.
const char* coinBeadImage(int nGoal, int nBeadType)
{
    static const char* const c_szPearls[] = {"pearl_water.png", "pearl_fire.png", "pearl_wood.png",
                                             "pearl_light.png", "pearl_dark.png", "pearl_heart.png"};
    static const char* const c_szActBeads[] = {"InsAct_Bead_water.png", "InsAct_Bead_fire.png",
                                               "InsAct_Bead_wood.png",  "InsAct_Bead_light.png",
                                               "InsAct_Bead_dark.png",  "InsAct_Bead_heart.png"};
    if (nBeadType < 1 || nBeadType > 6) return nullptr;
    // Goal 2 with bead 1 gives "pearl_water.png", goal 3 with bead 6 gives
    // "InsAct_Bead_heart.png". For goal 1 the result is null, and setInfo then leaves the bead
    // picture alone.
    if (nGoal == 2) return c_szPearls[nBeadType - 1];
    if (nGoal == 3) return c_szActBeads[nBeadType - 1];
    return nullptr;
}

// One limit kind: its text template and the x positions of Text_Limit and Text_5. The table is
// indexed by LimitType - 1, so type 2 takes "Limit_Time" with 187 and 228.
struct SLimitLayout
{
    const char* szKeyword;
    float fLimitX;
    float fText5X;
};
const SLimitLayout c_limits[] = {{"Limit_Step", 179, 212}, {"Limit_Time", 187, 228}, {"Limit_BeadNum", 209, 272}};

}  // namespace

bool CGuiInsActAtkCoin::hasWeekLevel() const
{
    return CInstanceData::shared()->getSCActGlodenCoinDefinition(m_nActDiffDefinitionID, m_nWhichWeek) != nullptr;
}

void CGuiInsActAtkCoin::draw()
{
    // setInfo may return without filling anything when the level is missing; enableAttack runs in
    // either case.
    setInfo();
    enableAttack();
}

void CGuiInsActAtkCoin::setInfo()
{
    const SC_ActGlodenCoinDefinition* pLevel =
        CInstanceData::shared()->getSCActGlodenCoinDefinition(m_nActDiffDefinitionID, m_nWhichWeek);
    if (!pLevel || !pLevel->pSCTNGlodenCoin) return;
    const SC_TNGlodenCoin& coin = *pLevel->pSCTNGlodenCoin;
    for (int i = 1; i <= kGoals; ++i) {
        CUINode* pGoal = getUINodeByName(slotName("Custom_Goal_%d", i).c_str());
        // Each panel is hidden before the test, so a redraw cannot leave two goals showing, and a
        // GoalType outside 1 to 3 shows none.
        setUIVisible(pGoal, false);
        if (i != coin.GoalType) continue;
        setUIVisible(pGoal, true);
        setUIText(getUINodeByName(slotName("Text_GoalAmount_%d", i).c_str()), coin.GoalAmount);
        if (const char* szBead = coinBeadImage(i, coin.BeadType)) {
            setUITexture(getUINodeByName(slotName("Textrue_BeadType_%d", i).c_str()), szBead);
        }
    }
    CTablePool* pTables = CTablePool::shared();
    // The range check guards the table index; with another limit type the text and both positions
    // stay as they are.
    if (coin.LimitType >= 1 && coin.LimitType <= 3) {
        const SLimitLayout& limit = c_limits[coin.LimitType - 1];
        CUINode* pLimit = getUINodeByName("Text_Limit");
        CUINode* pText5 = getUINodeByName("Text_5");
        setUIText(pLimit, pTables->formatStrByKeyword(limit.szKeyword, {coin.LimitAmount}, kCoinTextBuffer));
        if (pLimit) pLimit->setPositionX(limit.fLimitX);
        if (pText5) pText5->setPositionX(limit.fText5X);
    }
    CUINode* pAward = getUINodeByName("Text_Award");
    if (CInstanceData::shared()->isInsActDropX2()) {
        // The doubled award is passed as two numbers, not as a product: an award of 500 hands 500
        // and 2 to the template.
        setUIText(pAward, pTables->formatStrByKeyword("Multiply", {coin.GoalAward, 2}, kCoinTextBuffer));
    } else {
        setUIText(pAward, coin.GoalAward);
    }
}

void CGuiInsActAtkCoin::onBtnClick_Button_Attack()
{
    if (!hasParams()) return;
    // Checked before the state changes: a puzzle without its level has no limit and no goal.
    if (!hasWeekLevel()) {
        cocos2d::CCLog("CGuiInsActAtkCoin::onBtnClick_Button_Attack: no activity level %d week %d", m_nActDiffDefinitionID,
                       m_nWhichWeek);
        return;
    }
    CGameStateManager* pManager = CGameStateManager::shared();
    // The state is switched first and fetched afterwards, so the level is loaded into the state
    // that is now current.
    pManager->changeToGameState(eGameState_Egg);
    auto* pEgg = dynamic_cast<CGameState_Egg*>(pManager->getGameState(eGameState_Egg));
    if (!pEgg) {
        // No puzzle to play: a record now would stand for a battle that never ran.
        cocos2d::CCLog("CGuiInsActAtkCoin::onBtnClick_Button_Attack: no egg puzzle state");
        popUIWnd(getUIWndId());
        return;
    }
    pEgg->setAwardGold(0);
    pEgg->setInstanceType(3);
    pEgg->setAwardExp(0);
    pEgg->loadSCActLevel(m_nActDiffDefinitionID, m_nWhichWeek);
    long nNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&nNow);
    // A record that cannot be written is only logged: the puzzle is already loaded by then, so it
    // goes on and the window still closes.
    if (!CInstanceSyncData::shared()->saveRecordBeforeBattle_ActIns(m_nActDiffDefinitionID, m_nWhichWeek, 0,
                                                                    static_cast<int>(nNow))) {
        cocos2d::CCLog("CGuiInsActAtkCoin::onBtnClick_Button_Attack: the battle record was not written");
    }
    popUIWnd(getUIWndId());
}
