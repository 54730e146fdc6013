/*
 * Simulates a particle emitter: it is set up from a plist, a cached record or a bare particle
 * count, then update() emits, moves and removes particles on each tick. The live particles fill
 * the front of m_pParticles, up to m_uParticleCount, and both emission and removal keep that block
 * without gaps. Each init path goes through initWithTotalParticles() first, because it resets the
 * mode, blending and position type that the loaded values then replace. This class draws nothing
 * itself: update() hands each moved particle to updateQuadWithParticle() and ends with postStep(),
 * which are both empty here. Parsed plists are shared between systems through a locked map.
 */
#include "particle_nodes/CCParticleSystem.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "director/CCDirector.h"
#include "particle_nodes/CCParticleDataCache.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "support/ZipUtils.h"
#include "support/base64.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {
// A damaged file must not make us allocate without bound.
const unsigned int kMaxParticles = 100000;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Effect files parsed once: a widget showing an effect makes a new system each time it
// appears, and parsing the plist again was most of the cost of opening a window with effects.
// An entry is checked against the file's stamp, so a file written again is read again; a file
// written within the last second is not cached.
// The dictionaries are only read; every retain and release of them happens under the lock, as
// systems may be made on a loading thread.
struct ParsedPlist
{
    CCFileUtils::FileStamp stamp;
    // The map owns one reference to it. It is NULL only between the creation of an entry and its
    // filling, both under the lock.
    CCDictionary* dict = NULL;
};

std::mutex s_plistMutex;
std::map<std::string, ParsedPlist> s_plists;

void purgeParsedPlists()
{
    std::lock_guard<std::mutex> lock(s_plistMutex);
    // Only the map's references are dropped, so a caller still reading a dictionary keeps it alive
    // through its own.
    for (std::map<std::string, ParsedPlist>::value_type& entry : s_plists) entry.second.dict->release();
    s_plists.clear();
}

// The dictionary of the file with one reference for the caller (released through
// releaseParsedPlist), or null when it cannot be read.
CCDictionary* parsedPlist(const std::string& fullPath)
{
    // The stamp is taken before the file is parsed. If the file is written in between, the entry
    // carries the older stamp, fails the next comparison and is parsed again.
    CCFileUtils::FileStamp stamp;
    const bool stamped = CCFileUtils::sharedFileUtils()->getFileStamp(fullPath, stamp) && stamp.settled;
    if (stamped) {
        std::lock_guard<std::mutex> lock(s_plistMutex);
        std::map<std::string, ParsedPlist>::iterator it = s_plists.find(fullPath);
        if (it != s_plists.end() && it->second.stamp == stamp) {
            // This reference is the caller's and is taken under the lock, so a purge cannot free
            // the dictionary between the lookup and its use.
            it->second.dict->retain();
            return it->second.dict;
        }
    }
    // Parsing runs outside the lock, so one thread's slow file does not hold up the others. Two
    // threads may then parse the same file; the later one replaces the entry and each still has a
    // valid dictionary.
    CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    // An unstamped dictionary is not put in the map, so the caller gets the only reference and the
    // release frees it.
    if (!dict || !stamped) return dict;
    static bool hookInstalled = false;
    std::lock_guard<std::mutex> lock(s_plistMutex);
    // The flag is read and set under the lock, so the purge hook is registered once.
    if (!hookInstalled) {
        hookInstalled = true;
        CCDirector::addPurgeCachesHook(&purgeParsedPlists);
    }
    ParsedPlist& entry = s_plists[fullPath];
    // An entry found here is out of date or was stored by another thread meanwhile; the map's
    // reference to it goes before the new one is stored.
    if (entry.dict) entry.dict->release();
    entry.stamp = stamp;
    entry.dict = dict;
    // The reference from creation now belongs to the map; this second one is for the caller.
    dict->retain();
    return dict;
}

void releaseParsedPlist(CCDictionary* dict)
{
    std::lock_guard<std::mutex> lock(s_plistMutex);
    dict->release();
}
}  // namespace

