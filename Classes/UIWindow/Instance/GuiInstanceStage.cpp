/*
 * Prepares the first stage of one scene for battle: description, stars, possible drops, enemies,
 * and the buttons that attack or mop up. onInit takes the ids, draws through SetStage with what
 * CInstanceData already holds, and requests the scene data if there is no stage yet; the reply
 * draws again. PushEnemyInfo fills m_vecEnemy, which the enemy slots and their tips both read by
 * slot number. Attack and mopup must pass the same two checks, pending records first and then
 * stamina and daily count, before another window opens.
 */
#include "UIWindow/Instance/GuiInstanceStage.h"

#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Battle/GuiStageMopupResult.h"
#include "UIWindow/StandIn/StandInWindows.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/network/KVNetwork.h"
#include "spine/SkeletonAnimation.h"

using namespace cocos2d;
using namespace KelvoUI;

namespace {

// Shared by the drop slots and the enemy slots, whose widgets are numbered from 1 to 5.
const int kSlots = 5;
// Pending battle records from which a new battle waits for a sync.
const int kSyncBacklog = 10;

// Base plus the steps above the first level, in single precision, truncated toward zero.
int statAt(int nBase, float fStep, float fSteps) { return static_cast<int>(static_cast<float>(nBase) + fSteps * fStep); }

// An unknown skill id gives an empty name, so the enemy can still be listed.
std::string skillName(int nSkillDefinitionID)
{
    const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(nSkillDefinitionID);
    return pSkill ? pSkill->SkillName : std::string();
}

}  // namespace

// Builds a numbered widget or picture name: "Button_Enemy%d" with 3 gives "Button_Enemy3". The
// pattern goes to snprintf as the format, so it must take exactly one int. Text beyond 127
// characters is cut off, and a null pattern gives an empty string and a log line.
std::string ns_GuiInstanceStage::GetRealNameByID(const char* szPattern, int nIndex)
{
    char buffer[128] = {0};
    if (szPattern) std::snprintf(buffer, sizeof(buffer), szPattern, nIndex);
    if (!buffer[0]) CCLog("ns_GuiInstanceStage::_GetRealNameByID() strReal is empty !!!");
    return buffer;
}

int CGuiInstanceStage::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiInstanceStage::onClickBtn_Close));
    bindButton("Button_Mopup", callfunc_selector(CGuiInstanceStage::onClickBtn_Mopup));
    bindButton("Button_Attack", callfunc_selector(CGuiInstanceStage::onClickBtn_Attack));
    return 1;
}

void CGuiInstanceStage::onInit(cc_params* pParams)
{
    // The optional fourth parameter is the instance id at which SetGeneral puts the finger. It is
    // cleared first, so that opening the window without it drops an earlier target.
    if (checkParams(pParams, "iii?", 3)) {
        m_nInstanceType = pParams->get_param(1)->getInt();
        m_nTNWorldMapID = pParams->get_param(2)->getInt();
        m_nTNInstanceSceneID = pParams->get_param(3)->getInt();
        m_strTargetInstanceID.clear();
        if (pParams->size() == 4 && pParams->get_param(4)->getString()) m_strTargetInstanceID = pParams->get_param(4)->getString();
    }
    CUINode* pTitle = getUINodeByName("Text_InsSceneTitle");
    const SC_TNInstanceScene* pScene =
        CDefinitionData::shared()->getSCTNInstanceScene(m_nInstanceType, m_nTNWorldMapID, m_nTNInstanceSceneID);
    if (pTitle && pScene) setUIText(pTitle, pScene->InstanceName);
    // Drawing comes before the check for missing data: a stage already held appears at once, and
    // without one the parts show their empty state until the reply arrives.
    SetStage();
    const SC_InstanceItem* pItem = CInstanceData::shared()->getSCInstanceItem(m_nTNInstanceSceneID);
    if (!pItem || pItem->vecCInstanceStage.empty()) RequestInsSceneData();
}

