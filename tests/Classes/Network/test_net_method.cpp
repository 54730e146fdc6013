// Request bodies, signs and reply readers of the request envelope, without a network.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>
#include <rapidjson/document.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetMethod.h"
#include "base_inc/KVMethod.h"
#include "modules/json/KVJsonEngine.h"
#include "testkit/CCTestHarness.h"

using KelvoHelper::KVJsonEngine;

namespace {

class NetMethodTest : public ::testing::Test
{
protected:
    // Tests here rely on starting without an account: ShortConstructorsSignWithThePlayersAccount
    // expects an empty user id first, and would fail if an earlier test's account were still set.
    ~NetMethodTest() override { CUserInfo::purgeShared(); }
    cocos2d::testkit::Harness h;  // drains the pool of the engines the tests parse with
};

// Returns the digest as upper-case hex text. The case matters, because this text is itself hashed
// again with the key to make a sign.
std::string md5(const std::string& text)
{
    return KelvoHelper::CKVMethod::getBufferMD5((const unsigned char*)text.data(), (unsigned long)text.size());
}

// Checks the form only, 32 characters of 0-9 or A-F; lower-case hex is refused.
bool isUpperHex32(const std::string& s)
{
    if (s.size() != 32) return false;
    for (char c : s) {
        // The cast is needed because isdigit is undefined for a negative char.
        if (!isdigit((unsigned char)c) && !(c >= 'A' && c <= 'F')) return false;
    }
    return true;
}

const std::string kParam7 = "{\"TNUserID\":\"7\"}";

}  // namespace

// Derived with Python's hashlib, not with our code.
TEST_F(NetMethodTest, SignVectors)
{
    // A sign takes two hashes. The first covers the fields in exactly this order; the second
    // covers that digest followed by &key= and the key, so the key never stands among the fields.
    std::string signText = "deviceID=DEV1&methodName=doService&method=getUserInfo&param=" + kParam7 + "&userId=7";
    EXPECT_EQ(md5(signText), "F0322B894BF7CDDAFE559F3DA56C70E7");
    std::string sign = CNetMethod::calculateHttpPostDataSign("DEV1", "doService", "getUserInfo", kParam7, "7", "K3Y");
    EXPECT_EQ(sign, "46548BE2B31783888B9186E5175B6395");
    EXPECT_EQ(sign, md5("F0322B894BF7CDDAFE559F3DA56C70E7&key=K3Y"));

    // Before login: empty user id, empty key.
    EXPECT_EQ(CNetMethod::calculateHttpPostDataSign("DEV1", "doService", "updateEnterLoginTime", "{\"DeviceID\":\"DEV1\"}",
                                                    "", ""),
              "20B64254C510B28BDE7E4CDF090F41AB");
}

