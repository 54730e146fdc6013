#ifndef __CC_CLIPPING_NODE_H__
#define __CC_CLIPPING_NODE_H__

#include <memory>
#include "scene/CCNode.h"

NS_CC_BEGIN

class CCRenderTarget;
class CCTexture2D;

// Shows its children only where its stencil node draws (or only where it does not, when
// inverted). The stencil counts where its alpha is above the threshold; at the default
// threshold of 1 every pixel the stencil covers with any alpha counts. There is no stencil
// buffer: the stencil and the children are drawn into two targets over the stencil's box,
// combined on the CPU and the result is drawn as one textured quad.
class CCClippingNode : public CCNode
{
public:
    static CCClippingNode* create();
    static CCClippingNode* create(CCNode* pStencil);
    virtual ~CCClippingNode();

    virtual bool init();
    virtual bool init(CCNode* pStencil);
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void visit();

    CCNode* getStencil() const { return m_pStencil; }
    void setStencil(CCNode* pStencil);
    GLfloat getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(GLfloat fAlphaThreshold) { m_fAlphaThreshold = fAlphaThreshold; }
    bool isInverted() const { return m_bInverted; }
    void setInverted(bool bInverted) { m_bInverted = bInverted; }

protected:
    CCClippingNode();
    void visitContent();

    CCNode* m_pStencil;
    GLfloat m_fAlphaThreshold;
    bool m_bInverted;
    std::unique_ptr<CCRenderTarget> m_stencilTarget;
    std::unique_ptr<CCRenderTarget> m_contentTarget;
    CCTexture2D* m_pResult;
};

NS_CC_END

#endif
