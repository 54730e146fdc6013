/*
 * Builds the requests for dungeon scenes, turns the replies into stage records held by scene id,
 * and answers lookups on them. A reply and a local file take the same path: parseInstanceItemToMap
 * has parseInstanceItemToSC read both stage arrays through the readStages and readStage templates,
 * getTNInstanceSceneID derives the id from the stages themselves, and only then does the item
 * enter m_mapSCInstanceItem. Scenes from replies are written to their files after that. The scene,
 * stage and award getters go through getSCInstanceItem, which tries the file when the map has no
 * entry, so even a const lookup can read from disk and change the pool.
 */
#include "DataPool/InstanceData/InstanceData.h"

#include <cstdio>
#include <memory>
#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceDataReply.h"
#include "DataPool/InstanceData/InstanceDataTbl.h"
#include "Game/TNMathMethod.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileAccess.h"
#include "local/KVFileCommit.h"
#include "modules/json/KVJsonEngine.h"
#include "platform/CCFileUtils.h"

using cocos2d::CCLog;
using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {

// Each name goes both into the request body and to the reader of its reply, so the two sides must
// keep using the same constant.
const char* const c_szSceneMethod = "getInstanceSceneDefDataInfo";
const char* const c_szMultiSceneMethod = "getMultiInstanceSceneDefDataInfo";

// "TBL_InstanceData" followed by the scene id; empty while no user is registered.
std::string sceneFileName(int nTNInstanceSceneID)
{
    std::string strTbl = CKVDBConfig::getTblName(LDBT_InstanceData, TblInstanceData_InstanceData);
    // Without this test the name for scene 7 would be just "7", and callers could not tell from an
    // empty name that there is no table to use.
    if (strTbl.empty()) return std::string();
    return strTbl + std::to_string(nTNInstanceSceneID);
}

// Reads one stage of either kind: the record, the awards, then the kind's own object and list.
// Follows the order of the members so that a stage missing one keeps what came before it.
template <typename Stage, typename Own, typename Item>
bool readStage(KVJsonEngine* pEngine, const rapidjson::Value& stage, Stage* pStage, int nKind, const char* szOwnKey,
               bool (*readOwn)(Own*, KVJsonEngine*, const rapidjson::Value&), Own*& pOwn, const char* szListKey,
               bool (*readItem)(Item*, KVJsonEngine*, const rapidjson::Value&), std::vector<Item*>& vecItems)
{
    if (!pEngine || !pStage) return false;
    // Set before anything is read, so even a stage that fails carries its kind: 1 for a boss
    // stage, 3 for a ZQ stage, the values that the typed getters and getTNInstanceSceneID test.
    pStage->nStageType = nKind;

    const rapidjson::Value& record = KVJsonEngine::getSubDictionary_json(stage, "TNInstance");
    if (!record.IsObject()) return false;
    // Only a parsed record raises this to true; later steps can lower it but none raises it again.
    // A stage whose record fails to parse is therefore rejected even when its awards, own object
    // and list all read well.
    bool bResult = false;
    std::unique_ptr<SC_TNInstance> pRecord(new SC_TNInstance());
    if (CInstanceDataTbl::parseTNInstance(pRecord.get(), pEngine, record)) {
        delete pStage->pSCTNInstance;
        pStage->pSCTNInstance = pRecord.release();
        bResult = true;
    }

    const rapidjson::Value& awards = KVJsonEngine::getSubDictionary_json(stage, "TNInstanceAward");
    // An empty array passes and adds no awards. Anything but an array ends the read here, leaving
    // the kind's own object and list unread.
    if (!awards.IsArray()) return false;
    for (rapidjson::SizeType i = 0; i < awards.Size(); ++i) {
        std::unique_ptr<SC_TNInstanceAward> pAward(new SC_TNInstanceAward());
        // A malformed award is freed by its unique_ptr and fails the stage, but the loop goes on:
        // of three awards with the second malformed, the first and third are kept and the result
        // is still false.
        if (CInstanceDataTbl::parseTNInstanceAward(pAward.get(), pEngine, awards[i])) {
            pStage->vecSCTNInstanceAward.push_back(pAward.release());
        } else {
            bResult = false;
        }
    }

    const rapidjson::Value& own = KVJsonEngine::getSubDictionary_json(stage, szOwnKey);
    if (!own.IsObject()) return false;
    std::unique_ptr<Own> pOwnRecord(new Own());
    if (readOwn(pOwnRecord.get(), pEngine, own)) {
        // pOwn refers to the stage's own member, so an object from an earlier read has to be freed
        // before the new one takes its place.
        delete pOwn;
        pOwn = pOwnRecord.release();
    } else {
        bResult = false;
    }

    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(stage, szListKey);
    if (!list.IsArray()) return false;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        std::unique_ptr<Item> pItem(new Item());
        if (readItem(pItem.get(), pEngine, list[i])) {
            vecItems.push_back(pItem.release());
        } else {
            bResult = false;
        }
    }
    return bResult;
}

