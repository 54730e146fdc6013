// The store's offer list: the request and replies through the stand-in server, the list each
// reply leaves, and the local file it writes.

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameServerClient.h"
#include "GameServerEnvironment.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "local/KVFileAccess.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

using gameserver::GameServer;
using gameserver::GameServerClient;
using gameserver::LogEntry;
using KelvoDB::CKVFileAccess;

namespace {

const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";

class ShopDataTest : public ::testing::Test
{
protected:
    ShopDataTest()
    {
        dir.useAsWritablePath();
        EXPECT_TRUE(kvdbtest::initBasicAsShell());
        EXPECT_TRUE(kvdbtest::initUserAsShell(kUserId, kUserKey));
        EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(kUserId, kUserKey));
        CShopData::purgeShared();
        cocos2d::CCConsoleCapture::clear();
    }
    ~ShopDataTest() override
    {
        CShopData::purgeShared();
        CUserInfo::purgeShared();
        KelvoDB::CKVDBConfig::clearUserRelated();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }

    static CShopData* shop() { return CShopData::shared(); }

    // Asks the server for the shop and hands the reply to the list, as the town window does.
    bool askShop()
    {
        const ReceivedResponse& r = client.post(shop()->getPostData());
        EXPECT_TRUE(r.succeed) << r.error;
        std::string reply = GameServerClient::inflate(r.data);
        return shop()->parseJsonData((void*)reply.c_str());
    }
    // Serves the text as the "getShopInfo" reply from a folder of this case's own.
    void serveShop(const std::string& name, const std::string& reply)
    {
        ASSERT_TRUE(dir.write("fixtures/" + name + "/getShopInfo.json", reply));
        ASSERT_TRUE(GameServer::shared().useFixtureFolder(dir.file("fixtures/" + name + "/")));
    }
    // The shop file deciphered and inflated; "<none>" when there is none.
    static std::string shopFile()
    {
        char* data = nullptr;
        long size = 0;
        if (!CKVFileAccess::readFile(KelvoDB::LDBT_ShopData, "tblShopData", &data, &size)) return "<none>";
        std::string text(data, size);
        delete[] data;
        return text;
    }
    std::string shopFilePath() const { return dir.path() + "TarnelsRoot/" + kUserId + "/DIR_ShopData/tblShopData"; }
    static std::string ids()
    {
        std::string text;
        for (const SC_TNShoppingStore* p : shop()->m_vecTNShoppingStore)
            text += (text.empty() ? "" : ",") + p->TNShoppingStoreID + (p->IsBuy ? "*" : "");
        return text;
    }
    static std::string logText()
    {
        std::string text;
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) text += line + "\n";
        return text;
    }

    cocos2d::testkit::Harness h;
    cocos2d::testkit::TempDir dir;
    GameServerClient client{h};
};

std::string item(const char* id, int base, int isBuy)
{
    char text[256];
    snprintf(text, sizeof(text),
             "{\"TNShoppingStoreID\":\"%s\",\"GoodsType\":%d,\"GoodsID\":%d,\"GoodsStar\":%d,\"GoodsLevel\":%d,"
             "\"Amount\":%d,\"Price\":%d,\"PriceType\":%d,\"IsBuy\":%d}",
             id, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6, base + 7, isBuy);
    return text;
}

}  // namespace

