/*
 * Answers the client's configuration questions from three sources: compiled-in constants, choices
 * made at run time and two environment variables. The run-time choices live in one Deployment
 * object, and the server URLs are built from its address on first use or when an address is set,
 * so setServerAddress takes precedence over the environment. The HTTP timeout is held apart from
 * that object and is worked out on each call. The storage layout is kept in constant arrays, which
 * each getter loads into its own map on the first call and then returns by reference.
 */
#include "Config/TarnelsConfig.h"

#include <algorithm>
#include <cstdlib>
#include "base/CCConsole.h"
#include "package/BRPackageKeys.h"

using namespace KelvoDB;

namespace ns_TarnelsConfig {

// Each database type needs its own folder name: the loader refuses the whole list when two rows
// share one. The store name beside it is not checked.
const SC_LocalDBTypeConfig ArrSC_LocalDBTypeConfig[12] = {
    {LDBT_CacheData, {"DIR_CacheData", "DB_CacheData"}},
    {LDBT_Settings, {"DIR_Settings", "DB_Settings"}},
    {LDBT_UserInfo, {"DIR_UserInfo", "DB_UserInfo"}},
    {LDBT_DefinitionData, {"DIR_DefinitionData", "DB_DefinitionData"}},
    {LDBT_InstanceData, {"DIR_InstanceData", "DB_InstanceData"}},
    {LDBT_InstanceSyncData, {"DIR_InstanceSyncData", "DB_InstanceSyncData"}},
    {LDBT_ServersData, {"DIR_ServersData", "DB_ServersData"}},
    {LDBT_LocalAccount, {"DIR_LocalAccount", "DB_LocalAccount"}},
    {LDBT_MailData, {"DIR_MailData", "DB_MailData"}},
    {LDBT_MailSyncData, {"DIR_MailSyncData", "DB_MailSyncData"}},
    {LDBT_ShopData, {"DIR_ShopData", "DB_ShopData"}},
    {LDBT_UserData, {"DIR_UserData", "DB_UserData"}},
};

// In this and the following arrays a row joins an enumerator to its table name. The enumerator is
// stored as a plain int and cast back by the loader, so a row with an enumerator of another
// database would compile and land under a wrong key.
const SC_TblNameConfig ArrSC_TblCacheDataConfig[1] = {{TblCacheData_CacheData, "TBL_CacheData"}};
const SC_TblNameConfig ArrSC_TblSettingsConfig[1] = {{TblSettings_Settings, "TBL_Settings"}};
const SC_TblNameConfig ArrSC_TblUserInfoConfig[1] = {{TblUserInfo_UserInfo, "TBL_UserInfo"}};

// The size is written here and in the header's extern declaration, so adding a row means changing
// both. With a size larger than the list, the remaining rows get a null name, and two of those
// already collide and make the load fail.
const SC_TblNameConfig ArrSC_TblDefinitionDataConfig[42] = {
    {TblDefinitionData_TNWorldMap, "TBL_TNWorldMap"},
    {TblDefinitionData_TNInstanceScene, "TBL_TNInstanceScene"},
    {TblDefinitionData_SkillDefinition, "TBL_SkillDefinition"},
    {TblDefinitionData_SkillEffectDefinition, "TBL_SkillEffectDefinition"},
    {TblDefinitionData_HeroDefinition, "TBL_HeroDefinition"},
    {TblDefinitionData_ExpCardDefinition, "TBL_ExpCardDefinition"},
    {TblDefinitionData_GoodsDefinition, "TBL_GoodsDefinition"},
    {TblDefinitionData_EquipPropDefinition, "TBL_EquipPropDefinition"},
    {TblDefinitionData_EquipUpgradeDefinition, "TBL_EquipUpgradeDefinition"},
    {TblDefinitionData_SymbolDefinition, "TBL_SymbolDefinition"},
    {TblDefinitionData_SourceDefinition, "TBL_SourceDefinition"},
    {TblDefinitionData_TeamCombDefinition, "TBL_TeamCombDefinition"},
    {TblDefinitionData_TNPriceDefinition, "TBL_TNPriceDefinition"},
    {TblDefinitionData_MonsterDefinition, "TBL_MonsterDefinition"},
    {TblDefinitionData_CombAwardDefinition, "TBL_CombAwardDefinition"},
    {TblDefinitionData_BeadAwardDefinition, "TBL_BeadAwardDefinition"},
    {TblDefinitionData_BombAwardDefinition, "TBL_BombAwardDefinition"},
    {TblDefinitionData_BeadDefinition, "TBL_BeadDefinition"},
    {TblDefinitionData_LevelDefinition, "TBL_LevelDefinition"},
    {TblDefinitionData_LoginBonusDefinition, "TBL_LoginBonusDefinition"},
    {TblDefinitionData_ObstacleDefinition, "TBL_ObstacleDefinition"},
    {TblDefinitionData_ResearchDefinition, "TBL_ResearchDefinition"},
    {TblDefinitionData_VIPBenefitDefinition, "TBL_VIPBenefitDefinition"},
    {TblDefinitionData_VIPDefinition, "TBL_VIPDefinition"},
    {TblDefinitionData_DepositDefinition, "TBL_DepositDefinition"},
    {TblDefinitionData_UpgradationDefinition, "TBL_UpgradationDefinition"},
    {TblDefinitionData_TNInstanceStarAward, "TBL_TNInstanceStarAward"},
    {TblDefinitionData_BulletDefinition, "TBL_BulletDefinition"},
    {TblDefinitionData_DailyActivityDefinition, "TBL_DailyActivityDefinition"},
    {TblDefinitionData_AchievementDefinition, "TBL_AchievementDefinition"},
    {TblDefinitionData_AchievRewardDefinition, "TBL_AchievRewardDefinition"},
    {TblDefinitionData_StaminaPickupDefinition, "TBL_StaminaPickupDefinition"},
    {TblDefinitionData_HolidayActDefinition, "TBL_HolidayActDefinition"},
    {TblDefinitionData_ActInstanceDefinition, "TBL_ActInstanceDefinition"},
    {TblDefinitionData_ActDiffDefinition, "TBL_ActDiffDefinition"},
    {TblDefinitionData_UserGuideDefinition, "TBL_UserGuideDefinition"},
    {TblDefinitionData_UserGuideStepDefinition, "TBL_UserGuideStepDefinition"},
    {TblDefinitionData_GUTips, "TBL_GUTips"},
    {TblDefinitionData_GiftDefinition, "TBL_GiftDefinition"},
    {TblDefinitionData_GiftAwardDefinition, "TBL_GiftAwardDefinition"},
    {TblDefinitionData_SubGoodsDefinition, "TBL_SubGoodsDefinition"},
    {TblDefinitionData_TNInstanceStarBoxAward, "TBL_TNInstanceStarBoxAward"},
};

const SC_TblNameConfig ArrSC_TblInstanceDataConfig[2] = {
    {TblInstanceData_InstanceData, "TBL_InstanceData"},
    {TblInstanceData_ActInsData, "TBL_ActInsData"},
};
const SC_TblNameConfig ArrSC_TblInstanceSyncDataConfig[1] = {
    {TblInstanceSyncData_InstanceSyncData, "TBL_InstanceSyncData"}};
const SC_TblNameConfig ArrSC_TblServersDataConfig[1] = {{TblServersData_ServersList, "TBL_ServersList"}};
const SC_TblNameConfig ArrSC_TblLocalAccountConfig[1] = {{TblLocalAccount_Account, "TBL_Account"}};
const SC_TblNameConfig ArrSC_TblMailDataConfig[2] = {
    {TblMailData_TNEmailReward, "TBL_TNEmailReward"},
    {TblMailData_TNUserEmail, "TBL_TNUserEmail"},
};
const SC_TblNameConfig ArrSC_TblMailSyncDataConfig[1] = {{TblMailSyncData_MailSyncRecord, "TBL_MailSyncRecord"}};
const SC_TblNameConfig ArrSC_TblShopDataConfig[1] = {{TblShopData_TNShoppingStore, "TBL_TNShoppingStore"}};

const SC_TblNameConfig ArrSC_TblUserDataConfig[25] = {
    {TblUserData_TNUserHeroCards, "TBL_TNUserHeroCards"},
    {TblUserData_TNUserEquipment, "TBL_TNUserEquipment"},
    {TblUserData_TNCardTeamMember, "TBL_TNCardTeamMember"},
    {TblUserData_TNCardTeam, "TBL_TNCardTeam"},
    {TblUserData_TNUserExpCards, "TBL_TNUserExpCards"},
    {TblUserData_TNUserSkillCards, "TBL_TNUserSkillCards"},
    {TblUserData_TNInstanceRecord, "TBL_TNInstanceRecord"},
    {TblUserData_TMP_TNInstanceRecord, "TBL_TMP_TNInstanceRecord"},
    {TblUserData_TNActInstanceRecord, "TBL_TNActInstanceRecord"},
    {TblUserData_TMP_TNActInstanceRecord, "TBL_TMP_TNActInstanceRecord"},
    {TblUserData_TNStarAwardPickup, "TBL_TNStarAwardPickup"},
    {TblUserData_TNFriendCard, "TBL_TNFriendCard"},
    {TblUserData_TNUserLoginBonus, "TBL_TNUserLoginBonus"},
    {TblUserData_TNUserOperationRec, "TBL_TNUserOperationRec"},
    {TblUserData_TNDailyRewardRec, "TBL_TNDailyRewardRec"},
    {TblUserData_TNAchievementRec, "TBL_TNAchievementRec"},
    {TblUserData_TNWorshipRec, "TBL_TNWorshipRec"},
    {TblUserData_TNStorage, "TBL_TNStorage"},
    {TblUserData_TNFriends, "TBL_TNFriends"},
    {TblUserData_TNUserSymbol, "TBL_TNUserSymbol"},
    {TblUserData_Monthcard_log, "TBL_Monthcard_log"},
    {TblUserData_TNNewUserTasksRec, "TBL_TNNewUserTasksRec"},
    {TblUserData_TN7DayGiftPickupRec, "TBL_TN7DayGiftPickupRec"},
    {TblUserData_UserPickupGiftRec, "TBL_UserPickupGiftRec"},
    {TblUserData_TNStarBoxAwardPickup, "TBL_TNStarBoxAwardPickup"},
};

bool LoadLocalDBTypeConfig(std::map<E_LocalDBType, SC_DirDBFile>& map, const SC_LocalDBTypeConfig* pArray,
                           unsigned int nCount)
{
    map.clear();
    // Holds strings rather than pointers, so two folder names are compared by their text.
    std::set<std::string> folders;
    for (unsigned int i = 0; i < nCount; ++i) {
        const char* folder = pArray[i].stDirDBFile.szDir;
        // A null folder counts as the empty name, since a std::string cannot be built from null; a
        // second null or empty folder is therefore a duplicate. Either a repeated folder or a
        // repeated type ends the load, and the map is emptied so that callers never see part of a
        // list.
        if (!folders.insert(folder ? folder : "").second || !map.emplace(pArray[i].eType, pArray[i].stDirDBFile).second) {
            map.clear();
            return false;
        }
    }
    return true;
}

}  // namespace ns_TarnelsConfig

