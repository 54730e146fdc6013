/*
 * Shows one hero card in detail and offers levelling, evolution, skill-up, resolving and stepping
 * to the neighbouring heroes. The current hero is held in the shared CGUIHeroUpgradeData, not in
 * the window; onInitUI reads it there, and its helpers set both the labels and the ready states
 * that the button handlers switch on later. A paid action passes from its state through a
 * confirmation window to a request, whose reply handler brings the window up to date. After a
 * successful evolution the redraw waits for the steps in update, and m_nEvoAnimState keeps a
 * second evolution out until it is back at 0.
 */
#include "UIWindow/Hero/GuiHeroSelected.h"

#include <algorithm>
#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "spine/SkeletonAnimation.h"

using namespace cocos2d;
using namespace KelvoUI;

namespace {

const int kSelectedStarImages = 7;
const int kMembers = 5;
// What the layout shows in a member image of the combination row before anything is drawn.
const char* const kSelectedEmptyMemberCard = "littlecard_empty.png";
// The two kinds of goods, sent as the first parameter to the source window: 2 goes with a hero
// number, 4 with a skill ID. Kind 2 also finds the hero's pieces in the storage.
const int kGoodsHeroPiece = 2;
const int kGoodsSkillCard = 4;
// The first key of the cost table. Rows of kind 1 are looked up by the star count to be reached,
// rows of kind 2 by the skill level to be reached.
const int kUpgradationEvolution = 1;
const int kUpgradationSkill = 2;
// The confirmation text of window 84 is composed in a buffer of this size.
const std::size_t kConfirmBuffer = 128;
const float kEvoAnimationTime = 0.83f;
// Used both as the length of the star's flight and as the wait in update, so the redraw comes when
// the star has arrived. Changing one without the other would cut the flight short or leave a
// pause.
const float kStarFlightTime = 0.5f;
const float kStarRise = 30.0f;
const ccColor3B kSkillTextColor = {80, 61, 46};

CGUIHeroUpgradeData* selectedData()
{
    return CGUIHeroUpgradeData::shared();
}

// Without a user record the gold is 0, so an evolution with a cost above zero is reported as too
// expensive.
int selectedPlayerGold()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    return pRecord ? pRecord->m_nGameCurrency : 0;
}

// Without a user record the level is 0, and handleHeroUpgrade gives up if no level row exists for
// it.
int selectedPlayerLevel()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    return pRecord ? pRecord->m_nLevel : 0;
}

std::string selectedNumbered(const char* szPattern, int n)
{
    char szName[64];
    std::snprintf(szName, sizeof(szName), szPattern, n);
    return szName;
}

std::string ratio(int nOwned, int nNeeded)
{
    return std::to_string(nOwned) + "/" + std::to_string(nNeeded);
}

std::string selectedOrEmpty(const char* szText)
{
    return szText ? szText : "";
}

// The cast yields null for a missing node as well as for one that is not a texture, so callers can
// pass the result of a lookup unchecked. The value is a share from 0 to 1.
void setBar(CUINode* pNode, float fValue)
{
    if (auto* pBar = dynamic_cast<CUINode_Texture*>(pNode)) pBar->setProgress(fValue);
}

}  // namespace

// Removing the animation drops the parent's reference and release drops the one taken in
// showEvoAnimation. The window's own reference keeps the object alive between the two calls.
CGuiHeroSelected::~CGuiHeroSelected()
{
    if (m_pEvoAnimation) {
        m_pEvoAnimation->removeFromParentAndCleanup(true);
        m_pEvoAnimation->release();
        m_pEvoAnimation = nullptr;
    }
}

