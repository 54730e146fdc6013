/*
 * Lets the player put experience cards into six slots, previews the level they would give and
 * plays the level-up. The selection, the working card list and the current hero sit in the shared
 * CGUIHeroUpgradeData; a tap on a row or slot changes that store first, and onInitUI() then
 * redraws from it. onStart() sends the request and holds m_bPending. A good reply sets m_bStart,
 * and the next update() runs start(), which plays the flights and the bar and clears the
 * selection. end_Upgrade_State() finishes when the clock runs out or a row is tapped.
 */
#include "UIWindow/Hero/GuiHeroUpgrade.h"

#include <algorithm>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_Effect.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "particle_nodes/CCParticleSystem.h"

using namespace cocos2d;
using namespace KelvoUI;

namespace ns_GuiHeroUpgrade {
const char* const szBaseTexture = "littlecard_empty.png";
const char* const szAddTexture = "hero_add.png";
const char* const szExpCardZero = "expCardZero.png";
}  // namespace ns_GuiHeroUpgrade

namespace {

const char* const kUpgradeItemFile = "HeroExpCardItem.uii";
const int kRowTag = 100;
const float kFlightTime = 0.2f;
const float kBarDelay = 0.3f;
const float kBarSegment = 0.2f;
const int kBlinkTag = 0x4255;

CGUIHeroUpgradeData* upgradeData()
{
    return CGUIHeroUpgradeData::shared();
}

int upgradePlayerGold()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    return pRecord ? pRecord->m_nGameCurrency : 0;
}

// Slots count from 0 in the code and from 1 in the layout: slot 0 with "Textrue_Frame%d" gives
// "Textrue_Frame1".
std::string upgradeSlotName(const char* szPattern, int nSlot)
{
    char szName[64];
    snprintf(szName, sizeof(szName), szPattern, nSlot + 1);
    return szName;
}

// The "ExpCard_Count" text with the name and amount put in; the table's text is never used as
// a printf format.
std::string upgradeCountText(const std::string& strFormat, const std::string& strName, int nAmount)
{
    std::string text = strFormat;
    // The first %s and the first %d are filled in, so "%s x%d" with a card named Scroll and 3
    // becomes "Scroll x3"; a text lacking a placeholder goes without that value.
    std::string::size_type at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, strName);
    at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(nAmount));
    return text;
}

// The constant tables answer null for a value out of their range.
std::string upgradeOrEmpty(const char* szText)
{
    return szText ? szText : "";
}

void setEnabled(CUINode* pNode, bool bEnabled)
{
    if (pNode) pNode->setEnable(bEnabled);
}

// Clamps to 0..1 before the bar sees the value, and does nothing for a null node or one that is
// not a texture, since the cast gives null for both.
void setFraction(CUINode* pNode, float fFraction)
{
    if (auto* pBar = dynamic_cast<CUINode_Texture*>(pNode)) pBar->setProgress(std::max(0.0f, std::min(1.0f, fFraction)));
}

}  // namespace

int CGuiHeroUpgrade::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiHeroUpgrade::onClose));
    bindPaidButton("Button_Start_Upgrade", callfunc_selector(CGuiHeroUpgrade::onStart));
    bindButton("Button_Auto_Add", callfunc_selector(CGuiHeroUpgrade::onAutoAdd));
    bindButton("Button_Left", callfunc_selector(CGuiHeroUpgrade::onLeft));
    bindButton("Button_Right", callfunc_selector(CGuiHeroUpgrade::onRight));
    bindButtons("Button_ExpCard%d", 1, 6, callfuncI_selector(CGuiHeroUpgrade::onSlot));
    if (auto* pList = findUINode<CUINode_List>("List_ExpCard")) pList->m_bClipping = true;
    for (const char* szBar : {"Textrue_Level_CurExp", "Textrue_Level_UpExp"})
        if (auto* pBar = findUINode<CUINode_Texture>(szBar)) pBar->setProgressType(E_ProgressBar_Horizontal);
    // The flights start where the layout puts the particles and end on the hero card.
    if (CUINode* pBomb = getUINodeByName("Effect_bomb")) m_ptBomb = pBomb->getPosition();
    for (int i = 0; i < 6; ++i)
        if (CUINode* pFood = getUINodeByName(upgradeSlotName("Effect_food%d", i).c_str())) m_ptFood[i] = pFood->getPosition();
    return 1;
}

void CGuiHeroUpgrade::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    upgradeData()->m_nUpgradeState = E_HeroUpgrade_Opened;
    // showDefaultUI() has to come first: it clears m_bLevelCap, which onInitUI() may set again for
    // a hero at its limit.
    showDefaultUI();
    onInitUI();
    showExpCardItemUI();
}

void CGuiHeroUpgrade::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent == 1) showExpCardItemUI();
}

