#ifndef __CC_RESOURCE_LOOKUP_H__
#define __CC_RESOURCE_LOOKUP_H__

#include <string>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// What the file utilities ask of the program's resource lookup, which lives above the engine
// beside the publisher's package library: the resource mode and package, access to the
// package slots, and the texture-set registry that indexed plists are offered to. The lookup
// installs itself with CCFileUtils::setResourceLookup; until then every read goes to the file
// system and nothing is offered.
class CCResourceLookup
{
public:
    virtual ~CCResourceLookup() {}

    virtual bool isPackageMode() = 0;
    virtual std::string getPackageFileName() = 0;
    virtual int getPackageKey() = 0;

    // The package interface: a slot or -1; the size alone without a buffer.
    virtual int packageOpen(const char* pszPath, int nKeyParameter) = 0;
    virtual bool packageHaveFile(int nSlot, const char* pszName) = 0;
    virtual bool packageReadFile(int nSlot, const char* pszName, unsigned char* pBuffer, unsigned long* pSize) = 0;
    virtual bool packageClose(int nSlot) = 0;

    virtual void analysisTextureSet(const char* pszPlist) = 0;
};

NS_CC_END

#endif
