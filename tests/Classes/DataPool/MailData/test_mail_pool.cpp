// The mail pool: display order, merge rules, loading, and both ways of deleting, against the
// stand-in server's mail methods.

#include "mail_test.h"

#include <memory>

#include "DataPool/MailData/MailData.h"
#include "DataPool/MailData/MailDataSql.h"
#include "Network/HttpEngine.h"
#include "UIWindow/TarnelsDelegate.h"
#include "base/CCConsole.h"
#include "sqlite/KVSqliteMgr.h"

using namespace mailtest;

namespace {

// Ownership passes to the caller, who moves the mail into the pool's live list. Nothing is written
// to the tables, so a test can set the starting order exactly.
std::unique_ptr<SC_TNUserEmail> mail(const char* szID, int nReadFlag, const char* szDate)
{
    std::unique_ptr<SC_TNUserEmail> p(new SC_TNUserEmail());
    p->TNUserEmailID = szID;
    p->ReadFlag = nReadFlag;
    p->Date = szDate;
    return p;
}

}  // namespace

// Each case fills the live list by hand, sorts it and compares the ids. Mails equal in flag and
// date must keep the order they were put in, so the sort has to be stable.
TEST_F(MailTest, DisplayOrderIsUnreadFirstThenNewestWithTiesKeptInOrder)
{
    struct In
    {
        const char* szID;
        int nReadFlag;
        const char* szDate;
    };
    struct Case
    {
        std::vector<In> mails;
        const char* szOrder;
    };
    // In the second case all mails are unread, so the date decides: b (2 May), c (1 May 11:00), a
    // (1 May 10:00). In the fourth, a becomes "10:00:00" and c "10:00:00:00", so c is the longer
    // text and counts as newer; b wins earlier, at the 3 of its seconds. In the last, ':' follows
    // '9' in ASCII, which puts the empty date of b before a, while c leads as the one unread mail.
    const Case cases[] = {
        {{{"a", 1, "2024-05-03 10:00"}, {"b", 0, "2024-04-01 10:00"}}, "b,a"},
        {{{"a", 0, "2024-05-01 10:00"}, {"b", 0, "2024-05-02 10:00"}, {"c", 0, "2024-05-01 11:00"}}, "b,c,a"},
        {{{"a", 0, "2024-05-01 10:00"}, {"b", 1, "2024-05-01 10:00"}, {"c", 0, "2024-05-01 10:00"},
          {"d", 0, "2024-05-01 10:00"}},
         "a,c,d,b"},
        // Dates compare as bytes with ":00" appended: a date that is the start of another is older.
        {{{"a", 0, "2024-05-01 10:00"}, {"b", 0, "2024-05-01 10:00:30"}, {"c", 0, "2024-05-01 10:00:00"}}, "b,c,a"},
        // ...and an empty date (":00") sorts above every digit.
        {{{"a", 1, "2024-01-01 00:00"}, {"b", 1, ""}, {"c", 0, "2024-01-02 00:00"}}, "c,b,a"},
    };
    for (const Case& c : cases) {
        // The pool is shared between the cases, so the mails of the previous case have to go
        // first.
        pool()->clear_all_vectors();
        for (const In& in : c.mails) pool()->m_vecTNUserEmail.push_back(mail(in.szID, in.nReadFlag, in.szDate));
        pool()->sortVecSCTNUserEmail();
        EXPECT_EQ(c.szOrder, liveIds());
    }
}

