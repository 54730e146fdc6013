#ifndef __KELVO_UI_NODE_TEXTURE_H__
#define __KELVO_UI_NODE_TEXTURE_H__

#include <string>
#include "modules/UIWidget/UINode.h"

namespace cocos2d {
class CCSprite;
class CCSpriteFrame;
}

namespace KelvoUI {

// How an image widget draws its progress p over its full size w x h.
enum E_ProgressBarType : int
{
    E_ProgressBar_BothEnds = 0,    // left part w*p/2 wide plus the image's right end w*p/2 wide
    E_ProgressBar_Horizontal = 1,  // left part w*p wide
    E_ProgressBar_Vertical = 2,    // top part h*p high, the sprite left where it stands
    E_ProgressBar_VerticalTop = 3, // top part h*p high, the sprite moved up by h*(1-p)
};

// Widget kind 0: one image stretched over the widget's rectangle, mirrored by its flips,
// optionally cut as a progress bar. Images come from the resource manager by file name (an
// atlas frame or a whole image); cuts select pixels of the shown frame only, also on frames
// that lie turned in their atlas. Loading an image does not redraw the progress.
class CUINode_Texture : public CUINode
{
public:
    CUINode_Texture();
    virtual ~CUINode_Texture();

    // A widget showing the file, outside any page, sized and placed as the frame lies in its
    // texture; null when the file has no frame or the frame is empty.
    static CUINode_Texture* createUINode_Texture(const char* szFile, bool bAutorelease);

    E_UINodeType getUINodeType() override { return E_UINodeType_Texture; }
    void createNode() override;
    void initNode() override;
    void freeRes() override;
    void recreateRes() override;
    void updateUISize() override;
    void setColor(const cocos2d::ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;

    // Null or "" clears the sprite (the image name stays); a file without a frame is loaded
    // by the engine as a texture of its own and leaves the image name as it was.
    void setTexture(const char* szFile);
    // As setTexture of a file whose frame the caller looked up already (getSpriteFrameByFile)
    // and keeps: a picture shown again and again is not looked up each time.
    void showSpriteFrame(const std::string& strBareName, cocos2d::CCSpriteFrame* pFrame);
    void setFlipX(bool bFlipX);
    // Types 0 and 1 redraw at once when they change; 2 and 3 wait for the next setProgress.
    void setProgressType(E_ProgressBarType eType);
    // Clamped to 0..1.
    void setProgress(float fProgress);
    void initCapSprite();

    // The bare name of the file last shown through a frame.
    const std::string& getImageName() const { return m_strImageName; }
    cocos2d::CCSprite* getSprite() const { return m_pSprite; }
    cocos2d::CCSprite* getCapSprite() const { return m_pCapSprite; }
    E_ProgressBarType getProgressType() const { return m_eProgressType; }
    float getProgress() const { return m_fProgress; }
    bool isFlipX() const { return m_bFlipX; }
    bool isFlipY() const { return m_bFlipY; }

private:
    void takeFullSize();
    // Shows the frame on the sprite and remembers where the frame lies in its texture.
    void showFrame(cocos2d::CCSprite* pSprite, cocos2d::CCSpriteFrame* pFrame, cocos2d::CCRect& rectFrame,
                   bool& bRotated);

    cocos2d::CCSprite* m_pSprite;
    std::string m_strImageName;
    bool m_bFlipX;
    bool m_bFlipY;
    cocos2d::CCSize m_sizeFull;
    bool m_bFullSizeTaken;
    E_ProgressBarType m_eProgressType;
    float m_fProgress;
    cocos2d::CCSprite* m_pCapSprite;
    // Where each sprite's image lies in its texture, so cuts stay inside it.
    cocos2d::CCRect m_rectFrame;
    bool m_bFrameRotated;
    cocos2d::CCRect m_rectCapFrame;
    bool m_bCapFrameRotated;
    // Freed and not loaded again since.
    bool m_bResFreed;
};

}  // namespace KelvoUI

#endif
