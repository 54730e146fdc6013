#ifndef __KELVO_UI_NODE_SLIDERBAR_H__
#define __KELVO_UI_NODE_SLIDERBAR_H__

#include "modules/UIWidget/UINode.h"

namespace KelvoUI {

// A holder like the custom widget; the slider values of its record are not used.
class CUINode_SliderBar : public CUINode
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_SliderBar; }
};

}  // namespace KelvoUI

#endif
