// The activity instances of the instance pool: their request, reply, file and lookups.

#include "DataPool/InstanceData/InstanceData.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceDataReply.h"
#include "DataPool/InstanceData/InstanceDataTbl.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "base/CCConsole.h"
#include "local/KVFileAccess.h"
#include "modules/json/KVJsonEngine.h"

using cocos2d::CCLog;
using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {

// Keeps the activity instances of three kinds, boss, coin and monster, each in its own map from
// difficulty id to an owned record of weeks and awards. A server reply passes through replyInfo,
// is parsed into the maps by parseActInsToMap and is then written to the local file, which
// loadLocalActInsData later feeds through the same parser. The three kinds share the parseActivity
// template and differ in the lambdas they give it. Lookups hand out pointers into the maps, so a
// new parse makes earlier results unusable. The holiday checks at the end ask the definition pool
// instead and also serve the drop rolls.
const char* const c_szActInsMethod = "getActInstanceDefinitionDataInfo";

// Reads the elements of an array member into new records appended to the list; false when an
// element does not read. A missing or empty member reads nothing.
template <typename R>
bool readList(KVJsonEngine* pEngine, const rapidjson::Value& object, const char* szKey,
              bool (*read)(R*, KVJsonEngine*, const rapidjson::Value&), std::vector<R*>& vec)
{
    // The IsArray test below covers a missing member as well as one of another type, so optional
    // lists need no check by the caller.
    const rapidjson::Value& array = KVJsonEngine::getSubDictionary_json(object, szKey);
    if (!array.IsArray()) return true;
    bool bResult = true;
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        // The unique_ptr frees a record whose element fails to read. The loop still goes on, so
        // the good elements around a bad one stay in the list: with elements good, bad, good, two
        // records are appended and the result is false.
        std::unique_ptr<R> pRecord(new R());
        if (read(pRecord.get(), pEngine, array[i])) {
            vec.push_back(pRecord.release());
        } else {
            bResult = false;
        }
    }
    return bResult;
}

// Reads the week's own settings record from the week object itself.
template <typename R>
bool readOwn(KVJsonEngine* pEngine, const rapidjson::Value& week, bool (*read)(R*, KVJsonEngine*, const rapidjson::Value&),
             R*& pOwn)
{
    // The new record replaces the old one only after a successful read, so a failure leaves pOwn
    // as it was. Deleting a null pOwn has no effect, which covers the first read.
    std::unique_ptr<R> pRecord(new R());
    if (!read(pRecord.get(), pEngine, week)) return false;
    delete pOwn;
    pOwn = pRecord.release();
    return true;
}

// The pattern shared by the three activities. Once a difficulty fails, it and every later one
// of the array are dropped; those already kept stay. readWeek reads one week object into its
// record, readAwards the difficulty's awards.
template <typename Data, typename Week, typename ReadWeek, typename ReadAwards>
bool parseActivity(KVJsonEngine* pEngine, const rapidjson::Value& activities, const char* szKey, const char* szWeeksKey,
                   std::map<int, Data*>& poolMap, std::map<int, Week*> Data::*weeksOf, ReadWeek readWeek,
                   ReadAwards readAwards)
{
    if (!pEngine) return false;
    const rapidjson::Value& entries = KVJsonEngine::getSubDictionary_json(activities, szKey);
    if (!entries.IsArray()) return false;
    // The old contents go only once the new array is known to exist, so a reply without a usable
    // array leaves the previous difficulties in place. After this point a failure can leave the
    // map partly filled.
    CInstanceDataTbl::clear_map(poolMap);
    bool bResult = true;
    for (rapidjson::SizeType i = 0; i < entries.Size(); ++i) {
        const rapidjson::Value& entry = entries[i];
        std::unique_ptr<Data> pData(new Data());
        // -1 means that no week has named the difficulty yet. It stays so when the entry has no
        // weeks or when a failure came before the first week was stored.
        int nActDiffDefinitionID = -1;
        bool bFirstWeek = true;
        const rapidjson::Value& weeks = KVJsonEngine::getSubDictionary_json(entry, szWeeksKey);
        for (rapidjson::SizeType w = 0; weeks.IsArray() && w < weeks.Size(); ++w) {
            const rapidjson::Value& week = weeks[w];
            std::unique_ptr<Week> pWeek(new Week());
            pWeek->ActDiffDefinitionID = KVJsonEngine::getIntValue_json(week, "ActDiffDefinitionID", 0);
            pWeek->WhichWeek = KVJsonEngine::getIntValue_json(week, "WhichWeek", 0);
            if (!readWeek(pEngine, week, pWeek.get())) bResult = false;
            // operator[] creates a null slot for a new week number, so a slot that is already
            // filled means a duplicate. The second record is then freed by pWeek, while the first
            // stays in pData.
            Week*& pSlot = ((*pData).*weeksOf)[pWeek->WhichWeek];
            if (pSlot) {
                CCLog("CInstanceData::%s: week %d of a difficulty appears twice", szKey, pWeek->WhichWeek);
                bResult = false;
                continue;
            }
            pSlot = pWeek.release();
            // Only the first week names the difficulty; the others' ids are kept but not compared.
            if (bFirstWeek) {
                bFirstWeek = false;
                if (bResult) nActDiffDefinitionID = pSlot->ActDiffDefinitionID;
            }
        }
        if (!readAwards(pEngine, entry, pData.get())) bResult = false;
        // With difficulties 1, 2 and 3 where a week of 2 fails, 1 is already in the map, 2 and 3
        // are freed by pData, and the result is false. An entry without weeks is skipped too, but
        // that alone does not turn the result false.
        if (!bResult || nActDiffDefinitionID == -1) continue;
        // The same null-slot test as for the weeks: the difficulty met first keeps its place, and
        // the second one is freed with all its weeks and awards.
        Data*& pHeld = poolMap[nActDiffDefinitionID];
        if (pHeld) {
            CCLog("CInstanceData::%s: difficulty %d appears twice", szKey, nActDiffDefinitionID);
            bResult = false;
            continue;
        }
        pHeld = pData.release();
    }
    return bResult;
}

