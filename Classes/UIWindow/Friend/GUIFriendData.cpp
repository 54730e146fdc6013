/*
 * Builds the request bodies of the friend features and applies their replies. The parse methods
 * return 1 for success and 0 otherwise, with any text for the player in m_strLastMessage, which
 * the builders empty beforehand. Friends, friend cards, daily rewards and worships go to the user
 * data store through a CUserDataReplyWrite that finishReply closes, while friend requests,
 * recommendations and the found player stay in this object. For the batch, getMultiPostData must
 * run before parseMultiJsonData, which splits the reply by the methods kept in m_vecLastBatch.
 */
#include "UIWindow/Friend/GUIFriendData.h"

#include <climits>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowDefine.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {
CGUIFriendData* s_pFriendData = nullptr;
// The order matters: parseMultiJsonData hands part 0 to the friends parser, part 1 to the requests
// parser and part 2 to the recommendations parser, and expects exactly three entries.
const char* const c_szBatchMethods[] = {"getIncreaseFriends", "getFriendRequestList", "getRecommendFriend"};

// The reply's status, or what replaces it: -1 when the text is missing or not JSON, or "code" is
// not an int. The engine belongs to the caller's local pool.
int replyCode(void* pReply, KVJsonEngine*& pEngine)
{
    // Set first, so a caller can test the engine even after -1. It can also be non-null with -1,
    // when the root is an object but its code is not an int.
    pEngine = nullptr;
    const char* szReply = static_cast<const char*>(pReply);
    if (!szReply || !szReply[0]) return -1;
    pEngine = KVJsonEngine::create(szReply);
    if (!pEngine || !pEngine->getRootJson().IsObject()) return -1;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    return code.IsInt() ? code.GetInt() : -1;
}

const char* errMsgText(KVJsonEngine* pEngine)
{
    // The returned text lives in the engine's document, so callers copy it into a string while
    // their pool still stands.
    const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
    return errMsg.IsString() ? errMsg.GetString() : nullptr;
}

// True for a reply of code 1. Otherwise false with the framework's error line; a refusal's errMsg
// becomes the last message (kept as it was when the refusal carries none).
bool acceptedReply(void* pReply, KVJsonEngine*& pEngine, std::string& strLastMessage)
{
    const int nCode = replyCode(pReply, pEngine);
    // An unreadable reply leaves the last message untouched and logs nothing here.
    if (nCode == -1) return false;
    if (nCode == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return false;
    }
    if (nCode != 1) {
        if (const char* szError = errMsgText(pEngine)) strLastMessage = szError;
        cocos2d::CCLog("Error UIWindow!!!(%s)", strLastMessage.c_str());
        return false;
    }
    return true;
}

const rapidjson::Value& member(const rapidjson::Value& object, const char* szName)
{
    // A null value stands in for whatever is missing, so callers can go straight on to IsArray or
    // IsString. Indexing a rapidjson object by an absent name would assert instead.
    if (!object.IsObject()) return KVJsonEngine::getNullValue();
    auto it = object.FindMember(szName);
    return it == object.MemberEnd() ? KVJsonEngine::getNullValue() : it->value;
}