TEST_F(NetMethodTest, SignCoversEveryFieldButTheVersion)
{
    SC_HttpPostDataStructure base("DEV1", "getUserInfo", kParam7, "7", "K3Y", "doService", "1.0.0.3");
    // The constructor has already signed. Pinning the value to the known vector means the rows
    // below are compared with a sign that is right, not merely with another computed one.
    ASSERT_EQ(base.m_strSign, "46548BE2B31783888B9186E5175B6395");
    // Each row differs from base in one field, so a changed sign can only come from the field
    // named in what. A new signed field needs a row of its own.
    struct Case {
        const char* what;
        SC_HttpPostDataStructure data;
        bool sameSign;
    } cases[] = {
        {"version", {"DEV1", "getUserInfo", kParam7, "7", "K3Y", "doService", "9.9.9.9"}, true},
        {"device id", {"DEV2", "getUserInfo", kParam7, "7", "K3Y", "doService", "1.0.0.3"}, false},
        {"method name", {"DEV1", "getUserInfo", kParam7, "7", "K3Y", "doServiceArray", "1.0.0.3"}, false},
        {"method", {"DEV1", "getUserInfoX", kParam7, "7", "K3Y", "doService", "1.0.0.3"}, false},
        {"parameter", {"DEV1", "getUserInfo", "{\"TNUserID\":\"8\"}", "7", "K3Y", "doService", "1.0.0.3"}, false},
        {"user id", {"DEV1", "getUserInfo", kParam7, "8", "K3Y", "doService", "1.0.0.3"}, false},
        {"key", {"DEV1", "getUserInfo", kParam7, "7", "K3Z", "doService", "1.0.0.3"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.data.m_strSign == base.m_strSign, c.sameSign) << c.what;
        EXPECT_TRUE(isUpperHex32(c.data.m_strSign)) << c.what;
    }
}

TEST_F(NetMethodTest, SingleBodyIsRawFieldsInOrder)
{
    // The parameter goes into the body without URL escaping, even though it holds its own
    // ampersands and a userId=9. Escaping it would break both this body and the sign, which is
    // made over the raw text.
    const std::string param = "{\"Text\":\"a&b=c&userId=9\",\"N\":1}";
    SC_HttpPostDataStructure data("DEV1", "sendChat", param, "7", "K3Y", "doService", "1.0.0.3");
    EXPECT_EQ(CNetMethod::getHttpPostData(data),
              "deviceID=DEV1&methodName=doService&method=sendChat&param={\"Text\":\"a&b=c&userId=9\",\"N\":1}"
              "&userId=7&version=1.0.0.3&sign=" +
                  data.m_strSign);

    // Missing values leave their fields empty; the body is built anyway.
    SC_HttpPostDataStructure empty("", "", "", "", "", "", "");
    EXPECT_EQ(CNetMethod::getHttpPostData(empty),
              "deviceID=&methodName=&method=&param=&userId=&version=&sign=" + empty.m_strSign);
}

TEST_F(NetMethodTest, BatchArrayAndBody)
{
    // The second parameter is the text {"Q":"x\\y"} with two backslashes. As a string inside the
    // array each is escaped once more, so four appear there, and parsing the array gives the two
    // back.
    std::vector<SC_HttpMethodAndParam> pairs = {{"getIncreaseFriends", kParam7},
                                                {"getFriendRequestList", "{\"Q\":\"x\\\\y\"}"},
                                                {"getRecommendFriend", ""}};
    std::string array;
    // The result is the caller's own string, returned by reference so that the call can be used
    // inside an expression.
    EXPECT_EQ(&getMultivMethodParam(pairs, array), &array);
    EXPECT_EQ(array,
              "[{\"method\":\"getIncreaseFriends\",\"param\":\"{\\\"TNUserID\\\":\\\"7\\\"}\"},"
              "{\"method\":\"getFriendRequestList\",\"param\":\"{\\\"Q\\\":\\\"x\\\\\\\\y\\\"}\"},"
              "{\"method\":\"getRecommendFriend\",\"param\":\"\"}]");
    // Read back, each parameter is its original text.
    KVJsonEngine* e = KVJsonEngine::create(array.c_str());
    ASSERT_TRUE(e);
    ASSERT_TRUE(e->getRootJson().IsArray());
    ASSERT_EQ(e->getRootJson().Size(), 3u);
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        EXPECT_EQ(KVJsonEngine::getStringValue_json(e->getRootJson()[i], "method", ""), pairs[i].m_strMethod);
        EXPECT_EQ(KVJsonEngine::getStringValue_json(e->getRootJson()[i], "param", "?"), pairs[i].m_strParam);
    }

    // The old text must be replaced, not appended to, and an empty list still gives a valid JSON
    // array.
    std::string none = "stale";
    EXPECT_EQ(getMultivMethodParam({}, none), "[]");

    SC_MultiHttpPostDataStructure batch("DEV1", pairs, "7", "K3Y", "doServiceArray", "1.0.0.3");
    // A batch is signed like a single request, except that doArray with the whole array text takes
    // the place of method and param. The sign therefore depends on the exact bytes of the array,
    // including its escaping and the order of the pairs.
    EXPECT_EQ(batch.m_strSign,
              md5(md5("deviceID=DEV1&methodName=doServiceArray&doArray=" + array + "&userId=7") + "&key=K3Y"));
    EXPECT_EQ(CNetMethod::getMultiHttpPostData(batch), "deviceID=DEV1&methodName=doServiceArray&doArray=" + array +
                                                           "&userId=7&version=1.0.0.3&sign=" + batch.m_strSign);
}

