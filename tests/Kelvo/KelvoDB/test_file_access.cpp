#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>
#include <string>
#include <unistd.h>
#include <vector>

#include "base_inc/KVDBConfig.h"
#include "kvdb_test_shell.h"
#include "local/KVFileAccess.h"
#include "local/KVFileCommit.h"
#include "platform/CCBackgroundWork.h"
#include "rc4/KVRC4.h"

using namespace KelvoDB;
using namespace kvdbtest;

namespace {

std::string hex(const std::string& bytes)
{
    std::string text;
    char buf[4];
    for (unsigned char c : bytes) {
        snprintf(buf, sizeof buf, "%02X", c);
        text += buf;
    }
    return text;
}

std::string rc4(std::string key, std::string data)
{
    CKVRC4::rc4_encrypt((unsigned char*)&key[0], key.size(), (unsigned char*)&data[0], data.size());
    return data;
}

// Runs the independent reader; false when it refuses the file.
bool pythonDecode(const std::string& path, const std::string& key, std::string& plain)
{
    std::string command = std::string(TARNELS_PYTHON3) + " " + KVDATA_READER + " '" + path + "' '" + key + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    plain.clear();
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) plain.append(buf, n);
    return pclose(pipe) == 0;
}

bool writeText(E_LocalDBType type, const char* name, std::string text)
{
    return CKVFileAccess::writeFile(type, name, text.empty() ? NULL : &text[0], (long)text.size());
}

// The read's bytes including the terminating zero; "<fail>" when it fails.
std::string readWithZero(E_LocalDBType type, const char* name)
{
    char* data = NULL;
    long size = -1;
    if (!CKVFileAccess::readFile(type, name, &data, &size)) return "<fail>";
    std::string bytes(data, size + 1);
    delete[] data;
    return bytes;
}

class FileAccessTest : public StorageTest
{
protected:
    void login()
    {
        ASSERT_TRUE(initBasicAsShell());
        ASSERT_TRUE(initUserAsShell("100234", kUserKey));
    }
    static constexpr const char* kUserKey = "9f2c41d7aa30e85b";
    // Queues a save of the player file with the queue held, and lets the queue go from another
    // thread once the caller waits for it: what the caller does next has to wait for the save.
    static std::thread queueSaveReleasedWhenAwaited(const std::string& text)
    {
        CKVFileCommit::holdQueue(true);
        {
            CKVCommitBehind behind;
            EXPECT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", text));
        }
        return std::thread([]() {
            EXPECT_TRUE(CKVFileCommit::awaitQueueWaiter()) << "nothing waited for the queued save";
            CKVFileCommit::holdQueue(false);
        });
    }
};

TEST(RC4Test, PublishedVectorsAndInverse)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
        {"Wiki", "pedia", "1021BF0420"},
        {"Secret", "Attack at dawn", "45A01F645FC35B383552544B9BF5"},
    };
    for (const Case& c : cases) {
        std::string cipher = rc4(c.key, c.plain);
        EXPECT_EQ(c.cipher, hex(cipher)) << c.key;
        std::string key = c.key;
        CKVRC4::rc4_decrypt((unsigned char*)&key[0], key.size(), (unsigned char*)&cipher[0], cipher.size());
        EXPECT_EQ(c.plain, cipher);
    }
}

TEST_F(FileAccessTest, ThreeLettersComeBackWithATerminatingZero)
{
    login();
    ASSERT_TRUE(writeText(LDBT_InstanceData, "abc", "abc"));
    char* data = NULL;
    long size = 0;
    ASSERT_TRUE(CKVFileAccess::readFile(LDBT_InstanceData, "abc", &data, &size));
    EXPECT_EQ(3, size);
    EXPECT_EQ(std::string("abc\0", 4), std::string(data, 4));
    delete[] data;
}