int CGuiHeroSelected::onRegister()
{
    bindButton("Button_Upgrade", callfunc_selector(CGuiHeroSelected::onBtnClick_Button_Upgrade));
    // Evolution and skill-up, the two buttons whose actions end in sendPaidRequest, are bound as
    // paid; the rest use the plain binding.
    bindPaidButton("Button_Evolution", callfunc_selector(CGuiHeroSelected::onBtnClick_Button_Evolution));
    bindButton("Button_DebrisAdd", callfunc_selector(CGuiHeroSelected::onBtnClick_Button_DebrisAdd));
    bindButton("Button_Resolve", callfunc_selector(CGuiHeroSelected::onBtnClick_Button_Resolve));
    bindButton("Button_SkillAdd", callfunc_selector(CGuiHeroSelected::onBtnClick_Button_SkillAdd));
    bindPaidButton("Button_SkillUp", callfunc_selector(CGuiHeroSelected::onBtnClick_Button_SkillUp));
    bindButton("Button_Close", callfunc_selector(CGuiHeroSelected::onBtnClick_Button_Close));
    bindButton("Button_Show_DetailDes", callfunc_selector(CGuiHeroSelected::onBtnClick_Button_Show_DetailDes));
    bindButton("Button_Left", callfunc_selector(CGuiHeroSelected::onBtnClick_Button_Left));
    bindButton("Button_Right", callfunc_selector(CGuiHeroSelected::onBtnClick_Button_Right));
    // The bar type is set once here; setBar later changes only how far a bar is filled.
    for (const char* szBar : {"Textrue_UpExp", "Textrue_EvoExp", "Textrue_SkillRatio"})
        if (auto* pBar = findUINode<CUINode_Texture>(szBar)) pBar->setProgressType(E_ProgressBar_Horizontal);
    return 1;
}

void CGuiHeroSelected::onInit(cc_params* pParams)
{
    // A caller may name the hero by its card key. Without that parameter the window shows
    // whichever hero was made current before, as the college list does when a row is selected.
    // Parameters are counted from 1.
    if (pParams && pParams->size() >= 1 && checkParams(pParams, "s"))
        selectedData()->setHeroData(pParams->get_param(1)->getString());
    onInitUI();
}

void CGuiHeroSelected::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent == 1) onInitUI();
}

// ---- filling

void CGuiHeroSelected::onInitUI()
{
    // Card and definition are both needed; if either is missing, the contents and button states of
    // the last fill stay as they are.
    const SC_TNUserHeroCards* pCard = selectedData()->getCurHeroCard();
    const SC_HeroDefinition* pDef = selectedData()->getCurHeroDefinition();
    if (!pCard || !pDef) return;
    m_nHeroNum = pDef->HeroNum;
    handleHeroInfo();
    handleHeroUpgrade();
    handleHeroEvo();
    // Kept as the card has it, even if the skill has no definition, because the combination tip
    // searches by hero number and this ID.
    m_nCardSkillId = pCard->SkillDefinitionID;
    m_nCardSkillLevel = pCard->SkillLevel;
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(pCard->SkillDefinitionID)) {
        m_nSkillId = pSkill->SkillDefinitionID;
        handleHeroSkill();
    }
}

void CGuiHeroSelected::handleHeroInfo()
{
    const SC_TNUserHeroCards* pCard = selectedData()->getCurHeroCard();
    const SC_HeroDefinition* pDef = selectedData()->getCurHeroDefinition();
    if (!pCard || !pDef) return;
    heroComboItemUI(pDef->HeroNum, pCard->SkillDefinitionID, pCard->Stars);
    setUIText("Text_Card_Name", pDef->HeroName);
    for (int i = 1; i <= kSelectedStarImages; ++i) {
        setUITexture(selectedNumbered("Textrue_Star%d", i).c_str(),
                     CGUIHeroUpgradeData::getStarSlotPicture(i, pCard->Stars, pDef->MaxStars));
    }
    // Hides the star that showNext_Star let fly. In the redraw after an evolution the star row,
    // drawn just above, takes its place.
    setUIVisible("Textrue_Star_Show", false);
    setUITexture("Textrue_Property", selectedOrEmpty(CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pCard->Porperty))));
    setUIText("Text_Card_Level", "Lv." + std::to_string(pCard->CardLevel));
    setUITexture("Textrue_Card", pDef->LargeIcon);
    setUITexture("Textrue_Frame", selectedOrEmpty(CTNConstData::getCardFrame_LargeHero(static_cast<E_StarLevel>(pCard->Stars))));
    setUITexture("Texture_CardInfo", CGUIHeroUpgradeData::getHero_Banner_Pic_ByStarLv(pCard->Stars));
    setUIText("Text_HPNum", pCard->HP);
    setUIText("Text_AttackNum", pCard->AttackPower);
    setUIText("Text_RestoreNum", pCard->RestoreHP);
    setUIText("Text_DefenseNum", pCard->DefensePower);
    setUIText("Text_HeroPowerNum", pCard->HeroPower);
}

