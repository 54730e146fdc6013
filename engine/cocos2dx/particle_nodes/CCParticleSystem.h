#ifndef __CC_PARTICLE_SYSTEM_H__
#define __CC_PARTICLE_SYSTEM_H__

#include <string>
#include <vector>
#include "base/CCProtocols.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

class CCDictionary;
class CCTexture2D;
struct SC_ParticleData;

enum
{
    kCCParticleDurationInfinity = -1,
    kCCParticleStartSizeEqualToEndSize = -1,
    kCCParticleStartRadiusEqualToEndRadius = -1,
    kCCParticleDefaultCapacity = 500,
};

enum
{
    kCCParticleModeGravity,
    kCCParticleModeRadius,
};

// Where live particles are kept as the emitter moves: free particles stay where they were
// emitted in the world, relative ones stay where they were emitted in the parent, grouped ones
// move with the emitter.
typedef enum
{
    kCCPositionTypeFree,
    kCCPositionTypeRelative,
    kCCPositionTypeGrouped,
} tCCPositionType;

typedef struct sCCParticle
{
    CCPoint pos;       // relative to the emitter's origin
    CCPoint startPos;  // the emitter's position when the particle was emitted
    ccColor4F color;
    ccColor4F deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    unsigned int atlasIndex;

    struct
    {
        CCPoint dir;
        float radialAccel;
        float tangentialAccel;
    } modeA;

    struct
    {
        float angle;
        float degreesPerSecond;
        float radius;
        float deltaRadius;
    } modeB;
} tCCParticle;

// The engine's particle emitter: gravity mode (speed, gravity, radial and tangential
// acceleration) or radius mode (particles circle the source while their radius changes).
// Emission draws from the engine's own generator (CCRandom), so a seeded run repeats exactly.
// Subclasses put the live particles on screen (CCParticleSystemQuad).
class CCParticleSystem : public CCNode, public CCTextureProtocol
{
public:
    CCParticleSystem();
    virtual ~CCParticleSystem();

    static CCParticleSystem* create(const char* plistFile);
    static CCParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

    virtual bool init();
    // Reads a particle plist; texture names are relative to the plist's folder. A plist that
    // cannot be read through its full path is looked for in the particle data cache.
    virtual bool initWithFile(const char* plistFile);
    // Sets the system up from the cached record of the file (CCParticleDataCache). Unlike the
    // plist path it never sets rotation-is-direction and finds the texture beside the plist's
    // full path.
    bool initFromDataCacheWithFile(const char* plistFile);
    // dirname is put in front of the texture name (it ends with "/" or is empty).
    virtual bool initWithDictionary(CCDictionary* dictionary, const char* dirname);
    virtual bool initWithDictionary(CCDictionary* dictionary);
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    virtual void onEnter();
    virtual void onExit();

    bool addParticle();
    void initParticle(tCCParticle* particle);
    // Starts emitting afresh; live particles die on the next update.
    void resetSystem();
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    bool isFull();
    bool isActive() { return m_bIsActive; }

