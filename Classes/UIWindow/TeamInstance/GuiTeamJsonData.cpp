/*
 * Builds the signed bodies of the card-team requests and reads their replies. Both getPostData
 * overloads first drop the previous team, equipment pointer and message, so a reply has to be
 * parsed before the next request is built. parseJsonData only fills members of the shared object;
 * handleResponseDataForUpdateTeam then opens one reply unit, adds the achievement record and
 * passes the team to CGuiTeamModel, which reads the member list back from here. The slot purchase
 * is separate: it parses and stores in a single call.
 */
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "UIWindow/UIReply.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {

// The tables a card-team reply writes.
const std::initializer_list<KelvoDB::E_TblUserData> kTeamTables = {
    KelvoDB::TblUserData_TNUserHeroCards, KelvoDB::TblUserData_TNCardTeam, KelvoDB::TblUserData_TNCardTeamMember,
    KelvoDB::TblUserData_TNAchievementRec, KelvoDB::TblUserData_TNUserEquipment};

// Last step of both getPostData overloads. The parameters are turned into text here, so param has
// to be complete: a member added afterwards would not reach the body.
std::string signedBody(const char* szMethod, KVJsonEngine* pEngine, const rapidjson::Value& param)
{
    SC_HttpPostDataStructure data(szMethod, pEngine->getJsonNodeString(param), "doService");
    return CNetMethod::getHttpPostData(data);
}

// The reply's code (0 when it is no integer) and, for a code other than 1, its message and the
// log line; true only for code 1.
bool readCode(KVJsonEngine* pEngine, int& nCode, std::string& strErrMsg)
{
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return false;
    nCode = code.GetInt();
    if (nCode == 1) return true;
    strErrMsg.clear();
    const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
    // Passing the length keeps a message with an embedded zero character whole. A message that is
    // no string leaves the text empty.
    if (errMsg.IsString()) strErrMsg.assign(errMsg.GetString(), errMsg.GetStringLength());
    cocos2d::CCLog("Error UIWindow!!!(%s)", strErrMsg.c_str());
    return false;
}

// The optional achievement record of a card-team reply.
bool readAchievement(const rapidjson::Value& info, SC_TNAchievementRec* pRecord)
{
    const rapidjson::Value& rec = KVJsonEngine::getSubDictionary_json(info, "TNAchievementRec");
    // A reply may come without this record. pRecord then keeps its old content, so the caller has
    // to go by the return value.
    if (!rec.IsObject()) return false;
    pRecord->TNAchievementRecID = KVJsonEngine::getStringValue_json(rec, "TNAchievementRecID", "");
    pRecord->AchievementType = KVJsonEngine::getIntValue_json(rec, "AchievementType", 0);
    pRecord->PickupStage = KVJsonEngine::getIntValue_json(rec, "PickupStage", 0);
    pRecord->AchievementStage = KVJsonEngine::getIntValue_json(rec, "AchievementStage", 0);
    return true;
}

// The first team of "SelfTeam"; false when it is no non-empty array or its first team does
// not read.
bool readSelfTeam(KVJsonEngine* pEngine, const rapidjson::Value& info, SC_TNCardTeam* pTeam)
{
    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(info, "SelfTeam");
    // The type test comes first because rapidjson asserts on Empty() for anything but an array,
    // and list[0] needs at least one element.
    if (!list.IsArray() || list.Empty()) return false;
    return CUserDataTbl::parseJsonValue(pEngine, list[0], pTeam);
}

}  // namespace

CGuiTeamJsonData* CGuiTeamJsonData::s_pShared = nullptr;

// Made on first use, registering its purge at the same moment; after a purge the next call makes
// and registers a new object.
CGuiTeamJsonData* CGuiTeamJsonData::shared()
{
    if (!s_pShared) {
        s_pShared = new CGuiTeamJsonData();
        ns_PurgeRegistry::registerPurge("CGuiTeamJsonData", &CGuiTeamJsonData::purgeShared);
    }
    return s_pShared;
}

void CGuiTeamJsonData::purgeShared()
{
    if (!s_pShared) return;
    // The static pointer is cleared before the release, so shared() called during destruction
    // would not return the dying object. release() gives back the reference that new created.
    CGuiTeamJsonData* pOld = s_pShared;
    s_pShared = nullptr;
    pOld->release();
}

CGuiTeamJsonData::CGuiTeamJsonData() { m_stUserCardTeam.resetData(); }

CGuiTeamJsonData::~CGuiTeamJsonData() {}

