#ifndef __GUI_BUY_POWER_DATA_H__
#define __GUI_BUY_POWER_DATA_H__

#include <string>

#include "base/CCObject.h"

// The stamina requests: so far only the free daily pickup that the town hub and the world map
// send. The stamina purchase and its window complete this class with their own issue.
class CGUIBuyPowerData : public cocos2d::CCObject
{
public:
    static CGUIBuyPowerData* shared();
    static void purgeShared();

    // The signed body of "getDailyStaminaPickup" {"TNUserID"}.
    std::string getGainDailyPowerPostData();
    // The pickup reply (a char* text): with code 1 stores the new stamina and pickup time in the
    // player record (a member missing from "info" leaves its field) and answers 1; otherwise
    // keeps a text "errMsg" as the error message and answers 0.
    int parseGainPowerJsonData(void* pReply);

    const std::string& getErrorMsg() const { return m_strErrorMsg; }

private:
    CGUIBuyPowerData() = default;

    std::string m_strErrorMsg;
    static CGUIBuyPowerData* s_pShared;
};

#endif