    virtual void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition);
    virtual void postStep();
    virtual void update(float dt);
    virtual void updateWithNoTime();

    // Gravity mode (asserts in radius mode)
    virtual const CCPoint& getGravity();
    virtual void setGravity(const CCPoint& g);
    virtual float getSpeed();
    virtual void setSpeed(float speed);
    virtual float getSpeedVar();
    virtual void setSpeedVar(float speed);
    virtual float getTangentialAccel();
    virtual void setTangentialAccel(float t);
    virtual float getTangentialAccelVar();
    virtual void setTangentialAccelVar(float t);
    virtual float getRadialAccel();
    virtual void setRadialAccel(float t);
    virtual float getRadialAccelVar();
    virtual void setRadialAccelVar(float t);
    virtual bool getRotationIsDir();
    virtual void setRotationIsDir(bool t);
    // Radius mode (asserts in gravity mode)
    virtual float getStartRadius();
    virtual void setStartRadius(float startRadius);
    virtual float getStartRadiusVar();
    virtual void setStartRadiusVar(float startRadiusVar);
    virtual float getEndRadius();
    virtual void setEndRadius(float endRadius);
    virtual float getEndRadiusVar();
    virtual void setEndRadiusVar(float endRadiusVar);
    virtual float getRotatePerSecond();
    virtual void setRotatePerSecond(float degrees);
    virtual float getRotatePerSecondVar();
    virtual void setRotatePerSecondVar(float degrees);

    virtual bool isBlendAdditive();
    virtual void setBlendAdditive(bool value);

    unsigned int getParticleCount() const { return m_uParticleCount; }
    float getDuration() const { return m_fDuration; }
    void setDuration(float v) { m_fDuration = v; }
    const CCPoint& getSourcePosition() const { return m_tSourcePosition; }
    void setSourcePosition(const CCPoint& v) { m_tSourcePosition = v; }
    const CCPoint& getPosVar() const { return m_tPosVar; }
    void setPosVar(const CCPoint& v) { m_tPosVar = v; }
    float getLife() const { return m_fLife; }
    void setLife(float v) { m_fLife = v; }
    float getLifeVar() const { return m_fLifeVar; }
    void setLifeVar(float v) { m_fLifeVar = v; }
    float getAngle() const { return m_fAngle; }
    void setAngle(float v) { m_fAngle = v; }
    float getAngleVar() const { return m_fAngleVar; }
    void setAngleVar(float v) { m_fAngleVar = v; }
    int getEmitterMode() const { return m_nEmitterMode; }
    void setEmitterMode(int v) { m_nEmitterMode = v; }
    float getStartSize() const { return m_fStartSize; }
    void setStartSize(float v) { m_fStartSize = v; }
    float getStartSizeVar() const { return m_fStartSizeVar; }
    void setStartSizeVar(float v) { m_fStartSizeVar = v; }
    float getEndSize() const { return m_fEndSize; }
    void setEndSize(float v) { m_fEndSize = v; }
    float getEndSizeVar() const { return m_fEndSizeVar; }
    void setEndSizeVar(float v) { m_fEndSizeVar = v; }
    const ccColor4F& getStartColor() const { return m_tStartColor; }
    void setStartColor(const ccColor4F& v) { m_tStartColor = v; }
    const ccColor4F& getStartColorVar() const { return m_tStartColorVar; }
    void setStartColorVar(const ccColor4F& v) { m_tStartColorVar = v; }
    const ccColor4F& getEndColor() const { return m_tEndColor; }
    void setEndColor(const ccColor4F& v) { m_tEndColor = v; }
    const ccColor4F& getEndColorVar() const { return m_tEndColorVar; }
    void setEndColorVar(const ccColor4F& v) { m_tEndColorVar = v; }
    float getStartSpin() const { return m_fStartSpin; }
    void setStartSpin(float v) { m_fStartSpin = v; }
    float getStartSpinVar() const { return m_fStartSpinVar; }
    void setStartSpinVar(float v) { m_fStartSpinVar = v; }
    float getEndSpin() const { return m_fEndSpin; }
    void setEndSpin(float v) { m_fEndSpin = v; }
    float getEndSpinVar() const { return m_fEndSpinVar; }
    void setEndSpinVar(float v) { m_fEndSpinVar = v; }
    float getEmissionRate() const { return m_fEmissionRate; }
    void setEmissionRate(float v) { m_fEmissionRate = v; }
    unsigned int getTotalParticles() const { return m_uTotalParticles; }
    virtual void setTotalParticles(unsigned int tp);
    bool getOpacityModifyRGB() const { return m_bOpacityModifyRGB; }
    void setOpacityModifyRGB(bool v) { m_bOpacityModifyRGB = v; }
    tCCPositionType getPositionType() const { return m_ePositionType; }
    void setPositionType(tCCPositionType v) { m_ePositionType = v; }
    bool isAutoRemoveOnFinish() const { return m_bIsAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool v) { m_bIsAutoRemoveOnFinish = v; }
    const std::string& getConfigName() const { return m_sConfigName; }
    // The full path of the plist this system was made from, empty otherwise.
    const std::string& getPlistFile() const { return m_sPlistFile; }
    float getElapsed() const { return m_fElapsed; }

    // CCTextureProtocol
    virtual CCTexture2D* getTexture();
    virtual void setTexture(CCTexture2D* texture);
    virtual void setBlendFunc(ccBlendFunc blendFunc);
    virtual ccBlendFunc getBlendFunc();

protected:
    // The create functions' ending: the initialised object autoreleased, or null.
    template <class T>
    static T* autoreleasedOrNull(T* p, bool ok)
    {
        if (ok) {
            p->autorelease();
            return p;
        }
        delete p;
        return NULL;
    }
    // Straight-alpha textures with the default blend draw with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
    virtual void updateBlendFunc();
    // Sets the texture from the file name or the embedded image data of a particle plist.
    bool loadTexture(CCDictionary* dictionary, const char* dirname);
    // The texture of the name, else the image data (Base64 of a gzip or zlib stream) registered
    // under the name; unnamed data is not cached. Only damaged data fails.
    bool loadTexture(const char* textureName, const char* textureData);
    // Sets up every emitter value of a particle record (the emission rate is particles per
    // lifespan, 0 without a positive lifespan); false for an invalid emitter type or count.
    bool initWithParticleData(const SC_ParticleData& data, const char* method);

    std::string m_sPlistFile;
    float m_fElapsed;

    struct
    {
        CCPoint gravity;
        float speed;
        float speedVar;
        float tangentialAccel;
        float tangentialAccelVar;
        float radialAccel;
        float radialAccelVar;
        bool rotationIsDir;
    } modeA;

    struct
    {
        float startRadius;
        float startRadiusVar;
        float endRadius;
        float endRadiusVar;
        float rotatePerSecond;
        float rotatePerSecondVar;
    } modeB;

    std::vector<tCCParticle> m_pParticles;
    std::string m_sConfigName;
    float m_fEmitCounter;
    unsigned int m_uParticleIdx;
    unsigned int m_uAllocatedParticles;
    bool m_bIsActive;
    unsigned int m_uParticleCount;
    float m_fDuration;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife;
    float m_fLifeVar;
    float m_fAngle;
    float m_fAngleVar;
    int m_nEmitterMode;
    float m_fStartSize;
    float m_fStartSizeVar;
    float m_fEndSize;
    float m_fEndSizeVar;
    ccColor4F m_tStartColor;
    ccColor4F m_tStartColorVar;
    ccColor4F m_tEndColor;
    ccColor4F m_tEndColorVar;
    float m_fStartSpin;
    float m_fStartSpinVar;
    float m_fEndSpin;
    float m_fEndSpinVar;
    float m_fEmissionRate;
    unsigned int m_uTotalParticles;
    CCTexture2D* m_pTexture;
    ccBlendFunc m_tBlendFunc;
    bool m_bOpacityModifyRGB;
    tCCPositionType m_ePositionType;
    bool m_bIsAutoRemoveOnFinish;
};

NS_CC_END

#endif
