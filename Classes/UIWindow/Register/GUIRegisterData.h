#ifndef __GUI_REGISTER_DATA_H__
#define __GUI_REGISTER_DATA_H__

#include <string>

#include "DataPool/UserData/UserDataStructure.h"
#include "base/CCObject.h"

// The monthly sign-in's data side: the "userLoginBonus" request and its reply, the row of the
// sign-in in progress, and whether the player can sign in now (the hub's badge).
class CGUIRegisterData : public cocos2d::CCObject
{
public:
    static CGUIRegisterData* shared();
    static void purgeShared();
    ~CGUIRegisterData() override;

    // The signed "userLoginBonus" body {"TNUserID"}.
    std::string getRegisterPostData();
    // The sign-in reply (a char* text): the reward section its "GoodsType" names, the daily-reward
    // records and the login bonus are stored as one unit with the purse; 1 when applied (code
    // 1; without "info" nothing is stored), 0 otherwise, logged. A unit that was not kept leaves the common failure text in the
    // error message (empty otherwise).
    int parseServerReturnRegisterData(void* pReply);
    const std::string& getErrorMsg() const { return m_strErrorMsg; }

    // 1 when the player can still sign in in the current game day: no login-bonus record of the
    // month, no pickup in it yet, or the last pickup before today's 05:00:00; 0 otherwise.
    static int JudgeRegisterToday();

    // The position (from 0) in the month's reward rows of the sign-in in progress.
    int m_nSelectedDay = 0;
    // The last login-bonus record a sign-in reply carried.
    SC_TNUserLoginBonus m_loginBonus;

private:
    CGUIRegisterData() = default;
    std::string m_strErrorMsg;
};

#endif
