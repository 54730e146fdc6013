/*
 * Gives windows their common machinery: binding a layout page, finding and filling widgets,
 * hooking buttons, checking opening arguments and sending requests. A paid send hands over a way
 * to read the player's figures, queues its handler and goes out; the reply comes first to
 * onPaidReply, which classifies it and runs the oldest queued handler under that verdict. While
 * the session is behind the server, or the window is reading its own figures, holdPaidControls
 * disables the paid controls and remembers them. When both have ended, it sets each remembered
 * control by canUsePaidControl. A touch's start is noted against the remembered controls, so that
 * its end can tell the player why they do not answer.
 */
#include "UIWindow/UIWindow.h"

#include <algorithm>
#include <cstdio>

#include "Audio/AudioManager.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/ReplyCatchUp.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Login/SessionCatchUp.h"
#include "UIWindow/PaidOutcome.h"
#include "Config/DeviceConfig.h"
#include "UIWindow/UIWindowDB.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowFactory.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "actions/CCAction.h"
#include "base/CCAffineTransform.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "touch/CCTouch.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using KelvoUI::CUIInterface;
using KelvoUI::CUINode;
using KelvoUI::CUINode_SpriteButton;
using KelvoUI::CUINode_Text;
using KelvoUI::CUINode_Texture;

const float CUIWindow::kPromptFontSize = 24.0f;
const float CUIWindow::kPromptFadeTime = 1.0f;

namespace {
// getUIWndName indexes this array with the window id, so the entries of UIWindowList.def must
// stand in id order without gaps, or log lines name the wrong class.
const char* const c_szClassNames[] = {
#define UIWND_ENTRY(Id, Class, Key) #Class,
#include "UIWindow/UIWindowList.def"
#undef UIWND_ENTRY
};

// Keeps a node where it stands against a widget's centre while the widget's window moves (the
// rename window slides back down as typing ends), so the held reason stays on its control.
class CFollowWidget : public cocos2d::CCAction
{
public:
    static CFollowWidget* create(CUINode* pWidget)
    {
        CFollowWidget* pAction = new CFollowWidget(pWidget);
        pAction->autorelease();
        return pAction;
    }
    ~CFollowWidget() override { m_pWidget->release(); }
    void startWithTarget(cocos2d::CCNode* pTarget) override
    {
        cocos2d::CCAction::startWithTarget(pTarget);
        // The distance is fixed once, in the coordinates of the node's parent, so the node must
        // have a parent when the action starts. With the node at (300, 200) and the widget's
        // centre at (280, 150) it is (20, 50); once the window has slid down by 40, step puts the
        // node at (300, 160).
        m_offset = pTarget->getPosition() - centre();
    }
    void step(float) override
    {
        // centre() converts through the node's parent and the widget's place on the stage. When
        // either is gone the node stays where it last stood.
        if (m_pWidget->isRunning() && m_pTarget->getParent()) m_pTarget->setPosition(centre() + m_offset);
    }
    // Until the node goes (the prompt removes itself after its fade).
    bool isDone() override { return false; }

private:
    // The widget is retained because the action may outlive the window's page; the destructor
    // gives it back.
    explicit CFollowWidget(CUINode* pWidget) : m_pWidget(pWidget) { m_pWidget->retain(); }
    cocos2d::CCPoint centre()
    {
        const cocos2d::CCSize size = m_pWidget->getContentSize();
        // The widget and the node hang under different parents, so the centre goes through world
        // coordinates to become comparable with the node's position.
        return m_pTarget->getParent()->convertToNodeSpace(
            m_pWidget->convertToWorldSpace(cocos2d::CCPoint(size.width / 2, size.height / 2)));
    }
    CUINode* m_pWidget;
    cocos2d::CCPoint m_offset;
};

// The control and every parent are visible.
bool isShown(CUINode* pControl)
{
    for (cocos2d::CCNode* pNode = pControl; pNode; pNode = pNode->getParent())
        if (!pNode->isVisible()) return false;
    return true;
}

// The point (on the screen) lies in the control's box.
bool isUnder(CUINode* pControl, const cocos2d::CCPoint& point)
{
    // The qualified call takes the node's plain content size even if the widget class overrides
    // getContentSize. The point is converted into the control's own space, so the box starts at
    // (0, 0) whatever the control's position or scale.
    const cocos2d::CCSize size = pControl->CCNode::getContentSize();
    return cocos2d::CCRect(0.0f, 0.0f, size.width, size.height).containsPoint(pControl->convertToNodeSpace(point));
}

// The letters are those of checkParams' kinds string. A type without a letter gives "-", which
// only '?' accepts there.
const char* kindName(cc_objval::E_ObjType eType)
{
    switch (eType) {
    case cc_objval::E_OBJ_BOOL: return "b";
    case cc_objval::E_OBJ_INT: return "i";
    case cc_objval::E_OBJ_FLOAT: return "f";
    case cc_objval::E_OBJ_STRING: return "s";
    default: return "-";
    }
}
}  // namespace

