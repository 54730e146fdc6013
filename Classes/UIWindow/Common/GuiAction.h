#ifndef __GUI_ACTION_H__
#define __GUI_ACTION_H__

namespace KelvoUI {
class CUINode;
}

namespace ns_GuiAction {
extern const char* const szFrameLeft;
extern const char* const szFrameMiddle;
extern const char* const szFrameRight;
extern const char* const szPromptFont;
const int kPromptZOrder = 19239;
const int kPromptFrameZOrder = 19238;
// The node form's label and its three frame pieces.
const int kPromptTagLabel = 18000;
const int kPromptTagLeft = 18001;
const int kPromptTagMiddle = 18002;
const int kPromptTagRight = 18003;
const float kPromptHoldTime = 0.8f;
}  // namespace ns_GuiAction

// Short animations that windows share: the press pulse, the pop-in, and the floating prompt on
// the window manager's root layer, which stays 0.8 s, fades out and removes itself.
class CGuiAction
{
public:
    static void runScaleAction(KelvoUI::CUINode* pNode);
    static void runShowScaleAction(KelvoUI::CUINode* pNode, float fDuration);
    // At (x, y) of the root layer, or at the centre of the UI design size when both are 0;
    // these prompts stack.
    static void showPrompt(const char* szText, float x, float y, float fFontSize, float fFadeTime);
    // At the node's centre, replacing the previous prompt of this form.
    static void showPrompt(const char* szText, KelvoUI::CUINode* pNode, float fFontSize, float fFadeTime);

private:
    CGuiAction() = delete;
};

#endif
