/*
 * Implements the fixture and helpers shared by the battle-record tests. The constructor and
 * destructor reset the process-wide singletons, so that no test sees what another one left in
 * memory. Between them a test plants files in the record folder, drives the pool and reads back
 * what storage holds, mostly through the same data-file layer that the pool's records are read
 * with here. Failed reads come back as marker values instead of ending the test, so an expectation
 * shows them as plain text. Window events go through one global observer into m_events, which the
 * destructor must unhook while the fixture still exists.
 */
#include "sync_test_env.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <set>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileAccess.h"
#include "local/KVFileCommit.h"
#include "network/HttpClient.h"
#include "platform/CCFileUtils.h"
#include "sqlite/KVSqliteMgr.h"

namespace synctest {

// Singletons outlive a single test, so the old instances are dropped before the first call of
// shared() in the test body builds new ones. The clock starts at a fixed noon, which makes times
// written by a test predictable.
SyncPoolTest::SyncPoolTest()
{
    CInstanceSyncData::purgeShared();
    CGuideHelper::purgeShared();
    // The user-data connection of an earlier test would still point into its folder.
    KelvoDB::CKVSqliteMgr::purgeShared();
    ns_StandIn::resetStandInRecords();
    setClock(kMay1Noon);
}

// The order matters: the HTTP worker is waited for and a few frames are run while the pool and
// windows still exist, so that late replies find live objects. The purges come after that.
SyncPoolTest::~SyncPoolTest()
{
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    env.step(4);
    // The observer set by watchWindows holds this fixture's address, so it must be gone before the
    // object is.
    CUIWindowManager::setEventObserver(nullptr);
    CInstanceSyncData::purgeShared();
    CInstanceSyncData::setRequestPoster(nullptr);
    CGuideHelper::purgeShared();
    CUserData::purgeShared();
    KelvoDB::CKVSqliteMgr::purgeShared();
    ns_StandIn::resetStandInRecords();
}

std::string SyncPoolTest::folder() { return KelvoDB::CKVDBConfig::getDBPath(KelvoDB::LDBT_InstanceSyncData); }

std::vector<std::string> SyncPoolTest::files()
{
    // What the file writer still has queued for the folder is part of it.
    KelvoDB::CKVFileCommit::waitForQueue(folder());
    // The set gives the names in text order, which is not number order: "1_10000" comes before
    // "1_9999".
    std::set<std::string> names;
    cocos2d::CCFileUtils::sharedFileUtils()->getAllFileNamesInAbsolutePath(names, folder().c_str());
    return std::vector<std::string>(names.begin(), names.end());
}

std::string SyncPoolTest::fileText(const std::string& name)
{
    char* data = nullptr;
    long size = 0;
    if (!KelvoDB::CKVFileAccess::readFile(KelvoDB::LDBT_InstanceSyncData, name.c_str(), &data, &size))
        return "<unreadable>";
    // The caller owns the buffer and frees it with delete[]. The string is built from the reported
    // size because no terminating zero is stored.
    std::unique_ptr<char[]> owned(data);
    return std::string(data, (size_t)size);
}

long SyncPoolTest::fileSize(const std::string& name)
{
    char* data = nullptr;
    // A missing or unreadable file gives -1, which stays distinct from an empty file's 0.
    long size = -1;
    if (!KelvoDB::CKVFileAccess::readFile(KelvoDB::LDBT_InstanceSyncData, name.c_str(), &data, &size)) return -1;
    delete[] data;
    return size;
}

void SyncPoolTest::writeFile(const std::string& name, const std::string& text)
{
    // The layer is handed a writable buffer, so the text is copied first. A failing ASSERT in this
    // helper ends the helper alone; the calling test goes on.
    std::string copy = text;
    ASSERT_TRUE(KelvoDB::CKVFileAccess::writeFile(KelvoDB::LDBT_InstanceSyncData, name.c_str(), &copy[0],
                                                  (long)copy.size()));
}

void SyncPoolTest::dropRawFile(const std::string& name)
{
    FILE* f = fopen((folder() + name).c_str(), "wb");
    ASSERT_TRUE(f != nullptr);
    fputs("not a record", f);
    fclose(f);
}

// With nWiner 2 the record looks like one whose battle has been entered but not finished: gold and
// stars stay at -1. Other values get 100 gold and 2 stars.
void SyncPoolTest::writeInstanceRecord(const std::string& name, int nWiner, const std::string& instanceID)
{
    SC_InstanceSync_FightRecord record;
    record.TNInstanceID = instanceID;
    record.HeroFlag = 0;
    record.Winer = nWiner;
    record.PlayTime = (int)kMay1Noon;
    record.ObtainGolden = nWiner == 2 ? -1 : 100;
    record.StarsObtained = nWiner == 2 ? -1 : 2;
    ASSERT_TRUE(pool()->saveRecord_Instance(&record, name.c_str()));
}

// The activity form follows the same rule: 2 leaves gold and stars at -1, while a finished record
// gets 40 gold and 0 stars.
void SyncPoolTest::writeActRecord(const std::string& name, int nWiner)
{
    SC_ActInsSync_FightRecord record;
    record.ActDiffDefinitionID = 21;
    record.WhichWeek = 2;
    record.HeroFlag = 0;
    record.PlayTime = (int)kMay1Noon;
    record.Winer = nWiner;
    record.ObtainGolden = nWiner == 2 ? -1 : 40;
    record.StarsObtained = nWiner == 2 ? -1 : 0;
    ASSERT_TRUE(pool()->saveRecord_ActIns(&record, name.c_str()));
}

// Reads the file itself, not the profile in memory, so a test can tell a saved change from an
// unsaved one. Numbers come back as decimal text, such as "36"; the markers in angle brackets tell
// a missing file from a missing member.
std::string SyncPoolTest::savedProfileMember(const std::string& key)
{
    char* data = nullptr;
    long size = 0;
    if (!KelvoDB::CKVFileAccess::readFile(KelvoDB::LDBT_UserInfo, KelvoDB::TblUserInfo_UserInfo, &data, &size))
        return "<no file>";
    std::unique_ptr<char[]> owned(data);
    rapidjson::Document doc;
    doc.Parse(data, (size_t)size);
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("info") || !doc["info"].HasMember(key.c_str()))
        return "<absent>";
    const rapidjson::Value& v = doc["info"][key.c_str()];
    return v.IsString() ? v.GetString() : v.IsInt() ? std::to_string(v.GetInt()) : "<other>";
}

