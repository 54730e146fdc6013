#ifndef __LOTTERY_CAHEDATE_ACESS_H__
#define __LOTTERY_CAHEDATE_ACESS_H__

#include "DataPool/CacheData/CacheData.h"
#include "base/CCObject.h"

// The lottery's free-draw state kept in the player's small-value cache (keys 8 to 13), so the
// town hub can show its lottery badge without asking the server.
class LotteryCahedateAcess : public cocos2d::CCObject
{
public:
    static LotteryCahedateAcess* shared();
    static void purgeShared();
    ~LotteryCahedateAcess() override;

    // Write SurplusTimes, TotalFreeTimes and RemainingTime (absolute) under keys 8 to 10 (gold)
    // or 11 to 13 (diamond) in that order; 0 at the first refused write, which ends the writes.
    int setGoldLotteryData(int nSurplusTimes, int nTotalFreeTimes, int nRemainingTime);
    int setDiamondLotteryData(int nSurplusTimes, int nTotalFreeTimes, int nRemainingTime);
    // Read the same keys; 0 at the first missing key.
    int getCacheGoldLotteryData(int* pSurplusTimes, int* pTotalFreeTimes, int* pRemainingTime);
    int getCacheDiamondLotteryData(int* pSurplusTimes, int* pTotalFreeTimes, int* pRemainingTime);
    // Whether a free draw of either kind is due: free draws left, a free time reached, or no
    // cached state at all (before the first lottery reply of an installation).
    bool judgeWhetherHaveFreeLottery();

#ifdef TARNELS_TEST_HOOKS
    // Tests replace the cache's writer (null restores it) to refuse chosen keys.
    typedef bool (*PFN_CacheWrite)(E_CacheKey eKey, int nValue);
    static void testSetCacheWriter(PFN_CacheWrite pfnWrite);
#endif

private:
    LotteryCahedateAcess() = default;
    static int writeThree(E_CacheKey eFirst, int nSurplusTimes, int nTotalFreeTimes, int nRemainingTime);
    static int readThree(E_CacheKey eFirst, int* pSurplusTimes, int* pTotalFreeTimes, int* pRemainingTime);

    static LotteryCahedateAcess* s_pShared;
};

#endif
