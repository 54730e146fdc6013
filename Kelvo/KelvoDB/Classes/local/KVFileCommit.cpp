#include "local/KVFileCommit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

}  // namespace

#ifdef TARNELS_TEST_HOOKS
void CKVFileCommit::injectFailure(E_Stage eStage)
{
    s_eFailAt = eStage;
}
#endif

bool CKVFileCommit::commit(const std::string& path, const void* data, unsigned long size)
{
    if (path.empty() || (!data && size)) return false;
    std::vector<char> temp(path.begin(), path.end());
    static const char kSuffix[] = ".XXXXXX";
    temp.insert(temp.end(), kSuffix, kSuffix + sizeof kSuffix);
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        cocos2d::CCLog("CKVFileCommit::commit: cannot create a file beside %s: %s", path.c_str(), strerror(errno));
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
        cocos2d::CCLog("CKVFileCommit::commit: %s of %s failed: %s", failed, path.c_str(), strerror(error));
        unlink(temp.data());
        return false;
    }
    return true;
}

}  // namespace KelvoDB
