/*
 * Turns atlas property lists into sprite frames and looks them up by name. A plist is read into a
 * dictionary, each entry is parsed into a plain record and checked against the texture, and frames
 * are built once the whole atlas has passed. Two dictionaries hold the result: frames by name, and
 * aliases that map to a frame name. A set of plist names lets the one-argument loader skip
 * repeated reads, so several removal methods clear it to let frames be loaded again. The
 * dictionaries exist once init has run, which the shared accessor takes care of.
 */
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <vector>
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCNS.h"
#include "base/CCString.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCCachePurge.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

static CCSpriteFrameCache* s_pSharedSpriteFrameCache = NULL;

namespace {

// One atlas entry in a form common to the four formats, kept apart from the cache until the whole
// atlas is accepted.
struct ParsedFrame
{
    std::string name;
    CCRect rect;  // pixels
    bool rotated = false;
    CCPoint offset;
    CCSize originalSize;
    // Filled by format 3 alone; the other formats leave it empty.
    std::vector<std::string> aliases;
};

// Gives null both for a missing key and for a value that is not a string. The pointer belongs to
// the dictionary's string, so it must not outlive the dictionary.
const char* text(CCDictionary* d, const char* key)
{
    CCString* s = dynamic_cast<CCString*>(d->objectForKey(std::string(key)));
    return s ? s->getCString() : NULL;
}

// Leaves out untouched on failure, so the caller must not use the value after false.
bool frameNumber(CCDictionary* d, const char* key, float& out)
{
    const char* s = text(d, key);
    if (!s || !*s) return false;
    char* end = NULL;
    double v = strtod(s, &end);
    // The whole string must be a number: "12" passes, while "12px" stops at "p" and is refused, as
    // are infinity and NaN.
    if (*end != 0 || !std::isfinite(v)) return false;
    out = (float)v;
    return true;
}

// A missing or non-string entry counts as false, so the rotation keys are optional.
bool flag(CCDictionary* d, const char* key)
{
    CCString* s = dynamic_cast<CCString*>(d->objectForKey(std::string(key)));
    return s && s->boolValue();
}

// Fills everything but the name, which the caller takes from the dictionary key. After false the
// record may be half filled and must be dropped.
bool parseFrame(CCDictionary* fd, int format, ParsedFrame& f)
{
    if (format == 0) {
        float x, y, w, h, ox, oy, ow, oh;
        if (!frameNumber(fd, "x", x) || !frameNumber(fd, "y", y) || !frameNumber(fd, "width", w) || !frameNumber(fd, "height", h) ||
            !frameNumber(fd, "offsetX", ox) || !frameNumber(fd, "offsetY", oy) || !frameNumber(fd, "originalWidth", ow) ||
            !frameNumber(fd, "originalHeight", oh))
            return false;
        // This format carries no rotation flag, so rotated keeps its default of false.
        f.rect = CCRectMake(x, y, w, h);
        f.offset = ccp(ox, oy);
        f.originalSize = CCSizeMake(fabsf(ow), fabsf(oh));
        return true;
    }
    if (format == 1 || format == 2) {
        // The rotation key is honoured in format 2 only; a format 1 entry that has it is still
        // read as upright.
        f.rotated = format == 2 && flag(fd, "rotated");
        return ccParseRect(text(fd, "frame"), f.rect) && ccParsePoint(text(fd, "offset"), f.offset) &&
               ccParseSize(text(fd, "sourceSize"), f.originalSize);
    }
    if (format == 3) {
        CCSize spriteSize;
        CCRect textureRect;
        if (!ccParseSize(text(fd, "spriteSize"), spriteSize) || !ccParsePoint(text(fd, "spriteOffset"), f.offset) ||
            !ccParseSize(text(fd, "spriteSourceSize"), f.originalSize) ||
            !ccParseRect(text(fd, "textureRect"), textureRect))
            return false;
        f.rotated = flag(fd, "textureRotated");
        // The position comes from textureRect but the size from spriteSize: a textureRect at (10,
        // 20) sized 64 x 32 with a spriteSize of 30 x 40 gives the rect (10, 20, 30, 40).
        f.rect = CCRectMake(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
        CCArray* aliases = dynamic_cast<CCArray*>(fd->objectForKey(std::string("aliases")));
        CCObject* obj = NULL;
        CCARRAY_FOREACH(aliases, obj)
        {
            CCString* alias = dynamic_cast<CCString*>(obj);
            // One alias that is not a string makes the entry damaged, and with it the whole atlas.
            if (!alias) return false;
            f.aliases.push_back(alias->getCString());
        }
        return true;
    }
    return false;
}

// A frame must lie inside its texture (a rotated one takes its height across and its width down).
bool fitsTexture(const ParsedFrame& f, CCTexture2D* texture)
{
    // The rect stores the upright size, so the sides are swapped here for the bounds test. A
    // rotated 30 x 50 frame at (100, 0) covers 50 across and 30 down, and needs a texture at least
    // 150 wide and 30 high.
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.size.width > 0 && f.rect.size.height > 0 && f.rect.origin.x >= 0 && f.rect.origin.y >= 0 &&
           f.rect.origin.x + w <= texture->getPixelsWide() && f.rect.origin.y + h <= texture->getPixelsHigh() &&
           f.originalSize.width >= 0 && f.originalSize.height >= 0;
}

}  // namespace

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache()
{
    // Built on first use, and again on the first use after a purge, when it starts out empty.
    if (!s_pSharedSpriteFrameCache) {
        s_pSharedSpriteFrameCache = new CCSpriteFrameCache();
        s_pSharedSpriteFrameCache->init();
        ccInstallCachePurgeHook();
    }
    return s_pSharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() { CC_SAFE_RELEASE_NULL(s_pSharedSpriteFrameCache); }

CCSpriteFrameCache::CCSpriteFrameCache() : m_pSpriteFrames(NULL), m_pSpriteFramesAliases(NULL) {}

CCSpriteFrameCache::~CCSpriteFrameCache()
{
    CC_SAFE_RELEASE(m_pSpriteFrames);
    CC_SAFE_RELEASE(m_pSpriteFramesAliases);
}

// A second call keeps the existing dictionaries and their frames but forgets which plists were
// loaded.
bool CCSpriteFrameCache::init()
{
    if (!m_pSpriteFrames) m_pSpriteFrames = new CCDictionary();
    if (!m_pSpriteFramesAliases) m_pSpriteFramesAliases = new CCDictionary();
    m_loadedFileNames.clear();
    return true;
}

// Counts frames only; aliases are not included.
unsigned int CCSpriteFrameCache::count() { return m_pSpriteFrames->count(); }

bool CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture)
{
    if (!dictionary || !texture) {
        CCLog("CCSpriteFrameCache::addSpriteFramesWithDictionary: no atlas or no texture");
        return false;
    }
    CCDictionary* framesDict = dynamic_cast<CCDictionary*>(dictionary->objectForKey(std::string("frames")));
    if (!framesDict) {
        CCLog("CCSpriteFrameCache::addSpriteFramesWithDictionary: the atlas has no frames");
        return false;
    }
    int format = 0;
    CCDictionary* metadata = dynamic_cast<CCDictionary*>(dictionary->objectForKey(std::string("metadata")));
    // An atlas without metadata is read as format 0.
    if (metadata) format = metadata->valueForKey(std::string("format"))->intValue();
    if (format < 0 || format > 3) {
        CCLog("CCSpriteFrameCache::addSpriteFramesWithDictionary: unsupported atlas format %d", format);
        return false;
    }

    // Every entry is checked before any is registered, so a damaged atlas adds nothing.
    std::vector<ParsedFrame> parsed;
    CCDictElement* el = NULL;
    CCDICT_FOREACH(framesDict, el)
    {
        ParsedFrame f;
        f.name = el->getStrKey();
        CCDictionary* fd = dynamic_cast<CCDictionary*>(el->getObject());
        // The order matters: fitsTexture reads the rect and sizes that parseFrame has just filled.
        if (!fd || !parseFrame(fd, format, f) || !fitsTexture(f, texture)) {
            CCLog("CCSpriteFrameCache::addSpriteFramesWithDictionary: damaged frame '%s'", f.name.c_str());
            return false;
        }
        parsed.push_back(f);
    }

    for (const ParsedFrame& f : parsed) {
        // A known name keeps its present frame, and the aliases of the new entry are skipped with
        // it. Loading an atlas again therefore only fills in the names that are gone.
        if (m_pSpriteFrames->objectForKey(f.name)) continue;
        for (const std::string& alias : f.aliases) {
            if (m_pSpriteFramesAliases->objectForKey(alias))
                CCLog("CCSpriteFrameCache: overwriting alias %s", alias.c_str());
            // The alias stores the frame's name, not the frame, so it adds no reference to the
            // frame and a lookup finds whatever is registered under that name at the time.
            m_pSpriteFramesAliases->setObject(CCString::create(f.name), alias);
        }
        CCSpriteFrame* frame = new CCSpriteFrame();
        frame->initWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize);
        m_pSpriteFrames->setObject(frame, f.name);
        // Drops the reference from new and leaves the dictionary's own. Without this the count
        // would never fall to 1 and removeUnusedSpriteFrames would keep the frame forever.
        frame->release();
    }
    return true;
}

