/*
 * Tests the data service behind the equipment windows: it builds request bodies, reads the replies
 * into the player's records and purse, and keeps the error text and the selected equipment. A test
 * sends a body to the local test server or writes a reply by hand, gives the text to the matching
 * parser and compares the result code, the table rows, the records in memory and the purse.
 * Building a body also clears the kept error text, so a refusal has to be read before the next
 * request is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "base_inc/KVDBDefine.h"
#include "equipment_test_env.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace equiptest {
namespace {

// Some ids hold a quote (a'b and s'1), and "a" is also the beginning of "a'b". The delete test
// needs both to show that an id is matched as a whole, whatever characters it has.
const char* const kRecords = R"({
  "TNUserEquipment":[{"TNUserEquipmentID":"201","GoodsID":5001,"EquipLevel":3,"UsageFlag":1,"EquipName":"Ember Blade",
    "TotalCredit":450,"TeamSkillID":0,"HP":37.5,"Attack":9.75,"Defense":6.0,"Restore":1.5,"Skill":0.0}],
  "TNStorage":[{"TNStorageID":"1501","GoodsType":16,"GoodsID":6001,"Amount":5},
               {"TNStorageID":"a'b","GoodsType":16,"GoodsID":6002,"Amount":1},
               {"TNStorageID":"a","GoodsType":2,"GoodsID":6003,"Amount":2}],
  "TNUserSymbol":[{"TNUserSymbolID":"1701","SymbolDefinitionID":2,"Amount":1},
                  {"TNUserSymbolID":"s'1","SymbolDefinitionID":3,"Amount":4}]})";

class EquipmentDataTest : public EquipmentTest
{
protected:
    EquipmentDataTest() { d.userRecords(kRecords); }
    // Asks for the shared service at each call instead of keeping a pointer. The teardown test
    // purges the service, and a kept pointer would then be stale.
    CGuiTeamEquipmentData* data() { return CGuiTeamEquipmentData::shared(); }
    // One text for the three tables, so a single comparison shows whether a refused reply touched
    // any of them. The "#" marks where one table ends and the next begins.
    static std::string all()
    {
        return rows(TblUserData_TNUserEquipment) + "#" + rows(TblUserData_TNStorage) + "#" + rows(TblUserData_TNUserSymbol);
    }
};

// The suffix counts the levels above the start of the colour step, and a level that starts a step
// has none. Level 3 starts a step and shows "Blade"; the last step starts at 18, so 20 gives +2
// and 21 gives +3. Level 22 is past the last named level: the result is 0 and the output is left
// as it was.
TEST_F(EquipmentDataTest, NamesSuffixTheLevelWithinItsColourStep)
{
    struct Case
    {
        int level;
        int result;
        const char* name;
    };
    for (const Case& c : {Case{0, 1, "Blade"}, Case{3, 1, "Blade"}, Case{1, 1, "Blade +1"}, Case{2, 1, "Blade +2"},
                          Case{20, 1, "Blade +2"}, Case{21, 1, "Blade +3"}, Case{22, 0, "untouched"}}) {
        // Filled beforehand, so a refused call that clears or writes the output is noticed.
        std::string out = "untouched";
        EXPECT_EQ(data()->getTeamEquipment_Name(out, "Blade", c.level), c.result) << c.level;
        EXPECT_EQ(out, c.name) << c.level;
    }
}

TEST_F(EquipmentDataTest, ColourStepsAndTheirColours)
{
    struct Case
    {
        int level;
        int step;
        int r, g, b;
    };
    // The steps fit level / 3 + 1 with C++ division toward zero, held at 7: 17 gives 5 + 1 = 6, 18
    // gives 7, and 40 stays at 7. Below zero, -1 still divides to 0 and gives step 1, while -4
    // gives step 0, which shares the white of step 1.
    for (const Case& c : {Case{2, 1, 255, 255, 255}, Case{3, 2, 76, 247, 0}, Case{6, 3, 12, 203, 251},
                          Case{9, 4, 232, 88, 249}, Case{12, 5, 255, 228, 0}, Case{17, 6, 255, 135, 46},
                          Case{18, 7, 255, 255, 181}, Case{21, 7, 255, 255, 181}, Case{40, 7, 255, 255, 181},
                          Case{-1, 1, 255, 255, 255}, Case{-4, 0, 255, 255, 255}}) {
        EXPECT_EQ(data()->getTeamEquipmentColorStep(c.level), c.step) << c.level;
        cocos2d::ccColor3B colour = data()->getTeamEquipmentNameColorByEquipLevel(c.level);
        EXPECT_EQ((std::vector<int>{colour.r, colour.g, colour.b}), (std::vector<int>{c.r, c.g, c.b})) << c.level;
    }
}

// Compares the parameters as the server received them, so building and sending are both covered.
// The text is compared whole: the order of the members matters, ids must be quoted strings, and
// PointType and Point must be bare numbers.
TEST_F(EquipmentDataTest, BodiesAsTheServerLogsThem)
{
    send(data()->getTeamEquipmentUpgradeDataPostData("201"));
    EXPECT_EQ(lastParam("upgradeEquip"), R"({"TNUserID":"10001","TNUserEquipmentID":"201"})");
    send(data()->getPostDataByEquipPointOperateType("201", 0, 1));
    EXPECT_EQ(lastParam("distributionResetEquipPoint"),
              R"({"TNUserID":"10001","TNUserEquipmentID":"201","PointType":0,"Point":1})");
    send(data()->getPostDataPieceCompound("1501"));
    EXPECT_EQ(lastParam("pieceMergeGoods"), R"({"TNUserID":"10001","TNStorageID":"1501"})");
    send(data()->getPostDataReplaceMagicSkill("201", "1501"));
    EXPECT_EQ(lastParam("replacementEquipSkill"), R"({"TNUserID":"10001","TNUserEquipmentID":"201","TNStorageID":"1501"})");
}

TEST_F(EquipmentDataTest, RefusalsChangeNothingAndKeepOnlyTheirOwnMessage)
{
    typedef int (CGuiTeamEquipmentData::*Parse)(void*);
    // The table stores this as a plain function pointer. The lambdas below convert to it because
    // they capture nothing; one with a capture would not compile here.
    typedef std::string (*Body)(CGuiTeamEquipmentData*);
    struct Parser
    {
        const char* name;
        Parse parse;
        Body body;
    };
    const Parser parsers[] = {
        {"upgrade", &CGuiTeamEquipmentData::parseTeamEquipmentUpgradeData,
         [](CGuiTeamEquipmentData* p) { return p->getTeamEquipmentUpgradeDataPostData("201"); }},
        {"points", &CGuiTeamEquipmentData::parseTeamEquipmentPointOperateData,
         [](CGuiTeamEquipmentData* p) { return p->getPostDataByEquipPointOperateType("201", 2, 1); }},
        {"merge", &CGuiTeamEquipmentData::parsePieceCompound,
         [](CGuiTeamEquipmentData* p) { return p->getPostDataPieceCompound("1501"); }},
        {"skill", &CGuiTeamEquipmentData::parseReplaceMagicSkillData,
         [](CGuiTeamEquipmentData* p) { return p->getPostDataReplaceMagicSkill("201", "1501"); }},
    };
    struct Reply
    {
        const char* text;
        int result;
        const char* message;  // the kept message after an "older" one
    };
    // The first reply is refused yet carries gold and a delete for an existing stack, and neither
    // may be applied. A message is kept for code 7 but not for code 0, and a code sent as the text
    // "1" is no success. In the cases without a usable message the older text stays.
    const Reply replies[] = {
        {R"({"code":7,"errMsg":"金币不足","info":{"GameCurrency":1,"DeleteGoods":"1501"}})", 0, "金币不足"},
        {R"({"code":7,"info":{}})", 0, "older"},
        {R"({"code":0,"errMsg":"zero","info":{}})", 0, "older"},
        {R"({"code":"1","info":{}})", 0, "older"},
        {"not json", 0, "older"},
        {"", 0, "older"},
        // Accepted without saying what changed: a success that keeps nothing.
        {R"({"code":1,"errMsg":""})", 1, "older"},
        {R"({"code":1,"info":[]})", 1, "older"},
    };
    // Taken once, before the 32 pairs of parser and reply, so a change made by one pair shows up
    // in the pairs after it too.
    const std::string before = all();
    for (const Parser& p : parsers) {
        for (const Reply& r : replies) {
            SCOPED_TRACE(std::string(p.name) + " " + r.text);
            // Set again for each reply, because the first one replaces it with its own message.
            data()->m_strErrorMsg = "older";
            std::string text = r.text;
            // The parsers take writable text, hence the copy. The empty entry is passed as a null
            // pointer and must come back as a refusal, not a crash.
            EXPECT_EQ((data()->*p.parse)(text.empty() ? nullptr : &text[0]), r.result);
            EXPECT_EQ(data()->getErrorMsg(), r.message);
            EXPECT_EQ(all(), before);
            EXPECT_EQ(gold(), 5000);
            EXPECT_EQ(diamonds(), 85);
        }
        // The next request starts without the old message, so a bare refusal shows nothing.
        EXPECT_FALSE(p.body(data()).empty());
        EXPECT_EQ(data()->getErrorMsg(), "");
    }
    // One refusal with this message for each of the four parsers. The check is for at least four,
    // so further log lines with the same text do no harm.
    EXPECT_GE(d.logLines("Error UIWindow!!!(金币不足)"), 4);
}

TEST_F(EquipmentDataTest, UpgradeOverLoopbackStoresItsRowsInOneTransaction)
{
    // The server's player holds what level 4 of item 201 asks (its upgrade row: 6000 gold and 8,
    // 4, 3, 2, 2, 1 symbols of kinds 1 to 6): the first kind's stack exactly, one more of the others.
    const std::string strSymbols =
        R"({"TNUserSymbol":[{"TNUserSymbolID":"1701","SymbolDefinitionID":1,"Amount":8},)"
        R"({"TNUserSymbolID":"1702","SymbolDefinitionID":2,"Amount":5},{"TNUserSymbolID":"1703","SymbolDefinitionID":3,"Amount":4},)"
        R"({"TNUserSymbolID":"1704","SymbolDefinitionID":4,"Amount":3},{"TNUserSymbolID":"1705","SymbolDefinitionID":5,"Amount":3},)"
        R"({"TNUserSymbolID":"1706","SymbolDefinitionID":6,"Amount":2}]})";
    windowkit::serverRecords(d, strSymbols);
    std::vector<std::string> statements;
    // The reply is fetched before the trace starts, so the statements counted below come from
    // storing the reply alone.
    const std::string reply = send(data()->getTeamEquipmentUpgradeDataPostData("201"));
    CKVSqliteMgr::traceForTest(&statements);
    EXPECT_EQ(data()->parseTeamEquipmentUpgradeData(const_cast<char*>(reply.c_str())), 1);
    // The trace writes into a local vector, so it has to be switched off before that vector goes
    // out of scope.
    CKVSqliteMgr::traceForTest(nullptr);
    int nBegin = 0, nCommit = 0;
    for (const std::string& s : statements) {
        // Counts only statements that start with the word. One BEGIN and one COMMIT together mean
        // that the equipment, the symbols and the gold are not stored in separate transactions.
        nBegin += s.find("BEGIN") == 0 ? 1 : 0;
        nCommit += s.find("COMMIT") == 0 ? 1 : 0;
    }
    EXPECT_EQ(nBegin, 1);
    EXPECT_EQ(nCommit, 1);
    // The stand-in server charges the row's 6000 gold of its own 15400 and its symbols: the stack
    // of 1701 is spent and deleted, the others keep what is left (the device held 1701 and s'1
    // only, so it now holds the server's five).
    EXPECT_EQ(gold(), 9400);
    EXPECT_EQ(CUserData::shared()->getSCTNUserEquipment("201")->EquipLevel, 4);
    EXPECT_NE(rows(TblUserData_TNUserEquipment).find("201|5001|4|"), std::string::npos);
    EXPECT_EQ(CUserData::shared()->getSCTNUserSymbol("1701"), nullptr);
    // What is left of each stack: 5 - 4, 4 - 3, 3 - 2, 3 - 2 and 2 - 1, so one of each kind. The
    // device's own s'1 is not named by the reply and stays.
    EXPECT_EQ(rows(TblUserData_TNUserSymbol), "1702|2|1|\n1703|3|1|\n1704|4|1|\n1705|5|1|\n1706|6|1|\ns'1|3|4|\n");

    // A reply without "GameCurrency" leaves the gold as it is (the fixture folder keeps the
    // server's users it was given, afresh, so the item goes from 3 to 4 again).
    d.serverFixture("upgradeEquip", R"({"code":1,"errMsg":"","info":{"GameCurrency":null}})");
    // The temporary string lives until the end of the whole expression, so its text is still valid
    // while the parser reads it. A null "GameCurrency" counts as not given, not as zero gold.
    EXPECT_EQ(data()->parseTeamEquipmentUpgradeData(const_cast<char*>(send(data()->getTeamEquipmentUpgradeDataPostData("201")).c_str())), 1);
    EXPECT_EQ(gold(), 9400);
    EXPECT_EQ(CUserData::shared()->getSCTNUserEquipment("201")->EquipLevel, 4);
}

TEST_F(EquipmentDataTest, DeletesRemoveExactlyTheNamedRows)
{
    // Here the purse comes inside "TNUser", unlike the upgrade reply, which has "GameCurrency"
    // directly in "info". The storage row "a" already exists, so its amount goes from 2 to 7
    // instead of a second row appearing, while "m1" is new.
    std::string reply = R"({"code":1,"info":{"TNUser":{"GameCurrency":10,"AntsCurrency":20},"DeleteGoods":"",
        "Goods":{"TNUserEquipment":[{"TNUserEquipmentID":"m1","GoodsID":7001,"EquipLevel":0,"EquipName":"Relic"}],
                 "TNStorage":[{"TNStorageID":"a","GoodsType":2,"GoodsID":6003,"Amount":7}]}}})";
    const std::string storageBefore = rows(TblUserData_TNStorage);
    EXPECT_EQ(data()->parsePieceCompound(&reply[0]), 1);
    EXPECT_EQ(rows(TblUserData_TNStorage), "1501|16|6001|5|\na|2|6003|7|\na'b|16|6002|1|\n");
    EXPECT_NE(CUserData::shared()->getSCTNUserEquipment("m1"), nullptr);
    EXPECT_EQ(gold(), 10);
    EXPECT_EQ(diamonds(), 20);

    // The first key equals no stored id and must delete nothing. The second is a stored id with a
    // quote in it and must delete that row alone, without "a", which it begins with. Both hold
    // only if the key is compared as a plain value and not read as part of the statement.
    for (const char* key : {"a' OR '1'='1", "a'b"}) {
        std::string text = std::string(R"({"code":1,"info":{"DeleteGoods":")") + key + R"("}})";
        EXPECT_EQ(data()->parsePieceCompound(&text[0]), 1);
    }
    EXPECT_EQ(rows(TblUserData_TNStorage), "1501|16|6001|5|\na|2|6003|7|\n");

    // The list mixes a stored id with a number and an id that does not exist. The last two must
    // neither fail the reply nor keep the first from being deleted, and 1701 stays.
    std::string upgrade = R"({"code":1,"info":{"GameCurrency":9,"DeleteTNUserSymbol":["s'1",7,"none"]}})";
    EXPECT_EQ(data()->parseTeamEquipmentUpgradeData(&upgrade[0]), 1);
    EXPECT_EQ(rows(TblUserData_TNUserSymbol), "1701|2|1|\n");
    EXPECT_EQ(gold(), 9);

    // One reply deletes a stack, changes the amount of another and puts a new skill on the
    // equipment; all three have to arrive in the stored data.
    std::string skill = R"({"code":1,"info":{"DeleteGoods":"1501","TNUserEquipment":{"TNUserEquipmentID":"201","GoodsID":5001,
        "EquipLevel":3,"EquipName":"Ember Blade","TeamSkillID":42},"TNStorage":{"TNStorageID":"a","GoodsType":2,"GoodsID":6003,"Amount":1}}})";
    EXPECT_EQ(data()->parseReplaceMagicSkillData(&skill[0]), 1);
    EXPECT_EQ(rows(TblUserData_TNStorage), "a|2|6003|1|\n");
    EXPECT_EQ(CUserData::shared()->getSCTNUserEquipment("201")->TeamSkillID, 42);
}

TEST_F(EquipmentDataTest, PointReplyStoresBothCurrenciesAndTheItem)
{
    const std::string reply = send(data()->getPostDataByEquipPointOperateType("201", 2, 1));
    EXPECT_EQ(data()->parseTeamEquipmentPointOperateData(const_cast<char*>(reply.c_str())), 1);
    // The device started at 5000 gold, so 15400 shows that the server's purse is taken over. In
    // the same way Attack becomes 3.0 and not 9.75 plus a point, and TotalCredit drops from 450 to
    // 0: the reply's record replaces the local one.
    EXPECT_EQ(gold(), 15400);
    EXPECT_EQ(diamonds(), 85);
    EXPECT_FLOAT_EQ(CUserData::shared()->getSCTNUserEquipment("201")->Attack, 3.0f);
    EXPECT_EQ(CUserData::shared()->getSCTNUserEquipment("201")->TotalCredit, 0);
}

TEST_F(EquipmentDataTest, TheSessionTeardownPurgesTheService)
{
    // Selecting an equipment first makes sure the service exists before the registry is asked, and
    // leaves something behind that the purge has to remove.
    data()->setSelectedEquipmentID("201");
    EXPECT_TRUE(ns_PurgeRegistry::isRegistered("CGuiTeamEquipmentData"));
    const char* const names[] = {"CGuiTeamEquipmentData"};
    ns_PurgeRegistry::runTeardown(names, 1);
    // This call asks for the shared service anew after the purge, and the selection made above
    // must be gone.
    EXPECT_EQ(data()->getSelectedEquipmentID(), "");
}

}  // namespace
}  // namespace equiptest