// Both the capacity and the emission rate start at 0, so update() emits nothing until an init
// method has run.
CCParticleSystem::CCParticleSystem()
    : m_fElapsed(0),
      m_fEmitCounter(0),
      m_uParticleIdx(0),
      m_uAllocatedParticles(0),
      m_bIsActive(true),
      m_uParticleCount(0),
      m_fDuration(0),
      m_fLife(0),
      m_fLifeVar(0),
      m_fAngle(0),
      m_fAngleVar(0),
      m_nEmitterMode(kCCParticleModeGravity),
      m_fStartSize(0),
      m_fStartSizeVar(0),
      m_fEndSize(0),
      m_fEndSizeVar(0),
      m_fStartSpin(0),
      m_fStartSpinVar(0),
      m_fEndSpin(0),
      m_fEndSpinVar(0),
      m_fEmissionRate(0),
      m_uTotalParticles(0),
      m_pTexture(NULL),
      m_bOpacityModifyRGB(false),
      m_ePositionType(kCCPositionTypeFree),
      m_bIsAutoRemoveOnFinish(false)
{
    modeA.gravity = CCPointZero;
    modeA.speed = modeA.speedVar = 0;
    modeA.tangentialAccel = modeA.tangentialAccelVar = 0;
    modeA.radialAccel = modeA.radialAccelVar = 0;
    modeA.rotationIsDir = false;
    modeB.startRadius = modeB.startRadiusVar = 0;
    modeB.endRadius = modeB.endRadiusVar = 0;
    modeB.rotatePerSecond = modeB.rotatePerSecondVar = 0;
    m_tBlendFunc.src = CC_BLEND_SRC;
    m_tBlendFunc.dst = CC_BLEND_DST;
    const ccColor4F none = {0, 0, 0, 0};
    m_tStartColor = m_tStartColorVar = m_tEndColor = m_tEndColorVar = none;
}

CCParticleSystem::~CCParticleSystem() { CC_SAFE_RELEASE(m_pTexture); }

CCParticleSystem* CCParticleSystem::create(const char* plistFile)
{
    CCParticleSystem* p = new CCParticleSystem();
    return autoreleasedOrNull(p, p->initWithFile(plistFile));
}

CCParticleSystem* CCParticleSystem::createWithTotalParticles(unsigned int numberOfParticles)
{
    CCParticleSystem* p = new CCParticleSystem();
    return autoreleasedOrNull(p, p->initWithTotalParticles(numberOfParticles));
}

// Makes room for 150 particles but sets no lifespan or emission rate, so a system made this way
// emits only after those are given.
bool CCParticleSystem::init() { return initWithTotalParticles(150); }

bool CCParticleSystem::initWithFile(const char* plistFile)
{
    if (!plistFile || !*plistFile) {
        CCLog("CCParticleSystem::initWithFile: no file name");
        return false;
    }
    m_sPlistFile = CCFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    CCDictionary* dict = parsedPlist(m_sPlistFile);
    // The full path may miss a file the bare-name lookup of the cache still finds.
    if (!dict) return initFromDataCacheWithFile(plistFile);
    std::string listFilePath = plistFile;
    size_t slash = listFilePath.rfind('/');
    // The folder keeps its slash, so names can be appended directly: "fx/fire.plist" gives "fx/",
    // and "fire.plist" gives an empty string.
    std::string dirname = slash == std::string::npos ? std::string() : listFilePath.substr(0, slash + 1);
    bool ok = initWithDictionary(dict, dirname.c_str());
    // The reference is given back whether or not the setup worked; nothing in the system points
    // into the dictionary afterwards.
    releaseParsedPlist(dict);
    return ok;
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary) { return initWithDictionary(dictionary, ""); }

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary, const char* dirname)
{
    if (!dictionary) return false;
    SC_ParticleData r;
    CCParticleDataCache::shared()->parseParticleData(&r, dictionary);
    // This tests the signed value, so the log shows the number as it stands in the file, before
    // the unsigned cast in initWithParticleData().
    if (r.maxParticles < 0 || (unsigned int)r.maxParticles > kMaxParticles) {
        CCLog("CCParticleSystem::initWithDictionary: maxParticles %d out of range", r.maxParticles);
        return false;
    }
    if (!initWithParticleData(r, "initWithDictionary")) return false;

    // What the particle record does not carry.
    m_sConfigName = dictionary->valueForKey("configName")->getCString();
    if (m_nEmitterMode == kCCParticleModeGravity) {
        modeA.rotationIsDir = dictionary->valueForKey("rotationIsDir")->boolValue();
    } else if (!m_sConfigName.empty()) {
        // Files written by the editor that names its configs store these three as integers.
        modeB.startRadius = (float)dictionary->valueForKey("maxRadius")->intValue();
        modeB.endRadius = (float)dictionary->valueForKey("minRadius")->intValue();
        modeB.rotatePerSecond = (float)dictionary->valueForKey("rotatePerSecond")->intValue();
    }
    return loadTexture(dictionary, dirname);
}

