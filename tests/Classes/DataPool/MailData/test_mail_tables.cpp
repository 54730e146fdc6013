// The mail tables: what a merged reply writes, what a load gives back, and the statements on
// texts that SQL treats specially.

#include "mail_test.h"

#include "DataPool/MailData/MailData.h"
#include "DataPool/MailData/MailDataSql.h"
#include "DataPool/MailData/MailDataTbl.h"
#include "Network/NetLocalPool.h"
#include "modules/json/KVJsonEngine.h"

using namespace mailtest;
using KelvoDB::E_TblMailData;

TEST_F(MailTest, MergedMailsComeBackFromTheTablesFieldForField)
{
    ASSERT_EQ(1, merge(threeMails()));
    // The rows come ordered by id, whereas dumpLive() below follows the display order with the
    // read m2 last.
    EXPECT_EQ((std::vector<std::string>{
                  "m1|0|Guild hall|2024-05-01 10:00|Two gifts|1|For you.|0|1|0|",
                  "m2|10002|Bren'na|2024-05-02 09:00|It's here, `odd`|2|a 'quote', a comma, a `tick`|1|0|0|",
                  "m3|0|Treasury|2024-04-30 08:00|Deposit received|3|Diamonds arrived.|0|0|0|D60",
              }),
              rows("TBL_TNUserEmail"));
    // The second reward named another mail; it belongs to the one it came in.
    EXPECT_EQ((std::vector<std::string>{"r1|m1|1|6001|5|1|2", "r2|m1|4|501|10|3|1"}), rows("TBL_TNEmailReward"));

    // Kept as text because freshPool() drops the pool and the mails in it.
    const std::string before = dumpLive();
    EXPECT_EQ("m1|0|Guild hall|2024-05-01 10:00|Two gifts|1|For you.|0|1|0| [r1:m1:1:6001:5:1:2;r2:m1:4:501:10:3:1;]\n"
              "m3|0|Treasury|2024-04-30 08:00|Deposit received|3|Diamonds arrived.|0|0|0|D60 []\n"
              "m2|10002|Bren'na|2024-05-02 09:00|It's here, `odd`|2|a 'quote', a comma, a `tick`|1|0|0| []\n",
              before);
    // A new pool and a forced load, so each field compared next has been through the tables.
    ASSERT_EQ(1, freshPool()->loadDBData(true));
    EXPECT_EQ(before, dumpLive()) << "integers read back from text, rewards nested, none for the others";
    EXPECT_EQ("", flaggedIds());
}

TEST_F(MailTest, SavingAMailTwiceUpdatesItsOneRowWithTextsKeptWhole)
{
    SC_TNUserEmail mail;
    mail.TNUserEmailID = "m9";
    mail.Title = "plain";
    mail.EmailType = 1;
    mail.ReadFlag = 0;
    mail.RewardFlag = 0;
    mail.DeleteFlag = 0;
    // The id is not in the table yet, so this call inserts. The second one finds m9 there and
    // updates its row.
    ASSERT_TRUE(CMailDataSql::saveRec(KelvoDB::TblMailData_TNUserEmail, &mail));
    // Quotes, commas and backquotes used to break the update or blank the value; they are kept.
    mail.Title = "a, b 'c' `d`";
    mail.Message = "x,y,z";
    mail.ReadFlag = 1;
    mail.DeleteFlag = 1;
    ASSERT_TRUE(CMailDataSql::saveRec(KelvoDB::TblMailData_TNUserEmail, &mail));
    // One row, not two. The texts left unset (sender, date and the last column) are stored as
    // empty cells.
    EXPECT_EQ((std::vector<std::string>{"m9||||a, b 'c' `d`|1|x,y,z|1|0|1|"}), rows("TBL_TNUserEmail"));
    EXPECT_TRUE(CMailDataSql::recExist(KelvoDB::TblMailData_TNUserEmail, &mail));
    SC_TNUserEmail other;
    other.TNUserEmailID = "nope";
    EXPECT_FALSE(CMailDataSql::recExist(KelvoDB::TblMailData_TNUserEmail, &other));
}

TEST_F(MailTest, AKindOutsideTheTwoTablesIsRefusedEverywhere)
{
    // The valid kinds are the two mail tables. Each function checks the kind itself and refuses in
    // its own return type: an empty text, a null pointer or false.
    const E_TblMailData eBad = (E_TblMailData)2;
    SC_TNUserEmail mail;
    mail.TNUserEmailID = "m1";
    EXPECT_STREQ("", CMailDataTbl::getKeyInDB(eBad));
    EXPECT_EQ("", CMailDataTbl::getValuesSql(eBad, &mail));
    EXPECT_EQ(nullptr, CMailDataTbl::getVecSCFieldNT(eBad));
    EXPECT_FALSE(CMailDataSql::createTblIfNotExist(eBad));
    EXPECT_FALSE(CMailDataSql::saveRec(eBad, &mail));
    EXPECT_FALSE(CMailDataSql::insertRec(eBad, &mail));
    // A null record is refused even for a valid kind.
    EXPECT_FALSE(CMailDataSql::saveRec(KelvoDB::TblMailData_TNUserEmail, nullptr));
    std::vector<KelvoDB::SC_Condition> none;
    EXPECT_FALSE(CMailDataSql::deleteRec(eBad, none));

    EXPECT_STREQ("TNEmailRewardID", CMailDataTbl::getKeyInDB(KelvoDB::TblMailData_TNEmailReward));
    EXPECT_STREQ("TNUserEmailID", CMailDataTbl::getKeyInDB(KelvoDB::TblMailData_TNUserEmail));
    // Each value is quoted, the integers too, and they follow the column order. Integers nobody
    // set are written as -1, unlike integers missing from a JSON mail, which read 0.
    EXPECT_EQ("'m1','','','','','-1','','-1','-1','-1',''",
              CMailDataTbl::getValuesSql(KelvoDB::TblMailData_TNUserEmail, &mail));
}

