#ifndef __USER_INFO_TEST_SUPPORT_H__
#define __USER_INFO_TEST_SUPPORT_H__

#include <gtest/gtest.h>

#include <string>

#include "DataPool/UserInfo/UserInfo.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

// A temporary storage root with user "7" (key "K3Y") registered as the login does, and a fresh
// player record.
class UserInfoTest : public ::testing::Test
{
protected:
    UserInfoTest();
    ~UserInfoTest() override;

    static CUserInfo* info() { return CUserInfo::shared(); }
    // The record file's plain text through the data-file layer; empty when it cannot be read.
    static std::string plainFile();
    static bool fileExists();
    static void removeFile();

    cocos2d::testkit::Harness h;
    cocos2d::testkit::TempDir dir;
};

#endif
