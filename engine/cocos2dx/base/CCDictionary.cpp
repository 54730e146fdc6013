/*
 * Implements a dictionary as a doubly linked list of elements plus a hash index for each kind of
 * key. The list gives the iteration order and the index gives fast lookup, so every insertion and
 * removal has to update both. The first successful store fixes the key kind, and that decides
 * which index is used from then on. The dictionary holds one reference to each stored object,
 * taken in placeObject and given back when the element is removed.
 */
#include "base/CCDictionary.h"

#include "base/CCArray.h"
#include "base/CCInteger.h"
#include "base/CCString.h"

NS_CC_BEGIN

CCDictionary::CCDictionary() : m_eDictType(kCCDictUnknown), m_pHead(NULL), m_pTail(NULL) {}

CCDictionary::~CCDictionary() { removeAllObjects(); }

unsigned int CCDictionary::count()
{
    // While the key kind is still unknown this reads the string index, which is then empty, so the
    // result is 0.
    return (unsigned int)(m_eDictType == kCCDictInt ? m_intIndex.size() : m_strIndex.size());
}

CCArray* CCDictionary::allKeys()
{
    // An empty dictionary gives NULL rather than an empty array, so callers must test the result
    // before using it.
    if (count() == 0) return NULL;
    CCArray* pArray = CCArray::createWithCapacity(count());
    for (CCDictElement* e = m_pHead; e; e = e->m_pNext) {
        if (m_eDictType == kCCDictStr)
            pArray->addObject(CCString::create(e->m_sKey));
        else
            pArray->addObject(CCInteger::create((int)e->m_iKey));
    }
    return pArray;
}

CCArray* CCDictionary::allKeysForObject(CCObject* object)
{
    if (count() == 0) return NULL;
    CCArray* pArray = CCArray::create();
    for (CCDictElement* e = m_pHead; e; e = e->m_pNext) {
        // Compares pointers, not contents. When nothing matches in a non-empty dictionary, the
        // result is an empty array, not NULL.
        if (e->m_pObject != object) continue;
        if (m_eDictType == kCCDictStr)
            pArray->addObject(CCString::create(e->m_sKey));
        else
            pArray->addObject(CCInteger::create((int)e->m_iKey));
    }
    return pArray;
}

CCObject* CCDictionary::objectForKey(const std::string& key)
{
    // Before the first store, a lookup with either kind of key quietly finds nothing. After it,
    // using the wrong kind raises an assert.
    if (m_eDictType == kCCDictUnknown) return NULL;
    if (m_eDictType != kCCDictStr) {
        CCAssert(false, "CCDictionary::objectForKey: this dictionary does not use string keys");
        return NULL;
    }
    auto it = m_strIndex.find(key);
    return it == m_strIndex.end() ? NULL : it->second->m_pObject;
}

CCObject* CCDictionary::objectForKey(intptr_t key)
{
    if (m_eDictType == kCCDictUnknown) return NULL;
    if (m_eDictType != kCCDictInt) {
        CCAssert(false, "CCDictionary::objectForKey: this dictionary does not use integer keys");
        return NULL;
    }
    auto it = m_intIndex.find(key);
    return it == m_intIndex.end() ? NULL : it->second->m_pObject;
}

const CCString* CCDictionary::valueForKey(const std::string& key)
{
    // dynamic_cast turns NULL into NULL, so a missing key and an object of another class both end
    // in the empty string.
    CCString* pStr = dynamic_cast<CCString*>(objectForKey(key));
    return pStr ? pStr : CCString::create("");
}

const CCString* CCDictionary::valueForKey(intptr_t key)
{
    CCString* pStr = dynamic_cast<CCString*>(objectForKey(key));
    return pStr ? pStr : CCString::create("");
}

void CCDictionary::append(CCDictElement* e)
{
    e->m_pPrev = m_pTail;
    e->m_pNext = NULL;
    if (m_pTail)
        m_pTail->m_pNext = e;
    else
        m_pHead = e;
    m_pTail = e;
}

// Joins the neighbours around the element, or moves head or tail when it was at an end. The
// element's own links and its index entry are left for the caller.
void CCDictionary::unlink(CCDictElement* e)
{
    if (e->m_pPrev)
        e->m_pPrev->m_pNext = e->m_pNext;
    else
        m_pHead = e->m_pNext;
    if (e->m_pNext)
        e->m_pNext->m_pPrev = e->m_pPrev;
    else
        m_pTail = e->m_pPrev;
}

bool CCDictionary::claimKeyType(CCDictType type)
{
    // The kind is not reset when the dictionary is emptied: one that has held string keys still
    // refuses integer keys after removeAllObjects().
    if (m_eDictType == kCCDictUnknown) m_eDictType = type;
    if (m_eDictType != type) {
        CCAssert(false, "CCDictionary::setObject: this dictionary uses the other kind of key");
        return false;
    }
    return true;
}

