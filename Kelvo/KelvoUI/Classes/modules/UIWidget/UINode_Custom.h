#ifndef __KELVO_UI_NODE_CUSTOM_H__
#define __KELVO_UI_NODE_CUSTOM_H__

#include "modules/UIWidget/UINode.h"

namespace KelvoUI {

// An invisible holder: keeps its layout name, rectangle, visibility and enable flag and
// can parent other widgets.
class CUINode_Custom : public CUINode
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_Custom; }
};

}  // namespace KelvoUI

#endif