bool CCParticleSystem::initWithParticleData(const SC_ParticleData& r, const char* method)
{
    // Negative counts come out huge and are refused with the too-many ones.
    if (!initWithTotalParticles((unsigned int)r.maxParticles)) return false;
    m_fAngle = r.angle;
    m_fAngleVar = r.angleVar;
    m_fDuration = r.duration;
    // The blend function must be in place before a texture is loaded, since setTexture() leads to
    // updateBlendFunc(), which decides by the pair it finds.
    m_tBlendFunc.src = (GLenum)r.blendFuncSource;
    m_tBlendFunc.dst = (GLenum)r.blendFuncDestination;
    m_tStartColor = r.startColor;
    m_tStartColorVar = r.startColorVar;
    m_tEndColor = r.endColor;
    m_tEndColorVar = r.endColorVar;
    m_fStartSize = r.startSize;
    m_fStartSizeVar = r.startSizeVar;
    m_fEndSize = r.endSize;
    m_fEndSizeVar = r.endSizeVar;
    // The file's source position moves the node itself; m_tSourcePosition, the offset used for new
    // particles, is not changed.
    setPosition(r.sourcePosition);
    m_tPosVar = r.posVar;
    m_fStartSpin = r.startSpin;
    m_fStartSpinVar = r.startSpinVar;
    m_fEndSpin = r.endSpin;
    m_fEndSpinVar = r.endSpinVar;

    m_nEmitterMode = r.emitterType;
    if (m_nEmitterMode == kCCParticleModeGravity) {
        modeA.gravity = r.gravity;
        modeA.speed = r.speed;
        modeA.speedVar = r.speedVar;
        modeA.radialAccel = r.radialAccel;
        modeA.radialAccelVar = r.radialAccelVar;
        modeA.tangentialAccel = r.tangentialAccel;
        modeA.tangentialAccelVar = r.tangentialAccelVar;
    } else if (m_nEmitterMode == kCCParticleModeRadius) {
        modeB.startRadius = r.startRadius;
        modeB.startRadiusVar = r.startRadiusVar;
        modeB.endRadius = r.endRadius;
        modeB.endRadiusVar = 0;
        modeB.rotatePerSecond = r.rotatePerSecond;
        modeB.rotatePerSecondVar = r.rotatePerSecondVar;
    } else {
        CCLog("CCParticleSystem::%s: Invalid emitterType in config file", method);
        // The fields above are already overwritten at this point, so a system that fails here is
        // only partly set up.
        return false;
    }

    m_fLife = r.life;
    m_fLifeVar = r.lifeVar;
    if (m_fLife > 0) {
        // This rate lets the system fill up in just one average lifespan: 150 particles living 3
        // seconds give 50 per second.
        m_fEmissionRate = m_uTotalParticles / m_fLife;
    } else {
        // The rate is particles per lifespan; without a lifespan nothing can be emitted.
        m_fEmissionRate = 0;
        CCLog("CCParticleSystem::%s: particleLifespan %g is not positive, nothing is emitted", method, m_fLife);
    }
    return true;
}

bool CCParticleSystem::loadTexture(CCDictionary* dictionary, const char* dirname)
{
    std::string textureName = dictionary->valueForKey("textureFileName")->getCString();
    // A name is looked for in the plist's folder; a folder it names itself gives way to that.
    if (!textureName.empty() && dirname && *dirname) {
        size_t slash = textureName.rfind('/');
        if (slash == std::string::npos) {
            textureName = std::string(dirname) + textureName;
        } else if (textureName.substr(0, slash + 1) != dirname) {
            // With the plist in "fx/", both "a.png" and "img/a.png" become "fx/a.png", while
            // "fx/a.png" is left as it is.
            textureName = std::string(dirname) + textureName.substr(slash + 1);
        }
    }
    return loadTexture(textureName.empty() ? NULL : textureName.c_str(),
                       dictionary->valueForKey("textureImageData")->getCString());
}

