#ifndef __INSTANCE_POOL_TEST_H__
#define __INSTANCE_POOL_TEST_H__

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameServerClient.h"
#include "GameServerEnvironment.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

class CInstanceData;

namespace instpooltest {

// 2014-06-01 12:00:00 in the fixed zone CST-8.
const long kJune1Noon = 1401595200;

// User "7" (key "K3Y", known to the stand-in server) registered on a temporary storage root,
// no instance pool or definition store yet, the zone fixed at CST-8 and the clock at noon on
// 2014-06-01, no fed draws, and a session of the stand-in server.
class InstancePoolTest : public ::testing::Test
{
protected:
    InstancePoolTest();
    ~InstancePoolTest() override;

    static CInstanceData* pool();
    // The pool destroyed and made again, as at a logout and a new login of the same user.
    static CInstanceData* freshPool();
    // Registers another user in place of the current one, with an empty pool.
    static void switchUser(const char* szUserID, const char* szKey);

    // A file of the user's instance-data folder: its text through the data-file layer
    // ("<unreadable>" when it does not read) and whether it exists.
    static std::string fileText(const std::string& name);
    static bool fileExists(const std::string& name);
    static std::string folder();
    // Names of the files in the user's instance-data folder, sorted.
    static std::vector<std::string> folderFiles();

    // A definition table of the store replaced by these rows (a JSON array text).
    static void setDefinitionTable(const char* szTable, const std::string& rows);

    // The reply envelope around an info text.
    static std::string reply(const std::string& info, int code = 1, const std::string& errMsg = "");
    // The reply text (inflated) to a request body.
    std::string post(const std::string& body);

    cocos2d::testkit::Harness h;
    cocos2d::testkit::TempDir m_dir;
    gameserver::GameServerClient m_client{h};

private:
    std::string m_strZone;
    bool m_bHadZone = false;
};

// A JSON text in the engine's compact form; "<bad json>" when it does not parse.
std::string compact(const std::string& json);
// A fixture file of the stand-in server, whole.
std::string serverFixture(const std::string& name);
// One scene object of the server's instanceScenes.json, compact.
std::string fixtureScene(int nSceneID);
// The stage numbers of an item, in its order, as "1,2,3".
std::string stageNumbers(int nSceneID);
bool logged(const std::string& text);

}  // namespace instpooltest

#endif
