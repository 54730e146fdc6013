#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Liveness/Liveness.h"
#include "Network/HttpEngine.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/chat/GuiChatData.h"
#include "WindowDriver.h"
#include "network/HttpClient.h"

namespace {

const int64_t kNow = 1767225600;  // 2026-01-01 00:00:00 in the kit's zone

char* c(const std::string& text)
{
    // The parsers take a non-const pointer. It is valid only while the string lives; a temporary
    // such as worldReply(3) lasts until the end of the full expression, which covers the call.
    return const_cast<char*>(text.c_str());
}

// A fetch reply of n world messages sent at the given times (or "t<i>" when none are given).
std::string worldReply(int n, const std::string& strEndTime = "\"EndTime\":\"2026-01-01 08:00:00\",")
{
    // Message i comes from "s<i>" with the text "m<i>" and the time 07:00:<i>, padded to two
    // digits, so n has to stay within 60 for real times. The end time goes in as a raw JSON member
    // with its comma, and passing "" leaves the field out.
    std::string messages;
    for (int i = 0; i < n; ++i)
        messages += std::string(i ? "," : "") + R"({"SenderID":"s)" + std::to_string(i) + R"(","Message":"m)" +
                    std::to_string(i) + R"(","SenderLevel":3,"SendTime":"2026-01-01 07:00:)" +
                    (i < 10 ? "0" : "") + std::to_string(i) + "\"}";
    return R"({"code":1,"info":{)" + strEndTime + R"("WorldChatMessage":[)" + messages + "]}}";
}

std::string paramOf(const std::string& strBody)
{
    // Returns the JSON between "&param=" (7 characters) and the last "&userId=". The search from
    // the back keeps a "&userId=" inside the message text from cutting it short.
    const std::size_t nStart = strBody.find("&param=");
    const std::size_t nEnd = strBody.rfind("&userId=");
    return nStart == std::string::npos || nEnd == std::string::npos ? "<none>" : strBody.substr(nStart + 7, nEnd - nStart - 7);
}

// Receives a reply as the target of an HTTP request. It is enrolled as a live object from
// construction to destruction and copies each reply into a string, with "<null>" for a null
// pointer.
class Recorder : public cocos2d::CCObject
{
public:
    Recorder() { ns_Liveness::enrol(this, m_token); }
    ~Recorder() override { ns_Liveness::withdraw(this); }
    void onReply(void* pData) { replies.push_back(pData ? static_cast<const char*>(pData) : "<null>"); }
    std::vector<std::string> replies;

private:
    CLiveToken m_token;
};

class ChatDataTest : public ::testing::Test
{
protected:
    ChatDataTest()
    {
        CGuiChatData::purgeShared();
        d.player();
    }
    ~ChatDataTest() override
    {
        // Waiting for the HTTP worker and stepping twice comes before the purge, so that a request
        // still under way can finish while this test's store exists.
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        d.step(2);
        CGuiChatData::purgeShared();
    }
    // Sends one request and returns its first reply, or an empty string if none came. It uses
    // EXPECT because a fatal ASSERT cannot stand in a function that returns a value.
    std::string send(const std::string& strBody)
    {
        Recorder* pRecorder = new Recorder();
        EXPECT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(Recorder::onReply), pRecorder,
                                           nullptr, false));
        EXPECT_TRUE(d.pump());
        // The text is copied out before release(), which gives up the reference from new and can
        // destroy the recorder with its replies.
        std::string reply = pRecorder->replies.empty() ? std::string() : pRecorder->replies[0];
        pRecorder->release();
        return reply;
    }
    static CGuiChatData* chat() { return CGuiChatData::shared(); }
    static std::string senders()
    {
        std::string out;
        for (const SC_ChatMsg& msg : chat()->m_vecChatMsg) out += msg.SenderID + ",";
        return out;
    }

    windowkit::WindowDriver d;
};

