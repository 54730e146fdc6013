/*
 * Hands touches to registered delegates: first one by one to the targeted handlers in priority
 * order, then what is left, as a set, to the standard handlers. While a dispatch runs,
 * m_nLockDepth is above zero and the two handler lists must keep their length and order.
 * Additions, removals and priority changes made by delegates are therefore noted in pending lists
 * and flags, and afterDispatch applies them when the outermost dispatch ends. Each registered
 * delegate points back to its dispatcher, which lets a dying delegate call forgetDelegate. init
 * must run first, as it creates the lists.
 */
#include "touch/CCTouchDispatcher.h"

#include <algorithm>
#include "base/CCArray.h"
#include "base/CCSet.h"
#include "touch/CCTouch.h"
#include "touch/CCTouchDelegateProtocol.h"
#include "touch/CCTouchHandler.h"

NS_CC_BEGIN

CCTouchDispatcher::CCTouchDispatcher()
    : m_pTargetedHandlers(NULL),
      m_pStandardHandlers(NULL),
      m_nLockDepth(0),
      m_bToAdd(false),
      m_bToRemove(false),
      m_bToRearrange(false),
      m_bToForget(false),
      m_pHandlersToAdd(NULL),
      m_bToQuit(false),
      m_bDispatchEvents(false),
      m_nExclusiveLevel(0)
{
}

bool CCTouchDispatcher::init()
{
    m_bDispatchEvents = true;
    // Lists are created just when absent, so a second init keeps the handlers already registered.
    if (!m_pTargetedHandlers) m_pTargetedHandlers = new CCArray(8);
    if (!m_pStandardHandlers) m_pStandardHandlers = new CCArray(4);
    if (!m_pHandlersToAdd) m_pHandlersToAdd = new CCArray(8);
    m_nLockDepth = 0;
    m_bToAdd = m_bToRemove = m_bToRearrange = m_bToForget = m_bToQuit = false;
    return true;
}

CCTouchDispatcher::~CCTouchDispatcher()
{
    // The delegates outlive their handlers here: they must not call back into this dispatcher.
    CCArray* lists[] = {m_pTargetedHandlers, m_pStandardHandlers, m_pHandlersToAdd};
    for (CCArray* pArray : lists) {
        CCObject* pObject = NULL;
        CCARRAY_FOREACH(pArray, pObject)
        {
            CCTouchDelegate* pDelegate = static_cast<CCTouchHandler*>(pObject)->getDelegate();
            if (pDelegate) pDelegate->m_pRegisteredDispatcher = NULL;
        }
    }
    CC_SAFE_RELEASE(m_pTargetedHandlers);
    CC_SAFE_RELEASE(m_pStandardHandlers);
    CC_SAFE_RELEASE(m_pHandlersToAdd);
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCArray* pArray, CCTouchDelegate* pDelegate)
{
    CCObject* pObject = NULL;
    CCARRAY_FOREACH(pArray, pObject)
    {
        CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObject);
        // Forgotten handlers have a null delegate, so a search for null must not match them.
        if (pDelegate && pHandler->getDelegate() == pDelegate) return pHandler;
    }
    return NULL;
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCTouchDelegate* pDelegate)
{
    CCTouchHandler* pHandler = findHandler(m_pTargetedHandlers, pDelegate);
    if (!pHandler) pHandler = findHandler(m_pStandardHandlers, pDelegate);
    // Waiting registrations count too, so a delegate added during a dispatch cannot be added twice
    // and can have its priority changed.
    if (!pHandler) pHandler = findHandler(m_pHandlersToAdd, pDelegate);
    return pHandler;
}

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray)
{
    // Before every handler of equal or greater priority: the newest is asked first among equals.
    unsigned int u = 0;
    CCObject* pObject = NULL;
    CCARRAY_FOREACH(pArray, pObject)
    {
        if (static_cast<CCTouchHandler*>(pObject)->getPriority() < pHandler->getPriority()) ++u;
    }
    pArray->insertObject(pHandler, u);
}

