/*
 * Implements deferred release: a pool stores object pointers and releases them when it is cleared,
 * and a manager keeps pools in a stack. Added objects go to the top pool, which is created on
 * demand, and pop() drains that pool.
 */
#include "base/CCAutoreleasePool.h"

#include <algorithm>

NS_CC_BEGIN

void CCAutoreleasePool::addObject(CCObject* pObject)
{
    // No retain here: the pool takes over a reference that already exists. An object added twice
    // has two entries and gets two releases.
    m_objects.push_back(pObject);
    ++pObject->m_uAutoReleaseCount;
}

void CCAutoreleasePool::removeObject(CCObject* pObject)
{
    // Drops duplicates too, and leaves the object's autorelease count alone.
    auto it = std::remove(m_objects.begin(), m_objects.end(), pObject);
    m_objects.erase(it, m_objects.end());
}

bool CCAutoreleasePool::contains(const CCObject* pObject) const
{
    return std::find(m_objects.begin(), m_objects.end(), pObject) != m_objects.end();
}

void CCAutoreleasePool::clear()
{
    // Pop before releasing: a destructor may autorelease more objects or leave this pool.
    while (!m_objects.empty()) {
        CCObject* pObject = m_objects.back();
        m_objects.pop_back();
        // Must precede release(), which may destroy the object.
        --pObject->m_uAutoReleaseCount;
        pObject->release();
    }
}

static CCPoolManager* s_pPoolManager = NULL;

CCPoolManager* CCPoolManager::sharedPoolManager()
{
    if (s_pPoolManager == NULL) {
        s_pPoolManager = new CCPoolManager();
    }
    return s_pPoolManager;
}

void CCPoolManager::purgePoolManager()
{
    if (s_pPoolManager) {
        s_pPoolManager->finalize();
        delete s_pPoolManager;
        s_pPoolManager = NULL;
    }
}

void CCPoolManager::finalize()
{
    for (auto it = m_pools.rbegin(); it != m_pools.rend(); ++it) {
        (*it)->clear();
    }
}

void CCPoolManager::push()
{
    m_pools.push_back(std::unique_ptr<CCAutoreleasePool>(new CCAutoreleasePool()));
}

void CCPoolManager::pop()
{
    if (m_pools.empty()) return;
    // Cleared while still on the stack, so objects autoreleased by destructors land here and are
    // drained by the same loop.
    m_pools.back()->clear();
    // The bottom pool stays for the next frame.
    if (m_pools.size() > 1) m_pools.pop_back();
}

void CCPoolManager::removeObject(CCObject* pObject)
{
    for (auto& pool : m_pools) pool->removeObject(pObject);
}

void CCPoolManager::addObject(CCObject* pObject)
{
    getCurReleasePool()->addObject(pObject);
}

CCAutoreleasePool* CCPoolManager::getCurReleasePool()
{
    if (m_pools.empty()) push();
    return m_pools.back().get();
}

NS_CC_END
