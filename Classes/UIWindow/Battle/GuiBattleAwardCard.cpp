/*
 * Draws the award cards and opens and closes their tips, both chosen by goods type. cardLook finds
 * the icon, frame and piece mark for showAwardCard and addAwardCardImages alike, so the images
 * loaded ahead are those the card sets later. tipWindowOf serves both the opening and the closing
 * of a tip. The two switches cover the same goods types; a type added to one of them alone would
 * give a card look without a tip, or a tip without a card look.
 */
#include "UIWindow/Battle/GuiBattleAwardCard.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"

using namespace KelvoUI;

namespace ns_BattleResult {

namespace {

// The format must hold one %d, for the card's number: "Textrue_Award%d_Icon" with 2 gives
// "Textrue_Award2_Icon". The buffer takes names of up to 63 characters; a longer one would be cut
// and looked up in its cut form.
CUINode* slotNode(CUIInterface* pPage, const char* szFormat, int n)
{
    if (!pPage) return nullptr;
    char szName[64];
    snprintf(szName, sizeof szName, szFormat, n);
    return pPage->getUINodeByName(szName);
}

const E_UIWindowId c_eNoTip = static_cast<E_UIWindowId>(-1);

// The card's icon and frame and whether it is a piece, from the goods' definition.
void cardLook(int nGoodsType, int nGoodsID, const char*& szIcon, const char*& szFrame, bool& bPiece)
{
    // Each definition is looked up without a fallback: an unknown id leaves the card with its
    // background and amount only.
    CDefinitionData* pDefs = CDefinitionData::shared();
    // The out parameters are written only when a definition is found, so callers set them to null,
    // null and false first and take those as nothing to show. The icon points into the
    // definition's own string and is valid only as long as that definition is.
    switch (nGoodsType) {
    case GT_HeroPiece:
        if (const SC_HeroDefinition* pHero = pDefs->getSCHeroDefinitionRecord(nGoodsID, 1)) {
            szIcon = pHero->SmallIcon.c_str();
            szFrame = "littlecard_frame_piece.png";
            bPiece = true;
        }
        break;
    case GT_Goods12:
    case GT_Goods14:
    case GT_Goods16:
        if (const SC_GoodsDefinition* pGoods = pDefs->getSCGoodsDefinitionByID(nGoodsID)) {
            szIcon = pGoods->GoodsIcon.c_str();
            szFrame = "littlecard_frame_piece.png";
            bPiece = true;
        }
        break;
    case GT_ExpCard:
        if (const SC_ExpCardDefinition* pCard = pDefs->getSCExpCardDefinitionByID(nGoodsID)) {
            szIcon = pCard->SmallIcon.c_str();
            szFrame = "littlecard_frame_exp.png";
        }
        break;
    case GT_Skill:
        if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(nGoodsID)) {
            szIcon = pSkill->SkillIcon.c_str();
            szFrame = "littlecard_frame_skill.png";
        }
        break;
    case GT_Symbol:
        if (const SC_SymbolDefinition* pSymbol = pDefs->getSCSymbolDefinition(nGoodsID)) {
            szIcon = pSymbol->SymbolIcon.c_str();
            szFrame = "littlecard_frame_symbol.png";
        }
        break;
    default: break;
    }
}


}  // namespace

void clearAwardCard(CUIInterface* pPage, int n)
{
    for (const char* szFormat : {"Textrue_Award%d_Bg", "Textrue_Award%d_Icon", "Textrue_Award%d_Frame",
                                 "Textrue_Award%d_Piece", "Text_Award%d_Amount"}) {
        CUIWindow::setUIVisible(slotNode(pPage, szFormat, n), false);
    }
}

