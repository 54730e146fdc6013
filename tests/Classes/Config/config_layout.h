#ifndef __CONFIG_LAYOUT_H__
#define __CONFIG_LAYOUT_H__

#include "Config/TarnelsConfig.h"
#include "base_inc/KVDBConfig.h"

namespace configtest {

// Registers the storage layout from the compiled configuration, as the shell does at start-up
// and at login, for the given user.
inline bool registerConfiguredLayout(const char* szUserID, const char* szKey = "key")
{
    return KelvoDB::CKVDBConfig::initBasic(
               CTarnelsConfig::getTarnelsRootDirectoryName(), CTarnelsConfig::getLocalDBTypeConfig(),
               CTarnelsConfig::getTblNameSettingsConfig(), CTarnelsConfig::getTblNameServersDataConfig(),
               CTarnelsConfig::getTblNameLocalAccountConfig()) &&
           KelvoDB::CKVDBConfig::initUserRelated(
               szUserID, szKey, CTarnelsConfig::getTblNameCacheDataConfig(), CTarnelsConfig::getTblNameUserInfoConfig(),
               CTarnelsConfig::getTblNameDefinitionDataConfig(), CTarnelsConfig::getTblNameInstanceDataConfig(),
               CTarnelsConfig::getTblNameInstanceSyncDataConfig(), CTarnelsConfig::getTblNameMailDataConfig(),
               CTarnelsConfig::getTblNameMailSyncDataConfig(), CTarnelsConfig::getTblNameShopDataConfig(),
               CTarnelsConfig::getTblNameUserDataConfig());
}

}  // namespace configtest

#endif
