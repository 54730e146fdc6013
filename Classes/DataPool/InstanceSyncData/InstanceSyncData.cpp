// The pool's life and its record files: names, numbering, the JSON form, and the writes made
// before and after a battle.

#include "DataPool/InstanceSyncData/InstanceSyncData.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "Table/TablePool.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileAccess.h"
#include "local/KVFileCommit.h"
#include "xml/KVXmlMgr.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"
#include "platform/CCFileUtils.h"

using KelvoHelper::KVJsonEngine;

namespace {

CInstanceSyncData* s_pInstanceSyncData = nullptr;

// Longest number part a record name may have; far beyond any count of pending battles, and
// still within a long long when one is added.
const size_t c_nMaxNumberDigits = 17;

// A record file name: one digit, "_", then 1 to 17 digits. Anything else in the folder (a killed
// save's "<name>.XXXXXX", foreign files) is no record.
bool isRecordName(const std::string& name)
{
    if (name.size() < 3 || name.size() > 2 + c_nMaxNumberDigits) return false;
    if (name[0] < '0' || name[0] > '9' || name[1] != '_') return false;
    for (size_t i = 2; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

long long numberOf(const std::string& name) { return strtoll(name.c_str() + 2, nullptr, 10); }

bool inFamily(const std::string& name, bool bActIns)
{
    char kind = name[0];
    return bActIns ? kind == '3' : (kind == '1' || kind == '2');
}

const char* kindDigit(bool bActIns) { return bActIns ? "3" : "1"; }

std::string makeFileID(bool bActIns, long long nNumber)
{
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%s_%04lld", kindDigit(bActIns), nNumber);
    return buffer;
}

std::string folderOfRecords() { return KelvoDB::CKVDBConfig::getDBPath(KelvoDB::LDBT_InstanceSyncData); }

// The greatest number each family has used, kept in the player's cache store beside its other
// keys: a synced record leaves the folder, and a number used again after that could name
// another battle to the server under an id it has already answered for.
const char* numberKeyword(bool bActIns) { return bActIns ? "RecordFileNumber_ActIns" : "RecordFileNumber_Instance"; }

long long usedNumber(bool bActIns)
{
    std::string text;
    if (!KelvoDB::CKVXmlMgr::getStringForKey(KelvoDB::LDBT_CacheData, KelvoDB::TblCacheData_CacheData,
                                             numberKeyword(bActIns), text))
        return 0;
    char* end = nullptr;
    long long n = strtoll(text.c_str(), &end, 10);
    return end && *end == '\0' && n > 0 && n < 100000000000000000ll ? n : 0;
}

// False when the number could not be kept. Saved at once even behind a CKVCommitBehind scope:
// the record may only be written once its number is safe.
bool noteNumberUsed(const char* szCaller, const std::string& strFileID)
{
    if (!isRecordName(strFileID)) return true;
    const bool bActIns = strFileID[0] == '3';
    const long long n = numberOf(strFileID);
    if (n <= usedNumber(bActIns)) return true;
    KelvoDB::CKVCommitNow now;
    if (KelvoDB::CKVXmlMgr::setStringForKey(KelvoDB::LDBT_CacheData, KelvoDB::TblCacheData_CacheData,
                                            numberKeyword(bActIns), std::to_string(n)))
        return true;
    cocos2d::CCLog("CInstanceSyncData::%s: the number of record %s could not be kept; the record is not written",
                   szCaller, strFileID.c_str());
    return false;
}

// The number is kept first: a record written under a number the store forgot would, once synced
// away, leave its id free for another battle.
bool writeText(const char* szCaller, const std::string& strFileID, std::string text)
{
    if (text.empty() || !noteNumberUsed(szCaller, strFileID)) return false;
    return KelvoDB::CKVFileAccess::writeFile(KelvoDB::LDBT_InstanceSyncData, strFileID.c_str(), &text[0],
                                             (long)text.size());
}

}  // namespace

bool SC_RecordFileOrder::operator()(const std::string& a, const std::string& b) const
{
    if (!isRecordName(a) || !isRecordName(b)) return a < b;
    if (a[0] != b[0]) return a[0] < b[0];
    long long na = numberOf(a), nb = numberOf(b);
    if (na != nb) return na < nb;
    // "1_7" and "1_0007" are two files: keep both, in text order.
    return a < b;
}

CInstanceSyncData* CInstanceSyncData::shared()
{
    if (!s_pInstanceSyncData) {
        s_pInstanceSyncData = new CInstanceSyncData();
        ns_PurgeRegistry::registerPurge("CInstanceSyncData", &CInstanceSyncData::purgeShared);
        // The message box's sync confirmation reaches whichever pool lives then.
        CGuiDialogConfirm::setSyncRecordHook(
            []() { CInstanceSyncData::shared()->trySynRecord(1, 1, eSyncMoment_RequireSync); });
    }
    return s_pInstanceSyncData;
}

void CInstanceSyncData::purgeShared()
{
    if (s_pInstanceSyncData) s_pInstanceSyncData->m_liveToken.invalidate();
    CC_SAFE_RELEASE_NULL(s_pInstanceSyncData);
}

CInstanceSyncData::CInstanceSyncData()
{
    ns_Liveness::enrol(this, m_liveToken);
    clear_all_maps();
}

CInstanceSyncData::~CInstanceSyncData()
{
    if (m_bReportScheduled && cocos2d::CCDirector::hasSharedDirector()) {
        cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CInstanceSyncData::reportLostRecord), this);
    }
    ns_Liveness::withdraw(this);
    clear_all_maps();
    delete m_pTNUser_Instance;
    delete m_pShowInfo_Instance;
    delete m_pTNUser_ActIns;
    delete m_pShowInfo_ActIns;
}

