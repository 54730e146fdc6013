#ifndef __UI_LAYER_H__
#define __UI_LAYER_H__

#include "scene/CCLayer.h"

// The two touch layers of the program's one scene. Both cover the UI rectangle (position, scale
// and size from the device configuration) and clip their drawing to it.

// Holds the open windows' pages; hands each touch phase to the top window (priority -128, not
// swallowing, claims every touch it is offered).
class CUILayer : public cocos2d::CCLayer
{
public:
    static CUILayer* create();

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void visit() override;
};

// Above the root layer while a guide runs: hands every touch to the guide overlay first
// (priority -130, swallowing); only touches inside its penetrate rectangle go on below.
class CGuideLayer : public cocos2d::CCLayer
{
public:
    static CGuideLayer* create();

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void visit() override;
};

namespace ns_UILayer {
// Places the layer over the UI rectangle as both layers sit.
void applyUIGeometry(cocos2d::CCLayer* pLayer);
// Visits the layer under the scissor box of the UI rectangle (plainly for the zero rectangle).
void visitClipped(cocos2d::CCLayer* pLayer);
}  // namespace ns_UILayer

#endif
