/*
 * Holds one egg level's rules, its running counters and the eliminations waiting to be scored.
 * loadConfig() fills the award tables shared by all levels, and loadSCActLevelData() resets the
 * level state and copies in one level's limits, bead odds and goal. During play, combos and blasts
 * are recorded through the add functions, calGold_ver2() turns the records into gold, and
 * clearComboInfo() drops them. The goal functions then compare the level's totals with the loaded
 * goal.
 */
#include "Game/EggLevel_Data.h"

#include <cstring>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceData/InstanceDataStructure.h"

EggLevel_Data::EggLevel_Data()
{
    // Zeroed here because clear() resets only level state and leaves the award tables alone.
    std::memset(m_nBeadAward, 0, sizeof(m_nBeadAward));
    std::memset(m_nBombAward, 0, sizeof(m_nBombAward));
    clear();
}

void EggLevel_Data::loadConfig()
{
    std::memset(m_nBeadAward, 0, sizeof(m_nBeadAward));
    std::memset(m_nBombAward, 0, sizeof(m_nBombAward));
    m_vecPearlEliminateByBomb.clear();
    m_vecCombFactor.clear();
    // Index 0 is the factor for no combos, which puts the first definition's factor at index 1.
    // The list is emptied first, so loading again does not append a second set.
    m_vecCombFactor.push_back(0.0f);
    CDefinitionData* pDef = CDefinitionData::shared();
    for (int n = 1; n <= kAwardSize; ++n) {
        // The award for n beads sits at index n - 1; a size without a definition keeps the 0 set
        // above.
        if (SC_BeadAwardDefinition* pBead = pDef->getSCBeadAwardDefinitionByBeadNum(n)) m_nBeadAward[n - 1] = pBead->Award;
        if (SC_BombAwardDefinition* pBomb = pDef->getSCBombAwardDefinitionByBeadNum(n)) m_nBombAward[n - 1] = pBomb->Award;
    }
    for (SC_CombAwardDefinition* pComb : pDef->getSCCombAwardDefinitionAll()) {
        if (pComb) m_vecCombFactor.push_back((float)pComb->Award);
    }
}

void EggLevel_Data::clear()
{
    m_nActDiffDefinitionID = 0;
    m_nWhichWeek = 0;
    for (int i = 0; i < 3; ++i) {
        m_nStarThreshold[i] = 0;
        m_nStarAward[i] = 0;
    }
    m_nLimitType = 0;
    m_nLimitAmount = 0;
    // The odds fall back to 1 rather than 0, giving the six kinds equal values until a level is
    // loaded.
    m_nFireBeadProb = m_nWaterBeadProb = m_nWoodBeadProb = 1;
    m_nLightBeadProb = m_nDarkBeadProb = m_nHeartBeadProb = 1;
    m_nGoalType = 0;
    m_nGoalColor = 0;
    m_nGoalAmount = 0;
    m_nGoalAward = 0;
    for (int i = 0; i < 6; ++i) {
        m_nPearlEliminated[i] = 0;
        m_nBombEliminated[i] = 0;
    }
    m_fDragTime = 0.0f;
    m_nStepLeft = 0;
    m_fTimeLeft = 0.0f;
    m_nBeadLeft = 0;
    m_nGold = 0;
    m_nBombFlag = 0;
    m_vecBlockType.clear();
    clearComboInfo();
}

bool EggLevel_Data::loadSCActLevelData(int nActDiffDefinitionID, int nWhichWeek)
{
    // Clearing before the lookup means a failed load leaves an empty level, not the previous
    // level's values.
    clear();
    SC_ActGlodenCoinDefinition* pDef = CInstanceData::shared()->getSCActGlodenCoinDefinition(nActDiffDefinitionID, nWhichWeek);
    if (!pDef || !pDef->pSCTNGlodenCoin) return false;
    const SC_TNGlodenCoin& coin = *pDef->pSCTNGlodenCoin;
    m_nActDiffDefinitionID = nActDiffDefinitionID;
    m_nWhichWeek = nWhichWeek;
    m_nLimitType = coin.LimitType;
    m_nLimitAmount = coin.LimitAmount;
    m_nBombFlag = coin.BombFlag;
    // The limit type picks the one counter that starts from the amount: 1 steps, 2 time, 3 beads.
    // The others stay at the 0 from clear().
    if (m_nLimitType == 1) m_nStepLeft = coin.LimitAmount;
    else if (m_nLimitType == 2) m_fTimeLeft = (float)coin.LimitAmount;
    else if (m_nLimitType == 3) m_nBeadLeft = coin.LimitAmount;
    m_nFireBeadProb = coin.FireBeadProb;
    m_nWaterBeadProb = coin.WaterBeadProb;
    m_nWoodBeadProb = coin.WoodBeadProb;
    m_nLightBeadProb = coin.LightBeadProb;
    m_nDarkBeadProb = coin.DarkBeadProb;
    m_nHeartBeadProb = coin.HeartBeadProb;
    m_nGoalType = coin.GoalType;
    m_nGoalColor = coin.BeadType;
    m_nGoalAmount = coin.GoalAmount;
    m_nGoalAward = coin.GoalAward;
    return true;
}