// ---- Listing, numbering, removal ----------------------------------------------------------

std::set<std::string, SC_RecordFileOrder> CInstanceSyncData::getSetFileIDs(bool bActIns)
{
    std::set<std::string, SC_RecordFileOrder> result;
    std::string folder = folderOfRecords();
    if (folder.empty()) return result;
    // A record whose commit is still queued is listed as the commit leaves the folder.
    KelvoDB::CKVFileCommit::waitForQueue(folder);
    std::set<std::string> names;
    cocos2d::CCFileUtils::sharedFileUtils()->getAllFileNamesInAbsolutePath(names, folder.c_str());
    for (const std::string& name : names) {
        if (!isRecordName(name) || !inFamily(name, bActIns)) continue;
        // A damaged file can never be sent nor answered: counted, it would block the syncs that
        // wait for exactly one record and, ten of them, the stage window.
        if (m_setUnreadable.count(name) || !isReadableRecord(name)) {
            setAsideUnreadable(folder, name);
            continue;
        }
        result.insert(name);
    }
    return result;
}

bool CInstanceSyncData::isReadableRecord(const std::string& strFileID)
{
    std::string strText;
    if (!readRecordText(strFileID, strText)) return false;
    rapidjson::Document doc;
    // The JSON reader's nesting limit: a record nested without end is damage, not a stack to spend.
    if (!KVJsonEngine::parseInto(strText.c_str(), doc, nullptr) || !doc.IsObject()) return false;
    rapidjson::Value::ConstMemberIterator info = doc.FindMember("info");
    return info != doc.MemberEnd() && info->value.IsObject();
}

void CInstanceSyncData::setAsideUnreadable(const std::string& strFolder, const std::string& strFileID)
{
    if (m_setUnreadable.count(strFileID)) return;
    // Kept under a name the listing does not take, for whoever looks into the folder later.
    std::string strAside;
    for (int i = 0; i < 100; ++i) {
        strAside = strFileID + ".unreadable" + (i ? "." + std::to_string(i) : std::string());
        if (!cocos2d::CCFileUtils::sharedFileUtils()->isFileExist(strFolder + strAside)) break;
    }
    // The fight's gold, stars and awards will never reach the server: the player hears of it.
    scheduleLostRecordReport("RecordUnreadable");
    if (std::rename((strFolder + strFileID).c_str(), (strFolder + strAside).c_str()) == 0) {
        cocos2d::CCLog("CInstanceSyncData::getSetFileIDs: record %s does not read, moved aside as %s",
                       strFileID.c_str(), strAside.c_str());
        return;
    }
    // It cannot be moved: left where it is, but out of every list from now on.
    m_setUnreadable.insert(strFileID);
    cocos2d::CCLog("CInstanceSyncData::getSetFileIDs: record %s does not read and cannot be moved aside, left out",
                   strFileID.c_str());
}