bool CCParticleSystem::loadTexture(const char* textureName, const char* textureData)
{
    m_bOpacityModifyRGB = false;
    CCTexture2D* tex = NULL;
    if (textureName && *textureName) {
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        bool notify = files->isPopupNotify();
        // A missing image file is not an error yet, as embedded data may take its place, so the
        // popup is switched off for this lookup and the previous setting is put back.
        files->setPopupNotify(false);
        tex = CCTextureCache::sharedTextureCache()->addImage(textureName);
        files->setPopupNotify(notify);
    }
    if (tex) {
        setTexture(tex);
        return true;
    }

    // The embedded image is used only when the named file gave no texture. It is base64 text
    // around compressed bytes, which in turn hold an image file, and a failure in any of these
    // layers makes the whole init fail.
    unsigned int dataLen = textureData ? (unsigned int)strlen(textureData) : 0;
    if (dataLen) {
        unsigned char* decoded = NULL;
        int decodedLen = base64Decode((const unsigned char*)textureData, dataLen, &decoded);
        // The decoder allocates the buffer; owning it from here frees it on the early returns too.
        // The inflated buffer is handled the same way.
        std::unique_ptr<unsigned char[]> decodedOwner(decoded);
        if (!decoded || decodedLen <= 0) {
            CCLog("CCParticleSystem: error decoding textureImageData");
            return false;
        }
        unsigned char* inflated = NULL;
        int inflatedLen = ZipUtils::ccInflateMemory(decoded, (unsigned int)decodedLen, &inflated);
        std::unique_ptr<unsigned char[]> inflatedOwner(inflated);
        if (!inflated || inflatedLen <= 0) {
            CCLog("CCParticleSystem: error ungzipping textureImageData");
            return false;
        }
        CCImage* image = new CCImage();
        bool ok = image->initWithImageData(inflated, inflatedLen);
        // Unnamed embedded images are not cached: one shared key would mix up textures.
        if (ok) setTexture(CCTextureCache::sharedTextureCache()->addUIImage(image, textureName));
        image->release();
        if (!ok) {
            CCLog("CCParticleSystem: error init image with Data");
            return false;
        }
    }
    if (!m_pTexture) CCLog("CCParticleSystem: error loading the texture");
    // Having no texture at all is only logged and still counts as success, unlike embedded data
    // that cannot be decoded.
    return true;
}

bool CCParticleSystem::initFromDataCacheWithFile(const char* plistFile)
{
    if (!plistFile || !*plistFile) {
        CCLog("CCParticleSystem::initFromDataCacheWithFile: no file name");
        return false;
    }
    SC_ParticleData* r = CCParticleDataCache::shared()->getParticleDataByFileName(plistFile);
    if (!r) {
        CCLog("CCParticleSystem::initFromDataCacheWithFile: cannot read %s", plistFile);
        return false;
    }
    // The record belongs to the cache and is shared, so it is only read. It carries neither
    // configName nor rotationIsDir, so this path leaves both as they were.
    if (!initWithParticleData(*r, "initFromDataCacheWithFile")) return false;
    m_sPlistFile = CCFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);

    // The texture is looked for beside the plist's full path.
    std::string textureName =
        CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(r->textureFileName.c_str(), m_sPlistFile.c_str());
    // The test is on the name in the record, not on the built path: an empty name is passed on as
    // NULL, which sends loadTexture() straight to the embedded data.
    return loadTexture(r->textureFileName.empty() ? NULL : textureName.c_str(), r->textureImageData.c_str());
}

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles)
{
    if (numberOfParticles > kMaxParticles) {
        CCLog("CCParticleSystem::initWithTotalParticles: %u particles is too many", numberOfParticles);
        return false;
    }
    m_uTotalParticles = numberOfParticles;
    // Replaces the whole buffer, so pointers to earlier particles become invalid and the live
    // count has to go back to 0.
    m_pParticles.assign(numberOfParticles, tCCParticle());
    m_uAllocatedParticles = numberOfParticles;
    m_uParticleCount = 0;
    m_bIsActive = true;
    m_tBlendFunc.src = CC_BLEND_SRC;
    m_tBlendFunc.dst = CC_BLEND_DST;
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    return true;
}

