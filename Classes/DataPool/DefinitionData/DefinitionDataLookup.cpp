// The lookups of the definition store. Each is a const walk over one or two multimaps; nothing
// is cached between calls.

#include "DataPool/DefinitionData/DefinitionData.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "Game/TNMathMethod.h"
#include "UIWindow/Guide/GuideStepWindow.h"
#include "modules/time/KVTime.h"

using KelvoHelper::CKVTime;

namespace {

// The earliest arrived record under the key. lower_bound, not find: find may answer any of
// several equal keys.
template <typename K, typename R>
R* firstOfKey(const std::multimap<K, R*>& mm, const K& key)
{
    // lower_bound stops at the first entry whose key is not below the wanted one, so for an absent
    // key it lands on the next greater key or on end. The second test rejects that neighbour: with
    // keys 1, 3, 3, asking for 2 lands on 3, and since 2 < 3 the answer is null. The end test has
    // to come first, because end cannot be dereferenced.
    auto it = mm.lower_bound(key);
    return it != mm.end() && !(key < it->first) ? it->second : nullptr;
}

// Copies out the key's run of entries as equal_range bounds it. Entries with equal keys keep their
// insertion order in a multimap, so the vector is in arrival order. An absent key gives an empty
// range and so an empty vector.
template <typename K, typename R>
std::vector<R*> allOfKey(const std::multimap<K, R*>& mm, const K& key)
{
    std::vector<R*> records;
    auto range = mm.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) records.push_back(it->second);
    return records;
}

// Tests just the key's own run instead of the whole table. Null means either that the key is
// absent or that none of its records passes; callers cannot tell the two apart. The filter gets
// the record by reference, so the table must not hold null pointers.
template <typename K, typename R, typename P>
R* firstOfKeyWhere(const std::multimap<K, R*>& mm, const K& key, P pass)
{
    auto range = mm.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (pass(*it->second)) return it->second;
    }
    return nullptr;
}

// Same bounded walk as firstOfKeyWhere, but it goes on to the end of the run and keeps arrival
// order among the records that pass.
template <typename K, typename R, typename P>
std::vector<R*> allOfKeyWhere(const std::multimap<K, R*>& mm, const K& key, P pass)
{
    std::vector<R*> records;
    auto range = mm.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (pass(*it->second)) records.push_back(it->second);
    }
    return records;
}

// Linear walk for searches by a field that is not the table's key. "First" means the smallest key,
// and the earliest arrival within that key, not the earliest arrival in the whole table.
template <typename K, typename R, typename P>
R* firstWhere(const std::multimap<K, R*>& mm, P pass)
{
    for (const auto& entry : mm) {
        if (pass(*entry.second)) return entry.second;
    }
    return nullptr;
}

// The vector holds the store's own pointers in key order. It is a new vector on each call, so
// callers may reorder or trim it without touching the table, but they must not delete what it
// points to.
template <typename K, typename R, typename P>
std::vector<R*> allWhere(const std::multimap<K, R*>& mm, P pass)
{
    std::vector<R*> records;
    for (const auto& entry : mm) {
        if (pass(*entry.second)) records.push_back(entry.second);
    }
    return records;
}

// Flattens a table through allWhere with a filter that accepts each record, so the order is the
// same as for the filtered walks.
template <typename K, typename R>
std::vector<R*> all(const std::multimap<K, R*>& mm)
{
    return allWhere(mm, [](const R&) { return true; });
}

}  // namespace

// First record of a key.

