/*
 * Lets a holder keep a pointer for a later call and find out then whether the object is still
 * there. enrol maps an object's address to a weak view of its token, and CLiveTarget looks the
 * address up once, in its constructor, so enrolling an object later does not change targets
 * already made.
 */
#include "Liveness/Liveness.h"

#include <unordered_map>
#include "base/CCObject.h"

CLiveToken::CLiveToken() : m_pAlive(std::make_shared<const char>(1)) {}

CLiveToken::CLiveToken(const CLiveToken&) : m_pAlive(std::make_shared<const char>(1)) {}

namespace {
std::unordered_map<const cocos2d::CCObject*, CLiveRef>& registry()
{
    static std::unordered_map<const cocos2d::CCObject*, CLiveRef> s_map;
    return s_map;
}
}  // namespace

namespace ns_Liveness {

void enrol(const cocos2d::CCObject* pObject, const CLiveToken& token)
{
    if (pObject) registry()[pObject] = CLiveRef(token);
}

void withdraw(const cocos2d::CCObject* pObject)
{
    registry().erase(pObject);
}

bool isEnrolled(const cocos2d::CCObject* pObject)
{
    return registry().count(pObject) != 0;
}

}  // namespace ns_Liveness

CLiveTarget::CLiveTarget(cocos2d::CCObject* pTarget) : m_pTarget(pTarget)
{
    if (!pTarget) return;
    auto it = registry().find(pTarget);
    if (it != registry().end()) {
        // An enrolled object whose token is already invalidated comes here too: it is not
        // retained, and get() gives null from the start.
        m_ref = it->second;
    } else {
        pTarget->retain();
        m_bRetained = true;
    }
}

CLiveTarget::CLiveTarget(const CLiveTarget& other)
    : m_pTarget(other.m_pTarget), m_bRetained(other.m_bRetained), m_ref(other.m_ref)
{
    if (m_bRetained) m_pTarget->retain();
}

CLiveTarget& CLiveTarget::operator=(const CLiveTarget& other)
{
    if (this != &other) {
        // Retained before reset() releases the old target: if both hold the same object at count
        // 2, it goes to 3 and back to 2.
        if (other.m_bRetained) other.m_pTarget->retain();
        reset();
        m_pTarget = other.m_pTarget;
        m_bRetained = other.m_bRetained;
        m_ref = other.m_ref;
    }
    return *this;
}

CLiveTarget::~CLiveTarget()
{
    reset();
}

cocos2d::CCObject* CLiveTarget::get() const
{
    if (!m_pTarget) return nullptr;
    return (m_bRetained || m_ref.isAlive()) ? m_pTarget : nullptr;
}

void CLiveTarget::reset()
{
    if (m_bRetained) m_pTarget->release();
    m_pTarget = nullptr;
    m_bRetained = false;
    m_ref = CLiveRef();
}
