/*
 * Turns resource names into paths and paths into bytes or containers. A relative name is looked up
 * among known paths first, then renamed through the optional lookup dictionary and tried against
 * every search path and resolution directory until a file exists. getFileData reads from a package
 * when the resource lookup is in package mode and from the file system otherwise; both give a
 * new[] buffer with a zero byte after the content, which the caller frees with delete[]. Replacing
 * the search settings or the lookup dictionary drops the paths found so far, and a failed read is
 * logged once per name until the caches are purged.
 */
#include "platform/CCFileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <set>
#include <string>
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "platform/CCDictMaker.h"
#include "platform/CCPlistWriter.h"
#include "platform/CCResourceLookup.h"

NS_CC_BEGIN

CCFileUtils* CCFileUtils::s_sharedFileUtils = NULL;

namespace {
// This setting and the lookup below sit outside the object, so they outlast purgeFileUtils.
bool s_bPopupNotify = true;
// Not owned. It must still be alive when the utilities are destroyed, since closePackage calls it
// from the destructor.
CCResourceLookup* s_pResourceLookup = NULL;

// Names whose failed read was logged: a missing resource asked for every frame or every
// opening of a window logs once, not once per read. Forgotten with the utilities' caches.
std::set<std::string>& loggedFailures()
{
    static std::set<std::string> s_names;
    return s_names;
}

void logFailedRead(const char* pszFileName)
{
    // The setting is tested first: firstReportOfMissing records the name, and a name recorded
    // while logging is off would stay silent after it is turned on.
    if (!s_bPopupNotify || !CCFileUtils::firstReportOfMissing(pszFileName)) return;
    CCLog("%s", (std::string("Get data from file(") + pszFileName + ") failed!").c_str());
}
}  // namespace

void CCFileUtils::purgeFileUtils()
{
    loggedFailures().clear();
    delete s_sharedFileUtils;
    s_sharedFileUtils = NULL;
}

CCFileUtils::CCFileUtils() : m_pFilenameLookupDict(NULL) {}

CCFileUtils::~CCFileUtils()
{
    CC_SAFE_RELEASE(m_pFilenameLookupDict);
    // The open slots belong to the resource lookup and would stay open there once this map is
    // gone.
    closePackage();
    if (s_sharedFileUtils == this) s_sharedFileUtils = NULL;
}

void CCFileUtils::setResourceLookup(CCResourceLookup* pLookup) { s_pResourceLookup = pLookup; }

CCResourceLookup* CCFileUtils::getResourceLookup() { return s_pResourceLookup; }

// The default root is copied here, so it must be set before this runs. The search needs at least
// one entry in both lists; the empty resolution stands for the plain directory.
bool CCFileUtils::init()
{
    m_searchPathArray.push_back(m_strDefaultResRootPath);
    m_searchResolutionsOrderArray.push_back("");
    return true;
}

// Drops the paths found by searching, but keeps those registered through addFileToFullPathCache.
void CCFileUtils::purgeCachedEntries()
{
    m_fullPathCache.clear();
    loggedFailures().clear();
}

unsigned char* CCFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize)
{
    if (!pszFileName || !pszMode || !pSize) {
        // Where the assertion does not stop the program, the call still ends with null and a size
        // of 0.
        CCAssert(false, "Invalid parameters.");
        if (pSize) *pSize = 0;
        return NULL;
    }
    *pSize = 0;
    // Package mode reads the entity of the bare name, with no fallback; every other read goes
    // to the file system, which logs its own failure (one line per failed read).
    if (s_pResourceLookup && s_pResourceLookup->isPackageMode()) {
        // Directories play no part inside a package: "ui/a.png" is asked for as "a.png", so bare
        // names have to be unique there.
        std::string bareName = getFileNameWithoutPath(pszFileName);
        unsigned char* pBuffer = getFileDataFromPackage(
            bareName.c_str(), pSize, s_pResourceLookup->getPackageFileName().c_str(), s_pResourceLookup->getPackageKey());
        if (!pBuffer) logFailedRead(pszFileName);
        return pBuffer;
    }
    return getFileDataFromHardware(pszFileName, pszMode, pSize);
}

