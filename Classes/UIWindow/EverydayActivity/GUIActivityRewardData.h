#ifndef __GUI_ACTIVITY_REWARD_DATA_H__
#define __GUI_ACTIVITY_REWARD_DATA_H__

// STAND-IN (narrow): the hub's daily-activity badge test only. The daily activity issue completes
// the class (its lists, the claim request and reply).
class CGUIActivityRewardData
{
public:
    // True when some daily activity of the player's level has reached its target today and its
    // reward is not picked up yet; false without a player record.
    static bool judgeTodayActivityHaveNewReward();

private:
    CGUIActivityRewardData() = delete;
};

#endif
