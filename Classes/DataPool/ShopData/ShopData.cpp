/*
 * Holds the store's offers in memory and saves each accepted reply to a local file. parseJsonData
 * checks the reply's code, lets parseJson_ShopData replace the offers and settings, then has
 * writeFile_ShopData save them. The writer uses the same member names for an offer as the parser,
 * so a new offer field needs a line in both. The offers are raw pointers owned by the singleton;
 * clearItems frees them before each new list and at destruction.
 */
#include "DataPool/ShopData/ShopData.h"

#include <cstring>
#include <memory>
#include <rapidjson/document.h>

#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "base/CCConsole.h"
#include "local/KVFileAccess.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace ns_ShopData {
const char* const cs_ShopDataFileName = "tblShopData";
}  // namespace ns_ShopData

CShopData* CShopData::s_CShopData = nullptr;

CShopData* CShopData::shared()
{
    if (!s_CShopData) {
        s_CShopData = new CShopData();
        ns_PurgeRegistry::registerPurge("CShopData", &CShopData::purgeShared);
    }
    return s_CShopData;
}

void CShopData::purgeShared()
{
    // The destructor frees the offers as well. Resetting the pointer afterwards lets the next
    // shared call build and register a new store instead of returning the deleted one.
    delete s_CShopData;
    s_CShopData = nullptr;
}

CShopData::~CShopData()
{
    clearItems();
}

// Pointers taken from the vector dangle after this, so no caller may hold an offer across a parse
// or a purge.
void CShopData::clearItems()
{
    for (SC_TNShoppingStore* pItem : m_vecTNShoppingStore) delete pItem;
    m_vecTNShoppingStore.clear();
}

std::string CShopData::getPostData()
{
    return CNetMethod::getUserIdPostData("getShopInfo");
}

bool CShopData::parseJsonData(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    if (!szReply || !szReply[0]) return false;
    {
        // This first parse only judges the code; parseJson_ShopData parses the text again with its
        // own engine. Because the old offers are cleared there and not here, a reply refused in
        // this block leaves them in place.
        CNetLocalPool pool;
        KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
        if (!pEngine) return false;
        const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
        if (!code.IsInt()) return false;
        // Code 0 is logged without a message. Another code that is not 1, such as 2, also logs the
        // reply's error text, or an empty one when that is not a string.
        if (code.GetInt() == 0) {
            cocos2d::CCLog("Error UIWindow!!!");
            return false;
        }
        if (code.GetInt() != 1) {
            const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
            cocos2d::CCLog("Error UIWindow!!!(%s)", errMsg.IsString() ? errMsg.GetString() : "");
            return false;
        }
    }
    if (!parseJson_ShopData(szReply)) return false;
    // A false from the write does not undo the parse: memory already holds the new offers and
    // settings.
    return writeFile_ShopData();
}

bool CShopData::parseJson_ShopData(const char* szText)
{
    if (!szText || !szText[0]) return false;
    clearItems();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szText);
    if (!pEngine) return false;
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) return false;
    // The settings are taken over before "DataList" is checked, so a reply whose list is not an
    // array leaves new settings beside an empty list.
    VaidateStartTime = KVJsonEngine::getIntValue_json(info, "VaidateStartTime", 0);
    VaidateEndTime = KVJsonEngine::getIntValue_json(info, "VaidateEndTime", 0);
    RefreshLimit = KVJsonEngine::getIntValue_json(info, "RefreshLimit", 0);
    RefreshHour = KVJsonEngine::getStringValue_json(info, "RefreshHour", "");

    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(info, "DataList");
    if (!list.IsArray()) return false;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const rapidjson::Value& element = list[i];
        if (!element.IsObject()) continue;
        std::unique_ptr<SC_TNShoppingStore> pItem(new SC_TNShoppingStore());
        pItem->TNShoppingStoreID = KVJsonEngine::getStringValue_json(element, "TNShoppingStoreID", "");
        pItem->GoodsType = KVJsonEngine::getIntValue_json(element, "GoodsType", 0);
        pItem->GoodsID = KVJsonEngine::getIntValue_json(element, "GoodsID", 0);
        pItem->GoodsStar = KVJsonEngine::getIntValue_json(element, "GoodsStar", 0);
        pItem->GoodsLevel = KVJsonEngine::getIntValue_json(element, "GoodsLevel", 0);
        pItem->Amount = KVJsonEngine::getIntValue_json(element, "Amount", 0);
        pItem->Price = KVJsonEngine::getIntValue_json(element, "Price", 0);
        pItem->PriceType = KVJsonEngine::getIntValue_json(element, "PriceType", 0);
        // Any non-zero integer counts as bought, and the writer saves it as 1: a received 2
        // becomes true here and 1 in the file.
        pItem->IsBuy = KVJsonEngine::getIntValue_json(element, "IsBuy", 0) != 0;
        m_vecTNShoppingStore.push_back(pItem.release());
    }
    return true;
}