std::string CGuiTeamJsonData::getPostData(st_TeamInstance_HeroTeam* pTeam)
{
    // These resets come before the null test, so even a call that returns "" leaves no earlier
    // team or equipment behind for the getters.
    m_stUserCardTeam.resetData();
    m_pTeamEquipment = nullptr;
    // A later failure without a message must not show this request's predecessor's.
    m_strErrMsg.clear();
    if (!pTeam) return std::string();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    const char* szMethod = nullptr;
    // A new team has no key yet and is named by its number; a saved one is named by its key. Any
    // other status gives an empty body, as a null team does.
    if (pTeam->Status == eTeamInstance_HeroTeamStatus_New) {
        szMethod = "createCardTeam";
        pEngine->addMember("TeamNum", pTeam->TeamNum, *param);
    } else if (pTeam->Status == eTeamInstance_HeroTeamStatus_Saved) {
        szMethod = "changeCardTeam";
        pEngine->addMember("TNCardTeamID", pTeam->TNCardTeamID.c_str(), *param);
    } else {
        cocos2d::CCLog("CGuiTeamJsonData::getPostData: team status %d is neither new nor saved", pTeam->Status);
        return std::string();
    }
    std::unique_ptr<rapidjson::Value> cards = KVJsonEngine::createEmptyArray();
    for (const st_TeamInstance_HeroTeamMember& member : pTeam->Members) {
        // With saved heroes A, B, C and chosen heroes A, none, D, the first slot is skipped, the
        // second goes out with an empty id and the third with D. An unchanged team still sends
        // "HeroCards", as an empty array.
        if (member.TNUserHeroCardsID == member.SavedTNUserHeroCardsID) continue;
        std::unique_ptr<rapidjson::Value> card = KVJsonEngine::createEmptyObject();
        pEngine->addMember("TNUserHeroCardsID", member.TNUserHeroCardsID.c_str(), *card);
        pEngine->addMember("Position", member.Position, *card);
        pEngine->pushBackInArray(*card, *cards);
    }
    // Attached only after the loop, since param would not see cards pushed into the array later.
    pEngine->addMember("HeroCards", *cards, *param);
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    return signedBody(szMethod, pEngine, *param);
}

std::string CGuiTeamJsonData::getPostData(st_TeamInstance_TeamEquipment* pEquipment)
{
    m_stUserCardTeam.resetData();
    m_pTeamEquipment = nullptr;
    m_strErrMsg.clear();
    if (!pEquipment) return std::string();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    // Only the pointer is kept, so the caller's record must live as long as getTeamEquipment() is
    // used. It is set after the engine exists; a failed build leaves it null.
    m_pTeamEquipment = pEquipment;
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    pEngine->addMember("TNCardTeamID", pEquipment->TNCardTeamID.c_str(), *param);
    pEngine->addMember("TeamEquipmentID", pEquipment->TeamEquipmentID.c_str(), *param);
    return signedBody("replaceCardTeamEquipment", pEngine, *param);
}

