/*
 * Gives the purge registry pairs of a class name and the address of that class's static purge
 * function. Nothing is purged or created here, as only addresses are taken.
 * CGameStateManager::shared() runs the list each time it makes a manager, so after a purge the
 * same names can reach the registry again within one process.
 */
#include "GameState/GameStatePurges.h"

#include "Audio/AudioManager.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/Settings/Settings.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameStateManager.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "Notifications/NotificationsMgr.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "modules/AIEngine/KelvoAIEngine.h"
#include "sqlite/KVSqliteMgr.h"

namespace ns_GameStatePurges {

void registerPurges()
{
    using ns_PurgeRegistry::registerPurge;
    // The name is a plain string that the compiler does not check against the function beside it:
    // renaming a class means changing both.
    registerPurge("CUIWindowManager", &CUIWindowManager::purgeShared);
    // This one entry also covers the state objects, the resource manager, the tables and the word
    // filter, which the manager's destructor purges; they have no line of their own here.
    registerPurge("CGameStateManager", &CGameStateManager::purgeShared);
    registerPurge("CAudioManager", &CAudioManager::purgeShared);
    registerPurge("CHttpInterfaceManager", &CHttpInterfaceManager::purgeShared);
    registerPurge("CTarnelsDelegate", &CTarnelsDelegate::purgeShared);
    registerPurge("CNotificationsMgr", &CNotificationsMgr::purgeShared);
    registerPurge("CCacheData", &CCacheData::purgeShared);
    registerPurge("CDefinitionData", &CDefinitionData::purgeShared);
    registerPurge("CLocalAccount", &CLocalAccount::purgeShared);
    registerPurge("CSettings", &CSettings::purgeShared);
    registerPurge("CUserData", &CUserData::purgeShared);
    registerPurge("CUserInfo", &CUserInfo::purgeShared);
    registerPurge("CTNDataManager", &CTNDataManager::purgeShared);
    registerPurge("CGuideHelper", &CGuideHelper::purgeShared);
    registerPurge("CGuideUI", &CGuideUI::purgeShared);
    registerPurge("CGuiGuideMain", &CGuiGuideMain::purgeShared);
    registerPurge("KelvoDB::CKVSqliteMgr", &KelvoDB::CKVSqliteMgr::purgeShared);
    registerPurge("KelvoAI::KelvoAIEngine", &KelvoAI::KelvoAIEngine::purgeKelvoAIShared);
}

}  // namespace ns_GameStatePurges
