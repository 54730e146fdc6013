/*
 * Shows a won battle's outcome at once and spreads its bookkeeping over later frames. An entry
 * call fills the labels, stars and award cards, then stores the writes as a function in
 * m_fnAccountsDue. update runs that function on a later frame through settleAccounts; it returns a
 * second function, m_fnAfterWrites, which posts the events and tries the sync once the queued
 * files are done. The forward button and the destructor push the same chain through at once by
 * waiting. The static functions serve the time before opening, naming or preparing what the first
 * frame will need.
 */
#include "UIWindow/Battle/GuiSettleAccounts.h"

#include <cstdint>
#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Battle/GuiBattleAwardCard.h"
#include "UIWindow/Battle/GuiBattleResultTips.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/Instance/GuiInstanceHelper.h"
#include "UIWindow/Login/DataLoader.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIOpaqueCover.h"
#include "UIWindow/UIWindowDB.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "local/KVFileCommit.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

const int c_nAwardSlots = 7;
// The skeletons' base names: the turning light behind the stars and a star's lighting.
const char* const c_szLight = "zhuanguang_win";
const char* const c_szStarEffect = "eff_star";
const char* const c_szStarInactive = "StarM_Inactive.png";

std::string slotName(const char* szFormat, int n)
{
    char szName[64];
    snprintf(szName, sizeof szName, szFormat, n);
    return szName;
}

// Button and action callbacks carry one void*, so the slot number travels inside the pointer value
// and is never dereferenced. Going through intptr_t keeps the cast valid where pointers are wider
// than int; indexOf undoes it.
void* indexArg(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i)); }
int indexOf(void* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)); }

void showNode(CUINode* pNode, bool bShow)
{
    if (pNode) pNode->setVisible(bShow);
}

// A one-shot or looping skeleton centred on the node; null when its files are missing.
spine::SkeletonAnimation* playOn(CCNode* pNode, const char* szBase, bool bLoop)
{
    if (!pNode) return nullptr;
    const std::string strBase = szBase;
    spine::SkeletonAnimation* pAnim =
        spine::SkeletonAnimation::createWithFile((strBase + ".json").c_str(), (strBase + ".atlas").c_str(), 1.0f);
    if (!pAnim) return nullptr;
    // This reference belongs to the caller and is separate from the one addChild takes.
    // dropAnimation must give it back.
    pAnim->retain();
    // A child's position is counted from the parent's lower left corner, so on a 200 by 100 node
    // the skeleton stands at (100, 50).
    const CCSize size = pNode->getContentSize();
    pNode->addChild(pAnim);
    pAnim->setPosition(ccp(size.width / 2, size.height / 2));
    pAnim->setAnchorPoint(ccp(0.5f, 0.5f));
    pAnim->setAnimation(0, "play", bLoop);
    return pAnim;
}

// Takes the pointer by reference and clears it, so that a second call does nothing and the slot
// can be filled again.
void dropAnimation(spine::SkeletonAnimation*& pAnim)
{
    if (!pAnim) return;
    pAnim->removeFromParent();
    pAnim->release();
    pAnim = nullptr;
}

}  // namespace

std::vector<std::string> CGuiSettleAccount::imagesOnOpen()
{
    std::vector<std::string> images;
    ns_GuiLogin::addWindowImages(E_UIWND_SettleAccounts, images);
    ns_GuiLogin::addImage(c_szStarInactive, images);
    // The player's photo is not named by the layout; onInit sets it from the same record, so it is
    // added here.
    if (const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get()) ns_GuiLogin::addImage(pUser->m_strUserPhoto, images);
    return images;
}

std::vector<std::string> CGuiSettleAccount::skeletonsOnOpen()
{
    std::vector<std::string> files;
    // These are the same base names playOn uses, so the files listed here match the ones the
    // window opens.
    for (const char* szBase : {c_szLight, c_szStarEffect}) {
        files.push_back(std::string(szBase) + ".json");
        files.push_back(std::string(szBase) + ".atlas");
    }
    return files;
}

std::vector<std::string> CGuiSettleAccount::textsOnOpen()
{
    std::vector<std::string> names;
    ns_GuiLogin::addWindowDecoratedTexts(E_UIWND_SettleAccounts, names);
    return names;
}

