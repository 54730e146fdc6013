#ifndef __TARNELS_CONFIG_H__
#define __TARNELS_CONFIG_H__

#include <map>
#include <set>
#include <string>
#include "base_inc/KVDBDefine.h"

// The client's compiled-in configuration: the game server's endpoint and ids, the client
// version, the resource mode and files, touch and scrolling constants, and the layout of the
// local storage (folder and store of each database type, table names of each database).
namespace ns_TarnelsConfig {

// Hosts and paths. The game server and the publisher's services default to this host; the
// deployment names another with CTarnelsConfig::setServerAddress or $TARNELS_SERVER.
const char* const c_szDefaultServerHost = "127.0.0.1";
const char* const c_szCentralServerPath = "/platform/Tarnel/development/v3/index.php";
const char* const c_szNoticePath = "/platform/Tarnel/development/v3/notice/index.php";
const char* const c_szUrlForActiveAccountPath = "/api/open/Active.ashx";

const char* const c_szCentralServerID = "24003";
// The HTTP client's bounds, in seconds: a connection is made within the connect bound and a
// request answered whole within the request bound, so a player never waits longer on a server
// that does not answer; then the network message offers the way on. CTarnelsConfig::setHttpTimeout
// or $TARNELS_HTTP_TIMEOUT changes the request bound (tests shorten it), up to the long bound.
const int c_nHttpConnectTimeoutSeconds = 10;
const int c_nHttpRequestTimeoutSeconds = 30;
// The configuration's 3,000 s, kept for the one transfer that may need it: the first login's full
// download of the definition tables, large on a slow line. It may take that long only while it
// moves: c_nHttpStallTimeoutSeconds (or the request bound when shorter) below
// c_nHttpStallFloorBytesPerSecond fails it as any other, so a reply that trickles in ends like
// one that never comes.
const int c_nHttpTimeoutSeconds = 3000;
const int c_nHttpStallTimeoutSeconds = 30;
const int c_nHttpStallFloorBytesPerSecond = 1024;
const int c_nChannelIDForGameServer = 105;
const char* const c_szVersionNumber = "1.0.0.3";
const bool c_bPackageModeEnable = true;
const char* const c_szResPathFileName = "ResPath.xml";
const char* const c_szPackageFileName = "data.dat";
const char* const c_szTexturePListSet = "TexturePListConfig.txt";
const float c_fAllowanceMovedRangeForTouchSelected = 30.0f;
const float c_fMaxSpeedForMovingScene = 30.0f;
const float c_fDecelerateForInertial = 40.0f;
const char* const c_szTarnelsRootDirectoryName = "TarnelsRoot";
// The channel store and the publisher's login-verify and pay service (on the game server's host).
// The stand-in game server knows the same app key.
const char* const c_szChannelName = "desktop";
const char* const c_szChannelPayKey = "K7d2Qp9xWm4Rt6Yz1Bn8Vc3Hs5Jf0Lga";
const char* const c_szPublisherAppKey = "5f2c9a0e7b14d3c6a8e9f01b2d4c6e8a";
const char* const c_szPublisherLoginPath = "/login";
const char* const c_szPublisherPayPath = "/pay";
// The analytics service's id of this game, and the channel number it is started with.
const char* const c_szAnalyticsAppId = "3F1A9C0B7E2D4A6C8B1E0F3D5A7C9E2B";
const char* const c_szAnalyticsChannel = "990268923";

struct SC_LocalDBTypeConfig
{
    KelvoDB::E_LocalDBType eType;
    KelvoDB::SC_DirDBFile stDirDBFile;
};

// A table of one database: its enumerator in that database's table enumeration, and its name.
struct SC_TblNameConfig
{
    int nTbl;
    const char* szName;
};

extern const SC_LocalDBTypeConfig ArrSC_LocalDBTypeConfig[12];
extern const SC_TblNameConfig ArrSC_TblCacheDataConfig[1];
extern const SC_TblNameConfig ArrSC_TblSettingsConfig[1];
extern const SC_TblNameConfig ArrSC_TblUserInfoConfig[1];
extern const SC_TblNameConfig ArrSC_TblDefinitionDataConfig[42];
extern const SC_TblNameConfig ArrSC_TblInstanceDataConfig[2];
extern const SC_TblNameConfig ArrSC_TblInstanceSyncDataConfig[1];
extern const SC_TblNameConfig ArrSC_TblServersDataConfig[1];
extern const SC_TblNameConfig ArrSC_TblLocalAccountConfig[1];
extern const SC_TblNameConfig ArrSC_TblMailDataConfig[2];
extern const SC_TblNameConfig ArrSC_TblMailSyncDataConfig[1];
extern const SC_TblNameConfig ArrSC_TblShopDataConfig[1];
extern const SC_TblNameConfig ArrSC_TblUserDataConfig[25];

// Both loaders empty the map, then add the entries in order; a repeated name (the folder name
// for database types) or key empties the map and fails.
bool LoadLocalDBTypeConfig(std::map<KelvoDB::E_LocalDBType, KelvoDB::SC_DirDBFile>& map,
                           const SC_LocalDBTypeConfig* pArray, unsigned int nCount);

template <typename E>
bool LoadTblNameConfig(std::map<E, const char*>& map, const SC_TblNameConfig* pArray, unsigned int nCount)
{
    map.clear();
    std::set<std::string> names;
    for (unsigned int i = 0; i < nCount; ++i) {
        if (!names.insert(pArray[i].szName ? pArray[i].szName : "").second ||
            !map.emplace((E)pArray[i].nTbl, pArray[i].szName).second) {
            map.clear();
            return false;
        }
    }
    return true;
}

// What every map getter does: load while the flag is false and keep the loader's answer in it,
// so a failed load is tried again on the next call and a good one is never repeated.
template <typename Map, typename Entry, typename Loader>
const Map& LoadOnce(Map& map, bool& bLoaded, const Entry* pArray, unsigned int nCount, Loader load)
{
    if (!bLoaded) bLoaded = load(map, pArray, nCount);
    return map;
}

}  // namespace ns_TarnelsConfig

