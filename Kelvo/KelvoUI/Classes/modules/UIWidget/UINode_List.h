#ifndef __KELVO_UI_NODE_LIST_H__
#define __KELVO_UI_NODE_LIST_H__

#include "modules/UIWidget/UINode.h"

namespace KelvoUI {

// Placeholder until the kind gets its content: behaves like the base widget.
class CUINode_List : public CUINode
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_List; }
};

}  // namespace KelvoUI

#endif
