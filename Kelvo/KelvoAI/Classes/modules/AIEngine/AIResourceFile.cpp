#include "modules/AIEngine/AIResourceFile.h"

#include <cstdio>
#include <memory>
#include <string>

#include "base/CCConsole.h"
#include "platform/CCApplication.h"

namespace KelvoAI {

namespace {

struct FileClose
{
    void operator()(FILE* f) const { fclose(f); }
};

}  // namespace

bool readAIResourceFile(const char* name, std::vector<char>& bytes)
{
    bytes.clear();
    if (!name || !*name) return false;
    // Seam: the resource lookup's CKVFileData over fullPathForFilename replaces this plain read.
    std::string path = name;
    if (path[0] != '/') {
        cocos2d::CCApplication* app = cocos2d::CCApplication::sharedApplication();
        if (app) path = std::string(app->getResourceRootPath()) + path;
    }
    std::unique_ptr<FILE, FileClose> file(fopen(path.c_str(), "rb"));
    if (!file) {
        cocos2d::CCLog("readAIResourceFile: cannot open %s", path.c_str());
        return false;
    }
    char chunk[16384];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    if (ferror(file.get())) {
        cocos2d::CCLog("readAIResourceFile: cannot read %s", path.c_str());
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace KelvoAI