// Shared by the loaders and by removeSpriteFramesFromFile. The resolved path is passed back
// because the one-argument loader needs it to find the texture beside the plist. Each caller
// releases a non-null result.
CCDictionary* CCSpriteFrameCache::readAtlas(const char* pszPlist, std::string& fullPath)
{
    if (!pszPlist || !*pszPlist) {
        CCLog("CCSpriteFrameCache::addSpriteFramesWithFile: no plist name");
        return NULL;
    }
    fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(pszPlist);
    // The plist reader logs a missing or damaged file; the caller owns the dictionary.
    return CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist)
{
    // A null name is not looked up here but goes on to readAtlas, which logs it. A non-null
    // dictionary below thus also proves that pszPlist is not null.
    if (pszPlist && m_loadedFileNames.count(pszPlist)) return;
    std::string fullPath;
    CCDictionary* dict = readAtlas(pszPlist, fullPath);
    if (!dict) return;

    std::string texturePath;
    CCDictionary* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("metadata")));
    if (metadata) texturePath = metadata->valueForKey(std::string("textureFileName"))->getCString();
    if (!texturePath.empty()) {
        // The texture sits next to the plist.
        texturePath = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(texturePath.c_str(), fullPath.c_str());
    } else {
        // Built from the name as passed: "ui/menu.plist" becomes "ui/menu.png", while a name
        // without that ending just gains ".png", as in "menu.txt.png".
        texturePath = pszPlist;
        size_t dot = texturePath.rfind('.');
        if (dot != std::string::npos && texturePath.compare(dot, std::string::npos, ".plist") == 0)
            texturePath.erase(dot);
        texturePath += ".png";
        CCLog("CCSpriteFrameCache: Trying to use file %s as texture", texturePath.c_str());
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (!texture) {
        CCLog("CCSpriteFrameCache::addSpriteFramesWithFile: Couldn't load texture %s", texturePath.c_str());
    } else if (addSpriteFramesWithDictionary(dict, texture)) {
        // Recorded only after success, so a failed load can be tried again. The key is the name as
        // passed, not the resolved path.
        m_loadedFileNames.insert(pszPlist);
    }
    dict->release();
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName)
{
    // The texture is loaded before the plist is read, so a missing texture ends the call early.
    CCTexture2D* texture = textureFileName ? CCTextureCache::sharedTextureCache()->addImage(textureFileName) : NULL;
    if (!texture) {
        CCLog("CCSpriteFrameCache::addSpriteFramesWithFile: Couldn't load texture %s",
              textureFileName ? textureFileName : "(null)");
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

// Neither consults nor updates the set of loaded names, so the plist is read on each call. A null
// texture is reported by addSpriteFramesWithDictionary.
void CCSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist, CCTexture2D* pobTexture)
{
    std::string fullPath;
    CCDictionary* dict = readAtlas(pszPlist, fullPath);
    if (!dict) return;
    addSpriteFramesWithDictionary(dict, pobTexture);
    dict->release();
}

// Reads the plist again to learn which names to drop. Removal goes by name alone, so a frame added
// by hand under a listed name goes too.
void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist)
{
    std::string fullPath;
    CCDictionary* dict = readAtlas(plist, fullPath);
    if (!dict) return;
    CCDictionary* frames = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("frames")));
    CCDictElement* el = NULL;
    CCDICT_FOREACH(frames, el) { m_pSpriteFrames->removeObjectForKey(std::string(el->getStrKey())); }
    m_loadedFileNames.erase(plist);
    dict->release();
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* pobFrame, const char* pszFrameName)
{
    if (!pobFrame || !pszFrameName) {
        CCLog("CCSpriteFrameCache::addSpriteFrame: null frame or name");
        return;
    }
    m_pSpriteFrames->setObject(pobFrame, std::string(pszFrameName));
}

