/*
 * Stores each member twice, in a vector for order and in a hash set for fast lookup, and holds one
 * reference per member. Each change must update both containers and the reference together.
 */
#include "base/CCSet.h"

#include <algorithm>

NS_CC_BEGIN

CCSet::CCSet() {}

CCSet::CCSet(const CCSet& rSetObject) : CCObject(), m_order(rSetObject.m_order), m_members(rSetObject.m_members)
{
    // The copy shares the member objects, so it needs its own reference to each.
    for (CCObject* o : m_order) o->retain();
}

CCSet::~CCSet() { removeAllObjects(); }

CCSet* CCSet::create()
{
    CCSet* pRet = new CCSet();
    pRet->autorelease();
    return pRet;
}

// The caller owns the returned set; unlike create, it is not autoreleased.
CCSet* CCSet::copy() { return new CCSet(*this); }
CCSet* CCSet::mutableCopy() { return copy(); }
int CCSet::count() { return (int)m_order.size(); }

void CCSet::addObject(CCObject* pObject)
{
    // For a duplicate, insert reports false, so it is neither listed nor retained again.
    if (pObject && m_members.insert(pObject).second) {
        m_order.push_back(pObject);
        pObject->retain();
    }
}

void CCSet::removeObject(CCObject* pObject)
{
    if (pObject && m_members.erase(pObject) > 0) {
        m_order.erase(std::find(m_order.begin(), m_order.end(), pObject));
        pObject->release();
    }
}

void CCSet::removeAllObjects()
{
    std::vector<CCObject*> old;
    // Both containers are emptied before the first release, since a release may run a destructor
    // that calls back into this set.
    old.swap(m_order);
    m_members.clear();
    for (CCObject* o : old) o->release();
}

bool CCSet::containsObject(CCObject* pObject) { return m_members.count(pObject) > 0; }
CCSetIterator CCSet::begin() { return m_order.begin(); }
CCSetIterator CCSet::end() { return m_order.end(); }
CCObject* CCSet::anyObject() { return m_order.empty() ? NULL : m_order.front(); }

NS_CC_END