TEST_F(MailTest, MarkingAMailReadSavesItButLeavesTheOrderToTheCaller)
{
    ASSERT_EQ(1, merge(threeMails()));
    // m2 has the newest date but arrives already read, so it comes after the unread m1 and m3.
    ASSERT_EQ("m1,m3,m2", liveIds());
    EXPECT_EQ(1, pool()->setSCTNUserEmailReaded("m1"));
    // m1 is read by now and still leads: the order is stale until a caller sorts.
    EXPECT_EQ("m1,m3,m2", liveIds());
    EXPECT_EQ(1, pool()->getSCTNUserEmail("m1")->ReadFlag);
    // The eighth cell is ReadFlag, now 1; the other cells are as the merge wrote them.
    EXPECT_EQ("m1|0|Guild hall|2024-05-01 10:00|Two gifts|1|For you.|1|1|0|", rows("TBL_TNUserEmail")[0]);
    pool()->sortVecSCTNUserEmail();
    // m3 is the one unread mail left. Of the two read ones, m2 (2 May) is newer than m1 (1 May).
    EXPECT_EQ("m3,m2,m1", liveIds());

    // Read already, unknown: 1 without writing; no id: refused.
    const std::vector<std::string> before = rows("TBL_TNUserEmail");
    // A result of 1 does not prove that a row changed: a caller cannot tell an already read mail
    // or an unknown id from a fresh change.
    EXPECT_EQ(1, pool()->setSCTNUserEmailReaded("m2"));
    EXPECT_EQ(1, pool()->setSCTNUserEmailReaded("zz"));
    EXPECT_EQ(0, pool()->setSCTNUserEmailReaded(""));
    EXPECT_EQ(0, pool()->setSCTNUserEmailReaded(nullptr));
    EXPECT_EQ(before, rows("TBL_TNUserEmail"));
    EXPECT_EQ(nullptr, pool()->getSCTNUserEmail(nullptr));

    // The change of a mail whose texts hold quotes and commas is not lost on the way.
    EXPECT_EQ(1, pool()->deleteSCTNUserEmail_AddFlag("m2"));
    // The new pool holds nothing from before, so the flag on m2 can only have come from its row.
    ASSERT_EQ(1, freshPool()->loadDBData(true));
    EXPECT_EQ("m3,m1", liveIds());
    EXPECT_EQ("m2", flaggedIds());
}

TEST_F(MailTest, KnownMailsAreNeverReplacedFromAReply)
{
    ASSERT_EQ(1, merge(threeMails()));
    ASSERT_EQ(1, pool()->deleteSCTNUserEmail_AddFlag("m3"));
    // Taken after m3 was flagged, so the later comparison also shows that its DeleteFlag survives
    // the reply. Rows are ordered by id, which makes index 0 m1 and index 2 m3.
    const std::vector<std::string> mailRows = rows("TBL_TNUserEmail");
    // A mail is known if it is in the live list or in the flagged one. Without the second check
    // m3, deleted by the player but not yet confirmed, would return to the list.
    ASSERT_EQ(1, merge("[" + mailJson("m1", 1, "2030-01-01 00:00") + "," + mailJson("m3", 0, "2030-01-01 00:00") + "," +
                       mailJson("m4", 0, "2024-05-01 09:00") + "]"));
    EXPECT_EQ("m1,m4,m2", liveIds());
    EXPECT_EQ("m3", flaggedIds());
    EXPECT_EQ("Two gifts", pool()->getSCTNUserEmail("m1")->Title);
    std::vector<std::string> now = rows("TBL_TNUserEmail");
    ASSERT_EQ(4u, now.size());
    EXPECT_EQ(mailRows[0], now[0]);
    EXPECT_EQ(mailRows[2], now[2]);
    // One hour past m2's date of 09:00, the newest among the mails kept. The 2030 dates of the
    // ignored copies have no effect.
    EXPECT_EQ("2024-05-02 10:00:00", pool()->getLastViewEmailTime());

    // Elements that are no mail are skipped; mails without id are new every time.
    ASSERT_EQ(1, merge("[\"x\",5,null," + mailJson("", 0, "2024-01-01 00:00") + "]"));
    ASSERT_EQ(1, merge("[" + mailJson("", 0, "2024-01-01 00:00") + "]"));
    // The two empty places between the commas are the two mails without id. They are unread, so
    // they stand before m2, and older than m1 and m4, so they follow those.
    EXPECT_EQ("m1,m4,,,m2", liveIds());
}