void CCSpriteFrameCache::removeSpriteFrames()
{
    m_pSpriteFrames->removeAllObjects();
    m_pSpriteFramesAliases->removeAllObjects();
    m_loadedFileNames.clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames()
{
    bool removed = false;
    CCDictElement* el = NULL;
    CCDICT_FOREACH(m_pSpriteFrames, el)
    {
        // A count of 1 means that only this cache holds the frame.
        if (el->getObject()->retainCount() == 1) {
            // Removing the current element works because CCDICT_FOREACH has already fetched the
            // next one; removing a different element here could break the walk.
            m_pSpriteFrames->removeObjectForElememt(el);
            removed = true;
        }
    }
    // A partly emptied plist must be read again to get its frames back.
    if (removed) m_loadedFileNames.clear();
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* pszName)
{
    if (!pszName) return;
    std::string name = pszName;
    CCString* key = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name));
    if (key) {
        // The key string is owned by the alias dictionary, so it is used before the alias entry is
        // removed.
        m_pSpriteFrames->removeObjectForKey(std::string(key->getCString()));
        m_pSpriteFramesAliases->removeObjectForKey(name);
    } else {
        m_pSpriteFrames->removeObjectForKey(name);
    }
    // The plist the frame came from is unknown, so every plist may be read again.
    m_loadedFileNames.clear();
}