std::string text(const rapidjson::Value& object, const char* szName)
{
    const rapidjson::Value& value = member(object, szName);
    // Built with the length, so a text with a zero character inside is not cut short. A missing or
    // non-text member gives an empty string.
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

// A number or its decimal text; 0 for anything else, or one an int cannot hold.
int number(const rapidjson::Value& object, const char* szName)
{
    long long llValue = 0;
    // The range is checked before the cast, which could otherwise change the value: 2147483647
    // passes, 2147483648 gives 0.
    if (!KVJsonEngine::getWholeNumber(member(object, szName), &llValue) || llValue < INT_MIN || llValue > INT_MAX) return 0;
    return static_cast<int>(llValue);
}

// The game id of a recommendation comes as a number or a text; both read as text.
std::string numberOrText(const rapidjson::Value& object, const char* szName)
{
    const rapidjson::Value& value = member(object, szName);
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    // The number 123 becomes "123"; a fraction or a value beyond 64 signed bits gives an empty
    // text.
    if (value.IsInt64()) return std::to_string(value.GetInt64());
    return std::string();
}

SC_TNFriends readFriend(const rapidjson::Value& element)
{
    // Missing members become empty texts or 0, so an incomplete element still gives a filled
    // record; the level is checked by the caller.
    SC_TNFriends friendRec;
    friendRec.TNFriendsID = text(element, "TNFriendsID");
    friendRec.TNUserID = text(element, "TNUserID");
    friendRec.UserID = number(element, "UserID");
    friendRec.GuildName = text(element, "GuildName");
    friendRec.Level = number(element, "Level");
    friendRec.UserName = text(element, "UserName");
    friendRec.UserPhoto = text(element, "UserPhoto");
    return friendRec;
}

// A player's level a row may show: no count, and the row would read "Lv.-2147483648".
bool levelHolds(int nLevel, const char* szWho)
{
    // The callers treat false differently: storeFriends refuses the whole reply, the request and
    // recommendation lists leave out the one row, and the search fails with a message.
    if (ns_UserInfo::isCount(nLevel)) return true;
    cocos2d::CCLog("CGUIFriendData::%s: a player of level %d is refused", szWho, nLevel);
    return false;
}

// Every object element of info[szName] as a friend record in the reply's unit; a friend whose
// level is no count refuses the reply.
void storeFriends(CUserDataReplyWrite& write, const rapidjson::Value& info, const char* szName)
{
    const rapidjson::Value& friends = member(info, szName);
    // A reply without the list is no error; there is simply nothing to store.
    if (!friends.IsArray()) return;
    for (const rapidjson::Value& element : friends.GetArray()) {
        if (!element.IsObject()) continue;
        SC_TNFriends friendRec = readFriend(element);
        if (!levelHolds(friendRec.Level, "storeFriends")) {
            write.refuse("a friend's level is no count");
            // The elements after the refused one are not read.
            return;
        }
        // A record that cannot be saved is only logged here and the loop goes on; the result of
        // the reply is settled in finishReply.
        if (!ns_RewardRecords::saveRecord(write, friendRec))
            cocos2d::CCLog("CGUIFriendData: friend %s was not stored !!!", friendRec.TNUserID.c_str());
    }
}

// Every record of the friend's user id goes with one statement; each is remembered first.
void deleteFriend(CUserDataReplyWrite& write, const std::string& strUserID)
{
    CUserData* pStore = CUserData::shared();
    bool bHeld = false;
    // The match is on the record's user id, not on the map key, so the whole map is walked. The
    // loop erases nothing itself, which keeps its iterators valid.
    for (const auto& entry : pStore->m_mapTNFriends) {
        if (!entry.second || entry.second->TNUserID != strUserID) continue;
        write.remember(pStore->m_mapTNFriends, entry.first);
        bHeld = true;
    }
    // No statement runs when no record matched or the write can no longer take one.
    if (bHeld && write.canWrite()) write.note(pStore->deleteRecTNFriends(strUserID.c_str()));
}

}  // namespace

CGUIFriendData* CGUIFriendData::shared()
{
    if (!s_pFriendData) {
        s_pFriendData = new CGUIFriendData();
        // Registered with each new instance, so one created after a purge is covered too.
        ns_PurgeRegistry::registerPurge("CGUIFriendData", &CGUIFriendData::purgeShared);
    }
    return s_pFriendData;
}

void CGUIFriendData::purgeShared()
{
    if (!s_pFriendData) return;
    // release() gives up only one reference, so the object may outlive this call if something else
    // retains it. The token is invalidated first, so that it no longer counts as live even then.
    s_pFriendData->m_liveToken.invalidate();
    s_pFriendData->release();
    s_pFriendData = nullptr;
}

CGUIFriendData::CGUIFriendData()
{
    // Paired with withdraw in the destructor, so the registry does not keep the address of a
    // destroyed object.
    ns_Liveness::enrol(this, m_liveToken);
}

CGUIFriendData::~CGUIFriendData()
{
    ns_Liveness::withdraw(this);
    clearMap(m_mapFriendRequest);
    clearMap(m_mapRecommendFriend);
}