void CInstanceSyncData::scheduleLostRecordReport(const char* szKeyword)
{
    if (std::find(m_vecReports.begin(), m_vecReports.end(), szKeyword) == m_vecReports.end())
        m_vecReports.push_back(szKeyword);
    if (m_bReportScheduled || !cocos2d::CCDirector::hasSharedDirector()) return;
    m_bReportScheduled = true;
    cocos2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(CInstanceSyncData::reportLostRecord), this, 0, false);
}

void CInstanceSyncData::reportLostRecord(float)
{
    CUIWindowManager* pManager = CUIWindowManager::shared();
    // The message box has one window: another question keeps it until answered.
    if (pManager->isUIWndOnStack(E_UIWND_DialogConfirm)) return;
    std::string strKeyword;
    if (!m_vecReports.empty()) {
        strKeyword = m_vecReports.front();
        m_vecReports.erase(m_vecReports.begin());
    }
    if (m_vecReports.empty()) {
        m_bReportScheduled = false;
        cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CInstanceSyncData::reportLostRecord), this);
    }
    if (strKeyword.empty()) return;
    cc_params params;
    params.push_back((int)CGuiDialogConfirm::DlgType_ConfirmOnly);
    params.push_back(CTablePool::shared()->getStrByKeyword(strKeyword.c_str()));
    pManager->pushUIWnd(E_UIWND_DialogConfirm, &params);
}

std::string CInstanceSyncData::createNewFileID(bool bActIns)
{
    long long nGreatest = usedNumber(bActIns);
    for (const std::string& name : getSetFileIDs(bActIns)) {
        long long n = numberOf(name);
        if (n > nGreatest) nGreatest = n;
    }
    return makeFileID(bActIns, nGreatest + 1);
}

std::string CInstanceSyncData::getLastestFileID(bool bActIns)
{
    std::set<std::string, SC_RecordFileOrder> names = getSetFileIDs(bActIns);
    if (names.empty()) return makeFileID(bActIns, 1);
    return *names.rbegin();
}

bool CInstanceSyncData::removeRecord(const char* szFileID)
{
    if (!szFileID || !szFileID[0]) return false;
    std::string folder = folderOfRecords();
    if (folder.empty()) return false;
    // After the commits of it still queued; on the file writer when behind.
    return KelvoDB::CKVFileCommit::remove(folder + szFileID);
}

