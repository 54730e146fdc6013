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

// Stand-in for the guide overlay until the guide's own issue replaces it: an empty page on the
// guide layer that counts the touches and frames it receives.
class CGuideUI : public cocos2d::CCObject
{
public:
    static CGuideUI* shared();
    static void purgeShared();

    // Creates the guide layer and shows the page on it; onExit removes both.
    void onEnter();
    void onExit();
    void update(float dt) override;
    void onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    void onTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    void onTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent);
    // Touches beginning inside the rectangle (GL points) also reach the windows below.
    void setPenetrateRect(const cocos2d::CCRect& rect);

    KelvoUI::CUIInterface* getPage() const { return m_pPage; }
    int getTouchBeganCount() const { return m_nTouchBegan; }
    int getTouchEndedCount() const { return m_nTouchEnded; }
    int getUpdateCount() const { return m_nUpdates; }

    // The tag of the overlay's page on the guide layer.
    static const int kPageTag = 1000;

    virtual ~CGuideUI();

private:
    CGuideUI();

    KelvoUI::CUIInterface* m_pPage;  // retained
    cocos2d::CCRect m_penetrateRect;
    int m_nTouchBegan = 0;
    int m_nTouchEnded = 0;
    int m_nUpdates = 0;
};

#endif
