#ifndef __CC_SET_H__
#define __CC_SET_H__

#include <unordered_set>
#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

typedef std::vector<CCObject*>::iterator CCSetIterator;

// A set of retained objects that iterates in insertion order, so a multi-touch event reaches
// its handlers in the order the input listed its touches and pauses repeat run to run.
// Adding or removing objects invalidates iterators.
class CCSet : public CCObject
{
public:
    CCSet();
    CCSet(const CCSet& rSetObject);
    virtual ~CCSet();

    static CCSet* create();

    CCSet* copy();
    CCSet* mutableCopy();
    int count();
    void addObject(CCObject* pObject);
    void removeObject(CCObject* pObject);
    void removeAllObjects();
    bool containsObject(CCObject* pObject);
    CCSetIterator begin();
    CCSetIterator end();
    CCObject* anyObject();

private:
    std::vector<CCObject*> m_order;
    std::unordered_set<CCObject*> m_members;
};

NS_CC_END

#endif
