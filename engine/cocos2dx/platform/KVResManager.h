#ifndef __KV_RES_MANAGER_H__
#define __KV_RES_MANAGER_H__

#include <map>
#include <string>
#include "base/CCObject.h"
#include "platform/CCSAXParser.h"
#include "platform/KVFileData.h"

NS_CC_BEGIN

class CCSpriteFrame;

enum E_ResMode
{
    eResMode_File = 0,     // loose files, indexed by bare name from the resource path file
    eResMode_Package = 1,  // every getFileData goes to the resource package by bare name
};

enum E_EncryptFileType
{
    eEncryptFileT_NONE = -1,
    eEncryptFileT_Table = 0,
    eEncryptFileT_MAX = 1,
};

// One kind of enciphered file: its extensions in file and package mode and the crypt module's
// algorithm, key parameter and compressor for it.
struct S_EncryptConfig
{
    E_EncryptFileType type;
    const char* plainExtension;
    const char* encryptedExtension;
    int algorithm;
    int keyParameter;
    int compressor;
};

// The vocabulary of the resource path file.
namespace ns_KVResPathManager {
const char* const cstr_RelativePath = "RelativePath";
const char* const cstr_Name = "Name";

// The attribute's value, or "" when the map is null or has no such key.
const char* valueForKey(const char* key, std::map<std::string, std::string>* attributes);
}  // namespace ns_KVResPathManager

// Decides where every resource comes from. Configured once at start-up (working directory,
// mode), then init() indexes the resource folders (file mode) or imports the texture-set list
// (package mode). It also deciphers text tables and finds sprite frames by image file name.
// The bare-name index and the texture sets belong to the file utilities and CKVTextureSet and
// outlive the manager.
class CKVResManager : public CCObject, public CCSAXDelegator
{
public:
    static CKVResManager* shared();
    static void purgeShared();

    virtual ~CKVResManager();

    // The directory is put in front of the resource path file and of every listed folder by
    // plain concatenation, so it ends with "/".
    void setWorkingDirectory(bool bUse, const std::string& strDirectory);
    // Package mode replaces the package name (when given), the key and the texture-set list;
    // file mode replaces the resource path file (when given). Always true.
    bool setResMode(bool bPackageMode, const char* pszResPathFile, const char* pszPackageFile, int nPackageKey,
                    const char* pszTexturePListConfigFile);
    // Runs once; later calls, and configuration after it, change nothing already indexed.
    void init();

    int getResMode() const { return m_nResMode; }
    int getPackageKey() const { return m_nPackageKey; }
    std::string getPackageFileName() const { return m_strPackageFile; }
    std::string getTexturePListConfigFile() const { return m_strTexturePListConfigFile; }

    // The frame of an image by its bare name: the frame cache, then (after init) its texture
    // set, else the whole image. Null when none of them has it, and when the texture set that
    // lists it fails to load.
    CCSpriteFrame* getSpriteFrameByFile(const char* pszFile);

    const S_EncryptConfig* getEncryptConfig(E_EncryptFileType type) const;
    // The deciphered bytes with a zero byte after them; an empty holder when the type has no
    // record or the data is not a sound enciphered buffer of it. The caller keeps its input.
    CKVFileTempData getDecryptedFileData(unsigned char* pData, unsigned int uSize, E_EncryptFileType type);

    virtual void startElement(void* ctx, const char* name, const char** atts);
    virtual void endElement(void* ctx, const char* name);
    virtual void textHandler(void* ctx, const char* s, int len);

private:
    CKVResManager();
    CKVResManager(const CKVResManager&) = delete;
    CKVResManager& operator=(const CKVResManager&) = delete;

    bool m_bInitialised;
    bool m_bUseWorkingDirectory;
    std::string m_strWorkingDirectory;
    std::string m_strResPathFile;
    std::string m_strPackageFile;
    int m_nPackageKey;
    int m_nResMode;
    std::string m_strTexturePListConfigFile;
    std::map<E_EncryptFileType, S_EncryptConfig> m_encryptConfigs;
};

NS_CC_END

#endif
