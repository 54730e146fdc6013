#include "modules/AIEngine/AIResourceFile.h"

#include <string>

#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"
#include "platform/KVFileData.h"

namespace KelvoAI {

bool readAIResourceFile(const char* name, std::vector<char>& bytes)
{
    bytes.clear();
    if (!name || !*name) return false;
    // The full-path lookup finds the bare name through the resource index or the package.
    std::string path = cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
    cocos2d::CKVFileData data(path.c_str(), "rt");
    if (!data.getBuffer() || data.getBufSize() == 0) {
        cocos2d::CCLog("readAIResourceFile: cannot read %s", name);
        return false;
    }
    const char* begin = reinterpret_cast<const char*>(data.getBuffer());
    bytes.assign(begin, begin + data.getBufSize());
    return true;
}

}  // namespace KelvoAI