void CGuiHeroUpgrade::update(float dt)
{
    if (m_bStart) {
        m_bStart = false;
        start();
    }
    if (!m_vecBarRun.empty()) {
        m_fBarClock += dt;
        const float fRun = m_fBarClock - kBarDelay;
        if (fRun >= 0.0f) {
            // Example: 0.75 s on the clock is 0.45 s of run, so segment 2 at a quarter of its way.
            // Past the end the index stays on the last segment and t stops at 1, which holds the
            // final value.
            const int nSegment = std::min(static_cast<int>(fRun / kBarSegment), static_cast<int>(m_vecBarRun.size()) - 1);
            const SC_BarRun& run = m_vecBarRun[nSegment];
            const float t = std::min(1.0f, (fRun - nSegment * kBarSegment) / kBarSegment);
            // A run with level 0 leaves the level text as it is; start() uses that for the first
            // segment.
            if (run.nLevel > 0) setUIText("Text_Hero_Level", run.nLevel);
            setFraction(getUINodeByName("Textrue_Level_CurExp"), run.fFrom + (run.fTo - run.fFrom) * t);
        }
    }
    // A negative clock means no level-up is playing. A start value of 0 ends the run in the same
    // frame.
    if (m_fEndClock >= 0.0f) {
        m_fEndClock -= dt;
        // Frames of 1/60 s add up to slightly less than the whole seconds they stand for.
        if (m_fEndClock <= 1e-4f) end_Upgrade_State();
    }
}

// ---- drawing

void CGuiHeroUpgrade::showDefaultUI()
{
    m_bLevelCap = false;
    setUIVisible("Custom_Exp_Container", true);
    setUIText("Text_Gain_ExpNum", 0);
    setUIText("Text_Cost_GoldNum", 0);
    setUIVisible("Textrue_ExpFull", false);
    setUITexture("Textrue_ListPrompt", "");
    setUIVisible("Textrue_ListPrompt", false);
    hideHighLights();
}

void CGuiHeroUpgrade::hideHighLights()
{
    for (int i = 0; i < 6; ++i) setUIVisible(upgradeSlotName("Textrue_HighLight%d", i).c_str(), false);
}

void CGuiHeroUpgrade::onInitUI()
{
    const SC_TNUserHeroCards* pCard = upgradeData()->getCurHeroCard();
    const SC_HeroDefinition* pDef = upgradeData()->getCurHeroDefinition();
    if (!pCard || !pDef) return;
    m_strHeroKey = pCard->TNUserHeroCardsID;
    // The level before the upgrade, against which start() counts the levels gained; the key above
    // finds the same hero again when the reply arrives.
    m_nOldLevel = pCard->CardLevel;
    setUIText("Text_Hero_Name", pDef->HeroName);
    setUITexture("Textrue_Hero_Frame", upgradeOrEmpty(CTNConstData::getCardFrame_LargeHero(static_cast<E_StarLevel>(pCard->Stars))));
    setUITexture("Textrue_Hero_Card", pDef->LargeIcon);
    setUITexture("Textrue_Hero_Attribute", upgradeOrEmpty(CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pCard->Porperty))));
    setUITexture("Textrue_AttributeBG", CGUIHeroUpgradeData::getHero_Banner_Pic_ByStarLv(pCard->Stars));
    // upgradeSlotName() adds 1, hence k - 1. With 3 stars, nodes 1 to 3 are active and 4 to 7
    // inactive.
    for (int k = 1; k <= 7; ++k)
        setUITexture(upgradeSlotName("Textrue_Star%d", k - 1).c_str(), pCard->Stars >= k ? "star_active.png" : "star_inactive.png");
    handleHeroExpUpgrade();
}

