/*
 * Lays out item pages in a column, a row or a wrapping grid and scrolls them by moving the whole
 * layer inside its parent. Files added after the content has run past the view wait in a queue,
 * and visit builds a few of them per frame: a page is taken from the manager's pool, placed, and
 * its owner called back. The running content width and height serve both as the cursor for the
 * next item and as the scroll limits. A touch presses a widget by tag, gives it up once the finger
 * strays, and leaves a speed that updateSelfPos turns into motion.
 */
#include "modules/UIWidget/UIListLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "base_inc/KVConfig.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UIClipVisit.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode.h"
#include "render/CCMatrixStack.h"
#include "touch/CCTouch.h"
#include "touch/CCTouchDispatcher.h"

USING_NS_CC;
using KelvoHelper::CKVConfig;

namespace KelvoUI {

namespace {
const int kListTouchPriority = -128;
// A press stays on its widget while the finger keeps within this many points on each axis.
const float kTapTolerance = 30.0f;
// Past an end, the list follows the finger at this share of its motion.
const float kRubberBand = 0.35f;
// Points per second at which a list pulled past an end returns.
const float kReturnSpeed = 2000.0f;
const float kListMinSpeed = 0.00001f;

// One counter for every list in the process; tags are never reused.
int s_nItemTagCounter = 0;
}  // namespace

CUIListLayer::CUIListLayer()
    : m_nSelectedTag(-1),
      m_ptTouchStart(CCPointZero),
      m_fMoveSpeed(0),
      m_fMoveDirection(0),
      m_bHorizontalScroll(false),
      m_bVerticalScroll(false),
      m_fItemDist(0),
      m_fMatrixItemDist(0),
      m_fSideBarWidth(0),
      m_sizeView(CCSizeZero),
      m_fContentHeight(0),
      m_fContentWidth(0),
      m_eItemDockType(E_UIItemDock_Left),
      m_eListType(E_UIListType_InMatrix),
      m_nMaxRowWidth(-1),
      m_bOverflow(false)
{
}

// Items still queued hold a reference to their targets, which is given back here.
CUIListLayer::~CUIListLayer() { dropQueue(); }

bool CUIListLayer::init()
{
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    m_fContentHeight = 0;
    m_fContentWidth = 0;
    m_vecItemTag.clear();
    dropQueue();
    m_bOverflow = false;
    setAnchorPoint(ccp(0, 0));
    setPosition(ccp(0, 0));
    return true;
}

// Sets the scroll axis that layout, touch and drawing depend on. The constructor starts as a grid
// with neither axis set, and in that state placeItem places nothing, so the type has to be set
// before items are added.
void CUIListLayer::setListType(E_UIListType eType)
{
    m_eListType = eType;
    switch (eType) {
        case E_UIListType_InColumns:
        case E_UIListType_InMatrix:
            m_bVerticalScroll = true;
            m_bHorizontalScroll = false;
            break;
        case E_UIListType_InRows:
            m_bHorizontalScroll = true;
            m_bVerticalScroll = false;
            break;
        default: break;
    }
}

// The farthest left the layer may go. With a view of 300, a content of 500 and a gap of 10 it is
// 300 - 510 = -210; content that fits gives 0, so the list does not move.
float CUIListLayer::getMinX() const { return std::min(0.0f, m_sizeView.width - (m_fContentWidth + m_fItemDist)); }

// The farthest up the layer may go. A view of 400 with content of 1000 and a gap of 10 gives 610,
// and content that fits gives 0.
float CUIListLayer::getMaxY() const { return std::max(0.0f, m_fContentHeight + m_fItemDist - m_sizeView.height); }

// Appends a page and returns its new tag, or -1 for null. The list does its own hit test in
// getItemTagInTouch, so touch is forbidden on the page itself.
int CUIListLayer::addItem(CUIInterface* pPage)
{
    if (!pPage) return -1;
    int nTag = ++s_nItemTagCounter;
    pPage->setForbidTouch(true);
    // Has to come before addChild, whose short form passes on the tag the page carries at that
    // moment.
    pPage->setTag(nTag);
    // Copies the size worked out from the page's widgets into the node's stored size, which visit
    // reads through a plain CCNode pointer when it decides what to draw.
    pPage->setContentSize(pPage->getContentSize());
    addChild(pPage, 0);
    m_vecItemTag.push_back(nTag);
    // Taken before placing, because updateItemPos may widen the row and the docking shift depends
    // on that width.
    const int nRowWidthBefore = m_nMaxRowWidth;
    updateItemPos(pPage);
    if (m_eListType != E_UIListType_InMatrix || !m_bVerticalScroll) return nTag;
    // A new cell that leaves the widest row as it was leaves the docking shift as it was too:
    // the other cells would be put back where they are, so only the new one takes the shift.
    if (m_vecItemTag.size() > 1 && m_nMaxRowWidth == nRowWidthBefore) {
        const float fShift = dockShift();
        if (fShift != 0.0f) pPage->setPositionX(pPage->getPositionX() + fShift);
    } else {
        // The first cell comes this way too, as removeAllItems leaves the old row width in place
        // and only a full layout starts it from 0.
        updateAllItemsPos();
    }
    return nTag;
}

void CUIListLayer::updateItemPos(CUIInterface* pPage) { placeItem(pPage, true); }

// Places one page after those placed before it and moves the content cursor on. The position
// depends on that running total, so a full layout must zero the totals and then place each item
// once, in list order.
void CUIListLayer::placeItem(CUIInterface* pPage, bool bShow)
{
    if (!pPage) return;
    CCSize size = pPage->getContentSize();
    float w = size.width, h = size.height;
    float W = m_sizeView.width, H = m_sizeView.height;
    float d = m_fItemDist, m = m_fMatrixItemDist;
    CCPoint pos;
    if (m_eListType == E_UIListType_InColumns) {
        pos.x = m_eItemDockType == E_UIItemDock_Center ? (W - w) * 0.5f
                : m_eItemDockType == E_UIItemDock_Right ? W - w
                                                        : 0.0f;
        // Items stack downwards from the top of the view with the gap above each. With H 400, h
        // 100 and d 10 the first gets y = 290 and the second y = 180.
        m_fContentHeight += h + d;
        pos.y = H - m_fContentHeight;
        // True once an item's top edge is at or below the bottom of the view. In the same example
        // the fourth gives 440 - 100 = 340, still in view, and the fifth 550 - 100 = 450, so later
        // files are queued.
        m_bOverflow = m_fContentHeight - h >= H;
        tellParentSideBar(getPositionY(), m_fContentHeight);
    } else if (m_eListType == E_UIListType_InRows) {
        // In a row the docking works on the vertical axis: left puts items at the top, centre in
        // the middle, and the rest at the bottom.
        pos.y = m_eItemDockType == E_UIItemDock_Center ? (H - h) * 0.5f
                : m_eItemDockType == E_UIItemDock_Left ? H - h
                                                       : 0.0f;
        m_fContentWidth += w + d;
        // The gap lies before each item: with w 80 and d 10 the first starts at x = 10 and the
        // second at x = 100.
        pos.x = m_fContentWidth - w;
        m_bOverflow = pos.x >= W;
        tellParentSideBar(getPositionX(), m_fContentWidth);
    } else if (m_eListType == E_UIListType_InMatrix && m_bVerticalScroll) {
        // In a grid the content width is the cursor within the current row, and 0 means that no
        // row is open. With W 320, w 100 and m 5 the cells land at x = 5, 110 and 215; the fourth
        // would need 315 + 105 = 420 and opens a new row.
        float& fCursor = m_fContentWidth;
        if (fCursor == 0 || fCursor + w + m > W) {
            // Items narrower than a point would divide by zero: one per row then.
            int nCell = (int)(w + m);
            int nPerRow = nCell > 0 ? std::max(1, (int)W / nCell) : 1;
            fCursor = 0;
            // Counts a full row as soon as its first cell is placed, so a part-filled row docks
            // like a full one and later cells leave the width alone. For the numbers above it is 5
            // + 105 * 3 = 320.
            m_nMaxRowWidth = std::max(m_nMaxRowWidth, (int)(m + (w + m) * nPerRow));
            // The cell that opens a row sets the row's height; the cells after it share its bottom
            // edge and add nothing.
            m_fContentHeight += h + d;
            m_bOverflow = m_fContentHeight - h >= H;
        }
        pos.x = fCursor + m;
        pos.y = H - m_fContentHeight;
        fCursor += m + w;
        tellParentSideBar(getPositionY(), m_fContentHeight);
        m_nMaxRowWidth = std::max(m_nMaxRowWidth, (int)(fCursor + m));
    } else {
        // An unknown type, or a grid without the vertical axis, leaves the page where it is.
        return;
    }
    pPage->setPosition(pos);
    // The positions above are lower left corners, and visit builds its rectangles on the same
    // footing.
    pPage->setAnchorPoint(ccp(0, 0));
    // Shown once, when placed; moving it again later keeps whatever its owner has faded since.
    if (bShow) pPage->setOpacity(255);
}

// Lays out all items from the start: the totals go to 0, each page is placed in list order without
// touching its opacity, and the docking shift is added last, when the widest row is known.
void CUIListLayer::updateAllItemsPos()
{
    m_fContentHeight = 0;
    m_fContentWidth = 0;
    m_nMaxRowWidth = 0;
    const std::vector<int> tags(m_vecItemTag);
    // A grid is laid out again after every item it takes: the children usually hold the items in
    // list order, which spares a search by tag for each.
    CCArray* pChildren = getChildren();
    const bool bInOrder = pChildren && pChildren->count() == tags.size() &&
                          std::equal(tags.begin(), tags.end(), pChildren->data->arr, [](int nTag, CCObject* pChild) {
                              return static_cast<CCNode*>(pChild)->getTag() == nTag;
                          });
    if (bInOrder) {
        // The pages are collected before the first is placed, because placing calls the parent
        // widget's updateSideBar and the child array is then no longer read.
        std::vector<CUIInterface*> items;
        items.reserve(tags.size());
        for (unsigned int i = 0; i < tags.size(); ++i) items.push_back(dynamic_cast<CUIInterface*>(pChildren->data->arr[i]));
        for (CUIInterface* pPage : items) placeItem(pPage, false);
    } else {
        // A tag without a page gives null here, which placeItem passes over.
        for (int nTag : tags) placeItem(dynamic_cast<CUIInterface*>(getChildByTag(nTag)), false);
    }
    rearrangeItemsAccordingDockType();
}

// How far grid cells move right to dock within the width the side bar leaves. With a view of 340,
// a bar of 10 and rows of 320, 10 points are free: centre moves by 5, right by 10, left by 0.
float CUIListLayer::dockShift() const
{
    float fFree = m_sizeView.width - m_fSideBarWidth - m_nMaxRowWidth;
    return m_eItemDockType == E_UIItemDock_Center ? fFree * 0.5f : m_eItemDockType == E_UIItemDock_Right ? fFree : 0.0f;
}

// Adds the shift to the present positions, so it may run just once after the cells have been
// placed afresh; a second run would move them twice.
void CUIListLayer::rearrangeItemsAccordingDockType()
{
    if (m_eListType != E_UIListType_InMatrix || !m_bVerticalScroll) return;
    const float fShift = dockShift();
    if (fShift == 0.0f) return;
    for (int nTag : m_vecItemTag) {
        if (CCNode* pItem = getChildByTag(nTag)) pItem->setPositionX(pItem->getPositionX() + fShift);
    }
}

// Builds the page at once while the view has room, otherwise queues it. The queue retains the
// target but keeps the user data as a bare pointer, which must stay valid until the callback has
// run or the queue is dropped.
void CUIListLayer::addUIFileToQueue(const char* szFile, CCObject* pTarget, SEL_CallFuncP pfnCallback,
                                    void* pUserData)
{
    const char* szName = szFile ? szFile : "";
    if (m_bOverflow || m_bQueueInView) {
        CC_SAFE_RETAIN(pTarget);
        // Files queued in a row under one name share a single stored string, and the queue items
        // refer to it by index.
        if (m_vecQueueFiles.empty() || strcmp(m_vecQueueFiles.back().c_str(), szName) != 0)
            m_vecQueueFiles.emplace_back(szName);
        m_queue.push_back({m_vecQueueFiles.size() - 1, pTarget, pfnCallback, pUserData});
        return;
    }
    buildAndCall(szName, pTarget, pfnCallback, pUserData);
}

// Adds one item of the same file per user data pointer. The pointers are copied into the queue, so
// the array itself is needed only during the call.
void CUIListLayer::addUIFileRunToQueue(const char* szFile, CCObject* pTarget, SEL_CallFuncP pfnCallback,
                                       void* const* ppUserData, size_t nCount)
{
    const char* szName = szFile ? szFile : "";
    size_t i = 0;
    // Built at once while the view has room; a callback may fill it or empty the list again.
    for (; i < nCount && !m_bOverflow && !m_bQueueInView; ++i) buildAndCall(szName, pTarget, pfnCallback, ppUserData[i]);
    if (i == nCount) return;
    if (m_vecQueueFiles.empty() || strcmp(m_vecQueueFiles.back().c_str(), szName) != 0)
        m_vecQueueFiles.emplace_back(szName);
    const size_t nFile = m_vecQueueFiles.size() - 1;
    m_queue.reserve(m_queue.size() + (nCount - i));
    for (; i < nCount; ++i) {
        // One reference per queued item, so that each can be released on its own as it leaves the
        // queue.
        CC_SAFE_RETAIN(pTarget);
        m_queue.push_back({nFile, pTarget, pfnCallback, ppUserData[i]});
    }
}

// Takes the oldest item off by moving the head index, then builds its page and calls its owner.
// The item is copied first, since the callback may add to the queue or empty it.
void CUIListLayer::addItemInQueue()
{
    if (m_nQueueHead >= m_queue.size()) return;
    const SC_QueuedItem item = m_queue[m_nQueueHead++];
    // A copy: the callback may queue more items, which can move the names.
    const std::string strFile = m_vecQueueFiles[item.nFile];
    // Emptied before the callback runs, so whatever the callback queues starts in fresh arrays at
    // index 0.
    if (m_nQueueHead == m_queue.size()) {
        m_queue.clear();
        m_vecQueueFiles.clear();
        m_nQueueHead = 0;
    }
    // A queued item without a name, target, callback or user data is dropped without a page.
    if (item.pTarget && !strFile.empty() && item.pfnCallback && item.pUserData)
        buildAndCall(strFile.c_str(), item.pTarget, item.pfnCallback, item.pUserData);
    // Released after the callback, so the target outlives its own call.
    CC_SAFE_RELEASE(item.pTarget);
}

// The page is added before the callback, which can therefore reach it as the last item. Adding it
// also retains it, so the pool no longer counts it as free while the callback asks for more pages.
void CUIListLayer::buildAndCall(const char* szFile, CCObject* pTarget, SEL_CallFuncP pfnCallback, void* pUserData)
{
    CUIInterface* pPage = CUIInterfaceManager::shared()->createMenuChildNode(szFile);
    if (!pPage) return;
    addItem(pPage);
    // An immediate add may come without a target; there is nobody to call then.
    if (pTarget && pfnCallback) (pTarget->*pfnCallback)(pUserData);
}

void CUIListLayer::dropQueue()
{
    // Released after the queue is empty: a target's destructor may come back to this list.
    std::vector<SC_QueuedItem> dropped;
    dropped.swap(m_queue);
    const size_t nHead = m_nQueueHead;
    m_nQueueHead = 0;
    m_vecQueueFiles.clear();
    // Starts at the head, because addItemInQueue takes care of the references before it: with the
    // head at 3 of 5 items, items 3 and 4 are released.
    for (size_t i = nHead; i < dropped.size(); ++i) CC_SAFE_RELEASE(dropped[i].pTarget);
    // The room goes back unless a release queued items meanwhile.
    if (m_queue.empty()) {
        dropped.clear();
        m_queue.swap(dropped);
    }
}

CUIInterface* CUIListLayer::getItemByIndex(int nIndex)
{
    if (nIndex < 0 || nIndex >= (int)m_vecItemTag.size()) return NULL;
    const int nTag = m_vecItemTag[nIndex];
    // The children usually hold the items in list order, so the item's own slot is tried before a
    // search by tag, which made filling a long list item by item quadratic. Tags are never reused,
    // so a matching tag there is this item.
    CCArray* pChildren = getChildren();
    if (pChildren && (unsigned int)nIndex < pChildren->count()) {
        CCNode* pChild = static_cast<CCNode*>(pChildren->data->arr[nIndex]);
        if (pChild->getTag() == nTag) return dynamic_cast<CUIInterface*>(pChild);
    }
    return dynamic_cast<CUIInterface*>(getChildByTag(nTag));
}

void CUIListLayer::removeAllItems()
{
    std::vector<int> tags;
    // The tags leave the list first, so code reached while a page is removed already finds the
    // list empty.
    tags.swap(m_vecItemTag);
    // Removal gives up the list's reference, and a pooled page that nobody else holds becomes free
    // for reuse.
    for (int nTag : tags) removeChildByTag(nTag, true);
    dropQueue();
    // With the flag down, the next file added is built at once again.
    m_bOverflow = false;
    setPosition(ccp(0, 0));
    m_fContentHeight = 0;
    m_fContentWidth = 0;
    tellParentSideBar(0, 0);
}

void CUIListLayer::freeRes()
{
    // Works on a copy of the tags, so the loop does not depend on the list staying unchanged
    // during the calls into the pages.
    for (int nTag : std::vector<int>(m_vecItemTag)) {
        if (CUIInterface* pPage = dynamic_cast<CUIInterface*>(getChildByTag(nTag))) pPage->freeAllUINodeRes();
    }
}

void CUIListLayer::recreateRes()
{
    for (int nTag : std::vector<int>(m_vecItemTag)) {
        if (CUIInterface* pPage = dynamic_cast<CUIInterface*>(getChildByTag(nTag))) pPage->recreateUINodeRes();
    }
}

void CUIListLayer::addChild(CCNode* pChild) { addChild(pChild, pChild ? pChild->getZOrder() : 0); }

void CUIListLayer::addChild(CCNode* pChild, int nZOrder) { addChild(pChild, nZOrder, pChild ? pChild->getTag() : 0); }

// The shorter forms end here. A null child or one that is not a CUIInterface is ignored, which
// lets visit and the layout treat the children as pages.
void CUIListLayer::addChild(CCNode* pChild, int nZOrder, int nTag)
{
    if (!dynamic_cast<CUIInterface*>(pChild)) return;
    CCLayer::addChild(pChild, nZOrder, nTag);
}

void CUIListLayer::registerWithTouchDispatcher()
{
    // The negative priority puts the list ahead of delegates at 0, and the last argument makes it
    // swallow the touches it claims.
    if (CCTouchDispatcher* pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher())
        pDispatcher->addTargetedDelegate(this, kListTouchPriority, true);
}

// Asks the pages in list order and returns the tag of the first widget that answers at the touch
// point, or -1.
int CUIListLayer::getItemTagInTouch(CCTouch* pTouch)
{
    if (!pTouch) return -1;
    CCPoint point = pTouch->getLocation();
    for (int nTag : std::vector<int>(m_vecItemTag)) {
        CUIInterface* pPage = dynamic_cast<CUIInterface*>(getChildByTag(nTag));
        if (!pPage) continue;
        int nHit = pPage->rectContainsPoint(point);
        if (nHit != -1) return nHit;
    }
    return -1;
}

// The press is kept as a tag, not as a pointer, and looked up on each use; a widget that is no
// longer registered gives null.
CUINode* CUIListLayer::pressedWidget()
{
    return m_nSelectedTag == -1 ? NULL : CUIInterfaceManager::shared()->getRegisterUINodeByTag(m_nSelectedTag);
}

bool CUIListLayer::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    if (!isVisible() || m_vecItemTag.empty() || !pTouch || !m_pParent) return false;
    m_nSelectedTag = -1;
    // Measured in the parent's space, where the view stays put while the layer scrolls.
    CCPoint point = m_pParent->convertToNodeSpace(pTouch->getLocation());
    if (!CCRectMake(0, 0, m_sizeView.width, m_sizeView.height).containsPoint(point)) return false;
    m_nSelectedTag = getItemTagInTouch(pTouch);
    if (m_nSelectedTag != -1) {
        // Stored only when a widget is pressed, as it serves the tap test alone.
        m_ptTouchStart = point;
        if (CUINode* pWidget = pressedWidget()) pWidget->onSelected();
    }
    // A finger put down halts a list that is still gliding. The touch is claimed even where no
    // widget was hit, so the list can be dragged there.
    stopScrolling();
    return true;
}