void CGuiInstanceStage::onEvent(int, cc_params* pParams)
{
    // The event number plays no part; an event redraws the window only if it carries no
    // parameters.
    if (!pParams || pParams->size() == 0) SetStage();
}

// Looks the stage up by the current scene id and gives null while the scene has no stages. The
// pointer is borrowed from the CInstanceData item, so callers fetch it again for each draw or
// click instead of keeping it.
CInstanceStage* CGuiInstanceStage::firstStage() const
{
    const SC_InstanceItem* pItem = CInstanceData::shared()->getSCInstanceItem(m_nTNInstanceSceneID);
    if (!pItem || pItem->vecCInstanceStage.empty()) return nullptr;
    return pItem->vecCInstanceStage[0];
}

void CGuiInstanceStage::RequestInsSceneData()
{
    const std::string body = CInstanceData::shared()->getPostData(m_nTNInstanceSceneID);
    // An empty body means there is nothing to send, and the window stays as drawn.
    if (body.empty()) return;
    sendRequest(body, httpengine_selector(CGuiInstanceStage::ResponseInsSceneData));
}

void CGuiInstanceStage::ResponseInsSceneData(void* pData)
{
    if (!pData) return;
    SC_RetCodeAndErrMsg result;
    // The reply must be readable and carry code 1 before CInstanceData gets to parse it; on
    // failure the present display stays.
    if (!CHttpEngine::getResponseResult(static_cast<const char*>(pData), result)) return;
    if (result.code != 1) {
        CCLog("FUNC : CGuiInstanceStage::_ResponseInstanceData");
        CCLog("FAILED : CODE = %d, ERRMSG = %s", result.code, result.errMsg.c_str());
        return;
    }
    // SetStage reads the stage back from CInstanceData and not from the reply, so it has to come
    // after a successful parse.
    if (CInstanceData::shared()->parseJsonData(pData)) SetStage();
}

// Redraws the four parts from one lookup and tells whether a stage was found. A null stage is
// passed on as well, because each part then replaces its old content with its empty state.
bool CGuiInstanceStage::SetStage()
{
    CInstanceStage* pStage = firstStage();
    SetGeneral(pStage);
    SetStars(pStage);
    SetBonus(pStage);
    SetEnemy(pStage);
    return pStage != nullptr;
}

