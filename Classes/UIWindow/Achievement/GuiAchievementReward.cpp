/*
 * Shows the stored reward of CGuiAchievementData on opening, and on confirm posts three events to
 * the main scene, may start a guide and closes itself. Opening relies on the stored reward, while
 * the confirm goes by the record key kept from the last parsed reply.
 */
#include "UIWindow/Achievement/GuiAchievementReward.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Table/TablePool.h"
#include "UIWindow/Achievement/GuiAchievementData.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "modules/UIWidget/UINode.h"

int CGuiAchievementReward::onRegister()
{
    bindButton("Button_Confirm", callfunc_selector(CGuiAchievementReward::onClickButton_Confirm));
    return 1;
}

void CGuiAchievementReward::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    const SC_AchievRewardDefinition* pReward = CGuiAchievementData::shared()->getCurReward();
    // Without a stored reward the widgets stay as the page has them, and the confirm button still
    // works.
    if (!pReward) return;
    SC_GoodsInfo goods;
    const bool bKnown = CGuiHelper::getSCGoodsInfo(pReward->GoodsType, pReward->GoodsID, &goods);
    if (bKnown) {
        setUITexture("Textrue_Reward", goods.strIcon);
        setUITexture("Textrue_Frame", goods.strFrame);
    }
    setUIText("Text_Reward", CTablePool::shared()->formatStrByKeyword("GoodsNum", {pReward->RewardAmount}));
    setUIVisible("Textrue_Fragment", bKnown && goods.bPiece);
    if (KelvoUI::CUINode* pPrompt = getUINodeByName("Custom_Prompt")) CGuiAction::runShowScaleAction(pPrompt, 0.1f);
}

void CGuiAchievementReward::onClickButton_Confirm()
{
    playSoundEffect(SEI_BtnCommon01);
    for (int nEvent : {1, 2, 3}) postEvent(E_UIWND_MainScene_V2, nEvent);
    const SC_TNAchievementRec* pRec =
        CUserData::shared()->getSCCTNAchievementRec(CGuiAchievementData::shared()->getLastRecordKey().c_str());
    // PickupStage is used without the + 1 of the request: asked for at 1 taken, stage 2 is what
    // the raised record now holds.
    const SC_AchievRewardDefinition* pTaken =
        pRec ? CDefinitionData::shared()->getSCAchievRewardDefinition(pRec->AchievementType, pRec->PickupStage) : nullptr;
    CGuideHelper* pGuide = CGuideHelper::shared();
    // The order of the tests matters: while a guide is running, tryTriggerGuide is not called at
    // all.
    if (pTaken && !pGuide->isGuideRunning() && pGuide->tryTriggerGuide(3, pTaken->AchievRewardDefinitionID) == 1)
        pGuide->enterGuide();
    popUIWnd(getUIWndId());
}
