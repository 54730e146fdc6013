#ifndef __GUI_HERO_RESOLVE_START_H__
#define __GUI_HERO_RESOLVE_START_H__

#include <string>

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUIInterface;
class CUINode_List;
}  // namespace KelvoUI

// Window 88: one own hero card with a preview of what resolving it returns (its pieces, skill
// cards and experience), and the button that resolves it; success opens window 89.
class CGuiHeroResolveStart : public CUIWindow
{
public:
    // The frame a row of the resolve lists shows; the other two are hidden.
    enum E_RowFrame : int
    {
        RowFrame_Piece,
        RowFrame_Skill,
        RowFrame_Exp,
        RowFrame_None,
    };
    // Adds one "HeroResolveStartItem" row to the list with only that frame visible (the piece
    // frame shows the image given); null when the row could not be built.
    static KelvoUI::CUIInterface* addResolveRow(KelvoUI::CUINode_List* pList, E_RowFrame eFrame,
                                                const std::string& strPieceIcon = "");

    E_UIWindowId getUIWndId() override { return E_UIWND_HeroResolveStart; }
    int onRegister() override;
    // (hero card key)
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Close();
    void onBtnClick_Button_StartResolve();
    void onResolveReply(void* pData);

private:
    void fill();

    std::string m_strHeroCardKey;
};

#endif
