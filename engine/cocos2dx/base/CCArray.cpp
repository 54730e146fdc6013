/*
 * Implements a growable array of reference-counted objects in a C block behind data, where num
 * counts the slots in use and max those allocated. The array retains an object on entry and
 * releases it on removal, unless the caller asks it not to. The init methods go through
 * initWithCapacity(), which empties and frees an earlier block, so they may be called again.
 * Additions call ensureRoom() before they write. Removals change the list before they release,
 * because a release can run code that reads this array.
 */
#include "base/CCArray.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

NS_CC_BEGIN

namespace {
ccArray* newArray(unsigned int capacity)
{
    // ensureRoom() grows by doubling, which would loop forever from 0.
    if (capacity == 0) capacity = 1;
    ccArray* a = static_cast<ccArray*>(malloc(sizeof(ccArray)));
    a->num = 0;
    a->max = capacity;
    a->arr = static_cast<CCObject**>(calloc(capacity, sizeof(CCObject*)));
    return a;
}
}

// data must be NULL before init(), as initWithCapacity() would otherwise free an uninitialised
// pointer.
CCArray::CCArray() : data(NULL) { init(); }
CCArray::CCArray(unsigned int capacity) : data(NULL) { initWithCapacity(capacity); }

CCArray::~CCArray()
{
    if (data) {
        removeAllObjects();
        free(data->arr);
        free(data);
    }
}

CCArray* CCArray::create()
{
    CCArray* pArray = new CCArray();
    pArray->autorelease();
    return pArray;
}

CCArray* CCArray::createWithObject(CCObject* pObject)
{
    CCArray* pArray = new CCArray();
    pArray->initWithObject(pObject);
    pArray->autorelease();
    return pArray;
}

// The argument list must end with a null pointer, as the loop has no other way to find its end. A
// null first argument gives an empty array.
CCArray* CCArray::create(CCObject* pObject, ...)
{
    CCArray* pArray = create();
    if (pObject) {
        pArray->addObject(pObject);
        va_list args;
        va_start(args, pObject);
        CCObject* i = va_arg(args, CCObject*);
        while (i) {
            pArray->addObject(i);
            i = va_arg(args, CCObject*);
        }
        va_end(args);
    }
    return pArray;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity)
{
    CCArray* pArray = new CCArray(capacity);
    pArray->autorelease();
    return pArray;
}

// The new array holds the same objects, each retained once more, whereas copyWithZone() copies the
// elements. A null source gives an empty array.
CCArray* CCArray::createWithArray(CCArray* otherArray)
{
    CCArray* pArray = new CCArray(otherArray ? otherArray->count() : 1);
    if (otherArray) pArray->addObjectsFromArray(otherArray);
    pArray->autorelease();
    return pArray;
}

bool CCArray::init() { return initWithCapacity(1); }

bool CCArray::initWithObject(CCObject* pObject)
{
    initWithCapacity(1);
    addObject(pObject);
    return true;
}

bool CCArray::initWithObjects(CCObject* pObject, ...)
{
    initWithCapacity(1);
    // A null first object reports failure, yet leaves the array empty and usable.
    if (!pObject) return false;
    addObject(pObject);
    va_list args;
    va_start(args, pObject);
    CCObject* i = va_arg(args, CCObject*);
    while (i) {
        addObject(i);
        i = va_arg(args, CCObject*);
    }
    va_end(args);
    return true;
}

bool CCArray::initWithCapacity(unsigned int capacity)
{
    if (data) {
        removeAllObjects();
        free(data->arr);
        free(data);
    }
    data = newArray(capacity);
    return true;
}

bool CCArray::initWithArray(CCArray* otherArray)
{
    initWithCapacity(otherArray ? otherArray->count() : 1);
    if (otherArray) addObjectsFromArray(otherArray);
    return true;
}

unsigned int CCArray::count() const { return data->num; }
unsigned int CCArray::capacity() const { return data->max; }

