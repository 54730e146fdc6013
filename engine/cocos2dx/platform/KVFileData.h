#ifndef __KV_FILE_DATA_H__
#define __KV_FILE_DATA_H__

#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Scoped holders of one whole file's bytes. Each owns its buffer (allocated with new[], with one
// zero byte after the size when it came from a file read) and frees it once, in its destructor.
// A holder is never copied; a CKVFileTempData may be moved, which hands its buffer on.

// A file read through the file utilities' getFileData: from the package in package mode.
class CKVFileData
{
public:
    CKVFileData(const char* pszFileName, const char* pszMode);
    ~CKVFileData();
    CKVFileData(const CKVFileData&) = delete;
    CKVFileData& operator=(const CKVFileData&) = delete;

    virtual unsigned char* getBuffer() const { return m_pBuffer; }
    virtual unsigned long getBufSize() const { return m_uSize; }

private:
    unsigned char* m_pBuffer;
    unsigned long m_uSize;
};

// One entity of a named package, read by bare name with the resource manager's package key.
// Package mode only: in file mode the holder stays empty.
class CKVPackageFileData
{
public:
    CKVPackageFileData(const char* pszFileName, const char* pszPackageFile);
    ~CKVPackageFileData();
    CKVPackageFileData(const CKVPackageFileData&) = delete;
    CKVPackageFileData& operator=(const CKVPackageFileData&) = delete;

    virtual unsigned char* getBuffer() const { return m_pBuffer; }
    virtual unsigned long getBufSize() const { return m_uSize; }

private:
    unsigned char* m_pBuffer;
    unsigned long m_uSize;
};

// A buffer made in memory (a decrypted table, for one); the holder takes it over.
class CKVFileTempData
{
public:
    CKVFileTempData(unsigned char* pBuffer, unsigned long uSize);
    CKVFileTempData(CKVFileTempData&& other);
    ~CKVFileTempData();
    CKVFileTempData(const CKVFileTempData&) = delete;
    CKVFileTempData& operator=(const CKVFileTempData&) = delete;
    CKVFileTempData& operator=(CKVFileTempData&&) = delete;

    virtual unsigned char* getBuffer() const { return m_pBuffer; }
    virtual unsigned long getBufSize() const { return m_uSize; }

private:
    unsigned char* m_pBuffer;
    unsigned long m_uSize;
};

NS_CC_END

#endif