CUIWindow::CUIWindow() : m_pUIInterface(nullptr)
{
    ns_Liveness::enrol(this, m_liveToken);
}

CUIWindow::~CUIWindow()
{
    // Controls still held are released as they are. The rule cannot be asked here, since a virtual
    // call from this destructor no longer reaches the derived window's canUsePaidControl.
    releaseHeldControls();
    ns_Liveness::withdraw(this);
    m_liveToken.invalidate();
    if (m_pUIInterface) m_pUIInterface->release();
}

// These defaults do nothing, so a window overrides only the events, saves and touches it cares
// about.
void CUIWindow::onEvent(int, cc_params*) {}
void CUIWindow::onExit(cc_params*) {}
void CUIWindow::onRestore(cc_params*) {}
bool CUIWindow::onTouchBegan(cocos2d::CCTouch*, cocos2d::CCEvent*)
{
    return false;
}
void CUIWindow::onTouchMoved(cocos2d::CCTouch*, cocos2d::CCEvent*) {}
void CUIWindow::onTouchEnded(cocos2d::CCTouch*, cocos2d::CCEvent*) {}
void CUIWindow::onTouchCancelled(cocos2d::CCTouch*, cocos2d::CCEvent*) {}

// Both failures return before a member changes, so a page bound earlier stays bound when a second
// call fails.
bool CUIWindow::base_init()
{
    const S_TableUI* pRow = CUIWindowDB::shared()->getUIWndDB(getUIWndId());
    if (!pRow) return false;
    const char* szFile = CUIWindowDB::shared()->getXmlFile(pRow);
#ifdef TARNELS_TEST_HOOKS
    // A window a test made a stand-in shows the stand-ins' own page, whatever its row names.
    if (CUIWindowFactory::isStandInForTests(getUIWndId()))
        szFile = CDeviceConfig::isRatio16x9() ? "StandIn_16_9.uii" : "StandIn.uii";
#endif
    CUIInterface* pPage = KelvoUI::CUIInterfaceManager::shared()->getUIInterface(szFile);
    if (!pPage) return false;
    // The new page is retained before the old one is released: if the manager hands back the same
    // page, the other order could destroy it in between.
    pPage->retain();
    if (m_pUIInterface) m_pUIInterface->release();
    m_pUIInterface = pPage;
    pPage->setTag(pRow->nId);
    pPage->setUIWndId(pRow->nId);
    pPage->setFreeAllResOnExit(pRow->nRelease != 0);
    return true;
}

void CUIWindow::pushUIWnd(E_UIWindowId eId, cc_params* pParams)
{
    CUIWindowManager::shared()->pushUIWnd(eId, pParams);
}

void CUIWindow::popUIWnd(E_UIWindowId eId)
{
    CUIWindowManager::shared()->popUIWnd(eId);
}

void CUIWindow::postEvent(E_UIWindowId eId, int nEvent, cc_params* pParams)
{
    CUIWindowManager::shared()->postEvent(eId, nEvent, pParams);
}

void CUIWindow::playSoundEffect(E_SoundEffectId eId, bool bLoop)
{
    CAudioManager::shared()->playSoundEffect(eId, bLoop);
}

CUINode* CUIWindow::getUINodeByName(const char* szName)
{
    if (!szName || !*szName || !m_pUIInterface) return nullptr;
    return m_pUIInterface->getUINodeByName(szName);
}

const char* CUIWindow::getUIWndName()
{
    const int nId = getUIWndId();
    // The check guards the array index; an id outside the list still gives log lines a usable
    // name. The id comes from a pure virtual method, so this must not be called while the base is
    // being constructed or destroyed.
    return isValidUIWndId(nId) ? c_szClassNames[nId] : "CUIWindow";
}

