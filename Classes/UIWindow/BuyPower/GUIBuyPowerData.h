#ifndef __GUI_BUY_POWER_DATA_H__
#define __GUI_BUY_POWER_DATA_H__

#include <string>

#include "base/CCObject.h"

// The stamina requests: the purchase on the day's price ladder (window 83) and the free daily
// pickup that the town hub and the world map send.
class CGUIBuyPowerData : public cocos2d::CCObject
{
public:
    static CGUIBuyPowerData* shared();
    static void purgeShared();

    // The signed body of "buyPhysical" {"TNUserID", "Num": 1}; empties the kept error message.
    std::string getBuyPowerPostData();
    // The purchase reply (a char* text): with code 1 stores the currencies and stamina present
    // and the operation records (an element that is no object is passed over) and answers 1;
    // otherwise keeps a text "errMsg" as the error message and answers 0.
    int parseBuyPowerJsonData(void* pReply);

    // The signed body of "getDailyStaminaPickup" {"TNUserID"}; empties the kept error message.
    std::string getGainDailyPowerPostData();
    // The pickup reply (a char* text): with code 1 stores the new stamina and pickup time in the
    // player record (a member missing from "info" leaves its field, and so does a reply without
    // "info") and answers 1; otherwise keeps a text "errMsg" as the error message and answers 0.
    int parseGainPowerJsonData(void* pReply);

    const std::string& getErrorMsg() const { return m_strErrorMsg; }

private:
    CGUIBuyPowerData() = default;

    std::string m_strErrorMsg;
    static CGUIBuyPowerData* s_pShared;
};

#endif
