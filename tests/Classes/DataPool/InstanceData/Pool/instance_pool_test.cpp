/*
 * Sets up the state the instance pool tests start from, undoes it afterwards, and provides helpers
 * for files, definition tables, server replies and compact result texts. The pools, the user and
 * the database configuration are shared singletons or static state, so the constructor purges them
 * before it registers a user and the destructor purges them again. Registration runs from the
 * basic configuration through the account to the user-related configuration. The file helpers take
 * their folder from that configuration and work only once it is registered.
 */
#include "instance_pool_test.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNMathMethod.h"
#include "Network/NetLocalPool.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileAccess.h"
#include "local/KVFileCommit.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;
using KelvoHelper::KVJsonEngine;

namespace instpooltest {

InstancePoolTest::InstancePoolTest()
{
    const char* szZone = getenv("TZ");
    m_bHadZone = szZone != nullptr;
    // Copied before setenv, which may change the text getenv points to. The separate flag tells an
    // unset zone from an empty one.
    if (szZone) m_strZone = szZone;
    // In this notation the sign is reversed: CST-8 lies eight hours ahead of UTC, so 1401595200,
    // which is 04:00 UTC, reads as noon.
    setenv("TZ", "CST-8", 1);
    tzset();
    h.setClock(kJune1Noon);
    // Must come before the configuration is registered, so that its paths lie in the temporary
    // directory.
    m_dir.useAsWritablePath();
    CInstanceData::purgeShared();
    CDefinitionData::purgeShared();
    CCacheData::purgeShared();
    CUserInfo::purgeShared();
    CTNMathMethod::clearRandomDraws();
    CKVDBConfig::clearUserRelated();
    EXPECT_TRUE(CTNDataManager::shared()->initDBConfig_Basic());
    // The account has to be set before the user-related configuration is made; switchUser keeps
    // the same order.
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo("7", "K3Y"));
    EXPECT_TRUE(CTNDataManager::shared()->initDBConfig_UserRelated());
    // Drops what the setup logged, so that logged() finds only lines of the test itself.
    cocos2d::CCConsoleCapture::clear();
}

// The members are destroyed after this body, so the singletons are gone before the temporary
// directory and the harness are.
InstancePoolTest::~InstancePoolTest()
{
    CTNMathMethod::clearRandomDraws();
    CInstanceData::purgeShared();
    CDefinitionData::purgeShared();
    CCacheData::purgeShared();
    CUserInfo::purgeShared();
    CKVSqliteMgr::purgeShared();
    CKVDBConfig::clearUserRelated();
    CTNDataManager::purgeShared();
    if (m_bHadZone) {
        setenv("TZ", m_strZone.c_str(), 1);
    } else {
        // Setting TZ to an empty text would not restore the old state, because an empty zone is
        // not the same as none.
        unsetenv("TZ");
    }
    tzset();
}

CInstanceData* InstancePoolTest::pool()
{
    return CInstanceData::shared();
}

CInstanceData* InstancePoolTest::freshPool()
{
    CInstanceData::purgeShared();
    return CInstanceData::shared();
}

// Only what belongs to the user is dropped and registered again; the definition store, the cache
// data and the basic configuration stay as they are.
void InstancePoolTest::switchUser(const char* szUserID, const char* szKey)
{
    CInstanceData::purgeShared();
    CKVSqliteMgr::purgeShared();
    CKVDBConfig::clearUserRelated();
    CUserInfo::purgeShared();
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(szUserID, szKey));
    EXPECT_TRUE(CTNDataManager::shared()->initDBConfig_UserRelated());
}

std::string InstancePoolTest::fileText(const std::string& name)
{
    char* pData = nullptr;
    long nSize = 0;
    if (!CKVFileAccess::readFile(LDBT_InstanceData, name.c_str(), &pData, &nSize)) return "<unreadable>";
    // Built from the size and not up to a terminator, so zero bytes in the file are kept. The
    // buffer passes to the caller of readFile and is freed here with delete[].
    std::string text(pData, (size_t)nSize);
    delete[] pData;
    return text;
}