template <typename Key, typename Index>
void CCDictionary::placeObject(CCObject* pObject, const Key& key, Index& index)
{
    auto it = index.find(key);
    if (it != index.end()) {
        // Storing the same object again changes nothing, not even its position. With keys a, b, c,
        // a different object for a gives the order b, c, a.
        if (it->second->m_pObject == pObject) return;
        // Retain first: the old element may hold the last other reference to the same object.
        pObject->retain();
        removeObjectForElememt(it->second);
    } else {
        pObject->retain();
    }
    CCDictElement* e = new CCDictElement(key, pObject);
    append(e);
    index[key] = e;
}

void CCDictionary::setObject(CCObject* pObject, const std::string& key)
{
    // An empty string is rejected as a key, while the integer overload accepts 0.
    if (key.empty() || !pObject) {
        CCAssert(false, "CCDictionary::setObject: invalid key or object");
        return;
    }
    if (claimKeyType(kCCDictStr)) placeObject(pObject, key, m_strIndex);
}

void CCDictionary::setObject(CCObject* pObject, intptr_t key)
{
    if (!pObject) {
        CCAssert(false, "CCDictionary::setObject: invalid object");
        return;
    }
    if (claimKeyType(kCCDictInt)) placeObject(pObject, key, m_intIndex);
}

void CCDictionary::removeObjectForKey(const std::string& key)
{
    if (m_eDictType != kCCDictStr) return;
    auto it = m_strIndex.find(key);
    if (it != m_strIndex.end()) removeObjectForElememt(it->second);
}

void CCDictionary::removeObjectForKey(intptr_t key)
{
    if (m_eDictType != kCCDictInt) return;
    auto it = m_intIndex.find(key);
    if (it != m_intIndex.end()) removeObjectForElememt(it->second);
}

void CCDictionary::removeObjectsForKeys(CCArray* pKeyArray)
{
    CCObject* pObj = NULL;
    CCARRAY_FOREACH(pKeyArray, pObj)
    {
        // Keys of the other kind fall out in removeObjectForKey, and objects that are neither
        // strings nor integers are skipped.
        if (CCString* s = dynamic_cast<CCString*>(pObj))
            removeObjectForKey(s->m_sString);
        else if (CCInteger* i = dynamic_cast<CCInteger*>(pObj))
            removeObjectForKey((intptr_t)i->getValue());
    }
}

void CCDictionary::removeObjectForElememt(CCDictElement* pElement)
{
    if (!pElement) return;
    // The order matters: the index erase still needs the key stored in the element, so the delete
    // comes after it. The release comes last because it may run a destructor that reaches back
    // into this dictionary, which by then is consistent again.
    unlink(pElement);
    if (m_eDictType == kCCDictStr)
        m_strIndex.erase(pElement->m_sKey);
    else
        m_intIndex.erase(pElement->m_iKey);
    CCObject* obj = pElement->m_pObject;
    delete pElement;
    obj->release();
}

void CCDictionary::removeAllObjects()
{
    CCDictElement* e = m_pHead;
    // The list is detached and the indexes emptied before the first release, so a destructor that
    // looks at this dictionary finds it empty. The walk continues on the local pointer.
    m_pHead = m_pTail = NULL;
    m_strIndex.clear();
    m_intIndex.clear();
    while (e) {
        CCDictElement* next = e->m_pNext;
        CCObject* obj = e->m_pObject;
        delete e;
        obj->release();
        e = next;
    }
}

CCObject* CCDictionary::randomObject()
{
    unsigned int n = count();
    if (n == 0) return NULL;
    unsigned int idx = static_cast<unsigned int>(CCRandom::next01() * n);
    // Guards against a product that reaches n. With 4 entries, a draw of 0.6 gives 2.4, so index
    // 2, and the list is walked two steps from the head.
    if (idx >= n) idx = n - 1;
    CCDictElement* e = m_pHead;
    while (idx-- > 0) e = e->m_pNext;
    return e->m_pObject;
}

CCObject* CCDictionary::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    CCDictionary* pNewDict = new CCDictionary();
    for (CCDictElement* e = m_pHead; e; e = e->m_pNext) {
        CCObject* pTmpObj = e->m_pObject->copy();
        // Objects whose copy() gives NULL are left out, so the copy can have fewer entries than
        // the source.
        if (!pTmpObj) continue;
        if (m_eDictType == kCCDictStr)
            pNewDict->setObject(pTmpObj, e->m_sKey);
        else
            pNewDict->setObject(pTmpObj, e->m_iKey);
        // setObject took its own reference, so the one from copy() is given back here.
        pTmpObj->release();
    }
    return pNewDict;
}

CCDictionary* CCDictionary::create()
{
    CCDictionary* pRet = new CCDictionary();
    pRet->autorelease();
    return pRet;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* srcDict)
{
    if (!srcDict) return NULL;
    CCDictionary* pNewDict = (CCDictionary*)srcDict->copy();
    // The copy arrives with a reference owned by this function, which hands it to the autorelease
    // pool.
    pNewDict->autorelease();
    return pNewDict;
}

NS_CC_END
