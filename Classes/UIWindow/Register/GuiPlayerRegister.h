#ifndef __GUI_PLAYER_REGISTER_H__
#define __GUI_PLAYER_REGISTER_H__

#include <map>
#include <string>
#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode;
class CUINode_Text;
class CUINode_Texture;
}  // namespace KelvoUI

namespace ns_PlayerRegister {
extern const char* const szRight;
extern const char* const szFalse;
}  // namespace ns_PlayerRegister

// Window 78: binds an account name and password to the current game account, marking each of
// the three inputs as it is typed.
class CGuiPlayerRegister : public CUIWindow
{
public:
    CGuiPlayerRegister() = default;

    E_UIWindowId getUIWndId() override { return E_UIWND_PlayerRegister; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void update(float dt) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    void onInitUI();
    void handleUIState(KelvoUI::CUINode_Text* pInput, KelvoUI::CUINode_Texture* pMark);
    void onBtn_Button_ConfirmRegister();
    // The HTTP engine's callback with the binding reply.
    void handleRegisterRequest(void* pReply);
    // The dialog's closing sequence, then the window closes.
    void closeUI();

    // The check-mark file a mark shows now; "" before it was first set.
    std::string getMarkFile(const KelvoUI::CUINode_Texture* pMark) const;

private:
    // The keyword's text as a prompt on the register frame.
    void promptKeyword(const char* szKeyword);
    void closeNow();

    KelvoUI::CUINode* m_pRoot = nullptr;
    KelvoUI::CUINode* m_pRegister = nullptr;
    KelvoUI::CUINode_Text* m_pName = nullptr;
    KelvoUI::CUINode_Texture* m_pNameMark = nullptr;
    KelvoUI::CUINode_Text* m_pPassword = nullptr;
    KelvoUI::CUINode_Texture* m_pPasswordMark = nullptr;
    KelvoUI::CUINode_Text* m_pPasswordConfirm = nullptr;
    KelvoUI::CUINode_Texture* m_pPasswordConfirmMark = nullptr;
    std::map<const KelvoUI::CUINode_Texture*, std::string> m_mapMarkFile;
};

#endif
