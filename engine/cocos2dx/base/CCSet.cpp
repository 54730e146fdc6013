#include "base/CCSet.h"

NS_CC_BEGIN

CCSet::CCSet() : m_pSet(new std::set<CCObject*>) {}

CCSet::CCSet(const CCSet& rSetObject) : CCObject(), m_pSet(new std::set<CCObject*>(*rSetObject.m_pSet))
{
    for (CCObject* o : *m_pSet) o->retain();
}

CCSet::~CCSet()
{
    removeAllObjects();
    delete m_pSet;
}

CCSet* CCSet::create()
{
    CCSet* pRet = new CCSet();
    pRet->autorelease();
    return pRet;
}

CCSet* CCSet::copy() { return new CCSet(*this); }
CCSet* CCSet::mutableCopy() { return copy(); }
int CCSet::count() { return (int)m_pSet->size(); }

void CCSet::addObject(CCObject* pObject)
{
    if (pObject && m_pSet->insert(pObject).second) pObject->retain();
}

void CCSet::removeObject(CCObject* pObject)
{
    if (pObject && m_pSet->erase(pObject) > 0) pObject->release();
}

void CCSet::removeAllObjects()
{
    std::set<CCObject*> old;
    old.swap(*m_pSet);
    for (CCObject* o : old) o->release();
}

bool CCSet::containsObject(CCObject* pObject) { return m_pSet->find(pObject) != m_pSet->end(); }
CCSetIterator CCSet::begin() { return m_pSet->begin(); }
CCSetIterator CCSet::end() { return m_pSet->end(); }
CCObject* CCSet::anyObject() { return m_pSet->empty() ? NULL : *m_pSet->begin(); }

NS_CC_END
