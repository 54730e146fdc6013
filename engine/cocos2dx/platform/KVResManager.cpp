/*
 * Holds the process-wide choice between loose files and a package, and answers resource questions
 * from it. The settings made through setWorkingDirectory() and setResMode() are only stored;
 * init() reads them once, so they must come first. In file mode the XML parser calls back into
 * startElement(), which feeds each accepted folder to the file utilities; in package mode the work
 * passes to CKVTextureSet. Sprite-frame lookup uses the result of either path, while table
 * decryption depends only on the records copied in by the constructor.
 */
#include "platform/KVResManager.h"

#include <new>
#include "base/CCConsole.h"
#include "crypt/BRCryptModule.h"
#include "crypt/BRTableKeys.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResLookup.h"
#include "platform/KVTextureSet.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// Owned here through one reference: shared() creates it and purgeShared() gives the reference up.
CKVResManager* s_pResManager = NULL;

// Text tables: ".tab" in file mode, ".ent" in the package, AES without compression.
const S_EncryptConfig sEncryptConfig[] = {
    {eEncryptFileT_Table, ".tab", ".ent", BRCryptModule::CRYPT_AES, ns_BRTableKeys::tableKeyParameter, 0},
};
// Counts the types strictly between the two end markers: 1 - (-1) - 1 = 1, matching the single
// row. A type added to the enum without a row stops the build.
static_assert(sizeof(sEncryptConfig) / sizeof(sEncryptConfig[0]) == eEncryptFileT_MAX - eEncryptFileT_NONE - 1,
              "one encryption record per file type");

}  // namespace

