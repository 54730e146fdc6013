#ifndef TARNELS_DAILY_TEST_H
#define TARNELS_DAILY_TEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowDriver.h"

namespace dailytest {

// 2026-01-15 10:00:00 in the kit's zone (UTC): a game day that began at 05:00 today.
const long long kMorning = cocos2d::testkit::Harness::kDefaultClock + 14 * 86400 + 10 * 3600;

// The first column of each row of a user table, in key order, joined by ",".
std::string userColumn(int nTable, const std::string& strSelect, const std::string& strWhere = "1");
// The ints of an argument list, joined by ","; a text shows as itself.
std::string args(cc_params& params);

class DailyTest : public ::testing::Test
{
protected:
    DailyTest();
    ~DailyTest() override;

    // The login-bonus record of January.
    void bonus(int nPickupAmount, const std::string& strLastPickupTime);
    int requestsOf(const std::string& strMethod);

    windowkit::WindowDriver d;
};

}  // namespace dailytest

#endif
