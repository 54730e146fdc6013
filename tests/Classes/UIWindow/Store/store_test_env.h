#ifndef TARNELS_STORE_TEST_ENV_H
#define TARNELS_STORE_TEST_ENV_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowDriver.h"

namespace storetest {

// The test clock (2026-01-01 00:00:00 UTC).
const long long kNow = cocos2d::testkit::Harness::kDefaultClock;

// One offer as the server sends it.
std::string offer(const char* szId, int nType, int nGoodsID, int nLevel, int nAmount, int nPrice, int nPriceType,
                  bool bBought);
// A "getShopInfo" (or refresh) reply with the list's window, refresh hour and offers.
std::string shopReply(long long llStart, long long llEnd, const std::vector<std::string>& offers,
                      const std::string& strExtraInfo = "");
// The shop list held as a reply of that text would leave it.
void holdShopList(const std::string& strReply);
// The four sample offers: 8001 goods 11/101 x1 for 100 gold, 8002 goods 12/102 x2 for 20 diamonds
// (sold), 8003 equipment 15/201 for 50 diamonds, 8004 hero 1/301 x1 for 500 gold.
std::vector<std::string> sampleOffers();

class StoreTest : public ::testing::Test
{
protected:
    StoreTest();
    // The shop list held as a reply of that text would leave it.
    static void holdList(const std::string& strReply);
    // The rows of a user table as "a|b|...\n" lines.
    static std::string rows(int nTable);
    // The shop file deciphered and inflated; "<none>" when there is none.
    static std::string shopFile();
    // The offer ids of the held list with a '*' after a bought one.
    static std::string heldIds();
    // VIP benefit rows of level 1: refresh limit and gold limit.
    void limits(int nRefresh, int nGold);
    // Today's operation record of that type with that count.
    void usedToday(int nType, int nAmount);

    windowkit::WindowDriver d;
};

}  // namespace storetest

#endif
