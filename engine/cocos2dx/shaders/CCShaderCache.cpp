/*
 * Keeps one shared table of programs by name, filled with the engine's own names when it is first
 * asked for. Lookups go through a per-thread record of the last program found, and reach the
 * dictionary only when the key or the generation differs. Adding a program or destroying the cache
 * raises the generation, which makes the records of all threads stale at once.
 */
#include "shaders/CCShaderCache.h"

#include <atomic>
#include <string>

#include "base/CCDictionary.h"
#include "director/CCDirector.h"

NS_CC_BEGIN

static CCShaderCache* s_sharedShaderCache = NULL;

// The last program each thread asked for: every sprite made asks for the same one. Replacing a
// program or dropping the cache starts a new generation, which forgets them all.
static std::atomic<unsigned> s_uProgramGeneration(1);
struct SC_LastProgram
{
    // Zero never matches at first, since the shared counter starts at 1, so a thread's first
    // lookup goes to the dictionary.
    unsigned uGeneration = 0;
    std::string strKey;
    CCGLProgram* pProgram = NULL;
};
static thread_local SC_LastProgram t_lastProgram;

CCShaderCache* CCShaderCache::sharedShaderCache()
{
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new CCShaderCache();
        static bool hooked = false;
        // Outlives the cache: one made again after a purge must not add the hook twice.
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
        // The dictionary holds its own reference now.
        p->release();
    }
}

CCShaderCache::~CCShaderCache()
{
    ++s_uProgramGeneration;
    m_pPrograms->release();
}

CCGLProgram* CCShaderCache::programForKey(const char* key)
{
    if (!key) return NULL;
    SC_LastProgram& last = t_lastProgram;
    const unsigned uGeneration = s_uProgramGeneration.load();
    if (last.uGeneration == uGeneration && last.strKey == key) return last.pProgram;
    CCGLProgram* program = (CCGLProgram*)m_pPrograms->objectForKey(std::string(key));
    // A miss is not recorded, so the last good program stays remembered.
    if (program) {
        last.uGeneration = uGeneration;
        last.strKey = key;
        last.pProgram = program;
    }
    return program;
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key)
{
    if (!program || !key) return;
    ++s_uProgramGeneration;
    m_pPrograms->setObject(program, std::string(key));
}

NS_CC_END
