/*
 * Turns a zombie stage or an activity week's record into the wave batches and counters the battle
 * runs on. Either loader clears the old level, finds its record and hands it to initLevel, which
 * sorts the entries into waves and counts the zombies. The creation list is separate: the loaders
 * only empty it, and sortCreateMonsterInfo orders what has been put in it.
 */
#include "Game/PZLevel_Data.h"

#include <algorithm>
#include <climits>

#include "DataPool/InstanceData/InstanceData.h"
#include "base/CCConsole.h"

USING_NS_CC;

PZLevel_Data::PZLevel_Data()
    : m_sceneID(0), m_actDiffDefinitionID(0), m_instanceNum(0), m_fireBeadProb(1), m_waterBeadProb(1),
      m_woodBeadProb(1), m_lightBeadProb(1), m_darkBeadProb(1), m_heartBeadProb(1), m_interval(0),
      m_monsterWaveNum(0), m_monsterInitialAmount(0), m_monsterAddon(0), m_totalMonsterCount(0),
      m_appearedMonsterCount(0), m_appearProgress(0), m_leftMonsterCount(0), m_curWave(0), m_createIndex(0)
{
}

void PZLevel_Data::reset()
{
    m_fireBeadProb = m_waterBeadProb = m_woodBeadProb = 1;
    m_lightBeadProb = m_darkBeadProb = m_heartBeadProb = 1;
    m_sceneID = m_actDiffDefinitionID = m_instanceNum = 0;
    m_interval = m_monsterWaveNum = m_monsterInitialAmount = m_monsterAddon = 0;
    m_totalMonsterCount = m_appearedMonsterCount = m_leftMonsterCount = 0;
    m_appearProgress = 0;
    m_curWave = m_createIndex = 0;
    m_vecMonsterBatch.clear();
    m_vecCreateInfo.clear();
}

bool PZLevel_Data::loadLevelData(int nSceneID, int nInstanceNum)
{
    // Reset comes before the lookup, so a failed load leaves no keys, waves or counters of the
    // previous level. The new keys must be set after it, since it zeroes them.
    reset();
    CAttackZQStage* pStage = CInstanceData::shared()->getCAttackZQStage(nSceneID, nInstanceNum);
    if (!pStage) {
        CCLog("PZLevel_Data::loadLevelData: no zombie stage %d of scene %d", nInstanceNum, nSceneID);
        return false;
    }
    m_sceneID = nSceneID;
    m_instanceNum = nInstanceNum;
    return initLevel(pStage->pSCTNSoldierAttackZQ, pStage->vecSCTNMonsters);
}

bool PZLevel_Data::loadSCActLevelData(int nActDiffDefinitionID, int nWhichWeek)
{
    reset();
    SC_ActAttackMonsterDefinition* pDef =
        CInstanceData::shared()->getSCActAttackMonsterDefinition(nActDiffDefinitionID, nWhichWeek);
    if (!pDef) {
        CCLog("PZLevel_Data::loadSCActLevelData: no attack-monster level of difficulty %d in week %d",
              nActDiffDefinitionID, nWhichWeek);
        return false;
    }
    // Only the activity key is set; scene and instance number stay 0 from the reset, just as the
    // stage loader leaves this key at 0.
    m_actDiffDefinitionID = nActDiffDefinitionID;
    return initLevel(pDef->pSCTNSoldierAttackZQ, pDef->vecSCTNMonsters);
}

bool PZLevel_Data::initLevel(SC_TNSoldierAttackZQ* pSettings, const std::vector<SC_TNMonsters*>& vecMonsters)
{
    if (pSettings) {
        m_fireBeadProb = pSettings->FireBeadProb;
        m_waterBeadProb = pSettings->WaterBeadProb;
        m_woodBeadProb = pSettings->WoodBeadProb;
        m_lightBeadProb = pSettings->LightBeadProb;
        m_darkBeadProb = pSettings->DarkBeadProb;
        m_heartBeadProb = pSettings->HeartBeadProb;
        m_interval = pSettings->Interval;
        m_monsterWaveNum = pSettings->MonsterWaveNum;
        m_monsterInitialAmount = pSettings->MonsterInitialAmount;
        m_monsterAddon = pSettings->MonsterAddon;
        m_description = pSettings->Description;
    } else {
        CCLog("PZLevel_Data::initLevel: no level settings, the previous ones stay");
    }
    // The batches hold this level's entries only; the total, by contrast, adds up until a
    // loader resets it.
    m_vecMonsterBatch.assign(m_monsterWaveNum > 0 ? (size_t)m_monsterWaveNum : 0, PZLevelMonsterBatchData());

    // A wave number of 0 or less made no batches, so every entry is then skipped and the total
    // gains nothing.
    const int nBatches = (int)m_vecMonsterBatch.size();
    for (const SC_TNMonsters* pEntry : vecMonsters) {
        // Wave orders count from 1. With three waves, order 3 goes to index 2, while 0 and 4 are
        // skipped and never reach the total.
        if (!pEntry || pEntry->WaveOrder < 1 || pEntry->WaveOrder > nBatches) continue;
        PZLevelMonsterBatchData& batch = m_vecMonsterBatch[pEntry->WaveOrder - 1];
        // The five lists grow together, so one index describes the same entry in all of them.
        batch.m_vecMonsterID.push_back(pEntry->MonsterDefinitionID);
        batch.m_vecMonsterLevel.push_back(pEntry->MonsterLevel);
        batch.m_vecNumOfBites.push_back(pEntry->NumOfBites);
        batch.m_vecMonsterAmount.push_back(pEntry->MonsterAmount);
        batch.m_vecMonsterElapse.push_back((float)pEntry->MonsterElapse);
    }

    // Amounts of 3 and 4 in the first wave and 5 in the second bring a freshly reset total to 12.
    for (PZLevelMonsterBatchData& batch : m_vecMonsterBatch) {
        // Held within int: damaged data must not overflow the counter.
        long long nTotal = m_totalMonsterCount;
        for (int nAmount : batch.m_vecMonsterAmount) nTotal += nAmount;
        m_totalMonsterCount = (int)std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, nTotal));
        // A wave without entries has no first elapse to start the minimum from, so it is settled
        // here.
        if (batch.m_vecMonsterElapse.empty()) {
            batch.m_minElapse = 0;
            continue;
        }
        float fMin = batch.m_vecMonsterElapse[0];
        for (float fElapse : batch.m_vecMonsterElapse) fMin = std::min(fMin, fElapse);
        batch.m_minElapse = (int)fMin;
    }

    m_appearedMonsterCount = 0;
    m_appearProgress = 0;
    // Nothing has appeared yet, so the whole total is still left to fight.
    m_leftMonsterCount = m_totalMonsterCount;
    CCLog("m_totalMonsterCount = %d", m_totalMonsterCount);
    return true;
}

void PZLevel_Data::sortCreateMonsterInfo()
{
    std::sort(m_vecCreateInfo.begin(), m_vecCreateInfo.end(), createMonsterInfoLess);
}

bool createMonsterInfoLess(const PZLevel_Data::stMonsterCreateInfo& a, PZLevel_Data::stMonsterCreateInfo b)
{
    // The comparison must stay strict, as std::sort requires: two equal offsets have to compare
    // false both ways, which <= would break.
    return a.gridOffset < b.gridOffset;
}