// Scheduled only while in the running scene: the scheduler holds its targets, so a system that
// never enters a scene (or fails to initialise) is not kept alive or left behind there.
void CCParticleSystem::onEnter()
{
    CCNode::onEnter();
    scheduleUpdateWithPriority(1);
}

void CCParticleSystem::onExit()
{
    // Unscheduling gives up the scheduler's hold on this system; onEnter() schedules it again if
    // the node comes back.
    unscheduleUpdate();
    CCNode::onExit();
}

void CCParticleSystem::setTotalParticles(unsigned int tp)
{
    if (tp > kMaxParticles) {
        CCLog("CCParticleSystem::setTotalParticles: %u particles is too many", tp);
        return;
    }
    // The buffer only grows. Going from 500 to 200 keeps room for 500, and isFull() holds emission
    // at 200.
    if (tp > m_uAllocatedParticles) {
        m_pParticles.resize(tp);
        m_uAllocatedParticles = tp;
    }
    m_uTotalParticles = tp;
    // Particles beyond a lowered limit are not cut off here; resetSystem() marks the live ones
    // dead and the next visible update() removes them.
    resetSystem();
}

bool CCParticleSystem::addParticle()
{
    if (isFull()) return false;
    // Index m_uParticleCount is the first free slot, which isFull() has just shown to exist. The
    // count goes up after the slot is filled.
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

void CCParticleSystem::initParticle(tCCParticle* particle)
{
    // Each value is its base plus or minus up to its variance: a life of 2 with variance 0.5 gives
    // 1.5 to 2.5 seconds. A negative result becomes 0.
    particle->timeToLive = std::max(0.0f, m_fLife + m_fLifeVar * CCRANDOM_MINUS1_1());
    // A particle born dead changes nothing before the next update removes it.
    float perLife = particle->timeToLive > 0 ? 1.0f / particle->timeToLive : 0.0f;

    particle->pos.x = m_tSourcePosition.x + m_tPosVar.x * CCRANDOM_MINUS1_1();
    particle->pos.y = m_tSourcePosition.y + m_tPosVar.y * CCRANDOM_MINUS1_1();

    ccColor4F start, end;
    start.r = clamp01(m_tStartColor.r + m_tStartColorVar.r * CCRANDOM_MINUS1_1());
    start.g = clamp01(m_tStartColor.g + m_tStartColorVar.g * CCRANDOM_MINUS1_1());
    start.b = clamp01(m_tStartColor.b + m_tStartColorVar.b * CCRANDOM_MINUS1_1());
    start.a = clamp01(m_tStartColor.a + m_tStartColorVar.a * CCRANDOM_MINUS1_1());
    end.r = clamp01(m_tEndColor.r + m_tEndColorVar.r * CCRANDOM_MINUS1_1());
    end.g = clamp01(m_tEndColor.g + m_tEndColorVar.g * CCRANDOM_MINUS1_1());
    end.b = clamp01(m_tEndColor.b + m_tEndColorVar.b * CCRANDOM_MINUS1_1());
    end.a = clamp01(m_tEndColor.a + m_tEndColorVar.a * CCRANDOM_MINUS1_1());
    particle->color = start;
    // Deltas are per second, chosen so that the end value is reached as the life runs out: red
    // going from 1 to 0 over 2 seconds changes by -0.5 per second. Size and rotation work the same
    // way.
    particle->deltaColor.r = (end.r - start.r) * perLife;
    particle->deltaColor.g = (end.g - start.g) * perLife;
    particle->deltaColor.b = (end.b - start.b) * perLife;
    particle->deltaColor.a = (end.a - start.a) * perLife;

    float startS = std::max(0.0f, m_fStartSize + m_fStartSizeVar * CCRANDOM_MINUS1_1());
    particle->size = startS;
    // This end size is a marker and not a real size: the particle keeps its start size for life.
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0;
    } else {
        float endS = std::max(0.0f, m_fEndSize + m_fEndSizeVar * CCRANDOM_MINUS1_1());
        particle->deltaSize = (endS - startS) * perLife;
    }

    float startA = m_fStartSpin + m_fStartSpinVar * CCRANDOM_MINUS1_1();
    float endA = m_fEndSpin + m_fEndSpinVar * CCRANDOM_MINUS1_1();
    particle->rotation = startA;
    particle->deltaRotation = (endA - startA) * perLife;

    if (m_ePositionType == kCCPositionTypeFree) {
        // Remembers where the emitter was at birth, in world space for free particles and in the
        // parent's space for relative ones. update() compares it with the emitter's current place.
        // Other position types do not use it.
        particle->startPos = convertToWorldSpace(CCPointZero);
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        particle->startPos = m_obPosition;
    }

    float a = CC_DEGREES_TO_RADIANS(m_fAngle + m_fAngleVar * CCRANDOM_MINUS1_1());
    if (m_nEmitterMode == kCCParticleModeGravity) {
        CCPoint v(cosf(a), sinf(a));
        float s = modeA.speed + modeA.speedVar * CCRANDOM_MINUS1_1();
        particle->modeA.dir = ccpMult(v, s);
        particle->modeA.radialAccel = modeA.radialAccel + modeA.radialAccelVar * CCRANDOM_MINUS1_1();
        particle->modeA.tangentialAccel = modeA.tangentialAccel + modeA.tangentialAccelVar * CCRANDOM_MINUS1_1();
        // Node rotation runs clockwise while the angle of a vector runs counter-clockwise, hence
        // the minus sign: a particle moving straight up gets -90. This sets only the starting
        // rotation; deltaRotation still turns it later.
        if (modeA.rotationIsDir) particle->rotation = -CC_RADIANS_TO_DEGREES(ccpToAngle(particle->modeA.dir));
    } else {
        float startRadius = modeB.startRadius + modeB.startRadiusVar * CCRANDOM_MINUS1_1();
        float endRadius = modeB.endRadius + modeB.endRadiusVar * CCRANDOM_MINUS1_1();
        particle->modeB.radius = startRadius;
        particle->modeB.deltaRadius =
            modeB.endRadius == kCCParticleStartRadiusEqualToEndRadius ? 0 : (endRadius - startRadius) * perLife;
        particle->modeB.angle = a;
        // Despite its name this field holds radians per second, which update() adds to the angle,
        // also in radians: 180 degrees is stored as about 3.14.
        particle->modeB.degreesPerSecond =
            CC_DEGREES_TO_RADIANS(modeB.rotatePerSecond + modeB.rotatePerSecondVar * CCRANDOM_MINUS1_1());
    }
}