// In package mode the stamp is that of the package file, because that is where the content comes
// from. On false, out is left as it was.
bool CCFileUtils::getFileStamp(const std::string& fullPath, FileStamp& out)
{
    std::string path = fullPath;
    if (s_pResourceLookup && s_pResourceLookup->isPackageMode())
        path = fullPathForFilename(s_pResourceLookup->getPackageFileName().c_str());
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out.size = (long long)st.st_size;
    out.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    out.inode = (unsigned long long)st.st_ino;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const long long nowNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    // Settled means that the last change is at least one second old. A file changed 0.4 seconds
    // ago, or one whose time lies in the future, is not settled.
    out.settled = nowNs - out.mtimeNs >= 1000000000LL;
    return true;
}

// Opens each package once, then asks for the entry's length, allocates, and reads. The size is set
// only when the whole entry arrived.
unsigned char* CCFileUtils::getFileDataFromPackage(const char* pszFileName, unsigned long* pSize,
                                                   const char* pszPackageFile, int nPackageKey)
{
    if (!pszFileName || !pSize || !pszPackageFile) {
        CCAssert(false, "Invalid parameters.");
        if (pSize) *pSize = 0;
        return NULL;
    }
    *pSize = 0;
    if (!s_pResourceLookup) {
        CCLog("CCFileUtils::getFileDataFromPackage: no resource lookup to read %s with", pszPackageFile);
        return NULL;
    }
    std::string packagePath = fullPathForFilename(pszPackageFile);
    // Packages are remembered by resolved path alone, so the key matters only for the first open.
    std::map<std::string, int>::iterator opened = m_openPackages.find(packagePath);
    if (opened == m_openPackages.end()) {
        int slot = s_pResourceLookup->packageOpen(packagePath.c_str(), nPackageKey);
        if (slot < 0) CCLog("CCFileUtils::getFileDataFromPackage: cannot open the package %s", packagePath.c_str());
        // A failed open is stored too, as a negative slot: later reads give null at once, without
        // another try or log line, until closePackage.
        opened = m_openPackages.insert(std::make_pair(packagePath, slot)).first;
    }
    int slot = opened->second;
    if (slot < 0 || !s_pResourceLookup->packageHaveFile(slot, pszFileName)) return NULL;

    unsigned long length = 0;
    // With no buffer, this call only reports the length.
    if (!s_pResourceLookup->packageReadFile(slot, pszFileName, NULL, &length)) return NULL;
    // The parentheses zero the buffer, and the extra byte ends the content for readers that take
    // it as a C string.
    unsigned char* pBuffer = new (std::nothrow) unsigned char[length + 1]();
    if (!pBuffer) {
        CCLog("CCFileUtils::getFileDataFromPackage: no memory for %s (%lu bytes)", pszFileName, length);
        return NULL;
    }
    // A damaged entity fails here; its zero-filled buffer must not pass for the content.
    unsigned long readLength = length;
    // A copy of the length goes in, so that a short read shows up as a difference.
    if (!s_pResourceLookup->packageReadFile(slot, pszFileName, pBuffer, &readLength) || readLength != length) {
        delete[] pBuffer;
        return NULL;
    }
    *pSize = length;
    return pBuffer;
}

// Forgets failed opens as well, so the next read tries those packages again.
void CCFileUtils::closePackage()
{
    if (s_pResourceLookup) {
        for (const std::pair<const std::string, int>& package : m_openPackages) {
            if (package.second >= 0) s_pResourceLookup->packageClose(package.second);
        }
    }
    m_openPackages.clear();
}

