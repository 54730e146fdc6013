/*
 * Lists what the last accepted resolve gave. onInit reads the three result lists that the reply
 * parser left in the shared CGuiHeroResolveData and turns each entry into a row through
 * CGuiHeroResolveStart::addResolveRow. It requests nothing itself, so the window makes sense only
 * after a successful parse, which is when the start window pushes it.
 */
#include "UIWindow/HeroResolve/GuiHeroResolveSuc.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/HeroResolve/GuiHeroResolveData.h"
#include "UIWindow/HeroResolve/GuiHeroResolveStart.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"

using namespace KelvoUI;

namespace {

const int kHeroPieces = 2;

std::string sucTimes(int n) { return "X " + std::to_string(n); }

}  // namespace

int CGuiHeroResolveSuc::onRegister()
{
    findUINode("UICustom_Root");
    bindButton("UIButton_Close", callfunc_selector(CGuiHeroResolveSuc::onBtnClick_Button_Close));
    // Confirm and close share one handler, so both ways out run the same clean-up of the windows
    // behind.
    bindButton("Button_Confirm", callfunc_selector(CGuiHeroResolveSuc::onBtnClick_Button_Close));
    if (auto* pList = findUINode<CUINode_List>("List_HeroResolve")) pList->m_bClipping = true;
    findUINode("Skeleton_Suc");
    findUINode("Custom_FirstBG");
    return 1;
}

void CGuiHeroResolveSuc::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (CUINode* pRoot = getUINodeByName("UICustom_Root")) pRoot->setScale(1.0f);
    auto* pList = findUINode<CUINode_List>("List_HeroResolve");
    if (!pList) return;
    // Rows are appended, so the ones from an earlier resolve must go first.
    pList->removeAllItems();
    CDefinitionData* pDefs = CDefinitionData::shared();
    CGuiHeroResolveData* pResolve = CGuiHeroResolveData::shared();
    for (const SC_HeroChip& chip : pResolve->m_vecHeroChip) {
        if (chip.GoodsType != kHeroPieces) continue;
        // The goods id of a piece serves as the hero number for this lookup.
        const SC_HeroDefinition* pHero = pDefs->getSCHeroDefinitionRecord(chip.GoodsID, 1);
        CUIInterface* pItem =
            CGuiHeroResolveStart::addResolveRow(pList, CGuiHeroResolveStart::RowFrame_Piece, pHero ? pHero->PieceIcon : "");
        // Every row loads the same layout file, so one failure ends the filling instead of trying
        // the remaining entries.
        if (!pItem) return;
        if (pHero) {
            setUITexture(pItem->getUINodeByName("Textrue_Card"), pHero->SmallIcon);
            setUIText(pItem->getUINodeByName("Text_HeroName"), pHero->HeroName);
        }
        // Kept outside the hero test: a piece whose hero has no definition still shows its amount,
        // for example "X 60", only without picture and name.
        setUIText(pItem->getUINodeByName("Text_Num"), sucTimes(chip.NewAmount));
    }
    for (const SC_NewSkillCards& cards : pResolve->m_vecNewSkillCards) {
        CUIInterface* pItem = CGuiHeroResolveStart::addResolveRow(pList, CGuiHeroResolveStart::RowFrame_Skill);
        if (!pItem) return;
        // Set before the skill lookup, so the amount appears even if the skill has no definition.
        setUIText(pItem->getUINodeByName("Text_Num"), sucTimes(cards.NewAmount));
        if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(cards.SkillDefinitionID)) {
            setUITexture(pItem->getUINodeByName("Textrue_Card"), pSkill->SkillIcon);
            setUIText(pItem->getUINodeByName("Text_HeroName"), pSkill->SkillName);
        }
    }
    for (const SC_ExpNewCard& cards : pResolve->m_vecExpNewCard) {
        const SC_ExpCardDefinition* pExp = pDefs->getSCExpCardDefinitionByID(cards.ExpCardNum);
        // A card without its definition keeps its place as an empty row.
        CUIInterface* pItem = CGuiHeroResolveStart::addResolveRow(
            pList, pExp ? CGuiHeroResolveStart::RowFrame_Exp : CGuiHeroResolveStart::RowFrame_None);
        if (!pItem) return;
        // Without a definition there is no picture or name to set, and the amount is left out as
        // well.
        if (!pExp) continue;
        setUITexture(pItem->getUINodeByName("Textrue_Card"), pExp->SmallIcon);
        setUIText(pItem->getUINodeByName("Text_HeroName"), pExp->ExpCardName);
        setUIText(pItem->getUINodeByName("Text_Num"), sucTimes(cards.NewAmount));
    }
    // A resolve that gave nothing listable says so rather than leaving the panel bare.
    setUIVisible("Text_Word_Empty", pList->getItemByIndex(0) == nullptr);
}

void CGuiHeroResolveSuc::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    // The detail window goes because the card it was opened for no longer exists. This window pops
    // itself last, after the others have been dealt with.
    popUIWnd(E_UIWND_HeroSelected);
    postEvent(E_UIWND_HeroCollege, 1);
    popUIWnd(getUIWndId());
}
