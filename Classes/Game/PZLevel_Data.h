#ifndef __PZ_LEVEL_DATA_H__
#define __PZ_LEVEL_DATA_H__

#include <string>
#include <vector>

#include "Game/GameComboInfo.h"

struct SC_TNSoldierAttackZQ;
struct SC_TNMonsters;

// One wave of a zombie-defence level: its entries as five parallel lists in the order the
// level data gives them, and the smallest elapse among them.
struct PZLevelMonsterBatchData
{
    int m_minElapse = 0;  // truncated toward zero; 0 for a wave without entries
    std::vector<int> m_vecMonsterID;
    std::vector<int> m_vecMonsterLevel;
    std::vector<int> m_vecNumOfBites;
    std::vector<int> m_vecMonsterAmount;
    std::vector<float> m_vecMonsterElapse;
};

// The zombie-defence level: the board's colour weights, the waves as batches and the counters
// of the running battle, which the zombie-defence state reads and moves directly. Only the
// loaders reset the counters, so a level is always built through one of them.
class PZLevel_Data
{
public:
    // One zombie the state is about to create.
    struct stMonsterCreateInfo
    {
        int monsterID = 0;
        int level = 0;
        int bites = 0;           // passed on to the zombie, which does not use it
        float gridOffset = 0;    // steps of 216 px beyond the spawn point
        int line = 0;            // board row 0 to 4 from the top
    };

    PZLevel_Data();

    // The zombie stage of an instance scene; false, with the record reset, when there is none.
    bool loadLevelData(int nSceneID, int nInstanceNum);
    // An attack-monster activity difficulty's week (1 to 5); false, with the record reset,
    // when there is none.
    bool loadSCActLevelData(int nActDiffDefinitionID, int nWhichWeek);
    // Copies the settings, makes one empty batch per wave, files every entry whose wave order
    // lies in 1..wave number into its batch, and adds the amounts to the total;
    // always true. A null settings record leaves the settings as they are.
    bool initLevel(SC_TNSoldierAttackZQ* pSettings, const std::vector<SC_TNMonsters*>& vecMonsters);
    // The creation list by grid offset, ascending; equal offsets keep no defined order.
    void sortCreateMonsterInfo();
    // Weights back to 1, keys, settings and counters to 0, both lists emptied; the description
    // and the combos are kept.
    void reset();

    int m_sceneID;
    int m_actDiffDefinitionID;
    int m_instanceNum;
    // In the settings record's order, not the board's colour order.
    int m_fireBeadProb;
    int m_waterBeadProb;
    int m_woodBeadProb;
    int m_lightBeadProb;
    int m_darkBeadProb;
    int m_heartBeadProb;
    int m_interval;              // stored, not used by the mode
    int m_monsterWaveNum;
    int m_monsterInitialAmount;  // stored, not used by the mode
    int m_monsterAddon;          // stored, not used by the mode
    int m_totalMonsterCount;
    int m_appearedMonsterCount;
    float m_appearProgress;      // 0.0 to 1.0, the appearance bar
    int m_leftMonsterCount;
    int m_curWave;
    int m_createIndex;
    std::string m_description;
    std::vector<PZLevelMonsterBatchData> m_vecMonsterBatch;  // index = wave order - 1
    GameComboInfo m_comboInfo;
    std::vector<stMonsterCreateInfo> m_vecCreateInfo;
};

// True when a's grid offset is strictly below b's.
bool createMonsterInfoLess(const PZLevel_Data::stMonsterCreateInfo& a, PZLevel_Data::stMonsterCreateInfo b);

#endif