TEST_F(FileAccessTest, FileIsRC4OverALevelNineZlibStreamThatPythonDecodes)
{
    login();
    std::string text = "{\"info\":{\"Name\":\"\xe5\xbc\xa0\\u0000\",\"Gold\":1500}}";
    for (int i = 0; i < 200; ++i) text += "padding that deflates well ";
    ASSERT_TRUE(CKVFileAccess::writeFile(LDBT_UserInfo, TblUserInfo_UserInfo, &text[0], (long)text.size()));

    std::string path = userFolder("100234") + "DIR_UserInfo/TBL_UserInfo";
    std::string file = readBytes(path);
    std::string plain = rc4(kUserKey, file);
    EXPECT_EQ("78DA", hex(plain.substr(0, 2)));
    EXPECT_EQ(file, rc4(kUserKey, plain));

    std::string decoded;
    ASSERT_TRUE(pythonDecode(path, kUserKey, decoded));
    EXPECT_EQ(text, decoded);
    EXPECT_FALSE(pythonDecode(path, "another key", decoded));

    char* data = NULL;
    long size = 0;
    ASSERT_TRUE(CKVFileAccess::readFile(LDBT_UserInfo, TblUserInfo_UserInfo, &data, &size));
    EXPECT_EQ(text, std::string(data, size));
    delete[] data;
}

TEST_F(FileAccessTest, DefaultKeyFileReadsAsMissingOnceAUserKeyIsSet)
{
    ASSERT_TRUE(initBasicAsShell());
    ASSERT_TRUE(writeText(LDBT_ServersData, "servers", "[1,2,3]"));
    std::string decoded;
    ASSERT_TRUE(pythonDecode(root() + "DIR_ServersData/servers", ns_KVFileAccess::c_szDefaultEncryptionKey, decoded));
    EXPECT_EQ("[1,2,3]", decoded);
    EXPECT_EQ(std::string("[1,2,3]\0", 8), readWithZero(LDBT_ServersData, "servers"));

    ASSERT_TRUE(initUserAsShell("100234", kUserKey));
    EXPECT_EQ("<fail>", readWithZero(LDBT_ServersData, "servers"));
    // Files of a previous key behave as missing; a new write takes the current key.
    ASSERT_TRUE(writeText(LDBT_ServersData, "servers", "[4]"));
    EXPECT_EQ(std::string("[4]\0", 4), readWithZero(LDBT_ServersData, "servers"));
}

TEST_F(FileAccessTest, RefusedBlocksAndNamesLeaveTheDiskAlone)
{
    login();
    ASSERT_TRUE(writeText(LDBT_ShopData, "shop", "first"));
    std::string path = userFolder("100234") + "DIR_ShopData/shop";
    std::string before = readBytes(path);
    std::string tree = listTree(m_dir.path());

    char zeroLed[] = {'\0', 'x', 'y'};
    char text[] = "text";
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_ShopData, "shop", zeroLed, 3));
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_ShopData, "shop", text, 0));
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_ShopData, "shop", text, -1));
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_ShopData, "shop", NULL, 4));
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_ShopData, "", text, 4));
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_ShopData, (const char*)NULL, text, 4));
    EXPECT_FALSE(CKVFileAccess::writeFile((E_LocalDBType)12, "x", text, 4));
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_InstanceData, 2, text, 4));
    EXPECT_EQ(before, readBytes(path));

    char* data = (char*)0x1;
    long size = 77;
    EXPECT_FALSE(CKVFileAccess::readFile(LDBT_InstanceData, 2, &data, &size));
    EXPECT_FALSE(CKVFileAccess::readFile((E_LocalDBType)12, "x", &data, &size));
    EXPECT_FALSE(CKVFileAccess::readFile(LDBT_ShopData, "missing", &data, &size));
    EXPECT_FALSE(CKVFileAccess::readData("", &data, &size));
    EXPECT_EQ((char*)0x1, data);
    EXPECT_EQ(77, size);
    EXPECT_EQ(tree, listTree(m_dir.path()));
}

TEST_F(FileAccessTest, DamagedFilesFailToRead)
{
    login();
    ASSERT_TRUE(writeText(LDBT_InstanceSyncData, "rec", "a battle record long enough to matter"));
    std::string path = userFolder("100234") + "DIR_InstanceSyncData/rec";
    std::string good = readBytes(path);
    std::vector<std::string> damaged = {"", good.substr(0, good.size() - 1), good.substr(0, 2), good + "x"};
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x40;
    damaged.push_back(flipped);
    for (size_t i = 0; i < damaged.size(); ++i) {
        ASSERT_TRUE(m_dir.write("TarnelsRoot/100234/DIR_InstanceSyncData/rec", damaged[i]));
        // Trailing bytes after a whole stream are ignored, as the inflater does.
        EXPECT_EQ(i == 3, readWithZero(LDBT_InstanceSyncData, "rec") != "<fail>") << i;
    }
}

