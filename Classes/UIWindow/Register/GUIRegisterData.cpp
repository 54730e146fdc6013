/*
 * Builds the sign-in request body, turns the reply into stored records and tells whether a sign-in
 * is still due. One shared instance does this, created on first use and dropped through the purge
 * registry. A reply opens a single write, the reward section, the daily-reward records and the
 * login bonus are added to it, and its finish() settles the result. The error message is cleared
 * at the start of a parse and filled only when that finish fails.
 */
#include "UIWindow/Register/GUIRegisterData.h"

#include <ctime>
#include <string>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"
#include "modules/time/KVTime.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
CGUIRegisterData* s_pRegisterData = nullptr;
}

CGUIRegisterData* CGUIRegisterData::shared()
{
    if (!s_pRegisterData) {
        s_pRegisterData = new CGUIRegisterData();
        // Registered in the creating branch, so an instance built after a purge registers again.
        ns_PurgeRegistry::registerPurge("CGUIRegisterData", &CGUIRegisterData::purgeShared);
    }
    return s_pRegisterData;
}

void CGUIRegisterData::purgeShared()
{
    if (!s_pRegisterData) return;
    s_pRegisterData->release();
    // Cleared so that the next shared() builds a new instance instead of handing out the released
    // one.
    s_pRegisterData = nullptr;
}

CGUIRegisterData::~CGUIRegisterData() = default;

std::string CGUIRegisterData::getRegisterPostData()
{
    return ns_UIRequest::getPostData("userLoginBonus", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}});
}

int CGUIRegisterData::JudgeRegisterToday()
{
    tm now = {};
    // Without a readable clock the month is unknown, and the answer is "not due".
    if (!KelvoHelper::CKVTime::getLocalTime(&now)) return 0;
    // tm_mon counts from 0, so March (2) looks up the record under "3", without a leading zero.
    const std::string strMonth = std::to_string(now.tm_mon + 1);
    const SC_TNUserLoginBonus* pBonus = CUserData::shared()->getSCTNUserLoginBonus(strMonth.c_str());
    if (!pBonus || pBonus->LastPickupTime.empty()) return 1;
    // Only -1, a pickup before the current game day, leaves the sign-in due; any other result
    // gives 0.
    return KelvoHelper::CKVTime::compareTimeRange(pBonus->LastPickupTime, KelvoHelper::CKVTime::E_TimeRange_GameDay) == -1
               ? 1
               : 0;
}

int CGUIRegisterData::parseServerReturnRegisterData(void* pReply)
{
    using namespace ns_RewardRecords;
    // Cleared before the early returns, so a refused reply cannot show the text of an earlier
    // storage failure.
    m_strErrorMsg.clear();
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.hasCode()) return 0;
    if (reply.getCode() != 1) {
        cocos2d::CCLog("Error UIWindow!!!(%s)", reply.getErrMsg());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    // Signed in without saying what it gave: nothing to keep, the catch-up brings it.
    if (!info.IsObject()) return 1;

    KVJsonEngine* pEngine = reply.getEngine();
    // The rows and currencies below go through this one write, so they share the outcome of the
    // finish() at the end.
    CUserDataReplyWrite write({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards,
                               TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment, TblUserData_TNUserSymbol,
                               TblUserData_TNDailyRewardRec, TblUserData_TNUserLoginBonus},
                              "CGUIRegisterData::parseServerReturnRegisterData");
    // Hero cards, exp cards and symbols the reader refuses would be stored half-filled: skipped.
    switch (KVJsonEngine::getIntValue_json(info, "GoodsType")) {
        case 1:
            saveArrayByStore<SC_TNUserHeroCards>(write, pEngine, info, "TNUserHeroCards");
            break;
        case 2:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
            // These kinds share one storage section in the reply, so the kind itself is not passed
            // on.
            saveStorage(write, info);
            break;
        case 3:
            saveArrayByStore<SC_TNUserExpCards>(write, pEngine, info, "TNUserExpCards");
            break;
        case 4:
            saveSkillCards(write, info, "TNUserSkillCardsID", "SkillDefinitionID");
            break;
        case 6:
        case 7:
        case 9: {
            // A currency the reply leaves out keeps its value rather than turning into 0.
            write.playerInt(info, "AntsCurrency", &CUserInfo::setAntsCurrency);
            write.playerInt(info, "GameCurrency", &CUserInfo::setGameCurrency);
            const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
            // Only kind 6 also reads the nested "TNUser" object; a reply without it still counts
            // as applied.
            if (KVJsonEngine::getIntValue_json(info, "GoodsType") == 6 && user.IsObject()) applyCurrencies(write, user);
            break;
        }
        case 15:
            saveArrayByStore<SC_TNUserEquipment>(write, pEngine, info, "TNUserEquipment");
            break;
        case 18:
            saveArrayByStore<SC_TNUserSymbol>(write, pEngine, info, "TNUserSymbol");
            break;
        // An unlisted or absent kind stores no reward section, but the records after the switch
        // are still kept.
        default:
            break;
    }
    saveArrayByStore<SC_TNDailyRewardRec>(write, pEngine, info, "TNDailyRewardRec");
    const rapidjson::Value& bonus = KVJsonEngine::getSubDictionary_json(info, "TNUserLoginBonus");
    if (bonus.IsObject()) {
        // Handed over before the assignments, which overwrite the member in place; afterwards the
        // write would see only the new values.
        write.rememberValue(m_loginBonus);
        m_loginBonus.TNUserLoginBonusID = KVJsonEngine::getStringValue_json(bonus, "TNUserLoginBonusID");
        m_loginBonus.CurrentYearAndMonth = KVJsonEngine::getStringValue_json(bonus, "CurrentYearAndMonth");
        m_loginBonus.PickupAmount = KVJsonEngine::getIntValue_json(bonus, "PickupAmount");
        m_loginBonus.LastPickupTime = KVJsonEngine::getStringValue_json(bonus, "LastPickupTime");
        // The member keeps the reply's values even then; only the stored row is left out.
        if (m_loginBonus.TNUserLoginBonusID.empty())
            cocos2d::CCLog("CGUIRegisterData::parseServerReturnRegisterData: a login bonus without a key is not stored");
        else
            saveRecord(write, m_loginBonus);
    }
    if (write.finish()) return 1;
    // Set only here, which lets the window tell a failed save from a refused reply.
    m_strErrorMsg = ns_ReplyFailure::text();
    return 0;
}
