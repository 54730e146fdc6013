#ifndef __CC_FILEUTILS_LINUX_H__
#define __CC_FILEUTILS_LINUX_H__

#include "platform/CCFileUtils.h"

NS_CC_BEGIN

// The file utilities on Linux. The default resource root is empty, as on the phone: relative
// names are looked up in the application's resources, which is the application's resource
// root path when one is set and the working directory otherwise.
class CCFileUtilsLinux : public CCFileUtils
{
public:
    // TARNELS_WRITABLE_PATH when set (tests and CI point it at temporary folders), else the
    // XDG data folder "tarnels"; the folder is created when missing.
    virtual std::string getWritablePath();
    virtual bool isFileExist(const std::string& strFilePath);

    // Entries are indexed in name order, so every machine registers them alike.
    virtual void addFullPathForAllFilesInAbsolutePath(const char* pszDirectory);
    virtual void getAllFileNamesInAbsolutePath(std::set<std::string>& fileNames, const char* pszDirectory);
    virtual bool removeFile(const char* pszFilePath);
    // Symbolic links are removed, never followed.
    virtual bool clearDirectory(const char* pszDirectory, bool bRemoveSelf);
    virtual bool createDirectory(const char* pszDirectory);

protected:
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);

private:
    std::string inResources(const std::string& path);
};

NS_CC_END

#endif
