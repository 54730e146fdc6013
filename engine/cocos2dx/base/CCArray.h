/*
 * Declares a reference-counted object list and the two macros that walk its raw store. The macros
 * read the public data member directly, taking the start of the pointer block and the element
 * count from it, so a loop makes no method call per element. Creation comes in pairs: static
 * create functions, and init functions for an object that has already been constructed. The
 * dictionary builds its key lists with this class and walks lists of keys to remove with the
 * forward macro.
 */
#ifndef __CC_ARRAY_H__
#define __CC_ARRAY_H__

#include "base/CCObject.h"

NS_CC_BEGIN

// The raw store behind CCArray; program code walks it through the macros below.
struct ccArray
{
    // Slots 0 to num - 1 are the ones the macros visit. It is unsigned, so num - 1 would wrap
    // round at zero.
    unsigned int num;
    unsigned int max;
    // A NULL slot ends a macro walk early, even when later slots hold objects.
    CCObject** arr;
};

// Both pointers are computed once, before the first pass: with num 3, __end__ is arr + 2 and slots
// 0, 1 and 2 are visited. Adding or removing objects inside the body therefore does not adjust the
// walk. The macro begins with a bare if, so an else written straight after the loop would bind to
// it. The array expression is evaluated several times and should have no side effects.
#define CCARRAY_FOREACH(__array__, __object__)                                                          \
    if ((__array__) && (__array__)->data->num > 0)                                                      \
        for (::cocos2d::CCObject **__arr__ = (__array__)->data->arr,                                    \
                                   **__end__ = (__array__)->data->arr + (__array__)->data->num - 1;     \
             __arr__ <= __end__ && (((__object__) = *__arr__) != NULL); __arr__++)

#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                                  \
    if ((__array__) && (__array__)->data->num > 0)                                                      \
        for (::cocos2d::CCObject **__arr__ = (__array__)->data->arr + (__array__)->data->num - 1,       \
                                   **__end__ = (__array__)->data->arr;                                  \
             __arr__ >= __end__ && (((__object__) = *__arr__) != NULL); __arr__--)

// An ordered list that retains what it holds.
class CCArray : public CCObject
{
public:
    ~CCArray();

    static CCArray* create();
    static CCArray* create(CCObject* pObject, ...);
    static CCArray* createWithObject(CCObject* pObject);
    static CCArray* createWithCapacity(unsigned int capacity);
    static CCArray* createWithArray(CCArray* otherArray);
    // Reads a plist whose root is an array; defined with the file utilities.
    static CCArray* createWithContentsOfFile(const char* pFileName);
    // The same, not autoreleased: the caller owns the reference.
    static CCArray* createWithContentsOfFileThreadSafe(const char* pFileName);

    bool init();
    bool initWithObject(CCObject* pObject);
    bool initWithObjects(CCObject* pObject, ...);
    bool initWithCapacity(unsigned int capacity);
    bool initWithArray(CCArray* otherArray);

    unsigned int count() const;
    unsigned int capacity() const;
    // Index of the object, or UINT_MAX when absent.
    unsigned int indexOfObject(CCObject* object) const;
    CCObject* objectAtIndex(unsigned int index);
    CCObject* lastObject();
    CCObject* randomObject();
    bool containsObject(CCObject* object) const;
    bool isEqualToArray(CCArray* pOtherArray);

    void addObject(CCObject* object);
    void addObjectsFromArray(CCArray* otherArray);
    void insertObject(CCObject* object, unsigned int index);
    void removeLastObject(bool bReleaseObj = true);
    void removeObject(CCObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeObjectsInArray(CCArray* otherArray);
    void removeAllObjects();
    void fastRemoveObject(CCObject* object);
    void fastRemoveObjectAtIndex(unsigned int index);
    void exchangeObject(CCObject* object1, CCObject* object2);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    void replaceObjectAtIndex(unsigned int uIndex, CCObject* pObject, bool bReleaseObject = true);
    void reverseObjects();
    void reduceMemoryFootprint();

    virtual CCObject* copyWithZone(CCZone* pZone);

    // Public because the macros expand in the caller's code. They test the array for NULL but not
    // this pointer.
    ccArray* data;

    CCArray();
    explicit CCArray(unsigned int capacity);

private:
    void ensureRoom(unsigned int extra);
};

NS_CC_END

#endif