SC_TNWorldMap* CDefinitionData::getSCTNWorldMap(int nID) const { return firstOfKey(m_mmTNWorldMap, nID); }
SC_SkillDefinition* CDefinitionData::getSCSkillDefinitionByID(int nID) const
{
    return firstOfKey(m_mmSkillDefinition, nID);
}
SC_HeroDefinition* CDefinitionData::getSCHeroDefinitionByID(int nID) const { return firstOfKey(m_mmHeroDefinition, nID); }
SC_ExpCardDefinition* CDefinitionData::getSCExpCardDefinitionByID(int nID) const
{
    return firstOfKey(m_mmExpCardDefinition, nID);
}
SC_GoodsDefinition* CDefinitionData::getSCGoodsDefinitionByID(int nID) const { return firstOfKey(m_mmGoodsDefinition, nID); }
SC_SymbolDefinition* CDefinitionData::getSCSymbolDefinition(int nID) const { return firstOfKey(m_mmSymbolDefinition, nID); }
SC_MonsterDefinition* CDefinitionData::getSCMonsterDefinitionByID(int nID) const
{
    return firstOfKey(m_mmMonsterDefinition, nID);
}
// The bead number has to match a key exactly; there is no fallback to a nearby entry. With records
// for 4 and 6, asking for 5 gives null.
SC_BeadAwardDefinition* CDefinitionData::getSCBeadAwardDefinitionByBeadNum(int nBeadNum) const
{
    return firstOfKey(m_mmBeadAwardDefinition, nBeadNum);
}
SC_BombAwardDefinition* CDefinitionData::getSCBombAwardDefinitionByBeadNum(int nBeadNum) const
{
    return firstOfKey(m_mmBombAwardDefinition, nBeadNum);
}
SC_LevelDefinition* CDefinitionData::getSCLevelDefinitionByLevel(int nLevel) const
{
    return firstOfKey(m_mmLevelDefinition, nLevel);
}
SC_ObstacleDefinition* CDefinitionData::getSCObstacleDefinitionByID(int nID) const
{
    return firstOfKey(m_mmObstacleDefinition, nID);
}
SC_VIPDefinition* CDefinitionData::getSCVIPDefinitionByLevel(int nVIPLevel) const
{
    return firstOfKey(m_mmVIPDefinition, nVIPLevel);
}
SC_BulletDefinition* CDefinitionData::getSCBulletDefinition(int nID) const { return firstOfKey(m_mmBulletDefinition, nID); }

// All records of a key.

std::vector<SC_SkillEffectDefinition*> CDefinitionData::getSCSkillEffectDefinitionByID(int nSkillDefinitionID) const
{
    return allOfKey(m_mmSkillEffectDefinition, nSkillDefinitionID);
}
std::vector<SC_LoginBonusDefinition*> CDefinitionData::getSCLoginBonusDefinitionByLoginMonth(int nLoginMonth) const
{
    return allOfKey(m_mmLoginBonusDefinition, nLoginMonth);
}
std::vector<SC_VIPBenefitDefinition*> CDefinitionData::getSCVIPBenefitDefinition(int nVIPLevel) const
{
    return allOfKey(m_mmVIPBenefitDefinition, nVIPLevel);
}
std::vector<SC_UpgradationDefinition*> CDefinitionData::getSCUpgradationDefinitionByType(int nUpgradationType) const
{
    return allOfKey(m_mmUpgradationDefinition, nUpgradationType);
}

// Records of a key that pass a filter.

SC_TNInstanceScene* CDefinitionData::getSCTNInstanceScene(int nInstanceType, int nTNWorldMapID,
                                                          int nTNInstanceSceneID) const
{
    // The scene table is keyed by world map, so the map id picks the run and the other two
    // arguments are filters. A scene that exists under another map is not found here; the overload
    // taking just the scene id searches across maps.
    return firstOfKeyWhere(m_mmTNInstanceScene, nTNWorldMapID, [&](const SC_TNInstanceScene& r) {
        return r.InstanceType == nInstanceType && r.TNInstanceSceneID == nTNInstanceSceneID;
    });
}
// The scenes come in arrival order, not by scene id. The overload that appends to a caller's
// vector is the one that sorts by id and refuses repeated ids.
std::vector<SC_TNInstanceScene*> CDefinitionData::getVecTNInstanceScene(int nInstanceType, int nTNWorldMapID) const
{
    return allOfKeyWhere(m_mmTNInstanceScene, nTNWorldMapID,
                         [&](const SC_TNInstanceScene& r) { return r.InstanceType == nInstanceType; });
}
std::vector<SC_SourceDefinition*> CDefinitionData::getSCCardSourceDefinition(int nGoodsType, int nGoodsID) const
{
    return allOfKeyWhere(m_mmSourceDefinition, nGoodsType, [&](const SC_SourceDefinition& r) { return r.GoodsID == nGoodsID; });
}
SC_TNPriceDefinition* CDefinitionData::getSCTNPriceDefinitionByType(int nUIType, int nPurchaseTimes) const
{
    // The purchase count is compared for equality, so a count without a record of its own gives
    // null rather than the price of the nearest lower count.
    return firstOfKeyWhere(m_mmTNPriceDefinition, nUIType,
                           [&](const SC_TNPriceDefinition& r) { return r.PurchaseTimes == nPurchaseTimes; });
}
int CDefinitionData::getSCVIPBenefitAmount(int nVIPLevel, int nBenefitType) const
{
    // Takes the amount of one record and does not add up several benefits of the same type. A
    // result of 0 can also come from a record whose BenefitAmount is 0, so it does not prove that
    // the benefit is missing.
    const SC_VIPBenefitDefinition* pBenefit = firstOfKeyWhere(
        m_mmVIPBenefitDefinition, nVIPLevel, [&](const SC_VIPBenefitDefinition& r) { return r.BenefitType == nBenefitType; });
    return pBenefit ? pBenefit->BenefitAmount : 0;
}

