#include "UIWindow/TeamInstance/GuiALLTeamCombo.h"

#include "UIWindow/TeamInstance/GuiAllTeamComboItem.h"
#include "UIWindow/TeamInstance/GuiTeamComboModel.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "touch/CCTouch.h"

using namespace cocos2d;
using namespace KelvoUI;

namespace {
const char* const kAllComboItemFile = "AllTeamComboItem.uii";
const float kCloseDelay = 0.2f;
}  // namespace

CGuiALLTeamCombo::~CGuiALLTeamCombo()
{
    if (m_bCloseScheduled) CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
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
    pList->removeAllItems();
    CGuiAllTeamComboItem* pFiller = CGuiAllTeamComboItem::create();
    for (const TeamCombDefinitionItem& item : CGuiTeamComboModel::shared()->getAllTeamComboWithCurMembers()) {
        CUIInterface* pPage = nullptr;
        if (pList->addListItemWithUIFile(kAllComboItemFile) > 0 && pList->getListLayer())
            pPage = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (pPage && item.definition) pFiller->processTNUserHeroDefinitionForTeamCombDefinition(item.definition, pPage);
    }
}

void CGuiALLTeamCombo::update(float dt)
{
    CC_UNUSED_PARAM(dt);
}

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
    if (m_bCloseScheduled) return;
    m_bCloseScheduled = true;
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(CGuiALLTeamCombo::scheduleAllTeamCommboForClose), this, 0.0f, 0, kCloseDelay, false);
}

void CGuiALLTeamCombo::scheduleAllTeamCommboForClose(float dt)
{
    CC_UNUSED_PARAM(dt);
    CCLog("scheduleAllTeamCommboForClose");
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
    if (m_bCloseScheduled) {
        m_bCloseScheduled = false;
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CGuiALLTeamCombo::scheduleAllTeamCommboForClose), this);
    }
    popUIWnd(getUIWndId());
}
