#ifndef __KELVO_UI_NODE_FLOATPAD_H__
#define __KELVO_UI_NODE_FLOATPAD_H__

#include "modules/UIWidget/UINode.h"

namespace KelvoUI {

class UIFloatLayer;

// Widget kind 9: a marquee strip of floating notes (UIFloatLayer), configured from its layout
// record; it takes no touch. The note calls need the layer made by createNode.
class CUINode_FloatPad : public CUINode
{
public:
    CUINode_FloatPad();
    virtual ~CUINode_FloatPad();

    E_UINodeType getUINodeType() override { return E_UINodeType_FloatPad; }
    void createNode() override;
    void initNode() override;
    void freeRes() override;
    bool registerTouch() override;
    bool unregisterTouch() override;
    void updateUISize() override;
    bool isRespond() override { return false; }
    virtual void updateUIExclusiveFlag();
    virtual void reCreateRes() {}
    // "OnLeft" or "OnRight"; other kinds are ignored.
    virtual void setScriptFunction(const char* szKind, const char* szFunction);

    void addNewNote(const char* szText, bool bRepeat);
    void clearAllNotes();

    UIFloatLayer* getFloatLayer() const { return m_pFloatLayer; }

protected:
    UIFloatLayer* m_pFloatLayer;
};

}  // namespace KelvoUI

#endif
