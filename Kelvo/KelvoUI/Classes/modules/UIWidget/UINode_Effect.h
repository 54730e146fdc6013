#ifndef __KELVO_UI_NODE_EFFECT_H__
#define __KELVO_UI_NODE_EFFECT_H__

#include "modules/UIWidget/UINode.h"

namespace KelvoUI {

// Placeholder until the kind gets its content: behaves like the base widget.
class CUINode_Effect : public CUINode
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_Effect; }
};

}  // namespace KelvoUI

#endif
