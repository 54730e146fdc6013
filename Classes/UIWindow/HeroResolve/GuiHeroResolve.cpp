/*
 * Builds the scrolling list of hero cards that can be resolved and routes the window's buttons.
 * Opening the window and event 1 both go through the same rebuild, which drops every row and reads
 * the cards from the user data again. While it fills the list it records each row's card key in
 * m_vecRowKeys, and the row's button carries the index into that vector. A tap turns the index
 * back into a key and hands it to the resolve start window, so list and vector have to be rebuilt
 * together.
 */
#include "UIWindow/HeroResolve/GuiHeroResolve.h"

#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {

const char* const kResolveItemFile = "HeroResolveItem.uii";
const int kStarWidgets = 7;

}  // namespace

int CGuiHeroResolve::onRegister()
{
    findUINode("UICustom_Root");
    bindButton("UIButton_Close", callfunc_selector(CGuiHeroResolve::onBtnClick_Button_Close));
    bindButton("Button_SkillLable", callfunc_selector(CGuiHeroResolve::onBtnClick_Button_SkillLable));
    if (auto* pList = findUINode<CUINode_List>("UIList_list")) pList->m_bClipping = true;
    findUINode("Textrue_SkillLableText");
    findUINode("Custom_Frame");
    return 1;
}

void CGuiHeroResolve::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    initHeroList();
}

void CGuiHeroResolve::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent == 1) initHeroList();
}

void CGuiHeroResolve::initHeroList()
{
    auto* pList = findUINode<CUINode_List>("UIList_list");
    if (!pList) return;
    pList->removeAllItems();
    // Cleared along with the list items: an old key left here would shift the index of every new
    // row.
    m_vecRowKeys.clear();
    CDefinitionData* pDefs = CDefinitionData::shared();
    const std::vector<SC_TNUserHeroCards*> cards = CUserData::shared()->getVecSCTNUserHeroCards_UseInHeroResolve();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const SC_TNUserHeroCards* pCard = cards[i];
        // A hero in use cannot be resolved.
        if (!pCard || pCard->Used == 1) continue;
        cocos2d::CCLog("HeroResolve index = %d", static_cast<int>(i));
        if (pList->addListItemWithUIFile(kResolveItemFile) <= 0 || !pList->getListLayer()) break;
        CUIInterface* pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) break;
        // The row number counts accepted cards and is not i, because cards in use are skipped.
        // With cards A, B (in use), C, the loop gives A row 0 and C row 1, although C has i = 2.
        const int nRow = static_cast<int>(m_vecRowKeys.size());
        // The key is copied as text, so a later tap does not depend on pCard still being valid.
        m_vecRowKeys.push_back(pCard->TNUserHeroCardsID);
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Select")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiHeroResolve::onBtnClick_Button_Select), nRow);
        if (const SC_HeroDefinition* pHero = pDefs->getSCHeroDefinitionByID(pCard->HeroDefinitionID)) {
            setUITexture(pItem->getUINodeByName("Textrue_Card"), pHero->SmallIcon);
            setUIText(pItem->getUINodeByName("Text_Card_Name"), pHero->HeroName);
        }
        if (const char* szFrame = CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pCard->Stars)))
            setUITexture(pItem->getUINodeByName("Textrue_Frame"), szFrame);
        for (int k = 1; k <= kStarWidgets; ++k) {
            // Stars up to the card's count are lit: with Stars = 3, widgets 1 to 3 are active and
            // 4 to 7 inactive.
            char szName[32];
            std::snprintf(szName, sizeof(szName), "Textrue_Item_Star%d", k);
            setUITexture(pItem->getUINodeByName(szName), k > pCard->Stars ? "star_inactive.png" : "star_active.png");
        }
        if (const char* szBead = CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pCard->Porperty)))
            setUITexture(pItem->getUINodeByName("Textrue_Property"), szBead);
        setUIText(pItem->getUINodeByName("Text_Card_Level"), pCard->CardLevel);
        if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pCard->SkillDefinitionID)) {
            setUITexture(pItem->getUINodeByName("Textrue_SkillPic"), pSkill->SkillIcon);
            setUIText(pItem->getUINodeByName("Text_Skill"), pSkill->SkillName);
        }
    }
    // Judged by the rows built, not by cards.size(), so the text also appears when all cards are
    // in use.
    setUIVisible("Text_Word_Empty", m_vecRowKeys.empty());
}

void CGuiHeroResolve::onBtnClick_Button_Select(int nRow)
{
    playSoundEffect(SEI_BtnCommon01);
    // The index comes from a button bound at the last rebuild, so it is checked against the
    // current keys; an empty key opens nothing.
    if (nRow < 0 || nRow >= static_cast<int>(m_vecRowKeys.size()) || m_vecRowKeys[nRow].empty()) return;
    cc_params params;
    params.push_back(m_vecRowKeys[nRow]);
    pushUIWnd(E_UIWND_HeroResolveStart, &params);
}

void CGuiHeroResolve::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiHeroResolve::onBtnClick_Button_SkillLable()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_HeroSkillReplace);
    // Pops by this window's own id, since the skill window has been pushed after it.
    popUIWnd(getUIWndId());
}
