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

// The tab buttons, marks and captions by tab number 1 to 6.
const char* const kTabButton[] = {"", "Button_HeroWater", "Button_HeroFire", "Button_HeroWood",
                                  "Button_HeroLight", "Button_HeroDark", "Button_HeroAll"};
const char* const kTabMark[] = {"", "Textrue_HeroWater", "Textrue_HeroFire", "Textrue_HeroWood",
                                "Textrue_HeroLight", "Textrue_HeroDark", "Textrue_HeroAll"};
const char* const kTabCaption[] = {"", "Textrue_TextHeroWater", "Textrue_TextHeroFire", "Textrue_TextHeroWood",
                                   "Textrue_TextHeroLight", "Textrue_TextHeroDark", "Textrue_TextHeroAll"};

std::string numbered(const char* szPattern, int n)
{
    char szName[64];
    std::snprintf(szName, sizeof(szName), szPattern, n);
    return szName;
}

std::string collegeOrEmpty(const char* szText)
{
    return szText ? szText : "";
}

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
    for (int nTab = E_HeroType_Water; nTab <= E_HeroType_All; ++nTab)
        if (CUINode* pButton = getUINodeByName(kTabButton[nTab])) pButton->setEnable(nTab != nPressed);
}

void CGuiHeroCollege::onInitUI(int nTab)
{
    if (auto* pList = findUINode<CUINode_List>("UIList_list")) pList->removeAllItems();
    m_eHeroType = nTab == 0 ? E_HeroType_All : nTab;
    if (m_eHeroType >= E_HeroType_Water && m_eHeroType <= E_HeroType_Dark) {
        showHeroByHeroType(m_eHeroType);
        showLableState(m_eHeroType);
    } else {
        showAllHero();
        showLableState(E_HeroType_All);
    }
}

void CGuiHeroCollege::showLableState(int nTab)
{
    for (int i = E_HeroType_Water; i <= E_HeroType_All; ++i) {
        setUIVisible(kTabMark[i], i == nTab);
        setUITexture(kTabCaption[i], numbered(i == nTab ? "heroTextSelect%d.png" : "heroTextNormal%d.png", i));
    }
}

CUIInterface* CGuiHeroCollege::appendRow(int nPosition)
{
    auto* pList = findUINode<CUINode_List>("UIList_list");
    if (!pList || pList->addListItemWithUIFile(kCollegeItemFile) <= 0 || !pList->getListLayer()) return nullptr;
    CUIInterface* pRow = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
    if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(rowNode(pRow, "Button_Select")))
        pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiHeroCollege::onBtnClick_Button_Select),
                          nPosition);
    return pRow;
}

void CGuiHeroCollege::fillRedDot(CUIInterface* pRow, const SC_TNUserHeroCards* pCard)
{
    const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
    const CGUIHeroUpgradeData* pData = CGUIHeroUpgradeData::shared();
    const bool bCanUp = pData->isHaveExpCard() && collegePlayerLevel() <= kLevelUpDotMaxLevel && pData->isHeroCanUp(pCard, pDef);
    const bool bCanEvo = pData->isHeroCanEvo(pCard, pDef);
    setUIVisible(rowNode(pRow, "Textrue_RedNode"), bCanUp || bCanEvo);
}

void CGuiHeroCollege::showAllHero()
{
    const std::vector<SC_TNUserHeroCards*> vecCards = CUserData::shared()->getVecSCTNUserHeroCards_UseInHeroCollege();
    for (std::size_t i = 0; i < vecCards.size(); ++i) {
        const SC_TNUserHeroCards* pCard = vecCards[i];
        if (!pCard) continue;
        const int nPosition = static_cast<int>(i);
        CUIInterface* pRow = appendRow(nPosition);
        CCLog("Hero-Item-Index : %d", nPosition);
        if (!pRow) continue;
        if (const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID)) {
            setUITexture(rowNode(pRow, "Textrue_Card"), pDef->SmallIcon);
            setUIText(rowNode(pRow, "Text_Card_Name"),
                      CTablePool::shared()->formatStrByKeyword("CardNameAndLv", {pDef->HeroName, pCard->CardLevel}));
        }
        setUITexture(rowNode(pRow, "Textrue_Frame"),
                     collegeOrEmpty(CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pCard->Stars))));
        for (int k = 1; k <= kStarImages; ++k)
            setUITexture(rowNode(pRow, numbered("Textrue_Item_Star%d", k).c_str()),
                         k <= pCard->Stars ? "star_active.png" : "star_inactive.png");
        setUITexture(rowNode(pRow, "Textrue_Property"),
                     collegeOrEmpty(CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(pCard->Porperty))));
        CUINode* pStatus = rowNode(pRow, "Textrue_Status");
        setUIVisible(pStatus, pCard->Used == 1);
        if (pCard->Used == 1) setUITexture(pStatus, n_HeroCollege::szHeroStatePng);
        if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(pCard->SkillDefinitionID)) {
            setUITexture(rowNode(pRow, "Textrue_SkillPic"), pSkill->SkillIcon);
            setUIText(rowNode(pRow, "Text_Skill"), pSkill->SkillName);
        }
        fillRedDot(pRow, pCard);
    }
}

void CGuiHeroCollege::showHeroByHeroType(int nTab)
{
    const std::vector<SC_TNUserHeroCards*> vecCards = CUserData::shared()->getVecSCTNUserHeroCards_UseInHeroCollege();
    int nRowNumber = 0;
    for (std::size_t i = 0; i < vecCards.size(); ++i) {
        const SC_TNUserHeroCards* pCard = vecCards[i];
        if (!pCard || pCard->Porperty != nTab) continue;
        CUIInterface* pRow = appendRow(static_cast<int>(i));
        if (!pRow) return;
        CCLog("Hero_Item_Index -m_nUIItemIndex- : %d", nRowNumber++);
        const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
        if (!pDef) return;
        setUITexture(rowNode(pRow, "Textrue_Card"), pDef->SmallIcon);
        setUIText(rowNode(pRow, "Text_Card_Name"),
                  CTablePool::shared()->formatStrByKeyword("CardNameAndLv", {pDef->HeroName, pCard->CardLevel}));
        setUITexture(rowNode(pRow, "Textrue_Frame"),
                     collegeOrEmpty(CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(pCard->Stars))));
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
