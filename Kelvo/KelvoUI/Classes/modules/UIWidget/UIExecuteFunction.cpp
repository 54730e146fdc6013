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
    // The action is spent before the call, which may stop it and so destroy it.
    CCObject* pTarget = m_pFunctionTarget;
    m_pFunctionTarget = NULL;
    if (m_pfnCall)
        (pTarget->*m_pfnCall)();
    else if (m_pfnCallWithParameter)
        (pTarget->*m_pfnCallWithParameter)(m_pParameter);
    pTarget->release();
}

CCObject* CCExecuteFunction::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    return NULL;
}

CCFiniteTimeAction* CCExecuteFunction::reverse() { return NULL; }

}  // namespace KelvoUI
