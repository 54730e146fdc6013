#ifndef __GUI_SPRITE_HELPER_H__
#define __GUI_SPRITE_HELPER_H__

namespace cocos2d {
class CCClippingNode;
}
namespace KelvoUI {
class CUINode;
}

class CGuiSpriteHelper
{
public:
    // Shows the content image through the stencil image at the node's centre, replacing the old
    // clipping node; null when a name, an image or the node is missing.
    static cocos2d::CCClippingNode* create_ClippingNode(KelvoUI::CUINode* pNode, cocos2d::CCClippingNode* pOld,
                                                        const char* szStencilFile, const char* szContentFile);

private:
    CGuiSpriteHelper() = delete;
};

#endif