std::string InstancePoolTest::folder()
{
    return CKVDBConfig::getDBPath(LDBT_InstanceData);
}

bool InstancePoolTest::fileExists(const std::string& name)
{
    // Files are written through a queue; without the wait, stat could miss a file whose write is
    // still pending.
    KelvoDB::CKVFileCommit::waitForQueue(folder() + name);
    struct stat st;
    return stat((folder() + name).c_str(), &st) == 0;
}

std::vector<std::string> InstancePoolTest::folderFiles()
{
    // What the file writer still has queued for the folder is part of it.
    KelvoDB::CKVFileCommit::waitForQueue(folder());
    std::vector<std::string> names;
    DIR* pDir = opendir(folder().c_str());
    // A folder that cannot be opened counts as having no files.
    if (!pDir) return names;
    while (dirent* pEntry = readdir(pDir)) {
        std::string name = pEntry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(pDir);
    // readdir returns names in no fixed order, so they are sorted to be comparable with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Finds the table by its name and uses the index as its number. The rows go in unchanged and
// replace the old ones: "[]" for GUTips gives {"GUTips":[]} and leaves that table empty. A text
// that is no array fails the expectation.
void InstancePoolTest::setDefinitionTable(const char* szTable, const std::string& rows)
{
    for (int t = 0; t < 42; ++t) {
        if (std::string(ns_DefinitionData::sDefinitionDataFileDB[t].szTblName) != szTable) continue;
        const std::string text = std::string("{\"") + szTable + "\":" + rows + "}";
        CNetLocalPool localPool;
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_DefinitionDataByType((E_TblDefinitionData)t, text.c_str()))
            << szTable;
        return;
    }
    ADD_FAILURE() << "no table " << szTable;
}

// Nothing is escaped: info must itself be valid JSON, and errMsg must not contain quotes or
// backslashes. reply("{}") gives {"code":1,"info":{},"errMsg":""}.
std::string InstancePoolTest::reply(const std::string& info, int code, const std::string& errMsg)
{
    return "{\"code\":" + std::to_string(code) + ",\"info\":" + info + ",\"errMsg\":\"" + errMsg + "\"}";
}

std::string InstancePoolTest::post(const std::string& body)
{
    const ReceivedResponse& r = m_client.post(body);
    EXPECT_TRUE(r.succeed) << r.error;
    return gameserver::GameServerClient::inflate(r.data);
}

// Parses and prints the text again, so that two texts differing only in white space compare equal.
std::string compact(const std::string& json)
{
    CNetLocalPool localPool;
    KVJsonEngine* pEngine = KVJsonEngine::create(json.c_str());
    if (!pEngine) return "<bad json>";
    return pEngine->getJsonNodeString(pEngine->getRootJson());
}

std::string serverFixture(const std::string& name)
{
    std::ifstream in(std::string(TARNELS_SERVER_DATA) + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Scenes are stored under their id as decimal text, so 1 is looked up as "1". An unknown id gives
// an empty text, as does a fixture that does not parse.
std::string fixtureScene(int nSceneID)
{
    CNetLocalPool localPool;
    KVJsonEngine* pEngine = KVJsonEngine::create(serverFixture("instanceScenes.json").c_str());
    if (!pEngine) return std::string();
    const rapidjson::Value& scenes = KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "scenes");
    const rapidjson::Value& scene = KVJsonEngine::getSubDictionary_json(scenes, std::to_string(nSceneID).c_str());
    return scene.IsObject() ? pEngine->getJsonNodeString(scene) : std::string();
}

std::string stageNumbers(int nSceneID)
{
    const SC_InstanceItem* pItem = CInstanceData::shared()->getSCInstanceItem(nSceneID);
    if (!pItem) return "<none>";
    std::string text;
    for (const CInstanceStage* pStage : pItem->vecCInstanceStage) {
        if (!text.empty()) text += ",";
        text += pStage && pStage->pSCTNInstance ? std::to_string(pStage->pSCTNInstance->InstanceNum) : "?";
    }
    return text;
}

// The text must lie within a single log line; a match across two lines is not found.
bool logged(const std::string& text)
{
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace instpooltest
