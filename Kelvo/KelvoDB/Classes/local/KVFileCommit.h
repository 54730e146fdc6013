#ifndef __KV_FILE_COMMIT_H__
#define __KV_FILE_COMMIT_H__

#include <string>

namespace KelvoDB {

// Replaces a local store file as a whole: the bytes go to a temporary file in the same folder,
// which is written, flushed to disk and closed before it is renamed over the target. Any
// failure answers false with one log line and leaves the previous file as it was.
class CKVFileCommit
{
public:
    static bool commit(const std::string& path, const void* data, unsigned long size);
    // The same without logging, for work off the main thread: a failure's message, as commit
    // would log it, goes to *pError.
    static bool commit(const std::string& path, const void* data, unsigned long size, std::string* pError);

#ifdef TARNELS_TEST_HOOKS
    enum E_Stage
    {
        Stage_None,
        Stage_Write,
        Stage_Flush,
        Stage_Rename,
    };
    // The next commits fail at this stage, as the system call would, until reset to Stage_None.
    static void injectFailure(E_Stage eStage);
#endif
};

}  // namespace KelvoDB

#endif