// Whole-table walks, first match.

SC_TNInstanceScene* CDefinitionData::getSCTNInstanceScene(int nTNInstanceSceneID) const
{
    // The scene id is not this table's key, so the whole table is walked. If two world maps hold
    // the same scene id, the one under the smaller map id is the answer.
    return firstWhere(m_mmTNInstanceScene,
                      [&](const SC_TNInstanceScene& r) { return r.TNInstanceSceneID == nTNInstanceSceneID; });
}
bool CDefinitionData::getInstanceTypeAndWorldMapID(int nTNInstanceSceneID, int* pInstanceType, int* pTNWorldMapID) const
{
    const SC_TNInstanceScene* pScene = getSCTNInstanceScene(nTNInstanceSceneID);
    if (!pScene) return false;
    // Each output pointer is optional: a caller that needs just one of the two values can pass
    // null for the other.
    if (pInstanceType) *pInstanceType = pScene->InstanceType;
    if (pTNWorldMapID) *pTNWorldMapID = pScene->TNWorldMapID;
    return true;
}
SC_HeroDefinition* CDefinitionData::getSCHeroDefinitionRecord(int nHeroNum, int nMinStars) const
{
    // Both fields must match in the same record, since one HeroNum may occur with several MinStars
    // values.
    return firstWhere(m_mmHeroDefinition,
                      [&](const SC_HeroDefinition& r) { return r.HeroNum == nHeroNum && r.MinStars == nMinStars; });
}
SC_GoodsDefinition* CDefinitionData::getSCGoodsDefinitionByEffect(int nGoodsEffect) const
{
    return firstWhere(m_mmGoodsDefinition, [&](const SC_GoodsDefinition& r) { return r.GoodsEffect == nGoodsEffect; });
}
SC_EquipPropDefinition* CDefinitionData::getSCEquipPropDefinition(int nEquipColor) const
{
    return firstWhere(m_mmEquipPropDefinition, [&](const SC_EquipPropDefinition& r) { return r.EquipColor == nEquipColor; });
}
SC_EquipUpgradeDefinition* CDefinitionData::getSCEquipUpgradeDefinition(int nLevel) const
{
    return firstWhere(m_mmEquipUpgradeDefinition, [&](const SC_EquipUpgradeDefinition& r) { return r.Level == nLevel; });
}
SC_UpgradationDefinition* CDefinitionData::getSCUpgradationDefinitionRecord(int nUpgradationType, int nStarNum) const
{
    return firstWhere(m_mmUpgradationDefinition, [&](const SC_UpgradationDefinition& r) {
        return r.UpgradationType == nUpgradationType && r.StarNum == nStarNum;
    });
}
SC_AchievRewardDefinition* CDefinitionData::getSCAchievRewardDefinition(int nAchievementID, int nStage) const
{
    return firstWhere(m_mmAchievRewardDefinition, [&](const SC_AchievRewardDefinition& r) {
        return r.AchievementID == nAchievementID && r.Stage == nStage;
    });
}
SC_ActInstanceDefinition* CDefinitionData::getSCActInstanceDefinitionByType(int nActInstanceType) const
{
    return firstWhere(m_mmActInstanceDefinition,
                      [&](const SC_ActInstanceDefinition& r) { return r.ActInstanceType == nActInstanceType; });
}
SC_ActDiffDefinition* CDefinitionData::getSCActDiffDefinition(int nActDiffDefinitionID) const
{
    return firstWhere(m_mmActDiffDefinition,
                      [&](const SC_ActDiffDefinition& r) { return r.ActDiffDefinitionID == nActDiffDefinitionID; });
}
SC_GiftDefinition* CDefinitionData::getSCGiftDefinitionByGiftType(int nGiftType) const
{
    return firstWhere(m_mmGiftDefinition, [&](const SC_GiftDefinition& r) { return r.GiftType == nGiftType; });
}
SC_SubGoodsDefinition* CDefinitionData::getSCSubGoodsDefinition(int nSubGoodsDefinitionID) const
{
    return firstWhere(m_mmSubGoodsDefinition,
                      [&](const SC_SubGoodsDefinition& r) { return r.SubGoodsDefinitionID == nSubGoodsDefinitionID; });
}