void CGuiSettleAccount::keepTextOnOpen(const std::string& name) { ns_GuiLogin::keepWindowText(E_UIWND_SettleAccounts, name); }

void CGuiSettleAccount::prepareOnOpen()
{
    CUILayer* pRoot = CUIWindowManager::shared()->getUIRootLayer();
    const S_TableUI* pRow = CUIWindowDB::shared()->getUIWndDB(E_UIWND_SettleAccounts);
    const char* szFile = pRow ? CUIWindowDB::shared()->getXmlFile(pRow) : nullptr;
    // Without a root layer or a layout file there is nothing to build from, and the window simply
    // opens unprepared.
    if (!pRoot || !szFile || !*szFile) return;
    // It goes with the frame's pool; the window builds its own page when it opens. Widgets take
    // their images as the page enters the scene, which this one never does: those used here are
    // set here.
    CUIInterface* pPage = CUIInterface::createUIInterface(szFile, true);
    if (!pPage) return;
    ns_BattleResult::prepareTips(pPage);
    auto* pFrame = dynamic_cast<CUINode_Texture*>(pPage->getUINodeByName("Textrue_Wnd_Frame"));
    if (!pFrame) return;
    // The page never enters the scene, so its widgets may not have been initialised yet; the
    // sprite is asked for only after that.
    if (!pFrame->isInited()) pFrame->initNode();
    CUIOpaqueCover::prepare(pFrame->getSprite(), pRoot);
    // The banner and the hint's bar stand stretched (the bar turned) in one place from the
    // window's first frame: their copies are made ahead too.
    for (const char* szName : {"Textrue_StarBG", "Textrue_TipsBg"}) {
        auto* pImage = dynamic_cast<CUINode_Texture*>(pPage->getUINodeByName(szName));
        if (!pImage) continue;
        if (!pImage->isInited()) pImage->initNode();
        CUIOpaqueCover::prepareCopy(pImage->getSprite(), pRoot);
    }
}

CGuiSettleAccount::~CGuiSettleAccount()
{
    // Must come first: the pending functions capture this and read its members, so they have to
    // run while the window is still whole. It waits for the files, so a window closed early still
    // finishes its record.
    settleAccounts();
    // The window owns a reference to the cover. It is detached before that reference is dropped.
    if (m_pCover) {
        m_pCover->detach();
        m_pCover->release();
    }
    dropAnimation(m_pLightAnimation);
    for (auto& pEffect : m_pStarEffect) dropAnimation(pEffect);
}

int CGuiSettleAccount::onRegister()
{
    bindButton("Button_Forward", callfunc_selector(CGuiSettleAccount::onBtnForward));
    showNode(getUINodeByName("Text_Invalid"), false);
    ns_PlayerName::fit(findUINode("Text_User_Name"));
    return 1;
}

void CGuiSettleAccount::onInit(cc_params*)
{
    // With no user record yet the player card keeps what the layout gave it.
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    if (!pUser) return;
    setUITexture(getUINodeByName("Textrue_User_Icon"), pUser->m_strUserPhoto);
    setLabel("Text_User_Name", pUser->m_strUserName);
    setPlayerLevel(pUser->m_nLevel);
}

void CGuiSettleAccount::onEvent(int nEvent, cc_params*)
{
    if (nEvent == 1) {
        if (const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get()) setPlayerLevel(pUser->m_nLevel);
    } else if (nEvent == 0) {
        showNode(getUINodeByName("Text_Invalid"), true);
    }
}

void CGuiSettleAccount::update(float)
{
    // Tried on each update until a cover is attached, since the frame's node may be absent or
    // attach may give null.
    if (!m_pCover) {
        if (auto* pFrame = getUINodeAs<CUINode_Texture>("Textrue_Wnd_Frame"))
            m_pCover = CUIOpaqueCover::attach(pFrame->getSprite());
    }
    // An entry made in frame 100 is left alone by an update in frame 100 and written by the one in
    // 101. Once the writes have run, m_fnAfterWrites stays set until the files are done, so later
    // frames come back here to ask again without blocking.
    if ((m_fnAccountsDue && CCDirector::sharedDirector()->getTotalFrames() != m_uEntryFrame) || m_fnAfterWrites)
        settleAccounts(false);
    CInstanceSyncData* pSync = CInstanceSyncData::shared();
    const int nFlag = pSync->getLevelUpgradeFlag();
    // Both -1 and 0 mean there is no level-up to show.
    if (nFlag == -1 || nFlag == 0) return;
    // Reset before the push, so that the next update does not open the level-up window a second
    // time.
    pSync->setLevelUpgradeFlag(-1);
    pushUIWnd(E_UIWND_UserLevelUp);
}

