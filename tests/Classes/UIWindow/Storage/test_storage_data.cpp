// The storage goods requests: their bodies, the records and player values each reply writes
// (in one transaction), the events they post, refusals, odd replies and a refused write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Storage/GuiStorageData.h"
#include "base_inc/KVDBConfig.h"
#include "storage_windows_env.h"

using namespace KelvoDB;

namespace storagetest {
namespace {

CGuiStorageData* data() { return CGuiStorageData::shared(); }

// Looked up at each call, so a check made after a parse reads the values in place at that moment.
const SC_UserInfo& user() { return *CUserInfo::shared()->m_pUserInfo; }

// Calls the builders and parsers of the storage data object directly, without opening a window for
// the player. Every test starts from the same five storage records and one hero card. A parse is
// judged by the records in memory, the rows in the database, the player's values and, after a
// step, the events and prompts it caused; memory and database are checked separately because a
// reply has to reach both or neither.
class StorageDataTest : public StorageWindowsTest
{
protected:
    StorageDataTest()
    {
        // The key x'y is there for its quote: put into an SQL text unescaped, it would end the
        // string literal early and break the statement or hit the wrong rows.
        records(R"("TNStorage":[{"TNStorageID":"s1","GoodsType":2,"GoodsID":12,"Amount":25},
                                {"TNStorageID":"s2","GoodsType":12,"GoodsID":41,"Amount":5},
                                {"TNStorageID":"s3","GoodsType":11,"GoodsID":31,"Amount":2},
                                {"TNStorageID":"s4","GoodsType":22,"GoodsID":40,"Amount":3},
                                {"TNStorageID":"x'y","GoodsType":21,"GoodsID":3,"Amount":1}],
                   "TNUserHeroCards":[{"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Stars":2,"SkillDefinitionID":7,"SkillLevel":3}])");
        // The windows the parsers post to, held so that their events are recorded.
        d.fetch(E_UIWND_StorageCompose);
        d.fetch(E_UIWND_StorageResetHeroSkillConfirm);
    }
    std::vector<int> composeEvents() { return d.eventsTo(E_UIWND_StorageCompose); }
    std::vector<int> resetEvents() { return d.eventsTo(E_UIWND_StorageResetHeroSkillConfirm); }
};

TEST_F(StorageDataTest, TheBuildersSendTheirMembersInOrder)
{
    // The expected parameters are compared as text, so the order of the members counts, not only
    // their names and values.
    struct Case
    {
        std::string body;
        const char* method;
        const char* param;
    } cases[] = {
        {data()->getComposeHeroPostData("s1"), "pieceMergeHeroCard", R"({"TNUserID":"10001","TNStorageID":"s1"})"},
        {data()->getComposeGoodsPostData("s2"), "pieceMergeGoods", R"({"TNUserID":"10001","TNStorageID":"s2"})"},
        {data()->getResetHeroSkillPostData("h1", "s3"), "resetHeroSkill",
         R"({"TNUserID":"10001","TNUserHeroCardsID":"h1","TNStorageID":"s3"})"},
        {data()->getSellGoodsPostData("s4", 22, 1), "sellGoods",
         R"({"TNUserID":"10001","PrimaryID":"s4","GoodsType":22,"Amount":1})"},
    };
    for (const Case& c : cases) {
        // An empty body is how a builder declines to build a request, so it must be ruled out
        // before sending.
        ASSERT_FALSE(c.body.empty()) << c.method;
        // The body passes through the server and the check reads the parameter that arrived there,
        // so the method name is tested along with the members.
        d.send(c.body);
        EXPECT_EQ(lastParam(c.method), c.param);
    }
    // A sale without a key is never sent.
    EXPECT_EQ(data()->getSellGoodsPostData("", 22, 1), "");
}

TEST_F(StorageDataTest, AHeroMergeStoresTheCardAndRestAndDeletesEveryListedKey)
{
    // The reply mixes forms: TNStorage is an array, the hero card a single object, and DeleteGoods
    // an object with a list of keys. The key "nothing" matches no record and must not make the
    // rest of the reply fail.
    const char* szReply = R"({"code":1,"info":{
      "Goods":{"TNStorage":[{"TNStorageID":"s1","GoodsType":2,"GoodsID":12,"Amount":15}],
               "TNUserHeroCards":{"TNUserHeroCardsID":"c9","HeroDefinitionID":101,"Stars":1,"Used":0}},
      "DeleteGoods":{"TNStorage":["s2","x'y","nothing"]},
      "TNUser":{"GameCurrency":4700,"AntsCurrency":80}}})";
    ASSERT_EQ(data()->parseComposeHeroData(szReply), 1);
    CUserData* pUserData = CUserData::shared();
    // s1 is in Goods with its new amount and not in DeleteGoods, so it is updated from 25 to 15 in
    // place.
    EXPECT_EQ(pUserData->getSCTNStorage("s1")->Amount, 15);
    EXPECT_EQ(pUserData->getSCTNStorage("s2"), nullptr);
    EXPECT_EQ(pUserData->getSCTNStorage("x'y"), nullptr);
    ASSERT_NE(pUserData->getSCTNUserHeroCards("c9"), nullptr);
    // The key with a quote removed exactly its own row.
    EXPECT_EQ(rows(TblUserData_TNStorage), "s1|2|12|15|\ns3|11|31|2|\ns4|22|40|3|\n");
    EXPECT_NE(rows(TblUserData_TNUserHeroCards).find("c9|"), std::string::npos);
    EXPECT_EQ(user().m_nGameCurrency, 4700);
    EXPECT_EQ(user().m_nAntsCurrency, 80);
    // The event is looked for only after a step, which gives the posted event a frame to be
    // delivered.
    d.step(1);
    EXPECT_EQ(composeEvents(), std::vector<int>{1});
}

