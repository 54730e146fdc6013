#ifndef __GUI_SERVER_OPEN_GIFT_DATA_H__
#define __GUI_SERVER_OPEN_GIFT_DATA_H__

#include <string>

#include "base/CCObject.h"

// The seven-day gifts of a new account: which day of the seven it is (0 on the registration
// day, counted at universal-time midnights), which days' gifts were picked up, the pickup request
// "gainTN7DayGiftPickup" and its reply. The hub asks it for its gift button and badge.
class CGUIServerOpenGiftData : public cocos2d::CCObject
{
public:
    // The first call copies the day flags from the store's pickup record.
    static CGUIServerOpenGiftData* shared();
    static void purgeShared();

    // Copies Day1..Day7 of the store's last pickup record (in key order) into the day flags;
    // without a record they stay as they are.
    void setDaysOfSevenHaveGeted();
    // The day flag of day number 0 to 6; 0 for any other index.
    int DayGeted(int nIndex) const;

    // 0 until the first universal-time midnight after the player's CreateTime, then 1 plus the
    // whole days since it; 0 without a player record or with an empty CreateTime. A CreateTime
    // that is not a 19-character date-time counts as the epoch, so the event is long over.
    static int SevenDayNumAccordingRigesterDayForGift();
    // 1 when today's field of a stored pickup record is 1; 0 otherwise and from day 7 on.
    static int SevenGiftsOfTodayIsGeted();

    // The signed body {"TNUserID"}; empties the kept error message.
    std::string getServerOpenGiftPostData();
    // The reply (a char* text): 1 when applied (an accepted reply without "info" applies
    // nothing); 0 otherwise. A text "errMsg" of any reply with a
    // code is kept as the error message. The day flags are not touched.
    int parseJsonData(void* pReply);
    const std::string& getErrorMsg() const { return m_strErrorMsg; }

private:
    CGUIServerOpenGiftData();

    int m_arrDays[7];
    std::string m_strErrorMsg;
};

#endif
