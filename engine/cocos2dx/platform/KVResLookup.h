#ifndef __KV_RES_LOOKUP_H__
#define __KV_RES_LOOKUP_H__

#include "platform/CCResourceLookup.h"

NS_CC_BEGIN

// Answers the file utilities from the resource manager, the package interface and the texture
// sets, and gives the audio engine's music loader the package in package mode. One instance
// for the whole process, installed when the resource manager is first made; it asks
// CKVResManager::shared() on every call, as the engine's own code would.
class CKVResLookup : public CCResourceLookup
{
public:
    static void install();

    bool isPackageMode() override;
    std::string getPackageFileName() override;
    int getPackageKey() override;
    int packageOpen(const char* pszPath, int nKeyParameter) override;
    bool packageHaveFile(int nSlot, const char* pszName) override;
    bool packageReadFile(int nSlot, const char* pszName, unsigned char* pBuffer, unsigned long* pSize) override;
    bool packageClose(int nSlot) override;
    void analysisTextureSet(const char* pszPlist) override;
};

NS_CC_END

#endif
