// Instance progress of the user data store: server and local instance records, play counts per
// game day, stars per instance, star-award pickups.

#include "DataPool/UserData/UserData.h"

#include "DataPool/UserData/UserDataWriteThrough.h"
#include "base_inc/KVMethod.h"
#include "modules/time/KVTime.h"

using KelvoHelper::CKVTime;
namespace wt = ns_UserDataWriteThrough;

namespace {

// -1 before the current game day, 0 within it, 1 after it.
int placeInGameDay(const std::string& date)
{
    return CKVTime::compareTimeRange(date, CKVTime::E_TimeRange_GameDay);
}

// Both pass functions stamp their records with this text, and placeInGameDay later judges the
// stored text against the game day.
std::string nowText()
{
    std::string now;
    CKVTime::getLocalTime(now, KelvoHelper::E_TimeFormat_DateTime);
    return now;
}

// An instance's plays count unless dated before the game day.
int instancePlaysToday(const std::string& date, int nTotalTimes)
{
    // An empty date is settled before any comparison. A date after the game day still counts,
    // since only -1 gives 0.
    if (date.empty() || placeInGameDay(date) == -1) return 0;
    return nTotalTimes;
}

// The first server record of the instance in key order; null for none.
const SC_TNInstanceRecord* serverInstanceRecord(const std::map<std::string, SC_TNInstanceRecord*>& records,
                                                       const char* szTNInstanceID)
{
    // Without this check an empty id would match a record whose own TNInstanceID is empty.
    if (!szTNInstanceID || !szTNInstanceID[0]) return nullptr;
    for (const auto& entry : records) {
        // The match is on the record's TNInstanceID field, not on the map key, so the whole map
        // may be scanned; null entries are skipped.
        if (entry.second && entry.second->TNInstanceID == szTNInstanceID) return entry.second;
    }
    return nullptr;
}

}  // namespace

// A record's existence is the pass: neither its stars nor its dates are looked at, so a pass does
// not lapse with the game day.
int CUserData::isInstancePassed(const char* szTNInstanceID)
{
    if (serverInstanceRecord(m_mapTNInstanceRecord, szTNInstanceID)) return 1;
    return wt::findRec(m_mapTMP_TNInstanceRecord, szTNInstanceID) ? 1 : 0;
}

int CUserData::getTotalTimesOfInstance(const char* szTNInstanceID)
{
    // A server record decides alone, even a stale one: the server enforces the real limit.
    if (const SC_TNInstanceRecord* pServer = serverInstanceRecord(m_mapTNInstanceRecord, szTNInstanceID))
        return instancePlaysToday(pServer->ChallengeDate, pServer->TotalTimes);
    // Reached only when the server has no record. With a server record of 3 plays from yesterday
    // and a local one of 2 plays today, the answer is 0, not 2.
    if (const TMP_SC_TNInstanceRecord* pLocal = wt::findRec(m_mapTMP_TNInstanceRecord, szTNInstanceID))
        return instancePlaysToday(pLocal->ChallengeDate, pLocal->TotalTimes);
    return 0;
}

// Stars carry no date check, and the two sources are not merged: server 2 and local 3 gives 2.
int CUserData::getStarsObtainOfInstance(const char* szTNInstanceID)
{
    if (const SC_TNInstanceRecord* pServer = serverInstanceRecord(m_mapTNInstanceRecord, szTNInstanceID))
        return pServer->StarsObtained;
    if (const TMP_SC_TNInstanceRecord* pLocal = wt::findRec(m_mapTMP_TNInstanceRecord, szTNInstanceID))
        return pLocal->StarsObtained;
    return 0;
}

// Records a pass in the local records only; the server's map is not touched. The result is that of
// the row write, or 0 for a null or empty id.
int CUserData::passAnInstance(const char* szTNInstanceID, int nStars)
{
    if (!szTNInstanceID || !szTNInstanceID[0]) return 0;
    const std::string now = nowText();
    if (const TMP_SC_TNInstanceRecord* pStored = wt::findRec(m_mapTMP_TNInstanceRecord, szTNInstanceID)) {
        // Changed in a copy, so a failed row write leaves the stored record as it was.
        TMP_SC_TNInstanceRecord record = *pStored;
        // The same test by which instancePlaysToday answers 0, so the stored count restarts when
        // the reported one does. A record with 4 plays from yesterday becomes 0 here and 1 below,
        // dated now; one with 4 plays today becomes 5 and keeps its date.
        if (record.ChallengeDate.empty() || placeInGameDay(record.ChallengeDate) == -1) {
            record.TotalTimes = 0;
            record.ChallengeDate = now;
        }
        record.TotalTimes += 1;
        // Only a better result replaces the stars: stored 3 and a new 2 stays 3.
        if (nStars > record.StarsObtained) record.StarsObtained = nStars;
        return updateRecTMPTNInstanceRecord(&record);
    }
    TMP_SC_TNInstanceRecord record;
    record.TNInstanceID = szTNInstanceID;
    record.FirstTimePass = now;
    record.ChallengeDate = now;
    record.TotalTimes = 1;
    record.StarsObtained = nStars;
    return updateRecTMPTNInstanceRecord(&record);
}

