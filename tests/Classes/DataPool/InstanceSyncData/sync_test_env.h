#ifndef __SYNC_TEST_ENV_H__
#define __SYNC_TEST_ENV_H__

// The battle-record pool of the signed-in sample player (user 10001) on the headless window
// framework, real storage in a temporary folder and this test's session of the stand-in server.

#include <string>
#include <vector>

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "session_test_env.h"

namespace synctest {

// 2024-05-01 12:00:00 UTC.
const long kMay1Noon = 1714564800;

class SyncPoolTest : public sessiontest::SessionTest
{
protected:
    SyncPoolTest();
    ~SyncPoolTest() override;

    static CInstanceSyncData* pool() { return CInstanceSyncData::shared(); }
    // The record folder's path and its file names, sorted as text.
    static std::string folder();
    static std::vector<std::string> files();
    // A record file's text through the data-file layer; "<unreadable>" when it does not read.
    static std::string fileText(const std::string& name);
    // The size the layer reports for it (no terminating zero is stored).
    static long fileSize(const std::string& name);
    // Writes a text under a name of the record folder as the layer does.
    static void writeFile(const std::string& name, const std::string& text);
    // A plain file dropped into the folder, not through the layer.
    static void dropRawFile(const std::string& name);
    // Finished records written directly: instance (Winer given) and activity.
    static void writeInstanceRecord(const std::string& name, int nWiner, const std::string& instanceID = "10101");
    static void writeActRecord(const std::string& name, int nWiner);
    // The player record as saved in its file (read by a fresh record object).
    static std::string savedProfileMember(const std::string& key);
    void setClock(long seconds);
    // Events delivered to the windows watchWindows built, as "id:event", in arrival order.
    void watchWindows(const std::vector<int>& ids);
    std::vector<std::string> m_events;
    // Frames until the sync's reply has been handled (the pool idle again).
    bool waitIdle();
};

// Whether a captured log line contains the text.
bool logged(const std::string& text);
// Two awards of an instance battle.
std::vector<SC_InstanceSync_AwardData> twoInstanceAwards();
std::vector<SC_InstanceSync_AwardData> twoActAwards();

}  // namespace synctest

#endif
