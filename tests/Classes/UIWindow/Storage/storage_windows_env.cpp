#include "storage_windows_env.h"

#include "UIWindow/Storage/GuiStorageData.h"
#include "base_inc/KVDBConfig.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace storagetest {
namespace {

// Each pair is a table name and its rows as a JSON array. The text is used twice in the
// constructor, so a changed row reaches client and server together.
const char* const kTables[][2] = {
    {"HeroDefinition", R"([
      {"HeroDefinitionID":101,"HeroNum":12,"HeroName":"Mira","Porperty":2,"MinStars":1,"MaxStars":5,"SmallIcon":"hero_s_3.png",
       "PieceIcon":"pieceicon.png","MergerAmount":10,"MergerCost":300,"SkillDefinitionID":7},
      {"HeroDefinitionID":102,"HeroNum":13,"HeroName":"Tamsin","Porperty":3,"MinStars":1,"MaxStars":7,"SmallIcon":"hero_s_1.png",
       "PieceIcon":"pieceicon.png","MergerAmount":20,"MergerCost":600,"SkillDefinitionID":8}])"},
    {"GoodsDefinition", R"([
      {"GoodsID":31,"GoodsType":11,"GoodsName":"Remould Stone","GoodsIcon":"goods_1.png","GoodsEffect":8},
      {"GoodsID":41,"GoodsType":12,"GoodsName":"Ember Stone","GoodsIcon":"goods_1.png","GoodsEffect":8,"MergerAmount":5,"MergerCost":100},
      {"GoodsID":42,"GoodsType":14,"GoodsName":"Wall Gene","GoodsIcon":"goods_2.png","GoodsEffect":7,"MergerAmount":4,"MergerCost":50},
      {"GoodsID":43,"GoodsType":16,"GoodsName":"Magic Shard","GoodsIcon":"goods_3.png","MergerAmount":6,"MergerCost":0},
      {"GoodsID":39,"GoodsType":11,"GoodsName":"Odd Stone","GoodsIcon":"goods_1.png","GoodsEffect":30}])"},
    {"SkillDefinition", R"([
      {"SkillDefinitionID":7,"SkillName":"Stone Wall","SkillIcon":"skill_7.png","SkillDescription":"Shields the team."},
      {"SkillDefinitionID":8,"SkillName":"Ember","SkillIcon":"skill_2.png","SkillDescription":"Burns a row."}])"},
    {"SubGoodsDefinition", R"([
      {"SubGoodsDefinitionID":3,"SubGoodsName":"Gold Dragon","SubGoodsType":21,"Effect":500,"SmallIcon":"hero_s_1.png","Description":"Sells for gold."},
      {"SubGoodsDefinitionID":40,"SubGoodsName":"Honey Cake","SubGoodsType":22,"Effect":10,"SmallIcon":"subgoods_1.png","Description":"Food."}])"},
    {"TNPriceDefinition", R"([{"UIType":5,"CurrencyType":2,"UnitPrice":2000,"PurchaseTimes":0}])"},
};

}  // namespace

StorageWindowsTest::StorageWindowsTest()
{
    // The shared storage data is not owned by the fixture, so it is purged here and again in the
    // destructor to keep one test's goods out of the next.
    CGuiStorageData::purgeShared();
    for (const auto& table : kTables) {
        d.definitions(table[0], table[1]);
        // The server's copy is the same array wrapped in an object under the table's name, as in
        // {"SkillDefinition":[...]}.
        d.serverFixture(std::string("definitions/") + table[0], std::string("{\"") + table[0] + "\":" + table[1] + "}");
    }
    records(R"("TNStorage":[])");
}

StorageWindowsTest::~StorageWindowsTest()
{
    // Wait for the HTTP worker first, then run frames while d still exists; members are destroyed
    // only after this body ends.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    CGuiStorageData::purgeShared();
}

void StorageWindowsTest::records(const std::string& strUserData, int nGold)
{
    const std::string strData = "{" + strUserData + "}";
    d.userRecords(strData);
    // Level, the other currency, the stamina and the time are written out here and in the server
    // fixture below, so a change to one needs the same change in the other. Only the gold comes
    // from nGold.
    d.player("\"Level\":12,\"GameCurrency\":" + std::to_string(nGold) +
             ",\"AntsCurrency\":85,\"PhysicalPower\":40,\"PhyReRemainingTime\":\"2026-01-01 01:00:00\"");
    d.serverFixture("users", std::string(R"([{"TNUserID":")") + windowkit::kUserId + R"(","EncryptionKey":")" +
                                 windowkit::kUserKey + R"(","UserInfo":{"UserID":10001,"Level":12,"GameCurrency":)" +
                                 std::to_string(nGold) + R"(,"AntsCurrency":85,"PhysicalPower":40,)" +
                                 R"("PhyReRemainingTime":"2026-01-01 01:00:00"},"UserData":)" + strData + "}]");
}

// Each cell is followed by "|", the last one included, so cells a1 and 4 read "a1|4|" and a
// newline. A table without rows gives an empty text, while a failed query gives "<fail>".
std::string StorageWindowsTest::rows(int nTable)
{
    SC_JsonRecord result;
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " ORDER BY 1;";
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

bool StorageWindowsTest::exec(const std::string& strSql)
{
    return CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, strSql.c_str(), nullptr, nullptr, NULL);
}

std::string StorageWindowsTest::lastParam(const std::string& strMethod)
{
    std::vector<gameserver::LogEntry> log = d.requests();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->method == strMethod) return it->paramText;
    return "<none>";
}

std::vector<std::string> StorageWindowsTest::promptTexts()
{
    std::vector<std::string> out;
    for (const windowkit::Prompt& p : d.prompts()) out.push_back(p.text);
    return out;
}

}  // namespace storagetest