void CGuiSettleAccount::setParamNeeded_Instance(int nGold, int nExp, int nStars, int nInstanceType, int nStageKind,
                                                int nSceneID, int nInstanceNum,
                                                std::vector<SC_InstanceSync_AwardData>& vecAwards)
{
    m_nStars = nStars;
    m_nSceneID = nSceneID;
    m_nInstanceNum = nInstanceNum;
    m_nInstanceType = nInstanceType;
    m_nStageKind = nStageKind;
    m_vecAwardData = vecAwards;
    setLabel("Text_Exp_Reward", "+" + std::to_string(nExp));
    setLabel("Text_Gold_Reward", "+" + std::to_string(nGold));
    startLight();
    setStars();
    for (int i = 0; i < c_nAwardSlots; ++i) setAwardData(i);
    ns_BattleResult::setTips(this);

    // Finishes a former entry that is still pending. The assignment below would otherwise replace
    // its function and its writes would be lost.
    settleAccounts();
    m_uEntryFrame = CCDirector::sharedDirector()->getTotalFrames();
    // Runs on a later frame, when the caller's vector may be gone, so the awards are captured by
    // value. mutable lets that copy be passed on as a non-const vector.
    m_fnAccountsDue = [this, nGold, nStars, nSceneID, nInstanceNum, vecAwards]() mutable {
        // Stays 0 when the stage isn't found. The stage is then not counted as passed, but the
        // battle record is still saved.
        int nStaminaOwed = 0;
        if (const SC_TNInstance* pStage = CInstanceData::shared()->getSCTNInstance(nSceneID, nInstanceNum)) {
            CUserData::shared()->passAnInstance(pStage->TNInstanceID.c_str(), nStars);
            CGuiInstanceHelper::requestInstanceDataOfPreload();
            // Only the part not covered by the initial stamina is passed on: a stage needing 10
            // with an initial 4 gives 6.
            nStaminaOwed = pStage->StaminaNeeded - pStage->InitialStamina;
        }
        const bool bSaved =
            CInstanceSyncData::shared()->saveRecordAfterBattle_Instance(1, nGold, nStars, nStaminaOwed, vecAwards);
        // The save's result is carried along because the record counts as complete only if both
        // the save and the later file writes succeeded. A failure is logged, and the events and
        // the sync try follow all the same.
        return AfterWrites([this, bSaved](bool bWritten) {
            if (!bSaved || !bWritten) {
                CCLog("CGuiSettleAccount::setParamNeeded_Instance: the instance battle record was not completed");
            }
            postEvent(E_UIWND_Instance, 3);
            postEvent(E_UIWND_InstanceStage, 0);
            postEvent(E_UIWND_MainScene_V2, 1);
            CInstanceSyncData::shared()->trySynRecord(m_nInstanceType, m_nStageKind, eSyncMoment_AfterBattle);
        });
    };
}

