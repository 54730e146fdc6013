// The player's records of the user data store: friends' offered cards, login bonus, counted
// daily operations, daily rewards, achievements, worship, storage, friends, symbols, month card,
// guide tasks, gift pickups and taken star boxes.

#include "DataPool/UserData/UserData.h"

#include <functional>
#include <map>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserDataWriteThrough.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "modules/time/KVTime.h"

using KelvoHelper::CKVTime;
namespace wt = ns_UserDataWriteThrough;

namespace {

// A record counts for today when its time text lies in the current game day; the day is taken
// from the clock at every call, so a counter rolls over at 05:00 without anything being reset.
bool isInGameDay(const std::string& time)
{
    // An empty time means that nothing was recorded and is refused before the comparison. Only a
    // result of 0 counts as inside the game day.
    return !time.empty() && CKVTime::compareTimeRange(time, CKVTime::E_TimeRange_GameDay) == 0;
}

// The first record in key order that the test accepts; null for none.
template <typename V, typename F>
V* firstWhere(const std::map<std::string, V*>& map, F&& accept)
{
    for (const auto& entry : map) {
        if (entry.second && accept(*entry.second)) return entry.second;
    }
    return nullptr;
}

// Copies one record's fields over another's, in memory only. Null on either side gives 0 and
// changes nothing, while a record assigned to itself is left alone and gives 1.
template <typename V>
int assignRecord(V* pTarget, const V* pSource)
{
    if (!pTarget || !pSource) return 0;
    if (pTarget != pSource) *pTarget = *pSource;
    return 1;
}

// Returns a reference to the live id in the shared user info, so the worship queries below compare
// with whoever is the current user at the time of the call.
const std::string& ownUserID()
{
    return CUserInfo::shared()->m_strTNUserID;
}

}  // namespace

// This and the saves that follow take a const record and pass no owner flag, unlike those for
// cards and equipment. Each must pair a table with the map of the same record type, as the lookups
// below read only the maps.
int CUserData::updateRecTNFriendCard(const SC_TNFriendCard* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNFriendCard, m_mapTNFriendCard, pRecord);
}

int CUserData::updateRecTNUserLoginBonus(const SC_TNUserLoginBonus* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNUserLoginBonus, m_mapTNUserLoginBonus, pRecord);
}

int CUserData::updateRecTNUserOperationRec(const SC_TNUserOperationRec* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNUserOperationRec, m_mapTNUserOperationRec, pRecord);
}

int CUserData::updateRecTNDailyRewardRec(const SC_TNDailyRewardRec* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNDailyRewardRec, m_mapTNDailyRewardRec, pRecord);
}

int CUserData::updateRecTNAchievementRec(const SC_TNAchievementRec* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNAchievementRec, m_mapTNAchievementRec, pRecord);
}

int CUserData::updateRecTNWorshipRec(const SC_TNWorshipRec* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNWorshipRec, m_mapTNWorshipRec, pRecord);
}

int CUserData::updateRecTNStorage(const SC_TNStorage* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNStorage, m_mapTNStorage, pRecord);
}

int CUserData::updateRecTNFriends(const SC_TNFriends* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNFriends, m_mapTNFriends, pRecord);
}

int CUserData::updateRecTNUserSymbol(const SC_TNUserSymbol* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNUserSymbol, m_mapTNUserSymbol, pRecord);
}

int CUserData::updateRecMonthcard_log(const SC_Monthcard_log* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_Monthcard_log, m_mapMonthcard_log, pRecord);
}

int CUserData::updateRecTNNewUserTasksRec(const SC_TNNewUserTasksRec* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNNewUserTasksRec, m_mapTNNewUserTasksRec, pRecord);
}

int CUserData::updateRecTN7DayGiftPickupRec(const SC_TN7DayGiftPickupRec* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TN7DayGiftPickupRec, m_mapTN7DayGiftPickupRec, pRecord);
}

int CUserData::updateRecUserPickupGiftRec(const SC_UserPickupGiftRec* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_UserPickupGiftRec, m_mapUserPickupGiftRec, pRecord);
}