TEST_F(FileAccessTest, ShorterSecondBlockReplacesTheFirst)
{
    login();
    ASSERT_TRUE(writeText(LDBT_DefinitionData, "TBL_TNWorldMap", std::string(5000, 'w') + "end"));
    ASSERT_TRUE(writeText(LDBT_DefinitionData, "TBL_TNWorldMap", "[]"));
    EXPECT_EQ(std::string("[]\0", 3), readWithZero(LDBT_DefinitionData, "TBL_TNWorldMap"));
    char* data = NULL;
    long size = 0;
    ASSERT_TRUE(CKVFileAccess::readFile(LDBT_DefinitionData, TblDefinitionData_TNWorldMap, &data, &size));
    EXPECT_EQ("[]", std::string(data, size));
    delete[] data;
}

TEST_F(FileAccessTest, UnconfiguredLayoutNeverTouchesTheWorkingDirectory)
{
    ASSERT_TRUE(m_dir.write("cwd/.keep", ""));
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    ASSERT_EQ(0, chdir(m_dir.file("cwd").c_str()));

    char text[] = "value";
    char* data = NULL;
    long size = 0;
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_Settings, "x", text, 5));
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_UserInfo, 0, text, 5));
    EXPECT_FALSE(CKVFileAccess::readFile(LDBT_Settings, "x", &data, &size));
    ASSERT_TRUE(initBasicAsShell());
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_UserInfo, 0, text, 5));
    EXPECT_FALSE(CKVFileAccess::writeFile(LDBT_DefinitionData, "TBL_TNWorldMap", text, 5));

    EXPECT_EQ(0, chdir(previous));
    EXPECT_EQ("cwd/\ncwd/.keep\n", listTree(m_dir.path()));
}

TEST_F(FileAccessTest, FailedCommitKeepsThePreviousFile)
{
    login();
    ASSERT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":1}"));
    std::string folder = userFolder("100234") + "DIR_UserInfo/";
    std::string before = readBytes(folder + "TBL_UserInfo");
    CKVFileCommit::E_Stage stages[] = {CKVFileCommit::Stage_Write, CKVFileCommit::Stage_Flush,
                                       CKVFileCommit::Stage_Rename};
    for (CKVFileCommit::E_Stage stage : stages) {
        CKVFileCommit::injectFailure(stage);
        EXPECT_FALSE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":2, \"longer\":true}")) << stage;
        CKVFileCommit::injectFailure(CKVFileCommit::Stage_None);
        EXPECT_EQ(before, readBytes(folder + "TBL_UserInfo")) << stage;
        // No temporary file is left behind.
        EXPECT_EQ("TBL_UserInfo\n", listTree(folder)) << stage;
    }
    EXPECT_EQ(std::string("{\"v\":1}\0", 8), readWithZero(LDBT_UserInfo, "TBL_UserInfo"));
}

TEST_F(FileAccessTest, TheNextSaveRemovesWhatKilledSavesLeftBeside)
{
    login();
    ASSERT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":1}"));
    std::string folder = userFolder("100234") + "DIR_UserInfo/";
    // Left by saves killed between creating and renaming, with others that only look alike.
    const struct
    {
        const char* name;
        bool removed;
    } files[] = {
        {"TBL_UserInfo.a1B2c3", true},     {"TBL_UserInfo.ZZZZZZ", true},   {"TBL_UserInfo.abc", false},
        {"TBL_UserInfo.abcdefg", false},   {"TBL_UserInfo.ab-cd_", false},  {"TBL_Other.a1B2c3", false},
        {"xTBL_UserInfo.a1B2c3", false},
    };
    for (const auto& f : files) {
        std::ofstream out(folder + f.name, std::ios::binary);
        out << "partial";
        ASSERT_TRUE(bool(out)) << f.name;
    }
    // A folder of the temporary form is not a file a save left; it stays.
    ASSERT_EQ(0, mkdir((folder + "TBL_UserInfo.folder").c_str(), 0700));

    ASSERT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":2}"));
    for (const auto& f : files) EXPECT_EQ(!f.removed, exists(folder + f.name)) << f.name;
    EXPECT_TRUE(exists(folder + "TBL_UserInfo.folder"));
    EXPECT_EQ(std::string("{\"v\":2}\0", 8), readWithZero(LDBT_UserInfo, "TBL_UserInfo"));
}