void CCSpriteFrameCache::removeSpriteFramesFromTexture(CCTexture2D* texture)
{
    if (!texture) return;
    CCDictElement* el = NULL;
    CCDICT_FOREACH(m_pSpriteFrames, el)
    {
        CCSpriteFrame* frame = (CCSpriteFrame*)el->getObject();
        // Textures are compared by pointer, so a second texture object made from the same image
        // does not match.
        if (frame->getTexture() == texture) m_pSpriteFrames->removeObjectForElememt(el);
    }
}

// A frame name wins over an alias of the same spelling. An alias is followed one step only, and
// gives null if its frame has been removed. The caller gets no reference of its own and must
// retain a frame it wants to keep.
CCSpriteFrame* CCSpriteFrameCache::findSpriteFrame(const char* pszName)
{
    if (!pszName) return NULL;
    std::string name = pszName;
    CCSpriteFrame* frame = (CCSpriteFrame*)m_pSpriteFrames->objectForKey(name);
    if (!frame) {
        CCString* key = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name));
        if (key) frame = (CCSpriteFrame*)m_pSpriteFrames->objectForKey(std::string(key->getCString()));
    }
    return frame;
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* pszName)
{
    CCSpriteFrame* frame = findSpriteFrame(pszName);
    // The prefix keeps frame names apart from other names reported through the same function. A
    // null name returns null without a log line.
    if (!frame && pszName && CCFileUtils::firstReportOfMissing(std::string("frame ") + pszName))
        CCLog("CCSpriteFrameCache: Frame '%s' not found", pszName);
    return frame;
}

NS_CC_END