using namespace ns_TarnelsConfig;

namespace {

// Takes the array by reference so that its length comes from its type; the count follows the
// array's declared size, and a plain pointer does not compile.
template <std::size_t N>
constexpr unsigned int countOf(const SC_TblNameConfig (&)[N])
{
    return (unsigned int)N;
}

// One table-name map getter: its map, loaded flag and array.
#define TBL_NAME_GETTER(Getter, Enum, Array)                                                 \
    const std::map<Enum, const char*>& CTarnelsConfig::Getter()                               \
    {                                                                                         \
        static std::map<Enum, const char*> s_map;                                             \
        static bool s_bLoaded = false;                                                        \
        return LoadOnce(s_map, s_bLoaded, Array, countOf(Array), LoadTblNameConfig<Enum>);    \
    }

// The choices of this run. Each has a flag beside its value, because the value alone cannot tell
// "not set" from a setting that equals the default or is empty. An empty strCentralServerUrl means
// that the URLs have not been built yet.
struct Deployment
{
    bool bAddressSet = false;
    std::string strHostPort = c_szDefaultServerHost;
    std::string strCentralServerUrl;
    std::string strNoticeUrl;
    std::string strUrlForActiveAccount;
    bool bWorkingDirectorySet = false;
    std::string strWorkingDirectory;
    bool bPackageModeSet = false;
    bool bPackageMode = c_bPackageModeEnable;
};

// The object is created on the first call, so it is ready even when a static initialiser of
// another source file asks for it.
Deployment& deployment()
{
    static Deployment s_deployment;
    return s_deployment;
}

// "host" or "host:port", port 1 to 65535; no blanks, slashes or other URL parts.
bool isServerAddress(const std::string& address)
{
    // The last colon separates the port: "game:8080" gives "game" and "8080". Without a colon,
    // substr takes the whole text as the host. Any earlier colon stays in the host and is refused
    // below, so "a:1:2" and bare IPv6 addresses fail.
    std::size_t colon = address.rfind(':');
    std::string host = address.substr(0, colon);
    if (host.empty() || host.find_first_of(" \t/\\?#@:") != std::string::npos) return false;
    if (colon == std::string::npos) return true;
    std::string port = address.substr(colon + 1);
    // Checking for digits first shuts out the signs and blanks that strtol would accept. Five
    // digits at most keep the value within 99999, so the conversion cannot overflow; "70000" gets
    // through here and fails the range check.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    long value = strtol(port.c_str(), nullptr, 10);
    return value >= 1 && value <= 65535;
}

// Rebuilds the three stored URLs together, so they always name the same host. Call it after each
// change of strHostPort.
void buildUrls(Deployment& d)
{
    std::string base = "http://" + d.strHostPort;
    d.strCentralServerUrl = base + c_szCentralServerPath;
    d.strNoticeUrl = base + c_szNoticePath;
    d.strUrlForActiveAccount = base + c_szUrlForActiveAccountPath;
}

// The address in force: the run option's, else $TARNELS_SERVER's, else the default host.
Deployment& urls()
{
    Deployment& d = deployment();
    // The environment is read only while no URL has been built. An address set by setServerAddress
    // has already built them, so the variable is then not looked at, and later changes to it have
    // no effect.
    if (d.strCentralServerUrl.empty()) {
        const char* env = getenv("TARNELS_SERVER");
        if (!d.bAddressSet && env && *env) {
            if (isServerAddress(env)) {
                d.strHostPort = env;
            } else {
                // A malformed value is logged and the default host stays. As the URLs are built
                // right after, the message is not repeated on the next call.
                cocos2d::CCLog("CTarnelsConfig::getCentralServerUrl: TARNELS_SERVER \"%s\" is not host[:port]", env);
            }
        }
        buildUrls(d);
    }
    return d;
}

}  // namespace

