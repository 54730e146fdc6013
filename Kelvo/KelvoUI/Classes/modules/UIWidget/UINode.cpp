/*
 * Gives widgets their shared behaviour: a factory makes one by kind, a layout record fills in its
 * state, and pages, parents and touches then reach it by tag. A counter shared by all kinds
 * supplies the tags, and child widgets are kept as a list of tags resolved through the engine's
 * child lookup. Colour, opacity and hit tests travel down that list. Visibility, enabling and
 * forbidding all end in updateTouch, which registers or unregisters according to isCanTouch. The
 * absolute rectangle is the source from which relative values, anchor handling and hit areas are
 * worked out.
 */
#include "modules/UIWidget/UINode.h"

#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UILabelTTF.h"
#include "modules/UIWidget/UITextFieldTTF.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINodeData.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UINode_Custom.h"
#include "modules/UIWidget/UINode_Effect.h"
#include "modules/UIWidget/UINode_FloatPad.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "modules/UIWidget/UINode_SliderBar.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "touch/CCTouch.h"

USING_NS_CC;

namespace KelvoUI {

namespace {

// The kinds that draw only through engine nodes whose setters mark their drawing: a node that
// caches its static children may keep a picture of them.
const bool s_bDrawTracked = [] {
    // These calls run while the static flag is being initialised. typeid names the exact class, so
    // a class derived from one listed here has a different identity.
    CCNode::registerDrawTrackedClass(typeid(CUINode_Texture));
    CCNode::registerDrawTrackedClass(typeid(CUINode_Text));
    CCNode::registerDrawTrackedClass(typeid(CUINode_SpriteButton));
    CCNode::registerDrawTrackedClass(typeid(CUINode_Custom));
    CCNode::registerDrawTrackedClass(typeid(CUITextFieldTTF));
    CCNode::registerDrawTrackedClass(typeid(CUILabelTTF));
    return true;
}();

typedef CUINode* (*KindCreator)();

template <class T>
CUINode* makeKind()
{
    return new T();
}

// In kind order.
const KindCreator s_arrKindCreator[E_UINodeType_Count] = {
    makeKind<CUINode_Texture>,  makeKind<CUINode_SpriteButton>, makeKind<CUINode_Text>,
    makeKind<CUINode_List>,     makeKind<CUINode_Skeleton>,     makeKind<CUINode_Effect>,
    makeKind<CUINode_Custom>,   makeKind<CUINode_ActionBtn>,    makeKind<CUINode_NotePad>,
    makeKind<CUINode_FloatPad>, makeKind<CUINode_SliderBar>,
};

// Null entries fall through to the kind's own creator.
KindCreator s_arrTestCreator[E_UINodeType_Count] = {};

int s_nUINodeTagCounter = 0;

}  // namespace

CUINode::CUINode()
    : m_pBaseData(nullptr),
      m_bInited(false),
      m_pUIInterface(nullptr),
      m_nParentTag(-1),
      m_bFreeRes(false),
      m_bForbidTouch(false),
      m_bTouchRegistered(false),
      m_eAnchorType(E_UIAnchor_LeftBottom),
      m_eDockType(E_UIDock_LeftTop),
      m_bEnable(true),
      m_rectAbsolute(CCRectZero),
      m_rectRelative(CCRectZero)
{
}

// Gives back the reference taken in initBaseData.
CUINode::~CUINode() { CC_SAFE_RELEASE(m_pBaseData); }

CUINode* CUINode::createUINode(E_UINodeType eType, bool bAutorelease)
{
    int nTag = ++s_nUINodeTagCounter;
    // The unsigned casts let one comparison reject both ends: -1 becomes a huge value and fails
    // just as a kind past the table does.
    if ((unsigned)eType >= (unsigned)E_UINodeType_Count) return nullptr;
    KindCreator creator = s_arrTestCreator[eType] ? s_arrTestCreator[eType] : s_arrKindCreator[eType];
    CUINode* pNode = creator();
    pNode->init();
    pNode->setTag(nTag);
    if (bAutorelease) pNode->autorelease();
    return pNode;
}

#ifdef TARNELS_TEST_HOOKS
void CUINode::resetTagCounterForTest(int nLastTag) { s_nUINodeTagCounter = nLastTag; }

void CUINode::setCreatorForTest(E_UINodeType eType, Creator pCreator)
{
    if ((unsigned)eType < (unsigned)E_UINodeType_Count) s_arrTestCreator[eType] = pCreator;
}
#endif

void CUINode::setVisible(bool bVisible)
{
    CCNodeRGBA::setVisible(bVisible);
    // Must follow the base call, because isCanTouch reads the new visibility.
    updateTouch();
}

void CUINode::onEnter()
{
    CCNodeRGBA::onEnter();
    CUIInterfaceManager::shared()->registerUINode(this);
}

void CUINode::onExit()
{
    CCNodeRGBA::onExit();
    // Removal goes by tag, so the tag must stay the same from onEnter to onExit.
    CUIInterfaceManager::shared()->unregisterUINodeByTag(getTag());
}

bool CUINode::s_bPageSetsOpacity = false;

void CUINode::setOpacity(GLubyte opacity)
{
    CCNodeRGBA::setOpacity(opacity);
    // The widget's own opacity is already set here. In a chain of four widgets that a page sets
    // one by one, passing it on as well would make 4+3+2+1 = 10 calls instead of 4.
    if (s_bPageSetsOpacity) return;
    GLubyte resulting = getOpacity();
    // Walks a copy of the list, so a child's override that changes the list cannot invalidate the
    // loop. Tags that no longer resolve are skipped.
    for (int nTag : std::vector<int>(m_vecChildTag)) {
        if (CUINode* pChild = getChildUINode(nTag)) pChild->setOpacity(resulting);
    }
}

void CUINode::setColor(const ccColor3B& color)
{
    CCNodeRGBA::setColor(color);
    ccColor3B resulting = getColor();
    for (int nTag : std::vector<int>(m_vecChildTag)) {
        if (CUINode* pChild = getChildUINode(nTag)) pChild->setColor(resulting);
    }
}

void CUINode::initBaseData(CUINodeBaseData* pData)
{
    if (!pData) return;
    // Retained before the old record is released, so passing the record already held cannot
    // destroy it.
    pData->retain();
    CC_SAFE_RELEASE(m_pBaseData);
    m_pBaseData = pData;
    m_strName = pData->m_strName;
    m_eAnchorType = pData->m_eAnchorType;
    m_eDockType = pData->m_eDockType;
    // Straight into the engine node: touch registration is not decided here.
    m_bVisible = pData->m_bVisible;
    m_bEnable = pData->m_bEnable;
    m_rectAbsolute = pData->m_rectAbsolute;
    m_rectRelative = pData->m_rectRelative;
    if (m_eAnchorType == E_UIAnchor_LeftBottom)
        setAnchorPoint(ccp(0, 0));
    else if (m_eAnchorType == E_UIAnchor_Center)
        setAnchorPoint(ccp(0.5f, 0.5f));
    setPosition(m_rectAbsolute.origin);
    // The qualified call bypasses any override in a kind's class and keeps the engine's size equal
    // to the absolute one.
    CCNodeRGBA::setContentSize(m_rectAbsolute.size);
}

void CUINode::createNode() {}

void CUINode::initNode()
{
    // Set before updateUISize, so an override of that hook already sees isInited() as true.
    m_bInited = true;
    updateUISize();
}

void CUINode::freeRes() {}

void CUINode::recreateRes() {}

int CUINode::rectContainsPoint(const CCPoint& point, bool bCheck)
{
    if (bCheck && (!isVisible() || !isEnable())) return -1;
    // The layout rectangle is expressed in the parent's space, so the world point is taken there
    // and not into the widget's own space.
    CCPoint local = m_pParent ? m_pParent->convertToNodeSpace(point) : point;
    // The layout's rectangle, whatever the node's current position or scale.
    CCRect rect = m_rectAbsolute;
    // A centred origin is the middle: origin (100, 50) with size 40x20 covers x 80 to 120 and y 40
    // to 60.
    if (m_eAnchorType == E_UIAnchor_Center) {
        rect.origin.x -= rect.size.width / 2;
        rect.origin.y -= rect.size.height / 2;
    }
    // Children are not asked once the point misses this rectangle, even where they extend beyond
    // it.
    if (!rect.containsPoint(local)) return -1;

    int nOwn = getTag();
    // A widget that doesn't respond gives up its own tag, but its children are still searched.
    if (bCheck && !(isRespond() && isEnable())) nOwn = -1;
    // Where children overlap, the one added last wins; z order is not consulted.
    for (auto it = m_vecChildTag.rbegin(); it != m_vecChildTag.rend(); ++it) {
        CUINode* pChild = getChildUINode(*it);
        if (!pChild) continue;
        int nHit = pChild->rectContainsPoint(point, bCheck);
        if (nHit != -1) return nHit;
    }
    return nOwn;
}

void CUINode::updateUIExclusiveLevel() {}

// Needs a running node, so updateTouch before the widget enters a scene unregisters it.
bool CUINode::isCanTouch() { return !m_bForbidTouch && isRunning() && isVisible() && isEnable(); }

bool CUINode::registerTouch()
{
    bool bChanged = !m_bTouchRegistered;
    m_bTouchRegistered = true;
    return bChanged;
}

bool CUINode::unregisterTouch()
{
    bool bChanged = m_bTouchRegistered;
    m_bTouchRegistered = false;
    return bChanged;
}

bool CUINode::isEnable() { return m_bEnable; }

CCSize CUINode::getContentSize() { return m_rectAbsolute.size; }

void CUINode::setEnable(bool bEnable)
{
    m_bEnable = bEnable;
    updateTouch();
}

void CUINode::updateUISize() {}

void CUINode::updateSideBar(float, float) {}

bool CUINode::isRespond() { return false; }

void CUINode::onSelected() {}

void CUINode::onUnselected() {}

void CUINode::onActivate() {}

void CUINode::setUIInterface(CUIInterface* pInterface)
{
    if (!pInterface) {
        m_pUIInterface = nullptr;
        return;
    }
    // The page may hold the only reference while the registration is renewed.
    retain();
    pInterface->unregisterUINode(this);
    // Set before registering, so the page finds itself as the widget's page during registerUINode.
    m_pUIInterface = pInterface;
    pInterface->registerUINode(this);
    release();
}

// The parent tag is not set here; referenceSize depends on setParentTag for that. The child's tag
// must be final, since the list stores its present value.
void CUINode::addUINodeChild(CUINode* pChild)
{
    if (!pChild) return;
    addChild(pChild, pChild->getZOrder(), pChild->getTag());
    m_vecChildTag.push_back(pChild->getTag());
}

// The node stays out of the child tag list, so the colour, opacity and hit test loops here pass it
// by.
void CUINode::setUINode(CCNode* pNode)
{
    if (pNode) addChild(pNode);
}

bool CUINode::checkContainsTouchPoint(CCTouch* pTouch)
{
    if (!pTouch) return false;
    // Measured from the anchor point and following the node's current transform, unlike
    // rectContainsPoint. A centred 40x20 widget therefore accepts x from -20 to 20 and y from -10
    // to 10.
    CCPoint local = convertTouchToNodeSpaceAR(pTouch);
    CCRect rect(0, 0, m_rectAbsolute.size.width, m_rectAbsolute.size.height);
    if (m_eAnchorType == E_UIAnchor_Center) {
        rect.origin.x -= rect.size.width / 2;
        rect.origin.y -= rect.size.height / 2;
    }
    return rect.containsPoint(local);
}

int CUINode::getUIExclusiveLevel() { return m_pUIInterface ? m_pUIInterface->getUIExclusiveLevel() : 0; }

void CUINode::setForbidTouch(bool bForbid)
{
    if (bForbid == m_bForbidTouch) return;
    m_bForbidTouch = bForbid;
    updateTouch();
}

void CUINode::updateTouch()
{
    if (isCanTouch())
        registerTouch();
    else
        unregisterTouch();
}

// The parent widget's size if its tag resolves through the page, otherwise the page's size. Zero
// without a page, which makes the relative values zero too.
CCSize CUINode::referenceSize()
{
    if (!m_pUIInterface) return CCSizeZero;
    if (m_nParentTag != -1) {
        if (CUINode* pParent = m_pUIInterface->getUINodeByTag(m_nParentTag)) return pParent->getAbsoluteRect().size;
    }
    return m_pUIInterface->getUISize();
}

void CUINode::updateRelativePos()
{
    CCSize ref = referenceSize();
    if (ref.width == 0 || ref.height == 0) {
        m_rectRelative.origin = CCPointZero;
        return;
    }
    float x = m_rectAbsolute.origin.x / ref.width;
    float y = m_rectAbsolute.origin.y / ref.height;
    // Distances are fractions from the docked edges. With a 200x100 reference and origin (50, 20),
    // left top gives (0.25, 0.8) and right bottom (0.75, 0.2). An unlisted dock type keeps the
    // previous origin.
    switch (m_eDockType) {
        case E_UIDock_LeftTop: m_rectRelative.origin = ccp(x, 1 - y); break;
        case E_UIDock_LeftBottom: m_rectRelative.origin = ccp(x, y); break;
        case E_UIDock_RightTop: m_rectRelative.origin = ccp(1 - x, 1 - y); break;
        case E_UIDock_RightBottom: m_rectRelative.origin = ccp(1 - x, y); break;
        default: break;
    }
}

void CUINode::updateRelativeSize()
{
    CCSize ref = referenceSize();
    if (ref.width == 0 || ref.height == 0) {
        m_rectRelative.size = CCSizeZero;
        return;
    }
    m_rectRelative.size = CCSizeMake(m_rectAbsolute.size.width / ref.width, m_rectAbsolute.size.height / ref.height);
}

void CUINode::setAbsoluteSize(const CCSize& size)
{
    // Stored first because updateRelativeSize divides this value; the hook comes last so overrides
    // see both sizes renewed.
    m_rectAbsolute.size = size;
    CCNodeRGBA::setContentSize(size);
    updateRelativeSize();
    updateUISize();
}

float CUINode::convertToWorldScale()
{
    float fScale = 1.0f;
    // Multiplies up to the root, this node included: 0.5 under 2 under 1.5 gives 1.5. getScale
    // expects equal x and y scales on each node.
    for (CCNode* pNode = this; pNode; pNode = pNode->getParent()) fScale *= pNode->getScale();
    return fScale;
}

void CUINode::transformNodeSize(CCNode* pNode)
{
    if (!pNode) return;
    // Content size ignores scale, so repeated calls don't compound: a 100x100 node over a 200x50
    // widget gets scales 2 and 0.5 every time. A node with a zero side is left untouched.
    const CCSize& size = pNode->getContentSize();
    if (size.width == 0 || size.height == 0) return;
    pNode->setScaleX(m_rectAbsolute.size.width / size.width);
    pNode->setScaleY(m_rectAbsolute.size.height / size.height);
    pNode->setAnchorPoint(ccp(0, 0));
}

// The cast also yields null when the tag belongs to a plain engine node.
CUINode* CUINode::getChildUINode(int nTag) { return dynamic_cast<CUINode*>(getChildByTag(nTag)); }

}  // namespace KelvoUI
