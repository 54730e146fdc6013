/*
 * Supplies the seven-day gift windows with their title, the awards of a day and the filling of row
 * widgets. A window picks a day's awards, appends a row and then fills or clears the award widgets
 * in it, which are found by name plus suffix. Nothing is kept between calls, and the awards are
 * handed out as pointers into the definition data.
 */
#include "UIWindow/ServerOpenGift/ServerGiftRows.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/UIWindow.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"

using namespace KelvoUI;

namespace {
const int c_nSevenDayGiftType = 6;
}

namespace ns_ServerGiftRows {

// Takes the day number counted from 0: day 0 gives the "Number" text followed by 1.
std::string title(int nDayNumber)
{
    return CTablePool::shared()->formatStrByKeyword(
        "ServerGiftTitle", {CTablePool::shared()->getStrByKeyword("Number") + std::to_string(nDayNumber + 1)});
}

// Takes the day counted from 1, unlike title(). The vector holds borrowed pointers, which callers
// must not delete, and none of them is null.
std::vector<const SC_GiftAwardDefinition*> awardsOfDay(int nDayOfSeven)
{
    std::vector<const SC_GiftAwardDefinition*> out;
    const SC_GiftDefinition* pGift = CDefinitionData::shared()->getSCGiftDefinitionByGiftType(c_nSevenDayGiftType);
    if (!pGift) return out;
    for (const SC_GiftAwardDefinition* pAward : CDefinitionData::shared()->getVecGiftAwardDefinition(pGift->GiftDefinitionID))
        if (pAward && pAward->AwardStep == nDayOfSeven) out.push_back(pAward);
    return out;
}

CUIInterface* appendRow(CUINode_List* pList, const char* szFile)
{
    // The null test comes first because the later conditions use the list; a null list is logged
    // and refused like a layout that does not load.
    if (!pList || pList->addListItemWithUIFile(szFile) <= 0 || !pList->getListLayer()) {
        cocos2d::CCLog("ns_ServerGiftRows: %s does not load !!!", szFile);
        return nullptr;
    }
    // The new row is the last one, so with three items its index is 2.
    return pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
}

void fillAward(CUIInterface* pRow, const SC_GiftAwardDefinition& award, const std::string& strSuffix,
               const std::string& strAmount)
{
    // Joins name and suffix, so "Text_Number" with "3" finds "Text_Number3". The joined string
    // lives until the lookup returns.
    auto node = [&](const char* szName) { return pRow->getUINodeByName((szName + strSuffix).c_str()); };
    SC_GoodsInfo goods;
    const bool bKnown = CGuiHelper::getSCGoodsInfo(award.GoodsType, award.GoodsID, &goods);
    if (bKnown) {
        CUIWindow::setUITexture(node("Texture_Icon"), goods.strIcon);
        CUIWindow::setUITexture(node("Textrue_frame"), goods.strFrame);
        CUIWindow::setUIText(node("Text_Item_Name"), goods.strName);
    }
    // Set for unknown goods as well, so that a piece mark left visible in a reused row is hidden.
    CUIWindow::setUIVisible(node("Textrue_fragment"), bKnown && goods.bPiece);
    CUIWindow::setUIText(node("Text_Number"), strAmount);
}

// Has to cover every widget that fillAward() sets; one added there but not here would keep its old
// content in an unused slot.
void clearAward(CUIInterface* pRow, const std::string& strSuffix)
{
    auto node = [&](const char* szName) { return pRow->getUINodeByName((szName + strSuffix).c_str()); };
    CUIWindow::setUITexture(node("Texture_Icon"), std::string());
    CUIWindow::setUITexture(node("Textrue_frame"), std::string());
    CUIWindow::setUIText(node("Text_Item_Name"), std::string());
    CUIWindow::setUIVisible(node("Textrue_fragment"), false);
    CUIWindow::setUIText(node("Text_Number"), std::string());
}

}  // namespace ns_ServerGiftRows
