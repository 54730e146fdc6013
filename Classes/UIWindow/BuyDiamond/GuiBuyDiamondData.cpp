/*
 * Stores the result of a month-card pickup and works out the VIP figures and product order that
 * the diamond windows display. For a pickup the calls follow a fixed order: building the request
 * clears the old error text, parsing the reply stores the data or sets a new error, and
 * pickupSuccessText then words what the last parse kept. The VIP and product helpers keep nothing
 * between calls. All callers share one instance, created on first use and dropped through the
 * purge registry.
 */
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"

#include <algorithm>
#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/BuyPower/PickupReply.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "Table/TablePool.h"
#include "UIWindow/UIReply.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

CGuiBuyDiamondData* CGuiBuyDiamondData::s_pShared = nullptr;

CGuiBuyDiamondData* CGuiBuyDiamondData::shared()
{
    if (!s_pShared) {
        s_pShared = new CGuiBuyDiamondData();
        // This runs for each instance created, so one made after a purge registers itself again.
        ns_PurgeRegistry::registerPurge("CGuiBuyDiamondData", &CGuiBuyDiamondData::purgeShared);
    }
    return s_pShared;
}

void CGuiBuyDiamondData::purgeShared()
{
    if (!s_pShared) return;
    // A CCObject starts with one reference, so this release deletes the instance unless someone
    // retained it. Pointers taken from shared() must not be kept across a purge; the next shared()
    // call builds a new instance with empty state.
    s_pShared->release();
    s_pShared = nullptr;
}

std::string CGuiBuyDiamondData::getMonthCardDiamondPostData()
{
    // A refusal without a text of its own must not show an older failure's message.
    m_strErrorMsg.clear();
    return CNetMethod::getUserIdPostData("getMonthCardAward");
}

int CGuiBuyDiamondData::parseMonthCardDiamondData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!ns_PickupReply::readEnvelope(static_cast<const char*>(pReply), pEngine, pInfo, m_strErrorMsg)) return 0;
    // Reset before the early return below, so that a reply without details cannot be reported with
    // the figure of an earlier pickup.
    m_nNewCurrency = 0;
    m_bNewCurrencyKnown = false;
    // Picked up without saying what: the catch-up brings the purse and the card's record.
    if (!pInfo->IsObject()) return 1;
    CUserDataReplyWrite write({KelvoDB::TblUserData_Monthcard_log}, "CGuiBuyDiamondData::parseMonthCardDiamondData");
    // The currencies need a loaded player record, while the month-card record further down is
    // saved with or without one.
    if (CUserInfo::shared()->m_pUserInfo) {
        write.playerInt(*pInfo, "AntsCurrency", &CUserInfo::setAntsCurrency);
        write.playerInt(*pInfo, "GameCurrency", &CUserInfo::setGameCurrency);
    }
    const rapidjson::Value& log = KVJsonEngine::getSubDictionary_json(*pInfo, "Monthcard_log");
    if (log.IsObject()) {
        SC_Monthcard_log record;
        record.TNUserID = KVJsonEngine::getStringValue_json(log, "TNUserID");
        record.MonthCardExpiredTime2 = KVJsonEngine::getStringValue_json(log, "MonthCardExpiredTime2");
        record.LastPickupTime2 = KVJsonEngine::getStringValue_json(log, "LastPickupTime2");
        record.MonthCardExpiredTime = KVJsonEngine::getStringValue_json(log, "MonthCardExpiredTime");
        record.LastPickupTime1 = KVJsonEngine::getStringValue_json(log, "LastPickupTime1");
        ns_RewardRecords::saveRecord(write, record);
    }
    // finish() decides whether the pickup counts as stored. On failure the method leaves before
    // the new figure is read, so m_bNewCurrencyKnown stays false.
    if (!write.finish()) {
        m_strErrorMsg = ns_ReplyFailure::text();
        return 0;
    }
    long long llNew = 0;
    // Only the answer of getWholeNumber matters and llNew is dropped. It separates a real 0 in the
    // reply from the default 0 the next line falls back to, so the player is not told of 0
    // diamonds when the reply named no figure.
    m_bNewCurrencyKnown = KVJsonEngine::getWholeNumber(KVJsonEngine::getSubDictionary_json(*pInfo, "NewCurrency"), &llNew);
    m_nNewCurrency = KVJsonEngine::getIntValue_json(*pInfo, "NewCurrency", 0);
    return 1;
}

