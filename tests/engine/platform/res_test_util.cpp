/*
 * Builds small test resources, such as solid-colour PNGs and atlases, packs them with an external
 * tool, and points the shared resource manager at a package or at loose files. Tests typically
 * write an atlas into a temporary folder, optionally pack it, select a mode, then read back
 * through the file utilities or count log lines. The mode lives in process-wide singletons, so a
 * listener registered at static initialisation resets them around each test. A mode chosen in one
 * test therefore doesn't reach the next.
 */
#include "res_test_util.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/CCConsole.h"
#include "engine_test_util.h"
#include "package/BRPackageKeys.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"
#include "testkit/CCTempDir.h"

using namespace cocos2d;

namespace restest {

namespace {

// The resource manager, its texture sets and the file utilities' search paths and resolved
// names live for the process. Every test of this program starts and ends without them, so the
// program passes run whole as well as one test at a time.
class FreshResources : public testing::EmptyTestEventListener
{
    // This runs before the fixture is constructed but after SetUpTestSuite, so shared resource
    // state prepared for a whole suite is gone by its first test.
    void OnTestStart(const testing::TestInfo&) override { reset(); }
    void OnTestEnd(const testing::TestInfo&) override { reset(); }
    static void reset()
    {
        CKVResManager::purgeShared();
        CKVTextureSet::shared()->clearForTests();
        CCFileUtils::purgeFileUtils();
    }
};

// The initialiser runs before main, so linking this file is enough to install the listener. The
// listener list takes ownership and deletes it.
const bool s_freshResources = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshResources());
    return true;
}();

}  // namespace

ToolRun run(const std::string& commandLine)
{
    testkit::TempDir logDir;
    const std::string log = logDir.file("run.log");
    // The redirection binds only to the last command of a compound line: with "a; b", just b's
    // output reaches the log.
    const int status = std::system((commandLine + " >\"" + log + "\" 2>&1").c_str());
    std::ifstream in(log, std::ios::binary);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A status that is not a normal exit becomes -1, which no real exit code (0 to 255) can equal.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

ToolRun respack(const std::string& folder, const std::string& package)
{
    return run(std::string("\"") + RESPACK_EXE + "\" --time 1767225600 \"" + folder + "\" \"" + package + "\"");
}

std::string solidPNG(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> px = enginetest::makePicture(w, h, [&](int, int, unsigned char* p) {
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    });
    std::vector<unsigned char> png = enginetest::encodePNG(px, w, h);
    return std::string(png.begin(), png.end());
}

std::string atlasPlist(const std::vector<std::string>& frames, const std::string& texture,
                       const std::string& rotatedFrame)
{
    std::string body;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Frames sit side by side in 8-pixel cells, so the third starts at x = 16. writeAtlas must
        // keep its image 8 pixels wide per frame to match.
        std::string rect = "{{" + std::to_string(i * 8) + ",0},{8,8}}";
        body += enginetest::plistFrame2(frames[i], rect, "{0,0}", frames[i] == rotatedFrame, "{8,8}");
    }
    return enginetest::plistDocument(body, "<key>format</key><integer>2</integer>"
                                           "<key>textureFileName</key><string>" + texture + "</string>");
}

void writeAtlas(const testkit::TempDir& dir, const std::string& relativeDir, const std::string& name,
                const std::vector<std::string>& frames, const std::string& rotatedFrame)
{
    std::string prefix = relativeDir.empty() ? "" : relativeDir + "/";
    // A failed ASSERT returns only from this helper. The calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(dir.write(prefix + name + ".plist", atlasPlist(frames, name + ".png", rotatedFrame)));
    ASSERT_TRUE(dir.write(prefix + name + ".png", solidPNG((int)frames.size() * 8, 8, 200, 40, 40)));
}

void usePackage(const std::string& packagePath, const char* textureListFile)
{
    CKVResManager::shared()->setResMode(true, NULL, packagePath.c_str(), ns_BRPackageKeys::packageKeyParameter,
                                        textureListFile);
}

void useFiles(const std::string& workingDirectory)
{
    CKVResManager* manager = CKVResManager::shared();
    manager->setWorkingDirectory(true, workingDirectory);
    manager->setResMode(false, "ResPath.xml", NULL, -1, NULL);
}

std::string readThroughFileUtils(const char* name)
{
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(name, "rb", &size);
    // Passing the size keeps embedded zero bytes, and the marker tells a null result from an empty
    // file.
    std::string text = data ? std::string((const char*)data, size) : std::string("<null>");
    delete[] data;
    return text;
}

int countLogLines(const std::string& text)
{
    int count = 0;
    // A line counts once, however often the text occurs in it.
    for (const std::string& line : CCConsoleCapture::logLines()) count += line.find(text) != std::string::npos;
    return count;
}

}  // namespace restest