namespace {

// A relative path none of whose parts is "..".
bool isInsideResourceFolder(const std::string& strPath)
{
    // An empty path passes this test and the loop, so it counts as inside.
    if (!strPath.empty() && strPath[0] == '/') return false;
    size_t start = 0;
    // The bound includes size() so that the empty part after a trailing slash ends the loop
    // normally. "a/../b" is cut into "a" and "..", and refused there; "..a/b" passes because only
    // a whole part equal to ".." counts.
    while (start <= strPath.size()) {
        size_t end = strPath.find('/', start);
        if (end == std::string::npos) end = strPath.size();
        if (strPath.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// The returned pointer belongs to the map entry, so it is good only while that entry lives
// unchanged; startElement() copies it into a string at once.
const char* ns_KVResPathManager::valueForKey(const char* key, std::map<std::string, std::string>* attributes)
{
    if (!key || !attributes) return "";
    std::map<std::string, std::string>::const_iterator found = attributes->find(key);
    return found == attributes->end() ? "" : found->second.c_str();
}

CKVResManager* CKVResManager::shared()
{
    // The pointer is set only after the constructor returns. Code run from the constructor must
    // therefore not call shared(), which would begin a second manager.
    if (!s_pResManager) s_pResManager = new CKVResManager();
    return s_pResManager;
}

void CKVResManager::purgeShared()
{
    // The global is cleared before the release, so nothing reached during destruction gets the
    // dying object from shared(). A later shared() builds a fresh manager that needs configuring
    // and init() again.
    CKVResManager* pManager = s_pResManager;
    s_pResManager = NULL;
    CC_SAFE_RELEASE(pManager);
}

CKVResManager::CKVResManager()
    : m_bInitialised(false), m_bUseWorkingDirectory(false), m_nPackageKey(-1), m_nResMode(eResMode_File)
{
    for (const S_EncryptConfig& config : sEncryptConfig) {
        bool inserted = m_encryptConfigs.insert(std::make_pair(config.type, config)).second;
        CCAssert(inserted, "CKVResManager: an encryption type appears twice.");
    }
    // The file utilities and the music loader ask the manager from here on.
    CKVResLookup::install();
}

CKVResManager::~CKVResManager()
{
    // Matters when the last reference is dropped elsewhere than in purgeShared(). The comparison
    // keeps an old manager from clearing the pointer to a newer one.
    if (s_pResManager == this) s_pResManager = NULL;
}

void CKVResManager::setWorkingDirectory(bool bUse, const std::string& strDirectory)
{
    m_bUseWorkingDirectory = bUse;
    m_strWorkingDirectory = strDirectory;
}

bool CKVResManager::setResMode(bool bPackageMode, const char* pszResPathFile, const char* pszPackageFile,
                               int nPackageKey, const char* pszTexturePListConfigFile)
{
    if (bPackageMode) {
        m_nResMode = eResMode_Package;
        if (pszPackageFile) m_strPackageFile = pszPackageFile;
        m_nPackageKey = nPackageKey;
        if (pszTexturePListConfigFile) {
            m_strTexturePListConfigFile = pszTexturePListConfigFile;
        } else {
            CCAssert(false, "CKVResManager::setResMode() package mode needs a texture-set list.");
            // Drops a list name left by an earlier call, so that importTexturePListConfig() stops
            // at its empty check instead of importing the old list.
            m_strTexturePListConfigFile.clear();
        }
    } else {
        m_nResMode = eResMode_File;
        if (pszResPathFile) m_strResPathFile = pszResPathFile;
    }
    return true;
}

void CKVResManager::init()
{
    if (m_bInitialised) return;
    // Set first, so a failure below is not retried.
    m_bInitialised = true;
    if (m_nResMode == eResMode_Package) {
        // The import reads the list name back through shared(), so setResMode() must have stored
        // it by now.
        CKVTextureSet::shared()->importTexturePListConfig();
        return;
    }
    CCSAXParser parser;
    if (!parser.init("UTF-8")) return;
    std::string path = m_bUseWorkingDirectory ? m_strWorkingDirectory + m_strResPathFile : m_strResPathFile;
    parser.setDelegator(this);
    // A missing or damaged file indexes nothing; the file utilities and the parser log it.
    parser.parse(path.c_str());
}

void CKVResManager::startElement(void* ctx, const char* name, const char** atts)
{
    CC_UNUSED_PARAM(ctx);
    std::map<std::string, std::string> attributes;
    // Names and values alternate up to a null name: {"Name", "ui", NULL} gives one entry, Name =
    // ui.
    for (const char** at = atts; at && at[0]; at += 2) {
        // The first value of a repeated attribute stays.
        attributes.insert(std::make_pair(std::string(at[0]), std::string(at[1] ? at[1] : "")));
    }
    if (!name || std::string(name) != ns_KVResPathManager::cstr_RelativePath || m_nResMode != eResMode_File) return;

    std::string directory = ns_KVResPathManager::valueForKey(ns_KVResPathManager::cstr_Name, &attributes);
    // A folder outside the resource folder would index whatever it names, the whole disk for
    // "/" or "../..": skipped.
    if (!isInsideResourceFolder(directory)) {
        CCLog("CKVResManager::startElement: the folder \"%s\" lies outside the resource folder; skipped",
              directory.c_str());
        return;
    }
    // Added only after the check, which judges the folder as listed: a working directory starting
    // with "/" would otherwise have every folder refused.
    if (m_bUseWorkingDirectory) directory = m_strWorkingDirectory + directory;
    CCFileUtils* pFileUtils = CCFileUtils::sharedFileUtils();
    std::string absolutePath = pFileUtils->getAbsolutePath(directory.c_str());
    pFileUtils->addSearchPath(absolutePath.c_str());
    pFileUtils->addFullPathForAllFilesInAbsolutePath(absolutePath.c_str());
}

void CKVResManager::endElement(void* ctx, const char* name)
{
    CC_UNUSED_PARAM(ctx);
    CC_UNUSED_PARAM(name);
}

void CKVResManager::textHandler(void* ctx, const char* s, int len)
{
    CC_UNUSED_PARAM(ctx);
    CC_UNUSED_PARAM(s);
    CC_UNUSED_PARAM(len);
}

CCSpriteFrame* CKVResManager::getSpriteFrameByFile(const char* pszFile)
{
    if (!pszFile || !*pszFile) return NULL;
    // "ui/button.png" becomes "button.png", so images of the same name in different folders share
    // one cache entry.
    std::string bareName = CCFileUtils::sharedFileUtils()->getFileNameWithoutPath(pszFile);
    if (bareName.empty()) return NULL;
    CCSpriteFrameCache* pFrameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Quiet: a whole image is found below, and only a real miss is worth a line.
    CCSpriteFrame* pFrame = pFrameCache->findSpriteFrame(bareName.c_str());
    if (pFrame) return pFrame;

    if (m_bInitialised) {
        const char* pszTextureSet = CKVTextureSet::shared()->getTextureSet(bareName.c_str());
        if (pszTextureSet) {
            // Copied: loading may log and the registry string must not be relied on across it.
            std::string plist = pszTextureSet;
            pFrameCache->addSpriteFramesWithFile(plist.c_str());
            return pFrameCache->spriteFrameByName(bareName.c_str());
        }
    }

    CCTexture2D* pTexture = CCTextureCache::sharedTextureCache()->addImage(bareName.c_str());
    if (!pTexture) return NULL;
    CCSize size = pTexture->getContentSize();
    pFrame = CCSpriteFrame::createWithTexture(pTexture, CCRectMake(0, 0, size.width, size.height));
    // Cached under the bare name, so the next request ends at findSpriteFrame() above.
    pFrameCache->addSpriteFrame(pFrame, bareName.c_str());
    return pFrame;
}

// The pointer leads into the manager's own map, which only the constructor fills, so it holds as
// long as the manager does.
const S_EncryptConfig* CKVResManager::getEncryptConfig(E_EncryptFileType type) const
{
    std::map<E_EncryptFileType, S_EncryptConfig>::const_iterator found = m_encryptConfigs.find(type);
    return found == m_encryptConfigs.end() ? NULL : &found->second;
}

CKVFileTempData CKVResManager::getDecryptedFileData(unsigned char* pData, unsigned int uSize, E_EncryptFileType type)
{
    const S_EncryptConfig* pConfig = getEncryptConfig(type);
    // Checked before the crypt module is started, so this early return has nothing to undo.
    if (!pConfig) {
        CCLog("CKVResManager::getDecryptedFileData: no encryption record for type %d", (int)type);
        return CKVFileTempData(NULL, 0);
    }
    initBrCryptModule();
    int slot = addCrypt(pConfig->algorithm, pConfig->compressor);
    setCrypt(pConfig->algorithm, pConfig->compressor, pConfig->keyParameter, slot);
    // Stays 0 unless the size call sets it; with 0 no buffer is made and the call ends in the
    // failure branch.
    unsigned int size = 0;
    getDecryptedBufferSize(pData, uSize, size, slot);
    unsigned char* pBuffer = NULL;
    // One byte more than the data, for the closing zero. A failed allocation gives null instead of
    // throwing and joins the same failure path.
    if (size > 0) pBuffer = new (std::nothrow) unsigned char[size + 1]();
    // A damaged buffer yields nothing: neither a failed framing check nor a failed decryption
    // may pass a zero-filled buffer off as the table.
    if (pBuffer && decryptBuffer(pData, uSize, pBuffer, size, slot) != 1) {
        delete[] pBuffer;
        pBuffer = NULL;
    }
    // Reached on success and failure alike, so each slot and module start is matched by its
    // release.
    removeCrypt(slot);
    destroyBrCryptModule();
    if (!pBuffer) {
        CCLog("CKVResManager::getDecryptedFileData: %u bytes cannot be deciphered", uSize);
        return CKVFileTempData(NULL, 0);
    }
    pBuffer[size] = 0;
    return CKVFileTempData(pBuffer, size);
}

NS_CC_END
