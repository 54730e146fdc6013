// libFuzzer target for the resource-path file of the loose tree (read with the SAX parser): any
// bytes add search folders inside the resource folder or none, never one outside it.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"

namespace {

std::string s_resPathFuzzRoot;

void removeResPathFuzzRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(s_resPathFuzzRoot, ignored);
}

// A small resource folder of this process's own: two folders, one file in each.
bool makeResPathFuzzRoot()
{
    if (!s_resPathFuzzRoot.empty()) return true;
    char folder[] = "/tmp/tarnels_fuzz_respath_XXXXXX";
    if (!mkdtemp(folder)) return false;
    s_resPathFuzzRoot = std::string(folder) + "/";
    atexit(removeResPathFuzzRoot);
    for (const char* name : {"ui/a.uii", "images/b.png"}) {
        std::filesystem::create_directories(std::filesystem::path(s_resPathFuzzRoot + name).parent_path());
        std::ofstream(s_resPathFuzzRoot + name) << "x";
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (!makeResPathFuzzRoot()) abort();
    {
        std::ofstream out(s_resPathFuzzRoot + "ResPath.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), (std::streamsize)size);
        if (!out) abort();
    }
    fuzzreach::reached();
    cocos2d::CCFileUtils* pFiles = cocos2d::CCFileUtils::sharedFileUtils();
    pFiles->setSearchPaths(std::vector<std::string>());
    pFiles->purgeCachedEntries();
    // The file utilities' own root stays searched; only what the file adds is judged.
    const size_t nBefore = pFiles->getSearchPaths().size();
    cocos2d::CKVResManager::purgeShared();
    cocos2d::CKVResManager* pManager = cocos2d::CKVResManager::shared();
    pManager->setWorkingDirectory(true, s_resPathFuzzRoot);
    pManager->setResMode(false, "ResPath.xml", "data.dat", 0, "TexturePListConfig.txt");
    pManager->init();
    const std::string root = std::filesystem::weakly_canonical(s_resPathFuzzRoot).string();
    const std::vector<std::string>& paths = pFiles->getSearchPaths();
    for (size_t i = nBefore; i < paths.size(); ++i) {
        const std::string folder = std::filesystem::weakly_canonical(paths[i]).string();
        if (folder.compare(0, root.size(), root) != 0) abort();
    }
    cocos2d::CKVResManager::purgeShared();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