// Draws the experience bars, level texts and cost for the current selection. Besides drawing, it
// leaves m_fCurFraction and m_fPreviewFraction behind, which start() later uses as the first and
// last ends of the bar run.
void CGuiHeroUpgrade::handleHeroExpUpgrade()
{
    const SC_TNUserHeroCards* pCard = upgradeData()->getCurHeroCard();
    const SC_HeroDefinition* pDef = upgradeData()->getCurHeroDefinition();
    if (!pCard || !pDef) return;
    m_nMinLevel = pDef->MinLevel;
    m_nMaxLevel = pDef->MaxLevel;
    m_nLevelStepExp = pDef->LevelStepExp;
    auto need = [this](int l) { return CGUIHeroUpgradeData::getHeroLevelNeedExp(l, m_nMinLevel, m_nLevelStepExp); };
    const int L = pCard->CardLevel;
    // Experience gained inside the current level: the hero's total less what reaching level L
    // took.
    const int nCurrent = pCard->TotalExp - CGUIHeroUpgradeData::getHeroLevelTotalExp(L, 0, 0, m_nLevelStepExp);
    if (need(L) != 0) {
        m_fCurFraction = std::min(1.0f, static_cast<float>(nCurrent) / need(L));
        setFraction(getUINodeByName("Textrue_Level_CurExp"), m_fCurFraction);
    }
    if (upgradeData()->getFillExpCardPosCount() == 0) {
        handleExpCardPosEmpty(L);
        return;
    }
    applyPaidRule();
    const SC_Hero_Upgrade_Data& selection = upgradeData()->m_stUpgradeData;
    int x = nCurrent + selection.TotalExp;
    int nReached = L;
    // A step of 0 would never end the walk; such a hero gains no level.
    if (x >= 0 && m_nLevelStepExp > 0) {
        // Pays off one level after another until the rest is negative, so nReached ends one past
        // the level reached. With 40 in hand, 200 selected and needs of 100 and 150, x goes 240,
        // 140, -10 and r is L + 1. An exact fit leaves 0, which counts as having reached the next
        // level.
        while (x >= 0) {
            x -= need(nReached);
            ++nReached;
        }
    } else {
        nReached = L + 1;
        x = -need(L);
    }
    const int r = nReached - 1;
    int nPreviewLevel = L;
    CUINode* pUpBar = getUINodeByName("Textrue_Level_UpExp");
    // Past the target the preview stops there: with a target of 10 and r of 12 it shows level 10
    // and a full bar.
    if (r > upgradeData()->m_nTargetLevel) {
        m_fPreviewFraction = 1.0f;
        setFraction(pUpBar, 1.0f);
        nPreviewLevel = upgradeData()->m_nTargetLevel;
    } else if (r != L) {
        // x is negative here, so adding back the last need gives the experience inside level r:
        // -10 + 150 is 140 of 150, about 0.93. The preview bar itself shows full, since the
        // current level will be filled; the fraction is kept for start().
        if (need(r) != 0) m_fPreviewFraction = static_cast<float>(x + need(r)) / need(r);
        setFraction(pUpBar, 1.0f);
        nPreviewLevel = r;
    } else {
        if (need(L) != 0) m_fPreviewFraction = std::min(1.0f, static_cast<float>(selection.TotalExp + nCurrent) / need(L));
        setFraction(pUpBar, m_fPreviewFraction);
    }
    setBlink(pUpBar, true);
    FillExpCardPos();
    setUIText("Text_Hero_Lv", "Lv.");
    setUIText("Text_Hero_Level", L);
    setUIText("Text_Hero_Lv_upgrade", "Lv.");
    setUIText("Text_Hero_Level_upgrade", nPreviewLevel);
    setUIText("Text_Gain_ExpNum", selection.TotalExp);
    setUIText("Text_MaxNeedExpNum", std::min(upgradeData()->m_nNeedExp, selection.TotalExp));
    // The full cost, as the level-up charges it: cards past the cap still cost their gold.
    setUIText("Text_Cost_GoldNum", selection.GoldCost);
    CUINode* pGold = getUINodeByName("Text_Cost_GoldNum");
    if (pGold) {
        const bool bShort = upgradePlayerGold() < selection.GoldCost;
        pGold->setColor(bShort ? ccRED : ccc3(255, 200, 51));
        setBlink(pGold, bShort);
    }
}

// The start button may be used while no level-up is pending, the hero is below its cap and at
// least one slot is filled.
bool CGuiHeroUpgrade::canUsePaidControl(CUINode*)
{
    return !m_bPending && !m_bLevelCap && upgradeData()->getFillExpCardPosCount() > 0;
}

// Redraws call this often, so the tag is checked first: a node already in the wanted state is left
// alone, which keeps one fade from being stacked on another or restarted.
void CGuiHeroUpgrade::setBlink(CUINode* pNode, bool bBlink)
{
    if (!pNode) return;
    CCAction* pRunning = pNode->getActionByTag(kBlinkTag);
    if (bBlink == (pRunning != nullptr)) return;
    if (!bBlink) {
        pNode->stopActionByTag(kBlinkTag);
        // The fade may be stopped halfway, which would leave the node half transparent.
        pNode->setOpacity(255);
        return;
    }
    CCAction* pBlink = CCRepeatForever::create(
        static_cast<CCActionInterval*>(CCSequence::createWithTwoActions(CCFadeIn::create(1.0f), CCFadeOut::create(1.0f))));
    pBlink->setTag(kBlinkTag);
    pNode->runAction(pBlink);
}