void CGuiHeroSelected::heroComboItemUI(int nHeroNum, int nSkillId, int nStars)
{
    // The arrows fill this window again for another hero: the row starts empty, as the layout
    // draws it, so a hero without a combination does not show the previous hero's.
    setUIText("Text_HeroComboName", std::string());
    for (int k = 1; k <= kMembers; ++k) {
        setUITexture(selectedNumbered("Textrue_Card%d", k).c_str(), kSelectedEmptyMemberCard);
        setUITexture(selectedNumbered("Textrue_Property%d", k).c_str(), std::string());
    }
    const std::vector<SC_TeamCombDefinition*> vecCombo = CDefinitionData::shared()->getSCTeamCombDefinition(nHeroNum, nSkillId);
    // If several combinations match the hero and skill, the row shows the first.
    if (vecCombo.empty() || !vecCombo.front()) return;
    const SC_TeamCombDefinition* pCombo = vecCombo.front();
    // The name appears only when the combination's own skill is defined; the members are drawn
    // either way.
    if (CDefinitionData::shared()->getSCSkillDefinitionByID(pCombo->SkillDefinitionID))
        setUIText("Text_HeroComboName", pCombo->TeamCombName);
    const int anMember[kMembers] = {pCombo->TeamMember1, pCombo->TeamMember2, pCombo->TeamMember3, pCombo->TeamMember4,
                                    pCombo->TeamMember5};
    for (int k = 1; k <= kMembers; ++k) {
        // The member's row starting at exactly the card's stars; a member without one stays empty.
        const SC_HeroDefinition* pMember = CDefinitionData::shared()->getSCHeroDefinitionRecord(anMember[k - 1], nStars);
        if (!pMember) continue;
        setUITexture(selectedNumbered("Textrue_Card%d", k).c_str(), pMember->SmallIcon);
        setUITexture(selectedNumbered("Textrue_Property%d", k).c_str(),
                     selectedOrEmpty(CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pMember->Porperty))));
    }
}

void CGuiHeroSelected::handleHeroUpgrade()
{
    const SC_TNUserHeroCards* pCard = selectedData()->getCurHeroCard();
    const SC_HeroDefinition* pDef = selectedData()->getCurHeroDefinition();
    const SC_LevelDefinition* pLevel = CDefinitionData::shared()->getSCLevelDefinitionByLevel(selectedPlayerLevel());
    if (!pCard || !pDef || !pLevel) return;
    // Both the hero and the player's level limit the target: a hero cap of 60 with a player cap of
    // 45 gives 45. The result is written to the shared data, where code outside this window can
    // read it.
    const int nTarget = std::min(pDef->MaxLevel, pLevel->MaxLevel);
    selectedData()->m_nTargetLevel = nTarget;
    const int L = pCard->CardLevel;
    if (L >= nTarget) {
        setUIText("Text_UpRatio", std::string());
        setBar(getUINodeByName("Textrue_UpExp"), 1.0f);
    } else {
        // With a need below 1 neither the text nor the bar is touched, which also keeps the
        // division below away from zero.
        const int nNeed = CGUIHeroUpgradeData::getHeroLevelNeedExp(L, pDef->MinLevel, pDef->LevelStepExp);
        if (nNeed >= 1) {
            // TotalExp runs on across levels, so the experience of the levels already passed is
            // taken off. At level 4 with a step of 100 that is 4 * 3 * 100 / 2 = 600, and a total
            // of 750 leaves 150 in the current level. L * (L - 1) is even, so halving loses
            // nothing.
            const int nCurrent = pCard->TotalExp - L * (L - 1) * pDef->LevelStepExp / 2;
            setUIText("Text_UpRatio", ratio(nCurrent, nNeed));
            // The cast makes this a float division; as integers the share would be 0 until the
            // level is full. 150 of 400 fills 0.375 of the bar.
            setBar(getUINodeByName("Textrue_UpExp"), std::min(1.0f, static_cast<float>(nCurrent) / nNeed));
        }
    }
    // Fills the shared list of experience cards again on each redraw, so the readiness below
    // follows the cards held now.
    const bool bHaveCards = selectedData()->fillDataToVec_UserExpCard();
    if (bHaveCards) selectedData()->sort_vec_UserExpCard_ByExperience();
    // The level cap is tested first: a hero at its cap with no experience cards gets the cap
    // prompt, not the one about missing cards.
    m_nUpgradeReady = L >= nTarget ? E_HeroUpgradeReady_LevelCap : bHaveCards ? E_HeroUpgradeReady_Ready : E_HeroUpgradeReady_NoExpCard;
}

