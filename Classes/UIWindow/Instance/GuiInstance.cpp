/*
 * Runs the scrolling chapter map, on which the player opens stages and claims star boxes. Chapters
 * lie side by side in a ring of slots that runs from the begin index to the end index and may wrap
 * round; both are -1 while it is empty. Dragging and coasting both go through
 * UpdateArrInsMapByMovedX, which shifts the maps, adds a chapter at an open edge and closes the
 * gap that remains. A press is remembered when the touch begins and acted on when it ends. Claim
 * replies are stored before the labels and maps are refreshed.
 */
#include "UIWindow/Instance/GuiInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/ReplyCatchUp.h"
#include "Table/TablePool.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"
#include "UIWindow/BuyPower/GUIBuyPowerData.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/Instance/GuiInstanceDefine.h"
#include "UIWindow/Instance/InsAward.h"
#include "UIWindow/Instance/InsMap.h"
#include "UIWindow/Instance/InsScene.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"
#include "sprite_nodes/CCSprite.h"
#include "touch/CCTouch.h"

using namespace cocos2d;
using namespace KelvoUI;
using namespace ns_GuiInstance;
using KelvoHelper::CKVTime;
using KelvoHelper::KVJsonEngine;

namespace {

// Prompt texts are cut to this buffer, as the table's texts are laid out for it.
const std::size_t kPromptBuffer = 128;

// The rows belong to CDefinitionData, so callers must not delete them. Null entries are dropped
// here, which lets CheckGetPower and GetNextGetPowerTime read the rows without testing them.
std::vector<const SC_StaminaPickupDefinition*> pickupRows()
{
    std::vector<const SC_StaminaPickupDefinition*> rows;
    for (const auto& entry : CDefinitionData::shared()->m_mmStaminaPickupDefinition) {
        if (entry.second) rows.push_back(entry.second);
    }
    return rows;
}

// Gives the time of day in the clock format, the one used when it is compared with the pickup
// windows of the table.
std::string clockNow()
{
    std::string strNow;
    CKVTime::getLocalTime(strNow, KelvoHelper::E_TimeFormat_Clock);
    return strNow;
}

}  // namespace

// -1 stands for "none" in the ids, states and slot indexes, because 0 is a real slot of the ring.
CGuiInstance::CGuiInstance()
    : m_pBuildClicked(nullptr),
      m_nInsMapBeginIndex(-1),
      m_nInsMapEndIndex(-1),
      m_arrInsMap{},
      m_pCustom_InsMapContainer(nullptr),
      m_nClickedTNInsSceneID(-1),
      m_nClickedInstanceType(-1),
      m_nClickedTNWorldMapID(-1),
      m_nClickedAwardTNInsSceneID(-1),
      m_nClickedAwardState(-1),
      m_bTouching(false),
      m_fMovedX(0),
      m_fMovedY(0),
      m_fSpeedX(0),
      m_fViewLeft(0),
      m_fViewRight(0),
      m_nPendingPowerAmount(0),
      m_nClaimingTNInsSceneID(-1)
{
}

CGuiInstance::~CGuiInstance()
{
    // The highlight was retained in SetBuildClicked, so it needs its own release besides leaving
    // its parent. With the pointer null, destroyRing has only the maps left to remove.
    if (m_pBuildClicked) {
        m_pBuildClicked->removeFromParentAndCleanup(true);
        m_pBuildClicked->release();
        m_pBuildClicked = nullptr;
    }
    destroyRing();
}

// ---- registration and opening

int CGuiInstance::onRegister()
{
    m_pCustom_InsMapContainer = getUINodeByName("Custom_InsMapContainer");
    if (!m_pCustom_InsMapContainer) {
        CCLog("ERROR : CGuiInstance::onRegister() m_pCustom_InsMapContainer is NULL !!!");
        return 1;
    }
    // The container's width is the viewport, and chapter positions are measured in its space: a
    // chapter at -300 has its first 300 units scrolled out on the left.
    m_fViewLeft = 0;
    m_fViewRight = m_pCustom_InsMapContainer->getContentSize().width;
    bindButton("Button_Return", callfunc_selector(CGuiInstance::onClickBtn_Return));
    bindButton("Button_Heros", callfunc_selector(CGuiInstance::onClickBtn_Heros));
    bindButton("Button_AddPhysicalPower", callfunc_selector(CGuiInstance::onClickBtn_AddPhysicalPower));
    bindButton("Button_AddGameCurrency", callfunc_selector(CGuiInstance::onClickBtn_AddGameCurrency));
    bindButton("Button_AddAntsCurrency", callfunc_selector(CGuiInstance::onClickBtn_AddAntsCurrency));
    bindButton("Button_GetPower", callfunc_selector(CGuiInstance::onClickBtn_GetPower));
    bindButton("Button_GetDiamond", callfunc_selector(CGuiInstance::onClickBtn_GetDiamond));
    return 1;
}

void CGuiInstance::onInit(cc_params* pParams)
{
    CInstanceSyncData* pSync = CInstanceSyncData::shared();
    const int nLevelUp = pSync->getLevelUpgradeFlag();
    // Both -1 and 0 mean that no level-up is waiting. The flag is reset before the window is
    // pushed so that one level-up is shown once, and this comes before the parameter check so that
    // bad parameters do not hold it back.
    if (nLevelUp != -1 && nLevelUp != 0) {
        pSync->setLevelUpgradeFlag(-1);
        pushUIWnd(E_UIWND_UserLevelUp);
    }
    // get_param counts from 1. Two integers are needed, the instance type (1 or 2) and the world
    // map id; with anything else the ring is not touched.
    if (!pParams || pParams->size() != 2 || pParams->get_param(1)->getType() != cc_objval::E_OBJ_INT ||
        pParams->get_param(2)->getType() != cc_objval::E_OBJ_INT) {
        CCLog("ERROR : CGuiInstance::onInit() params invalid !!!");
        return;
    }
    const int nType = pParams->get_param(1)->getInt();
    const int nTNWorldMapID = pParams->get_param(2)->getInt();
    if (nType != 1 && nType != 2) {
        CCLog("ERROR : CGuiInstance::onInit() params invalid !!!");
        return;
    }
    resetLabelsAndBadges();
    if (!LoadArrInsMap(nType, nTNWorldMapID)) {
        CCLog("ERROR : CGuiInstance::onInit() failed !!!");
        // An empty map alone reads as a hang: say the chapter cannot be shown.
        showPanelPrompt(str("InsMapUnavailable"));
    }
}