// Shared by both kinds of registration. Returns false when the registration counts as nothing.
static bool acceptRegistration(CCTouchDispatcher* pDispatcher, CCTouchDelegate* pDelegate, bool locked,
                               std::vector<CCTouchDelegate*>& pendingRemovals)
{
    if (!pDelegate) return false;
    // Outside a dispatch removals happen at once, so a waiting one needs looking for just while
    // locked.
    if (locked) {
        // Registered again while its removal waits: the removal is called off and the
        // existing registration stays as it was.
        std::vector<CCTouchDelegate*>::iterator it =
            std::find(pendingRemovals.begin(), pendingRemovals.end(), pDelegate);
        if (it != pendingRemovals.end()) {
            pendingRemovals.erase(it);
            return false;
        }
    }
    // One registration per delegate, whichever kind: a second is ignored together with its
    // priority, which must be changed through setPriority.
    return pDispatcher->findHandler(pDelegate) == NULL;
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority)
{
    if (!acceptRegistration(this, pDelegate, m_nLockDepth > 0, m_pHandlersToRemove)) return;
    CCStandardTouchHandler* pHandler = new CCStandardTouchHandler();
    pHandler->initWithDelegate(pDelegate, nPriority);
    addHandler(pHandler, m_pStandardHandlers);
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches)
{
    if (!acceptRegistration(this, pDelegate, m_nLockDepth > 0, m_pHandlersToRemove)) return;
    CCTargetedTouchHandler* pHandler = new CCTargetedTouchHandler();
    pHandler->initWithDelegate(pDelegate, nPriority, bSwallowsTouches);
    addHandler(pHandler, m_pTargetedHandlers);
}

void CCTouchDispatcher::addHandler(CCTouchHandler* pHandler, CCArray* pArray)
{
    // Set for waiting handlers as well, so a delegate destroyed before the dispatch ends still
    // reports to forgetDelegate.
    pHandler->getDelegate()->m_pRegisteredDispatcher = this;
    if (m_nLockDepth == 0) {
        forceAddHandler(pHandler, pArray);
    } else {
        // A handler added during a dispatch joins afterwards and does not see the touches now
        // being delivered.
        m_pHandlersToAdd->addObject(pHandler);
        m_bToAdd = true;
    }
    pHandler->release();  // the list holds it now
}

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* pDelegate)
{
    CCArray* lists[] = {m_pStandardHandlers, m_pTargetedHandlers};
    for (CCArray* pArray : lists) {
        CCTouchHandler* pHandler = findHandler(pArray, pDelegate);
        // If the first round destroyed the delegate, the second just compares its address and
        // finds nothing.
        if (!pHandler) continue;
        // Cleared first: dropping the handler may destroy the delegate.
        pDelegate->m_pRegisteredDispatcher = NULL;
        pArray->removeObject(pHandler);
    }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* pDelegate)
{
    if (!pDelegate) return;
    if (m_nLockDepth == 0) {
        forceRemoveDelegate(pDelegate);
        return;
    }
    // The handler has not joined a live list yet, so it can go at once even while locked.
    if (CCTouchHandler* pPending = findHandler(m_pHandlersToAdd, pDelegate)) {
        pDelegate->m_pRegisteredDispatcher = NULL;
        m_pHandlersToAdd->removeObject(pPending);
        return;
    }
    // Unregistered delegates are ignored and a repeated removal is noted once. Until the dispatch
    // ends, the delegate stays in its list and can still be called.
    bool registered = findHandler(m_pTargetedHandlers, pDelegate) || findHandler(m_pStandardHandlers, pDelegate);
    if (registered && std::find(m_pHandlersToRemove.begin(), m_pHandlersToRemove.end(), pDelegate) ==
                          m_pHandlersToRemove.end()) {
        m_pHandlersToRemove.push_back(pDelegate);
        m_bToRemove = true;
    }
}

void CCTouchDispatcher::forceRemoveAllDelegates()
{
    CCArray* lists[] = {m_pStandardHandlers, m_pTargetedHandlers};
    for (CCArray* pArray : lists) {
        CCObject* pObject = NULL;
        CCARRAY_FOREACH(pArray, pObject)
        {
            CCTouchDelegate* pDelegate = static_cast<CCTouchHandler*>(pObject)->getDelegate();
            if (pDelegate) pDelegate->m_pRegisteredDispatcher = NULL;
        }
        pArray->removeAllObjects();
    }
}

