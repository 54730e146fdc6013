// The publisher's login-verify and pay queries against the stand-in service, which checks each
// sign with its own code and the app key it shares with the client's configuration.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include "Config/TarnelsConfig.h"
#include "GameServerEnvironment.h"
#include "cocos2d.h"
#include "sdk/BasePlatformSDK.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sdk/PlatformSDK.h"
#include "sdk/SDKUtils.h"
#include "sdk_test_env.h"
#include "testkit/CCTempDir.h"

USING_NS_CC;

namespace {
// The query's names in order and its raw values.
std::vector<std::pair<std::string, std::string>> fieldsOf(const std::string& query)
{
    // Names and values are left encoded as they were sent, so that the tests can check the
    // encoding itself.
    std::vector<std::pair<std::string, std::string>> fields;
    size_t at = 0;
    // The bound includes the end of the text, so an empty last field is kept: "a=1&" gives a field
    // "a" with value "1" and then one with an empty name and value. An empty query gives one such
    // empty field.
    while (at <= query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        std::string part = query.substr(at, end - at);
        size_t eq = part.find('=');
        // The split is at the first '=', and any later one stays in the value: "a=b=c" gives "a"
        // and "b=c". A part without '=' becomes a name with an empty value.
        fields.push_back({part.substr(0, eq), eq == std::string::npos ? "" : part.substr(eq + 1)});
        at = end + 1;
    }
    return fields;
}

std::vector<gameserver::LogEntry> publisherLog(const std::string& path)
{
    std::vector<gameserver::LogEntry> out;
    for (const auto& e : gameserver::GameServer::shared().log())
        if (e.path == path) out.push_back(e);
    return out;
}

// Counts which of the loading view's three nodes are direct children of the running scene. 3 means
// the view is whole and 0 that it is gone; 1 or 2 would show a view added or removed only in part.
int loadingNodes()
{
    CCScene* pScene = CCDirector::sharedDirector()->getRunningScene();
    int n = 0;
    for (int tag : {BasePlatformSDK::kLoadingLabelTag, BasePlatformSDK::kLoadingSpinnerTag,
                    BasePlatformSDK::kLoadingDimTag})
        n += pScene->getChildByTag(tag) ? 1 : 0;
    return n;
}

// The bytes are chosen so that their Base64 text holds '/', '+' and '=', each of which must be
// escaped in a query.
const char* const c_szCp = "|?\xc3\xbf\xe4\xb8\xad";  // Base64 "fD/Dv+S4rQ=="
}  // namespace

