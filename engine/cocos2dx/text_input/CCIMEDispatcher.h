#ifndef __CC_IME_DISPATCHER_H__
#define __CC_IME_DISPATCHER_H__

#include <vector>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

class CCIMEDelegate;

// Routes what the input method delivers to the one attached delegate. The platform calls the
// dispatch functions on the main thread; so does the testkit.
class CCIMEDispatcher
{
public:
    static CCIMEDispatcher* sharedDispatcher();

    // Text of nLen bytes (cut at a zero byte); invalid UTF-8 arrives as U+FFFD. A "\n" is
    // the return key.
    void dispatchInsertText(const char* pText, int nLen);
    void dispatchDeleteBackward();

    bool hasAttachedDelegate() const { return m_pDelegateWithIme != 0; }

protected:
    friend class CCIMEDelegate;

    void addDelegate(CCIMEDelegate* pDelegate);
    bool attachDelegateWithIME(CCIMEDelegate* pDelegate);
    bool detachDelegateWithIME(CCIMEDelegate* pDelegate);
    void removeDelegate(CCIMEDelegate* pDelegate);

private:
    CCIMEDispatcher();
    bool isRegistered(CCIMEDelegate* pDelegate) const;

    std::vector<CCIMEDelegate*> m_delegates;  // not owned: each leaves on destruction
    CCIMEDelegate* m_pDelegateWithIme;
};

NS_CC_END

#endif