TEST_F(ChatDataTest, TheStoreStartsAgainPastItsLimitAndCountsEveryNewMessage)
{
    ASSERT_EQ(chat()->parseChatMessage_ReturnData(c(worldReply(3))), 1);
    EXPECT_EQ(chat()->m_nNewMsgCount, 3);
    EXPECT_TRUE(chat()->m_bNewMsg);
    EXPECT_EQ(chat()->m_vecChatMsg[0].Source, E_ChatSource_World);
    EXPECT_EQ(chat()->m_vecChatMsg[0].SenderLevel, 3);

    chat()->m_vecChatMsg.clear();
    // The limit is tested before new messages are added: an empty store takes all 31, and the next
    // reply finds 31, more than 30, and empties it before adding its 2.
    ASSERT_EQ(chat()->parseChatMessage_ReturnData(c(worldReply(31))), 1);
    EXPECT_EQ(chat()->m_vecChatMsg.size(), 31u) << "31 fit: the limit empties only above 30";
    ASSERT_EQ(chat()->parseChatMessage_ReturnData(c(worldReply(2))), 1);
    EXPECT_EQ(senders(), "s0,s1,");
    // The counter is not reset when the store is emptied, neither by the limit nor by the clear()
    // above, so it reaches 36.
    EXPECT_EQ(chat()->m_nNewMsgCount, 3 + 31 + 2);

    // The echo of a private message ignores the limit.
    for (int i = 0; i < 40; ++i) chat()->pushBack(SC_ChatMsg());
    EXPECT_EQ(chat()->m_vecChatMsg.size(), 42u);

    // Sections in order world, guild, user, each with its source; non-objects skipped.
    chat()->m_vecChatMsg.clear();
    // The reply lists the user section first, yet the guild message must come out ahead of it. The
    // world section is an object instead of a list and adds nothing.
    ASSERT_EQ(chat()->parseChatMessage_ReturnData(c(R"({"code":1,"info":{"UserChatMessage":[{"SenderID":"u"}],
        "GuildChatMessage":[{"SenderID":"g"},7],"WorldChatMessage":{"SenderID":"not a list"}}})")),
              1);
    ASSERT_EQ(senders(), "g,u,");
    EXPECT_EQ(chat()->m_vecChatMsg[0].Source, E_ChatSource_Guild);
    EXPECT_EQ(chat()->m_vecChatMsg[1].Source, E_ChatSource_User);
}

// Feeds each bad reply to both parsers and checks that messages, end time and time of day stay as
// the two good replies left them. The order of the rows matters: the first sets "Too fast", and
// the others bring no usable text and must leave it standing. A code given as the string "1" does
// not count as success.
TEST_F(ChatDataTest, RepliesThatFailChangeOnlyTheErrorText)
{
    ASSERT_EQ(chat()->parseChatMessage_ReturnData(c(worldReply(2))), 1);
    ASSERT_EQ(chat()->parseChatSendMsg_ReturnData(c(R"({"code":1,"info":{"SendTime":"2014-08-12 10:20:30"}})")), 1);
    struct Case
    {
        const char* reply;
        const char* error;
    };
    const Case cases[] = {
        {R"({"code":3,"errMsg":"Too fast","info":{"EndTime":"x","WorldChatMessage":[{}]}})", "Too fast"},
        {R"({"code":4,"errMsg":5})", "Too fast"},
        {R"({"code":"1","info":{"SendTime":"2020-01-01 00:00:00"}})", "Too fast"},
        {"not json", "Too fast"},
        {"", "Too fast"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reply);
        EXPECT_EQ(chat()->parseChatMessage_ReturnData(c(k.reply)), 0);
        EXPECT_EQ(chat()->parseChatSendMsg_ReturnData(c(k.reply)), 0);
        EXPECT_EQ(chat()->m_strErrorText, k.error);
        EXPECT_EQ(senders(), "s0,s1,");
        EXPECT_EQ(chat()->m_strEndTime, "2026-01-01 08:00:00");
        EXPECT_EQ(chat()->m_strSendTimeOfDay, "10:20:30");
    }
    EXPECT_EQ(chat()->parseChatMessage_ReturnData(nullptr), 0);
}

// The part after the space is kept, at most 18 characters: "10:20:30.123456789012345" ends after
// the ninth decimal. A reply without a time still succeeds and clears the value of the row before.
TEST_F(ChatDataTest, SendReplyKeepsTheTimeOfDay)
{
    struct Case
    {
        const char* info;
        const char* kept;
    };
    const Case cases[] = {
        {R"({"SendTime":"2014-08-12 10:20:30"})", "10:20:30"},
        {R"({})", ""},
        {R"({"SendTime":"2014-08-12"})", ""},
        {R"({"SendTime":"2014-08-12 10:20:30.123456789012345"})", "10:20:30.123456789"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.info);
        EXPECT_EQ(chat()->parseChatSendMsg_ReturnData(c(std::string(R"({"code":1,"info":)") + k.info + "}")), 1);
        EXPECT_EQ(chat()->m_strSendTimeOfDay, k.kept);
    }
}

TEST_F(ChatDataTest, TheNextFetchStartsAtTheEndTimeOrNow)
{
    d.setClock(kNow + 42);
    // With no end time stored yet, the clock is used: 1767225600 + 42.
    EXPECT_EQ(paramOf(chat()->getChatMessagePostData("10001")), R"({"TNUserID":"10001","StartTimeStamp":1767225642})");
    ASSERT_EQ(chat()->parseChatMessage_ReturnData(c(worldReply(0))), 1);
    // The stored end time wins over the clock: 08:00:00 is 28800 s after midnight, so 1767225600
    // becomes 1767254400.
    EXPECT_EQ(paramOf(chat()->getChatMessagePostData("10001")), R"({"TNUserID":"10001","StartTimeStamp":1767254400})");
    ASSERT_EQ(chat()->parseChatMessage_ReturnData(c(worldReply(0, ""))), 1);
    EXPECT_EQ(chat()->m_strEndTime, "");
    EXPECT_EQ(paramOf(chat()->getChatMessagePostData("10001")), R"({"TNUserID":"10001","StartTimeStamp":1767225642})");
    ASSERT_EQ(chat()->parseChatMessage_ReturnData(c(worldReply(0, "\"EndTime\":\"2026-01-01\","))), 1);
    // An end time without a time of day is present but cannot be read, which gives 0 and not the
    // clock.
    EXPECT_EQ(paramOf(chat()->getChatMessagePostData("10001")), R"({"TNUserID":"10001","StartTimeStamp":0})");

    EXPECT_EQ(paramOf(chat()->getChatSendMsgPostData("10001", "1", "hi \"all\"", "1")),
              R"({"SenderID":"10001","ReceiverID":"1","Message":"hi \"all\"","ReceiverName":"1"})");
}