void CGuiInstance::resetLabelsAndBadges()
{
    // The texts are emptied first because the show functions do nothing without a player record,
    // and an old figure would then stay. Passing false keeps the first figures from pulsing.
    setUIText(getUINodeByName("Text_PhysicalPowerValue"), "");
    setUIText(getUINodeByName("Text_GameCurrencyValue"), "");
    setUIText(getUINodeByName("Text_AntsCurrencyValue"), "");
    showStamina(false);
    showGold(false);
    showDiamonds(false);
    setUIVisible(getUINodeByName("Textrue_GetPowerFlag"), false);
    setUIVisible(getUINodeByName("Textrue_GetDiamondFlag"), false);
}

namespace {
// Sets the label's text; a changed text pulses when asked.
void showLabel(CUINode_Text* pText, const std::string& strText, bool bPulse)
{
    if (!pText) return;
    const char* szShown = pText->getText();
    // Equal text returns before the pulse, so an event that brings "120" while "120" is shown
    // moves nothing.
    if (szShown && strText == szShown) return;
    pText->setText(strText.c_str());
    if (bPulse) CGuiAction::runScaleAction(pText);
}
}  // namespace

void CGuiInstance::showStamina(bool bPulse)
{
    const SC_UserInfo* pInfo = CUserInfo::shared()->m_pUserInfo.get();
    if (!pInfo) return;
    // Two ints of at most 11 characters, the slash and the closing zero need 24 bytes, so 32
    // cannot cut the text.
    char szText[32];
    snprintf(szText, sizeof(szText), "%d/%d", pInfo->m_nPhysicalPower, pInfo->m_nTotalPhysicalPower);
    showLabel(getUINodeAs<CUINode_Text>("Text_PhysicalPowerValue"), szText, bPulse);
}

void CGuiInstance::showGold(bool bPulse)
{
    const SC_UserInfo* pInfo = CUserInfo::shared()->m_pUserInfo.get();
    if (pInfo) showLabel(getUINodeAs<CUINode_Text>("Text_GameCurrencyValue"), std::to_string(pInfo->m_nGameCurrency), bPulse);
}

void CGuiInstance::showDiamonds(bool bPulse)
{
    const SC_UserInfo* pInfo = CUserInfo::shared()->m_pUserInfo.get();
    if (pInfo) showLabel(getUINodeAs<CUINode_Text>("Text_AntsCurrencyValue"), std::to_string(pInfo->m_nAntsCurrency), bPulse);
}

void CGuiInstance::showPanelPrompt(const std::string& strText)
{
    showPrompt(strText, getUINodeByName("Custom_Panel"));
}

// ---- events, leaving and restoring

void CGuiInstance::onEvent(int nEvent, cc_params* pParams)
{
    switch (nEvent) {
    case 0:
        showStamina(true);
        break;
    case 1:
        showGold(true);
        break;
    case 2:
        showDiamonds(true);
        break;
    case 3:
        RefreshArrInsMap_Elems(true);
        break;
    case 4:
    case 5: {
        CUINode* pFlag = getUINodeByName(nEvent == 4 ? "Textrue_GetPowerFlag" : "Textrue_GetDiamondFlag");
        if (!pFlag) break;
        // The badge shows only for exactly one parameter that is not 0. An event without
        // parameters, or with several, hides it.
        const bool bShow = pParams && pParams->size() == 1 && pParams->get_param(1)->getInt() != 0;
        pFlag->setVisible(bShow);
        break;
    }
    default:
        break;
    }
}

void CGuiInstance::onExit(cc_params* pSaved)
{
    if (!pSaved) return;
    // Clearing first means that an empty ring leaves nothing behind, and onRestore then does
    // nothing. Otherwise the three values are the type, the chapter and its x position, which
    // onRestore checks by count and type.
    pSaved->clear();
    const int nSlot = GetInsMapBeginIndexInView();
    if (nSlot == -1) return;
    CInsMap* pMap = m_arrInsMap[nSlot];
    pSaved->push_back(pMap->getInstanceType());
    pSaved->push_back(pMap->getTNWorldMapID());
    pSaved->push_back(pMap->getPositionX());
}

void CGuiInstance::onRestore(cc_params* pSaved)
{
    if (!pSaved || pSaved->size() != 3 || pSaved->get_param(1)->getType() != cc_objval::E_OBJ_INT ||
        pSaved->get_param(2)->getType() != cc_objval::E_OBJ_INT ||
        pSaved->get_param(3)->getType() != cc_objval::E_OBJ_FLOAT)
        return;
    const int nType = pSaved->get_param(1)->getInt();
    const int nTNWorldMapID = pSaved->get_param(2)->getInt();
    const float fSavedX = pSaved->get_param(3)->getFloat();
    const int nSlot = GetInsMapBeginIndexInView();
    const float fShownX = nSlot != -1 ? m_arrInsMap[nSlot]->getPositionX() : 0.0f;
    if (nSlot == -1 || m_arrInsMap[nSlot]->getInstanceType() != nType ||
        m_arrInsMap[nSlot]->getTNWorldMapID() != nTNWorldMapID) {
        resetLabelsAndBadges();
        if (!LoadArrInsMap(nType, nTNWorldMapID)) CCLog("ERROR : CGuiInstance::onRestore() failed !!!");
    }
    // If the saved chapter is already the first in view, only the difference is scrolled: saved at
    // -340 and shown at -100 moves the ring by -240. After a failed load the indexes are -1 and
    // nothing moves.
    UpdateArrInsMapByMovedX(fSavedX - fShownX);
}