// Fills in the texts and decides which actions are open. Attack needs the scene to be passed or
// open to challenge; mopup needs that and more than two stars on this stage. Without a stage
// record or a user record both are turned off.
void CGuiInstanceStage::SetGeneral(CInstanceStage* pStage)
{
    CUINode* pDesc = getUINodeByName("Text_StageDesc");
    CUINode* pPower = getUINodeByName("Text_PhysicalPower");
    CUINode_SpriteButton* pAttack = getUINodeAs<CUINode_SpriteButton>("Button_Attack");
    CUINode* pFinger = getUINodeByName("Custom_Finger");
    CUINode_SpriteButton* pMopup = getUINodeAs<CUINode_SpriteButton>("Button_Mopup");
    // The widgets are checked together, so a layout that lacks one of the five leaves this part
    // unchanged and logs it.
    if (!pDesc || !pPower || !pAttack || !pFinger || !pMopup) {
        CCLog("CGuiInstanceStage::SetGeneral() pText_StageDesc or pText_PhysicalPower or pButton_Attack or "
              "pCustom_Finger or pButton_Mopup is empty !!!");
        return;
    }
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    const SC_TNInstance* pRecord = pStage ? pStage->pSCTNInstance : nullptr;
    if (!pRecord || !pUser) {
        setUIText(pDesc, "");
        setUIText(pPower, "");
        pAttack->setEnable(false);
        pFinger->removeAllChildren();
        pMopup->setEnable(false);
        pMopup->setVisible(false);
        return;
    }
    CUserData* pStore = CUserData::shared();
    int nLeft = pRecord->DailyNum - pStore->getTotalTimesOfInstance(pRecord->TNInstanceID.c_str());
    // The recorded times can exceed the limit: a DailyNum of 3 with 4 times gives -1, shown as 0
    // left.
    if (nLeft < 0) nLeft = 0;
    setUIText(pDesc, pRecord->Description);
    setUIText(pPower, CTablePool::shared()->formatStrByKeyword("ConsumePhysicalPower",
                                                              {pUser->m_nPhysicalPower, pRecord->StaminaNeeded, nLeft}));
    const bool bOpen = pStore->isInstanceScenePassed(m_nTNInstanceSceneID) != 0 ||
                       pStore->isInstanceSceneChallenged(m_nTNWorldMapID, m_nInstanceType, m_nTNInstanceSceneID) == 1;
    pAttack->setEvent(this, E_SpriteButtonEvent_Activate, callfunc_selector(CGuiInstanceStage::onClickBtn_Attack));
    pAttack->setEnable(bOpen);
    // SetGeneral runs again on events and replies, so the old finger has to go first or they would
    // pile up.
    pFinger->removeAllChildren();
    bool bSweep = false;
    if (bOpen) {
        // The finger appears only when the opener named this very stage and it can be attacked.
        if (!m_strTargetInstanceID.empty() && m_strTargetInstanceID == pRecord->TNInstanceID) {
            spine::SkeletonAnimation* pAni = spine::SkeletonAnimation::createWithFile("finger.json", "finger.atlas", 1.0f);
            if (pAni) {
                const CCSize size = pFinger->getContentSize();
                pAni->setPosition(size.width / 2, size.height / 2);
                pAni->setAnchorPoint(ccp(0.5f, 0.5f));
                pFinger->addChild(pAni);
                pAni->setAnimation(0, "play", true);
            } else {
                CCLog("CGuiInstanceStage::SetGeneral() the finger does not load !!!");
            }
        }
        // More than two means a full row of the three stars that SetStars can show. It is read
        // only for an open scene, so a closed one leaves bSweep false.
        bSweep = pStore->getStarsObtainOfInstance(pRecord->TNInstanceID.c_str()) > 2;
    }
    pMopup->setEvent(this, E_SpriteButtonEvent_Activate, callfunc_selector(CGuiInstanceStage::onClickBtn_Mopup));
    pMopup->setEnable(bSweep);
    pMopup->setVisible(bSweep);
}

void CGuiInstanceStage::SetStars(CInstanceStage* pStage)
{
    CUINode* pStars[3] = {getUINodeByName("Textrue_StarL"), getUINodeByName("Textrue_StarM"),
                          getUINodeByName("Textrue_StarR")};
    if (!pStars[0] || !pStars[1] || !pStars[2]) {
        CCLog("CGuiInstanceStage::SetStars() StarL or StarM or StarR is empty !!!");
        return;
    }
    // All three go dark first, so that a redraw with fewer stars leaves none of the old ones lit.
    for (CUINode* p : pStars) p->setVisible(false);
    if (!pStage || !pStage->pSCTNInstance) return;
    const int nStars = CUserData::shared()->getStarsObtainOfInstance(pStage->pSCTNInstance->TNInstanceID.c_str());
    // Counts outside 1 to 3 light nothing, which also keeps the loop inside pStars. A count of 2
    // lights the left and the middle star.
    if (nStars < 1 || nStars > 3) return;
    for (int i = 0; i < nStars; ++i) pStars[i]->setVisible(true);
}

