/*
 * Previews what giving up one owned hero card returns, then asks the server to do it. onInit takes
 * the card key and calls fill, which looks up the card, hero and skill records and works out the
 * rows from the definition tables alone. The start button sends the request, and onResolveReply
 * hands the answer to the shared CGuiHeroResolveData. That object must have parsed the reply
 * before the success window opens, because that window lists the amounts the server gave, not the
 * ones previewed here.
 */
#include "UIWindow/HeroResolve/GuiHeroResolveStart.h"

#include <algorithm>
#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/HeroResolve/GuiHeroResolveData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {

const char* const kResolveStartItemFile = "HeroResolveStartItem.uii";
const int kStartStarWidgets = 7;
// Hero pieces and experience by star (type 1) and skill cards by skill level (type 2).
const int kUpgradationStars = 1;
const int kStartUpgradationSkill = 2;
// The preview counts one type-1 row per star number.
const std::size_t kStarRows = 7;

// Building a std::string from a null pointer is undefined behaviour, so a missing name becomes
// empty text.
std::string resolveStartOrEmpty(const char* sz) { return sz ? sz : ""; }

std::string times(int n) { return "X " + std::to_string(n); }

}  // namespace

// Also called by the success window, so both lists share one row layout. RowFrame_None matches
// none of the three tests and leaves every frame hidden.
CUIInterface* CGuiHeroResolveStart::addResolveRow(CUINode_List* pList, E_RowFrame eFrame, const std::string& strPieceIcon)
{
    // The list layer is tested here because the next line dereferences it to find the new row,
    // which is the last one: with 4 items after adding, index 3.
    if (!pList || pList->addListItemWithUIFile(kResolveStartItemFile) <= 0 || !pList->getListLayer()) return nullptr;
    CUIInterface* pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
    if (!pItem) return nullptr;
    setUIVisible(pItem->getUINodeByName("Textrue_Piece_Frame"), eFrame == RowFrame_Piece);
    setUIVisible(pItem->getUINodeByName("Textrue_Skill_Frame"), eFrame == RowFrame_Skill);
    setUIVisible(pItem->getUINodeByName("Textrue_Exp_Frame"), eFrame == RowFrame_Exp);
    if (eFrame == RowFrame_Piece) setUITexture(pItem->getUINodeByName("Textrue_Piece_Frame"), strPieceIcon);
    if (eFrame == RowFrame_Skill) setUITexture(pItem->getUINodeByName("Textrue_Skill_Frame"), resolveStartOrEmpty(CTNConstData::getCardFrame_Skill()));
    if (eFrame == RowFrame_Exp) setUITexture(pItem->getUINodeByName("Textrue_Exp_Frame"), resolveStartOrEmpty(CTNConstData::getCardFrame_Exp()));
    return pItem;
}

int CGuiHeroResolveStart::onRegister()
{
    findUINode("UICustom_Root");
    findUINode("Custom_UINode");
    bindButton("UIButton_Close", callfunc_selector(CGuiHeroResolveStart::onBtnClick_Button_Close));
    bindButton("Button_StartResolve", callfunc_selector(CGuiHeroResolveStart::onBtnClick_Button_StartResolve));
    if (auto* pList = findUINode<CUINode_List>("List_HeroResolve")) pList->m_bClipping = true;
    findUINode("Custom_FirstBG");
    return 1;
}

void CGuiHeroResolveStart::onInit(cc_params* pParams)
{
    if (CUINode* pContent = getUINodeByName("Custom_UINode")) pContent->setScale(1.0f);
    // Undoes the disabling done by an earlier press; nothing else in this class enables the button
    // again.
    if (auto* pStart = findUINode<CUINode_SpriteButton>("Button_StartResolve")) pStart->setEnable(true);
    // Cleared before the parameters are checked, so a bad call cannot leave the key of the card
    // shown before.
    m_strHeroCardKey.clear();
    // Exactly one parameter is accepted, and it is read at position 1, not 0.
    if (!pParams || pParams->size() != 1) return;
    const char* szKey = pParams->get_param(1)->getString();
    m_strHeroCardKey = szKey ? szKey : "";
    if (m_strHeroCardKey.empty()) return;
    CGuiHeroResolveData::shared()->m_strTNUserHeroCardsID = m_strHeroCardKey;
    fill();
}

