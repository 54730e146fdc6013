#include "kvdb_test_shell.h"

#include "base/CCConsole.h"

namespace kvdbtest {

StorageTest::StorageTest()
{
    m_dir.useAsWritablePath();
    cocos2d::CCConsoleCapture::clear();
}

}  // namespace kvdbtest
