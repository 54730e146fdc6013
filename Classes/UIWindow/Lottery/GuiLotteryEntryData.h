#ifndef __GUI_LOTTERY_ENTRY_DATA_H__
#define __GUI_LOTTERY_ENTRY_DATA_H__

#include <string>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"

// STAND-IN (narrow): only what the hub and the guide use of the lottery entry data: the
// "getUserLotteryInfo" request, its reply check, the request status and dial state they poll,
// and the guide's canned draw reply. The lottery's own issue completes the class (the kind
// blocks, the free-draw cache and the dial type).
class CGuiLotteryEntryData : public cocos2d::CCObject
{
public:
    static CGuiLotteryEntryData* shared();
    static void purgeShared();
    ~CGuiLotteryEntryData() override;

    // The signed "getUserLotteryInfo" body for the player of the player record; empty without one.
    std::string getPostData();
    // 1 for a reply with the integer code 1; 0 for an empty or unreadable text or a code that is
    // no integer (no log line), code 0 ("Error UIWindow!!!") or any other code
    // ("Error UIWindow!!!(errMsg)").
    int parseJsonData(void* pReply);
    // The canned "userLottery" reply the guide's draws use instead of the server.
    void setGuideLottery(const char* szReply);

    // 0 while the hub's request is in flight, 1 after a good reply, 2 after a failure or when
    // nothing was sent; read and set directly by the hub and the guide.
    int m_nRequestStatus = 0;
    // 1 while the dial window is open and idle, 2 while its wheel turns.
    int m_nDialState = 0;
    std::string m_strGuideReply;
    bool m_bGuideLottery = false;

private:
    CGuiLotteryEntryData();
    CLiveToken m_liveToken;
};

#endif