int CUserData::updateRecTNStarBoxAwardPickup(const SC_TNStarBoxAwardPickup* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNStarBoxAwardPickup, m_mapTNStarBoxAwardPickup, pRecord);
}

int CUserData::assignSCTNFriendCard(SC_TNFriendCard* pTarget, const SC_TNFriendCard* pSource)
{
    return assignRecord(pTarget, pSource);
}

int CUserData::assignSCTNWorshipRec(SC_TNWorshipRec* pTarget, const SC_TNWorshipRec* pSource)
{
    return assignRecord(pTarget, pSource);
}

int CUserData::assignSCTNFriends(SC_TNFriends* pTarget, const SC_TNFriends* pSource)
{
    return assignRecord(pTarget, pSource);
}

// The map is emptied only after the table has been cleared. If the statement fails, the offered
// cards stay in memory and 0 is returned, so both sides still agree.
int CUserData::clearRecTNFriendCard()
{
    if (!CUserDataSql::clearTable(KelvoDB::TblUserData_TNFriendCard, "")) return 0;
    clear_map(m_mapTNFriendCard);
    return 1;
}

int CUserData::deleteRecTNFriendCard(const char* szKey)
{
    return wt::deleteRec(KelvoDB::TblUserData_TNFriendCard, m_mapTNFriendCard, szKey);
}

int CUserData::deleteRecTNStorage(const char* szKey)
{
    return wt::deleteRec(KelvoDB::TblUserData_TNStorage, m_mapTNStorage, szKey);
}

