#ifndef __KELVO_UI_SIDE_BAR_H__
#define __KELVO_UI_SIDE_BAR_H__

#include <string>
#include "scene/CCNode.h"

namespace cocos2d {
class CCSprite;
}

namespace KelvoUI {

// The scroll indicator of lists and note pads: a base sprite as the track and a bar sprite
// over it, both hanging from the node's top edge along its right side. The bar's length shows
// the visible share of the content and its top the scroll offset.
class CUISideBar : public cocos2d::CCNode
{
public:
    CUISideBar();
    virtual ~CUISideBar();
    static CUISideBar* create();

    // bLeftEdge: true puts the sprites' left edges at the node's right edge, false their right.
    void setAllSize(float fBarWidth, const cocos2d::CCSize& size, bool bLeftEdge);
    void setBarAndBase(bool bLeftEdge);
    // Whole images through the texture cache; null removes the texture.
    void setBarTexture(const char* szFile, bool bLeftEdge);
    void setBaseTexture(const char* szFile, bool bLeftEdge);
    // Both images by name; an empty name leaves that image as it is.
    void setImages(const std::string& strBar, const std::string& strBase, bool bLeftEdge);
    void clearImages();
    // Hidden when all the content fits and it is not scrolled.
    void updateBar(float fOffset, float fLength);

    cocos2d::CCSprite* getBarSprite() const { return m_pBarSprite; }
    cocos2d::CCSprite* getBaseSprite() const { return m_pBaseSprite; }
    float getBarWidth() const { return m_fBarWidth; }
    float getFullLengthScale() const { return m_fFullLengthScale; }
    float getVisibleRatio() const { return m_fVisibleRatio; }

private:
    // Makes the sprite from the file on first use, then sets its texture.
    void setSpriteTexture(cocos2d::CCSprite*& pSprite, int nZOrder, const char* szFile, bool bLeftEdge);

    float m_fBarWidth;
    cocos2d::CCSprite* m_pBarSprite;
    cocos2d::CCSprite* m_pBaseSprite;
    float m_fFullLengthScale;
    float m_fVisibleRatio;
};

}  // namespace KelvoUI

#endif
