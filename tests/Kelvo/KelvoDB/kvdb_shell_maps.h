#ifndef __KVDB_SHELL_MAPS_H__
#define __KVDB_SHELL_MAPS_H__

#include <map>
#include <string>

#include "base_inc/KVDBConfig.h"

namespace kvdbtest {

// The application shell's storage layout, as it hands it over: the twelve folder and store
// names and every table name, as static texts. Shared by the tests and the benchmarks.
struct ShellMaps
{
    std::map<KelvoDB::E_LocalDBType, KelvoDB::SC_DirDBFile> types;
    std::map<KelvoDB::E_TblCacheData, const char*> cacheData;
    std::map<KelvoDB::E_TblSettings, const char*> settings;
    std::map<KelvoDB::E_TblUserInfo, const char*> userInfo;
    std::map<KelvoDB::E_TblDefinitionData, const char*> definitionData;
    std::map<KelvoDB::E_TblInstanceData, const char*> instanceData;
    std::map<KelvoDB::E_TblInstanceSyncData, const char*> instanceSyncData;
    std::map<KelvoDB::E_TblServersData, const char*> serversData;
    std::map<KelvoDB::E_TblLocalAccount, const char*> localAccount;
    std::map<KelvoDB::E_TblMailData, const char*> mailData;
    std::map<KelvoDB::E_TblMailSyncData, const char*> mailSyncData;
    std::map<KelvoDB::E_TblShopData, const char*> shopData;
    std::map<KelvoDB::E_TblUserData, const char*> userData;
};

// A fresh copy each call, so a test may damage its own.
ShellMaps shellMaps();

// The shell's basic and user storage setups, with the root "TarnelsRoot".
bool initBasicAsShell(const ShellMaps& maps = shellMaps());
bool initUserAsShell(const char* szUserID, const char* szKey, const ShellMaps& maps = shellMaps());

// Bytes of a file, and whether it exists.
std::string readBytes(const std::string& path);
bool exists(const std::string& path);
// The relative paths of every file and folder below a folder, folders ending in "/".
std::string listTree(const std::string& folder);

}  // namespace kvdbtest

#endif