void CGuiHeroSelected::handleHeroEvo()
{
    const SC_TNUserHeroCards* pCard = selectedData()->getCurHeroCard();
    const SC_HeroDefinition* pDef = selectedData()->getCurHeroDefinition();
    if (!pCard || !pDef) return;
    // The star looked up never passes the hero's cap: 5 stars of 7 looks up 6, and 7 of 7 looks up
    // 7 again.
    const int nNextStar = std::min(pCard->Stars + 1, pDef->MaxStars);
    const SC_UpgradationDefinition* pRow =
        CDefinitionData::shared()->getSCUpgradationDefinitionRecord(kUpgradationEvolution, nNextStar);
    // -1 means that no piece need is known. An owned count of 0 or more is then enough, so the bar
    // is drawn full and the piece check below does not stop the evolution; a missing row is caught
    // before that check.
    int nNeeded = -1;
    if (pRow) {
        m_nEvoCost = pRow->Cost;
        nNeeded = pRow->Amount >= 1 ? pRow->Amount : -1;
    }
    const SC_TNStorage* pPieces = CUserData::shared()->getSCTNStorage(kGoodsHeroPiece, pDef->HeroNum);
    const int nOwned = pPieces ? pPieces->Amount : 0;
    float fBar = 0.0f;
    if (nOwned >= nNeeded)
        fBar = 1.0f;
    else if (nNeeded >= 1)
        fBar = static_cast<float>(nOwned) / nNeeded;
    setBar(getUINodeByName("Textrue_EvoExp"), fBar);
    setUIText("Text_EvoRatio", ratio(nOwned, nNeeded));
    setUIText("Text_Evo_Prompt", CTablePool::shared()->formatStrByKeyword("ReachXXLVToEvo", {pDef->MaxLevel}, kConfirmBuffer));

    // The order decides which prompt the player gets when several things are lacking: level, cost
    // row, pieces, star cap, then gold. A hero at level 30 of 40 without pieces is told about the
    // level. Gold equal to the cost is enough.
    if (pCard->CardLevel < pDef->MaxLevel)
        m_nEvoState = E_HeroEvo_LevelNotEnough;
    else if (!pRow)
        // Without a cost for the next star there is nothing to offer: an old or zero cost would
        // be confirmed otherwise.
        m_nEvoState = E_HeroEvo_MaxStar;
    else if (nOwned < nNeeded)
        m_nEvoState = E_HeroEvo_PieceNotEnough;
    else if (pCard->Stars >= pDef->MaxStars)
        m_nEvoState = E_HeroEvo_MaxStar;
    else
        m_nEvoState = m_nEvoCost <= selectedPlayerGold() ? E_HeroEvo_Ready : E_HeroEvo_GoldNotEnough;
}