void CCParticleSystem::stopSystem()
{
    // Only emission ends; particles already alive go on until their own time runs out.
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

void CCParticleSystem::resetSystem()
{
    m_bIsActive = true;
    m_fElapsed = 0;
    for (m_uParticleIdx = 0; m_uParticleIdx < m_uParticleCount; ++m_uParticleIdx) {
        // Particles are marked dead rather than dropped, so they leave through the normal removal
        // in update().
        m_pParticles[m_uParticleIdx].timeToLive = 0;
    }
}

bool CCParticleSystem::isFull() { return m_uParticleCount >= m_uTotalParticles; }

void CCParticleSystem::update(float dt)
{
    if (m_bIsActive && m_fEmissionRate > 0) {
        // Despite its name this is the time between two particles. At 50 per second it is 0.02, so
        // a step of 0.05 starting from an empty counter emits two and carries about 0.01 over to
        // the next step.
        float rate = 1.0f / m_fEmissionRate;
        // The counter stands still while the system is full, so there is no burst once slots
        // become free.
        if (m_uParticleCount < m_uTotalParticles) m_fEmitCounter += dt;
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
            addParticle();
            m_fEmitCounter -= rate;
        }
        m_fElapsed += dt;
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) stopSystem();
    }

    m_uParticleIdx = 0;
    CCPoint currentPosition = CCPointZero;
    if (m_ePositionType == kCCPositionTypeFree) {
        currentPosition = convertToWorldSpace(CCPointZero);
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        currentPosition = m_obPosition;
    }

    // A hidden system does not age, move or remove particles, yet the emission above goes on until
    // it is full.
    if (m_bVisible) {
        while (m_uParticleIdx < m_uParticleCount) {
            tCCParticle* p = &m_pParticles[m_uParticleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0) {
                if (m_nEmitterMode == kCCParticleModeGravity) {
                    CCPoint radial = CCPointZero;
                    // Positions are relative to the emitter, so the normalized position points
                    // away from it. At the exact centre there is no direction, and the zero vector
                    // is kept.
                    if (p->pos.x || p->pos.y) radial = ccpNormalize(p->pos);
                    CCPoint tangential = radial;
                    radial = ccpMult(radial, p->modeA.radialAccel);
                    // A quarter turn counter-clockwise, (x, y) to (-y, x), makes the tangential
                    // direction: (1, 0) becomes (0, 1). newy saves the old x before it is
                    // overwritten.
                    float newy = tangential.x;
                    tangential.x = -tangential.y;
                    tangential.y = newy;
                    tangential = ccpMult(tangential, p->modeA.tangentialAccel);
                    CCPoint accel = ccpAdd(ccpAdd(radial, tangential), modeA.gravity);
                    // The velocity is updated first and the new velocity then moves the particle.
                    p->modeA.dir = ccpAdd(p->modeA.dir, ccpMult(accel, dt));
                    p->pos = ccpAdd(p->pos, ccpMult(p->modeA.dir, dt));
                } else {
                    p->modeB.angle += p->modeB.degreesPerSecond * dt;
                    p->modeB.radius += p->modeB.deltaRadius * dt;
                    // Both signs are negative, so angle 0 with radius 10 puts the particle at
                    // (-10, 0).
                    p->pos.x = -cosf(p->modeB.angle) * p->modeB.radius;
                    p->pos.y = -sinf(p->modeB.angle) * p->modeB.radius;
                }
                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                p->size = std::max(0.0f, p->size + p->deltaSize * dt);
                p->rotation += p->deltaRotation * dt;

                CCPoint newPos = p->pos;
                if (m_ePositionType == kCCPositionTypeFree || m_ePositionType == kCCPositionTypeRelative) {
                    // Takes back the emitter's movement since birth: if it went from x = 100 to x
                    // = 130, the particle is placed 30 to the left and so stays where it was.
                    // p->pos keeps the uncorrected value for the next step.
                    newPos = ccpSub(p->pos, ccpSub(currentPosition, p->startPos));
                }
                updateQuadWithParticle(p, newPos);
                ++m_uParticleIdx;
            } else {
                // The last particle takes the dead one's place and is updated in this pass.
                if (m_uParticleIdx != m_uParticleCount - 1) m_pParticles[m_uParticleIdx] = m_pParticles[m_uParticleCount - 1];
                --m_uParticleCount;
                if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
                    unscheduleUpdate();
                    if (m_pParent) m_pParent->removeChild(this, true);
                    // Removal may drop the last reference and destroy this object, so no member
                    // may be touched after it, and postStep() is skipped.
                    return;
                }
            }
        }
    }
    postStep();
}