void CUIListLayer::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    if (!pTouch || !m_pParent) return;
    CCPoint now = m_pParent->convertToNodeSpace(pTouch->getLocation());
    CCPoint before = m_pParent->convertToNodeSpace(pTouch->getPreviousLocation());
    if (m_nSelectedTag != -1 && (std::fabs(now.x - m_ptTouchStart.x) > kTapTolerance ||
                                 std::fabs(now.y - m_ptTouchStart.y) > kTapTolerance))
        unselectPressed();

    float fDelta;
    if (m_bVerticalScroll)
        fDelta = now.y - before.y;
    else if (m_bHorizontalScroll)
        fDelta = now.x - before.x;
    else
        return;
    // A move without distance keeps the last speed and direction, and the division below never
    // sees 0.
    if (std::fabs(fDelta) > kListMinSpeed) {
        m_fMoveDirection = fDelta / std::fabs(fDelta);
        // The speed is the distance of one move event, up to the configured limit; updateSelfPos
        // later applies it per frame.
        m_fMoveSpeed = std::min(std::fabs(fDelta), CKVConfig::getListMoveMaxSpeed());
    }
    if (m_bVerticalScroll) {
        float y = getPositionY();
        // Tested before the step is made: past an end, 20 points of finger motion move the list by
        // 7, while the step that crosses the end counts in full.
        if (y < getMinY() || y > getMaxY()) fDelta *= kRubberBand;
        setPositionY(y + fDelta);
        tellParentSideBar(getPositionY(), m_fContentHeight);
    } else {
        float x = getPositionX();
        if (x < getMinX() || x > getMaxX()) fDelta *= kRubberBand;
        setPositionX(x + fDelta);
        tellParentSideBar(getPositionX(), m_fContentWidth);
    }
}

