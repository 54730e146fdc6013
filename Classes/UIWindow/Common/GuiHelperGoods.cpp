// STAND-IN until the definition lookups are built: no goods item has a display yet, so the
// award box stays unfilled. The lookup issue's merge replaces this file.
#include "UIWindow/Common/GuiHelper.h"

#include "base/CCConsole.h"

bool CGuiHelper::getSCGoodsInfo(int nType, int nId, SC_GoodsInfo* pOut)
{
    if (!pOut) return false;
    pOut->nGoodsType = nType;
    pOut->nGoodsID = nId;
    cocos2d::CCLog("CGuiHelper::getSCGoodsInfo: no definition lookups yet for type %d, id %d", nType, nId);
    return false;
}
