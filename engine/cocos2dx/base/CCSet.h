#ifndef __CC_SET_H__
#define __CC_SET_H__

#include <set>
#include "base/CCObject.h"

NS_CC_BEGIN

typedef std::set<CCObject*>::iterator CCSetIterator;

// An unordered-by-meaning set of retained objects (ordered by address, as the engine's).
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
    std::set<CCObject*>* m_pSet;
};

NS_CC_END

#endif