// Compares pointers, not contents, and returns the first match; UINT_MAX means not found.
// isEqualToArray() goes by isEqual() instead.
unsigned int CCArray::indexOfObject(CCObject* object) const
{
    for (unsigned int i = 0; i < data->num; ++i) {
        if (data->arr[i] == object) return i;
    }
    return UINT_MAX;
}

CCObject* CCArray::objectAtIndex(unsigned int index)
{
    if (index >= data->num) {
        CCAssert(false, "CCArray::objectAtIndex: index out of range");
        return NULL;
    }
    return data->arr[index];
}

CCObject* CCArray::lastObject()
{
    return data->num > 0 ? data->arr[data->num - 1] : NULL;
}

CCObject* CCArray::randomObject()
{
    if (data->num == 0) return NULL;
    unsigned int idx = static_cast<unsigned int>(CCRandom::next01() * data->num);
    // Covers a product that reaches num, as when next01() yields 1: with 4 objects, index 4
    // becomes 3.
    if (idx >= data->num) idx = data->num - 1;
    return data->arr[idx];
}

bool CCArray::containsObject(CCObject* object) const { return indexOfObject(object) != UINT_MAX; }

bool CCArray::isEqualToArray(CCArray* other)
{
    if (!other || other->count() != count()) return false;
    for (unsigned int i = 0; i < count(); ++i) {
        if (!data->arr[i]->isEqual(other->data->arr[i])) return false;
    }
    return true;
}

void CCArray::ensureRoom(unsigned int extra)
{
    // Capacity doubles, so repeated additions rarely reallocate: with num 4, max 4 and extra 5 it
    // goes from 4 to 8 to 16.
    if (data->num + extra <= data->max) return;
    unsigned int newMax = data->max;
    while (newMax < data->num + extra) newMax *= 2;
    CCObject** grown = static_cast<CCObject**>(realloc(data->arr, newMax * sizeof(CCObject*)));
    if (!grown) {
        CCLog("CCArray::ensureRoom: out of memory");
        abort();
    }
    data->arr = grown;
    data->max = newMax;
}

void CCArray::addObject(CCObject* object)
{
    if (!object) {
        CCAssert(false, "CCArray::addObject: object is null");
        return;
    }
    ensureRoom(1);
    object->retain();
    data->arr[data->num++] = object;
}

void CCArray::addObjectsFromArray(CCArray* otherArray)
{
    if (!otherArray) return;
    // Copy first: the other array may be this one.
    unsigned int n = otherArray->count();
    ensureRoom(n);
    // n is fixed beforehand, so adding [A, B] to itself ends as [A, B, A, B] instead of chasing
    // its own growing count.
    for (unsigned int i = 0; i < n; ++i) addObject(otherArray->data->arr[i]);
}

void CCArray::insertObject(CCObject* object, unsigned int index)
{
    // An index equal to num is allowed and appends.
    if (!object || index > data->num) {
        CCAssert(false, "CCArray::insertObject: invalid object or index");
        return;
    }
    ensureRoom(1);
    memmove(&data->arr[index + 1], &data->arr[index], (data->num - index) * sizeof(CCObject*));
    object->retain();
    data->arr[index] = object;
    ++data->num;
}

void CCArray::removeLastObject(bool bReleaseObj)
{
    if (data->num == 0) {
        CCAssert(false, "CCArray::removeLastObject: array is empty");
        return;
    }
    removeObjectAtIndex(data->num - 1, bReleaseObj);
}

void CCArray::removeObject(CCObject* object, bool bReleaseObj)
{
    unsigned int index = indexOfObject(object);
    if (index != UINT_MAX) removeObjectAtIndex(index, bReleaseObj);
}

// With bReleaseObj false the array's reference is not dropped but passes to the caller, who must
// release it.
void CCArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj)
{
    if (index >= data->num) {
        CCAssert(false, "CCArray::removeObjectAtIndex: index out of range");
        return;
    }
    CCObject* object = data->arr[index];
    --data->num;
    // num is already one lower, so num - index counts just the objects behind the gap: of 5
    // objects with index 1 removed, 3 move.
    memmove(&data->arr[index], &data->arr[index + 1], (data->num - index) * sizeof(CCObject*));
    if (bReleaseObj) object->release();
}