void CGuiHeroSelected::handleHeroSkill()
{
    const SC_TNUserHeroCards* pCard = selectedData()->getCurHeroCard();
    const SC_HeroDefinition* pDef = selectedData()->getCurHeroDefinition();
    const SC_SkillDefinition* pSkill =
        pCard ? CDefinitionData::shared()->getSCSkillDefinitionByID(pCard->SkillDefinitionID) : nullptr;
    if (!pCard || !pDef || !pSkill) return;

    const SC_SkillEffectDefinition* pEffect = nullptr;
    // Finds the effect row for the card's present skill level; if several rows carry that level,
    // the last one counts.
    for (const SC_SkillEffectDefinition* pRow : CDefinitionData::shared()->getSCSkillEffectDefinitionByID(pSkill->SkillDefinitionID))
        if (pRow && pRow->SkillLevel == pCard->SkillLevel) pEffect = pRow;
    if (pEffect) {
        // The wording depends on how many digits the number beside it takes: 9 uses the first
        // text, 10 the second.
        setUIText("Text_Hero_Cooling_Des", str(pEffect->ReleaseFrequency < 10 ? "HeroSkillOneSpace" : "HeroSkillTwoSpace"));
        setUIText("Text_CoolingNum", pEffect->ReleaseFrequency);
    }
    setUITexture("Textrue_SkillIcon", pSkill->SkillIcon);
    setUITexture("Textrue_SkillFrame", selectedOrEmpty(CTNConstData::getCardFrame_Skill()));
    setUIText("Text_SkillLevel", "Lv." + std::to_string(pCard->SkillLevel));
    setUIText("Text_SkillName", pSkill->SkillName);
    // The pad is emptied before the description is added, since the arrows and replies fill the
    // same window again.
    if (auto* pPad = findUINode<CUINode_NotePad>("NotePad_SkillDes")) {
        pPad->clearAllNotes();
        pPad->setDefaultTextColor(kSkillTextColor);
        pPad->addNewNote(pSkill->SkillDescription.c_str());
    }

    const bool bAtMax = pCard->SkillLevel >= pSkill->MaxLevel;
    // Held at the skill's highest level, as with the stars: level 4 of 5 looks up 5, and 5 of 5
    // looks up 5 again. bAtMax is what tells these two cases apart below.
    const int nNextLevel = std::min(pCard->SkillLevel + 1, pSkill->MaxLevel);
    const SC_UpgradationDefinition* pRow = CDefinitionData::shared()->getSCUpgradationDefinitionRecord(kUpgradationSkill, nNextLevel);
    int nNeeded = -1;
    if (pRow) {
        m_nSkillUpCost = pRow->Cost;
        nNeeded = pRow->Amount >= 1 ? pRow->Amount : -1;
    }
    const SC_TNUserSkillCards* pStack = CUserData::shared()->getSCTNUserSkillCards(pDef->SkillDefinitionID);
    // No stack and a negative amount both count as 0 cards.
    const int nOwned = pStack ? std::max(0, pStack->Amount) : 0;
    // Without a known need the bar stays empty, while handleHeroEvo draws a full one in that case.
    // The test also guards the division.
    if (nNeeded < 1)
        m_fSkillBar = 0.0f;
    else
        m_fSkillBar = static_cast<float>(nOwned) / nNeeded < 1.1f ? static_cast<float>(nOwned) / nNeeded : 1.0f;
    setBar(getUINodeByName("Textrue_SkillRatio"), m_fSkillBar);
    setUIText("Text_SkillRatio", ratio(nOwned, nNeeded));

    // Besides the cards, the skill level must be below the card's stars: a level 3 skill on a hero
    // with 3 stars is at its limit, and the same skill with 4 stars can be raised. Too few cards
    // are reported before that star limit.
    if (bAtMax || !pRow)
        // The next level would be the current one, or has no cost: no skill-up to offer.
        m_nSkillState = E_HeroSkillUp_Limit;
    else if (nOwned < nNeeded)
        m_nSkillState = E_HeroSkillUp_NotEnough;
    else
        m_nSkillState = pCard->SkillLevel < pCard->Stars ? E_HeroSkillUp_Ready : E_HeroSkillUp_Limit;
}

// ---- prompts and confirmation

void CGuiHeroSelected::prompt(const char* szKeyword)
{
    promptText(str(szKeyword));
}

// Takes text that is already worded, such as the error message of a failed reply; prompt is for
// keywords of the text table.
void CGuiHeroSelected::promptText(const std::string& strText)
{
    showPrompt(strText, getUINodeByName("Custom_RootNode"));
}

// The prompt window gets its text and callback before it is pushed, so it does not open with old
// contents. If it cannot be fetched, nothing opens and no request is sent.
void CGuiHeroSelected::confirm(const char* szKeyword, int nCost, SEL_CallFunc pfnConfirm)
{
    auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_PromptHandle, true));
    if (!pPrompt) return;
    const std::string strText = CTablePool::shared()->formatStrByKeyword(szKeyword, {nCost}, kConfirmBuffer);
    pPrompt->setPromptTypeAndContent(this, UIPromptType_TwoButton, strText.c_str(), pfnConfirm);
    pushUIWnd(E_UIWND_PromptHandle);
}

// ---- buttons

