/*
 * Turns a store type into its folder, store file and table names, and holds the per-user
 * encryption key. The init methods copy the caller's settings into static members, and checkBasic
 * or checkUserRelated accepts them only when complete, then remembers that in a flag. Path
 * requests build on each other: the root folder, below it the user's folder, below that the type's
 * folder, with three types placed directly under the root. The basic part has to be accepted
 * before the user part. The clr methods find a folder, wait for queued writes to it and then clear
 * it.
 */
#include "base_inc/KVDBConfig.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

#include "local/KVFileCommit.h"
#include "platform/CCFileUtils.h"

namespace KelvoDB {

namespace {

// Must match E_LocalDBType, whose values 0 to 11 index the table below. A new type needs a count
// there and a case in getTblName.
const int kTypeCount = 12;
// Tables per type, indexed by E_LocalDBType.
const int kTableCount[kTypeCount] = {1, 1, 1, 42, 2, 1, 1, 1, 2, 1, 1, 25};

bool isRootScope(E_LocalDBType eType)
{
    return eType == LDBT_Settings || eType == LDBT_ServersData || eType == LDBT_LocalAccount;
}

bool isNamed(const char* szText)
{
    return szText && szText[0];
}

void appendSeparator(std::string& path)
{
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
}

// A folder's text below its parent's, ending in a separator.
std::string folderText(const std::string& parent, const std::string& name)
{
    std::string path = parent + name;
    appendSeparator(path);
    return path;
}

// Only the last level is made; its parent exists by construction. Private data: owner only.
std::string createFolder(const std::string& path)
{
    if (path.empty()) return std::string();
    // A folder that is already there counts as success and keeps its mode; 0700 applies only to
    // one made here.
    if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return path;
    return std::string();
}

// A user id becomes a folder name below the root, so it must stay one plain name.
bool isSafeFolderName(const char* szName)
{
    if (!isNamed(szName)) return false;
    std::string name = szName;
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
    if (name == "." || name.find("..") != std::string::npos) return false;
    // Read as unsigned, the bytes of non-ASCII UTF-8 text are 0x80 or more and pass the control
    // character test; as signed char they would be negative and fail it.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

namespace ns_KVDBConfig {

// Replaces target by a copy of source; false when an insertion fails.
template <typename K, typename V>
bool replaceMap(std::map<K, V>& target, const std::map<K, V>& source)
{
    target.clear();
    for (const auto& entry : source) {
        if (!target.insert(entry).second) return false;
    }
    return true;
}

template <typename E>
std::string lookUpTblName(const std::map<E, const char*>& map, int nTable)
{
    auto it = map.find(static_cast<E>(nTable));
    if (it == map.end() || !it->second) return std::string();
    return it->second;
}

// The map holds exactly the count of names, each for a valid table of the type.
template <typename E>
bool isCompleteTblMap(const std::map<E, const char*>& map, E_LocalDBType eType)
{
    // Keys in a map are distinct, so the right count plus the range check below proves that no
    // table is missing: two valid entries for LDBT_InstanceData can only be tables 0 and 1.
    if ((int)map.size() != kTableCount[eType]) return false;
    for (const auto& entry : map) {
        if (!CKVDBConfig::verifyEnum(eType, entry.first) || !isNamed(entry.second)) return false;
    }
    return true;
}

}  // namespace ns_KVDBConfig

using namespace ns_KVDBConfig;

// Set by checkBasic once the basic members have passed; code that empties them has to reset it.
bool CKVDBConfig::m_bInitedBasic = false;
std::string CKVDBConfig::m_strTarnelsRootDirectoryName;
std::map<E_LocalDBType, SC_DirDBFile> CKVDBConfig::m_mapLocalDBTypeConfig;
std::map<E_TblSettings, const char*> CKVDBConfig::m_mapTblNameSettings;
std::map<E_TblServersData, const char*> CKVDBConfig::m_mapTblNameServersData;
std::map<E_TblLocalAccount, const char*> CKVDBConfig::m_mapTblNameLocalAccount;

// The same kind of flag for the user part, kept apart so a logout can drop that part and leave the
// basic one in place.
bool CKVDBConfig::m_bInitedUserRelated = false;
std::string CKVDBConfig::m_strTNUserID;
std::string CKVDBConfig::m_strEncryptionKey;
std::map<E_TblCacheData, const char*> CKVDBConfig::m_mapTblNameCacheData;
std::map<E_TblUserInfo, const char*> CKVDBConfig::m_mapTblNameUserInfo;
std::map<E_TblDefinitionData, const char*> CKVDBConfig::m_mapTblNameDefinitionData;
std::map<E_TblInstanceData, const char*> CKVDBConfig::m_mapTblNameInstanceData;
std::map<E_TblInstanceSyncData, const char*> CKVDBConfig::m_mapTblNameInstanceSyncData;
std::map<E_TblMailData, const char*> CKVDBConfig::m_mapTblNameMailData;
std::map<E_TblMailSyncData, const char*> CKVDBConfig::m_mapTblNameMailSyncData;
std::map<E_TblShopData, const char*> CKVDBConfig::m_mapTblNameShopData;
std::map<E_TblUserData, const char*> CKVDBConfig::m_mapTblNameUserData;

bool CKVDBConfig::checkBasic()
{
    // Only success is remembered. A failed check is run again on the next call.
    if (m_bInitedBasic) return true;
    if (m_strTarnelsRootDirectoryName.empty()) return false;
    if ((int)m_mapLocalDBTypeConfig.size() != kTypeCount) return false;
    for (const auto& entry : m_mapLocalDBTypeConfig) {
        if (entry.first < 0 || entry.first >= kTypeCount) return false;
        if (!isNamed(entry.second.szDir) || !isNamed(entry.second.szDBFile)) return false;
    }
    if (!isCompleteTblMap(m_mapTblNameSettings, LDBT_Settings)) return false;
    if (!isCompleteTblMap(m_mapTblNameServersData, LDBT_ServersData)) return false;
    if (!isCompleteTblMap(m_mapTblNameLocalAccount, LDBT_LocalAccount)) return false;
    m_bInitedBasic = true;
    return true;
}

bool CKVDBConfig::checkUserRelated()
{
    if (m_bInitedUserRelated) return true;
    // The id is tested here, before it can become part of a path, since getUserPath and getDBPath
    // depend on this check having passed.
    if (!isSafeFolderName(m_strTNUserID.c_str()) || m_strEncryptionKey.empty()) return false;
    if (!isCompleteTblMap(m_mapTblNameCacheData, LDBT_CacheData)) return false;
    if (!isCompleteTblMap(m_mapTblNameUserInfo, LDBT_UserInfo)) return false;
    if (!isCompleteTblMap(m_mapTblNameDefinitionData, LDBT_DefinitionData)) return false;
    if (!isCompleteTblMap(m_mapTblNameInstanceData, LDBT_InstanceData)) return false;
    if (!isCompleteTblMap(m_mapTblNameInstanceSyncData, LDBT_InstanceSyncData)) return false;
    if (!isCompleteTblMap(m_mapTblNameMailData, LDBT_MailData)) return false;
    if (!isCompleteTblMap(m_mapTblNameMailSyncData, LDBT_MailSyncData)) return false;
    if (!isCompleteTblMap(m_mapTblNameShopData, LDBT_ShopData)) return false;
    if (!isCompleteTblMap(m_mapTblNameUserData, LDBT_UserData)) return false;
    m_bInitedUserRelated = true;
    return true;
}

bool CKVDBConfig::isInitedBasic()
{
    return checkBasic();
}

bool CKVDBConfig::initBasic(const char* szRootDirName, const std::map<E_LocalDBType, SC_DirDBFile>& mapTypes,
                            const std::map<E_TblSettings, const char*>& mapSettings,
                            const std::map<E_TblServersData, const char*>& mapServersData,
                            const std::map<E_TblLocalAccount, const char*>& mapLocalAccount)
{
    if (checkBasic()) return true;
    // A std::string must not be built from null; the empty text used instead is refused by
    // checkBasic.
    m_strTarnelsRootDirectoryName = szRootDirName ? szRootDirName : "";
    if (replaceMap(m_mapLocalDBTypeConfig, mapTypes) && replaceMap(m_mapTblNameSettings, mapSettings) &&
        replaceMap(m_mapTblNameServersData, mapServersData) && replaceMap(m_mapTblNameLocalAccount, mapLocalAccount) &&
        checkBasic()) {
        return true;
    }
    // A refused configuration is wiped whole, because getTblName reads the name maps without
    // asking for the flag and would hand out names from a half-filled one.
    m_strTarnelsRootDirectoryName.clear();
    m_mapLocalDBTypeConfig.clear();
    m_mapTblNameSettings.clear();
    m_mapTblNameServersData.clear();
    m_mapTblNameLocalAccount.clear();
    m_bInitedBasic = false;
    return false;
}

bool CKVDBConfig::isInitedUserRelated()
{
    return checkBasic() && checkUserRelated();
}

bool CKVDBConfig::initUserRelated(const char* szUserID, const char* szEncryptionKey,
                                  const std::map<E_TblCacheData, const char*>& mapCacheData,
                                  const std::map<E_TblUserInfo, const char*>& mapUserInfo,
                                  const std::map<E_TblDefinitionData, const char*>& mapDefinitionData,
                                  const std::map<E_TblInstanceData, const char*>& mapInstanceData,
                                  const std::map<E_TblInstanceSyncData, const char*>& mapInstanceSyncData,
                                  const std::map<E_TblMailData, const char*>& mapMailData,
                                  const std::map<E_TblMailSyncData, const char*>& mapMailSyncData,
                                  const std::map<E_TblShopData, const char*>& mapShopData,
                                  const std::map<E_TblUserData, const char*>& mapUserData)
{
    if (!checkBasic()) return false;
    // A second user's id and key are ignored until clearUserRelated has run, though the answer is
    // true.
    if (checkUserRelated()) return true;
    m_strTNUserID = szUserID ? szUserID : "";
    m_strEncryptionKey = szEncryptionKey ? szEncryptionKey : "";
    if (replaceMap(m_mapTblNameCacheData, mapCacheData) && replaceMap(m_mapTblNameUserInfo, mapUserInfo) &&
        replaceMap(m_mapTblNameDefinitionData, mapDefinitionData) &&
        replaceMap(m_mapTblNameInstanceData, mapInstanceData) &&
        replaceMap(m_mapTblNameInstanceSyncData, mapInstanceSyncData) &&
        replaceMap(m_mapTblNameMailData, mapMailData) && replaceMap(m_mapTblNameMailSyncData, mapMailSyncData) &&
        replaceMap(m_mapTblNameShopData, mapShopData) && replaceMap(m_mapTblNameUserData, mapUserData) &&
        checkUserRelated()) {
        return true;
    }
    clearUserRelated();
    return false;
}

void CKVDBConfig::clearUserRelated()
{
    // From here on getEncryptionKey answers empty, and CKVFileAccess falls back to its default
    // key. Writes that still need this user's key have to pick it up first, as prepareWrite does.
    m_strTNUserID.clear();
    m_strEncryptionKey.clear();
    m_mapTblNameCacheData.clear();
    m_mapTblNameUserInfo.clear();
    m_mapTblNameDefinitionData.clear();
    m_mapTblNameInstanceData.clear();
    m_mapTblNameInstanceSyncData.clear();
    m_mapTblNameMailData.clear();
    m_mapTblNameMailSyncData.clear();
    m_mapTblNameShopData.clear();
    m_mapTblNameUserData.clear();
    // Left set, the flag would make checkUserRelated accept the emptied members without looking at
    // them.
    m_bInitedUserRelated = false;
}

#ifdef TARNELS_TEST_HOOKS
void CKVDBConfig::clearAllForTests()
{
    clearUserRelated();
    m_strTarnelsRootDirectoryName.clear();
    m_mapLocalDBTypeConfig.clear();
    m_mapTblNameSettings.clear();
    m_mapTblNameServersData.clear();
    m_mapTblNameLocalAccount.clear();
    m_bInitedBasic = false;
}
#endif

std::string CKVDBConfig::getRootPath()
{
    if (!checkBasic()) return std::string();
    const std::string writable = cocos2d::CCFileUtils::sharedFileUtils()->getWritablePath();
    // With a writable path "/w/" and the root name "db" this gives "/w/db/".
    return createFolder(folderText(writable, m_strTarnelsRootDirectoryName));
}

std::string CKVDBConfig::getUserPath()
{
    if (!isInitedUserRelated()) return std::string();
    // Asking for the root first also creates it, which matters because createFolder makes a single
    // level.
    std::string root = getRootPath();
    if (root.empty() || m_strTNUserID.empty()) return std::string();
    return createFolder(folderText(root, m_strTNUserID));
}

std::string CKVDBConfig::getEncryptionKey()
{
    return isInitedUserRelated() ? m_strEncryptionKey : std::string();
}

std::string CKVDBConfig::getDBPath(E_LocalDBType eType)
{
    if (eType < 0 || eType >= kTypeCount) return std::string();
    auto it = m_mapLocalDBTypeConfig.find(eType);
    // An empty folder name would make the path equal to its parent, and clrDBPath would then clear
    // the whole root or user folder.
    if (it == m_mapLocalDBTypeConfig.end() || !isNamed(it->second.szDir)) return std::string();
    const bool bRoot = isRootScope(eType);
    // Root types need the basic part alone, so they resolve before login; the others need a user
    // as well.
    if (bRoot ? checkBasic() : (isInitedUserRelated() && !m_strTNUserID.empty())) {
        // Asked for on every store access: a folder already there costs one look, not a mkdir per
        // level. The same text the levels below make.
        const std::string writable = cocos2d::CCFileUtils::sharedFileUtils()->getWritablePath();
        std::string path = folderText(writable, m_strTarnelsRootDirectoryName);
        if (!bRoot) path = folderText(path, m_strTNUserID);
        path = folderText(path, it->second.szDir);
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return path;
    }
    // No folder was found, so the levels are made from the top down: the root, then the user's
    // folder unless the type is root scoped, then the type's own.
    std::string base = bRoot ? getRootPath() : getUserPath();
    if (base.empty()) return std::string();
    return createFolder(folderText(base, it->second.szDir));
}

// Resolving the file also creates its folder, but the file itself is neither made nor looked for.
std::string CKVDBConfig::getDBFile(E_LocalDBType eType)
{
    if (eType < 0 || eType >= kTypeCount) return std::string();
    std::string path = getDBPath(eType);
    if (path.empty()) return std::string();
    auto it = m_mapLocalDBTypeConfig.find(eType);
    if (it == m_mapLocalDBTypeConfig.end() || !isNamed(it->second.szDBFile)) return std::string();
    return path + it->second.szDBFile;
}

std::string CKVDBConfig::getTblName(E_LocalDBType eType, int nTable)
{
    // Once this passes, nTable is a value of the enumeration belonging to eType, so each case can
    // cast it for its own map.
    if (!verifyEnum(eType, nTable)) return std::string();
    switch (eType) {
        case LDBT_CacheData: return lookUpTblName(m_mapTblNameCacheData, nTable);
        case LDBT_Settings: return lookUpTblName(m_mapTblNameSettings, nTable);
        case LDBT_UserInfo: return lookUpTblName(m_mapTblNameUserInfo, nTable);
        case LDBT_DefinitionData: return lookUpTblName(m_mapTblNameDefinitionData, nTable);
        case LDBT_InstanceData: return lookUpTblName(m_mapTblNameInstanceData, nTable);
        case LDBT_InstanceSyncData: return lookUpTblName(m_mapTblNameInstanceSyncData, nTable);
        case LDBT_ServersData: return lookUpTblName(m_mapTblNameServersData, nTable);
        case LDBT_LocalAccount: return lookUpTblName(m_mapTblNameLocalAccount, nTable);
        case LDBT_MailData: return lookUpTblName(m_mapTblNameMailData, nTable);
        case LDBT_MailSyncData: return lookUpTblName(m_mapTblNameMailSyncData, nTable);
        case LDBT_ShopData: return lookUpTblName(m_mapTblNameShopData, nTable);
        case LDBT_UserData: return lookUpTblName(m_mapTblNameUserData, nTable);
    }
    return std::string();
}

bool CKVDBConfig::verifyEnum(E_LocalDBType eType, int nTable)
{
    // The type is tested first because it indexes kTableCount. LDBT_MailData has a count of 2, so
    // tables 0 and 1 pass and 2 is refused.
    if (eType < 0 || eType >= kTypeCount) return false;
    return nTable >= 0 && nTable < kTableCount[eType];
}

bool CKVDBConfig::clrRootPath()
{
    // getRootPath creates the folder when it is absent, so an empty text means a missing
    // configuration or a failed mkdir, not a folder already cleared.
    std::string root = getRootPath();
    appendSeparator(root);
    if (root.empty()) return false;
    // No queued save writes a file back into the folder once it is cleared.
    CKVFileCommit::waitForQueue(root);
    return cocos2d::CCFileUtils::sharedFileUtils()->clearDirectory(root.c_str(), true);
}

bool CKVDBConfig::clrAccountPath(const char* szAccount)
{
    // This name leads to a deletion, so one that could climb out of the root is turned away before
    // any path is built.
    if (!isSafeFolderName(szAccount)) return false;
    std::string root = getRootPath();
    if (root.empty()) return false;
    // Built by hand rather than through getUserPath: the account need not be the logged-in one,
    // and no folder is created for it.
    std::string path = root + szAccount;
    appendSeparator(path);
    CKVFileCommit::waitForQueue(path);
    return cocos2d::CCFileUtils::sharedFileUtils()->clearDirectory(path.c_str(), true);
}

bool CKVDBConfig::clrDBPath(E_LocalDBType eType, bool bRemoveSelf)
{
    if (eType < 0 || eType >= kTypeCount) return false;
    std::string path = getDBPath(eType);
    if (path.empty()) return false;
    CKVFileCommit::waitForQueue(path);
    // The caller chooses whether the folder itself goes too; if it does, the next getDBPath for
    // the type makes it again.
    return cocos2d::CCFileUtils::sharedFileUtils()->clearDirectory(path.c_str(), bRemoveSelf);
}

}  // namespace KelvoDB
