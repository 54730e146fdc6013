/*
 * Runs the steps that the tip windows share and leaves the content to the derived class.
 * onRegister finds the frame, lets the derived class find its elements and binds the close button.
 * onInit checks the argument count and the identity, stopping if either fails, and then places the
 * frame and shows the item.
 */
#include "UIWindow/Common/GuiCommonTip.h"

#include "Config/DeviceConfig.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode_NotePad.h"

using namespace KelvoUI;

const cocos2d::ccColor3B CGuiCommonTip::kNotePadColor = {254, 203, 46};

namespace {
const unsigned int kPositionCount = 4;
}

int CGuiCommonTip::onRegister()
{
    m_pWndFrame = getUINodeByName("Custom_Wnd_Frame");
    findElements();
    bindButton("Button_Wnd_Close", callfunc_selector(CGuiCommonTip::onBtnClick_Button_Close));
    return 1;
}

void CGuiCommonTip::onInit(cc_params* pParams)
{
    if (!pParams || pParams->size() < getIdentityCount()) return;
    if (!readIdentity(pParams)) return;
    placeFrame(pParams);
    showContent();
}

void CGuiCommonTip::placeFrame(cc_params* pParams)
{
    if (!m_pWndFrame) return;
    const unsigned int n = getIdentityCount();
    // The position starts right after the identity: with 2 identity values, a list of 6 has it in
    // values 3 to 6, while a list of 5 or 7 is centred.
    if (pParams->size() == n + kPositionCount) {
        SC_NodePosInUI pos;
        pos.x = pParams->get_param(n + 1)->getFloat();
        pos.y = pParams->get_param(n + 2)->getFloat();
        pos.fAnchorX = pParams->get_param(n + 3)->getFloat();
        pos.fAnchorY = pParams->get_param(n + 4)->getFloat();
        CGuiHelper::nodeAdaptToParent(m_pWndFrame, &pos);
        return;
    }
    const cocos2d::CCSize ui = CDeviceConfig::getUISize();
    // The middle anchor makes the position name the centre of the frame: a UI of 960 by 640 gives
    // (480, 320).
    m_pWndFrame->setAnchorPoint(cocos2d::ccp(0.5f, 0.5f));
    m_pWndFrame->setPosition(cocos2d::ccp(ui.width * 0.5f, ui.height * 0.5f));
}

void CGuiCommonTip::onBtnClick_Button_Close()
{
    cocos2d::CCLog("%s", getClosedLine());
    popUIWnd(getUIWndId());
}

CUINode_NotePad* CGuiCommonTip::findNotePad(const char* szName)
{
    CUINode_NotePad* pNotePad = getUINodeAs<CUINode_NotePad>(szName);
    if (pNotePad) pNotePad->setDefaultTextColor(kNotePadColor);
    return pNotePad;
}

void CGuiCommonTip::showNote(CUINode_NotePad* pNotePad, const std::string& strText)
{
    if (!pNotePad) return;
    pNotePad->clearAllNotes();
    pNotePad->addNewNote(strText.c_str());
}
