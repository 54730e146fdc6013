#ifndef TARNELS_RES_TEST_UTIL_H
#define TARNELS_RES_TEST_UTIL_H

// Fixtures for the resource lookup tests: resource trees in temporary folders, packages made
// by the real respack, small atlases and the resource manager set to either mode.

#include <string>
#include <vector>

namespace cocos2d {
namespace testkit {
class TempDir;
}
}  // namespace cocos2d

namespace restest {

struct ToolRun
{
    int exitCode;
    std::string output;
};

// Runs a shell command line, capturing both output streams.
ToolRun run(const std::string& commandLine);
// Packs the folder into the package with respack (fixed time); the exit code and its output.
ToolRun respack(const std::string& folder, const std::string& package);

// A PNG of one colour.
std::string solidPNG(int w, int h, unsigned char r, unsigned char g, unsigned char b);
// A format-2 atlas plist whose frames are 8x8 squares side by side in <texture>; the frame
// named in rotatedFrame (if any) is stored turned.
std::string atlasPlist(const std::vector<std::string>& frames, const std::string& texture,
                       const std::string& rotatedFrame = "");
// Writes <relativeDir>/<name>.plist and its <name>.png (8 px per frame, one row) into dir.
void writeAtlas(const cocos2d::testkit::TempDir& dir, const std::string& relativeDir, const std::string& name,
                const std::vector<std::string>& frames, const std::string& rotatedFrame = "");

// The manager in package mode over the package at an absolute path, with the texture-set list.
void usePackage(const std::string& packagePath, const char* textureListFile = "TexturePListConfig.txt");
// The manager in file mode over a working directory (absolute, ending with "/").
void useFiles(const std::string& workingDirectory);

// The whole content of a file read through getFileData, or "<null>".
std::string readThroughFileUtils(const char* name);

// Log lines containing the text.
int countLogLines(const std::string& text);

}  // namespace restest

#endif