// One reader serves both server replies, where rewards are an array, and table rows, where they
// are the text of an array, so it has to accept both forms.
TEST_F(MailTest, TheMailReaderTakesLenientValuesAndSkipsWhatIsNoReward)
{
    struct Case
    {
        const char* szElement;
        bool bRead;
        const char* szDump;
    };
    // In a dump the brackets hold the rewards, with the owning mail's id second.
    // "[r:b:0:9:0:0:0;]" is reward r of mail b with GoodsID "9" read as a number; the element did
    // not name b, the reader filled it in.
    const Case cases[] = {
        // A missing DeleteFlag reads 0, other missing integers 0 too.
        {"{\"TNUserEmailID\":\"a\"}", true, "a|||||0||0|0|0| []"},
        // Numbers as texts and a number as a text field.
        {"{\"TNUserEmailID\":7,\"EmailType\":\"3\",\"DeleteFlag\":\"1\"}", true, "7|||||3||0|0|1| []"},
        // Rewards as the text of an array (a table row), stray elements skipped.
        {"{\"TNUserEmailID\":\"b\","
         "\"TNEmailReward\":\"[{\\\"TNEmailRewardID\\\":\\\"r\\\",\\\"GoodsID\\\":\\\"9\\\"},5]\"}",
         true, "b|||||0||0|0|0| [r:b:0:9:0:0:0;]"},
        {"{\"TNUserEmailID\":\"c\",\"TNEmailReward\":[\"x\",null,{\"TNEmailRewardID\":\"r\"}]}", true,
         "c|||||0||0|0|0| [r:c:0:0:0:0:0;]"},
        // A reward text that is no JSON array brings no rewards.
        {"{\"TNUserEmailID\":\"d\",\"TNEmailReward\":\"not json\"}", true, "d|||||0||0|0|0| []"},
        {"{\"TNUserEmailID\":\"e\",\"TNEmailReward\":{\"TNEmailRewardID\":\"r\"}}", true, "e|||||0||0|0|0| []"},
        {"[1,2]", false, ""},
        // An attachment of an amount, stars or level no count can be refuses its mail ("x-2147483648").
        {"{\"TNUserEmailID\":\"f\",\"TNEmailReward\":[{\"TNEmailRewardID\":\"r\",\"Amount\":-2147483648}]}", false, ""},
        {"{\"TNUserEmailID\":\"g\",\"TNEmailReward\":[{\"TNEmailRewardID\":\"r\",\"GoodsLevel\":-1}]}", false, ""},
        {"{\"TNUserEmailID\":\"h\",\"TNEmailReward\":\"[{\\\"TNEmailRewardID\\\":\\\"r\\\",\\\"GoodsStar\\\":2147483647}]\"}",
         false, ""},
    };
    for (const Case& c : cases) {
        CNetLocalPool localPool;
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(c.szElement);
        ASSERT_NE(nullptr, pEngine) << c.szElement;
        SC_TNUserEmail mail;
        EXPECT_EQ(c.bRead, CMailDataSql::parseJsonValue_SCTNUserEmail(pEngine, pEngine->getRootJson(), &mail))
            << c.szElement;
        // A refused element is judged by the result alone; what the mail holds afterwards is not
        // part of the check.
        if (c.bRead) {
            EXPECT_EQ(c.szDump, dump(mail)) << c.szElement;
        }
        // A missing engine is refused even when the node passed with it is valid.
        EXPECT_FALSE(CMailDataSql::parseJsonValue_SCTNUserEmail(nullptr, pEngine->getRootJson(), &mail));
    }
}

TEST_F(MailTest, ReadingRowsStopsAtTheFirstRowThatIsNoObject)
{
    // The calls share this list without clearing it, so the single mail counted later also shows
    // that the earlier refusals added none.
    VecTNUserEmail vec;
    EXPECT_TRUE(CMailDataTbl::parseJson_VecTNUserEmail("[]", vec));
    EXPECT_TRUE(vec.empty());
    EXPECT_FALSE(CMailDataTbl::parseJson_VecTNUserEmail("", vec));
    EXPECT_FALSE(CMailDataTbl::parseJson_VecTNUserEmail("{\"a\":1}", vec));
    EXPECT_FALSE(CMailDataTbl::parseJson_VecTNUserEmail("[{", vec));
    // Rows are stored as they are read: a is kept, the 3 ends the reading with false, and b is not
    // reached. A caller that gets false may therefore hold part of a table.
    EXPECT_FALSE(
        CMailDataTbl::parseJson_VecTNUserEmail("[{\"TNUserEmailID\":\"a\"},3,{\"TNUserEmailID\":\"b\"}]", vec));
    ASSERT_EQ(1u, vec.size()) << "the mail before the damaged row stays";
    EXPECT_EQ("a", vec[0]->TNUserEmailID);

    // An empty table is a success that adds nothing.
    vec.clear();
    // Nothing was saved in this test, and the load still succeeds here, while the pool's
    // loadDBData answers 0 as long as the tables are missing.
    EXPECT_TRUE(CMailDataSql::loadTable_VecTNUserEmail(vec, nullptr));
    EXPECT_TRUE(vec.empty());
}
