#include "UIWindow/BuyGold/GuiBuyGoldData.h"

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {
CGuiBuyGoldData* s_pBuyGoldData = nullptr;
}

CGuiBuyGoldData* CGuiBuyGoldData::shared()
{
    if (!s_pBuyGoldData) {
        s_pBuyGoldData = new CGuiBuyGoldData();
        ns_PurgeRegistry::registerPurge("CGuiBuyGoldData", &CGuiBuyGoldData::purgeShared);
    }
    return s_pBuyGoldData;
}

void CGuiBuyGoldData::purgeShared()
{
    if (!s_pBuyGoldData) return;
    s_pBuyGoldData->release();
    s_pBuyGoldData = nullptr;
}

std::string CGuiBuyGoldData::getBuyGoldPostData(int num)
{
    return ns_UIRequest::getPostData("buyGameCurrency", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"Num", num}});
}

int CGuiBuyGoldData::parseServerReturnGetBuyGoldData(void* pReply)
{
    using namespace ns_RewardRecords;
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.hasCode()) {
        m_strErrorMsg = ns_ReplyFailure::text();
        return 0;
    }
    if (reply.getCode() != 1) {
        const rapidjson::Value& errMsg = KVJsonEngine::getSubDictionary_json(reply.getEngine()->getRootJson(), "errMsg");
        if (errMsg.IsString()) m_strErrorMsg = errMsg.GetString();
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrorMsg.c_str());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    // Accepted without "info": bought, with nothing to keep (no purse of 0); the engine has marked
    // the device behind, and the catch-up brings the server's purse and today's count.
    if (!info.IsObject()) return 1;

    KVJsonEngine* pEngine = reply.getEngine();
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNUserOperationRec, KelvoDB::TblUserData_TNDailyRewardRec},
                              "CGuiBuyGoldData::parseServerReturnGetBuyGoldData");
    // The server charged diamonds and paid gold: a purse left out, or one that is no count, is no
    // purse the device can show (nor a purse of 0), so the purse stays as it was and the next
    // login reads it again. The operation and daily-reward records still go in: today's purchase
    // count and the day's rewards are read from them.
    std::string strPurseProblem;
    long long arrPurse[2] = {0, 0};
    const char* const arrCurrency[2] = {"AntsCurrency", "GameCurrency"};
    for (int i = 0; i < 2 && strPurseProblem.empty(); ++i) {
        const rapidjson::Value& value = KVJsonEngine::getSubDictionary_json(info, arrCurrency[i]);
        if (!info.HasMember(arrCurrency[i]))
            strPurseProblem = std::string("\"") + arrCurrency[i] + "\" is missing";
        else if (!KVJsonEngine::getWholeNumber(value, &arrPurse[i]) || !ns_UserInfo::isInRange(arrCurrency[i], arrPurse[i]))
            strPurseProblem = std::string("\"") + arrCurrency[i] + "\" is no count";
    }
    if (strPurseProblem.empty()) {
        write.playerValue(arrCurrency[0], static_cast<int>(arrPurse[0]), &CUserInfo::setAntsCurrency);
        write.playerValue(arrCurrency[1], static_cast<int>(arrPurse[1]), &CUserInfo::setGameCurrency);
    }
    saveArrayByStore<SC_TNUserOperationRec>(write, pEngine, info, "TNUserOperationRec");
    const int nRewards = saveArrayByStore<SC_TNDailyRewardRec>(write, pEngine, info, "TNDailyRewardRec");
    write.onSuccess([nRewards] {
        for (int i = 0; i < nRewards; ++i) CUIWindowManager::shared()->postEvent(E_UIWND_EverydayActivity, 0);
    });
    if (!write.finish()) {
        m_strErrorMsg = ns_ReplyFailure::text();
        return 0;
    }
    if (strPurseProblem.empty()) return 1;
    cocos2d::CCLog("CGuiBuyGoldData::parseServerReturnGetBuyGoldData: %s; the purse is kept, the records are stored",
                   strPurseProblem.c_str());
    CReplyCatchUp::replyNotKept("CGuiBuyGoldData::parseServerReturnGetBuyGoldData");
    m_strErrorMsg = ns_ReplyFailure::text();
    return 0;
}
