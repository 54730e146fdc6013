#ifndef __GUI_HELPER_H__
#define __GUI_HELPER_H__

#include <string>

namespace cocos2d {
class CCNode;
}
namespace KelvoUI {
class CUIInterface;
}

// Where a popup stands in the UI's coordinates and the anchor it should have there.
struct SC_NodePosInUI
{
    float x = 0;
    float y = 0;
    float fAnchorX = 0;
    float fAnchorY = 0;
};

enum E_GoodsType : int
{
    GT_Hero = 1,
    GT_HeroPiece = 2,
    GT_ExpCard = 3,
    GT_Skill = 4,
    GT_Gold = 6,
    GT_Diamond = 7,
    GT_DiamondOther = 9,
    GT_Goods11 = 11,
    GT_Goods12 = 12,
    GT_Goods13 = 13,
    GT_Goods14 = 14,
    GT_Goods15 = 15,
    GT_Goods16 = 16,
    GT_Symbol = 18,
    GT_SubGoodsStar = 21,
    GT_SubGoodsFood = 22,
};

// The display data of a goods item.
struct SC_GoodsInfo
{
    int nGoodsType = -1;
    int nGoodsID = -1;
    std::string strName;
    std::string strIcon;
    std::string strFrame;
    std::string strDesc;
    bool bPiece = false;
};

namespace ns_GuiHelper {
extern const char* const szAwardBoxFile;
extern const char* const szPieceIcon;
extern const char* const szGoldIcon;
extern const char* const szDiamondIcon;
}  // namespace ns_GuiHelper

// Placement of tip windows next to a node, fitting a node into its parent, and the look of any
// goods item with its ready-made award box.
class CGuiHelper
{
public:
    // Side 1 above, 2 below, 3 left, 4 right of the node, in UI coordinates; any other side (or
    // no node) gives the UI's centre with a centred anchor.
    static SC_NodePosInUI getTipWindowPos(cocos2d::CCNode* pNode, int nSide);
    // Places the node as the position asks, moved to keep 2 points from its parent's edges
    // wherever it fits; its anchor becomes (0, 0).
    static void nodeAdaptToParent(cocos2d::CCNode* pNode, const SC_NodePosInUI* pPos);
    // False for a type without a display or a missing definition (type and id are set anyway).
    static bool getSCGoodsInfo(int nType, int nId, SC_GoodsInfo* pOut);
    // The award box page added to the parent and filled; null without a page or goods info
    // (the page then stays added, unfilled).
    static KelvoUI::CUIInterface* addGoodsNode(cocos2d::CCNode* pParent, int nType, int nId);

private:
    CGuiHelper() = delete;
};

#endif