TEST_F(MailTest, RepliesThatCarryNoMailsChangeNothingButTheOrder)
{
    ASSERT_EQ(1, merge(threeMails()));
    ASSERT_EQ(1, pool()->setSCTNUserEmailReaded("m1"));
    // m1 is read but not yet moved, which leaves the next merge something to sort.
    ASSERT_EQ("m1,m3,m2", liveIds());
    ASSERT_EQ(1, merge("[]"));
    EXPECT_EQ("m3,m2,m1", liveIds()) << "an empty list only sorts";
    const std::vector<std::string> before = rows("TBL_TNUserEmail");

    // Code 2 is "nothing new", a fetch that worked; any other code fetched nothing.
    struct Case
    {
        int nCode;
        bool bLogged;
        int nResult;
    };
    for (const Case& c : {Case{2, false, 1}, Case{0, true, 0}, Case{-1, true, 0}, Case{902, true, 0}}) {
        cocos2d::CCConsoleCapture::clear();
        // The reply carries three mails in every case, so the code alone decides that they are not
        // looked at. Notify is on, yet the badge below stays down because nothing was merged.
        EXPECT_EQ(c.nResult, pool()->parseJsonData(reply(threeMails(), c.nCode, "busy").c_str(), true)) << c.nCode;
        EXPECT_EQ(c.bLogged, logged("Error response of request mail data interface!!! code=(" +
                                    std::to_string(c.nCode) + "), errMsg=(busy)"))
            << c.nCode;
        EXPECT_EQ("m3,m2,m1", liveIds());
        EXPECT_FALSE(CTarnelsDelegate::shared()->getMailBadge()) << c.nCode;
    }
    // Not a reply at all.
    for (const char* szBad : {"", "{", "{\"code\":\"1\",\"info\":{}}", "[1]"})
        EXPECT_EQ(0, pool()->parseJsonData(szBad, true)) << szBad;
    EXPECT_EQ(0, pool()->parseJsonData(nullptr, true));
    EXPECT_EQ(before, rows("TBL_TNUserEmail"));
    EXPECT_FALSE(CTarnelsDelegate::shared()->getMailBadge());

    // A merged reply with notify raises the town's mail badge.
    pool()->getPostData(false);
    // The same notify argument as in the refused replies above; the difference is that a mail is
    // merged here.
    EXPECT_EQ(1, pool()->parseJsonData(reply("[" + mailJson("m5", 0, "2024-05-05 00:00") + "]").c_str(), true));
    EXPECT_TRUE(CTarnelsDelegate::shared()->getMailBadge());
}

TEST_F(MailTest, ADamagedFullSyncLeavesTheMailsShown)
{
    ASSERT_EQ(1, merge(threeMails()));
    // Loads first, so that isLoaded() is true and the check after the damaged replies can show
    // that it was not reset.
    ASSERT_EQ(1, pool()->loadDBData(false));
    // Building the request also sets the mode in which the next reply is taken. parseJsonData has
    // no parameter for it, so getPostData(true) must come before the reply of a full sync.
    pool()->getPostData(true);
    ASSERT_TRUE(pool()->isFullSync());
    // These used to empty the live list before being read, leaving nothing until a restart.
    const std::string damaged[] = {
        "{\"code\":1,\"info\":{\"TNUserEmail\":\"oops\"},\"errMsg\":\"\"}",
        "{\"code\":1,\"info\":{},\"errMsg\":\"\"}",
        "{\"code\":1,\"info\":[],\"errMsg\":\"\"}",
    };
    for (const std::string& text : damaged) {
        EXPECT_EQ(0, pool()->parseJsonData(text.c_str(), false)) << text;
        EXPECT_EQ("m1,m3,m2", liveIds()) << text;
    }
    EXPECT_EQ(0, pool()->parseJson_MailData("{\"code\":1,\"info\":{\"TNUserEmail\":", true));
    EXPECT_EQ("m1,m3,m2", liveIds());
    EXPECT_TRUE(pool()->isLoaded());

    // A valid full sync replaces the live list in memory; the rows stay.
    EXPECT_EQ(1, pool()->parseJsonData(reply("[" + mailJson("m2", 1, "2024-05-02 09:00") + "]").c_str(), false));
    // The full sync mode outlasted the refused replies, so this one still replaces the list: m1
    // and m3 leave it although their rows remain.
    EXPECT_EQ("m2", liveIds());
    // In a merge the known m2 would have kept its stored title; a full sync takes the fields of
    // the reply instead.
    EXPECT_EQ("Title m2", pool()->getSCTNUserEmail("m2")->Title) << "read from the reply afresh";
    EXPECT_EQ(3u, rows("TBL_TNUserEmail").size());
}

