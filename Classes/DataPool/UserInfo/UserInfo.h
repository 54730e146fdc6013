#ifndef __TARNELS_USER_INFO_H__
#define __TARNELS_USER_INFO_H__

#include <memory>
#include <string>
#include <rapidjson/fwd.h>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"

namespace KelvoHelper {
class KVJsonEngine;
}

enum E_AccSource : int
{
    eAccSource_None = 0,
    eAccSource_New = 1,       // the server created the account at this login
    eAccSource_Existing = 2,
};

enum E_LoginMethod : int
{
    eLoginMethod_None = 0,
    eLoginMethod_Own = 1,       // account and password, or the device id
    eLoginMethod_Platform = 2,  // the channel store's login
};

// The profile's members in reply and file order, X(JSON key, field). "AntsCurrency" is the
// premium currency (diamonds), "GameCurrency" gold.
#define SC_USERINFO_FIELDS(TEXT, INT)                     \
    TEXT("UserName", m_strUserName)                       \
    TEXT("UserAccount", m_strUserAccount)                 \
    TEXT("UserPhoto", m_strUserPhoto)                     \
    INT("UserID", m_nUserID)                              \
    INT("Level", m_nLevel)                                \
    INT("VIPLevel", m_nVIPLevel)                          \
    INT("CurrentLevelExp", m_nCurrentLevelExp)            \
    INT("UpgradeNeedExp", m_nUpgradeNeedExp)              \
    INT("AntsCurrency", m_nAntsCurrency)                  \
    INT("GameCurrency", m_nGameCurrency)                  \
    INT("SkillResetTimes", m_nSkillResetTimes)            \
    INT("MaxSkillResetTimes", m_nMaxSkillResetTimes)      \
    INT("PhysicalPower", m_nPhysicalPower)                \
    INT("TotalPhysicalPower", m_nTotalPhysicalPower)      \
    INT("PhyReEveryNeedTime", m_nPhyReEveryNeedTime)      \
    TEXT("PhyReRemainingTime", m_strPhyReRemainingTime)   \
    TEXT("FriendsTeamLastUsed", m_strFriendsTeamLastUsed) \
    INT("FriendsHeroUsage", m_nFriendsHeroUsage)          \
    TEXT("FriendsHeroLastUsed", m_strFriendsHeroLastUsed) \
    TEXT("LastViewEmailTime", m_strLastViewEmailTime)     \
    INT("AILevel", m_nAILevel)                            \
    INT("MoveDuration", m_nMoveDuration)                  \
    TEXT("LastSyncTime", m_strLastSyncTime)               \
    INT("GeneralTNWorldMapID", m_nGeneralTNWorldMapID)    \
    INT("EssenceTNWorldMapID", m_nEssenceTNWorldMapID)    \
    TEXT("StaminaPickupTime", m_strStaminaPickupTime)     \
    INT("CumulateRMB", m_nCumulateRMB)                    \
    TEXT("LastLoginTime", m_strLastLoginTime)             \
    TEXT("CreateTime", m_strCreateTime)

// The server's profile of the player: -1 in every integer and empty texts until filled.
struct SC_UserInfo
{
#define SC_USERINFO_TEXT_FIELD(key, field) std::string field;
#define SC_USERINFO_INT_FIELD(key, field) int field = -1;
    SC_USERINFO_FIELDS(SC_USERINFO_TEXT_FIELD, SC_USERINFO_INT_FIELD)
#undef SC_USERINFO_TEXT_FIELD
#undef SC_USERINFO_INT_FIELD
};

namespace ns_UserInfo {
const int c_nFieldCount = 29;
// The n-th JSON key names the n-th field of SC_UserInfo.
extern const char* const ArrField_UserInfo[c_nFieldCount];
// The greatest count a record holds (a purse, stamina, experience, an amount, a level, a time
// in seconds): nine digits, so that adding two counts never passes what an int holds.
const int c_nMaxCount = 999999999;
inline bool isCount(long long llValue) { return llValue >= 0 && llValue <= c_nMaxCount; }
// The tops the definition tables set, 0 where a table is not loaded (then only the count's
// bound applies): the level table's highest level and the VIP table's highest VIP level.
struct SC_TableTops
{
    int nTopLevel = 0;
    int nTopVIPLevel = 0;
};
// The definition store hands its tops over through this function, asked at every check.
void setTableTopsSource(SC_TableTops (*pfnSource)());
// Whether the number is one the profile field of that key can hold: the user id any id not
// below 0; a level from 1 and a VIP level from 0 up to their table's top; every other number
// of the profile a count. A key that names no number field of the profile takes any int.
bool isInRange(const char* szKey, long long llValue);
// A profile field whose 0 would wipe what the player holds (level, currencies, stamina,
// experience): a reply that does not give it as a number is refused rather than read as 0.
bool isHeld(const char* szKey);
}  // namespace ns_UserInfo