TEST_F(NetMethodTest, ShortConstructorsSignWithThePlayersAccount)
{
    // With no account set, the user id and key are empty, as the recomputed sign below confirms,
    // but the device id and version are still filled in.
    SC_HttpPostDataStructure before("updateEnterLoginTime", "{}", "doService");
    EXPECT_EQ(before.m_strUserID, "");
    EXPECT_FALSE(before.m_strDeviceID.empty());
    EXPECT_EQ(before.m_strVersion, "1.0.0.3");
    EXPECT_EQ(before.m_strSign, CNetMethod::calculateHttpPostDataSign(before.m_strDeviceID, "doService",
                                                                      "updateEnterLoginTime", "{}", "", ""));

    // From here on the short constructors pick up user 7 and key K3Y, while the device id must
    // stay the same as before login.
    ASSERT_TRUE(CUserInfo::shared()->setAccountInfo("7", "K3Y"));
    SC_HttpPostDataStructure after("getUserInfo", kParam7, "doService");
    EXPECT_EQ(after.m_strUserID, "7");
    EXPECT_EQ(after.m_strDeviceID, before.m_strDeviceID);
    EXPECT_EQ(after.m_strSign,
              CNetMethod::calculateHttpPostDataSign(after.m_strDeviceID, "doService", "getUserInfo", kParam7, "7", "K3Y"));

    std::vector<SC_HttpMethodAndParam> pairs = {{"getIncreaseFriends", kParam7}};
    SC_MultiHttpPostDataStructure batch(pairs, "doServiceArray");
    EXPECT_EQ(batch.m_strUserID, "7");
    EXPECT_EQ(batch.m_strSign, CNetMethod::calculateMultiHttpPostDataSign(batch.m_strDeviceID, "doServiceArray", pairs,
                                                                          "7", "K3Y"));
}

TEST_F(NetMethodTest, ResultOfOneMethodInABatchReply)
{
    // The first two elements are not objects and the third has no method; the search has to step
    // over all of them without failing. Method a occurs twice, with codes 1 and 2, to show that
    // the first match wins.
    const char* reply =
        "[7,\"x\",{\"method\":\"a\",\"result\":{\"code\":1,\"info\":[1,2]}},"
        "{\"result\":{\"code\":5}},"
        "{\"method\":\"a\",\"result\":{\"code\":2}},"
        "{\"method\":\"b\"},"
        "{\"method\":\"c\",\"result\":\"done\"}]";
    // A method that is found without a result gives the text null, while a method that is not
    // found gives a null pointer. Callers have to tell these two apart.
    struct Case {
        const char* reply;
        const char* method;
        const char* expected;  // NULL: none
    } cases[] = {
        {reply, "a", "{\"code\":1,\"info\":[1,2]}"},  // the first of two
        {reply, "b", "null"},                          // no "result"
        {reply, "c", "\"done\""},
        {reply, "d", NULL},
        {reply, "", NULL},
        {reply, NULL, NULL},
        {"", "a", NULL},
        {NULL, "a", NULL},
        {"{\"code\":903,\"info\":{},\"errMsg\":\"\"}", "a", NULL},  // an envelope fails the whole batch
        {"[{\"method\":\"a\",\"result\":1", "a", NULL},
    };
    for (const Case& c : cases) {
        // Starts with old text so that a failed lookup is seen to clear it; a caller reusing one
        // string must not read the previous result.
        std::string out = "stale";
        const char* got = CNetMethod::getResult_Json_ByMethod(out, c.reply, c.method);
        SCOPED_TRACE(std::string(c.reply ? c.reply : "(null)") + " / " + (c.method ? c.method : "(null)"));
        if (!c.expected) {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(out, "");
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got, c.expected);
            EXPECT_EQ(out, c.expected);
        }
    }
}

TEST_F(NetMethodTest, EnvelopeMembers)
{
    KVJsonEngine* full = KVJsonEngine::create("{\"code\":1,\"info\":{\"k\":2},\"errMsg\":\"fine\"}");
    ASSERT_TRUE(full);
    EXPECT_EQ(CNetMethod::getJsonValue_code(full).GetInt(), 1);
    EXPECT_TRUE(CNetMethod::getJsonValue_info(full).IsObject());
    EXPECT_STREQ(CNetMethod::getJsonValue_errMsg(full).GetString(), "fine");

    KVJsonEngine* bare = KVJsonEngine::create("{\"other\":1}");
    KVJsonEngine* array = KVJsonEngine::create("[1]");
    // A missing member, a root that is no object and a null engine all read as JSON null, so a
    // caller can test IsNull without checking the engine first. It must do so before GetInt or
    // GetString, which need a value of the right type.
    for (KVJsonEngine* e : {bare, array, (KVJsonEngine*)NULL}) {
        EXPECT_TRUE(CNetMethod::getJsonValue_code(e).IsNull());
        EXPECT_TRUE(CNetMethod::getJsonValue_info(e).IsNull());
        EXPECT_TRUE(CNetMethod::getJsonValue_errMsg(e).IsNull());
    }
}