TEST(PublisherQueries, TheLoginVerifyQueryAndTheSessionItGives)
{
    SdkEnv env;
    // The token holds a space, a plus, an ampersand and an equals sign. Sent unescaped, the last
    // two would break the query into other fields; encoded, the token reads "tok+en%2B%26%3D".
    CDesktopChannelStore::shared()->setLoginOutcome(CDesktopChannelStore::eLogin_Token, "tok en+&=");
    SDK::GameSdk::login();
    // The view is up as soon as login returns, before a frame has been stepped, and is gone once
    // the answer has been handled.
    EXPECT_EQ(loadingNodes(), 3);
    env.settleHttp();
    EXPECT_EQ(loadingNodes(), 0);

    auto log = publisherLog("/login");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].signOk, 1) << log[0].line;
    const std::string key = CTarnelsConfig::getPublisherAppKey();
    auto fields = fieldsOf(log[0].paramText);
    // The comparison covers the order of the fields as well as their values. The sign is the MD5
    // of "desktop7988143" followed directly by the app key, with no separators.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"channel", "desktop"}, {"appid", "7988"}, {"gameid", "143"}, {"uid", ""},
        {"name", ""}, {"sessionid", "tok+en%2B%26%3D"}, {"extra", ""}, {"extra2", ""},
        {"sign", SDKUtils::encryptMD5String(std::string("desktop") + "7988" + "143" + "" + key)},
    };
    EXPECT_EQ(fields, expected);
    // The key may enter the query only through the hash in the sign.
    EXPECT_EQ(log[0].paramText.find(key), std::string::npos) << "the app key is never sent";

    ASSERT_EQ(SdkEnv::logins().size(), 1u);
    const SdkEnv::LoginResult& r = SdkEnv::logins()[0];
    EXPECT_EQ(r.nCode, 0);
    EXPECT_EQ(r.strUser, "desktop");
    EXPECT_EQ(r.strPlatform, "70001");
    rapidjson::Document session;
    // The session text handed to the login callback is Base64 around a JSON object, so it is
    // decoded before it is parsed.
    std::string json = SDKUtils::decodeBase64String(r.strSession);
    ASSERT_FALSE(session.Parse(json.c_str()).HasParseError()) << json;
    const std::map<std::string, std::string> members = {
        {"channel", "desktop"}, {"appid", "7988"}, {"platformid", "70001"}, {"name", ""}, {"avatar", ""},
        {"sex", ""}, {"nick", ""}, {"logintime", "2026-01-01 08:00:00"}, {"cpinfo", ""},
        {"sign", "3b1f0c5e9d2a4b6c8e0f1a3c5e7d9b2f"},
    };
    // An equal count, with each expected name found below, leaves no room for an extra member.
    ASSERT_EQ(session.MemberCount(), members.size());
    for (const auto& m : members) {
        // Presence and type are checked first, because RapidJSON asserts when a missing member is
        // indexed or GetString is called on another type.
        ASSERT_TRUE(session.HasMember(m.first.c_str()) && session[m.first.c_str()].IsString()) << m.first;
        EXPECT_EQ(session[m.first.c_str()].GetString(), m.second) << m.first;
    }
    EXPECT_EQ(PlatformSDK::sharedInstance()->platformId, "70001");
}

TEST(PublisherQueries, LoginAnswersByCode)
{
    struct Case
    {
        const char* szAnswer;
        int nCode;
    };
    // The code is accepted as text or as a number, but "1x" is refused, so a leading 1 is not
    // enough. A missing code, an array and a bare string are valid JSON and still have to end as
    // failed logins, not as silence.
    const Case cases[] = {
        {"{\"code\":\"1\",\"platformid\":\"70009\",\"logintime\":\"t\",\"sign\":\"s\"}", 0},
        {"{\"code\":1,\"platformid\":70009,\"logintime\":\"t\",\"sign\":\"s\"}", 0},
        {"{\"code\":0,\"platformid\":\"70009\"}", 1},
        {"{\"code\":\"1x\",\"platformid\":\"70009\"}", 1},
        {"{\"platformid\":\"70009\"}", 1},
        {"[1]", 1},
        {"\"not an object\"", 1},
    };
    for (const Case& c : cases) {
        SdkEnv env;
        cocos2d::testkit::TempDir dir;
        // The canned answer is in place before login starts the query that it answers.
        ASSERT_TRUE(dir.write("publisher.login.json", c.szAnswer));
        ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(dir.path()));
        SDK::GameSdk::login();
        env.settleHttp();
        ASSERT_EQ(SdkEnv::logins().size(), 1u) << c.szAnswer;
        EXPECT_EQ(SdkEnv::logins()[0].nCode, c.nCode) << c.szAnswer;
        if (c.nCode == 0) {
            // One accepted answer carries the platform id as a number and the other as text; both
            // reach the callback as the text "70009".
            EXPECT_EQ(SdkEnv::logins()[0].strPlatform, "70009");
        }
    }
}

