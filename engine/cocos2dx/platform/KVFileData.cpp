/*
 * Fills and frees the scoped byte buffers: two holders read theirs through the file utilities, the
 * third adopts one made by the caller, and all three release it with array delete.
 */
#include "platform/KVFileData.h"

#include <string>
#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"

NS_CC_BEGIN

CKVFileData::CKVFileData(const char* pszFileName, const char* pszMode) : m_pBuffer(NULL), m_uSize(0)
{
    // The file utilities log a failed read; the holder adds nothing.
    m_pBuffer = CCFileUtils::sharedFileUtils()->getFileData(pszFileName, pszMode, &m_uSize);
    // Keeps the pair in step: a null buffer always goes with size 0.
    if (!m_pBuffer) m_uSize = 0;
}

CKVFileData::~CKVFileData() { CC_SAFE_DELETE_ARRAY(m_pBuffer); }

// Each early return leaves the null buffer and zero size set by the initialiser list, which the
// destructor can handle.
CKVPackageFileData::CKVPackageFileData(const char* pszFileName, const char* pszPackageFile)
    : m_pBuffer(NULL), m_uSize(0)
{
    CKVResManager* pManager = CKVResManager::shared();
    if (pManager->getResMode() != eResMode_Package) {
        CCAssert(false, "CKVPackageFileData is for package mode only.");
        return;
    }
    if (!pszFileName || !pszPackageFile) {
        CCAssert(false, "Invalid parameters.");
        return;
    }
    CCFileUtils* pFileUtils = CCFileUtils::sharedFileUtils();
    std::string bareName = pFileUtils->getFileNameWithoutPath(pszFileName);
    m_pBuffer = pFileUtils->getFileDataFromPackage(bareName.c_str(), &m_uSize, pszPackageFile,
                                                   pManager->getPackageKey());
    if (!m_pBuffer) m_uSize = 0;
}

CKVPackageFileData::~CKVPackageFileData() { CC_SAFE_DELETE_ARRAY(m_pBuffer); }

// A size given with a null buffer is dropped, so it never describes bytes that are not there.
CKVFileTempData::CKVFileTempData(unsigned char* pBuffer, unsigned long uSize)
    : m_pBuffer(pBuffer), m_uSize(pBuffer ? uSize : 0)
{
}

// The source must be emptied, or both destructors would free the same array.
CKVFileTempData::CKVFileTempData(CKVFileTempData&& other) : m_pBuffer(other.m_pBuffer), m_uSize(other.m_uSize)
{
    other.m_pBuffer = NULL;
    other.m_uSize = 0;
}

CKVFileTempData::~CKVFileTempData() { CC_SAFE_DELETE_ARRAY(m_pBuffer); }

NS_CC_END
