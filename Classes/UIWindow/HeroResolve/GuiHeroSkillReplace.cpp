/*
 * Runs the exchange of one owned skill card for a chosen target skill. onInit works out today's
 * count, the next price and whether it is affordable, then builds the list of own stacks and the
 * list of targets. The two choice handlers record what the start button later checks and sends,
 * and skillReplaceResult sorts the reply into refused, unknown, successful or failed. The daily
 * limit and remaining count live in the shared CGuiHeroSkillReplaceData, while m_bStartOffered
 * followed by applyPaidRule governs the start button.
 */
#include "UIWindow/HeroResolve/GuiHeroSkillReplace.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Common/GuiAction.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;
using cocos2d::CCLog;

namespace n_HeroSkillReplace {
// These const pointers are visible to other files only because the included header declares them
// extern; const objects at namespace scope are otherwise local to their file.
const char* const szEmptyPic = "emptyPic.png";
const char* const szSkillFrame = "littlecard_frame_skill.png";
const char* const szDiamond = "little_diamond.png";
const char* const szGold = "gold.png";
}  // namespace n_HeroSkillReplace

namespace {

const char* const kOwnItemFile = "HeroSkillReplaceItemI.uii";
const char* const kTargetItemFile = "HeroSkillReplaceItemI_I.uii";
// Daily replacements and the success rate are VIP benefits; the price rows and today's count
// are kept under the same operation type.
const int kOperationType = 13;
const int kBenefitSuccessRate = 21;
// Applied to both lists: own stacks of another category are skipped, and targets are fetched by
// this category.
const int kSkillCategoryCard = 1;
const cocos2d::ccColor3B kNoteColour = {147, 11, 0};

CGuiHeroSkillReplaceData* replaceData() { return CGuiHeroSkillReplaceData::shared(); }

// The last item of the list after adding one from the file; null when it did not load.
CUIInterface* addItem(CUINode_List* pList, const char* szFile)
{
    if (pList->addListItemWithUIFile(szFile) <= 0 || !pList->getListLayer()) return nullptr;
    return pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
}

}  // namespace

CGuiHeroSkillReplace::CGuiHeroSkillReplace() = default;
CGuiHeroSkillReplace::~CGuiHeroSkillReplace() = default;

int CGuiHeroSkillReplace::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiHeroSkillReplace::onBtnClick_Button_Close));
    bindButton("Button_HeroResolveLable", callfunc_selector(CGuiHeroSkillReplace::onBtnClick_Button_HeroResolveLable));
    bindPaidButton("Button_StartReplace", callfunc_selector(CGuiHeroSkillReplace::onBtnClick_Button_StartReplace));
    if (CUINode* pStart = findUINode("Button_StartReplace")) m_bStartOffered = pStart->isEnable();
    if (auto* pList = findUINode<CUINode_List>("List_PlayerSkillCard")) pList->m_bClipping = true;
    if (auto* pList = findUINode<CUINode_List>("List_SkillCard")) pList->m_bClipping = true;
    findUINode("Custom_Frame");
    return 1;
}

void CGuiHeroSkillReplace::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    onInitUI();
    initPlayerListItem();
    if (m_bRebuildTargets) initSystemListItem();
    m_bRebuildTargets = true;
}

// Event 1 takes the same refresh path as a failed replacement. It counts one replacement off the
// remaining number, so it must be posted once per replacement.
void CGuiHeroSkillReplace::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent == 1) updateUIState();
}

// ---- count, price and success rate

