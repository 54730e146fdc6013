/*
 * Holds one player's profile in memory and mirrors it to a local JSON file, next to the sign-in
 * identity used for requests. A server reply and the saved file pass through the same parser,
 * which fills a scratch record and replaces the live one only after every field has met its rule.
 * The setters change one field of the live record and then write the whole file, or merely mark it
 * dirty while a batch is open. They fail until a profile has been parsed or loaded. Parsing,
 * saving and the public key array all expand from one field list, so their keys agree.
 */
#include "DataPool/UserInfo/UserInfo.h"

#include <climits>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <rapidjson/document.h>

#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "analytics/Analytics.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBDefine.h"
#include "local/KVFileAccess.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {

// Null before the first shared() and again after purgeShared(); the next shared() then starts with
// no profile and no identity.
CUserInfo* s_sharedUserInfo = NULL;

// One profile member: its key and exactly one of the two field pointers.
struct FieldRef
{
    // Used both to read and to write the JSON member, and compared by text with the keys in
    // kNumberRules.
    const char* key;
    // Loops test this pointer first and take the number pointer otherwise, so an entry must never
    // leave both null.
    std::string SC_UserInfo::*text;
    int SC_UserInfo::*number;
};

#define SC_USERINFO_TEXT_REF(key, field) {key, &SC_UserInfo::field, nullptr},
#define SC_USERINFO_INT_REF(key, field) {key, nullptr, &SC_UserInfo::field},
const FieldRef kFields[] = {SC_USERINFO_FIELDS(SC_USERINFO_TEXT_REF, SC_USERINFO_INT_REF)};
#undef SC_USERINFO_TEXT_REF
#undef SC_USERINFO_INT_REF
// ArrField_UserInfo is sized by the same constant; if the constant were larger than the list, its
// last entries would be null keys.
static_assert(sizeof kFields / sizeof kFields[0] == ns_UserInfo::c_nFieldCount, "one entry per profile field");

// The same check for the channel-store identity and the game account: once set, only the same
// non-empty values are accepted again.
typedef std::pair<std::string*, const std::string*> Slot;

bool setOnce(bool& isSet, std::initializer_list<Slot> slots, const char* message)
{
    // All offered values are checked before any is stored, so an empty one cannot leave a
    // half-filled identity.
    for (const Slot& s : slots) {
        if (s.second->empty()) return false;
    }
    if (!isSet) {
        for (const Slot& s : slots) *s.first = *s.second;
        isSet = true;
        return true;
    }
    // Once set, this only compares. After ("a", "b") was stored, ("a", "b") returns true, while
    // ("a", "c") is logged and refused with the stored pair unchanged.
    for (const Slot& s : slots) {
        if (s.first->empty() || *s.first != *s.second) {
            cocos2d::CCLog("%s", message);
            return false;
        }
    }
    return true;
}

}  // namespace

#define SC_USERINFO_KEY(key, field) key,
const char* const ns_UserInfo::ArrField_UserInfo[ns_UserInfo::c_nFieldCount] = {
    SC_USERINFO_FIELDS(SC_USERINFO_KEY, SC_USERINFO_KEY)};
#undef SC_USERINFO_KEY

namespace {

// While this is null, levels are limited only by the rule table below.
ns_UserInfo::SC_TableTops (*s_pfnTableTops)() = nullptr;

enum E_Top
{
    eTop_None,
    eTop_Level,
    eTop_VIPLevel,
};

// The number fields of the profile that are not plain counts, and those whose 0 would wipe what
// the player holds.
struct SC_NumberRule
{
    const char* szKey;
    // Both bounds are inclusive. Level starts at 1, so a level of 0 is refused, while a currency
    // of 0 passes.
    long long llMin;
    long long llMax;
    E_Top eTop;
    // When set, a missing or unreadable value refuses the whole profile; otherwise such a value is
    // read as 0.
    bool bHeld;
};
// A number field without an entry here is still checked, by isCount() in isInRange(), and is not
// held. Add an entry when a new field needs other bounds or must be present.
const SC_NumberRule kNumberRules[] = {
    {"UserID", 0, INT_MAX, eTop_None, false},
    {"Level", 1, ns_UserInfo::c_nMaxCount, eTop_Level, true},
    {"VIPLevel", 0, ns_UserInfo::c_nMaxCount, eTop_VIPLevel, false},
    {"CurrentLevelExp", 0, ns_UserInfo::c_nMaxCount, eTop_None, true},
    {"UpgradeNeedExp", 0, ns_UserInfo::c_nMaxCount, eTop_None, true},
    {"AntsCurrency", 0, ns_UserInfo::c_nMaxCount, eTop_None, true},
    {"GameCurrency", 0, ns_UserInfo::c_nMaxCount, eTop_None, true},
    {"PhysicalPower", 0, ns_UserInfo::c_nMaxCount, eTop_None, true},
    {"TotalPhysicalPower", 0, ns_UserInfo::c_nMaxCount, eTop_None, true},
};

const SC_NumberRule* numberRule(const char* szKey)
{
    if (!szKey) return nullptr;
    for (const SC_NumberRule& rule : kNumberRules)
        if (std::strcmp(szKey, rule.szKey) == 0) return &rule;
    return nullptr;
}

// Separates the number fields from text fields and unknown keys, for both of which this returns
// false.
bool isProfileNumber(const char* szKey)
{
    if (!szKey) return false;
    for (const FieldRef& f : kFields)
        if (f.number && std::strcmp(f.key, szKey) == 0) return true;
    return false;
}

}  // namespace

