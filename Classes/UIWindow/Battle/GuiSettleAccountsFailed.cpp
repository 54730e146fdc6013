/*
 * Closes a lost battle: the entry call completes the battle record with a zero result, tells other
 * windows to refresh and tries a sync, all in the same frame. The player then leaves by the
 * forward button or by a shortcut to another window. Each of these ways out ends in leaveForRun,
 * which changes the game state and closes this window, but only the forward button makes the
 * second sync try. The lottery shortcut sends a request whose answer is handled by a separate
 * object, since this window is closed by then.
 */
#include "UIWindow/Battle/GuiSettleAccountsFailed.h"

#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "GameState/GameStateManager.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Battle/GuiBattleResultTips.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

// The lottery reply's target. The reply may come after window 41 has closed and been destroyed,
// so it goes to an object of its own, which the request holds until the reply is handled: it
// stores the lottery information and opens the lottery entry, nothing else.
class CLotteryShortcutReply : public CCObject
{
public:
    // Works only with shared objects and its own argument, so it needs nothing from the window
    // that sent the request.
    void GotoLotteryCallback(void* pReply)
    {
        // Parsing also stores the data for the lottery entry window, so that window is pushed only
        // after a result of 1. Otherwise the player just stays where the shortcut led.
        if (CGuiLotteryEntryData::shared()->parseJsonData(pReply) != 1) {
            CCLog("CGuiSettleAccountFailed::GotoLotteryCallback: the lottery information did not arrive");
            return;
        }
        CUIWindowManager::shared()->pushUIWnd(E_UIWND_LotteryEntry, nullptr);
    }
};

}  // namespace

int CGuiSettleAccountFailed::onRegister()
{
    // The table's order fixes which button each slot of m_pButtons holds, so a new row changes the
    // loop's count as well as the array.
    static const struct
    {
        const char* szName;
        SEL_CallFunc pfn;
    } s_buttons[5] = {
        {"Button_Lottery", callfunc_selector(CGuiSettleAccountFailed::onBtnClick_Button_Lottery)},
        {"Button_HeroSchool", callfunc_selector(CGuiSettleAccountFailed::onBtnClick_Button_HeroSchool)},
        {"Button_UpgradeSkill", callfunc_selector(CGuiSettleAccountFailed::onBtnClick_Button_UpgradeSkill)},
        {"Button_StrengthEquip", callfunc_selector(CGuiSettleAccountFailed::onBtnClick_Button_StrengthEquip)},
        {"Button_Forward", callfunc_selector(CGuiSettleAccountFailed::onBtnForward)},
    };
    for (int i = 0; i < 5; ++i) {
        m_pButtons[i] = getUINodeAs<CUINode_SpriteButton>(s_buttons[i].szName);
        // A button the layout lacks leaves null in its slot and is not bound; the others still
        // work.
        if (m_pButtons[i]) m_pButtons[i]->setEvent(this, E_SpriteButtonEvent_Activate, s_buttons[i].pfn);
    }
    // The tips depend on no battle data, so they are set here and show even before an entry call.
    ns_BattleResult::setTips(this);
    return 1;
}

