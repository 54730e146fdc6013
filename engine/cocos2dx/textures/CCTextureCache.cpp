/*
 * Keeps textures in a dictionary by key, so that an image asked for again is not decoded and
 * uploaded a second time. addImage and addUIImage both look the key up first and build a texture
 * through CCImage and CCTexture2D on a miss. Ownership is by reference count: the dictionary
 * retains what it stores, and the removal methods give up just that reference. Pointers handed out
 * are borrowed, so a caller who keeps one must retain it.
 */
#include "textures/CCTextureCache.h"

#include <cstdio>
#include <string>
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCCachePurge.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

static CCTextureCache* s_sharedTextureCache = NULL;

CCTextureCache* CCTextureCache::sharedTextureCache()
{
    // Made on first use, and made again on the next call after a purge, with the purge hook
    // installed each time.
    if (!s_sharedTextureCache) {
        s_sharedTextureCache = new CCTextureCache();
        ccInstallCachePurgeHook();
    }
    return s_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache() { CC_SAFE_RELEASE_NULL(s_sharedTextureCache); }

CCTextureCache::CCTextureCache() : m_pTextures(new CCDictionary()) {}

CCTextureCache::~CCTextureCache() { CC_SAFE_RELEASE(m_pTextures); }

const char* CCTextureCache::description()
{
    // The buffer is shared, so the next call overwrites the text.
    static char text[64];
    snprintf(text, sizeof(text), "<CCTextureCache | Number of textures = %u>", m_pTextures->count());
    return text;
}

// A new dictionary: adding to or removing from it leaves the cache alone, but it holds the
// textures while it lives.
CCDictionary* CCTextureCache::snapshotTextures() { return CCDictionary::createWithDictionary(m_pTextures); }

unsigned int CCTextureCache::count() { return m_pTextures->count(); }

CCTexture2D* CCTextureCache::addImage(const char* path)
{
    if (!path || !*path) {
        CCLog("CCTextureCache::addImage: no file name");
        return NULL;
    }
    // The resolved path is the key, so two names that lead to the same file share one texture.
    std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    CCTexture2D* texture = textureForKey(fullPath.c_str());
    if (texture) return texture;
    CCImage* image = new CCImage();
    // A missing file is logged by the file utilities, a damaged one by the image.
    if (image->initWithImageFileThreadSafe(fullPath.c_str())) {
        texture = new CCTexture2D();
        if (texture->initWithImage(image)) {
            m_pTextures->setObject(texture, fullPath);
            // Gives up the reference from new, which leaves the dictionary as the sole owner.
            texture->release();
        } else {
            // The pointer is nulled as well, so the caller gets NULL and not a dead texture.
            CC_SAFE_RELEASE_NULL(texture);
        }
    }
    image->release();
    return texture;
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key)
{
    if (!image) {
        CCLog("CCTextureCache::addUIImage: the image is null");
        return NULL;
    }
    if (key) {
        CCTexture2D* cached = textureForKey(key);
        // The cached texture wins and the image passed in is ignored; to replace it, remove the
        // key first.
        if (cached) return cached;
    }
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return NULL;
    }
    if (key) m_pTextures->setObject(texture, std::string(key));
    // Balances new. Without a key nothing else holds the texture, so the caller must retain it
    // before the autorelease pool drains.
    texture->autorelease();
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* key)
{
    if (!key) return NULL;
    return (CCTexture2D*)m_pTextures->objectForKey(std::string(key));
}

std::vector<std::string> CCTextureCache::keysForTexture(CCTexture2D* texture)
{
    std::vector<std::string> keys;
    if (!texture) return keys;
    CCDictElement* el = NULL;
    // The whole dictionary is walked because addTexture can store one texture under several keys.
    CCDICT_FOREACH(m_pTextures, el)
    {
        if (el->getObject() == texture) keys.push_back(el->getStrKey());
    }
    return keys;
}

void CCTextureCache::addTexture(CCTexture2D* texture, const char* key)
{
    if (!texture || !key || !*key) return;
    m_pTextures->setObject(texture, std::string(key));
}

void CCTextureCache::removeAllTextures() { m_pTextures->removeAllObjects(); }

void CCTextureCache::removeUnusedTextures()
{
    CCDictElement* el = NULL;
    CCDICT_FOREACH(m_pTextures, el)
    {
        // A count of 1 is the dictionary's own reference, so no sprite, frame or caller retains
        // the texture.
        if (el->getObject()->retainCount() == 1) m_pTextures->removeObjectForElememt(el);
    }
}

void CCTextureCache::removeTexture(CCTexture2D* texture)
{
    if (!texture) return;
    // The keys are gathered first and removed afterwards, so the dictionary is not changed during
    // the search.
    CCArray* keys = m_pTextures->allKeysForObject(texture);
    m_pTextures->removeObjectsForKeys(keys);
}

void CCTextureCache::removeTextureForKey(const char* textureKeyName)
{
    if (!textureKeyName) return;
    m_pTextures->removeObjectForKey(std::string(textureKeyName));
}

void CCTextureCache::dumpCachedTextureInfo()
{
    unsigned int count = 0, totalBytes = 0;
    CCDictElement* el = NULL;
    CCDICT_FOREACH(m_pTextures, el)
    {
        CCTexture2D* tex = (CCTexture2D*)el->getObject();
        // Worked out from the upload format: 256 x 256 at 16 bits is 131072 bytes, logged as 128
        // KB.
        unsigned int bytes = tex->getPixelsWide() * tex->getPixelsHigh() * tex->bitsPerPixelForFormat() / 8;
        totalBytes += bytes;
        ++count;
        CCLog("\"%s\" rc=%u id=%u %u x %u @ %u bpp => %u KB", el->getStrKey(), tex->retainCount(), tex->getName(),
              tex->getPixelsWide(), tex->getPixelsHigh(), tex->bitsPerPixelForFormat(), bytes / 1024);
    }
    CCLog("CCTextureCache dumpDebugInfo: %u textures, for %u KB (%.2f MB)", count, totalBytes / 1024,
          totalBytes / (1024.0f * 1024.0f));
}

NS_CC_END
