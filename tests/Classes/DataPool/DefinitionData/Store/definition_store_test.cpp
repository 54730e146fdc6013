/*
 * Runs the definition store against a local game server the way the loader does, and gives tests
 * ways to look at the outcome in memory, on disk and in the log. A run first tries the local
 * files, then posts either an update request or a full request, and lets the store parse the
 * reply. The stores are process-wide singletons, so the fixture purges them before and after each
 * test and keeps files under its own writable folder.
 */
#include "definition_store_test.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "definitiondata_test_records.h"
#include "local/KVFileAccess.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;
using KelvoHelper::KVJsonEngine;

namespace defstoretest {

DefinitionStoreTest::DefinitionStoreTest()
{
    // The folder is set first because the storage paths registered below must lie inside it.
    m_dir.useAsWritablePath();
    CDefinitionData::purgeShared();
    CCacheData::purgeShared();
    CUserInfo::purgeShared();
    CKVDBConfig::clearUserRelated();
    EXPECT_TRUE(CTNDataManager::shared()->initDBConfig_Basic());
    // The account comes before the per-user storage set-up, which needs to know the user.
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo("7", "K3Y"));
    EXPECT_TRUE(CTNDataManager::shared()->initDBConfig_UserRelated());
    // Drops lines logged during set-up, so that tests count only their own.
    cocos2d::CCConsoleCapture::clear();
}

DefinitionStoreTest::~DefinitionStoreTest()
{
    // This body runs before the fixture's members are destroyed, so the stores are gone before the
    // temporary folder object is.
    CDefinitionData::purgeShared();
    CCacheData::purgeShared();
    CUserInfo::purgeShared();
    CKVSqliteMgr::purgeShared();
    CKVDBConfig::clearUserRelated();
    CTNDataManager::purgeShared();
}

CDefinitionData* DefinitionStoreTest::store()
{
    return CDefinitionData::shared();
}

std::string DefinitionStoreTest::post(const std::string& body)
{
    const ReceivedResponse& r = m_client.post(body);
    // An ASSERT cannot be used in a function that returns a value, so a failed request is recorded
    // and the function goes on.
    EXPECT_TRUE(r.succeed) << r.error;
    return gameserver::GameServerClient::inflate(r.data);
}

LoaderRun DefinitionStoreTest::runLoader()
{
    LoaderRun run;
    // Readable local data leads to an update request; without it the whole definition data is
    // asked for. The same flag later picks the matching parser.
    run.bLocal = store()->loadLocalJsonData();
    run.strMethod = run.bLocal ? "getDefinitionTableUpdateInfo" : "getDefinitionDataInfo";
    run.strReply = post(run.bLocal ? store()->getPostData_UpdateInfo() : store()->getPostData());
    CNetLocalPool pool;
    if (KVJsonEngine* engine = KVJsonEngine::create(run.strReply.c_str())) {
        // -100 marks a reply that parsed but carries no code.
        run.nCode = KVJsonEngine::getIntValue_json(engine->getRootJson(), "code", -100);
    }
    // Any other code leaves the store untouched by this reply.
    if (run.nCode == 1) {
        void* reply = const_cast<char*>(run.strReply.c_str());
        run.bHandled = run.bLocal ? store()->parseJsonData_UpdateInfo(reply) : store()->parseJsonData(reply);
    }
    return run;
}

// A failed ASSERT here returns only from this helper; a caller that must stop has to check for the
// fatal failure itself.
void DefinitionStoreTest::firstStart()
{
    LoaderRun run = runLoader();
    ASSERT_FALSE(run.bLocal);
    ASSERT_EQ(1, run.nCode) << run.strReply;
    ASSERT_TRUE(run.bHandled);
}

// Memory is dropped while the files and the account stay. The cache is loaded again at once
// because it holds the definition version.
void DefinitionStoreTest::restart()
{
    CDefinitionData::purgeShared();
    CCacheData::purgeShared();
    CCacheData::shared()->loadCacheData();
}

bool DefinitionStoreTest::writeFixture(const std::string& relative, const std::string& text)
{
    return m_fixtures.write(relative, text);
}

bool DefinitionStoreTest::useFixtures(const std::string& sub)
{
    // The sub-folder is appended as given, with no separator added.
    return gameserver::GameServer::shared().useFixtureFolder(m_fixtures.path() + sub);
}