template <typename Week>
Week* weekOf(const std::map<int, Week*>& weeks, int nWhichWeek)
{
    // Only weeks 1 to 5 can be asked for. A week stored under another number, such as 0 or 6,
    // stays in the map but cannot be reached through the lookups.
    if (nWhichWeek < 1 || nWhichWeek > 5) return nullptr;
    auto it = weeks.find(nWhichWeek);
    return it != weeks.end() ? it->second : nullptr;
}

}  // namespace

// The request has an empty JSON object as its parameters, so it asks for all activities at once;
// the reply goes to parseActInsJsonData.
std::string CInstanceData::getActInsPostData()
{
    SC_HttpPostDataStructure data(c_szActInsMethod, "{}", "doService");
    return CNetMethod::getHttpPostData(data);
}

// True only when the envelope is valid, every activity present parses and the file is written. A
// failed write therefore returns false although the maps already hold the new data. The loaded
// flag is not set here.
bool CInstanceData::parseActInsJsonData(void* pReply)
{
    // This pool must be opened before replyInfo makes its engine and must last to the end of the
    // method, because pInfo points into that engine's document for both the parse and the save.
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo =
        ns_InstanceDataReply::replyInfo(static_cast<const char*>(pReply), "parseActInsJsonData", c_szActInsMethod, &pEngine);
    if (!pInfo) return false;
    // A reply that does not parse fully is not saved, so the file from the last good reply is
    // kept.
    if (!parseActInsToMap(pEngine, *pInfo)) return false;
    return saveActInsToFile(*pInfo);
}

// Reads the file at most once successfully: the flag is set only by a full parse, so a failed load
// is tried again on the next call.
bool CInstanceData::loadLocalActInsData()
{
    if (m_bActInsDataLoaded) return true;
    char* pData = nullptr;
    long nSize = 0;
    if (!CKVFileAccess::readFile(LDBT_InstanceData, TblInstanceData_ActInsData, &pData, &nSize)) return false;
    // Takes over the buffer from readFile, so every return below frees it. It is declared before
    // the pool and is therefore destroyed after it, which keeps the text alive as long as the
    // engine.
    std::unique_ptr<char[]> data(pData);
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(data.get());
    if (!pEngine) return false;
    const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "info");
    m_bActInsDataLoaded = parseActInsToMap(pEngine, info);
    return m_bActInsDataLoaded;
}

