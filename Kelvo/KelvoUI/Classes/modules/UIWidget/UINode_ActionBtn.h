#ifndef __KELVO_UI_NODE_ACTIONBTN_H__
#define __KELVO_UI_NODE_ACTIONBTN_H__

#include <string>
#include "modules/UIWidget/UINode.h"
#include "touch/CCTouchDelegateProtocol.h"

namespace cocos2d {
class CCSprite;
}

namespace KelvoUI {

// Widget kind 7: a draggable button. It follows the finger while dragged and returns to its
// layout position on release or cancel; it reports press, move, release and click (a drag
// whose summed |dx| + |dy| stays below 20 points) to four member functions of one target.
// It is its own swallowing touch delegate at priority -128 while it can take touches.
class CUINode_ActionBtn : public CUINode, public cocos2d::CCTouchDelegate
{
public:
    CUINode_ActionBtn();
    virtual ~CUINode_ActionBtn();

    E_UINodeType getUINodeType() override { return E_UINodeType_ActionBtn; }
    void createNode() override;
    void initNode() override;
    void freeRes() override;
    void recreateRes() override;
    void onEnter() override;
    void onExit() override;
    void updateUISize() override;
    void updateUIExclusiveLevel() override;
    bool registerTouch() override;
    bool unregisterTouch() override;
    bool isRespond() override;
    void setOpacity(GLubyte opacity) override;

    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    // The target is not counted; any callback may be null.
    void setCallFunction(cocos2d::CCObject* pTarget, cocos2d::SEL_CallFunc pfnPressed, cocos2d::SEL_CallFunc pfnMoved,
                         cocos2d::SEL_CallFunc pfnReleased, cocos2d::SEL_CallFunc pfnClicked);
    // A file without a frame leaves the image as it was.
    void setTexture(const char* szFile);

    // What the callbacks read: the finger in GL points, the button's centre in world points,
    // the movement of the last move event and the drag so far.
    const cocos2d::CCPoint& getLastTouchPoint() const { return m_ptLastTouch; }
    const cocos2d::CCPoint& getCenterPoint() const { return m_ptCenter; }
    const cocos2d::CCPoint& getLastMove() const { return m_ptLastMove; }
    float getDragDistance() const { return m_fDragDistance; }
    const std::string& getImageName() const { return m_strImageName; }
    cocos2d::CCSprite* getSprite() const { return m_pSprite; }

private:
    cocos2d::CCPoint worldCenter();
    void call(cocos2d::SEL_CallFunc pfn);

    cocos2d::CCSprite* m_pSprite;
    std::string m_strImageName;
    cocos2d::CCPoint m_ptLastTouch;
    cocos2d::CCPoint m_ptCenter;
    cocos2d::CCPoint m_ptLastMove;
    float m_fDragDistance;
    cocos2d::CCObject* m_pTarget;
    cocos2d::SEL_CallFunc m_pfnPressed;
    cocos2d::SEL_CallFunc m_pfnMoved;
    cocos2d::SEL_CallFunc m_pfnReleased;
    cocos2d::SEL_CallFunc m_pfnClicked;
};

}  // namespace KelvoUI

#endif