void CUIListLayer::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    if (!isVisible() || m_vecItemTag.empty()) return;
    CUINode* pWidget = pressedWidget();
    if (pWidget && m_pParent && pTouch) {
        // The window's handlers may empty the list, which frees the page holding the widget.
        pWidget->retain();
        pWidget->onUnselected();
        CCPoint point = m_pParent->convertToNodeSpace(pTouch->getLocation());
        if (std::fabs(point.x - m_ptTouchStart.x) <= kTapTolerance &&
            std::fabs(point.y - m_ptTouchStart.y) <= kTapTolerance) {
            pWidget->onActivate();
            // Drops the speed left by small motions within the tolerance, so a tap does not send
            // the list gliding.
            stopScrolling();
        }
        pWidget->release();
    }
    m_nSelectedTag = -1;
    // Runs after a tap as well: the speed is 0 then, but a list pulled past an end still has to
    // return.
    scheduleScrollIfNeeded();
}

void CUIListLayer::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
    if (!isVisible() || m_vecItemTag.empty()) return;
    unselectPressed();
    scheduleScrollIfNeeded();
}

void CUIListLayer::unselectPressed()
{
    CUINode* pWidget = pressedWidget();
    // Cleared before the widget is told, so a handler that comes back to the list finds no press
    // under way.
    m_nSelectedTag = -1;
    if (pWidget) pWidget->onUnselected();
}

