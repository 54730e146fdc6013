#ifndef __SHOP_DATA_H__
#define __SHOP_DATA_H__

#include <string>
#include <vector>

#include "base/CCObject.h"

namespace ns_ShopData {
// The local copy of the list, in the folder of the shop data type.
extern const char* const cs_ShopDataFileName;
}  // namespace ns_ShopData

// One offer of the store, named as the reply's members.
struct SC_TNShoppingStore
{
    std::string TNShoppingStoreID;
    int GoodsType = -1;
    int GoodsID = -1;
    int GoodsStar = -1;
    int GoodsLevel = -1;
    int Amount = -1;
    int Price = -1;
    int PriceType = -1;  // the currency of the price
    bool IsBuy = false;
};

// The store's current offers with their validity and refresh settings, as the server last sent
// them. The list is always taken from the server; the local file is written, never read.
class CShopData : public cocos2d::CCObject
{
public:
    static CShopData* shared();
    static void purgeShared();
    ~CShopData() override;

    // The signed "getShopInfo" request for the player of the player record.
    std::string getPostData();
    // Applies a reply text: false for a text that does not parse, a "code" that is not an int,
    // a code other than 1 (logged), a reply that does not parse into a list, or an empty list
    // (nothing to write); otherwise the result of writing the file.
    bool parseJsonData(void* pReply);
    // Replaces the list and settings. The old list goes first, so any failure after a non-empty
    // text leaves no offers. Elements of "DataList" that are not objects are skipped.
    bool parseJson_ShopData(const char* szText);
    // Writes the list (deflated and enciphered); false for an empty list.
    bool writeFile_ShopData();
    // Marks the first offer of the id bought; the caller writes the file.
    void setPurchasedByID(const char* szTNShoppingStoreID);

    int VaidateStartTime = -1;
    int VaidateEndTime = -1;
    int RefreshLimit = -1;
    std::string RefreshHour;
    std::vector<SC_TNShoppingStore*> m_vecTNShoppingStore;  // owned, in reply order

    static CShopData* s_CShopData;

private:
    CShopData() = default;
    void clearItems();
};

#endif
