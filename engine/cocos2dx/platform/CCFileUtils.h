#ifndef __CC_FILEUTILS_H__
#define __CC_FILEUTILS_H__

#include <map>
#include <set>
#include <string>
#include <vector>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

class CCDictionary;
class CCArray;
class CCResourceLookup;

// The one road by which the engine and the program read resource files. Names resolve as the
// engine does: an absolute name as it is, then the full-path cache, then every search path
// combined with every resolution directory (the first existing file is cached under the name
// asked for), else the name unchanged so that the following open fails.
// A bare-name index of its own, filled by the resource lookup in file mode, answers after the
// full-path cache and before the search paths, and outlives purges of that cache.
// Every whole-file read returns size + 1 bytes, the last one zero; the caller owns the buffer
// and frees it with delete[].
class CCFileUtils
{
public:
    // Creates the platform instance and calls init() on first use.
    static CCFileUtils* sharedFileUtils();
    // Destroys the instance, which closes every package it opened.
    static void purgeFileUtils();

    // The program's resource lookup (not owned; it outlives the file utilities). With one in
    // package mode every getFileData goes to the package by bare name, with no fallback.
    static void setResourceLookup(CCResourceLookup* pLookup);
    static CCResourceLookup* getResourceLookup();

    virtual ~CCFileUtils();

    // Empties the full-path cache and forgets which failed reads were logged.
    virtual void purgeCachedEntries();

    // The file's bytes, or null with *pSize 0 and a "Get data from file(...) failed!" line naming
    // what the caller passed, the first time that name fails (until the caches are purged or the
    // utilities are made anew). Package mode reads the package entity of the bare name.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    // The same read, always from the file system.
    virtual unsigned char* getFileDataFromHardware(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    // The identity, size and modification time of what getFileData reads for this full path: the
    // file itself, or the package in package mode. Caches of parsed files compare it to notice a
    // file written again. A file changed within the last second is not settled: file times are
    // coarser than writes, so such a stamp cannot tell two quick writes apart and a cache must
    // not trust it. False when there is nothing to stamp.
    struct FileStamp
    {
        long long size = 0;
        long long mtimeNs = 0;
        unsigned long long inode = 0;
        bool settled = false;
        bool operator==(const FileStamp& o) const
        {
            return size == o.size && mtimeNs == o.mtimeNs && inode == o.inode;
        }
    };
    bool getFileStamp(const std::string& fullPath, FileStamp& out);
    // One entity of a package found through the search paths. Each package is opened once; one
    // that cannot be opened is remembered as such and every read of it fails without a retry.
    // A missing entity is null with no message (the caller reports it).
    virtual unsigned char* getFileDataFromPackage(const char* pszFileName, unsigned long* pSize,
                                                  const char* pszPackageFile, int nPackageKey);
    // Closes every package opened for reading and forgets them.
    virtual void closePackage();

    virtual std::string fullPathForFilename(const char* pszFileName);

    // Name operations: everything after the later of the last "/" and the last "\", and that
    // without its last suffix.
    virtual std::string getFileNameWithoutPath(const std::string& strPath);
    virtual std::string getFileNameWithoutPathAndSuffix(const std::string& strPath);

    // The bare-name index: a relative name to an absolute path. The first registration of a
    // name stays; a name the cache already holds is refused too.
    virtual bool addFileToFullPathCache(const char* pszFileName, const char* pszFullpath);

    // Platform directory operations; the base class only reports that they depend on it.
    // Indexes the plain files directly in the directory (given with a trailing "/") under their
    // names and offers every "...plist" among them to the texture sets.
    virtual void addFullPathForAllFilesInAbsolutePath(const char* pszDirectory);
    // Adds the names of the plain files directly in the directory to the set.
    virtual void getAllFileNamesInAbsolutePath(std::set<std::string>& fileNames, const char* pszDirectory);
    virtual bool removeFile(const char* pszFilePath);
    // Removes every file below the directory; with bRemoveSelf the emptied folders too.
    virtual bool clearDirectory(const char* pszDirectory, bool bRemoveSelf);
    // Creates the folder and any missing parents; true when it exists afterwards.
    virtual bool createDirectory(const char* pszDirectory);

    // The optional aliases: a plist whose "filenames" dictionary maps asked names to real ones.
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    virtual void setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict);
    // The directory of pszRelativeFile followed by pszFilename; valid until the frame ends.
    virtual const char* fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();
    // Replaces the search paths (relative ones get the default resource root in front) and
    // empties the full-path cache.
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual void addSearchPath(const char* path);
    // The path made as addSearchPath would store it: the default root in front of a relative
    // path, and a trailing "/".
    virtual std::string getAbsolutePath(const char* pszPath);
    virtual void removeSearchPath(const char* path);
    virtual const std::vector<std::string>& getSearchPaths();

    // A folder the program may write to, ending with "/".
    virtual std::string getWritablePath() = 0;
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    // A leading "/".
    virtual bool isAbsolutePath(const std::string& strPath);

    // One process-wide switch, initially on; off silences the failed-read lines.
    virtual void setPopupNotify(bool bNotify);
    virtual bool isPopupNotify();
    // True the first time a missing resource is reported under this text (a file name, or a
    // kind and a name), false after, until the caches are purged: its log line is written once.
    static bool firstReportOfMissing(const std::string& strWhat);
    // Every missing resource is reported again on its next failure.
    static void forgetReportedMissing();

    virtual bool init();

    // Plist documents. The dictionary and array come back with one reference the caller owns
    // (not autoreleased), or null with a log line for a missing or damaged file.
    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    // Writes atomically: a failure leaves any existing file as it was.
    virtual bool writeToFile(CCDictionary* dict, const std::string& fullPath);
    // Arrays are read from the file system only.
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

protected:
    CCFileUtils();

    virtual std::string getNewFilename(const char* pszFileName);
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    // The joined path when that file exists, else "".
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);
    unsigned char* readWholeFile(const std::string& path, const char* pszMode, unsigned long* pSize);

    CCDictionary* m_pFilenameLookupDict;
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_strDefaultResRootPath;
    // Resolved names; emptied by purges and by new search paths.
    std::map<std::string, std::string> m_fullPathCache;
    // Bare file name to absolute path, kept apart from the cache so purges do not lose it.
    std::map<std::string, std::string> m_bareNameIndex;
    // Resolved package path to its slot, -1 for a package that failed to open.
    std::map<std::string, int> m_openPackages;

    static CCFileUtils* s_sharedFileUtils;
};

NS_CC_END

#endif
