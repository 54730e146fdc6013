/*
 * Works out where a tip window stands beside a node, keeps a node inside its parent, and builds
 * award boxes for goods. Placing a popup takes two steps: getTipWindowPos turns a node and a side
 * into a point and anchor, and nodeAdaptToParent turns such a position into a lower-left corner
 * and clamps it. addGoodsNode fills a fresh page with what getSCGoodsInfo finds. No state is kept
 * between calls.
 */
#include "UIWindow/Common/GuiHelper.h"

#include "Config/DeviceConfig.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "scene/CCNode.h"

USING_NS_CC;
using KelvoUI::CUIInterface;

namespace ns_GuiHelper {
const char* const szAwardBoxFile = "GameAwardBox.uii";
const char* const szPieceIcon = "pieceicon.png";
const char* const szGoldIcon = "register_gold.png";
const char* const szDiamondIcon = "register_diamond.png";
}  // namespace ns_GuiHelper

SC_NodePosInUI CGuiHelper::getTipWindowPos(CCNode* pNode, int nSide)
{
    SC_NodePosInUI pos;
    if (!pNode || nSide < 1 || nSide > 4) {
        CCSize ui = CDeviceConfig::getUISize();
        pos.x = ui.width / 2;
        pos.y = ui.height / 2;
        pos.fAnchorX = 0.5f;
        pos.fAnchorY = 0.5f;
        return pos;
    }
    CCPoint p = pNode->getPosition();
    CCPoint a = pNode->getAnchorPoint();
    CCSize s = pNode->getContentSize();
    // Steps back from the anchor to the lower-left corner: position (100, 50), size 40 x 20 and
    // anchor (0.5, 0.5) give (80, 40).
    CCPoint corner(p.x - s.width * a.x, p.y - s.height * a.y);
    CCPoint world = pNode->getParent() ? pNode->getParent()->convertToWorldSpace(corner) : corner;
    CCRect rect = CDeviceConfig::getUIWinRect();
    float k = CDeviceConfig::getUIScale();
    // Takes the UI's offset and scale out of the world point: world x 300 with the rectangle
    // starting at 60 and a scale of 2 gives 120.
    CCPoint c((world.x - rect.origin.x) / k, (world.y - rect.origin.y) / k);
    switch (nSide) {
    case 1:
        // The anchor is the popup edge that faces the node, so the popup grows away from it
        // whatever its size: here its bottom centre meets the node's top centre.
        pos = {c.x + s.width / 2, c.y + s.height, 0.5f, 0.0f};
        break;
    case 2:
        pos = {c.x + s.width / 2, c.y, 0.5f, 1.0f};
        break;
    case 3:
        pos = {c.x, c.y + s.height / 2, 1.0f, 0.5f};
        break;
    default:
        pos = {c.x + s.width, c.y + s.height / 2, 0.0f, 0.5f};
        break;
    }
    return pos;
}

void CGuiHelper::nodeAdaptToParent(CCNode* pNode, const SC_NodePosInUI* pPos)
{
    if (!pNode || !pPos) return;
    CCSize s = pNode->getContentSize();
    float fLeft = pPos->x - pPos->fAnchorX * s.width;
    float fBottom = pPos->y - pPos->fAnchorY * s.height;
    if (CCNode* pParent = pNode->getParent()) {
        CCSize P = pParent->getContentSize();
        // In a parent 200 wide, a node 80 wide asked for at x 190 with anchor 0.5 has its left
        // edge at 150; 150 + 80 passes 198, so the edge moves to 118.
        if (fLeft < 2) {
            fLeft = 2;
        } else if (fLeft + s.width > P.width - 2) {
            fLeft = P.width - 2 - s.width;
        }
        if (fBottom < 2) {
            fBottom = 2;
        } else if (fBottom + s.height > P.height - 2) {
            fBottom = P.height - 2 - s.height;
        }
    }
    // fLeft and fBottom are the lower-left corner, so the anchor must be zero for setPosition to
    // put that corner there.
    pNode->setAnchorPoint(CCPointZero);
    pNode->setPosition(ccp(fLeft, fBottom));
}

CUIInterface* CGuiHelper::addGoodsNode(CCNode* pParent, int nType, int nId)
{
    if (!pParent) return nullptr;
    CUIInterface* pPage = CUIInterface::createUIInterface(ns_GuiHelper::szAwardBoxFile, true);
    if (!pPage) return nullptr;
    pParent->addChild(pPage);
    SC_GoodsInfo info;
    if (!getSCGoodsInfo(nType, nId, &info)) return nullptr;
    // The cast gives null when the page has no such node or one of another type; that part is then
    // skipped and the rest is still filled.
    if (auto* pIcon = dynamic_cast<KelvoUI::CUINode_Texture*>(pPage->getUINodeByName("Textrue_Award_Icon"))) {
        pIcon->setTexture(info.strIcon.c_str());
    }
    if (auto* pFrame = dynamic_cast<KelvoUI::CUINode_Texture*>(pPage->getUINodeByName("Textrue_Award_Frame"))) {
        pFrame->setTexture(info.strFrame.c_str());
    }
    if (auto* pPiece = dynamic_cast<KelvoUI::CUINode_Texture*>(pPage->getUINodeByName("Textrue_Award_Piece"))) {
        pPiece->setTexture(ns_GuiHelper::szPieceIcon);
        pPiece->setVisible(info.bPiece);
    }
    if (KelvoUI::CUINode* pAmount = pPage->getUINodeByName("Text_Award_Amount")) pAmount->setVisible(false);
    if (auto* pSkeleton = dynamic_cast<KelvoUI::CUINode_Skeleton*>(pPage->getUINodeByName("Skeleton_Award"))) {
        pSkeleton->setActionLoop(true);
        pSkeleton->playAction(false);
    }
    return pPage;
}
