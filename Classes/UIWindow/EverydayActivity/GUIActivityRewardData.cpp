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
#include "sqlite/KVSqliteTransaction.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
CGUIActivityRewardData* s_pActivityData = nullptr;
}

CGUIActivityRewardData* CGUIActivityRewardData::shared()
{
    if (!s_pActivityData) {
        s_pActivityData = new CGUIActivityRewardData();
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
    return item.pRecord ? item.pRecord->ActivityAmount : 0;
}

bool CGUIActivityRewardData::isFinished(const DailyActivityItem& item)
{
    return item.pDefinition && countOf(item) >= item.pDefinition->FinishTimes;
}

void CGUIActivityRewardData::InitiDailyActivityDefinitionDisplayList()
{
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
    m_vecDisplay = m_vecClaimable;
    m_vecDisplay.insert(m_vecDisplay.end(), m_vecPending.begin(), m_vecPending.end());
}

bool CGUIActivityRewardData::judgeTodayActivityHaveNewReward()
{
    CGUIActivityRewardData* pData = shared();
    pData->InitiDailyActivityDefinitionDisplayList();
    const std::vector<DailyActivityItem> items = pData->m_vecDisplay;
    for (const DailyActivityItem& item : items)
        if (isFinished(item)) return true;
    return false;
}

std::string CGUIActivityRewardData::getPostActivityRewardData(int nActivityType)
{
    return ns_UIRequest::getPostData("gainDailyActivityReward",
                                     {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"ActivityType", nActivityType}});
}

int CGUIActivityRewardData::parseServerReturnActivityRewardData(const char* szReply)
{
    using namespace ns_RewardRecords;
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
    if (!info.IsObject()) return 1;

    KVJsonEngine* pEngine = reply.getEngine();
    CUserData* pUser = CUserData::shared();
    auto byStore = [pEngine](const rapidjson::Value& v, auto* p) { return readByStore(pEngine, v, p); };
    createTables({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards,
                  TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment, TblUserData_TNDailyRewardRec,
                  TblUserData_TNAchievementRec});
    CKVSqliteTransaction transaction(LDBT_UserData);
    bool bSaved = true;
    bSaved &= saveStorage(info);
    bSaved &= saveCardsAndEquipment(pEngine, info);
    // This reply alone names the skill card members this way.
    bSaved &= saveSkillCards(info, "strTNUserSkillCardsID", "nSkillDefinitionID");

    const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
    if (user.IsObject()) {
        // A member the reply leaves out keeps its value: a missing level or stamina is not 0.
        CUserInfoBatch batch;
        CUserInfo* pInfo = CUserInfo::shared();
        applyCurrencies(user);
        int nValue = 0;
        if (readInt(user, "Level", &nValue)) pInfo->setLevel(nValue);
        if (readInt(user, "CurrentLevelExp", &nValue)) pInfo->setCurrentLevelExp(nValue);
        if (readInt(user, "UpgradeNeedExp", &nValue)) pInfo->setUpgradeNeedExp(nValue);
        if (readInt(user, "PhysicalPower", &nValue)) pInfo->setPhysicalPower(nValue);
        if (readInt(user, "TotalPhysicalPower", &nValue)) pInfo->setTotalPhysicalPower(nValue);
        const rapidjson::Value& remaining = KVJsonEngine::getSubDictionary_json(user, "PhyReRemainingTime");
        if (remaining.IsString()) pInfo->setPhyReRemainingTime(remaining.GetString());
        if (readInt(user, "EssenceTNWorldMapID", &nValue)) pInfo->setEssenceTNWorldMapID(nValue);
        if (readInt(user, "GeneralTNWorldMapID", &nValue)) pInfo->setGeneralTNWorldMapID(nValue);
        m_nLevelUpgradeFlag = KVJsonEngine::getIntValue_json(user, "LevelUpgradeFlag");
    }
    bSaved &= saveOne<SC_TNDailyRewardRec>(KVJsonEngine::getSubDictionary_json(info, "TNDailyRewardRec"), byStore,
                                           [pUser](SC_TNDailyRewardRec* p) { return pUser->updateRecTNDailyRewardRec(p); });
    bSaved &= saveAchievementRec(info);
    if (transaction.isOpen() && !(bSaved && transaction.commit())) {
        transaction.rollback();
        cocos2d::CCLog("CGUIActivityRewardData::parseServerReturnActivityRewardData: the reply's records could not be saved");
    }
    return 1;
}
