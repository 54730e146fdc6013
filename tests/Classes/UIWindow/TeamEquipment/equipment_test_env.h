#ifndef __EQUIPMENT_TEST_ENV_H__
#define __EQUIPMENT_TEST_ENV_H__

// The team equipment tests on the window-test kit: the sample player with 5000 gold and 85
// diamonds, and helpers to send a body to the stand-in server and to read the user store back.

#include <gtest/gtest.h>

#include <string>

#include "WindowDriver.h"

namespace equiptest {

class EquipmentTest : public ::testing::Test
{
protected:
    EquipmentTest();
    ~EquipmentTest() override;

    // Posts the body through the HTTP engine and answers the reply text.
    std::string send(const std::string& strBody);
    // The parameter text, exactly as sent, of the last logged request of that method.
    std::string lastParam(const std::string& strMethod);
    // A table's rows in key order, cells joined by "|", rows by "\n".
    static std::string rows(int nTable);
    static int gold();
    static int diamonds();

    windowkit::WindowDriver d;
};

}  // namespace equiptest

#endif
