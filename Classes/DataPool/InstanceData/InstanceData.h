#ifndef __INSTANCE_DATA_H__
#define __INSTANCE_DATA_H__

#include <map>
#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"
#include "DataPool/InstanceData/InstanceDataStructure.h"
#include "DataPool/InstanceSyncData/InstanceSyncDataStructure.h"

namespace KelvoHelper {
class KVJsonEngine;
}

// The instance pool: the stages of the dungeon scenes, the three activity instances, and the
// drop rolls made before a battle.
//
// Scenes come from the server one at a time or in batches; each scene is kept as the local data
// file "TBL_InstanceData<scene id>" ({"info": scene} as received) in the user's instance-data
// folder and read back on first use. The activity data lives in "TBL_ActInsData". The callers
// send the bodies built here through the HTTP engine and hand the reply texts back.
//
// A scene whose stages are malformed, repeat a stage number or name different scenes is kept
// nowhere: no pool entry and no file.
class CInstanceData : public cocos2d::CCObject
{
public:
    static CInstanceData* shared();
    // Destroys the pool with every record; nothing happens without one.
    static void purgeShared();
    static CInstanceData* s_CInstanceData;

    CInstanceData();
    ~CInstanceData() override;
    CInstanceData(const CInstanceData&) = delete;
    CInstanceData& operator=(const CInstanceData&) = delete;

    // Scenes.

    // The signed body of "getInstanceSceneDefDataInfo" {"TNInstanceSceneID": id}; empty for -1.
    std::string getPostData(int nTNInstanceSceneID);
    // The signed body of "getMultiInstanceSceneDefDataInfo" {"InstanceSceneIDData": [ids]};
    // empty for an empty list.
    std::string getMultiPostData(const std::vector<int>& vecTNInstanceSceneID);
    // The single reply (a char* text): stores the scene and writes its file; false for a refused
    // or malformed reply, a rejected scene or a failed write.
    bool parseJsonData(void* pReply);
    // The batched reply: stores and writes every good scene, skipping the bad ones; false only
    // for a refused or malformed envelope.
    bool parseMultiJsonData(void* pReply);
    // parseMultiJsonData as a reply handler of the HTTP engine, for sends nobody waits on.
    void onMultiReply(void* pReply) { parseMultiJsonData(pReply); }

    bool isInstanceItemFileExist(int nTNInstanceSceneID);
    // True when the scene is in the pool or a scene item was read from its file (stored under
    // the id its stages name).
    bool loadLocalInstanceData(int nTNInstanceSceneID);

    // Lookups; a scene not in the pool is first read from its file. Pointers stay valid until
    // the scene is replaced or the pool goes.
    SC_InstanceItem* getSCInstanceItem(int nTNInstanceSceneID) const;
    CAttackBossStage* getCAttackBossStage(int nTNInstanceSceneID, int nInstanceNum) const;
    CAttackZQStage* getCAttackZQStage(int nTNInstanceSceneID, int nInstanceNum) const;
    SC_TNInstance* getSCTNInstance(int nTNInstanceSceneID, int nInstanceNum) const;
    // Appends the stage's awards other than gold; false only for an argument of -1.
    bool getVecSCTNInstanceAward(int nTNInstanceSceneID, int nInstanceNum,
                                 std::vector<SC_TNInstanceAward*>& vecAward) const;
    // The member's name, colour and stats at its level from its hero definition; false for a
    // null argument or an unknown hero.
    bool getSCTNBossTeamMemberProperty(const SC_TNBossTeamMember* pMember,
                                       SC_TNBossTeamMemberProperty* pProperty) const;

    // The one scene id all stages of the item name; -1 for none, an empty item, a stage of
    // another kind or without record, or stages naming different scenes.
    int getTNInstanceSceneID(const SC_InstanceItem* pItem) const;
    // Reads a scene object into a new item and keeps it under its scene id, replacing the one
    // held; the scene id, or -1 when the scene was rejected.
    int parseInstanceItemToMap(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& scene);
    // Fills the item with the scene's stages in ascending stage number; false, leaving the item
    // as it was, for a malformed stage or a repeated stage number.
    bool parseInstanceItemToSC(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& scene,
                               SC_InstanceItem* pItem);
    // Read one stage object; records read before a failure stay with the stage.
    bool parseJson_AttackBossStage(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& stage,
                                   CAttackBossStage* pStage);
    bool parseJson_AttackZQStage(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& stage,
                                 CAttackZQStage* pStage);
    // Writes {"info": scene} to the scene's file; the data-file layer's result, false for -1.
    static bool saveInstanceItemToFile(int nTNInstanceSceneID, const rapidjson::Value& scene);

