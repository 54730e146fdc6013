/*
 * Cuts marked-up text into line labels with the shared parser, stacks them downwards in a
 * container node and scrolls that container by touch. addNewNote() drives the parser and passes
 * the lines through addNote() to placeLine(), which grows m_fContentHeight and moves the container
 * to its resting place; the clip flag, touch registration and side bar follow from that height. A
 * drag moves the container between getLowestY() and getHighestY(), and after release
 * updateSelfPos() lets it glide to a stop. Changes of alignment, gap or size go through
 * updateAllItemPos(), which stacks the lines again from zero.
 */
#include "modules/UIWidget/UINoteLayer.h"

#include <algorithm>
#include <cmath>
#include "base_inc/KVConfig.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UIClipVisit.h"
#include "modules/UIWidget/UILabelTTF.h"
#include "modules/UIWidget/UINode.h"
#include "modules/string/CCMultiStringParser.h"
#include "render/CCMatrixStack.h"
#include "sprite_nodes/CCSprite.h"
#include "touch/CCTouch.h"
#include "touch/CCTouchDispatcher.h"

USING_NS_CC;
using KelvoHelper::CCMultiStringParser;
using KelvoHelper::CKVConfig;

namespace KelvoUI {

namespace {
// The dispatcher serves lower values first, so a registered pad is asked about a touch before
// delegates with a higher value.
const int kNoteTouchPriority = -128;
// The least finger movement that counts and the least speed that starts a glide; it also keeps the
// division in ccTouchMoved() away from zero.
const float kNoteMinSpeed = 0.00001f;
// The parser's underline width after an underline tag; nothing changes it.
const float kUnderlineOnWidth = 2.0f;

// Running and drawn: neither the node nor any ancestor is hidden.
bool isShownOnStage(CCNode* pNode)
{
    if (!pNode->isRunning()) return false;
    for (CCNode* p = pNode; p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}
}  // namespace

CUINoteLayer::CUINoteLayer()
    : m_pNoteContainer(NULL),
      m_strFontName("Arial"),
      m_fFontSize(24.0f),
      m_fNoteOffset(0),
      m_fContentHeight(0),
      m_ePushAlignment(E_UIPushAlign_Down),
      m_eTextAlignment(E_UITextAlign_Center),
      m_fRealLineWidth(kUnderlineOnWidth),
      m_fDefaultLineWidth(0),
      m_colorDefaultText(ccc3(255, 253, 233)),
      m_colorDefaultShadow(ccc3(0, 0, 0)),
      m_colorDefaultLine(ccc3(0, 0, 0)),
      m_fMoveSpeed(0),
      m_fMoveDirection(0),
      m_bScrollable(false),
      m_bRegistered(false),
      m_bMoreThanOneLine(false),
      m_sizeSelf(CCSizeZero)
{
    // create() hands back an autoreleased node. The extra retain is this layer's own reference
    // beside the one held by its child list, and the destructor releases it.
    m_pNoteContainer = CCNode::create();
    m_pNoteContainer->retain();
    addChild(m_pNoteContainer);
}

CUINoteLayer::~CUINoteLayer() { CC_SAFE_RELEASE(m_pNoteContainer); }

CUINoteLayer* CUINoteLayer::create(const CCSize& size)
{
    CUINoteLayer* pLayer = new CUINoteLayer();
    pLayer->autorelease();
    pLayer->setSelfSize(size);
    return pLayer;
}

void CUINoteLayer::setSelfSize(const CCSize& size)
{
    // Zero by zero stands for "no size kept yet". A later call changes the content size only until
    // addNewNote() passes m_sizeSelf in again.
    if (m_sizeSelf.width == 0 && m_sizeSelf.height == 0) m_sizeSelf = size;
    setContentSize(size);
    if (!m_pNoteContainer) {
        m_pNoteContainer = CCNode::create();
        m_pNoteContainer->retain();
        addChild(m_pNoteContainer);
    }
    updateAllItemPos();
}

void CUINoteLayer::setFontName(const char* szFontName)
{
    if (szFontName) m_strFontName = szFontName;
}

void CUINoteLayer::setNoteOffset(float fOffset)
{
    m_fNoteOffset = fOffset;
    updateAllItemPos();
}

void CUINoteLayer::setTextAlignment(E_UITextAlignment eAlignment)
{
    m_eTextAlignment = eAlignment;
    updateAllItemPos();
}

void CUINoteLayer::setPushAlignment(E_UIPushAlignment eAlignment)
{
    m_ePushAlignment = eAlignment;
    updateAllItemPos();
}

// Lines lie at negative y in the container, so the container's y is where the column's top edge
// shows. In a layer 100 high with 40 placed, Down gives 100 (column against the top edge), Center
// 70 (30 free above and below) and Up 40 (last line on the bottom edge).
float CUINoteLayer::getRestY(float fPlacedHeight) const
{
    float H = getContentSize().height;
    switch (m_ePushAlignment) {
        case E_UIPushAlign_Up: return fPlacedHeight;
        case E_UIPushAlign_Center: return (H + fPlacedHeight) * 0.5f;
        case E_UIPushAlign_Down: return H;
        default: return 0;
    }
}

// At this y the end of an overflowing column stands on the layer's bottom edge: 250 of content in
// a height of 100 gives 250 in the three alignments. Content of 40 gives 100, 70 and 40 for Down,
// Center and Up, the same as getRestY().
float CUINoteLayer::getHighestY() const
{
    float H = getContentSize().height, c = m_fContentHeight;
    switch (m_ePushAlignment) {
        case E_UIPushAlign_Up: return c;
        case E_UIPushAlign_Center: return std::max(c, (c + H) * 0.5f);
        case E_UIPushAlign_Down: return std::max(c, H);
        default: return 0;
    }
}

// For 250 of content in 100 this is 100, where the first line meets the top edge, so 150 can be
// scrolled. For content that fits it equals getHighestY(), and a drag cannot move the column.
float CUINoteLayer::getLowestY() const
{
    float H = getContentSize().height, c = m_fContentHeight;
    switch (m_ePushAlignment) {
        case E_UIPushAlign_Up: return std::min(H, c);
        case E_UIPushAlign_Center: return std::min(H, (H + c) * 0.5f);
        case E_UIPushAlign_Down: return H;
        default: return 0;
    }
}

void CUINoteLayer::addNewNote(const char* szText, bool bPlainText)
{
    m_bMoreThanOneLine = false;
    // Lines already present are stacked again, which also undoes any scrolling because placeLine()
    // puts the container back to rest.
    setSelfSize(m_sizeSelf);

    CCMultiStringParser* pParser = CCMultiStringParser::sharedParser();
    // The parser is shared, so its settings are written before each parse instead of relying on
    // what the last user left there.
    pParser->m_fRealLineWidth = m_fRealLineWidth;
    pParser->m_fDefaultLineWidth = m_fDefaultLineWidth;
    pParser->setDefaultTextColor(m_colorDefaultText);
    pParser->setDefaultShadowColor(m_colorDefaultShadow);
    pParser->setDefaultLineColor(m_colorDefaultLine);
    // The parser gets font size and width multiplied by the content scale: at a factor of 2, a
    // width of 300 and a size of 24 go in as 600 and 48.
    float s = CCDirector::sharedDirector()->getContentScaleFactor();
    // A pad laid out with no width (or a negative one) still shows its note, a character a line.
    float fWidth = getContentSize().width * s;
    if (!std::isfinite(fWidth) || fWidth < 0) fWidth = 0;
    pParser->parseString(szText ? szText : "", m_strFontName.c_str(), m_fFontSize * s, fWidth, false, bPlainText);

    m_fContentHeight += m_fNoteOffset;
    // Each successful cut leaves one line in the parser, which has to become a label before the
    // next cut.
    while (pParser->cutMultiString()) {
        CUILabelTTF* pLine = CUILabelTTF::createWithMultiData(pParser->getLineData(), pParser->m_uLineDataWidth,
                                                               pParser->m_uLineHeight);
        if (pLine) addNote(pLine);
    }
    // Counts the container's children, so lines of earlier notes count too, not only those of this
    // text.
    m_bMoreThanOneLine = m_pNoteContainer->getChildrenCount() >= 2;
    m_fContentHeight -= m_fNoteOffset;

    float H = getContentSize().height;
    if (m_pNoteContainer->getPositionY() > H || m_fContentHeight > H) {
        m_bScrollable = true;
        RegisterWithTouchDispatcher();
    } else {
        m_bScrollable = false;
        UnregisterWithTouchDispatcher();
    }
    updateSideBar();
}

void CUINoteLayer::placeLine(CCNode* pLine)
{
    const CCSize& size = pLine->getContentSize();
    float W = getContentSize().width;
    m_fContentHeight += size.height;
    float x = m_eTextAlignment == E_UITextAlign_Right    ? W - size.width
              : m_eTextAlignment == E_UITextAlign_Center ? (W - size.width) * 0.5f
                                                         : 0.0f;
    pLine->setAnchorPoint(ccp(0, 0));
    pLine->setPosition(ccp(x, -m_fContentHeight));
    m_pNoteContainer->setPosition(ccp(0, getRestY(m_fContentHeight)));
    m_fContentHeight += m_fNoteOffset;
}

// Tints the line with the default text colour and appends it. Called directly, it leaves the
// trailing gap in m_fContentHeight and does not update the scroll flag or the side bar;
// addNewNote() sees to these after its loop.
void CUINoteLayer::addNote(CCSprite* pLine)
{
    if (!pLine || !m_pNoteContainer) return;
    pLine->setColor(m_colorDefaultText);
    m_pNoteContainer->addChild(pLine);
    placeLine(pLine);
}

void CUINoteLayer::updateAllItemPos()
{
    // A height near zero means that nothing is placed, so there is nothing to stack and the scroll
    // flag and side bar stay as they are.
    if (!m_pNoteContainer || m_fContentHeight < 0.00001f) return;
    m_fContentHeight = 0;
    CCArray* pLines = m_pNoteContainer->getChildren();
    for (unsigned int i = 0; pLines && i < pLines->count(); ++i) placeLine(static_cast<CCNode*>(pLines->objectAtIndex(i)));
    updateScrollable();
    updateSideBar();
}

// Sets only the flag that visit() clips by; touch registration is decided in addNewNote().
void CUINoteLayer::updateScrollable()
{
    float H = getContentSize().height;
    m_bScrollable = m_pNoteContainer->getPositionY() > H || m_fContentHeight > H;
}

void CUINoteLayer::clearAllNotes()
{
    if (m_pNoteContainer) {
        m_pNoteContainer->removeAllChildrenWithCleanup(true);
        m_pNoteContainer->setPosition(ccp(0, getRestY(m_fContentHeight)));
    }
    m_fContentHeight = 0;
    m_bScrollable = false;
    tellParentSideBar(0, 0);
}

// Reports the offset at rest. Up rests with the column's end in view, so 250 of content in a
// height of 100 is already scrolled by 150; a column that fits gives 0.
void CUINoteLayer::updateSideBar()
{
    float H = getContentSize().height, c = m_fContentHeight;
    if (m_ePushAlignment == E_UIPushAlign_Center || m_ePushAlignment == E_UIPushAlign_Down)
        tellParentSideBar(0, c);
    else if (m_ePushAlignment == E_UIPushAlign_Up)
        tellParentSideBar(std::max(c, H) - H, c);
}

void CUINoteLayer::tellParentSideBar(float fPosition, float fLength)
{
    // A missing parent, or one that is not a CUINode, makes the cast null and nothing is reported.
    if (CUINode* pWidget = dynamic_cast<CUINode*>(m_pParent)) pWidget->updateSideBar(fPosition, fLength);
}

void CUINoteLayer::RegisterWithTouchDispatcher()
{
    if (m_bRegistered) return;
    if (CCTouchDispatcher* pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher())
        pDispatcher->addTargetedDelegate(this, kNoteTouchPriority, true);
    m_bRegistered = true;
}

void CUINoteLayer::UnregisterWithTouchDispatcher()
{
    if (CCTouchDispatcher* pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher())
        pDispatcher->removeDelegate(this);
    m_bRegistered = false;
}

void CUINoteLayer::setOpacity(GLubyte opacity)
{
    CCArray* pLines = m_pNoteContainer ? m_pNoteContainer->getChildren() : NULL;
    // Reaches only the lines present now; lines added later keep their own opacity.
    for (unsigned int i = 0; pLines && i < pLines->count(); ++i) {
        if (CCRGBAProtocol* pLine = dynamic_cast<CCRGBAProtocol*>(pLines->objectAtIndex(i))) pLine->setOpacity(opacity);
    }
}

void CUINoteLayer::onEnter() { CCLayer::onEnter(); }

void CUINoteLayer::onExit()
{
    UnregisterWithTouchDispatcher();
    CCLayer::onExit();
}

bool CUINoteLayer::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    // A pad that is hidden, or not on the stage, leaves the touch to what is shown.
    if (!pTouch || !isShownOnStage(this)) return false;
    const CCSize& size = getContentSize();
    // The touch location is in world coordinates, so the layer's rectangle is carried there too,
    // with the position and scale of its ancestors.
    CCRect world = CCRectApplyAffineTransform(CCRectMake(0, 0, size.width, size.height), nodeToWorldTransform());
    if (!world.containsPoint(pTouch->getLocation())) return false;
    // A finger put down on a gliding column stops it at once.
    m_fMoveSpeed = 0;
    unscheduleSelfPos();
    return true;
}

// The container follows the finger by the full delta; the speed cap applies only to the glide
// after release. With a cap of 30, a delta of -45 moves the container by -45 and keeps direction
// -1 and speed 30. A delta near zero leaves the last direction and speed as they were.
void CUINoteLayer::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    if (!pTouch || !m_pNoteContainer) return;
    float fDelta = pTouch->getLocation().y - pTouch->getPreviousLocation().y;
    if (std::fabs(fDelta) > kNoteMinSpeed) {
        m_fMoveDirection = fDelta / std::fabs(fDelta);
        m_fMoveSpeed = std::min(std::fabs(fDelta), CKVConfig::getListMoveMaxSpeed());
    }
    float y = m_pNoteContainer->getPositionY() + fDelta;
    float fHighest = getHighestY(), fLowest = getLowestY();
    if (y > fHighest)
        y = fHighest;
    else if (y < fLowest)
        y = fLowest;
    m_pNoteContainer->setPositionY(y);
    float H = getContentSize().height;
    // The offset is how far the column's top has risen above the layer's top edge: y = 180 in a
    // height of 100 reports 80.
    tellParentSideBar(std::max(y, H) - H, m_fContentHeight);
}

