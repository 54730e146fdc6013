#ifndef __CC_SPRITE_FRAME_CACHE_H__
#define __CC_SPRITE_FRAME_CACHE_H__

#include <set>
#include <string>
#include "base/CCObject.h"

NS_CC_BEGIN

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

// Sprite frames by name, read from atlas property lists (the engine's formats 0 to 3, with
// rotated and trimmed frames) or added one by one. The cache holds one reference to each
// frame; a frame still held elsewhere survives its removal.
class CCSpriteFrameCache : public CCObject
{
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    bool init();
    ~CCSpriteFrameCache();

    // Reads the plist (through the file utilities) and its texture: the metadata's
    // textureFileName next to the plist, else the plist's name with ".png". A plist is read
    // once. A missing or damaged plist or texture registers nothing and logs one line.
    void addSpriteFramesWithFile(const char* pszPlist);
    void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
    void addSpriteFramesWithFile(const char* pszPlist, CCTexture2D* pobTexture);
    // Frames already known by name are kept.
    void addSpriteFrame(CCSpriteFrame* pobFrame, const char* pszFrameName);

    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const char* pszName);
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromTexture(CCTexture2D* texture);

    // Null, with a log line, when no frame has that name (aliases of format 3 count).
    CCSpriteFrame* spriteFrameByName(const char* pszName);
    // The same lookup without the log line, for callers that have another place to look.
    CCSpriteFrame* findSpriteFrame(const char* pszName);

    unsigned int count();

    // Registers the frames of an already parsed atlas dictionary; false (and nothing added)
    // when any frame entry is damaged.
    bool addSpriteFramesWithDictionary(CCDictionary* pobDictionary, CCTexture2D* pobTexture);

private:
    CCSpriteFrameCache();
    CCDictionary* readAtlas(const char* pszPlist, std::string& fullPath);

    CCDictionary* m_pSpriteFrames;
    CCDictionary* m_pSpriteFramesAliases;
    std::set<std::string> m_loadedFileNames;
};

NS_CC_END

#endif
