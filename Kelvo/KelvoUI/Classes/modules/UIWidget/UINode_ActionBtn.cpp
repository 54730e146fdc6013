/*
 * Shows a sprite as a button and turns touches on it into callbacks. createNode makes the sprite
 * and initNode gives it the record's image; registerTouch and unregisterTouch add the button to
 * the touch dispatcher and take it off. An accepted touch starts a new drag distance, each move
 * adds to it and shifts the node, and the end of the touch compares it with the click limit and
 * puts the node back. The callbacks take no arguments, so what they need is kept in members.
 */
#include "modules/UIWidget/UINode_ActionBtn.h"

#include <cmath>
#include "director/CCDirector.h"
#include "modules/UIWidget/UINodeData.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "sprite_nodes/CCSprite.h"
#include "touch/CCTouch.h"
#include "touch/CCTouchDispatcher.h"

USING_NS_CC;

namespace KelvoUI {

namespace {
const int kActionBtnTouchPriority = -128;
// Summed |dx| + |dy| in points below which a drag still counts as a click.
const float kClickDistance = 20.0f;

CCTouchDispatcher* touchDispatcher() { return CCDirector::sharedDirector()->getTouchDispatcher(); }
}  // namespace

CUINode_ActionBtn::CUINode_ActionBtn()
    : m_pSprite(NULL),
      m_ptLastTouch(CCPointZero),
      m_ptCenter(CCPointZero),
      m_ptLastMove(CCPointZero),
      m_fDragDistance(0),
      m_pTarget(NULL),
      m_pfnPressed(NULL),
      m_pfnMoved(NULL),
      m_pfnReleased(NULL),
      m_pfnClicked(NULL)
{
}

CUINode_ActionBtn::~CUINode_ActionBtn() { CC_SAFE_RELEASE(m_pSprite); }

void CUINode_ActionBtn::createNode()
{
    // A second call keeps the first sprite; replacing it would lose the reference retained below,
    // which the destructor releases once.
    if (m_pSprite) return;
    m_pSprite = CCSprite::create();
    m_pSprite->retain();
    setUINode(m_pSprite);
}

void CUINode_ActionBtn::initNode()
{
    if (CUINodeData_ActionBtn* pData = dynamic_cast<CUINodeData_ActionBtn*>(m_pBaseData)) {
        setTexture(pData->m_strImage.c_str());
        // setTexture fits the size itself only when it finds a frame; this call covers a file
        // without one.
        updateUISize();
    }
    CUINode::initNode();
}

void CUINode_ActionBtn::setTexture(const char* szFile)
{
    if (!m_pSprite) return;
    CCSpriteFrame* pFrame = CKVResManager::shared()->getSpriteFrameByFile(szFile);
    if (!pFrame) return;
    // recreateRes passes m_strImageName's own buffer as szFile, so szFile must not be read after
    // this assignment. A failed load returns earlier and keeps the old name.
    m_strImageName = CCFileUtils::sharedFileUtils()->getFileNameWithoutPath(szFile);
    m_pSprite->initWithSpriteFrame(pFrame);
    updateUISize();
}

void CUINode_ActionBtn::freeRes()
{
    if (!m_pSprite) return;
    // The sprite itself stays and only lets go of its texture; m_strImageName is kept so that
    // recreateRes can load the image again.
    m_pSprite->setTexture(NULL);
    m_pSprite->setTextureRect(CCRectZero);
}

void CUINode_ActionBtn::recreateRes()
{
    if (!m_strImageName.empty()) setTexture(m_strImageName.c_str());
}

void CUINode_ActionBtn::onEnter()
{
    CUINode::onEnter();
    updateTouch();
}

void CUINode_ActionBtn::onExit()
{
    CUINode::onExit();
    updateTouch();
}

void CUINode_ActionBtn::updateUISize() { transformNodeSize(m_pSprite); }

void CUINode_ActionBtn::updateUIExclusiveLevel() { m_nExclusiveLevel = getUIExclusiveLevel(); }

bool CUINode_ActionBtn::registerTouch()
{
    if (!CUINode::registerTouch()) return false;
    if (CCTouchDispatcher* pDispatcher = touchDispatcher()) pDispatcher->addTargetedDelegate(this, kActionBtnTouchPriority, true);
    return true;
}

bool CUINode_ActionBtn::unregisterTouch()
{
    if (!CUINode::unregisterTouch()) return false;
    if (CCTouchDispatcher* pDispatcher = touchDispatcher()) pDispatcher->removeDelegate(this);
    return true;
}

bool CUINode_ActionBtn::isRespond() { return isEnable(); }

void CUINode_ActionBtn::setOpacity(GLubyte opacity)
{
    if (m_pSprite) m_pSprite->setOpacity(opacity);
    CUINode::setOpacity(opacity);
}

void CUINode_ActionBtn::setCallFunction(CCObject* pTarget, SEL_CallFunc pfnPressed, SEL_CallFunc pfnMoved,
                                        SEL_CallFunc pfnReleased, SEL_CallFunc pfnClicked)
{
    m_pTarget = pTarget;
    m_pfnPressed = pfnPressed;
    m_pfnMoved = pfnMoved;
    m_pfnReleased = pfnReleased;
    m_pfnClicked = pfnClicked;
}

CCPoint CUINode_ActionBtn::worldCenter()
{
    // Half the layout size is a point in the node's own space, (50, 20) for 100 x 40, so the
    // result follows the button while it is dragged.
    return convertToWorldSpace(ccp(m_rectAbsolute.size.width / 2, m_rectAbsolute.size.height / 2));
}

void CUINode_ActionBtn::call(SEL_CallFunc pfn)
{
    if (m_pTarget && pfn) (m_pTarget->*pfn)();
}

bool CUINode_ActionBtn::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    // Returning false declines the touch, so no move or end follows for it.
    if (!isEnable()) return false;
    CCPoint location = pTouch->getLocation();
    if (!checkContainsTouchPoint(pTouch)) return false;
    m_ptLastTouch = location;
    m_fDragDistance = 0;
    m_ptCenter = worldCenter();
    call(m_pfnPressed);
    return true;
}