bool CGuiTeamJsonData::parseJsonData(const char* szReply)
{
    // There is no code or message to read here, so m_strErrMsg stays as getPostData cleared it.
    if (!szReply || !szReply[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return false;
    if (!readCode(pEngine, m_nCode, m_strErrMsg)) return false;
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    // The team is the reply's own: without it there is no team to store.
    if (!info.IsObject()) {
        m_strErrMsg = ns_ReplyFailure::withoutInfo("CGuiTeamJsonData::parseJsonData");
        return false;
    }
    // The flag tells storeAchievement whether this reply brought a record, because m_achievement
    // itself is not cleared when it did not.
    m_bAchievement = readAchievement(info, &m_achievement);
    m_stUserCardTeam.DeleteTeam = KVJsonEngine::getStringValue_json(info, "DeleteTeam", "");
    // Read into a local first, so that a team that fails halfway never ends up in SelfTeam.
    SC_TNCardTeam team;
    if (!readSelfTeam(pEngine, info, &team)) {
        cocos2d::CCLog("CGuiTeamJsonData::parseJsonData: \"SelfTeam\" holds no readable team");
        return false;
    }
    // The used marks move with the team, in one transaction, once the team is known to be the
    // current one (CGuiTeamModel::doAddNewSC_TNCardTeam).
    m_stUserCardTeam.SelfTeam = team;
    return true;
}

void CGuiTeamJsonData::handleResponseDataForUpdateTeam(void* pData)
{
    // The reply goes into the shared object because CGuiTeamModel takes the members from there.
    CGuiTeamJsonData* pSelf = shared();
    if (!pSelf->parseJsonData(static_cast<const char*>(pData))) {
        cocos2d::CCLog("there is an error in handleResponseData");
        return;
    }
    const SC_TNCardTeam& selfTeam = pSelf->m_stUserCardTeam.SelfTeam;
    st_TeamInstance_HeroTeam team;
    team.TNCardTeamID = selfTeam.TNCardTeamID;
    team.TeamNum = selfTeam.TeamNum;
    team.Usage = selfTeam.Usage;
    team.TeamSkillID = selfTeam.TeamSkillID;
    team.TeamPower = selfTeam.TeamPower;
    team.TeamEquipmentID = selfTeam.TeamEquipmentID;
    for (const SC_TNCardTeamMember& row : selfTeam.vecCardTeamMember) {
        // Position counts from 1 and Members from 0, so Position 3 lands in Members[2]. A row
        // outside the valid slots is skipped, and a slot without a row keeps its default.
        if (!checkValidTeamInstance_Member(row.Position - 1)) continue;
        team.Members[row.Position - 1].TNUserHeroCardsID = row.TNUserHeroCardsID;
    }
    // Opened only after the parse succeeded, so a failed reply never starts a unit. kTeamTables
    // has to name the tables written through it, the achievement's included.
    CUserDataReplyWrite write(kTeamTables, "CGuiTeamJsonData::handleResponseDataForUpdateTeam");
    pSelf->storeAchievement(write);
    // The model uses team.Members for the used marks but copies the member rows from SelfTeam, so
    // both must come from the same reply.
    CGuiTeamModel::shared()->doAddNewSC_TNCardTeam(&team, &write);
    if (!write.finish())
        cocos2d::CCLog("CGuiTeamJsonData::handleResponseDataForUpdateTeam: team %d was not stored", team.TeamNum);
}

void CGuiTeamJsonData::storeAchievement(CUserDataReplyWrite& write)
{
    // Without this test an earlier reply's record could be stored again.
    if (m_bAchievement) ns_RewardRecords::saveRecord(write, m_achievement);
}

CGuiBuyTeamJsonData* CGuiBuyTeamJsonData::s_pShared = nullptr;

// Same lifetime as CGuiTeamJsonData::shared(): made and registered on first use, and again after a
// purge.
CGuiBuyTeamJsonData* CGuiBuyTeamJsonData::shared()
{
    if (!s_pShared) {
        s_pShared = new CGuiBuyTeamJsonData();
        ns_PurgeRegistry::registerPurge("CGuiBuyTeamJsonData", &CGuiBuyTeamJsonData::purgeShared);
    }
    return s_pShared;
}

void CGuiBuyTeamJsonData::purgeShared()
{
    if (!s_pShared) return;
    CGuiBuyTeamJsonData* pOld = s_pShared;
    s_pShared = nullptr;
    pOld->release();
}

CGuiBuyTeamJsonData::~CGuiBuyTeamJsonData() {}

std::string CGuiBuyTeamJsonData::getPostDataBuyTeam()
{
    m_strErrMsg.clear();
    // The same method name as for the first save of a new team, but no team number or hero cards
    // are handed over here.
    return CNetMethod::getUserIdPostData("createCardTeam");
}

bool CGuiBuyTeamJsonData::parseJsonDataBuyTeam(const char* szReply)
{
    if (!szReply || !szReply[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return false;
    if (!readCode(pEngine, m_nCode, m_strErrMsg)) return false;
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    // The new slot's team is the reply's own: without it there is no slot to show.
    if (!info.IsObject()) {
        m_strErrMsg = ns_ReplyFailure::withoutInfo("CGuiBuyTeamJsonData::parseJsonDataBuyTeam");
        return false;
    }
    // Read before the unit opens, so a reply without a readable team changes neither the
    // currencies nor the achievement.
    SC_TNCardTeam team;
    if (!readSelfTeam(pEngine, info, &team)) {
        cocos2d::CCLog("CGuiBuyTeamJsonData::parseJsonDataBuyTeam: \"SelfTeam\" holds no readable team");
        return false;
    }
    // The purse, the achievement and the new team: one unit, one save of the player record.
    CUserDataReplyWrite write(kTeamTables, "CGuiBuyTeamJsonData::parseJsonDataBuyTeam");
    // A currency the reply leaves out is not the player's loss.
    write.playerInt(info, "AntsCurrency", &CUserInfo::setAntsCurrency);
    write.playerInt(info, "GameCurrency", &CUserInfo::setGameCurrency);
    SC_TNAchievementRec achievement;
    // Optional: a reply without the record still adds the slot.
    if (readAchievement(info, &achievement)) ns_RewardRecords::saveRecord(write, achievement);
    // The team goes straight to the store. CGuiTeamModel is not told, so a model already built
    // lists the new team only after it is rebuilt.
    ns_RewardRecords::saveRecord(write, team);
    if (write.finish()) return true;
    // The reply's code was 1, so readCode left no message; the common text stands in for it.
    m_strErrMsg = ns_ReplyFailure::text();
    return false;
}
