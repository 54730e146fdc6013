/*
 * Text macros that write repeated class code: namespace brackets, two-step creation, fields with
 * accessors, and cleanup helpers. The CC_PROPERTY family only declares its accessors, so the class
 * must define them, while the CC_SYNTHESIZE family supplies the bodies too. Each field macro ends
 * in a public section, so whatever follows it in the class is public until the next access label.
 */
#ifndef __CC_PLATFORM_MACROS_H__
#define __CC_PLATFORM_MACROS_H__

// Namespaces and the property/ownership macros the program's classes are written with.

#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
// Has no trailing semicolon; the line that uses it supplies one.
#define USING_NS_CC using namespace cocos2d
#define CC_DLL

#define CC_TARGET_PLATFORM_LINUX 5
#define CC_TARGET_PLATFORM CC_TARGET_PLATFORM_LINUX

// Two-step creation: construct, then call init(), which may fail. Success returns an object whose
// first reference belongs to the pool; failure deletes it at once and returns NULL, so callers
// must check. The type needs a default constructor and an init() that takes no arguments and gives
// a result usable as a condition.
#define CREATE_FUNC(__TYPE__)                 \
    static __TYPE__* create()                 \
    {                                         \
        __TYPE__* pRet = new __TYPE__();      \
        if (pRet && pRet->init()) {           \
            pRet->autorelease();              \
            return pRet;                      \
        }                                     \
        delete pRet;                          \
        return NULL;                          \
    }

#define NODE_FUNC(__TYPE__) CREATE_FUNC(__TYPE__)

// Declares a virtual getter without a body; a class that uses this and never defines the getter
// fails to link.
#define CC_PROPERTY_READONLY(varType, varName, funName) \
protected:                                              \
    varType varName;                                    \
public:                                                 \
    virtual varType get##funName(void);

#define CC_PROPERTY_READONLY_PASS_BY_REF(varType, varName, funName) \
protected:                                                          \
    varType varName;                                                \
public:                                                             \
    virtual const varType& get##funName(void);

// As an example, CC_PROPERTY(int, m_nTag, Tag) declares a protected int m_nTag plus getTag() and
// setTag(int), both still to be defined by the class.
#define CC_PROPERTY(varType, varName, funName) \
protected:                                     \
    varType varName;                           \
public:                                        \
    virtual varType get##funName(void);        \
    virtual void set##funName(varType var);

#define CC_PROPERTY_PASS_BY_REF(varType, varName, funName) \
protected:                                                 \
    varType varName;                                       \
public:                                                    \
    virtual const varType& get##funName(void);             \
    virtual void set##funName(const varType& var);

#define CC_SYNTHESIZE_READONLY(varType, varName, funName) \
protected:                                                \
    varType varName;                                      \
public:                                                   \
    virtual varType get##funName(void) const { return varName; }

// The getter returns a reference to the field itself, so the caller sees later changes and must
// not use it after the object is gone.
#define CC_SYNTHESIZE_READONLY_PASS_BY_REF(varType, varName, funName) \
protected:                                                            \
    varType varName;                                                  \
public:                                                               \
    virtual const varType& get##funName(void) const { return varName; }

// The setter is a plain assignment; for a pointer to a CCObject it takes no reference, which is
// what CC_SYNTHESIZE_RETAIN adds.
#define CC_SYNTHESIZE(varType, varName, funName)                      \
protected:                                                            \
    varType varName;                                                  \
public:                                                               \
    virtual varType get##funName(void) const { return varName; }      \
    virtual void set##funName(varType var) { varName = var; }

#define CC_SYNTHESIZE_PASS_BY_REF(varType, varName, funName)               \
protected:                                                                 \
    varType varName;                                                       \
public:                                                                    \
    virtual const varType& get##funName(void) const { return varName; }    \
    virtual void set##funName(const varType& var) { varName = var; }

// For pointers to reference-counted objects. The new value is retained before the old one is
// released, because the old one may hold the last reference to the new one. The setter reads the
// field, so the constructor must first set it to null, and the destructor must release it; the
// macro writes neither. The field is private here, so subclasses go through the accessors.
#define CC_SYNTHESIZE_RETAIN(varType, varName, funName)          \
private:                                                         \
    varType varName;                                             \
public:                                                          \
    virtual varType get##funName(void) const { return varName; } \
    virtual void set##funName(varType var)                       \
    {                                                            \
        if (varName != var) {                                    \
            CC_SAFE_RETAIN(var);                                 \
            CC_SAFE_RELEASE(varName);                            \
            varName = var;                                       \
        }                                                        \
    }

// Deleting null is harmless, so no test is needed. The do/while (0) wrapper makes the macro one
// statement, usable before an else. The argument is expanded more than once, so it must have no
// side effects.
#define CC_SAFE_DELETE(p)        do { delete (p); (p) = 0; } while (0)
#define CC_SAFE_DELETE_ARRAY(p)  do { delete[] (p); (p) = 0; } while (0)
#define CC_SAFE_FREE(p)          do { if (p) { free(p); (p) = 0; } } while (0)
// Leaves the pointer as it was, possibly pointing at a deleted object; use the _NULL form when the
// variable will be read again.
#define CC_SAFE_RELEASE(p)       do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p)  do { if (p) { (p)->release(); (p) = 0; } } while (0)
#define CC_SAFE_RETAIN(p)        do { if (p) { (p)->retain(); } } while (0)
// Cannot be wrapped in do/while (0) like the macros above, since the break would then leave only
// the wrapper and not the caller's loop.
#define CC_BREAK_IF(cond)        if (cond) break
#define CC_UNUSED_PARAM(unusedparam) (void)(unusedparam)

#endif
