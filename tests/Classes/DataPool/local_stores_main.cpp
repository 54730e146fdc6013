// The test program's entry. Run as "--second-process JOB ..." it is a fresh process on the same
// writable folder (inherited in TARNELS_WRITABLE_PATH), doing one job and printing what it found.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "base_inc/KVDBConfig.h"
#include "sqlite/KVSqliteMgr.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/LocalAccount/LocalAccountSql.h"
#include "DataPool/Settings/Settings.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserInfo/UserInfo.h"

namespace {

// The user step taken first in a process where nothing is registered yet; the stores written
// afterwards show where each part landed.
int registerUserFirst(const char* szUserID, const char* szKey)
{
    CUserInfo::shared()->setAccountInfo(szUserID, szKey);
    bool user = CTNDataManager::shared()->initDBConfig_UserRelated();
    printf("user_step=%d basic=%d user=%d\n", (int)user, (int)KelvoDB::CKVDBConfig::isInitedBasic(),
           (int)KelvoDB::CKVDBConfig::isInitedUserRelated());
    CSettings::shared()->setCached(eSettingsKey_Music, 2);
    CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 5);
    return 0;
}

template <typename Store, typename Key>
void printCached(const char* szName, Store* store, Key eKey)
{
    int value = 0;
    if (store->getCached(eKey, &value)) {
        printf("%s=%d\n", szName, value);
    } else {
        printf("%s=absent\n", szName);
    }
}

// A restart: register as the shell and the login do, then load every store.
int reload(const char* szUserID, const char* szKey)
{
    if (!CTNDataManager::shared()->initDBConfig_Basic()) return 2;
    CUserInfo::shared()->setAccountInfo(szUserID, szKey);
    if (!CTNDataManager::shared()->initDBConfig_UserRelated()) return 3;
    CSettings* settings = CSettings::shared();
    settings->loadSettings();
    printCached("Music", settings, eSettingsKey_Music);
    printCached("LocalNotifications", settings, eSettingsKey_LocalNotifications);
    CCacheData* cache = CCacheData::shared();
    cache->loadCacheData();
    for (int key = 1; key <= 14; ++key) {
        std::string name = "cache" + std::to_string(key);
        printCached(name.c_str(), cache, (E_CacheKey)key);
    }
    std::map<std::string, SC_RecAccount> accounts;
    printf("accounts_loaded=%d\n", (int)CLocalAccountSql::loadTable(KelvoDB::TblLocalAccount_Account, accounts));
    for (const auto& entry : accounts) {
        const SC_RecAccount& r = entry.second;
        printf("account=%s|%s|%s|%s|%d|%s\n", r.m_strTNUserID.c_str(), r.m_strUserNetKey.c_str(),
               r.m_strAccountName.c_str(), r.m_strPwdMD5.c_str(), r.m_nDisplay, r.m_strLoginTime.c_str());
    }
    KelvoDB::CKVSqliteMgr::purgeShared();
    CCacheData::purgeShared();
    CSettings::purgeShared();
    CUserInfo::purgeShared();
    CTNDataManager::purgeShared();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && strcmp(argv[1], "--second-process") == 0) {
        if (argc == 5 && strcmp(argv[2], "register-user-first") == 0) return registerUserFirst(argv[3], argv[4]);
        if (argc == 5 && strcmp(argv[2], "reload") == 0) return reload(argv[3], argv[4]);
        fprintf(stderr, "unknown second-process job\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
