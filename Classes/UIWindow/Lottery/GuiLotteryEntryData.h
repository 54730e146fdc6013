#ifndef __GUI_LOTTERY_ENTRY_DATA_H__
#define __GUI_LOTTERY_ENTRY_DATA_H__

#include <cstdint>
#include <string>
#include <rapidjson/fwd.h>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"

namespace KelvoHelper {
class KVJsonEngine;
}

// The lottery's entry state: the last "getUserLotteryInfo" reply (free draws, count-downs and
// prices of both kinds), the dial kind chosen in the entry window, the newbie guide's canned
// draw reply, and the request status and dial state the guide polls.
class CGuiLotteryEntryData : public cocos2d::CCObject
{
public:
    enum LotteryDialType
    {
        eLotteryDialType_None = 0,
        eLotteryDialType_Gold = 1,
        eLotteryDialType_Diamond = 2,
    };
    // The five values of a kind's block, in order.
    enum
    {
        eLotteryBlock_SurplusTimes = 0,    // free draws left now
        eLotteryBlock_TotalFreeTimes = 1,  // free draws per period
        eLotteryBlock_Seconds = 2,         // seconds until the next free draw
        eLotteryBlock_OnceUnitPrice = 3,
        eLotteryBlock_TenUnitPrice = 4,
        eLotteryBlock_Count = 5,
    };
    // Request status: a "getUserLotteryInfo" request under way, its reply succeeded, it failed
    // or nothing was sent.
    enum
    {
        eRequestStatus_Sending = 0,
        eRequestStatus_Succeeded = 1,
        eRequestStatus_Failed = 2,
    };
    // Dial state: the dial window is open and idle, a spin has started.
    enum
    {
        eDialState_Idle = 1,
        eDialState_Spinning = 2,
    };

    static CGuiLotteryEntryData* shared();
    static void purgeShared();
    ~CGuiLotteryEntryData() override;

    // The signed "getUserLotteryInfo" body for the player of the player record; empty without one.
    std::string getPostData();
    // A "getUserLotteryInfo" reply text: 1 when its "code" is the integer 1 and its numbers hold
    // (the blocks and the cache are filled from "info"); 0 otherwise, with the blocks unchanged.
    // Codes above 900 show their "errMsg" as a prompt at the centre of the UI.
    int parseJsonData(void* pReply);
    // Fills the block and cache keys of each kind whose member ("Gold", "Diamond") is an
    // object; other kinds keep what they had. 0, changing nothing, when a kind's free draws or
    // prices are no counts or its next free draw lies before 1970 or more than c_nLongestWait
    // ahead; 1 otherwise.
    int processLotteryRecord(const rapidjson::Value& info, KelvoHelper::KVJsonEngine* pEngine);
    // The longest wait for a free draw a kind may give: a year. Free draws come daily or weekly,
    // and a device clock days or weeks slow adds to that; a wait past a year is a damaged time.
    static const int c_nLongestWait = 366 * 24 * 3600;

    int32_t* getGold() { return m_arrGold; }
    int32_t* getDiamond() { return m_arrDiamond; }
    LotteryDialType getLotteryDialType() const { return m_eLotteryDialType; }
    void setLotteryDialType(LotteryDialType eType) { m_eLotteryDialType = eType; }
    // Stores the canned "userLottery" reply and sets the guide flag; draws then use it instead of
    // the server and nothing drawn is saved.
    void setGuideLottery(const char* szText);

    // The canned reply and the guide flag; the dial and reward windows clear the flag.
    std::string m_strGuideReply;
    bool m_bGuideLottery = false;
    // Read and set directly by the dial window and the guide.
    int32_t m_nDialState = 0;
    int32_t m_nRequestStatus = eRequestStatus_Sending;

private:
    CGuiLotteryEntryData();
    // Reads one kind's object into its block and its three cache keys.
    static void fillBlock(const rapidjson::Value& kind, int32_t* pBlock, bool bGold);
    // Whether the kind's numbers (when it is an object) are ones its block may hold.
    static bool kindHolds(const rapidjson::Value& kind);

    int32_t m_arrGold[eLotteryBlock_Count];
    int32_t m_arrDiamond[eLotteryBlock_Count];
    LotteryDialType m_eLotteryDialType = eLotteryDialType_None;
    CLiveToken m_liveToken;

    static CGuiLotteryEntryData* s_pShared;
};

#endif
