/*
 * Supplies the Linux side of the file utilities with POSIX calls: the shared instance, existence
 * checks, the writable folder, and listing, indexing, clearing and creating directories. Name
 * lookups pass through inResources, which puts the application's resource root in front of
 * relative names, while the directory operations use the path exactly as given. Indexing builds on
 * the directory listing and hands its results to the base class and the resource lookup.
 * getWritablePath relies on createDirectory to make its folder.
 */
#include "platform/CCFileUtilsLinux.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "base/CCConsole.h"
#include "platform/CCApplication.h"
#include "platform/CCResourceLookup.h"

NS_CC_BEGIN

CCFileUtils* CCFileUtils::sharedFileUtils()
{
    // The pointer is stored before init() runs, so a call back into sharedFileUtils() from init()
    // gets this instance instead of creating a second one.
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new CCFileUtilsLinux();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

namespace {

std::string joined(const std::string& directory, const char* name)
{
    std::string path = directory;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name;
}

bool isDots(const char* name) { return strcmp(name, ".") == 0 || strcmp(name, "..") == 0; }

// Owns a directory stream on every return path.
struct DirectoryStream
{
    // Null when the directory cannot be opened; users test it before reading, and the destructor
    // skips it.
    DIR* dir;
    explicit DirectoryStream(const char* path) : dir(opendir(path)) {}
    ~DirectoryStream()
    {
        if (dir) closedir(dir);
    }
};

}  // namespace

// Nothing is inserted between root and name, so a non-empty root must bring its own trailing "/".
// Without an application the root is empty and the system resolves the name against the working
// directory.
std::string CCFileUtilsLinux::inResources(const std::string& path)
{
    if (path.empty() || isAbsolutePath(path)) return path;
    CCApplication* app = CCApplication::hasSharedApplication() ? CCApplication::sharedApplication() : NULL;
    const char* root = app ? app->getResourceRootPath() : "";
    return std::string(root) + path;
}

std::string CCFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename)
{
    std::string path = inResources(strDirectory + strFilename);
    return isFileExist(path) ? path : std::string();
}

// stat follows links and accepts folders: an existing directory counts, a link with a missing
// target does not.
bool CCFileUtilsLinux::isFileExist(const std::string& strFilePath)
{
    if (strFilePath.empty()) return false;
    struct stat st;
    return stat(inResources(strFilePath).c_str(), &st) == 0;
}

std::string CCFileUtilsLinux::getWritablePath()
{
    std::string path;
    // The first usable source wins. An XDG_DATA_HOME that is empty or relative is passed over in
    // favour of the home folder.
    const char* value = getenv("TARNELS_WRITABLE_PATH");
    if (value && *value) {
        path = value;
    } else if ((value = getenv("XDG_DATA_HOME")) && value[0] == '/') {
        path = std::string(value) + "/tarnels";
    } else {
        const char* home = getenv("HOME");
        if (!home || !*home) {
            // With HOME unset or empty, the user database supplies the home folder.
            struct passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : NULL;
        }
        if (home && *home) {
            path = std::string(home) + "/.local/share/tarnels";
        } else {
            CCLog("CCFileUtilsLinux::getWritablePath: no home folder; using the working directory");
            path = ".";
        }
    }
    // Every branch above leaves path non-empty, which back() requires.
    if (path.back() != '/') path += '/';
    // Asked for on every store path: one look when the folder is there, the chain made otherwise.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) createDirectory(path.c_str());  // logs when it cannot
    return path;
}

void CCFileUtilsLinux::getAllFileNamesInAbsolutePath(std::set<std::string>& fileNames, const char* pszDirectory)
{
    if (!pszDirectory || !*pszDirectory) return;
    DirectoryStream stream(pszDirectory);
    if (!stream.dir) return;
    while (struct dirent* entry = readdir(stream.dir)) {
        if (isDots(entry->d_name)) continue;
        // The entry's own type spares a stat per file; links (followed) and unknown types still
        // ask the file system.
        bool isFile = entry->d_type != DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            // A link to a folder, or one whose target is missing, is left out.
            isFile = stat(joined(pszDirectory, entry->d_name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        }
        if (isFile) fileNames.insert(entry->d_name);
    }
}

void CCFileUtilsLinux::addFullPathForAllFilesInAbsolutePath(const char* pszDirectory)
{
    if (!pszDirectory || !*pszDirectory) return;
    std::set<std::string> names;
    getAllFileNamesInAbsolutePath(names, pszDirectory);
    CCResourceLookup* lookup = getResourceLookup();
    for (const std::string& name : names) {
        std::string fullPath = joined(pszDirectory, name.c_str());
        addFileToFullPathCache(name.c_str(), fullPath.c_str());
        // The size test comes first because size() - 5 would wrap around for shorter names.
        if (lookup && name.size() >= 5 && name.compare(name.size() - 5, 5, "plist") == 0)
            lookup->analysisTextureSet(fullPath.c_str());
    }
}

bool CCFileUtilsLinux::removeFile(const char* pszFilePath)
{
    if (!pszFilePath || !*pszFilePath) return false;
    // unlink removes a link itself, not its target, and fails on a directory.
    if (unlink(pszFilePath) == 0) return true;
    CCLog("CCFileUtilsLinux::removeFile: %s: %s", pszFilePath, strerror(errno));
    return false;
}

bool CCFileUtilsLinux::clearDirectory(const char* pszDirectory, bool bRemoveSelf)
{
    if (!pszDirectory || !*pszDirectory) return false;
    std::string directory = pszDirectory;
    if (directory.back() != '/' && directory.back() != '\\') directory += '/';
    {
        // The inner block closes the stream before rmdir below. If the folder cannot be opened the
        // loop is skipped, and only rmdir can then report a failure.
        DirectoryStream stream(directory.c_str());
        while (stream.dir) {
            struct dirent* entry = readdir(stream.dir);
            if (!entry) break;
            if (isDots(entry->d_name)) continue;
            std::string path = directory + entry->d_name;
            struct stat target;
            if (stat(path.c_str(), &target) != 0) {
                // Gone, or a broken link: passed over, unless the folder itself is to go.
                if (bRemoveSelf) unlink(path.c_str());
                continue;
            }
            struct stat self;
            // lstat looks at the entry itself, so a link to a folder goes to removeFile and the
            // contents of its target stay untouched.
            bool isRealDirectory = lstat(path.c_str(), &self) == 0 && S_ISDIR(self.st_mode);
            if (isRealDirectory) {
                clearDirectory(path.c_str(), bRemoveSelf);
            } else if (!removeFile(path.c_str())) {
                return false;
            }
        }
    }
    if (bRemoveSelf && rmdir(directory.c_str()) != 0) {
        CCLog("CCFileUtilsLinux::clearDirectory: cannot remove %s: %s", directory.c_str(), strerror(errno));
        return false;
    }
    return true;
}

bool CCFileUtilsLinux::createDirectory(const char* pszDirectory)
{
    if (!pszDirectory || !*pszDirectory) return false;
    std::string path = pszDirectory;
    // The search starts at 1 to skip a leading "/". For "/a/b/c" the loop makes "/a" and "/a/b",
    // and the mkdir after it makes the last part. Parents that already exist are no obstacle.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) break;
    }
    mkdir(path.c_str(), 0755);
    struct stat st;
    // This check alone decides the result, so a folder that existed beforehand counts as success
    // whatever mkdir returned.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    CCLog("CCFileUtilsLinux::createDirectory: cannot create %s", pszDirectory);
    return false;
}

NS_CC_END