// bFilled is passed in and not read from the slot, because start() must show empty slots while the
// store still holds the counts it needs for the flights.
void CGuiHeroUpgrade::drawSlot(int nSlot, bool bFilled)
{
    const _SC_UpgradeExpCard& slot = upgradeData()->m_stUpgradeData.Slots[nSlot];
    setEnabled(getUINodeByName(upgradeSlotName("Button_ExpCard%d", nSlot).c_str()), bFilled);
    if (bFilled) {
        setUITexture(upgradeSlotName("Textrue_Frame%d", nSlot).c_str(), upgradeOrEmpty(CTNConstData::getCardFrame_Skill()));
        setUITexture(upgradeSlotName("Textrue_Card%d", nSlot).c_str(), slot.SmallIcon);
        setUIVisible(upgradeSlotName("Textrue_Add%d", nSlot).c_str(), false);
        setUIVisible(upgradeSlotName("Textrue_AmountBG%d", nSlot).c_str(), true);
        setUIVisible(upgradeSlotName("Text_Exp_Amount%d", nSlot).c_str(), true);
        setUIText(upgradeSlotName("Text_Exp_Amount%d", nSlot).c_str(), slot.Count);
    } else {
        setUITexture(upgradeSlotName("Textrue_CardBase%d", nSlot).c_str(), ns_GuiHeroUpgrade::szBaseTexture);
        setUITexture(upgradeSlotName("Textrue_Frame%d", nSlot).c_str(), "");
        setUITexture(upgradeSlotName("Textrue_Card%d", nSlot).c_str(), "");
        setUIVisible(upgradeSlotName("Textrue_Add%d", nSlot).c_str(), true);
        setUITexture(upgradeSlotName("Textrue_Add%d", nSlot).c_str(), ns_GuiHeroUpgrade::szAddTexture);
        setUIVisible(upgradeSlotName("Textrue_AmountBG%d", nSlot).c_str(), false);
        setUIVisible(upgradeSlotName("Text_Exp_Amount%d", nSlot).c_str(), false);
    }
}

void CGuiHeroUpgrade::FillExpCardPos()
{
    for (int i = 0; i < 6; ++i) drawSlot(i, upgradeData()->m_stUpgradeData.Slots[i].Count >= 1);
}

// Puts the page in its state for an empty selection and works out the experience still missing to
// the target level. Needs m_nLevelStepExp, which handleHeroExpUpgrade() reads from the definition
// beforehand.
void CGuiHeroUpgrade::handleExpCardPosEmpty(int nLevel)
{
    for (int i = 0; i < 6; ++i) drawSlot(i, false);
    applyPaidRule();
    for (const char* szName : {"Button_Close", "Button_Auto_Add", "Button_Left", "Button_Right"})
        setEnabled(getUINodeByName(szName), true);
    setUIText("Text_Hero_Lv", "Lv. ");
    setUIText("Text_Hero_Level", nLevel);
    setUIText("Text_Hero_Lv_upgrade", "");
    setUIText("Text_Hero_Level_upgrade", "");
    const SC_TNUserHeroCards* pCard = upgradeData()->getCurHeroCard();
    // Example: 5000 for the target level and 4200 owned leaves 800. At 0 or less the hero is at
    // its limit, so the experience panel gives way to the full mark and Auto Add is turned off
    // after having been enabled above.
    m_nNeedExp = CGUIHeroUpgradeData::getHeroLevelTotalExp(upgradeData()->m_nTargetLevel, 0, 0, m_nLevelStepExp) -
                 (pCard ? pCard->TotalExp : 0);
    if (m_nNeedExp < 1) {
        m_bLevelCap = true;
        setUIVisible("Custom_Exp_Container", false);
        setUIVisible("Textrue_ExpFull", true);
        m_nNeedExp = 0;
        setFraction(getUINodeByName("Textrue_Level_CurExp"), 1.0f);
        setEnabled(getUINodeByName("Button_Auto_Add"), false);
        applyPaidRule();
        // The rows stay in the list but are no longer refreshed; refreshRow() and fillQueuedRow()
        // check the size first, and a tap is answered by onRow() with the limit prompt.
        m_vecRowButton.clear();
        m_vecRowText.clear();
    }
    upgradeData()->m_nNeedExp = m_nNeedExp;
    setUIText("Text_MaxNeedExpNum", 0);
    setUIText("Text_Gain_ExpNum", 0);
    setUIText("Text_Cost_GoldNum", 0);
    setBlink(getUINodeByName("Text_Cost_GoldNum"), false);
    setBlink(getUINodeByName("Textrue_Level_CurExp"), false);
    setBlink(getUINodeByName("Textrue_Level_UpExp"), false);
    setFraction(getUINodeByName("Textrue_Level_UpExp"), 0.0f);
    upgradeData()->m_nUpgradeState = E_HeroUpgrade_NoCardPlaced;
}

