/*
 * Fills the list of the current month's sign-in rewards and handles taps on it. The number of
 * pickups in the player's record serves as the position of the next row: rows before it are taken,
 * and that row alone can be signed. A tap on it sends the request, and a tap elsewhere opens the
 * reward's tip. A stored reply pushes the reward windows, tells the other pages and rebuilds the
 * list from the updated record. Taps and replies find their row by its position in the month that
 * the last rebuild kept.
 */
#include "UIWindow/Register/GuiRegister.h"

#include <ctime>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/EverydayActivity/GuiActivityBonusGetSure.h"
#include "UIWindow/Register/GUIRegisterData.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/time/KVTime.h"

using namespace KelvoUI;
using KelvoHelper::CKVTime;

namespace {
const char* const szRegisterItem_UII = "RegisterItem.uii";
const std::size_t kDaysBuffer = 300;
// A VIPDouble with this value hides the row's double badge.
const int kRegisterNeverDoubled = 255;

std::string registerVipDigit(int nDigit)
{
    // Takes one decimal digit: 7 gives "Register_VIP_7.png". Larger numbers are split by the
    // caller.
    return "Register_VIP_" + std::to_string(nDigit) + ".png";
}

std::vector<SC_LoginBonusDefinition*> monthRows(int nMonth)
{
    // The position in this vector is the row index used by the list, the taps and the reply, so
    // all of them have to read the rows through here in the same order.
    return CDefinitionData::shared()->getSCLoginBonusDefinitionByLoginMonth(nMonth);
}
}  // namespace

int CGuiRegister::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiRegister::onBtnClick_ButtonClose));
    findUINode("Custom_RootNode");
    if (auto* pList = findUINode<CUINode_List>("List_Register")) pList->m_bClipping = true;
    return 1;
}

void CGuiRegister::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    onInitRegister();
}

void CGuiRegister::onInitRegister()
{
    tm now = {};
    // Without a readable clock the list and m_nMonth stay as they were.
    if (!CKVTime::getLocalTime(&now)) return;
    m_nMonth = now.tm_mon + 1;
    const SC_TNUserLoginBonus* pBonus = CUserData::shared()->getSCTNUserLoginBonus(std::to_string(m_nMonth).c_str());
    // Doubles as the index of the next row: with 3 pickups, rows 0 to 2 are ticked and row 3 is
    // next.
    const int nTaken = pBonus ? pBonus->PickupAmount : 0;
    // "0" stands in for a missing record and counts as due below, so it never reaches the time
    // comparison.
    const std::string strLast = pBonus ? pBonus->LastPickupTime : "0";
    // An empty time is a month not signed yet, as the hub's badge reads it.
    const bool bDue = strLast == "0" || strLast.empty() ||
                      CKVTime::compareTimeRange(strLast, CKVTime::E_TimeRange_GameDay) == -1;
    const std::vector<SC_LoginBonusDefinition*> rows = monthRows(m_nMonth);
    CUINode_List* pList = findUINode<CUINode_List>("List_Register");
    if (!pList) return;
    // The method also runs after a sign-in, so the old items have to go first or the month would
    // be listed twice.
    pList->removeAllItems();
    CTablePool* pTable = CTablePool::shared();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SC_LoginBonusDefinition* pRow = rows[i];
        if (!pRow) continue;
        // All rows use the same layout file, so a failed load ends the loop instead of being tried
        // for each row.
        if (pList->addListItemWithUIFile(szRegisterItem_UII) <= 0 || !pList->getListLayer()) {
            cocos2d::CCLog("CGuiRegister::onInitRegister: %s does not load !!!", szRegisterItem_UII);
            break;
        }
        // The new item is the last in the list. The loop index would not do, because null rows add
        // no item.
        CUIInterface* pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) break;
        // The position among the rows, not among the items, so a tap finds the same row again even
        // after a skipped one.
        const int nPos = static_cast<int>(i);
        SC_GoodsInfo goods;
        CGuiHelper::getSCGoodsInfo(pRow->GoodsType, pRow->GoodsID, &goods);
        setUITexture(pItem->getUINodeByName("Textrue_Card"), goods.strIcon);
        setUIVisible(pItem->getUINodeByName("Textrue_Fragment"), goods.bPiece);
        setUIText(pItem->getUINodeByName("Text_Num"), "");
        setUIText(pItem->getUINodeByName("Text_Num"), pRow->Amount);
        // Positions start at 0 and days at 1, so row 0 is shown as day 1.
        setUIText(pItem->getUINodeByName("Text_Days"), pTable->formatStrByKeyword("daysofmonth", {nPos + 1}, kDaysBuffer));
        setUITexture(pItem->getUINodeByName("Textrue_Geted"), "tick.png");
        setUIVisible(pItem->getUINodeByName("Textrue_Geted"), nPos < nTaken);
        setUIVisible(pItem->getUINodeByName("Textrue_Mask"), nPos < nTaken);
        // At most one row gets the red point, and none once today's pickup is recorded.
        setUIVisible(pItem->getUINodeByName("Textrue_RedPoint"), nPos == nTaken && bDue);
        const int nVip = pRow->VIPDouble;
        setUIVisible(pItem->getUINodeByName("Textrue_VIP_Double"), nVip != kRegisterNeverDoubled);
        // One digit and two digits have separate node groups, and one is hidden when the other is
        // shown. 12 puts 12 / 10 = 1 and 12 % 10 = 2 into the two-digit group. Values outside 1 to
        // 99 leave both groups as the layout has them.
        if (nVip >= 1 && nVip <= 9) {
            setUIVisible(pItem->getUINodeByName("Custom_One_Num"), true);
            setUITexture(pItem->getUINodeByName("Textrue_Number"), registerVipDigit(nVip));
            setUIVisible(pItem->getUINodeByName("Custom_Two_Num"), false);
        } else if (nVip >= 10 && nVip <= 99) {
            setUIVisible(pItem->getUINodeByName("Custom_One_Num"), false);
            setUIVisible(pItem->getUINodeByName("Custom_Two_Num"), true);
            setUITexture(pItem->getUINodeByName("Textrue_Number1"), registerVipDigit(nVip / 10));
            setUITexture(pItem->getUINodeByName("Textrue_Number2"), registerVipDigit(nVip % 10));
        }
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Select")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate,
                              callfuncI_selector(CGuiRegister::onBtnClick_Button_Item_Select), nPos);
    }
}