TEST_F(ChatDataTest, SortPutsTheNewestFirst)
{
    for (const char* time : {"2026-01-01 07:00:01", "2026-01-01 07:00:10", "2025-12-31 23:59:59", "", "2026-01-01 07:00:1"}) {
        SC_ChatMsg msg;
        msg.SendTime = time;
        msg.SenderID = time;
        chat()->pushBack(msg);
    }
    chat()->sortVectorBySendTime();
    // Times are compared as text: "07:00:10" comes before its own prefix "07:00:1", which comes
    // before "07:00:01" because '1' is greater than '0'. The empty time goes last and leaves the
    // second comma at the end.
    EXPECT_EQ(senders(), "2026-01-01 07:00:10,2026-01-01 07:00:1,2026-01-01 07:00:01,2025-12-31 23:59:59,,");
}

TEST_F(ChatDataTest, CoolDownCountsWholeSecondsAndEndsAtFifteen)
{
    chat()->m_bCoolDown = true;
    EXPECT_EQ(chat()->get_Accumulate_Time(), 15);
    int nCalls = 0;
    // Quarter seconds are exact in binary, so 60 calls make exactly 15 s. After 57 calls 14.25 s
    // have passed and the remaining 0.75 s shows as 1. The cap of 100 ends the loop if the flag
    // never clears.
    while (chat()->m_bCoolDown && nCalls < 100) {
        chat()->updateChat(0.25f);
        ++nCalls;
        if (nCalls == 57) {
            EXPECT_EQ(chat()->get_Accumulate_Time(), 1) << "in its last second";
        }
    }
    EXPECT_EQ(nCalls, 60);
    EXPECT_EQ(chat()->m_fAccumulateTime, 0.0f);
    chat()->updateChat(5.0f);
    EXPECT_EQ(chat()->m_fAccumulateTime, 0.0f) << "nothing runs without the flag";

    // Stepped by the session delegate's timer in frames of 1/60 s.
    CTarnelsDelegate::setGameStateHook([] { return 2; });
    chat()->m_bCoolDown = true;
    int nFrames = 0;
    while (chat()->m_bCoolDown && nFrames < 2000) {
        CTarnelsDelegate::shared()->timer(1.0f / 60.0f);
        ++nFrames;
    }
    // The hook is static and would otherwise stay in force for later tests.
    CTarnelsDelegate::setGameStateHook(nullptr);
    // 15 s are 900 frames, but 1/60 is not exact as a float, so the sum may cross the limit one
    // frame early or late.
    EXPECT_GE(nFrames, 899);
    EXPECT_LE(nFrames, 901);
}

// Makes the whole round trip: send, parse the answer, fetch, parse the messages. Sending alone
// adds nothing to the store, so the single message found at the end came from the fetch.
TEST_F(ChatDataTest, APublicMessageComesBackInTheNextFetch)
{
    const std::string reply = send(chat()->getChatSendMsgPostData("10001", "1", "hello", "1"));
    ASSERT_EQ(chat()->parseChatSendMsg_ReturnData(c(reply)), 1) << reply;
    EXPECT_EQ(chat()->m_strSendTimeOfDay.size(), 8u);
    EXPECT_EQ(d.requests().back().signOk, 1);
    // The server's clock, not the kit's, stamps the message: fetch from the start of time.
    chat()->m_strEndTime = "1970-01-02 00:00:00";
    ASSERT_EQ(chat()->parseChatMessage_ReturnData(c(send(chat()->getChatMessagePostData("10001")))), 1);
    ASSERT_EQ(chat()->m_vecChatMsg.size(), 1u);
    EXPECT_EQ(chat()->m_vecChatMsg[0].Message, "hello");
    // The request carried only the sender's id, so the name was filled in by the server.
    EXPECT_EQ(chat()->m_vecChatMsg[0].SenderName, "Aldric");
    EXPECT_EQ(chat()->m_vecChatMsg[0].Source, E_ChatSource_World);
    EXPECT_EQ(chat()->m_nNewMsgCount, 1);
    EXPECT_EQ(chat()->m_strEndTime.size(), 19u);
}

}  // namespace
