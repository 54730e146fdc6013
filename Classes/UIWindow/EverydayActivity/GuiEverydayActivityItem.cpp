/*
 * Drives one row of the daily activity list: it fills the page, then turns a click into either a
 * reward claim or a jump to the place where the activity is done. The click passes the row index,
 * which is looked up in the display list of CGUIActivityRewardData. A claim notes the definition
 * id there before the request leaves, and the static reply handler reads it back to rebuild the
 * list and open the bonus window. The reply handlers use no row instance, because the rows may
 * have been replaced meanwhile.
 */
#include "UIWindow/EverydayActivity/GuiEverydayActivityItem.h"

#include <string>

#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/EverydayActivity/GuiActivityBonusGetSure.h"
#include "UIWindow/EverydayActivity/GuiEverydayActivity.h"
#include "UIWindow/Instance/GuiInstanceHelper.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/UIReply.h"

using namespace KelvoUI;

namespace {
const std::size_t kItemNumBuffer = 64;

void pushWorldMap(int nInstanceType)
{
    int nWorldMap = CGuiInstanceHelper::getCachedTNWorldMapID(nInstanceType);
    // A cached value of -1 is replaced by map 1, so a player without a cached map still gets one
    // opened.
    if (nWorldMap == -1) nWorldMap = 1;
    cc_params params;
    // The order matters because parameters are read by position: the instance type first, the map
    // second.
    params.push_back(nInstanceType);
    params.push_back(nWorldMap);
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_Instance, &params);
}
}  // namespace

void CGuiEverydayActivityItem::clearControls()
{
    m_pBackground = m_pName = m_pProgress = m_pDescription = m_pReward = nullptr;
    m_pExpNum = m_pGoods = m_pGoodsNum = m_pComplete = m_pGetOrGo = nullptr;
}

void CGuiEverydayActivityItem::processTNUserHeroDefinitionForTeamCombDefinition(CUIInterface* pPage,
                                                                               const DailyActivityItem& item, int nIndex)
{
    clearControls();
    // An item without a definition leaves the page unfilled and its button unbound, since the
    // filling below reads the definition unchecked.
    if (!pPage || !item.pDefinition) return;
    getControlsFromUIInterface(pPage, nIndex);
    initControlsFromUIInterface(item);
}

void CGuiEverydayActivityItem::getControlsFromUIInterface(CUIInterface* pPage, int nIndex)
{
    m_pBackground = pPage->getUINodeByName("Textrue_Activity_Item_BG");
    m_pName = pPage->getUINodeByName("Text_Activity_Name");
    m_pProgress = pPage->getUINodeByName("Text_F/ALL");
    m_pDescription = pPage->getUINodeByName("Text_Activity_Des");
    m_pReward = pPage->getUINodeByName("Text_Reward");
    m_pExpNum = pPage->getUINodeByName("Text_EXP_Num");
    m_pGoods = pPage->getUINodeByName("Textrue_Goods");
    m_pGoodsNum = pPage->getUINodeByName("Text_Goods_Num");
    m_pComplete = pPage->getUINodeByName("Textrue_Complete");
    m_pGetOrGo = pPage->getUINodeByName("Textrue_Get_Or_Go");
    m_pGetOrGoLabel = pPage->getUINodeByName("Button_Get_Or_Go_Label");
    // The row index travels with the event and comes back as the argument of the click handler, so
    // it must equal the item's position in the display list.
    if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pPage->getUINodeByName("Button_Get_Or_Go")))
        pButton->setEvent(this, E_SpriteButtonEvent_Activate,
                          callfuncI_selector(CGuiEverydayActivityItem::onBtnClick_Button_EverydayActivity_Item_GoOrGet),
                          nIndex);
}

void CGuiEverydayActivityItem::initControlsFromUIInterface(const DailyActivityItem& item)
{
    const SC_DailyActivityDefinition* pDef = item.pDefinition;
    // This one answer picks the background, the completion mark, the button image and its label,
    // so the four cannot disagree.
    const bool bFinished = CGUIActivityRewardData::isFinished(item);
    CTablePool* pTable = CTablePool::shared();
    CUIWindow::setUITexture(m_pBackground, bFinished ? "every_activity_BG01.png" : "every_activity_BG00.png");
    CUIWindow::setUIText(m_pName, pDef->ActivityName);
    // An activity done twice out of five reads 2/5, and one without a record reads 0/5.
    CUIWindow::setUIText(m_pProgress,
                         std::to_string(CGUIActivityRewardData::countOf(item)) + "/" + std::to_string(pDef->FinishTimes));
    CUIWindow::setUIText(m_pDescription, pDef->Description);
    CUIWindow::setUIText(m_pReward, CUIWindow::str("Reward"));
    CUIWindow::setUIText(m_pExpNum, pTable->formatStrByKeyword("GoodsNum", {pDef->RewardExp}, kItemNumBuffer));
    SC_GoodsInfo goods;
    CGuiHelper::getSCGoodsInfo(pDef->RewardGoodsType, pDef->RewardGoodsID, &goods);
    CUIWindow::setUITexture(m_pGoods, goods.strIcon);
    CUIWindow::setUIText(m_pGoodsNum, pTable->formatStrByKeyword("GoodsNum", {pDef->RewardAmount}, kItemNumBuffer));
    CUIWindow::setUIVisible(m_pComplete, bFinished);
    CUIWindow::setUITexture(m_pGetOrGo, bFinished ? "Get.png" : "go.png");
    CUIWindow::setUIText(m_pGetOrGoLabel, CUIWindow::str(bFinished ? "DailyTaskTake" : "DailyTaskGo"));
}

