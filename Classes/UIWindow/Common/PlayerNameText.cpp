/*
 * Writes a name to a text widget, then turns on fitting to its box; fit skips nodes that are not
 * text widgets.
 */
#include "UIWindow/Common/PlayerNameText.h"

#include "UIWindow/UIWindow.h"
#include "modules/UIWidget/UINode_Text.h"

namespace ns_PlayerName {

void fit(KelvoUI::CUINode* pNode)
{
    if (auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(pNode)) pText->setFitToBox(true);
}

void show(KelvoUI::CUINode* pNode, const std::string& strName)
{
    CUIWindow::setUIText(pNode, strName);
    fit(pNode);
}

}  // namespace ns_PlayerName
