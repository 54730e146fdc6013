/*
 * Lists the player's hero cards and hands the tapped one on, together with the storage record the
 * window was opened for. onInit keeps that record's index and key, initHeroList makes a row record
 * per card and queues a list item for it, and initHeroItem fills the item from the row record. The
 * list holds only raw pointers to these records, so it must be emptied before they are freed. A
 * tap returns just the row number, which selects the hero card's key for the confirm window.
 */
#include "UIWindow/Storage/GuiStorageChooseHero.h"

#include <algorithm>
#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UIDefine.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {

const int kChooserStarImages = 7;  // the layout's star images

const char* const kChooseHeroItemFile = "Storage_Card_Hero.uii";

// Building a std::string from a null pointer is undefined, so a null file name from the constant
// tables becomes an empty string.
std::string chooseHeroOrEmpty(const char* sz) { return sz ? sz : ""; }

}  // namespace

CGuiStorageChooseHero::CGuiStorageChooseHero() = default;
CGuiStorageChooseHero::~CGuiStorageChooseHero() = default;

int CGuiStorageChooseHero::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiStorageChooseHero::onBtnClick_Button_Close));
    if (auto* pList = findUINode<CUINode_List>("List_Hero_Card")) pList->m_bClipping = true;
    return 1;
}

void CGuiStorageChooseHero::onInit(cc_params* pParams)
{
    m_nIndex = -1;
    m_strKey.clear();
    // Parameters count from 1 here. Any number of them other than two leaves -1 and an empty key,
    // which the check below takes as nothing to choose for.
    if (pParams && pParams->size() == 2) {
        m_nIndex = pParams->get_param(1)->getInt();
        const char* szKey = pParams->get_param(2)->getString();
        m_strKey = szKey ? szKey : "";
    }
    if (m_nIndex == -1 || m_strKey.empty()) {
        // Without the skill it is opened for there is nothing to choose: no rows of an earlier
        // opening, and the empty note instead of a bare panel.
        if (auto* pList = findUINode<CUINode_List>("List_Hero_Card")) pList->removeAllItems();
        m_vecRows.clear();
        setUIVisible("Text_Word_Empty", true);
        return;
    }
    initHeroList();
}

void CGuiStorageChooseHero::initHeroList()
{
    auto* pList = findUINode<CUINode_List>("List_Hero_Card");
    if (!pList) return;
    // The list drops its queue with its rows, so no queued filler still holds a freed record.
    pList->removeAllItems();
    m_vecRows.clear();
    pList->m_nListType = E_UIListType_InMatrix;
    pList->updateUISize();
    for (const SC_TNUserHeroCards* pCard : CUserData::shared()->getVecSCTNUserHeroCards_UseInHeroCollege()) {
        if (!pCard) continue;
        auto pRow = std::make_unique<SC_HeroRow>();
        // Read before the push, the size is this row's index in m_vecRows and in the list. Skipped
        // null cards use up no number: card, null, card gives rows 0 and 1.
        pRow->nRow = static_cast<int>(m_vecRows.size());
        pRow->strKey = pCard->TNUserHeroCardsID;
        // This pointer stays valid while m_vecRows grows, because growing moves the unique_ptr and
        // not the record it owns.
        SC_HeroRow* pData = pRow.get();
        m_vecRows.push_back(std::move(pRow));
        pList->addListItemWithUIFile_ToQueue(kChooseHeroItemFile, this, callfuncP_selector(CGuiStorageChooseHero::initHeroItem), pData);
    }
    setUIVisible("Text_Word_Empty", m_vecRows.empty());
}

void CGuiStorageChooseHero::initHeroItem(void* pData)
{
    const SC_HeroRow* pRow = static_cast<const SC_HeroRow*>(pData);
    auto* pList = getUINodeAs<CUINode_List>("List_Hero_Card");
    CUIInterface* pItem = pRow && pList ? pList->getItemByIndex(pRow->nRow) : nullptr;
    // Looked up again by key, as the user data may have changed since the row was queued. A
    // missing item, card or hero definition leaves pHero null, and the row then keeps its layout's
    // look.
    const SC_TNUserHeroCards* pCard = pItem ? CUserData::shared()->getSCTNUserHeroCards(pRow->strKey.c_str()) : nullptr;
    CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_HeroDefinition* pHero = pCard ? pDefs->getSCHeroDefinitionByID(pCard->HeroDefinitionID) : nullptr;
    if (!pHero) return;
    setUITexture(pItem->getUINodeByName("Textrue_Icon"), pHero->SmallIcon);
    setUITexture(pItem->getUINodeByName("Textrue_Icon_Frame"),
                 chooseHeroOrEmpty(CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pCard->Stars))));
    setUIText(pItem->getUINodeByName("Text_Level"), "Lv." + std::to_string(pCard->CardLevel));
    setUITexture(pItem->getUINodeByName("Textrue_Property"),
                 chooseHeroOrEmpty(CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pCard->Porperty))));
    // The row has seven star images: a damaged cap must not walk on past them.
    for (int i = 1; i <= std::min(pHero->MaxStars, kChooserStarImages); ++i) {
        // With MaxStars 5 and Stars 3, images 1 to 3 become active, 4 and 5 inactive, and 6 and 7
        // are not touched.
        char szName[32];
        std::snprintf(szName, sizeof(szName), "Textrue_Star_%d", i);
        setUITexture(pItem->getUINodeByName(szName), i <= pCard->Stars ? "star_active.png" : "star_inactive.png");
    }
    setUIText(pItem->getUINodeByName("Text_Card_Name"), pHero->HeroName);
    if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pCard->SkillDefinitionID)) {
        setUITexture(pItem->getUINodeByName("Textrue_Icon_Skill"), pSkill->SkillIcon);
        setUIText(pItem->getUINodeByName("Text_Skill_Name"), pSkill->SkillName);
    }
    if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Hero_Card")))
        pButton->setEvent(this, E_SpriteButtonEvent_Activate,
                          callfuncI_selector(CGuiStorageChooseHero::onBtnClick_Button_Hero_Card), pRow->nRow);
}

void CGuiStorageChooseHero::onBtnClick_Button_Hero_Card(int nRow)
{
    // The number was given to the button when the row was filled, so it is checked against the
    // rows held now.
    if (nRow < 0 || nRow >= static_cast<int>(m_vecRows.size())) return;
    cc_params params;
    params.push_back(m_nIndex);
    params.push_back(m_strKey);
    params.push_back(m_vecRows[nRow]->strKey);
    pushUIWnd(E_UIWND_StorageResetHeroSkillConfirm, &params);
}

void CGuiStorageChooseHero::onBtnClick_Button_Close()
{
    popUIWnd(getUIWndId());
}