TEST(PublisherQueries, ThePayQueryCarriesTheAmountAndTheEncodedCpInfo)
{
    SdkEnv env;
    // The login comes first because the pay query carries the platform id that it gives, checked
    // below as 70001.
    SDK::GameSdk::login();
    env.settleHttp();
    SDK::GameSdk::pay(1, 600, "diamond 60", "60 diamonds", "10001", "Ann", "24003", c_szCp, SdkEnv::onPay1);
    env.settleHttp();
    auto log = publisherLog("/pay");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].signOk, 1) << log[0].line;
    const std::string& query = log[0].paramText;
    // The closing '&' pins the last value, so 6000 would not pass for 600. The query carries the
    // amount as it was given to pay, not the "6" that the payment view shows.
    EXPECT_NE(query.find("&productid=diamond+60&productcount=1&originalmoney=600&money=600&"), std::string::npos)
        << query;
    EXPECT_NE(query.find("&cpinfo=fD%2FDv%2BS4rQ%3D%3D&"), std::string::npos) << query;
    auto fields = fieldsOf(query);
    std::vector<std::string> names;
    for (const auto& f : fields) names.push_back(f.first);
    EXPECT_EQ(names, (std::vector<std::string>{"channel", "appid", "gameid", "platformid", "productid",
                                               "productcount", "originalmoney", "money", "cpinfo", "sign"}));
    EXPECT_EQ(fields[3].second, "70001");
    ASSERT_EQ(SdkEnv::pays1().size(), 1u);
    EXPECT_EQ(SdkEnv::pays1()[0].nCode, 0);
}

TEST(PublisherQueries, APayAnswerWithoutAnOrderEndsSilently)
{
    SdkEnv env;
    cocos2d::testkit::TempDir dir;
    // A code of 1 with no order: the answer is readable, but there is nothing to open a payment
    // with.
    ASSERT_TRUE(dir.write("publisher.pay.json", "{\"code\":1}"));
    ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(dir.path()));
    SDK::GameSdk::pay(1, 600, "diamond_60", "60 diamonds", "10001", "Ann", "24003", "cp", SdkEnv::onPay1);
    env.settleHttp();
    // The query did go out, so the silence checked below comes from the answer and not from a
    // payment that never started.
    EXPECT_EQ(publisherLog("/pay").size(), 1u);
    EXPECT_TRUE(SdkEnv::pays1().empty());
    EXPECT_TRUE(CDesktopChannelStore::shared()->payments().empty());
    EXPECT_EQ(SDK::GameSdk::s_payCallback, &SdkEnv::onPay1) << "the slot waits for a later result";
    // The product is kept along with the slot, unlike after a failed transfer, which reports code
    // 1 and clears it.
    EXPECT_EQ(PlatformSDK::sharedInstance()->productId, "diamond_60");
    EXPECT_EQ(loadingNodes(), 0);
}

TEST(PublisherQueries, AFailedTransferEndsInPayFailWithNoOrder)
{
    SdkEnv env;
    // A port nobody listens on.
    BasePlatformSDK::setPublisherService(BasePlatformSDK::getLoginUrl(), "http://127.0.0.1:1/pay",
                                         BasePlatformSDK::getAppKey());
    // The address set above lasts until the next environment's constructor sets the configured
    // service again.
    SDK::GameSdk::pay(1, 600, "diamond_60", "60 diamonds", "10001", "Ann", "24003", "cp", SdkEnv::onPay1);
    env.settleHttp();
    ASSERT_EQ(SdkEnv::pays1().size(), 1u);
    EXPECT_EQ(SdkEnv::pays1()[0].nCode, 1);
    // onPay1 records a null order as "(null)", so this also shows that the callback was given an
    // empty string and not a null pointer.
    EXPECT_EQ(SdkEnv::pays1()[0].strOrder, "");
    EXPECT_TRUE(PlatformSDK::sharedInstance()->productId.empty());
    EXPECT_EQ(loadingNodes(), 0);
}