// ---- the ring

void CGuiInstance::destroyRing()
{
    m_nInsMapBeginIndex = -1;
    m_nInsMapEndIndex = -1;
    // The highlight may sit in a building about to go.
    if (m_pBuildClicked && m_pBuildClicked->getParent()) m_pBuildClicked->removeFromParentAndCleanup(false);
    // The slots own their maps. Each pointer is set to null after the delete because other code
    // tests the slots for null, and this function runs again on the next load and in the
    // destructor.
    for (CInsMap*& pMap : m_arrInsMap) {
        delete pMap;
        pMap = nullptr;
    }
    if (m_pCustom_InsMapContainer) m_pCustom_InsMapContainer->removeAllChildrenWithCleanup(true);
}

bool CGuiInstance::LoadArrInsMap(int nInstanceType, int nTNWorldMapID)
{
    // The old ring goes first, so when the opening chapter cannot be created the result is false
    // with an empty ring, not the previous chapters.
    destroyRing();
    CInsMap* pOpening = CreateInsMap(nInstanceType, nTNWorldMapID);
    if (!pOpening) return false;
    m_arrInsMap[0] = pOpening;
    m_nInsMapBeginIndex = 0;
    m_nInsMapEndIndex = 0;
    pOpening->setPositionX(0);

    CDefinitionData* pDefinitions = CDefinitionData::shared();
    // Slots 1 upward take the following chapters, each placed at the right edge of the one before.
    // Once a chapter is missing its slot stays null, and the later rounds find no source and do
    // nothing.
    for (int k = 0; k < c_nSideChapters; ++k) {
        CInsMap* pSource = m_arrInsMap[k];
        if (!pSource) continue;
        const int nNext = pDefinitions->getNextTNWorldMapID(pSource->getTNWorldMapID());
        if (nNext == -1) continue;
        CInsMap* pMap = CreateInsMap(nInstanceType, nNext);
        if (!pMap) continue;
        m_arrInsMap[k + 1] = pMap;
        pMap->setPositionX(pSource->getPositionX() + pSource->getWidth());
        m_nInsMapEndIndex = k + 1;
    }
    for (int k = 0; k < c_nSideChapters; ++k) {
        // Earlier chapters fill the ring from its top slot downward. In a ring of five, k = 0
        // reads slot 0 and fills slot 4, and k = 1 reads slot 4 and fills slot 3. The modulo is
        // there for k = 0, where the index would otherwise be 5.
        const int nSource = (c_nRingSize - k) % c_nRingSize;
        const int nTarget = c_nRingSize - 1 - k;
        CInsMap* pSource = m_arrInsMap[nSource];
        if (!pSource) continue;
        const int nPrev = pDefinitions->getPrevTNWorldMapID(pSource->getTNWorldMapID());
        if (nPrev == -1) continue;
        CInsMap* pMap = CreateInsMap(nInstanceType, nPrev);
        if (!pMap) continue;
        m_arrInsMap[nTarget] = pMap;
        // Positions are left edges, so it is the new map's own width that is subtracted: beside a
        // source at 0, a chapter 800 wide goes to -800.
        pMap->setPositionX(pSource->getPositionX() - pMap->getWidth());
        m_nInsMapBeginIndex = nTarget;
    }
    // Both ends are known only now. If the last chapter is 600 wide, has one of 800 before it and
    // the view is 960, the maps run from -800 to 600 and are all moved right by 360.
    const float fAdapt = CalcuAdaptX();
    if (fAdapt != 0) moveAllBy(fAdapt);
    return true;
}

void CGuiInstance::moveAllBy(float dx)
{
    for (CInsMap* pMap : m_arrInsMap) {
        if (pMap) pMap->moveByX(dx);
    }
}

void CGuiInstance::UpdateArrInsMapByMovedX(float dx)
{
    if (dx == 0) return;
    if (!isSlot(m_nInsMapBeginIndex) || !isSlot(m_nInsMapEndIndex)) {
        CCLog("ERROR : CGuiInstance::UpdateArrInsMapByMovedX() condition invalid !!!");
        return;
    }
    // The maps move first, even past the edge, and are corrected afterwards. Each call adds at
    // most one chapter, on the side where a gap opened.
    moveAllBy(dx);
    const float fAdapt = CalcuAdaptX();
    CDefinitionData* pDefinitions = CDefinitionData::shared();
    // A positive value means the gap is on the right, so the following chapter is wanted. It is
    // created before a slot is touched; if there is none, the ring stays whole and the last step
    // below takes the excess movement back.
    if (fAdapt > 0) {
        CInsMap* pEnd = m_arrInsMap[m_nInsMapEndIndex];
        const int nNext = pDefinitions->getNextTNWorldMapID(pEnd->getTNWorldMapID());
        CInsMap* pMap = nNext == -1 ? nullptr : CreateInsMap(pEnd->getInstanceType(), nNext);
        if (pMap) {
            const int nSlot = (m_nInsMapEndIndex + 1) % c_nRingSize;
            // In a full ring the slot after the end is the begin slot, so begin steps on before
            // that chapter is dropped. With five slots, begin 3 and end 2, the new map takes slot
            // 3, begin becomes 4 and end becomes 3.
            if (nSlot == m_nInsMapBeginIndex) m_nInsMapBeginIndex = (m_nInsMapBeginIndex + 1) % c_nRingSize;
            if (m_arrInsMap[nSlot]) {
                // The highlight may be a child of a building in the chapter about to be deleted.
                // It is taken out without cleanup, since SetBuildClicked adds the same sprite to
                // another building later.
                if (m_pBuildClicked && m_pBuildClicked->getParent()) m_pBuildClicked->removeFromParentAndCleanup(false);
                delete m_arrInsMap[nSlot];
            }
            m_arrInsMap[nSlot] = pMap;
            pMap->setPositionX(pEnd->getPositionX() + pEnd->getWidth());
            m_nInsMapEndIndex = nSlot;
        }
    } else if (fAdapt < 0) {
        CInsMap* pBegin = m_arrInsMap[m_nInsMapBeginIndex];
        const int nPrev = pDefinitions->getPrevTNWorldMapID(pBegin->getTNWorldMapID());
        CInsMap* pMap = nPrev == -1 ? nullptr : CreateInsMap(pBegin->getInstanceType(), nPrev);
        if (pMap) {
            // Adding c_nRingSize before the modulo turns the step back from slot 0 into the top
            // slot instead of -1. In a full ring this slot is the end slot, so the last chapter
            // gives way and end steps back.
            const int nSlot = (m_nInsMapBeginIndex + c_nRingSize - 1) % c_nRingSize;
            if (nSlot == m_nInsMapEndIndex) m_nInsMapEndIndex = (m_nInsMapEndIndex + c_nRingSize - 1) % c_nRingSize;
            if (m_arrInsMap[nSlot]) {
                if (m_pBuildClicked && m_pBuildClicked->getParent()) m_pBuildClicked->removeFromParentAndCleanup(false);
                delete m_arrInsMap[nSlot];
            }
            m_arrInsMap[nSlot] = pMap;
            pMap->setPositionX(pBegin->getPositionX() - pMap->getWidth());
            m_nInsMapBeginIndex = nSlot;
        }
    }
    // Measured anew because the added chapter may have closed the gap. If it did, the value is 0
    // and the scroll stands; if none could be added, the maps return to the edge.
    const float fAgain = CalcuAdaptX();
    if (fAgain != 0) moveAllBy(fAgain);
}

