/*
 * Implements the scene tree: a node owns its children, has a bare back pointer to its parent, and
 * drives them through enter, exit, cleanup and drawing. Setters only store values and mark the
 * cached matrix stale; it is rebuilt when next asked for, in visit or in a coordinate conversion.
 * In visit the children are sorted by depth and drawn around the node itself, each under the
 * matrix of its ancestors. Actions and timers are handed to two shared managers, paused while the
 * node is not running. The last part passes tint and opacity from parents to children.
 */
#include "scene/CCNode.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "render/CCMatrixStack.h"
#include "shaders/CCGLProgram.h"
#include "touch/CCTouch.h"

NS_CC_BEGIN

// Order of arrival among children of equal z: a process-wide counter, as in the engine.
static unsigned int s_globalOrderOfArrival = 1;

CCNode::CCNode()
    : m_fRotationX(0.0f),
      m_fRotationY(0.0f),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_fVertexZ(0.0f),
      m_obPosition(CCPointZero),
      m_fSkewX(0.0f),
      m_fSkewY(0.0f),
      m_obAnchorPointInPoints(CCPointZero),
      m_obAnchorPoint(CCPointZero),
      m_obContentSize(CCSizeZero),
      m_sAdditionalTransform(CCAffineTransformMakeIdentity()),
      m_sTransform(CCAffineTransformMakeIdentity()),
      m_sInverse(CCAffineTransformMakeIdentity()),
      m_nZOrder(0),
      m_pChildren(NULL),
      m_pParent(NULL),
      m_nTag(kCCNodeTagInvalid),
      m_pUserData(NULL),
      m_pUserObject(NULL),
      m_pScheduler(NULL),
      m_pActionManager(NULL),
      m_bRunning(false),
      m_bTransformDirty(true),
      m_bInverseDirty(true),
      m_bAdditionalTransformDirty(false),
      m_bVisible(true),
      m_bIgnoreAnchorPointForPosition(false),
      m_bReorderChildDirty(false),
      m_uOrderOfArrival(0),
      m_pShaderProgram(NULL),
      m_pDrawCache(NULL),
      m_pDrawOwner(NULL),
      m_bDrawnLive(false)
{
    // Both managers are later called without a null check, so the director must have them before a
    // node is made. The references keep them alive until the destructor, whatever the director
    // does.
    CCDirector* director = CCDirector::sharedDirector();
    m_pActionManager = director->getActionManager();
    CC_SAFE_RETAIN(m_pActionManager);
    m_pScheduler = director->getScheduler();
    CC_SAFE_RETAIN(m_pScheduler);
}

CCNode::~CCNode()
{
    // Runs first, while the children and both managers are still held.
    setCachesStaticChildren(false);
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pUserObject);
    CC_SAFE_RELEASE(m_pShaderProgram);
    if (m_pChildren && m_pChildren->count() > 0) {
        CCObject* child;
        CCARRAY_FOREACH(m_pChildren, child)
        {
            CCNode* pChild = (CCNode*)child;
            // A child that someone else retains outlives this node, and its unretained parent
            // pointer would dangle.
            if (pChild) pChild->m_pParent = NULL;
        }
    }
    CC_SAFE_RELEASE(m_pChildren);
}

bool CCNode::init() { return true; }

CCNode* CCNode::create()
{
    CCNode* pRet = new CCNode();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return NULL;
}

void CCNode::setUserObject(CCObject* pUserObject)
{
    // Retaining before releasing matters when the same object is set again: the other order could
    // destroy it in between.
    CC_SAFE_RETAIN(pUserObject);
    CC_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = pUserObject;
}

void CCNode::setShaderProgram(CCGLProgram* pShaderProgram)
{
    CC_SAFE_RETAIN(pShaderProgram);
    CC_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = pShaderProgram;
}

void CCNode::setZOrder(int z)
{
    _setZOrder(z);
    // The parent also gives the node a fresh arrival number, so even setting the same z moves it
    // in front of siblings of equal z. Without a parent only the value is stored.
    if (m_pParent) m_pParent->reorderChild(this, z);
}

