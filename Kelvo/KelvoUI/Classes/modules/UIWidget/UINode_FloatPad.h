#ifndef __KELVO_UI_NODE_FLOATPAD_H__
#define __KELVO_UI_NODE_FLOATPAD_H__

#include "modules/UIWidget/UINode.h"

namespace KelvoUI {

// Placeholder until the kind gets its content: behaves like the base widget.
class CUINode_FloatPad : public CUINode
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_FloatPad; }
};

}  // namespace KelvoUI

#endif
