// libFuzzer target for the settings store (small named values in one XML file, read with
// tinyxml2): any bytes as the stored file read as values or as nothing, and a value set
// afterwards always reads back, the damaged file replaced by a fresh one if need be.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "fuzz_reach.h"
#include "xml/KVXmlMgr.h"

using namespace KelvoDB;

namespace {

std::string s_settingsFuzzRoot;

void removeSettingsFuzzRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(s_settingsFuzzRoot, ignored);
}

// The stores live in a folder of this process's own, never in the player's.
bool configureSettingsStore()
{
    if (!s_settingsFuzzRoot.empty()) return true;
    char folder[] = "/tmp/tarnels_fuzz_settings_XXXXXX";
    if (!mkdtemp(folder)) return false;
    s_settingsFuzzRoot = folder;
    atexit(removeSettingsFuzzRoot);
    setenv("TARNELS_WRITABLE_PATH", folder, 1);
    static const SC_DirDBFile kFolders[] = {
        {"DIR_CacheData", "DB_CacheData"},         {"DIR_Settings", "DB_Settings"},
        {"DIR_UserInfo", "DB_UserInfo"},           {"DIR_DefinitionData", "DB_DefinitionData"},
        {"DIR_InstanceData", "DB_InstanceData"},   {"DIR_InstanceSyncData", "DB_InstanceSyncData"},
        {"DIR_ServersData", "DB_ServersData"},     {"DIR_LocalAccount", "DB_LocalAccount"},
        {"DIR_MailData", "DB_MailData"},           {"DIR_MailSyncData", "DB_MailSyncData"},
        {"DIR_ShopData", "DB_ShopData"},           {"DIR_UserData", "DB_UserData"},
    };
    std::map<E_LocalDBType, SC_DirDBFile> types;
    for (int i = 0; i < 12; ++i) types[(E_LocalDBType)i] = kFolders[i];
    return CKVDBConfig::initBasic("TarnelsRoot", types, {{TblSettings_Settings, "TBL_Settings"}},
                                  {{TblServersData_ServersList, "TBL_ServersList"}},
                                  {{TblLocalAccount_Account, "TBL_Account"}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (!configureSettingsStore()) abort();
    const std::string path = CKVXmlMgr::getFile(LDBT_Settings, TblSettings_Settings);
    if (path.empty()) abort();
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) abort();
    const bool written = size == 0 || fwrite(data, 1, size, file) == size;
    if (fclose(file) != 0 || !written) abort();
    fuzzreach::reached();
    for (const char* key : {"Music", "Sound", "Language", "bad key"}) {
        std::string value = "<untouched>";
        if (!CKVXmlMgr::getStringForKey(LDBT_Settings, TblSettings_Settings, key, value) && value != "<untouched>")
            abort();
    }
    CKVXmlMgr::setStringForKey(LDBT_Settings, TblSettings_Settings, "Music", "0 & <1>");
    std::string value;
    if (!CKVXmlMgr::getStringForKey(LDBT_Settings, TblSettings_Settings, "Music", value) || value != "0 & <1>")
        abort();
    remove(path.c_str());
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
