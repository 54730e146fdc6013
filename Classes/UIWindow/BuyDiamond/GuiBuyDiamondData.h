#ifndef __GUI_BUY_DIAMOND_DATA_H__
#define __GUI_BUY_DIAMOND_DATA_H__

#include <string>
#include <vector>

#include "base/CCObject.h"

struct SC_DepositDefinition;

// The diamond side of the economy: the month card's daily diamonds that the town hub and the
// world map collect, the deposit products of a payment channel, and the VIP arithmetic the
// diamond window and the VIP description share.
class CGuiBuyDiamondData : public cocos2d::CCObject
{
public:
    static CGuiBuyDiamondData* shared();
    static void purgeShared();

    // The signed body of "getMonthCardAward" {"TNUserID"}; empties the kept error message.
    std::string getMonthCardDiamondPostData();
    // The month-card reply (a char* text): with code 1 stores both currencies (a member missing
    // from "info" leaves its currency), the month-card record and keeps "NewCurrency", then
    // answers 1 (also without "info", storing nothing); otherwise keeps a text "errMsg" as the
    // error message and answers 0.
    int parseMonthCardDiamondData(void* pReply);
    // What the player reads after a pickup: the diamonds the reply gave, or, when it did not say,
    // that the pickup went through without a figure.
    std::string pickupSuccessText() const;

    // The player's accumulated deposit and the deposit that reaches the next level (the top
    // level's own threshold at the top); 1 when both were written, 0 (nothing written) without
    // a player record or a VIP row the computation needs.
    int calculateVipCorrelation(int* pAccumulated, int* pNeeded, int nMaxLevel);
    // The highest VIPLevel of the VIP table; 0 for an empty table.
    int getDefinitionMaxVip();
    // The channel's products, recommended first, then month cards, then fewer diamonds first;
    // equal products keep the definition store's order. The records belong to the store.
    std::vector<SC_DepositDefinition*> getSCDepositDefinitionByChannel(int nChannel);
    // The progress bar's fraction: accumulated over needed within [0, 1], and for a needed
    // deposit of 0 or less 1 once it is reached, else 0, so the bar never gets inf or NaN.
    static float vipProgress(int nAccumulated, int nNeeded);

    const std::string& getErrorMsg() const { return m_strErrorMsg; }
    int getNewCurrency() const { return m_nNewCurrency; }

private:
    CGuiBuyDiamondData() = default;

    std::string m_strErrorMsg;
    int m_nNewCurrency = 0;
    bool m_bNewCurrencyKnown = false;
    static CGuiBuyDiamondData* s_pShared;
};

#endif