void CCTouchDispatcher::removeAllDelegates()
{
    // While locked this is just noted. afterDispatch carries it out after the additions, so
    // handlers added in the same dispatch go too.
    if (m_nLockDepth == 0)
        forceRemoveAllDelegates();
    else
        m_bToQuit = true;
}

void CCTouchDispatcher::forgetDelegate(CCTouchDelegate* pDelegate)
{
    CCArray* lists[] = {m_pTargetedHandlers, m_pStandardHandlers, m_pHandlersToAdd};
    for (CCArray* pArray : lists) {
        CCObject* pObject = NULL;
        CCARRAY_FOREACH(pArray, pObject)
        {
            CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObject);
            if (pHandler->getDelegate() == pDelegate) {
                // The handler stays in its list with its delegate cleared, because a running
                // dispatch walks the lists by index and skips such handlers.
                pHandler->forgetDelegate();
                m_bToForget = true;
            }
        }
    }
    // A stale pointer left here could match a new delegate at the same address and remove that
    // one.
    m_pHandlersToRemove.erase(std::remove(m_pHandlersToRemove.begin(), m_pHandlersToRemove.end(), pDelegate),
                              m_pHandlersToRemove.end());
    pDelegate->m_pRegisteredDispatcher = NULL;
    // No dispatch is walking the lists, so the emptied handlers can be dropped now; otherwise
    // m_bToForget leaves that to afterDispatch.
    if (m_nLockDepth == 0) {
        m_bToForget = false;
        dropForgottenHandlers(m_pTargetedHandlers);
        dropForgottenHandlers(m_pStandardHandlers);
        dropForgottenHandlers(m_pHandlersToAdd);
    }
}

void CCTouchDispatcher::dropForgottenHandlers(CCArray* pArray)
{
    // Runs backwards because a removal moves later entries down: after index 1 of 3 goes, the old
    // index 2 sits at 1 and has been checked already.
    for (unsigned int i = pArray->count(); i-- > 0;) {
        if (!static_cast<CCTouchHandler*>(pArray->objectAtIndex(i))->getDelegate()) pArray->removeObjectAtIndex(i);
    }
}

void CCTouchDispatcher::rearrangeHandlers(CCArray* pArray)
{
    // The sort is stable, so handlers of equal priority keep their order. Pointers are moved in
    // place, which leaves reference counts as they were.
    std::stable_sort(pArray->data->arr, pArray->data->arr + pArray->data->num, [](CCObject* a, CCObject* b) {
        return static_cast<CCTouchHandler*>(a)->getPriority() < static_cast<CCTouchHandler*>(b)->getPriority();
    });
}

void CCTouchDispatcher::setPriority(int nPriority, CCTouchDelegate* pDelegate)
{
    CCTouchHandler* pHandler = findHandler(pDelegate);
    if (!pHandler) {
        CCLog("CCTouchDispatcher::setPriority: the delegate is not registered");
        return;
    }
    if (pHandler->getPriority() == nPriority) return;
    pHandler->setPriority(nPriority);
    // Sorting during a dispatch could make the loop in touches skip one handler and ask another
    // twice.
    if (m_nLockDepth > 0) {
        m_bToRearrange = true;
        return;
    }
    rearrangeHandlers(m_pTargetedHandlers);
    rearrangeHandlers(m_pStandardHandlers);
}

