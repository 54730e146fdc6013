/*
 * Checks the XML key-value store through the files it writes. A set reads the store, starts a new
 * one if it is absent or unreadable, puts the value into the element named after the key and
 * commits the file; a get looks the element up and leaves the output alone on a miss. Type and
 * table number pick the file, and the per-user store needs a login first. Refused and failed sets
 * are judged by file bytes and directory listings. Saves can also be queued, and a read then waits
 * for them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "base/CCConsole.h"
#include "kvdb_test_shell.h"
#include "local/KVFileCommit.h"
#include "xml/KVXmlMgr.h"

using namespace KelvoDB;
using namespace kvdbtest;

namespace {

class XmlMgrTest : public StorageTest
{
protected:
    void SetUp() override { ASSERT_TRUE(initBasicAsShell()); }
    std::string settingsFile() const { return root() + "DIR_Settings/TBL_Settings"; }
    // Folds result and output into one string: a hit gives the plain value, while
    // "<miss:<untouched>>" also proves that the failed read did not write to the caller's string.
    static std::string get(const char* key)
    {
        std::string value = "<untouched>";
        return CKVXmlMgr::getStringForKey(LDBT_Settings, 0, key, value) ? value : "<miss:" + value + ">";
    }
};

TEST_F(XmlMgrTest, FirstSetCreatesTheStoreAGetNever)
{
    EXPECT_EQ("<miss:<untouched>>", get("Music"));
    EXPECT_FALSE(exists(settingsFile()));

    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Music", "1");
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<xmlRoot>\n"
              "    <Music>1</Music>\n"
              "</xmlRoot>\n",
              readBytes(settingsFile()));
    EXPECT_EQ("1", get("Music"));
    EXPECT_EQ("<miss:<untouched>>", get("music"));
}

TEST_F(XmlMgrTest, NumbersAreWrittenAsTheirTexts)
{
    // Floats and doubles get six decimals. The nearest double to 1e60 lies just below it, so its
    // text has 60 digits, the point and six decimals: 67 characters, far more than usual numbers
    // need.
    struct Case {
        const char* key;
        void (*set)(const char*);
        const char* text;
    } cases[] = {
        {"Int", [](const char* k) { CKVXmlMgr::setIntegerForKey(LDBT_Settings, 0, k, -7); }, "-7"},
        {"Half", [](const char* k) { CKVXmlMgr::setFloatForKey(LDBT_Settings, 0, k, 0.5f); }, "0.500000"},
        {"Big", [](const char* k) { CKVXmlMgr::setFloatForKey(LDBT_Settings, 0, k, 1e10f); }, "10000000000.000000"},
        {"Dbl", [](const char* k) { CKVXmlMgr::setDoubleForKey(LDBT_Settings, 0, k, -2.25); }, "-2.250000"},
        {"Huge", [](const char* k) { CKVXmlMgr::setDoubleForKey(LDBT_Settings, 0, k, 1e60); },
         "999999999999999949387135297074018866963645011013410073083904.000000"},
    };
    for (const Case& c : cases) {
        c.set(c.key);
        EXPECT_EQ(c.text, get(c.key)) << c.key;
    }
}

TEST_F(XmlMgrTest, ResettingKeepsOneElementAndEmptyReadsAsMiss)
{
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Music", "1");
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "LocalNotifications", "0");
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Music", "0");
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Music", "2");
    std::string text = readBytes(settingsFile());
    // The second search starts one character past the first hit, so npos means that three sets of
    // Music left no second element.
    EXPECT_EQ(std::string::npos, text.find("<Music>", text.find("<Music>") + 1));
    EXPECT_EQ("2", get("Music"));
    EXPECT_EQ("0", get("LocalNotifications"));

    // The empty value replaces "2" but reads as a miss, so a caller cannot tell it from a key that
    // was not set.
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Music", "");
    EXPECT_EQ("<miss:<untouched>>", get("Music"));
    // Values are escaped and come back as they were; rewrites do not pile up white space.
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Text", " a<b & \"c\" ");
    EXPECT_EQ(" a<b & \"c\" ", get("Text"));
    std::string once = readBytes(settingsFile());
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Text", " a<b & \"c\" ");
    EXPECT_EQ(once, readBytes(settingsFile()));
}

TEST_F(XmlMgrTest, UnreadableStoreIsReplacedByTheNextSet)
{
    std::string junk;
    // 37 is odd, so 256 steps give each byte value once, zero included, and the same bytes on each
    // run. The first, 11, is then replaced by 'Z', so the file begins with text and not with
    // markup.
    for (int i = 0; i < 256; ++i) junk += (char)((i * 37 + 11) & 0xFF);
    junk[0] = 'Z';
    ASSERT_TRUE(m_dir.write("TarnelsRoot/DIR_Settings/TBL_Settings", junk));
    EXPECT_EQ("<miss:<untouched>>", get("Music"));
    EXPECT_TRUE(logged("read root node error"));

    CKVXmlMgr::setIntegerForKey(LDBT_Settings, 0, "Music", 1);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmlRoot>\n    <Music>1</Music>\n</xmlRoot>\n",
              readBytes(settingsFile()));

    ASSERT_TRUE(m_dir.write("TarnelsRoot/DIR_Settings/TBL_Settings", ""));
    // Cleared so that a message found below must come from reading the empty file.
    cocos2d::CCConsoleCapture::clear();
    EXPECT_EQ("<miss:<untouched>>", get("Music"));
    EXPECT_TRUE(logged("can not read xml file"));
}

TEST_F(XmlMgrTest, AnotherRootNameStillWorks)
{
    ASSERT_TRUE(m_dir.write("TarnelsRoot/DIR_Settings/TBL_Settings", "<settings><Music>3</Music></settings>"));
    EXPECT_EQ("3", get("Music"));
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Sound", "4");
    // The root name is kept from the file, and no XML declaration is added, since the file had
    // none.
    EXPECT_EQ("<settings>\n    <Music>3</Music>\n    <Sound>4</Sound>\n</settings>\n", readBytes(settingsFile()));
}

TEST_F(XmlMgrTest, TextBesideTheRootIsDroppedSoASetReadsBack)
{
    // Read as a store with the root "tt"; written back with the text, it would not read again.
    ASSERT_TRUE(m_dir.write("TarnelsRoot/DIR_Settings/TBL_Settings",
                            "<tt><Sound>2</Sound></tt>en</Language>\n</xmlRoot>/><other/>"));
    EXPECT_EQ("2", get("Sound"));
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Music", "0 & <1>");
    EXPECT_EQ("0 & <1>", get("Music"));
    EXPECT_EQ("2", get("Sound"));
    // The loose text and the second top-level element after </tt> are both gone, which leaves one
    // root, as XML requires.
    EXPECT_EQ("<tt>\n    <Sound>2</Sound>\n    <Music>0 &amp; &lt;1&gt;</Music>\n</tt>\n", readBytes(settingsFile()));
}

TEST_F(XmlMgrTest, RefusedPlacesAndKeysDoNothing)
{
    std::string tree = listTree(m_dir.path());
    // Per-user store before login, (type, table) pairs out of range, and keys XML cannot name.
    CKVXmlMgr::setStringForKey(LDBT_CacheData, 0, "DefinitionData_Version", "3");
    CKVXmlMgr::setStringForKey(LDBT_Settings, 1, "Music", "1");
    CKVXmlMgr::setStringForKey((E_LocalDBType)12, 0, "Music", "1");
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "", "1");
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, NULL, "1");
    EXPECT_EQ("", CKVXmlMgr::getFile(LDBT_CacheData, 0));
    EXPECT_EQ("", CKVXmlMgr::getFile(LDBT_Settings, 1));
    EXPECT_EQ(tree, listTree(m_dir.path()));

    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Music", "1");
    // The store exists now, so a bad key could damage it. The keys break XML naming by a space, a
    // leading digit or hyphen, or the characters < and /.
    std::string before = readBytes(settingsFile());
    const char* badKeys[] = {"two words", "1st", "a<b", "-x", "a/b"};
    for (const char* key : badKeys) {
        CKVXmlMgr::setStringForKey(LDBT_Settings, 0, key, "v");
        EXPECT_EQ(before, readBytes(settingsFile())) << key;
    }
    EXPECT_EQ("1", get("Music"));

    ASSERT_TRUE(initUserAsShell("55", "k"));
    // The same call was refused at the top of this test; after the login it writes into that
    // user's folder.
    CKVXmlMgr::setStringForKey(LDBT_CacheData, 0, "DefinitionData_Version", "3");
    std::string value;
    EXPECT_TRUE(CKVXmlMgr::getStringForKey(LDBT_CacheData, 0, "DefinitionData_Version", value));
    EXPECT_EQ("3", value);
    EXPECT_TRUE(exists(userFolder("55") + "DIR_CacheData/TBL_CacheData"));
}

TEST_F(XmlMgrTest, FailedCommitKeepsTheStoredValue)
{
    CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Music", "1");
    std::string before = readBytes(settingsFile());
    CKVFileCommit::E_Stage stages[] = {CKVFileCommit::Stage_Write, CKVFileCommit::Stage_Flush,
                                       CKVFileCommit::Stage_Rename};
    for (CKVFileCommit::E_Stage stage : stages) {
        // The injected failure stays on until Stage_None, so it hits both sets: the change of an
        // existing key and the addition of a new one.
        CKVFileCommit::injectFailure(stage);
        CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Music", "0");
        CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Other", "x");
        CKVFileCommit::injectFailure(CKVFileCommit::Stage_None);
        EXPECT_EQ(before, readBytes(settingsFile())) << stage;
        EXPECT_EQ("1", get("Music")) << stage;
        // The store is the sole entry, so a failed commit leaves no temporary file beside it.
        EXPECT_EQ("TBL_Settings\n", listTree(root() + "DIR_Settings/")) << stage;
    }
    // A store that could not be created the first time is simply absent.
    ASSERT_TRUE(initUserAsShell("55", "k"));
    CKVFileCommit::injectFailure(CKVFileCommit::Stage_Rename);
    CKVXmlMgr::setStringForKey(LDBT_CacheData, 0, "Key", "v");
    CKVFileCommit::injectFailure(CKVFileCommit::Stage_None);
    EXPECT_EQ("", listTree(userFolder("55") + "DIR_CacheData/"));
}

// A set made behind reaches the file writer as one save, even for a new store, and a read that
// follows waits for it instead of reading what was there before.
TEST_F(XmlMgrTest, ASetMadeBehindIsOneSaveAndReadBackOnceWritten)
{
    CKVFileCommit::holdQueue(true);
    std::shared_ptr<CKVCommitGroup> group;
    {
        CKVCommitBehind behind;
        CKVXmlMgr::setStringForKey(LDBT_Settings, 0, "Music", "1");
        // Taken inside the scope because behind is gone at the brace; the shared pointer keeps the
        // group for the checks below.
        group = behind.group();
    }
    EXPECT_EQ(1, group->commitCount());
    EXPECT_FALSE(exists(settingsFile())) << "held";
    // The release must come from a second thread, because the read below blocks this one while the
    // queue is held. Letting go only after awaitQueueWaiter shows that the read really waited and
    // did not just come after the save.
    std::thread release([]() {
        // The queue goes once the read below waits for it.
        EXPECT_TRUE(CKVFileCommit::awaitQueueWaiter()) << "the read did not wait for the queued save";
        CKVFileCommit::holdQueue(false);
    });
    EXPECT_EQ("1", get("Music"));
    release.join();
    EXPECT_TRUE(group->wait());
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmlRoot>\n    <Music>1</Music>\n</xmlRoot>\n",
              readBytes(settingsFile()));
}

}  // namespace