void CGuiHeroSelected::onBtnClick_Button_Upgrade()
{
    playSoundEffect(SEI_BtnCommon01);
    switch (m_nUpgradeReady) {
    case E_HeroUpgradeReady_Ready: pushUIWnd(E_UIWND_HeroUpgrade); break;
    case E_HeroUpgradeReady_LevelCap: prompt("HeroLvLimitPrompt"); break;
    case E_HeroUpgradeReady_NoExpCard: prompt("ExpCardNumZero"); break;
    default: break;
    }
}

void CGuiHeroSelected::onBtnClick_Button_Evolution()
{
    // The states still describe the hero before its new star until the animation redraws it: a
    // tap now would offer and send the same evolution again.
    if (m_nEvoAnimState != 0) return;
    playSoundEffect(SEI_BtnCommon01);
    switch (m_nEvoState) {
    case E_HeroEvo_LevelNotEnough: prompt("E_Btn_HeroEvoEventLvNotEnough"); break;
    case E_HeroEvo_PieceNotEnough: prompt("E_Btn_HeroEvoEventPieceNotEnough"); break;
    case E_HeroEvo_MaxStar: prompt("E_Btn_HeroEvoEventMaxStarLv"); break;
    case E_HeroEvo_GoldNotEnough: prompt("GoldNotEnough"); break;
    case E_HeroEvo_Ready:
        confirm("HeroEvoCostConfirm", m_nEvoCost, callfunc_selector(CGuiHeroSelected::sendEvoRequest));
        break;
    default: break;
    }
}

void CGuiHeroSelected::onBtnClick_Button_DebrisAdd()
{
    CCLog("onBtnClick_Button_DebrisAdd");
    playSoundEffect(SEI_BtnCommon01);
    if (m_nHeroNum == -1) return;
    cc_params params;
    // The receiver reads parameters by position: the kind of goods comes first, then the number
    // within that kind.
    params.push_back(kGoodsHeroPiece);
    params.push_back(m_nHeroNum);
    pushUIWnd(E_UIWND_GoodSource, &params);
}

void CGuiHeroSelected::onBtnClick_Button_Resolve()
{
    CCLog("onClickBtn_HeroResolve");
    playSoundEffect(SEI_BtnCommon01);
    const SC_TNUserHeroCards* pCard = selectedData()->getCurHeroCard();
    if (!pCard) return;
    // A card in use is refused with a prompt. Only a card with Used at 0 and a key goes on to the
    // resolve window, which gets that key; other values do nothing.
    if (pCard->Used == 1) {
        prompt("HeroUsed");
    } else if (pCard->Used == 0 && !pCard->TNUserHeroCardsID.empty()) {
        cc_params params;
        params.push_back(pCard->TNUserHeroCardsID);
        pushUIWnd(E_UIWND_HeroResolveStart, &params);
    }
}

void CGuiHeroSelected::onBtnClick_Button_SkillAdd()
{
    CCLog("onBtnClick_Button_SkillCardAdd");
    playSoundEffect(SEI_BtnCommon01);
    if (m_nSkillId == -1) return;
    cc_params params;
    params.push_back(kGoodsSkillCard);
    params.push_back(m_nSkillId);
    pushUIWnd(E_UIWND_GoodSource, &params);
}

void CGuiHeroSelected::onBtnClick_Button_SkillUp()
{
    playSoundEffect(SEI_BtnCommon01);
    switch (m_nSkillState) {
    case E_HeroSkillUp_Limit: prompt("E_Btn_SkillUpEventStarLvLimit"); break;
    case E_HeroSkillUp_NotEnough: prompt("E_Btn_SkillUpEventNotEnough"); break;
    case E_HeroSkillUp_Ready:
        confirm("HeroSkillUpCostConfirm", m_nSkillUpCost, callfunc_selector(CGuiHeroSelected::sendSkillUpRequest));
        break;
    default: break;
    }
}

void CGuiHeroSelected::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    // The college list is told to build itself again, so a level, star or skill gained here shows
    // in its rows.
    postEvent(E_UIWND_HeroCollege, 1);
    popUIWnd(getUIWndId());
}

