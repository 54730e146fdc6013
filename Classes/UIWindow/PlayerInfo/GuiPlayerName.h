#ifndef __GUI_PLAYER_NAME_H__
#define __GUI_PLAYER_NAME_H__

#include <string>
#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode;
class CUINode_Text;
}  // namespace KelvoUI

// The rename window: a name typed or drawn at random, checked (length, empty, convertible and
// clean, the price in diamonds), confirmed through the prompt window and sent; an accepted
// rename updates the player record, the player page and the hub.
class CGuiPlayerName : public CUIWindow
{
public:
    // The input takes this many characters; the name sent at most this many bytes.
    static const int c_nMaxNameChars = 32;

    E_UIWindowId getUIWndId() override { return E_UIWND_SystemPlayerName; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onInitUI();

    void onBtn_Button_RandomName();
    void onBtn_Button_Cancel();
    void onBtn_Button_Confirm();
    void confirmUpdatePlayerName();
    void handleGetRandomUserNameRequest(void* pReply);
    void handleUpdateUserNameRequest(void* pReply);
    // Keeps the reply's currencies and the new name and updates the pages; false, with the
    // failure shown and the window left open, when the player record could not be saved.
    bool updateUIInfo();

protected:
    std::function<std::string()> paidFigures() override;

private:
    std::string inputText();
    void promptKeyword(const char* szKeyword);
    void promptError();

    KelvoUI::CUINode* m_pRoot = nullptr;        // "UICustom_Root", moved while typing
    KelvoUI::CUINode_Text* m_pName = nullptr;   // "Text_PlayerName"
    KelvoUI::CUINode* m_pBackground = nullptr;  // "Custom_BG", not used
};

#endif