TEST_F(MailTest, LoadingWaitsForTheTablesAndReadsOncePerForce)
{
    // A load without tables answers 0 and leaves the pool unloaded, with or without force, so a
    // later call tries again.
    EXPECT_EQ(0, pool()->loadDBData(false));
    EXPECT_EQ(0, pool()->loadDBData(true));
    EXPECT_FALSE(pool()->isLoaded());
    EXPECT_EQ("", liveIds());
    EXPECT_EQ((std::vector<std::string>{"<no table>"}), rows("TBL_TNUserEmail")) << "loading never makes them";
    // A reply that adds no mail does not make them either.
    ASSERT_EQ(1, merge("[]"));
    EXPECT_EQ(0, pool()->loadDBData(false));

    ASSERT_EQ(1, merge(threeMails()));
    ASSERT_EQ(1, pool()->deleteSCTNUserEmail_AddFlag("m1"));
    CMailData* p = freshPool();
    ASSERT_EQ(1, p->loadDBData(false));
    EXPECT_EQ("m3,m2", liveIds());
    EXPECT_EQ("m1", flaggedIds()) << "an unconfirmed delete comes back flagged";
    // The rewards are read for flagged mails as well as for shown ones.
    EXPECT_EQ(2u, p->m_vecDeletedTNUserEmail[0]->vecTNEmailReward.size());

    // A mail added behind the pool's back shows only after a forced load.
    SC_TNUserEmail extra;
    extra.TNUserEmailID = "m7";
    extra.ReadFlag = 0;
    extra.DeleteFlag = 0;
    extra.Date = "2030-01-01 00:00";
    // saveRec writes to the table directly and does not touch the pool's lists.
    ASSERT_TRUE(CMailDataSql::saveRec(KelvoDB::TblMailData_TNUserEmail, &extra));
    // The pool is loaded already, so this answers 1 without reading the tables again.
    EXPECT_EQ(1, p->loadDBData(false));
    EXPECT_EQ("m3,m2", liveIds());
    EXPECT_EQ(1, p->loadDBData(true));
    // The forced load builds the lists anew instead of adding to them: m3 and m2 appear once, and
    // m1 is flagged once.
    EXPECT_EQ("m7,m3,m2", liveIds());
    EXPECT_EQ("m1", flaggedIds());
}

TEST_F(MailTest, DeletingAtOnceRemovesBothTablesRowsAndTellsNobody)
{
    ASSERT_EQ(1, merge(threeMails()));
    EXPECT_EQ(1, pool()->deleteSCTNUserEmail_Immediately("m1"));
    EXPECT_EQ("m3,m2", liveIds());
    EXPECT_EQ(2u, rows("TBL_TNUserEmail").size());
    // Both rewards belonged to m1, so nothing remains in the reward table.
    EXPECT_TRUE(rows("TBL_TNEmailReward").empty());
    // A mail that is already gone counts as deleted, so repeating the call is harmless. Flagging
    // differs: it needs a mail in the live list and answers 0 for an unknown id.
    EXPECT_EQ(1, pool()->deleteSCTNUserEmail_Immediately("m1"));
    EXPECT_EQ(1, pool()->deleteSCTNUserEmail_Immediately("unknown"));
    EXPECT_EQ(0, pool()->deleteSCTNUserEmail_Immediately(""));
    EXPECT_EQ(0, pool()->deleteSCTNUserEmail_AddFlag("unknown"));
    EXPECT_EQ(0, pool()->deleteSCTNUserEmail_AddFlag(nullptr));
    // Gives a request time to reach the server, so that the empty log means none was sent.
    settle(2);
    EXPECT_TRUE(log().empty());
}

