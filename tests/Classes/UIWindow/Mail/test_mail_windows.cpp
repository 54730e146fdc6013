// The mail windows against the stand-in server's mailbox: the list in pool order, opening a mail
// (read mark, deposit request), deleting a mail without attachments, claiming one with some, and
// the claim reply's records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/MailData/MailData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Mail/GUIMailData.h"
#include "UIWindow/Mail/GuiMail.h"
#include "UIWindow/Mail/GuiMailText.h"
#include "WindowDriver.h"
#include "base_inc/KVDBConfig.h"
#include "list_probe.h"
#include "sqlite/KVSqliteMgr.h"

using namespace listprobe;
using windowkit::WindowDriver;
using namespace KelvoDB;

namespace {

const char* const kList = "List_Email";

// The first column of each row the query answers, joined by ",".
std::string column(E_LocalDBType eDb, const std::string& strSql)
{
    SC_JsonRecord result;
    // A failed query gives a marker that differs from the empty text of a query without rows, so
    // an expected "" cannot pass on an SQL error.
    if (!CKVSqliteMgr::shared()->sql_exec(eDb, strSql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    // The comma depends on the text gathered so far: values a and b give "a,b", while an empty
    // first value leaves no trace.
    for (const auto& row : result.vecRows) text += (text.empty() ? "" : ",") + (row.empty() ? "" : row[0].strValue);
    return text;
}

// Sorted by the selected column, so the expected text does not depend on the order in which the
// rows were written.
std::string mailColumn(const std::string& strSelect, const std::string& strWhere)
{
    return column(LDBT_MailData, "SELECT " + strSelect + " FROM " + CKVDBConfig::getTblName(LDBT_MailData, 1) +
                                     " WHERE " + strWhere + " ORDER BY 1;");
}

// Takes no condition: the result covers the whole table, so an expected "" proves that nothing at
// all was stored there.
std::string userColumn(int nTable, const std::string& strSelect)
{
    return column(LDBT_UserData, "SELECT " + strSelect + " FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) +
                                     " ORDER BY 1;");
}

// Joins the ids in the pool's own order, unsorted, because the tests check that order as well as
// the content.
std::string liveIds()
{
    std::string ids;
    for (const auto& p : CMailData::shared()->m_vecTNUserEmail) ids += (ids.empty() ? "" : ",") + p->TNUserEmailID;
    return ids;
}

// The mail pools are shared singletons, so they are purged before and after each test to keep one
// test's mails out of the next. The driver is a member: it is built before the constructor's body
// and destroyed after the destructor's, so both purges run while it is alive.
class MailWindowTest : public ::testing::Test
{
protected:
    MailWindowTest()
    {
        CMailData::purgeShared();
        CGUIMailData::purgeShared();
        // The 85 is the balance that a refused deposit reply must leave untouched.
        d.player("\"AntsCurrency\":85,\"GameCurrency\":15400");
        d.definitions("HeroDefinition",
                      R"([{"HeroDefinitionID":6001,"HeroNum":60,"MinStars":1,"HeroName":"Ember Knight","SmallIcon":"star_active.png"}])");
    }
    ~MailWindowTest() override
    {
        CMailData::purgeShared();
        CGUIMailData::purgeShared();
    }

    // The player's whole mailbox fetched into the pool as the hub's fetch leaves it.
    void fetchMailbox()
    {
        // A failed ASSERT here leaves only this method; openMail still goes on to push the window.
        const std::string reply = d.send(CMailData::shared()->getPostData(true));
        ASSERT_EQ(1, CMailData::shared()->parseJsonData(reply.c_str(), false)) << reply;
    }

    // The pool is filled before the push, as the tests expect the rows as soon as the window is
    // returned.
    CGuiMail* openMail()
    {
        fetchMailbox();
        return d.push<CGuiMail>(E_UIWND_Mail);
    }

    // The argument is the AntsCurrency expected once the deposit reply has been handled, not the
    // amount credited.
    void openDepositNoticeTwice(int nDiamonds);

    // Counts requests over the driver's log by exact method name, so the tests can also prove that
    // a request was not sent, or not sent twice.
    int requestsOf(const std::string& strMethod)
    {
        int n = 0;
        for (const auto& entry : d.requests()) n += entry.method == strMethod ? 1 : 0;
        return n;
    }

    WindowDriver d;
};

}  // namespace

// Unread mails come first, and within each group the newer date leads. At the start 5003 (May 1)
// and 5001 (April 30) are unread and 5002 is read, which gives 5003, 5001, 5002. Reading 5003 puts
// it behind 5001 but still ahead of the older 5002; once 5001 is read too, the dates alone decide
// and the first order returns.
TEST_F(MailWindowTest, TheListShowsThePoolsOrderAndOpeningAMailMarksItReadAndMovesItBack)
{
    CGuiMail* w = openMail();
    ASSERT_NE(nullptr, w);
    ASSERT_EQ("5003,5001,5002", liveIds());
    EXPECT_FALSE(wndtest::isShown(w, "Text_Word_Empty"));  // the note is for an empty list only
    const struct
    {
        const char *title, *sender, *time, *icon;
    } expected[] = {{"充值到账", "金库", "2024-05-01 08:30", "Mail.png"},
                    {"欢迎回来", "公会大厅", "2024-04-30 20:15", "Mail.png"},
                    {"谢谢你，朋友", "Brenna", "2024-04-29 08:00", "Mail_open.png"}};
    // Asserted before the loop, since each probe of a missing row would add a failure of its own.
    ASSERT_EQ(3, rows(w, kList));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].title, rowText(w, kList, i, "Title"));
        EXPECT_EQ(expected[i].sender, rowText(w, kList, i, "Text_SenderName"));
        EXPECT_EQ("MailSender", rowText(w, kList, i, "Text_Sender"));
        EXPECT_EQ(expected[i].time, rowText(w, kList, i, "Time"));
        EXPECT_EQ(expected[i].icon, rowImage(w, kList, i, "Textrue_MailIcon"));
    }

    // Opened, the deposit notice is read in memory and in its table and goes behind the unread mail.
    pressRow(w, kList, 0, "Button_Select");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("5001,5003,5002", liveIds());
    EXPECT_EQ("1", mailColumn("ReadFlag", "TNUserEmailID='5003'"));
    EXPECT_EQ("0", mailColumn("ReadFlag", "TNUserEmailID='5001'"));
    // The open list must have followed the pool: row 0 now shows the still unread 5001 and row 1
    // the notice just read.
    EXPECT_EQ("Mail.png", rowImage(w, kList, 0, "Textrue_MailIcon"));
    EXPECT_EQ("Mail_open.png", rowImage(w, kList, 1, "Textrue_MailIcon"));
    EXPECT_EQ("充值到账", rowText(w, kList, 1, "Title"));
    EXPECT_TRUE(d.isOpen(E_UIWND_MailText));
    auto* pText = dynamic_cast<CGuiMailText*>(d.held(E_UIWND_MailText));
    ASSERT_NE(nullptr, pText);
    // The text window holds on to the mail that was pressed, although row 0 belongs to another
    // mail by now.
    EXPECT_EQ("5003", pText->getMailId());
    d.fire(pText, "Button_Back");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_MailText));

    // The other unread one: with every mail read, the newer date leads again.
    pressRow(w, kList, 0, "Button_Select");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("5003,5001,5002", liveIds());
    EXPECT_EQ("1", mailColumn("ReadFlag", "TNUserEmailID='5001'"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ("Mail_open.png", rowImage(w, kList, i, "Textrue_MailIcon"));
    // Two mails were opened and only the deposit notice asked the server; 5001 caused no such
    // request.
    EXPECT_EQ(1, requestsOf("getEmailDepositDataInfo"));
}

// Opening the unread deposit notice asks for the deposit once; the reply's diamonds (or none).
void MailWindowTest::openDepositNoticeTwice(int nDiamonds)
{
    CGuiMail* w = openMail();
    ASSERT_NE(nullptr, w);
    // Row 0 is the notice 5003, which leads the list while it is unread.
    pressRow(w, kList, 0, "Button_Select");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(1, requestsOf("getEmailDepositDataInfo"));
    EXPECT_EQ(nDiamonds, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ("1", mailColumn("ReadFlag", "TNUserEmailID='5003'"));
    d.manager()->popUIWnd(E_UIWND_MailText);
    d.step(2);
    // Asserted because the next press goes by row: the notice, now read, has moved from row 0 to
    // row 1.
    ASSERT_EQ("5001,5003,5002", liveIds());
    pressRow(w, kList, 1, "Button_Select");
    ASSERT_TRUE(d.pump());
    // Still one request in total: a notice that is already read opens its text without asking for
    // the deposit again.
    EXPECT_EQ(1, requestsOf("getEmailDepositDataInfo"));
    EXPECT_TRUE(d.isOpen(E_UIWND_MailText));
}

TEST_F(MailWindowTest, AnUnreadDepositNoticeAsksForTheDepositOnceAndItsReplyReachesThePurse)
{
    // The stand-in's player was credited no deposit here; a scripted reply brings one.
    d.serverFixture("getEmailDepositDataInfo",
                    R"({"code":1,"errMsg":"","info":{"DepositDefinitionID":"D60","AntsCurrency":145,"VIPLevel":2}})");
    // The reply's AntsCurrency is the new balance, not an addition: 85 becomes 145, not 230.
    openDepositNoticeTwice(145);
}

// A refused deposit reply is ignored by the purchase flow, and the notice is read all the same.
TEST_F(MailWindowTest, ARefusedDepositReplyStillLeavesTheNoticeRead)
{
    d.serverFixture("getEmailDepositDataInfo", R"({"code":5,"info":{},"errMsg":"not yet"})");
    // With a code other than 1 the purse stays at the fixture's 85, while the helper still expects
    // the read mark, the move in the list and no second request.
    openDepositNoticeTwice(85);
}

TEST_F(MailWindowTest, AMailWithoutAttachmentsIsDeletedThroughTheServer)
{
    CGuiMail* w = openMail();
    ASSERT_NE(nullptr, w);
    // Row 2 is 5002, the mail that was already read, so opening it leaves the order alone.
    pressRow(w, kList, 2, "Button_Select");
    ASSERT_TRUE(d.pump());
    auto* pText = dynamic_cast<CGuiMailText*>(d.held(E_UIWND_MailText));
    ASSERT_NE(nullptr, pText);
    EXPECT_EQ("谢谢你，朋友", d.text(pText, "Text_Title"));
    EXPECT_EQ("塔里见。", d.text(pText, "NotePad_Content"));
    EXPECT_TRUE(d.shown(pText, "Text_None"));
    EXPECT_EQ("Text_delete.png", d.image(pText, "Textrue_GET"));
    EXPECT_EQ("MailDelete", d.text(pText, "Button_Delete_Label"));
    // Zero rather than -1: the attachment list exists and is empty.
    EXPECT_EQ(0, rows(pText, "List_Attach"));

    // The same button deletes or claims, depending on whether the mail has attachments; its image
    // and label, checked above, tell which.
    d.fire(pText, "Button_Delete");
    ASSERT_TRUE(d.pump());
    d.step(2);
    // Pumped a second time so that anything sent during the two steps is settled before the
    // checks.
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_MailText));
    EXPECT_EQ(1, d.effects("sfxBtnCommon01"));
    EXPECT_EQ(1, requestsOf("deleteUserEmail"));
    // The mail has to be gone in three places: the pool, the open list and the database table.
    EXPECT_EQ("5003,5001", liveIds());
    EXPECT_EQ(2, rows(w, kList));
    EXPECT_EQ("", mailColumn("TNUserEmailID", "TNUserEmailID='5002'"));
    // The server forgot it too: a new full fetch brings the other two only.
    const std::string reply = d.send(CMailData::shared()->getPostData(true));
    // The id is searched with its quotes, so that a longer number containing the same digits
    // cannot match.
    EXPECT_EQ(std::string::npos, reply.find("\"5002\""));
}