std::string CGUIFriendData::buildRequest(const char* szMethod, std::initializer_list<SC_UIRequestParam> params)
{
    // A failed reply without an errMsg must not show an earlier, unrelated message.
    m_strLastMessage.clear();
    // Without player info there is no body; callers get an empty string.
    if (!CUserInfo::shared()->m_pUserInfo) return std::string();
    return ns_UIRequest::getPostData(szMethod, params);
}

std::string CGUIFriendData::getFriendRequestPostData()
{
    return buildRequest("getFriendRequestList", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}});
}

std::string CGUIFriendData::getRecommendFriendPostData()
{
    return buildRequest("getRecommendFriend", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}});
}

std::string CGUIFriendData::getFindFriendPostData(const char* szUserID)
{
    // The id arrives as text but is sent as an int. Null is turned into an empty text first,
    // because it cannot be made into a string.
    const int nUserID = KelvoHelper::CKVMethod::StrToInt(szUserID ? szUserID : "");
    return buildRequest("searchUserForRequestFriend",
                        {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"UserID", nUserID}});
}

std::string CGUIFriendData::getRequestFriend(const char* szReceiver)
{
    // The player's own id goes under "Applicant" here, not under "TNUserID" as in the other
    // requests.
    return buildRequest("requestFriend", {{"Applicant", CUserInfo::shared()->m_strTNUserID}, {"Receiver", szReceiver}});
}

std::string CGUIFriendData::getFriendHandlePostDataByFlag(const char* szFriendID, int nFlag)
{
    return buildRequest("operateFriend",
                        {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"FriendID", szFriendID}, {"Flag", nFlag}});
}

std::string CGUIFriendData::getFriendWorshipPostData(int nFlag, const char* szFriendID)
{
    const std::string& strOwn = CUserInfo::shared()->m_strTNUserID;
    // The flag decides the shape of the body: 1 names the friend, 2 sends "FriendID" as an empty
    // text, and any other value leaves the member out. szFriendID is read only for flag 1.
    if (nFlag == 1) return buildRequest("FriendWorship", {{"TNUserID", strOwn}, {"Flag", nFlag}, {"FriendID", szFriendID}});
    if (nFlag == 2) return buildRequest("FriendWorship", {{"TNUserID", strOwn}, {"Flag", nFlag}, {"FriendID", ""}});
    return buildRequest("FriendWorship", {{"TNUserID", strOwn}, {"Flag", nFlag}});
}

std::string CGUIFriendData::getMultiPostData()
{
    // Emptied before the early returns, so after a failed build parseMultiJsonData finds no batch
    // of three and returns 0 without applying a part.
    m_vecLastBatch.clear();
    m_strLastMessage.clear();
    if (!CUserInfo::shared()->m_pUserInfo) return std::string();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    // The three methods take the same single parameter, so it is turned into text once and shared.
    const std::string strParam = pEngine->getJsonNodeString(*param);
    for (const char* szMethod : c_szBatchMethods) m_vecLastBatch.emplace_back(szMethod, strParam);
    SC_MultiHttpPostDataStructure data(m_vecLastBatch, "doServiceArray");
    return CNetMethod::getMultiHttpPostData(data);
}

int CGUIFriendData::parseMultiJsonData(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    if (!szReply || !szReply[0]) return 0;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return 0;
    const rapidjson::Value& root = pEngine->getRootJson();
    // A "code" at the top level means the batch was answered as a whole, without parts to split.
    // That gives 0 for any code, even 1, and m_strLastMessage is not changed. Only codes above 900
    // are logged: 901 is, 900 is not.
    if (root.IsObject() && root.HasMember("code")) {
        const rapidjson::Value& code = root["code"];
        if (code.IsInt() && code.GetInt() > 900) {
            const char* szError = root.HasMember("errMsg") && root["errMsg"].IsString() ? root["errMsg"].GetString() : "";
            cocos2d::CCLog("Error response of getIncreaseFriends + getFriendRequestList interface!!! code=(%d), "
                           "errMsg=(%s)",
                           code.GetInt(), szError);
        }
        return 0;
    }
    // The parts are looked up by the method names of the last batch, so a reply without its batch
    // cannot be split.
    if (m_vecLastBatch.size() != 3) return 0;
    // These strings own the texts while the parsers run. The casts below only satisfy the void*
    // parameters; replyCode reads the texts back as const char*.
    std::string strParts[3];
    for (int i = 0; i < 3; ++i)
        CNetMethod::getResult_Json_ByMethod(strParts[i], szReply, m_vecLastBatch[i].m_strMethod.c_str());
    // Every part runs, whatever the earlier ones gave.
    const int nFriends = parseGetIncreaseFrinds(const_cast<char*>(strParts[0].c_str()));
    const int nRequests = parseFriendRequestJsonData(const_cast<char*>(strParts[1].c_str()));
    const int nRecommend = parseRecommendFriendJsonData(const_cast<char*>(strParts[2].c_str()));
    // One failed part makes the result 0 but does not undo the others: with 1, 0, 1 the friends
    // and recommendations are already updated. The message is that of the last part that set one.
    return nFriends == 1 && nRequests == 1 && nRecommend == 1 ? 1 : 0;
}

