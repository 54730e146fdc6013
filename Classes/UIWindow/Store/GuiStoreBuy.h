#ifndef __GUI_STORE_BUY_H__
#define __GUI_STORE_BUY_H__

#include <string>

#include "UIWindow/UIWindow.h"

// Buys one offer of the shop list (window 73, over the store): the goods, the amount the player
// owns, the price, and "buyGoods" on the buy button.
class CGuiStoreBuy : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_StoreBuy; }
    int onRegister() override;
    // (offer index); no list or another list shows the first offer. An index outside the shop
    // list shows nothing and leaves the buy button disabled.
    void onInit(cc_params* pParams) override;

    void onBtnClick_ButtonClose();
    void onBtnClick_ButtonBuy();
    // 0 for a null or empty text, otherwise 1. A purchase whose goods were not kept leaves the
    // window open with the common failure prompt.
    int BuyStoreProduceCallback(void* pData);
    // 1 when the purchase succeeded: the offer is marked sold and the reply's records and purse
    // stored as one unit (none when the reply has no "info"). An accepted purchase still marks the offer sold when that unit fails
    // (the server has charged), but answers 0 with memory and disk as before.
    int parseJsonData_StoreBuy(const char* szReply);
    // The amount of the goods the player owns.
    static int getUserDataGoodsAmount(int nGoodsType, int nGoodsID);

    int getOfferIndex() const { return m_nOfferIndex; }
    const std::string& getOfferID() const { return m_strOfferID; }

protected:
    // The buy button: enabled while the offer is affordable in its currency; without an offer
    // disabled; another currency, or no player record, as the layout has it.
    bool canUsePaidControl(KelvoUI::CUINode* pControl) override;
    // The purchase whose reply was lost may have sold the offer: the shop list is read again.
    void onPaidHoldEnded() override { readOffer(); }

private:
    // The offer of the kept index, the amount owned and the buy button.
    void showOffer();
    // The shop list read from the server again (the catch-up does not bring it), the buy button
    // held meanwhile; then the kept offer shown as the list now has it (none once sold).
    void readOffer();
    void onShopList(void* pData);
    void onReply(void* pData) { BuyStoreProduceCallback(pData); }

    bool m_bBuyByLayout = true;
    int m_nOfferIndex = 0;
    std::string m_strOfferID;
    // The server's words of the last reply when it refused the purchase.
    std::string m_strRefusal;
};

#endif
