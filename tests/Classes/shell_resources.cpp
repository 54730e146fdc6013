#include "shell_resources.h"

#include "package/BRPackageKeys.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"

namespace shelltest {

void useResources(Shell& app, const std::string& folder, bool package)
{
    // The resource manager, its texture sets and the file utilities keep what the last test
    // opened and resolved for the process; each test starts on its own folder and mode.
    cocos2d::CKVResManager::purgeShared();
    cocos2d::CKVTextureSet::shared()->clearForTests();
    app.setResourceRootPath(folder.c_str());
    cocos2d::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    cocos2d::CKVResManager* manager = cocos2d::CKVResManager::shared();
    manager->setWorkingDirectory(true, folder);
    manager->setResMode(package, "ResPath.xml", "data.dat", ns_BRPackageKeys::packageKeyParameter,
                        "TexturePListConfig.txt");
    manager->init();
}

}  // namespace shelltest