void CUINode_ActionBtn::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    CCPoint location = pTouch->getLocation();
    CCPoint move = ccpSub(location, pTouch->getPreviousLocation());
    // This adds up the path, not the distance from the start: 10 points right and 10 back make 20,
    // which is no longer a click. It uses the movement before the scaling below.
    m_fDragDistance = (float)((double)m_fDragDistance + std::fabs((double)move.x) + std::fabs((double)move.y));
    float fScaleFactor = CCDirector::sharedDirector()->getContentScaleFactor();
    if (fScaleFactor == 2.0f) {
        // Phones of scale 2 count the finger in pixels; only a tablet would keep points.
        move = ccpMult(move, fScaleFactor);
    } else {
        float fWorldScale = convertToWorldScale();
        // Turns a world movement into the node's scale: at a world scale of 0.5, 10 points become
        // 20. A scale of 0 gives no movement instead of a division by zero.
        move = fWorldScale != 0 ? ccpMult(move, 1.0f / fWorldScale) : CCPointZero;
    }
    setPosition(ccpAdd(getPosition(), move));
    m_ptLastMove = move;
    call(m_pfnMoved);
    // Updated after the callback, which therefore still reads the touch point and centre from
    // before this move, while the last move and drag distance already include it.
    m_ptLastTouch = location;
    m_ptCenter = worldCenter();
}

void CUINode_ActionBtn::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    // Taken before the node goes back, so the click and release callbacks read where the button
    // was dropped.
    m_ptCenter = worldCenter();
    setPosition(m_rectAbsolute.origin);
    // The click may close the window; it stays alive until the release is reported too.
    CCObject* pTarget = m_pTarget;
    CC_SAFE_RETAIN(pTarget);
    if (m_fDragDistance < kClickDistance) call(m_pfnClicked);
    call(m_pfnReleased);
    CC_SAFE_RELEASE(pTarget);
    m_ptLastTouch = pTouch->getLocation();
}

void CUINode_ActionBtn::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    // No callback runs on a cancel; the target hears of neither a click nor a release.
    setPosition(m_rectAbsolute.origin);
    m_ptLastTouch = pTouch->getLocation();
}

}  // namespace KelvoUI
