#ifndef __UI_OPAQUE_COVER_H__
#define __UI_OPAQUE_COVER_H__

#include "base/CCAffineTransform.h"
#include "base/ccTypes.h"
#include "scene/CCNode.h"

namespace cocos2d {
class CCSprite;
}

// Tells the renderer, at the start of each frame's drawing, where a window's opaque panel will
// cover the scene under it, so what lies wholly beneath it (the fight under the won window) is
// not drawn only to be hidden. It sits first among the scene's children; it declares nothing
// while the panel is hidden, faded, turned or drawn otherwise than as a plain blended sprite.
class CUIOpaqueCover : public cocos2d::CCNode
{
public:
    // Placed under the top of the panel's tree (the scene); null when the panel is in none.
    static CUIOpaqueCover* attach(cocos2d::CCSprite* pPanel);
    ~CUIOpaqueCover() override;
    // Taken off the scene and let go of the panel.
    void detach();
    void draw() override;
    // For a page not shown yet, which will hang under pParent in the running scene: the renderer
    // makes ahead what it takes on the first frame the panel covers the scene.
    static void prepare(cocos2d::CCSprite* pPanel, cocos2d::CCNode* pParent);
    // The same for another sprite of such a page that the renderer will draw stretched or turned
    // in one place frame after frame; after prepare, which lets go of other copies made ahead.
    static void prepareCopy(cocos2d::CCSprite* pSprite, cocos2d::CCNode* pParent);

private:
    // The panel's quad under the transform toScene, when it may be declared a cover.
    static bool coverQuad(cocos2d::CCSprite* pPanel, const cocos2d::CCAffineTransform& toScene, unsigned int& handle,
                          cocos2d::ccV3F_C4B_T2F_Quad& quad);
    // A sprite's quad under the transform, when it has a texture and blends normally.
    static bool placedQuad(cocos2d::CCSprite* pSprite, const cocos2d::CCAffineTransform& toScene,
                           unsigned int& handle, cocos2d::ccV3F_C4B_T2F_Quad& quad);
    cocos2d::CCSprite* m_pPanel = nullptr;
};

#endif
