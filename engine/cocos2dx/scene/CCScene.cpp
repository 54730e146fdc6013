/*
 * Makes autoreleased scenes the size of the director's window, anchored at their centre, though
 * the ignore flag keeps that anchor out of their positioning.
 */
#include "scene/CCScene.h"

#include "director/CCDirector.h"

NS_CC_BEGIN

CCScene::CCScene()
{
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(ccp(0.5f, 0.5f));
}

CCScene::~CCScene() {}

bool CCScene::init()
{
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

CCScene* CCScene::create()
{
    CCScene* pRet = new CCScene();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return NULL;
}

NS_CC_END