void CUINoteLayer::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
    if (m_fMoveSpeed > kNoteMinSpeed && !isScheduled(schedule_selector(CUINoteLayer::updateSelfPos)))
        schedule(schedule_selector(CUINoteLayer::updateSelfPos));
}

void CUINoteLayer::unscheduleSelfPos()
{
    if (isScheduled(schedule_selector(CUINoteLayer::updateSelfPos))) unschedule(schedule_selector(CUINoteLayer::updateSelfPos));
}

// One step of the glide. The speed is a distance per call and is not scaled by dt, while the
// slowing is: at a deceleration of 20, a step of 0.05 s takes 1 off the speed. The glide ends at a
// scroll limit, or on the call after the speed has dropped to zero or below.
void CUINoteLayer::updateSelfPos(float dt)
{
    if (m_fMoveSpeed <= 0 || !m_pNoteContainer) {
        unscheduleSelfPos();
        return;
    }
    float y = m_pNoteContainer->getPositionY() + m_fMoveSpeed * m_fMoveDirection;
    float fHighest = getHighestY(), fLowest = getLowestY();
    if (y >= fHighest) {
        unscheduleSelfPos();
        y = fHighest;
    } else if (y <= fLowest) {
        unscheduleSelfPos();
        y = fLowest;
    }
    m_pNoteContainer->setPositionY(y);
    float H = getContentSize().height;
    tellParentSideBar(std::max(y, H) - H, m_fContentHeight);
    m_fMoveSpeed -= CKVConfig::getListMoveDecelerate() * dt;
}

void CUINoteLayer::visit()
{
    if (!m_bVisible) return;
    kmGLPushMatrix();
    transform();
    // Copied so that the scissor is switched off exactly when it was switched on, even if the flag
    // changes while the children draw.
    bool bClip = m_bScrollable;
    if (bClip) enableNodeScissor(this, getContentSize(), E_ScissorRounding_TruncateScaleTruncate);
    visitChildrenInDrawOrder(this, true, [](CCNode*) { return true; });
    if (bClip) disableNodeScissor();
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

}  // namespace KelvoUI
