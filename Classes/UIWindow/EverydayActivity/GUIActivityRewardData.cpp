/*
 * Sorts the daily activities open at the user's level into claimable and pending ones, and builds
 * the claim request and stores its reply. The lists are a snapshot of definitions and user
 * records, renewed only by InitiDailyActivityDefinitionDisplayList. Parsing a reply updates the
 * user's data but does not rebuild them, so a display must run that method again afterwards.
 */
#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
CGUIActivityRewardData* s_pActivityData = nullptr;
}

CGUIActivityRewardData* CGUIActivityRewardData::shared()
{
    if (!s_pActivityData) {
        s_pActivityData = new CGUIActivityRewardData();
        // Registered at each creation; purgeShared clears the pointer, so a later shared() builds
        // and registers a fresh instance.
        ns_PurgeRegistry::registerPurge("CGUIActivityRewardData", &CGUIActivityRewardData::purgeShared);
    }
    return s_pActivityData;
}

void CGUIActivityRewardData::purgeShared()
{
    if (!s_pActivityData) return;
    s_pActivityData->release();
    s_pActivityData = nullptr;
}

CGUIActivityRewardData::~CGUIActivityRewardData() = default;

int CGUIActivityRewardData::countOf(const DailyActivityItem& item)
{
    // An activity without a record counts as done zero times.
    return item.pRecord ? item.pRecord->ActivityAmount : 0;
}

bool CGUIActivityRewardData::isFinished(const DailyActivityItem& item)
{
    // Reaching the target is enough: 3 of 3 is finished, 2 of 3 is not. An item without a
    // definition never is.
    return item.pDefinition && countOf(item) >= item.pDefinition->FinishTimes;
}

void CGUIActivityRewardData::InitiDailyActivityDefinitionDisplayList()
{
    // Cleared before the user check, so without user info the lists end up empty instead of
    // keeping old entries.
    m_vecDisplay.clear();
    m_vecClaimable.clear();
    m_vecPending.clear();
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord) return;
    for (const SC_DailyActivityDefinition* pDef :
         CDefinitionData::shared()->getSCDailyActivityDefinition(pRecord->m_nLevel)) {
        if (!pDef) continue;
        DailyActivityItem item;
        item.pDefinition = pDef;
        item.pRecord = CUserData::shared()->getSCTNDailyRewardRec(pDef->ActivityType);
        // A reward picked up today leaves the activity out.
        if (item.pRecord && !item.pRecord->PickupTime.empty()) continue;
        (isFinished(item) ? m_vecClaimable : m_vecPending).push_back(item);
    }
    // Claimable activities come first, each group in definition order: A at 3/3, B at 1/5 and C at
    // 2/2 display as A, C, B.
    m_vecDisplay = m_vecClaimable;
    m_vecDisplay.insert(m_vecDisplay.end(), m_vecPending.begin(), m_vecPending.end());
}

bool CGUIActivityRewardData::judgeTodayActivityHaveNewReward()
{
    CGUIActivityRewardData* pData = shared();
    // Rebuilds the shared lists as a side effect, so positions taken from the display list earlier
    // may no longer match.
    pData->InitiDailyActivityDefinitionDisplayList();
    const std::vector<DailyActivityItem> items = pData->m_vecDisplay;
    for (const DailyActivityItem& item : items)
        if (isFinished(item)) return true;
    return false;
}

std::string CGUIActivityRewardData::getPostActivityRewardData(int nActivityType)
{
    // Only builds the request text; nothing is sent here.
    return ns_UIRequest::getPostData("gainDailyActivityReward",
                                     {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"ActivityType", nActivityType}});
}

// Returns 1 when the reply is accepted and stored, 0 otherwise. m_strErrMsg is set for a refusal
// code and for a failed store; a missing code or code 0 leaves the previous message in place.
int CGUIActivityRewardData::parseServerReturnActivityRewardData(const char* szReply)
{
    using namespace ns_RewardRecords;
    // Declared before the reply, so it is destroyed after it.
    CNetLocalPool pool;
    CUIReply reply(szReply);
    if (!reply.hasCode()) return 0;
    if (reply.getCode() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    if (reply.getCode() != 1) {
        m_strErrMsg = reply.getErrMsg();
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrMsg.c_str());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    // Success without an info object counts as done, with nothing to store.
    if (!info.IsObject()) return 1;

    KVJsonEngine* pEngine = reply.getEngine();
    // All the saves below go through this one write, and its finish() decides whether the whole
    // reply counts as stored.
    CUserDataReplyWrite write({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards,
                               TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment, TblUserData_TNDailyRewardRec,
                               TblUserData_TNAchievementRec},
                              "CGUIActivityRewardData::parseServerReturnActivityRewardData");
    saveStorage(write, info);
    saveCardsAndEquipment(write, pEngine, info);
    // This reply alone names the skill card members this way.
    saveSkillCards(write, info, "strTNUserSkillCardsID", "nSkillDefinitionID");

    const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
    if (user.IsObject()) {
        // A member the reply leaves out keeps its value: a missing level or stamina is not 0.
        applyCurrencies(write, user);
        write.playerInt(user, "Level", &CUserInfo::setLevel);
        write.playerInt(user, "CurrentLevelExp", &CUserInfo::setCurrentLevelExp);
        write.playerInt(user, "UpgradeNeedExp", &CUserInfo::setUpgradeNeedExp);
        write.playerInt(user, "PhysicalPower", &CUserInfo::setPhysicalPower);
        write.playerInt(user, "TotalPhysicalPower", &CUserInfo::setTotalPhysicalPower);
        write.playerText(user, "PhyReRemainingTime", &CUserInfo::setPhyReRemainingTime);
        write.playerInt(user, "EssenceTNWorldMapID", &CUserInfo::setEssenceTNWorldMapID);
        write.playerInt(user, "GeneralTNWorldMapID", &CUserInfo::setGeneralTNWorldMapID);
        // Must come before the assignment, or the new flag would be remembered instead of the old
        // one.
        write.rememberValue(m_nLevelUpgradeFlag);
        m_nLevelUpgradeFlag = KVJsonEngine::getIntValue_json(user, "LevelUpgradeFlag");
    }
    // Once the stored record has a PickupTime, the next rebuild of the lists leaves the activity
    // out.
    saveOne<SC_TNDailyRewardRec>(write, KVJsonEngine::getSubDictionary_json(info, "TNDailyRewardRec"),
                                 [pEngine](const rapidjson::Value& v, SC_TNDailyRewardRec* p) { return readByStore(pEngine, v, p); });
    saveAchievementRec(write, info);
    // Reaching the end is not yet success: a failed finish turns the server's accepted reply into
    // a 0 with a failure text.
    if (write.finish()) return 1;
    m_strErrMsg = ns_ReplyFailure::text();
    return 0;
}
