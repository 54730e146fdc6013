/*
 * Keeps the list of live input delegates and passes typed text and delete keys to the attached
 * one. Delegates join and leave the list in their base constructor and destructor, and their
 * attach and detach requests come here to be agreed. The attached pointer is the state all of this
 * shares; while it is null, input is dropped.
 */
#include "text_input/CCIMEDispatcher.h"

#include <algorithm>
#include <cstring>
#include <string>
#include "label_nodes/ccUTF8.h"
#include "text_input/CCIMEDelegate.h"

NS_CC_BEGIN

CCIMEDelegate::CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

CCIMEDelegate::~CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool CCIMEDelegate::attachWithIME() { return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool CCIMEDelegate::detachWithIME() { return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

CCIMEDispatcher::CCIMEDispatcher() : m_pDelegateWithIme(0) {}

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher()
{
    // Never destroyed: delegates still alive at exit must find it when they leave.
    static CCIMEDispatcher* s_dispatcher = new CCIMEDispatcher();
    return s_dispatcher;
}

bool CCIMEDispatcher::isRegistered(CCIMEDelegate* pDelegate) const
{
    return std::find(m_delegates.begin(), m_delegates.end(), pDelegate) != m_delegates.end();
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* pDelegate)
{
    if (pDelegate && !isRegistered(pDelegate)) m_delegates.push_back(pDelegate);
}

// No didDetachWithIME is sent: this runs from the base destructor, when the derived part of the
// delegate is already gone.
void CCIMEDispatcher::removeDelegate(CCIMEDelegate* pDelegate)
{
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), pDelegate), m_delegates.end());
    if (m_pDelegateWithIme == pDelegate) m_pDelegateWithIme = 0;
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* pDelegate)
{
    if (!pDelegate || !isRegistered(pDelegate)) return false;
    if (m_pDelegateWithIme) {
        // The attached one must let go and the new one must accept, or nothing changes.
        if (!m_pDelegateWithIme->canDetachWithIME() || !pDelegate->canAttachWithIME()) return false;
        CCIMEDelegate* old = m_pDelegateWithIme;
        // Cleared before the callback, so the old delegate already sees itself as detached.
        m_pDelegateWithIme = 0;
        old->didDetachWithIME();
    } else if (!pDelegate->canAttachWithIME()) {
        return false;
    }
    m_pDelegateWithIme = pDelegate;
    pDelegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* pDelegate)
{
    // Only the current holder can detach, and only if it agrees.
    if (!pDelegate || m_pDelegateWithIme != pDelegate || !pDelegate->canDetachWithIME()) return false;
    m_pDelegateWithIme = 0;
    pDelegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* pText, int nLen)
{
    if (!m_pDelegateWithIme || !pText || nLen <= 0) return;
    const void* zero = memchr(pText, 0, (size_t)nLen);
    // Five bytes "ab", zero, "cd" are cut to a length of 2.
    size_t len = zero ? (size_t)((const char*)zero - pText) : (size_t)nLen;
    if (len == 0) return;
    std::string text = cc_utf8_sanitize(pText, len);
    // The length is taken from the sanitized text, as replacing bad bytes can change it. The
    // pointer is valid only during this call.
    m_pDelegateWithIme->insertText(text.c_str(), (int)text.size());
}

void CCIMEDispatcher::dispatchDeleteBackward()
{
    if (m_pDelegateWithIme) m_pDelegateWithIme->deleteBackward();
}

NS_CC_END