void CGuiHeroResolveStart::fill()
{
    CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_TNUserHeroCards* pCard = CUserData::shared()->getSCTNUserHeroCards(m_strHeroCardKey.c_str());
    // Each lookup runs only if the one before it succeeded, so the single test of pSkill below
    // also proves pCard and pHero non-null.
    const SC_HeroDefinition* pHero = pCard ? pDefs->getSCHeroDefinitionByID(pCard->HeroDefinitionID) : nullptr;
    const SC_SkillDefinition* pSkill = pHero ? pDefs->getSCSkillDefinitionByID(pCard->SkillDefinitionID) : nullptr;
    if (!pSkill) return;
    setUITexture("Textrue_HeroCard", pHero->SmallIcon);
    setUITexture("Textrue_HeroCardFrame", resolveStartOrEmpty(CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pCard->Stars))));
    setUIText("Text_Card_Name", pHero->HeroName);
    // A card with 3 stars gets the active picture on widgets 1 to 3 and the inactive one on 4 to
    // 7.
    for (int k = 1; k <= kStartStarWidgets; ++k) {
        char szName[32];
        std::snprintf(szName, sizeof(szName), "Textrue_Star%d", k);
        setUITexture(szName, k <= pCard->Stars ? "star_active.png" : "star_inactive.png");
    }
    setUITexture("Textrue_Property", resolveStartOrEmpty(CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pCard->Porperty))));
    setUIText("Text_Card_Level", pCard->CardLevel);
    setUIText("Text_HPNum", pCard->HP);
    setUIText("Text_AttackNum", pCard->AttackPower);
    setUIText("Text_RestoreNum", pCard->RestoreHP);
    setUIText("Text_DefenseNum", pCard->DefensePower);
    setUIText("Text_HeroPowerNum", pCard->HeroPower);
    setUIText("Text_SkillName", pSkill->SkillName);

    auto* pList = findUINode<CUINode_List>("List_HeroResolve");
    if (!pList) return;
    pList->removeAllItems();
    std::vector<SC_UpgradationDefinition*> stars = pDefs->getSCUpgradationDefinitionByType(kUpgradationStars);
    // The vector is a local copy, so shortening it leaves the definitions alone. Taking the
    // minimum keeps resize from padding a shorter table with null pointers.
    stars.resize(std::min(stars.size(), kStarRows));
    int nPieces = 0;
    int nExp = 0;
    // Pieces count the rows up to and including the card's own star, experience only the rows
    // below it. For a 3-star card with Amount 10, 20, 30 and TotalNum 100, 200, 300 on stars 1 to
    // 3, this gives 60 pieces and 300 experience.
    for (const SC_UpgradationDefinition* pRow : stars) {
        if (!pRow) continue;
        if (pRow->StarNum <= pCard->Stars) nPieces += pRow->Amount;
        if (pRow->StarNum < pCard->Stars) nExp += pRow->TotalNum;
    }
    // The card's own TotalExp comes on top of the star rows: 300 from them and 50 on the card make
    // 350.
    nExp += pCard->TotalExp;
    if (nPieces > 0) {
        if (CUIInterface* pItem = addResolveRow(pList, RowFrame_Piece, pHero->PieceIcon)) {
            setUITexture(pItem->getUINodeByName("Textrue_Card"), pHero->SmallIcon);
            setUIText(pItem->getUINodeByName("Text_HeroName"), pHero->HeroName);
            setUIText(pItem->getUINodeByName("Text_Num"), times(nPieces));
        }
    }
    const SC_UpgradationDefinition* pSkillRow = pDefs->getSCUpgradationDefinitionRecord(kStartUpgradationSkill, pCard->SkillLevel);
    if (!pSkillRow) return;
    if (pSkillRow->TotalNum >= 1) {
        if (CUIInterface* pItem = addResolveRow(pList, RowFrame_Skill)) {
            setUIText(pItem->getUINodeByName("Text_Num"), times(pSkillRow->TotalNum));
            setUITexture(pItem->getUINodeByName("Textrue_Card"), pSkill->SkillIcon);
            setUIText(pItem->getUINodeByName("Text_HeroName"), pSkill->SkillName);
        }
    }
    if (nExp > 0) {
        if (CUIInterface* pItem = addResolveRow(pList, RowFrame_Exp)) {
            setUITexture(pItem->getUINodeByName("Textrue_Card"), "Icon_Exp.png");
            setUIText(pItem->getUINodeByName("Text_HeroName"), str("ExpText"));
            // Experience is a sum of points here, so it is shown as a bare number without the "X "
            // used for pieces and cards.
            setUIText(pItem->getUINodeByName("Text_Num"), nExp);
        }
    }
}

void CGuiHeroResolveStart::onBtnClick_Button_StartResolve()
{
    playSoundEffect(SEI_BtnCommon01);
    // Disabled before sending, so a second press cannot request the same card again while the
    // reply is pending.
    if (auto* pStart = findUINode<CUINode_SpriteButton>("Button_StartResolve")) pStart->setEnable(false);
    sendRequest(CGuiHeroResolveData::shared()->getHeroResolvePostData(m_strHeroCardKey),
                httpengine_selector(CGuiHeroResolveStart::onResolveReply));
}

void CGuiHeroResolveStart::onResolveReply(void* pData)
{
    CGuiHeroResolveData* pResolve = CGuiHeroResolveData::shared();
    // Parsing fills the result lists as a side effect, so it has to come before the push: the
    // success window reads them when it opens.
    if (pResolve->parseHeroResolveJsonData(static_cast<const char*>(pData)) == 1) {
        pushUIWnd(E_UIWND_HeroResolveSuc);
        popUIWnd(getUIWndId());
        return;
    }
    // The start button stays disabled until the window is opened again. A refusal without words
    // of its own, or a resolve the device could not keep, shows the common failure text.
    showPrompt(ns_ReplyFailure::text(pResolve->m_strErrorMsg), getUINodeByName("UICustom_Root"));
}

void CGuiHeroResolveStart::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}
