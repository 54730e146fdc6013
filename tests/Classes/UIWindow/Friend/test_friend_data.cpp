/*
 * Checks how the friend data singleton builds request bodies, reads replies and hands rows to the
 * user store. Many checks feed handwritten JSON straight to a parse method and compare its 1 or 0,
 * the maps and the last message; others post a built body through the HTTP engine and parse what
 * comes back. Requests and recommendations are read from the singleton's maps, while friends,
 * cards and reward records are looked up in CUserData or in its database tables. State carries
 * over between calls, so the steps inside a test depend on their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/UIWindowManager.h"
#include "base_inc/KVDBDefine.h"
#include "friend_test_env.h"

using namespace KelvoDB;

namespace friendtest {
namespace {

// Joins the map's keys in iteration order with a comma after each, so "R1,R2," checks content and
// order at once and an empty map gives "".
std::string requestIds()
{
    std::string ids;
    for (const auto& entry : CGUIFriendData::shared()->getFriendRequests()) ids += entry.first + ",";
    return ids;
}

std::string recommendIds()
{
    std::string ids;
    for (const auto& entry : CGUIFriendData::shared()->getRecommendFriends()) ids += entry.first + ",";
    return ids;
}

// The parse methods take char*, hence the cast. The pointer lives only as long as the string: a
// temporary passed in lasts until the end of the full expression, enough for the parse call around
// it, but the result must not be kept in a variable.
char* c(const std::string& text)
{
    return const_cast<char*>(text.c_str());
}

TEST_F(FriendTest, BatchGoesSignedInOrderAndItsReplyFillsStoreAndMaps)
{
    // Building the batch also prepares the singleton to match the reply, so this call has to come
    // before parseMultiJsonData.
    const std::string reply = send(data()->getMultiPostData());
    const std::vector<gameserver::LogEntry> log = d.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].methodName, "doServiceArray");
    EXPECT_EQ(log[0].signOk, 1);
    // Asserted rather than expected, because the loop below indexes three entries.
    ASSERT_EQ(log[0].batch.size(), 3u);
    const char* const order[] = {"getIncreaseFriends", "getFriendRequestList", "getRecommendFriend"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log[0].batch[i].first, order[i]);
        EXPECT_EQ(log[0].batch[i].second, R"({"TNUserID":"10001"})");
    }

    ASSERT_EQ(data()->parseMultiJsonData(c(reply)), 1);
    EXPECT_EQ(requestIds(), "R1,");
    EXPECT_EQ(recommendIds(), "10004,");
    EXPECT_EQ(data()->getFriendRequestInfoByszFriendRequestID("R1")->Applicant, "10003");
    // The friends reach the file: a fresh store reads them back.
    EXPECT_EQ(rows(TblUserData_TNFriends), "F1|10002|9|10002||Brenna|playerhead_2.png|\n");
    // Dropping the store in memory means the friend found afterwards can only have come from the
    // table that loadTable reads.
    CUserData::purgeShared();
    ASSERT_TRUE(CUserData::shared()->loadTable(TypeOfUserData_TNFriends, true));
    ASSERT_NE(CUserData::shared()->getSCTNFriends("10002"), nullptr);
    EXPECT_EQ(CUserData::shared()->getSCTNFriends("10002")->UserName, "Brenna");
}

TEST_F(FriendTest, BatchFailuresChangeOnlyWhatFailed)
{
    // The three fragments are joined in different combinations below. Their ids, u9, R7 and u8,
    // show by their presence which part of a reply was applied.
    const std::string friends =
        R"({"method":"getIncreaseFriends","result":{"code":1,"info":{"TNFriends":[{"TNFriendsID":"F9","TNUserID":"u9","Level":3,"UserID":9}]}}})";
    const std::string requests =
        R"({"method":"getFriendRequestList","result":{"code":1,"info":{"TNFriendRequest":[{"TNFriendRequestID":"R7","Applicant":"u7"}]}}})";
    const std::string recommend =
        R"({"method":"getRecommendFriend","result":{"code":1,"info":{"TNFriends":[{"TNUserID":"u8","UserID":8}]}}})";

    // Before any batch was built the reply cannot be matched: nothing runs.
    EXPECT_EQ(data()->parseMultiJsonData(c("[" + friends + "," + requests + "," + recommend + "]")), 0);
    EXPECT_EQ(CUserData::shared()->getSCTNFriends("u9"), nullptr);
    EXPECT_EQ(requestIds(), "");

    // The returned body is not used; the call is made for the state it leaves, without which the
    // next reply would be turned down like the one above.
    data()->getMultiPostData();
    // One method missing: the other two apply, the whole reports failure.
    EXPECT_EQ(data()->parseMultiJsonData(c("[" + friends + "," + recommend + "]")), 0);
    EXPECT_NE(CUserData::shared()->getSCTNFriends("u9"), nullptr);
    EXPECT_EQ(requestIds(), "");
    EXPECT_EQ(recommendIds(), "u8,");
    // The reply carries UserID as the number 8, and the recommendation holds it as text.
    EXPECT_EQ(data()->getRecommendFriends().at("u8")->UserID, "8");

    // A failed batch as a whole: logged, nothing changes.
    EXPECT_EQ(data()->parseMultiJsonData(c(R"({"code":902,"errMsg":"timed out"})")), 0);
    EXPECT_EQ(d.logLines("code=(902), errMsg=(timed out)"), 1);
    EXPECT_EQ(recommendIds(), "u8,");
    // An empty text, plain words, an array cut short and an object whose code is a string all give
    // 0. The u8 left by the earlier reply shows that the map isn't cleared before the reply is
    // known to be good.
    for (const char* bad : {"", "not json", "[1,2", "{\"code\":\"1\"}"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(data()->parseMultiJsonData(c(bad)), 0);
        EXPECT_EQ(recommendIds(), "u8,");
    }
    EXPECT_EQ(data()->parseMultiJsonData(nullptr), 0);
}

TEST_F(FriendTest, RequestBodiesCarryTheirMembersInOrder)
{
    struct Case
    {
        std::string body;
        const char* method;
        const char* param;
    };
    // The bodies are built here, while the player is still present, so noPlayer() further down
    // can't affect them. Edge cases: "abc" as a search id becomes 0, and the worship body carries
    // the friend id for flag 1, an empty one for flag 2 and no FriendID member for flag 3.
    const Case cases[] = {
        {data()->getFriendRequestPostData(), "getFriendRequestList", R"({"TNUserID":"10001"})"},
        {data()->getRecommendFriendPostData(), "getRecommendFriend", R"({"TNUserID":"10001"})"},
        {data()->getFindFriendPostData("10002"), "searchUserForRequestFriend", R"({"TNUserID":"10001","UserID":10002})"},
        {data()->getFindFriendPostData("abc"), "searchUserForRequestFriend", R"({"TNUserID":"10001","UserID":0})"},
        {data()->getRequestFriend("10004"), "requestFriend", R"({"Applicant":"10001","Receiver":"10004"})"},
        {data()->getFriendHandlePostDataByFlag("10003", E_FriendHandleFlag_Delete), "operateFriend",
         R"({"TNUserID":"10001","FriendID":"10003","Flag":3})"},
        {data()->getFriendWorshipPostData(1, "10002"), "FriendWorship", R"({"TNUserID":"10001","Flag":1,"FriendID":"10002"})"},
        {data()->getFriendWorshipPostData(2, "10002"), "FriendWorship", R"({"TNUserID":"10001","Flag":2,"FriendID":""})"},
        {data()->getFriendWorshipPostData(3, "10002"), "FriendWorship", R"({"TNUserID":"10001","Flag":3})"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.param);
        EXPECT_NE(k.body.find("&methodName=doService&method=" + std::string(k.method) + "&param="), std::string::npos);
        // Compared as whole text, so a changed member order or a number turned into a string fails
        // too.
        EXPECT_EQ(paramOf(k.body), k.param);
    }
    // Without a player there is no id to put in the parameters, and the builders return an empty
    // body instead of a partial one.
    d.noPlayer();
    EXPECT_EQ(data()->getFriendRequestPostData(), "");
    EXPECT_EQ(data()->getMultiPostData(), "");
}

TEST_F(FriendTest, ListRepliesKeepTheFirstOfEqualIdsAndTheirKeyOrder)
{
    // R2 comes twice and the first entry wins, so Applicant is "first" and Level 4. The bare 7 is
    // skipped without failing the reply, and the keys come out sorted although R2 was sent first.
    ASSERT_EQ(data()->parseFriendRequestJsonData(c(R"({"code":1,"info":{"TNFriendRequest":[
        {"TNFriendRequestID":"R2","Applicant":"first","Level":4},{"TNFriendRequestID":"R1","Applicant":"a"},
        {"TNFriendRequestID":"R2","Applicant":"second"},7]}})")),
              1);
    EXPECT_EQ(requestIds(), "R1,R2,");
    EXPECT_EQ(data()->getFriendRequestInfoByszFriendRequestID("R2")->Applicant, "first");
    EXPECT_EQ(data()->getFriendRequestInfoByszFriendRequestID("R2")->Level, 4);
    EXPECT_EQ(data()->getFriendRequestInfoByszFriendRequestID(""), nullptr);
    EXPECT_EQ(data()->getFriendRequestInfoByszFriendRequestID(nullptr), nullptr);
    // Deleting reports 1 when an entry was removed and 0 for an unknown id, which leaves the map
    // as it was.
    EXPECT_EQ(data()->deleteFriendRequestInfoFromMapByFriendRequestID("R9"), 0);
    EXPECT_EQ(data()->deleteFriendRequestInfoFromMapByFriendRequestID("R1"), 1);
    EXPECT_EQ(requestIds(), "R2,");
    // Success without "info" empties the list; a refusal keeps it and its message.
    EXPECT_EQ(data()->parseFriendRequestJsonData(c(R"({"code":3,"errMsg":"busy"})")), 0);
    EXPECT_EQ(data()->getLastMessage(), "busy");
    EXPECT_EQ(requestIds(), "R2,");
    EXPECT_EQ(data()->parseFriendRequestJsonData(c(R"({"code":1})")), 1);
    EXPECT_EQ(requestIds(), "");

    // Sent as 30, 10, 20 and listed as 10, 20, 30. UserID may be text, a number or absent; none of
    // these drops the row.
    ASSERT_EQ(data()->parseRecommendFriendJsonData(c(R"({"code":1,"info":{"TNFriends":[
        {"TNUserID":"30","UserID":"30"},{"TNUserID":"10","UserID":10},{"TNUserID":"20"}]}})")),
              1);
    EXPECT_EQ(recommendIds(), "10,20,30,");
    EXPECT_EQ(data()->getRecommendFriends().at("30")->UserID, "30");
}

// A player whose level no count can be would show as "Lv.-2147483648": the lists leave the row
// out, the search finds nobody and says so, and a friend list reply is refused whole.
TEST_F(FriendTest, APlayerOfALevelNoCountCanBeIsRefused)
{
    // Both ends of the int range are refused, not just negative levels. The reply as a whole still
    // gives 1, and only R3 with level 7 remains.
    ASSERT_EQ(data()->parseFriendRequestJsonData(c(R"({"code":1,"info":{"TNFriendRequest":[
        {"TNFriendRequestID":"R1","Level":-2147483648},{"TNFriendRequestID":"R2","Level":2147483647},
        {"TNFriendRequestID":"R3","Level":7}]}})")),
              1);
    EXPECT_EQ(requestIds(), "R3,");
    ASSERT_EQ(data()->parseRecommendFriendJsonData(c(R"({"code":1,"info":{"TNFriends":[
        {"TNUserID":"10","Level":-1},{"TNUserID":"20","Level":3}]}})")),
              1);
    EXPECT_EQ(recommendIds(), "20,");
    // Unlike the lists, a search whose only player is refused gives 0, and the message is set
    // although the reply has no errMsg.
    EXPECT_EQ(data()->parseFindFriendJsonData(c(R"({"code":1,"info":{"TNFriends":[
        {"TNUserID":"10004","UserID":10004,"Level":-2147483648}]}})")),
              0);
    EXPECT_EQ(data()->getFoundFriend(), nullptr);
    EXPECT_EQ(data()->getLastMessage(), "OperateFailed");

    // The size is taken first because the store may already hold friends. In the reply the good f1
    // stands before the bad f2, so an unchanged size shows that f1 wasn't stored on the way to the
    // failure.
    const std::size_t nFriends = CUserData::shared()->m_mapTNFriends.size();
    EXPECT_EQ(data()->parseGetIncreaseFrinds(c(R"({"code":1,"info":{"TNFriends":[
        {"TNFriendsID":"f1","TNUserID":"20001","Level":5},{"TNFriendsID":"f2","TNUserID":"20002","Level":-2147483648}]}})")),
              0);
    EXPECT_EQ(CUserData::shared()->m_mapTNFriends.size(), nFriends);
    EXPECT_EQ(CUserData::shared()->getSCTNFriends("20001"), nullptr) << "nothing of the refused reply stays";
}

TEST_F(FriendTest, SearchKeepsTheLastFoundPlayerWhenNobodyIsFound)
{
    // An empty result counts as success, so callers can't tell from the 1 alone that somebody was
    // found; before any hit the found player is null.
    EXPECT_EQ(data()->parseFindFriendJsonData(c(R"({"code":1,"info":{"TNFriends":[]}})")), 1);
    EXPECT_EQ(data()->getFoundFriend(), nullptr);
    // Two players are returned and the first, 10004, is the one kept.
    ASSERT_EQ(data()->parseFindFriendJsonData(c(R"({"code":1,"info":{"TNFriends":[
        {"TNUserID":"10004","UserName":"Dara","UserID":10004,"Level":11,"GuildName":"G","UserPhoto":"p.png"},{"TNUserID":"x"}]}})")),
              1);
    ASSERT_NE(data()->getFoundFriend(), nullptr);
    EXPECT_EQ(data()->getFoundFriend()->UserID, 10004);
    EXPECT_EQ(data()->parseFindFriendJsonData(c(R"({"code":1,"info":{"TNFriends":[]}})")), 1);
    EXPECT_EQ(data()->getFoundFriend()->TNUserID, "10004");
    EXPECT_EQ(data()->parseFindFriendJsonData(c(R"({"code":2})")), 0);
    EXPECT_EQ(data()->getLastMessage(), "") << "a refusal without errMsg shows nothing old";

    // Over loopback: the server finds the sample recommendation by its game id.
    ASSERT_EQ(data()->parseFindFriendJsonData(c(send(data()->getFindFriendPostData("10003")))), 1);
    EXPECT_EQ(data()->getFoundFriend()->UserName, "Corwin");
    // Here the server itself refuses the unknown id, so the parse gives 0 and its errMsg becomes
    // the last message, unlike the empty list above, which gives 1.
    EXPECT_EQ(data()->parseFindFriendJsonData(c(send(data()->getFindFriendPostData("424242")))), 0);
    EXPECT_EQ(data()->getLastMessage(), "没有找到ID为424242的玩家");
}

TEST_F(FriendTest, FriendRequestSucceedsOnlyOnCodeOneAndShowsNoStaleMessage)
{
    struct Case
    {
        const char* reply;
        int result;
        const char* message;
    };
    // The result depends on the code alone and the message on errMsg alone: a success may carry a
    // text, and an errMsg that isn't a string, such as 7, counts as none. An array at the top
    // level is not searched for a message.
    const Case cases[] = {
        {R"({"code":1,"errMsg":"sent"})", 1, "sent"},
        {R"({"code":4,"errMsg":"full"})", 0, "full"},
        {R"({"code":4})", 0, ""},
        {R"({"code":1,"errMsg":7})", 1, ""},
        {"garbage", 0, ""},
        {R"([{"errMsg":"in an array"}])", 0, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reply);
        // Each case first plants an old message through another parse method, so an expected ""
        // proves that it was cleared and not merely never set.
        data()->parseFindFriendJsonData(c(R"({"code":3,"errMsg":"old message"})"));
        EXPECT_EQ(data()->parseRequestFriendJsonData(c(k.reply)), k.result);
        EXPECT_EQ(data()->getLastMessage(), k.message);
    }
    // Building a request forgets the last message too.
    data()->parseFindFriendJsonData(c(R"({"code":3,"errMsg":"old message"})"));
    data()->getRequestFriend("10004");
    EXPECT_EQ(data()->getLastMessage(), "");
    // The stand-in answers the sample player once.
    EXPECT_EQ(data()->parseRequestFriendJsonData(c(send(data()->getRequestFriend("10004")))), 1);
    EXPECT_EQ(data()->parseRequestFriendJsonData(c(send(data()->getRequestFriend("10004")))), 0);
    EXPECT_EQ(data()->getLastMessage(), "好友申请已经发送过了");
}

TEST_F(FriendTest, OperateReplyAddsDeletesAndStoresAcceptedCards)
{
    // Two friends and two cards are seeded so that each deletion has a neighbour which must
    // survive it.
    d.userRecords(R"({"TNFriends":[{"TNFriendsID":"F1","TNUserID":"u1","Level":5,"UserID":1},
                                   {"TNFriendsID":"F2","TNUserID":"u2","Level":6,"UserID":2}],
                      "TNFriendCard":[{"TNFriendCardID":"c1","FriendID":"u1"},{"TNFriendCardID":"c2","FriendID":"u2"}]})");
    // Friends are deleted by TNUserID ("u1", not "F1") and cards by their card id. Entries of the
    // wrong type, such as 5, {"x":1} and 2, sit among the good ones and don't stop the rest. The
    // delete id with a quote and SQL in it must act as a plain id: the table still lists F2 and F3
    // afterwards.
    ASSERT_EQ(data()->parseFriendHandleJsonData(c(R"({"code":1,"info":{
        "TNFriends":[{"TNFriendsID":"F3","TNUserID":"u3","Level":8,"UserID":3,"UserName":"Nia"},5],
        "DeleteTNFriends":["u1",{"x":1},"x'); DROP TABLE TNFriends; --"],
        "DeleteTNFriendCard":["c1",2],
        "TNFriendCard":[{"TNFriendCardID":"c9","FriendID":"u3","Level":2},{"TNFriendCardID":7}]}})")),
              1);
    CUserData* pStore = CUserData::shared();
    EXPECT_EQ(pStore->getSCTNFriends("u1"), nullptr);
    EXPECT_NE(pStore->getSCTNFriends("u2"), nullptr);
    EXPECT_EQ(pStore->getSCTNFriends("u3")->UserName, "Nia");
    EXPECT_EQ(pStore->getSCTNFriendCard("c1"), nullptr);
    EXPECT_NE(pStore->getSCTNFriendCard("c2"), nullptr);
    EXPECT_NE(pStore->getSCTNFriendCard("c9"), nullptr);
    // Rows come in key order, so F2 in first place means that F1 has left the table as well as the
    // store.
    EXPECT_EQ(rows(TblUserData_TNFriends).substr(0, 3), "F2|");
    EXPECT_NE(rows(TblUserData_TNFriends).find("F3|u3|8|3||Nia||"), std::string::npos);
    EXPECT_EQ(rows(TblUserData_TNFriendCard).find("c1|"), std::string::npos);

    // A refusal changes nothing and keeps the log quiet without a text errMsg.
    EXPECT_EQ(data()->parseFriendHandleJsonData(c(R"({"code":5,"info":{"DeleteTNFriends":["u2"]}})")), 0);
    EXPECT_NE(pStore->getSCTNFriends("u2"), nullptr);
    EXPECT_EQ(d.logLines("Error UIWindow!!!("), 0);
}

TEST_F(FriendTest, WorshipReplyAppliesOnlyWhatItCarries)
{
    // The window is fetched first so that the events sent to it can be read further down.
    d.manager()->FetchUIWnd(E_UIWND_EverydayActivity, true);
    SC_UserInfo* pInfo = CUserInfo::shared()->m_pUserInfo.get();
    // Known starting values make it visible which of the three a reply touches.
    pInfo->m_nAntsCurrency = 50;
    pInfo->m_nGameCurrency = 700;
    pInfo->m_nPhysicalPower = 30;
    // The shared tail of two replies, including the brackets that close them; the heads put in
    // front differ only in the currencies.
    const std::string strRows = R"(
        "TNDailyRewardRec":[{"TNDailyRewardRecID":"d1","ActivityType":11,"ActivityAmount":1},"junk",
                            {"TNDailyRewardRecID":"d2","ActivityType":12}],
        "TNWorshipRec":[{"TNWorshipRecID":"w1","WorshipType":17,"WorshipUserID":"10001","WorshipedUserID":"10002",
                         "WorshipTime":"2026-01-01 10:00:00","PickupRewardTime":""}]}})";
    // GameCurrency is valid and stands before the bad AntsCurrency, yet 700 stays and no worship
    // row is written: nothing is applied until the currencies have been checked.
    std::string strBad = R"({"code":1,"info":{"GameCurrency":1700,"AntsCurrency":"nine",)" + strRows;
    EXPECT_EQ(data()->parseFriendWorshipJsonData(&strBad[0]), 0) << "a currency that is not a number refuses the reply";
    EXPECT_EQ(pInfo->m_nGameCurrency, 700);
    EXPECT_EQ(rows(TblUserData_TNWorshipRec), "");
    std::string strGood = R"({"code":1,"info":{"GameCurrency":1700,)" + strRows;
    ASSERT_EQ(data()->parseFriendWorshipJsonData(&strGood[0]), 1);
    EXPECT_EQ(pInfo->m_nAntsCurrency, 50) << "a currency the reply leaves out stays";
    EXPECT_EQ(pInfo->m_nGameCurrency, 1700);
    EXPECT_EQ(pInfo->m_nPhysicalPower, 30);
    // Members missing from the reply are stored as 0 or as empty text: d2 has no ActivityAmount
    // and gets 0 in its fourth cell. The "junk" entry leaves no row.
    EXPECT_EQ(rows(TblUserData_TNDailyRewardRec), "d1|0|11|1|||\nd2|0|12|0|||\n");
    EXPECT_EQ(rows(TblUserData_TNWorshipRec), "w1|17|10001|10002|2026-01-01 10:00:00||\n");
    d.step(2);
    // Read after stepping the driver; exactly two events, both 0, are expected for the window.
    EXPECT_EQ(d.eventsTo(E_UIWND_EverydayActivity), (std::vector<int>{0, 0}));
    // A currency sent as its text is the number.
    std::string strText = R"({"code":1,"info":{"AntsCurrency":"9"}})";
    ASSERT_EQ(data()->parseFriendWorshipJsonData(&strText[0]), 1);
    EXPECT_EQ(pInfo->m_nAntsCurrency, 9);

    // After a refusal the message is taken over while the currency keeps the 1700 from the good
    // reply.
    EXPECT_EQ(data()->parseFriendWorshipJsonData(c(R"({"code":6,"errMsg":"once a day"})")), 0);
    EXPECT_EQ(data()->getLastMessage(), "once a day");
    EXPECT_EQ(pInfo->m_nGameCurrency, 1700);
}

}  // namespace
}  // namespace friendtest