void CGuiHeroUpgrade::showExpCardItemUI()
{
    // These point at nodes inside the list's items, so they must go before the items do.
    m_vecRowButton.clear();
    m_vecRowText.clear();
    auto* pList = findUINode<CUINode_List>("List_ExpCard");
    if (!pList) return;
    // The list drops its queue with its items, so no queued item still points at a dropped row.
    pList->removeAllItems();
    m_queuedRows.clear();
    const std::vector<_SC_UserExpCard>& vecWork = upgradeData()->m_vecWorkExpCard;
    setUIVisible("Textrue_ListPrompt", vecWork.empty());
    if (vecWork.empty()) {
        setUITexture("Textrue_ListPrompt", ns_GuiHeroUpgrade::szExpCardZero);
        return;
    }
    // Rows past the list's view are queued and built as the list is drawn: a long list opens
    // with the rows in view only.
    m_vecRowButton.assign(vecWork.size(), nullptr);
    m_vecRowText.assign(vecWork.size(), nullptr);
    for (std::size_t i = 0; i < vecWork.size(); ++i) {
        // Each queued row gets the address of its own number, so m_queuedRows must keep its
        // elements in place while it grows.
        m_queuedRows.push_back(static_cast<int>(i));
        pList->addListItemWithUIFile_ToQueue(kUpgradeItemFile, this, callfuncP_selector(CGuiHeroUpgrade::fillQueuedRow),
                                             &m_queuedRows.back());
    }
}

void CGuiHeroUpgrade::fillQueuedRow(void* pData)
{
    auto* pList = findUINode<CUINode_List>("List_ExpCard");
    // The list calls right after adding the row's item.
    CUIInterface* pItem = pData && pList ? pList->getLastItem() : nullptr;
    if (!pItem) return;
    const int nRow = *static_cast<const int*>(pData);
    const std::vector<_SC_UserExpCard>& vecWork = upgradeData()->m_vecWorkExpCard;
    auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Select"));
    // The working list was rebuilt after the row was queued and is shorter now (a level-up
    // reply); the list is rebuilt in turn, until then the row offers nothing.
    if (nRow >= static_cast<int>(vecWork.size())) {
        setEnabled(pButton, false);
        return;
    }
    CCLog("List_ExpCard Index = %d", nRow);
    // The tag carries the row: row 3 is sent as 103 and onRow() subtracts kRowTag.
    if (pButton)
        pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiHeroUpgrade::onRow),
                          kRowTag + nRow);
    CUINode* pName = pItem->getUINodeByName("Text_Card_Name");
    // A level cap reached meanwhile forgot the rows: the row is drawn but not remembered.
    if (nRow < static_cast<int>(m_vecRowButton.size())) m_vecRowButton[nRow] = pButton;
    if (nRow < static_cast<int>(m_vecRowText.size())) m_vecRowText[nRow] = pName;
    const _SC_UserExpCard& card = vecWork[nRow];
    setEnabled(pButton, card.Amount > 0);
    setUIText(pName, upgradeCountText(str("ExpCard_Count"), card.ExpCardName, card.Amount));
    setUITexture(pItem->getUINodeByName("Textrue_Card"), card.SmallIcon);
    setUITexture(pItem->getUINodeByName("Textrue_Frame"), upgradeOrEmpty(CTNConstData::getCardFrame_Skill()));
    setUIText(pItem->getUINodeByName("Text_ExpNum"), card.BaseExperience);
}

void CGuiHeroUpgrade::refreshRow(int nRow)
{
    const std::vector<_SC_UserExpCard>& vecWork = upgradeData()->m_vecWorkExpCard;
    if (nRow < 0 || nRow >= static_cast<int>(vecWork.size())) return;
    // A row not built yet shows the amount when it is built.
    if (nRow < static_cast<int>(m_vecRowButton.size())) setEnabled(m_vecRowButton[nRow], vecWork[nRow].Amount > 0);
    if (nRow < static_cast<int>(m_vecRowText.size()) && m_vecRowText[nRow])
        setUIText(m_vecRowText[nRow], upgradeCountText(str("ExpCard_Count"), vecWork[nRow].ExpCardName, vecWork[nRow].Amount));
}

void CGuiHeroUpgrade::prompt(const std::string& strText)
{
    playSoundEffect(SEI_BtnInstance);
    showPrompt(strText, getUINodeByName("Custom_Upgrade_BG"));
}

void CGuiHeroUpgrade::rereadCards()
{
    // A level-up playing redraws from the store when it ends.
    if (m_bPending) return;
    CGUIHeroUpgradeData* pData = upgradeData();
    const SC_Hero_Upgrade_Data placed = pData->m_stUpgradeData;
    rebuildLists();
    SC_Hero_Upgrade_Data& selection = pData->m_stUpgradeData;
    selection.Clear_Hero_Upgrade_Data();
    std::vector<_SC_UserExpCard>& vecWork = pData->m_vecWorkExpCard;
    for (int i = 0; i < SC_Hero_Upgrade_Data::SlotCount; ++i) {
        const _SC_UpgradeExpCard& slot = placed.Slots[i];
        if (slot.Count < 1) continue;
        auto it = std::find_if(vecWork.begin(), vecWork.end(), [&slot](const _SC_UserExpCard& card) {
            return card.TNUserExpCardsID == slot.TNUserExpCardsID;
        });
        // A slot returns whole or not at all. Of 3 placed cards, a stack now at 5 keeps the slot
        // and shows 2 left, while a stack at 2 drops it, and its experience and gold go uncounted.
        if (it == vecWork.end() || it->Amount < slot.Count) continue;
        it->Amount -= slot.Count;
        selection.Slots[i] = slot;
        selection.TotalExp += slot.Count * slot.BaseExperience;
        // Gold equals experience, one for one: 3 cards of 100 add 300 to both totals.
        selection.GoldCost += slot.Count * slot.BaseExperience;
    }
    showDefaultUI();
    onInitUI();
    showExpCardItemUI();
}

