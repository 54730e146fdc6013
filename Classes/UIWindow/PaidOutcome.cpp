#include "UIWindow/PaidOutcome.h"

#include <rapidjson/document.h>

#include "Network/NetMethod.h"
#include "Network/ReplyCatchUp.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {

// The client's own codes of a reply that never came: 901 no network (nothing was sent), 902 the
// transfer failed or the status was not 200, 903 the reply did not read.
const int c_nCodeNoNetwork = 901;
const int c_nCodeTransferFailed = 902;
const int c_nCodeNotJson = 903;

enum E_Pending
{
    ePending_None,
    // On its way, or lost before its handler ran (the window closed, the message closed).
    ePending_Sent,
    ePending_Unknown,
    ePending_Made,
};

struct SC_Pending
{
    E_Pending eState = ePending_None;
    // The window's name only: the outcome is told whether the window is still open or not.
    std::string strWho;
    CPaidOutcome::Figures figures;
    std::string strBefore;
    // Seconds since the window last spoke of it: the outcome waits till that prompt has gone.
    float fSinceShown = 0.0f;
};

SC_Pending& pending()
{
    // Never destroyed: a window manager purged by another exit handler still resets it.
    static SC_Pending* s_pPending = new SC_Pending();
    return *s_pPending;
}

bool s_bHandling = false;
bool s_bFailureAsked = false;

void tell(const std::string& strText)
{
    SC_Pending& p = pending();
    cocos2d::CCLog("CPaidOutcome: %s: %s", p.strWho.c_str(), strText.c_str());
    CGuiAction::showPrompt(strText.c_str(), 0, 0, CUIWindow::kPromptFontSize, CUIWindow::kPromptFadeTime);
}

}  // namespace

CPaidOutcome::E_Reply CPaidOutcome::classify(const char* szReply)
{
    KVJsonEngine* pEngine = szReply && *szReply ? KVJsonEngine::create(szReply) : nullptr;
    if (!pEngine) return eReply_Unknown;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return eReply_Unknown;
    switch (code.GetInt()) {
    case 1: return eReply_Made;
    case c_nCodeTransferFailed:
    case c_nCodeNotJson: return eReply_Unknown;
    case c_nCodeNoNetwork:
    default: return eReply_Refused;
    }
}

void CPaidOutcome::sent(CUIWindow* pWindow, const Figures& figures)
{
    SC_Pending& p = pending();
    if (p.eState != ePending_None) {
        cocos2d::CCLog("CPaidOutcome::sent: the outcome of %s was not told before the next paid request", p.strWho.c_str());
    }
    p.eState = ePending_Sent;
    p.strWho = pWindow ? pWindow->getUIWndName() : "";
    p.figures = figures;
    p.strBefore = figures ? figures() : std::string();
    p.fSinceShown = 0.0f;
}

void CPaidOutcome::handled(E_Reply eReply, bool bFailureAsked)
{
    SC_Pending& p = pending();
    if (p.eState == ePending_None) return;
    p.fSinceShown = 0.0f;
    if (eReply == eReply_Unknown) {
        p.eState = ePending_Unknown;
    } else if (eReply == eReply_Made && bFailureAsked) {
        p.eState = ePending_Made;
    } else {
        reset();
    }
}

bool CPaidOutcome::takeFailureText()
{
    if (!s_bHandling) return false;
    s_bFailureAsked = true;
    return true;
}

CPaidOutcome::CHandling::CHandling(E_Reply eReply) : m_bPrevious(s_bHandling), m_bPreviousAsked(s_bFailureAsked)
{
    s_bHandling = eReply != eReply_Refused;
    s_bFailureAsked = false;
}

CPaidOutcome::CHandling::~CHandling()
{
    s_bHandling = m_bPrevious;
    s_bFailureAsked = m_bPreviousAsked;
}

bool CPaidOutcome::CHandling::failureAsked() const
{
    return s_bFailureAsked;
}

void CPaidOutcome::update(float dt)
{
    SC_Pending& p = pending();
    if (p.eState == ePending_None) return;
    p.fSinceShown += dt;
    if (CReplyCatchUp::isBehind() || CReplyCatchUp::outstanding() > 0) return;
    if (p.fSinceShown < ns_GuiAction::kPromptHoldTime + CUIWindow::kPromptFadeTime) return;
    // The reply parked behind the network message reaches its window when the player confirms it.
    if (p.eState == ePending_Sent && CTarnelsDelegate::shared()->hasParkedReply()) return;
    bool bMade = p.eState == ePending_Made;
    if (!bMade) {
        const std::string strAfter = p.figures ? p.figures() : std::string();
        bMade = strAfter != p.strBefore;
    }
    tell(CTablePool::shared()->getStrByKeyword(bMade ? "PaidRequestWentThrough" : "OperateFailed"));
    reset();
}

bool CPaidOutcome::isPending()
{
    return pending().eState != ePending_None;
}

void CPaidOutcome::reset()
{
    pending() = SC_Pending();
}
