#ifndef __TEAM_REQUEST_ENV_H__
#define __TEAM_REQUEST_ENV_H__

// The card-team tests on the window-test kit: the sample player (user 10001) with five hero
// cards h1 to h5 (h1 and h2 in use by team "ct7", number 2, at positions 1 and 2), three hero
// definitions, real storage in a temporary folder and this test's stand-in server session.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/HttpEngine.h"
#include "WindowDriver.h"

namespace teamtest {

class TeamTest : public ::testing::Test
{
protected:
    // Without the sample cards the store starts with no hero card and no team.
    explicit TeamTest(bool bSampleCards = true);
    ~TeamTest() override;

    // Posts the body through the HTTP engine with the reply going to the member of the target
    // (or to a recorder when the target is null); returns the reply the recorder got.
    std::string send(const std::string& strBody, cocos2d::CCObject* pTarget = nullptr, SEL_HttpEngineCallback pfn = nullptr);
    // The (method, parameter exactly as sent) of the last logged request.
    std::pair<std::string, std::string> lastRequest();
    // Every hero card's Used column in SQLite, "h1:1 h2:0 ...".
    static std::string usedInDatabase();
    // A table's rows in key order, cells joined by "|", rows by "\n".
    static std::string rows(int nTable);

    windowkit::WindowDriver d;
};

}  // namespace teamtest

#endif