// Whole-table walks, every match.

std::vector<SC_TeamCombDefinition*> CDefinitionData::getSCTeamCombDefinitionAll() const
{
    return all(m_mmTeamCombDefinition);
}
std::vector<SC_CombAwardDefinition*> CDefinitionData::getSCCombAwardDefinitionAll() const
{
    return all(m_mmCombAwardDefinition);
}
std::vector<SC_ResearchDefinition*> CDefinitionData::getSCResearchDefinitionAll() const
{
    return all(m_mmResearchDefinition);
}
std::vector<SC_SkillDefinition*> CDefinitionData::getVecSkillDefinitionByCategory(int nSkillCategory) const
{
    return allWhere(m_mmSkillDefinition, [&](const SC_SkillDefinition& r) { return r.SkillCategory == nSkillCategory; });
}
std::vector<SC_GoodsDefinition*> CDefinitionData::getVecSCGoodsDefinitionByType(int nGoodsType) const
{
    return allWhere(m_mmGoodsDefinition, [&](const SC_GoodsDefinition& r) { return r.GoodsType == nGoodsType; });
}

namespace {

// The five places of a combination as (member, member skill).
void forEachPlace(const SC_TeamCombDefinition& r, const std::function<void(int, int)>& visit)
{
    // The pairs tie each member to the skill of its own place, which getSCTeamCombDefinition
    // relies on. The visitor has no way to stop the walk, so callers collect their result in a
    // flag that stays true once set.
    visit(r.TeamMember1, r.Member1Skill);
    visit(r.TeamMember2, r.Member2Skill);
    visit(r.TeamMember3, r.Member3Skill);
    visit(r.TeamMember4, r.Member4Skill);
    visit(r.TeamMember5, r.Member5Skill);
}

}  // namespace

std::vector<SC_TeamCombDefinition*> CDefinitionData::getSCTeamCombDefinitionByHeroDefinitionID(int nHeroDefinitionID) const
{
    // The flag folds the five places into one answer per record, so a combination that names the
    // hero at two places still appears once in the result.
    return allWhere(m_mmTeamCombDefinition, [&](const SC_TeamCombDefinition& r) {
        bool found = false;
        forEachPlace(r, [&](int member, int) { found = found || member == nHeroDefinitionID; });
        return found;
    });
}
std::vector<SC_TeamCombDefinition*> CDefinitionData::getSCTeamCombDefinition(int nHeroDefinitionID, int nMemberSkill) const
{
    return allWhere(m_mmTeamCombDefinition, [&](const SC_TeamCombDefinition& r) {
        bool found = false;
        // Member and skill are tested together within one place. With hero 7 and skill 10 at place
        // 1, and hero 8 and skill 20 at place 2, asking for (7, 20) finds nothing although both
        // numbers occur in the record.
        forEachPlace(r, [&](int member, int skill) {
            found = found || (member == nHeroDefinitionID && skill == nMemberSkill);
        });
        return found;
    });
}
std::vector<SC_DepositDefinition*> CDefinitionData::getSCDepositDefinitionByChannel(int nChannel) const
{
    // This table's keys are text, so the result follows text order: a key "10" comes before "2". A
    // caller that wants a numeric order has to sort the vector itself.
    return allWhere(m_mmDepositDefinition, [&](const SC_DepositDefinition& r) { return r.Channel == nChannel; });
}
std::vector<SC_DailyActivityDefinition*> CDefinitionData::getSCDailyActivityDefinition(int nUserLevel) const
{
    // Both ends of the range count: 10 to 20 holds level 10 as well as level 20. Ranges may
    // overlap, and then several activities are returned for one level.
    return allWhere(m_mmDailyActivityDefinition, [&](const SC_DailyActivityDefinition& r) {
        return r.UserLowerLevel <= nUserLevel && nUserLevel <= r.UserUpperLevel;
    });
}
std::vector<SC_GiftDefinition*> CDefinitionData::getVecLimitGiftDefinition() const
{
    return allWhere(m_mmGiftDefinition, [](const SC_GiftDefinition& r) { return r.LimitationType == 1; });
}
std::vector<SC_GiftAwardDefinition*> CDefinitionData::getVecGiftAwardDefinition(int nGiftDefinitionID) const
{
    return allWhere(m_mmGiftAwardDefinition,
                    [&](const SC_GiftAwardDefinition& r) { return r.GiftDefinitionID == nGiftDefinitionID; });
}
std::vector<SC_TNInstanceStarBoxAward*> CDefinitionData::getVecTNInstanceStarBoxAward(int nTNInstanceSceneID) const
{
    return allWhere(m_mmTNInstanceStarBoxAward,
                    [&](const SC_TNInstanceStarBoxAward& r) { return r.TNInstanceSceneID == nTNInstanceSceneID; });
}
bool CDefinitionData::getVecTNInstanceStarAward(int nInstanceType, int nTNWorldMapID,
                                                std::vector<SC_TNInstanceStarAward*>& vec) const
{
    std::vector<SC_TNInstanceStarAward*> found = allWhere(m_mmTNInstanceStarAward, [&](const SC_TNInstanceStarAward& r) {
        return r.InstanceType == nInstanceType && r.TNWorldMapID == nTNWorldMapID;
    });
    // Adds behind whatever the caller's vector already holds, so passing the same vector twice
    // without clearing it collects the records twice.
    vec.insert(vec.end(), found.begin(), found.end());
    return true;
}

