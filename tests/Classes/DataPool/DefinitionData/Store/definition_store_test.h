#ifndef __DEFINITION_STORE_TEST_H__
#define __DEFINITION_STORE_TEST_H__

#include <gtest/gtest.h>

#include <string>

#include "GameServerClient.h"
#include "GameServerEnvironment.h"
#include "base_inc/KVDBDefine.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

class CDefinitionData;

namespace defstoretest {

// What one definition stage of the login loader did.
struct LoaderRun
{
    bool bLocal = false;      // the local load's result
    std::string strMethod;    // the request it sent
    std::string strReply;     // the reply text
    int nCode = -100;         // the reply's code
    bool bHandled = false;    // the handler's result; false when the code was not 1
};

// User "7" (key "K3Y", known to the stand-in server) logged in on a temporary storage root, an
// empty definition store and cache, and a session of the stand-in server.
class DefinitionStoreTest : public ::testing::Test
{
protected:
    DefinitionStoreTest();
    ~DefinitionStoreTest() override;

    static CDefinitionData* store();
    // The loader's order: the local load, then the update request when it succeeded and the
    // full download when it did not; a code-1 reply goes to the matching handler.
    LoaderRun runLoader();
    // The reply text (inflated) to a request body.
    std::string post(const std::string& body);
    // The first start on an empty folder, which must download and save every table.
    void firstStart();
    // A restart: the store and the cache are purged, the storage stays.
    static void restart();

    // The server's fixtures from a folder of this test's own (or a sub-folder of it); files are
    // written below it.
    bool writeFixture(const std::string& relative, const std::string& text);
    bool useFixtures(const std::string& sub = "");

    static bool cachedVersion(int* pVersion);
    // A table's local file: plain text through the data-file layer ("<unreadable>" when it
    // does not read), its raw bytes, its inode (0 when missing), its path.
    static std::string localText(KelvoDB::E_TblDefinitionData eTbl);
    static std::string localBytes(KelvoDB::E_TblDefinitionData eTbl);
    static unsigned long localInode(KelvoDB::E_TblDefinitionData eTbl);
    static std::string localPath(KelvoDB::E_TblDefinitionData eTbl);

    cocos2d::testkit::Harness h;
    cocos2d::testkit::TempDir m_dir;
    cocos2d::testkit::TempDir m_fixtures;
    gameserver::GameServerClient m_client{h};
};

const char* tableName(KelvoDB::E_TblDefinitionData eTbl);
// The sample table's text as the store writes it: compact, through the JSON engine.
std::string sampleText(KelvoDB::E_TblDefinitionData eTbl);
// Every record of a table, all fields, in multimap order; and all 42 tables.
std::string tableDump(CDefinitionData& store, KelvoDB::E_TblDefinitionData eTbl);
std::string storeDump(CDefinitionData& store);
size_t tableSize(CDefinitionData& store, KelvoDB::E_TblDefinitionData eTbl);
bool logged(const std::string& text);
bool exists(const std::string& path);
int logLinesWith(const std::string& text);

}  // namespace defstoretest

#endif
