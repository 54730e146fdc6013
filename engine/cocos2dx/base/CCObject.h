#ifndef __CC_OBJECT_H__
#define __CC_OBJECT_H__

#include "base/ccMacros.h"

NS_CC_BEGIN

class CCZone;
class CCObject;
class CCNode;
class CCEvent;

class CCCopying
{
public:
    virtual ~CCCopying() {}
    virtual CCObject* copyWithZone(CCZone* pZone);
};

// Reference-counted base of every engine object. A new object holds one reference;
// autorelease hands that reference to the current pool, which drops it at the end of the frame.
class CCObject : public CCCopying
{
public:
    unsigned int m_uID;
    int m_nLuaID;

protected:
    unsigned int m_uReference;
    unsigned int m_uAutoReleaseCount;

public:
    CCObject();
    virtual ~CCObject();

    void release();
    void retain();
    CCObject* autorelease();
    CCObject* copy();
    bool isSingleReference() const;
    unsigned int retainCount() const;
    virtual bool isEqual(const CCObject* pObject);

    virtual void update(float dt) { CC_UNUSED_PARAM(dt); }

    friend class CCAutoreleasePool;

protected:
    // A release left one reference: a pool or cache that holds the object may want to know.
    virtual void onSingleReference() {}
};

typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
typedef void (CCObject::*SEL_CallFuncND)(CCNode*, void*);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
typedef void (CCObject::*SEL_EventHandler)(CCEvent*);
typedef int (CCObject::*SEL_Compare)(CCObject*);
// Callbacks that hand a pointer or an integer back to the receiver (menu items, UI actions).
typedef void (CCObject::*SEL_CallFuncP)(void*);
typedef void (CCObject::*SEL_CallFuncI)(int);

#define schedule_selector(_SELECTOR) (cocos2d::SEL_SCHEDULE)(&_SELECTOR)
#define callfunc_selector(_SELECTOR) (cocos2d::SEL_CallFunc)(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) (cocos2d::SEL_CallFuncN)(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) (cocos2d::SEL_CallFuncND)(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) (cocos2d::SEL_CallFuncO)(&_SELECTOR)
#define menu_selector(_SELECTOR) (cocos2d::SEL_MenuHandler)(&_SELECTOR)
#define event_selector(_SELECTOR) (cocos2d::SEL_EventHandler)(&_SELECTOR)
#define compare_selector(_SELECTOR) (cocos2d::SEL_Compare)(&_SELECTOR)
#define callfuncP_selector(_SELECTOR) (cocos2d::SEL_CallFuncP)(&_SELECTOR)
#define callfuncI_selector(_SELECTOR) (cocos2d::SEL_CallFuncI)(&_SELECTOR)

// Carries the object being copied into when a subclass copies its base part.
class CCZone
{
public:
    explicit CCZone(CCObject* pObject = NULL) : m_pCopyObject(pObject) {}
    CCObject* m_pCopyObject;
};

NS_CC_END

#endif
