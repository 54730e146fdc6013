/*
 * Makes the body of the reward request and turns its reply into changes of the user's data. One
 * shared instance carries the reward, the state and the error text between the achievement
 * windows. Making a body empties the error text, and the parse then either returns 1 or returns 0
 * with a text where it has one. Purse, record and goods all go through a single CGuiRewardRecords,
 * whose commit decides the result.
 */
#include "UIWindow/Achievement/GuiAchievementData.h"

#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Common/GuiRewardRecordWriter.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
CGuiAchievementData* s_pAchievementData = nullptr;
}

CGuiAchievementData* CGuiAchievementData::shared()
{
    if (!s_pAchievementData) {
        s_pAchievementData = new CGuiAchievementData();
        ns_PurgeRegistry::registerPurge("CGuiAchievementData", &CGuiAchievementData::purgeShared);
    }
    return s_pAchievementData;
}

// The pointer is set back to null, so the next shared() makes a new instance with no stored
// reward, state 0 and empty texts.
void CGuiAchievementData::purgeShared()
{
    if (!s_pAchievementData) return;
    s_pAchievementData->release();
    s_pAchievementData = nullptr;
}

CGuiAchievementData::~CGuiAchievementData() = default;

std::string CGuiAchievementData::getAchievementDataPostData(const char* szRecordKey)
{
    m_strErrorMsg.clear();
    return ns_UIRequest::getPostData("gainAchievementReward", {{"TNUserID", CUserInfo::shared()->m_strTNUserID},
                                                               {"TNAchievementRecID", szRecordKey}});
}

SC_AchievRewardDefinition* CGuiAchievementData::getCurReward() const
{
    if (!m_bHasCurReward) return nullptr;
    const auto& table = CDefinitionData::shared()->m_mmAchievRewardDefinition;
    auto it = table.find(m_nCurRewardID);
    return it == table.end() ? nullptr : it->second;
}

void CGuiAchievementData::setCurReward(const SC_AchievRewardDefinition* pReward)
{
    // The flag says whether a reward is set; the -1 below only fills the id and is not looked up
    // while the flag is false.
    m_bHasCurReward = pReward != nullptr;
    m_nCurRewardID = pReward ? pReward->AchievRewardDefinitionID : -1;
}

int CGuiAchievementData::parseAchievementDataData(void* pReply)
{
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.hasCode()) return 0;
    if (reply.getCode() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    if (reply.getCode() != 1) {
        // The error text is replaced only by a string; with any other kind of value it stays as
        // the request left it, empty.
        const rapidjson::Value& errMsg = KVJsonEngine::getSubDictionary_json(reply.getEngine()->getRootJson(), "errMsg");
        if (errMsg.IsString()) m_strErrorMsg = errMsg.GetString();
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrorMsg.c_str());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    // Code 1 without an info object still counts as success: nothing is saved and the last record
    // key keeps its earlier value.
    if (!info.IsObject()) return 1;
    KVJsonEngine* pEngine = reply.getEngine();

    // The seven tables named here are the seven saved below, one save each; keep the two lists in
    // step.
    CGuiRewardRecords records("CGuiAchievementData::parseAchievementDataData",
                              {TblUserData_TNAchievementRec, TblUserData_TNStorage, TblUserData_TNUserExpCards,
                               TblUserData_TNUserHeroCards, TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment,
                               TblUserData_TNUserSymbol});
    records.applyPurse(KVJsonEngine::getSubDictionary_json(info, "TNUser"));
    const rapidjson::Value& rec = KVJsonEngine::getSubDictionary_json(info, "TNAchievementRec");
    if (rec.IsObject()) {
        // The old key has to be handed over before the next line overwrites it, or only the new
        // one would be left to remember.
        records.write().rememberValue(m_strLastRecordKey);
        m_strLastRecordKey = KVJsonEngine::getStringValue_json(rec, "TNAchievementRecID");
        records.saveObject(pEngine, info, "TNAchievementRec", TblUserData_TNAchievementRec);
    }
    records.saveArray(pEngine, info, "TNStorage", TblUserData_TNStorage);
    records.saveArray(pEngine, info, "TNUserExpCards", TblUserData_TNUserExpCards);
    records.saveArray(pEngine, info, "TNUserHeroCards", TblUserData_TNUserHeroCards);
    records.saveArray(pEngine, info, "TNUserSkillCards", TblUserData_TNUserSkillCards);
    records.saveArray(pEngine, info, "TNUserEquipment", TblUserData_TNUserEquipment);
    records.saveArray(pEngine, info, "TNUserSymbol", TblUserData_TNUserSymbol);
    // Success is reported only after the commit; when that fails, the caller gets 0 and a text to
    // show, although the reply's own code was 1.
    if (records.commit()) return 1;
    m_strErrorMsg = ns_ReplyFailure::text();
    return 0;
}
