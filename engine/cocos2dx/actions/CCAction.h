#ifndef __CC_ACTION_H__
#define __CC_ACTION_H__

#include "base/CCObject.h"

NS_CC_BEGIN

class CCNode;

enum
{
    kCCActionTagInvalid = -1,
};

// The base of all actions. The action manager calls step(dt) once per frame while the action
// runs, and stop() after the step in which isDone() became true; then it drops the action.
class CCAction : public CCObject
{
public:
    CCAction();
    virtual ~CCAction();

    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual bool isDone();
    virtual void startWithTarget(CCNode* pTarget);
    virtual void stop();
    virtual void step(float dt);
    // time: 0 at the start, 1 at the end.
    virtual void update(float time);

    CCNode* getTarget() { return m_pTarget; }
    void setTarget(CCNode* pTarget) { m_pTarget = pTarget; }
    CCNode* getOriginalTarget() { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* pOriginalTarget) { m_pOriginalTarget = pOriginalTarget; }
    int getTag() { return m_nTag; }
    void setTag(int nTag) { m_nTag = nTag; }

    static CCAction* create();

protected:
    CCNode* m_pOriginalTarget;
    CCNode* m_pTarget;
    int m_nTag;
};

// An action with a duration.
class CCFiniteTimeAction : public CCAction
{
public:
    CCFiniteTimeAction() : m_fDuration(0) {}
    virtual ~CCFiniteTimeAction() {}

    float getDuration() { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_fDuration;
};

// Helper for copyWithZone: the object to copy into (the zone's, when a subclass is copying,
// else a new T), with Base's part (tag, duration) already copied.
template <class T, class Base>
T* ccCopyActionInto(Base* pSelf, CCZone* pZone)
{
    T* pCopy = (pZone && pZone->m_pCopyObject) ? static_cast<T*>(pZone->m_pCopyObject) : new T();
    CCZone zone(pCopy);
    pSelf->Base::copyWithZone(&zone);
    return pCopy;
}

// Helper for create(): the new action autoreleased, or deleted and null when its init failed.
template <class T>
T* ccAutoreleasedAction(T* pAction, bool ok = true)
{
    if (!ok) {
        delete pAction;
        return NULL;
    }
    pAction->autorelease();
    return pAction;
}

NS_CC_END

#endif
