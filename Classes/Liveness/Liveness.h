#ifndef __LIVENESS_H__
#define __LIVENESS_H__

#include <memory>

namespace cocos2d {
class CCObject;
}

// Whether an object kept for a later call still exists. Windows are destroyed when they close and
// singletons when they are purged, while a reply, a parked reply or a prompt callback may still
// name them; a holder checks the object's token before it calls.

// Owned by the object it stands for; it dies with it (or earlier, through invalidate).
class CLiveToken
{
public:
    CLiveToken();
    ~CLiveToken() = default;
    // A copy belongs to another object, so it gets a token of its own.
    CLiveToken(const CLiveToken&);
    CLiveToken& operator=(const CLiveToken&) { return *this; }

    // For owners that end before their memory does (a purged singleton, a cleared window).
    void invalidate() { m_pAlive.reset(); }
    bool isValid() const { return m_pAlive != nullptr; }

private:
    friend class CLiveRef;
    std::shared_ptr<const char> m_pAlive;
};

// A weak view of a token; an empty reference is never alive.
class CLiveRef
{
public:
    CLiveRef() = default;
    explicit CLiveRef(const CLiveToken& token) : m_pAlive(token.m_pAlive) {}
    bool isAlive() const { return !m_pAlive.expired(); }

private:
    std::weak_ptr<const char> m_pAlive;
};

namespace ns_Liveness {
// Objects known to callers only by pointer enrol their token; the destructor withdraws it.
void enrol(const cocos2d::CCObject* pObject, const CLiveToken& token);
void withdraw(const cocos2d::CCObject* pObject);
bool isEnrolled(const cocos2d::CCObject* pObject);
}  // namespace ns_Liveness

// A target kept for a later call. An enrolled object is held weakly and reads as null once it is
// gone; any other object is retained until the holder lets it go, as the engine's call actions do.
class CLiveTarget
{
public:
    CLiveTarget() = default;
    explicit CLiveTarget(cocos2d::CCObject* pTarget);
    CLiveTarget(const CLiveTarget& other);
    CLiveTarget& operator=(const CLiveTarget& other);
    ~CLiveTarget();

    // The target while it exists, else null.
    cocos2d::CCObject* get() const;
    // Whether a target was given at all (gone or not).
    bool isSet() const { return m_pTarget != nullptr; }
    void reset();

private:
    cocos2d::CCObject* m_pTarget = nullptr;
    bool m_bRetained = false;
    CLiveRef m_ref;
};

#endif