// Drops only the pending records; the eliminated totals and the gold stay.
void EggLevel_Data::clearComboInfo()
{
    m_vecPearlComboInfo.clear();
    m_vecPearlEliminateByBomb.clear();
    m_vecBlockComboInfo.clear();
}

void EggLevel_Data::addPearlComboInfo(const PearlComboInfo* pInfo)
{
    if (pInfo) m_vecPearlComboInfo.push_back(*pInfo);
}

void EggLevel_Data::addPearlEliminateByBombInfo(const PearlEliminateByBomb* pInfo)
{
    if (pInfo) m_vecPearlEliminateByBomb.push_back(*pInfo);
}

void EggLevel_Data::addBlockComboInfo(const EggBlockComboInfo* pInfo)
{
    if (pInfo) m_vecBlockComboInfo.push_back(*pInfo);
}

// Adds up the award of each combo by its size, multiplies the sum by the factor for the number of
// combos, cuts it to a whole number and then adds the blast awards, which no factor touches. Two
// combos worth 10 and 15 with a factor of 1.5 give 37, and a blast worth 20 makes it 57. It
// changes nothing, so calling it twice on the same records answers the same.
int EggLevel_Data::calGold_ver2() const
{
    // A combo or blast larger than the tables (more than the board's 40 cells) earns nothing.
    auto award = [](const int* table, size_t n) { return (n >= 1 && n <= (size_t)kAwardSize) ? table[n - 1] : 0; };
    int nGold = 0;
    for (const PearlComboInfo& combo : m_vecPearlComboInfo) nGold += award(m_nBeadAward, combo.vecPearlIdx.size());
    const size_t k = m_vecPearlComboInfo.size();
    const size_t m = m_vecCombFactor.size();
    // More combos than the table covers use its last factor; with no table loaded the sum stays
    // unmultiplied.
    if (m >= 1) nGold = (int)((float)nGold * (k < m ? m_vecCombFactor[k] : m_vecCombFactor[m - 1]));
    for (const PearlEliminateByBomb& blast : m_vecPearlEliminateByBomb) nGold += award(m_nBombAward, blast.vecPearlIdx.size());
    return nGold;
}

int EggLevel_Data::calStar() const
{
    // Tested from the highest threshold down, so with thresholds 100, 200 and 300, a gold of 250
    // answers 2.
    if (m_nGold >= m_nStarThreshold[2]) return 3;
    if (m_nGold >= m_nStarThreshold[1]) return 2;
    if (m_nGold >= m_nStarThreshold[0]) return 1;
    return 0;
}

int EggLevel_Data::getStarAward(int nStar) const { return (nStar >= 1 && nStar <= 3) ? m_nStarAward[nStar - 1] : 0; }

int EggLevel_Data::getCurPoint() const
{
    // A goal colour outside 1 to 6 would index outside the six totals, so such a goal scores 0.
    const bool bColor = m_nGoalColor >= 1 && m_nGoalColor <= 6;
    switch (m_nGoalType) {
    case 1: return m_nGold;
    case 2: return bColor ? m_nPearlEliminated[m_nGoalColor - 1] : 0;
    case 3: return bColor ? m_nBombEliminated[m_nGoalColor - 1] : 0;
    default: return 0;
    }
}

int EggLevel_Data::calAward() const
{
    // Tested apart from the points because an unknown goal scores 0, which would reach a goal
    // amount of 0 and pay the award.
    const bool bByRule = m_nGoalType == 1 || ((m_nGoalType == 2 || m_nGoalType == 3) && m_nGoalColor >= 1 && m_nGoalColor <= 6);
    if (!bByRule) return 0;
    return getCurPoint() >= m_nGoalAmount ? m_nGoalAward : 0;
}
