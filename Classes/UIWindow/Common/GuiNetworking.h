#ifndef __GUI_NETWORKING_H__
#define __GUI_NETWORKING_H__

#include "UIWindow/UIWindow.h"

namespace cocos2d {
class CCNode;
}
namespace spine {
class SkeletonAnimation;
}
namespace KelvoUI {
class CUINode_Text;
}

// Window 0: the overlay shown while the program waits for the server or a purchase. Plain, it
// plays two looping animations; given one non-empty text, it shows the text under one
// animation. It has no buttons and no time-out: callers push and pop it.
class CGuiNetworking : public CUIWindow
{
public:
    CGuiNetworking();
    virtual ~CGuiNetworking();

    E_UIWindowId getUIWndId() override { return E_UIWND_Networking; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onInitUI();
    void onInitUIByPrompt(const char* szTip);
    // Replaces pExisting with the named animation on the parent, placed at fractions of the
    // parent's size; null when the files cannot be read or there is no parent.
    spine::SkeletonAnimation* loadAnima(spine::SkeletonAnimation* pExisting, const char* szName,
                                        cocos2d::CCNode* pParent, float fScale, float fX, float fY);

    spine::SkeletonAnimation* getFirstAnima() const { return m_pAnimaLoading; }
    spine::SkeletonAnimation* getSecondAnima() const { return m_pAnima0042; }

private:
    void setFirstAnima(spine::SkeletonAnimation* pAnima);
    void setSecondAnima(spine::SkeletonAnimation* pAnima);

    cocos2d::CCNode* m_pBasePanel;          // "Custom_BasePanel"
    KelvoUI::CUINode_Text* m_pTextTip;      // "Text_Tip"
    spine::SkeletonAnimation* m_pAnimaLoading;  // "loading", retained
    spine::SkeletonAnimation* m_pAnima0042;     // "animation0042", retained
};

#endif
