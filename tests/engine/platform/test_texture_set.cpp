/*
 * Checks how a list of plists becomes a map from frame name to the plist that owns it, and which
 * clashes are reported in message boxes. A test writes plists into a source folder, and import
 * packs that folder, switches the resource manager to the package and calls init, which reads the
 * list. The results are then read from the shared texture set, from the recorded boxes and from
 * the log. Plists have to be written before import, since the package is made there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"
#include "res_test_util.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using namespace restest;

namespace {

// Packs the plists and the list into a package and imports the list in package mode.
class TextureSetPackage
{
public:
    void plist(const std::string& name, const std::vector<std::string>& frames)
    {
        // Names a texture image that is not created, since registering frames needs their names
        // and not the picture.
        EXPECT_TRUE(src.write("sets/" + name, atlasPlist(frames, name + ".png")));
    }
    void import(const std::string& list)
    {
        // An empty argument writes no list, so the package then holds one only if the test wrote
        // it itself.
        if (!list.empty()) {
            EXPECT_TRUE(src.write("TexturePListConfig.txt", list));
        }
        // The package goes to a second folder, so it does not become part of its own input.
        ToolRun r = respack(src.path(), out.file("data.dat"));
        // A failure here leaves import but not the calling test, whose later checks still run.
        ASSERT_EQ(r.exitCode, 0) << r.output;
        usePackage(out.file("data.dat"));
        CKVResManager::shared()->init();
    }
    std::vector<std::string> boxTexts(const testkit::Harness& h) const
    {
        std::vector<std::string> texts;
        for (const CCMessageBoxRecord& box : h.messageBoxes()) {
            // Checks the title of each box here, so the tests need to compare only the texts.
            EXPECT_EQ(box.title, "Duplicated");
            texts.push_back(box.text);
        }
        return texts;
    }

    testkit::TempDir src;
    testkit::TempDir out;
};

}  // namespace

TEST(CKVTextureSet, ListWithWindowsBreaksAndNoFinalBreakRegistersEveryPlist)
{
    testkit::Harness h;
    TextureSetPackage p;
    p.plist("one.plist", {"a.png", "b.png"});
    p.plist("two.plist", {"c.png"});
    p.plist("three.plist", {"d.png"});
    // Mixes a Windows break, a blank line, a lone carriage return and a last name with no break
    // after it; the three names must still come out whole.
    p.import("one.plist\r\n\r\ntwo.plist\rthree.plist");

    CKVTextureSet* sets = CKVTextureSet::shared();
    EXPECT_STREQ(sets->getTextureSet("a.png"), "one.plist");
    EXPECT_STREQ(sets->getTextureSet("b.png"), "one.plist");
    EXPECT_STREQ(sets->getTextureSet("c.png"), "two.plist");
    EXPECT_STREQ(sets->getTextureSet("d.png"), "three.plist");
    EXPECT_EQ(sets->getFrameCount(), 4u);
    // Exact names only.
    EXPECT_EQ(sets->getTextureSet("A.png"), nullptr);
    // Unlike the sprite frame lookup by file, this one does not strip a folder from the name.
    EXPECT_EQ(sets->getTextureSet("sets/a.png"), nullptr);
    EXPECT_EQ(sets->getTextureSet(NULL), nullptr);
    EXPECT_TRUE(h.messageBoxes().empty());
}

TEST(CKVTextureSet, APlistListedTwiceReportsEveryFrameAgainstItself)
{
    testkit::Harness h;
    TextureSetPackage p;
    p.plist("one.plist", {"a.png", "b.png"});
    p.import("one.plist\none.plist\n");
    // The text gives the frame, then the plist being read, then the plist that already owns the
    // frame. On the second reading both names are taken, which makes two boxes while the count
    // stays at 2.
    EXPECT_EQ(p.boxTexts(h), (std::vector<std::string>{"File [a.png](one.plist) already exists in (one.plist)!",
                                                       "File [b.png](one.plist) already exists in (one.plist)!"}));
    EXPECT_EQ(CKVTextureSet::shared()->getFrameCount(), 2u);
}

TEST(CKVTextureSet, ASharedFrameStaysWithTheFirstPlistAndOneBoxNamesBoth)
{
    testkit::Harness h;
    TextureSetPackage p;
    p.plist("first.plist", {"shared.png", "x.png"});
    p.plist("second.plist", {"y.png", "shared.png"});
    // The order of this list decides the owner: first.plist is read first and keeps shared.png,
    // while second.plist still gets y.png.
    p.import("first.plist\nsecond.plist\n");
    EXPECT_EQ(p.boxTexts(h),
              (std::vector<std::string>{"File [shared.png](second.plist) already exists in (first.plist)!"}));
    EXPECT_STREQ(CKVTextureSet::shared()->getTextureSet("shared.png"), "first.plist");
    EXPECT_STREQ(CKVTextureSet::shared()->getTextureSet("y.png"), "second.plist");
}

TEST(CKVTextureSet, AFrameNamedLikeALooseFileIsReportedAndStillRegistered)
{
    testkit::Harness h;
    TextureSetPackage p;
    // Kept apart from the packed folder, so the loose file is found through the application's
    // resource root and not in the package.
    testkit::TempDir root;
    ASSERT_TRUE(root.write("loose.png", "a loose file in the application's resources"));
    struct Shell : CCApplication
    {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } shell;
    // Relative names are looked up in the application's resources.
    shell.setResourceRootPath(root.path().c_str());

    p.plist("one.plist", {"loose.png", "other.png"});
    p.import("one.plist");
    // The clash is with a file and not with another plist, so the text names no owner. other.png
    // has no loose counterpart and brings up no box.
    EXPECT_EQ(p.boxTexts(h), (std::vector<std::string>{"File [loose.png](one.plist) already exists!"}));
    EXPECT_STREQ(CKVTextureSet::shared()->getTextureSet("loose.png"), "one.plist");
}

TEST(CKVTextureSet, AnEmptyOrMissingListLogsAndRegistersNothing)
{
    // The first pass packs a list of zero length and the second packs none at all; both must end
    // in the same log line.
    for (const char* list : {"", "(missing)"}) {
        testkit::Harness h;
        TextureSetPackage p;
        p.plist("one.plist", {"a.png"});
        if (std::string(list).empty()) {
            // Written directly, because import leaves out the file when its argument is empty.
            ASSERT_TRUE(p.src.write("TexturePListConfig.txt", ""));
        }
        p.import("");
        EXPECT_EQ(countLogLines("TexturePListConfigFile pBuffer is NULL!"), 1) << list;
        EXPECT_EQ(CKVTextureSet::shared()->getFrameCount(), 0u);
        // Drops the manager between passes, so the second one does not go on with the package of
        // the first.
        CKVResManager::purgeShared();
    }
}

TEST(CKVTextureSet, UnreadableOrFramelessPlistsAreSkippedSilently)
{
    testkit::Harness h;
    TextureSetPackage p;
    // Well-formed, but without a frames dictionary, so it has nothing to register.
    ASSERT_TRUE(p.src.write("fire.plist", "<plist><dict><key>duration</key><real>1</real></dict></plist>"));
    ASSERT_TRUE(p.src.write("broken.plist", "<plist><dict><key>frames</key>"));
    p.plist("good.plist", {"g.png"});
    // absent.plist is listed but was not written. The three bad entries come before the good one,
    // so the count of 1 also shows that reading goes on after them.
    p.import("fire.plist\nbroken.plist\nabsent.plist\ngood.plist\n");
    EXPECT_EQ(CKVTextureSet::shared()->getFrameCount(), 1u);
    EXPECT_TRUE(h.messageBoxes().empty());
}

// A plist's frames are those of its dictionary: a frame set twice in one plist is one frame
// (no box), and a plist only the full XML parser reads registers like a plain one.
TEST(CKVTextureSet, FramesAreTheKeysOfThePlistsDictionaryWhicheverReaderReadsIt)
{
    testkit::Harness h;
    TextureSetPackage p;
    p.plist("twice.plist", {"a.png", "b.png", "a.png"});
    std::string withInstruction = atlasPlist({"c.png", "d.png"}, "other.png");
    // Puts a processing instruction in front of the root element; this is what makes the file one
    // for the full parser.
    withInstruction.insert(withInstruction.find("<plist"), "<?packer version 2?>\n");
    ASSERT_TRUE(p.src.write("sets/other.plist", withInstruction));
    p.import("twice.plist\nother.plist\n");
    EXPECT_TRUE(h.messageBoxes().empty());
    CKVTextureSet* sets = CKVTextureSet::shared();
    // Two names from each plist: a.png and b.png, with the repeated a.png counted once, then c.png
    // and d.png.
    EXPECT_EQ(sets->getFrameCount(), 4u);
    EXPECT_STREQ(sets->getTextureSet("a.png"), "twice.plist");
    EXPECT_STREQ(sets->getTextureSet("b.png"), "twice.plist");
    EXPECT_STREQ(sets->getTextureSet("c.png"), "other.plist");
    EXPECT_STREQ(sets->getTextureSet("d.png"), "other.plist");
}

// The loose files are listed once per import: a frame name without a folder is checked
// against that list, one with a folder against the file system, and a file that appears after
// an import is seen by the next one. Folders are not files.
TEST(CKVTextureSet, TheLooseFileCheckSeesTheResourcesAsTheyAreAtEachImport)
{
    testkit::Harness h;
    TextureSetPackage p;
    testkit::TempDir root;
    ASSERT_TRUE(root.write("loose.png", "loose"));
    ASSERT_TRUE(root.write("sub/deep.png", "in a folder"));
    struct Shell : CCApplication
    {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } shell;
    shell.setResourceRootPath(root.path().c_str());

    // One frame for each case: a loose file at the root, a loose file in a folder, the folder
    // itself, a name with no file, and a name whose file is added later.
    p.plist("one.plist", {"loose.png", "sub/deep.png", "sub", "absent.png", "later.png"});
    p.import("one.plist");
    EXPECT_EQ(p.boxTexts(h), (std::vector<std::string>{"File [loose.png](one.plist) already exists!",
                                                       "File [sub/deep.png](one.plist) already exists!"}));
    // A reported clash does not keep a frame out, so all five are registered.
    EXPECT_EQ(CKVTextureSet::shared()->getFrameCount(), 5u);

    ASSERT_TRUE(root.write("later.png", "added after the first import"));
    CCConsoleCapture::clear();
    CKVTextureSet::shared()->importTexturePListConfig();
    const std::vector<std::string> texts = p.boxTexts(h);
    // Counts exact texts instead of comparing the whole list, so boxes with other wording do not
    // matter here. later.png had no box after the first import and must have one now.
    for (const char* name : {"loose.png", "sub/deep.png", "later.png"}) {
        const std::string text = std::string("File [") + name + "](one.plist) already exists!";
        EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 1) << text;
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "File [absent.png](one.plist) already exists!"), 0);
    // Importing the same plist again adds no second entry for a name.
    EXPECT_EQ(CKVTextureSet::shared()->getFrameCount(), 5u);
}