void CGuiEverydayActivityItem::onBtnClick_Button_EverydayActivity_Item_GoOrGet(int nIndex)
{
    cocos2d::CCLog("onBtnClick_Button_EverydayActivity_Item_GoOrGet %d", nIndex);
    CGUIActivityRewardData* pData = CGUIActivityRewardData::shared();
    const std::vector<DailyActivityItem> items = pData->getDisplayList();
    // The list is fetched anew at the click, not kept from when the row was filled, so the index
    // is checked against its present size: index 2 in a list of two does nothing.
    if (nIndex < 0 || nIndex >= static_cast<int>(items.size()) || !m_pOwner) return;
    const DailyActivityItem item = items[nIndex];
    // The record is tested as well because the claim below takes its activity type from it.
    if (item.pRecord && CGUIActivityRewardData::isFinished(item)) {
        // Must be set before the request goes out: the reply handler takes the id from here to
        // tell the bonus window which activity was rewarded.
        pData->setCurrentItem(item.pDefinition->DailyActivityDefinitionID);
        m_pOwner->sendClaim(pData->getPostActivityRewardData(item.pRecord->ActivityType));
        return;
    }
    gotoCorrespondingModuleAccordingCurrendType(m_pOwner, item.pDefinition->ActivityType);
}

void CGuiEverydayActivityItem::gotoCorrespondingModuleAccordingCurrendType(CGuiEverydayActivity* pOwner,
                                                                          int nActivityType)
{
    CUIWindowManager* pManager = CUIWindowManager::shared();
    // Several types share a destination: 1, 2 and 9 open the map of instance type 1, while 7 and 8
    // open that of type 2. A type not listed leaves the click without effect.
    switch (nActivityType) {
        case 1:
        case 2:
        case 9:
            pushWorldMap(1);
            break;
        case 3:
            // The lottery is the one destination that asks the server first. Its window opens in
            // GotoLotteryCallback once the reply parses, and without an owner there is nobody to
            // send the request.
            if (pOwner) pOwner->sendLotteryInfo(CGuiLotteryEntryData::shared()->getPostData());
            break;
        case 4:
            pManager->pushUIWnd(E_UIWND_HeroCollege);
            break;
        case 5:
            pManager->pushUIWnd(E_UIWND_Register);
            break;
        case 6:
            pManager->pushUIWnd(E_UIWND_BuyGold);
            break;
        case 7:
        case 8:
            pushWorldMap(2);
            break;
        case 10:
            pManager->pushUIWnd(E_UIWND_Store);
            break;
        case 11:
            pManager->pushUIWnd(E_UIWND_Friends);
            break;
        case 12:
            pushWorldMap(3);
            break;
        case 13:
            pushWorldMap(4);
            break;
        default:
            break;
    }
}

void CGuiEverydayActivityItem::GotoLotteryCallback(void* pReply)
{
    if (CGuiLotteryEntryData::shared()->parseJsonData(pReply) == 1)
        CUIWindowManager::shared()->pushUIWnd(E_UIWND_LotteryEntry);
}

void CGuiEverydayActivityItem::callback_onEverydayActivityFinishedToGetReward(const char* szReply)
{
    if (!szReply || !szReply[0]) return;
    int nCode = 0;
    {
        // The block ends the life of the probe and then of the pool, in reverse order of
        // declaration, before the data class parses the same text again. Only the code is carried
        // out of it.
        CNetLocalPool pool;
        CUIReply probe(szReply);
        if (!probe.getEngine()) return;
        // A reply without an integer code ends after the parser's own answer.
        nCode = probe.hasCode() ? probe.getCode() : -1;
    }
    CGUIActivityRewardData* pData = CGUIActivityRewardData::shared();
    CUIWindowManager* pManager = CUIWindowManager::shared();
    // Runs whatever the code is, so a refused claim also passes through the data class, which logs
    // it. The result is kept apart from nCode because a reply with code 1 may still fail to be
    // applied.
    const bool bKept = pData->parseServerReturnActivityRewardData(szReply) == 1;
    if (bKept) pManager->postEvent(E_UIWND_MainScene_V2, 6);
    // A refusal, or the -1 of a reply without a code, stops here with no prompt and no bonus
    // window.
    if (nCode != 1) return;
    if (!bKept) {
        // Accepted by the server but not kept here: no reward window, the player is told.
        const cocos2d::CCSize size = CDeviceConfig::getUISize();
        CGuiAction::showPrompt(ns_ReplyFailure::text(pData->getErrMsg()).c_str(), size.width / 2, size.height / 2,
                               CUIWindow::kPromptFontSize, CUIWindow::kPromptFadeTime);
        return;
    }
    // Read before the list is rebuilt, so the id does not depend on what the rebuild does to the
    // shared data.
    const int nCurrent = pData->getCurrentItem();
    // The cast gives null when the window is absent or of another class, and the reward is then
    // still shown.
    if (auto* pList = dynamic_cast<CGuiEverydayActivity*>(pManager->FetchUIWnd(E_UIWND_EverydayActivity, true)))
        pList->onInitEverydayActivity();
    // The kind has to be in place before the push below, since onInit chooses its panel by it and
    // a fresh window starts as the sign-in kind.
    if (auto* pBonus = dynamic_cast<CGuiActivityBonusGetSure*>(pManager->FetchUIWnd(E_UIWND_ActivityBonusGetSure, true)))
        pBonus->setBonus_Type(E_BonusType_Activity);
    cc_params params;
    // The activity panel accepts exactly one parameter, so nothing else may be added here.
    params.push_back(nCurrent);
    pManager->pushUIWnd(E_UIWND_ActivityBonusGetSure, &params);
}