void CGuiInstanceStage::SetBonus(CInstanceStage* pStage)
{
    std::vector<SC_TNInstanceAward*> awards;
    bool bFound = false;
    // Drops are looked up by scene id and the record's InstanceNum, the same pair bonusTip uses,
    // so both work from the same list.
    if (pStage && pStage->pSCTNInstance)
        bFound = CInstanceData::shared()->getVecSCTNInstanceAward(m_nTNInstanceSceneID, pStage->pSCTNInstance->InstanceNum,
                                                                  awards);
    CUINode* pTip = getUINodeByName("Text_BonusTip");
    const std::string tip = str("PossibleGet");
    if (pTip && !tip.empty()) setUIText(pTip, tip);
    for (int i = 1; i <= kSlots; ++i) {
        CUINode_SpriteButton* pButton =
            getUINodeAs<CUINode_SpriteButton>(ns_GuiInstanceStage::GetRealNameByID("Button_Bonus%d", i).c_str());
        CUINode* pCustom = getUINodeByName(ns_GuiInstanceStage::GetRealNameByID("Custom_Bonus%d", i).c_str());
        CUINode* pPic = getUINodeByName(ns_GuiInstanceStage::GetRealNameByID("Textrue_Bonus%dPic", i).c_str());
        CUINode* pFrm = getUINodeByName(ns_GuiInstanceStage::GetRealNameByID("Textrue_Bonus%dFrm", i).c_str());
        // A slot that lacks a widget is logged and passed over, and the remaining slots are still
        // drawn.
        if (!pButton || !pCustom || !pPic || !pFrm) {
            CCLog("CGuiInstanceStage::SetBonus() pButton_Bonus or pCustom_Bonus or pTextrue_BonusPic or "
                  "pTextrue_BonusFrm is empty !!!");
            continue;
        }
        SC_GoodsInfo info;
        // Slot i shows awards[i - 1]: with three awards, slots 4 and 5 get null and are hidden. A
        // null entry or unknown goods hides just its own slot and does not move the later ones up,
        // so the slot number stays usable as an index in bonusTip.
        const SC_TNInstanceAward* pAward = bFound && awards.size() >= static_cast<std::size_t>(i) ? awards[i - 1] : nullptr;
        if (pAward && CGuiHelper::getSCGoodsInfo(pAward->GoodsType, pAward->GoodsID, &info)) {
            pButton->setEnable(true);
            pButton->setVisible(true);
            // The slot number is bound to the event, which is how one handler can serve all five
            // buttons.
            pButton->setEvent(this, E_SpriteButtonEvent_Selected, (SEL_CallFuncI)(&CGuiInstanceStage::onSelectedBtn_Bonus), i);
            pButton->setEvent(this, E_SpriteButtonEvent_Unselected, (SEL_CallFuncI)(&CGuiInstanceStage::onUnselectBtn_Bonus), i);
            pCustom->setVisible(true);
            pPic->setVisible(true);
            setUITexture(pPic, info.strIcon);
            pFrm->setVisible(true);
            setUITexture(pFrm, info.strFrame);
        } else {
            pButton->setEnable(false);
            // A slot without a drop is left out, not drawn as a blank grey tile.
            pButton->setVisible(false);
            pCustom->setVisible(false);
        }
    }
}

