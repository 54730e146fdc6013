// The zombie defence's waves and zombie pool: a batch becomes pending creations (monster, line,
// columns behind the edge), the frame places them, the pool reuses dead zombies, and the zombie
// skills summon and split through here.
#include "Game/GameState_PlantZombie_Ver2.h"

#include <algorithm>

#include "Game/BattleRandom.h"
#include "Game/PZLevelConfig.h"
#include "Game/TNMathMethod.h"
#include "Game/Zombie.h"
#include "base/CCConsole.h"

// Turns a wave's batch into walking zombies in two stages. createZombieBatch writes one record per
// zombie, pairing the monster data with a random line and offset, and placePendingZombies later
// walks those records and asks createZombie for a body. createZombie and createSummonZombie share
// the pool m_vecZombies: they take the first unused zombie and grow the pool when there is none.
// Summoned and split zombies skip the records and enter the field at once.
USING_NS_CC;

namespace {

// Offset 0 starts 215 px right of the board's edge; each further offset two cells farther.
const int kSpawnX = 971;
const int kOffsetStep = 216;
// The look every summoned zombie takes.
const int kSummonLookID = 43;

int lineY(int nLine) { return (PZLevelConfig::Rows - 1 - nLine) * PZLevelConfig::CellSize; }

}  // namespace

// Replaces the pending records with those of batch nIndex. An index outside the list returns 0
// before anything is cleared.
int CGameState_PlantZombie_Ver2::createZombieBatch(float, int nIndex)
{
    const int nBatches = (int)m_levelData.m_vecMonsterBatch.size();
    if (nIndex < 0 || nIndex >= nBatches) return 0;
    m_levelData.m_vecCreateInfo.clear();
    m_levelData.m_createIndex = 0;
    const PZLevelMonsterBatchData& batch = m_levelData.m_vecMonsterBatch[nIndex];
    const int nTotal = batchTotal(batch);
    std::vector<int> lines;
    getRandomLine(nTotal, lines);
    std::vector<int> offsets;
    getOffsetGridOfMonster(nTotal, batch.m_minElapse, offsets);
    // k runs on across the entries, so amounts {2, 3} use lines and offsets 0 to 1 and then 2 to
    // 4. The size checks end the loop when the total is below the amounts: {3, -1} totals 2, so
    // two records are made.
    size_t k = 0;
    for (size_t e = 0; e < batch.m_vecMonsterAmount.size(); ++e) {
        for (int n = 0; n < batch.m_vecMonsterAmount[e] && k < lines.size() && k < offsets.size(); ++n, ++k) {
            PZLevel_Data::stMonsterCreateInfo info;
            info.monsterID = e < batch.m_vecMonsterID.size() ? batch.m_vecMonsterID[e] : 0;
            info.level = e < batch.m_vecMonsterLevel.size() ? batch.m_vecMonsterLevel[e] : 0;
            info.bites = e < batch.m_vecNumOfBites.size() ? batch.m_vecNumOfBites[e] : 0;
            info.gridOffset = (float)offsets[k];
            info.line = lines[k];
            m_levelData.m_vecCreateInfo.push_back(info);
        }
    }
    m_levelData.sortCreateMonsterInfo();
    popZombieComingText(nIndex + 1, nTotal, nBatches);
    popDoorInfo(0);
    return 1;
}

// Appends nCount lines in groups of five without repeating a line inside a group: 7 zombies take
// the five lines once, then two different ones. vecOut is not cleared first.
int CGameState_PlantZombie_Ver2::getRandomLine(int nCount, std::vector<int>& vecOut)
{
    while (nCount >= 1) {
        int a[5] = {0, 1, 2, 3, 4};
        // Line 4 always leaves the fifth place: the fifth zombie of a group is never on it.
        std::swap(a[4], a[CBattleRandom::draw() % 4]);
        std::swap(a[3], a[CBattleRandom::draw() % 3]);
        std::swap(a[2], a[CBattleRandom::draw() % 2]);
        for (int i = 0; i < std::min(nCount, 5); ++i) vecOut.push_back(a[i]);
        nCount -= 5;
    }
    return 1;
}