// Derived answers.

int CDefinitionData::getPrevTNWorldMapID(int nTNWorldMapID) const
{
    auto it = m_mmTNWorldMap.lower_bound(nTNWorldMapID);
    // The tests run in a needed order: end is ruled out before the key is read, and begin is ruled
    // out before std::prev steps back. With maps 1, 3, 5, id 3 gives 1 and id 1 gives -1; id 4
    // lands on 5, fails the key test and also gives -1.
    if (it == m_mmTNWorldMap.end() || it->first != nTNWorldMapID || it == m_mmTNWorldMap.begin()) return -1;
    return std::prev(it)->first;
}

int CDefinitionData::getMaxTNWorldMapID() const
{
    int nMax = 0;
    // A multimap is sorted by key, so its last entry holds the greatest id and no walk is needed.
    // The empty tests guard rbegin, which must not be dereferenced on an empty table. Both tables
    // are keyed by world map id; with 8 as the greatest key here and 9 among the scenes, the
    // answer is 9.
    if (!m_mmTNWorldMap.empty()) nMax = std::max(nMax, (int)m_mmTNWorldMap.rbegin()->first);
    if (!m_mmTNInstanceScene.empty()) nMax = std::max(nMax, (int)m_mmTNInstanceScene.rbegin()->first);
    return nMax;
}

int CDefinitionData::getNextTNWorldMapID(int nTNWorldMapID) const
{
    auto it = m_mmTNWorldMap.lower_bound(nTNWorldMapID);
    // Without the key test an absent id would pass for its greater neighbour. With maps 1, 3, 5,
    // asking for 4 gives -1, just as asking for the last id 5 does.
    if (it == m_mmTNWorldMap.end() || it->first != nTNWorldMapID) return -1;
    ++it;
    return it == m_mmTNWorldMap.end() ? -1 : it->first;
}

bool CDefinitionData::getVecTNInstanceScene(int nInstanceType, int nTNWorldMapID,
                                            std::vector<SC_TNInstanceScene const*>& vec) const
{
    // Keying by scene id does two jobs: it puts the scenes in ascending order, and it exposes a
    // repeated id through the failed emplace below.
    std::map<int, const SC_TNInstanceScene*> byScene;
    auto range = m_mmTNInstanceScene.equal_range(nTNWorldMapID);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second->InstanceType != nInstanceType) continue;
        // Returning here leaves the caller's vector as it was, because appending starts after the
        // whole run has been checked. The type filter comes before this test, so the same scene id
        // under another InstanceType does not count as a repeat.
        if (!byScene.emplace(it->second->TNInstanceSceneID, it->second).second) return false;
    }
    for (const auto& entry : byScene) vec.push_back(entry.second);
    return true;
}

