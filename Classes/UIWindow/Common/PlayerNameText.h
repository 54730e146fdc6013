#ifndef __PLAYER_NAME_TEXT_H__
#define __PLAYER_NAME_TEXT_H__

#include <string>

namespace KelvoUI {
class CUINode;
}

// A player's name on a text widget: any name the rename allows (its longest, in the widest
// glyphs) is drawn inside the widget's box, smaller or wrapped when it must be. A list's row
// shows it so at each fill: a pooled row comes back as its layout draws it.
namespace ns_PlayerName {
void show(KelvoUI::CUINode* pNode, const std::string& strName);
// The widget keeps the name inside its box whatever is set on it later.
void fit(KelvoUI::CUINode* pNode);
}  // namespace ns_PlayerName

#endif