bool CUIListLayer::isOutOfBounds()
{
    float x = getPositionX(), y = getPositionY();
    return y < getMinY() || y > getMaxY() || x < getMinX() || x > getMaxX();
}

void CUIListLayer::scheduleScrollIfNeeded()
{
    // Nothing to do for a list that rests within its limits; speed left over or a position past an
    // end starts the per-frame update.
    if (m_fMoveSpeed <= kListMinSpeed && !isOutOfBounds()) return;
    if (!isScheduled(schedule_selector(CUIListLayer::updateSelfPos))) schedule(schedule_selector(CUIListLayer::updateSelfPos));
}

void CUIListLayer::stopScrolling()
{
    m_fMoveSpeed = 0;
    unscheduleSelfPos();
}

void CUIListLayer::unscheduleSelfPos()
{
    if (isScheduled(schedule_selector(CUIListLayer::updateSelfPos))) unschedule(schedule_selector(CUIListLayer::updateSelfPos));
}

// Moves the list by one frame. Past an end it heads back at the return speed, within the limits it
// glides on with falling speed, and at rest it unschedules itself.
void CUIListLayer::updateSelfPos(float dt)
{
    float fPos, fMin, fMax, fLength;
    if (m_bVerticalScroll) {
        fPos = getPositionY();
        fMin = getMinY();
        fMax = getMaxY();
        fLength = m_fContentHeight;
    } else if (m_bHorizontalScroll) {
        fPos = getPositionX();
        fMin = getMinX();
        fMax = getMaxX();
        fLength = m_fContentWidth;
    } else {
        return;
    }

    bool bReturning = true;
    if (fPos < fMin) {
        // Here the speed is the distance for this frame: at 1/60 second 2000 points per second
        // give about 33.
        m_fMoveSpeed = kReturnSpeed * dt;
        m_fMoveDirection = 1.0f;
    } else if (fPos > fMax) {
        m_fMoveSpeed = kReturnSpeed * dt;
        m_fMoveDirection = -1.0f;
    } else if (m_fMoveSpeed > 0) {
        // Never below 0, or the last step of a flick would move the list back.
        m_fMoveSpeed = std::max(0.0f, m_fMoveSpeed - CKVConfig::getListMoveDecelerate() * dt);
        bReturning = false;
    } else {
        unscheduleSelfPos();
        return;
    }

    float fNew = fPos + m_fMoveSpeed * m_fMoveDirection;
    if (bReturning) {
        // Stops exactly on the limit instead of swinging past it. From -50 with a limit of 0,
        // steps of 33.3 lead to -16.7, then to 16.7, which is set to 0.
        if (m_fMoveDirection > 0 && fNew >= fMin) {
            unscheduleSelfPos();
            fNew = fMin;
        } else if (m_fMoveDirection < 0 && fNew <= fMax) {
            unscheduleSelfPos();
            fNew = fMax;
        }
    } else if (fNew <= fMin) {
        unscheduleSelfPos();
        fNew = fMin;
    } else if (fNew >= fMax) {
        unscheduleSelfPos();
        fNew = fMax;
    }
    if (m_bVerticalScroll)
        setPositionY(fNew);
    else
        setPositionX(fNew);
    tellParentSideBar(fNew, fLength);
}

