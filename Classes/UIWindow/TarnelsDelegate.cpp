#include "UIWindow/TarnelsDelegate.h"

#include <utility>
#include "base/CCConsole.h"

namespace {
CTarnelsDelegate* s_pDelegate = nullptr;
}

CTarnelsDelegate* CTarnelsDelegate::shared()
{
    if (!s_pDelegate) s_pDelegate = new CTarnelsDelegate();
    return s_pDelegate;
}

void CTarnelsDelegate::purgeShared()
{
    if (!s_pDelegate) return;
    CTarnelsDelegate* pDelegate = s_pDelegate;
    s_pDelegate = nullptr;
    pDelegate->release();
}

CTarnelsDelegate::CTarnelsDelegate()
{
    ns_Liveness::enrol(this, m_liveToken);
}

CTarnelsDelegate::~CTarnelsDelegate()
{
    ns_Liveness::withdraw(this);
}

void CTarnelsDelegate::timer(float) {}

void CTarnelsDelegate::setHttpEngineData(cocos2d::CCObject* pTarget, SEL_HttpReply pfnCallback, std::string strReply)
{
    dropHttpEngineResponse();
    m_parkedTarget = CLiveTarget(pTarget);
    m_pfnParkedCallback = pfnCallback;
    m_strParkedReply = std::move(strReply);
    m_bParked = true;
}

void CTarnelsDelegate::exeHttpEngineResponse()
{
    if (!m_bParked) return;
    m_bParked = false;
    // Held for the call: the callback may purge this delegate or close the target's window.
    CLiveTarget target = m_parkedTarget;
    SEL_HttpReply pfnCallback = m_pfnParkedCallback;
    std::string strReply = std::move(m_strParkedReply);
    m_parkedTarget.reset();
    cocos2d::CCObject* pTarget = target.get();
    if (!pTarget || !pfnCallback) {
        if (target.isSet()) cocos2d::CCLog("CTarnelsDelegate::exeHttpEngineResponse: the reply's target is gone");
        return;
    }
    (pTarget->*pfnCallback)(const_cast<char*>(strReply.c_str()));
}

void CTarnelsDelegate::dropHttpEngineResponse()
{
    if (!m_bParked) return;
    m_bParked = false;
    CLiveTarget target = m_parkedTarget;
    std::string strReply = std::move(m_strParkedReply);
    m_parkedTarget.reset();
    m_pfnParkedCallback = nullptr;
    cocos2d::CCLog("CTarnelsDelegate::dropHttpEngineResponse: a parked reply was dropped undelivered");
    CParkedReplyListener* pListener = dynamic_cast<CParkedReplyListener*>(target.get());
    if (pListener) pListener->onParkedReplyDropped(strReply);
}
