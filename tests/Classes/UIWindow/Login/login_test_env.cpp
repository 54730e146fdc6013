/*
 * Drives a launched client against the test game server and reads back what happened from the
 * server log, the window stack, the console and the files on disk. A test calls launch or start
 * first, because the frame helpers dereference m_pEnv, which is null until then. After that it
 * acts on the client's singletons, steps frames and checks results. The HTTP timeout, analytics,
 * console capture and server switches are shared by the whole process, so the constructor and
 * destructor set or reset them around each test.
 */
#include "login_test_env.h"

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>

#include "BackgroundWait.h"
#include "Network/HttpEngine.h"
#include "local/KVFileCommit.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameState_Login.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/UIWindowManager.h"
#include "analytics/AnalyticsService.h"
#include "base/CCConsole.h"
#include "network/HttpClient.h"
#include "sdk/DesktopChannelStore.h"
#include "window_test_env.h"

namespace logintest {

std::string str(const char* szKeyword)
{
    return CTablePool::shared()->getStrByKeyword(szKeyword);
}

std::string boxText()
{
    auto* pBox = dynamic_cast<CGuiDialogConfirm*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_DialogConfirm, false));
    // A box that can be fetched but is not on the stack counts as not shown.
    if (!pBox || !CUIWindowManager::shared()->isUIWndOnStack(E_UIWND_DialogConfirm)) return "";
    return wndtest::textOf(pBox, "NotePad_Word");
}

// Every plain file below the folder, as paths relative to it.
void listFiles(const std::string& strDir, const std::string& strRel, std::vector<std::string>& out)
{
    // The parts are joined as they are, so strDir must end in a slash and strRel must be empty or
    // end in one, as in "/tmp/t/" + "a/" + "b". A folder that cannot be opened adds nothing.
    DIR* pDir = opendir((strDir + strRel).c_str());
    if (!pDir) return;
    while (dirent* pEntry = readdir(pDir)) {
        const std::string strName = pEntry->d_name;
        if (strName == "." || strName == "..") continue;
        struct stat st;
        if (stat((strDir + strRel + strName).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            listFiles(strDir, strRel + strName + "/", out);
        } else {
            out.push_back(strRel + strName);
        }
    }
    closedir(pDir);
}

bool holds(const std::vector<std::string>& files, const std::string& strPart)
{
    for (const std::string& f : files) {
        if (f.find(strPart) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> accountRows(const std::string& strRoot)
{
    std::vector<std::string> rows;
    std::vector<std::string> files;
    listFiles(strRoot, "", files);
    std::string dbPath;
    for (const std::string& f : files) {
        // The store itself, not its write-ahead log or shared-memory file beside it.
        const std::string name = "DB_LocalAccount";
        // The size check comes first because the subtraction would wrap for a shorter path and
        // compare would throw. "a/DB_LocalAccount-wal" fails the suffix test; with several matches
        // the last one listed is used.
        if (f.size() >= name.size() && f.compare(f.size() - name.size(), name.size(), name) == 0) dbPath = strRoot + f;
    }
    if (dbPath.empty()) return rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, so it is closed on this path too.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT TNUserID, UserNetKey, AccountName, PwdMD5 FROM TBL_Account", -1, &st,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < 4; ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                // A NULL column becomes an empty field, so a row keeps its three separators.
                row += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}


LoginTest::LoginTest()
{
    CTarnelsConfig::setHttpTimeout(10);
    CAnalyticsService::reset();
    cocos2d::CCConsoleCapture::clear();
}

LoginTest::~LoginTest()
{
    // Nothing of this test may be delivered into the next one.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    // The worker is idle by now, so these frames run while the client still exists to take what it
    // left. The check covers a test that never launched.
    if (m_pEnv) m_pEnv->step(2);
    m_pEnv.reset();
    CTarnelsConfig::setHttpTimeout(0);
    CAnalyticsService::reset();
    gameserver::GameServer::shared().clearSwitches();
}

void LoginTest::launch(const std::string* pRoot)
{
    if (m_pEnv) {
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        // Destroys the old client before the next is built; reset(new ...) alone would construct
        // the new one while the old still lived.
        m_pEnv.reset();
    }
    m_pEnv.reset(new launchtest::LaunchEnv(false));
    // Set after the environment object is built and before launch, so the client starts with this
    // folder.
    if (pRoot) setenv("TARNELS_WRITABLE_PATH", pRoot->c_str(), 1);
    ASSERT_TRUE(m_pEnv->launch());
}

void LoginTest::start(const std::string* pRoot)
{
    launch(pRoot);
    // A failed ASSERT in launch returns only from launch, so it has to be checked here; tests do
    // the same after start.
    if (HasFatalFailure()) return;
    launchtest::LaunchEnv& env = *m_pEnv;
    CGameState_Login::shared()->setCheckLogin(false);
    ASSERT_GE(env.stepUntilState(eGameState_Login), 0);
    // Cleared again so that a value set on the way into the state does not reach the next frame.
    CGameState_Login::shared()->setCheckLogin(false);
    env.step(1);
}

void LoginTest::frame()
{
    // Waiting before the step lets this same frame see the finished work.
    testwait::awaitBackgroundWork();
    m_pEnv->step(1);
}

bool LoginTest::runUntil(const std::function<bool()>& done, double seconds)
{
    return m_pEnv->harness().stepUntil(done, []() { testwait::awaitBackgroundWork(); }, seconds);
}

bool LoginTest::stepUntil(const std::function<bool()>& done, const std::string& what, double seconds)
{
    return testwait::stepUntil(m_pEnv->harness(), done, what, seconds);
}

void LoginTest::settle()
{
    testwait::settle(m_pEnv->harness(), []() { return CHttpEngine::getRequestsInFlight() == 0; });
}

void LoginTest::postOwnLogin()
{
    CUserInfo::shared()->m_eLoginMethod = eLoginMethod_Own;
    CUIWindowManager::shared()->postEvent(E_UIWND_Login, 0);
}

std::vector<std::string> LoginTest::methods()
{
    std::vector<std::string> out;
    for (const gameserver::LogEntry& e : log()) {
        // find() == 0 tests for a prefix, so "/api/" further inside a path does not drop the
        // entry.
        if (e.path.find("/login") == 0 || e.path.find("/pay") == 0 || e.path.find("/api/") == 0) continue;
        // The launch's game-start report may arrive at any point of a test.
        if (e.method == "updateEnterLoginTime") continue;
        out.push_back(e.method);
    }
    return out;
}

int LoginTest::requestsOf(const std::string& method)
{
    int n = 0;
    // Counts over the whole log, including the entries that methods leaves out.
    for (const gameserver::LogEntry& e : log()) n += e.method == method ? 1 : 0;
    return n;
}

void LoginTest::fixture(const std::string& name, const std::string& json)
{
    ASSERT_TRUE(fixtures.write(name + ".json", json));
    ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(fixtures.path()));
}

std::string LoginTest::console()
{
    std::string out;
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) out += line + "\n";
    return out;
}

bool LoginTest::onStack(int nId)
{
    return CUIWindowManager::shared()->isUIWndOnStack(static_cast<E_UIWindowId>(nId));
}

}  // namespace logintest
