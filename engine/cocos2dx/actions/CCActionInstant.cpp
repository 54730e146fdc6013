/*
 * Carries out one-off effects on a node. A step ignores its dt and calls update(1), where a
 * subclass changes m_pTarget; a container such as a sequence calls update directly. The callback
 * actions share one update that leads to the virtual execute, so they differ in the arguments they
 * pass and not in when they run. The node running the action and the object receiving the callback
 * are two separate pointers. Copies that carry arguments are set up again through the init
 * methods.
 */
#include "actions/CCActionInstant.h"

#include "scene/CCNode.h"

NS_CC_BEGIN

CCObject* CCActionInstant::copyWithZone(CCZone* pZone)
{
    return ccCopyActionInto<CCActionInstant, CCFiniteTimeAction>(this, pZone);
}

// True even before the first step, so whoever runs the action has to step or update it once before
// asking. CCSequence::update relies on this answer to keep an instant from acting again while the
// sequence goes on.
bool CCActionInstant::isDone() { return true; }

void CCActionInstant::step(float dt)
{
    CC_UNUSED_PARAM(dt);
    update(1);
}

void CCActionInstant::update(float time) { CC_UNUSED_PARAM(time); }

// Undoing defaults to doing the same thing again, by way of an autoreleased copy. That fits
// CCToggleVisibility, where a second flip restores the first state; CCShow and CCHide override it
// with each other.
CCFiniteTimeAction* CCActionInstant::reverse() { return (CCFiniteTimeAction*)(copy()->autorelease()); }

// CCShow / CCHide / CCToggleVisibility

CCShow* CCShow::create() { return ccAutoreleasedAction(new CCShow()); }
void CCShow::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setVisible(true);
}
CCFiniteTimeAction* CCShow::reverse() { return CCHide::create(); }
CCObject* CCShow::copyWithZone(CCZone* pZone) { return ccCopyActionInto<CCShow, CCActionInstant>(this, pZone); }

CCHide* CCHide::create() { return ccAutoreleasedAction(new CCHide()); }
void CCHide::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setVisible(false);
}
CCFiniteTimeAction* CCHide::reverse() { return CCShow::create(); }
CCObject* CCHide::copyWithZone(CCZone* pZone) { return ccCopyActionInto<CCHide, CCActionInstant>(this, pZone); }

CCToggleVisibility* CCToggleVisibility::create() { return ccAutoreleasedAction(new CCToggleVisibility()); }
void CCToggleVisibility::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setVisible(!m_pTarget->isVisible());
}
CCObject* CCToggleVisibility::copyWithZone(CCZone* pZone)
{
    return ccCopyActionInto<CCToggleVisibility, CCActionInstant>(this, pZone);
}

// CCRemoveSelf

CCRemoveSelf* CCRemoveSelf::create(bool isNeedCleanUp)
{
    CCRemoveSelf* pRet = new CCRemoveSelf();
    return ccAutoreleasedAction(pRet, pRet->init(isNeedCleanUp));
}

bool CCRemoveSelf::init(bool isNeedCleanUp)
{
    m_bIsNeedCleanUp = isNeedCleanUp;
    return true;
}

void CCRemoveSelf::update(float time)
{
    CC_UNUSED_PARAM(time);
    // Nothing that uses this action may come after this call: removal with cleanup stops the
    // node's actions, this one included, and can drop the last reference to it.
    if (m_pTarget) m_pTarget->removeFromParentAndCleanup(m_bIsNeedCleanUp);
}

CCFiniteTimeAction* CCRemoveSelf::reverse() { return CCRemoveSelf::create(m_bIsNeedCleanUp); }

CCObject* CCRemoveSelf::copyWithZone(CCZone* pZone)
{
    CCRemoveSelf* pCopy = ccCopyActionInto<CCRemoveSelf, CCActionInstant>(this, pZone);
    pCopy->init(m_bIsNeedCleanUp);
    return pCopy;
}

// CCPlace

CCPlace* CCPlace::create(const CCPoint& pos)
{
    CCPlace* pRet = new CCPlace();
    return ccAutoreleasedAction(pRet, pRet->initWithPosition(pos));
}

bool CCPlace::initWithPosition(const CCPoint& pos)
{
    m_tPosition = pos;
    return true;
}

void CCPlace::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setPosition(m_tPosition);
}

CCObject* CCPlace::copyWithZone(CCZone* pZone)
{
    CCPlace* pCopy = ccCopyActionInto<CCPlace, CCActionInstant>(this, pZone);
    pCopy->initWithPosition(m_tPosition);
    return pCopy;
}

// CCCallFunc and its forms

CCCallFunc* CCCallFunc::create(CCObject* pSelectorTarget, SEL_CallFunc selector)
{
    CCCallFunc* pRet = new CCCallFunc();
    bool ok = pRet->initWithTarget(pSelectorTarget);
    // Set apart from the init call because this initWithTarget takes the receiver alone;
    // copyWithZone copies the selector separately for the same reason.
    pRet->m_pCallFunc = selector;
    return ccAutoreleasedAction(pRet, ok);
}

CCCallFunc::~CCCallFunc() { CC_SAFE_RELEASE(m_pSelectorTarget); }

bool CCCallFunc::initWithTarget(CCObject* pSelectorTarget)
{
    setTargetCallback(pSelectorTarget);
    return true;
}