// Reads the stages of one array of the scene into the map by stage number; false when a stage
// is malformed or its number is taken. Every element is read either way.
template <typename Stage>
bool readStages(CInstanceData* pPool, KVJsonEngine* pEngine, const rapidjson::Value& scene, const char* szKey,
                bool (CInstanceData::*readOne)(KVJsonEngine*, const rapidjson::Value&, Stage*),
                std::map<int, std::unique_ptr<CInstanceStage>>& stages)
{
    const rapidjson::Value& array = KVJsonEngine::getSubDictionary_json(scene, szKey);
    // A scene may hold stages of one kind only, so an absent array is no error. A scene with
    // neither array gives an empty item, which parseInstanceItemToMap rejects because no stage
    // names a scene id.
    if (!array.IsArray()) return true;
    bool bResult = true;
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        std::unique_ptr<Stage> pStage(new Stage());
        // The record must be there because the stage number, the key of the map, is read from it.
        // A rejected stage is freed when pStage leaves the iteration.
        if (!(pPool->*readOne)(pEngine, array[i], pStage.get()) || !pStage->pSCTNInstance) {
            bResult = false;
            continue;
        }
        const int nInstanceNum = pStage->pSCTNInstance->InstanceNum;
        // The first stage read keeps the number and the later one is dropped, but the false result
        // makes parseInstanceItemToSC discard the whole scene anyway.
        if (stages.count(nInstanceNum)) {
            CCLog("CInstanceData::parseInstanceItemToSC: stage number %d appears twice", nInstanceNum);
            bResult = false;
            continue;
        }
        stages[nInstanceNum] = std::move(pStage);
    }
    return bResult;
}

}  // namespace

CInstanceData* CInstanceData::s_CInstanceData = nullptr;

CInstanceData* CInstanceData::shared()
{
    if (!s_CInstanceData) {
        s_CInstanceData = new CInstanceData();
        // Registered only when a pool is created, so a pool made after a purge registers anew.
        ns_PurgeRegistry::registerPurge("CInstanceData", &CInstanceData::purgeShared);
    }
    return s_CInstanceData;
}

void CInstanceData::purgeShared()
{
    // Replies still on their way must not reach the pool even if something else holds it.
    if (s_CInstanceData) s_CInstanceData->m_liveToken.invalidate();
    // The macro also nulls the pointer, which lets the next shared() build a fresh, empty pool
    // instead of returning the old one.
    CC_SAFE_RELEASE_NULL(s_CInstanceData);
}

CInstanceData::CInstanceData()
{
    ns_Liveness::enrol(this, m_liveToken);
}

CInstanceData::~CInstanceData()
{
    // Withdrawn before the maps are emptied, so the pool is no longer enrolled while its records
    // are being destroyed.
    ns_Liveness::withdraw(this);
    CInstanceDataTbl::clear_map(m_mapSCInstanceItem);
    CInstanceDataTbl::clear_map(m_mapSCActAttackBossData);
    CInstanceDataTbl::clear_map(m_mapSCActAttackGlodenCoinData);
    CInstanceDataTbl::clear_map(m_mapSCActAttackMonsterData);
}

