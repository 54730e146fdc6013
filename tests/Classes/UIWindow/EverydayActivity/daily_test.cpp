/*
 * Gives the daily tests a common starting state and short text forms of what the windows leave
 * behind. The fixture drops both shared data objects before it sets the clock and a level 20
 * player, and drops them again at the end, so no cached list or record reaches the next test. The
 * free helpers turn table rows and window arguments into comma-joined strings that a single
 * EXPECT_EQ can compare.
 */
#include "daily_test.h"

#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"
#include "UIWindow/Register/GUIRegisterData.h"
#include "base_inc/KVDBConfig.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace dailytest {

std::string userColumn(int nTable, const std::string& strSelect, const std::string& strWhere)
{
    SC_JsonRecord result;
    const std::string sql =
        "SELECT " + strSelect + " FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " WHERE " + strWhere +
                            " ORDER BY 1;";
    // A failed query gives a text of its own, as "" already means that no row matched.
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) text += (text.empty() ? "" : ",") + (row.empty() ? "" : row[0].strValue);
    return text;
}

std::string args(cc_params& params)
{
    std::string text;
    // get_param counts from 1, so the loop runs up to and including size().
    for (unsigned long i = 1; i <= params.size(); ++i) {
        cc_objval* p = params.get_param(i);
        text += (text.empty() ? "" : ",") + (p->getString() ? std::string(p->getString()) : std::to_string(p->getInt()));
    }
    return text;
}

DailyTest::DailyTest()
{
    CGUIRegisterData::purgeShared();
    CGUIActivityRewardData::purgeShared();
    d.setClock(kMorning);
    d.player("\"Level\":20,\"VIPLevel\":0,\"AntsCurrency\":85,\"GameCurrency\":15400,\"PhysicalPower\":42");
}

DailyTest::~DailyTest()
{
    CGUIRegisterData::purgeShared();
    CGUIActivityRewardData::purgeShared();
}

void DailyTest::bonus(int nPickupAmount, const std::string& strLastPickupTime)
{
    d.userRecords(R"({"TNUserLoginBonus":[{"TNUserLoginBonusID":"lb1","CurrentYearAndMonth":"1","PickupAmount":)" +
                  std::to_string(nPickupAmount) + R"(,"LastPickupTime":")" + strLastPickupTime + "\"}]}");
}

int DailyTest::requestsOf(const std::string& strMethod)
{
    int n = 0;
    for (const auto& entry : d.requests()) n += entry.method == strMethod ? 1 : 0;
    return n;
}

}  // namespace dailytest
