/*
 * Frees the records owned by stages, activity weeks and activity data. Ownership forms a tree:
 * deleting a difficulty clears its map of weeks, and each week in turn frees its settings and
 * lists. The helpers reset what they free, so a second pass over the same member finds nothing to
 * delete.
 */
#include "DataPool/InstanceData/InstanceDataStructure.h"

#include "DataPool/InstanceData/InstanceDataTbl.h"

namespace {

template <typename R>
void deleteAll(std::vector<R*>& records)
{
    for (R*& record : records) {
        delete record;
        record = nullptr;
    }
    records.clear();
    // clear keeps the capacity, so this asks the vector to give its memory back as well.
    records.shrink_to_fit();
}

template <typename R>
void deleteOne(R*& record)
{
    delete record;
    record = nullptr;
}

}  // namespace

CInstanceStage::~CInstanceStage()
{
    deleteOne(pSCTNInstance);
    deleteAll(vecSCTNInstanceAward);
}

// The drops are left to the base destructor, which runs after this one.
CAttackBossStage::~CAttackBossStage()
{
    deleteOne(pSCTNAttackBoss);
    deleteAll(vecSCTNBossTeamMember);
}

CAttackZQStage::~CAttackZQStage()
{
    deleteOne(pSCTNSoldierAttackZQ);
    deleteAll(vecSCTNMonsters);
    deleteAll(vecSCTNInstanceAward);
}

SC_InstanceItem::~SC_InstanceItem()
{
    // The list holds base pointers, so the virtual destructor of CInstanceStage is what makes the
    // boss and attack stages free their own records.
    deleteAll(vecCInstanceStage);
}

SC_ActAttackBossDefinition::~SC_ActAttackBossDefinition()
{
    deleteOne(pSCTNAttackBoss);
    deleteAll(vecSCTNBossTeamMember);
}

SC_ActGlodenCoinDefinition::~SC_ActGlodenCoinDefinition()
{
    deleteOne(pSCTNGlodenCoin);
}

SC_ActAttackMonsterDefinition::~SC_ActAttackMonsterDefinition()
{
    deleteOne(pSCTNSoldierAttackZQ);
    deleteAll(vecSCTNMonsters);
}

SC_ActAttackBossData::SC_ActAttackBossData()
{
    // The map is still empty here, so there is nothing to free.
    CInstanceDataTbl::clear_map(mapSCActAttackBossDefinition);
}

SC_ActAttackBossData::~SC_ActAttackBossData()
{
    CInstanceDataTbl::clear_map(mapSCActAttackBossDefinition);
    deleteAll(vecSCActBossAwardDefinition);
}

SC_ActAttackGlodenCoinData::SC_ActAttackGlodenCoinData()
{
    CInstanceDataTbl::clear_map(mapSCActGlodenCoinDefinition);
}

SC_ActAttackGlodenCoinData::~SC_ActAttackGlodenCoinData()
{
    CInstanceDataTbl::clear_map(mapSCActGlodenCoinDefinition);
}

SC_ActAttackMonsterData::SC_ActAttackMonsterData()
{
    CInstanceDataTbl::clear_map(mapSCActAttackMonsterDefinition);
}

SC_ActAttackMonsterData::~SC_ActAttackMonsterData()
{
    CInstanceDataTbl::clear_map(mapSCActAttackMonsterDefinition);
    deleteAll(vecSCActMonstersAwardDefinition);
}