void showAwardCard(CUIInterface* pPage, int n, int nGoodsType, int nGoodsID, int nAmount)
{
    // The steps below only ever show parts, so without this a card that held a piece and now holds
    // gold would keep the old icon, frame and mark.
    clearAwardCard(pPage, n);
    CUIWindow::setUIVisible(slotNode(pPage, "Textrue_Award%d_Bg", n), true);
    // An amount of 1 shows no number, as the label stays hidden from the clearing.
    if (nAmount >= 2) {
        CUINode* pAmount = slotNode(pPage, "Text_Award%d_Amount", n);
        CUIWindow::setUIText(pAmount, nAmount);
        CUIWindow::setUIVisible(pAmount, true);
    }

    const char* szIcon = nullptr;
    const char* szFrame = nullptr;
    bool bPiece = false;
    cardLook(nGoodsType, nGoodsID, szIcon, szFrame, bPiece);
    // An empty icon name counts as no icon; the frame goes by the goods type and is still shown.
    if (szIcon && szIcon[0]) {
        CUINode* pIcon = slotNode(pPage, "Textrue_Award%d_Icon", n);
        CUIWindow::setUIVisible(pIcon, true);
        CUIWindow::setUITexture(pIcon, szIcon);
    }
    if (szFrame) {
        CUINode* pFrame = slotNode(pPage, "Textrue_Award%d_Frame", n);
        CUIWindow::setUIVisible(pFrame, true);
        CUIWindow::setUITexture(pFrame, szFrame);
    }
    if (bPiece) {
        CUINode* pPiece = slotNode(pPage, "Textrue_Award%d_Piece", n);
        CUIWindow::setUITexture(pPiece, ns_GuiHelper::szPieceIcon);
        CUIWindow::setUIVisible(pPiece, true);
    }
}

void addAwardCardImages(int nGoodsType, int nGoodsID, std::vector<std::string>& images)
{
    const char* szIcon = nullptr;
    const char* szFrame = nullptr;
    bool bPiece = false;
    cardLook(nGoodsType, nGoodsID, szIcon, szFrame, bPiece);
    std::vector<std::string> shown;
    if (szIcon && szIcon[0]) shown.push_back(szIcon);
    if (szFrame) shown.push_back(szFrame);
    if (bPiece) shown.push_back(ns_GuiHelper::szPieceIcon);
    for (std::string& image : shown) {
        // The search covers what earlier calls added as well: two skills with different icons
        // leave two icons and one skill frame in the list.
        if (std::find(images.begin(), images.end(), image) == images.end()) images.push_back(std::move(image));
    }
}

E_UIWindowId tipWindowOf(int nGoodsType)
{
    switch (nGoodsType) {
    case GT_HeroPiece:
    case GT_Goods12:
    case GT_Goods14:
    case GT_Goods16: return E_UIWND_CommonPieceTip;
    case GT_ExpCard: return E_UIWND_CommonExpTip;
    case GT_Skill: return E_UIWND_CommonSkillTip;
    case GT_Symbol: return E_UIWND_CommonNormalTip;
    default: return c_eNoTip;
    }
}

bool openAwardTip(CUIWindow* pWindow, CUINode* pButton, int nGoodsType, int nGoodsID)
{
    const E_UIWindowId eTip = tipWindowOf(nGoodsType);
    if (!pWindow || eTip == c_eNoTip) return false;
    const SC_NodePosInUI pos = CGuiHelper::getTipWindowPos(pButton, 1);
    cc_params params;
    params.push_back(nGoodsID);
    // Skill tips get five values and the others six, so the tip's place starts at index 1 for a
    // skill and at index 2 for the rest; the order of the pushes has to stay as it is.
    if (eTip != E_UIWND_CommonSkillTip) params.push_back(nGoodsType);
    params.push_back(pos.x);
    params.push_back(pos.y);
    params.push_back(pos.fAnchorX);
    params.push_back(pos.fAnchorY);
    pWindow->pushUIWnd(eTip, &params);
    return true;
}

void closeAwardTip(CUIWindow* pWindow, int nGoodsType)
{
    // The window is worked out again from the goods type, as nothing remembers which tip was
    // opened; pass the type given to openAwardTip.
    const E_UIWindowId eTip = tipWindowOf(nGoodsType);
    if (pWindow && eTip != c_eNoTip) pWindow->popUIWnd(eTip);
}

}  // namespace ns_BattleResult
