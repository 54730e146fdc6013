/*
 * Gives each user-info test its own writable folder and a logged-in user, and lets it read, look
 * for or delete the stored record file.
 */
#include "UserInfoTestSupport.h"

#include <unistd.h>

#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "local/KVFileAccess.h"

using namespace KelvoDB;

UserInfoTest::UserInfoTest()
{
    // The folder is set before the init calls, so that they already work with it.
    dir.useAsWritablePath();
    EXPECT_TRUE(kvdbtest::initBasicAsShell());
    EXPECT_TRUE(kvdbtest::initUserAsShell("7", "K3Y"));
    cocos2d::CCConsoleCapture::clear();
}

UserInfoTest::~UserInfoTest()
{
    CUserInfo::purgeShared();
    CKVDBConfig::clearUserRelated();
}

std::string UserInfoTest::plainFile()
{
    char* data = NULL;
    long size = 0;
    // A failed read gives the same empty text as an empty file; fileExists tells them apart.
    if (!CKVFileAccess::readFile(LDBT_UserInfo, TblUserInfo_UserInfo, &data, &size)) return std::string();
    std::string text(data, (size_t)size);
    // The buffer belongs to the caller, so it is freed after the copy.
    delete[] data;
    return text;
}

static std::string recordPath() { return CKVDBConfig::getDBPath(LDBT_UserInfo) + "TBL_UserInfo"; }

bool UserInfoTest::fileExists() { return access(recordPath().c_str(), F_OK) == 0; }

void UserInfoTest::removeFile() { unlink(recordPath().c_str()); }
