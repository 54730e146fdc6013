/*
 * Answers the hubs' badge questions by walking the shared player records and definition tables,
 * stopping as soon as the answer is known. Nothing is cached here, so the questions can be asked
 * in any order, and each call pays for its own walk. Times are compared as plain strings, which
 * gives the right order only while both sides use the same fixed-width format with the largest
 * unit first. Only applyFetchReply is there to change things: it hands a raw reply to the matching
 * data pool, then pushes the window that reads from it.
 */
#include "UIWindow/MainScene/MainSceneRules.h"

#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/MailData/MailData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "modules/time/KVTime.h"

using KelvoHelper::CKVTime;

namespace ns_MainSceneRules {

// The world map asks the same pickup question; one answer for both windows.
bool canPickupStamina(int* pAmount)
{
    // A local receives the amount, so the caller's variable is written only on success and pAmount
    // may be null.
    int nAmount = 0;
    if (!CGuiInstance::CheckGetPower(&nAmount)) return false;
    if (pAmount) *pAmount = nAmount;
    return true;
}

std::string nextPickupWindow()
{
    return CGuiInstance::GetNextGetPowerTime();
}

// Two cards, each with its own expiry and last pickup, are tried in turn; one uncollected running
// card is enough.
bool canPickupMonthCard()
{
    std::string strNow;
    // Without a readable clock no expiry can be judged, so the answer is no.
    if (!CKVTime::getLocalTime(strNow, KelvoHelper::E_TimeFormat_DateTime) || strNow.empty()) return false;
    const SC_Monthcard_log* pCard = CUserData::shared()->getSCMonthcard_log();
    if (!pCard) return false;
    std::string strDayStart;
    std::string strDayEnd;
    CKVTime::getTimeRange(CKVTime::E_TimeRange_GameDay, strDayStart, strDayEnd);
    // An empty stamp counts as not picked up. If the game day began at 05:00, a pickup at 04:59 on
    // the same date sorts below it and belongs to the day before.
    auto notPickedToday = [&](const std::string& strLast) { return strLast.empty() || strLast < strDayStart; };
    // The comparison is strict: a card whose expiry equals the current time has already run out.
    if (!pCard->MonthCardExpiredTime.empty() && strNow < pCard->MonthCardExpiredTime) {
        if (notPickedToday(pCard->LastPickupTime1)) return true;
    } else if (pCard->MonthCardExpiredTime.empty() && pCard->MonthCardExpiredTime2.empty()) {
        return false;
    }
    // Reached also when the first card has expired or was already collected today, so the second
    // card then decides alone.
    if (pCard->MonthCardExpiredTime2.empty() || !(strNow < pCard->MonthCardExpiredTime2)) return false;
    return notPickedToday(pCard->LastPickupTime2);
}

bool hasAchievementToCollect()
{
    CUserData* pUser = CUserData::shared();
    for (const auto& entry : CDefinitionData::shared()->m_mmAchievementDefinition) {
        if (!entry.second) continue;
        const SC_TNAchievementRec* pRec = pUser->getSCCTNAchievementRec(entry.second->AchievementID);
        // PickupStage 1 with AchievementStage 3 leaves something to collect; 3 and 3 does not.
        if (pRec && pRec->PickupStage < pRec->AchievementStage) return true;
    }
    return false;
}

bool hasHeroCollegeWork()
{
    const SC_UserInfo* pInfo = CUserInfo::shared()->m_pUserInfo.get();
    // Level 10 still counts as low, 11 does not; with no user info loaded only the evolution check
    // applies.
    const bool bLowLevel = pInfo && pInfo->m_nLevel <= 10;
    CDefinitionData* pDefs = CDefinitionData::shared();
    const CGUIHeroUpgradeData* pUpgrade = CGUIHeroUpgradeData::shared();
    for (const SC_TNUserHeroCards* pCard : CUserData::shared()->getVecSCTNUserHeroCards_UseInHeroCollege()) {
        if (!pCard) continue;
        const SC_HeroDefinition* pDef = pDefs->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
        if (!pDef) continue;
        if (pUpgrade->isHeroCanEvo(pCard, pDef)) return true;
        if (bLowLevel && pUpgrade->isHeroCanUp(pCard, pDef) && pUpgrade->isHaveExpCard()) return true;
    }
    return false;
}

bool hasLimitedGiftToCollect()
{
    CDefinitionData* pDefs = CDefinitionData::shared();
    const auto& records = CUserData::shared()->m_mapUserPickupGiftRec;
    for (const SC_GiftDefinition* pGift : pDefs->getVecLimitGiftDefinition()) {
        if (!pGift || pGift->LimitationType != 1 || pGift->StartTime.empty() || pGift->EndTime.empty()) continue;
        const std::vector<SC_GiftAwardDefinition*> steps = pDefs->getVecGiftAwardDefinition(pGift->GiftDefinitionID);
        if (steps.empty() || records.empty()) return false;
        // Records are matched on the first step's number only; a null first entry gives -1.
        const int nFirstStep = steps.front() ? steps.front()->AwardStep : -1;
        for (const auto& entry : records) {
            const SC_UserPickupGiftRec* pRec = entry.second;
            if (!pRec || pRec->GiftType != pGift->GiftType || pRec->AwardStep != nFirstStep) continue;
            // Both ends are inclusive; a record finished outside the gift's period is passed over.
            if (pRec->FinishTime < pGift->StartTime || pRec->FinishTime > pGift->EndTime) continue;
            if (pRec->FinishFlag == 1 && pRec->PickupTime.empty()) return true;
        }
    }
    return false;
}

void applyFetchReply(E_HubFetch eFetch, void* pData)
{
    CUIWindowManager* pManager = CUIWindowManager::shared();
    switch (eFetch) {
        case eHubFetch_Mail:
            // Only a result of 1 clears the badge, but the window opens either way.
            if (CMailData::shared()->parseJsonData(static_cast<const char*>(pData), false) == 1) {
                CTarnelsDelegate::shared()->setMailBadge(false);
            }
            pManager->pushUIWnd(E_UIWND_Mail, nullptr);
            break;
        case eHubFetch_Lottery: {
            CGuiLotteryEntryData* pLottery = CGuiLotteryEntryData::shared();
            const bool bOk = pLottery->parseJsonData(pData) == 1;
            // Set before the push, so code run by the opening window already finds the outcome: 1
            // for read, 2 for failed.
            pLottery->m_nRequestStatus = bOk ? 1 : 2;
            if (bOk) pManager->pushUIWnd(E_UIWND_LotteryEntry, nullptr);
            break;
        }
        case eHubFetch_Store: {
            const bool bOk = CShopData::shared()->parseJsonData(pData);
            CGUIStoreData::shared()->m_nRequestStatus = bOk ? 1 : 2;
            if (bOk) pManager->pushUIWnd(E_UIWND_Store, nullptr);
            break;
        }
        case eHubFetch_Friends:
            // The parse result is not consulted; the friends window opens regardless.
            CGUIFriendData::shared()->parseMultiJsonData(pData);
            pManager->pushUIWnd(E_UIWND_Friends, nullptr);
            break;
    }
}

}  // namespace ns_MainSceneRules
