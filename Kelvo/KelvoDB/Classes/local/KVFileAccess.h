#ifndef __KV_FILE_ACCESS_H__
#define __KV_FILE_ACCESS_H__

#include <string>
#include "base_inc/KVDBDefine.h"

namespace KelvoDB {

namespace ns_KVFileAccess {
// The key while no per-user key is configured: its 32 characters are the key bytes.
extern const char* const c_szDefaultEncryptionKey;
}

// Local data files: one block of bytes per file, deflated (zlib, level 9) and then enciphered
// with RC4 under the per-user key, with no header of its own. Files live in the type's folder,
// named by the table or by the caller.
// A successful read hands out a new[] buffer of *size + 1 bytes ending in a zero byte, which
// the caller frees with delete[]; a failed read leaves *data and *size as they were.
// A write replaces the whole file or, on failure, leaves the previous one untouched.
class CKVFileAccess
{
public:
    static bool readFile(E_LocalDBType eType, int nTable, char** data, long* size);
    static bool readFile(E_LocalDBType eType, const char* szName, char** data, long* size);
    // The block is taken to be a non-empty text: an empty block or one led by a zero byte fails.
    static bool writeFile(E_LocalDBType eType, int nTable, char* data, long size);
    static bool writeFile(E_LocalDBType eType, const char* szName, char* data, long size);

    static bool readData(const char* szPath, char** data, long* size);
    // Appending adds a second enciphered stream that no read decodes; the writers never append.
    static bool writeData(const char* szPath, char* data, long size, bool bAppend);

    // A write in two halves, for writing off the main thread: where and under which key is
    // settled on the main thread, the write itself touches nothing shared and hands back the
    // message of a failure (as writeFile would log it) instead of logging.
    struct SC_PendingWrite
    {
        std::string strPath;
        std::string strKey;
    };
    // False, as writeFile would be, while the type's folder does not resolve.
    static bool prepareWrite(E_LocalDBType eType, const char* szName, SC_PendingWrite& pending);
    static bool writePrepared(const SC_PendingWrite& pending, const char* data, long size, std::string* pError);
};

}  // namespace KelvoDB

#endif
