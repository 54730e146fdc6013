#include "local/KVFileCommit.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/CCConsole.h"

namespace KelvoDB {

namespace {

#ifdef TARNELS_TEST_HOOKS
CKVFileCommit::E_Stage s_eFailAt = CKVFileCommit::Stage_None;
bool failsAt(CKVFileCommit::E_Stage eStage)
{
    if (s_eFailAt != eStage) return false;
    errno = EIO;
    return true;
}
#define KV_FAILS_AT(stage) failsAt(CKVFileCommit::stage)
#else
#define KV_FAILS_AT(stage) false
#endif

bool writeAll(int fd, const unsigned char* data, unsigned long size)
{
    unsigned long done = 0;
    while (done < size) {
        if (KV_FAILS_AT(Stage_Write)) return false;
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (unsigned long)n;
    }
    return !KV_FAILS_AT(Stage_Write);
}

// Removes what killed saves of this target left beside it: "<name>." and six characters of the
// temporary-name alphabet. Saves of one target come from this one program, one at a time, so a
// file of that form is never one another save is still writing.
void removeStaleTemporaries(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (struct dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool temporary = true;
        for (size_t i = prefix.size(); i < name.size(); ++i) temporary = temporary && isalnum((unsigned char)name[i]);
        struct stat st;
        const std::string full = folder + "/" + name;
        if (temporary && lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(full.c_str());
    }
    closedir(dir);
}

}  // namespace

#ifdef TARNELS_TEST_HOOKS
void CKVFileCommit::injectFailure(E_Stage eStage)
{
    s_eFailAt = eStage;
}
#endif

bool CKVFileCommit::commit(const std::string& path, const void* data, unsigned long size)
{
    std::string error;
    const bool ok = commit(path, data, size, &error);
    if (!error.empty()) cocos2d::CCLog("%s", error.c_str());
    return ok;
}

bool CKVFileCommit::commit(const std::string& path, const void* data, unsigned long size, std::string* pError)
{
    if (path.empty() || (!data && size)) return false;
    removeStaleTemporaries(path);
    std::vector<char> temp(path.begin(), path.end());
    static const char kSuffix[] = ".XXXXXX";
    temp.insert(temp.end(), kSuffix, kSuffix + sizeof kSuffix);
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        if (pError) *pError = "CKVFileCommit::commit: cannot create a file beside " + path + ": " + strerror(errno);
        return false;
    }
    const char* failed = NULL;
    int error = 0;
    if (!writeAll(fd, (const unsigned char*)data, size)) {
        failed = "write";
    } else if (KV_FAILS_AT(Stage_Flush) || fsync(fd) != 0) {
        failed = "flush";
    }
    if (failed) error = errno;
    if (close(fd) != 0 && !failed) {
        failed = "close";
        error = errno;
    }
    if (!failed && (KV_FAILS_AT(Stage_Rename) || rename(temp.data(), path.c_str()) != 0)) {
        failed = "rename";
        error = errno;
    }
    if (failed) {
        if (pError) *pError = std::string("CKVFileCommit::commit: ") + failed + " of " + path + " failed: " + strerror(error);
        unlink(temp.data());
        return false;
    }
    return true;
}

}  // namespace KelvoDB