class CTarnelsConfig
{
public:
    static const char* getCentralServerUrl();
    static const char* getCentralServerID() { return ns_TarnelsConfig::c_szCentralServerID; }
    static const char* getNoticeUrl();
    static const char* getUrlForActiveAccount();
    static int getChannelIDForGameServer() { return ns_TarnelsConfig::c_nChannelIDForGameServer; }
    static const char* getVersionNumber() { return ns_TarnelsConfig::c_szVersionNumber; }
    // The installed resource folder, ending with "/", unless a run option named another.
    static const char* getWorkingDirectory();
    // Package mode unless a run option chose the loose files.
    static bool isPackageModeEnable();
    static const char* getResPathFileName() { return ns_TarnelsConfig::c_szResPathFileName; }
    static const char* getPackageFileName() { return ns_TarnelsConfig::c_szPackageFileName; }
    // The key parameter the resource packer writes the package with.
    static int getPackageKey();
    static const char* getTexturePListSet() { return ns_TarnelsConfig::c_szTexturePListSet; }
    static float getAllowanceMovedRangeForTouchSelected()
    {
        return ns_TarnelsConfig::c_fAllowanceMovedRangeForTouchSelected;
    }
    static float getMaxSpeedForMovingScene() { return ns_TarnelsConfig::c_fMaxSpeedForMovingScene; }
    static float getDecelerateForInertial() { return ns_TarnelsConfig::c_fDecelerateForInertial; }
    static const char* getTarnelsRootDirectoryName() { return ns_TarnelsConfig::c_szTarnelsRootDirectoryName; }
    static const char* getChannelName() { return ns_TarnelsConfig::c_szChannelName; }
    static const char* getChannelPayKey() { return ns_TarnelsConfig::c_szChannelPayKey; }
    static const char* getPublisherAppKey() { return ns_TarnelsConfig::c_szPublisherAppKey; }
    static const char* getAnalyticsAppId() { return ns_TarnelsConfig::c_szAnalyticsAppId; }
    static const char* getAnalyticsChannel() { return ns_TarnelsConfig::c_szAnalyticsChannel; }
    // The publisher's two query URLs on the configured server address.
    static std::string getPublisherLoginUrl();
    static std::string getPublisherPayUrl();

    static const std::map<KelvoDB::E_LocalDBType, KelvoDB::SC_DirDBFile>& getLocalDBTypeConfig();
    static const std::map<KelvoDB::E_TblCacheData, const char*>& getTblNameCacheDataConfig();
    static const std::map<KelvoDB::E_TblSettings, const char*>& getTblNameSettingsConfig();
    static const std::map<KelvoDB::E_TblUserInfo, const char*>& getTblNameUserInfoConfig();
    static const std::map<KelvoDB::E_TblDefinitionData, const char*>& getTblNameDefinitionDataConfig();
    static const std::map<KelvoDB::E_TblInstanceData, const char*>& getTblNameInstanceDataConfig();
    static const std::map<KelvoDB::E_TblInstanceSyncData, const char*>& getTblNameInstanceSyncDataConfig();
    static const std::map<KelvoDB::E_TblServersData, const char*>& getTblNameServersDataConfig();
    static const std::map<KelvoDB::E_TblLocalAccount, const char*>& getTblNameLocalAccountConfig();
    static const std::map<KelvoDB::E_TblMailData, const char*>& getTblNameMailDataConfig();
    static const std::map<KelvoDB::E_TblMailSyncData, const char*>& getTblNameMailSyncDataConfig();
    static const std::map<KelvoDB::E_TblShopData, const char*>& getTblNameShopDataConfig();
    static const std::map<KelvoDB::E_TblUserData, const char*>& getTblNameUserDataConfig();

    // Deployment choices of the run options. The server address is "host" or "host:port"
    // and replaces $TARNELS_SERVER; false, with nothing changed, for an empty or malformed one.
    static bool setServerAddress(const std::string& strAddress);
    static void setWorkingDirectory(const std::string& strDirectory);
    static void setPackageModeEnable(bool bEnable);
    // The request bound in force: the one set here, else $TARNELS_HTTP_TIMEOUT's, else the
    // compiled default. A value that is not positive clears the setting.
    static int getHttpTimeout();
    static void setHttpTimeout(int nSeconds);
    // The connect bound: the compiled one, or the request bound when that is shorter.
    static int getHttpConnectTimeout();
#ifdef TARNELS_TEST_HOOKS
    // Forgets the deployment choices, so the next call reads $TARNELS_SERVER afresh.
    static void resetDeploymentForTests();
#endif

private:
    CTarnelsConfig() = delete;
};

#endif
