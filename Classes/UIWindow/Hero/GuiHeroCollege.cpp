/*
 * Lists the player's own hero cards, one row per card, either for one element or for all, and
 * builds the list again when a tab is pressed or event 1 arrives. queueRows turns the cards into
 * small records and gives the list pointers to them; the list calls fillQueuedRow for a row it has
 * just added, and that looks the card up again and picks one of two fillers. A record's position
 * is the card's index in the unfiltered vector, which the select handler uses to find the card
 * again. The records must outlive the list's queue, so onInitUI empties the list before queueRows
 * clears them.
 */
#include "UIWindow/Hero/GuiHeroCollege.h"

#include <cstdio>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "Table/TablePool.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace cocos2d;
using namespace KelvoUI;

namespace n_HeroCollege {
const char* const szHeroStatePng = "hero_status.png";
}

namespace {

const char* const kCollegeItemFile = "HeroCollegeItem.uii";
const int kStarImages = 7;
// Up to this player level a hero that can level up lights its row's dot.
const int kLevelUpDotMaxLevel = 10;
// Rows built a frame once the view is full: 3,000 cards in 50 frames.
const int kRowsPerFrame = 60;

// The tab buttons, marks and captions by tab number 1 to 6.
const char* const kTabButton[] = {"", "Button_HeroWater", "Button_HeroFire", "Button_HeroWood",
                                  "Button_HeroLight", "Button_HeroDark", "Button_HeroAll"};
// Entry 0 is a filler in these three arrays, so a tab number, which starts at 1, is the index
// without an offset.
const char* const kTabMark[] = {"", "Textrue_HeroWater", "Textrue_HeroFire", "Textrue_HeroWood",
                                "Textrue_HeroLight", "Textrue_HeroDark", "Textrue_HeroAll"};
const char* const kTabCaption[] = {"", "Textrue_TextHeroWater", "Textrue_TextHeroFire", "Textrue_TextHeroWood",
                                   "Textrue_TextHeroLight", "Textrue_TextHeroDark", "Textrue_TextHeroAll"};

// The pattern must hold exactly one %d. numbered("heroTextSelect%d.png", 3) gives
// "heroTextSelect3.png"; a result longer than 63 characters is cut.
std::string numbered(const char* szPattern, int n)
{
    char szName[64];
    std::snprintf(szName, sizeof(szName), szPattern, n);
    return szName;
}

// A std::string must not be built from a null pointer, so a picture name that was not found
// becomes an empty string.
std::string collegeOrEmpty(const char* szText)
{
    return szText ? szText : "";
}

// Without a user record the level is 0, which still passes the level test in fillRedDot.
int collegePlayerLevel()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    return pRecord ? pRecord->m_nLevel : 0;
}

CUINode* rowNode(CUIInterface* pRow, const char* szName)
{
    return pRow ? pRow->getUINodeByName(szName) : nullptr;
}

}  // namespace

int CGuiHeroCollege::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiHeroCollege::onBtnClick_Button_Close));
    // The six buttons share one handler and are told apart by the tab number bound here.
    for (int nTab = E_HeroType_Water; nTab <= E_HeroType_All; ++nTab)
        bindButton(kTabButton[nTab], callfuncI_selector(CGuiHeroCollege::onBtnClick_Button_Tab), nTab);
    if (auto* pList = findUINode<CUINode_List>("UIList_list")) pList->m_bClipping = true;
    return 1;
}

void CGuiHeroCollege::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    enableTabs(E_HeroType_All);
    onInitUI(E_HeroType_All);
}

void CGuiHeroCollege::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent == 1) onInitUI(m_eHeroType);
}

void CGuiHeroCollege::enableTabs(int nPressed)
{
    // For a tab from 1 to 6 exactly one button ends up disabled, the one of the open tab; the
    // other five are enabled again.
    for (int nTab = E_HeroType_Water; nTab <= E_HeroType_All; ++nTab)
        if (CUINode* pButton = getUINodeByName(kTabButton[nTab])) pButton->setEnable(nTab != nPressed);
}

void CGuiHeroCollege::onInitUI(int nTab)
{
    // The old rows go first: the list's queue points into m_queuedRows, which queueRows clears and
    // refills.
    if (auto* pList = findUINode<CUINode_List>("UIList_list")) pList->removeAllItems();
    // 0 also stands for the "all" tab. The stored value is what event 1 uses to build the list
    // again on the same tab.
    m_eHeroType = nTab == 0 ? E_HeroType_All : nTab;
    if (m_eHeroType >= E_HeroType_Water && m_eHeroType <= E_HeroType_Dark) {
        queueRows(m_eHeroType);
        showLableState(m_eHeroType);
    } else {
        queueRows(E_HeroType_All);
        showLableState(E_HeroType_All);
    }
}