int CGUIFriendData::parseGetIncreaseFrinds(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const int nCode = replyCode(pReply, pEngine);
    if (nCode == -1) return 0;
    // Differs from acceptedReply in that a code of 0 also passes on its errMsg.
    if (nCode != 1) {
        if (const char* szError = errMsgText(pEngine)) m_strLastMessage = szError;
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strLastMessage.c_str());
        return 0;
    }
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNFriends}, "CGUIFriendData::parseGetIncreaseFrinds");
    // Only adds or updates: a stored friend absent from this list is kept. Deletions come with the
    // reply that parseFriendHandleJsonData reads.
    storeFriends(write, info, "TNFriends");
    return finishReply(write);
}

int CGUIFriendData::parseFriendRequestJsonData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    if (!acceptedReply(pReply, pEngine, m_strLastMessage)) return 0;
    // Cleared only after acceptance, so a refused reply keeps the old list, while an accepted one
    // without the array leaves it empty. Record pointers obtained earlier must not be used past
    // this point.
    clearMap(m_mapFriendRequest);
    const rapidjson::Value& requests = member(CNetMethod::getJsonValue_info(pEngine), "TNFriendRequest");
    if (!requests.IsArray()) return 1;
    for (const rapidjson::Value& element : requests.GetArray()) {
        if (!element.IsObject()) continue;
        std::unique_ptr<SC_FriendRequest> pRequest(new SC_FriendRequest());
        pRequest->TNFriendRequestID = text(element, "TNFriendRequestID");
        pRequest->Applicant = text(element, "Applicant");
        pRequest->RequestDate = text(element, "RequestDate");
        pRequest->UserName = text(element, "UserName");
        pRequest->UserPhoto = text(element, "UserPhoto");
        pRequest->Level = number(element, "Level");
        // A bad level costs only this row; the rest of the list is still read.
        if (!levelHolds(pRequest->Level, "parseFriendRequestJsonData")) continue;
        // Copied out first, because the record is given away in the next statement.
        const std::string strKey = pRequest->TNFriendRequestID;
        m_mapFriendRequest.emplace(strKey, std::move(pRequest));  // the first of equal ids stays
    }
    return 1;
}

int CGUIFriendData::parseRecommendFriendJsonData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    if (!acceptedReply(pReply, pEngine, m_strLastMessage)) return 0;
    // As with the friend requests, the old list goes only once the new reply is accepted.
    clearMap(m_mapRecommendFriend);
    const rapidjson::Value& players = member(CNetMethod::getJsonValue_info(pEngine), "TNFriends");
    if (!players.IsArray()) return 1;
    for (const rapidjson::Value& element : players.GetArray()) {
        if (!element.IsObject()) continue;
        std::unique_ptr<SC_RecommendFriend> pPlayer(new SC_RecommendFriend());
        pPlayer->TNUserID = text(element, "TNUserID");
        // Kept as text here, whereas the friend records and the found player hold the same member
        // as an int.
        pPlayer->UserID = numberOrText(element, "UserID");
        pPlayer->GuildName = text(element, "GuildName");
        pPlayer->UserName = text(element, "UserName");
        pPlayer->Level = number(element, "Level");
        if (!levelHolds(pPlayer->Level, "parseRecommendFriendJsonData")) continue;
        pPlayer->UserPhoto = text(element, "UserPhoto");
        const std::string strKey = pPlayer->TNUserID;
        // A repeated TNUserID keeps its first entry; the later record is freed at the end of the
        // pass.
        m_mapRecommendFriend.emplace(strKey, std::move(pPlayer));
    }
    return 1;
}

