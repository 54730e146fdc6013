/*
 * Turns particle plist files into plain records and keeps them by bare file name.
 * getParticleDataByFileName() looks in the map first and on a miss loads the dictionary, fills a
 * new record through parseParticleData() and stores it. parseParticleData() can also be used alone
 * on a caller's own record and dictionary, in which case nothing is cached.
 */
#include "particle_nodes/CCParticleDataCache.h"

#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

CCParticleDataCache* s_pSharedParticleDataCache = NULL;

float floatFor(CCDictionary* d, const char* key) { return d->valueForKey(key)->floatValue(); }

int intFor(CCDictionary* d, const char* key) { return d->valueForKey(key)->intValue(); }

// Colours are stored as four keys each, built from the prefix: "startColor" is read from
// "startColorRed", "startColorGreen", "startColorBlue" and "startColorAlpha".
void readColor(CCDictionary* d, const std::string& prefix, ccColor4F& color)
{
    color.r = floatFor(d, (prefix + "Red").c_str());
    color.g = floatFor(d, (prefix + "Green").c_str());
    color.b = floatFor(d, (prefix + "Blue").c_str());
    color.a = floatFor(d, (prefix + "Alpha").c_str());
}

}  // namespace

CCParticleDataCache::CCParticleDataCache() {}

CCParticleDataCache::~CCParticleDataCache()
{
    // Clearing the pointer lets shared() make a new cache instead of handing out a destroyed one.
    if (s_pSharedParticleDataCache == this) s_pSharedParticleDataCache = NULL;
}

CCParticleDataCache* CCParticleDataCache::shared()
{
    // Lives for the whole process: systems made from a record may outlive any purge.
    if (!s_pSharedParticleDataCache) s_pSharedParticleDataCache = new CCParticleDataCache();
    return s_pSharedParticleDataCache;
}

SC_ParticleData* CCParticleDataCache::getParticleDataByFileName(std::string fileName)
{
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // The file is also searched for by this bare name, so a folder given by the caller has no
    // effect: "a/fire.plist" and "b/fire.plist" both become "fire.plist".
    std::string key = files->getFileNameWithoutPath(fileName);
    std::map<std::string, std::unique_ptr<SC_ParticleData>>::iterator found = m_records.find(key);
    if (found != m_records.end()) return found->second.get();

    std::string fullPath = files->fullPathForFilename(key.c_str());
    CCDictionary* dictionary = CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    if (!dictionary) return NULL;  // the plist reader has logged why
    std::unique_ptr<SC_ParticleData> record(new SC_ParticleData());
    parseParticleData(record.get(), dictionary);
    // The record holds its own copies of the strings, so the dictionary is not needed after
    // parsing.
    dictionary->release();
    // The cache keeps ownership and callers must not delete the record. The pointer stays valid as
    // the map grows, because the map holds pointers to the records and not the records themselves.
    SC_ParticleData* result = record.get();
    m_records[key] = std::move(record);
    return result;
}

// Copies values without judging them: a negative or huge maxParticles or an unknown emitterType
// gets through, and whoever uses the record has to check it.
bool CCParticleDataCache::parseParticleData(SC_ParticleData* data, CCDictionary* d)
{
    if (!data || !d) {
        CCLog("CCParticleDataCache::parseParticleData: no %s", data ? "dictionary" : "record");
        return false;
    }
    data->maxParticles = intFor(d, "maxParticles");
    data->angle = floatFor(d, "angle");
    data->angleVar = floatFor(d, "angleVariance");
    data->duration = floatFor(d, "duration");
    data->blendFuncSource = intFor(d, "blendFuncSource");
    data->blendFuncDestination = intFor(d, "blendFuncDestination");
    readColor(d, "startColor", data->startColor);
    readColor(d, "startColorVariance", data->startColorVar);
    readColor(d, "finishColor", data->endColor);
    readColor(d, "finishColorVariance", data->endColorVar);
    data->startSize = floatFor(d, "startParticleSize");
    data->startSizeVar = floatFor(d, "startParticleSizeVariance");
    data->endSize = floatFor(d, "finishParticleSize");
    data->endSizeVar = floatFor(d, "finishParticleSizeVariance");
    data->sourcePosition = ccp(floatFor(d, "sourcePositionx"), floatFor(d, "sourcePositiony"));
    data->posVar = ccp(floatFor(d, "sourcePositionVariancex"), floatFor(d, "sourcePositionVariancey"));
    data->startSpin = floatFor(d, "rotationStart");
    data->startSpinVar = floatFor(d, "rotationStartVariance");
    data->endSpin = floatFor(d, "rotationEnd");
    data->endSpinVar = floatFor(d, "rotationEndVariance");
    data->emitterType = intFor(d, "emitterType");
    data->gravity = ccp(floatFor(d, "gravityx"), floatFor(d, "gravityy"));
    data->speed = floatFor(d, "speed");
    data->speedVar = floatFor(d, "speedVariance");
    data->radialAccel = floatFor(d, "radialAcceleration");
    // The key names are not regular: the variance keys say "Accel" where the base keys say
    // "Acceleration". They must match the files exactly, since a misspelt key just reads as 0.
    data->radialAccelVar = floatFor(d, "radialAccelVariance");
    data->tangentialAccel = floatFor(d, "tangentialAcceleration");
    data->tangentialAccelVar = floatFor(d, "tangentialAccelVariance");
    // A radius effect starts at maxRadius and ends at minRadius, so its particles move inwards
    // when the file's maximum is the larger.
    data->startRadius = floatFor(d, "maxRadius");
    data->startRadiusVar = floatFor(d, "maxRadiusVariance");
    data->endRadius = floatFor(d, "minRadius");
    // No key is read for this variance.
    data->endRadiusVar = 0;
    data->rotatePerSecond = floatFor(d, "rotatePerSecond");
    data->rotatePerSecondVar = floatFor(d, "rotatePerSecondVariance");
    data->life = floatFor(d, "particleLifespan");
    data->lifeVar = floatFor(d, "particleLifespanVariance");
    data->textureFileName = d->valueForKey("textureFileName")->getCString();
    data->textureImageData = d->valueForKey("textureImageData")->getCString();
    return true;
}

NS_CC_END