void CGuiHeroSelected::onBtnClick_Button_Show_DetailDes()
{
    const std::vector<SC_TeamCombDefinition*> vecCombo =
        CDefinitionData::shared()->getSCTeamCombDefinition(m_nHeroNum, m_nCardSkillId);
    // Stricter than the row in heroComboItemUI: the tip opens only for exactly one match, while
    // the row draws the first of several.
    if (vecCombo.size() != 1 || !vecCombo.front()) return;
    const SC_TeamCombDefinition* pCombo = vecCombo.front();
    cc_params params;
    // The tip gets six parameters in a fixed order: the five members, then the skill.
    for (int nMember : {pCombo->TeamMember1, pCombo->TeamMember2, pCombo->TeamMember3, pCombo->TeamMember4, pCombo->TeamMember5})
        params.push_back(nMember);
    // The tip names the combination's team skill, not the member skill the hero brings.
    params.push_back(pCombo->SkillDefinitionID);
    pushUIWnd(E_UIWND_CommonTeamComboTip, &params);
}

void CGuiHeroSelected::onBtnClick_Button_Left()
{
    // The shared data moves to the neighbouring hero itself; the window is filled again only when
    // that reports success.
    if (selectedData()->last_Hero_Info()) onInitUI();
}

void CGuiHeroSelected::onBtnClick_Button_Right()
{
    if (selectedData()->nextVec_Hero_Info()) onInitUI();
}

// ---- requests

void CGuiHeroSelected::sendEvoRequest()
{
    // Tested again because the button's own check ran before the confirmation opened, and an
    // evolution may have begun by the time it is answered.
    if (m_nEvoAnimState != 0) return;
    sendPaidRequest(selectedData()->getEvoPostData(), httpengine_selector(CGuiHeroSelected::handleHeroEvoData));
}

void CGuiHeroSelected::sendSkillUpRequest()
{
    sendPaidRequest(selectedData()->getSkillUpPostData(), httpengine_selector(CGuiHeroSelected::handleSkillUpData));
}

// While the evolution animation runs, the redraw is left to step 3 of update; redrawing here would
// light the new star before it has flown to its place.
void CGuiHeroSelected::onPaidHoldEnded()
{
    if (m_nEvoAnimState == 0) onInitUI();
}

void CGuiHeroSelected::handleHeroEvoData(void* pData)
{
    // A success only starts the steps in update, which post the main scene events and redraw
    // later. A failure has nothing to animate, so the message and the redraw follow at once.
    if (selectedData()->parseEvoJsonData(static_cast<const char*>(pData))) {
        m_nEvoAnimState = 1;
        return;
    }
    m_nEvoAnimState = 0;
    promptText(selectedData()->m_strErrorMsg);
    onInitUI();
}

void CGuiHeroSelected::handleSkillUpData(void* pData)
{
    if (!selectedData()->parseSkillUpJsonData(static_cast<const char*>(pData))) {
        promptText(selectedData()->m_strErrorMsg);
        onInitUI();
        return;
    }
    // The same three events that an evolution posts in its first step. They can go out directly
    // here, since a skill-up has no animation to wait for.
    for (int nEvent : {1, 2, 3}) postEvent(E_UIWND_MainScene_V2, nEvent);
    onInitUI();
    prompt("UPSuc");
}

// ---- evolution animation

void CGuiHeroSelected::update(float dt)
{
    // The steps run in the order 1 to 4 and then return to 0: card animation, star flight, redraw,
    // success prompt. A step changes the state for the next frame, so two steps do not run in one
    // call.
    switch (m_nEvoAnimState) {
    case 1:
        // The flag makes the opening work of this step happen once, while the timer below adds up
        // frame after frame. At 60 frames a second the wait of 0.83 seconds ends on the 50th
        // frame, when the sum is about 0.833.
        if (!m_bAnimStarted) {
            for (int nEvent : {1, 2, 3}) postEvent(E_UIWND_MainScene_V2, nEvent);
            showEvoAnimation();
            m_bAnimStarted = true;
        }
        m_fAnimTimer += dt;
        if (m_fAnimTimer > kEvoAnimationTime) {
            m_fAnimTimer = 0.0f;
            m_bAnimStarted = false;
            m_nEvoAnimState = 2;
        }
        break;
    case 2:
        // Stays set through the redraw and is cleared in step 4, ready for the next evolution.
        if (!m_bStarFlight) {
            showNext_Star();
            m_bStarFlight = true;
        }
        m_fAnimTimer += dt;
        if (m_fAnimTimer > kStarFlightTime) {
            m_fAnimTimer = 0.0f;
            m_nEvoAnimState = 3;
        }
        break;
    case 3:
        // The redraw works out the button states from the evolved card before step 4 unlocks the
        // evolution button.
        onInitUI();
        m_nEvoAnimState = 4;
        break;
    case 4:
        prompt("evoSuc");
        m_bStarFlight = false;
        m_bAnimStarted = false;
        m_fAnimTimer = 0.0f;
        // Set back last, after the flags and the timer, so a new evolution starts from a clean set
        // of values.
        m_nEvoAnimState = 0;
        break;
    default: break;
    }
}