// These three return pointers into the stored strings. A later setServerAddress rewrites those
// strings, so callers should copy the text or ask again rather than keep the pointer.
const char* CTarnelsConfig::getCentralServerUrl() { return urls().strCentralServerUrl.c_str(); }
const char* CTarnelsConfig::getNoticeUrl() { return urls().strNoticeUrl.c_str(); }
const char* CTarnelsConfig::getUrlForActiveAccount() { return urls().strUrlForActiveAccount.c_str(); }

namespace {
// The request bound set at run time, in seconds; 0 means none is set.
int s_nHttpTimeout = 0;
}

int CTarnelsConfig::getHttpTimeout()
{
    // A bound set by setHttpTimeout is returned before the environment is read. Without one, the
    // variable is read again on every call, so a change to it takes effect at once.
    if (s_nHttpTimeout > 0) return s_nHttpTimeout;
    const char* env = getenv("TARNELS_HTTP_TIMEOUT");
    if (env && *env) {
        char* end = nullptr;
        long value = strtol(env, &end, 10);
        // The whole text has to be a number from 1 to 3000: "45" is taken, while "45s" stops at
        // the "s" and "0" or "3001" is out of range. A number too large for long comes back from
        // strtol as the largest long and fails the same range check.
        if (end && *end == '\0' && value > 0 && value <= ns_TarnelsConfig::c_nHttpTimeoutSeconds) return (int)value;
        cocos2d::CCLog("CTarnelsConfig::getHttpTimeout: TARNELS_HTTP_TIMEOUT \"%s\" is not 1 to %d seconds", env,
                       ns_TarnelsConfig::c_nHttpTimeoutSeconds);
    }
    // Reached when the variable is unset, empty or refused.
    return ns_TarnelsConfig::c_nHttpRequestTimeoutSeconds;
}

