#ifndef __KV_DB_CONFIG_H__
#define __KV_DB_CONFIG_H__

#include <map>
#include <string>
#include "base_inc/KVDBDefine.h"

namespace KelvoDB {

// Where every local store lives. Configured in two parts: the basic part once at start-up, the
// user part (user id, per-user key, per-user table names) after login, cleared at logout.
// Paths end with "/" and every path request creates its folder (mode 0700); an empty text
// means failure. Table names are borrowed from the caller, like the type map's texts.
class CKVDBConfig
{
public:
    static bool isInitedBasic();
    // A configured basic part stays; later calls answer true and change nothing.
    static bool initBasic(const char* szRootDirName, const std::map<E_LocalDBType, SC_DirDBFile>& mapTypes,
                          const std::map<E_TblSettings, const char*>& mapSettings,
                          const std::map<E_TblServersData, const char*>& mapServersData,
                          const std::map<E_TblLocalAccount, const char*>& mapLocalAccount);

    static bool isInitedUserRelated();
    // Needs the basic part; a configured user part stays until clearUserRelated. The user id
    // names a folder, so ids that could leave the root ("..", separators) are refused.
    static bool initUserRelated(const char* szUserID, const char* szEncryptionKey,
                                const std::map<E_TblCacheData, const char*>& mapCacheData,
                                const std::map<E_TblUserInfo, const char*>& mapUserInfo,
                                const std::map<E_TblDefinitionData, const char*>& mapDefinitionData,
                                const std::map<E_TblInstanceData, const char*>& mapInstanceData,
                                const std::map<E_TblInstanceSyncData, const char*>& mapInstanceSyncData,
                                const std::map<E_TblMailData, const char*>& mapMailData,
                                const std::map<E_TblMailSyncData, const char*>& mapMailSyncData,
                                const std::map<E_TblShopData, const char*>& mapShopData,
                                const std::map<E_TblUserData, const char*>& mapUserData);
    // Forgets the user part only; open databases are the caller's to close first.
    static void clearUserRelated();
#ifdef TARNELS_TEST_HOOKS
    // Forgets both parts, so a test configures the storage afresh.
    static void clearAllForTests();
#endif

    static std::string getRootPath();
    static std::string getUserPath();
    static std::string getEncryptionKey();
    static std::string getDBPath(E_LocalDBType eType);
    static std::string getDBFile(E_LocalDBType eType);
    // Does not need a configured part: before configuration the answer is simply empty.
    static std::string getTblName(E_LocalDBType eType, int nTable);

    static bool verifyEnum(E_LocalDBType eType, int nTable);

    // Delete local data through the engine's clearDirectory; false for empty paths.
    static bool clrRootPath();
    static bool clrAccountPath(const char* szAccount);
    static bool clrDBPath(E_LocalDBType eType, bool bRemoveSelf);

private:
    static bool checkBasic();
    static bool checkUserRelated();

    static bool m_bInitedBasic;
    static std::string m_strTarnelsRootDirectoryName;
    static std::map<E_LocalDBType, SC_DirDBFile> m_mapLocalDBTypeConfig;
    static std::map<E_TblSettings, const char*> m_mapTblNameSettings;
    static std::map<E_TblServersData, const char*> m_mapTblNameServersData;
    static std::map<E_TblLocalAccount, const char*> m_mapTblNameLocalAccount;

    static bool m_bInitedUserRelated;
    static std::string m_strTNUserID;
    static std::string m_strEncryptionKey;
    static std::map<E_TblCacheData, const char*> m_mapTblNameCacheData;
    static std::map<E_TblUserInfo, const char*> m_mapTblNameUserInfo;
    static std::map<E_TblDefinitionData, const char*> m_mapTblNameDefinitionData;
    static std::map<E_TblInstanceData, const char*> m_mapTblNameInstanceData;
    static std::map<E_TblInstanceSyncData, const char*> m_mapTblNameInstanceSyncData;
    static std::map<E_TblMailData, const char*> m_mapTblNameMailData;
    static std::map<E_TblMailSyncData, const char*> m_mapTblNameMailSyncData;
    static std::map<E_TblShopData, const char*> m_mapTblNameShopData;
    static std::map<E_TblUserData, const char*> m_mapTblNameUserData;
};

}  // namespace KelvoDB

#endif