// Deals the zombies out over rising offsets, a random number to each. For 12 zombies and a spread
// of 3, nPer is 4, nGroups 1 and nMaximum 5; draws of 5, 3, 0 and 4 put five at offset 0, three at
// 1, none at 2 and four at 3, so offsets can run past the spread.
int CGameState_PlantZombie_Ver2::getOffsetGridOfMonster(int nCount, int nSpread, std::vector<int>& vecOut)
{
    vecOut.clear();
    if (nCount <= 0) return 1;
    if (nSpread < 2 || nCount < 2) {
        vecOut.assign(nCount, 0);
        return 1;
    }
    const int nPer = std::max(1, nCount / nSpread + (nCount % nSpread ? 1 : 0));
    const int nGroups = std::max(1, nPer / 5 + (nPer % 5 ? 1 : 0));
    const int nMaximum = nPer + nGroups;
    int nOffset = 0;
    int nRemaining = nCount;
    while (nRemaining > 0) {
        const int n = CTNMathMethod::randomInt(nOffset == 0 ? 1 : 0, nMaximum);
        const int nTaken = std::min(n, nRemaining);
        vecOut.insert(vecOut.end(), nTaken, nOffset);
        nRemaining -= nTaken;
        ++nOffset;
    }
    // The list is still in rising order and is paired with the monsters by index; without the
    // swaps the first entries of the batch would come nearest.
    for (int i = 0; i < nCount; ++i) {
        const int a = CTNMathMethod::randomInt(0, nCount - 1);
        const int b = CTNMathMethod::randomInt(0, nCount - 1);
        std::swap(vecOut[a], vecOut[b]);
    }
    return 1;
}

// Places the pending records in one call and returns false for it; true comes from a later call
// that finds none left, or at once for an empty list.
bool CGameState_PlantZombie_Ver2::placePendingZombies()
{
    std::vector<PZLevel_Data::stMonsterCreateInfo>& pending = m_levelData.m_vecCreateInfo;
    if (m_levelData.m_createIndex >= (int)pending.size()) return true;
    while (m_levelData.m_createIndex < (int)pending.size()) {
        const PZLevel_Data::stMonsterCreateInfo info = pending[m_levelData.m_createIndex];
        // Offset 2 gives 971 + 432 = 1403.
        const int x = kSpawnX + (int)(kOffsetStep * info.gridOffset);
        if (CZombie* pZombie = createZombie(info.monsterID, info.level, info.bites, x, lineY(info.line))) {
            pZombie->setLineID(info.line);
            pZombie->walk();
        }
        // Advances after a failed creation too, so that zombie is dropped and the loop still ends.
        ++m_levelData.m_createIndex;
    }
    return false;
}

// Returns null when there is no screen or init does not report 1. A pooled zombie that fails init
// stays unused and can be tried again later; a new one is released and never joins the pool.
CZombie* CGameState_PlantZombie_Ver2::createZombie(int nMonsterID, int nLevel, int nBites, int x, int y)
{
    if (!m_pUI) {
        CCLog("CGameState_PlantZombie_Ver2::createZombie: no battle screen, monster %d not created", nMonsterID);
        return nullptr;
    }
    const bool bGuide = m_nGuideMode == 1;
    for (CZombie* pZombie : m_vecZombies) {
        if (!pZombie->isUnused()) continue;
        if (pZombie->init(nMonsterID, nLevel, nBites, x, y, bGuide) != 1) return nullptr;
        pZombie->setUnused(false);
        return pZombie;
    }
    // The size before push_back is the index this zombie will have in the pool, which holds
    // because the pool is only ever emptied as a whole.
    CZombie* pZombie = new CZombie(this, m_pBoardNode, (int)m_vecZombies.size());
    pZombie->setSceneNode(m_pEffectLayer);
    if (pZombie->init(nMonsterID, nLevel, nBites, x, y, bGuide) != 1) {
        pZombie->release();
        return nullptr;
    }
    m_vecZombies.push_back(pZombie);
    return pZombie;
}