void CUIWindow::logMissingUINode(const char* szName, bool bOtherKind)
{
    cocos2d::CCLog(bOtherKind ? "%s::findUINode: widget %s is of another kind !!!" : "%s::findUINode: no widget %s !!!",
                   getUIWndName(), szName ? szName : "");
}

bool CUIWindow::setUIText(const char* szName, const std::string& strText)
{
    CUINode_Text* pText = findUINode<CUINode_Text>(szName);
    if (pText) pText->setText(strText.c_str());
    return pText != nullptr;
}

bool CUIWindow::setUIText(const char* szName, int nValue)
{
    CUINode_Text* pText = findUINode<CUINode_Text>(szName);
    if (pText) pText->setText(nValue);
    return pText != nullptr;
}

bool CUIWindow::setUITexture(const char* szName, const std::string& strFile)
{
    CUINode_Texture* pTexture = findUINode<CUINode_Texture>(szName);
    if (pTexture) pTexture->setTexture(strFile.c_str());
    return pTexture != nullptr;
}

bool CUIWindow::setUIVisible(const char* szName, bool bVisible)
{
    CUINode* pNode = findUINode(szName);
    if (pNode) pNode->setVisible(bVisible);
    return pNode != nullptr;
}

void CUIWindow::setUIText(CUINode* pNode, const std::string& strText)
{
    // dynamic_cast turns a null node into null as well, so one test covers both a missing widget
    // and one of another kind.
    if (CUINode_Text* pText = dynamic_cast<CUINode_Text*>(pNode)) pText->setText(strText.c_str());
}

void CUIWindow::setUIText(CUINode* pNode, int nValue)
{
    if (CUINode_Text* pText = dynamic_cast<CUINode_Text*>(pNode)) pText->setText(nValue);
}

void CUIWindow::setUITexture(CUINode* pNode, const std::string& strFile)
{
    if (CUINode_Texture* pTexture = dynamic_cast<CUINode_Texture*>(pNode)) pTexture->setTexture(strFile.c_str());
}

void CUIWindow::setUIVisible(CUINode* pNode, bool bVisible)
{
    if (pNode) pNode->setVisible(bVisible);
}

std::string CUIWindow::str(const char* szKeyword)
{
    return CTablePool::shared()->getStrByKeyword(szKeyword);
}

void CUIWindow::showMessageBox(int nType, const char* szKeyword)
{
    // The order of the two values is fixed: first the kind, then the text already looked up for
    // the keyword.
    cc_params params;
    params.push_back(nType);
    params.push_back(str(szKeyword));
    pushUIWnd(E_UIWND_DialogConfirm, &params);
}

void CUIWindow::showPrompt(const std::string& strText)
{
    CGuiAction::showPrompt(strText.c_str(), 0, 0, kPromptFontSize, kPromptFadeTime);
}

void CUIWindow::showPrompt(const std::string& strText, CUINode* pAnchor)
{
    CGuiAction::showPrompt(strText.c_str(), pAnchor, kPromptFontSize, kPromptFadeTime);
}

// With kinds "iis" and nRequired 2, nMax is 3 and nMin is 2. An int and an int pass, as the text
// may be left out. An int and a text are refused at the second letter and logged as 2 given as
// "is", expected "iis" with at least 2.
bool CUIWindow::checkParams(cc_params* pParams, const char* szKinds, int nRequired)
{
    const std::string strKinds = szKinds ? szKinds : "";
    const std::size_t nMax = strKinds.size();
    // A negative nRequired, or one larger than the number of letters, means that all are required:
    // 5 for "is" counts as 2.
    const std::size_t nMin = nRequired < 0 || static_cast<std::size_t>(nRequired) > nMax ? nMax : nRequired;
    const std::size_t nCount = pParams ? pParams->size() : 0;
    bool bFits = pParams && nCount >= nMin && nCount <= nMax;
    std::string strGiven;
    // The loop goes on after a mismatch and past the last expected letter, so the log line shows
    // the whole list as given. get_param counts from 1, hence i + 1.
    for (std::size_t i = 0; i < nCount; ++i) {
        const cc_objval::E_ObjType eType = pParams->get_param(i + 1)->getType();
        strGiven += kindName(eType);
        // The bound is tested first, since strKinds has no letter for a surplus value; bFits is
        // already false then through the count.
        if (i < nMax && strKinds[i] != '?' && strGiven.back() != strKinds[i]) bFits = false;
    }
    if (bFits) return true;
    if (nMin < nMax) {
        cocos2d::CCLog("%s: arguments refused (%u given as \"%s\", expected \"%s\" with at least %u)", getUIWndName(),
                       static_cast<unsigned>(nCount), strGiven.c_str(), strKinds.c_str(), static_cast<unsigned>(nMin));
    } else {
        cocos2d::CCLog("%s: arguments refused (%u given as \"%s\", expected \"%s\")", getUIWndName(),
                       static_cast<unsigned>(nCount), strGiven.c_str(), strKinds.c_str());
    }
    return false;
}