float CGuiInstance::CalcuAdaptX()
{
    if (!isSlot(m_nInsMapBeginIndex) || !isSlot(m_nInsMapEndIndex)) return 0;
    const CInsMap* pBegin = m_arrInsMap[m_nInsMapBeginIndex];
    const CInsMap* pEnd = m_arrInsMap[m_nInsMapEndIndex];
    if (!pBegin || !pEnd) return 0;
    const float fLeft = pBegin->getPositionX();
    const float fRight = pEnd->getPositionX() + pEnd->getWidth();
    // With maps at least as wide as the view, neither side may show a gap. For a view from 0 to
    // 960, maps from -200 to 900 give 60 and maps from 30 to 1500 give -30; maps that cover both
    // edges give 0.
    if (fRight - fLeft >= m_fViewRight - m_fViewLeft) {
        if (fRight < m_fViewRight) return m_fViewRight - fRight;
        if (fLeft > m_fViewLeft) return m_fViewLeft - fLeft;
        return 0;
    }
    // Maps that are together narrower than the view cannot fill it, so they are lined up with its
    // left edge.
    return fLeft == m_fViewLeft ? 0 : m_fViewLeft - fLeft;
}

int CGuiInstance::GetInsMapBeginIndexInView()
{
    if (!isSlot(m_nInsMapBeginIndex) || !isSlot(m_nInsMapEndIndex)) return -1;
    int nSlot = m_nInsMapBeginIndex;
    for (int n = 0; n < c_nRingSize; ++n) {
        const CInsMap* pMap = m_arrInsMap[nSlot];
        // A chapter whose right edge lies exactly on the view's left edge counts as out of view.
        // With two chapters 800 wide at -800 and 0, the first ends at 0 and is passed over, and
        // the second is returned.
        if (pMap && pMap->getPositionX() + pMap->getWidth() > m_fViewLeft) return nSlot;
        // The walk stops at the end slot, since what follows it is either empty or the begin
        // chapter again.
        if (nSlot == m_nInsMapEndIndex) break;
        nSlot = (nSlot + 1) % c_nRingSize;
    }
    return -1;
}

CInsMap* CGuiInstance::CreateInsMap(int nInstanceType, int nTNWorldMapID)
{
    // The caller owns the new map and must put it into a slot or delete it. Its position is also
    // left to the caller.
    CInsMap* pMap = CInsMap::create_ins_map(m_pCustom_InsMapContainer, nInstanceType, nTNWorldMapID);
    if (!pMap) return nullptr;
    CInstanceData* pInstanceData = CInstanceData::shared();
    std::vector<int> vecMissing;
    for (const auto& entry : pMap->getInsScenes()) {
        // A scene is looked for in memory first and then in the local data. Only the ids that fail
        // both are collected, so one request per chapter covers them all.
        if (!pInstanceData->getSCInstanceItem(entry.first) && !pInstanceData->loadLocalInstanceData(entry.first))
            vecMissing.push_back(entry.first);
    }
    if (!vecMissing.empty()) {
        const std::string strBody = pInstanceData->getMultiPostData(vecMissing);
        if (!sendRequest(strBody, httpengine_selector(CGuiInstance::ResponseInsData), false))
            CCLog("ERROR : CGuiInstance::RequestInsData sent request failed !!!");
    }
    // The map is returned without waiting for the request; ResponseInsData refreshes the maps when
    // the data arrives.
    return pMap;
}

void CGuiInstance::ResponseInsData(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    SC_RetCodeAndErrMsg result;
    if (!szReply || !CHttpEngine::getResponseResult(szReply, result)) {
        CCLog("ERROR : CGuiInstance::ResponseInsData !!!");
        return;
    }
    if (result.code != 1) {
        CCLog("ERROR : CGuiInstance::ResponseInsData() code(%d), msg(%s)", result.code, result.errMsg.c_str());
        return;
    }
    // Failures above are only logged, as the chapters are already on screen. The forced refresh
    // runs only for data that could be read.
    if (CInstanceData::shared()->parseMultiJsonData(pReply)) RefreshArrInsMap_Elems(true);
}