// Reads the file system even in package mode.
unsigned char* CCFileUtils::getFileDataFromHardware(const char* pszFileName, const char* pszMode, unsigned long* pSize)
{
    if (!pszFileName || !pszMode || !pSize) {
        CCAssert(false, "Invalid parameters.");
        if (pSize) *pSize = 0;
        return NULL;
    }
    *pSize = 0;
    // A name that the search does not find comes back unchanged, so it is tried relative to the
    // working directory.
    unsigned char* pBuffer = readWholeFile(fullPathForFilename(pszFileName), pszMode, pSize);
    if (!pBuffer) logFailedRead(pszFileName);
    return pBuffer;
}

unsigned char* CCFileUtils::readWholeFile(const std::string& path, const char* pszMode, unsigned long* pSize)
{
    // Reading only: the mode's text/binary distinction means nothing on this platform.
    CC_UNUSED_PARAM(pszMode);
    *pSize = 0;
    if (path.empty()) return NULL;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return NULL;
    struct stat st;
    unsigned char* pBuffer = NULL;
    // Asks the open descriptor, not the path, so size and content belong to the same file. A
    // directory can be opened for reading too and is turned away here.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        size_t length = (size_t)st.st_size;
        pBuffer = new (std::nothrow) unsigned char[length + 1];
        if (pBuffer) {
            size_t done = 0;
            while (done < length) {
                ssize_t n = read(fd, pBuffer + done, length - done);
                // A signal can interrupt a read before any byte arrives; that is no error, and
                // stopping here would cut the content.
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;  // the file shrank while being read: keep what was there
                done += (size_t)n;
            }
            // An empty file gives a one-byte buffer and size 0, so null stays the sign of failure.
            pBuffer[done] = 0;
            *pSize = done;
        }
    }
    close(fd);
    return pBuffer;
}

std::string CCFileUtils::getNewFilename(const char* pszFileName)
{
    // A dictionary that is not keyed by strings is passed over. A missing, empty or non-string
    // entry leaves the name as it is.
    if (m_pFilenameLookupDict && m_pFilenameLookupDict->m_eDictType == CCDictionary::kCCDictStr) {
        CCString* found = dynamic_cast<CCString*>(m_pFilenameLookupDict->objectForKey(pszFileName));
        if (found && found->length() > 0) return found->getCString();
    }
    return pszFileName;
}

std::string CCFileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                            const std::string& searchPath)
{
    std::string file = filename;
    std::string filePath;
    size_t pos = filename.find_last_of('/');
    if (pos != std::string::npos) {
        filePath = filename.substr(0, pos + 1);
        file = filename.substr(pos + 1);
    }
    // The resolution directory goes between the file's own directory and its name: "ui/a.png" with
    // "hd/" under "/res/" is tried as "/res/ui/hd/a.png". Nothing adds separators here, so the
    // parts must bring their own slash.
    return getFullPathForDirectoryAndFilename(searchPath + filePath + resolutionDirectory, file);
}

std::string CCFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename)
{
    std::string ret = strDirectory + strFilename;
    // An empty string tells fullPathForFilename to try the next candidate.
    return isFileExist(ret) ? ret : std::string();
}

std::string CCFileUtils::fullPathForFilename(const char* pszFileName)
{
    if (!pszFileName || !*pszFileName) return std::string();
    std::string name(pszFileName);
    // An absolute path is returned without checking that the file exists.
    if (isAbsolutePath(name)) return name;

    std::map<std::string, std::string>::const_iterator cached = m_fullPathCache.find(name);
    if (cached != m_fullPathCache.end()) return cached->second;
    cached = m_bareNameIndex.find(name);
    if (cached != m_bareNameIndex.end()) return cached->second;

    std::string newFilename = getNewFilename(pszFileName);
    // Search paths come before resolutions: a file in the first path wins over one in the second,
    // whichever resolution directory it is in.
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            std::string fullPath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullPath.empty()) {
                // Stored under the name that was asked for, not the renamed one, so the next call
                // skips the rename too.
                m_fullPathCache[name] = fullPath;
                return fullPath;
            }
        }
    }
    // A miss is not cached: the next call searches again and can find a file created meanwhile.
    return name;
}