std::string CGuiBuyDiamondData::pickupSuccessText() const
{
    if (!m_bNewCurrencyKnown) return CTablePool::shared()->getStrByKeyword("ActivityGetRewardSuc");
    return CTablePool::shared()->formatStrByKeyword("getMonthCardDiamond", {m_nNewCurrency}, 128);
}

// The row that supplies the threshold depends on the level. With a top level of 15, level 0 uses
// row 1 without asking for a row 0, level 3 uses row 4 but only if row 3 exists too, and level 15
// uses its own row.
int CGuiBuyDiamondData::calculateVipCorrelation(int* pAccumulated, int* pNeeded, int nMaxLevel)
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord || !pAccumulated || !pNeeded) return 0;
    const int nLevel = pRecord->m_nVIPLevel;
    const int nNext = nLevel < nMaxLevel ? nLevel + 1 : nMaxLevel;
    const CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_VIPDefinition* pNeededRow = nullptr;
    if (nLevel == 0) {
        pNeededRow = pDefs->getSCVIPDefinitionByLevel(nNext);
    } else if (nLevel == nMaxLevel) {
        pNeededRow = pDefs->getSCVIPDefinitionByLevel(nLevel);
    } else if (pDefs->getSCVIPDefinitionByLevel(nLevel)) {
        pNeededRow = pDefs->getSCVIPDefinitionByLevel(nNext);
    }
    // Leaving before the two writes keeps the caller's variables untouched on failure.
    if (!pNeededRow) return 0;
    *pAccumulated = pRecord->m_nCumulateRMB;
    *pNeeded = pNeededRow->RMBAmount;
    return 1;
}

int CGuiBuyDiamondData::getDefinitionMaxVip()
{
    int nMax = 0;
    bool bAny = false;
    for (const auto& entry : CDefinitionData::shared()->m_mmVIPDefinition) {
        if (!entry.second) continue;
        // The first valid row sets the maximum whatever its level, and the whole table is scanned,
        // so the result does not depend on the order of the entries.
        if (!bAny || entry.second->VIPLevel > nMax) nMax = entry.second->VIPLevel;
        bAny = true;
    }
    return nMax;
}

std::vector<SC_DepositDefinition*> CGuiBuyDiamondData::getSCDepositDefinitionByChannel(int nChannel)
{
    std::vector<SC_DepositDefinition*> vec = CDefinitionData::shared()->getSCDepositDefinitionByChannel(nChannel);
    // Higher flag values come first, so month-card flag 2 precedes 1. Written as (recommended,
    // card, diamonds), the products (0,0,60), (1,0,300), (0,2,100), (0,0,30) become (1,0,300),
    // (0,2,100), (0,0,30), (0,0,60). The buy window resolves its row indexes against this order,
    // so it has to be repeatable, hence the stable sort.
    std::stable_sort(vec.begin(), vec.end(), [](const SC_DepositDefinition* a, const SC_DepositDefinition* b) {
        if (a->RecommendFlag != b->RecommendFlag) return a->RecommendFlag > b->RecommendFlag;
        if (a->MonthlyCardFlag != b->MonthlyCardFlag) return a->MonthlyCardFlag > b->MonthlyCardFlag;
        return a->AntsCurrency < b->AntsCurrency;
    });
    return vec;
}

float CGuiBuyDiamondData::vipProgress(int nAccumulated, int nNeeded)
{
    // Handled apart to avoid dividing by zero: 0 accumulated of 0 needed counts as reached and
    // gives 1.
    if (nNeeded <= 0) return nAccumulated >= nNeeded ? 1.0f : 0.0f;
    const double fFraction = static_cast<double>(nAccumulated) / nNeeded;
    // 50 of 200 gives 0.25, 300 of 200 is cut from 1.5 to 1, and a negative sum gives 0.
    return static_cast<float>(std::max(0.0, std::min(1.0, fFraction)));
}