void CGuiHeroUpgrade::rebuildLists()
{
    upgradeData()->fillDataToVec_UserExpCard();
    upgradeData()->sort_vec_UserExpCard_ByExperience();
}

// ---- taps

void CGuiHeroUpgrade::onRow(int nTag)
{
    // During the level-up a tap on a row ends the animation at once and places nothing.
    if (m_bPending) {
        end_Upgrade_State();
        return;
    }
    if (m_bLevelCap) {
        prompt(str("HeroLvReachLimitLv"));
        return;
    }
    const int nRow = nTag - kRowTag;
    std::vector<_SC_UserExpCard>& vecWork = upgradeData()->m_vecWorkExpCard;
    if (nRow < 0 || nRow >= static_cast<int>(vecWork.size()) || vecWork[nRow].Amount < 1) return;
    _SC_UserExpCard& card = vecWork[nRow];
    SC_Hero_Upgrade_Data& selection = upgradeData()->m_stUpgradeData;
    // One stack takes one slot: a later tap on it raises the count, and a free slot is sought for
    // a stack not placed yet.
    int nSlot = upgradeData()->getExpPosIndex(card.TNUserExpCardsID);
    const bool bNewSlot = nSlot < 0;
    if (bNewSlot) nSlot = upgradeData()->getEmptyPosIndex();
    if (nSlot < 0) {
        playSoundEffect(SEI_BtnInstance);
        for (int i = 0; i < 6; ++i) setUIVisible(upgradeSlotName("Textrue_HighLight%d", i).c_str(), true);
        if (CUINode* pBG = getUINodeByName("Custom_Upgrade_BG"))
            pBG->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(0.4f),
                                                            CCCallFunc::create(this, callfunc_selector(CGuiHeroUpgrade::hideHighLights))));
        return;
    }
    playSoundEffect(SEI_BtnCommon01);
    --card.Amount;
    refreshRow(nRow);
    _SC_UpgradeExpCard& slot = selection.Slots[nSlot];
    // First tap on a stack of 5: slot count 1, 4 left in the row. Second tap: 2 and 3, with the
    // totals growing by the card's experience both times.
    if (bNewSlot)
        slot = {card.TNUserExpCardsID, card.SmallIcon, 1, card.BaseExperience};
    else
        ++slot.Count;
    selection.TotalExp += card.BaseExperience;
    selection.GoldCost += card.BaseExperience;
    onInitUI();
}

void CGuiHeroUpgrade::onSlot(int nButton)
{
    const int nSlot = nButton - 1;
    if (nSlot < 0 || nSlot >= 6) return;
    playSoundEffect(SEI_BtnInstance);
    SC_Hero_Upgrade_Data& selection = upgradeData()->m_stUpgradeData;
    _SC_UpgradeExpCard& slot = selection.Slots[nSlot];
    if (slot.Count < 1) return;
    // Takes one card back, undoing one onRow(): the slot, the stack's amount and both totals must
    // move together, or the preview and the cost drift from the slots.
    --slot.Count;
    std::vector<_SC_UserExpCard>& vecWork = upgradeData()->m_vecWorkExpCard;
    for (std::size_t i = 0; i < vecWork.size(); ++i) {
        if (vecWork[i].TNUserExpCardsID != slot.TNUserExpCardsID) continue;
        ++vecWork[i].Amount;
        refreshRow(static_cast<int>(i));
    }
    selection.TotalExp -= slot.BaseExperience;
    selection.GoldCost -= slot.BaseExperience;
    onInitUI();
}

void CGuiHeroUpgrade::onAutoAdd()
{
    playSoundEffect(SEI_BtnCommon01);
    if (upgradeData()->m_vecWorkExpCard.empty()) {
        // Stacks that are all used up leave the owned list empty although the rebuild succeeds.
        if (!upgradeData()->fillDataToVec_UserExpCard() || upgradeData()->m_vecUserExpCard.empty()) {
            prompt(str("ExpCardNumZero"));
            return;
        }
        upgradeData()->sort_vec_UserExpCard_ByExperience();
    }
    switch (upgradeData()->Sift_ExpCard_ToFill_DataVector()) {
    case E_AutoAdd_HeroLvLimit: prompt(str("HeroLvLimitPrompt")); break;
    case E_AutoAdd_NoSuitableCard: prompt(str("NoSuitableExpCard")); break;
    case E_AutoAdd_GoldNotEnough: prompt(str("GoldNotEnough")); break;
    default: break;
    }
    onInitUI();
    showExpCardItemUI();
}