bool CDefinitionData::getNextSeveralInstanceSceneID(SC_TNInstanceScene const* pScene, int nCount,
                                                    std::vector<int>& vec) const
{
    if (!pScene) return false;
    // Counts what this call appended. The size of vec would not do, since the caller may pass a
    // vector that already holds ids.
    int n = 0;
    // Appends the ids after the scene's own from one world map; true once the count is reached.
    auto takeFrom = [&](int nTNWorldMapID) {
        std::vector<SC_TNInstanceScene const*> scenes;
        // A world map with a repeated scene id contributes nothing, but it does not end the
        // search: the result is false while ids are still wanted, and the loop moves on to the
        // next map.
        if (!getVecTNInstanceScene(pScene->InstanceType, nTNWorldMapID, scenes)) return n >= nCount;
        for (const SC_TNInstanceScene* pNext : scenes) {
            if (n >= nCount) break;
            // The starting scene's id is the lower limit on later maps too, not just on its own.
            // From scene 12 with a count of 3, a first map holding 11, 12, 13 and a next map
            // holding 21, 22, 23 give 13, 21, 22.
            if (pNext->TNInstanceSceneID <= pScene->TNInstanceSceneID) continue;
            vec.push_back(pNext->TNInstanceSceneID);
            ++n;
        }
        return n >= nCount;
    };
    int nMap = pScene->TNWorldMapID;
    // A count of zero or less ends here, since n already reaches it: nothing is appended and the
    // answer is true.
    if (takeFrom(nMap)) return true;
    while (n < nCount) {
        // A world map that table 0 does not hold has no next one: the search ends there.
        nMap = getNextTNWorldMapID(nMap);
        // Running out of maps is not a failure. The method still answers true with fewer ids than
        // asked for, so callers must check how many they got.
        if (nMap == -1) break;
        if (takeFrom(nMap)) break;
    }
    return true;
}

bool CDefinitionData::getVecHolidayActDefinition(std::vector<SC_HolidayActDefinition*>& vec) const
{
    std::string now;
    // Without a readable clock no activity can be judged, and the caller gets true with its vector
    // unchanged. The time is read once before the loop, so the records are compared against the
    // same moment.
    if (!CKVTime::getLocalTime(now, KelvoHelper::E_TimeFormat_DateTime)) return true;
    for (const auto& entry : m_mmHolidayActDefinition) {
        const SC_HolidayActDefinition& r = *entry.second;
        // Both ends count; a date of any other length than 19 compares as outside, so it
        // never takes effect.
        if (CKVTime::compareTimeRange(now, r.HolidayStartingDate, r.HolidayEndDate, KelvoHelper::E_TimeFormat_DateTime) ==
            0) {
            vec.push_back(entry.second);
        }
    }
    return true;
}

SC_ActInstanceDefinition* CDefinitionData::getSCActInstanceDefinitionByDiffID(int nActDiffDefinitionID) const
{
    for (const auto& diff : m_mmActDiffDefinition) {
        if (diff.second->ActDiffDefinitionID != nActDiffDefinitionID) continue;
        // Joins the two tables by ActInstanceDefinitionID. If this difficulty's instance is not in
        // the other table, the outer walk goes on to any further record with the same difficulty
        // id instead of giving up.
        const int nActInstanceDefinitionID = diff.second->ActInstanceDefinitionID;
        SC_ActInstanceDefinition* pInstance = firstWhere(m_mmActInstanceDefinition, [&](const SC_ActInstanceDefinition& r) {
            return r.ActInstanceDefinitionID == nActInstanceDefinitionID;
        });
        if (pInstance) return pInstance;
    }
    return nullptr;
}

bool CDefinitionData::getVecActDiffDefinition(int nActInstanceDefinitionID, std::vector<SC_ActDiffDefinition*>& vec) const
{
    // The map orders by Difficulty and keeps one record for each value. Records met in key order
    // with difficulties 2, 1, 2 come out as the 1 followed by the earlier of the two 2s.
    std::map<int, SC_ActDiffDefinition*> byDifficulty;
    for (const auto& entry : m_mmActDiffDefinition) {
        if (entry.second->ActInstanceDefinitionID == nActInstanceDefinitionID) {
            byDifficulty.emplace(entry.second->Difficulty, entry.second);  // the first one stays
        }
    }
    vec.clear();
    for (const auto& entry : byDifficulty) vec.push_back(entry.second);
    return true;
}