// An activity missing from the object leaves its map untouched and does not count as a failure, so
// an empty object gives true.
bool CInstanceData::parseActInsToMap(KVJsonEngine* pEngine, const rapidjson::Value& activities)
{
    if (!pEngine || !activities.IsObject()) return false;
    bool bResult = true;
    if (KVJsonEngine::checkObjectExist_json(activities, "attackBoss")) {
        bResult = parseJson_ActAttackBossData(pEngine, activities);
    }
    if (KVJsonEngine::checkObjectExist_json(activities, "attackGlodenCoin")) {
        // The parse runs before the results are combined. Written as bResult && parse, a boss
        // failure would skip the coin activity altogether; the monster activity below follows the
        // same order.
        const bool bCoin = parseJson_ActAttackGlodenCoinData(pEngine, activities);
        bResult = bResult && bCoin;
    }
    if (KVJsonEngine::checkObjectExist_json(activities, "attackMonster")) {
        const bool bMonster = parseJson_ActAttackMonsterData(pEngine, activities);
        bResult = bResult && bMonster;
    }
    return bResult;
}

// Weeks carry the boss settings and its team, while the awards sit beside the weeks, on the
// difficulty itself. That is why each award has its own WhichWeek, by which
// getVecActBossAwardDefinition filters.
bool CInstanceData::parseJson_ActAttackBossData(KVJsonEngine* pEngine, const rapidjson::Value& activities)
{
    return parseActivity(
        pEngine, activities, "attackBoss", "ActAttackBossDefinition", m_mapSCActAttackBossData,
        &SC_ActAttackBossData::mapSCActAttackBossDefinition,
        [](KVJsonEngine* e, const rapidjson::Value& week, SC_ActAttackBossDefinition* p) {
            bool bOk = readOwn(e, week, &CInstanceDataTbl::parseSCTNAttackBoss, p->pSCTNAttackBoss);
            // The team is read even when the settings failed, since both results are taken before
            // they are joined. Either failure makes parseActivity drop the difficulty.
            bool bTeam = readList(e, week, "ActBossTeamDefinition", &CInstanceDataTbl::parseTNBossTeamMember,
                                  p->vecSCTNBossTeamMember);
            return bOk && bTeam;
        },
        [](KVJsonEngine* e, const rapidjson::Value& entry, SC_ActAttackBossData* p) {
            return readList(e, entry, "ActBossAwardDefinition", &CInstanceDataTbl::parseSCActBossAwardDefinition,
                            p->vecSCActBossAwardDefinition);
        });
}

// This activity has no awards, so the second lambda reads nothing and returns true, leaving the
// outcome to the weeks.
bool CInstanceData::parseJson_ActAttackGlodenCoinData(KVJsonEngine* pEngine, const rapidjson::Value& activities)
{
    return parseActivity(
        pEngine, activities, "attackGlodenCoin", "ActGlodenCoinDefinition", m_mapSCActAttackGlodenCoinData,
        &SC_ActAttackGlodenCoinData::mapSCActGlodenCoinDefinition,
        [](KVJsonEngine* e, const rapidjson::Value& week, SC_ActGlodenCoinDefinition* p) {
            return readOwn(e, week, &CInstanceDataTbl::parseTNGlodenCoin, p->pSCTNGlodenCoin);
        },
        [](KVJsonEngine*, const rapidjson::Value&, SC_ActAttackGlodenCoinData*) { return true; });
}

// DropProbability comes straight from the week object and does not affect the result, whereas the
// settings and the waves must both read. Awards belong to the whole difficulty, not to a week.
bool CInstanceData::parseJson_ActAttackMonsterData(KVJsonEngine* pEngine, const rapidjson::Value& activities)
{
    return parseActivity(
        pEngine, activities, "attackMonster", "ActAttackMonsterDefinition", m_mapSCActAttackMonsterData,
        &SC_ActAttackMonsterData::mapSCActAttackMonsterDefinition,
        [](KVJsonEngine* e, const rapidjson::Value& week, SC_ActAttackMonsterDefinition* p) {
            p->DropProbability = KVJsonEngine::getIntValue_json(week, "DropProbability", 0);
            bool bOk = readOwn(e, week, &CInstanceDataTbl::parseTNSoldierAttackZQ, p->pSCTNSoldierAttackZQ);
            bool bWaves = readList(e, week, "ActMonstersDefinition", &CInstanceDataTbl::parseTNMonsters, p->vecSCTNMonsters);
            return bOk && bWaves;
        },
        [](KVJsonEngine* e, const rapidjson::Value& entry, SC_ActAttackMonsterData* p) {
            return readList(e, entry, "ActMonstersAwardDefinition", &CInstanceDataTbl::parseSCActMonstersAwardDefinition,
                            p->vecSCActMonstersAwardDefinition);
        });
}

