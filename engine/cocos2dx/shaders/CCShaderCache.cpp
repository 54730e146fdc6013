#include "shaders/CCShaderCache.h"

#include "base/CCDictionary.h"
#include "director/CCDirector.h"

NS_CC_BEGIN

static CCShaderCache* s_sharedShaderCache = NULL;

CCShaderCache* CCShaderCache::sharedShaderCache()
{
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new CCShaderCache();
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            CCDirector::addPurgeDirectorHook(&CCShaderCache::purgeSharedShaderCache);
        }
    }
    return s_sharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache() { CC_SAFE_RELEASE_NULL(s_sharedShaderCache); }

CCShaderCache::CCShaderCache() : m_pPrograms(new CCDictionary())
{
    static const char* const kNames[] = {
        kCCShader_PositionTextureColor, kCCShader_PositionTextureColorAlphaTest, kCCShader_PositionColor,
        kCCShader_PositionTexture,      kCCShader_PositionTexture_uColor,         kCCShader_PositionTextureA8Color,
        kCCShader_Position_uColor,      kCCShader_PositionLengthTexureColor,
    };
    for (const char* name : kNames) {
        CCGLProgram* p = new CCGLProgram(name);
        m_pPrograms->setObject(p, name);
        p->release();
    }
}

CCShaderCache::~CCShaderCache() { m_pPrograms->release(); }

CCGLProgram* CCShaderCache::programForKey(const char* key)
{
    return key ? (CCGLProgram*)m_pPrograms->objectForKey(std::string(key)) : NULL;
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key)
{
    if (program && key) m_pPrograms->setObject(program, std::string(key));
}

NS_CC_END