void CGuiHeroUpgrade::onStart()
{
    playSoundEffect(SEI_BtnCommon01);
    CGUIHeroUpgradeData* pData = upgradeData();
    pData->m_nUpgradeState = E_HeroUpgrade_Started;
    const SC_TNUserHeroCards* pCard = pData->getCurHeroCard();
    if (!pCard || !pData->getCurHeroDefinition()) {
        pData->m_nUpgradeState = E_HeroUpgrade_Refused;
        return;
    }
    if (pCard->TNUserHeroCardsID.empty()) {
        prompt(str("SelectUpgradeHero"));
        pData->m_nUpgradeState = E_HeroUpgrade_Refused;
        return;
    }
    // The cost is checked here against the gold of the moment; the red text in the preview does
    // not block the button.
    if (pData->m_stUpgradeData.GoldCost > upgradePlayerGold()) {
        prompt(str("GoldNotEnough"));
        pData->m_nUpgradeState = E_HeroUpgrade_Refused;
        return;
    }
    if (pCard->CardLevel >= pData->m_nTargetLevel) {
        prompt(str("HeroLvLimitPrompt"));
        return;
    }
    // Set before sending, so a tap that follows finds the level-up under way; undone if the
    // request does not go out.
    m_bPending = true;
    if (!sendPaidRequest(pData->getHeroUpPostData(), httpengine_selector(CGuiHeroUpgrade::handleUpgradeResponseData))) {
        m_bPending = false;
        pData->m_nUpgradeState = E_HeroUpgrade_Refused;
    }
}

void CGuiHeroUpgrade::onClose()
{
    playSoundEffect(SEI_BtnCommon01);
    upgradeData()->m_nUpgradeState = E_HeroUpgrade_Closed;
    // Rebuilding gives the placed but unspent cards back to the working list; the selection is
    // cleared after it.
    rebuildLists();
    upgradeData()->clearTmpHeroUpgradeData();
    postEvent(E_UIWND_HeroSelected, 1);
    popUIWnd(getUIWndId());
}

void CGuiHeroUpgrade::onLeft()
{
    switchedHero(upgradeData()->last_Hero_Info());
}

void CGuiHeroUpgrade::onRight()
{
    switchedHero(upgradeData()->nextVec_Hero_Info());
}

void CGuiHeroUpgrade::switchedHero(bool bFound)
{
    if (!bFound) return;
    upgradeData()->m_nUpgradeState = E_HeroUpgrade_Opened;
    showDefaultUI();
    onInitUI();
    upgradeData()->clear();
    rebuildLists();
    showExpCardItemUI();
}

// ---- the level-up

void CGuiHeroUpgrade::handleUpgradeResponseData(void* pData)
{
    CGUIHeroUpgradeData* pUpgrade = upgradeData();
    if (pUpgrade->parseHeroUpJsonData(static_cast<const char*>(pData))) {
        // The hero is looked up again by the key saved in onInitUI(). The animation is left to the
        // next update(), through m_bStart.
        const bool bFound = pUpgrade->setHeroData(m_strHeroKey.c_str());
        rebuildLists();
        if (bFound) m_bStart = true;
        return;
    }
    m_bStart = false;
    // Must be cleared before rereadCards(), which returns at once while a level-up is pending.
    m_bPending = false;
    prompt(pUpgrade->m_strErrorMsg);
    rereadCards();
    // Comes last: the redraw in rereadCards() can end in handleExpCardPosEmpty(), which writes its
    // own state.
    pUpgrade->m_nUpgradeState = E_HeroUpgrade_Refused;
}