void ns_UserInfo::setTableTopsSource(SC_TableTops (*pfnSource)())
{
    s_pfnTableTops = pfnSource;
}

bool ns_UserInfo::isInRange(const char* szKey, long long llValue)
{
    // Runs first for every key, so a value that passes can be cast to int without loss, as the
    // parser does.
    if (llValue < INT_MIN || llValue > INT_MAX) return false;
    // A key that is no number field of the profile has no further rule here: fitting an int is
    // enough.
    if (!isProfileNumber(szKey)) return true;
    const SC_NumberRule* pRule = numberRule(szKey);
    if (!pRule) return isCount(llValue);
    if (llValue < pRule->llMin || llValue > pRule->llMax) return false;
    if (pRule->eTop == eTop_None || !s_pfnTableTops) return true;
    // A level past the table's top has no row: its stamina, its teams and its next level are
    // nowhere to be found.
    const SC_TableTops tops = s_pfnTableTops();
    const int nTop = pRule->eTop == eTop_Level ? tops.nTopLevel : tops.nTopVIPLevel;
    // A top of 0 or less sets no limit. With a top of 60, level 60 passes and 61 is refused; with
    // a top of 0 both pass.
    return nTop <= 0 || llValue <= nTop;
}

bool ns_UserInfo::isHeld(const char* szKey)
{
    const SC_NumberRule* pRule = numberRule(szKey);
    return pRule && pRule->bHeld;
}

CUserInfo* CUserInfo::shared()
{
    if (!s_sharedUserInfo) {
        s_sharedUserInfo = new CUserInfo();
        ns_PurgeRegistry::registerPurge("CUserInfo", &CUserInfo::purgeShared);
    }
    return s_sharedUserInfo;
}

void CUserInfo::purgeShared()
{
    // Replies still on their way must not reach the record even if something else holds it.
    if (s_sharedUserInfo) s_sharedUserInfo->m_liveToken.invalidate();
    // This gives up only the reference held here. An open CUserInfoBatch has its own, so the
    // object then lives until that batch is destroyed.
    CC_SAFE_RELEASE_NULL(s_sharedUserInfo);
}

CUserInfo::CUserInfo()
    : m_eAccSource(eAccSource_None),
      m_eLoginMethod(eLoginMethod_None),
      m_bPlatformInfoSet(false),
      m_bAccountInfoSet(false)
{
    ns_Liveness::enrol(this, m_liveToken);
}

CUserInfo::~CUserInfo()
{
    ns_Liveness::withdraw(this);
}

bool CUserInfo::setAccSource(E_AccSource eSource)
{
    // An unknown source is not ignored: it resets the stored one to eAccSource_None, even if a
    // valid source was set before.
    bool known = eSource == eAccSource_New || eSource == eAccSource_Existing;
    m_eAccSource = known ? eSource : eAccSource_None;
    return known;
}

bool CUserInfo::setPlatformInfo(const std::string& channel, const std::string& platformUserId,
                                const std::string& session)
{
    // The session is part of the comparison, so the same user with a different session is refused
    // once the three values are set.
    return setOnce(m_bPlatformInfoSet,
                   {{&m_strChannel, &channel}, {&m_strPlatformUserId, &platformUserId}, {&m_strSession, &session}},
                   "ERROR : Channel or PlatformUserId or Session is empty !!!");
}

// The user id stored here is the one getPostData_UserInfo() sends, so this has to succeed before
// that request is built.
bool CUserInfo::setAccountInfo(const std::string& userId, const std::string& netKey)
{
    return setOnce(m_bAccountInfoSet, {{&m_strTNUserID, &userId}, {&m_strUserNetKey, &netKey}},
                   "ERROR : ServerUrl or TNUserID or UserNetKey is empty !!!");
}