// Walks the chapters from the first in view to the right, until fn returns true, a slot is empty
// or a chapter starts at or beyond the right edge. As m_fViewLeft is 0, the sum in the test is
// that right edge.
template <typename Fn>
void CGuiInstance::forVisibleMaps(Fn fn)
{
    const int nStart = GetInsMapBeginIndexInView();
    if (nStart == -1) return;
    for (int n = 0; n < c_nRingSize; ++n) {
        CInsMap* pMap = m_arrInsMap[(nStart + n) % c_nRingSize];
        if (!pMap || pMap->getPositionX() >= m_fViewLeft + m_fViewRight) return;
        if (fn(pMap)) return;
    }
}

void CGuiInstance::RefreshArrInsMap_Elems(bool bForce)
{
    const int nStart = GetInsMapBeginIndexInView();
    // Chapters out of view are refreshed too; the view only decides where the round starts. With
    // no chapter in view it starts at slot 0.
    const int nFrom = nStart != -1 ? nStart : 0;
    for (int n = 0; n < c_nRingSize; ++n) {
        if (CInsMap* pMap = m_arrInsMap[(nFrom + n) % c_nRingSize]) pMap->RefreshElems(bForce);
    }
    if (!isSlot(m_nInsMapBeginIndex)) return;
    bool bFound = false;
    // This pass starts at the begin slot, not at the view, so the maps are visited in chapter
    // order, and the same bFound is handed to each of them in turn.
    for (int n = 0; n < c_nRingSize; ++n) {
        if (CInsMap* pMap = m_arrInsMap[(m_nInsMapBeginIndex + n) % c_nRingSize]) pMap->SetStarsNumOfNextGoal(bFound);
    }
}

// ---- frames and touches

void CGuiInstance::update(float dt)
{
    if (!m_bTouching && m_fSpeedX != 0) {
        const float fSpeed = m_fSpeedX;
        // The speed is a distance per frame: this frame moves by the value from before the decay,
        // and only the decay depends on dt. The max and min stop at 0, so a speed of 2 with a
        // decay of 5 becomes 0, not -3, which would send the map backwards.
        m_fSpeedX = fSpeed > 0 ? std::max(fSpeed - c_fSpeedDecay * dt, 0.0f) : std::min(fSpeed + c_fSpeedDecay * dt, 0.0f);
        UpdateArrInsMapByMovedX(fSpeed);
    }
    // After a claim whose reply named no awards, the figures and boxes wait here until the device
    // is no longer behind. The flag is cleared first so this happens once, and the forced refresh
    // stands in for the ordinary one of this frame.
    if (m_bClaimAwaitsCatchUp && !CReplyCatchUp::isBehind()) {
        m_bClaimAwaitsCatchUp = false;
        showGold(true);
        showDiamonds(true);
        RefreshArrInsMap_Elems(true);
        return;
    }
    RefreshArrInsMap_Elems(false);
}

void CGuiInstance::clearPressed()
{
    // The values are reset together because onTouchEnded reads them in groups: a scene without its
    // type and chapter, or a box without its state, opens nothing.
    m_nClickedTNInsSceneID = -1;
    m_nClickedInstanceType = -1;
    m_nClickedTNWorldMapID = -1;
    m_nClickedAwardTNInsSceneID = -1;
    m_nClickedAwardState = -1;
}

bool CGuiInstance::onTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    clearPressed();
    // Only a touch that begins inside the container sets m_bTouching, and without it onTouchMoved
    // does not scroll.
    if (m_pCustom_InsMapContainer && pTouch && m_pCustom_InsMapContainer->checkContainsTouchPoint(pTouch)) {
        const CCPoint point = m_pCustom_InsMapContainer->convertTouchToNodeSpace(pTouch);
        int nType = -1;
        int nTNWorldMapID = -1;
        const int nScene = GetTNInsSceneIDContainsPoint(point, &nType, &nTNWorldMapID);
        if (nScene != -1) {
            m_nClickedTNInsSceneID = nScene;
            m_nClickedInstanceType = nType;
            m_nClickedTNWorldMapID = nTNWorldMapID;
            SetBuildClicked(true, nScene);
        } else {
            // Star boxes are tested only when no building was hit, so where the two overlap the
            // building wins.
            int nState = -1;
            const int nAwardScene = GetAwardTNInsSceneIDContainsPoint(point, &nState);
            if (nAwardScene != -1) {
                m_nClickedAwardTNInsSceneID = nAwardScene;
                m_nClickedAwardState = nState;
            }
        }
        m_bTouching = true;
    }
    m_fMovedX = 0;
    m_fMovedY = 0;
    // Resetting the speed halts a map that is still coasting, even when the touch began outside
    // the container.
    m_fSpeedX = 0;
    return true;
}

void CGuiInstance::onTouchMoved(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    if (!m_pCustom_InsMapContainer || !m_pCustom_InsMapContainer->getParent()) {
        CCLog("ERROR : CGuiInstance::onTouchMoved() m_pCustom_InsMapContainer is NULL !!!");
        return;
    }
    if (!m_bTouching || !pTouch) return;
    CCNode* pParent = m_pCustom_InsMapContainer->getParent();
    // Both points are converted to the parent's space, so the shift is in its units and not in raw
    // screen units. The container's parent is checked above for this reason.
    const CCPoint now = pParent->convertToNodeSpace(pTouch->getLocation());
    const CCPoint before = pParent->convertToNodeSpace(pTouch->getPreviousLocation());
    const float sx = now.x - before.x;
    const float sy = now.y - before.y;
    m_fMovedX += sx;
    m_fMovedY += sy;
    // The limit applies only to the coasting that may follow; the drag itself uses sx in full.
    // Each move overwrites the speed, so the last one before release counts.
    m_fSpeedX = std::max(-c_fMaxSpeedX, std::min(sx, c_fMaxSpeedX));
    UpdateArrInsMapByMovedX(sx);
    // The distance is the net shift since the touch began: 3 across and 4 up make 5, and a finger
    // that comes back counts as 0. From c_fCancelDistance on, the press on a building becomes a
    // mere scroll, and the cleared ids keep onTouchEnded from opening a stage.
    if (m_nClickedTNInsSceneID != -1 && std::sqrt(m_fMovedX * m_fMovedX + m_fMovedY * m_fMovedY) >= c_fCancelDistance) {
        SetBuildClicked(false, -1);
        clearPressed();
    }
}