void CGuiHeroSelected::showEvoAnimation()
{
    // An animation from an earlier evolution is kept after it has played, so it is removed here
    // before its pointer is replaced; otherwise its reference would leak.
    if (m_pEvoAnimation) {
        m_pEvoAnimation->removeFromParentAndCleanup(true);
        m_pEvoAnimation->release();
        m_pEvoAnimation = nullptr;
    }
    CUINode* pCard = getUINodeByName("Textrue_Card");
    // Without the card image or the animation data nothing plays, but update still runs through
    // its steps on the timers, so the redraw and the prompt come all the same.
    if (!pCard) return;
    m_pEvoAnimation = spine::SkeletonAnimation::createWithFile("lvup.json", "lvup.atlas", 1.0f);
    if (!m_pEvoAnimation) return;
    // The created object is autoreleased, as cocos2d create functions do, and the pointer is used
    // again in later frames, so the window takes its own reference. The destructor or the next
    // call gives it back.
    m_pEvoAnimation->retain();
    pCard->addChild(m_pEvoAnimation, 0);
    m_pEvoAnimation->setOpacity(255);
    m_pEvoAnimation->setAnchorPoint(ccp(0.5f, 0.5f));
    // As a child of the card image it is placed in the card's own coordinates: the middle of the
    // bottom edge.
    m_pEvoAnimation->setPosition(ccp(pCard->getContentSize().width / 2, 0));
    m_pEvoAnimation->setScale(1.0f);
    m_pEvoAnimation->timeScale = 1.0f;
    // The last argument turns looping off, so the animation plays once.
    m_pEvoAnimation->setAnimation(0, "play", false);
}

// Runs after the reply was parsed, so the card's star count is already the new one and names the
// slot the star flies to. If a node is missing, no star flies and update carries on by its timer.
void CGuiHeroSelected::showNext_Star()
{
    const SC_TNUserHeroCards* pCard = selectedData()->getCurHeroCard();
    CUINode* pStar = getUINodeByName("Textrue_Star_Show");
    CUINode* pFrom = getUINodeByName("Textrue_Star4");
    CUINode* pTo = pCard ? getUINodeByName(selectedNumbered("Textrue_Star%d", pCard->Stars).c_str()) : nullptr;
    if (!pCard || !pStar || !pFrom || !pTo) return;
    // Picks one of two curves by the target slot: star 4 bends through (110, 50) and (110, 20),
    // star 3 through (30, 50) and (30, 20).
    const bool bFar = pCard->Stars > 3;
    // The flight starts 30 units above star 4, whichever star was won. Positions are relative to a
    // node's parent, so the flying star and the numbered ones need the same parent for the path to
    // end on the slot.
    m_stFlight.from = ccp(pFrom->getPositionX(), pFrom->getPositionY() + kStarRise);
    m_stFlight.control1 = bFar ? ccp(110, 50) : ccp(30, 50);
    m_stFlight.control2 = bFar ? ccp(110, 20) : ccp(30, 20);
    m_stFlight.to = pTo->getPosition();
    pStar->setVisible(true);
    pStar->setPosition(m_stFlight.from);
    pStar->setAnchorPoint(ccp(0.5f, 0.5f));
    ccBezierConfig path;
    path.controlPoint_1 = m_stFlight.control1;
    path.controlPoint_2 = m_stFlight.control2;
    path.endPosition = m_stFlight.to;
    pStar->runAction(CCBezierTo::create(kStarFlightTime, path));
}