TEST(PublisherQueries, TheLoadingViewIsAddedOnceAndRemovedWhole)
{
    SdkEnv env;
    PlatformSDK* pGlue = PlatformSDK::sharedInstance();
    CCScene* pScene = CCDirector::sharedDirector()->getRunningScene();
    const unsigned int nBefore = pScene->getChildrenCount();
    pGlue->showLoadingView("first");
    // A second call while the view is up must not stack another one: the scene gains three
    // children in all, not six.
    pGlue->showLoadingView("second");
    EXPECT_EQ(pScene->getChildrenCount(), nBefore + 3);
    EXPECT_EQ(loadingNodes(), 3);
    pGlue->hideLoadingView();
    EXPECT_EQ(pScene->getChildrenCount(), nBefore);
    // Hiding a view that is no longer there has to leave the scene as it is.
    pGlue->hideLoadingView();
    EXPECT_EQ(loadingNodes(), 0);
}

namespace {
// Hands answers straight to the readers, as the network would.
class AnswerReader : public BasePlatformSDK
{
public:
    using BasePlatformSDK::onLoginAnswer;
    using BasePlatformSDK::onPayAnswer;
};

// Takes the place of the facade's listener and only counts, so an answer's outcome can be read
// without going through the callback slots.
struct CountingListener : IResultListener
{
    int nLoginFails = 0, nLoginSuccesses = 0, nPayFails = 0;
    void onLoginSuccess(const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&) override
    {
        ++nLoginSuccesses;
    }
    void onLoginFail() override { ++nLoginFails; }
    void onPayFail(const std::string&) override { ++nPayFails; }
};
}  // namespace

TEST(PublisherQueries, DeeplyNestedOrUnreadableAnswersAreFailedReplies)
{
    SdkEnv env;
    // Two million levels would exhaust the stack of a reader that recursed once for each. The
    // first text never closes its brackets and is malformed as well; the second is well formed, so
    // only its depth can get it refused.
    const std::string deepOpen(2000000, '[');
    const std::string deepClosed = deepOpen + std::string(2000000, ']');
    // A good answer (login and order alike), nested to the readers' limit of 200 levels and one
    // past it.
    const auto withOrder = [](unsigned levels) {
        // The outer object is itself one level, hence levels - 1 arrays inside it: withOrder(200)
        // is the object plus 199 arrays.
        return "{\"code\":1,\"order\":\"O-1\",\"x\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    const std::string atLimit = withOrder(200), pastLimit = withOrder(201);
    const struct
    {
        const std::string* pBody;
        bool bRead;
    } cases[] = {{&deepOpen, false}, {&deepClosed, false}, {&pastLimit, false}, {&atLimit, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pBody->size());
        // A new reader and listener for each text, so the counts start at zero and no order is
        // left over from the text before.
        auto pReader = std::make_shared<AnswerReader>();
        auto pListener = std::make_shared<CountingListener>();
        pReader->listener = pListener;
        pReader->onLoginAnswer(true, *c.pBody);
        EXPECT_EQ(pListener->nLoginFails, c.bRead ? 0 : 1);
        EXPECT_EQ(pListener->nLoginSuccesses, c.bRead ? 1 : 0);
        // Set so that its clearing can be seen; it must be empty afterwards whether the answer was
        // refused or read.
        pReader->productId = "diamond_60";
        pReader->onPayAnswer(true, *c.pBody);
        // Refused, the answer fails the payment; read, its order opens the channel's payment.
        EXPECT_EQ(pListener->nPayFails, c.bRead ? 0 : 1);
        EXPECT_TRUE(pReader->productId.empty());
        EXPECT_EQ(pReader->order, c.bRead ? "O-1" : "");
    }
    auto pReader = std::make_shared<AnswerReader>();
    auto pListener = std::make_shared<CountingListener>();
    pReader->listener = pListener;
    // The text stops before the value, so it does not parse and counts as a failure. A complete
    // answer that merely lacks an order ends silently instead.
    pReader->onPayAnswer(true, "{\"order\":");
    EXPECT_EQ(pListener->nPayFails, 1) << "a cut-off answer fails the payment instead of leaving it waiting";
    EXPECT_EQ(loadingNodes(), 0);
}
