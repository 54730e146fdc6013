/*
 * Serves animations by name from one shared dictionary, made on the first request. That first
 * request also registers the purge of the sprite caches. After a purge the shared pointer is null
 * again, so the next request builds a new, empty cache.
 */
#include "sprite_nodes/CCAnimationCache.h"

#include <string>
#include "base/CCDictionary.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCCachePurge.h"

NS_CC_BEGIN

static CCAnimationCache* s_pSharedAnimationCache = NULL;

CCAnimationCache* CCAnimationCache::sharedAnimationCache()
{
    if (!s_pSharedAnimationCache) {
        s_pSharedAnimationCache = new CCAnimationCache();
        s_pSharedAnimationCache->init();
        ccInstallCachePurgeHook();
    }
    return s_pSharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache() { CC_SAFE_RELEASE_NULL(s_pSharedAnimationCache); }

CCAnimationCache::CCAnimationCache() : m_pAnimations(NULL) {}

CCAnimationCache::~CCAnimationCache() { CC_SAFE_RELEASE(m_pAnimations); }

bool CCAnimationCache::init()
{
    // The guard lets init run again without losing the stored entries.
    if (!m_pAnimations) m_pAnimations = new CCDictionary();
    return true;
}

void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name)
{
    if (!animation || !name) {
        CCLog("CCAnimationCache::addAnimation: null animation or name");
        return;
    }
    m_pAnimations->setObject(animation, std::string(name));
}

void CCAnimationCache::removeAnimationByName(const char* name)
{
    if (name) m_pAnimations->removeObjectForKey(std::string(name));
}

// The pointer is lent without a retain, so a caller that keeps it past a removal or purge needs
// its own reference. The cast holds because addAnimation is the dictionary's only writer.
CCAnimation* CCAnimationCache::animationByName(const char* name)
{
    return name ? (CCAnimation*)m_pAnimations->objectForKey(std::string(name)) : NULL;
}

NS_CC_END