bool CShopData::writeFile_ShopData()
{
    // Returning before anything is written means that an empty list leaves an existing file as it
    // is.
    if (m_vecTNShoppingStore.empty()) return false;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return false;
    std::unique_ptr<rapidjson::Value> root = KVJsonEngine::createEmptyObject();
    std::unique_ptr<rapidjson::Value> info = KVJsonEngine::createEmptyObject();
    std::unique_ptr<rapidjson::Value> list = KVJsonEngine::createEmptyArray();
    if (!root || !info || !list) return false;

    // The engine references texts: the ids and RefreshHour are the offers' and the store's own
    // strings, which stay put until the text below is made.
    for (const SC_TNShoppingStore* pItem : m_vecTNShoppingStore) {
        std::unique_ptr<rapidjson::Value> item = KVJsonEngine::createEmptyObject();
        if (!item) return false;
        pEngine->addMember("TNShoppingStoreID", pItem->TNShoppingStoreID.c_str(), *item);
        pEngine->addMember("GoodsType", pItem->GoodsType, *item);
        pEngine->addMember("GoodsID", pItem->GoodsID, *item);
        pEngine->addMember("GoodsStar", pItem->GoodsStar, *item);
        pEngine->addMember("GoodsLevel", pItem->GoodsLevel, *item);
        pEngine->addMember("Amount", pItem->Amount, *item);
        pEngine->addMember("Price", pItem->Price, *item);
        pEngine->addMember("PriceType", pItem->PriceType, *item);
        pEngine->addMember("IsBuy", pItem->IsBuy ? 1 : 0, *item);
        pEngine->pushBackInArray(*item, *list);
    }
    // The tree is joined from the inside out: offers into the list, the list and settings into
    // info, and info into the root last. Nothing is added to a node after it has been attached to
    // its parent.
    pEngine->addMember("DataList", *list, *info);
    pEngine->addMember("VaidateStartTime", VaidateStartTime, *info);
    pEngine->addMember("VaidateEndTime", VaidateEndTime, *info);
    pEngine->addMember("RefreshLimit", RefreshLimit, *info);
    pEngine->addMember("RefreshHour", RefreshHour.c_str(), *info);
    pEngine->addMember("info", *info, *root);

    std::string text = pEngine->getJsonNodeString(*root);
    if (text.empty()) return false;
    return KelvoDB::CKVFileAccess::writeFile(KelvoDB::LDBT_ShopData, ns_ShopData::cs_ShopDataFileName, &text[0],
                                             (long)text.size());
}

// A null, empty or unknown id changes nothing, and the caller is not told.
void CShopData::setPurchasedByID(const char* szTNShoppingStoreID)
{
    if (!szTNShoppingStoreID || !szTNShoppingStoreID[0]) return;
    for (SC_TNShoppingStore* pItem : m_vecTNShoppingStore) {
        if (pItem->TNShoppingStoreID == szTNShoppingStoreID) {
            pItem->IsBuy = true;
            return;
        }
    }
}