void CCNode::setScaleX(float s)
{
    m_fScaleX = s;
    transformChanged();
}

void CCNode::setScaleY(float s)
{
    m_fScaleY = s;
    transformChanged();
}

void CCNode::setScale(float scale)
{
    m_fScaleX = m_fScaleY = scale;
    transformChanged();
}

void CCNode::setScale(float fScaleX, float fScaleY)
{
    m_fScaleX = fScaleX;
    m_fScaleY = fScaleY;
    transformChanged();
}

float CCNode::getScale()
{
    // Unequal scales are only logged, and the x scale is returned. getRotation treats its two
    // angles alike.
    if (m_fScaleX != m_fScaleY) CCLog("CCNode::getScale: scaleX (%f) and scaleY (%f) differ", m_fScaleX, m_fScaleY);
    return m_fScaleX;
}

void CCNode::setPosition(const CCPoint& newPosition)
{
    m_obPosition = newPosition;
    transformChanged();
}

void CCNode::setPosition(float x, float y) { setPosition(ccp(x, y)); }

void CCNode::getPosition(float* x, float* y)
{
    *x = m_obPosition.x;
    *y = m_obPosition.y;
}

void CCNode::setPositionX(float x) { setPosition(ccp(x, m_obPosition.y)); }
void CCNode::setPositionY(float y) { setPosition(ccp(m_obPosition.x, y)); }

void CCNode::setSkewX(float s)
{
    m_fSkewX = s;
    transformChanged();
}

void CCNode::setSkewY(float s)
{
    m_fSkewY = s;
    transformChanged();
}