int CGUIFriendData::parseFindFriendJsonData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const int nCode = replyCode(pReply, pEngine);
    if (nCode == -1) return 0;
    if (nCode == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    if (nCode != 1) {
        // Cleared here as well, so a refusal without a text shows no earlier message.
        m_strLastMessage.clear();
        if (const char* szError = errMsgText(pEngine)) m_strLastMessage = szError;
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strLastMessage.c_str());
        return 0;
    }
    const rapidjson::Value& found = member(CNetMethod::getJsonValue_info(pEngine), "TNFriends");
    if (!found.IsArray() || found.Empty() || !found[0].IsObject()) return 1;
    const rapidjson::Value& element = found[0];
    // Checked before the found player is touched, so a refused level leaves the previous result
    // whole instead of half overwritten.
    if (!levelHolds(number(element, "Level"), "parseFindFriendJsonData")) {
        m_strLastMessage = ns_ReplyFailure::text();
        return 0;
    }
    // Allocated once and then reused, so a pointer to it stays the same across searches while its
    // six fields below are overwritten.
    if (!m_pFoundFriend) m_pFoundFriend.reset(new SC_FriendInfo());
    m_pFoundFriend->TNUserID = text(element, "TNUserID");
    m_pFoundFriend->UserName = text(element, "UserName");
    m_pFoundFriend->UserPhoto = text(element, "UserPhoto");
    m_pFoundFriend->Level = number(element, "Level");
    m_pFoundFriend->UserID = number(element, "UserID");
    m_pFoundFriend->GuildName = text(element, "GuildName");
    return 1;
}

int CGUIFriendData::parseRequestFriendJsonData(void* pReply)
{
    // Whatever the reply says, the windows show it; an old message must not stand in for it.
    m_strLastMessage.clear();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const int nCode = replyCode(pReply, pEngine);
    // The engine is tested rather than the code: an object whose code is missing or no int gives
    // -1 but may still carry an errMsg worth showing.
    if (!pEngine || !pEngine->getRootJson().IsObject()) return 0;
    if (const char* szError = errMsgText(pEngine)) m_strLastMessage = szError;
    return nCode == 1 ? 1 : 0;
}

int CGUIFriendData::parseFriendHandleJsonData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const int nCode = replyCode(pReply, pEngine);
    if (nCode == -1) return 0;
    if (nCode == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    if (nCode != 1) {
        // A refusal without a text is neither logged nor allowed to change the message.
        if (const char* szError = errMsgText(pEngine)) {
            m_strLastMessage = szError;
            cocos2d::CCLog("Error UIWindow!!!(%s)", m_strLastMessage.c_str());
        }
        return 0;
    }
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    // Accepted with nothing to change, so no write is opened.
    if (!info.IsObject()) return 1;
    CUserData* pStore = CUserData::shared();
    // Saved friends, deleted friends and both card changes share this one write, so finishReply
    // gives a single result for all of them.
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNFriends, KelvoDB::TblUserData_TNFriendCard},
                              "CGUIFriendData::parseFriendHandleJsonData");
    storeFriends(write, info, "TNFriends");
    // Only texts name a friend or a card; anything else cannot be a key.
    const rapidjson::Value& deletedFriends = member(info, "DeleteTNFriends");
    if (deletedFriends.IsArray()) {
        for (const rapidjson::Value& id : deletedFriends.GetArray())
            if (id.IsString()) deleteFriend(write, id.GetString());
    }
    const rapidjson::Value& deletedCards = member(info, "DeleteTNFriendCard");
    if (deletedCards.IsArray()) {
        for (const rapidjson::Value& id : deletedCards.GetArray())
            if (id.IsString())
                ns_RewardRecords::deleteHeld(write, pStore->m_mapTNFriendCard, id.GetString(),
                                             &CUserData::deleteRecTNFriendCard);
    }
    ns_RewardRecords::saveArrayByStore<SC_TNFriendCard>(write, pEngine, info, "TNFriendCard");
    return finishReply(write);
}