// Commits made behind go to the writer thread in order; a read, or a commit made directly, waits
// for them, so the file is never seen or left older than the last commit asked for.
TEST_F(FileAccessTest, CommitsBehindLandInOrderBeforeAnyReadOrDirectCommit)
{
    login();
    ASSERT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":0}"));
    ASSERT_TRUE(writeText(LDBT_InstanceData, "unrelated", "{\"u\":1}"));
    const std::string folder = userFolder("100234") + "DIR_UserInfo/";
    const std::string before = readBytes(folder + "TBL_UserInfo");
    std::shared_ptr<CKVCommitGroup> outer, inner;
    const int nWorkBefore = cocos2d::ccBackgroundWork::inFlight();
    CKVFileCommit::holdQueue(true);
    {
        CKVCommitBehind behind;
        EXPECT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":1}"));
        {
            CKVCommitBehind nested;
            EXPECT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":2}"));
            inner = nested.group();
        }
        EXPECT_TRUE(writeText(LDBT_InstanceData, "other", "{\"w\":3}"));
        outer = behind.group();
    }
    EXPECT_EQ(3, outer->commitCount());
    EXPECT_EQ(1, inner->commitCount());
    EXPECT_FALSE(outer->isDone());
    EXPECT_FALSE(inner->isDone());
    // Frames run back to back give queued commits a frame's time, as they give a request.
    EXPECT_EQ(nWorkBefore + 3, cocos2d::ccBackgroundWork::inFlight());
    EXPECT_EQ(before, readBytes(folder + "TBL_UserInfo")) << "held: nothing replaced yet";
    // Files with nothing queued read and save at once, the queue still held.
    EXPECT_EQ(std::string("{\"u\":1}\0", 8), readWithZero(LDBT_InstanceData, "unrelated"));
    EXPECT_TRUE(writeText(LDBT_InstanceData, "unrelated", "{\"u\":2}"));
    CKVFileCommit::holdQueue(false);
    EXPECT_EQ(std::string("{\"v\":2}\0", 8), readWithZero(LDBT_UserInfo, "TBL_UserInfo"));
    EXPECT_EQ(std::string("{\"w\":3}\0", 8), readWithZero(LDBT_InstanceData, "other"));
    EXPECT_TRUE(outer->isDone());
    EXPECT_EQ(nWorkBefore, cocos2d::ccBackgroundWork::inFlight());
    EXPECT_TRUE(outer->wait());
    EXPECT_TRUE(inner->wait());
    EXPECT_EQ("TBL_UserInfo\n", listTree(folder));

    // Queued, then replaced directly: the direct commit is the last.
    {
        CKVCommitBehind behind;
        for (int i = 0; i < 20; ++i) EXPECT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":" + std::to_string(i) + "}"));
    }
    EXPECT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":99}"));
    EXPECT_EQ(std::string("{\"v\":99}\0", 9), readWithZero(LDBT_UserInfo, "TBL_UserInfo"));
    // Outside the scopes nothing is queued: a group of none is done and kept.
    CKVCommitBehind empty;
    EXPECT_EQ(0, empty.group()->commitCount());
    EXPECT_TRUE(empty.group()->wait());
}

TEST_F(FileAccessTest, AFailedCommitBehindIsReportedAndKeepsThePreviousFile)
{
    login();
    ASSERT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":1}"));
    const std::string folder = userFolder("100234") + "DIR_UserInfo/";
    const std::string before = readBytes(folder + "TBL_UserInfo");
    const struct
    {
        CKVFileCommit::E_Stage stage;
        const char* logText;
    } cases[] = {{CKVFileCommit::Stage_Write, "CKVFileCommit::commit: write of "},
                 {CKVFileCommit::Stage_Flush, "CKVFileCommit::commit: flush of "},
                 {CKVFileCommit::Stage_Rename, "CKVFileCommit::commit: rename of "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logText);
        CKVFileCommit::holdQueue(true);
        std::shared_ptr<CKVCommitGroup> group;
        {
            CKVCommitBehind behind;
            EXPECT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":2, \"longer\":true}")) << "queued";
            group = behind.group();
        }
        CKVFileCommit::injectFailure(c.stage);
        CKVFileCommit::holdQueue(false);
        EXPECT_FALSE(group->wait());
        CKVFileCommit::injectFailure(CKVFileCommit::Stage_None);
        EXPECT_TRUE(logged(c.logText + folder + "TBL_UserInfo failed"));
        EXPECT_EQ(before, readBytes(folder + "TBL_UserInfo"));
        EXPECT_EQ("TBL_UserInfo\n", listTree(folder));
    }
    EXPECT_EQ(std::string("{\"v\":1}\0", 8), readWithZero(LDBT_UserInfo, "TBL_UserInfo"));
}

