#include "platform/KVResLookup.h"

#include <string>
#include <vector>
#include "SimpleAudioEngine.h"
#include "package/BRPackage.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"

NS_CC_BEGIN

namespace {

CKVResLookup s_lookup;

// In package mode music is read whole through getFileData and played from memory; a missing
// file hands the player no bytes, so it fails to load and stays silent. In file mode the
// player opens the file itself.
bool readMusicFromPackage(const std::string& fullPath, std::vector<unsigned char>& data)
{
    if (!s_lookup.isPackageMode()) return false;
    unsigned long size = 0;
    unsigned char* pBuffer = CCFileUtils::sharedFileUtils()->getFileData(fullPath.c_str(), "rb", &size);
    data.assign(pBuffer, pBuffer ? pBuffer + size : pBuffer);
    delete[] pBuffer;
    return true;
}

}  // namespace

void CKVResLookup::install()
{
    CCFileUtils::setResourceLookup(&s_lookup);
    CocosDenshion::SimpleAudioEngine::setMusicDataReader(readMusicFromPackage);
}

bool CKVResLookup::isPackageMode() { return CKVResManager::shared()->getResMode() == eResMode_Package; }

std::string CKVResLookup::getPackageFileName() { return CKVResManager::shared()->getPackageFileName(); }

int CKVResLookup::getPackageKey() { return CKVResManager::shared()->getPackageKey(); }

int CKVResLookup::packageOpen(const char* pszPath, int nKeyParameter) { return ::packageOpen(pszPath, nKeyParameter); }

bool CKVResLookup::packageHaveFile(int nSlot, const char* pszName) { return ::packageHaveFile(nSlot, pszName); }

bool CKVResLookup::packageReadFile(int nSlot, const char* pszName, unsigned char* pBuffer, unsigned long* pSize)
{
    return ::packageReadFile(nSlot, pszName, pBuffer, pSize);
}

bool CKVResLookup::packageClose(int nSlot) { return ::packageClose(nSlot); }

void CKVResLookup::analysisTextureSet(const char* pszPlist) { CKVTextureSet::shared()->analysisTextureSet(pszPlist); }

NS_CC_END
