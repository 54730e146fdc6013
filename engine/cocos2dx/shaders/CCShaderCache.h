#ifndef __CC_SHADER_CACHE_H__
#define __CC_SHADER_CACHE_H__

#include "shaders/CCGLProgram.h"

NS_CC_BEGIN

class CCDictionary;

// The engine's programs by name (the kCCShader_* keys); an unknown key gives null.
class CCShaderCache : public CCObject
{
public:
    static CCShaderCache* sharedShaderCache();
    static void purgeSharedShaderCache();

    CCGLProgram* programForKey(const char* key);
    void addProgram(CCGLProgram* program, const char* key);

private:
    CCShaderCache();
    ~CCShaderCache();
    CCDictionary* m_pPrograms;
};

NS_CC_END

#endif