CZombie* CGameState_PlantZombie_Ver2::createSummonZombie(int nMonsterID, int nLevel, int nActions, int nPercent,
                                                         int nLookID, int x, int y)
{
    if (!m_pUI) {
        CCLog("CGameState_PlantZombie_Ver2::createSummonZombie: no battle screen, monster %d not created", nLookID);
        return nullptr;
    }
    for (CZombie* pZombie : m_vecZombies) {
        if (!pZombie->isUnused()) continue;
        if (pZombie->initSummonZombie(nMonsterID, nLevel, nActions, nPercent, nLookID, x, y) != 1) return nullptr;
        pZombie->setUnused(false);
        return pZombie;
    }
    CZombie* pZombie = new CZombie(this, m_pBoardNode, (int)m_vecZombies.size());
    pZombie->setSceneNode(m_pEffectLayer);
    if (pZombie->initSummonZombie(nMonsterID, nLevel, nActions, nPercent, nLookID, x, y) != 1) {
        pZombie->release();
        return nullptr;
    }
    m_vecZombies.push_back(pZombie);
    return pZombie;
}

// Starts the zombie in the first column outside the right edge. The result is 1 even when nothing
// was created, so callers cannot detect a failure; the count of monsters left rises only on
// success.
int CGameState_PlantZombie_Ver2::summonZombie(int nMonsterID, int nLevel, int nActions, int nPercent, int nLine)
{
    CZombie* pZombie = createSummonZombie(nMonsterID, nLevel, nActions, nPercent, kSummonLookID,
                                          PZLevelConfig::Columns * PZLevelConfig::CellSize, lineY(nLine));
    if (!pZombie) return 1;
    ++m_levelData.m_leftMonsterCount;
    pZombie->setIsSummonZombie(true);
    pZombie->setLineID(nLine);
    pZombie->walk();
    return 1;
}

int CGameState_PlantZombie_Ver2::recombinationZombie(int nMonsterID, int nLevel, int nActions, int nPercent,
                                                     int nLookID, int x, int y)
{
    CZombie* pZombie = createSummonZombie(nMonsterID, nLevel, nActions, nPercent, nLookID, x, y);
    if (!pZombie) return 1;
    ++m_levelData.m_leftMonsterCount;
    pZombie->setIsSummonZombie(true);
    // Inverse of lineY, so the two must change together. The division drops the part inside a
    // cell: y = 2 * CellSize + 10 gives line Rows - 3.
    pZombie->setLineID(PZLevelConfig::Rows - 1 - y / PZLevelConfig::CellSize);
    pZombie->walk();
    return 1;
}

// Shifts the pictures of zombies that share a line, in pool order. The first is not touched, the
// second and third get offset 0, the fourth -15 and the fifth -30; x and y stay as they are.
void CGameState_PlantZombie_Ver2::trySeparateZombieInSameLine()
{
    if (m_vecZombies.size() <= 1) return;
    std::vector<int> lines;
    for (CZombie* pZombie : m_vecZombies) {
        if (isLivingZombie(pZombie) &&
            std::find(lines.begin(), lines.end(), pZombie->getGridLine()) == lines.end()) {
            lines.push_back(pZombie->getGridLine());
        }
    }
    for (int nLine : lines) {
        int k = 0;
        for (CZombie* pZombie : m_vecZombies) {
            if (!isLivingZombie(pZombie) || pZombie->getGridLine() != nLine) continue;
            if (k > 0) {
                pZombie->setDisplayOffsetX(std::min(0, 30 - 15 * k));
                pZombie->setPosition(pZombie->getX(), pZombie->getY());
            }
            ++k;
        }
    }
}