// Takes a reference on the new receiver before dropping the old one. A receiver that in turn holds
// on to this action forms a cycle, which lasts until one side lets go. Null leaves the action
// without a receiver, and execute then does nothing.
void CCCallFunc::setTargetCallback(CCObject* pSel)
{
    if (pSel == m_pSelectorTarget) return;
    CC_SAFE_RETAIN(pSel);
    CC_SAFE_RELEASE(m_pSelectorTarget);
    m_pSelectorTarget = pSel;
}

void CCCallFunc::update(float time)
{
    CC_UNUSED_PARAM(time);
    // execute is virtual, so this one update also serves the forms with other signatures, which
    // override execute and leave update as it is.
    execute();
}

// The execute functions call through copies: GCC's alignment check misreads a member-pointer
// call made straight from the fields.
void CCCallFunc::execute()
{
    CCObject* target = m_pSelectorTarget;
    SEL_CallFunc selector = m_pCallFunc;
    if (target && selector) (target->*selector)();
}

CCObject* CCCallFunc::copyWithZone(CCZone* pZone)
{
    CCCallFunc* pCopy = ccCopyActionInto<CCCallFunc, CCActionInstant>(this, pZone);
    pCopy->initWithTarget(m_pSelectorTarget);
    pCopy->m_pCallFunc = m_pCallFunc;
    return pCopy;
}

CCCallFuncN* CCCallFuncN::create(CCObject* pSelectorTarget, SEL_CallFuncN selector)
{
    CCCallFuncN* pRet = new CCCallFuncN();
    return ccAutoreleasedAction(pRet, pRet->initWithTarget(pSelectorTarget, selector));
}

// Fills only the selector of this form; the inherited m_pCallFunc stays NULL, and the overridden
// execute does not read it.
bool CCCallFuncN::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector)
{
    m_pCallFuncN = selector;
    return CCCallFunc::initWithTarget(pSelectorTarget);
}

void CCCallFuncN::execute()
{
    CCObject* target = m_pSelectorTarget;
    SEL_CallFuncN selector = m_pCallFuncN;
    CCNode* node = m_pTarget;
    if (target && selector) (target->*selector)(node);
}

CCObject* CCCallFuncN::copyWithZone(CCZone* pZone)
{
    CCCallFuncN* pCopy = ccCopyActionInto<CCCallFuncN, CCActionInstant>(this, pZone);
    pCopy->initWithTarget(m_pSelectorTarget, m_pCallFuncN);
    return pCopy;
}

CCCallFuncND* CCCallFuncND::create(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d)
{
    CCCallFuncND* pRet = new CCCallFuncND();
    return ccAutoreleasedAction(pRet, pRet->initWithTarget(pSelectorTarget, selector, d));
}

bool CCCallFuncND::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d)
{
    // Stored as a bare pointer, and copyWithZone hands the same one to the copy, so the data has
    // to stay valid as long as the action or a copy can still run.
    m_pData = d;
    m_pCallFuncND = selector;
    return CCCallFunc::initWithTarget(pSelectorTarget);
}

void CCCallFuncND::execute()
{
    CCObject* target = m_pSelectorTarget;
    SEL_CallFuncND selector = m_pCallFuncND;
    CCNode* node = m_pTarget;
    if (target && selector) (target->*selector)(node, m_pData);
}

CCObject* CCCallFuncND::copyWithZone(CCZone* pZone)
{
    CCCallFuncND* pCopy = ccCopyActionInto<CCCallFuncND, CCActionInstant>(this, pZone);
    pCopy->initWithTarget(m_pSelectorTarget, m_pCallFuncND, m_pData);
    return pCopy;
}

CCCallFuncO* CCCallFuncO::create(CCObject* pSelectorTarget, SEL_CallFuncO selector, CCObject* pObject)
{
    CCCallFuncO* pRet = new CCCallFuncO();
    return ccAutoreleasedAction(pRet, pRet->initWithTarget(pSelectorTarget, selector, pObject));
}

CCCallFuncO::~CCCallFuncO() { CC_SAFE_RELEASE(m_pObject); }

bool CCCallFuncO::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncO selector, CCObject* pObject)
{
    setObject(pObject);
    m_pCallFuncO = selector;
    return CCCallFunc::initWithTarget(pSelectorTarget);
}

void CCCallFuncO::setObject(CCObject* pObj)
{
    if (pObj == m_pObject) return;
    CC_SAFE_RETAIN(pObj);
    CC_SAFE_RELEASE(m_pObject);
    m_pObject = pObj;
}

void CCCallFuncO::execute()
{
    CCObject* target = m_pSelectorTarget;
    SEL_CallFuncO selector = m_pCallFuncO;
    CCObject* object = m_pObject;
    if (target && selector) (target->*selector)(object);
}

CCObject* CCCallFuncO::copyWithZone(CCZone* pZone)
{
    CCCallFuncO* pCopy = ccCopyActionInto<CCCallFuncO, CCActionInstant>(this, pZone);
    // The copy takes its own references to the receiver and the object, so either action can be
    // destroyed first.
    pCopy->initWithTarget(m_pSelectorTarget, m_pCallFuncO, m_pObject);
    return pCopy;
}

NS_CC_END
