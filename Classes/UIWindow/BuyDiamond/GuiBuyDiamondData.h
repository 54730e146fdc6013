#ifndef __GUI_BUY_DIAMOND_DATA_H__
#define __GUI_BUY_DIAMOND_DATA_H__

#include <string>

#include "base/CCObject.h"

// The diamond requests: so far only the month card's daily diamonds that the town hub and the
// world map collect. The diamond store and the VIP arithmetic complete this class with their
// own issue.
class CGuiBuyDiamondData : public cocos2d::CCObject
{
public:
    static CGuiBuyDiamondData* shared();
    static void purgeShared();

    // The signed body of "getMonthCardAward" {"TNUserID"}.
    std::string getMonthCardDiamondPostData();
    // The month-card reply (a char* text): with code 1 stores both currencies (a member missing
    // from "info" leaves its currency), the month-card record and keeps "NewCurrency", then
    // answers 1; otherwise keeps a text "errMsg" as the error message and answers 0.
    int parseMonthCardDiamondData(void* pReply);

    const std::string& getErrorMsg() const { return m_strErrorMsg; }
    int getNewCurrency() const { return m_nNewCurrency; }

private:
    CGuiBuyDiamondData() = default;

    std::string m_strErrorMsg;
    int m_nNewCurrency = 0;
    static CGuiBuyDiamondData* s_pShared;
};

#endif
