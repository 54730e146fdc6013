/*
 * Starts a delegate off unregistered and, when it is destroyed, makes its dispatcher forget it.
 */
#include "touch/CCTouchDelegateProtocol.h"

#include "touch/CCTouchDispatcher.h"

NS_CC_BEGIN

CCTouchDelegate::CCTouchDelegate()
    : m_nExclusiveLevel(0), m_penetrateRect(CCRectZero), m_bMoveInPenetrateRect(false), m_pRegisteredDispatcher(NULL)
{
}

CCTouchDelegate::~CCTouchDelegate()
{
    if (m_pRegisteredDispatcher) m_pRegisteredDispatcher->forgetDelegate(this);
}

NS_CC_END
