#ifndef TARNELS_FUZZ_SUPPORT_H
#define TARNELS_FUZZ_SUPPORT_H

// What the fuzz targets of the game's stores share: the client's storage layout over a folder of
// this process's own (never the player's), registered for one user as a login registers it, and
// emptied between inputs so that no input reads what an earlier one left. Header only: each
// libFuzzer program is one source file, and the corpus program includes them all.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DataPool/TNDataManager.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileCommit.h"
#include "sqlite/KVSqliteMgr.h"

namespace fuzzsupport {

inline const char* userId() { return "10001"; }

// Where scratch folders go: memory when the system offers it, since the stores flush every save
// to the disk and an input makes many.
inline std::string scratchBase()
{
    if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
    const char* szTemp = getenv("TMPDIR");
    return szTemp && *szTemp ? szTemp : "/tmp";
}

// A new folder below scratchBase(); empty when it cannot be made.
inline std::string scratchFolder(const char* szName)
{
    std::string pattern = scratchBase() + "/" + szName + "_XXXXXX";
    if (!mkdtemp(&pattern[0])) return std::string();
    return pattern;
}

inline void removeRoot(const std::string& root)
{
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

inline std::string& ownRoot()
{
    static std::string root;
    return root;
}

inline void removeOwnRoot() { removeRoot(ownRoot()); }

// The storage of the client with its user part for userId(); false when it cannot be had.
inline bool userStorage()
{
    if (!KelvoDB::CKVDBConfig::isInitedBasic()) {
        if (ownRoot().empty()) {
            ownRoot() = scratchFolder("tarnels_fuzz_stores");
            if (ownRoot().empty()) return false;
            atexit(removeOwnRoot);
            setenv("TARNELS_WRITABLE_PATH", ownRoot().c_str(), 1);
        }
        if (!CTNDataManager::shared()->initDBConfig_Basic()) return false;
    }
    if (KelvoDB::CKVDBConfig::isInitedUserRelated()) return true;
    CUserInfo::shared()->setAccountInfo(userId(), "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8");
    return CTNDataManager::shared()->initDBConfig_UserRelated();
}

// Closes every database and deletes what the user's folder holds, so the next input starts from
// a device that never stored anything for this user.
inline void freshUserFolder()
{
    KelvoDB::CKVFileCommit::waitForQueue();
    KelvoDB::CKVSqliteMgr::purgeShared();
    const std::string folder = KelvoDB::CKVDBConfig::getUserPath();
    if (folder.empty()) return;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// A fixture of the stand-in server (tools/server/data/<name>.json) as text; empty when missing.
inline std::string serverData(const std::string& name)
{
    std::ifstream in(std::string(FUZZ_SERVER_DATA "/") + name + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The player record the stand-in server gives a new account, as a login reads it; false when
// the fixture does not read.
inline bool samplePlayer()
{
    static const std::string profile = serverData("getUserInfo");
    return CUserInfo::shared()->parseJsonData_UserInfo(profile.c_str());
}

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzzsupport

#endif