// A step of zero seconds ages nothing, but it still removes particles whose time is already 0 and
// passes current positions to updateQuadWithParticle().
void CCParticleSystem::updateWithNoTime() { update(0.0f); }

void CCParticleSystem::updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition)
{
    CC_UNUSED_PARAM(particle);
    CC_UNUSED_PARAM(newPosition);
}

void CCParticleSystem::postStep() {}

CCTexture2D* CCParticleSystem::getTexture() { return m_pTexture; }

void CCParticleSystem::setTexture(CCTexture2D* texture)
{
    if (m_pTexture != texture) {
        // The new texture is retained before the old one is released. The blend function is looked
        // at again because it depends on how the texture stores alpha.
        CC_SAFE_RETAIN(texture);
        CC_SAFE_RELEASE(m_pTexture);
        m_pTexture = texture;
        updateBlendFunc();
    }
}

void CCParticleSystem::updateBlendFunc()
{
    if (!m_pTexture) return;
    bool premultiplied = m_pTexture->hasPremultipliedAlpha();
    m_bOpacityModifyRGB = false;
    // Only the default pair is adapted. With a premultiplied texture it stays and opacity has to
    // scale the colours too; with straight alpha it becomes the usual source-alpha pair. Any other
    // pair is left alone as the caller's choice.
    if (m_tBlendFunc.src == CC_BLEND_SRC && m_tBlendFunc.dst == CC_BLEND_DST) {
        if (premultiplied) {
            m_bOpacityModifyRGB = true;
        } else {
            m_tBlendFunc.src = GL_SRC_ALPHA;
            m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
        }
    }
}

