#ifndef __GUI_COMMON_TIP_H__
#define __GUI_COMMON_TIP_H__

#include <string>
#include "UIWindow/UIWindow.h"
#include "base/ccTypes.h"

namespace KelvoUI {
class CUINode_NotePad;
class CUINode_Text;
class CUINode_Texture;
}  // namespace KelvoUI

// The family of tip windows (1, 2, 4 to 8 and 11): each explains one item tapped elsewhere.
// Arguments: the item's identity (getIdentityCount values), then optionally four floats, the
// frame's position and anchor in UI coordinates (x, y, anchor x, anchor y). The floats are read
// only when the list holds exactly the identity and those four; otherwise the frame is centred.
// A member says how many values its identity has, reads them, finds its elements and shows the
// item; the placement and the close button are shared.
class CGuiCommonTip : public CUIWindow
{
public:
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // Logs the member's closing line and closes the tip; no sound.
    void onBtnClick_Button_Close();

    static const cocos2d::ccColor3B kNotePadColor;

protected:
    virtual unsigned int getIdentityCount() const = 0;
    // Reads the identity from values 1 to getIdentityCount(); false when it names nothing.
    virtual bool readIdentity(cc_params* pParams) = 0;
    // Finds the member's own elements, in onRegister.
    virtual void findElements() = 0;
    // Shows the item after the frame is placed; a missing definition leaves the layout as it is.
    virtual void showContent() = 0;
    virtual const char* getClosedLine() const = 0;

    // A note pad of the page, given the family's text colour; null when missing.
    KelvoUI::CUINode_NotePad* findNotePad(const char* szName);

    // Clears the notes and adds the text as one note.
    static void showNote(KelvoUI::CUINode_NotePad* pNotePad, const std::string& strText);

private:
    void placeFrame(cc_params* pParams);

    KelvoUI::CUINode* m_pWndFrame = nullptr;
};

#endif
