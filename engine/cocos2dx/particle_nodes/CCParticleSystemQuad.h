#ifndef __CC_PARTICLE_SYSTEM_QUAD_H__
#define __CC_PARTICLE_SYSTEM_QUAD_H__

#include <vector>
#include "particle_nodes/CCParticleSystem.h"
#include "render/CCRenderBackend.h"

NS_CC_BEGIN

// Draws every live particle as a textured, tinted and rotated square through the renderer, in
// as few draw calls as the index range allows.
class CCParticleSystemQuad : public CCParticleSystem
{
public:
    CCParticleSystemQuad();
    virtual ~CCParticleSystemQuad();

    static CCParticleSystemQuad* create();
    static CCParticleSystemQuad* create(const char* plistFile);
    static CCParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    // The part of the texture every particle shows, in points.
    void initTexCoordsWithRect(const CCRect& rect);
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
    virtual void setTexture(CCTexture2D* texture);
    virtual void setTotalParticles(unsigned int tp);

    virtual void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition);
    virtual void draw();

private:
    // Four corners per particle: bottom-left, bottom-right, top-left, top-right.
    std::vector<CCRenderVertex> m_vertices;
    CCRect m_texRect;  // in points, for the coordinates of quads added later
};

NS_CC_END

#endif
