#include "kvdb_test_shell.h"

#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "sqlite/KVSqliteMgr.h"

namespace kvdbtest {

bool logged(const std::string& text)
{
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

StorageTest::StorageTest()
{
    // The storage layout and the open databases live for the process; each test starts
    // with none, below its own folder.
    KelvoDB::CKVSqliteMgr::purgeShared();
    KelvoDB::CKVDBConfig::clearAllForTests();
    m_dir.useAsWritablePath();
    cocos2d::CCConsoleCapture::clear();
}

StorageTest::~StorageTest()
{
    KelvoDB::CKVSqliteMgr::purgeShared();
    KelvoDB::CKVDBConfig::clearAllForTests();
}

}  // namespace kvdbtest