TEST_F(MailWindowTest, ClaimingAttachmentsStoresThemAndRemovesTheMailWithoutADeleteRequest)
{
    CGuiMail* w = openMail();
    ASSERT_NE(nullptr, w);
    // The main scene has to exist before the claim, because the event it receives is checked
    // below.
    d.fetch(E_UIWND_MainScene_V2);
    // Row 1 is 5001, the mail with attachments, behind the unread 5003.
    pressRow(w, kList, 1, "Button_Select");
    ASSERT_TRUE(d.pump());
    auto* pText = dynamic_cast<CGuiMailText*>(d.held(E_UIWND_MailText));
    ASSERT_NE(nullptr, pText);
    EXPECT_FALSE(d.shown(pText, "Text_None"));
    EXPECT_EQ("Text_Get.png", d.image(pText, "Textrue_GET"));
    EXPECT_EQ("MailTake", d.text(pText, "Button_Delete_Label"));
    ASSERT_EQ(2, rows(pText, "List_Attach"));
    EXPECT_EQ("GoodsNum(5)", rowText(pText, "List_Attach", 0, "Text_Num"));
    EXPECT_EQ("GoodsNum(10)", rowText(pText, "List_Attach", 1, "Text_Num"));

    d.fire(pText, "Button_Delete");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_EQ(1, requestsOf("userGetEmailReward"));
    // The claim alone removes the mail on the client, so a delete request on top of it would be
    // one too many.
    EXPECT_EQ(0, requestsOf("deleteUserEmail"));
    EXPECT_FALSE(d.isOpen(E_UIWND_MailText));
    EXPECT_EQ((std::vector<int>{6}), d.eventsTo(E_UIWND_MainScene_V2));
    EXPECT_EQ("5003,5002", liveIds());
    EXPECT_EQ(2, rows(w, kList));
    EXPECT_EQ("", mailColumn("TNUserEmailID", "TNUserEmailID='5001'"));
    // The mail's rows in the attachment table must go along with the mail itself.
    EXPECT_EQ("", column(LDBT_MailData, "SELECT TNEmailRewardID FROM " + CKVDBConfig::getTblName(LDBT_MailData, 0) +
                                            " WHERE TNUserEmailID='5001';"));
    // The five heroes (whole cards) and the skill cards reached the store and its tables.
    EXPECT_EQ("10001_mail1,10001_mail2,10001_mail3,10001_mail4,10001_mail5",
              userColumn(TblUserData_TNUserHeroCards, "TNUserHeroCardsID"));
    // An ASSERT, since the next line dereferences the record.
    ASSERT_NE(nullptr, CUserData::shared()->getSCTNUserHeroCards("10001_mail1"));
    EXPECT_EQ(1, CUserData::shared()->getSCTNUserHeroCards("10001_mail1")->CardLevel);
    EXPECT_EQ("2", userColumn(TblUserData_TNUserSkillCards, "SkillDefinitionID"));
    EXPECT_NE(nullptr, CUserData::shared()->getSCTNUserSkillCards(2));
}

