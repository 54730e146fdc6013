#ifndef __STORAGE_WINDOWS_ENV_H__
#define __STORAGE_WINDOWS_ENV_H__

// The storage goods windows (compose, goods use, skill reset) and their requests on the
// window-test kit. The client and the stand-in server share one game table set:
//   hero 101 "Mira" (HeroNum 12, 1 to 5 stars, 10 pieces and 300 gold to merge, skill 7),
//   hero 102 "Tamsin" (HeroNum 13, 1 to 7 stars, skill 8);
//   goods 31 remould stone (type 11, skill 8), 41 remould piece (type 12, skill 8, 5 pieces and
//   100 gold), 42 gene piece (type 14, skill 7, 4 pieces), 43 magic shard (type 16, 6 pieces),
//   39 odd stone (type 11, naming skill 30, which neither side has);
//   skills 7 "Stone Wall" and 8 "Ember"; sub-goods 3 "Gold Dragon" (type 21, 500 gold a piece)
//   and 40 "Honey Cake" (type 22, 10 stamina a piece); the skill reset costs 2000 gold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowDriver.h"

namespace storagetest {

class StorageWindowsTest : public ::testing::Test
{
protected:
    StorageWindowsTest();
    ~StorageWindowsTest() override;

    // The player's records (a "UserData" object's members, without braces) and gold, the same on
    // the client and on the stand-in server.
    void records(const std::string& strUserData, int nGold = 5000);
    // A table's rows in key order, cells joined by "|", rows by "\n".
    static std::string rows(int nTable);
    static bool exec(const std::string& strSql);
    // The parameter text, exactly as sent, of the last logged request of that method.
    std::string lastParam(const std::string& strMethod);
    // The texts of the prompts now shown, oldest first.
    std::vector<std::string> promptTexts();

    windowkit::WindowDriver d;
};

}  // namespace storagetest

#endif
