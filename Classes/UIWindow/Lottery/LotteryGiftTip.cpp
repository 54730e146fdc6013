/*
 * Shows and hides the tip window for a gift slot that is being held. open looks up the slot's
 * goods type in the lottery manager, maps it through tipOf to a window and a parameter layout, and
 * pushes that window with the gift's values followed by its position. close goes through the same
 * mapping again instead of remembering what was opened, so the slot must keep its goods type
 * between the two calls.
 */
#include "UIWindow/Lottery/LotteryGiftTip.h"

#include <cstdio>

#include "DataPool/UserData/UserDataStructure.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode.h"

namespace {

const int kSlotCount = 10;

// The tip window of a goods type; -1 for none. Kinds: 'h' the hero's record, 't' id and type,
// 'i' the id alone, 'g' id and 13.
struct SC_LotteryTip
{
    int nWindow;
    char cKind;
};

// The kind letter chosen here decides which parameters open pushes, so a new goods type needs both
// a window and a matching layout.
SC_LotteryTip tipOf(int nGoodsType)
{
    switch (nGoodsType) {
    case 1: return {E_UIWND_CommonHeroTip, 'h'};
    case 2: case 12: case 14: case 16: return {E_UIWND_CommonPieceTip, 't'};
    case 3: case 21: case 22: return {E_UIWND_CommonExpTip, 't'};
    case 4: return {E_UIWND_CommonSkillTip, 'i'};
    case 11: return {E_UIWND_CommonRemouldTip, 'i'};
    case 13: return {E_UIWND_CommonGeneTip, 'g'};
    case 15: case 18: return {E_UIWND_CommonNormalTip, 't'};
    default: return {-1, 0};
    }
}

}  // namespace

namespace ns_LotteryGiftTip {

void open(CUIWindow* pWindow, int nSlot)
{
    if (!pWindow || nSlot < 0 || nSlot >= kSlotCount) return;
    CGUILotteryManager* pManager = CGUILotteryManager::shareLotteryManager();
    const int nType = pManager->getTNUserGiftTypeWithIndex(nSlot);
    const int nId = pManager->getTNUserGiftIDWithIndex(nSlot);
    const SC_LotteryTip tip = tipOf(nType);
    if (tip.nWindow < 0) return;
    cc_params params;
    switch (tip.cKind) {
    case 'h': {
        // The cast rests on goods type 1 being the only one mapped to 'h'.
        const SC_TNUserHeroCards* pHero = static_cast<const SC_TNUserHeroCards*>(pManager->getTNUserGiftDetailWithIndex(nSlot));
        if (!pHero) return;
        params.push_back(pHero->HeroDefinitionID);
        params.push_back(pHero->Stars);
        params.push_back(pHero->SkillDefinitionID);
        break;
    }
    // A gift of type 12 with ID 7 opens the piece tip with 7, 12 and then the position.
    case 't':
        params.push_back(nId);
        params.push_back(nType);
        break;
    case 'g':
        params.push_back(nId);
        params.push_back(13);
        break;
    default:
        params.push_back(nId);
        break;
    }
    char szAnchor[32];
    snprintf(szAnchor, sizeof(szAnchor), "UICustom_Lottery%d", nSlot);
    const SC_NodePosInUI pos = CGuiHelper::getTipWindowPos(pWindow->getUINodeByName(szAnchor), 1);
    // The position comes last in every layout, so its index depends on the kind: it starts at 3
    // for 'h', 2 for 't' and 'g', and 1 for 'i'.
    params.push_back(pos.x);
    params.push_back(pos.y);
    params.push_back(pos.fAnchorX);
    params.push_back(pos.fAnchorY);
    pWindow->pushUIWnd(static_cast<E_UIWindowId>(tip.nWindow), &params);
}

void close(CUIWindow* pWindow, int nSlot)
{
    if (!pWindow || nSlot < 0 || nSlot >= kSlotCount) return;
    const SC_LotteryTip tip = tipOf(CGUILotteryManager::shareLotteryManager()->getTNUserGiftTypeWithIndex(nSlot));
    if (tip.nWindow >= 0) pWindow->popUIWnd(static_cast<E_UIWindowId>(tip.nWindow));
}

}  // namespace ns_LotteryGiftTip