void CGuiRegister::onBtnClick_Button_Item_Select(int nIndex)
{
    cocos2d::CCLog("onBtnClick_Button_Item_Select %d", nIndex);
    // Read again at the tap, so the decision follows the record as it is now and not as it was
    // when the list was drawn.
    const SC_TNUserLoginBonus* pBonus = CUserData::shared()->getSCTNUserLoginBonus(std::to_string(m_nMonth).c_str());
    const int nTaken = pBonus ? pBonus->PickupAmount : 0;
    const bool bSignedToday = pBonus && !pBonus->LastPickupTime.empty() &&
                              CKVTime::compareTimeRange(pBonus->LastPickupTime, CKVTime::E_TimeRange_GameDay) == 0;
    // With 3 pickups, a tap on row 3 signs in unless today's pickup is already made; rows 2 and 5
    // only open their tips.
    if (nIndex != nTaken || bSignedToday) {
        onBtnRegisterSelected(nIndex);
        return;
    }
    CGUIRegisterData* pData = CGUIRegisterData::shared();
    const std::string strBody = pData->getRegisterPostData();
    // Kept for the reply handler, which needs the row after the pickup count may have moved on.
    // The shared copy makes it readable outside this window.
    m_nSelectedDay = nIndex;
    pData->m_nSelectedDay = nIndex;
    if (auto* pBonusWnd =
            dynamic_cast<CGuiActivityBonusGetSure*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_ActivityBonusGetSure, true)))
        pBonusWnd->setBonus_Type(E_BonusType_Register);
    // The bonus window's type is set before this, because the reply handler pushes that window
    // without arguments.
    sendRequest(strBody, httpengine_selector(CGuiRegister::PostRegisterDataResponse));
}

void CGuiRegister::onBtnRegisterSelected(int nIndex)
{
    const std::vector<SC_LoginBonusDefinition*> rows = monthRows(m_nMonth);
    // The rows are fetched anew, so the index is checked against the current vector, and a null
    // row opens nothing.
    if (nIndex < 0 || nIndex >= static_cast<int>(rows.size()) || !rows[nIndex]) return;
    cc_params params;
    E_UIWindowId eTip;
    // eTip has no initial value; it is read only after tipOf() returns true, and every path that
    // does so has set it.
    if (tipOf(*rows[nIndex], &eTip, &params)) pushUIWnd(eTip, &params);
}