void CCTouchDispatcher::touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex)
{
    if (uIndex >= ccTouchMax) {
        CCAssert(false, "CCTouchDispatcher::touches: invalid touch phase");
        return;
    }
    if (!pTouches || pTouches->count() == 0) return;

    // Whatever the delegates do, this dispatcher and the touches live to the end of the dispatch.
    retain();
    pTouches->retain();
    // A depth and not a flag, since a delegate may start another dispatch from inside its
    // callback.
    ++m_nLockDepth;

    // The counts can be read once because the lists neither grow nor shrink while the lock is
    // held.
    unsigned int uTargetedHandlersCount = m_pTargetedHandlers->count();
    unsigned int uStandardHandlersCount = m_pStandardHandlers->count();
    // With both kinds present, swallowed touches are taken out of a copy, so standard delegates
    // miss them and the caller's set stays whole. With one kind there is nobody to hide them from.
    bool bNeedsMutableSet = (uTargetedHandlersCount && uStandardHandlersCount);
    CCSet* pMutableTouches = bNeedsMutableSet ? pTouches->mutableCopy() : pTouches;

    if (uTargetedHandlersCount > 0) {
        // A separate list keeps this loop valid if a delegate changes the set.
        std::vector<CCTouch*> touchList;
        for (CCSetIterator it = pTouches->begin(); it != pTouches->end(); ++it) touchList.push_back((CCTouch*)*it);
        for (CCTouch* pTouch : touchList) {
            bool bSwallow = false;
            bool bCancelRest = false;
            for (unsigned int i = 0; i < uTargetedHandlersCount; ++i) {
                CCTargetedTouchHandler* pHandler = (CCTargetedTouchHandler*)m_pTargetedHandlers->objectAtIndex(i);
                CCTouchDelegate* pDelegate = pHandler->getDelegate();
                if (!pDelegate) continue;  // destroyed during this dispatch
                CCSet* pClaimed = pHandler->getClaimedTouches();
                bool bClaimed = false;

                if (uIndex == CCTOUCHBEGAN) {
                    // The level is tested for new touches alone, so a touch claimed before the
                    // level rose still gets its moves and its end.
                    if (pDelegate->getExclusiveLevel() >= m_nExclusiveLevel) {
                        bClaimed = pDelegate->ccTouchBegan(pTouch, pEvent);
                        if (bClaimed) pClaimed->addObject(pTouch);
                    }
                    // Read again because the callback may have destroyed the delegate, which
                    // clears it in the handler.
                    pDelegate = pHandler->getDelegate();
                    // With a rectangle from (0, 0) to (100, 50), a touch at (40, 20) goes on to
                    // the next handler even when claimed, while one at (140, 20) stops here.
                    if (pDelegate && pHandler->isSwallowsTouches())
                        bSwallow = !pDelegate->getPenetrateRect().containsPoint(pTouch->getLocation());
                } else if (pClaimed->containsObject(pTouch)) {
                    bClaimed = true;
                    switch (uIndex) {
                    case CCTOUCHMOVED:
                        // Set by an earlier handler that kept this move to itself. Each later
                        // claimer is cancelled and loses the touch, so it gets no further phase of
                        // it, even if the finger comes back.
                        if (bCancelRest) {
                            pDelegate->ccTouchCancelled(pTouch, pEvent);
                            pClaimed->removeObject(pTouch);
                        } else {
                            pDelegate->ccTouchMoved(pTouch, pEvent);
                            pDelegate = pHandler->getDelegate();
                            if (pHandler->isSwallowsTouches()) {
                                // The move goes on just when the delegate allows it and the finger
                                // is inside its rectangle. Suppose two handlers claimed a touch
                                // and the first swallows, allowing moves within (0, 0) to (100,
                                // 50): a move to (60, 20) reaches both, one to (140, 20) reaches
                                // the first and cancels the second. A delegate destroyed by its
                                // callback counts as not allowing it.
                                bCancelRest = !(pDelegate && pDelegate->canTouchMoveInPenetrateRect() &&
                                                pDelegate->getPenetrateRect().containsPoint(pTouch->getLocation()));
                            }
                        }
                        break;
                    case CCTOUCHENDED:
                        pDelegate->ccTouchEnded(pTouch, pEvent);
                        // The claim ends with the touch, so a later touch has to be claimed anew.
                        pClaimed->removeObject(pTouch);
                        break;
                    // The phase was checked on entry, so cancellation is the one left.
                    default:
                        pDelegate->ccTouchCancelled(pTouch, pEvent);
                        pClaimed->removeObject(pTouch);
                        break;
                    }
                }

                // bSwallow is set in the began phase alone. Later phases are not cut short here,
                // and each handler that holds the touch gets its turn.
                if (bClaimed && pHandler->isSwallowsTouches() && bSwallow) {
                    if (bNeedsMutableSet) pMutableTouches->removeObject(pTouch);
                    break;
                }
            }
        }
    }

    // When every touch was swallowed the set is empty and standard delegates are not called.
    if (uStandardHandlersCount > 0 && pMutableTouches->count() > 0) {
        for (unsigned int i = 0; i < uStandardHandlersCount; ++i) {
            CCTouchDelegate* pDelegate = static_cast<CCTouchHandler*>(m_pStandardHandlers->objectAtIndex(i))->getDelegate();
            if (!pDelegate) continue;
            switch (uIndex) {
            case CCTOUCHBEGAN:
                // As with targeted delegates, the level holds back new touches and not their later
                // phases.
                if (pDelegate->getExclusiveLevel() >= m_nExclusiveLevel) pDelegate->ccTouchesBegan(pMutableTouches, pEvent);
                break;
            case CCTOUCHMOVED:
                pDelegate->ccTouchesMoved(pMutableTouches, pEvent);
                break;
            case CCTOUCHENDED:
                pDelegate->ccTouchesEnded(pMutableTouches, pEvent);
                break;
            default:
                pDelegate->ccTouchesCancelled(pMutableTouches, pEvent);
                break;
            }
        }
    }

    // Without a copy this is the caller's set, whose reference is given back below.
    if (bNeedsMutableSet) pMutableTouches->release();
    --m_nLockDepth;
    // A nested dispatch leaves the changes waiting, because the outer loops still rely on their
    // counts.
    if (m_nLockDepth == 0) afterDispatch();
    pTouches->release();
    // Must come last: it may destroy this dispatcher, so no member can be used after it.
    release();
}

