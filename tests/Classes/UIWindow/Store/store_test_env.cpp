/*
 * Builds the shop's JSON texts and puts them where the store tests need them, then reads the
 * result back as short texts. offer makes one entry and shopReply wraps entries into a reply,
 * which holdShopList gives to the shared shop data's own parser, so no request is sent. rows,
 * shopFile and heldIds show the user table, the shop file and the list in memory. The fixture's
 * constructor sets up the player and the definitions first, and limits and usedToday add to them.
 */
#include "store_test_env.h"

#include "DataPool/ShopData/ShopData.h"
#include "Network/NetLocalPool.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileAccess.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace storetest {

// The parts are joined without escaping, so szId must hold no quote or backslash. The star is
// fixed at 1, and bBought becomes IsBuy 1 or 0.
std::string offer(const char* szId, int nType, int nGoodsID, int nLevel, int nAmount, int nPrice, int nPriceType,
                  bool bBought)
{
    return std::string("{\"TNShoppingStoreID\":\"") + szId + "\",\"GoodsType\":" + std::to_string(nType) +
           ",\"GoodsID\":" + std::to_string(nGoodsID) + ",\"GoodsStar\":1,\"GoodsLevel\":" + std::to_string(nLevel) +
           ",\"Amount\":" + std::to_string(nAmount) + ",\"Price\":" + std::to_string(nPrice) +
           ",\"PriceType\":" + std::to_string(nPriceType) + ",\"IsBuy\":" + (bBought ? "1" : "0") + "}";
}

std::string shopReply(long long llStart, long long llEnd, const std::vector<std::string>& offers,
                      const std::string& strExtraInfo)
{
    std::string list;
    for (const std::string& o : offers) list += (list.empty() ? "" : ",") + o;
    // strExtraInfo goes in as it is just before DataList, so unless empty it must be whole members
    // ending in a comma.
    return "{\"code\":1,\"errMsg\":\"\",\"info\":{\"VaidateStartTime\":" + std::to_string(llStart) +
           ",\"VaidateEndTime\":" + std::to_string(llEnd) + ",\"RefreshLimit\":10,\"RefreshHour\":\"21\"," +
           strExtraInfo + "\"DataList\":[" + list + "]}}";
}

std::vector<std::string> sampleOffers()
{
    return {offer("8001", 11, 101, 1, 1, 100, 1, false), offer("8002", 12, 102, 1, 2, 20, 2, true),
            offer("8003", 15, 201, 3, 1, 50, 2, false), offer("8004", 1, 301, 2, 1, 500, 1, false)};
}

StoreTest::StoreTest()
{
    d.player();
    d.definitions("GoodsDefinition",
                  R"([{"GoodsID":101,"GoodsName":"Stamina Potion","GoodsIcon":"register_gold.png","GoodsDesc":"Restores stamina."},)"
                  R"({"GoodsID":102,"GoodsName":"Hero Shard","GoodsIcon":"pieceicon.png","GoodsDesc":"A piece of a hero."},)"
                  R"({"GoodsID":201,"GoodsName":"Iron Sword","GoodsIcon":"Hero_Attack_Icon.png","GoodsDesc":"Sharp."}])");
    // Together with the goods above, this gives each id in sampleOffers a name and an icon.
    d.definitions("HeroDefinition",
                  R"([{"HeroDefinitionID":301,"HeroNum":30,"MinStars":1,"HeroName":"Ember Knight","SmallIcon":"star_active.png","Description":"Fire."}])");
}

void holdShopList(const std::string& strReply)
{
    // Declared before the parse, so the pool lasts until the parse is done.
    CNetLocalPool pool;
    CShopData::shared()->parseJson_ShopData(strReply.c_str());
}

void StoreTest::holdList(const std::string& strReply)
{
    holdShopList(strReply);
}

std::string StoreTest::rows(int nTable)
{
    SC_JsonRecord result;
    // Sorted by the first column, so the text does not depend on the order in which rows were
    // written.
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " ORDER BY 1;";
    // A failed query gives "<fail>", which tells it apart from an empty table's "".
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

std::string StoreTest::shopFile()
{
    char* data = nullptr;
    long size = 0;
    if (!CKVFileAccess::readFile(LDBT_ShopData, "tblShopData", &data, &size)) return "<none>";
    std::string text(data, size);
    // readFile hands over an array that the caller has to delete; the text has its own copy by
    // now.
    delete[] data;
    return text;
}

std::string StoreTest::heldIds()
{
    std::string text;
    for (const SC_TNShoppingStore* p : CShopData::shared()->m_vecTNShoppingStore)
        text += (text.empty() ? "" : ",") + p->TNShoppingStoreID + (p->IsBuy ? "*" : "");
    return text;
}

void StoreTest::limits(int nRefresh, int nGold)
{
    d.definitions("VIPBenefitDefinition",
                  "[{\"VIPLevel\":1,\"BenefitType\":14,\"BenefitAmount\":" + std::to_string(nRefresh) +
                      "},{\"VIPLevel\":1,\"BenefitType\":12,\"BenefitAmount\":" + std::to_string(nGold) + "}]");
}

void StoreTest::usedToday(int nType, int nAmount)
{
    // The time is four hours before the test clock and on the previous UTC date, yet counts as
    // today's. The id comes from the type, so usedToday(12, 2) writes "op12".
    d.userRecords("{\"TNUserOperationRec\":[{\"TNUserOperationRecID\":\"op" + std::to_string(nType) +
                  "\",\"OperationType\":" + std::to_string(nType) +
                  ",\"OperationTime\":\"2025-12-31 20:00:00\",\"Amount\":" + std::to_string(nAmount) + "}]}");
}

}  // namespace storetest
