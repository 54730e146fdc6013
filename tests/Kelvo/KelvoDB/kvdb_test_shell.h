#ifndef __KVDB_TEST_SHELL_H__
#define __KVDB_TEST_SHELL_H__

#include <gtest/gtest.h>

#include <string>

#include "kvdb_shell_maps.h"
#include "testkit/CCTempDir.h"

namespace kvdbtest {

// True when a captured log line contains the text.
bool logged(const std::string& text);

// Every test works on real files below its own temporary writable folder.
class StorageTest : public ::testing::Test
{
protected:
    StorageTest();
    ~StorageTest() override;
    std::string root() const { return m_dir.path() + "TarnelsRoot/"; }
    std::string userFolder(const std::string& user) const { return root() + user + "/"; }

    cocos2d::testkit::TempDir m_dir;
};

}  // namespace kvdbtest

#endif
