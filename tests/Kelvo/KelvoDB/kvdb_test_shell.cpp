#include "kvdb_test_shell.h"

#include "base/CCConsole.h"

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
    m_dir.useAsWritablePath();
    cocos2d::CCConsoleCapture::clear();
}

}  // namespace kvdbtest