int CUserData::getTotalTimesOfActInstance(int nActInstanceType)
{
    // An activity's plays count only within the game day, unlike an instance's.
    auto playsToday = [](const std::string& date, int nTotalTimes) {
        if (date.empty() || placeInGameDay(date) != 0) return 0;
        return nTotalTimes;
    };
    for (const auto& entry : m_mapTNActInstanceRecord) {
        const SC_TNActInstanceRecord* pServer = entry.second;
        // The first server record of the type ends the search, so a stale one answers 0 without
        // the local record being asked.
        if (pServer && pServer->ActInstanceType == nActInstanceType) return playsToday(pServer->PlayDate, pServer->TotalTimes);
    }
    // Local records hold the activity type as decimal text, while server records hold it as a
    // number.
    const std::string key = KelvoHelper::CKVMethod::IntToStr(nActInstanceType);
    if (const TMP_SC_TNActInstanceRecord* pLocal = wt::findRec(m_mapTMP_TNActInstanceRecord, key.c_str()))
        return playsToday(pLocal->PlayDate, pLocal->TotalTimes);
    return 0;
}

int CUserData::passAnActInstance(int nActInstanceType)
{
    // Only types 1 to 3 can be recorded; any other is turned away before a record is looked up or
    // written.
    if (nActInstanceType < 1 || nActInstanceType > 3) return 0;
    const std::string now = nowText();
    const std::string key = KelvoHelper::CKVMethod::IntToStr(nActInstanceType);
    if (const TMP_SC_TNActInstanceRecord* pStored = wt::findRec(m_mapTMP_TNActInstanceRecord, key.c_str())) {
        TMP_SC_TNActInstanceRecord record = *pStored;
        // The daily restart works as in passAnInstance, again on a copy that reaches the store
        // only through the update call.
        if (record.PlayDate.empty() || placeInGameDay(record.PlayDate) == -1) {
            record.TotalTimes = 0;
            record.PlayDate = now;
        }
        record.TotalTimes += 1;
        return updateRecTMPTNActInstanceRecord(&record);
    }
    TMP_SC_TNActInstanceRecord record;
    record.ActInstanceType = key;
    record.TotalTimes = 1;
    record.PlayDate = now;
    return updateRecTMPTNActInstanceRecord(&record);
}

int CUserData::clearTmpRecSCTNInstanceRecord()
{
    // The table is cleared first: if that fails, the map keeps its records and memory does not run
    // ahead of the database.
    if (!CUserDataSql::clearTable(KelvoDB::TblUserData_TMP_TNInstanceRecord, "")) return 0;
    clear_map(m_mapTMP_TNInstanceRecord);
    return 1;
}

int CUserData::clearTmpRecSCTNActInstanceRecord()
{
    if (!CUserDataSql::clearTable(KelvoDB::TblUserData_TMP_TNActInstanceRecord, "")) return 0;
    clear_map(m_mapTMP_TNActInstanceRecord);
    return 1;
}

// All three values must match. The result is the map's own record, not a copy, so a change made
// through it would not reach the table.
SC_TNStarAwardPickup* CUserData::getSCTNStarAwardPickup(int nInstanceType, int nTNWorldMapID, int nAwardStage) const
{
    for (const auto& entry : m_mapTNStarAwardPickup) {
        SC_TNStarAwardPickup* pPickup = entry.second;
        if (pPickup && pPickup->InstanceType == nInstanceType && pPickup->TNWorldMapID == nTNWorldMapID &&
            pPickup->AwardStage == nAwardStage)
            return pPickup;
    }
    return nullptr;
}

int CUserData::updateRecTNInstanceRecord(const SC_TNInstanceRecord* pRecord)
{
    // Each of these update functions pairs one table with the map of the same record type; the two
    // must stay matched. The result of saveRec is handed on unchanged.
    return wt::saveRec(KelvoDB::TblUserData_TNInstanceRecord, m_mapTNInstanceRecord, pRecord);
}

int CUserData::updateRecTMPTNInstanceRecord(const TMP_SC_TNInstanceRecord* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TMP_TNInstanceRecord, m_mapTMP_TNInstanceRecord, pRecord);
}

int CUserData::updateRecTNActInstanceRecord(const SC_TNActInstanceRecord* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNActInstanceRecord, m_mapTNActInstanceRecord, pRecord);
}

int CUserData::updateRecTMPTNActInstanceRecord(const TMP_SC_TNActInstanceRecord* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TMP_TNActInstanceRecord, m_mapTMP_TNActInstanceRecord, pRecord);
}

int CUserData::updateRecTNStarAwardPickup(const SC_TNStarAwardPickup* pRecord)
{
    return wt::saveRec(KelvoDB::TblUserData_TNStarAwardPickup, m_mapTNStarAwardPickup, pRecord);
}
