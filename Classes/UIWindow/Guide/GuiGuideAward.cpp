/*
 * Fills the award window from its parameters: first the kind, then the gold, then either the
 * diamonds or an experience card id with its count. Kind, parameter types and -1 values are
 * checked before any text changes, and a failed check leaves the window open with its forward
 * button working. CGuiGuideMain builds these lists when certain steps complete.
 */
#include "UIWindow/Guide/GuiGuideAward.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Table/TablePool.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"

namespace {

// The card line takes at most 250 bytes of text.
const std::size_t kCardLineBuffer = 250;

}  // namespace

void CGuiGuideAward::onInit(cc_params* pParams)
{
    // Bound whatever the parameters: a window the guide opened must always be closable.
    bindButton("Button_Forward", callfunc_selector(CGuiGuideAward::onBtnClick_Button_Forward));
    // get_param counts from 1, so parameter 1 is the kind; a null or empty list gives 0 and is
    // turned away below.
    const int nKind = pParams && pParams->size() > 0 ? pParams->get_param(1)->getInt() : 0;
    if (nKind != 1 && nKind != 2) {
        cocos2d::CCLog("CGuiGuideAward::onInit: no award kind 1 or 2, nothing shown");
        return;
    }
    if (!checkParams(pParams, nKind == 1 ? "iii" : "iiii")) return;
    const int nGold = pParams->get_param(2)->getInt();
    const int nSecond = pParams->get_param(3)->getInt();
    const int nCount = nKind == 2 ? pParams->get_param(4)->getInt() : 0;
    // nCount is 0 for kind 1, so only kind 2 can fail on it.
    if (nGold == -1 || nSecond == -1 || nCount == -1) {
        cocos2d::CCLog("CGuiGuideAward::onInit: the guide's award record was not loaded, nothing shown");
        return;
    }
    setUIText("Text_Gold", nGold);
    for (const char* szName : {"Text_Title", "Text_Diamond", "Textrue_ExpCard", "Text_ExpCard"}) setUIVisible(szName, false);
    setUIVisible("Text_Title", true);
    if (nKind == 1) {
        setUIText("Text_Title", str("GuideName1"));
        setUIVisible("Text_Diamond", true);
        setUIText("Text_Diamond", nSecond);
        return;
    }
    setUIText("Text_Title", str("GuideName2"));
    setUIVisible("Textrue_ExpCard", true);
    setUIVisible("Text_ExpCard", true);
    // The count reads 0 unless the card is found below.
    setUIText("Text_ExpCard", 0);
    const SC_ExpCardDefinition* pCard = CDefinitionData::shared()->getSCExpCardDefinitionByID(nSecond);
    if (!pCard) {
        cocos2d::CCLog("CGuiGuideAward::onInit: no experience card %d", nSecond);
        return;
    }
    setUITexture("Textrue_ExpCard", pCard->SmallIcon);
    setUIText("Text_ExpCard", CTablePool::shared()->formatStrByKeyword("ExpCard_Count", {pCard->ExpCardName.c_str(), nCount},
                                                                        kCardLineBuffer));
}

void CGuiGuideAward::onBtnClick_Button_Forward()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}
