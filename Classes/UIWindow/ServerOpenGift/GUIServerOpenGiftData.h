#ifndef __GUI_SERVER_OPEN_GIFT_DATA_H__
#define __GUI_SERVER_OPEN_GIFT_DATA_H__

// STAND-IN (narrow): the day number the hub's gift button asks. The server-open gift issue
// completes the class.
class CGUIServerOpenGiftData
{
public:
    // 0 until the first universal-time midnight after the player's CreateTime, then 1 plus the
    // whole days since it; 0 without a player record or with an empty CreateTime.
    static int SevenDayNumAccordingRigesterDayForGift();

private:
    CGUIServerOpenGiftData() = delete;
};

#endif
