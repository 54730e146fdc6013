#ifndef __LOCAL_STORES_TEST_H__
#define __LOCAL_STORES_TEST_H__

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/CCTempDir.h"

namespace localstores {

// A temporary writable folder with the basic storage registered and user "7" (key "K3Y")
// logged in, as the shell and the login window do it. Every store is reset on both ends.
class LocalStoreTest : public ::testing::Test
{
protected:
    LocalStoreTest();
    ~LocalStoreTest() override;

    // The login's side: the player record's account, then the user step.
    static bool login(const std::string& userId, const std::string& key);
    // The logout's side: databases closed, the user part cleared, every store purged.
    static void logout();

    std::string root() const { return m_dir.path() + "TarnelsRoot/"; }
    std::string userFolder(const std::string& user) const { return root() + user + "/"; }

    cocos2d::testkit::TempDir m_dir;
};

// This test program run again as a second process on the same writable folder; its output.
// The arguments name one of the second process's jobs (see local_stores_main.cpp).
std::string runSecondProcess(const std::vector<std::string>& args, int* pStatus = NULL);

bool exists(const std::string& path);
// The bytes of a file; empty when it cannot be read.
std::string readFile(const std::string& path);
// The relative paths below a folder, sorted, folders ending in "/", joined by " ".
std::string listTree(const std::string& folder);
// The text of one entry of an XML key-value store file, read with tinyxml2; "<none>" when the
// file or the entry is missing.
std::string xmlEntry(const std::string& file, const char* key);
bool logged(const std::string& text);

}  // namespace localstores

#endif
