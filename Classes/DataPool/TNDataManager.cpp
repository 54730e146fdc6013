/*
 * Sets up the storage layout in two stages, first the part that needs no user, then the part tied
 * to the current user. The user stage runs the basic one itself when that is not done yet, and
 * passes on the id and key that CUserInfo holds at that moment. Whether a stage is done is asked
 * of CKVDBConfig, not remembered here, so purging this manager does not undo either stage.
 */
#include "DataPool/TNDataManager.h"

#include <memory>

#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/UserInfo/UserInfo.h"

using namespace KelvoDB;

namespace {

std::unique_ptr<CTNDataManager> s_pTNDataManager;
const std::map<E_TblDefinitionData, const char*>* s_pDefinitionMapForTest = NULL;

const std::map<E_TblDefinitionData, const char*>& definitionDataMap()
{
    // Chosen anew on each call. Only the address of a test map is kept, so that map has to outlive
    // its use, until NULL restores the configured one.
    return s_pDefinitionMapForTest ? *s_pDefinitionMapForTest : CTarnelsConfig::getTblNameDefinitionDataConfig();
}

}  // namespace

#ifdef TARNELS_TEST_HOOKS
void CTNDataManager::useDefinitionDataMapForTest(const std::map<E_TblDefinitionData, const char*>* pMap)
{
    s_pDefinitionMapForTest = pMap;
}
#endif

CTNDataManager* CTNDataManager::shared()
{
    if (!s_pTNDataManager) s_pTNDataManager.reset(new CTNDataManager());
    return s_pTNDataManager.get();
}

void CTNDataManager::purgeShared()
{
    s_pTNDataManager.reset();
}

bool CTNDataManager::initDBConfig_Basic()
{
    if (CKVDBConfig::isInitedBasic()) return true;
    if (CKVDBConfig::initBasic(CTarnelsConfig::getTarnelsRootDirectoryName(), CTarnelsConfig::getLocalDBTypeConfig(),
                               CTarnelsConfig::getTblNameSettingsConfig(), CTarnelsConfig::getTblNameServersDataConfig(),
                               CTarnelsConfig::getTblNameLocalAccountConfig())) {
        return true;
    }
    cocos2d::CCLog("CTNDataManager::initDBConfig_Basic: the storage layout was refused");
    return false;
}

bool CTNDataManager::initDBConfig_UserRelated()
{
    if (!CKVDBConfig::isInitedBasic() && !initDBConfig_Basic()) return false;
    // A layout already in place is kept without looking at CUserInfo, so a changed user id has no
    // effect here while CKVDBConfig still reports this stage as done.
    if (CKVDBConfig::isInitedUserRelated()) return true;
    CUserInfo* info = CUserInfo::shared();
    if (CKVDBConfig::initUserRelated(
            info->m_strTNUserID.c_str(), info->m_strUserNetKey.c_str(), CTarnelsConfig::getTblNameCacheDataConfig(),
            CTarnelsConfig::getTblNameUserInfoConfig(), definitionDataMap(), CTarnelsConfig::getTblNameInstanceDataConfig(),
            CTarnelsConfig::getTblNameInstanceSyncDataConfig(), CTarnelsConfig::getTblNameMailDataConfig(),
            CTarnelsConfig::getTblNameMailSyncDataConfig(), CTarnelsConfig::getTblNameShopDataConfig(),
            CTarnelsConfig::getTblNameUserDataConfig())) {
        return true;
    }
    cocos2d::CCLog("CTNDataManager::initDBConfig_UserRelated: the user storage of \"%s\" was refused",
                   info->m_strTNUserID.c_str());
    return false;
}
