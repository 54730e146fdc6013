/*
 * Sets up the local stores in a temporary folder and gives tests ways to check them from outside.
 * The fixture drops what an earlier test left, registers the basic part and then logs a user in;
 * its destructor logs out again. Tests write through the store singletons and read the result back
 * with the file helpers, which go around those singletons. A second run of the same executable
 * shows what outlives the process.
 */
#include "local_stores_test.h"

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tinyxml2.h>
#include <unistd.h>

#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileCommit.h"
#include "sqlite/KVSqliteMgr.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/Settings/Settings.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserInfo/UserInfo.h"

namespace localstores {

LocalStoreTest::LocalStoreTest()
{
    // The writable path is switched first, so that the paths registered below lie inside the
    // temporary folder.
    m_dir.useAsWritablePath();
    logout();
    EXPECT_TRUE(CTNDataManager::shared()->initDBConfig_Basic());
    EXPECT_TRUE(login("7", "K3Y"));
    // Drops the lines logged by the setup, so logged() finds only what the test body caused.
    cocos2d::CCConsoleCapture::clear();
}

LocalStoreTest::~LocalStoreTest()
{
    logout();
    // A test may have handed over the address of a local map, so the override must not outlast it,
    // even when an assertion ended the test early.
    CTNDataManager::useDefinitionDataMapForTest(NULL);
}

bool LocalStoreTest::login(const std::string& userId, const std::string& key)
{
    // The account goes in first because the user step takes the folder name and the key from it.
    CUserInfo::shared()->setAccountInfo(userId, key);
    return CTNDataManager::shared()->initDBConfig_UserRelated();
}

void LocalStoreTest::logout()
{
    KelvoDB::CKVSqliteMgr::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
    CTNDataManager::purgeShared();
    CLocalAccount::purgeShared();
    CSettings::purgeShared();
    CCacheData::purgeShared();
    CUserInfo::purgeShared();
}

std::string runSecondProcess(const std::vector<std::string>& args, int* pStatus)
{
    // popen starts a shell, where /proc/self would name another process; this process's own id
    // leads to the test program.
    std::string command = "'/proc/" + std::to_string(getpid()) + "/exe' --second-process";
    for (const std::string& arg : args) command += " '" + arg + "'";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // The status stays untouched here, so callers start it at -1 to notice a failed start.
    if (!pipe) return output;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = pclose(pipe);
    if (pStatus) *pStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Both base and a non-empty relative must end in "/": with relative "a/" the entry "b" is stored
// as "a/b". A folder that cannot be opened adds nothing.
static void listInto(const std::string& base, const std::string& relative, std::set<std::string>& out)
{
    DIR* dir = opendir((base + relative).c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        std::string path = relative + name;
        if (stat((base + path).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            out.insert(path + "/");
            listInto(base, path + "/", out);
        } else {
            out.insert(path);
        }
    }
    closedir(dir);
}

std::string listTree(const std::string& folder)
{
    std::set<std::string> entries;
    listInto(folder, "", entries);
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : " ") + entry;
    return text;
}

std::string xmlEntry(const std::string& file, const char* key)
{
    // A save still with the file writer is part of the file.
    KelvoDB::CKVFileCommit::waitForQueue(file);
    tinyxml2::XMLDocument document;
    if (document.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) return "<none>";
    tinyxml2::XMLElement* root = document.RootElement();
    tinyxml2::XMLElement* element = root ? root->FirstChildElement(key) : NULL;
    if (!element) return "<none>";
    // An entry that exists without text gives "", which keeps it apart from a missing one.
    return element->GetText() ? element->GetText() : "";
}

bool logged(const std::string& text)
{
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace localstores