TEST_F(MailWindowTest, AFailedClaimLeavesTheMailTextOpenAndTheMailInThePool)
{
    d.serverFixture("userGetEmailReward", R"({"code":4,"info":{},"errMsg":"mailbox busy"})");
    CGuiMail* w = openMail();
    ASSERT_NE(nullptr, w);
    pressRow(w, kList, 1, "Button_Select");
    ASSERT_TRUE(d.pump());
    auto* pText = d.held(E_UIWND_MailText);
    d.fire(pText, "Button_Delete");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_TRUE(d.isOpen(E_UIWND_MailText));
    // Opening 5001 does not move it: 5003 stays ahead as the unread mail, and 5002 is older.
    EXPECT_EQ("5003,5001,5002", liveIds());
    // The server's errMsg must show up in the log, once.
    EXPECT_EQ(1, d.logLines("Error UIWindow!!!(mailbox busy)"));
    // The mail window gets no event, so nothing tells the list to drop a mail whose claim was
    // refused.
    EXPECT_TRUE(d.eventsTo(E_UIWND_Mail).empty());
}

// Four calls with unusable parameters: none at all, two ids, and an unknown id for each of the two
// events. The pool, the list and the server must stay as they were.
TEST_F(MailWindowTest, EventsWithoutExactlyOneMailIdDeleteNothing)
{
    CGuiMail* w = openMail();
    ASSERT_NE(nullptr, w);
    const std::string out = wndtest::stdoutOf([&] {
        w->onEvent(1, nullptr);
        cc_params two;
        two.push_back("5002");
        two.push_back("5003");
        w->onEvent(2, &two);
        cc_params unknown;
        unknown.push_back("9999");
        w->onEvent(1, &unknown);
        w->onEvent(2, &unknown);
    });
    // Only two of the four calls are expected to print a diagnostic.
    EXPECT_EQ(2, wndtest::diagnosticCount(out, "onEvent"));
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("5003,5001,5002", liveIds());
    EXPECT_EQ(3, rows(w, kList));
    EXPECT_EQ(0, requestsOf("deleteUserEmail"));
    // A button of a mail that vanished from the pool does nothing.
    ASSERT_EQ(1, CMailData::shared()->deleteSCTNUserEmail_Immediately("5002"));
    pressRow(w, kList, 2, "Button_Select");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_MailText));
}