void CUIListLayer::tellParentSideBar(float fPosition, float fLength)
{
    // The parent is told only when it is a widget; under another kind of node the call does
    // nothing.
    if (CUINode* pWidget = dynamic_cast<CUINode*>(m_pParent)) pWidget->updateSideBar(fPosition, fLength);
}

void CUIListLayer::visit()
{
    // A callback may empty the list, and with it the queue.
    for (int i = 0; i < m_nPagesPerVisit && getQueueLength() > 0; ++i) addItemInQueue();
    // Comes after the queue step, so a hidden list goes on filling.
    if (!m_bVisible) return;
    CCRect visible = CCRectZero;
    // The view expressed in the layer's own coordinates, hence the opposite sign on the scroll
    // axis: a layer moved up by 200 under a view of 400 shows the items between y = -200 and 200.
    if (m_bVerticalScroll)
        visible = CCRectMake(getPositionX(), -getPositionY(), m_sizeView.width, m_sizeView.height);
    else if (m_bHorizontalScroll)
        visible = CCRectMake(-getPositionX(), getPositionY(), m_sizeView.width, m_sizeView.height);
    kmGLPushMatrix();
    transform();
    // Children are tested by position and stored size, and those outside the view are rejected, so
    // a long list costs little to draw.
    visitChildrenInDrawOrder(this, true, [&visible](CCNode* pChild) {
        const CCSize& size = pChild->getContentSize();
        const CCPoint& pos = pChild->getPosition();
        return CCRectMake(pos.x, pos.y, size.width, size.height).intersectsRect(visible);
    });
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

}  // namespace KelvoUI