void CGuiHeroCollege::showLableState(int nTab)
{
    // The tab number picks both the node and the picture. With tab 2 open, caption 2 gets
    // heroTextSelect2.png and caption 1 gets heroTextNormal1.png.
    for (int i = E_HeroType_Water; i <= E_HeroType_All; ++i) {
        setUIVisible(kTabMark[i], i == nTab);
        setUITexture(kTabCaption[i], numbered(i == nTab ? "heroTextSelect%d.png" : "heroTextNormal%d.png", i));
    }
}

void CGuiHeroCollege::fillRedDot(CUIInterface* pRow, const SC_TNUserHeroCards* pCard)
{
    const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
    const CGUIHeroUpgradeData* pData = CGUIHeroUpgradeData::shared();
    // A possible level-up counts only while an experience card is held and the player is at level
    // 10 or below; from level 11 on, only a possible evolution lights the dot. fillAllTabRow also
    // comes here for a card whose hero is unknown, so pDef can be null and both checks have to
    // accept that.
    const bool bCanUp = pData->isHaveExpCard() && collegePlayerLevel() <= kLevelUpDotMaxLevel && pData->isHeroCanUp(pCard, pDef);
    const bool bCanEvo = pData->isHeroCanEvo(pCard, pDef);
    setUIVisible(rowNode(pRow, "Textrue_RedNode"), bCanUp || bCanEvo);
}

void CGuiHeroCollege::queueRows(int nTab)
{
    auto* pList = findUINode<CUINode_List>("UIList_list");
    if (!pList) return;
    // Rows in view are built now, the rest a page at a time over the next frames: 3,000 cards
    // fill within a second instead of costing the opening frame.
    if (pList->getListLayer()) pList->getListLayer()->setPagesPerVisit(kRowsPerFrame);
    const std::vector<SC_TNUserHeroCards*> vecCards = CUserData::shared()->getVecSCTNUserHeroCards_UseInHeroCollege();
    m_queuedRows.clear();
    m_queuedRows.reserve(vecCards.size());
    for (std::size_t i = 0; i < vecCards.size(); ++i) {
        const SC_TNUserHeroCards* pCard = vecCards[i];
        // Skipped cards still advance i. With elements 1, 2, 1 and tab 1 open, the two records get
        // positions 0 and 2, not 0 and 1.
        if (!pCard || (nTab != E_HeroType_All && pCard->Porperty != nTab)) continue;
        m_queuedRows.push_back(SC_QueuedRow{pCard->TNUserHeroCardsID, static_cast<int>(i), nTab});
        // An element tab ends with the first card whose hero is unknown; that card keeps its row.
        if (nTab != E_HeroType_All && !CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID)) break;
    }
    // The addresses are taken only once m_queuedRows is complete, because a push_back that
    // reallocates would move the records and leave the list with dangling pointers.
    std::vector<void*> rows;
    rows.reserve(m_queuedRows.size());
    for (SC_QueuedRow& row : m_queuedRows) rows.push_back(&row);
    // Reset before the call below, since the rows in view are filled during it and
    // fillElementTabRow counts them.
    m_nRowNumber = 0;
    pList->addListItemsWithUIFile_ToQueue(kCollegeItemFile, this, callfuncP_selector(CGuiHeroCollege::fillQueuedRow),
                                          rows.data(), rows.size());
}

void CGuiHeroCollege::fillQueuedRow(void* pData)
{
    const SC_QueuedRow* pQueued = static_cast<const SC_QueuedRow*>(pData);
    auto* pList = findUINode<CUINode_List>("UIList_list");
    // The list calls right after adding the row.
    CUIInterface* pRow = pQueued && pList ? pList->getLastItem() : nullptr;
    if (!pRow) return;
    // Bound before the card is looked up, so a row whose card has gone still has a working button;
    // the handler checks the position itself.
    if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(rowNode(pRow, "Button_Select")))
        pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiHeroCollege::onBtnClick_Button_Select),
                          pQueued->nPosition);
    // When the key no longer finds a card, the row stays in the list with the layout's own
    // contents.
    const SC_TNUserHeroCards* pCard = CUserData::shared()->getSCTNUserHeroCards(pQueued->strKey.c_str());
    if (!pCard) return;
    if (pQueued->nTab == E_HeroType_All)
        fillAllTabRow(pRow, pCard, pQueued->nPosition);
    else
        fillElementTabRow(pRow, pCard);
}