bool CInstanceData::saveActInsToFile(const rapidjson::Value& activities)
{
    return ns_InstanceDataReply::writeInfoFile(TblInstanceData_ActInsData, activities);
}

// Null for an unknown difficulty, a week outside 1 to 5 or a week the difficulty lacks. The pool
// keeps ownership of the returned record, as it does in the two lookups below.
SC_ActAttackBossDefinition* CInstanceData::getSCActAttackBossDefinition(int nActDiffDefinitionID, int nWhichWeek) const
{
    auto it = m_mapSCActAttackBossData.find(nActDiffDefinitionID);
    if (it == m_mapSCActAttackBossData.end()) return nullptr;
    return weekOf(it->second->mapSCActAttackBossDefinition, nWhichWeek);
}

SC_ActGlodenCoinDefinition* CInstanceData::getSCActGlodenCoinDefinition(int nActDiffDefinitionID, int nWhichWeek) const
{
    auto it = m_mapSCActAttackGlodenCoinData.find(nActDiffDefinitionID);
    if (it == m_mapSCActAttackGlodenCoinData.end()) return nullptr;
    return weekOf(it->second->mapSCActGlodenCoinDefinition, nWhichWeek);
}

SC_ActAttackMonsterDefinition* CInstanceData::getSCActAttackMonsterDefinition(int nActDiffDefinitionID,
                                                                             int nWhichWeek) const
{
    auto it = m_mapSCActAttackMonsterData.find(nActDiffDefinitionID);
    if (it == m_mapSCActAttackMonsterData.end()) return nullptr;
    return weekOf(it->second->mapSCActAttackMonsterDefinition, nWhichWeek);
}

// Appends to vecAward without clearing it, and the pointers stay owned by the pool. An unknown
// difficulty adds nothing and still gives true, so the caller must look at the list to learn
// whether there are awards.
bool CInstanceData::getVecActBossAwardDefinition(int nActDiffDefinitionID, int nWhichWeek,
                                                 std::vector<SC_ActBossAwardDefinition*>& vecAward) const
{
    auto it = m_mapSCActAttackBossData.find(nActDiffDefinitionID);
    if (it == m_mapSCActAttackBossData.end()) return true;
    for (SC_ActBossAwardDefinition* pAward : it->second->vecSCActBossAwardDefinition) {
        if (pAward && pAward->WhichWeek == nWhichWeek) vecAward.push_back(pAward);
    }
    return true;
}

// Takes no week, because these awards apply to every week of the difficulty. Otherwise it appends
// and returns as the boss lookup does.
bool CInstanceData::getVecActMonstersAwardDefinition(int nActDiffDefinitionID,
                                                     std::vector<SC_ActMonstersAwardDefinition*>& vecAward) const
{
    auto it = m_mapSCActAttackMonsterData.find(nActDiffDefinitionID);
    if (it == m_mapSCActAttackMonsterData.end()) return true;
    for (SC_ActMonstersAwardDefinition* pAward : it->second->vecSCActMonstersAwardDefinition) {
        if (pAward) vecAward.push_back(pAward);
    }
    return true;
}

// One match between the given types and the holiday records is enough. No date is compared here,
// so the answer depends on which records the definition pool returns. A failed query counts as no
// holiday.
bool CInstanceData::isHolidayActInEffect(const std::vector<int>& vecActivityType) const
{
    // getMultipleOfDrop passes an empty list for instance types without holidays, and this answers
    // it without asking the definition pool.
    if (vecActivityType.empty()) return false;
    std::vector<SC_HolidayActDefinition*> vecHoliday;
    if (!CDefinitionData::shared()->getVecHolidayActDefinition(vecHoliday)) return false;
    for (const SC_HolidayActDefinition* pHoliday : vecHoliday) {
        if (!pHoliday) continue;
        for (int nType : vecActivityType) {
            if (pHoliday->ActivityType == nType) return true;
        }
    }
    return false;
}

bool CInstanceData::isInsActOpen() const
{
    return isHolidayActInEffect({15});
}

// Type 16 is also the one that getMultipleOfDrop uses for instance type 3, so the two must change
// together.
bool CInstanceData::isInsActDropX2() const
{
    return isHolidayActInEffect({16});
}