TEST_F(MailTest, FlaggedMailsGoWhenTheServerConfirmsEvenOnesFlaggedMeanwhile)
{
    ASSERT_EQ(1, merge(threeMails()));
    pool()->syncDeletedSCTNUserEmails();
    settle(2);
    EXPECT_TRUE(log().empty()) << "nothing flagged, nothing sent";

    ASSERT_EQ(1, pool()->deleteSCTNUserEmail_AddFlag("m2"));
    ASSERT_EQ(1, pool()->deleteSCTNUserEmail_AddFlag("m1"));
    // The tenth cell, DeleteFlag, is written as soon as the mail is flagged, before the server
    // hears of it. That is what lets the delete survive a restart.
    EXPECT_EQ("m2|10002|Bren'na|2024-05-02 09:00|It's here, `odd`|2|a 'quote', a comma, a `tick`|1|0|1|",
              rows("TBL_TNUserEmail")[1]);
    EXPECT_EQ("m3", liveIds());
    EXPECT_EQ("m2,m1", flaggedIds());
    pool()->syncDeletedSCTNUserEmails();
    // Flagged after the request went out, before its reply.
    ASSERT_EQ(1, pool()->deleteSCTNUserEmail_AddFlag("m3"));
    settle();

    std::vector<gameserver::LogEntry> entries = log();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("deleteUserEmail", entries[0].method);
    // The ids go out in the order of flagging, m2 before m1. m3 was flagged too late to be in the
    // request.
    EXPECT_EQ("{\"TNUserID\":\"10001\",\"EmailData\":[\"m2\",\"m1\"]}", entries[0].paramText);
    EXPECT_EQ(1, entries[0].signOk);
    EXPECT_EQ(1, entries[0].code);
    EXPECT_EQ("", flaggedIds());
    // The confirmation is not matched against the ids sent: it clears the whole flagged list, so
    // m3 goes too, with its row.
    EXPECT_EQ("", liveIds());
    EXPECT_TRUE(rows("TBL_TNUserEmail").empty());
    EXPECT_TRUE(rows("TBL_TNEmailReward").empty());
}

TEST_F(MailTest, ARefusedDeleteKeepsTheFlaggedMailsForTheNextRequest)
{
    // Makes the server answer the delete with code 0; it has to be in place before the request is
    // sent.
    fixture("deleteUserEmail", "{\"code\":0,\"info\":{},\"errMsg\":\"try later\"}");
    ASSERT_EQ(1, merge(threeMails()));
    ASSERT_EQ(1, pool()->deleteSCTNUserEmail_AddFlag("m1"));
    pool()->syncDeletedSCTNUserEmails();
    settle();
    ASSERT_EQ(1u, log().size());
    EXPECT_TRUE(logged("Error response of delete mail data interface!!! code=(0), errMsg=(try later)"));
    // A refusal touches neither list nor tables: m1 stays flagged with its row and both rewards,
    // ready to be sent again.
    EXPECT_EQ("m1", flaggedIds());
    EXPECT_EQ(3u, rows("TBL_TNUserEmail").size());
    EXPECT_EQ(2u, rows("TBL_TNEmailReward").size());
    EXPECT_EQ(0, pool()->parseJsonData_delete((void*)"not json"));
    EXPECT_EQ(0, pool()->parseJsonData_delete(nullptr));
    EXPECT_EQ("m1", flaggedIds());
}

TEST_F(MailTest, ADeleteReplyAfterLogoutReachesNothing)
{
    ASSERT_EQ(1, merge(threeMails()));
    ASSERT_EQ(1, pool()->deleteSCTNUserEmail_AddFlag("m1"));
    pool()->syncDeletedSCTNUserEmails();
    // The pool goes away while its request is still under way, so the reply arrives with no pool
    // to receive it.
    CMailData::purgeShared();
    settle();
    // The server did get the request; it is the reply that has no effect on the rows.
    ASSERT_EQ(1u, log().size());
    // The rows stay flagged for the next session's pool, which sends them again.
    EXPECT_EQ(3u, rows("TBL_TNUserEmail").size());
    ASSERT_EQ(1, pool()->loadDBData(false));
    EXPECT_EQ("m1", flaggedIds());
}

