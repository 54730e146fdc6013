#ifndef __CC_PARTICLE_DATA_CACHE_H__
#define __CC_PARTICLE_DATA_CACHE_H__

#include <map>
#include <memory>
#include <string>
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

class CCDictionary;

// One particle file as read: every key of the root dictionary, whatever the emitter type, so a
// record carries both the gravity and the radius settings. Missing keys read as 0 or "".
struct SC_ParticleData
{
    int maxParticles = 0;
    float angle = 0;
    float angleVar = 0;
    float duration = 0;
    int blendFuncSource = 0;
    int blendFuncDestination = 0;
    ccColor4F startColor = {0, 0, 0, 0};
    ccColor4F startColorVar = {0, 0, 0, 0};
    ccColor4F endColor = {0, 0, 0, 0};
    ccColor4F endColorVar = {0, 0, 0, 0};
    float startSize = 0;
    float startSizeVar = 0;
    float endSize = 0;
    float endSizeVar = 0;
    CCPoint sourcePosition;
    CCPoint posVar;
    float startSpin = 0;
    float startSpinVar = 0;
    float endSpin = 0;
    float endSpinVar = 0;
    int emitterType = 0;
    CCPoint gravity;
    float speed = 0;
    float speedVar = 0;
    float radialAccel = 0;
    float radialAccelVar = 0;
    float tangentialAccel = 0;
    float tangentialAccelVar = 0;
    float startRadius = 0;
    float startRadiusVar = 0;
    float endRadius = 0;
    float endRadiusVar = 0;
    float rotatePerSecond = 0;
    float rotatePerSecondVar = 0;
    float life = 0;
    float lifeVar = 0;
    std::string textureFileName;
    std::string textureImageData;
};

// Parses each particle file once per process and keeps the record under the file's bare name,
// so files of one name in different folders share whichever was read first. Records are never
// evicted or reparsed; a file that cannot be read leaves nothing and is tried again next time.
class CCParticleDataCache : public CCObject
{
public:
    static CCParticleDataCache* shared();

    virtual ~CCParticleDataCache();

    // The record for the file, or null when it cannot be read as a dictionary.
    SC_ParticleData* getParticleDataByFileName(std::string fileName);
    // False only when the record or the dictionary is missing.
    bool parseParticleData(SC_ParticleData* data, CCDictionary* dictionary);

#ifdef TARNELS_TEST_HOOKS
    // Forgets every record, so a test reads its files afresh.
    void clearForTests() { m_records.clear(); }
#endif

private:
    CCParticleDataCache();
    CCParticleDataCache(const CCParticleDataCache&) = delete;
    CCParticleDataCache& operator=(const CCParticleDataCache&) = delete;

    std::map<std::string, std::unique_ptr<SC_ParticleData>> m_records;
};

NS_CC_END

#endif
