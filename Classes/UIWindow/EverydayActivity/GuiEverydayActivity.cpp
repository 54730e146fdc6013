/*
 * Shows today's activities as a list of rows, each with its own controller object, and carries the
 * rows' network traffic. Opening the window and its event 0 both run onInitEverydayActivity, which
 * drops the old rows, has CGUIActivityRewardData rebuild its lists and adds a page for each item.
 * Claim and lottery requests go out from the window, and their replies are handed to static
 * functions of the row class, so no particular row has to exist when an answer arrives.
 */
#include "UIWindow/EverydayActivity/GuiEverydayActivity.h"

#include "Network/HttpEngine.h"
#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"
#include "UIWindow/EverydayActivity/GuiEverydayActivityItem.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"

using namespace KelvoUI;

namespace {
const char* const szActivityItem_UII = "Activity_Reward_Item.uii";
}

CGuiEverydayActivity::~CGuiEverydayActivity()
{
    releaseItems();
}

void CGuiEverydayActivity::releaseItems()
{
    // Each controller still holds the reference it got from new, which this release gives back.
    // Emptying the vector afterwards keeps a later call from releasing the same pointers again.
    for (CGuiEverydayActivityItem* pItem : m_vecItems) pItem->release();
    m_vecItems.clear();
}

int CGuiEverydayActivity::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiEverydayActivity::onBtnClick_ButtonClose));
    findUINode("Custom_RootNode");
    findUINode("Textrue_Task_Finished");
    if (auto* pList = findUINode<CUINode_List>("List_Get_Reward")) pList->m_bClipping = true;
    return 1;
}

void CGuiEverydayActivity::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    onInitEverydayActivity();
}

void CGuiEverydayActivity::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent == 0) onInitEverydayActivity();
}

void CGuiEverydayActivity::onInitEverydayActivity()
{
    // The list's pages go first: a row's button must not outlive its controller.
    CUINode_List* pList = dynamic_cast<CUINode_List*>(getUINodeByName("List_Get_Reward"));
    if (pList) pList->removeAllItems();
    releaseItems();
    CGUIActivityRewardData* pData = CGUIActivityRewardData::shared();
    pData->InitiDailyActivityDefinitionDisplayList();
    const std::vector<DailyActivityItem> items = pData->getDisplayList();
    setUIVisible(getUINodeByName("Custom_Task_Finished"), items.empty());
    // The notice for an empty day is set before this exit, so it is right even when the layout has
    // no list.
    if (!pList) return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (pList->addListItemWithUIFile(szActivityItem_UII) <= 0 || !pList->getListLayer()) {
            cocos2d::CCLog("CGuiEverydayActivity::onInitEverydayActivity: %s does not load !!!", szActivityItem_UII);
            break;
        }
        // A new page is appended last: after the third one is added the count is 3 and its index
        // is 2.
        CUIInterface* pPage = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        auto* pItem = new CGuiEverydayActivityItem(this);
        // The controller is made only after its page has loaded, so getRowCount counts loaded
        // rows.
        m_vecItems.push_back(pItem);
        pItem->processTNUserHeroDefinitionForTeamCombDefinition(pPage, items[i], static_cast<int>(i));
    }
}

void CGuiEverydayActivity::sendClaim(const std::string& strBody)
{
    sendRequest(strBody, httpengine_selector(CGuiEverydayActivity::onClaimReply));
}

void CGuiEverydayActivity::sendLotteryInfo(const std::string& strBody)
{
    sendRequest(strBody, httpengine_selector(CGuiEverydayActivity::onLotteryReply));
}

void CGuiEverydayActivity::onClaimReply(void* pReply)
{
    CGuiEverydayActivityItem::callback_onEverydayActivityFinishedToGetReward(static_cast<const char*>(pReply));
}

void CGuiEverydayActivity::onLotteryReply(void* pReply)
{
    CGuiEverydayActivityItem::GotoLotteryCallback(pReply);
}

void CGuiEverydayActivity::onBtnClick_ButtonClose()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}