TEST_F(MailTest, TheMailButtonsRequestMergesTheServersMailbox)
{
    // The test holds the one reference from new and must keep it until the last reply has been
    // delivered and read.
    ReplySink* pSink = new ReplySink();
    // The result is not checked: on a new database there are no tables yet and the load answers 0.
    pool()->loadDBData(false);
    const std::string body = pool()->getPostData(false);
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, body, httpengine_selector(ReplySink::onReply), pSink,
                                       nullptr, false));
    settle();
    ASSERT_EQ(1u, pSink->replies.size());
    EXPECT_EQ(1, pool()->parseJsonData(pSink->replies[0].c_str(), false));
    EXPECT_EQ("5003,5001,5002", liveIds());
    EXPECT_EQ(2u, rows("TBL_TNEmailReward").size());
    EXPECT_EQ("2024-05-01 09:00:00", pool()->getLastViewEmailTime());
    ASSERT_EQ(1u, log().size());
    EXPECT_EQ("getEmailInfo", log()[0].method);
    EXPECT_EQ("{\"TNUserID\":\"10001\"}", log()[0].paramText);

    // The server forgets what it deleted; a full sync then shows the rest.
    ASSERT_EQ(1, pool()->deleteSCTNUserEmail_AddFlag("5001"));
    pool()->syncDeletedSCTNUserEmails();
    settle();
    EXPECT_EQ("", flaggedIds());
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, pool()->getPostData(true),
                                       httpengine_selector(ReplySink::onReply), pSink, nullptr, false));
    settle();
    ASSERT_EQ(2u, pSink->replies.size());
    // The argument of getPostData also picks the server method: getEmailInfo for false,
    // syncGetAllEmailInfo for true.
    EXPECT_EQ("syncGetAllEmailInfo", log().back().method);
    EXPECT_EQ(1, pool()->parseJsonData(pSink->replies[1].c_str(), false));
    EXPECT_EQ("5003,5002", liveIds());
    pSink->release();
}

TEST_F(MailTest, FailedWritesKeepEachMailWhereItWas)
{
    // A reward table of another make: the first reward's insert fails and stops the merge.
    ASSERT_TRUE(exec("CREATE TABLE TBL_TNEmailReward (TNEmailRewardID TEXT NOT NULL PRIMARY KEY, Other TEXT);"));
    // The row of m1 is written and the mail listed before its first reward fails; m2 and m3 are
    // not reached, which leaves one mail and one row.
    EXPECT_EQ(0, merge(threeMails()));
    EXPECT_EQ("m1", liveIds()) << "kept, with the mail whose reward failed";
    EXPECT_EQ(1u, rows("TBL_TNUserEmail").size()) << "the mail row written before the failure stays";

    // Deletes that fail on the reward table change neither table nor list.
    ASSERT_TRUE(exec("DROP TABLE TBL_TNEmailReward;"));
    KelvoDB::CKVSqliteMgr::purgeShared();  // forgets the schema it took for the table
    CMailData* p = freshPool();
    // The row of m1 left by the failed merge does no harm: it is written over, and the checks
    // below find m1 once in the list and three rows.
    ASSERT_EQ(1, merge(threeMails()));
    // SQLite runs this trigger for each row about to be deleted. A delete that matches no reward
    // row therefore succeeds, which is why m1 is held back below and m3 is not.
    ASSERT_TRUE(exec("CREATE TRIGGER keep BEFORE DELETE ON TBL_TNEmailReward BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
    // The rewards are deleted before the mail row, so a failure there stops the call while the
    // mail is still whole.
    EXPECT_EQ(0, p->deleteSCTNUserEmail_Immediately("m1"));
    EXPECT_EQ("m1,m3,m2", liveIds());
    EXPECT_EQ(3u, rows("TBL_TNUserEmail").size()) << "the mail row is not deleted without its rewards";

    ASSERT_EQ(1, p->deleteSCTNUserEmail_AddFlag("m3"));
    ASSERT_EQ(1, p->deleteSCTNUserEmail_AddFlag("m1"));
    // The result speaks for the reply, not for each delete: it is 1 although m1 could not be
    // removed.
    EXPECT_EQ(1, p->parseJsonData_delete((void*)"{\"code\":1,\"info\":{},\"errMsg\":\"\"}"));
    EXPECT_EQ("m1", flaggedIds()) << "m3 had no rewards to keep it";
    ASSERT_EQ(1, freshPool()->loadDBData(false));
    EXPECT_EQ("m2", liveIds());
    // The row of m1 kept its DeleteFlag, so the next session finds it flagged and can send it
    // again.
    EXPECT_EQ("m1", flaggedIds());
}