// An unknown hero costs this row only its icon and name; the frame, stars, element, status and
// skill come from the card. fillElementTabRow instead stops at an unknown hero.
void CGuiHeroCollege::fillAllTabRow(CUIInterface* pRow, const SC_TNUserHeroCards* pCard, int nPosition)
{
    CCLog("Hero-Item-Index : %d", nPosition);
    const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
    if (pDef) {
        setUITexture(rowNode(pRow, "Textrue_Card"), pDef->SmallIcon);
        setUIText(rowNode(pRow, "Text_Card_Name"),
                  CTablePool::shared()->formatStrByKeyword("CardNameAndLv", {pDef->HeroName, pCard->CardLevel}));
    }
    setUITexture(rowNode(pRow, "Textrue_Frame"),
                 collegeOrEmpty(CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pCard->Stars))));
    // The "all" tab draws all seven images: earned ones lit, the rest dark.
    for (int k = 1; k <= kStarImages; ++k)
        setUITexture(rowNode(pRow, numbered("Textrue_Item_Star%d", k).c_str()),
                     k <= pCard->Stars ? "star_active.png" : "star_inactive.png");
    setUITexture(rowNode(pRow, "Textrue_Property"),
                 collegeOrEmpty(CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pCard->Porperty))));
    CUINode* pStatus = rowNode(pRow, "Textrue_Status");
    // The status image is hidden unless the card is in use, so its picture needs setting only when
    // it shows.
    setUIVisible(pStatus, pCard->Used == 1);
    if (pCard->Used == 1) setUITexture(pStatus, n_HeroCollege::szHeroStatePng);
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(pCard->SkillDefinitionID)) {
        setUITexture(rowNode(pRow, "Textrue_SkillPic"), pSkill->SkillIcon);
        setUIText(rowNode(pRow, "Text_Skill"), pSkill->SkillName);
    }
    fillRedDot(pRow, pCard);
}

// The logged number counts the rows built on this tab from 0, including one whose hero is unknown,
// while fillAllTabRow logs the position in the whole order. With a star cap of 5 and 3 stars
// earned, images 1 to 3 are lit, 4 and 5 are dark, and 6 and 7 are not touched.
void CGuiHeroCollege::fillElementTabRow(CUIInterface* pRow, const SC_TNUserHeroCards* pCard)
{
    CCLog("Hero_Item_Index -m_nUIItemIndex- : %d", m_nRowNumber++);
    const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
    if (!pDef) return;
    setUITexture(rowNode(pRow, "Textrue_Card"), pDef->SmallIcon);
    setUIText(rowNode(pRow, "Text_Card_Name"),
              CTablePool::shared()->formatStrByKeyword("CardNameAndLv", {pDef->HeroName, pCard->CardLevel}));
    setUITexture(rowNode(pRow, "Textrue_Frame"),
                 collegeOrEmpty(CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pCard->Stars))));
    // An element tab sets the images up to the hero's star cap; those above keep the layout's.
    for (int k = 1; k <= pDef->MaxStars && k <= kStarImages; ++k)
        setUITexture(rowNode(pRow, numbered("Textrue_Item_Star%d", k).c_str()),
                     k <= pCard->Stars ? "star_active.png" : "star_inactive.png");
    setUITexture(rowNode(pRow, "Textrue_Property"),
                 collegeOrEmpty(CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pCard->Porperty))));
    setUITexture(rowNode(pRow, "Textrue_Status"), pCard->Used == 1 ? n_HeroCollege::szHeroStatePng : "");
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(pCard->SkillDefinitionID)) {
        setUITexture(rowNode(pRow, "Textrue_SkillPic"), pSkill->SkillIcon);
        setUIText(rowNode(pRow, "Text_Skill"), pSkill->SkillName);
    }
    fillRedDot(pRow, pCard);
}

void CGuiHeroCollege::onBtnClick_Button_Tab(int nTab)
{
    playSoundEffect(SEI_BtnCommon01);
    enableTabs(nTab);
    onInitUI(nTab);
}

void CGuiHeroCollege::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

// The vector is fetched afresh, so a position names the right card only while the order is the one
// the rows were built from; whatever changes that order has to send event 1. A position out of
// range or an empty entry leaves the current hero as it was, and the detail window opens for that
// one.
void CGuiHeroCollege::onBtnClick_Button_Select(int nPosition)
{
    playSoundEffect(SEI_BtnCommon01);
    const std::vector<SC_TNUserHeroCards*> vecCards = CUserData::shared()->getVecSCTNUserHeroCards_UseInHeroCollege();
    if (nPosition >= 0 && nPosition < static_cast<int>(vecCards.size()) && vecCards[nPosition]) {
        CGUIHeroUpgradeData::shared()->setHeroData(vecCards[nPosition]->TNUserHeroCardsID.c_str());
        CGUIHeroUpgradeData::shared()->m_nHeroIndex = nPosition;
    }
    pushUIWnd(E_UIWND_HeroSelected);
}
