/*
 * Empties the shared sprite caches, either wholly or with a chosen set of frames carried across.
 * The carrying version collects frames, textures and texture keys, runs the plain purge, then
 * fills the newly made caches from that list.
 */
#include "sprite_nodes/CCCachePurge.h"

#include "director/CCDirector.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

void ccPurgeSpriteCaches()
{
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
}

void ccPurgeSpriteCaches(const std::vector<std::string>& keptFrames)
{
    struct Kept
    {
        std::string name;
        CCSpriteFrame* frame;
        CCTexture2D* texture;
        std::vector<std::string> textureKeys;
    };
    std::vector<Kept> kept;
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    for (const std::string& name : keptFrames) {
        CCSpriteFrame* frame = frames->findSpriteFrame(name.c_str());
        if (!frame) continue;
        // Held through the purge; a frame made from a file name holds no texture itself.
        CCTexture2D* texture = frame->getTexture();
        frame->retain();
        CC_SAFE_RETAIN(texture);
        // The keys have to be read now, because the purge drops the cache that knows them.
        kept.push_back(Kept{name, frame, texture, textures->keysForTexture(texture)});
    }
    ccPurgeSpriteCaches();
    // The purge let go of both shared objects, so the pointers fetched earlier must not be used
    // again.
    frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    textures = CCTextureCache::sharedTextureCache();
    for (Kept& k : kept) {
        frames->addSpriteFrame(k.frame, k.name.c_str());
        for (const std::string& key : k.textureKeys) textures->addTexture(k.texture, key.c_str());
        // Given back only after the re-adding, as these may be the last references until then.
        k.frame->release();
        CC_SAFE_RELEASE(k.texture);
    }
}

void ccInstallCachePurgeHook()
{
    // Never reset, so a cache made again after a purge does not register the hook twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    CCDirector::addPurgeCachesHook(&ccPurgeSpriteCaches);
}

NS_CC_END
