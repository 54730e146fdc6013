/*
 * Fills the window that shows a reward just received, either a sign-in bonus or a daily activity's
 * prize. The kind is stored through setBonus_Type before the window opens, and onInit then shows
 * one panel, hides the other and looks up the goods. The sign-in path indexes this month's bonus
 * rows by the selected day, while the activity path searches the definitions of the player's level
 * for the id passed in. Closing it may lead on to the level-up window through a flag kept in
 * CGUIActivityRewardData.
 */
#include "UIWindow/EverydayActivity/GuiActivityBonusGetSure.h"

#include <ctime>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"
#include "UIWindow/Register/GUIRegisterData.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/time/KVTime.h"

namespace {
const std::size_t kNumBuffer = 64;
// A row whose VIPDouble is 255 keeps its single amount at any VIP level.
const int kNeverDoubled = 255;
}  // namespace

int CGuiActivityBonusGetSure::onRegister()
{
    bindButton("Button_Back", callfunc_selector(CGuiActivityBonusGetSure::onBtnClick_ButtonBack));
    return 1;
}

void CGuiActivityBonusGetSure::setBonus_Type(int nType)
{
    if (nType == E_BonusType_Register || nType == E_BonusType_Activity) m_eBonusType = static_cast<E_BonusType>(nType);
}

void CGuiActivityBonusGetSure::onInit(cc_params* pParams)
{
    if (m_eBonusType == E_BonusType_Register) onInitForRegister();
    else onInitForActivity(pParams);
}

void CGuiActivityBonusGetSure::onInitForRegister()
{
    setUIVisible("Custom_Register", true);
    setUIVisible("Custom_Activity", false);
    setUIText("Text_Reward_Title", str("RegisterReward"));
    tm now = {};
    if (!KelvoHelper::CKVTime::getLocalTime(&now)) return;
    // tm_mon counts from 0, so a tm_mon of 2 asks for the rows of month 3.
    const std::vector<SC_LoginBonusDefinition*> rows =
        CDefinitionData::shared()->getSCLoginBonusDefinitionByLoginMonth(now.tm_mon + 1);
    const int nDay = CGUIRegisterData::shared()->m_nSelectedDay;
    // The selected day is a zero-based row index: with 30 rows, 0 to 29 pass and 30 stops here
    // with only the title set.
    if (nDay < 0 || nDay >= static_cast<int>(rows.size()) || !rows[nDay]) return;
    const SC_LoginBonusDefinition* pRow = rows[nDay];
    SC_GoodsInfo goods;
    CGuiHelper::getSCGoodsInfo(pRow->GoodsType, pRow->GoodsID, &goods);
    setUITexture("Textrue_Register_Icon", goods.strIcon);
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    int nAmount = pRow->Amount;
    // With Amount 50 and VIPDouble 3, VIP 3 sees X100 and VIP 2 sees X50. Without player data the
    // amount stays single.
    if (pRow->VIPDouble != kNeverDoubled && pPlayer && pPlayer->m_nVIPLevel >= pRow->VIPDouble) nAmount *= 2;
    setUIText("Text_Register_Num", "X" + std::to_string(nAmount));
}

void CGuiActivityBonusGetSure::onInitForActivity(cc_params* pParams)
{
    setUIVisible("Custom_Register", false);
    setUIVisible("Custom_Activity", true);
    if (!pParams || pParams->size() != 1) return;
    // Parameters are read from position 1, so the only one pushed is number 1, not 0.
    const int nDefinitionId = pParams->get_param(1)->getInt();
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    if (!pPlayer) return;
    const SC_DailyActivityDefinition* pDef = nullptr;
    for (const SC_DailyActivityDefinition* p : CDefinitionData::shared()->getSCDailyActivityDefinition(pPlayer->m_nLevel))
        if (p && p->DailyActivityDefinitionID == nDefinitionId) pDef = p;
    if (!pDef) return;
    CTablePool* pTable = CTablePool::shared();
    setUIText("Text_Reward_Title", pDef->ActivityName);
    SC_GoodsInfo goods;
    CGuiHelper::getSCGoodsInfo(pDef->RewardGoodsType, pDef->RewardGoodsID, &goods);
    setUITexture("Textrue_Good_Icon", goods.strIcon);
    setUIText("Text_Good_Num", pTable->formatStrByKeyword("GoodsNum", {pDef->RewardAmount}, kNumBuffer));
    setUIText("Text_Item_EXP_Num", pTable->formatStrByKeyword("GoodsNum", {pDef->RewardExp}, kNumBuffer));
}

void CGuiActivityBonusGetSure::onBtnClick_ButtonBack()
{
    cocos2d::CCLog("Button_Confirm");
    popUIWnd(getUIWndId());
    CGUIActivityRewardData* pData = CGUIActivityRewardData::shared();
    if (pData->getLevelUpgradeFlag()) {
        // Cleared before the push, so one level-up opens its window once.
        pData->setLevelUpgradeFlag(0);
        pushUIWnd(E_UIWND_UserLevelUp);
    }
}
