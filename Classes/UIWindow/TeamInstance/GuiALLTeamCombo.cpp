/*
 * Lists the team combinations, one row each, and closes by a button or by a touch that ends
 * outside the container. Touches on the list are swallowed there, so a second touch delegate
 * claims them too and passes their end to onTouchEnded, which decides for both sources. An outside
 * touch closes the window through a one-shot timer, and m_bCloseScheduled keeps the timer, the
 * buttons and the destructor in step.
 */
#include "UIWindow/TeamInstance/GuiALLTeamCombo.h"

#include <climits>

#include "UIWindow/TeamInstance/GuiAllTeamComboItem.h"
#include "UIWindow/TeamInstance/GuiTeamComboModel.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "touch/CCTouch.h"
#include "touch/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace KelvoUI;

namespace {
const char* const kAllComboItemFile = "AllTeamComboItem.uii";
const float kCloseDelay = 0.2f;
// Asked just before the list, which swallows every touch that begins in its view.
const int kListWatchPriority = -129;
}  // namespace

// The list takes the touches that begin on it, so the window layer never hears how they end:
// this watch claims the same touches without swallowing them and hands their end to the window,
// which then decides inside or outside as for any other touch.
class CAllTeamComboListWatch : public CCObject, public CCTargetedTouchDelegate
{
public:
    // Both pointers are borrowed without a retain, so the window has to call forget() before it
    // goes away.
    CAllTeamComboListWatch(CGuiALLTeamCombo* pWindow, CUINode_List* pList) : m_pWindow(pWindow), m_pList(pList)
    {
        // With the highest level the watch is not held back while some layer has exclusive touch;
        // ccTouchBegan applies the list's own level instead.
        m_nExclusiveLevel = INT_MAX;
    }
    void forget() { m_pWindow = nullptr; m_pList = nullptr; }

    bool ccTouchBegan(CCTouch* pTouch, CCEvent*) override
    {
        if (!m_pWindow || !m_pList || !pTouch || !m_pWindow->getUIInterface()) return false;
        // A closed window can live on for a while, so the watch works only for the one the manager
        // still has open under this id.
        if (CUIWindowManager::shared()->FetchUIWnd(m_pWindow->getUIWndId(), false) != m_pWindow) return false;
        CUIListLayer* pLayer = m_pList->getListLayer();
        if (!pLayer || !pLayer->isVisible() || pLayer->getItemCount() == 0 || !pLayer->getParent()) return false;
        // The dispatcher offers the watch every touch; the list only those of its level.
        CCTouchDispatcher* pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
        if (pDispatcher && pLayer->m_nExclusiveLevel < pDispatcher->m_nExclusiveLevel) return false;
        // A touch the list lets through reaches the window layer by itself.
        if (pLayer->getPenetrateRect().containsPoint(pTouch->getLocation())) return false;
        // The point is tested in the parent's space against a rectangle of the view's size that
        // starts at 0,0.
        const CCPoint pt = pLayer->getParent()->convertToNodeSpace(pTouch->getLocation());
        const CCSize& view = pLayer->getViewSize();
        return CCRect(0, 0, view.width, view.height).containsPoint(pt);
    }
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override
    {
        if (m_pWindow) m_pWindow->onTouchEnded(pTouch, pEvent);
    }

private:
    CGuiALLTeamCombo* m_pWindow;
    CUINode_List* m_pList;
};

CGuiALLTeamCombo::~CGuiALLTeamCombo()
{
    if (m_bCloseScheduled) CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
    if (m_pListWatch) {
        // The dispatcher has its own hold on a delegate and may drop it only after the touch in
        // progress, so the watch must forget the window before it is removed and released.
        m_pListWatch->forget();
        if (CCTouchDispatcher* pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher())
            pDispatcher->removeDelegate(m_pListWatch);
        m_pListWatch->release();
        m_pListWatch = nullptr;
    }
}

void CGuiALLTeamCombo::watchListTouches()
{
    auto* pList = dynamic_cast<CUINode_List*>(m_pList);
    CCTouchDispatcher* pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    // A repeated onInit keeps the first watch. Without a list or a dispatcher there is none, and
    // touches the list swallows then do not reach onTouchEnded.
    if (m_pListWatch || !pList || !pDispatcher) return;
    m_pListWatch = new CAllTeamComboListWatch(this, pList);
    pDispatcher->addTargetedDelegate(m_pListWatch, kListWatchPriority, false);
}

