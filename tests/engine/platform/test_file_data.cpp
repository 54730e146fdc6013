/*
 * Tests the holders that own file bytes and the decryption of packaged tables through
 * CKVResManager. The table tests pack a folder with respack, take the stored entity out with
 * CKVPackageFileData, pass it to getDecryptedFileData and compare the result with the original
 * text. The mode set on the shared manager decides whether the package holder reads at all, so the
 * order of usePackage and useFiles calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cocos2d.h"
#include "crypt/BRCryptModule.h"
#include "crypt/BRTableKeys.h"
#include "platform/KVFileData.h"
#include "platform/KVResManager.h"
#include "res_test_util.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using namespace restest;

namespace {

// The package entity of the "str" table: MD5("str.ent") in upper-case hex, worked out apart
// from the code under test.
const char kStrEntity[] = "35D96255039F22ADC943DFDDD35FFD53";
// The word Welcome has to stay in this text: the test of the stored bytes searches for it, and
// without it that check would pass for an unenciphered entity too.
const char kStrText[] = "key\tvalue\nhello\tWelcome, traveller!\n";

// A package holding the "str" table as respack stores it, and a plain file.
class TablePackage
{
public:
    // Leaves the manager in package mode over the new package; a test that needs file mode
    // switches after building this object. The checks are EXPECT macros because the ASSERT ones
    // return from the function, which a constructor cannot do with a value.
    TablePackage()
    {
        EXPECT_TRUE(src.write("tables/str.tab", kStrText));
        EXPECT_TRUE(src.write("plain.txt", "plain"));
        ToolRun r = respack(src.path(), out.file("data.dat"));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        usePackage(out.file("data.dat"));
    }
    // The enciphered bytes of the table entity.
    std::string entity()
    {
        // Needs package mode, as the holder gives no buffer in file mode. The string is built with
        // an explicit size, since enciphered bytes may contain zeros, and it is a copy that
        // outlives the holder.
        CKVPackageFileData data(kStrEntity, out.file("data.dat").c_str());
        return data.getBuffer() ? std::string((const char*)data.getBuffer(), data.getBufSize()) : std::string();
    }
    // Two folders, so that data.dat is not written into the folder being packed.
    testkit::TempDir src;
    testkit::TempDir out;
};

// Takes its own copy of the bytes because getDecryptedFileData wants a writable pointer. A null
// buffer comes back as "<empty>", which keeps a failed decryption apart from a table whose text
// has no characters.
std::string decrypted(std::string bytes)
{
    CKVFileTempData plain = CKVResManager::shared()->getDecryptedFileData(
        bytes.empty() ? NULL : (unsigned char*)&bytes[0], (unsigned int)bytes.size(), eEncryptFileT_Table);
    if (!plain.getBuffer()) {
        EXPECT_EQ(plain.getBufSize(), 0u);
        return "<empty>";
    }
    // The index is one past the counted bytes: the terminating zero must be there but is not part
    // of the size.
    EXPECT_EQ(plain.getBuffer()[plain.getBufSize()], 0) << "no terminating zero";
    return std::string((const char*)plain.getBuffer(), plain.getBufSize());
}

}  // namespace

TEST(CKVFileData, HoldersOfFilesReadThroughTheFileUtilities)
{
    testkit::Harness h;
    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("five.txt", "12345"));
    ASSERT_TRUE(dir.write("empty.txt", ""));
    CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
    {
        CKVFileData five("five.txt", "rt");
        ASSERT_NE(five.getBuffer(), nullptr);
        EXPECT_EQ(five.getBufSize(), 5u);
        EXPECT_EQ(five.getBuffer()[5], 0);
        // An empty file is not a missing one: it gives a real buffer of size 0 that holds just the
        // terminating zero, while the missing file below gives a null buffer.
        CKVFileData empty("empty.txt", "rb");
        ASSERT_NE(empty.getBuffer(), nullptr);
        EXPECT_EQ(empty.getBufSize(), 0u);
        EXPECT_EQ(empty.getBuffer()[0], 0);
        CKVFileData missing("missing.txt", "rb");
        EXPECT_EQ(missing.getBuffer(), nullptr);
        EXPECT_EQ(missing.getBufSize(), 0u);
    }
    // The failure line comes from the file utilities only.
    EXPECT_GE(countLogLines("Get data from file(missing.txt) failed!"), 1);
    // With no buffer the claimed size of 7 is dropped, so a size above 0 cannot go with a null
    // pointer.
    CKVFileTempData none(NULL, 7);
    EXPECT_EQ(none.getBuffer(), nullptr);
    EXPECT_EQ(none.getBufSize(), 0u);
}

TEST(CKVFileData, TempDataHandsItsBufferOnWhenMoved)
{
    unsigned char* buffer = new unsigned char[4]{'a', 'b', 'c', 0};
    // The holder owns the new[] buffer from here on, so the test does not delete it. The size 3
    // leaves out the zero at index 3.
    CKVFileTempData first(buffer, 3);
    CKVFileTempData second(std::move(first));
    EXPECT_EQ(first.getBuffer(), nullptr);
    EXPECT_EQ(second.getBuffer(), buffer);
    EXPECT_EQ(second.getBufSize(), 3u);
    // Both destructors run; the address sanitizer fails the test on a second free.
}

TEST(CKVFileData, PackageHolderReadsTheBareNameAndOnlyInPackageMode)
{
    testkit::Harness h;
    TablePackage p;
    {
        CKVPackageFileData plain("some/dir/plain.txt", p.out.file("data.dat").c_str());
        ASSERT_NE(plain.getBuffer(), nullptr);
        EXPECT_EQ(std::string((const char*)plain.getBuffer()), "plain");
        CKVPackageFileData missing("missing.txt", p.out.file("data.dat").c_str());
        EXPECT_EQ(missing.getBuffer(), nullptr);
    }
    // Capturing has to start before the holder is built in file mode, because that misuse is
    // reported as an engine assertion, counted once below.
    h.captureAsserts(true);
    useFiles(p.out.path());
    CKVPackageFileData inFileMode("plain.txt", p.out.file("data.dat").c_str());
    EXPECT_EQ(inFileMode.getBuffer(), nullptr);
    EXPECT_EQ(inFileMode.getBufSize(), 0u);
    EXPECT_EQ(h.failedAsserts().size(), 1u);
}

TEST(CKVResManagerTables, RespackEnciphersATableThatDecryptsToItsTextAndAZero)
{
    testkit::Harness h;
    TablePackage p;
    std::string entity = p.entity();
    ASSERT_FALSE(entity.empty());
    EXPECT_EQ(entity.find("Welcome"), std::string::npos) << "stored in the clear";
    EXPECT_EQ(decrypted(entity), kStrText);

    // The record the text-table manager follows.
    const S_EncryptConfig* config = CKVResManager::shared()->getEncryptConfig(eEncryptFileT_Table);
    ASSERT_NE(config, nullptr);
    EXPECT_STREQ(config->plainExtension, ".tab");
    EXPECT_STREQ(config->encryptedExtension, ".ent");
    EXPECT_EQ(config->algorithm, (int)BRCryptModule::CRYPT_AES);
    EXPECT_EQ(config->keyParameter, ns_BRTableKeys::tableKeyParameter);
    EXPECT_EQ(config->compressor, 0);
    // These two values have no record, so code that looks up a configuration must be ready for
    // null.
    EXPECT_EQ(CKVResManager::shared()->getEncryptConfig(eEncryptFileT_MAX), nullptr);
    EXPECT_EQ(CKVResManager::shared()->getEncryptConfig(eEncryptFileT_NONE), nullptr);
}

TEST(CKVResManagerTables, DamagedTablesGiveAnEmptyHolder)
{
    testkit::Harness h;
    TablePackage p;
    const std::string entity = p.entity();
    // Guards the arithmetic below: on a shorter string size() - 5 would wrap round to a huge
    // index.
    ASSERT_GT(entity.size(), 8u);

    std::string lastWordFlipped = entity;
    lastWordFlipped[entity.size() - 5] ^= 0x40;  // the partial chunk's length word
    // A table cut by one byte, cut by three or reduced to three bytes must give nothing at all,
    // not the part that could still be deciphered.
    const std::string cases[] = {
        entity.substr(0, entity.size() - 1),
        entity.substr(0, entity.size() - 3),
        entity.substr(0, 3),
        lastWordFlipped,
        std::string(),
    };
    for (const std::string& damaged : cases) EXPECT_EQ(decrypted(damaged), "<empty>") << damaged.size();

    // A type without a record is empty too.
    std::string copy = entity;
    CKVFileTempData none = CKVResManager::shared()->getDecryptedFileData((unsigned char*)&copy[0],
                                                                        (unsigned int)copy.size(), eEncryptFileT_NONE);
    EXPECT_EQ(none.getBuffer(), nullptr);
}

// A decryption that kept its slot would use the module up after kSlotCount rounds, so the ten
// extra rounds are where a leak shows.
TEST(CKVResManagerTables, EveryDecryptionGivesItsCryptSlotBack)
{
    testkit::Harness h;
    TablePackage p;
    const std::string entity = p.entity();
    // More decryptions than the crypt module has slots.
    for (int i = 0; i < BRCryptModule::kSlotCount + 10; ++i) ASSERT_EQ(decrypted(entity), kStrText) << i;
    // The module itself is gone again: a flat call finds none.
    EXPECT_EQ(addCrypt(BRCryptModule::CRYPT_AES, 0), -1);
}