void CTarnelsConfig::setHttpTimeout(int nSeconds)
{
    // Zero and negative values are stored as 0, the mark for "not set", which gives the choice
    // back to the environment or the default.
    s_nHttpTimeout = nSeconds > 0 ? nSeconds : 0;
}

int CTarnelsConfig::getHttpConnectTimeout()
{
    // A connection is part of its request, so it may not be allowed more time: with the default of
    // 30 s the answer is 10, with a request bound of 5 s it is 5.
    return std::min(ns_TarnelsConfig::c_nHttpConnectTimeoutSeconds, getHttpTimeout());
}

bool CTarnelsConfig::setServerAddress(const std::string& strAddress)
{
    // Checked before anything is stored, so a refused address leaves the present address and URLs
    // in force.
    if (!isServerAddress(strAddress)) {
        cocos2d::CCLog("CTarnelsConfig::setServerAddress: \"%s\" is not host[:port]", strAddress.c_str());
        return false;
    }
    Deployment& d = deployment();
    d.bAddressSet = true;
    d.strHostPort = strAddress;
    // Built at once rather than on the next getter call, because urls() skips its work when URLs
    // from an earlier address exist.
    buildUrls(d);
    return true;
}

const char* CTarnelsConfig::getWorkingDirectory()
{
    Deployment& d = deployment();
    // The flag decides, not the text, so a directory set to the empty string is returned as it is
    // and does not fall back to the compiled one.
    if (d.bWorkingDirectorySet) return d.strWorkingDirectory.c_str();
#ifdef TARNELS_RESOURCE_DIR
    // A build that defines this macro fixes the folder at compile time; its text is returned
    // unchanged, so the definition has to end with "/" itself.
    return TARNELS_RESOURCE_DIR;
#else
    return "Resources/";
#endif
}