void CGuiHeroSkillReplace::onInitUI()
{
    // Recomputes everything from the user and definition records, unlike updateRemaindeNumAndCost,
    // which only steps the stored count. With a limit of 5 and 2 used, 3 remain and the price
    // shown is that of purchase 3.
    CGuiHeroSkillReplaceData* pData = replaceData();
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    CDefinitionData* pDefs = CDefinitionData::shared();
    const int nUsed = CUserData::shared()->getTNUserOperationRecAmount(kOperationType);
    const int nLimit = pUser ? pDefs->getSCVIPBenefitAmount(pUser->m_nVIPLevel, kOperationType) : -1;
    if (nLimit != -1) {
        pData->m_nDailyLimit = nLimit;
        pData->m_nRemaining = nLimit - nUsed;
    } else {
        // -1 marks an unknown limit in both fields: showCount then blanks the text, and the start
        // button refuses because -1 is below 1.
        pData->m_nDailyLimit = -1;
        pData->m_nRemaining = -1;
    }
    showCount();

    // Starts as false, so a missing player, a missing price row or a currency type other than 1
    // and 2 leaves the replacement unaffordable.
    m_bAffordable = false;
    // Purchases are numbered from 1, so the next one is the used count plus one.
    const SC_TNPriceDefinition* pPrice = pDefs->getSCTNPriceDefinitionByType(kOperationType, nUsed + 1);
    showPrice(nUsed + 1, true);
    if (pPrice && pUser) {
        // The type picks the balance to compare, matching the icon in showPrice: 2 is the game
        // currency with the gold icon, 1 the Ants currency with the diamond icon. A balance equal
        // to the price is enough.
        if (pPrice->CurrencyType == 2) m_bAffordable = pUser->m_nGameCurrency >= pPrice->UnitPrice;
        else if (pPrice->CurrencyType == 1) m_bAffordable = pUser->m_nAntsCurrency >= pPrice->UnitPrice;
    }
    if (pUser && pUser->m_nVIPLevel != -1)
        setUIText("Text_SucProbability", pDefs->getSCVIPBenefitAmount(pUser->m_nVIPLevel, kBenefitSuccessRate));
}

void CGuiHeroSkillReplace::showCount()
{
    CGuiHeroSkillReplaceData* pData = replaceData();
    CUINode* pCount = findUINode("Text_RemainderNum");
    if (!pCount) return;
    if (pData->m_nDailyLimit == -1) {
        // Without a player record there is no limit to show.
        setUIText(pCount, "");
        return;
    }
    // Remaining comes first, so 3 left out of 5 reads "3/5".
    setUIText(pCount, std::to_string(pData->m_nRemaining) + "/" + std::to_string(pData->m_nDailyLimit));
    pCount->setColor(cocos2d::ccRED);
}

// bClearWithout decides what happens when the table has no row for this purchase: true blanks the
// price and icon, false leaves the previous ones standing. It also decides whether an unknown
// currency type clears the icon.
bool CGuiHeroSkillReplace::showPrice(int nPurchase, bool bClearWithout)
{
    const SC_TNPriceDefinition* pPrice = CDefinitionData::shared()->getSCTNPriceDefinitionByType(kOperationType, nPurchase);
    if (!pPrice) {
        if (bClearWithout) {
            setUIText("Text_CostGold", "");
            setUITexture("Textrue_GoldPic", "");
        }
        return false;
    }
    setUIText("Text_CostGold", pPrice->UnitPrice);
    if (pPrice->CurrencyType == 2) setUITexture("Textrue_GoldPic", n_HeroSkillReplace::szGold);
    else if (pPrice->CurrencyType == 1) setUITexture("Textrue_GoldPic", n_HeroSkillReplace::szDiamond);
    else if (bClearWithout) setUITexture("Textrue_GoldPic", "");
    return true;
}

// ---- the two lists

void CGuiHeroSkillReplace::resetSkillSide(bool bTarget)
{
    // Puts one side back to its unchosen look. The hint and the description pad take turns: here
    // the pad is emptied and hidden and the hint shown, and showSkillSide does the reverse.
    setUITexture(bTarget ? "Textrue_TargetSkillCard" : "Textrue_SkillCard", n_HeroSkillReplace::szEmptyPic);
    setUITexture(bTarget ? "Textrue_TargetSkillCardFrame" : "Textrue_SkillCardFrame", n_HeroSkillReplace::szSkillFrame);
    setUIText(bTarget ? "Text_TargetSkillCard" : "Text_SkillCardName", "");
    if (auto* pPad = findUINode<CUINode_NotePad>(bTarget ? "NotePad_TargetSkillDes" : "NotePad_SkillDes")) {
        pPad->clearAllNotes();
        setUIVisible(pPad, false);
    }
    const char* szHint = bTarget ? "Text_TargetSkillDes" : "Text_MaterialSkillDes";
    setUIVisible(szHint, true);
    setUIText(szHint, str(bTarget ? "pleaseSelectSystemSkill" : "pleaseSelectPlayerSkill"));
}