std::string CCFileUtils::getFileNameWithoutPath(const std::string& strPath)
{
    // One walk back to the last separator of either kind: widgets ask for bare names each time
    // they show an image.
    const char* const begin = strPath.data();
    const char* const end = begin + strPath.size();
    const char* name = end;
    while (name != begin && name[-1] != '/' && name[-1] != '\\') --name;
    // A path that ends in a separator gives an empty name; one without separators comes back
    // whole.
    return std::string(name, end);
}

std::string CCFileUtils::getFileNameWithoutPathAndSuffix(const std::string& strPath)
{
    std::string name = getFileNameWithoutPath(strPath);
    size_t dot = name.find_last_of('.');
    // Only the last suffix goes: "ui/a.b.png" gives "a.b", and ".png" gives an empty name.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool CCFileUtils::addFileToFullPathCache(const char* pszFileName, const char* pszFullpath)
{
    if (!pszFileName || !*pszFileName || !pszFullpath || !*pszFullpath) {
        CCAssert(false, "CCFileUtils::addFileToFullPathCache() Invalid parameters!");
        return false;
    }
    std::string name(pszFileName);
    if (isAbsolutePath(name) || !isAbsolutePath(pszFullpath)) return false;
    // The first path known for a name stays, whether it was searched or registered; a later one is
    // refused with false.
    if (m_fullPathCache.count(name) || m_bareNameIndex.count(name)) return false;
    m_bareNameIndex[name] = pszFullpath;
    return true;
}

// From here to createDirectory these are the base versions for a platform class to override. Where
// the assertion does not stop the program they do nothing, and those with a result answer false.
void CCFileUtils::addFullPathForAllFilesInAbsolutePath(const char* pszDirectory)
{
    CC_UNUSED_PARAM(pszDirectory);
    CCAssert(false, "CCFileUtils::addFullPathForAllFilesInAbsolutePath() depends on platform.");
}

void CCFileUtils::getAllFileNamesInAbsolutePath(std::set<std::string>& fileNames, const char* pszDirectory)
{
    CC_UNUSED_PARAM(fileNames);
    CC_UNUSED_PARAM(pszDirectory);
    CCAssert(false, "CCFileUtils::getAllFileNamesInAbsolutePath() depends on platform.");
}

bool CCFileUtils::removeFile(const char* pszFilePath)
{
    CC_UNUSED_PARAM(pszFilePath);
    CCAssert(false, "CCFileUtils::removeFile() depends on platform.");
    return false;
}

bool CCFileUtils::clearDirectory(const char* pszDirectory, bool bRemoveSelf)
{
    CC_UNUSED_PARAM(pszDirectory);
    CC_UNUSED_PARAM(bRemoveSelf);
    CCAssert(false, "CCFileUtils::clearDirectory() depends on platform.");
    return false;
}

bool CCFileUtils::createDirectory(const char* pszDirectory)
{
    CC_UNUSED_PARAM(pszDirectory);
    CCAssert(false, "CCFileUtils::createDirectory() depends on platform.");
    return false;
}

void CCFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename)
{
    if (!filename || !*filename) return;
    std::string fullPath = fullPathForFilename(filename);
    CCDictionary* pDict = createCCDictionaryWithContentsOfFile(fullPath);
    if (!pDict) return;
    CCDictionary* pMetadata = dynamic_cast<CCDictionary*>(pDict->objectForKey("metadata"));
    CCString* pVersion = pMetadata ? dynamic_cast<CCString*>(pMetadata->objectForKey("version")) : NULL;
    // A missing version counts as 0 and is refused like any other than 1; the dictionary in use
    // then stays.
    int version = pVersion ? pVersion->intValue() : 0;
    CCDictionary* pFilenames = dynamic_cast<CCDictionary*>(pDict->objectForKey("filenames"));
    if (version != 1 || !pFilenames) {
        CCLog("CCFileUtils::loadFilenameLookupDictionaryFromFile: invalid lookup dictionary (version %d) in %s",
              version, filename);
    } else {
        setFilenameLookupDictionary(pFilenames);
    }
    // Drops the reference that came with the loaded dictionary. The filenames part lives on,
    // because setFilenameLookupDictionary retained it.
    pDict->release();
}