// Deletes by the friend's user id, not by the map's key. The database is asked only if memory
// holds a record of that friend; an unknown id returns false without running a statement.
bool CUserData::deleteRecTNFriends(const char* szFriendUserID)
{
    if (!szFriendUserID || !szFriendUserID[0]) return false;
    // A copy is needed because the argument may point into the TNUserID of a stored record, for
    // instance one obtained from getSCTNFriends. The loop at the end deletes that record and goes
    // on comparing.
    const std::string friendUserID = szFriendUserID;
    bool bDeleted = false;
    for (const auto& entry : m_mapTNFriends) {
        if (!entry.second || entry.second->TNUserID != friendUserID) continue;
        std::vector<KelvoDB::SC_Condition> conditions;
        conditions.emplace_back("TNUserID", szFriendUserID, true);
        // One successful statement covers all rows with this user id, so the search stops there.
        // If it fails, no record has been removed from memory yet.
        if (CUserDataSql::deleteRec(KelvoDB::TblUserData_TNFriends, conditions)) {
            bDeleted = true;
            break;
        }
    }
    if (!bDeleted) return false;
    // The statement removed every row of the friend, so every record of it goes too; memory
    // must not keep friends the database no longer has.
    for (auto it = m_mapTNFriends.begin(); it != m_mapTNFriends.end();) {
        if (it->second && it->second->TNUserID == friendUserID) {
            delete it->second;
            // erase returns the next valid iterator; the erased one must not be advanced. The
            // record is deleted just before, since the map holds plain pointers and would not free
            // it.
            it = m_mapTNFriends.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

// Reports success only for a result of exactly 1 from the shared delete, turning its int into the
// bool that callers get here.
bool CUserData::deleteRecTNUserSymbol(const char* szKey)
{
    return wt::deleteRec(KelvoDB::TblUserData_TNUserSymbol, m_mapTNUserSymbol, szKey) == 1;
}

SC_TNFriendCard* CUserData::getSCTNFriendCard(const char* szKey) const
{
    return wt::findRec(m_mapTNFriendCard, szKey);
}

SC_TNUserLoginBonus* CUserData::getSCTNUserLoginBonus(const char* szMonth) const
{
    // Comparing a std::string with a null pointer is undefined, so null has to be turned away
    // before the search. The month must equal the stored CurrentYearAndMonth text in full.
    if (!szMonth || !szMonth[0]) return nullptr;
    return firstWhere(m_mapTNUserLoginBonus,
                      [szMonth](const SC_TNUserLoginBonus& r) { return r.CurrentYearAndMonth == szMonth; });
}

// Null means nothing recorded in the current game day, not that no record exists: older ones stay
// in the map and are passed over. A pointer kept across the change of day is no longer today's
// record, so ask again instead of holding on to it.
SC_TNUserOperationRec* CUserData::getSCTNUserOperationRec(int nOperationType) const
{
    return firstWhere(m_mapTNUserOperationRec, [nOperationType](const SC_TNUserOperationRec& r) {
        return r.OperationType == nOperationType && isInGameDay(r.OperationTime);
    });
}

// Because the lookup skips earlier days, a record with an amount of 3 from yesterday counts as 0
// today, although its stored amount is unchanged.
int CUserData::getTNUserOperationRecAmount(int nOperationType)
{
    const SC_TNUserOperationRec* pRecord = getSCTNUserOperationRec(nOperationType);
    return pRecord ? pRecord->Amount : 0;
}

// Follows the same day rule as the operation records, so a reward recorded on an earlier game day
// comes back as null.
SC_TNDailyRewardRec* CUserData::getSCTNDailyRewardRec(int nActivityType) const
{
    return firstWhere(m_mapTNDailyRewardRec, [nActivityType](const SC_TNDailyRewardRec& r) {
        return r.ActivityType == nActivityType && isInGameDay(r.ActivityTime);
    });
}

// Achievements are not tied to a day, so no time is tested and a record is found however old it
// is.
SC_TNAchievementRec* CUserData::getSCCTNAchievementRec(int nAchievementType) const
{
    return firstWhere(m_mapTNAchievementRec,
                      [nAchievementType](const SC_TNAchievementRec& r) { return r.AchievementType == nAchievementType; });
}

SC_TNAchievementRec* CUserData::getSCCTNAchievementRec(const char* szKey) const
{
    if (!szKey) return nullptr;
    auto it = m_mapTNAchievementRec.find(szKey);
    return it != m_mapTNAchievementRec.end() ? it->second : nullptr;
}

// Collects today's worship of this type by users other than the player, in key order. The entries
// are the stored records, and the vector is empty when there are none.
std::vector<SC_TNWorshipRec*> CUserData::getVecSCTNWorshipRec_ToMe(int nWorshipType) const
{
    std::vector<SC_TNWorshipRec*> records;
    const std::string& me = ownUserID();
    for (const auto& entry : m_mapTNWorshipRec) {
        SC_TNWorshipRec* pRecord = entry.second;
        if (pRecord && pRecord->WorshipType == nWorshipType && pRecord->WorshipUserID != me &&
            isInGameDay(pRecord->WorshipTime))
            records.push_back(pRecord);
    }
    return records;
}

// The counterpart for the player's own worship. It returns a single record, the first of today in
// key order, or null if the player has not yet worshipped with this type.
SC_TNWorshipRec* CUserData::getVecSCTNWorshipRec_Mine(int nWorshipType) const
{
    const std::string& me = ownUserID();
    return firstWhere(m_mapTNWorshipRec, [nWorshipType, &me](const SC_TNWorshipRec& r) {
        return r.WorshipType == nWorshipType && r.WorshipUserID == me && isInGameDay(r.WorshipTime);
    });
}

SC_TNStorage* CUserData::getSCTNStorage(const char* szKey) const
{
    return wt::findRec(m_mapTNStorage, szKey);
}

SC_TNStorage* CUserData::getSCTNStorage(int nGoodsType, int nGoodsID) const
{
    return firstWhere(m_mapTNStorage, [nGoodsType, nGoodsID](const SC_TNStorage& r) {
        return r.GoodsType == nGoodsType && r.GoodsID == nGoodsID;
    });
}

// Lists friends from the highest level down. Levels 30, 12 and 30 under keys a, b and c come out
// as a, c, b. The old content of out is discarded, and the result is 1 even when there are no
// friends.
int CUserData::getVecSCTNFriends(std::vector<const SC_TNFriends*>& out)
{
    // A multimap keeps equal levels in insertion order, that is in key order.
    std::multimap<int, const SC_TNFriends*, std::greater<int>> byLevel;
    for (const auto& entry : m_mapTNFriends) {
        if (entry.second) byLevel.emplace(entry.second->Level, entry.second);
    }
    out.clear();
    for (const auto& entry : byLevel) out.push_back(entry.second);
    return 1;
}

SC_TNFriends* CUserData::getSCTNFriends(const char* szFriendUserID) const
{
    if (!szFriendUserID || !szFriendUserID[0]) return nullptr;
    return firstWhere(m_mapTNFriends, [szFriendUserID](const SC_TNFriends& r) { return r.TNUserID == szFriendUserID; });
}

SC_TNUserSymbol* CUserData::getSCTNUserSymbol(const char* szKey) const
{
    return wt::findRec(m_mapTNUserSymbol, szKey);
}

SC_TNUserSymbol* CUserData::getSCTNUserSymbol(int nSymbolDefinitionID) const
{
    return firstWhere(m_mapTNUserSymbol,
                      [nSymbolDefinitionID](const SC_TNUserSymbol& r) { return r.SymbolDefinitionID == nSymbolDefinitionID; });
}

// The test accepts everything, so this is simply the first record in key order, or null when the
// map has none. No date is checked here; a caller that cares about expiry must look at the record
// itself.
SC_Monthcard_log* CUserData::getSCMonthcard_log() const
{
    return firstWhere(m_mapMonthcard_log, [](const SC_Monthcard_log&) { return true; });
}

// A type without a record gives 0, which the caller cannot tell from a stored status of 0.
// getNewUserTasksCompleteID treats its step in the same way.
int CUserData::getNewUserTasksStatus(int nType)
{
    const SC_TNNewUserTasksRec* pTask =
        firstWhere(m_mapTNNewUserTasksRec, [nType](const SC_TNNewUserTasksRec& r) { return r.Type == nType; });
    return pTask ? pTask->Status : 0;
}

int CUserData::getNewUserTasksCompleteID(int nType)
{
    const SC_TNNewUserTasksRec* pTask =
        firstWhere(m_mapTNNewUserTasksRec, [nType](const SC_TNNewUserTasksRec& r) { return r.Type == nType; });
    return pTask ? pTask->UserGuideStep : 0;
}

// The mere presence of a record for the scene means its box was taken; no other field is examined.
bool CUserData::isInstanceStarBoxAwardPickup(int nTNInstanceSceneID)
{
    return firstWhere(m_mapTNStarBoxAwardPickup, [nTNInstanceSceneID](const SC_TNStarBoxAwardPickup& r) {
               return r.TNInstanceSceneID == nTNInstanceSceneID;
           }) != nullptr;
}

// Tests only whether enough stars have been earned. Whether the box was already taken is answered
// by isInstanceStarBoxAwardPickup, so a caller that needs both has to ask both.
bool CUserData::canInstanceStarBoxAwardPickup(int nTNInstanceSceneID)
{
    CDefinitionData* pDefinitions = CDefinitionData::shared();
    const std::vector<SC_TNInstanceStarBoxAward*> boxes = pDefinitions->getVecTNInstanceStarBoxAward(nTNInstanceSceneID);
    // A scene without a box definition is refused here, which also keeps front() from being called
    // on an empty vector, where it is undefined.
    if (boxes.empty() || !boxes.front()) return false;
    const int nStarNum = boxes.front()->StarNum;
    int nInstanceType = 0;
    int nTNWorldMapID = 0;
    if (!pDefinitions->getInstanceTypeAndWorldMapID(nTNInstanceSceneID, &nInstanceType, &nTNWorldMapID)) return false;
    // Only the first box's requirement counts, and reaching it exactly is enough: with a StarNum
    // of 30, a total of 30 gives true and 29 gives false.
    return getTotalStarsObtain(nInstanceType) >= nStarNum;
}
