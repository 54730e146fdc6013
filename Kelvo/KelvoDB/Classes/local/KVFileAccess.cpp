/*
 * Stores text on disk compressed and encrypted, addressed by store type plus either a table number
 * or a file name. A write compresses with gzip, applies RC4 and hands the bytes to CKVFileCommit;
 * a read waits for queued commits to that file, then undoes the two steps in reverse order. Path
 * and key come from CKVDBConfig at the moment of the call. prepareWrite captures both early, so
 * that writePrepared can run later without the configuration.
 */
#include "local/KVFileAccess.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "base_inc/KVDBConfig.h"
#include "local/KVFileCommit.h"
#include "modules/gzip/KVGZip.h"
#include "rc4/KVRC4.h"

namespace KelvoDB {

// Used while CKVDBConfig has no user key to give. Files packed with it can be read only with the
// same text, so changing it makes them unreadable.
const char* const ns_KVFileAccess::c_szDefaultEncryptionKey = "7A41E0B96C13F58D24E7B0A93D6C81F5";

namespace {

std::string currentKey()
{
    std::string key = CKVDBConfig::getEncryptionKey();
    return key.empty() ? std::string(ns_KVFileAccess::c_szDefaultEncryptionKey) : key;
}

// RC4 is its own inverse, so the same call encrypts and decrypts, in place and without changing
// the length.
void applyKey(std::string& bytes, std::string key)
{
    CKVRC4::rc4_inner((unsigned char*)&key[0], key.size(), (unsigned char*)&bytes[0], bytes.size());
}

void applyKey(std::string& bytes)
{
    applyKey(bytes, currentKey());
}

// The raw bytes of a regular file; false when it cannot be opened or read whole.
bool readRaw(const char* szPath, std::string& bytes)
{
    // A file with a commit still queued is read as that commit leaves it.
    CKVFileCommit::waitForQueue(szPath);
    FILE* file = fopen(szPath, "rb");
    if (!file) return false;
    struct stat st;
    // On Linux a directory can be opened for reading too, so the file kind is checked before its
    // size is used.
    bool ok = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes.resize((size_t)st.st_size);
        ok = fread(&bytes[0], 1, bytes.size(), file) == bytes.size();
    }
    fclose(file);
    return ok;
}

// The type's folder followed by the name; empty while the folder does not resolve, so that
// nothing is ever read from or written to the working directory.
std::string pathIn(E_LocalDBType eType, const std::string& name)
{
    if (name.empty()) return std::string();
    std::string folder = CKVDBConfig::getDBPath(eType);
    if (folder.empty()) return std::string();
    return folder + name;
}

std::string pathOfTable(E_LocalDBType eType, int nTable)
{
    if (!CKVDBConfig::verifyEnum(eType, nTable)) return std::string();
    return pathIn(eType, CKVDBConfig::getTblName(eType, nTable));
}

std::string pathOfName(E_LocalDBType eType, const char* szName)
{
    if (eType < 0 || eType > LDBT_UserData || !szName || !szName[0]) return std::string();
    return pathIn(eType, szName);
}

}  // namespace

bool CKVFileAccess::readFile(E_LocalDBType eType, int nTable, char** data, long* size)
{
    std::string path = pathOfTable(eType, nTable);
    return !path.empty() && readData(path.c_str(), data, size);
}

bool CKVFileAccess::readFile(E_LocalDBType eType, const char* szName, char** data, long* size)
{
    std::string path = pathOfName(eType, szName);
    return !path.empty() && readData(path.c_str(), data, size);
}

bool CKVFileAccess::writeFile(E_LocalDBType eType, int nTable, char* data, long size)
{
    std::string path = pathOfTable(eType, nTable);
    return !path.empty() && writeData(path.c_str(), data, size, false);
}

bool CKVFileAccess::writeFile(E_LocalDBType eType, const char* szName, char* data, long size)
{
    std::string path = pathOfName(eType, szName);
    return !path.empty() && writeData(path.c_str(), data, size, false);
}

bool CKVFileAccess::readData(const char* szPath, char** data, long* size)
{
    if (!szPath || !szPath[0] || !data || !size) return false;
    std::string bytes;
    if (!readRaw(szPath, bytes)) return false;
    applyKey(bytes);
    std::string plain;
    // A wrong key, a damaged or an empty file all inflate to nothing.
    if (!KelvoHelper::CKVGZip::decompress((unsigned char*)&bytes[0], bytes.size(), plain) || plain.empty())
        return false;
    // The caller owns this array and frees it with delete[]. The extra byte is a terminating zero
    // that size leaves out: 5 bytes of text take 6 here and report 5.
    char* buffer = new char[plain.size() + 1]();
    memcpy(buffer, plain.data(), plain.size());
    *data = buffer;
    *size = (long)plain.size();
    return true;
}

bool CKVFileAccess::writeData(const char* szPath, char* data, long size, bool bAppend)
{
    // A leading zero byte counts as empty text, so binary data that begins with one is refused.
    if (!szPath || !szPath[0] || !data || data[0] == 0 || size <= 0) return false;
    if (!bAppend && CKVFileCommit::isBehind()) {
        // Packed on the writer thread too, with the key of now.
        std::string plain(data, (size_t)size);
        std::string key = currentKey();
        // The lambda holds copies, as the caller may free its data and the user part may be
        // cleared before it runs.
        return CKVFileCommit::commit(szPath, [plain, key](std::string& packed) {
            // Captured values are const in this lambda, while gzcompress is given a writable
            // pointer.
            std::string text = plain;
            if (!KelvoHelper::CKVGZip::gzcompress((unsigned char*)&text[0], (unsigned long)text.size(), packed) ||
                packed.empty())
                return false;
            applyKey(packed, key);
            return true;
        });
    }
    std::string packed;
    if (!KelvoHelper::CKVGZip::gzcompress((unsigned char*)data, (unsigned long)size, packed) || packed.empty())
        return false;
    applyKey(packed);
    if (bAppend) {
        std::string existing;
        if (readRaw(szPath, existing)) packed.insert(0, existing);
    }
    return CKVFileCommit::commit(szPath, packed.data(), packed.size());
}

bool CKVFileAccess::prepareWrite(E_LocalDBType eType, const char* szName, SC_PendingWrite& pending)
{
    // On failure the path stays empty, and writePrepared refuses such a record.
    pending.strPath = pathOfName(eType, szName);
    pending.strKey = currentKey();
    return !pending.strPath.empty();
}

bool CKVFileAccess::writePrepared(const SC_PendingWrite& pending, const char* data, long size, std::string* pError)
{
    if (pending.strPath.empty() || !data || data[0] == 0 || size <= 0) return false;
    std::string packed;
    if (!KelvoHelper::CKVGZip::gzcompress((unsigned char*)data, (unsigned long)size, packed) || packed.empty())
        return false;
    applyKey(packed, pending.strKey);
    // Only the commit can fill pError; input refused above or a failed compression returns false
    // and leaves it untouched.
    return CKVFileCommit::commit(pending.strPath, packed.data(), packed.size(), pError);
}

}  // namespace KelvoDB