// Takes out one occurrence per entry, the first, so a duplicate stays unless it is listed as
// often.
void CCArray::removeObjectsInArray(CCArray* otherArray)
{
    if (!otherArray) return;
    for (unsigned int i = 0; i < otherArray->count(); ++i) removeObject(otherArray->data->arr[i]);
}

void CCArray::removeAllObjects()
{
    // Detach the list first: releasing may run destructors that look at this array.
    while (data->num > 0) {
        // num drops before the release, so a destructor sees only the objects still held. The
        // capacity stays as it was.
        CCObject* object = data->arr[--data->num];
        object->release();
    }
}

void CCArray::fastRemoveObjectAtIndex(unsigned int index)
{
    if (index >= data->num) {
        CCAssert(false, "CCArray::fastRemoveObjectAtIndex: index out of range");
        return;
    }
    CCObject* object = data->arr[index];
    // The last object fills the gap, which saves the shift but changes the order: removing index 1
    // from [A, B, C, D] gives [A, D, C].
    data->arr[index] = data->arr[--data->num];
    object->release();
}

void CCArray::fastRemoveObject(CCObject* object)
{
    unsigned int index = indexOfObject(object);
    if (index != UINT_MAX) fastRemoveObjectAtIndex(index);
}

// Swaps the first occurrence of each object and does nothing if either is absent.
void CCArray::exchangeObject(CCObject* object1, CCObject* object2)
{
    unsigned int i1 = indexOfObject(object1);
    unsigned int i2 = indexOfObject(object2);
    if (i1 == UINT_MAX || i2 == UINT_MAX) return;
    exchangeObjectAtIndex(i1, i2);
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2)
{
    if (index1 >= data->num || index2 >= data->num) {
        CCAssert(false, "CCArray::exchangeObjectAtIndex: index out of range");
        return;
    }
    CCObject* tmp = data->arr[index1];
    data->arr[index1] = data->arr[index2];
    data->arr[index2] = tmp;
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* pObject, bool bReleaseObject)
{
    if (index >= data->num || !pObject) {
        CCAssert(false, "CCArray::replaceObjectAtIndex: invalid object or index");
        return;
    }
    // Retained before the old object is released, so replacing an object with itself cannot
    // destroy it.
    pObject->retain();
    CCObject* old = data->arr[index];
    data->arr[index] = pObject;
    if (bReleaseObject) old->release();
}

void CCArray::reverseObjects()
{
    // Also guards the subtraction below: with num 0, num - 1 would wrap to UINT_MAX and the loop
    // would run outside the block.
    if (data->num < 2) return;
    for (unsigned int i = 0, j = data->num - 1; i < j; ++i, --j) {
        CCObject* tmp = data->arr[i];
        data->arr[i] = data->arr[j];
        data->arr[j] = tmp;
    }
}

void CCArray::reduceMemoryFootprint()
{
    // Keeps at least one slot, which the doubling in ensureRoom() needs. If realloc fails, the old
    // block and its capacity stay in use.
    unsigned int newMax = data->num > 0 ? data->num : 1;
    if (newMax == data->max) return;
    CCObject** shrunk = static_cast<CCObject**>(realloc(data->arr, newMax * sizeof(CCObject*)));
    if (shrunk) {
        data->arr = shrunk;
        data->max = newMax;
    }
}

// The result is not autoreleased, so the caller owns a reference and must release it. Elements
// whose copy() returns null are left out, which makes the result shorter.
CCObject* CCArray::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    // A deep copy: each element is copied, as the engine does.
    CCArray* pArray = new CCArray(data->num > 0 ? data->num : 1);
    for (unsigned int i = 0; i < data->num; ++i) {
        CCObject* element = data->arr[i]->copy();
        if (element) {
            pArray->addObject(element);
            element->release();
        }
    }
    return pArray;
}

NS_CC_END