TEST_F(StorageDataTest, EachParserAppliesOnlyWhatTheReplyCarries)
{
    // Each row gives the complete state afterwards, unchanged parts included, so a stray write
    // shows up; untouched values are 5000 gold, 85 ants and 40 stamina. DeleteGoods comes both as
    // an empty string, which deletes nothing, and as a single key. Only the integer 1 is a
    // success: 0, 3, the text "1" and broken JSON all give 0. The refusal with code 3 carries a
    // deletion and a gold of 1 on purpose, and s2 and the 5000 must survive it.
    struct Case
    {
        const char* name;
        // A pointer to member lets one loop run all four parsers, since they share this signature.
        int (CGuiStorageData::*parse)(const char*);
        const char* reply;
        int result;
        const char* storage;  // the storage rows after
        int gold, ants, stamina;
        std::vector<int> composeEvents, resetEvents;
        std::vector<std::string> prompts;  // the merges' text comes from the compose window's event
    } cases[] = {
        {"goods merge: an empty DeleteGoods deletes nothing, equipment is stored", &CGuiStorageData::parseComposeGoodsData,
         R"({"code":1,"info":{"Goods":{"TNStorage":[{"TNStorageID":"s9","GoodsType":11,"GoodsID":31,"Amount":1}],
            "TNUserEquipment":[{"TNUserEquipmentID":"m1","GoodsID":43}]},"DeleteGoods":"","TNUser":{"GameCurrency":4900}}})",
         1, "s1|2|12|25|\ns2|12|41|5|\ns3|11|31|2|\ns4|22|40|3|\ns9|11|31|1|\nx'y|21|3|1|\n", 4900, 85, 40, {1}, {},
         {"ComposeSuccess"}},
        {"goods merge: a member left out keeps the stored currency", &CGuiStorageData::parseComposeGoodsData,
         R"({"code":1,"info":{"DeleteGoods":"s2","TNUser":{"AntsCurrency":70}}})", 1,
         "s1|2|12|25|\ns3|11|31|2|\ns4|22|40|3|\nx'y|21|3|1|\n", 5000, 70, 40, {1}, {}, {"ComposeSuccess"}},
        {"sale: stamina only", &CGuiStorageData::parseSellGoodsJsonData,
         R"({"code":1,"info":{"TNStorage":{"TNStorageID":"s4","GoodsType":22,"GoodsID":40,"Amount":2},"DeleteGoods":"",
            "TNUser":{"PhysicalPower":50}}})",
         1, "s1|2|12|25|\ns2|12|41|5|\ns3|11|31|2|\ns4|22|40|2|\nx'y|21|3|1|\n", 5000, 85, 50, {}, {}, {}},
        {"reset: the success text first, then the event", &CGuiStorageData::parseResetHeroSkillJsonData,
         R"({"code":1,"info":{"TNStorage":{"TNStorageID":"s3","GoodsType":11,"GoodsID":31,"Amount":1},
            "TNUserHeroCards":{"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Stars":2,"SkillDefinitionID":8,"SkillLevel":1},
            "DeleteGoods":"","TNUser":{"GameCurrency":3000,"AntsCurrency":85}}})",
         1, "s1|2|12|25|\ns2|12|41|5|\ns3|11|31|1|\ns4|22|40|3|\nx'y|21|3|1|\n", 3000, 85, 40, {}, {1}, {"ResetSkillSuccess"}},
        {"accepted without info: a success, nothing applied, no event", &CGuiStorageData::parseComposeHeroData,
         R"({"code":1})", 1, "s1|2|12|25|\ns2|12|41|5|\ns3|11|31|2|\ns4|22|40|3|\nx'y|21|3|1|\n", 5000, 85, 40, {}, {}, {}},
        {"reset accepted without info: the success text, nothing applied, no event",
         &CGuiStorageData::parseResetHeroSkillJsonData, R"({"code":1,"errMsg":""})", 1,
         "s1|2|12|25|\ns2|12|41|5|\ns3|11|31|2|\ns4|22|40|3|\nx'y|21|3|1|\n", 5000, 85, 40, {}, {}, {"ResetSkillSuccess"}},
        {"refused without errMsg: no prompt", &CGuiStorageData::parseResetHeroSkillJsonData, R"({"code":0})", 0,
         "s1|2|12|25|\ns2|12|41|5|\ns3|11|31|2|\ns4|22|40|3|\nx'y|21|3|1|\n", 5000, 85, 40, {}, {}, {}},
        {"refused with errMsg: the server's text", &CGuiStorageData::parseComposeGoodsData,
         R"({"code":3,"errMsg":"too few pieces","info":{"DeleteGoods":"s2","TNUser":{"GameCurrency":1}}})", 0,
         "s1|2|12|25|\ns2|12|41|5|\ns3|11|31|2|\ns4|22|40|3|\nx'y|21|3|1|\n", 5000, 85, 40, {}, {}, {"too few pieces"}},
        {"no integer code", &CGuiStorageData::parseSellGoodsJsonData, R"({"code":"1","errMsg":"odd","info":{"DeleteGoods":"s4"}})",
         0, "s1|2|12|25|\ns2|12|41|5|\ns3|11|31|2|\ns4|22|40|3|\nx'y|21|3|1|\n", 5000, 85, 40, {}, {}, {}},
        {"not JSON", &CGuiStorageData::parseComposeHeroData, "{code", 0,
         "s1|2|12|25|\ns2|12|41|5|\ns3|11|31|2|\ns4|22|40|3|\nx'y|21|3|1|\n", 5000, 85, 40, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the full set again, because the ones before it change amounts and
        // delete records. The purse starts over too: the first case leaves 4900 gold and the
        // second expects 5000.
        StorageDataTest::records(R"("TNStorage":[{"TNStorageID":"s1","GoodsType":2,"GoodsID":12,"Amount":25},
                                {"TNStorageID":"s2","GoodsType":12,"GoodsID":41,"Amount":5},
                                {"TNStorageID":"s3","GoodsType":11,"GoodsID":31,"Amount":2},
                                {"TNStorageID":"s4","GoodsType":22,"GoodsID":40,"Amount":3},
                                {"TNStorageID":"x'y","GoodsType":21,"GoodsID":3,"Amount":1}])");
        // Events and prompts pile up over the whole loop, so the lengths noted here mark where
        // this case's own entries begin.
        const std::size_t nEventsBefore = d.eventsDelivered().size();
        const std::size_t nPromptsBefore = d.prompts().size();
        EXPECT_EQ((data()->*c.parse)(c.reply), c.result);
        d.step(1);
        EXPECT_EQ(rows(TblUserData_TNStorage), c.storage);
        EXPECT_EQ(user().m_nGameCurrency, c.gold);
        EXPECT_EQ(user().m_nAntsCurrency, c.ants);
        EXPECT_EQ(user().m_nPhysicalPower, c.stamina);
        std::vector<int> compose, reset;
        // Only the new events are sorted by receiving window. Each list keeps its order of
        // arrival, and an event sent to the wrong window shows up as an extra entry in the other
        // list.
        for (std::size_t i = nEventsBefore; i < d.eventsDelivered().size(); ++i) {
            if (d.eventsDelivered()[i].first == E_UIWND_StorageCompose) compose.push_back(d.eventsDelivered()[i].second);
            if (d.eventsDelivered()[i].first == E_UIWND_StorageResetHeroSkillConfirm) reset.push_back(d.eventsDelivered()[i].second);
        }
        EXPECT_EQ(compose, c.composeEvents);
        EXPECT_EQ(reset, c.resetEvents);
        std::vector<std::string> prompts = promptTexts();
        // Takes the prompts added by this case. The min keeps the start within the list, so a list
        // shorter than the noted count gives an empty slice and not an iterator past the end.
        EXPECT_EQ(std::vector<std::string>(prompts.begin() + static_cast<long>(std::min(nPromptsBefore, prompts.size())), prompts.end()),
                  c.prompts);
    }
    // No reply above carries a recovery time, and the sale that raises stamina to 50 must leave
    // the stored one alone.
    EXPECT_EQ(user().m_strPhyReRemainingTime, "2026-01-01 01:00:00");
}