// A removal takes its place in the queue: after the commits queued before it, before those after
// it, and a read of the file waits for it. Outside a scope it waits for the queue and is done at once.
TEST_F(FileAccessTest, ARemovalLandsInQueueOrderWithTheCommits)
{
    login();
    const std::string folder = userFolder("100234") + "DIR_UserInfo/";
    const std::string path = folder + "TBL_UserInfo";
    ASSERT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":1}"));
    const std::string before = readBytes(path);
    const int nWorkBefore = cocos2d::ccBackgroundWork::inFlight();
    std::shared_ptr<CKVCommitGroup> group;
    CKVFileCommit::holdQueue(true);
    {
        CKVCommitBehind behind;
        EXPECT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":2}"));
        EXPECT_TRUE(CKVFileCommit::remove(path)) << "queued";
        group = behind.group();
    }
    EXPECT_EQ(2, group->commitCount());
    EXPECT_EQ(nWorkBefore + 2, cocos2d::ccBackgroundWork::inFlight());
    EXPECT_EQ(before, readBytes(path)) << "held: still there";
    CKVFileCommit::holdQueue(false);
    EXPECT_EQ("<fail>", readWithZero(LDBT_UserInfo, "TBL_UserInfo"));
    EXPECT_TRUE(group->wait());
    EXPECT_EQ("", listTree(folder));

    // Removed, then saved again: the save is the last.
    {
        CKVCommitBehind behind;
        ASSERT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":3}"));
        EXPECT_TRUE(CKVFileCommit::remove(path));
        EXPECT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":4}"));
    }
    EXPECT_EQ(std::string("{\"v\":4}\0", 8), readWithZero(LDBT_UserInfo, "TBL_UserInfo"));

    // Outside a scope: a save still queued lands first and does not bring the file back.
    std::thread release = queueSaveReleasedWhenAwaited("{\"v\":5}");
    EXPECT_TRUE(CKVFileCommit::remove(path));
    release.join();
    CKVFileCommit::waitForQueue();
    EXPECT_FALSE(exists(path));

    // A file that is not there: false at once, or the group's failure when queued.
    EXPECT_FALSE(CKVFileCommit::remove(path));
    EXPECT_TRUE(logged("CKVFileCommit::remove: " + path + " could not be removed: No such file or directory"));
    {
        CKVCommitBehind behind("the removal failed");
        EXPECT_TRUE(CKVFileCommit::remove(path));
        group = behind.group();
    }
    EXPECT_FALSE(group->wait());
    EXPECT_TRUE(logged("the removal failed"));
    EXPECT_FALSE(CKVFileCommit::remove(""));
}

// Clearing a folder waits for its queued saves: none writes its file back afterwards.
TEST_F(FileAccessTest, AClearedFolderStaysClearedOfSavesQueuedBefore)
{
    login();
    ASSERT_TRUE(writeText(LDBT_UserInfo, "TBL_UserInfo", "{\"v\":1}"));
    const std::string folder = userFolder("100234") + "DIR_UserInfo/";
    std::thread release = queueSaveReleasedWhenAwaited("{\"v\":2}");
    EXPECT_TRUE(CKVDBConfig::clrDBPath(LDBT_UserInfo, false));
    release.join();
    CKVFileCommit::waitForQueue();
    EXPECT_FALSE(exists(folder + "TBL_UserInfo"));
}

// A commit still queued when the program ends is done before it goes.
TEST_F(FileAccessTest, ACommitQueuedAtTheEndIsDoneBeforeTheProgramGoes)
{
    // A fresh program runs the statement: its writer starts there, and ends with it.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Named by the test program's process: the same name in it and in the program it starts.
    auto pathFor = [](pid_t pid) { return "/tmp/kvdb_queued_at_exit_" + std::to_string(pid); };
    const std::string path = pathFor(getpid());
    unlink(path.c_str());
    EXPECT_EXIT(
        {
            CKVFileCommit::holdQueue(true);
            {
                CKVCommitBehind behind;
                if (!CKVFileCommit::commit(pathFor(getppid()), "done", 4)) _exit(3);
            }
            exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ("done", readBytes(path));
    unlink(path.c_str());
}

}  // namespace
