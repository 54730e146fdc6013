#ifndef __KELVO_UI_NODE_NOTEPAD_H__
#define __KELVO_UI_NODE_NOTEPAD_H__

#include "modules/UIWidget/UINode.h"

namespace KelvoUI {

// Placeholder until the kind gets its content: behaves like the base widget.
class CUINode_NotePad : public CUINode
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_NotePad; }
};

}  // namespace KelvoUI

#endif