void CTarnelsConfig::setWorkingDirectory(const std::string& strDirectory)
{
    Deployment& d = deployment();
    d.bWorkingDirectorySet = true;
    d.strWorkingDirectory = strDirectory;
    // Adds the closing slash callers rely on when they append a file name: "data" becomes "data/",
    // and "data/" stays. An empty name is left alone, since a slash would turn it into the root
    // directory.
    if (!d.strWorkingDirectory.empty() && d.strWorkingDirectory.back() != '/') d.strWorkingDirectory += '/';
}

bool CTarnelsConfig::isPackageModeEnable()
{
    const Deployment& d = deployment();
    return d.bPackageModeSet ? d.bPackageMode : c_bPackageModeEnable;
}

void CTarnelsConfig::setPackageModeEnable(bool bEnable)
{
    Deployment& d = deployment();
    d.bPackageModeSet = true;
    d.bPackageMode = bEnable;
}

#ifdef TARNELS_TEST_HOOKS
// Puts a fresh object in place of the old one, which also empties the built URLs. The bound kept
// by setHttpTimeout is not part of it and has to be cleared with setHttpTimeout(0).
void CTarnelsConfig::resetDeploymentForTests() { deployment() = Deployment(); }
#endif

int CTarnelsConfig::getPackageKey() { return ns_BRPackageKeys::packageKeyParameter; }

const std::map<E_LocalDBType, SC_DirDBFile>& CTarnelsConfig::getLocalDBTypeConfig()
{
    static std::map<E_LocalDBType, SC_DirDBFile> s_map;
    static bool s_bLoaded = false;
    // The 12 is the array's declared size and has to change with it. After a failed load the
    // caller gets an empty map, not an error.
    return LoadOnce(s_map, s_bLoaded, ArrSC_LocalDBTypeConfig, 12, LoadLocalDBTypeConfig);
}

// Each line defines one getter with its own map and flag, so a duplicate in one array empties that
// getter's map and leaves the others working. The enumeration has to be the one the array's rows
// were written with. The maps hold pointers to the arrays' string literals, which last for the
// whole run.
TBL_NAME_GETTER(getTblNameCacheDataConfig, E_TblCacheData, ArrSC_TblCacheDataConfig)
TBL_NAME_GETTER(getTblNameSettingsConfig, E_TblSettings, ArrSC_TblSettingsConfig)
TBL_NAME_GETTER(getTblNameUserInfoConfig, E_TblUserInfo, ArrSC_TblUserInfoConfig)
TBL_NAME_GETTER(getTblNameDefinitionDataConfig, E_TblDefinitionData, ArrSC_TblDefinitionDataConfig)
TBL_NAME_GETTER(getTblNameInstanceDataConfig, E_TblInstanceData, ArrSC_TblInstanceDataConfig)
TBL_NAME_GETTER(getTblNameInstanceSyncDataConfig, E_TblInstanceSyncData, ArrSC_TblInstanceSyncDataConfig)
TBL_NAME_GETTER(getTblNameServersDataConfig, E_TblServersData, ArrSC_TblServersDataConfig)
TBL_NAME_GETTER(getTblNameLocalAccountConfig, E_TblLocalAccount, ArrSC_TblLocalAccountConfig)
TBL_NAME_GETTER(getTblNameMailDataConfig, E_TblMailData, ArrSC_TblMailDataConfig)
TBL_NAME_GETTER(getTblNameMailSyncDataConfig, E_TblMailSyncData, ArrSC_TblMailSyncDataConfig)
TBL_NAME_GETTER(getTblNameShopDataConfig, E_TblShopData, ArrSC_TblShopDataConfig)
TBL_NAME_GETTER(getTblNameUserDataConfig, E_TblUserData, ArrSC_TblUserDataConfig)

std::string CTarnelsConfig::getPublisherLoginUrl()
{
    // Goes through urls() rather than deployment(), so that $TARNELS_SERVER has been taken into
    // account even if this is the first URL asked for. The string is built on each call and
    // belongs to the caller, so a later change of address does not touch it.
    return "http://" + urls().strHostPort + c_szPublisherLoginPath;
}

std::string CTarnelsConfig::getPublisherPayUrl()
{
    return "http://" + urls().strHostPort + c_szPublisherPayPath;
}
