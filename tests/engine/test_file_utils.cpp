#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "cocos2d.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string readText(const std::string& name)
{
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(name.c_str(), "rb", &size);
    std::string text = data ? std::string((const char*)data, size) : std::string("<null>");
    delete[] data;
    return text;
}

}  // namespace

TEST(CCFileUtilsTest, LookupOrderAbsoluteThenCacheThenSearchPathsByResolution)
{
    testkit::Harness h;
    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("a/hd/img.png", "a-hd"));
    ASSERT_TRUE(dir.write("a/img.png", "a-sd"));
    ASSERT_TRUE(dir.write("b/hd/img.png", "b-hd"));
    ASSERT_TRUE(dir.write("b/only.png", "b-only"));
    ASSERT_TRUE(dir.write("b/sub/hd/deep.png", "b-sub-hd"));

    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    fu->setSearchPaths({dir.file("a"), dir.file("b/")});
    fu->setSearchResolutionsOrder({"hd"});
    // Trailing slashes are added; the default root and resolution are appended.
    ASSERT_EQ(fu->getSearchPaths().size(), 3u);
    EXPECT_EQ(fu->getSearchPaths()[0], dir.file("a/"));
    EXPECT_EQ(fu->getSearchPaths()[2], "");
    ASSERT_EQ(fu->getSearchResolutionsOrder().size(), 2u);
    EXPECT_EQ(fu->getSearchResolutionsOrder()[0], "hd/");

    struct Case
    {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"img.png", dir.file("a/hd/img.png")},        // first search path, first resolution
        {"only.png", dir.file("b/only.png")},         // later search path, default resolution
        {"sub/deep.png", dir.file("b/sub/hd/deep.png")},  // the resolution goes after the name's folders
        {"missing.png", "missing.png"},               // not found: unchanged, so the open fails
        {"/no/such/file.png", "/no/such/file.png"},   // absolute: as it is
    };
    for (const Case& c : cases) EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected) << c.name;

    // The cache answers until it is emptied; then the next candidate wins.
    ASSERT_EQ(unlink(dir.file("a/hd/img.png").c_str()), 0);
    EXPECT_EQ(fu->fullPathForFilename("img.png"), dir.file("a/hd/img.png"));
    fu->purgeCachedEntries();
    EXPECT_EQ(fu->fullPathForFilename("img.png"), dir.file("a/img.png"));
    EXPECT_EQ(readText("img.png"), "a-sd");
    ASSERT_EQ(unlink(dir.file("a/img.png").c_str()), 0);
    fu->setSearchPaths(fu->getSearchPaths());  // also empties the cache
    EXPECT_EQ(fu->fullPathForFilename("img.png"), dir.file("b/hd/img.png"));

    // An added search path comes last; removing it takes it out again.
    fu->addSearchPath(dir.path().c_str());
    EXPECT_EQ(fu->getSearchPaths().back(), dir.path());
    fu->removeSearchPath(dir.path().c_str());
    EXPECT_EQ(fu->getSearchPaths().size(), 3u);
}

TEST(CCFileUtilsTest, WholeFileReadsCarryOneTrailingZero)
{
    testkit::Harness h;
    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("hello.txt", "hello"));
    ASSERT_TRUE(dir.write("empty.txt", ""));
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    fu->addSearchPath(dir.path().c_str());

    unsigned long size = 99;
    unsigned char* data = fu->getFileData("hello.txt", "rt", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(data[5], 0);
    EXPECT_STREQ((const char*)data, "hello");
    delete[] data;

    data = fu->getFileData("empty.txt", "rb", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data[0], 0);
    delete[] data;

    // A missing file, and a folder, are failed reads with the engine's line.
    size = 99;
    EXPECT_EQ(fu->getFileData("missing.txt", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(h.logContains("Get data from file(missing.txt) failed!"));
    EXPECT_EQ(fu->getFileData(dir.path().c_str(), "rb", &size), nullptr);

    fu->setPopupNotify(false);
    h.logLines();
    CCConsoleCapture::clear();
    EXPECT_EQ(fu->getFileData("missing.txt", "rb", &size), nullptr);
    EXPECT_TRUE(h.logLines().empty());
    fu->setPopupNotify(true);

    CCString* text = CCString::createWithContentsOfFile("hello.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_sString, "hello");
}

// A missing resource asked for again and again (each frame, each opening of a window) logs its
// name once; another name logs its own line, and purging the caches lets it log once more.
TEST(CCFileUtilsTest, AMissingResourceLogsItsNameOnce)
{
    testkit::Harness h;
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    struct Case
    {
        const char* line;
        std::function<bool()> fails;
    } cases[] = {
        {"Get data from file(gone.png) failed!", [] { return readText("gone.png") == "<null>"; }},
        {"Get data from file(gone.atlas) failed!", [] { return readText("gone.atlas") == "<null>"; }},
        {"Frame 'gone.png' not found", [frames] { return frames->spriteFrameByName("gone.png") == nullptr; }},
    };
    auto count = [&h](const std::string& line) {
        int n = 0;
        for (const std::string& l : h.logLines()) n += l.find(line) != std::string::npos;
        return n;
    };
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) EXPECT_TRUE(c.fails()) << c.line;
    }
    for (const Case& c : cases) EXPECT_EQ(1, count(c.line)) << c.line;

    fu->purgeCachedEntries();
    CCConsoleCapture::clear();
    for (const Case& c : cases) EXPECT_TRUE(c.fails());
    for (const Case& c : cases) EXPECT_EQ(1, count(c.line)) << c.line;
    // Nothing else stopped: a present file still reads.
    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("here.txt", "here"));
    EXPECT_EQ(readText(dir.file("here.txt")), "here");
}