void CGuiHeroSkillReplace::showSkillSide(bool bTarget, const SC_SkillDefinition* pSkill)
{
    // An unknown skill leaves the side as it was instead of blanking it.
    if (!pSkill) return;
    setUITexture(bTarget ? "Textrue_TargetSkillCard" : "Textrue_SkillCard", pSkill->SkillIcon);
    setUITexture(bTarget ? "Textrue_TargetSkillCardFrame" : "Textrue_SkillCardFrame", n_HeroSkillReplace::szSkillFrame);
    setUIText(bTarget ? "Text_TargetSkillCard" : "Text_SkillCardName", pSkill->SkillName);
    setUIVisible(bTarget ? "Text_TargetSkillDes" : "Text_MaterialSkillDes", false);
    if (auto* pPad = findUINode<CUINode_NotePad>(bTarget ? "NotePad_TargetSkillDes" : "NotePad_SkillDes")) {
        setUIVisible(pPad, true);
        // The old notes go first so that the previous skill's description does not stay beside the
        // new one, and the colour is set before the note it is meant for.
        pPad->clearAllNotes();
        pPad->setDefaultTextColor(kNoteColour);
        pPad->addNewNote(pSkill->SkillDescription.c_str());
    }
}

void CGuiHeroSkillReplace::initPlayerListItem()
{
    // Entries and amount nodes are parallel vectors whose shared index is also the argument of the
    // row's button. Both are emptied before the rows are removed, because the stored node pointers
    // refer to widgets inside those rows.
    m_vecEntries.clear();
    m_vecAmountText.clear();
    resetSkillSide(false);
    auto* pList = findUINode<CUINode_List>("List_PlayerSkillCard");
    if (pList) pList->removeAllItems();

    CUserData* pUserData = CUserData::shared();
    CDefinitionData* pDefs = CDefinitionData::shared();
    const char* szFrame = CTNConstData::getCardFrame_Skill();
    for (const auto& entry : pUserData->m_mapTNUserSkillCards) {
        const SC_TNUserSkillCards* pStack = entry.second;
        const SC_SkillDefinition* pSkill = pStack ? pDefs->getSCSkillDefinitionByID(pStack->SkillDefinitionID) : nullptr;
        // Skipped stacks take no index, so the numbering stays dense: if the second of three
        // stacks is skipped, the others become 0 and 1. The missing list widget is tested here
        // too, which leaves the entries empty and the notice showing.
        if (!pSkill || pSkill->SkillCategory != kSkillCategoryCard || !pList) continue;
        CUIInterface* pItem = addItem(pList, kOwnItemFile);
        if (!pItem) {
            CCLog("CGuiHeroSkillReplace::initPlayerListItem: %s does not load !!!", kOwnItemFile);
            // Stopping is enough, since the remaining rows would load the same file.
            break;
        }
        // Read before the push, so it equals the position the new entry is about to take.
        const int nIndex = static_cast<int>(m_vecEntries.size());
        m_vecEntries.push_back({nIndex, pStack->TNUserSkillCardsID});
        CCLog("player skill card index : %d", nIndex);
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_PlayerSkillCard")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate,
                              callfuncI_selector(CGuiHeroSkillReplace::onBtnClick_Button_PlayerSkillCard), nIndex);
        CUINode* pAmount = pItem->getUINodeByName("Text_SkillCardNum");
        setUIText(pAmount, pStack->Amount);
        // Pushed even when the node is null; leaving it out would shift every later amount against
        // its entry.
        m_vecAmountText.push_back(pAmount);
        // A null or empty frame name falls back to the fixed frame picture.
        setUITexture(pItem->getUINodeByName("Textrue_SkillCardFrame"),
                     szFrame && szFrame[0] ? szFrame : n_HeroSkillReplace::szSkillFrame);
        setUITexture(pItem->getUINodeByName("Textrue_SkillCard"), pSkill->SkillIcon);
        // The row names its skill: an icon alone does not tell two skills apart.
        setUIText(pItem->getUINodeByName("Text_SkillCardName"), pSkill->SkillName);
    }
    // The notice also stands for stacks that none of which can be replaced.
    setUIVisible("Text_SkillCardNone", m_vecEntries.empty());
}

void CGuiHeroSkillReplace::initSystemListItem()
{
    // Unlike the own stacks, a target button carries the skill definition id itself, so the
    // handler needs no entry table. The counter below serves only the log.
    resetSkillSide(true);
    auto* pList = findUINode<CUINode_List>("List_SkillCard");
    if (!pList) return;
    pList->removeAllItems();
    int nIndex = 0;
    for (const SC_SkillDefinition* pSkill : CDefinitionData::shared()->getVecSkillDefinitionByCategory(kSkillCategoryCard)) {
        if (!pSkill) continue;
        CUIInterface* pItem = addItem(pList, kTargetItemFile);
        if (!pItem) {
            CCLog("CGuiHeroSkillReplace::initSystemListItem: %s does not load !!!", kTargetItemFile);
            break;
        }
        CCLog("player skill card index : %d", nIndex++);
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_PlayerSkillCard")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate,
                              callfuncI_selector(CGuiHeroSkillReplace::onBtnClick_Button_SkillCard), pSkill->SkillDefinitionID);
        setUITexture(pItem->getUINodeByName("Textrue_SkillCardFrame"), n_HeroSkillReplace::szSkillFrame);
        setUITexture(pItem->getUINodeByName("Textrue_SkillCard"), pSkill->SkillIcon);
        setUIText(pItem->getUINodeByName("Text_SkillCardName"), pSkill->SkillName);
        // The target list shows skills, not stacks: no amount.
        setUIVisible(pItem->getUINodeByName("Text_SkillCardNum"), false);
    }
}