int CGUIFriendData::parseFriendWorshipJsonData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    if (!acceptedReply(pReply, pEngine, m_strLastMessage)) return 0;
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) return 1;
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNDailyRewardRec, KelvoDB::TblUserData_TNWorshipRec},
                              "CGUIFriendData::parseFriendWorshipJsonData");
    // Only what the reply carries changes; a missing currency must not empty the purse.
    write.playerInt(info, "AntsCurrency", &CUserInfo::setAntsCurrency);
    write.playerInt(info, "GameCurrency", &CUserInfo::setGameCurrency);
    write.playerInt(info, "PhysicalPower", &CUserInfo::setPhysicalPower);
    // Counts the elements handed to saveRecord, whatever it returned, and sets how many events are
    // posted at the end.
    int nDailyEvents = 0;
    const rapidjson::Value& daily = member(info, "TNDailyRewardRec");
    if (daily.IsArray()) {
        for (const rapidjson::Value& element : daily.GetArray()) {
            if (!element.IsObject()) continue;
            SC_TNDailyRewardRec rec;
            rec.TNDailyRewardRecID = text(element, "TNDailyRewardRecID");
            rec.DailyActivityDefinitionID = number(element, "DailyActivityDefinitionID");
            rec.ActivityType = number(element, "ActivityType");
            rec.ActivityAmount = number(element, "ActivityAmount");
            rec.ActivityTime = text(element, "ActivityTime");
            rec.PickupTime = text(element, "PickupTime");
            ns_RewardRecords::saveRecord(write, rec);
            ++nDailyEvents;
        }
    }
    const rapidjson::Value& worships = member(info, "TNWorshipRec");
    if (worships.IsArray()) {
        for (const rapidjson::Value& element : worships.GetArray()) {
            if (!element.IsObject()) continue;
            SC_TNWorshipRec rec;
            rec.TNWorshipRecID = text(element, "TNWorshipRecID");
            rec.WorshipType = number(element, "WorshipType");
            rec.WorshipUserID = text(element, "WorshipUserID");
            // The reply spells this member with one "p", unlike the field. The name must match the
            // reply, or text() would give an empty id.
            rec.WorshippedUserID = text(element, "WorshipedUserID");
            rec.WorshipTime = text(element, "WorshipTime");
            rec.PickupRewardTime = text(element, "PickupRewardTime");
            ns_RewardRecords::saveRecord(write, rec);
        }
    }
    // The daily activity window hears of each record once the rows are committed.
    write.onSuccess([nDailyEvents] {
        // The count is captured by value, so the callback does not depend on this method's locals.
        // Two records post two events; none post nothing.
        for (int i = 0; i < nDailyEvents; ++i) CUIWindowManager::shared()->postEvent(E_UIWND_EverydayActivity, 0);
    });
    return finishReply(write);
}

int CGUIFriendData::finishReply(CUserDataReplyWrite& write)
{
    if (write.finish()) return 1;
    // A failed write replaces any earlier message with the general failure text, so the caller has
    // something to show along with the 0.
    m_strLastMessage = ns_ReplyFailure::text();
    return 0;
}

SC_FriendRequest* CGUIFriendData::getFriendRequestInfoByszFriendRequestID(const char* szRequestID)
{
    // The null test must come first, since the lookup makes a std::string from the pointer.
    if (!szRequestID || !szRequestID[0]) return nullptr;
    auto it = m_mapFriendRequest.find(szRequestID);
    // The map keeps ownership. The pointer is good until this request is deleted or the list is
    // parsed again.
    return it == m_mapFriendRequest.end() ? nullptr : it->second.get();
}

int CGUIFriendData::deleteFriendRequestInfoFromMapByFriendRequestID(const char* szRequestID)
{
    if (!szRequestID || !szRequestID[0]) return 0;
    // Keys are unique, so erase returns 1 or 0. The record is freed with its entry, which ends
    // pointers from the getter above; only the local list changes and the server is not told.
    return m_mapFriendRequest.erase(szRequestID) == 1 ? 1 : 0;
}