void CCFileUtils::setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict)
{
    // The cached paths were found through the old renames. Null is allowed and ends renaming.
    m_fullPathCache.clear();
    // Retain comes before release: if the dictionary in use is passed again, releasing first could
    // destroy it.
    CC_SAFE_RETAIN(pFilenameLookupDict);
    CC_SAFE_RELEASE(m_pFilenameLookupDict);
    m_pFilenameLookupDict = pFilenameLookupDict;
}

const char* CCFileUtils::fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile)
{
    std::string relativeFile = pszRelativeFile ? pszRelativeFile : "";
    // Keeps everything up to the last slash: "ui/menu.plist" with "a.png" gives "ui/a.png".
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the directory part is empty.
    CCString* pRet = CCString::create(relativeFile.substr(0, relativeFile.rfind('/') + 1));
    pRet->m_sString += getNewFilename(pszFilename ? pszFilename : "");
    // The text belongs to the CCString made above, not to the caller; copy it if it has to last.
    return pRet->getCString();
}

void CCFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    // A copy first: the caller may pass getSearchResolutionsOrder() itself.
    std::vector<std::string> given(searchResolutionsOrder);
    bool bExistDefault = false;
    m_fullPathCache.clear();
    m_searchResolutionsOrderArray.clear();
    // Taken by value so that the slash can be added: "hd" is stored as "hd/".
    for (std::string resolution : given) {
        if (resolution.empty()) bExistDefault = true;
        if (!resolution.empty() && resolution.back() != '/') resolution += "/";
        m_searchResolutionsOrderArray.push_back(resolution);
    }
    // Files outside any resolution directory must stay reachable, so the empty entry goes last
    // unless the caller placed it.
    if (!bExistDefault) m_searchResolutionsOrderArray.push_back("");
}

void CCFileUtils::addSearchResolutionsOrder(const char* order)
{
    std::string resolution = order ? order : "";
    if (!resolution.empty() && resolution.back() != '/') resolution += "/";
    // Goes behind the entries already there, the empty one included, so it is tried only after
    // them.
    m_searchResolutionsOrderArray.push_back(resolution);
}

const std::vector<std::string>& CCFileUtils::getSearchResolutionsOrder() { return m_searchResolutionsOrderArray; }

std::string CCFileUtils::getAbsolutePath(const char* pszPath)
{
    std::string path = pszPath ? pszPath : "";
    if (!isAbsolutePath(path)) path = m_strDefaultResRootPath + path;
    // Search paths are joined to names by plain concatenation, so they need the final slash: with
    // the root "/res/", "img" becomes "/res/img/".
    if (!path.empty() && path.back() != '/') path += "/";
    return path;
}

void CCFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    // A copy first: the caller may pass getSearchPaths() itself.
    std::vector<std::string> given(searchPaths);
    bool bExistDefaultRootPath = false;
    m_fullPathCache.clear();
    m_searchPathArray.clear();
    for (const std::string& searchPath : given) {
        std::string path = getAbsolutePath(searchPath.c_str());
        if (path == m_strDefaultResRootPath) bExistDefaultRootPath = true;
        m_searchPathArray.push_back(path);
    }
    // The default root is always searched, last unless listed.
    if (!bExistDefaultRootPath) m_searchPathArray.push_back(m_strDefaultResRootPath);
}

void CCFileUtils::addSearchPath(const char* path) { m_searchPathArray.push_back(getAbsolutePath(path)); }