// ---- choosing

void CGuiHeroSkillReplace::onBtnClick_Button_PlayerSkillCard(int nEntry)
{
    playSoundEffect(SEI_BtnCommon01);
    // The index is checked before it is used on m_vecEntries; m_vecAmountText has the same length,
    // so the check covers both.
    if (nEntry < 0 || nEntry >= static_cast<int>(m_vecEntries.size())) return;
    const SC_PlayerSkillCardInfo& entry = m_vecEntries[nEntry];
    // This key is what the start button tests and sends. m_strChosenKey and m_nChosenIndex serve
    // the display instead: they remember whose amount is currently shown one lower.
    m_strSentKey = entry.strTNUserSkillCardsID;
    CUserData* pUserData = CUserData::shared();
    const SC_TNUserSkillCards* pStack = pUserData->getSCTNUserSkillCards(entry.strTNUserSkillCardsID.c_str());
    if (!pStack) return;
    // Restores the previous choice before the new one is lowered. With stacks of 5 and 3, choosing
    // the first shows 4, and then choosing the second shows 5 and 2. The order matters when the
    // same card is chosen twice: 5 is put back first, then 4 shown.
    if (m_nChosenIndex >= 0 && m_nChosenIndex < static_cast<int>(m_vecAmountText.size())) {
        if (const SC_TNUserSkillCards* pOld = pUserData->getSCTNUserSkillCards(m_strChosenKey.c_str()))
            setUIText(m_vecAmountText[m_nChosenIndex], pOld->Amount);
    }
    // The card about to be given up is counted off its stack.
    setUIText(m_vecAmountText[nEntry], pStack->Amount - 1);
    m_strChosenKey = entry.strTNUserSkillCardsID;
    m_nChosenIndex = nEntry;
    showSkillSide(false, CDefinitionData::shared()->getSCSkillDefinitionByID(pStack->SkillDefinitionID));
}

void CGuiHeroSkillReplace::onBtnClick_Button_SkillCard(int nSkillDefinitionID)
{
    playSoundEffect(SEI_BtnCommon01);
    // An id of -1 keeps the earlier target, because -1 in m_nTargetSkill means that none is
    // chosen.
    if (nSkillDefinitionID != -1) m_nTargetSkill = nSkillDefinitionID;
    CCLog("%d", m_nTargetSkill);
    showSkillSide(true, CDefinitionData::shared()->getSCSkillDefinitionByID(m_nTargetSkill));
}

// ---- start and reply

void CGuiHeroSkillReplace::prompt(const char* szKeyword)
{
    showPrompt(str(szKeyword), getUINodeByName("UICustom_Root"));
}

void CGuiHeroSkillReplace::onBtnClick_Button_StartReplace()
{
    // The checks run from choice to cost: own card, target, remaining count, then currency. The
    // first that fails prompts and returns, so only one reason is shown and nothing is sent.
    if (m_strSentKey.empty()) {
        playSoundEffect(SEI_BtnCommon01);
        prompt("SelectReplaceSkill");
        return;
    }
    if (m_nTargetSkill == -1) {
        playSoundEffect(SEI_BtnCommon01);
        prompt("SelectTargetReplaceSkill");
        return;
    }
    if (replaceData()->m_nRemaining < 1) {
        playSoundEffect(SEI_BtnCommon02);
        prompt("SkillCardReplaceCountZero");
        // The animation draws the eye to the number that caused the refusal; the price check below
        // does the same with the price.
        if (CUINode* pCount = getUINodeByName("Text_RemainderNum")) CGuiAction::runScaleAction(pCount);
        return;
    }
    if (!m_bAffordable) {
        playSoundEffect(SEI_BtnCommon02);
        prompt("DiamondNotEnough");
        if (CUINode* pPrice = getUINodeByName("Text_CostGold")) {
            pPrice->setColor(cocos2d::ccRED);
            CGuiAction::runScaleAction(pPrice);
        }
        return;
    }
    playSoundEffect(SEI_BtnCommon01);
    sendPaidRequest(replaceData()->getHeroSkillReplacePostData(m_strSentKey, m_nTargetSkill),
                    httpengine_selector(CGuiHeroSkillReplace::skillReplaceResult));
}

