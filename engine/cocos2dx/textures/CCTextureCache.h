#ifndef __CC_TEXTURE_CACHE_H__
#define __CC_TEXTURE_CACHE_H__

#include <string>
#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

class CCDictionary;
class CCImage;
class CCTexture2D;

// Textures by key: the full path of an image file, or a key the caller chose. The cache holds
// one reference; a texture still used by a sprite or frame outlives its removal from here.
class CCTextureCache : public CCObject
{
public:
    CCTextureCache();
    virtual ~CCTextureCache();

    static CCTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();

    const char* description();
    CCDictionary* snapshotTextures();

    // Loads an image file (read through the file utilities) once; null with a log line when
    // the file is missing or not a decodable image.
    CCTexture2D* addImage(const char* fileimage);
    // A texture from a decoded image under the given key; an existing key returns its texture.
    // Without a key the texture is made and not cached.
    CCTexture2D* addUIImage(CCImage* image, const char* key);
    CCTexture2D* textureForKey(const char* key);
    // The keys the texture is cached under (none for a null or uncached one).
    std::vector<std::string> keysForTexture(CCTexture2D* texture);
    // Caches a texture made before under the key, as addImage or addUIImage once did.
    void addTexture(CCTexture2D* texture, const char* key);

    void removeAllTextures();
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* textureKeyName);
    void dumpCachedTextureInfo();

    unsigned int count();

private:
    CCDictionary* m_pTextures;
};

NS_CC_END

#endif