// Shows the result of an accepted level-up: locks the controls, sends off the particles, lays out
// the bar run and sets the clock that ends it. The store already has the new level, while
// m_nOldLevel still has the former one.
void CGuiHeroUpgrade::start()
{
    for (int nEvent : {7, 1, 2, 3}) postEvent(E_UIWND_MainScene_V2, nEvent);
    for (int i = 0; i < 6; ++i) setEnabled(getUINodeByName(upgradeSlotName("Button_ExpCard%d", i).c_str()), false);
    for (const char* szName : {"Button_Auto_Add", "Button_Close", "Button_Left", "Button_Right"})
        setEnabled(getUINodeByName(szName), false);
    applyPaidRule();
    setBlink(getUINodeByName("Textrue_Level_CurExp"), false);
    setBlink(getUINodeByName("Textrue_Level_UpExp"), false);
    setFraction(getUINodeByName("Textrue_Level_UpExp"), 0.0f);

    for (int i = 0; i < 6; ++i) {
        drawSlot(i, false);
        if (!m_bPending || upgradeData()->m_stUpgradeData.Slots[i].Count < 1) continue;
        auto* pFood = dynamic_cast<CUINode_Effect*>(getUINodeByName(upgradeSlotName("Effect_food%d", i).c_str()));
        if (!pFood) continue;
        pFood->stopAllActions();
        // An earlier flight leaves the node at the hero card, so it is put back at its layout
        // position first.
        pFood->setPosition(m_ptFood[i]);
        if (pFood->getEffect()) pFood->getEffect()->resetSystem();
        pFood->runAction(CCMoveTo::create(kFlightTime, m_ptBomb));
    }
    if (CUINode* pBG = getUINodeByName("Custom_Upgrade_BG"))
        pBG->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(kFlightTime),
                                                        CCCallFunc::create(this, callfunc_selector(CGuiHeroUpgrade::pulseHero))));

    const SC_TNUserHeroCards* pCard = upgradeData()->getCurHeroCard();
    const int nNewLevel = pCard ? pCard->CardLevel : m_nOldLevel;
    int n = nNewLevel - m_nOldLevel;
    // One segment per level gained, plus one for the part filled in the new level unless that is
    // the target. From 5 to 7 with a target of 10 gives n = 3; with a target of 7, n = 2.
    if (nNewLevel < upgradeData()->m_nTargetLevel) ++n;
    float d = 0.0f;
    m_vecBarRun.clear();
    m_fBarClock = 0.0f;
    // m_bPending is false when a row tap ended the level-up before the reply; d stays 0 and
    // update() then closes the run in the same frame.
    if (m_bPending) {
        if (n <= 1) {
            m_vecBarRun.push_back({m_fCurFraction, m_fPreviewFraction, 0});
            d = 0.5f;
        } else {
            m_vecBarRun.push_back({m_fCurFraction, 1.0f, 0});
            // For n = 3 from level 5: current fraction to 1, then 0 to 1 under level 6, then 0 to
            // the preview fraction under level 7, taking 0.3 + 3 * 0.2 = 0.9 s.
            for (int i = 1; i <= n - 1; ++i) m_vecBarRun.push_back({0.0f, i == n - 1 ? m_fPreviewFraction : 1.0f, m_nOldLevel + i});
            d = kBarDelay + kBarSegment * n;
        }
    }
    // If cards came back, their window opens and the list here waits for event 1 to be rebuilt.
    if (!upgradeData()->m_vecReturnExpCard.empty())
        pushUIWnd(E_UIWND_HeroReturnExp);
    else
        showExpCardItemUI();
    // Not earlier, since the flights above read the slot counts.
    upgradeData()->clearTmpHeroUpgradeData();
    m_fEndClock = d;
    m_nOldLevel = nNewLevel;
}

void CGuiHeroUpgrade::pulseHero()
{
    if (!m_bPending) return;
    if (auto* pBomb = dynamic_cast<CUINode_Effect*>(getUINodeByName("Effect_bomb")))
        if (pBomb->getEffect()) pBomb->getEffect()->resetSystem();
    for (const char* szName : {"Textrue_Hero_Card", "Textrue_Hero_Frame"}) {
        CUINode* pNode = getUINodeByName(szName);
        if (!pNode) continue;
        pNode->runAction(CCSequence::createWithTwoActions(CCScaleTo::create(0.2f, 1.2f), CCScaleTo::create(0.2f, 1.0f)));
    }
}

// Ends the level-up from the clock or from a tap on a row, so it has to cope with any stage: it
// drops the bar run, stops the particles and redraws the hero with empty slots.
void CGuiHeroUpgrade::end_Upgrade_State()
{
    m_bPending = false;
    m_vecBarRun.clear();
    // Negative again, or update() would end the run in the following frames too.
    m_fEndClock = -1.0f;
    if (CUINode* pBG = getUINodeByName("Custom_Upgrade_BG")) pBG->stopAllActions();
    std::vector<std::string> names = {"Effect_bomb"};
    for (int i = 0; i < 6; ++i) names.push_back(upgradeSlotName("Effect_food%d", i));
    for (const std::string& name : names) {
        auto* pEffect = dynamic_cast<CUINode_Effect*>(getUINodeByName(name.c_str()));
        if (!pEffect) continue;
        pEffect->stopAllActions();
        if (pEffect->getEffect()) pEffect->getEffect()->stopSystem();
    }
    // Also decides anew whether the hero is at its limit, and enables Close, Left and Right, which
    // start() locked.
    handleExpCardPosEmpty(m_nOldLevel);
}
