#ifndef __CC_AUTORELEASE_POOL_H__
#define __CC_AUTORELEASE_POOL_H__

#include <memory>
#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

// Holds one reference per autorelease call and drops them all at clear().
class CCAutoreleasePool
{
public:
    void addObject(CCObject* pObject);
    // Forgets every entry of the object without releasing it (the object is being destroyed).
    void removeObject(CCObject* pObject);
    void clear();
    size_t count() const { return m_objects.size(); }
    bool contains(const CCObject* pObject) const;

private:
    std::vector<CCObject*> m_objects;
};

// A stack of pools; the director drains the current one once per frame, after drawing.
class CCPoolManager
{
public:
    static CCPoolManager* sharedPoolManager();
    static void purgePoolManager();

    void finalize();
    void push();
    void pop();
    void removeObject(CCObject* pObject);
    void addObject(CCObject* pObject);
    CCAutoreleasePool* getCurReleasePool();
    size_t depth() const { return m_pools.size(); }

private:
    std::vector<std::unique_ptr<CCAutoreleasePool>> m_pools;
};

NS_CC_END

#endif