void CGuiInstance::onTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
    if (m_nClickedTNInsSceneID != -1 && m_nClickedInstanceType != -1 && m_nClickedTNWorldMapID != -1) {
        CCLog("Clicked TNInsSceneID = %d(%d)", m_nClickedTNInsSceneID, m_nClickedTNWorldMapID);
        HandleClickedTNInsSceneID();
    } else if (m_nClickedAwardTNInsSceneID != -1 && m_nClickedAwardState != -1) {
        CCLog("Clicked AwardTNInsSceneID = %d", m_nClickedAwardTNInsSceneID);
        HandleClickedAwardTNInsSceneID();
    }
    SetBuildClicked(false, -1);
    // Unlike onTouchCancelled, this leaves m_fSpeedX as it is: once m_bTouching is false, update()
    // lets the map coast on from the last drag.
    m_bTouching = false;
    m_fMovedX = 0;
    m_fMovedY = 0;
}

void CGuiInstance::onTouchCancelled(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
    SetBuildClicked(false, -1);
    clearPressed();
    m_bTouching = false;
    m_fMovedX = 0;
    m_fMovedY = 0;
    m_fSpeedX = 0;
}

int CGuiInstance::GetTNInsSceneIDContainsPoint(const CCPoint& point, int* pInstanceType, int* pTNWorldMapID)
{
    int nFound = -1;
    forVisibleMaps([&](CInsMap* pMap) {
        for (const auto& entry : pMap->getInsScenes()) {
            CInsScene* pScene = entry.second;
            // Scenes with status 0 cannot be pressed; the search goes on, so another scene at the
            // same point can still be hit.
            if (!pScene || pScene->GetStatus() == 0) continue;
            CCRect rect = pScene->getRect();
            // The scene's rectangle is relative to its chapter and the point to the container, so
            // the chapter's position is added. A rectangle at x 120 in a chapter at -300 is tested
            // at -180. Only the local copy is changed.
            rect.origin.x += pMap->getPositionX();
            if (!rect.containsPoint(point)) continue;
            nFound = entry.first;
            if (pInstanceType) *pInstanceType = pMap->getInstanceType();
            if (pTNWorldMapID) *pTNWorldMapID = pMap->getTNWorldMapID();
            return true;
        }
        return false;
    });
    return nFound;
}

int CGuiInstance::GetAwardTNInsSceneIDContainsPoint(const CCPoint& point, int* pState)
{
    int nFound = -1;
    forVisibleMaps([&](CInsMap* pMap) {
        for (const auto& entry : pMap->getInsAwards()) {
            CInsAward* pAward = entry.second;
            // Only boxes that are claimable and not yet picked up can be hit, so the state handed
            // out is 1. Without a hit *pState is left alone, and the caller's -1 remains.
            if (!pAward || !pAward->IsClaimable() || pAward->IsPickedUp()) continue;
            CCRect rect = pAward->getRect();
            rect.origin.x += pMap->getPositionX();
            if (!rect.containsPoint(point)) continue;
            nFound = entry.first;
            if (pState) *pState = 1;
            return true;
        }
        return false;
    });
    return nFound;
}

CCNode* CGuiInstance::getBuildClicked() const
{
    return m_pBuildClicked;
}

void CGuiInstance::SetBuildClicked(bool bShow, int nTNInsSceneID)
{
    if (!m_pBuildClicked) {
        m_pBuildClicked = CCSprite::create(c_szInsSceneBuildClicked);
        if (!m_pBuildClicked) return;
        // One sprite serves for all buildings. The extra reference keeps it alive while it has no
        // parent, because removing a child gives up the parent's reference; the destructor gives
        // this one back.
        m_pBuildClicked->retain();
    }
    m_pBuildClicked->setVisible(bShow);
    if (!bShow) return;
    CUIInterface* pBuild = GetUIBuild(nTNInsSceneID);
    if (!pBuild) return;
    // Pressing the same building again only shows and places the sprite. For another building it
    // has to leave the old parent first, since a cocos2d node can have only one.
    if (m_pBuildClicked->getParent() != pBuild) {
        if (m_pBuildClicked->getParent()) m_pBuildClicked->removeFromParentAndCleanup(false);
        pBuild->addChild(m_pBuildClicked);
    }
    m_pBuildClicked->setPosition(ccp(c_fBuildClickedX, c_fBuildClickedY));
}

CUIInterface* CGuiInstance::GetUIBuild(int nTNInsSceneID)
{
    const int nStart = GetInsMapBeginIndexInView();
    if (nStart == -1) return nullptr;
    // Searches from the first chapter in view up to the first empty slot and returns null when the
    // scene is not found there.
    for (int n = 0; n < c_nRingSize; ++n) {
        CInsMap* pMap = m_arrInsMap[(nStart + n) % c_nRingSize];
        if (!pMap) break;
        auto it = pMap->getInsScenes().find(nTNInsSceneID);
        if (it != pMap->getInsScenes().end() && it->second) return it->second->getUIBuild();
    }
    return nullptr;
}