void CCTouchDispatcher::afterDispatch()
{
    // In the engine's order: removals, then additions, then a remove-all.
    if (m_bToRemove) {
        m_bToRemove = false;
        std::vector<CCTouchDelegate*> removals;
        // Moved to a local list because dropping a handler may destroy a delegate, and
        // forgetDelegate then erases from m_pHandlersToRemove, which would upset a loop over it.
        removals.swap(m_pHandlersToRemove);
        for (CCTouchDelegate* pDelegate : removals) forceRemoveDelegate(pDelegate);
    }
    if (m_bToAdd) {
        m_bToAdd = false;
        CCArray* pending = m_pHandlersToAdd;
        // An empty list takes its place before the walk, so calls made meanwhile do not change the
        // list being walked.
        m_pHandlersToAdd = new CCArray(8);
        CCObject* pObject = NULL;
        CCARRAY_FOREACH(pending, pObject)
        {
            CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObject);
            // The delegate was destroyed while waiting, so its handler is released with the
            // pending list and never joins.
            if (!pHandler->getDelegate()) continue;
            // Both kinds wait in one list, so the handler's type tells where it belongs.
            forceAddHandler(pHandler, dynamic_cast<CCTargetedTouchHandler*>(pHandler) ? m_pTargetedHandlers
                                                                                      : m_pStandardHandlers);
        }
        pending->release();
    }
    if (m_bToQuit) {
        m_bToQuit = false;
        forceRemoveAllDelegates();
    }
    // The waiting list needs no sweep, as the additions have already emptied it.
    if (m_bToForget) {
        m_bToForget = false;
        dropForgottenHandlers(m_pTargetedHandlers);
        dropForgottenHandlers(m_pStandardHandlers);
    }
    // Sorting comes last so that handlers just added are placed along with those whose priority
    // changed.
    if (m_bToRearrange) {
        m_bToRearrange = false;
        rearrangeHandlers(m_pTargetedHandlers);
        rearrangeHandlers(m_pStandardHandlers);
    }
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* pEvent)
{
    // While dispatching is off, touches are dropped here and in the three methods below, not kept
    // for later.
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHBEGAN);
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* pEvent)
{
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHMOVED);
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* pEvent)
{
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHENDED);
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* pEvent)
{
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHCANCELLED);
}

NS_CC_END
