#ifndef __FIGHT_LEVEL_DATA_H__
#define __FIGHT_LEVEL_DATA_H__

#include <string>
#include <vector>

#include "Game/GameComboInfo.h"

struct SC_TNAttackBoss;
struct SC_TNBossTeamMember;

// One enemy slot of a fight level; the stats are already scaled by the level's factors.
struct FightLevelBossData
{
    std::string strName;  // the hero's HeroName
    int nLevel = 0;
    int nOccupied = 0;  // 1 when the level puts a hero here
    int nHP = 0;
    int nAttack = 0;
    int nRestore = 0;
    int nDefense = 0;
    int nProperty = 0;  // element 1 to 5
    int nSkillDefinitionID = 0;
    int nSkillLevel = 0;
    int nHeroDefinitionID = 0;
};

// The fight's level record: the board's colour weights, the enemy's team skill and five slots
// from the instance data, and the combos of the current team action.
class FightLevel_Data
{
public:
    FightLevel_Data();

    // A dungeon stage: the attack-boss stage of the scene; false (after clear) when the scene
    // has none.
    bool loadLevelData(int nTNInstanceSceneID, int nInstanceNum);
    // An activity difficulty's week; false (after clear) when it has no attack-boss definition.
    bool loadSCActLevelData(int nActDiffDefinitionID, int nWhichWeek);
    // Copies the boss record and fills a slot per member at position 1 to 5 (a later member at
    // the same position overwrites the earlier one); false for a null boss record.
    bool initLevel(SC_TNAttackBoss* pBoss, const std::vector<SC_TNBossTeamMember*>& vecMember);
    // Weights back to 1, no team skill (level 1), no description, empty slots; the combo lists
    // stay as they are.
    void clear();

    // Appends a copy; null is ignored.
    void addPearlComboInfo(const PearlComboInfo* pInfo);
    void clearComboInfo() { m_comboInfo.clear(); }

    int m_nTeamSkillDefinitionID;
    int m_nTeamSkillLevel;
    float m_fTeamSkillBonus;
    std::string m_strDescription;
    // In the boss record's order, not the board's colour order.
    int m_nFireBeadProb;
    int m_nWaterBeadProb;
    int m_nWoodBeadProb;
    int m_nLightBeadProb;
    int m_nDarkBeadProb;
    int m_nHeartBeadProb;
    FightLevelBossData m_bossData[5];  // slot k for position k + 1
    GameComboInfo m_comboInfo;
};

#endif
