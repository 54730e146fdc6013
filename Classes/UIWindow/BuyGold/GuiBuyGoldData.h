#ifndef __GUI_BUY_GOLD_DATA_H__
#define __GUI_BUY_GOLD_DATA_H__

#include <string>

#include "base/CCObject.h"

// The gold purchase's request and reply: gold for diamonds on the day's price ladder.
class CGuiBuyGoldData : public cocos2d::CCObject
{
public:
    static CGuiBuyGoldData* shared();
    static void purgeShared();

    // The signed "buyGameCurrency" body {"TNUserID", "Num"}.
    std::string getBuyGoldPostData(int num);
    // The reply (a char* text): 1 when the purchase was applied, the currencies and the operation
    // and daily-reward records as one unit, or accepted without an "info" object (nothing
    // applied); 0 otherwise, keeping a text "errMsg" of a refusal as the error, or the common
    // failure text for a reply without an integer code, or whose unit was refused or not kept. A
    // purse left out or out of range is not applied (the next login reads it again), but the
    // records the reply carries are, and the answer is 0 with the common failure text.
    int parseServerReturnGetBuyGoldData(void* pReply);

    const std::string& getErrorMsg() const { return m_strErrorMsg; }

private:
    CGuiBuyGoldData() = default;

    std::string m_strErrorMsg;
};

#endif