    // Activity instances.

    // The signed body of "getActInstanceDefinitionDataInfo" with the parameter {}.
    std::string getActInsPostData();
    // The reply: fills the maps of the activities it holds and writes the file; false, with no
    // file, when an activity failed. The loaded flag is left alone.
    bool parseActInsJsonData(void* pReply);
    // parseActInsJsonData as a reply handler of the HTTP engine, for sends nobody waits on.
    void onActInsReply(void* pReply) { parseActInsJsonData(pReply); }
    // Reads the file once: true at once after a successful read.
    bool loadLocalActInsData();
    // Runs the parser of every activity the object holds, also after a failure; true when all
    // of them succeeded.
    bool parseActInsToMap(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& activities);
    // Each replaces its map. A malformed difficulty fails the parse, and neither it nor the
    // later ones of that activity are kept.
    bool parseJson_ActAttackBossData(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& activities);
    bool parseJson_ActAttackGlodenCoinData(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& activities);
    bool parseJson_ActAttackMonsterData(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& activities);
    static bool saveActInsToFile(const rapidjson::Value& activities);

    // The settings of a difficulty for a week (1 to 5); null otherwise.
    SC_ActAttackBossDefinition* getSCActAttackBossDefinition(int nActDiffDefinitionID, int nWhichWeek) const;
    SC_ActGlodenCoinDefinition* getSCActGlodenCoinDefinition(int nActDiffDefinitionID, int nWhichWeek) const;
    SC_ActAttackMonsterDefinition* getSCActAttackMonsterDefinition(int nActDiffDefinitionID, int nWhichWeek) const;
    // Append the boss awards of the week, or all monster awards, in order; always true.
    bool getVecActBossAwardDefinition(int nActDiffDefinitionID, int nWhichWeek,
                                      std::vector<SC_ActBossAwardDefinition*>& vecAward) const;
    bool getVecActMonstersAwardDefinition(int nActDiffDefinitionID,
                                          std::vector<SC_ActMonstersAwardDefinition*>& vecAward) const;
    // Whether a holiday activity in effect now opens the activity instances (type 15) or
    // doubles their drops (type 16).
    bool isInsActOpen() const;
    bool isInsActDropX2() const;

    // Drop rolls. All draws come from CTNMathMethod::randomInt, which the board shares, so their
    // order is part of the behaviour.

    // 2 when a holiday activity in effect doubles this kind of drop, otherwise 1.
    int getMultipleOfDrop(int nInstanceType, int nGoodsType) const;
    // Rolls every award of the stage; a gold hit sets nGold, the others are appended. False
    // only for a null stage.
    bool getVecInstanceSyncAwardData(const CInstanceStage* pStage, int& nGold,
                                     std::vector<SC_InstanceSync_AwardData>& vecAward) const;
    // Rolls the difficulty's boss awards of the week, drawing an amount for each hit.
    bool getVecActBossSyncAwardData(int nActDiffDefinitionID, int nWhichWeek, int& nGold,
                                    std::vector<SC_InstanceSync_AwardData>& vecAward) const;
    // One draw picks at most one monster award; false, with the record untouched, when the
    // difficulty is not loaded or nothing matched.
    bool getSCActMonstersSyncAwardData(int nActDiffDefinitionID, SC_InstanceSync_AwardData& stAward) const;

private:
    // Whether a holiday activity of one of these types is in effect now.
    bool isHolidayActInEffect(const std::vector<int>& vecActivityType) const;

    std::map<int, SC_InstanceItem*> m_mapSCInstanceItem;
    std::map<int, SC_ActAttackBossData*> m_mapSCActAttackBossData;
    std::map<int, SC_ActAttackGlodenCoinData*> m_mapSCActAttackGlodenCoinData;
    std::map<int, SC_ActAttackMonsterData*> m_mapSCActAttackMonsterData;
    bool m_bActInsDataLoaded = false;

    // A reply addressed to the pool finds no target once the pool is purged.
    CLiveToken m_liveToken;
};

#endif