void CGuiHeroSkillReplace::skillReplaceResult(void* pData)
{
    CGuiHeroSkillReplaceData* pReplace = replaceData();
    // Anything but 1 is a refusal. A prompt appears only if the reply left a message, but the
    // count and price are refreshed either way.
    if (pReplace->parseHeroResolveJsonData(static_cast<const char*>(pData)) != 1) {
        if (!pReplace->m_strErrorMsg.empty()) showPrompt(pReplace->m_strErrorMsg, getUINodeByName("UICustom_Root"));
        // The count and price as the records stand now: they may have moved on since drawn.
        onInitUI();
        m_bStartOffered = true;
        applyPaidRule();
        return;
    }
    // Posted for every accepted reply, whether the replacement itself succeeded or failed.
    for (int nEvent = 1; nEvent <= 3; ++nEvent) postEvent(E_UIWND_MainScene_V2, nEvent);
    // Start is withdrawn first; updateUIState offers it again, at once for a failed or unknown
    // outcome and only on event 1 after a success.
    m_bStartOffered = false;
    applyPaidRule();
    // With no known outcome the window refreshes without claiming success or failure.
    if (!pReplace->m_bOutcomeKnown) {
        updateUIState();
        return;
    }
    // Returns without refreshing, which is left to event 1. Calling updateUIState here as well
    // would count the same replacement off twice.
    if (pReplace->m_bSuccess) {
        pushUIWnd(E_UIWND_HeroSkillReplaceSuc);
        return;
    }
    updateUIState();
    prompt("HeroSkillCardReplaceFail");
}

void CGuiHeroSkillReplace::onPaidHoldEnded()
{
    // Counts are taken afresh from the records, not stepped down. The choice is dropped because
    // the rebuilt rows may no longer match the old index and key.
    onInitUI();
    initPlayerListItem();
    forgetChosenCard();
}

bool CGuiHeroSkillReplace::canUsePaidControl(CUINode*)
{
    return m_bStartOffered;
}

void CGuiHeroSkillReplace::forgetChosenCard()
{
    // The target skill is kept on purpose of the flow: after a refresh only a new own card has to
    // be picked. An index of -1 fails the range test in the card handler, so no old amount is
    // restored.
    m_nChosenIndex = -1;
    m_strChosenKey.clear();
    m_strSentKey.clear();
}

void CGuiHeroSkillReplace::updateUIState()
{
    // The list is rebuilt before the choice is forgotten; both must happen, since the stored index
    // refers to rows that are now gone.
    initPlayerListItem();
    updateRemaindeNumAndCost();
    m_bStartOffered = true;
    applyPaidRule();
    forgetChosenCard();
}

void CGuiHeroSkillReplace::updateRemaindeNumAndCost()
{
    CGuiHeroSkillReplaceData* pData = replaceData();
    // Steps the count locally instead of reading the records again; -1 means no known limit and
    // must not be counted down.
    if (pData->m_nRemaining != -1) --pData->m_nRemaining;
    showCount();
    // Also true for -1, so the price is blanked both when the day's replacements are used up and
    // when no limit is known.
    if (pData->m_nRemaining <= 0) {
        setUIText("Text_CostGold", "");
        setUITexture("Textrue_GoldPic", "");
        return;
    }
    // Derives the next purchase number from the two counts: with a limit of 5 and 2 left, 3 are
    // used, so 5 - 2 + 1 asks for purchase 4. If that has no price row, the last price stays on
    // screen.
    showPrice(pData->m_nDailyLimit - pData->m_nRemaining + 1, false);
}

// ---- close and tab

void CGuiHeroSkillReplace::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    CCLog("HeroCollege is closed !");
    // Both sides of the choice are dropped, so the start button will ask for a card and a target
    // again.
    forgetChosenCard();
    m_nTargetSkill = -1;
    m_bRebuildTargets = true;
    popUIWnd(getUIWndId());
}

void CGuiHeroSkillReplace::onBtnClick_Button_HeroResolveLable()
{
    playSoundEffect(SEI_BtnCommon01);
    // Switches tabs by opening the resolve window before this one closes.
    pushUIWnd(E_UIWND_HeroResolve);
    popUIWnd(getUIWndId());
}