void CCParticleSystem::setBlendFunc(ccBlendFunc blendFunc)
{
    if (m_tBlendFunc.src != blendFunc.src || m_tBlendFunc.dst != blendFunc.dst) {
        m_tBlendFunc = blendFunc;
        // Passing the default pair may therefore end in a different one: with a straight-alpha
        // texture, getBlendFunc() returns the source-alpha pair.
        updateBlendFunc();
    }
}

ccBlendFunc CCParticleSystem::getBlendFunc() { return m_tBlendFunc; }

bool CCParticleSystem::isBlendAdditive() { return m_tBlendFunc.src == GL_SRC_ALPHA && m_tBlendFunc.dst == GL_ONE; }

void CCParticleSystem::setBlendAdditive(bool additive)
{
    if (additive) {
        m_tBlendFunc.src = GL_SRC_ALPHA;
        m_tBlendFunc.dst = GL_ONE;
    } else if (m_pTexture && !m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc.src = GL_SRC_ALPHA;
        m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    } else {
        // Also taken when there is no texture yet; setTexture() then settles the pair through
        // updateBlendFunc().
        m_tBlendFunc.src = CC_BLEND_SRC;
        m_tBlendFunc.dst = CC_BLEND_DST;
    }
}

// Defines a getter and a setter that both assert the emitter mode, so the mode must be set before
// its values are touched. modeName has to be a string literal, as it is joined to the message at
// compile time.
#define CC_PARTICLE_MODE_ACCESSORS(mode, modeName, Type, Name, field)                     \
    Type CCParticleSystem::get##Name()                                                     \
    {                                                                                      \
        CCAssert(m_nEmitterMode == mode, "Particle Mode should be " modeName);             \
        return field;                                                                      \
    }                                                                                      \
    void CCParticleSystem::set##Name(Type value)                                           \
    {                                                                                      \
        CCAssert(m_nEmitterMode == mode, "Particle Mode should be " modeName);             \
        field = value;                                                                     \
    }

// Written out by hand because gravity is passed by reference, while the macro passes its type by
// value. The returned reference follows later changes of the field.
const CCPoint& CCParticleSystem::getGravity()
{
    CCAssert(m_nEmitterMode == kCCParticleModeGravity, "Particle Mode should be Gravity");
    return modeA.gravity;
}

void CCParticleSystem::setGravity(const CCPoint& g)
{
    CCAssert(m_nEmitterMode == kCCParticleModeGravity, "Particle Mode should be Gravity");
    modeA.gravity = g;
}

// Each use expands to two complete function definitions, so no semicolon follows it.
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeGravity, "Gravity", float, Speed, modeA.speed)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeGravity, "Gravity", float, SpeedVar, modeA.speedVar)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeGravity, "Gravity", float, TangentialAccel, modeA.tangentialAccel)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeGravity, "Gravity", float, TangentialAccelVar, modeA.tangentialAccelVar)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeGravity, "Gravity", float, RadialAccel, modeA.radialAccel)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeGravity, "Gravity", float, RadialAccelVar, modeA.radialAccelVar)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeGravity, "Gravity", bool, RotationIsDir, modeA.rotationIsDir)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeRadius, "Radius", float, StartRadius, modeB.startRadius)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeRadius, "Radius", float, StartRadiusVar, modeB.startRadiusVar)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeRadius, "Radius", float, EndRadius, modeB.endRadius)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeRadius, "Radius", float, EndRadiusVar, modeB.endRadiusVar)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeRadius, "Radius", float, RotatePerSecond, modeB.rotatePerSecond)
CC_PARTICLE_MODE_ACCESSORS(kCCParticleModeRadius, "Radius", float, RotatePerSecondVar, modeB.rotatePerSecondVar)

#undef CC_PARTICLE_MODE_ACCESSORS

NS_CC_END