void CGuiInstanceStage::SetEnemy(CInstanceStage* pStage)
{
    // Must run first: it rebuilds the title and the list that the rest of this method draws.
    PushEnemyInfo(pStage);
    CUINode* pTip = getUINodeByName("Text_EnemyTip");
    if (pTip && !m_strEnemyTitle.empty()) setUIText(pTip, m_strEnemyTitle);
    for (int i = 1; i <= kSlots; ++i) {
        using ns_GuiInstanceStage::GetRealNameByID;
        CUINode_SpriteButton* pButton = getUINodeAs<CUINode_SpriteButton>(GetRealNameByID("Button_Enemy%d", i).c_str());
        CUINode* pCard = getUINodeByName(GetRealNameByID("Textrue_Enemy%dCard", i).c_str());
        CUINode* pFrame = getUINodeByName(GetRealNameByID("Textrue_Enemy%dFrame", i).c_str());
        CUINode* pMask = getUINodeByName(GetRealNameByID("Textrue_Enemy%dMask", i).c_str());
        CUINode* pStar = getUINodeByName(GetRealNameByID("Textrue_Enemy%dStar", i).c_str());
        CUINode* pLevel = getUINodeByName(GetRealNameByID("Text_Enemy%dLv", i).c_str());
        if (!pButton || !pCard || !pFrame || !pMask || !pStar || !pLevel) {
            CCLog("CGuiInstanceStage::SetEnemy() pButton_Enemy or pTextrue_EnemyCard or pTextrue_EnemyFrame or "
                  "pTextrue_EnemyMask or pTextrue_EnemyStar or pText_EnemyLv is empty !!!");
            continue;
        }
        // Slots beyond the list are hidden: with two enemies, slots 3 to 5 disappear.
        if (static_cast<std::size_t>(i) > m_vecEnemy.size()) {
            pButton->setEnable(false);
            pButton->setVisible(false);
            continue;
        }
        const SEnemyInfo& enemy = m_vecEnemy[i - 1];
        pButton->setEnable(true);
        pButton->setVisible(true);
        pButton->setEvent(this, E_SpriteButtonEvent_Selected, (SEL_CallFuncI)(&CGuiInstanceStage::onSelectedBtn_Enemy), i);
        pButton->setEvent(this, E_SpriteButtonEvent_Unselected, (SEL_CallFuncI)(&CGuiInstanceStage::onUnselectBtn_Enemy), i);
        setUITexture(pCard, enemy.strIcon);
        // A null frame name is replaced by an empty string before it is passed on.
        const char* szFrame = CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(enemy.nStars));
        setUITexture(pFrame, szFrame ? szFrame : "");
        // The picture name follows from the star count: 4 stars give "Star4.png".
        setUITexture(pStar, GetRealNameByID("Star%d.png", enemy.nStars));
        setUIText(pLevel, enemy.nLevel);
    }
}