bool CUIWindow::sendRequest(const std::string& strBody, SEL_HttpEngineCallback pfnReply, bool bShowWaiting)
{
    return CHttpEngine::onRequest(E_Url_GameServer, strBody, pfnReply, this, nullptr, bShowWaiting);
}

bool CUIWindow::sendRequest(const char* szMethod, std::initializer_list<SC_UIRequestParam> params,
                            SEL_HttpEngineCallback pfnReply, bool bShowWaiting)
{
    return sendRequest(ns_UIRequest::getPostData(szMethod, params), pfnReply, bShowWaiting);
}

bool CUIWindow::arePaidRequestsHeld()
{
    return CReplyCatchUp::isBehind();
}

std::string CUIWindow::paidHoldText()
{
    return CTablePool::shared()->getStrByKeyword(CSessionCatchUp::shared()->heldKeyword());
}

bool CUIWindow::refusePaidWhileHeld(CUINode* pAnchor)
{
    // Without a hold this returns at once and shows nothing, so callers can use it as a plain test
    // before they act.
    if (!isPaidHoldOn()) return false;
    cocos2d::CCLog("%s: a paid request is held until the server's figures have been read again", getUIWndName());
    if (pAnchor) {
        showPrompt(paidHoldText(), pAnchor);
        // The prompt's label and frame (the node form's tags) follow the control till they go.
        cocos2d::CCNode* pLayer = CUIWindowManager::shared()->getUIRootLayer();
        // The pieces carry consecutive tags on the root layer and are looked up right after the
        // prompt is shown. Each gets its own action, so each keeps its own distance to the
        // control; a tag without a node is skipped.
        for (int nTag = ns_GuiAction::kPromptTagLabel; pLayer && nTag <= ns_GuiAction::kPromptTagRight; ++nTag) {
            if (cocos2d::CCNode* pPiece = pLayer->getChildByTag(nTag)) pPiece->runAction(CFollowWidget::create(pAnchor));
        }
    } else {
        showPrompt(paidHoldText());
    }
    // Disables the controls now instead of at the manager's next call, so a control enabled in the
    // meantime does not invite another tap.
    holdPaidControls();
    return true;
}

bool CUIWindow::sendPaidRequest(const std::string& strBody, SEL_HttpEngineCallback pfnReply, bool bShowWaiting)
{
    if (refusePaidWhileHeld()) return false;
    // This and the queueing below must come before the send, because the reply may arrive while
    // sendRequest is still running and onPaidReply needs both.
    CPaidOutcome::sent(this, paidFigures());
    m_quePaidReplies.push_back(pfnReply);
    // Counted with the new entry included. With an empty queue this is 1. If the send fails with 1
    // still waiting, the last entry is this request's and is taken off; if a reply was handled
    // during the call the queue is at 0, and a second pop would hit an empty queue.
    const std::size_t nWaiting = m_quePaidReplies.size();
    if (sendRequest(strBody, httpengine_selector(CUIWindow::onPaidReply), bShowWaiting)) return true;
    // Nothing was sent (a handler answered at once has taken its own entry already).
    if (m_quePaidReplies.size() == nWaiting) m_quePaidReplies.pop_back();
    CPaidOutcome::reset();
    return false;
}