void CGuiInstance::HandleClickedTNInsSceneID()
{
    playSoundEffect(SEI_BtnInstance);
    const SC_TNInstanceScene* pScene =
        CDefinitionData::shared()->getSCTNInstanceScene(m_nClickedInstanceType, m_nClickedTNWorldMapID, m_nClickedTNInsSceneID);
    const SC_UserInfo* pInfo = CUserInfo::shared()->m_pUserInfo.get();
    // Reaching the required level is enough: with LevelRequired 12, level 11 gets the prompt and
    // level 12 opens the stage window.
    if (pScene && pInfo && pInfo->m_nLevel < pScene->LevelRequired) {
        const std::string strText = CTablePool::shared()->formatStrByKeyword("LevelLimit", {pScene->LevelRequired}, kPromptBuffer);
        showPrompt(strText, getUINodeByName("Custom_Instance"));
        return;
    }
    cc_params params;
    params.push_back(m_nClickedInstanceType);
    params.push_back(m_nClickedTNWorldMapID);
    params.push_back(m_nClickedTNInsSceneID);
    pushUIWnd(E_UIWND_InstanceStage, &params);
}

// ---- star boxes

void CGuiInstance::HandleClickedAwardTNInsSceneID()
{
    if (m_nClickedAwardTNInsSceneID == -1 || m_nClickedAwardState != 1) return;
    playSoundEffect(SEI_BtnInstance);
    // The scene is kept apart from the pressed ids because the next touch clears those, possibly
    // before the reply arrives, and ResponsePickupAward needs it to look up the awards for the
    // tip.
    m_nClaimingTNInsSceneID = m_nClickedAwardTNInsSceneID;
    if (!sendRequest("userGainInstanceStarBoxAward",
                     {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"TNInstanceSceneID", m_nClickedAwardTNInsSceneID}},
                     httpengine_selector(CGuiInstance::ResponsePickupAward)))
        CCLog("CGuiInstance::HandleClickedAwardTNInsSceneID() FAILED !!!");
}

bool CGuiInstance::storePickupAward(KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    using namespace ns_RewardRecords;
    using namespace KelvoDB;
    // Currencies, goods and the pickup record go through one write object, and finish() gives a
    // single result for all of them. ResponsePickupAward shows the awards only if it is true.
    CUserDataReplyWrite write({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards,
                               TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment, TblUserData_TNUserSymbol,
                               TblUserData_TNStarBoxAwardPickup},
                              "CGuiInstance::ResponsePickupAward");
    // A currency the reply leaves out keeps the player's value rather than becoming 0.
    applyCurrencies(write, KVJsonEngine::getSubDictionary_json(info, "TNUser"));
    saveGoodsByStore(write, pEngine, info);
    saveArrayByStore<SC_TNStarBoxAwardPickup>(write, pEngine, info, "TNStarBoxAwardPickup");
    return write.finish();
}

void CGuiInstance::ResponsePickupAward(void* pReply)
{
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.hasCode() || reply.getCode() != 1) {
        CCLog("ERROR : CGuiInstance::ResponsePickupAward !!!");
        return;
    }
    // Given without saying what: only logged, no tip of awards the device does not hold. The
    // engine has marked the device behind; the box and the figures follow the catch-up.
    if (!reply.getInfo().IsObject()) {
        CCLog("ERROR : CGuiInstance::ResponsePickupAward !!!");
        m_bClaimAwaitsCatchUp = true;
        return;
    }
    if (!storePickupAward(reply.getEngine(), reply.getInfo())) {
        // The server gave the box but the device could not keep it: no award shows, the box
        // stays as it was, and the player is told.
        showPanelPrompt(ns_ReplyFailure::text());
        return;
    }
    // The figures on the map and the hub follow the currencies the box gave.
    showGold(true);
    showDiamonds(true);
    postEvent(E_UIWND_MainScene_V2, 2);
    postEvent(E_UIWND_MainScene_V2, 3);

    const std::vector<SC_TNInstanceStarBoxAward*> vecAward =
        CDefinitionData::shared()->getVecTNInstanceStarBoxAward(m_nClaimingTNInsSceneID);
    cc_params params;
    // The tip's content comes from the definition table, not from the reply. It takes the first
    // two entries, three values each, so two awards give six parameters; null entries are skipped,
    // and with nothing to show the window is not opened.
    for (std::size_t i = 0; i < vecAward.size() && i < 2; ++i) {
        if (!vecAward[i]) continue;
        params.push_back(vecAward[i]->GoodsType);
        params.push_back(vecAward[i]->GoodsID);
        params.push_back(vecAward[i]->Amount);
    }
    if (!params.empty()) pushUIWnd(E_UIWND_InstancePickupAwardTip, &params);
    // Forced after the record is stored, so that the box can change to its picked-up look.
    RefreshArrInsMap_Elems(true);
}

// ---- buttons

void CGuiInstance::onClickBtn_Return()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(E_UIWND_Instance);
}

void CGuiInstance::onClickBtn_Heros()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_HeroCollege);
}

void CGuiInstance::onClickBtn_AddPhysicalPower()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_BuyPower);
}

void CGuiInstance::onClickBtn_AddGameCurrency()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_BuyGold);
}

void CGuiInstance::onClickBtn_AddAntsCurrency()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_BuyDiamond);
}

// ---- daily pickups

