/*
 * Sends the selected relief cards to the server for deletion and removes them from the device once
 * the reply has been accepted. The ids are collected from the shared hero rows twice, for the
 * request and again in the reply callback, so both steps read the selection flags as they stand at
 * that moment.
 */
#include "UIWindow/ReliefTroops/GuiReliefTroopsHeroDeleteSure.h"

#include <string>
#include <vector>

#include "Network/HttpEngine.h"
#include "UIWindow/ReliefTroops/ReliefTroopReplies.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendHeroData.h"
#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"
#include "UIWindow/UIReply.h"

int CGuiReliefTroopsHeroDeleteSure::onRegister()
{
    bindButton("UIButton_Sure", callfunc_selector(CGuiReliefTroopsHeroDeleteSure::onBtnClick_Button_Delete_Hero_Sure));
    bindButton("UIButton_Cancel", callfunc_selector(CGuiReliefTroopsHeroDeleteSure::onBtnClick_Button_Cancel));
    return 1;
}

namespace {
std::vector<std::string> selectedCardIds()
{
    std::vector<std::string> vecIds;
    for (const ReliefTroopHeroData& row : ReliefTroop_HeroData::shared()->getReliefTroopHeroData())
        if (row.getSelected()) vecIds.push_back(row.CardID);
    return vecIds;
}
}  // namespace

void CGuiReliefTroopsHeroDeleteSure::onBtnClick_Button_Delete_Hero_Sure()
{
    playSoundEffect(SEI_BtnCommon01);
    const std::vector<std::string> vecIds = selectedCardIds();
    // With nothing selected no request goes out and the window stays open.
    if (vecIds.empty()) return;
    sendRequest(ReliefTroop_FriendHeroData::shared()->getPostData_DeleteReliefHero(vecIds),
                httpengine_selector(CGuiReliefTroopsHeroDeleteSure::callback_ReliefTroopsDeleteFriendHero));
}

void CGuiReliefTroopsHeroDeleteSure::onBtnClick_Button_Cancel()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiReliefTroopsHeroDeleteSure::callback_ReliefTroopsDeleteFriendHero(void* pData)
{
    // A refused reply leaves the stored cards and both delete windows as they are.
    if (!ns_ReliefTroopReply::isSuccess(static_cast<const char*>(pData))) return;
    // All the returned cards go together, or none when the store cannot be written.
    const int nDeleted = ns_ReliefTroopReply::deleteFriendCards(selectedCardIds());
    // A negative count means a failed write; 0 only means that none of the ids was stored here.
    if (nDeleted < 0) {
        // The server took them back; the device could not forget them: the player is told.
        showPrompt(ns_ReplyFailure::text());
        return;
    }
    // The list window is notified only when a card really went, but a count of 0 still closes both
    // windows.
    if (nDeleted > 0) postEvent(E_UIWND_ReliefTroops, 1);
    popUIWnd(getUIWndId());
    popUIWnd(E_UIWND_ReliefTroopsHeroDelete);
}