bool CGuiRegister::tipOf(const SC_LoginBonusDefinition& row, E_UIWindowId* pTip, cc_params* pParams)
{
    const SC_LoginBonusDefinition* pRow = &row;
    cc_params& params = *pParams;
    E_UIWindowId& eTip = *pTip;
    switch (pRow->GoodsType) {
        case 1: {
            const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(pRow->GoodsID);
            // A hero without a definition has no skill to show, so it counts as goods without a
            // tip.
            if (!pHero) return false;
            eTip = E_UIWND_CommonHeroTip;
            params.push_back(pHero->HeroDefinitionID);
            params.push_back(pRow->GoodsStar);
            params.push_back(pHero->SkillDefinitionID);
            break;
        }
        case 2:
        case 12:
        case 14:
        case 16:
            eTip = E_UIWND_CommonPieceTip;
            // The order of the push_back calls is the order in which the tip window receives its
            // arguments.
            params.push_back(pRow->GoodsID);
            params.push_back(pRow->GoodsType);
            break;
        case 3:
        case 21:
        case 22:
            eTip = E_UIWND_CommonExpTip;
            params.push_back(pRow->GoodsID);
            params.push_back(pRow->GoodsType);
            break;
        case 4:
            eTip = E_UIWND_CommonSkillTip;
            params.push_back(pRow->GoodsID);
            break;
        case 6:
            eTip = E_UIWND_CommonWordTip;
            // The word tip gets the finished text, not an ID, so the currency's wording is chosen
            // here.
            params.push_back(str("GameCurrencyTip"));
            break;
        case 9:
            eTip = E_UIWND_CommonWordTip;
            params.push_back(str("AntsCurrencyTip"));
            break;
        case 11:
            eTip = E_UIWND_CommonRemouldTip;
            params.push_back(pRow->GoodsID);
            break;
        case 13:
            eTip = E_UIWND_CommonGeneTip;
            params.push_back(pRow->GoodsID);
            break;
        case 15:
        case 18:
            eTip = E_UIWND_CommonNormalTip;
            params.push_back(pRow->GoodsID);
            params.push_back(pRow->GoodsType);
            break;
        // Kind 7, for example, ends here: no window is named and no argument added, so the tap
        // does nothing.
        default:
            return false;
    }
    return true;
}

void CGuiRegister::PostRegisterDataResponse(void* pReply)
{
    CGUIRegisterData* pData = CGUIRegisterData::shared();
    if (pData->parseServerReturnRegisterData(pReply) != 1) {
        // The text is filled only when saving failed; for a reply without a code or with a
        // refusing one the handler ends without a prompt.
        if (!pData->getErrorMsg().empty()) showPrompt(pData->getErrorMsg());
        return;
    }
    // Pushed before the hero window, so for a hero reward the hero is shown on top of it.
    pushUIWnd(E_UIWND_ActivityBonusGetSure);
    const std::vector<SC_LoginBonusDefinition*> rows = monthRows(m_nMonth);
    const int nDay = m_nSelectedDay;
    // Uses the row remembered at the tap: the stored reply may already have raised PickupAmount,
    // which would then point to the next day.
    if (nDay >= 0 && nDay < static_cast<int>(rows.size()) && rows[nDay] && rows[nDay]->GoodsType == 1) {
        cc_params params;
        params.push_back(rows[nDay]->GoodsID);
        pushUIWnd(E_UIWND_CommonHeroShow, &params);
    }
    // Sent only after the reply has been stored, so the pages that react find the new records.
    postEvent(E_UIWND_EverydayActivity, 0);
    postEvent(E_UIWND_MainScene_V2, 8);
    postEvent(E_UIWND_MainScene_V2, 6);
    postEvent(E_UIWND_MainScene_V2, 7);
    // Rebuilds from the stored record, which moves the tick onto the row just taken and clears its
    // red point.
    onInitRegister();
}

void CGuiRegister::onBtnClick_ButtonClose()
{
    popUIWnd(getUIWndId());
}
