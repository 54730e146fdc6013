#ifndef __CC_ACTION_INSTANT_H__
#define __CC_ACTION_INSTANT_H__

#include "actions/CCAction.h"
#include "base/CCGeometry.h"

NS_CC_BEGIN

// An action that acts once, in its first step, and is done at once.
class CCActionInstant : public CCFiniteTimeAction
{
public:
    CCActionInstant() {}
    virtual ~CCActionInstant() {}

    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual bool isDone();
    virtual void step(float dt);
    virtual void update(float time);
    virtual CCFiniteTimeAction* reverse();
};

// Makes the node visible.
class CCShow : public CCActionInstant
{
public:
    virtual void update(float time);
    virtual CCFiniteTimeAction* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCShow* create();
};

// Makes the node invisible.
class CCHide : public CCActionInstant
{
public:
    virtual void update(float time);
    virtual CCFiniteTimeAction* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCHide* create();
};

// Flips the node's visibility.
class CCToggleVisibility : public CCActionInstant
{
public:
    virtual void update(float time);
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCToggleVisibility* create();
};

// Removes the node from its parent (with cleanup by default, which stops its actions).
class CCRemoveSelf : public CCActionInstant
{
public:
    CCRemoveSelf() : m_bIsNeedCleanUp(true) {}
    bool init(bool isNeedCleanUp);
    virtual void update(float time);
    virtual CCFiniteTimeAction* reverse();
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCRemoveSelf* create(bool isNeedCleanUp = true);

protected:
    bool m_bIsNeedCleanUp;
};

// Puts the node at a position.
class CCPlace : public CCActionInstant
{
public:
    bool initWithPosition(const CCPoint& pos);
    virtual void update(float time);
    virtual CCObject* copyWithZone(CCZone* pZone);
    static CCPlace* create(const CCPoint& pos);

protected:
    CCPoint m_tPosition;
};

// Calls a member function of the selector target, which it retains until it is destroyed.
class CCCallFunc : public CCActionInstant
{
public:
    CCCallFunc() : m_pSelectorTarget(NULL), m_pCallFunc(NULL) {}
    virtual ~CCCallFunc();

    static CCCallFunc* create(CCObject* pSelectorTarget, SEL_CallFunc selector);
    virtual bool initWithTarget(CCObject* pSelectorTarget);
    virtual void execute();
    virtual void update(float time);
    virtual CCObject* copyWithZone(CCZone* pZone);

    CCObject* getTargetCallback() { return m_pSelectorTarget; }
    void setTargetCallback(CCObject* pSel);

protected:
    CCObject* m_pSelectorTarget;
    SEL_CallFunc m_pCallFunc;
};

// Calls target->selector(node running the action).
class CCCallFuncN : public CCCallFunc
{
public:
    CCCallFuncN() : m_pCallFuncN(NULL) {}
    static CCCallFuncN* create(CCObject* pSelectorTarget, SEL_CallFuncN selector);
    using CCCallFunc::initWithTarget;
    virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector);
    virtual void execute();
    virtual CCObject* copyWithZone(CCZone* pZone);

protected:
    SEL_CallFuncN m_pCallFuncN;
};

// Calls target->selector(node, data); the data pointer is not owned.
class CCCallFuncND : public CCCallFuncN
{
public:
    CCCallFuncND() : m_pCallFuncND(NULL), m_pData(NULL) {}
    static CCCallFuncND* create(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d);
    using CCCallFuncN::initWithTarget;
    virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d);
    virtual void execute();
    virtual CCObject* copyWithZone(CCZone* pZone);

protected:
    SEL_CallFuncND m_pCallFuncND;
    void* m_pData;
};

// Calls target->selector(object); the object is retained.
class CCCallFuncO : public CCCallFunc
{
public:
    CCCallFuncO() : m_pCallFuncO(NULL), m_pObject(NULL) {}
    virtual ~CCCallFuncO();
    static CCCallFuncO* create(CCObject* pSelectorTarget, SEL_CallFuncO selector, CCObject* pObject);
    using CCCallFunc::initWithTarget;
    virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncO selector, CCObject* pObject);
    virtual void execute();
    virtual CCObject* copyWithZone(CCZone* pZone);

    CCObject* getObject() { return m_pObject; }
    void setObject(CCObject* pObj);

protected:
    SEL_CallFuncO m_pCallFuncO;
    CCObject* m_pObject;
};

NS_CC_END

#endif