void CCFileUtils::removeSearchPath(const char* path)
{
    // Normalized as addSearchPath does it, so the text used for adding also removes. Of
    // duplicates, the first goes.
    std::string normalized = getAbsolutePath(path);
    for (std::vector<std::string>::iterator it = m_searchPathArray.begin(); it != m_searchPathArray.end(); ++it) {
        if (*it == normalized) {
            m_searchPathArray.erase(it);
            return;
        }
    }
}

const std::vector<std::string>& CCFileUtils::getSearchPaths() { return m_searchPathArray; }

bool CCFileUtils::isAbsolutePath(const std::string& strPath) { return !strPath.empty() && strPath[0] == '/'; }

// Asking also records: true the first time for a given text, false from then on until the record
// is cleared.
bool CCFileUtils::firstReportOfMissing(const std::string& strWhat) { return loggedFailures().insert(strWhat).second; }

void CCFileUtils::forgetReportedMissing() { loggedFailures().clear(); }

void CCFileUtils::setPopupNotify(bool bNotify) { s_bPopupNotify = bNotify; }
bool CCFileUtils::isPopupNotify() { return s_bPopupNotify; }

CCDictionary* CCFileUtils::createCCDictionaryWithContentsOfFile(const std::string& filename)
{
    CCDictMaker maker;
    // The caller owns the one reference of the result; nothing is autoreleased here.
    return maker.dictionaryWithContentsOfFile(filename.c_str());
}

CCArray* CCFileUtils::createCCArrayWithContentsOfFile(const std::string& filename)
{
    unsigned long size = 0;
    unsigned char* data = getFileDataFromHardware(filename.c_str(), "rb", &size);
    if (!data) return NULL;
    CCDictMaker maker;
    CCArray* pArray = maker.arrayWithDataOfFile((const char*)data, size, filename.c_str());
    // The parsed array does not need the raw bytes any more, and they are freed on failure too.
    delete[] data;
    return pArray;
}

bool CCFileUtils::writeToFile(CCDictionary* dict, const std::string& fullPath)
{
    std::string text;
    // The text is complete before the file is touched, so a dictionary that cannot be written
    // leaves an existing file as it was.
    if (!dict || !ccPlistWrite(dict, text)) {
        CCLog("CCFileUtils::writeToFile: nothing written to %s", fullPath.c_str());
        return false;
    }
    return ccWriteFileAtomically(fullPath, text);
}

// The containers' file constructors live here, beside the reader they use.

CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* pFileName)
{
    // The result stays out of the autorelease pool and the caller must release it;
    // createWithContentsOfFile adds the autorelease. A null name becomes an empty one, since a
    // std::string cannot be built from null.
    return CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(pFileName ? pFileName : "");
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* pFileName)
{
    CCDictionary* pRet = createWithContentsOfFileThreadSafe(pFileName);
    if (pRet) pRet->autorelease();
    return pRet;
}

bool CCDictionary::writeToFile(const char* fullPath)
{
    return CCFileUtils::sharedFileUtils()->writeToFile(this, fullPath ? fullPath : "");
}

CCArray* CCArray::createWithContentsOfFileThreadSafe(const char* pFileName)
{
    // Hands over an owned reference, as the dictionary version does.
    return CCFileUtils::sharedFileUtils()->createCCArrayWithContentsOfFile(pFileName ? pFileName : "");
}

CCArray* CCArray::createWithContentsOfFile(const char* pFileName)
{
    CCArray* pRet = createWithContentsOfFileThreadSafe(pFileName);
    if (pRet) pRet->autorelease();
    return pRet;
}

CCString* CCString::createWithContentsOfFile(const char* pszFileName)
{
    unsigned long size = 0;
    // Goes through getFileData, so in package mode the text comes from the package.
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size);
    if (!data) return NULL;
    CCString* pRet = CCString::createWithData(data, size);
    delete[] data;
    return pRet;
}

NS_CC_END