TEST(CCFileUtilsTest, WritablePathHonoursTheOverrideAndTheDataFolder)
{
    testkit::TempDir dir;
    dir.useAsWritablePath();
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    EXPECT_EQ(fu->getWritablePath(), dir.path());

    // A folder that does not exist yet is created; a trailing slash is added.
    std::string nested = dir.file("x/y");
    setenv("TARNELS_WRITABLE_PATH", nested.c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), nested + "/");
    EXPECT_TRUE(exists(nested));

    // Without the override: the XDG data folder.
    unsetenv("TARNELS_WRITABLE_PATH");
    std::string xdg = dir.file("xdg");
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), xdg + "/tarnels/");
    EXPECT_TRUE(exists(xdg + "/tarnels"));
    unsetenv("XDG_DATA_HOME");
    CCFileUtils::purgeFileUtils();
}

TEST(CCFileUtilsTest, NameOperations)
{
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    struct Case
    {
        const char* path;
        const char* withoutPath;
        const char* withoutSuffix;
    };
    const Case cases[] = {
        {"a/b\\c/d.png", "d.png", "d"},       // the later of the two separators
        {"a\\b/c\\d.tar.gz", "d.tar.gz", "d.tar"},  // only the last suffix goes
        {"plain", "plain", "plain"},
        {"dir/", "", ""},
        {"/x.y/name", "name", "name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fu->getFileNameWithoutPath(c.path), c.withoutPath) << c.path;
        EXPECT_EQ(fu->getFileNameWithoutPathAndSuffix(c.path), c.withoutSuffix) << c.path;
    }
    EXPECT_TRUE(fu->isAbsolutePath("/a"));
    EXPECT_FALSE(fu->isAbsolutePath("a/b"));
    EXPECT_EQ(fu->getAbsolutePath("/abs/dir"), "/abs/dir/");
    EXPECT_STREQ(fu->fullPathFromRelativeFile("b.png", "/x/y/a.plist"), "/x/y/b.png");
    EXPECT_STREQ(fu->fullPathFromRelativeFile("b.png", "a.plist"), "b.png");
    CCFileUtils::purgeFileUtils();
}

TEST(CCFileUtilsTest, DirectoryOperations)
{
    testkit::TempDir dir;
    testkit::TempDir outside;
    ASSERT_TRUE(outside.write("keep.txt", "must survive"));
    ASSERT_TRUE(dir.write("top/one.txt", "1"));
    ASSERT_TRUE(dir.write("top/two.bin", "2"));
    ASSERT_TRUE(dir.write("top/sub/three.txt", "3"));
    ASSERT_EQ(symlink(outside.path().c_str(), dir.file("top/link").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("top/broken").c_str()), 0);
    ASSERT_EQ(symlink(outside.file("keep.txt").c_str(), dir.file("top/filelink").c_str()), 0);
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();

    // Plain files directly inside (a link counts as what it leads to), added to what the set held.
    std::set<std::string> names = {"earlier"};
    fu->getAllFileNamesInAbsolutePath(names, dir.file("top/").c_str());
    EXPECT_EQ(names, (std::set<std::string>{"earlier", "filelink", "one.txt", "two.bin"}));

    EXPECT_TRUE(fu->removeFile(dir.file("top/two.bin").c_str()));
    EXPECT_FALSE(fu->removeFile(dir.file("top/two.bin").c_str()));
    EXPECT_FALSE(fu->removeFile(""));

    // Cleared but kept: the folder and its emptied sub-folder stay; the link goes, not its target.
    EXPECT_TRUE(fu->clearDirectory(dir.file("top").c_str(), false));
    EXPECT_TRUE(exists(dir.file("top/sub")));
    EXPECT_FALSE(exists(dir.file("top/one.txt")));
    EXPECT_FALSE(exists(dir.file("top/sub/three.txt")));
    EXPECT_FALSE(exists(dir.file("top/link")));
    EXPECT_TRUE(exists(outside.file("keep.txt")));

    ASSERT_TRUE(dir.write("top/sub/again.txt", "4"));
    EXPECT_TRUE(fu->clearDirectory(dir.file("top/").c_str(), true));
    EXPECT_FALSE(exists(dir.file("top")));
    EXPECT_FALSE(fu->clearDirectory(dir.file("top").c_str(), true));
    EXPECT_FALSE(fu->clearDirectory(NULL, true));

    EXPECT_TRUE(fu->createDirectory(dir.file("made/in/steps").c_str()));
    EXPECT_TRUE(exists(dir.file("made/in/steps")));
    EXPECT_TRUE(fu->createDirectory(dir.file("made").c_str()));
    CCFileUtils::purgeFileUtils();
}

namespace {
class ResourcesApp : public CCApplication
{
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
}  // namespace

TEST(CCFileUtilsTest, RelativeNamesResolveInTheApplicationsResources)
{
    testkit::Harness h;
    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("fonts/a.ttf", "font"));
    ASSERT_TRUE(dir.write("lookup.plist",
                          "<plist><dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict>"
                          "<key>filenames</key><dict><key>old.ttf</key><string>fonts/a.ttf</string></dict>"
                          "</dict></plist>"));
    ResourcesApp app;
    app.setResourceRootPath(dir.path().c_str());
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    EXPECT_EQ(fu->fullPathForFilename("fonts/a.ttf"), dir.file("fonts/a.ttf"));
    EXPECT_TRUE(fu->isFileExist("fonts/a.ttf"));
    EXPECT_FALSE(fu->isFileExist("fonts/b.ttf"));

    // A lookup dictionary maps asked names to real ones.
    fu->loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(fu->fullPathForFilename("old.ttf"), dir.file("fonts/a.ttf"));
}
