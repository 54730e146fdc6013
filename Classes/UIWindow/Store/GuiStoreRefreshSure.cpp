/*
 * Confirms a paid refresh of the shop list. The window keeps no count or price of its own:
 * showRefreshes and canUsePaidControl both work them out from the player's records and the
 * definition tables when called, so the text and the button follow the same data. The confirm
 * button sends the request, and StoreRefreshCallback lets CGUIStoreData read the reply, then
 * closes the window or redraws it, and in both cases has the store rebuild itself.
 */
#include "UIWindow/Store/GuiStoreRefreshSure.h"

#include <utility>

#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "base_inc/KVFormat.h"
#include "modules/UIWidget/UINode.h"

int CGuiStoreRefreshSure::onRegister()
{
    // Without its interface there is nothing to bind, and 0 reports that to the caller.
    if (!getUIInterface()) return 0;
    findUINode("Text_Diamond_N");
    findUINode("Text_Have_Refresh_N");
    bindButton("Button_Cancel", callfunc_selector(CGuiStoreRefreshSure::onBtnClick_ButtonCancel));
    bindPaidButton("Button_Sure", callfunc_selector(CGuiStoreRefreshSure::onBtnClick_ButtonSure));
    if (KelvoUI::CUINode* pSure = findUINode("Button_Sure")) m_bSureByLayout = pSure->isEnable();
    bindButton("Button_Back", callfunc_selector(CGuiStoreRefreshSure::onBtnClick_ButtonBack));
    return 1;
}

namespace {
// The same number selects the day's limit, the count of refreshes used and the price rows, so the
// three lookups must go on sharing it.
const int kRefreshOperation = 14;

// Today's refreshes: the day's limit and those used.
std::pair<int, int> refreshesToday()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    // Without a player record the limit is that of VIP level 0.
    const int nVIPLevel = pRecord ? pRecord->m_nVIPLevel : 0;
    return {CDefinitionData::shared()->getSCVIPBenefitAmount(nVIPLevel, kRefreshOperation),
            CUserData::shared()->getTNUserOperationRecAmount(kRefreshOperation)};
}
}  // namespace

bool CGuiStoreRefreshSure::canUsePaidControl(KelvoUI::CUINode*)
{
    // With 2 of 5 refreshes used, 3 are left and the price is looked up for refresh number 3, the
    // next one. With 5 of 5 used the button is held before any price is looked up.
    const std::pair<int, int> today = refreshesToday();
    const int nUsed = today.second;
    if (today.first - nUsed < 1) return false;
    // The refresh is always paid in diamonds, whatever currency the price row names.
    const SC_TNPriceDefinition* pPrice =
        CDefinitionData::shared()->getSCTNPriceDefinitionByType(kRefreshOperation, nUsed + 1);
    if (!pPrice) return m_bSureByLayout;
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    // A missing player record counts as 0 diamonds, which covers only a price of 0. Having exactly
    // the price is enough.
    return (pRecord ? pRecord->m_nAntsCurrency : 0) >= pPrice->UnitPrice;
}

void CGuiStoreRefreshSure::onInit(cc_params*)
{
    showRefreshes();
}

void CGuiStoreRefreshSure::showRefreshes()
{
    const std::pair<int, int> today = refreshesToday();
    const int nLimit = today.first;
    const int nUsed = today.second;
    std::string strCount;
    // The used count comes first in the text, although the pair holds the limit first: 2 used of 5
    // reads "2/5".
    KelvoHelper::formatChecked("%d/%d", {nUsed, nLimit}, strCount);
    setUIText("Text_Have_Refresh_N", strCount);
    // At "5/5" there is nothing left to confirm, so the window closes itself. This can also happen
    // after a failed reply, since StoreRefreshCallback calls this method then.
    if (nLimit - nUsed < 1) {
        popUIWnd(getUIWndId());
        return;
    }
    // The price row is chosen by the number of the next refresh, so the price can differ from one
    // refresh to the next within a day.
    const SC_TNPriceDefinition* pPrice =
        CDefinitionData::shared()->getSCTNPriceDefinitionByType(kRefreshOperation, nUsed + 1);
    if (!pPrice) return;
    applyPaidRule();
    setUIText("Text_Diamond_N", pPrice->UnitPrice);
}

void CGuiStoreRefreshSure::onBtnClick_ButtonCancel()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiStoreRefreshSure::onBtnClick_ButtonBack()
{
    popUIWnd(getUIWndId());
}

void CGuiStoreRefreshSure::onBtnClick_ButtonSure()
{
    playSoundEffect(SEI_BtnCommon01);
    sendPaidRequest(CGUIStoreData::shared()->getRefreshStorePostData(),
                    httpengine_selector(CGuiStoreRefreshSure::StoreRefreshCallback));
}

void CGuiStoreRefreshSure::StoreRefreshCallback(void* pData)
{
    cocos2d::CCLog("CGuiStoreRefreshSure::StoreRefreshCallback");
    CGUIStoreData* pData_ = CGUIStoreData::shared();
    if (pData_->parseJsonData(pData) == 1) {
        postEvent(E_UIWND_MainScene_V2, 6);
        postEvent(E_UIWND_MainScene_V2, 7);
        popUIWnd(getUIWndId());
        // The success prompt is placed at the middle of the UI area by halving its size: 640 by
        // 960 gives 320 and 480. This window has been popped by then.
        const cocos2d::CCSize size = CDeviceConfig::getUISize();
        CGuiAction::showPrompt(str("RefreshSucess").c_str(), size.width / 2, size.height / 2, kPromptFontSize,
                               kPromptFadeTime);
    } else {
        if (!pData_->getErrorMsg().empty()) showPrompt(pData_->getErrorMsg());
        showRefreshes();
    }
    // Runs on success and failure alike, so the grid is rebuilt from whatever list is held after
    // the reply.
    if (CUIWindow* pStore = CUIWindowManager::shared()->FetchUIWnd(E_UIWND_Store, true)) pStore->onInit(nullptr);
}
