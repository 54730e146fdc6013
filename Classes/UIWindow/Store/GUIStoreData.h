#ifndef __GUI_STORE_DATA_H__
#define __GUI_STORE_DATA_H__

#include <string>

#include "base/CCObject.h"

// The store's requests ("buyGoods", "refreshShop"), the paid refresh's reply, the validity test
// of the held shop list and the store-entry state the town hub writes and the guide reads. The
// shop list itself is CShopData's.
class CGUIStoreData : public cocos2d::CCObject
{
public:
    static CGUIStoreData* shared();
    static void purgeShared();
    ~CGUIStoreData() override;

    // The signed "buyGoods" body {"TNUserID", "TNShoppingStoreID"}.
    std::string getStorePostData(std::string strTNShoppingStoreID);
    // The signed "refreshShop" body {"TNUserID"}.
    std::string getRefreshStorePostData();
    // The "refreshShop" reply (a char* text): the shop list is replaced first when its code is
    // 1 (the server has charged for it); then the diamonds and the first operation record of
    // "info" are stored as one unit, and event 3 goes to the hub. 1 when applied, and for an
    // accepted reply without "info" (nothing stored; the list held no longer counts as valid, so
    // the store asks for the server's); 0 for a reply that is not a success or whose unit was not
    // kept (the error message then holds the common failure text).
    int parseJsonData(void* pReply);
    // The text to show for the last failed refresh; empty for a refusal, which shows nothing.
    const std::string& getErrorMsg() const { return m_strErrorMsg; }

    // 1 when now (the device clock) lies strictly inside the held shop list's validity window.
    int decideToEnterStore();

    // 0 while the shop-list request is in flight, 1 when the store opened, 2 after a failure or
    // when nothing was sent; written by the town hub only, read by the guide.
    int m_nRequestStatus = 0;

private:
    CGUIStoreData() = default;
    std::string m_strErrorMsg;
};

#endif