// A reply carries no mark of its request here: it is matched to the handler at the front, which
// relies on replies coming back in the order the requests were sent.
void CUIWindow::onPaidReply(void* pData)
{
    if (m_quePaidReplies.empty()) {
        cocos2d::CCLog("%s: a paid request's reply came with no handler waiting for it", getUIWndName());
        return;
    }
    const SEL_HttpEngineCallback pfnReply = m_quePaidReplies.front();
    // Taken off before the handler runs, so a handler that sends another paid request finds only
    // those still waiting, and sendPaidRequest's count stays right.
    m_quePaidReplies.pop_front();
    const CPaidOutcome::E_Reply eReply = CPaidOutcome::classify(static_cast<const char*>(pData));
    bool bFailureAsked = false;
    {
        // The object lives exactly as long as the handler runs, which lets the handler's own calls
        // be judged under this reply's verdict. Whether a failure text was asked for must be read
        // before the closing brace ends it.
        CPaidOutcome::CHandling handling(eReply);
        (this->*pfnReply)(pData);
        bFailureAsked = handling.failureAsked();
    }
    CPaidOutcome::handled(eReply, bFailureAsked);
    // Whatever the handler showed, the player reads that the result is being checked.
    if (eReply == CPaidOutcome::eReply_Unknown && !bFailureAsked) showPrompt(paidHoldText());
}

// The function captures nothing and reads the shared records when it is called, so it works
// without the window, and calls made before and after a catch-up can be compared as text. A purse
// of 120 and 3000, five of good 1001 and two of card 7 among the skill cards give "120 3000
// g1001:5 k7:2".
std::function<std::string()> CUIWindow::paidFigures()
{
    return [] {
        std::string strFigures;
        const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
        // Without a user record the purse is left out and the text starts with the stacks. The
        // letter before each key keeps equal keys of different stores apart.
        if (pRecord) {
            strFigures = std::to_string(pRecord->m_nAntsCurrency) + " " + std::to_string(pRecord->m_nGameCurrency);
        }
        const CUserData* pData = CUserData::shared();
        for (const auto& entry : pData->m_mapTNStorage)
            strFigures += " g" + entry.first + ":" + std::to_string(entry.second->Amount);
        for (const auto& entry : pData->m_mapTNUserSymbol)
            strFigures += " s" + entry.first + ":" + std::to_string(entry.second->Amount);
        for (const auto& entry : pData->m_mapTNUserSkillCards)
            strFigures += " k" + entry.first + ":" + std::to_string(entry.second->Amount);
        for (const auto& entry : pData->m_mapTNUserExpCards)
            strFigures += " e" + entry.first + ":" + std::to_string(entry.second->Amount);
        return strFigures;
    };
}

bool CUIWindow::sendPaidRequest(const char* szMethod, std::initializer_list<SC_UIRequestParam> params,
                                SEL_HttpEngineCallback pfnReply, bool bShowWaiting)
{
    return sendPaidRequest(ns_UIRequest::getPostData(szMethod, params), pfnReply, bShowWaiting);
}

void CUIWindow::holdPaidControls()
{
    // Windows that never noted a paid control leave here, which keeps the call cheap as it comes
    // after every frame.
    if (!m_bPaidControls) return;
    const bool bSessionHold = arePaidRequestsHeld();
    if (bSessionHold) {
        // Only the session's hold sets this. The end of the window's own reading therefore does
        // not call onPaidHoldEnded, which may be what started that reading.
        m_bHoldSeen = true;
    } else if (m_bHoldSeen) {
        // Cleared before the call below: onPaidHoldEnded may start a reading through
        // holdPaidControlsWhileReading, which enters this method again and would otherwise
        // announce the same end once more.
        m_bHoldSeen = false;
        // The figures first (the window may start reading its own): the rule may follow them.
        onPaidHoldEnded();
    }
    // m_bReadingFigures is tested only after onPaidHoldEnded has run, so a reading started there
    // keeps the controls disabled without a moment in which they could be tapped.
    if (!bSessionHold && !m_bReadingFigures) {
        std::vector<CUINode*> held;
        // The list is emptied first and walked as a local copy, so a rule that leads back into
        // this class cannot change it under the loop.
        held.swap(m_vecHeldControls);
        for (CUINode* pControl : held) {
            // The rule decides, not the state before the hold: a control that was enabled then
            // stays disabled if the purse no longer allows it.
            pControl->setEnable(canUsePaidControl(pControl));
            pControl->release();
        }
        return;
    }
    // Each frame: the window may have enabled a control, or built a row, since.
    std::vector<CUINode*> controls;
    collectPaidControls(controls);
    for (CUINode* pControl : controls) {
        // A control that is already disabled is not recorded, so the end of the hold leaves one
        // that the window had switched off itself as it is.
        if (!pControl || !pControl->isEnable()) continue;
        pControl->setEnable(false);
        // A control the window enabled again during the hold is disabled again but is already
        // listed. Skipping it keeps one retain for each entry, matching the single release at the
        // end.
        if (std::find(m_vecHeldControls.begin(), m_vecHeldControls.end(), pControl) != m_vecHeldControls.end()) continue;
        pControl->retain();
        m_vecHeldControls.push_back(pControl);
    }
}

