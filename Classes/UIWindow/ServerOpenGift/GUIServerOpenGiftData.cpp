/*
 * Works out the current day of the seven-day gift, keeps a copy of the pickup flags, and builds
 * the pickup request and applies its reply. The day comes from the player's CreateTime and the
 * clock, the flags from the pickup records in CUserData. A pickup runs from
 * getServerOpenGiftPostData(), which clears the error message, to parseJsonData(), which writes
 * the rewards and may set a new message. The copied flags change only in
 * setDaysOfSevenHaveGeted(), so a caller that needs them current calls it afterwards.
 */
#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Common/GuiRewardRecordWriter.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
const long c_nDay = 86400;
const int c_nDays = 7;
CGUIServerOpenGiftData* s_pServerOpenGiftData = nullptr;

// Maps a day number to its column, 0 to Day1 and 6 to Day7; a day outside that range reads as 0,
// which means not picked up.
int dayField(const SC_TN7DayGiftPickupRec& rec, int nDay)
{
    const int arr[c_nDays] = {rec.Day1, rec.Day2, rec.Day3, rec.Day4, rec.Day5, rec.Day6, rec.Day7};
    return nDay >= 0 && nDay < c_nDays ? arr[nDay] : 0;
}
}  // namespace

CGUIServerOpenGiftData* CGUIServerOpenGiftData::shared()
{
    if (!s_pServerOpenGiftData) {
        s_pServerOpenGiftData = new CGUIServerOpenGiftData();
        ns_PurgeRegistry::registerPurge("CGUIServerOpenGiftData", &CGUIServerOpenGiftData::purgeShared);
    }
    return s_pServerOpenGiftData;
}

void CGUIServerOpenGiftData::purgeShared()
{
    if (!s_pServerOpenGiftData) return;
    s_pServerOpenGiftData->release();
    s_pServerOpenGiftData = nullptr;
}

CGUIServerOpenGiftData::CGUIServerOpenGiftData()
{
    // Zeroed first, because the copy below leaves the array untouched when the store has no
    // record.
    for (int& nDay : m_arrDays) nDay = 0;
    setDaysOfSevenHaveGeted();
}

void CGUIServerOpenGiftData::setDaysOfSevenHaveGeted()
{
    const auto& recs = CUserData::shared()->m_mapTN7DayGiftPickupRec;
    // The map is ordered by key, so rbegin() is the record with the greatest key; the emptiness
    // test has to come before it is dereferenced.
    if (recs.empty() || !recs.rbegin()->second) return;
    for (int i = 0; i < c_nDays; ++i) m_arrDays[i] = dayField(*recs.rbegin()->second, i);
}

int CGUIServerOpenGiftData::DayGeted(int nIndex) const
{
    return nIndex >= 0 && nIndex < c_nDays ? m_arrDays[nIndex] : 0;
}

int CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord || pRecord->m_strCreateTime.empty()) return 0;
    long nCreated = 0;
    // Only a whole date-time converts; anything else counts as the epoch itself.
    if (pRecord->m_strCreateTime.size() != KelvoHelper::CKVTime::formatLength(KelvoHelper::E_TimeFormat_DateTime) ||
        !KelvoHelper::CKVTime::convertTime(pRecord->m_strCreateTime, &nCreated))
        nCreated = 0;
    long nNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&nNow);
    // Rounds down to the start of the creation day and adds one day. Created at 100000: 100000 /
    // 86400 = 1, so the boundary is 172800. At 172799 the day is 0, at 172800 it is 1 and at
    // 259200 it is 2.
    const long nBoundary = (nCreated / c_nDay) * c_nDay + c_nDay;
    if (nNow < nBoundary) return 0;
    return static_cast<int>((nNow - nBoundary) / c_nDay + 1);
}

int CGUIServerOpenGiftData::SevenGiftsOfTodayIsGeted()
{
    const int nDay = SevenDayNumAccordingRigesterDayForGift();
    // The day number keeps growing after the event, so it is bounded here before a column is
    // chosen.
    if (nDay < 0 || nDay >= c_nDays) return 0;
    // Reads the store directly and looks through all records, while the copied flags come from the
    // last record only.
    for (const auto& entry : CUserData::shared()->m_mapTN7DayGiftPickupRec)
        if (entry.second && dayField(*entry.second, nDay) == 1) return 1;
    return 0;
}

std::string CGUIServerOpenGiftData::getServerOpenGiftPostData()
{
    cocos2d::CCLog("CGUIServerOpenGiftData::getServerOpenGiftPostData()");
    // Without this, a reply that brings no "errMsg" would leave the previous pickup's message to
    // be shown again.
    m_strErrorMsg.clear();
    return ns_UIRequest::getPostData("gainTN7DayGiftPickup", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}});
}

int CGUIServerOpenGiftData::parseJsonData(void* pReply)
{
    CNetLocalPool pool;
    CUIReply reply(pReply);
    // A reply without a code leaves the message as it was, so after the clearing above the windows
    // have nothing to prompt.
    if (!reply.hasCode()) return 0;
    // Read before the code is judged, so that refusals and accepted replies alike can carry a text
    // for the player.
    const rapidjson::Value& errMsg = KVJsonEngine::getSubDictionary_json(reply.getEngine()->getRootJson(), "errMsg");
    if (errMsg.IsString()) m_strErrorMsg = errMsg.GetString();
    if (reply.getCode() != 1) {
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrorMsg.c_str());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    // Given without saying what: nothing to keep, the catch-up brings it.
    if (!info.IsObject()) return 1;
    KVJsonEngine* pEngine = reply.getEngine();
    // The listed tables are the same six that the save calls below name; keep both in step when a
    // reward table is added.
    CGuiRewardRecords records("CGUIServerOpenGiftData::parseJsonData",
                              {TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards,
                               TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment,
                               TblUserData_TN7DayGiftPickupRec});
    records.saveArray(pEngine, info, "TNStorage", TblUserData_TNStorage);
    records.saveArray(pEngine, info, "TNUserHeroCards", TblUserData_TNUserHeroCards);
    records.saveArray(pEngine, info, "TNUserExpCards", TblUserData_TNUserExpCards);
    records.saveArray(pEngine, info, "TNUserSkillCards", TblUserData_TNUserSkillCards);
    records.saveArray(pEngine, info, "TNUserEquipment", TblUserData_TNUserEquipment);
    records.applyPurse(KVJsonEngine::getSubDictionary_json(info, "TNUser"));
    records.saveObject(pEngine, info, "TN7DayGiftPickupRec", TblUserData_TN7DayGiftPickupRec);
    if (records.commit()) return 1;
    // Replaces whatever text the reply brought, since the server accepted the pickup but its
    // records were not written.
    m_strErrorMsg = ns_ReplyFailure::text();
    return 0;
}