// Feeds replies straight to the parser, without a window. It returns 1 for an accepted claim and 0
// for a refused one, and a refused claim must change neither the purse nor the tables.
TEST_F(MailWindowTest, TheClaimReplyStoresWhatReadsAndSkipsTheRest)
{
    CGUIMailData* pData = CGUIMailData::shared();
    CNetLocalPool pool;
    auto parse = [pData](const std::string& strReply) {
        // The parser takes a non-const pointer, hence the cast; the string behind it lives until
        // the call returns.
        return pData->parseServerReturnGetMailAttachData(const_cast<char*>(strReply.c_str()));
    };
    EXPECT_EQ(1, parse(R"({"code":1,"errMsg":"","info":{"TNUser":{"AntsCurrency":120,"GameCurrency":5000}}})"));
    EXPECT_EQ(120, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ(5000, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);

    EXPECT_EQ(0, parse(R"({"code":0,"errMsg":"","info":{"TNUser":{"AntsCurrency":1}}})"));
    // The failure is logged even though the server sent an empty message.
    EXPECT_EQ(1, d.logLines("Error UIWindow!!!"));
    EXPECT_EQ(0, parse(""));
    EXPECT_EQ(0, parse("not json"));
    // The code has to be a number: the text "1" does not count as success.
    EXPECT_EQ(0, parse(R"({"code":"1","info":{}})"));
    // Claimed without saying what: a success that keeps nothing.
    EXPECT_EQ(1, parse(R"({"code":1,"info":[1,2]})"));
    // Still the 120 of the first reply: the refused ones, among them one carrying an AntsCurrency
    // of 1, left no trace.
    EXPECT_EQ(120, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);

    // Money that is not a number refuses the whole claim: nothing of it is kept.
    const std::string strRows =
        R"("TNStorage":[7,{"TNStorageID":"s1","GoodsType":2,"GoodsID":301,"Amount":4},{"GoodsType":2}],)"
        R"("TNUserEquipment":[{"TNUserEquipmentID":"e1","GoodsID":5001},"e2",{"GoodsID":5002}],)"
        R"("TNUserSymbol":[{"TNUserSymbolID":"y1","SymbolDefinitionID":9,"Amount":2}],)"
        R"("TNAchievementRec":{"TNAchievementRecID":"a1","AchievementType":3,"PickupStage":1,"AchievementStage":2},)";
    // The rows stand before the bad money in the reply and are partly valid, yet their tables stay
    // empty: rows must not be stored until the money has been accepted. The valid GameCurrency of
    // 6000 is dropped as well.
    EXPECT_EQ(0, parse(R"({"code":1,"info":{)" + strRows + R"("TNUser":{"AntsCurrency":"lots","GameCurrency":6000}}})"));
    EXPECT_EQ("", userColumn(TblUserData_TNStorage, "TNStorageID"));
    EXPECT_EQ("", userColumn(TblUserData_TNAchievementRec, "TNAchievementRecID"));
    EXPECT_EQ(120, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ(5000, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);

    // A storage element that is a number and an equipment element the reader refuses are skipped;
    // a currency the reply leaves out keeps its value; the achievement record reaches its table.
    EXPECT_EQ(1, parse(R"({"code":1,"info":{)" + strRows + R"("TNUser":{"GameCurrency":6000}}})"));
    EXPECT_EQ("s1", userColumn(TblUserData_TNStorage, "TNStorageID"));
    EXPECT_EQ("e1", userColumn(TblUserData_TNUserEquipment, "TNUserEquipmentID"));
    EXPECT_EQ("y1", userColumn(TblUserData_TNUserSymbol, "TNUserSymbolID"));
    EXPECT_EQ("a1", userColumn(TblUserData_TNAchievementRec, "TNAchievementRecID"));
    // AntsCurrency is absent from this reply and keeps its 120, while GameCurrency goes from 5000
    // to 6000.
    EXPECT_EQ(120, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ(6000, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
}