void CUIWindow::holdPaidControlsWhileReading(bool bReading)
{
    // Set here as well, since holdPaidControls does nothing for a window without this mark.
    m_bPaidControls = true;
    m_bReadingFigures = bReading;
    // Takes effect at once in both directions; with false the controls are set by the rule now,
    // unless the session's hold is still on.
    holdPaidControls();
}

void CUIWindow::releaseHeldControls()
{
    std::vector<CUINode*> held;
    held.swap(m_vecHeldControls);
    for (CUINode* pControl : held) pControl->release();
}

bool CUIWindow::canUsePaidControl(CUINode*)
{
    return true;
}

void CUIWindow::applyPaidRule()
{
    std::vector<CUINode*> controls;
    collectPaidControls(controls);
    // Held controls pass through here too and may be enabled for a moment; the call at the end
    // disables them again before this method returns. That pass also records a control the rule
    // offers only now, so a tap on it gets an answer and the end of the hold sets it.
    for (CUINode* pControl : controls) {
        if (pControl) pControl->setEnable(canUsePaidControl(pControl));
    }
    // Those the rule offers stay held, and a tap on them says why.
    if (m_bPaidControls && isPaidHoldOn()) holdPaidControls();
}

bool CUIWindow::tellWhyPaidControlHeld(cocos2d::CCTouch* pTouch)
{
    // The note counts only for the finger that made it. The pointer is not retained, but it is
    // merely compared with the list's entries and never followed, so it does no harm if its
    // control has gone.
    CUINode* pPressed = pTouch && pTouch->getID() == m_nPressedTouch ? m_pPressedHeld : nullptr;
    // The note is used up by this touch's end, whichever way the method returns.
    m_pPressedHeld = nullptr;
    m_nPressedTouch = -1;
    if (!pTouch || m_vecHeldControls.empty() || !isPaidHoldOn()) return false;
    for (CUINode* pControl : m_vecHeldControls) {
        // One the window itself disabled meanwhile is not the hold's to explain.
        if (pControl->isEnable() || !pControl->getParent() || !canUsePaidControl(pControl)) continue;
        // A tap: the touch began and ended on the control, as the menu item would take it; or a
        // press that began on it and ended where it stood then, the window having moved since.
        const bool bTapped = isUnder(pControl, pTouch->getLocation()) && isUnder(pControl, pTouch->getStartLocation());
        // Say the box spanned x 100 to 300 and y 40 to 100 when the press began, and the window
        // then slid down by 200. A release at (150, 60) misses the control where it is now, so
        // bTapped is false, but it lies in the noted box and counts as a press.
        const bool bPressed = pControl == pPressed && m_rectPressedHeld.containsPoint(pTouch->getLocation());
        if (!isShown(pControl) || (!bTapped && !bPressed)) continue;
        // The loop must end after this call: it runs holdPaidControls, which may add to the very
        // list being walked or empty it.
        refusePaidWhileHeld(pControl);
        return true;
    }
    return false;
}

void CUIWindow::notePaidHoldPress(cocos2d::CCTouch* pTouch)
{
    // The old note goes first, so a touch that begins beside every held control leaves nothing for
    // its end to match.
    m_pPressedHeld = nullptr;
    m_nPressedTouch = -1;
    if (!pTouch || !isPaidHoldOn()) return;
    // The first match wins. canUsePaidControl is not asked here, because tellWhyPaidControlHeld
    // asks it at the touch's end, when the answer matters.
    for (CUINode* pControl : m_vecHeldControls) {
        if (pControl->isEnable() || !pControl->getParent() || !isShown(pControl) ||
            !isUnder(pControl, pTouch->getLocation()))
            continue;
        const cocos2d::CCSize size = pControl->CCNode::getContentSize();
        // The box is stored in world coordinates as it is now, since the control itself may have
        // moved by the time the finger lifts.
        m_rectPressedHeld = cocos2d::CCRectApplyAffineTransform(cocos2d::CCRect(0.0f, 0.0f, size.width, size.height),
                                                                pControl->nodeToWorldTransform());
        m_pPressedHeld = pControl;
        m_nPressedTouch = pTouch->getID();
        return;
    }
}

