#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cocos2d.h"
#include "package/BRPackage.h"
#include "package/BRPackageKeys.h"
#include "package/npk.h"
#include "platform/KVFileData.h"
#include "platform/KVResManager.h"
#include "res_test_util.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using namespace restest;

namespace {

// A package made by respack from files in sub-folders, with loose decoys beside it.
class PackageTree
{
public:
    PackageTree()
    {
        EXPECT_TRUE(src.write("ui/a/btn.png", "packed button"));
        EXPECT_TRUE(src.write("text/hello.txt", "hello"));
        EXPECT_TRUE(src.write("empty.txt", ""));
        EXPECT_TRUE(src.write("atlas/set.plist", atlasPlist({"f1.png", "f2.png"}, "set.png")));
        ToolRun r = respack(src.path(), out.file("data.dat"));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // Loose files beside the package: one shadowing an entity, one the package lacks.
        EXPECT_TRUE(out.write("btn.png", "loose button"));
        EXPECT_TRUE(out.write("loose_only.txt", "loose"));
    }
    std::string package() const { return out.file("data.dat"); }

    testkit::TempDir src;
    testkit::TempDir out;
};

}  // namespace

TEST(CCFileUtilsPackage, ReadsGoToThePackageByBareNameWithNoFallback)
{
    testkit::Harness h;
    PackageTree tree;
    usePackage(tree.package());
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    fu->addSearchPath(tree.out.path().c_str());

    struct Case
    {
        const char* asked;
        const char* content;
    };
    const Case cases[] = {
        {"ui/a/Btn.PNG", "packed button"},  // directories cut, letter case ignored by the package
        {"btn.png", "packed button"},       // never the loose file beside the package
        {"/some/absolute/dir/hello.txt", "hello"},
        {"a\\b\\hello.txt", "hello"},
        {"loose_only.txt", "<null>"},  // no fallback to the file system
    };
    for (const Case& c : cases) EXPECT_EQ(readThroughFileUtils(c.asked), c.content) << c.asked;

    // Plist dictionaries come from the package too.
    CCDictionary* dict = CCDictionary::createWithContentsOfFile("whatever/set.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_NE(dict->objectForKey(std::string("frames")), nullptr);
}

TEST(CCFileUtilsPackage, WholeReadsCarryOneZeroAndAMissingEntityLogsOnce)
{
    testkit::Harness h;
    PackageTree tree;
    usePackage(tree.package());
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();

    unsigned long size = 99;
    unsigned char* data = fu->getFileData("hello.txt", "rt", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(data[5], 0);
    delete[] data;

    size = 99;
    data = fu->getFileData("empty.txt", "rb", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data[0], 0);
    delete[] data;

    CCConsoleCapture::clear();
    size = 99;
    EXPECT_EQ(fu->getFileData("ui/a/missing.png", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
    ASSERT_EQ(h.logLines().size(), 1u);
    EXPECT_EQ(h.logLines()[0], "Cocos2d: Get data from file(ui/a/missing.png) failed!");
}

TEST(CCFileUtilsPackage, EachPackageOpensOnceAndClosesWithTheFileUtilities)
{
    testkit::Harness h;
    PackageTree tree;
    usePackage(tree.package());
    EXPECT_EQ(readThroughFileUtils("hello.txt"), "hello");
    // The package interface hands out slot 0 first; it is held until the utilities go.
    EXPECT_TRUE(packageHaveFile(0, "hello.txt"));
    EXPECT_EQ(readThroughFileUtils("btn.png"), "packed button");
    EXPECT_EQ(packageOpen(tree.package().c_str(), ns_BRPackageKeys::packageKeyParameter), 0);
    CCFileUtils::purgeFileUtils();
    EXPECT_FALSE(packageHaveFile(0, "hello.txt"));
    // A new instance opens it again.
    EXPECT_EQ(readThroughFileUtils("hello.txt"), "hello");
}

TEST(CCFileUtilsPackage, APackageThatCannotBeOpenedFailsEveryReadWithoutARetry)
{
    testkit::Harness h;
    PackageTree tree;
    const std::string missing = tree.out.file("later.dat");
    usePackage(missing);

    for (int i = 0; i < 3; ++i) EXPECT_EQ(readThroughFileUtils("hello.txt"), "<null>");
    EXPECT_EQ(countLogLines("CCFileUtils::getFileDataFromPackage: cannot open the package " + missing), 1);
    // The same missing name is logged once, not once per read.
    EXPECT_EQ(countLogLines("Get data from file(hello.txt) failed!"), 1);

    // The failed open is remembered: the package appearing later is not read in this run.
    ToolRun r = respack(tree.src.path(), missing);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readThroughFileUtils("hello.txt"), "<null>");

    // A wrong key reads nothing either (the entity table does not decipher).
    CCFileUtils::purgeFileUtils();
    CKVResManager::shared()->setResMode(true, NULL, tree.package().c_str(),
                                        ns_BRPackageKeys::packageKeyParameter + 1, "TexturePListConfig.txt");
    EXPECT_EQ(readThroughFileUtils("hello.txt"), "<null>");
}

TEST(CCFileUtilsPackage, ADamagedEntityIsAFailedReadNotAZeroFilledBuffer)
{
    testkit::Harness h;
    testkit::TempDir src, out;
    // Text compresses, so the entity is zlib data: a flipped byte breaks its check.
    std::string text;
    for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(src.write("long.txt", text));
    ASSERT_EQ(respack(src.path(), out.file("data.dat")).exitCode, 0);
    std::string bytes = readThroughFileUtils(out.file("data.dat").c_str());
    // The package layout puts entity data after the 24-byte header; flip a byte in the middle.
    ASSERT_GT(bytes.size(), 200u);
    bytes[bytes.size() / 2] ^= 0x5A;
    ASSERT_TRUE(out.write("damaged.dat", bytes));

    usePackage(out.file("damaged.dat"));
    // The package itself still opens and lists the entity; only its content is broken.
    int slot = packageOpen(out.file("damaged.dat").c_str(), ns_BRPackageKeys::packageKeyParameter);
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(packageHaveFile(slot, "long.txt"));
    unsigned long size = 99;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData("long.txt", "rb", &size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] data;
}

TEST(CCFileUtilsPackage, OneDamagedTableByteOfTheBuiltPackageFailsFastAndOnce)
{
    std::ifstream in(TARNELS_RESOURCE_DIR "data.dat", std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(original.size(), 1000u);
    std::vector<std::string> names;
    {
        SC_NpkKey key;
        getPackagekey(ns_BRPackageKeys::packageKeyParameter, key);
        NpkPackagePtr p = npk_package_open(TARNELS_RESOURCE_DIR "data.dat", &key);
        ASSERT_TRUE(p);
        for (const auto& e : p->entities) names.push_back(e->name);
    }
    // Offsets inside the entity table where one flipped byte once made the client allocate
    // gigabytes (a plist's content size, an image's stored size) on every frame.
    int damagedEntities = 0;
    for (size_t offset : {size_t(205), size_t(650), size_t(1000), size_t(4000)}) {
        SCOPED_TRACE(offset);
        testkit::Harness h;
        testkit::TempDir dir;
        std::string damaged = original;
        damaged[offset] ^= 0x40;
        ASSERT_TRUE(dir.write("data.dat", damaged));
        usePackage(dir.file("data.dat"));

        for (const std::string& name : names) readThroughFileUtils(name.c_str());
        const int failed = countLogLines("packageReadFile() cannot read");
        damagedEntities += failed;
        // A second pass answers from what the first learned: no new decoding, no new line.
        for (const std::string& name : names) readThroughFileUtils(name.c_str());
        EXPECT_EQ(countLogLines("packageReadFile() cannot read"), failed);

        int slot = packageOpen(dir.file("data.dat").c_str(), ns_BRPackageKeys::packageKeyParameter);
        // Which fields a flipped byte spoils depends on the package's contents; a spoilt name
        // length makes the reader refuse the whole package, which leaves no sizes to check.
        if (slot < 0) {
            EXPECT_NE(NPK_SUCCESS, npk_last_error());
            continue;
        }
        for (const std::string& name : names) {
            unsigned long size = 0;
            if (packageReadFile(slot, name.c_str(), nullptr, &size)) {
                EXPECT_LE(size, damaged.size() * (unsigned long)kNpkMaxInflateRatio) << name;
            }
        }
    }
    EXPECT_GT(damagedEntities, 0);
}

TEST(CCFileUtilsPackage, NullArgumentsReportTheEngineAssertions)
{
    testkit::Harness h;
    h.captureAsserts(true);
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    unsigned long size = 7;
    EXPECT_EQ(fu->getFileDataFromPackage(NULL, &size, "data.dat", 1), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(fu->getFileDataFromPackage("a", &size, NULL, 1), nullptr);
    EXPECT_EQ(fu->getFileData("a", NULL, &size), nullptr);
    EXPECT_FALSE(fu->addFileToFullPathCache(NULL, "/x"));
    EXPECT_FALSE(fu->addFileToFullPathCache("x", ""));
    ASSERT_EQ(h.failedAsserts().size(), 5u);
    EXPECT_EQ(h.failedAsserts()[0].rfind("Invalid parameters.", 0), 0u);
    EXPECT_EQ(h.failedAsserts()[3].rfind("CCFileUtils::addFileToFullPathCache() Invalid parameters!", 0), 0u);
    EXPECT_TRUE(h.logContains("CCFileUtils::addFileToFullPathCache() Invalid parameters!"));
}