std::string CInstanceData::getPostData(int nTNInstanceSceneID)
{
    if (nTNInstanceSceneID == -1) return std::string();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNInstanceSceneID", nTNInstanceSceneID, *param);
    SC_HttpPostDataStructure data(c_szSceneMethod, pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

std::string CInstanceData::getMultiPostData(const std::vector<int>& vecTNInstanceSceneID)
{
    if (vecTNInstanceSceneID.empty()) return std::string();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> ids = KVJsonEngine::createEmptyArray();
    // Ids go in as given and in order: 3 and 5 become {"InstanceSceneIDData": [3, 5]}.
    for (int nID : vecTNInstanceSceneID) pEngine->pushBackInArray(nID, *ids);
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("InstanceSceneIDData", *ids, *param);
    SC_HttpPostDataStructure data(c_szMultiSceneMethod, pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

bool CInstanceData::parseJsonData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo =
        ns_InstanceDataReply::replyInfo(static_cast<const char*>(pReply), "parseJsonData", c_szSceneMethod, &pEngine);
    if (!pInfo) return false;
    const int nTNInstanceSceneID = parseInstanceItemToMap(pEngine, *pInfo);
    if (nTNInstanceSceneID == -1) return false;
    // The scene is already in the pool at this point. A false result from the write therefore does
    // not mean the scene is unavailable, only that its file may be missing.
    return saveInstanceItemToFile(nTNInstanceSceneID, *pInfo);
}

bool CInstanceData::parseMultiJsonData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = ns_InstanceDataReply::replyInfo(static_cast<const char*>(pReply),
                                                                    "parseMultiJsonData", c_szMultiSceneMethod, &pEngine);
    if (!pInfo) return false;
    const rapidjson::Value& scenes = KVJsonEngine::getSubDictionary_json(*pInfo, "InstanceData");
    if (!scenes.IsArray()) return false;
    for (rapidjson::SizeType i = 0; i < scenes.Size(); ++i) {
        const int nTNInstanceSceneID = parseInstanceItemToMap(pEngine, scenes[i]);
        // A rejected scene is left out of both the pool and the files, and the ones after it are
        // still read.
        if (nTNInstanceSceneID == -1) continue;
        // The scene stays in the pool; without its file it is asked for again next run. The file's
        // flush goes to the file writer, off the frame the reply lands in.
        char szNote[96];
        snprintf(szNote, sizeof szNote, "CInstanceData::parseMultiJsonData: the file of scene %d was not written",
                 nTNInstanceSceneID);
        // Lives until the end of the iteration, so it is in place while the save below runs and is
        // gone before the next scene gets its own note.
        KelvoDB::CKVCommitBehind behind(szNote);
        if (!saveInstanceItemToFile(nTNInstanceSceneID, scenes[i])) CCLog("%s", szNote);
    }
    return true;
}

bool CInstanceData::isInstanceItemFileExist(int nTNInstanceSceneID)
{
    // The answer concerns the file alone: a scene that is in the pool but was not written gives
    // false.
    if (nTNInstanceSceneID == -1) return false;
    const std::string strName = sceneFileName(nTNInstanceSceneID);
    const std::string strPath = CKVDBConfig::getDBPath(LDBT_InstanceData);
    // Without a registered user the bare name would be looked for among the resources.
    if (strName.empty() || strPath.empty()) return false;
    // A file still queued for the file writer is there once it is written.
    KelvoDB::CKVFileCommit::waitForQueue(strPath + strName);
    return cocos2d::CCFileUtils::sharedFileUtils()->isFileExist(strPath + strName);
}

bool CInstanceData::loadLocalInstanceData(int nTNInstanceSceneID)
{
    if (nTNInstanceSceneID == -1) return false;
    // A scene already held is not read again, so an older file cannot replace what a reply has
    // just put into the pool.
    if (m_mapSCInstanceItem.count(nTNInstanceSceneID)) return true;
    const std::string strName = sceneFileName(nTNInstanceSceneID);
    if (strName.empty()) return false;
    char* pData = nullptr;
    long nSize = 0;
    if (!CKVFileAccess::readFile(LDBT_InstanceData, strName.c_str(), &pData, &nSize)) return false;
    // Takes over the buffer from readFile, so every return below frees it.
    std::unique_ptr<char[]> data(pData);
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(data.get());
    if (!pEngine) return false;
    // Undoes the {"info": scene} wrapping applied on saving; what lies inside has the same form as
    // a scene in a reply.
    const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "info");
    if (!info.IsObject()) {
        CCLog("CInstanceData::loadLocalInstanceData: %s holds no scene", strName.c_str());
        return false;
    }
    // The id comes from the stages, not from the file name. If the file of scene 7 holds stages
    // naming scene 8, this returns true, yet the pool gains scene 8 and a lookup of 7 still finds
    // nothing.
    return parseInstanceItemToMap(pEngine, info) != -1;
}

SC_InstanceItem* CInstanceData::getSCInstanceItem(int nTNInstanceSceneID) const
{
    if (nTNInstanceSceneID == -1) return nullptr;
    auto it = m_mapSCInstanceItem.find(nTNInstanceSceneID);
    if (it != m_mapSCInstanceItem.end()) return it->second;
    // Reading the file fills the pool, which is what a lookup of a scene not yet read means.
    const_cast<CInstanceData*>(this)->loadLocalInstanceData(nTNInstanceSceneID);
    // Searched again instead of trusting the load's result, since the file may have filled another
    // id. A failed load is not remembered, so each later lookup of that scene tries the file once
    // more.
    it = m_mapSCInstanceItem.find(nTNInstanceSceneID);
    return it != m_mapSCInstanceItem.end() ? it->second : nullptr;
}

CAttackBossStage* CInstanceData::getCAttackBossStage(int nTNInstanceSceneID, int nInstanceNum) const
{
    if (nTNInstanceSceneID == -1 || nInstanceNum == -1) return nullptr;
    const SC_InstanceItem* pItem = getSCInstanceItem(nTNInstanceSceneID);
    if (!pItem) return nullptr;
    for (CInstanceStage* pStage : pItem->vecCInstanceStage) {
        // The type is tested before the number, so a ZQ stage with the wanted number is passed
        // over and the result is null.
        if (!pStage || pStage->nStageType != 1 || !pStage->pSCTNInstance) continue;
        if (pStage->pSCTNInstance->InstanceNum != nInstanceNum) continue;
        if (CAttackBossStage* pBoss = dynamic_cast<CAttackBossStage*>(pStage)) return pBoss;
    }
    return nullptr;
}

CAttackZQStage* CInstanceData::getCAttackZQStage(int nTNInstanceSceneID, int nInstanceNum) const
{
    if (nTNInstanceSceneID == -1 || nInstanceNum == -1) return nullptr;
    const SC_InstanceItem* pItem = getSCInstanceItem(nTNInstanceSceneID);
    if (!pItem) return nullptr;
    for (CInstanceStage* pStage : pItem->vecCInstanceStage) {
        // Type 3 is the kind that parseJson_AttackZQStage gives its stages; a boss stage with the
        // same number does not match.
        if (!pStage || pStage->nStageType != 3 || !pStage->pSCTNInstance) continue;
        if (pStage->pSCTNInstance->InstanceNum != nInstanceNum) continue;
        if (CAttackZQStage* pAttack = dynamic_cast<CAttackZQStage*>(pStage)) return pAttack;
    }
    return nullptr;
}

SC_TNInstance* CInstanceData::getSCTNInstance(int nTNInstanceSceneID, int nInstanceNum) const
{
    if (nTNInstanceSceneID == -1 || nInstanceNum == -1) return nullptr;
    const SC_InstanceItem* pItem = getSCInstanceItem(nTNInstanceSceneID);
    if (!pItem) return nullptr;
    for (CInstanceStage* pStage : pItem->vecCInstanceStage) {
        // Takes a stage of either kind. The number alone is enough because parseInstanceItemToSC
        // lets no two stages of a scene share one.
        if (pStage && pStage->pSCTNInstance && pStage->pSCTNInstance->InstanceNum == nInstanceNum) {
            return pStage->pSCTNInstance;
        }
    }
    return nullptr;
}

bool CInstanceData::getVecSCTNInstanceAward(int nTNInstanceSceneID, int nInstanceNum,
                                            std::vector<SC_TNInstanceAward*>& vecAward) const
{
    if (nTNInstanceSceneID == -1 || nInstanceNum == -1) return false;
    const SC_InstanceItem* pItem = getSCInstanceItem(nTNInstanceSceneID);
    // A scene that cannot be loaded also counts as success and leaves vecAward as it was, so
    // callers must look at the vector, not the result, to learn whether there are awards. The
    // appended pointers still belong to the stage.
    if (!pItem) return true;
    for (CInstanceStage* pStage : pItem->vecCInstanceStage) {
        if (!pStage || !pStage->pSCTNInstance || pStage->pSCTNInstance->InstanceNum != nInstanceNum) continue;
        for (SC_TNInstanceAward* pAward : pStage->vecSCTNInstanceAward) {
            // Gold is shown apart from the goods.
            if (pAward && pAward->GoodsType != 6) vecAward.push_back(pAward);
        }
    }
    return true;
}

bool CInstanceData::getSCTNBossTeamMemberProperty(const SC_TNBossTeamMember* pMember,
                                                  SC_TNBossTeamMemberProperty* pProperty) const
{
    if (!pMember || !pProperty) return false;
    const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(pMember->HeroDefinitionID);
    // Checked before the first write to pProperty, so on failure the caller's record keeps its old
    // values.
    if (!pHero) {
        CCLog("CInstanceData::getSCTNBossTeamMemberProperty: no hero definition %d", pMember->HeroDefinitionID);
        return false;
    }
    const int nLevel = pMember->HeroLevel;
    pProperty->strHeroName = pHero->HeroName;
    pProperty->nProperty = pHero->Porperty;
    // The four stats follow one pattern: the hero's base value and step, the member's level and
    // the hero's MinLevel go to the formula for that stat.
    pProperty->nHP = CTNMathMethod::getHP(pHero->BaseHP, pHero->HPStep, nLevel, pHero->MinLevel);
    pProperty->nAttack = CTNMathMethod::getAttackPower(pHero->BaseAttackPower, pHero->AttackPowerStep, nLevel, pHero->MinLevel);
    pProperty->nRestore = CTNMathMethod::getRestoreHP(pHero->BaseRestoreHP, pHero->RestoreHPStep, nLevel, pHero->MinLevel);
    pProperty->nDefense =
        CTNMathMethod::getDefensePower(pHero->BaseDefensePower, pHero->DefensePowerStep, nLevel, pHero->MinLevel);
    return true;
}

int CInstanceData::getTNInstanceSceneID(const SC_InstanceItem* pItem) const
{
    if (!pItem || pItem->vecCInstanceStage.empty()) return -1;
    // Here -1 means that no stage has been seen yet, which is why a stage naming -1 is refused
    // before the comparison. Stages naming 7, 7 give 7; stages naming 7, 8 give -1.
    int nSceneID = -1;
    for (const CInstanceStage* pStage : pItem->vecCInstanceStage) {
        if (!pStage || (pStage->nStageType != 1 && pStage->nStageType != 3) || !pStage->pSCTNInstance) return -1;
        const int nStageScene = pStage->pSCTNInstance->TNInstanceSceneID;
        if (nStageScene == -1) return -1;
        if (nSceneID == -1) {
            nSceneID = nStageScene;
        } else if (nStageScene != nSceneID) {
            CCLog("CInstanceData::getTNInstanceSceneID: stages name scenes %d and %d", nSceneID, nStageScene);
            return -1;
        }
    }
    return nSceneID;
}

int CInstanceData::parseInstanceItemToMap(KVJsonEngine* pEngine, const rapidjson::Value& scene)
{
    if (!pEngine || !scene.IsObject()) return -1;
    // The scene is built in an item of its own, so a rejected one leaves the scene held under that
    // id untouched.
    std::unique_ptr<SC_InstanceItem> pItem(new SC_InstanceItem());
    if (!parseInstanceItemToSC(pEngine, scene, pItem.get())) return -1;
    const int nTNInstanceSceneID = getTNInstanceSceneID(pItem.get());
    if (nTNInstanceSceneID == -1) return -1;
    // For a new id the map inserts a null pointer, and deleting null does nothing. For a known id
    // the old item is destroyed, so pointers obtained from it earlier must be looked up again.
    SC_InstanceItem*& pHeld = m_mapSCInstanceItem[nTNInstanceSceneID];
    delete pHeld;
    pHeld = pItem.release();
    return nTNInstanceSceneID;
}

bool CInstanceData::parseInstanceItemToSC(KVJsonEngine* pEngine, const rapidjson::Value& scene, SC_InstanceItem* pItem)
{
    if (!pEngine || !scene.IsObject() || !pItem) return false;
    std::map<int, std::unique_ptr<CInstanceStage>> stages;
    bool bResult = readStages<CAttackBossStage>(this, pEngine, scene, "attackBoss",
                                                &CInstanceData::parseJson_AttackBossStage, stages);
    // One number cannot serve a stage of each kind: both arrays share the map.
    if (!readStages<CAttackZQStage>(this, pEngine, scene, "attackZQ", &CInstanceData::parseJson_AttackZQStage, stages)) {
        bResult = false;
    }
    if (!bResult) return false;
    // The old stages go only once both arrays have been read without error, which keeps the item
    // unchanged on failure.
    for (CInstanceStage*& pStage : pItem->vecCInstanceStage) {
        delete pStage;
        pStage = nullptr;
    }
    pItem->vecCInstanceStage.clear();
    // The map is ordered by stage number, so the two kinds end up interleaved: boss stages 1 and 4
    // with ZQ stage 2 give 1, 2, 4. Ownership passes from the map to the item.
    for (auto& entry : stages) pItem->vecCInstanceStage.push_back(entry.second.release());
    return true;
}

bool CInstanceData::parseJson_AttackBossStage(KVJsonEngine* pEngine, const rapidjson::Value& stage,
                                              CAttackBossStage* pStage)
{
    if (!pStage) return false;
    return readStage(pEngine, stage, pStage, 1, "TNAttackBoss", &CInstanceDataTbl::parseSCTNAttackBoss,
                     pStage->pSCTNAttackBoss, "TNBossTeamMember", &CInstanceDataTbl::parseTNBossTeamMember,
                     pStage->vecSCTNBossTeamMember);
}

bool CInstanceData::parseJson_AttackZQStage(KVJsonEngine* pEngine, const rapidjson::Value& stage, CAttackZQStage* pStage)
{
    if (!pStage) return false;
    return readStage(pEngine, stage, pStage, 3, "TNSoldierAttackZQ", &CInstanceDataTbl::parseTNSoldierAttackZQ,
                     pStage->pSCTNSoldierAttackZQ, "TNMonsters", &CInstanceDataTbl::parseTNMonsters,
                     pStage->vecSCTNMonsters);
}

bool CInstanceData::saveInstanceItemToFile(int nTNInstanceSceneID, const rapidjson::Value& scene)
{
    if (nTNInstanceSceneID == -1) return false;
    const std::string strName = sceneFileName(nTNInstanceSceneID);
    // With no user registered there is no file to name, so the write is refused; a scene that came
    // from a reply is then held in the pool only.
    if (strName.empty()) return false;
    return ns_InstanceDataReply::writeInfoFile(strName.c_str(), scene);
}
