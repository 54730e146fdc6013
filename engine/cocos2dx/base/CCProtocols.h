#ifndef __CC_PROTOCOLS_H__
#define __CC_PROTOCOLS_H__

#include "base/ccTypes.h"

NS_CC_BEGIN

class CCTexture2D;

// Nodes that draw with a blend function.
class CCBlendProtocol
{
public:
    virtual ~CCBlendProtocol() {}
    virtual void setBlendFunc(ccBlendFunc blendFunc) = 0;
    virtual ccBlendFunc getBlendFunc(void) = 0;
};

// Nodes that draw a texture.
class CCTextureProtocol : public CCBlendProtocol
{
public:
    virtual CCTexture2D* getTexture(void) = 0;
    virtual void setTexture(CCTexture2D* texture) = 0;
};

// Nodes that show a string.
class CCLabelProtocol
{
public:
    virtual ~CCLabelProtocol() {}
    virtual void setString(const char* label) = 0;
    virtual const char* getString(void) = 0;
};

NS_CC_END

#endif
