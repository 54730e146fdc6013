/*
 * Carries an object and a member-function pointer through the action system: a factory fills the
 * action in, and update makes the call when the action runs. The reference taken in setTarget is
 * given back in the destructor.
 */
#include "modules/UIWidget/UIExecuteFunction.h"

USING_NS_CC;

namespace KelvoUI {

CCExecuteFunction::CCExecuteFunction()
    : m_pFunctionTarget(NULL), m_pfnCall(NULL), m_pfnCallWithParameter(NULL), m_pParameter(NULL)
{
}

CCExecuteFunction::~CCExecuteFunction() { CC_SAFE_RELEASE(m_pFunctionTarget); }

void CCExecuteFunction::setTarget(CCObject* pTarget)
{
    // An earlier target would not be released here, so this is for an action that has none yet;
    // each factory calls it at most once, on a new action.
    pTarget->retain();
    m_pFunctionTarget = pTarget;
}

CCExecuteFunction* CCExecuteFunction::create(CCObject* pTarget, SEL_CallFunc pfn)
{
    CCExecuteFunction* pAction = new CCExecuteFunction();
    if (pTarget && pfn) {
        pAction->setTarget(pTarget);
        pAction->m_pfnCall = pfn;
    }
    pAction->autorelease();
    return pAction;
}

CCExecuteFunction* CCExecuteFunction::createByParameter(CCObject* pTarget, SEL_CallFuncP pfn, void* pParameter)
{
    CCExecuteFunction* pAction = new CCExecuteFunction();
    // With any piece missing the caller still gets a valid action: its target stays null and
    // update returns at once. A null pParameter counts as missing too.
    if (pTarget && pfn && pParameter) {
        pAction->setTarget(pTarget);
        pAction->m_pfnCallWithParameter = pfn;
        pAction->m_pParameter = pParameter;
    }
    pAction->autorelease();
    return pAction;
}

void CCExecuteFunction::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (!m_pFunctionTarget) return;
    // The call may stop and so destroy this action (and its reference): hold the target and
    // read the pieces first, touching no member afterwards.
    CCObject* pTarget = m_pFunctionTarget;
    SEL_CallFunc pfnCall = m_pfnCall;
    SEL_CallFuncP pfnCallWithParameter = m_pfnCallWithParameter;
    void* pParameter = m_pParameter;
    pTarget->retain();
    if (pfnCall)
        (pTarget->*pfnCall)();
    else if (pfnCallWithParameter)
        (pTarget->*pfnCallWithParameter)(pParameter);
    pTarget->release();
}

CCObject* CCExecuteFunction::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    return NULL;
}

CCFiniteTimeAction* CCExecuteFunction::reverse() { return NULL; }

}  // namespace KelvoUI
