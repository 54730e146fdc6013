#ifndef __INSTANCE_DATA_STRUCTURE_H__
#define __INSTANCE_DATA_STRUCTURE_H__

#include <map>
#include <string>
#include <vector>

// The records of the per-scene instance data and of the activity instances. The plain records
// are expanded from InstanceDataSchema.def (ints start at -1, floats at 0.0, texts empty); the
// stages, activity definitions and activity data own every record they point to and free each
// exactly once. None of the owners can be copied.

#define INSDATA_FIELD_Int(JsonKey) int JsonKey = -1;
#define INSDATA_FIELD_Real(JsonKey) float JsonKey = 0.0f;
#define INSDATA_FIELD_Text(JsonKey) std::string JsonKey;
#define INSDATA_RECORD(Record, Reader) struct Record {
#define INSDATA_FIELD(JsonKey, Kind) INSDATA_FIELD_##Kind(JsonKey)
#define INSDATA_RECORD_END() };
#include "DataPool/InstanceData/InstanceDataSchema.def"
#undef INSDATA_FIELD_Int
#undef INSDATA_FIELD_Real
#undef INSDATA_FIELD_Text

// The computed stats of one boss-team member, filled from its hero definition and level by the
// instance data pool; it has no JSON form.
struct SC_TNBossTeamMemberProperty
{
    std::string strHeroName;
    int nProperty = -1;  // the hero's colour
    int nHP = -1;
    int nAttack = -1;
    int nRestore = -1;
    int nDefense = -1;
};

// One stage of a scene: its kind (1 attack boss, 3 attack; set by the pool), its record and its
// possible drops.
class CInstanceStage
{
public:
    CInstanceStage() = default;
    virtual ~CInstanceStage();
    CInstanceStage(const CInstanceStage&) = delete;
    CInstanceStage& operator=(const CInstanceStage&) = delete;

    int nStageType = -1;
    SC_TNInstance* pSCTNInstance = nullptr;
    std::vector<SC_TNInstanceAward*> vecSCTNInstanceAward;
};

class CAttackBossStage : public CInstanceStage
{
public:
    ~CAttackBossStage() override;

    SC_TNAttackBoss* pSCTNAttackBoss = nullptr;
    std::vector<SC_TNBossTeamMember*> vecSCTNBossTeamMember;
};

class CAttackZQStage : public CInstanceStage
{
public:
    // Frees the drops itself and leaves the base's list empty, so nothing is freed twice.
    ~CAttackZQStage() override;

    SC_TNSoldierAttackZQ* pSCTNSoldierAttackZQ = nullptr;
    std::vector<SC_TNMonsters*> vecSCTNMonsters;
};

// The stages of one scene, in ascending InstanceNum of their records.
struct SC_InstanceItem
{
    SC_InstanceItem() = default;
    ~SC_InstanceItem();
    SC_InstanceItem(const SC_InstanceItem&) = delete;
    SC_InstanceItem& operator=(const SC_InstanceItem&) = delete;

    std::vector<CInstanceStage*> vecCInstanceStage;
};

// One week of one activity difficulty.
struct SC_ActAttackBossDefinition
{
    SC_ActAttackBossDefinition() = default;
    ~SC_ActAttackBossDefinition();
    SC_ActAttackBossDefinition(const SC_ActAttackBossDefinition&) = delete;
    SC_ActAttackBossDefinition& operator=(const SC_ActAttackBossDefinition&) = delete;

    int ActDiffDefinitionID = -1;
    int WhichWeek = -1;
    SC_TNAttackBoss* pSCTNAttackBoss = nullptr;
    std::vector<SC_TNBossTeamMember*> vecSCTNBossTeamMember;
};

struct SC_ActGlodenCoinDefinition
{
    SC_ActGlodenCoinDefinition() = default;
    // Frees its board rules, as the other two definitions free theirs.
    ~SC_ActGlodenCoinDefinition();
    SC_ActGlodenCoinDefinition(const SC_ActGlodenCoinDefinition&) = delete;
    SC_ActGlodenCoinDefinition& operator=(const SC_ActGlodenCoinDefinition&) = delete;

    int ActDiffDefinitionID = -1;
    int WhichWeek = -1;
    SC_TNGlodenCoin* pSCTNGlodenCoin = nullptr;
};

struct SC_ActAttackMonsterDefinition
{
    SC_ActAttackMonsterDefinition() = default;
    ~SC_ActAttackMonsterDefinition();
    SC_ActAttackMonsterDefinition(const SC_ActAttackMonsterDefinition&) = delete;
    SC_ActAttackMonsterDefinition& operator=(const SC_ActAttackMonsterDefinition&) = delete;

    int ActDiffDefinitionID = -1;
    int WhichWeek = -1;
    int DropProbability = -1;
    SC_TNSoldierAttackZQ* pSCTNSoldierAttackZQ = nullptr;
    std::vector<SC_TNMonsters*> vecSCTNMonsters;
};

// One activity difficulty: its weeks by WhichWeek, and its awards.
struct SC_ActAttackBossData
{
    SC_ActAttackBossData();
    ~SC_ActAttackBossData();
    SC_ActAttackBossData(const SC_ActAttackBossData&) = delete;
    SC_ActAttackBossData& operator=(const SC_ActAttackBossData&) = delete;

    std::map<int, SC_ActAttackBossDefinition*> mapSCActAttackBossDefinition;
    std::vector<SC_ActBossAwardDefinition*> vecSCActBossAwardDefinition;
};

struct SC_ActAttackGlodenCoinData
{
    SC_ActAttackGlodenCoinData();
    ~SC_ActAttackGlodenCoinData();
    SC_ActAttackGlodenCoinData(const SC_ActAttackGlodenCoinData&) = delete;
    SC_ActAttackGlodenCoinData& operator=(const SC_ActAttackGlodenCoinData&) = delete;

    std::map<int, SC_ActGlodenCoinDefinition*> mapSCActGlodenCoinDefinition;
};

struct SC_ActAttackMonsterData
{
    SC_ActAttackMonsterData();
    ~SC_ActAttackMonsterData();
    SC_ActAttackMonsterData(const SC_ActAttackMonsterData&) = delete;
    SC_ActAttackMonsterData& operator=(const SC_ActAttackMonsterData&) = delete;

    std::map<int, SC_ActAttackMonsterDefinition*> mapSCActAttackMonsterDefinition;
    std::vector<SC_ActMonstersAwardDefinition*> vecSCActMonstersAwardDefinition;
};

#endif