bool CInstanceSyncData::renumberRecord(bool bActIns, const std::string& strFileID, const std::string& strServerLast)
{
    // Only the refusal of an id the server holds: its last id of the family reaches this one.
    if (!isRecordName(strFileID) || !isRecordName(strServerLast) || !inFamily(strServerLast, bActIns) ||
        numberOf(strServerLast) < numberOf(strFileID))
        return false;
    std::string strText;
    rapidjson::Document doc;
    if (!readRecordText(strFileID, strText) || !KVJsonEngine::parseInto(strText.c_str(), doc, nullptr) ||
        !doc.IsObject() || !doc.HasMember("info") || !doc["info"].IsObject())
        return false;
    // No new battle takes a number the server holds; the record goes after it.
    if (!noteNumberUsed("renumberRecord", strServerLast)) return false;
    const std::string strNewID = createNewFileID(bActIns);
    rapidjson::Value& info = doc["info"];
    rapidjson::Value id(strNewID.c_str(), static_cast<rapidjson::SizeType>(strNewID.size()), doc.GetAllocator());
    if (info.HasMember("FileID"))
        info["FileID"] = id;
    else
        info.AddMember("FileID", id, doc.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    if (!writeText("renumberRecord", strNewID, std::string(buffer.GetString(), buffer.GetSize()))) return false;
    // Both on the folder would send the battle twice: the old one goes, or the new one does.
    if (!removeRecord(strFileID.c_str())) {
        removeRecord(strNewID.c_str());
        return false;
    }
    cocos2d::CCLog("CInstanceSyncData: record %s is the server's for another battle; it goes again as %s",
                   strFileID.c_str(), strNewID.c_str());
    return true;
}

int CInstanceSyncData::getRecordNum(bool bActIns) { return (int)getSetFileIDs(bActIns).size(); }

void CInstanceSyncData::removeFamily(bool bActIns)
{
    for (const std::string& name : getSetFileIDs(bActIns)) {
        bool bRemoved = removeRecord(name.c_str());
        // A guide deletes even finished records not synced yet; leave a trace of each.
        cocos2d::CCLog("CInstanceSyncData::removeFamily: guide running, record %s %s", name.c_str(),
                       bRemoved ? "deleted" : "could not be deleted");
    }
}

bool CInstanceSyncData::readRecordText(const std::string& strFileID, std::string& strText)
{
    char* data = nullptr;
    long size = 0;
    if (!KelvoDB::CKVFileAccess::readFile(KelvoDB::LDBT_InstanceSyncData, strFileID.c_str(), &data, &size)) {
        delete[] data;
        return false;
    }
    std::unique_ptr<char[]> owned(data);
    if (!data || size <= 0 || !data[0]) return false;
    strText.assign(data, (size_t)size);
    return true;
}

// ---- The JSON form ------------------------------------------------------------------------

bool CInstanceSyncData::saveRecord_Instance(const SC_InstanceSync_FightRecord* pRecord, const char* szFileID)
{
    if (!pRecord || !szFileID || !szFileID[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create();
    if (!engine) return false;
    std::unique_ptr<rapidjson::Value> root = KVJsonEngine::createEmptyObject();
    std::unique_ptr<rapidjson::Value> info = KVJsonEngine::createEmptyObject();
    std::unique_ptr<rapidjson::Value> awards = KVJsonEngine::createEmptyArray();
    if (!root || !info || !awards) return false;
    for (const SC_InstanceSync_AwardData& award : pRecord->AwardData) {
        std::unique_ptr<rapidjson::Value> item = KVJsonEngine::createEmptyObject();
        engine->addMember("TNInstanceAwardID", award.TNInstanceAwardID.c_str(), *item);
        engine->addMember("RandomNum", award.RandomNum, *item);
        engine->pushBackInArray(*item, *awards);
    }
    engine->addMember("FileID", szFileID, *info);
    engine->addMember("TNInstanceID", pRecord->TNInstanceID.c_str(), *info);
    engine->addMember("HeroFlag", pRecord->HeroFlag, *info);
    engine->addMember("Flag", pRecord->Flag, *info);
    engine->addMember("Winer", pRecord->Winer, *info);
    engine->addMember("PlayTime", pRecord->PlayTime, *info);
    engine->addMember("PhysicalPowerLeft", pRecord->PhysicalPowerLeft, *info);
    engine->addMember("ObtainGolden", pRecord->ObtainGolden, *info);
    engine->addMember("StarsObtained", pRecord->StarsObtained, *info);
    engine->addMember("AwardData", *awards, *info);
    engine->addMember("info", *info, *root);
    if (writeText("saveRecord_Instance", szFileID, engine->getJsonNodeString(*root))) return true;
    // The battle's gold, stars and awards cannot reach the server without it.
    scheduleLostRecordReport("RecordNotSaved");
    return false;
}

bool CInstanceSyncData::saveRecord_ActIns(const SC_ActInsSync_FightRecord* pRecord, const char* szFileID)
{
    if (!pRecord || !szFileID || !szFileID[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create();
    if (!engine) return false;
    std::unique_ptr<rapidjson::Value> root = KVJsonEngine::createEmptyObject();
    std::unique_ptr<rapidjson::Value> info = KVJsonEngine::createEmptyObject();
    std::unique_ptr<rapidjson::Value> awards = KVJsonEngine::createEmptyArray();
    if (!root || !info || !awards) return false;
    for (const SC_InstanceSync_AwardData& award : pRecord->AwardData) {
        std::unique_ptr<rapidjson::Value> item = KVJsonEngine::createEmptyObject();
        engine->addMember("AwardID", award.AwardID, *item);
        engine->addMember("AwardAmount", award.AwardAmount, *item);
        engine->addMember("RandomNum", award.RandomNum, *item);
        engine->pushBackInArray(*item, *awards);
    }
    engine->addMember("FileID", szFileID, *info);
    engine->addMember("ActDiffDefinitionID", pRecord->ActDiffDefinitionID, *info);
    engine->addMember("WhichWeek", pRecord->WhichWeek, *info);
    engine->addMember("HeroFlag", pRecord->HeroFlag, *info);
    engine->addMember("PlayTime", pRecord->PlayTime, *info);
    engine->addMember("ObtainGolden", pRecord->ObtainGolden, *info);
    engine->addMember("StarsObtained", pRecord->StarsObtained, *info);
    engine->addMember("Winer", pRecord->Winer, *info);
    engine->addMember("AwardData", *awards, *info);
    engine->addMember("info", *info, *root);
    if (writeText("saveRecord_ActIns", szFileID, engine->getJsonNodeString(*root))) return true;
    // The battle's gold, stars and awards cannot reach the server without it.
    scheduleLostRecordReport("RecordNotSaved");
    return false;
}

bool CInstanceSyncData::parseJson_fromJsonFile_Instance(const char* szJson, SC_InstanceSync_FightRecord& record)
{
    if (!szJson || !szJson[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create(szJson);
    if (!engine) return false;
    const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(engine->getRootJson(), "info");
    if (!info.IsObject()) return false;
    record.TNInstanceID = KVJsonEngine::getStringValue_json(info, "TNInstanceID", "");
    record.HeroFlag = KVJsonEngine::getIntValue_json(info, "HeroFlag", 0);
    record.Flag = KVJsonEngine::getIntValue_json(info, "Flag", 0);
    record.Winer = KVJsonEngine::getIntValue_json(info, "Winer", 0);
    record.PlayTime = KVJsonEngine::getIntValue_json(info, "PlayTime", 0);
    record.PhysicalPowerLeft = KVJsonEngine::getIntValue_json(info, "PhysicalPowerLeft", 0);
    record.ObtainGolden = KVJsonEngine::getIntValue_json(info, "ObtainGolden", 0);
    record.StarsObtained = KVJsonEngine::getIntValue_json(info, "StarsObtained", 0);
    const rapidjson::Value& awards = KVJsonEngine::getSubDictionary_json(info, "AwardData");
    if (awards.IsArray()) {
        for (rapidjson::SizeType i = 0; i < awards.Size(); ++i) {
            SC_InstanceSync_AwardData award;
            award.TNInstanceAwardID = KVJsonEngine::getStringValue_json(awards[i], "TNInstanceAwardID", "");
            award.RandomNum = KVJsonEngine::getIntValue_json(awards[i], "RandomNum", 0);
            record.AwardData.push_back(award);
        }
    }
    return true;
}

bool CInstanceSyncData::parseJson_fromJsonFile_ActIns(const char* szJson, SC_ActInsSync_FightRecord& record)
{
    if (!szJson || !szJson[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create(szJson);
    if (!engine) return false;
    const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(engine->getRootJson(), "info");
    if (!info.IsObject()) return false;
    record.ActDiffDefinitionID = KVJsonEngine::getIntValue_json(info, "ActDiffDefinitionID", 0);
    record.WhichWeek = KVJsonEngine::getIntValue_json(info, "WhichWeek", 0);
    record.HeroFlag = KVJsonEngine::getIntValue_json(info, "HeroFlag", 0);
    record.PlayTime = KVJsonEngine::getIntValue_json(info, "PlayTime", 0);
    record.ObtainGolden = KVJsonEngine::getIntValue_json(info, "ObtainGolden", 0);
    record.StarsObtained = KVJsonEngine::getIntValue_json(info, "StarsObtained", 0);
    record.Winer = KVJsonEngine::getIntValue_json(info, "Winer", 0);
    const rapidjson::Value& awards = KVJsonEngine::getSubDictionary_json(info, "AwardData");
    if (awards.IsArray()) {
        for (rapidjson::SizeType i = 0; i < awards.Size(); ++i) {
            SC_InstanceSync_AwardData award;
            award.AwardID = KVJsonEngine::getIntValue_json(awards[i], "AwardID", 0);
            award.AwardAmount = KVJsonEngine::getIntValue_json(awards[i], "AwardAmount", 0);
            award.RandomNum = KVJsonEngine::getIntValue_json(awards[i], "RandomNum", 0);
            record.AwardData.push_back(award);
        }
    }
    return true;
}

// ---- Before and after a battle ------------------------------------------------------------

void CInstanceSyncData::doFriendBookkeeping(int nHeroFlag)
{
    CUserInfo* pUserInfo = CUserInfo::shared();
    if (!pUserInfo->m_pUserInfo) return;
    std::string strNow;
    if (!KelvoHelper::CKVTime::getLocalTime(strNow, KelvoHelper::E_TimeFormat_DateTime)) return;
    if (nHeroFlag == 2) {
        pUserInfo->setFriendsTeamLastUsed(strNow);
    } else if (nHeroFlag == 1) {
        const std::string strLast = pUserInfo->m_pUserInfo->m_strFriendsHeroLastUsed;
        int nUsage = pUserInfo->m_pUserInfo->m_nFriendsHeroUsage;
        bool bSameDay = !strLast.empty() &&
                        KelvoHelper::CKVTime::compareTimeRange(strLast, KelvoHelper::CKVTime::E_TimeRange_GameDay) == 0;
        pUserInfo->setFriendsHeroLastUsed(strNow);
        pUserInfo->setFriendsHeroUsage(bSameDay ? nUsage + 1 : 1);
    }
}

bool CInstanceSyncData::saveRecordBeforeBattle_Instance(const char* szTNInstanceID, int nHeroFlag, int nPlayTime,
                                                        int nStaminaCost)
{
    if (CGuideHelper::shared()->isGuideRunning()) removeFamily(false);
    SC_InstanceSync_FightRecord record;
    record.TNInstanceID = szTNInstanceID ? szTNInstanceID : "";
    record.HeroFlag = nHeroFlag;
    record.PlayTime = nPlayTime;
    record.Winer = 2;
    CUserInfo* pUserInfo = CUserInfo::shared();
    if (pUserInfo->m_pUserInfo) {
        // Stamina and friends' help change together: one save of the player record, flushed by
        // the file writer off the frame the battle starts in.
        KelvoDB::CKVCommitBehind behind("ERROR : CUserInfo::endBatch() the player record could not be saved !!!");
        CUserInfoBatch batch;
        CTarnelsDelegate::spendPhysicalPower(nStaminaCost);
        doFriendBookkeeping(nHeroFlag);
    }
    std::string strFileID = createNewFileID(false);
    if (strFileID.empty()) return false;
    // The record's flush goes to the file writer too; the listing of records waits for it.
    KelvoDB::CKVCommitBehind behind("CInstanceSyncData::saveRecordBeforeBattle_Instance: the battle record " +
                                    strFileID + " was not written");
    return saveRecord_Instance(&record, strFileID.c_str());
}

template <class Record>
bool CInstanceSyncData::readOpenRecord(bool bActIns, const char* szCaller, std::string& strFileID, Record& record)
{
    strFileID = getLastestFileID(bActIns);
    if (strFileID.empty()) return false;
    std::string strText;
    if (!readRecordText(strFileID, strText)) return false;
    bool bRead;
    if constexpr (std::is_same<Record, SC_ActInsSync_FightRecord>::value)
        bRead = parseJson_fromJsonFile_ActIns(strText.c_str(), record);
    else
        bRead = parseJson_fromJsonFile_Instance(strText.c_str(), record);
    if (!bRead) return false;
    if (record.Winer != 2) {
        cocos2d::CCLog("CInstanceSyncData::%s: newest record %s is already finished", szCaller, strFileID.c_str());
        return false;
    }
    return true;
}

bool CInstanceSyncData::saveRecordAfterBattle_Instance(int nWiner, int nGold, int nStars, int nStaminaCost,
                                                       std::vector<SC_InstanceSync_AwardData>& vecAwards)
{
    std::string strFileID;
    SC_InstanceSync_FightRecord record;
    if (!readOpenRecord(false, "saveRecordAfterBattle_Instance", strFileID, record)) return false;
    record.Winer = nWiner;
    record.ObtainGolden = nGold;
    record.StarsObtained = nStars;
    if (nWiner == 1) record.AwardData = vecAwards;
    CTarnelsDelegate::spendPhysicalPower(nStaminaCost);
    return saveRecord_Instance(&record, strFileID.c_str());
}

bool CInstanceSyncData::saveRecordAfterStageMopup(const char* szTNInstanceID, int nPlayTime, int nStaminaCost,
                                                  int nGold, int nStars,
                                                  std::vector<SC_InstanceSync_AwardData>& vecAwards)
{
    SC_InstanceSync_FightRecord record;
    record.TNInstanceID = szTNInstanceID ? szTNInstanceID : "";
    record.HeroFlag = 0;
    record.Winer = 1;
    record.PlayTime = nPlayTime;
    record.ObtainGolden = nGold;
    record.StarsObtained = nStars;
    record.AwardData = vecAwards;
    std::string strFileID = createNewFileID(false);
    if (strFileID.empty()) return false;
    // Charged only once the record is kept: a sweep the server never hears of costs nothing.
    if (!saveRecord_Instance(&record, strFileID.c_str())) return false;
    CTarnelsDelegate::spendPhysicalPower(nStaminaCost);
    return true;
}

bool CInstanceSyncData::saveRecordBeforeBattle_ActIns(int nActDiffDefinitionID, int nWhichWeek, int nHeroFlag,
                                                      int nPlayTime)
{
    if (CGuideHelper::shared()->isGuideRunning()) removeFamily(true);
    SC_ActInsSync_FightRecord record;
    record.ActDiffDefinitionID = nActDiffDefinitionID;
    record.WhichWeek = nWhichWeek;
    record.HeroFlag = nHeroFlag;
    record.PlayTime = nPlayTime;
    record.Winer = 2;
    if (CUserInfo::shared()->m_pUserInfo) {
        CUserInfoBatch batch;
        doFriendBookkeeping(nHeroFlag);
    }
    std::string strFileID = createNewFileID(true);
    if (strFileID.empty()) return false;
    return saveRecord_ActIns(&record, strFileID.c_str());
}

bool CInstanceSyncData::saveRecordAfterBattle_ActIns(int nWiner, int nGold, int nStaminaCost,
                                                     std::vector<SC_InstanceSync_AwardData>& vecAwards)
{
    std::string strFileID;
    SC_ActInsSync_FightRecord record;
    if (!readOpenRecord(true, "saveRecordAfterBattle_ActIns", strFileID, record)) return false;
    record.Winer = nWiner;
    record.ObtainGolden = nGold;
    record.StarsObtained = 0;
    if (nWiner == 1) record.AwardData = vecAwards;
    if (!saveRecord_ActIns(&record, strFileID.c_str())) return false;
    // Only won activity battles reach the server, which charges them when it applies them: so
    // does the player here, once the record it will send is kept.
    return nWiner != 1 || CTarnelsDelegate::spendPhysicalPower(nStaminaCost);
}