void SyncPoolTest::setClock(long seconds) { env.harness().setClock(seconds); }

// The windows are built before the observer is set, so events raised while building them are not
// recorded by it. The id set is copied into the lambda because the lambda outlives this call. A
// second call replaces the observer but keeps the events gathered so far.
void SyncPoolTest::watchWindows(const std::vector<int>& ids)
{
    // Events reach only windows that exist: build each (stand-in or real) without opening it.
    std::set<int> watched(ids.begin(), ids.end());
    for (int id : ids) CUIWindowManager::shared()->FetchUIWnd((E_UIWindowId)id, true);
    CUIWindowManager::setEventObserver([this, watched](E_UIWindowId eId, int nEvent) {
        if (watched.count((int)eId)) m_events.push_back(std::to_string((int)eId) + ":" + std::to_string(nEvent));
    });
}

bool SyncPoolTest::waitIdle()
{
    return stepUntil([]() { return !CInstanceSyncData::shared()->isBusy(); }, "the sync's reply handled");
}

// The text may stand anywhere in a line, but a match across two lines is not found.
bool logged(const std::string& text)
{
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// The second award leaves its goods fields unset on purpose of contrast: an instance record file
// keeps just TNInstanceAwardID and RandomNum, so both awards are saved in the same form.
std::vector<SC_InstanceSync_AwardData> twoInstanceAwards()
{
    std::vector<SC_InstanceSync_AwardData> awards(2);
    awards[0].InstanceType = 1;
    awards[0].TNInstanceAwardID = "IA-301";
    awards[0].GoodsType = 3;
    awards[0].GoodsID = 7;
    awards[0].AwardAmount = 2;
    awards[0].RandomNum = 17;
    awards[1].InstanceType = 1;
    awards[1].TNInstanceAwardID = "IA-305";
    awards[1].RandomNum = 83;
    return awards;
}

// Activity awards are told apart by the numeric AwardID, and their AwardAmount is saved as well.
std::vector<SC_InstanceSync_AwardData> twoActAwards()
{
    std::vector<SC_InstanceSync_AwardData> awards(2);
    awards[0].InstanceType = 3;
    awards[0].AwardID = 4;
    awards[0].AwardAmount = 120;
    awards[0].RandomNum = 55;
    awards[1].InstanceType = 3;
    awards[1].AwardID = 9;
    awards[1].AwardAmount = 1;
    awards[1].RandomNum = 2;
    return awards;
}

}  // namespace synctest
