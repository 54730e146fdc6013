#ifndef __GUIDE_UI_H__
#define __GUIDE_UI_H__

#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace cocos2d {
class CCEvent;
class CCTouch;
}  // namespace cocos2d

namespace KelvoUI {
class CUIInterface;
}

// The guide overlay: its layout ("GuideMain.uii", or "GuideMain_16_9.uii" on a 16:9 screen) on
// the window manager's guide layer, the guide layer's touch settings, and the relay of the
// layer's touches and of every frame to the step machine.
class CGuideUI : public cocos2d::CCObject
{
public:
    static CGuideUI* shared();
    static void purgeShared();
    ~CGuideUI() override;

    // Creates the guide layer when needed and attaches the layout to it; false when either is
    // missing or another node holds the overlay's tag.
    bool onEnter();
    // Removes the guide layer and releases the layout.
    void onExit();
    void update(float dt) override;
    void onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    void onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    void onTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);

    // The guide layer's touch settings; without a layer the setters do nothing and the getters
    // answer false and the zero rectangle.
    void setSwallowsTouches(bool bSwallow);
    bool isSwallowsTouches() const;
    // World coordinates (GL points).
    void setPenetrateRect(const cocos2d::CCRect& rect);
    cocos2d::CCRect getPenetrateRect() const;
    void setCanTouchMoveInPenetrateRect(bool bCan);
    bool canTouchMoveInPenetrateRect() const;

    // The overlay's layout file for the device's screen ratio.
    static const char* layoutFile();
    // The overlay's layout; null until onEnter.
    KelvoUI::CUIInterface* getPage() const { return m_pPage; }

    static const int kPageTag = 48433;
    static const int kPageZOrder = -100;

private:
    CGuideUI() = default;

    KelvoUI::CUIInterface* m_pPage = nullptr;  // retained
};

#endif