TEST_F(ShopDataTest, SampleShopIsAskedForTheSignedUserAndWrittenInItsFileOrder)
{
    ASSERT_TRUE(askShop());
    std::vector<LogEntry> log = GameServer::shared().log();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("getShopInfo", log[0].method);
    EXPECT_EQ("{\"TNUserID\":\"10001\"}", log[0].paramText);
    EXPECT_EQ(1, log[0].signOk);

    EXPECT_EQ("8001,8002*,8003,8004,8005,8006", ids());
    // Today's list: from the last refresh hour to the next, by the server's clock.
    const long long nStart = shop()->VaidateStartTime, nEnd = shop()->VaidateEndTime;
    EXPECT_EQ(24 * 3600, nEnd - nStart);
    EXPECT_LE(nStart, (long long)time(nullptr));
    EXPECT_GT(nEnd, (long long)time(nullptr) - 60);
    EXPECT_EQ(10, shop()->RefreshLimit);
    EXPECT_EQ("21", shop()->RefreshHour);
    const SC_TNShoppingStore* third = shop()->m_vecTNShoppingStore[2];
    EXPECT_EQ(2, third->GoodsType);
    EXPECT_EQ(3, third->GoodsID);
    EXPECT_EQ(3000, third->Price);

    // The bought mark changes memory only until the purchase handler writes the file again.
    const std::string written = shopFile();
    shop()->setPurchasedByID("8005");
    EXPECT_EQ(written, shopFile());
    ASSERT_TRUE(shop()->writeFile_ShopData());
    EXPECT_EQ(
        "{\"info\":{\"DataList\":["
        "{\"TNShoppingStoreID\":\"8001\",\"GoodsType\":1,\"GoodsID\":1301,\"GoodsStar\":1,\"GoodsLevel\":1,\"Amount\":5,"
        "\"Price\":100,\"PriceType\":1,\"IsBuy\":0},"
        "{\"TNShoppingStoreID\":\"8002\",\"GoodsType\":1,\"GoodsID\":1101,\"GoodsStar\":2,\"GoodsLevel\":1,\"Amount\":1,"
        "\"Price\":20,\"PriceType\":2,\"IsBuy\":1},"
        "{\"TNShoppingStoreID\":\"8003\",\"GoodsType\":2,\"GoodsID\":3,\"GoodsStar\":3,\"GoodsLevel\":1,\"Amount\":1,"
        "\"Price\":3000,\"PriceType\":1,\"IsBuy\":0},"
        "{\"TNShoppingStoreID\":\"8004\",\"GoodsType\":3,\"GoodsID\":2,\"GoodsStar\":2,\"GoodsLevel\":5,\"Amount\":1,"
        "\"Price\":50,\"PriceType\":2,\"IsBuy\":0},"
        "{\"TNShoppingStoreID\":\"8005\",\"GoodsType\":4,\"GoodsID\":2,\"GoodsStar\":1,\"GoodsLevel\":1,\"Amount\":10,"
        "\"Price\":800,\"PriceType\":1,\"IsBuy\":1},"
        "{\"TNShoppingStoreID\":\"8006\",\"GoodsType\":11,\"GoodsID\":1101,\"GoodsStar\":4,\"GoodsLevel\":1,\"Amount\":2,"
        "\"Price\":120,\"PriceType\":2,\"IsBuy\":0}],"
        "\"VaidateStartTime\":" + std::to_string(nStart) + ",\"VaidateEndTime\":" + std::to_string(nEnd) +
            ",\"RefreshLimit\":10,\"RefreshHour\":\"21\"}}",
        shopFile());
    // Deflated and enciphered on disk, never the plain text.
    std::ifstream raw(shopFilePath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(std::string::npos, bytes.find("TNShoppingStoreID"));
}

TEST_F(ShopDataTest, RepliesFromTheServer)
{
    const std::string settings = "\"VaidateStartTime\":11,\"VaidateEndTime\":22,\"RefreshLimit\":3";
    struct Case
    {
        const char* name;
        std::string reply;
        bool bResult;
        const char* szLog;   // the one line logged, "" for none
        const char* szIds;   // the list after the reply, a star for a bought offer
        int nStart;          // VaidateStartTime after the reply
        const char* szHour;  // RefreshHour after the reply
        std::string file;    // "<none>" when nothing may be written
    };
    const std::vector<Case> cases = {
        {"code0", "{\"code\":0,\"info\":{},\"errMsg\":\"ignored\"}", false, "Error UIWindow!!!", "a", 7, "h", "<none>"},
        {"code5", "{\"code\":5,\"info\":{},\"errMsg\":\"x\"}", false, "Error UIWindow!!!(x)", "a", 7, "h", "<none>"},
        {"code5NumberMsg", "{\"code\":5,\"errMsg\":9}", false, "Error UIWindow!!!()", "a", 7, "h", "<none>"},
        {"codeText", "{\"code\":\"1\",\"info\":{}}", false, "", "a", 7, "h", "<none>"},
        {"noDataList", "{\"code\":1,\"info\":{" + settings + ",\"RefreshHour\":\"05:00:00\"}}", false, "", "", 11,
         "05:00:00", "<none>"},
        {"emptyDataList", "{\"code\":1,\"info\":{" + settings + ",\"RefreshHour\":\"06:00:00\",\"DataList\":[]}}",
         false, "", "", 11, "06:00:00", "<none>"},
        {"strayElements",
         "{\"code\":1,\"info\":{" + settings + ",\"DataList\":[1," + item("p", 0, 0) + ",null,\"s\"," +
             item("q", 10, 2) + ",[]]}}",
         true, "", "p,q*", 11, "",
         "{\"info\":{\"DataList\":[" + item("p", 0, 0) + "," + item("q", 10, 1) +
             "],\"VaidateStartTime\":11,\"VaidateEndTime\":22,\"RefreshLimit\":3,\"RefreshHour\":\"\"}}"},
        // Flags are read leniently: true counts as bought, a text as its number.
        {"lenientFlags",
         "{\"code\":1,\"info\":{\"DataList\":[{\"TNShoppingStoreID\":\"t\",\"IsBuy\":true},"
         "{\"TNShoppingStoreID\":\"y\",\"IsBuy\":\"yes\"},{\"TNShoppingStoreID\":\"n\",\"IsBuy\":\"3\"}]}}",
         true, "", "t*,y,n*", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from one offer "a" and settings the reply must replace or keep.
        CShopData::purgeShared();
        ASSERT_TRUE(shop()->parseJson_ShopData(
            "{\"info\":{\"VaidateStartTime\":7,\"RefreshHour\":\"h\",\"DataList\":[{\"TNShoppingStoreID\":\"a\"}]}}"));
        std::remove(shopFilePath().c_str());
        cocos2d::CCConsoleCapture::clear();
        serveShop(c.name, c.reply);

        EXPECT_EQ(c.bResult, askShop());
        EXPECT_EQ(c.szLog[0] ? "Cocos2d: " + std::string(c.szLog) + "\n" : "", logText());
        EXPECT_EQ(c.szIds, ids());
        EXPECT_EQ(c.nStart, shop()->VaidateStartTime);
        EXPECT_EQ(c.szHour, shop()->RefreshHour);
        if (!c.file.empty()) {
            EXPECT_EQ(c.file, shopFile());
        }
    }
}

TEST_F(ShopDataTest, ParsingMarkingAndWritingOnTheirOwn)
{
    // Nothing to parse changes nothing; a text that does not parse has already lost the list.
    ASSERT_TRUE(shop()->parseJson_ShopData(
        "{\"info\":{\"RefreshLimit\":4,\"DataList\":[{\"TNShoppingStoreID\":\"a\"},{\"TNShoppingStoreID\":\"b\"},"
        "{\"TNShoppingStoreID\":\"a\"}]}}"));
    EXPECT_FALSE(shop()->parseJson_ShopData(nullptr));
    EXPECT_FALSE(shop()->parseJson_ShopData(""));
    EXPECT_EQ("a,b,a", ids());
    EXPECT_EQ(0, shop()->m_vecTNShoppingStore[1]->GoodsType);

    // Only the first offer of a repeated id is marked; no id marks nothing.
    shop()->setPurchasedByID("a");
    shop()->setPurchasedByID(nullptr);
    shop()->setPurchasedByID("");
    shop()->setPurchasedByID("zz");
    EXPECT_EQ("a*,b,a", ids());

    for (const char* text : {"not json", "{\"info\":[]}", "{\"code\":1}"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(shop()->parseJson_ShopData("{\"info\":{\"DataList\":[{\"TNShoppingStoreID\":\"c\"}]}}"));
        EXPECT_FALSE(shop()->parseJson_ShopData(text));
        EXPECT_EQ("", ids());
        EXPECT_EQ(0, shop()->RefreshLimit);
    }
    // An empty list writes no file.
    EXPECT_FALSE(shop()->writeFile_ShopData());
    EXPECT_EQ("<none>", shopFile());
}
