/*
 * Tests how CKVResManager sets up file mode: init() reads ResPath.xml in the working directory,
 * makes each listed folder a search path, registers the files directly inside it by bare name in
 * CCFileUtils and offers its plists to CKVTextureSet. Mode and working directory have to be set
 * before init(), because a second init() changes nothing. The last two tests use the CCFileUtils
 * index directly, without the manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"
#include "res_test_util.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using namespace restest;

namespace {

// A working directory whose ResPath.xml lists A, B and the missing C; both A and B hold a
// "same.txt", A a sub-folder, each an atlas plist and a particle-like plist without frames.
class FileModeTree
{
public:
    FileModeTree()
    {
        // A is listed without a trailing slash and B with one; both must end up as search paths
        // with a single slash. The Other element has a Name as well, so it is the element's own
        // name that keeps its folder out.
        EXPECT_TRUE(dir.write("ResPath.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Anything>\n"
                                             "  <RelativePath Name=\"A\"/>\n  <Other Name=\"ignored\"/>\n"
                                             "  <RelativePath Name=\"B/\"/>\n  <RelativePath Name=\"C\"/>\n"
                                             "</Anything>\n"));
        EXPECT_TRUE(dir.write("A/same.txt", "from A"));
        EXPECT_TRUE(dir.write("A/only_a.txt", "only A"));
        EXPECT_TRUE(dir.write("A/sub/deep.txt", "deep"));
        EXPECT_TRUE(dir.write("B/same.txt", "from B"));
        EXPECT_TRUE(dir.write("B/only_b.txt", "only B"));
        EXPECT_TRUE(dir.write("ignored/hidden.txt", "hidden"));
        // The two atlases hold three frames together, the count the texture-set test expects.
        writeAtlas(dir, "A", "atlas_a", {"a1.png", "a2.png"});
        writeAtlas(dir, "B", "atlas_b", {"b1.png"});
        EXPECT_TRUE(dir.write("B/fire.plist", "<plist><dict><key>maxParticles</key><integer>5</integer>"
                                              "</dict></plist>"));
    }
    testkit::TempDir dir;
};

}  // namespace

TEST(CKVResManagerFileMode, IndexesListedFoldersOneLevelFirstRegistrationWinning)
{
    testkit::Harness h;
    FileModeTree tree;
    useFiles(tree.dir.path());
    CKVResManager::shared()->init();
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();

    struct Case
    {
        const char* name;
        std::string fullPath;
    };
    // fullPathForFilename hands back a name it cannot find unchanged, so a row whose path equals
    // its name stands for "not found".
    const Case cases[] = {
        {"same.txt", tree.dir.file("A/same.txt")},  // A is listed first
        {"only_a.txt", tree.dir.file("A/only_a.txt")},
        {"only_b.txt", tree.dir.file("B/only_b.txt")},
        {"atlas_b.plist", tree.dir.file("B/atlas_b.plist")},
        {"deep.txt", "deep.txt"},      // sub-folders are not entered
        {"hidden.txt", "hidden.txt"},  // only RelativePath elements count
    };
    for (int pass = 0; pass < 3; ++pass) {
        // The index survives what empties the full-path cache.
        if (pass == 1) fu->purgeCachedEntries();
        // With the search paths replaced by a folder that holds nothing, the right answers in this
        // pass can come only from the index.
        if (pass == 2) fu->setSearchPaths({"/nowhere/"});
        for (const Case& c : cases) EXPECT_EQ(fu->fullPathForFilename(c.name), c.fullPath) << c.name << " pass " << pass;
    }
    // The search paths still lead to /nowhere/ here, so this read also depends on the index.
    EXPECT_EQ(readThroughFileUtils("same.txt"), "from A");
}

TEST(CKVResManagerFileMode, EveryListedFolderBecomesASearchPathAndAMissingOneSaysNothing)
{
    testkit::Harness h;
    FileModeTree tree;
    useFiles(tree.dir.path());
    CKVResManager::shared()->init();

    const std::vector<std::string>& paths = CCFileUtils::sharedFileUtils()->getSearchPaths();
    // Entry 0 is the path that was there before init(); the listed folders follow in the order of
    // the XML. C gets its entry although no such folder exists.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[1], tree.dir.file("A/"));
    EXPECT_EQ(paths[2], tree.dir.file("B/"));
    EXPECT_EQ(paths[3], tree.dir.file("C/"));
    // A listed folder that does not exist is a normal case: no log line may mention it and no
    // message box may open.
    EXPECT_EQ(countLogLines(tree.dir.file("C")), 0);
    EXPECT_TRUE(h.messageBoxes().empty());
    // The search paths serve names with directories below a listed folder.
    EXPECT_EQ(readThroughFileUtils("sub/deep.txt"), "deep");
}

TEST(CKVResManagerFileMode, EveryPlistOfTheFoldersIsOfferedToTheTextureSets)
{
    testkit::Harness h;
    FileModeTree tree;
    useFiles(tree.dir.path());
    CKVResManager::shared()->init();

    CKVTextureSet* sets = CKVTextureSet::shared();
    // The lookup goes from a frame name to the full path of the plist that holds it, not to the
    // texture.
    EXPECT_STREQ(sets->getTextureSet("a1.png"), tree.dir.file("A/atlas_a.plist").c_str());
    EXPECT_STREQ(sets->getTextureSet("a2.png"), tree.dir.file("A/atlas_a.plist").c_str());
    EXPECT_STREQ(sets->getTextureSet("b1.png"), tree.dir.file("B/atlas_b.plist").c_str());
    // The plist without frames registers nothing.
    EXPECT_EQ(sets->getFrameCount(), 3u);
    EXPECT_TRUE(h.messageBoxes().empty());
}

TEST(CKVResManagerFileMode, InitRunsOnceAndConfigurationAfterItIndexesNothing)
{
    testkit::Harness h;
    FileModeTree tree;
    testkit::TempDir other;
    ASSERT_TRUE(other.write("ResPath.xml", "<R><RelativePath Name=\"X\"/></R>"));
    ASSERT_TRUE(other.write("X/late.txt", "late"));

    useFiles(tree.dir.path());
    CKVResManager* manager = CKVResManager::shared();
    manager->init();
    // Taken after the first init(), so any folder added by the second one would change the number.
    size_t searchPaths = CCFileUtils::sharedFileUtils()->getSearchPaths().size();
    // The other directory has a valid list and a real file, so late.txt stays unresolved only
    // because init() does not run again.
    manager->setWorkingDirectory(true, other.path());
    manager->init();
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getSearchPaths().size(), searchPaths);
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->fullPathForFilename("late.txt"), "late.txt");

    // The index and the texture sets belong to the file utilities and the registry: they
    // outlive the manager.
    CKVResManager::purgeShared();
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->fullPathForFilename("only_b.txt"), tree.dir.file("B/only_b.txt"));
    EXPECT_NE(CKVTextureSet::shared()->getTextureSet("b1.png"), nullptr);
}

TEST(CKVResManagerFileMode, MissingOrDamagedResourcePathFileIndexesNothing)
{
    struct Case
    {
        const char* content;  // null: no file at all
        const char* expectedLine;
    };
    const Case cases[] = {
        {NULL, "failed!"},
        {"<R><RelativePath Name=\"A\"/>", "CCSAXParser"},  // cut short
        {"", "is empty"},
    };
    // Each round needs its own harness and folder, since the three cases are told apart by the log
    // lines they leave.
    for (const Case& c : cases) {
        testkit::Harness h;
        testkit::TempDir dir;
        ASSERT_TRUE(dir.write("A/file.txt", "x"));
        if (c.content) {
            ASSERT_TRUE(dir.write("ResPath.xml", c.content));
        }
        useFiles(dir.path());
        CKVResManager::shared()->init();
        // The expected text is only a fragment and may occur in more than one line, hence at least
        // one rather than exactly one.
        EXPECT_GE(countLogLines(c.expectedLine), 1) << (c.content ? c.content : "(no file)");
        EXPECT_TRUE(h.messageBoxes().empty());
        // Dropping the manager lets init() run again in the next round, and dropping the file
        // utilities removes the search paths and index of this one.
        CKVResManager::purgeShared();
        CCFileUtils::purgeFileUtils();
    }
}

TEST(CKVResManagerFileMode, ANameLessEntryNamesTheWorkingDirectoryItself)
{
    testkit::Harness h;
    testkit::TempDir dir;
    // An entry without a Name adds nothing to the working directory, so the files lying directly
    // in it are indexed.
    ASSERT_TRUE(dir.write("ResPath.xml", "<R><RelativePath/></R>"));
    ASSERT_TRUE(dir.write("top.txt", "top"));
    useFiles(dir.path());
    CKVResManager::shared()->init();
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->fullPathForFilename("top.txt"), dir.file("top.txt"));
}

TEST(CKVResManagerFileMode, PackageModeNeverReadsTheResourcePathFile)
{
    testkit::Harness h;
    FileModeTree tree;
    CKVResManager* manager = CKVResManager::shared();
    manager->setWorkingDirectory(true, tree.dir.path());
    // Sets up file mode with a ResPath.xml that exists and lists folders, then switches to package
    // mode. If init() read that file anyway, the search paths would grow from 1 to 4.
    manager->setResMode(false, "ResPath.xml", NULL, -1, NULL);
    usePackage(tree.dir.file("missing.dat"));
    manager->init();
    // The one remaining entry is the path that was there before init().
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getSearchPaths().size(), 1u);
    EXPECT_EQ(CKVTextureSet::shared()->getFrameCount(), 0u);
    // The list lives in the package, which cannot be opened.
    EXPECT_EQ(countLogLines("TexturePListConfigFile pBuffer is NULL!"), 1);
}

TEST(CCFileUtilsIndex, AddFileToFullPathCacheKeepsTheFirstAbsoluteRegistration)
{
    testkit::Harness h;
    testkit::TempDir dir;
    // A real file on the search path, so the last lookup of name.txt shows whether the registered
    // path or the search path wins.
    ASSERT_TRUE(dir.write("b/name.txt", "b"));
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    fu->addSearchPath(dir.file("b").c_str());
    // This lookup finds nothing, and the miss is not remembered: once the file is written, the
    // next lookup finds it.
    EXPECT_EQ(fu->fullPathForFilename("cached.txt"), "cached.txt");
    ASSERT_TRUE(dir.write("b/cached.txt", "c"));
    EXPECT_EQ(fu->fullPathForFilename("cached.txt"), dir.file("b/cached.txt"));  // now in the cache

    struct Case
    {
        const char* name;
        const char* fullPath;
        bool accepted;
    };
    // The rows build on each other and must keep their order: the third registers name.txt, which
    // makes the fourth a duplicate. The registered paths do not exist on disk, so registration
    // does not depend on the file being there.
    const Case cases[] = {
        {"name.txt", "relative/name.txt", false},  // a full path must be absolute
        {"/abs/name.txt", "/x/name.txt", false},   // a file name must not be
        {"name.txt", "/first/name.txt", true},
        {"name.txt", "/second/name.txt", false},  // the first registration stays
        {"cached.txt", "/other/cached.txt", false},  // the cache already answers it
    };
    for (const Case& c : cases) EXPECT_EQ(fu->addFileToFullPathCache(c.name, c.fullPath), c.accepted) << c.name;
    // The index answers before the search paths would.
    EXPECT_EQ(fu->fullPathForFilename("name.txt"), "/first/name.txt");
    // Refusing a relative path or a duplicate is an ordinary false result, not an engine
    // assertion.
    EXPECT_TRUE(h.failedAsserts().empty());
}

TEST(CCFileUtilsIndex, DirectoryIndexingSkipsSubFolders)
{
    testkit::Harness h;
    testkit::TempDir dir;
    ASSERT_TRUE(dir.write("d/zeta.txt", "z"));
    ASSERT_TRUE(dir.write("d/alpha.txt", "a"));
    // The folder's own name ends in .plist, so a check of the extension alone would take it for a
    // file.
    ASSERT_TRUE(dir.write("d/folder.plist/inner.txt", "a folder named like a plist"));
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    fu->addFullPathForAllFilesInAbsolutePath(dir.file("d/").c_str());
    // An empty or null folder name registers nothing and opens no message box.
    fu->addFullPathForAllFilesInAbsolutePath("");
    fu->addFullPathForAllFilesInAbsolutePath(NULL);
    // No search path was added in this test, so the full path comes from the index.
    EXPECT_EQ(fu->fullPathForFilename("alpha.txt"), dir.file("d/alpha.txt"));
    EXPECT_EQ(fu->fullPathForFilename("folder.plist"), "folder.plist");
    EXPECT_EQ(fu->fullPathForFilename("inner.txt"), "inner.txt");
    EXPECT_TRUE(h.messageBoxes().empty());
}