void CUIWindow::collectPaidControls(std::vector<CUINode*>& controls)
{
    // Buttons are kept by name and looked up anew each time, so a page rebuilt after an unloading
    // yields its new widgets. getUINodeByName is used because findUINode would log a missing
    // button again on every frame of a hold. The list is added to, not cleared, which lets an
    // override call this and append its own.
    for (const std::string& strName : m_vecPaidButtons) {
        if (CUINode* pButton = getUINodeByName(strName.c_str())) controls.push_back(pButton);
    }
}

void CUIWindow::notePaidButton(const char* szName)
{
    m_bPaidControls = true;
    // A window rebuilt after an unloading binds its buttons again.
    if (szName && std::find(m_vecPaidButtons.begin(), m_vecPaidButtons.end(), szName) == m_vecPaidButtons.end())
        m_vecPaidButtons.push_back(szName);
}

bool CUIWindow::bindPaidButton(const char* szName, cocos2d::SEL_CallFunc pfnSelector)
{
    // Noted even if the binding below fails; collectPaidControls skips a name the page does not
    // have.
    notePaidButton(szName);
    return bindButton(szName, pfnSelector);
}

bool CUIWindow::bindPaidButton(const char* szName, cocos2d::SEL_CallFuncI pfnSelector, int nArg)
{
    notePaidButton(szName);
    return bindButton(szName, pfnSelector, nArg);
}

bool CUIWindow::bindButton(const char* szName, cocos2d::SEL_CallFunc pfnSelector)
{
    return bindButton(szName, KelvoUI::E_SpriteButtonEvent_Activate, pfnSelector);
}

bool CUIWindow::bindButton(const char* szName, cocos2d::SEL_CallFuncI pfnSelector, int nArg)
{
    return bindButton(szName, KelvoUI::E_SpriteButtonEvent_Activate, pfnSelector, nArg);
}

bool CUIWindow::bindButton(const char* szName, KelvoUI::E_SpriteButtonEvent eEvent, cocos2d::SEL_CallFunc pfnSelector)
{
    CUINode_SpriteButton* pButton = findUINode<CUINode_SpriteButton>(szName);
    if (!pButton) return false;
    pButton->setEvent(this, eEvent, pfnSelector);
    return true;
}

bool CUIWindow::bindButton(const char* szName, KelvoUI::E_SpriteButtonEvent eEvent, cocos2d::SEL_CallFuncI pfnSelector,
                           int nArg)
{
    CUINode_SpriteButton* pButton = findUINode<CUINode_SpriteButton>(szName);
    if (!pButton) return false;
    pButton->setEvent(this, eEvent, pfnSelector, nArg);
    return true;
}

int CUIWindow::bindButtons(const char* szPattern, int nFirst, int nLast, cocos2d::SEL_CallFuncI pfnSelector)
{
    return bindButtons(szPattern, nFirst, nLast, KelvoUI::E_SpriteButtonEvent_Activate, pfnSelector);
}

// The pattern "btn_%d" with 1 to 3 binds btn_1, btn_2 and btn_3, whose handlers get 1, 2 and 3. If
// btn_2 is missing it is logged, the others are still bound and the result is 2. The pattern is
// used as a format string, so it must take exactly one int.
int CUIWindow::bindButtons(const char* szPattern, int nFirst, int nLast, KelvoUI::E_SpriteButtonEvent eEvent,
                           cocos2d::SEL_CallFuncI pfnSelector)
{
    int nBound = 0;
    // A null pattern, or nFirst above nLast, binds nothing and gives 0.
    for (int i = nFirst; szPattern && i <= nLast; ++i) {
        char szName[128] = {0};
        // A name longer than 127 characters is cut to fit, and the lookup then uses the shortened
        // name.
        std::snprintf(szName, sizeof(szName), szPattern, i);
        nBound += bindButton(szName, eEvent, pfnSelector, i) ? 1 : 0;
    }
    return nBound;
}
