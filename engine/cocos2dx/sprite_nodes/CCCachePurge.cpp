#include "sprite_nodes/CCCachePurge.h"

#include "director/CCDirector.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

void ccPurgeSpriteCaches()
{
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
}

void ccInstallCachePurgeHook()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    CCDirector::addPurgeCachesHook(&ccPurgeSpriteCaches);
}

NS_CC_END
