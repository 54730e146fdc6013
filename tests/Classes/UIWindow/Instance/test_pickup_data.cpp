// The daily stamina and month-card pickup replies on their own: what they store, the error text
// they keep, and members a reply leaves out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"
#include "UIWindow/BuyPower/GUIBuyPowerData.h"
#include "WindowDriver.h"
#include "sqlite/KVSqliteMgr.h"

using windowkit::WindowDriver;

namespace {

class PickupDataTest : public ::testing::Test
{
protected:
    PickupDataTest()
    {
        // The SQLite manager would keep the previous test's user database open.
        KelvoDB::CKVSqliteMgr::purgeShared();
        d.player();
    }
    static SC_UserInfo& record() { return *CUserInfo::shared()->m_pUserInfo; }

    WindowDriver d;
};

struct Case
{
    const char* what;
    const char* reply;
    int nResult;
    int nValue;             // stamina or diamonds after the reply
    const char* errorText;  // the kept error text after the reply
    const char* log;        // a line the reply logs, or ""
};

}  // namespace

TEST_F(PickupDataTest, TheStaminaPickupReply)
{
    // The sample player has 42 stamina; the error text starts as "earlier".
    const std::vector<Case> cases = {
        {"granted", R"({"code":1,"errMsg":"","info":{"PhysicalPower":72,"StaminaPickupTime":"2026-01-01 12:10:00"}})", 1, 72,
         "earlier", ""},
        {"no stamina member", R"({"code":1,"errMsg":"","info":{"StaminaPickupTime":"2026-01-01 12:10:00"}})", 1, 42,
         "earlier", ""},
        // Granted without saying what: a success that keeps nothing (the catch-up brings it).
        {"no info", R"({"code":1,"errMsg":""})", 1, 42, "earlier", ""},
        {"code 0", R"({"code":0,"errMsg":"ignored","info":{}})", 0, 42, "earlier", "Error UIWindow!!!"},
        {"refused", R"({"code":4,"errMsg":"too late","info":{"PhysicalPower":99}})", 0, 42, "too late",
         "Error UIWindow!!!(too late)"},
        {"refused without text", R"({"code":4,"errMsg":7,"info":{}})", 0, 42, "earlier", "Error UIWindow!!!(earlier)"},
        {"code as text", R"({"code":"1","errMsg":"","info":{"PhysicalPower":99}})", 0, 42, "earlier", ""},
        {"not json", "{code", 0, 42, "earlier", ""},
        {"empty", "", 0, 42, "earlier", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.player();
        CGUIBuyPowerData::purgeShared();
        std::string setup = R"({"code":4,"errMsg":"earlier","info":{}})";
        EXPECT_EQ(0, CGUIBuyPowerData::shared()->parseGainPowerJsonData(&setup[0]));
        const int nLogged = c.log[0] ? d.logLines(c.log) : 0;
        std::string reply = c.reply;
        EXPECT_EQ(c.nResult, CGUIBuyPowerData::shared()->parseGainPowerJsonData(&reply[0]));
        EXPECT_EQ(c.nValue, record().m_nPhysicalPower);
        EXPECT_EQ(c.errorText, CGUIBuyPowerData::shared()->getErrorMsg());
        if (c.log[0]) { EXPECT_EQ(nLogged + 1, d.logLines(c.log)); }
        // The record on disk follows the one in memory.
        CUserInfo::purgeShared();
        ASSERT_TRUE(CUserInfo::shared()->setAccountInfo(windowkit::kUserId, windowkit::kUserKey));
        ASSERT_TRUE(CUserInfo::shared()->loadData_UserInfo());
        EXPECT_EQ(c.nValue, record().m_nPhysicalPower);
    }
}

TEST_F(PickupDataTest, TheMonthCardReply)
{
    // The sample player has 85 diamonds and 15400 gold.
    const std::vector<Case> cases = {
        {"granted", R"({"code":1,"errMsg":"","info":{"AntsCurrency":205,"GameCurrency":15500,"NewCurrency":120,
          "Monthcard_log":{"TNUserID":"10001","LastPickupTime1":"2026-01-01 08:00:00"}}})",
         1, 205, "earlier", ""},
        {"no diamond member", R"({"code":1,"errMsg":"","info":{"GameCurrency":15500,"NewCurrency":120}})", 1, 85,
         "earlier", ""},
        {"refused", R"({"code":6,"errMsg":"no card","info":{"AntsCurrency":999}})", 0, 85, "no card",
         "Error UIWindow!!!(no card)"},
        {"code 0", R"({"code":0,"errMsg":"x","info":{}})", 0, 85, "earlier", "Error UIWindow!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.player();
        CGuiBuyDiamondData::purgeShared();
        std::string setup = R"({"code":4,"errMsg":"earlier","info":{}})";
        EXPECT_EQ(0, CGuiBuyDiamondData::shared()->parseMonthCardDiamondData(&setup[0]));
        std::string reply = c.reply;
        EXPECT_EQ(c.nResult, CGuiBuyDiamondData::shared()->parseMonthCardDiamondData(&reply[0]));
        EXPECT_EQ(c.nValue, record().m_nAntsCurrency);
        EXPECT_EQ(c.errorText, CGuiBuyDiamondData::shared()->getErrorMsg());
        EXPECT_EQ(c.nResult ? 120 : 0, CGuiBuyDiamondData::shared()->getNewCurrency());
        if (c.nResult) { EXPECT_EQ("getMonthCardDiamond(120)", CGuiBuyDiamondData::shared()->pickupSuccessText()); }
        EXPECT_EQ(c.nResult ? 15500 : 15400, record().m_nGameCurrency);
    }
    ASSERT_NE(nullptr, CUserData::shared()->getSCMonthcard_log());
    EXPECT_EQ("2026-01-01 08:00:00", CUserData::shared()->getSCMonthcard_log()->LastPickupTime1);

    // Granted without saying what: a success that keeps nothing, and tells of no diamonds.
    for (const char* szReply : {R"({"code":1,"errMsg":""})", R"({"code":1,"errMsg":"","info":{"AntsCurrency":205}})"}) {
        SCOPED_TRACE(szReply);
        d.player();
        std::string reply = szReply;
        EXPECT_EQ(1, CGuiBuyDiamondData::shared()->parseMonthCardDiamondData(&reply[0]));
        EXPECT_EQ("ActivityGetRewardSuc", CGuiBuyDiamondData::shared()->pickupSuccessText());
    }
    EXPECT_EQ(205, record().m_nAntsCurrency);
}
