/*
 * Fills the sweep result window and settles the sweep in the same call. setParamNeeded_Instance
 * keeps the instance type, the stage kind and a copy of the awards; the card and close handlers
 * read these members later, so it has to run before they do. An award is addressed by a zero-based
 * index that travels in the button callback's pointer argument, while the UI nodes are numbered
 * from 1. Settling and closing each try a sync with the kept type and kind.
 */
#include "UIWindow/Battle/GuiStageMopupResult.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Battle/GuiBattleAwardCard.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/time/KVTime.h"

using namespace KelvoUI;

namespace {

// Awards past this count still go into the battle record but get no card.
const int c_nMopupAwardSlots = 5;

// The format must hold a single %d. snprintf ends the text inside the buffer, so a name longer
// than 63 characters would be cut and its node not found.
std::string mopupSlotName(const char* szFormat, int n)
{
    char szName[64];
    snprintf(szName, sizeof szName, szFormat, n);
    return szName;
}

// The index is carried in the pointer value itself and must not be dereferenced; intptr_t has the
// width of a pointer, which keeps both casts well defined on 64-bit platforms.
void* mopupIndexArg(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i)); }
int mopupIndexOf(void* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)); }

}  // namespace

int CGuiStageMopupResult::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiStageMopupResult::onBtnClose));
    // Hidden from the start, as the text applies only once event 0 arrives; nothing in this class
    // hides it again afterwards.
    setUIVisible(getUINodeByName("Text_Invalid"), false);
    return 1;
}

void CGuiStageMopupResult::onEvent(int nEvent, cc_params*)
{
    if (nEvent == 0) setUIVisible(getUINodeByName("Text_Invalid"), true);
}

void CGuiStageMopupResult::setParamNeeded_Instance(int nGold, int nExp, int nStars, int nInstanceType,
                                                   int nStageKind, int nSceneID, int nInstanceNum,
                                                   std::vector<SC_InstanceSync_AwardData>& vecAwards)
{
    m_nInstanceType = nInstanceType;
    m_nStageKind = nStageKind;
    // The copy lets the press handlers read the awards after the caller's vector is gone, and it
    // must be made before the setAwardData loop, which reads the member.
    m_vecAwardData = vecAwards;
    setUIText("Text_Exp_Reward", "+" + std::to_string(nExp));
    setUIText("Text_Gold_Reward", "+" + std::to_string(nGold));
    // Every slot is visited even when there are fewer awards, so leftover cards are emptied: with
    // 2 awards, indexes 0 and 1 are shown and 2 to 4 are cleared.
    for (int i = 0; i < c_nMopupAwardSlots; ++i) setAwardData(i);

    const SC_TNInstance* pStage = CInstanceData::shared()->getSCTNInstance(nSceneID, nInstanceNum);
    // An unknown stage leaves the gold, experience and cards on screen but skips everything below:
    // no pass is counted, no record written, no window told and no sync tried.
    if (!pStage) {
        cocos2d::CCLog("CGuiStageMopupResult::setParamNeeded_Instance: no stage %d of scene %d, nothing recorded",
              nInstanceNum, nSceneID);
        return;
    }
    if (auto* pStamina = findUINode<CUINode_Text>("Text_Stamina_Used")) {
        pStamina->setText("");
        pStamina->setText(("-" + std::to_string(pStage->StaminaNeeded)).c_str());
    }
    CUserData::shared()->passAnInstance(pStage->TNInstanceID.c_str(), nStars);
    long nNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&nNow);
    // A failed write is only logged; the events and the sync attempt below still run.
    if (!CInstanceSyncData::shared()->saveRecordAfterStageMopup(pStage->TNInstanceID.c_str(), (int)nNow,
                                                                pStage->StaminaNeeded, nGold, nStars, vecAwards)) {
        cocos2d::CCLog("CGuiStageMopupResult::setParamNeeded_Instance: the instance battle record was not written");
    }
    // Posted after the pass and the record, so that the windows refresh from the updated data.
    postEvent(E_UIWND_Instance, 3);
    postEvent(E_UIWND_InstanceStage, 0);
    postEvent(E_UIWND_MainScene_V2, 1);
    CInstanceSyncData::shared()->trySynRecord(m_nInstanceType, m_nStageKind, eSyncMoment_AfterBattle);
}

void CGuiStageMopupResult::onBtnClose()
{
    CInstanceSyncData* pSync = CInstanceSyncData::shared();
    pSync->trySynRecord(m_nInstanceType, m_nStageKind, eSyncMoment_LeaveResult);
    // The flag is read after the sync attempt above. Both -1 and 0 mean that there is no level-up
    // to show; any other value is reset to -1 so that the same level-up is not announced twice.
    const int nFlag = pSync->getLevelUpgradeFlag();
    if (nFlag != -1 && nFlag != 0) {
        pSync->setLevelUpgradeFlag(-1);
        pushUIWnd(E_UIWND_UserLevelUp);
    }
    popUIWnd(E_UIWND_StageMopupResult);
}

void CGuiStageMopupResult::onBtnAwardSelected(void* pIndex)
{
    const int i = mopupIndexOf(pIndex);
    // Empty slots have bound buttons too, so the index is checked here: with 3 awards, pressing
    // index 3 or 4 does nothing.
    if (i < 0 || i >= (int)m_vecAwardData.size()) return;
    const SC_InstanceSync_AwardData& award = m_vecAwardData[i];
    ns_BattleResult::openAwardTip(this, getUINodeByName(mopupSlotName("Button_Award%d", i + 1).c_str()), award.GoodsType,
                                  award.GoodsID);
}

void CGuiStageMopupResult::onBtnAwardUnSelected(void* pIndex)
{
    const int i = mopupIndexOf(pIndex);
    if (i < 0 || i >= (int)m_vecAwardData.size()) return;
    // The tip is closed by goods type, so the type has to come from the same award that opened it.
    ns_BattleResult::closeAwardTip(this, m_vecAwardData[i].GoodsType);
}

void CGuiStageMopupResult::setAwardData(int i)
{
    if (i < 0 || i >= c_nMopupAwardSlots) return;
    const int n = i + 1;
    // Both handlers get the zero-based i, while the node name uses n: index 0 belongs to
    // Button_Award1.
    if (auto* pButton = getUINodeAs<CUINode_SpriteButton>(mopupSlotName("Button_Award%d", n).c_str())) {
        pButton->setEvent(this, E_SpriteButtonEvent_Selected,
                          callfuncP_selector(CGuiStageMopupResult::onBtnAwardSelected), mopupIndexArg(i));
        pButton->setEvent(this, E_SpriteButtonEvent_Unselected,
                          callfuncP_selector(CGuiStageMopupResult::onBtnAwardUnSelected), mopupIndexArg(i));
    }
    if (i >= (int)m_vecAwardData.size()) {
        ns_BattleResult::clearAwardCard(getUIInterface(), n);
        return;
    }
    const SC_InstanceSync_AwardData& award = m_vecAwardData[i];
    ns_BattleResult::showAwardCard(getUIInterface(), n, award.GoodsType, award.GoodsID, award.AwardAmount);
}