void CGuiSettleAccountFailed::setParamNeeded_Instance(int nInstanceType, int nStageKind, int nSceneID,
                                                      int nInstanceNum)
{
    m_nInstanceType = nInstanceType;
    m_nStageKind = nStageKind;
    // Only a lost zombie-defence stage of instance type 1 can start a guide; other stages go
    // straight to the record.
    if (nInstanceType == 1 && nStageKind == 3) {
        const SC_TNInstance* pStage = CInstanceData::shared()->getSCTNInstance(nSceneID, nInstanceNum);
        CGuideHelper* pGuide = CGuideHelper::shared();
        // A guide already running is left alone, so a loss during one does not start another over
        // it.
        if (pStage && !pGuide->isGuideRunning()) {
            // The stage id is held as text, while the guide trigger takes a number.
            const int nStageID = KelvoHelper::CKVMethod::StrToInt(pStage->TNInstanceID.c_str());
            // Entered only if the trigger accepts this stage; any other result than 1 leaves the
            // player on the plain failure window.
            if (pGuide->tryTriggerGuide(5, nStageID) == 1) pGuide->enterGuide();
        }
    }
    std::vector<SC_InstanceSync_AwardData> vecNone;
    // The first 0 marks the loss, where the winning window passes 1. Gold, stars and stamina owed
    // are 0 too and the award list is empty. A failed save is only logged, and the events and the
    // sync try still follow.
    if (!CInstanceSyncData::shared()->saveRecordAfterBattle_Instance(0, 0, 0, 0, vecNone)) {
        CCLog("CGuiSettleAccountFailed::setParamNeeded_Instance: the instance battle record was not completed");
    }
    postEvent(E_UIWND_Instance, 3);
    postEvent(E_UIWND_InstanceStage, 0);
    postEvent(E_UIWND_MainScene_V2, 1);
    CInstanceSyncData::shared()->trySynRecord(m_nInstanceType, m_nStageKind, eSyncMoment_AfterBattle);
}

void CGuiSettleAccountFailed::setParamNeeded_ActIns(int nInstanceType, int nStageKind)
{
    m_nInstanceType = nInstanceType;
    m_nStageKind = nStageKind;
    std::vector<SC_InstanceSync_AwardData> vecNone;
    // Stamina is passed as 0 here, while a won activity passes the value of activityStamina.
    if (!CInstanceSyncData::shared()->saveRecordAfterBattle_ActIns(0, 0, 0, vecNone)) {
        CCLog("CGuiSettleAccountFailed::setParamNeeded_ActIns: the activity battle record was not completed");
    }
    postEvent(E_UIWND_Instance_ActIns, 0);
    CInstanceSyncData::shared()->trySynRecord(m_nInstanceType, m_nStageKind, eSyncMoment_AfterBattle);
}

void CGuiSettleAccountFailed::onBtnClick_Button_Lottery()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(E_UIWND_InstanceStage);
    CLotteryShortcutReply* pReply = new CLotteryShortcutReply();
    CHttpEngine::onRequest(E_Url_GameServer, CGuiLotteryEntryData::shared()->getPostData(),
                           httpengine_selector(CLotteryShortcutReply::GotoLotteryCallback), pReply, "", true);
    // Gives up the reference made by new. The request's own hold keeps the object alive until the
    // reply, so no pointer to it is kept here.
    pReply->release();
    leaveForRun();
}

void CGuiSettleAccountFailed::onBtnClick_Button_HeroSchool()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(E_UIWND_InstanceStage);
    // The target window is pushed before leaveForRun, while this window is still open to do it.
    pushUIWnd(E_UIWND_HeroCollege);
    leaveForRun();
}

void CGuiSettleAccountFailed::onBtnClick_Button_UpgradeSkill() { onBtnClick_Button_HeroSchool(); }

void CGuiSettleAccountFailed::onBtnClick_Button_StrengthEquip()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(E_UIWND_InstanceStage);
    pushUIWnd(E_UIWND_TeamEquipment);
    leaveForRun();
}

void CGuiSettleAccountFailed::onBtnForward()
{
    playSoundEffect(SEI_BtnCommon01);
    // Reads the stage values stored by the entry call, and runs before the window is popped.
    CInstanceSyncData::shared()->trySynRecord(m_nInstanceType, m_nStageKind, eSyncMoment_LeaveResult);
    popUIWnd(E_UIWND_InstanceStage);
    leaveForRun();
}

void CGuiSettleAccountFailed::leaveForRun()
{
    // The state changes first and the window pops itself last, so no member is used after the pop.
    CGameStateManager::shared()->changeToGameState(eGameState_Run);
    popUIWnd(E_UIWND_SettleAccountsFail);
}