void CGuiSettleAccount::setParamNeeded_ActIns(int nGold, int nExp, int nStars, int nInstanceType, int nStageKind,
                                              std::vector<SC_InstanceSync_AwardData>& vecAwards)
{
    m_nStars = nStars;
    m_nInstanceType = nInstanceType;
    m_nStageKind = nStageKind;
    m_vecAwardData = vecAwards;
    setLabel("Text_Gold_Reward", std::to_string(nGold));
    setLabel("Text_Exp_Reward", std::to_string(nExp));
    startLight();
    setStars();
    // Comes before the cards are filled: card i and its press handlers both index the merged list.
    mergerAwardData_InsAct();
    for (int i = 0; i < c_nAwardSlots; ++i) setAwardData(i);

    settleAccounts();
    m_uEntryFrame = CCDirector::sharedDirector()->getTotalFrames();
    // The record keeps every award as given, before the cards merge them.
    m_fnAccountsDue = [this, nGold, nStageKind, vecAwards]() mutable {
        CUserData::shared()->passAnActInstance(nStageKind);
        // vecAwards is the lambda's own copy of the parameter, so the merge done on m_vecAwardData
        // does not reach the record.
        const bool bSaved = CInstanceSyncData::shared()->saveRecordAfterBattle_ActIns(
            1, nGold, ns_BattleResult::activityStamina(nStageKind), vecAwards);
        return AfterWrites([this, bSaved](bool bWritten) {
            if (!bSaved || !bWritten) {
                CCLog("CGuiSettleAccount::setParamNeeded_ActIns: the activity battle record was not completed");
                showPrompt(ns_ReplyFailure::text());
            }
            postEvent(E_UIWND_Instance_ActIns, 0);
            postEvent(E_UIWND_MainScene_V2, 1);
            CInstanceSyncData::shared()->trySynRecord(m_nInstanceType, m_nStageKind, eSyncMoment_AfterBattle);
        });
    };
}

void CGuiSettleAccount::onBtnForward()
{
    playSoundEffect(SEI_BtnCommon01);
    // The record is complete before the leaving sync reads it.
    settleAccounts();
    // If the entry was still pending, the call above has already made the after-battle try, so the
    // two tries keep their order.
    CInstanceSyncData::shared()->trySynRecord(m_nInstanceType, m_nStageKind, eSyncMoment_LeaveResult);
    popUIWnd(E_UIWND_InstanceStage);
    CGameStateManager::shared()->changeToGameState(eGameState_Run);
    // The window closes itself last, after every call that still needs it.
    popUIWnd(E_UIWND_SettleAccounts);
}

void CGuiSettleAccount::onBtnAwardSelected(void* pIndex)
{
    const int i = indexOf(pIndex);
    // All seven buttons are bound, even those with no award, so a press on an empty card arrives
    // here and is dropped.
    if (i < 0 || i >= (int)m_vecAwardData.size()) return;
    const SC_InstanceSync_AwardData& award = m_vecAwardData[i];
    ns_BattleResult::openAwardTip(this, getUINodeByName(slotName("Button_Award%d", i + 1).c_str()), award.GoodsType,
                                  award.GoodsID);
}

void CGuiSettleAccount::onBtnAwardUnSelected(void* pIndex)
{
    const int i = indexOf(pIndex);
    if (i < 0 || i >= (int)m_vecAwardData.size()) return;
    // The tip is closed by goods type, so this must read the same entry that opened it.
    ns_BattleResult::closeAwardTip(this, m_vecAwardData[i].GoodsType);
}

void CGuiSettleAccount::setStarAnimation(void* pIndex)
{
    const int i = indexOf(pIndex);
    if (i < 0 || i > 2) return;
    // Drops an earlier effect on this star first, so that a replay neither stacks skeletons nor
    // loses a retained one.
    dropAnimation(m_pStarEffect[i]);
    m_pStarEffect[i] = playOn(getUINodeByName(slotName("Textrue_Star_%d", i + 1).c_str()), c_szStarEffect, false);
}

void CGuiSettleAccount::onStarDue(CCNode*, void* pIndex) { setStarAnimation(pIndex); }

void CGuiSettleAccount::startLight()
{
    dropAnimation(m_pLightAnimation);
    m_pLightAnimation = playOn(getUINodeByName("Textrue_StarBG"), c_szLight, true);
}

void CGuiSettleAccount::setStars()
{
    for (int i = 0; i < 3; ++i) {
        auto* pStar = getUINodeAs<CUINode_Texture>(slotName("Textrue_Star_%d", i + 1).c_str());
        if (!pStar) continue;
        pStar->setTexture(c_szStarInactive);
        // The outer stars lean away from the upright middle one: with a fan angle of 40, star 1
        // turns to 320 degrees and star 3 to 40.
        if (i == 0) pStar->setRotation((float)(360 - m_nStarFanAngle));
        if (i == 2) pStar->setRotation((float)m_nStarFanAngle);
        // Stars not earned stop here with the inactive image. With two stars, indexes 0 and 1 go
        // on and index 2 does not.
        if (i >= m_nStars) continue;
        // The first star lights at once. The others wait (i + 1) * 0.5 seconds, which is 1.0 for
        // the second and 1.5 for the third, so they light one after another.
        if (i == 0) {
            setStarAnimation(indexArg(0));
        } else {
            // Stopped with the star node when the window closes first.
            pStar->runAction(CCSequence::create(
                CCDelayTime::create((i + 1) * 0.5f),
                CCCallFuncND::create(this, callfuncND_selector(CGuiSettleAccount::onStarDue), indexArg(i)), NULL));
        }
    }
}

