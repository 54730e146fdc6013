/*
 * Implements the reference count: construction starts it at one, retain and release move it, and
 * the release that reaches zero deletes the object. Autorelease registers the object with the
 * shared pool manager, and the destructor takes it out again if a pool still lists it.
 */
#include "base/CCObject.h"
#include "base/CCAutoreleasePool.h"

NS_CC_BEGIN

CCObject* CCCopying::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    // A class that does not override this gets NULL from copy(), so callers must allow for it.
    CCLog("CCCopying::copyWithZone: this class does not support copying");
    return NULL;
}

CCObject::CCObject() : m_nLuaID(0), m_uReference(1), m_uAutoReleaseCount(0)
{
    static unsigned int uObjectCount = 0;
    // Ids start at 1, from one counter shared by all objects.
    m_uID = ++uObjectCount;
}

CCObject::~CCObject()
{
    // An object deleted while a pool still lists it must leave that pool, or the pool
    // would release freed memory at the end of the frame.
    if (m_uAutoReleaseCount > 0) {
        CCPoolManager::sharedPoolManager()->removeObject(this);
    }
}

CCObject* CCObject::copy()
{
    return copyWithZone(0);
}

void CCObject::release()
{
    if (m_uReference == 0) {
        CCAssert(false, "CCObject::release: reference count should be greater than 0");
        return;
    }
    --m_uReference;
    if (m_uReference == 0) {
        // No member may be touched after this delete.
        delete this;
    } else if (m_uReference == 1) {
        // Reached only when the count falls from 2 to 1, not when a new object starts at 1.
        onSingleReference();
    }
}

void CCObject::retain()
{
    CCAssert(m_uReference > 0, "CCObject::retain: reference count should be greater than 0");
    ++m_uReference;
}

CCObject* CCObject::autorelease()
{
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

bool CCObject::isSingleReference() const { return m_uReference == 1; }
unsigned int CCObject::retainCount() const { return m_uReference; }
bool CCObject::isEqual(const CCObject* pObject) { return this == pObject; }

NS_CC_END