// The signed-in player: how they logged in, the channel-store identity, the game user id and
// network key every request is signed with, and the profile, kept in the player-record data
// file. Every profile setter saves the file at once, and a failed save leaves the field as it
// was, so memory never holds a value the file lacks; with no profile they do nothing and answer
// false. Identity and account are set once per life of the singleton (purged at logout).
class CUserInfo : public cocos2d::CCObject
{
public:
    static CUserInfo* shared();
    static void purgeShared();
    ~CUserInfo() override;

    // Stores 1 or 2; anything else stores 0 and answers false.
    bool setAccSource(E_AccSource eSource);
    // False for an empty text; a second call answers true only with the same texts.
    bool setPlatformInfo(const std::string& channel, const std::string& platformUserId, const std::string& session);
    bool setAccountInfo(const std::string& userId, const std::string& netKey);

    // The signed body of the "getUserInfo" request for this user.
    std::string getPostData_UserInfo();
    // Parses the reply's "info" and saves; the save's result. The caller has checked "code". A
    // failed save puts the profile back as it was.
    bool handleResponse_UserInfo(const char* reply);
    // Fills the profile from the text's "info" object, creating it on first use. A text that
    // does not parse, whose "info" is not an object, or that parseJsonValue_UserInfo refuses
    // keeps the profile as it was and answers false.
    bool parseJsonData_UserInfo(const char* text);
    // Every member in order, numbers as numbers or as their decimal texts ("12"), texts as texts
    // or as the engine's text of a number ("12"). A missing or null text is stored empty and a
    // missing, null or unreadable number as 0, as long as 0 does not wipe what the player holds
    // (ns_UserInfo::isHeld). The profile is kept whole, with one line naming the first bad
    // member, and the answer is false for an empty object, a text member that is an object or an
    // array, a held number that is not there, and a number outside its field's range
    // (ns_UserInfo::isInRange).
    bool parseJsonValue_UserInfo(KelvoHelper::KVJsonEngine* engine, const rapidjson::Value& object);
    bool loadData_UserInfo();
    bool saveData_UserInfo();

    bool setUserName(const std::string& value);  // refuses ""
    bool setUserPhoto(const std::string& value);  // refuses ""
    bool setLevel(int value);  // also tells analytics while the platform user id is known
    bool setCurrentLevelExp(int value);
    bool setUpgradeNeedExp(int value);
    bool setAntsCurrency(int value);
    bool setGameCurrency(int value);
    bool setPhysicalPower(int value);
    bool setTotalPhysicalPower(int value);
    bool setPhyReRemainingTime(const std::string& value);
    bool setFriendsTeamLastUsed(const std::string& value);
    bool setFriendsHeroUsage(int value);
    bool setFriendsHeroLastUsed(const std::string& value);
    bool setAILevel(int value);
    bool setMoveDuration(int value);
    bool setLastSyncTime(const std::string& value);  // refuses ""
    bool setGeneralTNWorldMapID(int value);
    bool setEssenceTNWorldMapID(int value);
    bool setStaminaPickupTime(const std::string& value);
    bool setLastLoginTime(const std::string& value);  // refuses ""

    // Inside a batch (see CUserInfoBatch) the profile setters change the record in memory and
    // answer true; the outermost batch's end saves the file once, and when that save fails puts
    // the record back as the batch found it. cancelBatch ends a batch without saving; the
    // outermost one puts the record back.
    void beginBatch();
    bool endBatch();
    void cancelBatch();
    bool isInBatch() const { return m_nBatchDepth > 0; }
    // Saves the record now, or at the batch's end while a batch is open (for a profile read in
    // whole by parseJsonValue_UserInfo inside one).
    bool saveOrDefer();

    E_AccSource m_eAccSource;
    E_LoginMethod m_eLoginMethod;
    std::string m_strChannel;
    std::string m_strPlatformUserId;
    std::string m_strSession;
    std::string m_strTNUserID;
    std::string m_strUserNetKey;
    std::unique_ptr<SC_UserInfo> m_pUserInfo;

private:
    CUserInfo();
    bool setNumber(int SC_UserInfo::*field, int value);
    bool setText(std::string SC_UserInfo::*field, const std::string& value, bool refuseEmpty);

    bool m_bPlatformInfoSet;
    bool m_bAccountInfoSet;
    int m_nBatchDepth = 0;
    bool m_bBatchDirty = false;
    // The record as the outermost batch found it, put back when its save fails.
    std::unique_ptr<SC_UserInfo> m_pBatchBefore;
    // Replies sent for the record are not delivered once it is purged.
    CLiveToken m_liveToken;
};

// A scope of profile changes saved once: every setter of the player record called while it is
// open changes memory only, and its end writes the file once (with the bytes the single saves
// would have left). Scopes nest; the outermost one saves. commit() ends it early with the
// save's result.
class CUserInfoBatch
{
public:
    CUserInfoBatch();
    ~CUserInfoBatch();
    CUserInfoBatch(const CUserInfoBatch&) = delete;
    CUserInfoBatch& operator=(const CUserInfoBatch&) = delete;
    // True when nothing changed or the save succeeded.
    bool commit();

private:
    CUserInfo* m_pUserInfo;  // retained, so a purge inside the scope cannot free it
    bool m_bOpen;
};

#endif
