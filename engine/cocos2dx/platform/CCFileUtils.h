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

// The one road by which the engine and the program read resource files. Names resolve as the
// engine does: an absolute name as it is, then the full-path cache, then every search path
// combined with every resolution directory (the first existing file is cached under the name
// asked for), else the name unchanged so that the following open fails.
// Every whole-file read returns size + 1 bytes, the last one zero; the caller owns the buffer
// and frees it with delete[].
class CCFileUtils
{
public:
    // Creates the platform instance and calls init() on first use.
    static CCFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    virtual ~CCFileUtils();

    // Empties the full-path cache.
    virtual void purgeCachedEntries();

    // The file's bytes, or null with *pSize 0 and a "Get data from file(...) failed!" line.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    // The same read, always from the file system.
    virtual unsigned char* getFileDataFromHardware(const char* pszFileName, const char* pszMode, unsigned long* pSize);

    virtual std::string fullPathForFilename(const char* pszFileName);

    // Name operations: everything after the later of the last "/" and the last "\", and that
    // without its last suffix.
    virtual std::string getFileNameWithoutPath(const std::string& strPath);
    virtual std::string getFileNameWithoutPathAndSuffix(const std::string& strPath);

    // Platform directory operations; the base class only reports that they depend on it.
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
    // Resolved names. The resource lookup files its bare-name index here too, so anything
    // that empties the cache forgets that index.
    std::map<std::string, std::string> m_fullPathCache;

    static CCFileUtils* s_sharedFileUtils;
};

NS_CC_END

#endif