std::string CUserInfo::getPostData_UserInfo()
{
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    engine->addMember("TNUserID", m_strTNUserID.c_str(), *param);
    SC_HttpPostDataStructure data("getUserInfo", engine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

bool CUserInfo::handleResponse_UserInfo(const char* reply)
{
    if (!reply || !reply[0]) return false;
    // Copied before parsing, because a successful parse overwrites the live record and the old
    // values would be gone if the save then failed.
    std::unique_ptr<SC_UserInfo> before(m_pUserInfo ? new SC_UserInfo(*m_pUserInfo) : nullptr);
    if (!parseJsonData_UserInfo(reply)) return false;
    if (saveData_UserInfo()) return true;
    // The file keeps the old profile: so does memory, in the same record readers hold.
    if (before)
        *m_pUserInfo = *before;
    else
        m_pUserInfo.reset();
    cocos2d::CCLog("ERROR : CUserInfo::handleResponse_UserInfo() the profile could not be saved, the old one is kept !!!");
    return false;
}

// The reply and the file share one shape, an object with the profile under "info", which is also
// what saveData_UserInfo() writes.
bool CUserInfo::parseJsonData_UserInfo(const char* text)
{
    if (!text || !text[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create(text);
    // If no engine could be made, the null value stands in and falls into the same refusal as a
    // missing "info". Otherwise the reference points into the engine's document and is used only
    // while the engine lives.
    const rapidjson::Value& info =
        engine ? KVJsonEngine::getSubDictionary_json(engine->getRootJson(), "info") : KVJsonEngine::getNullValue();
    if (!info.IsObject()) {
        // Readers everywhere take the profile as present once it was; a bad text must not remove it.
        cocos2d::CCLog("ERROR : CUserInfo::parseJsonData_UserInfo() \"info\" is not an object, the record is kept !!!");
        return false;
    }
    bool bCreated = false;
    // parseJsonValue_UserInfo() requires an existing record, so the first profile needs an empty
    // one to fill.
    if (!m_pUserInfo) {
        m_pUserInfo.reset(new SC_UserInfo());
        bCreated = true;
    }
    if (parseJsonValue_UserInfo(engine, info)) return true;
    // A profile that never was stays absent: readers take a present one as the server's.
    if (bCreated) m_pUserInfo.reset();
    return false;
}

bool CUserInfo::parseJsonValue_UserInfo(KVJsonEngine* /*engine*/, const rapidjson::Value& object)
{
    if (!m_pUserInfo) return false;
    if (!object.IsObject() || object.MemberCount() == 0) {
        // An empty profile would read as a player of level 0 with nothing: it is no profile.
        cocos2d::CCLog("ERROR : CUserInfo::parseJsonValue_UserInfo() the profile is %s, it is kept !!!",
                       object.IsObject() ? "empty" : "not an object");
        return false;
    }
    // The whole profile is read before any field changes: a level of 0 or an empty purse
    // saved from a damaged reply would be taken for the server's word at every later start.
    SC_UserInfo read;
    // Stops at the first bad field, and the scratch record is dropped with it. On success the
    // result is assigned into the existing record, so pointers to that record stay valid.
    for (const FieldRef& f : kFields) {
        auto it = object.FindMember(f.key);
        // An explicit JSON null counts as absent: a text becomes empty, a held number refuses the
        // profile, another number becomes 0.
        const bool bGiven = it != object.MemberEnd() && !it->value.IsNull();
        const char* szProblem = nullptr;
        if (f.text) {
            // A number stands for its decimal text (a name or a time the server sent unquoted);
            // an object or an array where a text belongs is a damaged profile.
            if (bGiven && (it->value.IsObject() || it->value.IsArray()))
                szProblem = "is not a text";
            else
                read.*f.text = bGiven ? KVJsonEngine::getStringValue_json(object, f.key, "") : std::string();
        } else {
            long long llValue = 0;
            const bool bNumber = bGiven && KVJsonEngine::getWholeNumber(it->value, &llValue);
            // For example, a missing "Level" is refused here because it is held. A missing
            // "VIPLevel" becomes 0, which its range allows. A "Level" of 0 gets past this test and
            // is refused by the range check below.
            if (!bNumber && ns_UserInfo::isHeld(f.key))
                szProblem = bGiven ? "is not a whole number" : "is missing";
            else if (!bNumber)
                llValue = 0;
            if (!szProblem && !ns_UserInfo::isInRange(f.key, llValue)) szProblem = "is out of range";
            if (!szProblem) read.*f.number = static_cast<int>(llValue);
        }
        if (szProblem) {
            cocos2d::CCLog("ERROR : CUserInfo::parseJsonValue_UserInfo() \"%s\" %s, the profile is kept !!!", f.key,
                           szProblem);
            return false;
        }
    }
    *m_pUserInfo = std::move(read);
    return true;
}

bool CUserInfo::loadData_UserInfo()
{
    char* data = NULL;
    long size = 0;
    // The buffer belongs to this method on both paths. It starts as null, so delete[] does no harm
    // if the read failed before allocating.
    if (!KelvoDB::CKVFileAccess::readFile(KelvoDB::LDBT_UserInfo, KelvoDB::TblUserInfo_UserInfo, &data, &size)) {
        delete[] data;
        return false;
    }
    // The saved file gets the same checks as a reply, so a file with a bad field loads nothing and
    // leaves the current record alone.
    bool ok = parseJsonData_UserInfo(data);
    delete[] data;
    return ok;
}

bool CUserInfo::saveData_UserInfo()
{
    // Without a record nothing is written, so an existing file is not replaced by an empty
    // profile.
    if (!m_pUserInfo) return false;
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create();
    std::unique_ptr<rapidjson::Value> root = KVJsonEngine::createEmptyObject();
    std::unique_ptr<rapidjson::Value> info = KVJsonEngine::createEmptyObject();
    const SC_UserInfo& record = *m_pUserInfo;
    for (const FieldRef& f : kFields) {
        if (f.text)
            engine->addMember(f.key, (record.*f.text).c_str(), *info);
        else
            engine->addMember(f.key, record.*f.number, *info);
    }
    engine->addMember("info", *info, *root);
    std::string text = engine->getJsonNodeString(*root);
    return KelvoDB::CKVFileAccess::writeFile(KelvoDB::LDBT_UserInfo, KelvoDB::TblUserInfo_UserInfo, &text[0],
                                             (long)text.size());
}

// Inside a batch, true means only that the change was noted; whether it reached the file is known
// when the outermost endBatch() returns.
bool CUserInfo::saveOrDefer()
{
    if (m_nBatchDepth > 0) {
        m_bBatchDirty = true;
        return true;
    }
    return saveData_UserInfo();
}

void CUserInfo::beginBatch()
{
    // Only the outermost call takes the snapshot. A nested one raises the depth from 1 to 2 and
    // keeps the first copy, so a rollback goes back to the start of the whole batch.
    if (m_nBatchDepth++ == 0) m_pBatchBefore.reset(m_pUserInfo ? new SC_UserInfo(*m_pUserInfo) : nullptr);
}

bool CUserInfo::endBatch()
{
    // A call without a matching beginBatch() does nothing and does not drive the depth below 0.
    if (m_nBatchDepth <= 0) return true;
    // An inner end returns true without writing; only the call that brings the depth to 0 saves.
    if (--m_nBatchDepth > 0) return true;
    // Moved into a local so that every way out from here frees the snapshot and the next batch
    // starts without one.
    std::unique_ptr<SC_UserInfo> before = std::move(m_pBatchBefore);
    if (!m_bBatchDirty) return true;
    m_bBatchDirty = false;
    bool saved = saveData_UserInfo();
    if (!saved) {
        // The file keeps what the batch found: so does memory.
        if (before && m_pUserInfo) *m_pUserInfo = *before;
        cocos2d::CCLog("ERROR : CUserInfo::endBatch() the player record could not be saved !!!");
    }
    return saved;
}

void CUserInfo::cancelBatch()
{
    if (m_nBatchDepth <= 0) return;
    // Cancelling an inner level only lowers the depth. Its changes stay in memory, and the
    // outermost endBatch() or cancelBatch() decides whether they are saved or undone.
    if (--m_nBatchDepth > 0) return;
    std::unique_ptr<SC_UserInfo> before = std::move(m_pBatchBefore);
    if (m_bBatchDirty && before && m_pUserInfo) *m_pUserInfo = *before;
    m_bBatchDirty = false;
}

bool CUserInfo::setNumber(int SC_UserInfo::*field, int value)
{
    if (!m_pUserInfo) return false;
    const int old = (*m_pUserInfo).*field;
    (*m_pUserInfo).*field = value;
    // Outside a batch, a failed write restores this one field below. Inside a batch this succeeds
    // at once, and undoing is left to the batch's snapshot.
    if (saveOrDefer()) return true;
    (*m_pUserInfo).*field = old;
    return false;
}

bool CUserInfo::setText(std::string SC_UserInfo::*field, const std::string& value, bool refuseEmpty)
{
    // With refuseEmpty false, an empty text is a valid value and clears the field; with it true,
    // the call fails and the old text stays.
    if (!m_pUserInfo || (refuseEmpty && value.empty())) return false;
    std::string old = std::move((*m_pUserInfo).*field);
    (*m_pUserInfo).*field = value;
    if (saveOrDefer()) return true;
    (*m_pUserInfo).*field = std::move(old);
    return false;
}

CUserInfoBatch::CUserInfoBatch() : m_pUserInfo(CUserInfo::shared()), m_bOpen(true)
{
    // The reference keeps the object alive if purgeShared() runs during the batch, so endBatch()
    // still has something to work on.
    m_pUserInfo->retain();
    m_pUserInfo->beginBatch();
}

CUserInfoBatch::~CUserInfoBatch()
{
    // Leaving the scope saves whatever is pending, but the result is lost here; call commit()
    // first when success matters. It must come before release(), which may destroy the object.
    commit();
    m_pUserInfo->release();
}

bool CUserInfoBatch::commit()
{
    // Only the first call ends the batch and reports the save. Later ones, including the
    // destructor's, return true without touching the depth again.
    if (!m_bOpen) return true;
    m_bOpen = false;
    return m_pUserInfo->endBatch();
}

bool CUserInfo::setUserName(const std::string& value) { return setText(&SC_UserInfo::m_strUserName, value, true); }

bool CUserInfo::setUserPhoto(const std::string& value) { return setText(&SC_UserInfo::m_strUserPhoto, value, true); }

bool CUserInfo::setLevel(int value)
{
    bool saved = setNumber(&SC_UserInfo::m_nLevel, value);
    // The report is keyed by the channel's user id, so nothing is sent until setPlatformInfo() has
    // stored one.
    if (m_pUserInfo && !m_strPlatformUserId.empty()) Analytics::Account::setLevel(m_strPlatformUserId.c_str(), value);
    return saved;
}

bool CUserInfo::setCurrentLevelExp(int value) { return setNumber(&SC_UserInfo::m_nCurrentLevelExp, value); }

bool CUserInfo::setUpgradeNeedExp(int value) { return setNumber(&SC_UserInfo::m_nUpgradeNeedExp, value); }

bool CUserInfo::setAntsCurrency(int value) { return setNumber(&SC_UserInfo::m_nAntsCurrency, value); }

bool CUserInfo::setGameCurrency(int value) { return setNumber(&SC_UserInfo::m_nGameCurrency, value); }

bool CUserInfo::setPhysicalPower(int value) { return setNumber(&SC_UserInfo::m_nPhysicalPower, value); }

bool CUserInfo::setTotalPhysicalPower(int value) { return setNumber(&SC_UserInfo::m_nTotalPhysicalPower, value); }

bool CUserInfo::setPhyReRemainingTime(const std::string& value)
{
    return setText(&SC_UserInfo::m_strPhyReRemainingTime, value, false);
}

bool CUserInfo::setFriendsTeamLastUsed(const std::string& value)
{
    return setText(&SC_UserInfo::m_strFriendsTeamLastUsed, value, false);
}

bool CUserInfo::setFriendsHeroUsage(int value) { return setNumber(&SC_UserInfo::m_nFriendsHeroUsage, value); }

bool CUserInfo::setFriendsHeroLastUsed(const std::string& value)
{
    return setText(&SC_UserInfo::m_strFriendsHeroLastUsed, value, false);
}

bool CUserInfo::setAILevel(int value) { return setNumber(&SC_UserInfo::m_nAILevel, value); }

bool CUserInfo::setMoveDuration(int value) { return setNumber(&SC_UserInfo::m_nMoveDuration, value); }

bool CUserInfo::setLastSyncTime(const std::string& value)
{
    return setText(&SC_UserInfo::m_strLastSyncTime, value, true);
}

bool CUserInfo::setGeneralTNWorldMapID(int value) { return setNumber(&SC_UserInfo::m_nGeneralTNWorldMapID, value); }

bool CUserInfo::setEssenceTNWorldMapID(int value) { return setNumber(&SC_UserInfo::m_nEssenceTNWorldMapID, value); }

bool CUserInfo::setStaminaPickupTime(const std::string& value)
{
    return setText(&SC_UserInfo::m_strStaminaPickupTime, value, false);
}

bool CUserInfo::setLastLoginTime(const std::string& value)
{
    return setText(&SC_UserInfo::m_strLastLoginTime, value, true);
}