// Rebuilds the title and the enemy list from nothing. Type 1 lists the heroes of the boss team,
// type 3 the different monsters of the waves. Another type, or no data for the stage, leaves the
// list empty, and SetEnemy then hides its slots.
void CGuiInstanceStage::PushEnemyInfo(CInstanceStage* pStage)
{
    m_strEnemyTitle.clear();
    m_vecEnemy.clear();
    if (!pStage || !pStage->pSCTNInstance) return;
    CDefinitionData* pDefs = CDefinitionData::shared();
    const int nNum = pStage->pSCTNInstance->InstanceNum;
    if (pStage->nStageType == 1) {
        m_strEnemyTitle = str("Boss");
        const CAttackBossStage* pBoss = CInstanceData::shared()->getCAttackBossStage(m_nTNInstanceSceneID, nNum);
        if (!pBoss) return;
        int nPosition = 0;
        for (const SC_TNBossTeamMember* pMember : pBoss->vecSCTNBossTeamMember) {
            ++nPosition;
            if (!pMember) continue;
            const SC_HeroDefinition* pHero = pDefs->getSCHeroDefinitionByID(pMember->HeroDefinitionID);
            if (!pHero) continue;
            // Steps count from the hero's own MinLevel. Level 12 with a MinLevel of 10 makes 2
            // steps, so a base attack of 100 with a step of 7.3 gives 114.6, stored as 114.
            const float d = static_cast<float>(pMember->HeroLevel - pHero->MinLevel);
            SEnemyInfo enemy;
            enemy.strIcon = pHero->SmallIcon;
            enemy.nElement = pHero->Porperty;
            enemy.strName = pHero->HeroName;
            enemy.nStars = pHero->MinStars;
            enemy.nLevel = pMember->HeroLevel;
            enemy.nAttack = statAt(pHero->BaseAttackPower, pHero->AttackPowerStep, d);
            enemy.nDefense = statAt(pHero->BaseDefensePower, pHero->DefensePowerStep, d);
            enemy.nLife = statAt(pHero->BaseHP, pHero->HPStep, d);
            enemy.strSkillName = skillName(pHero->SkillDefinitionID);
            CUINode* pSlot = getUINodeByName(ns_GuiInstanceStage::GetRealNameByID("Button_Enemy%d", nPosition).c_str());
            if (pSlot) enemy.stTipPos = CGuiHelper::getTipWindowPos(pSlot, 1);
            m_vecEnemy.push_back(enemy);
        }
    } else if (pStage->nStageType == 3) {
        m_strEnemyTitle = str("LittleMonster");
        const CAttackZQStage* pWaves = CInstanceData::shared()->getCAttackZQStage(m_nTNInstanceSceneID, nNum);
        if (!pWaves) return;
        // The waves can repeat a monster, and five slots should not be spent on copies. Two
        // entries are equal when both id and level match: id 101 at level 5 is kept once, while id
        // 101 at level 6 counts as another. The first appearance is kept, so the order of the
        // waves remains.
        std::vector<const SC_TNMonsters*> kept;
        for (const SC_TNMonsters* pEntry : pWaves->vecSCTNMonsters) {
            if (!pEntry) continue;
            bool bSeen = false;
            for (const SC_TNMonsters* pKept : kept)
                bSeen = bSeen || (pKept->MonsterDefinitionID == pEntry->MonsterDefinitionID &&
                                  pKept->MonsterLevel == pEntry->MonsterLevel);
            if (!bSeen) kept.push_back(pEntry);
        }
        // The limit applies after the duplicates are gone: of six different monsters the sixth is
        // left out, however often the earlier ones repeat.
        for (std::size_t i = 0; i < kept.size() && i < static_cast<std::size_t>(kSlots); ++i) {
            const SC_MonsterDefinition* pMonster = pDefs->getSCMonsterDefinitionByID(kept[i]->MonsterDefinitionID);
            if (!pMonster) continue;
            // Monsters have no minimum level here, so steps count from level 1, where the base
            // values apply unchanged.
            const float d = static_cast<float>(kept[i]->MonsterLevel - 1);
            SEnemyInfo enemy;
            enemy.strIcon = pMonster->MonsterIcon;
            enemy.nElement = pMonster->MonsterType;
            enemy.strName = pMonster->MonsterName;
            enemy.nStars = pMonster->MonsterStar;
            enemy.nLevel = kept[i]->MonsterLevel;
            enemy.nAttack = statAt(pMonster->MonsterBaseAttack, pMonster->AttackStep, d);
            enemy.nDefense = statAt(pMonster->MonsterBaseDefense, pMonster->DefenseStep, d);
            enemy.nLife = statAt(pMonster->MonsterBaseHP, pMonster->HPStep, d);
            enemy.strSkillName = skillName(pMonster->SkillDefinitionID);
            CUINode* pSlot =
                getUINodeByName(ns_GuiInstanceStage::GetRealNameByID("Button_Enemy%d", static_cast<int>(i) + 1).c_str());
            if (pSlot) enemy.stTipPos = CGuiHelper::getTipWindowPos(pSlot, 1);
            m_vecEnemy.push_back(enemy);
        }
    } else {
        CCLog("CGuiInstanceStage::SetEnemy() pCInsStage->eStageType invalid !!!");
    }
}

void CGuiInstanceStage::onClickBtn_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(E_UIWND_InstanceStage);
}

// Holds back a battle or mopup when too many battle records wait for a sync: 9 pending records
// pass, 10 do not. The message box depends on the network status, where 0 is taken as no network.
// False means the player has already been told, so callers just return.
bool CGuiInstanceStage::verifySyncFiles()
{
    if (CInstanceSyncData::shared()->getRecordNum(false) < kSyncBacklog) return true;
    if (KelvoHelper::CKVNetwork::getNetStatus() != 0) {
        showMessageBox(CGuiDialogConfirm::DlgType_SyncRecord, "RequireSync_Has_NetWork");
    } else {
        showMessageBox(CGuiDialogConfirm::DlgType_NoNetwork, "RequireSync_No_NetWork");
    }
    return false;
}