bool DefinitionStoreTest::cachedVersion(int* pVersion)
{
    return CCacheData::shared()->getCached(eCacheKey_DefinitionData_Version, pVersion);
}

std::string DefinitionStoreTest::localPath(E_TblDefinitionData eTbl)
{
    return CKVDBConfig::getDBPath(LDBT_DefinitionData) + "TBL_" + tableName(eTbl);
}

// Reads through the storage layer, while localBytes() takes the file's raw bytes, so a test can
// compare the content with its form on disk.
std::string DefinitionStoreTest::localText(E_TblDefinitionData eTbl)
{
    char* data = nullptr;
    long size = 0;
    std::string name = std::string("TBL_") + tableName(eTbl);
    if (!CKVFileAccess::readFile(LDBT_DefinitionData, name.c_str(), &data, &size)) return "<unreadable>";
    // Built from the returned length, so the buffer needs no terminator; it belongs to the caller
    // and is freed with delete[].
    std::string text(data, (size_t)size);
    delete[] data;
    return text;
}

std::string DefinitionStoreTest::localBytes(E_TblDefinitionData eTbl)
{
    std::ifstream in(localPath(eTbl), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Comparing the number before and after a save tells a file left in place from one replaced by a
// new file. 0 means there is no file.
unsigned long DefinitionStoreTest::localInode(E_TblDefinitionData eTbl)
{
    struct stat st;
    return stat(localPath(eTbl).c_str(), &st) == 0 ? (unsigned long)st.st_ino : 0;
}

const char* tableName(E_TblDefinitionData eTbl)
{
    // The enum value is used directly as an index, so it must be a real table.
    return ns_DefinitionData::sDefinitionDataFileDB[eTbl].szTblName;
}

std::string sampleText(E_TblDefinitionData eTbl)
{
    std::ifstream in(std::string(TARNELS_DEFINITION_SAMPLES) + tableName(eTbl) + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create(text.str().c_str());
    // Parsing and printing the sample again removes differences of layout, so it can be compared
    // with text the engine wrote. A missing or invalid sample gives an empty string.
    return engine ? engine->getJsonNodeString(engine->getRootJson()) : std::string();
}

namespace {

// Writes each record as "{key=value;...}" in the container's order, so two tables can be compared
// as plain strings.
template <typename R>
std::string recordsText(const DefinitionMultimapOf<R>& records)
{
    std::string text;
    for (const auto& entry : records) {
        text += "{";
        visitDefinitionFields(*entry.second, [&](const char* szKey, const auto& field, E_DefinitionFieldKind) {
            text += std::string(szKey) + "=" + defdatatest::fieldText(field) + ";";
        });
        text += "}";
    }
    return text;
}

}  // namespace

std::string tableDump(CDefinitionData& store, E_TblDefinitionData eTbl)
{
    std::string text;
    defdatatest::forEachDefinitionTable([&](auto tag) {
        using R = typename decltype(tag)::type;
        // The table is known only at run time but the record type only at compile time, so every
        // type is visited and the matching one fills the text.
        if (SC_DefinitionRecordOf<R>::eTbl == eTbl) text = recordsText<R>(defdatatest::TableOf<R>::records(store));
    });
    return text;
}

std::string storeDump(CDefinitionData& store)
{
    std::string text;
    for (int table = 0; table < 42; ++table) {
        // One line per table, with its name in front, so a mismatch shows which table differs.
        text += std::string(tableName((E_TblDefinitionData)table)) + ":" + tableDump(store, (E_TblDefinitionData)table) + "\n";
    }
    return text;
}

size_t tableSize(CDefinitionData& store, E_TblDefinitionData eTbl)
{
    // Stays 0 for an empty table and also when no record type matches.
    size_t size = 0;
    defdatatest::forEachDefinitionTable([&](auto tag) {
        using R = typename decltype(tag)::type;
        if (SC_DefinitionRecordOf<R>::eTbl == eTbl) size = defdatatest::TableOf<R>::records(store).size();
    });
    return size;
}

int logLinesWith(const std::string& text)
{
    int count = 0;
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
        // Counts lines, so a line that contains the text twice counts once.
        if (line.find(text) != std::string::npos) ++count;
    }
    return count;
}

bool exists(const std::string& path)
{
    struct stat st;
    // True for a folder as well as for a file.
    return stat(path.c_str(), &st) == 0;
}

bool logged(const std::string& text)
{
    return logLinesWith(text) > 0;
}

}  // namespace defstoretest