TEST_F(StorageDataTest, AReplyIsWrittenWholeOrNotAtAll)
{
    // The store refuses to delete the merged pieces: the rest of the reply must not stay either.
    ASSERT_TRUE(exec("CREATE TRIGGER keep BEFORE DELETE ON " + CKVDBConfig::getTblName(LDBT_UserData, TblUserData_TNStorage) +
                     " BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
    // One reply with three effects: s1 goes from 25 to 15, card c9 is added and s2 is deleted.
    // Only the deletion is refused, yet none of the three may remain.
    const char* szReply = R"({"code":1,"info":{
      "Goods":{"TNStorage":[{"TNStorageID":"s1","GoodsType":2,"GoodsID":12,"Amount":15}],
               "TNUserHeroCards":{"TNUserHeroCardsID":"c9","HeroDefinitionID":101,"Stars":1}},
      "DeleteGoods":{"TNStorage":["s2"]}}})";
    data()->parseComposeHeroData(szReply);
    // Memory has to match the database: an amount of 15 here would show the player a merge that
    // was never stored.
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("s1")->Amount, 25);
    EXPECT_NE(CUserData::shared()->getSCTNStorage("s2"), nullptr);
    EXPECT_EQ(CUserData::shared()->getSCTNUserHeroCards("c9"), nullptr);
    // The card belongs to another table than the refused delete, so its absence shows that the
    // transaction spans both tables.
    EXPECT_EQ(rows(TblUserData_TNUserHeroCards).find("c9|"), std::string::npos);
    EXPECT_NE(rows(TblUserData_TNStorage).find("s1|2|12|25|"), std::string::npos);
}

TEST_F(StorageDataTest, ANewLoginStartsWithAFreshInstance)
{
    // Called for its effect alone: the instance should exist before its registration is asked
    // about.
    data();
    EXPECT_TRUE(ns_PurgeRegistry::isRegistered("CGuiStorageData"));
    size_t nCount = 0;
    const char* const* pNames = CHttpInterfaceManager::teardownNames(&nCount);
    // The names are C strings, so the search value is a std::string; that makes std::find compare
    // the characters and not the pointers. The name must be in this teardown list as well as in
    // the purge registry.
    EXPECT_NE(std::find(pNames, pNames + nCount, std::string("CGuiStorageData")), pNames + nCount);
}

}  // namespace
}  // namespace storagetest
