#include "shell_resources.h"

#include "package/BRPackageKeys.h"
#include "platform/KVResManager.h"

namespace shelltest {

void useResources(Shell& app, const std::string& folder, bool package)
{
    app.setResourceRootPath(folder.c_str());
    cocos2d::CKVResManager* manager = cocos2d::CKVResManager::shared();
    manager->setWorkingDirectory(true, folder);
    manager->setResMode(package, "ResPath.xml", "data.dat", ns_BRPackageKeys::packageKeyParameter,
                        "TexturePListConfig.txt");
    manager->init();
}

}  // namespace shelltest
