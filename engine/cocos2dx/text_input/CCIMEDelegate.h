#ifndef __CC_IME_DELEGATE_H__
#define __CC_IME_DELEGATE_H__

#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Something that takes text from the input method: it registers with the dispatcher on
// construction and leaves it on destruction; at most one delegate is attached at a time.
class CCIMEDelegate
{
public:
    virtual ~CCIMEDelegate();

    // Ask the dispatcher to attach or detach this delegate; false when refused.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class CCIMEDispatcher;

    // Asked before attaching or detaching; the defaults refuse.
    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}

    // Text typed (valid UTF-8, len bytes) and the delete key, while attached.
    virtual void insertText(const char* text, int len)
    {
        CC_UNUSED_PARAM(text);
        CC_UNUSED_PARAM(len);
    }
    virtual void deleteBackward() {}

    CCIMEDelegate();
};

NS_CC_END

#endif
