// The economy windows drawn in pixel mode: each picture is written and not blank.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "buy_test_env.h"

using namespace buytest;
using windowkit::WindowDriver;

// Opens four windows one after another, each on a new pixel-mode driver with the same player and
// definitions, then saves a picture and checks that something was drawn. The definitions must be
// set before the window is pushed, because it is built from them. A failed push or screenshot ends
// the whole test, while a blank picture is reported and the next window still runs.
TEST(BuyScreens, TheDiamondStaminaAndVipWindowsDraw)
{
    const struct
    {
        const char* file;
        E_UIWindowId id;
        // An empty list means the window is pushed without parameters. The 2 for vip_des_show.png
        // selects the stamina prompt.
        std::initializer_list<int> params;
    } cases[] = {{"buy_diamond.png", E_UIWND_BuyDiamond, {}},
                 {"buy_power.png", E_UIWND_BuyPower, {}},
                 {"vip_describe.png", E_UIWND_VipDescribe, {}},
                 {"vip_des_show.png", E_UIWND_VipDesShow, {2}}};
    for (const auto& c : cases) {
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        // With a step of 100 per level, level 3 needs 300, so a level 2 player at 260 gives a
        // partly filled ratio.
        d.player("\"VIPLevel\":2,\"CumulateRMB\":260");
        d.definitions("VIPDefinition", vipRows(15, 100));
        d.definitions("VIPBenefitDefinition",
                      R"([{"VIPLevel":2,"BenefitType":11,"BenefitAmount":6,"BenefitDescription":"Buy stamina six times a day"},)"
                      R"({"VIPLevel":2,"BenefitType":12,"BenefitAmount":7,"BenefitDescription":"Buy gold seven times a day"},)"
                      R"({"VIPLevel":2,"BenefitType":14,"BenefitAmount":4,"BenefitDescription":"Refresh the store four times a day"}])");
        d.definitions("TNPriceDefinition", R"([{"UIType":11,"CurrencyType":2,"UnitPrice":50,"PurchaseTimes":1,"Effect":120}])");
        // The three rows cover different looks of an entry: a plain one, a monthly card with a
        // discount period and description, and a recommended one.
        d.definitions("DepositDefinition",
                      R"([{"DepositDefinitionID":"1","AntsCurrency":60,"Price":6,"Ratio":1,"CurrencyName":"元","Channel":105,)"
                      R"("DepositIcon":"icon_diamond.png"},)"
                      R"({"DepositDefinitionID":"2","AntsCurrency":300,"Price":30,"Ratio":1,"CurrencyName":"元","Channel":105,)"
                      R"("MonthlyCardFlag":1,"DepositIcon":"icon_diamond.png","DiscountStartTime":"2025-12-01 00:00:00",)"
                      R"("DiscountEndTime":"2026-01-31 23:59:59","Description":"100 diamonds a day for 30 days"},)"
                      R"({"DepositDefinitionID":"3","AntsCurrency":980,"Price":98,"Ratio":1,"CurrencyName":"元","Channel":105,)"
                      R"("RecommendFlag":1,"DepositIcon":"icon_diamond.png"}])");
        ASSERT_NE(nullptr, d.pushWindow(c.id, c.params.size() ? wndtest::params(c.params) : cc_params(), c.params.size() > 0))
            << c.file;
        // Lets the window run some frames before its picture is taken.
        d.step(12);
        ASSERT_TRUE(d.keepScreenshot(c.file)) << c.file;
        EXPECT_TRUE(d.looksDrawn()) << c.file;
    }
}
