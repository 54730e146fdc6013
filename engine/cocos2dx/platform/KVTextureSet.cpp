#include "platform/KVTextureSet.h"

#include <cstring>
#include <iterator>
#include <utility>
#include <vector>
#include "base/CCConsole.h"
#include "platform/CCApplication.h"
#include "platform/CCDictMaker.h"
#include "platform/CCFileUtils.h"
#include "platform/KVFileData.h"
#include "platform/KVResManager.h"

NS_CC_BEGIN

namespace {

// The folder isFileExist looks relative names up in: the application's resource root when one
// is set (it ends with "/"), else the working directory.
std::string resourcesFolder()
{
    CCApplication* app = CCApplication::hasSharedApplication() ? CCApplication::sharedApplication() : NULL;
    const char* root = app ? app->getResourceRootPath() : "";
    return *root ? std::string(root) : std::string("./");
}

// Lists the loose files for the length of one import, whatever way the import ends.
struct LooseFileListing
{
    std::set<std::string, std::less<>>& files;
    bool& listed;
    LooseFileListing(std::set<std::string, std::less<>>& f, bool& l) : files(f), listed(l)
    {
        std::set<std::string> names;
        CCFileUtils::sharedFileUtils()->getAllFileNamesInAbsolutePath(names, resourcesFolder().c_str());
        files.insert(names.begin(), names.end());
        listed = true;
    }
    ~LooseFileListing()
    {
        files.clear();
        listed = false;
    }
};

}  // namespace

CKVTextureSet* CKVTextureSet::shared()
{
    static CKVTextureSet s_instance;
    return &s_instance;
}

void CKVTextureSet::importTexturePListConfig()
{
    std::string listFile = CKVResManager::shared()->getTexturePListConfigFile();
    if (listFile.empty()) {
        CCAssert(false, "CKVTextureSet::importTexturePListConfig() no texture-set list is configured.");
        return;
    }
    CKVFileData data(listFile.c_str(), "rt");
    const char* pBytes = (const char*)data.getBuffer();
    unsigned long size = data.getBufSize();
    if (!pBytes || size == 0) {
        CCLog("TexturePListConfigFile pBuffer is NULL!");
        return;
    }
    LooseFileListing listing(m_looseFiles, m_bLooseFilesListed);
    // Lines end at every "\n" and every "\r"; the empty piece of a "\r\n" is skipped. Nothing
    // is trimmed: spaces and tabs belong to the name.
    unsigned long start = 0;
    for (unsigned long i = 0; i <= size; ++i) {
        if (i == size || pBytes[i] == '\n' || pBytes[i] == '\r') {
            if (i > start) analysisTextureSet(std::string(pBytes + start, i - start).c_str());
            start = i + 1;
        }
    }
}

void CKVTextureSet::analysisTextureSet(const char* pszPlist)
{
    if (!pszPlist || !*pszPlist) return;
    // Only the frame names matter here, so the plist's dictionary is never built. Nothing for a
    // missing or damaged plist (the file utilities and the reader log it).
    std::vector<std::string> frameNames;
    CCDictMaker maker;
    if (!maker.rootDictionaryKeysWithContentsOfFile(pszPlist, ns_KVTextureSet::cstr_frames, frameNames)) return;
    typedef std::map<std::string, std::string, std::less<>>::iterator Place;
    Place last = m_textureSets.end();
    for (std::string& frameName : frameNames) {
        if (looseFileExists(frameName.c_str())) {
            std::string text = "File [" + frameName + "](" + pszPlist + ") already exists!";
            CCMessageBox(text.c_str(), "Duplicated");
        }
        // Packers list frames in name order, so a name mostly belongs just after the one before.
        Place place = last != m_textureSets.end() ? std::next(last) : m_textureSets.end();
        bool afterLast = last != m_textureSets.end() && last->first < frameName &&
                         (place == m_textureSets.end() || frameName < place->first);
        if (!afterLast) place = m_textureSets.lower_bound(frameName);
        if (place != m_textureSets.end() && place->first == frameName) {
            std::string text = "File [" + frameName + "](" + pszPlist + ") already exists in (" + place->second + ")!";
            CCMessageBox(text.c_str(), "Duplicated");
            continue;
        }
        last = m_textureSets.emplace_hint(place, std::move(frameName), pszPlist);
    }
}

bool CKVTextureSet::looseFileExists(const char* pszFrameName)
{
    // Names with a folder or a root, and checks outside an import, go to the file system.
    if (!m_bLooseFilesListed || strchr(pszFrameName, '/')) {
        return CCFileUtils::sharedFileUtils()->isFileExist(pszFrameName);
    }
    return m_looseFiles.find(pszFrameName) != m_looseFiles.end();
}

const char* CKVTextureSet::getTextureSet(const char* pszFrameName)
{
    if (!pszFrameName) return NULL;
    std::map<std::string, std::string>::const_iterator found = m_textureSets.find(pszFrameName);
    return found == m_textureSets.end() ? NULL : found->second.c_str();
}

NS_CC_END