void CCNode::setAnchorPoint(const CCPoint& point)
{
    if (!point.equals(m_obAnchorPoint)) {
        m_obAnchorPoint = point;
        // The anchor is a fraction of the content size, and the transform needs it in points:
        // (0.5, 0.5) of 200 x 100 is (100, 50).
        m_obAnchorPointInPoints =
            ccp(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
        transformChanged();
    }
}

void CCNode::setContentSize(const CCSize& size)
{
    if (!size.equals(m_obContentSize)) {
        m_obContentSize = size;
        // The fraction stays while the size changes, so its value in points has to be worked out
        // again.
        m_obAnchorPointInPoints =
            ccp(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
        transformChanged();
    }
}

void CCNode::setRotation(float r)
{
    m_fRotationX = m_fRotationY = r;
    transformChanged();
}

float CCNode::getRotation()
{
    if (m_fRotationX != m_fRotationY) CCLog("CCNode::getRotation: rotationX and rotationY differ");
    return m_fRotationX;
}

void CCNode::setRotationX(float r)
{
    m_fRotationX = r;
    transformChanged();
}

void CCNode::setRotationY(float r)
{
    m_fRotationY = r;
    transformChanged();
}

void CCNode::ignoreAnchorPointForPosition(bool newValue)
{
    if (newValue != m_bIgnoreAnchorPointForPosition) {
        m_bIgnoreAnchorPointForPosition = newValue;
        transformChanged();
    }
}

// Children

void CCNode::childrenAlloc() { m_pChildren = CCArray::createWithCapacity(4), m_pChildren->retain(); }

CCNode* CCNode::getChildByTag(int aTag)
{
    if (aTag == kCCNodeTagInvalid) {
        CCLog("CCNode::getChildByTag: invalid tag");
        return NULL;
    }
    if (m_pChildren && m_pChildren->count() > 0) {
        CCObject* child;
        // Looks at direct children only and returns the first match in array order. With duplicate
        // tags the answer can therefore change after a sort.
        CCARRAY_FOREACH(m_pChildren, child)
        {
            CCNode* pNode = (CCNode*)child;
            if (pNode && pNode->m_nTag == aTag) return pNode;
        }
    }
    return NULL;
}

unsigned int CCNode::getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }

void CCNode::addChild(CCNode* child, int zOrder, int tag)
{
    if (!child) {
        CCLog("CCNode::addChild: the child is null");
        return;
    }
    if (child->m_pParent) {
        CCAssert(false, "CCNode::addChild: the child already has a parent");
        return;
    }
    if (!m_pChildren) childrenAlloc();
    // The order of steps matters: the child is in the array and has its tag, parent and arrival
    // number before onEnter runs, so its handlers can look all of them up.
    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    childrenChanged();
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    // A child that joins a running parent missed the scene's own calls, so both are made here, one
    // straight after the other. Otherwise they come when the parent enters.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::addChild(CCNode* child, int zOrder)
{
    if (!child) {
        CCLog("CCNode::addChild: the child is null");
        return;
    }
    addChild(child, zOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child)
{
    if (!child) {
        CCLog("CCNode::addChild: the child is null");
        return;
    }
    addChild(child, child->m_nZOrder, child->m_nTag);
}

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup)
{
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup)
{
    if (!m_pChildren || !child || !m_pChildren->containsObject(child)) {
        CCLog("CCNode::removeChild: the node is not a child of this node");
        return;
    }
    detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag) { removeChildByTag(tag, true); }

void CCNode::removeChildByTag(int tag, bool cleanup)
{
    CCNode* child = getChildByTag(tag);
    if (!child)
        CCLog("CCNode::removeChildByTag: child not found (tag %d)", tag);
    else
        removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (!m_pChildren || m_pChildren->count() == 0) return;
    // Work on a copy: onExit handlers may touch this node's children.
    CCArray* children = CCArray::createWithArray(m_pChildren);
    CCObject* child;
    CCARRAY_FOREACH(children, child)
    {
        CCNode* pNode = (CCNode*)child;
        // Exit and cleanup come before the parent pointer is cleared, so handlers can still reach
        // the parent. The copy holds references, which keep each child alive through its calls.
        if (m_bRunning) {
            pNode->onExitTransitionDidStart();
            pNode->onExit();
        }
        if (cleanup) pNode->cleanup();
        pNode->setParent(NULL);
    }
    m_pChildren->removeAllObjects();
    childrenChanged();
}

void CCNode::detachChild(CCNode* child, bool doCleanup)
{
    // The array may hold the last reference, and removeObject drops it. This extra one keeps the
    // child alive until the function is done with it. The child leaves the array only after its
    // exit handlers have run.
    child->retain();
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->setParent(NULL);
    m_pChildren->removeObject(child);
    childrenChanged();
    child->release();
}

void CCNode::insertChild(CCNode* child, int z)
{
    // The child is appended at the end whatever its z, so the array is out of order until
    // sortAllChildren runs.
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->_setZOrder(z);
}

void CCNode::reorderChild(CCNode* child, int zOrder)
{
    if (!child || !m_pChildren || !m_pChildren->containsObject(child)) {
        CCLog("CCNode::reorderChild: the node is not a child of this node");
        return;
    }
    m_bReorderChildDirty = true;
    // The new number puts the child after siblings of equal z, as if it had just been added.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_setZOrder(zOrder);
    childrenChanged();
}

void CCNode::sortAllChildren()
{
    // Leaves at once when nothing was added or reordered, so calling it on each visit costs
    // little.
    if (!m_bReorderChildDirty || !m_pChildren) return;
    // Insertion sort on (z, arrival): stable, and cheap on an almost sorted list.
    int length = (int)m_pChildren->data->num;
    // Moves the pointers inside the array directly. Nothing enters or leaves it, so reference
    // counts stay right.
    CCNode** x = (CCNode**)m_pChildren->data->arr;
    // For example z values 0, 0, -1 become -1, 0, 0: the last child passes both others. Visited
    // children have arrival 0, so they tie and keep their order, while a newly added one has a
    // larger number and stays behind them.
    for (int i = 1; i < length; i++) {
        CCNode* tempItem = x[i];
        int j = i - 1;
        while (j >= 0 && (tempItem->m_nZOrder < x[j]->m_nZOrder ||
                          (tempItem->m_nZOrder == x[j]->m_nZOrder &&
                           tempItem->m_uOrderOfArrival < x[j]->m_uOrderOfArrival))) {
            x[j + 1] = x[j];
            j = j - 1;
        }
        x[j + 1] = tempItem;
    }
    m_bReorderChildDirty = false;
}


namespace {
// Life-cycle calls walk a retained snapshot of the children: a handler may add or remove
// siblings, or its own node, while the walk runs. Most nodes have a handful of children, so
// the snapshot lives on the stack; a child whose last owner is the snapshot is autoreleased,
// so it lives to the end of the frame. Leaving the scene keeps every child to the end of the
// frame (autoreleased): code may still touch a child of a node it has just removed.
template <typename Fn>
void forEachChildSnapshot(CCArray* children, Fn fn, bool keepToFrameEnd = false)
{
    if (!children || children->data->num == 0) return;
    const unsigned int count = children->data->num;
    // Up to 16 children use these slots and cost no allocation; with 17 the vector takes over.
    CCObject* local[16];
    std::vector<CCObject*> heap;
    CCObject** snapshot = local;
    if (count > 16) {
        heap.resize(count);
        snapshot = heap.data();
    }
    // All children are retained before the first handler runs, since that handler might remove any
    // of them.
    for (unsigned int i = 0; i < count; ++i) {
        snapshot[i] = children->data->arr[i];
        snapshot[i]->retain();
    }
    // Walks the snapshot, not the live array: a child removed by an earlier handler still gets its
    // call, and one added meanwhile gets none from this walk.
    for (unsigned int i = 0; i < count; ++i) fn(static_cast<CCNode*>(snapshot[i]));
    for (unsigned int i = 0; i < count; ++i) {
        // A count of 1 means that only the snapshot still holds the child, so a plain release
        // would destroy it right here.
        if (keepToFrameEnd || snapshot[i]->retainCount() == 1)
            snapshot[i]->autorelease();
        else
            snapshot[i]->release();
    }
}
}  // namespace

// Life cycle

void CCNode::onEnter()
{
    if (m_pChildren) {
        forEachChildSnapshot(m_pChildren, [](CCNode* child) { child->onEnter(); });
    }
    // The children have entered by now. Resuming starts the actions and timers that were added,
    // paused, before the node ran.
    resumeSchedulerAndActions();
    m_bRunning = true;
}

void CCNode::onEnterTransitionDidFinish()
{
    if (m_pChildren) {
        forEachChildSnapshot(m_pChildren, [](CCNode* child) { child->onEnterTransitionDidFinish(); });
    }
}

void CCNode::onExitTransitionDidStart()
{
    if (m_pChildren) {
        forEachChildSnapshot(m_pChildren, [](CCNode* child) { child->onExitTransitionDidStart(); });
    }
}

void CCNode::onExit()
{
    // Mirrors onEnter: this node is paused and marked as not running before its children exit, so
    // a child that a handler adds to it now is not entered.
    pauseSchedulerAndActions();
    m_bRunning = false;
    if (m_pChildren) {
        forEachChildSnapshot(m_pChildren, [](CCNode* child) { child->onExit(); }, true);
    }
}

void CCNode::cleanup()
{
    // Goes further than onExit, which only pauses: actions and timers are removed for good in the
    // whole subtree. A node that is to be added again with its actions intact must be removed with
    // cleanup false.
    stopAllActions();
    unscheduleAllSelectors();
    if (m_pChildren) {
        CCObject* child;
        CCARRAY_FOREACH(m_pChildren, child) { ((CCNode*)child)->cleanup(); }
    }
}

// Drawing

void CCNode::draw() {}

void CCNode::visit()
{
    // An invisible node hides its whole subtree, and its children are not sorted either.
    if (!m_bVisible) return;
    // Saves the parent's matrix, which transform multiplies in place. The pop at the end must
    // match it, or the next sibling would be drawn in this node's space.
    kmGLPushMatrix();
    this->transform();

    if (m_pDrawCache && m_pChildren && m_pChildren->count() > 0) {
        // The cached path needs the same sorted order as the plain one below.
        sortAllChildren();
        visitChildrenCached(false);
    } else if (m_pChildren && m_pChildren->count() > 0) {
        sortAllChildren();
        ccArray* arrayData = m_pChildren->data;
        unsigned int i = 0;
        for (; i < arrayData->num; i++) {
            CCNode* pNode = (CCNode*)arrayData->arr[i];
            // Children with negative z lie behind the node. The array is sorted, so the first one
            // at 0 or above ends this loop: with z -2, -1, 0, 3 two are drawn, then the node
            // itself, then the other two.
            if (pNode && pNode->m_nZOrder < 0)
                pNode->visit();
            else
                break;
        }
        this->draw();
        for (; i < arrayData->num; i++) {
            CCNode* pNode = (CCNode*)arrayData->arr[i];
            if (pNode) pNode->visit();
        }
    } else {
        this->draw();
    }

    // The arrival number only orders children added since the last sort.
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

void CCNode::transformAncestors()
{
    if (m_pParent) {
        // Recurses before applying the parent, so matrices are multiplied from the root down. The
        // node's own transform is left out, and nothing is pushed, so saving the current matrix is
        // up to the caller.
        m_pParent->transformAncestors();
        m_pParent->transform();
    }
}

void CCNode::transform()
{
    const CCAffineTransform t = this->nodeToParentTransform();
    kmGLMultAffine(t.a, t.b, t.c, t.d, t.tx, t.ty, m_fVertexZ);
}

CCRect CCNode::boundingBox()
{
    CCRect rect = CCRectMake(0, 0, m_obContentSize.width, m_obContentSize.height);
    // The upright box, in the parent's coordinates, around the transformed content rectangle.
    // Children that reach outside the content size are not counted.
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

void CCNode::updateTransform()
{
    if (m_pChildren) {
        CCObject* child;
        CCARRAY_FOREACH(m_pChildren, child) { ((CCNode*)child)->updateTransform(); }
    }
}

// Actions

void CCNode::setActionManager(CCActionManager* actionManager)
{
    if (actionManager != m_pActionManager) {
        // Must come before the switch: afterwards stopAllActions would ask the new manager, and
        // the old one would keep running the actions.
        stopAllActions();
        CC_SAFE_RETAIN(actionManager);
        CC_SAFE_RELEASE(m_pActionManager);
        m_pActionManager = actionManager;
    }
}

CCAction* CCNode::runAction(CCAction* action)
{
    if (!action) {
        CCLog("CCNode::runAction: the action is null");
        return NULL;
    }
    // The last argument asks for a paused start when the node is not running; onEnter resumes it.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions() { m_pActionManager->removeAllActionsFromTarget(this); }
void CCNode::stopAction(CCAction* action) { m_pActionManager->removeAction(action); }

void CCNode::stopActionByTag(int tag)
{
    if (tag == kCCActionTagInvalid) {
        CCLog("CCNode::stopActionByTag: invalid tag");
        return;
    }
    m_pActionManager->removeActionByTag(tag, this);
}

CCAction* CCNode::getActionByTag(int tag)
{
    if (tag == kCCActionTagInvalid) return NULL;
    return m_pActionManager->getActionByTag(tag, this);
}

unsigned int CCNode::numberOfRunningActions() { return m_pActionManager->numberOfRunningActionsInTarget(this); }

// Scheduling

void CCNode::setScheduler(CCScheduler* scheduler)
{
    if (scheduler != m_pScheduler) {
        // As with the action manager, timers have to be removed from the old scheduler while the
        // node still points to it.
        unscheduleAllSelectors();
        CC_SAFE_RETAIN(scheduler);
        CC_SAFE_RELEASE(m_pScheduler);
        m_pScheduler = scheduler;
    }
}

bool CCNode::isScheduled(SEL_SCHEDULE selector) { return m_pScheduler->isScheduled(selector, this); }
void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority)
{
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() { m_pScheduler->unscheduleUpdateForTarget(this); }
void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kCCRepeatForever, 0.0f); }
void CCNode::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kCCRepeatForever, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    // An interval of 0 is accepted, and the shorter overloads pass it; only a negative one is
    // refused.
    if (!selector || interval < 0) {
        CCLog("CCNode::schedule: invalid selector or interval");
        return;
    }
    m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

// The repeat count covers runs after the first, so 0 gives a single run.
void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void CCNode::unschedule(SEL_SCHEDULE selector)
{
    if (!selector) return;
    m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() { m_pScheduler->unscheduleAllForTarget(this); }

void CCNode::resumeSchedulerAndActions()
{
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions()
{
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
}

// Transforms

CCAffineTransform CCNode::nodeToParentTransform()
{
    // Builds the matrix only when something changed and otherwise returns the stored one.
    if (m_bTransformDirty) {
        float x = m_obPosition.x;
        float y = m_obPosition.y;
        if (m_bIgnoreAnchorPointForPosition) {
            // Adds the anchor offset that is taken off again below, so an unscaled node has its
            // lower-left corner at its position. With anchor (100, 50) and scale 2, x becomes 100
            // - 200 = -100: the node grows about its anchor.
            x += m_obAnchorPointInPoints.x;
            y += m_obAnchorPointInPoints.y;
        }

        // Rotation is clockwise in degrees; x and y rotations tilt the two axes separately.
        float cx = 1, sx = 0, cy = 1, sy = 0;
        if (m_fRotationX || m_fRotationY) {
            // Angles are negated because sine and cosine turn counter-clockwise with y up. At 90
            // degrees cy is 0 and sy is -1, so the point (1, 0) goes to (0, -1), a clockwise turn.
            float radiansX = -CC_DEGREES_TO_RADIANS(m_fRotationX);
            float radiansY = -CC_DEGREES_TO_RADIANS(m_fRotationY);
            cx = cosf(radiansX);
            sx = sinf(radiansX);
            cy = cosf(radiansY);
            sy = sinf(radiansY);
        }

        bool needsSkewMatrix = (m_fSkewX || m_fSkewY);

        // Without skew the anchor offset folds into the translation.
        if (!needsSkewMatrix && !m_obAnchorPointInPoints.equals(CCPointZero)) {
            // Runs the negated anchor through the same rotation and scale as the matrix, so that
            // the anchor point itself lands on the position. Unrotated at scale 2, anchor (100,
            // 50) moves the translation by (-200, -100).
            x += cy * -m_obAnchorPointInPoints.x * m_fScaleX + -sx * -m_obAnchorPointInPoints.y * m_fScaleY;
            y += sy * -m_obAnchorPointInPoints.x * m_fScaleX + cx * -m_obAnchorPointInPoints.y * m_fScaleY;
        }

        m_sTransform = CCAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);

        if (needsSkewMatrix) {
            CCAffineTransform skewMatrix = CCAffineTransformMake(
                1.0f, tanf(CC_DEGREES_TO_RADIANS(m_fSkewY)), tanf(CC_DEGREES_TO_RADIANS(m_fSkewX)), 1.0f, 0.0f, 0.0f);
            // Skew acts on a point before rotation and scale. A skewX of 45 degrees has tangent 1,
            // so (0, 10) first becomes (10, 10). The anchor must be taken off before the skew,
            // which is why it is a separate translation here and not folded in above.
            m_sTransform = CCAffineTransformConcat(skewMatrix, m_sTransform);
            if (!m_obAnchorPointInPoints.equals(CCPointZero)) {
                m_sTransform =
                    CCAffineTransformTranslate(m_sTransform, -m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y);
            }
        }

        if (m_bAdditionalTransformDirty) {
            // Applied after the node's own transform, that is in the parent's space. The flag is
            // cleared, so it counts for this rebuild only: after a later setPosition the matrix is
            // built without it unless it has been set again.
            m_sTransform = CCAffineTransformConcat(m_sTransform, m_sAdditionalTransform);
            m_bAdditionalTransformDirty = false;
        }
        m_bTransformDirty = false;
    }
    return m_sTransform;
}

void CCNode::setAdditionalTransform(const CCAffineTransform& additionalTransform)
{
    m_sAdditionalTransform = additionalTransform;
    // Without this the stored matrix would be returned and the extra transform would wait for some
    // other change.
    m_bTransformDirty = true;
    markDrawDirty();
    m_bAdditionalTransformDirty = true;
}

CCAffineTransform CCNode::parentToNodeTransform()
{
    if (m_bInverseDirty) {
        // The inverse is kept apart with its own flag, so nodes that never ask for it do not pay
        // for it.
        m_sInverse = CCAffineTransformInvert(this->nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform()
{
    CCAffineTransform t = this->nodeToParentTransform();
    // Concatenates from the nearest parent up to the root. For a node at (10, 0) in a parent at
    // (100, 50) with scale 2, its origin goes to (10, 0) and then to (120, 50).
    for (CCNode* p = m_pParent; p != NULL; p = p->getParent()) t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

// Not cached, because a change in any ancestor alters the result.
CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(this->nodeToWorldTransform()); }

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint)
{
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint)
{
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) { return convertToNodeSpace(touch->getLocation()); }

CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch) { return convertToNodeSpaceAR(touch->getLocation()); }

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint)
{
    // Measures from the anchor instead of the lower-left corner: the middle of a 200 x 100 node
    // anchored at its centre gives (100, 50) - (100, 50) = (0, 0).
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint)
{
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

CCPoint CCNode::convertToWindowSpace(const CCPoint& nodePoint)
{
    CCPoint worldPoint = convertToWorldSpace(nodePoint);
    return CCDirector::sharedDirector()->convertToUI(worldPoint);
}

// Colour and opacity cascading

namespace {

// The colour protocol of an object, or null. A cast across the class graph is slow, most of all
// when it fails, and the cascades ask it of a parent and of every child each time. Its answer
// depends only on the object's class and on which base of it the pointer is (no class here
// inherits virtually), so the answer's offset is kept per class and base in a small table.
struct SC_RGBAOffset
{
    const std::type_info* pType;
    // How far the pointer lies from the start of the complete object. It tells apart pointers to
    // different bases of one class, for which the offset below would differ.
    std::ptrdiff_t nTop;
    std::ptrdiff_t nDelta;
    // False records that the class lacks the protocol, so the slow failing cast is remembered too.
    bool bHas;
};

CCRGBAProtocol* rgbaOf(CCObject* obj)
{
    if (!obj) return NULL;
    char* const self = reinterpret_cast<char*>(obj);
    const std::type_info* const pType = &typeid(*obj);
    // A dynamic_cast to void* gives the start of the complete object, whatever base the pointer
    // names.
    const std::ptrdiff_t nTop = self - static_cast<char*>(dynamic_cast<void*>(obj));
    // Each thread has its own table, so no lock is needed. Slots start with a null type, which
    // matches no object.
    static thread_local SC_RGBAOffset s_table[64] = {};
    // The address is divided by the pointer size because its low bits hardly vary. Two classes may
    // share a slot; the check of type and offset below then fails, and the later one overwrites
    // the entry, at the cost of another cast.
    SC_RGBAOffset& slot = s_table[(reinterpret_cast<std::uintptr_t>(pType) / sizeof(void*)) % 64];
    if (slot.pType == pType && slot.nTop == nTop)
        return slot.bHas ? reinterpret_cast<CCRGBAProtocol*>(self + slot.nDelta) : NULL;
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(obj);
    slot = {pType, nTop, rgba ? reinterpret_cast<char*>(rgba) - self : 0, rgba != NULL};
    return rgba;
}

}  // namespace

GLubyte ccParentCascadeOpacity(CCNode* parent)
{
    CCRGBAProtocol* rgba = rgbaOf(parent);
    // 255 leaves a child's opacity unchanged. It stands for no parent, a parent without the
    // protocol, and one that does not cascade. White does the same for colour.
    return rgba && rgba->isCascadeOpacityEnabled() ? rgba->getDisplayedOpacity() : 255;
}

ccColor3B ccParentCascadeColor(CCNode* parent)
{
    CCRGBAProtocol* rgba = rgbaOf(parent);
    return rgba && rgba->isCascadeColorEnabled() ? rgba->getDisplayedColor() : ccWHITE;
}

void ccCascadeOpacityToChildren(CCArray* children, GLubyte displayedOpacity)
{
    CCObject* obj = NULL;
    CCARRAY_FOREACH(children, obj)
    {
        CCRGBAProtocol* item = rgbaOf(obj);
        // Reaches direct children only. Each passes its own result further down if its cascade
        // switch is on, so a child without the protocol ends the chain on its branch.
        if (item) item->updateDisplayedOpacity(displayedOpacity);
    }
}

void ccCascadeColorToChildren(CCArray* children, const ccColor3B& displayedColor)
{
    CCObject* obj = NULL;
    CCARRAY_FOREACH(children, obj)
    {
        CCRGBAProtocol* item = rgbaOf(obj);
        if (item) item->updateDisplayedColor(displayedColor);
    }
}

ccColor3B ccMultiplyColor(const ccColor3B& color, const ccColor3B& parentColor)
{
    // Scales each channel and cuts the fraction: 200 under 128 gives 100.39, so 100. A white
    // parent changes nothing, and a black one gives black.
    return ccc3((GLubyte)(color.r * parentColor.r / 255.0), (GLubyte)(color.g * parentColor.g / 255.0),
                (GLubyte)(color.b * parentColor.b / 255.0));
}

// CCNodeRGBA

CCNodeRGBA::CCNodeRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeColorEnabled(false),
      _cascadeOpacityEnabled(false)
{
}

CCNodeRGBA::~CCNodeRGBA() {}

bool CCNodeRGBA::init()
{
    if (!CCNode::init()) return false;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

CCNodeRGBA* CCNodeRGBA::create()
{
    CCNodeRGBA* pRet = new CCNodeRGBA();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return NULL;
}

GLubyte CCNodeRGBA::getOpacity() { return _realOpacity; }
GLubyte CCNodeRGBA::getDisplayedOpacity() { return _displayedOpacity; }

void CCNodeRGBA::setOpacity(GLubyte opacity)
{
    // Sets the displayed value as if there were no parent; this stands when cascading is off.
    // Otherwise the update below replaces it with the product of both.
    _displayedOpacity = _realOpacity = opacity;
    markDrawDirty();
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(ccParentCascadeOpacity(m_pParent));
}

void CCNodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity)
{
    // Starts from the real opacity, so the value recovers when the parent's does: 200 shows as 100
    // under 128 and as 200 again under 255.
    _displayedOpacity = (GLubyte)(_realOpacity * parentOpacity / 255.0);
    markDrawDirty();
    if (_cascadeOpacityEnabled) ccCascadeOpacityToChildren(m_pChildren, _displayedOpacity);
}

bool CCNodeRGBA::isCascadeOpacityEnabled() { return _cascadeOpacityEnabled; }
// Only stores the switch. Displayed values here and in the children stay as they are until the
// next set or update call.
void CCNodeRGBA::setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }
const ccColor3B& CCNodeRGBA::getColor() { return _realColor; }
const ccColor3B& CCNodeRGBA::getDisplayedColor() { return _displayedColor; }

void CCNodeRGBA::setColor(const ccColor3B& color)
{
    _displayedColor = _realColor = color;
    markDrawDirty();
    // Asks the parent for its displayed colour, which already takes in the tints cascaded from
    // above it, so one level is enough here.
    if (_cascadeColorEnabled) updateDisplayedColor(ccParentCascadeColor(m_pParent));
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor)
{
    _displayedColor = ccMultiplyColor(_realColor, parentColor);
    markDrawDirty();
    if (_cascadeColorEnabled) ccCascadeColorToChildren(m_pChildren, _displayedColor);
}

bool CCNodeRGBA::isCascadeColorEnabled() { return _cascadeColorEnabled; }
void CCNodeRGBA::setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }

NS_CC_END