int CGuiALLTeamCombo::onRegister()
{
    m_pList = findUINode("UIList_AllTeamCombo");
    m_pContainer = findUINode("UICustom_TeamCombo_Container");
    m_pSpriteClose = findUINode("UISpriteButton_TeamComboForClose");
    m_pClose = findUINode("UIButton_Close");
    bindButton("UIButton_Close", callfunc_selector(CGuiALLTeamCombo::callFuncForClose));
    return 1;
}

void CGuiALLTeamCombo::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    bindButton("UISpriteButton_TeamComboForClose", callfunc_selector(CGuiALLTeamCombo::handle_UISpriteButton_TeamComboForClose));
    auto* pList = dynamic_cast<CUINode_List*>(m_pList);
    if (!pList) return;
    pList->m_bClipping = true;
    // Rows of an earlier fill are dropped, so a second onInit does not double the list.
    pList->removeAllItems();
    watchListTouches();
    // One autoreleased filler serves all the rows: it binds itself anew to each page before
    // writing to it.
    CGuiAllTeamComboItem* pFiller = CGuiAllTeamComboItem::create();
    for (const TeamCombDefinitionItem& item : CGuiTeamComboModel::shared()->getAllTeamComboWithCurMembers()) {
        CUIInterface* pPage = nullptr;
        // A positive result means the row was added, and the new row is the last: with three rows
        // in the list its index is 2.
        if (pList->addListItemWithUIFile(kAllComboItemFile) > 0 && pList->getListLayer())
            pPage = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        // A combination without a definition still takes up a row, which stays as the layout has
        // it.
        if (pPage && item.definition) pFiller->processTNUserHeroDefinitionForTeamCombDefinition(item.definition, pPage);
    }
}

void CGuiALLTeamCombo::update(float dt)
{
    CC_UNUSED_PARAM(dt);
}

// Claiming the touch is what makes the dispatcher deliver its end to onTouchEnded.
bool CGuiALLTeamCombo::onTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
    return true;
}

void CGuiALLTeamCombo::onTouchMoved(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
}

void CGuiALLTeamCombo::onTouchCancelled(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
}

// Decides by where the touch ends, not where it began. In a container of 400 by 300, an end at
// (200, 150) in its own space keeps the window and one at (410, 150) closes it. Without a
// container, touches do not close the window.
void CGuiALLTeamCombo::onTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    if (!pTouch || !m_pContainer) return;
    const CCPoint pt = m_pContainer->convertToNodeSpace(pTouch->getLocation());
    const CCSize size = m_pContainer->getContentSize();
    if (CCRect(0, 0, size.width, size.height).containsPoint(pt)) {
        CCLog("loaction is inside");
        return;
    }
    CCLog("loaction is outside");
    // Further outside touches during the delay leave the first timer running.
    if (m_bCloseScheduled) return;
    m_bCloseScheduled = true;
    // Interval 0 and repeat 0 after kCloseDelay seconds make the selector fire once.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(CGuiALLTeamCombo::scheduleAllTeamCommboForClose), this, 0.0f, 0, kCloseDelay, false);
}

void CGuiALLTeamCombo::scheduleAllTeamCommboForClose(float dt)
{
    CC_UNUSED_PARAM(dt);
    CCLog("scheduleAllTeamCommboForClose");
    // The one-shot timer is spent by now, so the flag is cleared before the early return below.
    m_bCloseScheduled = false;
    // The scheduler holds the window past its closing; only the open window closes.
    if (CUIWindowManager::shared()->FetchUIWnd(getUIWndId(), false) != this) return;
    if (m_pContainer) popUIWnd(getUIWndId());
}

void CGuiALLTeamCombo::callFuncForClose()
{
    CCLog("callFuncForClose");
    close();
}

void CGuiALLTeamCombo::handle_UISpriteButton_TeamComboForClose()
{
    CCLog("handle_UISpriteButton_TeamComboForClose");
    close();
}

void CGuiALLTeamCombo::close()
{
    // A pending timer is cancelled first, so that it does not fire after the button has already
    // closed the window.
    if (m_bCloseScheduled) {
        m_bCloseScheduled = false;
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CGuiALLTeamCombo::scheduleAllTeamCommboForClose), this);
    }
    popUIWnd(getUIWndId());
}