// Checks stamina before the daily count and prompts for the first limit that fails, so the player
// sees one message at a time. A missing stage, record or panel is refused without a prompt; the
// click handlers rely on this and pass firstStage's result straight in.
bool CGuiInstanceStage::verifyPhysicalPowerAndDailyNum(CInstanceStage* pStage)
{
    CUINode* pPanel = getUINodeByName("Custom_InsStagePanel");
    if (!pPanel || !pStage || !pStage->pSCTNInstance) return false;
    const SC_TNInstance* pRecord = pStage->pSCTNInstance;
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    // Having exactly the stamina needed is enough.
    if (pUser && pUser->m_nPhysicalPower < pRecord->StaminaNeeded) {
        showPrompt(str("StaminaLimit"), pPanel);
        return false;
    }
    // Reaching the limit already refuses: a DailyNum of 3 allows a start after 2 recorded times
    // but not after 3.
    if (CUserData::shared()->getTotalTimesOfInstance(pRecord->TNInstanceID.c_str()) >= pRecord->DailyNum) {
        showPrompt(str("TotalTimesLimit"), pPanel);
        return false;
    }
    return true;
}

void CGuiInstanceStage::onClickBtn_Attack()
{
    playSoundEffect(SEI_BtnCommon01);
    CInstanceStage* pStage = firstStage();
    if (!pStage) CCLog("CGuiInstanceStage::onClickBtn_Attack() pInsStage is NULL !!!");
    // A null stage fails the second check, so pStage can be used from here on. The sync check
    // comes first, and when it fails the other is not run, which avoids a prompt on top of its
    // message box.
    if (!verifySyncFiles() || !verifyPhysicalPowerAndDailyNum(pStage)) return;
    // Goes on only for the two stage types that PushEnemyInfo can list.
    if (pStage->nStageType != 1 && pStage->nStageType != 3) return;
    cc_params params;
    params.push_back(m_nInstanceType);
    params.push_back(m_nTNWorldMapID);
    params.push_back(m_nTNInstanceSceneID);
    params.push_back(0);
    pushUIWnd(E_UIWND_InstanceTeam, &params);
}

void CGuiInstanceStage::onClickBtn_Mopup()
{
    playSoundEffect(SEI_BtnCommon01);
    CInstanceStage* pStage = firstStage();
    if (!pStage) CCLog("CGuiInstanceStage::onClickBtn_Mopup() pInsStage is NULL !!!");
    if (!verifySyncFiles() || !verifyPhysicalPowerAndDailyNum(pStage)) return;
    if ((pStage->nStageType != 1 && pStage->nStageType != 3) || !pStage->pSCTNInstance) return;
    int nGold = 0;
    std::vector<SC_InstanceSync_AwardData> awards;
    // The gold and awards are worked out before the result window is pushed, so a failure here
    // opens nothing.
    if (!CInstanceData::shared()->getVecInstanceSyncAwardData(pStage, nGold, awards)) return;
    // This window is opened without parameters and gets its data through a direct call, so it must
    // be pushed before it is fetched. If the fetched window is null or of another class, the cast
    // gives null and the call is skipped.
    pushUIWnd(E_UIWND_StageMopupResult);
    CGuiStageMopupResult* pResult =
        dynamic_cast<CGuiStageMopupResult*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_StageMopupResult, true));
    if (pResult)
        pResult->setParamNeeded_Instance(nGold, pStage->pSCTNInstance->ExpEarn, 3, m_nInstanceType, pStage->nStageType,
                                         m_nTNInstanceSceneID, pStage->pSCTNInstance->InstanceNum, awards);
}

