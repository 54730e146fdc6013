#ifndef __UINODE_COUNT_DOWN_H__
#define __UINODE_COUNT_DOWN_H__

#include <string>
#include "Liveness/Liveness.h"
#include "scene/CCNode.h"

namespace cocos2d {
class CCString;
}

// The owner's callback: the time left as "hh:mm:ss", the seconds left, and whether the count ran out.
typedef void (cocos2d::CCObject::*SEL_CountDownCallFunc)(cocos2d::CCString*, int, bool);
#define countdown_selector(_SELECTOR) (SEL_CountDownCallFunc)(&_SELECTOR)

namespace ns_CUINode_Count_Down {
extern const char* const time_string_pattern;
extern const char* const time_string_zero;
}  // namespace ns_CUINode_Count_Down

// An invisible node counting whole seconds down once a second, reporting the time left to its
// owner. A count of N reports N-1 ... 0 on its first N ticks and finishes on tick N+1. The owner
// is called only while it exists.
class CUINode_Count_Down : public cocos2d::CCNode
{
public:
    CREATE_FUNC(CUINode_Count_Down);
    CUINode_Count_Down();
    virtual ~CUINode_Count_Down();

    virtual void doSomethingDetail(int nElapsed, int nTarget);

    bool initWithSecondCountAndCallFuncO(int nSeconds, cocos2d::CCObject* pOwner, SEL_CountDownCallFunc pfnCallback);
    // Every second for a target of at least 1, else once after a second.
    void scheduleTarget();
    // Stops the tick and starts the count again from zero; scheduleTarget starts it.
    void updateTargetSecond(int nSeconds);
    void tick(float dt);
    // "hh:mm:ss" (more hour digits past 99 hours); a negative count gives "".
    static void changTimeToString(int nSeconds, std::string& strOut);
    void changTimeToStringAndNotify(int nSecondsLeft);

    int getTargetSecond() const { return m_nTargetSecond; }
    int getElapsedSecond() const { return m_nElapsedSecond; }
    bool isFinished() const { return m_bFinished; }

private:
    void notify(const char* szText, int nSecondsLeft);

    int m_nTargetSecond;
    int m_nElapsedSecond;
    CLiveTarget m_owner;
    SEL_CountDownCallFunc m_pfnCallback;
    bool m_bFinished;
};

#endif
