#ifndef __EGG_LEVEL_DATA_H__
#define __EGG_LEVEL_DATA_H__

#include <vector>

#include "Game/GameComboInfo.h"

// The normal pearls one blast hit, with their colours in the same order.
struct PearlEliminateByBomb
{
    std::vector<int> vecPearlIdx;
    std::vector<int> vecColor;
};

// A block cleared in a move: its type, its cell and the colour that removed it.
struct EggBlockComboInfo
{
    int nBlockType = 0;
    int nIdx = 0;
    int nColor = 0;
};

// The egg puzzle's level record: one gold-coin activity level, the round's counters, the events
// of the current move and the gold tables they are priced with.
class EggLevel_Data
{
public:
    static constexpr int kAwardSize = 40;

    EggLevel_Data();

    // The bead, bomb and combo award tables from the definition store; run before every level.
    void loadConfig();
    // Resets the record, then reads the gold-coin level of the difficulty and week; false (the
    // record stays reset) when there is none.
    bool loadSCActLevelData(int nActDiffDefinitionID, int nWhichWeek);
    // The reset of a level load, without reading.
    void clear();
    void clearComboInfo();

    // Append a copy; null is ignored.
    void addPearlComboInfo(const PearlComboInfo* pInfo);
    void addPearlEliminateByBombInfo(const PearlEliminateByBomb* pInfo);
    void addBlockComboInfo(const EggBlockComboInfo* pInfo);

    // The gold of the recorded combos (with the move's combo factor) and blasts.
    int calGold_ver2() const;
    int calStar() const;
    int getStarAward(int nStar) const;
    // The goal award when the objective is met, else 0.
    int calAward() const;
    // The objective's progress: the gold, or the pearls or bombs eliminated of the goal colour.
    int getCurPoint() const;

    int m_nActDiffDefinitionID;
    int m_nWhichWeek;
    int m_nStarThreshold[3];
    int m_nStarAward[3];
    int m_nLimitType;  // 0 none, 1 steps, 2 time, 3 beads
    int m_nLimitAmount;
    // In this order: fire, water, wood, light, dark, heart.
    int m_nFireBeadProb;
    int m_nWaterBeadProb;
    int m_nWoodBeadProb;
    int m_nLightBeadProb;
    int m_nDarkBeadProb;
    int m_nHeartBeadProb;
    int m_nGoalType;  // 1 gold, 2 pearls of a colour, 3 bombs of a colour
    int m_nGoalColor;
    int m_nGoalAmount;
    int m_nGoalAward;
    int m_nPearlEliminated[6];  // per colour 1..6
    int m_nBombEliminated[6];
    float m_fDragTime;
    int m_nStepLeft;
    float m_fTimeLeft;
    int m_nBeadLeft;
    int m_nGold;
    int m_nBombFlag;
    std::vector<int> m_vecBlockType;
    std::vector<PearlComboInfo> m_vecPearlComboInfo;
    std::vector<PearlEliminateByBomb> m_vecPearlEliminateByBomb;
    std::vector<EggBlockComboInfo> m_vecBlockComboInfo;
    int m_nBeadAward[kAwardSize];  // entry n-1: one combo of n pearls
    std::vector<float> m_vecCombFactor;  // by the move's number of combos
    int m_nBombAward[kAwardSize];  // entry n-1: one blast hitting n normal pearls
};

#endif
