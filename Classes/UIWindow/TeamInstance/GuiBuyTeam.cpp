#include "UIWindow/TeamInstance/GuiBuyTeam.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/UIReply.h"

namespace {
// The price table's UI type of a team slot.
const int kTeamSlotPriceType = 16;
}  // namespace

int CGuiBuyTeam::onRegister()
{
    bindPaidButton("UIButton_Unlock", callfunc_selector(CGuiBuyTeam::onBtnClick_Button_Unlock));
    bindButton("UIButton_Cancel", callfunc_selector(CGuiBuyTeam::onBtnClick_Button_Close));
    bindButton("UIButton_Back", callfunc_selector(CGuiBuyTeam::onBtnClick_Button_Close));
    return 1;
}

void CGuiBuyTeam::onInit(cc_params*)
{
    showSlot();
}

void CGuiBuyTeam::showSlot()
{
    // The server prices the slot by the teams it keeps: the store's own teams, not a team made
    // on this device and not yet created.
    const int n = static_cast<int>(CUserData::shared()->m_mapUserCardTeam.size());
    setUIText("UIText_N_Team", n + 1);
    if (const SC_TNPriceDefinition* pPrice = CDefinitionData::shared()->getSCTNPriceDefinitionByType(kTeamSlotPriceType, n + 1))
        setUIText("UIText_Diamond_N", pPrice->UnitPrice);
}

void CGuiBuyTeam::onBtnClick_Button_Unlock()
{
    sendPaidRequest(CGuiBuyTeamJsonData::shared()->getPostDataBuyTeam(),
                    httpengine_selector(CGuiBuyTeam::getBuyTeamCallback));
}

void CGuiBuyTeam::onBtnClick_Button_Close() { popUIWnd(getUIWndId()); }

void CGuiBuyTeam::getBuyTeamCallback(void* pData)
{
    const char* szReply = static_cast<const char*>(pData);
    if (!szReply || !szReply[0]) return;
    CGuiBuyTeamJsonData* pData_ = CGuiBuyTeamJsonData::shared();
    if (!pData_->parseJsonDataBuyTeam(szReply)) {
        // The slot was not kept (or the server refused it): the window stays and says so.
        showPrompt(ns_ReplyFailure::text(pData_->m_strErrMsg));
        showSlot();
        return;
    }
    postEvent(E_UIWND_InstanceTeam, 1);
    postEvent(E_UIWND_MainScene_V2, 6);
    popUIWnd(getUIWndId());
}
