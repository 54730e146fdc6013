/*
 * Keeps the last known lottery state in one shared object and fills it from the server's reply.
 * parseJsonData reads the reply's code and passes "info" to processLotteryRecord, which checks
 * both kinds with kindHolds before fillBlock writes either to its block and the cache. The reply
 * gives the next free draw as a point in time, while the blocks hold it as seconds from the local
 * clock. The object is created on first use; after purgeShared the next shared call builds a new
 * one with zeroed blocks.
 */
#include "UIWindow/Lottery/GuiLotteryEntryData.h"

#include <memory>
#include <rapidjson/document.h>

#include "Config/DeviceConfig.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"

using KelvoHelper::KVJsonEngine;

CGuiLotteryEntryData* CGuiLotteryEntryData::s_pShared = nullptr;

CGuiLotteryEntryData* CGuiLotteryEntryData::shared()
{
    if (!s_pShared) {
        // The new object's initial reference is the one purgeShared releases. Registration happens
        // with each new object, so one built after a purge is registered too.
        s_pShared = new CGuiLotteryEntryData();
        ns_PurgeRegistry::registerPurge("CGuiLotteryEntryData", &CGuiLotteryEntryData::purgeShared);
    }
    return s_pShared;
}

void CGuiLotteryEntryData::purgeShared()
{
    if (!s_pShared) return;
    // A reply still on its way must not reach the purged object even if something holds it.
    s_pShared->m_liveToken.invalidate();
    CGuiLotteryEntryData* pOld = s_pShared;
    // Cleared before the release, so a call to shared during the old object's destruction does not
    // hand that object out.
    s_pShared = nullptr;
    pOld->release();
}

CGuiLotteryEntryData::CGuiLotteryEntryData()
{
    for (int i = 0; i < eLotteryBlock_Count; ++i) m_arrGold[i] = m_arrDiamond[i] = 0;
    ns_Liveness::enrol(this, m_liveToken);
}

// Undoes the enrolment made in the constructor, which was keyed to this object's address.
CGuiLotteryEntryData::~CGuiLotteryEntryData() { ns_Liveness::withdraw(this); }

std::string CGuiLotteryEntryData::getPostData()
{
    if (!CUserInfo::shared()->m_pUserInfo) return std::string();
    return CNetMethod::getUserIdPostData("getUserLotteryInfo");
}

int CGuiLotteryEntryData::parseJsonData(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    if (!szReply || !szReply[0]) return 0;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return 0;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    // A code given as text is no code: a failure, and not worth a log line.
    if (!code.IsInt()) return 0;
    int nCode = code.GetInt();
    if (nCode == 1) return processLotteryRecord(CNetMethod::getJsonValue_info(pEngine), pEngine);
    if (nCode == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    std::string strError;
    const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
    // Code 905 with a text "errMsg" prompts the player; code 300 or a negative one leaves strError
    // empty and is just logged.
    if (nCode > 900 && errMsg.IsString()) strError = errMsg.GetString();
    if (!strError.empty()) {
        cocos2d::CCSize ui = CDeviceConfig::getUISize();
        CGuiAction::showPrompt(strError.c_str(), ui.width / 2, ui.height / 2, 24, 2);
    }
    cocos2d::CCLog("Error UIWindow!!!(%s)", strError.c_str());
    return 0;
}

void CGuiLotteryEntryData::fillBlock(const rapidjson::Value& kind, int32_t* pBlock, bool bGold)
{
    int nSurplusTimes = KVJsonEngine::getIntValue_json(kind, "SurplusTimes", 0);
    int nTotalFreeTimes = KVJsonEngine::getIntValue_json(kind, "TotalFreeTimes", 0);
    int nRemainingTime = KVJsonEngine::getIntValue_json(kind, "RemainingTime", 0);
    // A refused cache write only loses the badge's copy; the blocks are filled regardless.
    if (bGold)
        LotteryCahedateAcess::shared()->setGoldLotteryData(nSurplusTimes, nTotalFreeTimes, nRemainingTime);
    else
        LotteryCahedateAcess::shared()->setDiamondLotteryData(nSurplusTimes, nTotalFreeTimes, nRemainingTime);
    long lNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&lNow);
    pBlock[eLotteryBlock_SurplusTimes] = nSurplusTimes;
    pBlock[eLotteryBlock_TotalFreeTimes] = nTotalFreeTimes;
    // The cache takes the point in time as it came, the block the difference: a RemainingTime of
    // 10000 at local time 6400 gives 3600 seconds. A time already past gives a negative number.
    pBlock[eLotteryBlock_Seconds] = static_cast<int32_t>(nRemainingTime - lNow);
    pBlock[eLotteryBlock_OnceUnitPrice] = KVJsonEngine::getIntValue_json(kind, "OnceUnitPrice", 0);
    pBlock[eLotteryBlock_TenUnitPrice] = KVJsonEngine::getIntValue_json(kind, "TenUnitPrice", 0);
}

// A kind that is no object passes, because processLotteryRecord skips it when filling. A member
// that is missing or no whole number passes too, so a reply is refused just for numbers that are
// present and out of range.
bool CGuiLotteryEntryData::kindHolds(const rapidjson::Value& kind)
{
    if (!kind.IsObject()) return true;
    for (const char* szCount : {"SurplusTimes", "TotalFreeTimes", "OnceUnitPrice", "TenUnitPrice"}) {
        long long llValue = 0;
        if (KVJsonEngine::getWholeNumber(KVJsonEngine::getSubDictionary_json(kind, szCount), &llValue) &&
            !ns_UserInfo::isCount(llValue))
            return false;
    }
    long long llWhen = 0;
    if (!KVJsonEngine::getWholeNumber(KVJsonEngine::getSubDictionary_json(kind, "RemainingTime"), &llWhen)) return true;
    long lNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&lNow);
    // A free draw already due counts down from below 0; the count-down shows any number of hours
    // ("150:00:00"), but one further off than a year is no time the server gives.
    return llWhen >= 0 && llWhen - lNow <= c_nLongestWait;
}

int CGuiLotteryEntryData::processLotteryRecord(const rapidjson::Value& info, KelvoHelper::KVJsonEngine* pEngine)
{
    (void)pEngine;
    // A reply without an "info" object counts as a success and leaves both blocks as they were.
    if (!info.IsObject()) return 1;
    const rapidjson::Value& gold = KVJsonEngine::getSubDictionary_json(info, "Gold");
    const rapidjson::Value& diamond = KVJsonEngine::getSubDictionary_json(info, "Diamond");
    // Both kinds are checked before either is kept: "免费次数 -2147483648" is no count to show.
    if (!kindHolds(gold) || !kindHolds(diamond)) {
        cocos2d::CCLog("CGuiLotteryEntryData::processLotteryRecord: a free-draw count, a price or the next free "
                       "time is out of range; the reply is refused");
        return 0;
    }
    if (gold.IsObject()) fillBlock(gold, m_arrGold, true);
    if (diamond.IsObject()) fillBlock(diamond, m_arrDiamond, false);
    return 1;
}

void CGuiLotteryEntryData::setGuideLottery(const char* szText)
{
    // A null text is kept as an empty reply, and the guide flag is set all the same.
    m_strGuideReply = szText ? szText : "";
    m_bGuideLottery = true;
}