void CGuiSettleAccount::setAwardData(int i)
{
    if (i < 0 || i >= c_nAwardSlots) return;
    const int n = i + 1;
    // Events are bound before the check for an award, and the handlers look the award up at press
    // time instead of keeping a copy.
    if (auto* pButton = getUINodeAs<CUINode_SpriteButton>(slotName("Button_Award%d", n).c_str())) {
        pButton->setEvent(this, E_SpriteButtonEvent_Selected,
                          callfuncP_selector(CGuiSettleAccount::onBtnAwardSelected), indexArg(i));
        pButton->setEvent(this, E_SpriteButtonEvent_Unselected,
                          callfuncP_selector(CGuiSettleAccount::onBtnAwardUnSelected), indexArg(i));
    }
    // Slots past the end of the list are cleared, so a repeated entry with fewer awards leaves no
    // old card. Awards beyond the seventh get no card but remain in the list.
    if (i >= (int)m_vecAwardData.size()) {
        ns_BattleResult::clearAwardCard(getUIInterface(), n);
        return;
    }
    const SC_InstanceSync_AwardData& award = m_vecAwardData[i];
    ns_BattleResult::showAwardCard(getUIInterface(), n, award.GoodsType, award.GoodsID, award.AwardAmount);
}

void CGuiSettleAccount::setPlayerLevel(int nLevel) { setLabel("Text_Level", "Lv." + std::to_string(nLevel)); }

void CGuiSettleAccount::mergerAwardData_InsAct()
{
    std::vector<SC_InstanceSync_AwardData> vecMerged;
    for (const SC_InstanceSync_AwardData& award : m_vecAwardData) {
        bool bKept = false;
        // A linear search is enough for a short list and keeps the order of first appearance.
        // Amounts 10, 1 and 20 for ids 5, 7 and 5 become 30 for id 5, then 1 for id 7.
        for (SC_InstanceSync_AwardData& kept : vecMerged) {
            if (kept.AwardID != award.AwardID) continue;
            // Only the amount is added up; the other fields stay those of the first award with
            // this id.
            kept.AwardAmount += award.AwardAmount;
            bKept = true;
            break;
        }
        if (!bKept) vecMerged.push_back(award);
    }
    m_vecAwardData.swap(vecMerged);
}

void CGuiSettleAccount::settleAccounts(bool bWait)
{
    if (m_fnAccountsDue) {
        // The files' flushes go to the writer thread; the store's rows are written here.
        KelvoDB::CKVCommitBehind behind;
        // Moved out of the member before it runs, so the writes happen once even if something they
        // call leads back here.
        std::function<AfterWrites()> fn;
        fn.swap(m_fnAccountsDue);
        // Runs while behind is alive, so that the flushes made inside are queued in its group. The
        // block ends before any waiting starts.
        m_fnAfterWrites = fn();
        m_pWrites = behind.group();
    }
    // Leaves when nothing is pending, or when the caller won't wait and the files aren't done. In
    // the second case both members stay set for the next call.
    if (!m_fnAfterWrites || (!bWait && m_pWrites && !m_pWrites->isDone())) return;
    // With no group there is nothing to wait for and the files count as written. When the group is
    // already done, as on update's path, the wait only fetches the result.
    const bool bWritten = !m_pWrites || m_pWrites->wait();
    m_pWrites.reset();
    AfterWrites fn;
    // Emptied before the call for the same reason as the writes: the events and the sync try must
    // go out once per entry.
    fn.swap(m_fnAfterWrites);
    fn(bWritten);
}

void CGuiSettleAccount::setLabel(const char* szName, const std::string& strText)
{
    auto* pText = getUINodeAs<CUINode_Text>(szName);
    if (!pText) return;
    pText->setText("");
    pText->setText(strText.c_str());
}