bool CDefinitionData::getVecUserGuideDefinition(int nTriggerType, int nTriggerValue,
                                                std::vector<SC_UserGuideDefinition*>& vec) const
{
    // Cleared before anything can fail, so a false answer leaves the caller with an empty vector
    // and not with the guides of an earlier call.
    vec.clear();
    std::vector<SC_UserGuideDefinition*> matches;
    for (const auto& entry : m_mmUserGuideDefinition) {
        const SC_UserGuideDefinition& r = *entry.second;
        bool bMatch = false;
        // The trigger type decides how the point is compared with the value. For points 3, 5 and 8
        // and the value 5, type 2 accepts 3 and 5, type 4 accepts 5 and 8, and types 3 and 5
        // accept just 5. Type 1 ignores the value.
        switch (nTriggerType) {
            case 1: bMatch = true; break;
            case 2: bMatch = r.TriggerPoint <= nTriggerValue; break;
            case 3:
            case 5: bMatch = r.TriggerPoint == nTriggerValue; break;
            case 4: bMatch = r.TriggerPoint >= nTriggerValue; break;
            // Here the trigger point is not compared directly: getUIIdRelatedWithStep turns it
            // into an id first, and the caller's value has to equal that id.
            case 6: bMatch = getUIIdRelatedWithStep(r.TriggerPoint) == nTriggerValue; break;
            // The type is checked inside the loop, once a record is at hand, which is why an
            // unsupported type still gets true from an empty table.
            default: return false;
        }
        // The comparison above runs before the record's own type is looked at, so for type 6 the
        // step lookup is also made for records of other trigger types. This test then drops them.
        if (bMatch && r.TriggerType == nTriggerType) matches.push_back(entry.second);
    }
    // Stable: equal trigger points keep key order.
    std::stable_sort(matches.begin(), matches.end(), [](const SC_UserGuideDefinition* a, const SC_UserGuideDefinition* b) {
        return a->TriggerPoint < b->TriggerPoint;
    });
    vec.insert(vec.end(), matches.begin(), matches.end());
    return true;
}

bool CDefinitionData::getMapUserGuideStepDefinition(int nType, std::map<int, SC_UserGuideStepDefinition*>& map) const
{
    map.clear();
    for (const auto& entry : m_mmUserGuideStepDefinition) {
        // Filtering by type comes before the insertion, so two guide types may use the same step
        // id without being taken for a repeat.
        if (entry.second->Type != nType) continue;
        // A repeated id makes the sequence of steps ambiguous, so the part gathered so far is
        // thrown away and the caller never sees half a guide.
        if (!map.emplace(entry.second->UserGuideStepDefinitionID, entry.second).second) {
            map.clear();
            return false;
        }
    }
    return true;
}

std::vector<const char*> CDefinitionData::getMessagesInGUTips(int nUserLevel) const
{
    std::vector<const char*> messages;
    for (const auto& entry : m_mmGUTips) {
        // UserLevel is the level from which a tip is available, with no upper end. With tips at 1,
        // 10 and 20, level 12 gets the first two. The pointers lead into the records' own strings
        // and go stale when the table is read again or the store is purged.
        if (entry.second->UserLevel <= nUserLevel) messages.push_back(entry.second->Message.c_str());
    }
    return messages;
}

const char* CDefinitionData::getRandomMessageInGUTips(int nUserLevel) const
{
    const std::vector<const char*> messages = getMessagesInGUTips(nUserLevel);
    // Must come before the draw: with no messages the upper bound would be -1. It also means that
    // no random number is used up when there is nothing to choose from.
    if (messages.empty()) return nullptr;
    // The bounds are the first and last index of the list: four messages give a draw from 0 to 3.
    // peekRandomMessageInGUTips has to pass the same bounds over the same list, or its forecast
    // would no longer match this draw.
    int nIndex = CTNMathMethod::randomInt(0, (int)messages.size() - 1);
    if (nIndex < 0 || nIndex >= (int)messages.size()) return nullptr;
    return messages[nIndex];
}

const char* CDefinitionData::peekRandomMessageInGUTips(int nUserLevel) const
{
    const std::vector<const char*> messages = getMessagesInGUTips(nUserLevel);
    int nIndex = -1;
    // The empty test short-circuits, so the peek is not asked about a range ending at -1. The
    // forecast holds for the same user level and an unchanged tips table; another level may change
    // the list and with it the bounds and the message behind an index.
    if (messages.empty() || !CTNMathMethod::peekRandomInt(0, (int)messages.size() - 1, nIndex)) return nullptr;
    if (nIndex < 0 || nIndex >= (int)messages.size()) return nullptr;
    return messages[nIndex];
}