bool CGuiInstance::CheckGetPower(int* pAmount)
{
    bool bAvailable = false;
    int nAmount = 0;
    const SC_UserInfo* pInfo = CUserInfo::shared()->m_pUserInfo.get();
    const std::string strNow = clockNow();
    for (const SC_StaminaPickupDefinition* pRow : pickupRows()) {
        if (!pInfo) break;
        if (pRow->StartingTime.empty() || pRow->EndingTime.empty()) continue;
        // 0 is read as "inside the range", so only a window that contains the present time goes
        // on. With windows 12:00-14:00 and 18:00-20:00, a check at 18:10 skips the first and looks
        // at the second alone.
        if (CKVTime::compareTimeRange(strNow, pRow->StartingTime, pRow->EndingTime, KelvoHelper::E_TimeFormat_Clock) != 0)
            continue;
        // A player who has no pickup time yet can take the first window that is open now.
        if (pInfo->m_strStaminaPickupTime.empty()) {
            bAvailable = true;
            nAmount = pRow->StaminaAmount;
            break;
        }
        std::string strStart;
        std::string strEnd;
        // The last pickup is compared in the date-time format, so the window's clock times are
        // converted to match it.
        CKVTime::getTimeFromClock(pRow->StartingTime, strStart);
        CKVTime::getTimeFromClock(pRow->EndingTime, strEnd);
        // A last pickup inside the open window means it is already used, so the answer is false
        // and the search ends.
        if (CKVTime::compareTimeRange(pInfo->m_strStaminaPickupTime, strStart, strEnd, KelvoHelper::E_TimeFormat_DateTime) == 0) {
            bAvailable = false;
            break;
        }
        bAvailable = true;
        nAmount = pRow->StaminaAmount;
    }
    // The caller may pass null. When nothing is available the amount is 0, so an old value cannot
    // be mistaken for an offer.
    if (pAmount) *pAmount = bAvailable ? nAmount : 0;
    return bAvailable;
}

std::string CGuiInstance::GetNextGetPowerTime()
{
    const std::vector<const SC_StaminaPickupDefinition*> rows = pickupRows();
    // Without pickup rows there is no window to name, and the text is empty. This also makes the
    // later uses of rows.front() valid.
    if (rows.empty()) return std::string();
    auto window = [](const SC_StaminaPickupDefinition* pRow) { return pRow->StartingTime + "-" + pRow->EndingTime; };
    // The starts and ends are laid out in one list, which splits the day into stretches inside and
    // between windows: 12:00, 14:00, 18:00, 20:00. This relies on the rows being in order of time.
    std::vector<std::string> bounds;
    for (const SC_StaminaPickupDefinition* pRow : rows) {
        bounds.push_back(pRow->StartingTime);
        bounds.push_back(pRow->EndingTime);
    }
    const std::string strNow = clockNow();
    std::string strBoundary;
    bool bFound = false;
    // Finds the first stretch that holds the present time and keeps its upper bound. At 15:00 that
    // is 18:00, and at 13:00 it is 14:00.
    for (std::size_t i = 1; i < bounds.size() && !bFound; ++i) {
        if (CKVTime::compareTimeRange(strNow, bounds[i - 1], bounds[i], KelvoHelper::E_TimeFormat_Clock) == 0) {
            strBoundary = bounds[i];
            bFound = true;
        }
    }
    // Before the first window and after the last no stretch fits, so the first window is named: at
    // 21:00 the answer is "12:00-14:00".
    if (!bFound) return window(rows.front());
    for (std::size_t j = 0; j < rows.size(); ++j) {
        if (rows[j]->StartingTime == strBoundary) return window(rows[j]);
        // A start as the bound means that window is still to come. An end means the player is
        // inside a window already, so the one after it is named, or the first again after the
        // last: 13:00 gives "18:00-20:00" and 19:00 gives "12:00-14:00".
        if (rows[j]->EndingTime == strBoundary) return j + 1 < rows.size() ? window(rows[j + 1]) : window(rows.front());
    }
    return window(rows.front());
}

void CGuiInstance::onClickBtn_GetPower()
{
    playSoundEffect(SEI_BtnCommon01);
    int nAmount = 0;
    if (CheckGetPower(&nAmount)) {
        // The amount is kept before the request goes out, because the reply handler takes it from
        // here for its prompt.
        m_nPendingPowerAmount = nAmount;
        sendRequest(CGUIBuyPowerData::shared()->getGainDailyPowerPostData(),
                    httpengine_selector(CGuiInstance::handleGetPowerResponseData));
        return;
    }
    CCLog("bu dao ling qu shi jian!");
    showPanelPrompt(
        CTablePool::shared()->formatStrByKeyword("nextGetPowerTimePrompt", {GetNextGetPowerTime().c_str()}, kPromptBuffer));
}

void CGuiInstance::handleGetPowerResponseData(void* pReply)
{
    // The badge is hidden before the reply is read, so it goes away on a failure as well.
    setUIVisible(getUINodeByName("Textrue_GetPowerFlag"), false);
    if (CGUIBuyPowerData::shared()->parseGainPowerJsonData(pReply)) {
        showStamina(true);
        // Availability computed again would be false now that the pickup is recorded, so the
        // amount asked for is the one shown.
        if (m_nPendingPowerAmount != 0)
            showPanelPrompt(CTablePool::shared()->formatStrByKeyword("getDailyPower", {m_nPendingPowerAmount}, kPromptBuffer));
    } else {
        showPanelPrompt(ns_ReplyFailure::text(CGUIBuyPowerData::shared()->getErrorMsg()));
    }
    // Reset on both outcomes, so the amount of this pickup cannot appear in the prompt of a later
    // one.
    m_nPendingPowerAmount = 0;
}

void CGuiInstance::onClickBtn_GetDiamond()
{
    playSoundEffect(SEI_BtnCommon01);
    // Unlike the stamina pickup, nothing is checked here beforehand; whether there is a diamond to
    // collect shows only in the reply.
    sendRequest(CGuiBuyDiamondData::shared()->getMonthCardDiamondPostData(),
                httpengine_selector(CGuiInstance::handleGetDiamondResponseData), false);
}

void CGuiInstance::handleGetDiamondResponseData(void* pReply)
{
    setUIVisible(getUINodeByName("Textrue_GetDiamondFlag"), false);
    CGuiBuyDiamondData* pData = CGuiBuyDiamondData::shared();
    if (pData->parseMonthCardDiamondData(pReply)) {
        // The label is updated after the parse has succeeded, so it reads the player record as it
        // stands then. On failure the figure is left alone and the error text is shown.
        showDiamonds(true);
        showPanelPrompt(pData->pickupSuccessText());
    } else {
        showPanelPrompt(ns_ReplyFailure::text(pData->getErrorMsg()));
    }
}
