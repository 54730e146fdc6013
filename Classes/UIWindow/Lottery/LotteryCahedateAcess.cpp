/*
 * Keeps two sets of three lottery numbers, gold and diamond, in the player's small-value cache and
 * works out from them whether a free draw is due. The setters and getters only pick the first key
 * of a kind; writeThree and readThree walk the three keys from there. The due check compares the
 * cached times with the local clock. Writes go through a replaceable function pointer, while reads
 * go straight to the cache.
 */
#include "UIWindow/Lottery/LotteryCahedateAcess.h"

#include "Liveness/PurgeRegistry.h"
#include "modules/time/KVTime.h"

namespace {

bool writeToCache(E_CacheKey eKey, int nValue) { return CCacheData::shared()->setCached(eKey, nValue); }

LotteryCahedateAcess::PFN_CacheWrite s_pfnWrite = &writeToCache;

// A kind's free draw is due when it has draws left, its free time has come, or nothing of it
// could be read.
bool freeDrawDue(int nRead, int nSurplusTimes, int nRemainingTime, long lNow)
{
    // The free time has to lie strictly in the past: with no draws left, a time of 1000 is due at
    // clock 1001 but not at 1000. A read that stopped at any missing key also counts as due.
    return nSurplusTimes > 0 || nRead == 0 || static_cast<long>(nRemainingTime) - lNow < 0;
}

}  // namespace

LotteryCahedateAcess* LotteryCahedateAcess::s_pShared = nullptr;

LotteryCahedateAcess* LotteryCahedateAcess::shared()
{
    if (!s_pShared) {
        s_pShared = new LotteryCahedateAcess();
        ns_PurgeRegistry::registerPurge("LotteryCahedateAcess", &LotteryCahedateAcess::purgeShared);
    }
    return s_pShared;
}

void LotteryCahedateAcess::purgeShared()
{
    if (!s_pShared) return;
    LotteryCahedateAcess* pOld = s_pShared;
    // Cleared before the release, so a call to shared() during destruction would build a new
    // instance instead of returning the dying one.
    s_pShared = nullptr;
    pOld->release();
}

LotteryCahedateAcess::~LotteryCahedateAcess() {}

#ifdef TARNELS_TEST_HOOKS
void LotteryCahedateAcess::testSetCacheWriter(PFN_CacheWrite pfnWrite) { s_pfnWrite = pfnWrite ? pfnWrite : &writeToCache; }
#endif

int LotteryCahedateAcess::writeThree(E_CacheKey eFirst, int nSurplusTimes, int nTotalFreeTimes, int nRemainingTime)
{
    const int arrValue[3] = {nSurplusTimes, nTotalFreeTimes, nRemainingTime};
    for (int i = 0; i < 3; ++i) {
        // Relies on the three keys of a kind being consecutive in E_CacheKey. If the second write
        // is refused, the first value stays stored.
        if (!s_pfnWrite(static_cast<E_CacheKey>(eFirst + i), arrValue[i])) return 0;
    }
    return 1;
}

int LotteryCahedateAcess::readThree(E_CacheKey eFirst, int* pSurplusTimes, int* pTotalFreeTimes, int* pRemainingTime)
{
    int* arrOut[3] = {pSurplusTimes, pTotalFreeTimes, pRemainingTime};
    for (int i = 0; i < 3; ++i) {
        // Outputs before the missing key are already overwritten, so callers may use the values
        // only when the result is 1.
        if (!CCacheData::shared()->getCached(static_cast<E_CacheKey>(eFirst + i), arrOut[i])) return 0;
    }
    return 1;
}

int LotteryCahedateAcess::setGoldLotteryData(int nSurplusTimes, int nTotalFreeTimes, int nRemainingTime)
{
    return writeThree(eCacheKey_Lottery_Gold_SurplusTimes, nSurplusTimes, nTotalFreeTimes, nRemainingTime);
}

int LotteryCahedateAcess::setDiamondLotteryData(int nSurplusTimes, int nTotalFreeTimes, int nRemainingTime)
{
    return writeThree(eCacheKey_Lottery_Diamond_SurplusTimes, nSurplusTimes, nTotalFreeTimes, nRemainingTime);
}

int LotteryCahedateAcess::getCacheGoldLotteryData(int* pSurplusTimes, int* pTotalFreeTimes, int* pRemainingTime)
{
    return readThree(eCacheKey_Lottery_Gold_SurplusTimes, pSurplusTimes, pTotalFreeTimes, pRemainingTime);
}

int LotteryCahedateAcess::getCacheDiamondLotteryData(int* pSurplusTimes, int* pTotalFreeTimes, int* pRemainingTime)
{
    return readThree(eCacheKey_Lottery_Diamond_SurplusTimes, pSurplusTimes, pTotalFreeTimes, pRemainingTime);
}

bool LotteryCahedateAcess::judgeWhetherHaveFreeLottery()
{
    long lNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&lNow);
    int nSurplus = 0, nTotal = 0, nRemaining = 0;
    int nRead = getCacheGoldLotteryData(&nSurplus, &nTotal, &nRemaining);
    // A due gold draw settles the answer, and the diamond keys are not read.
    if (freeDrawDue(nRead, nSurplus, nRemaining, lNow)) return true;
    nSurplus = nTotal = nRemaining = 0;
    nRead = getCacheDiamondLotteryData(&nSurplus, &nTotal, &nRemaining);
    return freeDrawDue(nRead, nSurplus, nRemaining, lNow);
}