// Chooses the tip window for a drop and fills pParams with what that window takes. It returns 0,
// with pParams untouched, when the slot has no award, its goods type has no tip or the button is
// missing. The award is looked up afresh, with the slot number read as in SetBonus.
int CGuiInstanceStage::bonusTip(int nIndex, cc_params* pParams)
{
    CInstanceStage* pStage = firstStage();
    if (!pStage || !pStage->pSCTNInstance || nIndex < 1) return 0;
    std::vector<SC_TNInstanceAward*> awards;
    if (!CInstanceData::shared()->getVecSCTNInstanceAward(m_nTNInstanceSceneID, pStage->pSCTNInstance->InstanceNum, awards))
        return 0;
    if (awards.size() < static_cast<std::size_t>(nIndex) || !awards[nIndex - 1]) return 0;
    const SC_TNInstanceAward* pAward = awards[nIndex - 1];
    int nWindow = 0;
    // Window 7 is opened without the goods type, so the position follows directly after the id.
    // Goods type 4 thus passes five values to window 7, while type 3 passes six to window 1.
    bool bWithType = true;
    switch (pAward->GoodsType) {
        case 2: case 12: case 14: case 16: nWindow = 5; break;
        case 3: nWindow = 1; break;
        case 4: nWindow = 7; bWithType = false; break;
        case 18: nWindow = 4; break;
        default: return 0;
    }
    CUINode* pSlot = getUINodeByName(ns_GuiInstanceStage::GetRealNameByID("Button_Bonus%d", nIndex).c_str());
    if (!pSlot) return 0;
    // The position comes from the slot's button, so the tip opens next to the drop being pressed.
    const SC_NodePosInUI pos = CGuiHelper::getTipWindowPos(pSlot, 1);
    pParams->push_back(pAward->GoodsID);
    if (bWithType) pParams->push_back(pAward->GoodsType);
    pParams->push_back(pos.x);
    pParams->push_back(pos.y);
    pParams->push_back(pos.fAnchorX);
    pParams->push_back(pos.fAnchorY);
    return nWindow;
}

void CGuiInstanceStage::onSelectedBtn_Bonus(int nIndex)
{
    cc_params params;
    const int nWindow = bonusTip(nIndex, &params);
    if (!nWindow) return;
    // Which window opens depends on the goods type, so its id is kept for the release handler to
    // close the same one.
    m_nOpenBonusTip = nWindow;
    pushUIWnd(static_cast<E_UIWindowId>(nWindow), &params);
}

void CGuiInstanceStage::onUnselectBtn_Bonus(int)
{
    // Zero means no tip is open, so releasing a slot that had nothing to show closes no window.
    // Resetting it keeps a second release from popping again.
    if (m_nOpenBonusTip) popUIWnd(static_cast<E_UIWindowId>(m_nOpenBonusTip));
    m_nOpenBonusTip = 0;
}

void CGuiInstanceStage::onSelectedBtn_Enemy(int nIndex)
{
    // Slot numbers start at 1 and must lie within the list from the last redraw, which can be
    // shorter than the five slots.
    if (nIndex < 1 || static_cast<std::size_t>(nIndex) > m_vecEnemy.size()) {
        CCLog("CGuiInstanceStage::onSelectedBtn_Enemy() nEnemyID invalid !!!");
        return;
    }
    const SEnemyInfo& e = m_vecEnemy[nIndex - 1];
    // The values were worked out by PushEnemyInfo at the last redraw, so a press needs no
    // definition lookup. The tip receives them by position: eight describing the enemy, then four
    // for the place and anchor.
    cc_params params;
    params.push_back(e.nElement);
    params.push_back(e.strName);
    params.push_back(e.nStars);
    params.push_back(e.nLevel);
    params.push_back(e.nAttack);
    params.push_back(e.nDefense);
    params.push_back(e.nLife);
    params.push_back(e.strSkillName);
    params.push_back(e.stTipPos.x);
    params.push_back(e.stTipPos.y);
    params.push_back(e.stTipPos.fAnchorX);
    params.push_back(e.stTipPos.fAnchorY);
    pushUIWnd(E_UIWND_CommonBossTips, &params);
}

// Enemy tips share one window, so no id has to be remembered as it is for the drops.
void CGuiInstanceStage::onUnselectBtn_Enemy(int) { popUIWnd(E_UIWND_CommonBossTips); }
