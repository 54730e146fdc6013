#ifndef __GUI_UI_HANDLE_PROMPT_H__
#define __GUI_UI_HANDLE_PROMPT_H__

#include <string>
#include "Liveness/Liveness.h"
#include "UIWindow/UIWindow.h"

enum E_UIPromptType : int
{
    UIPromptType_None = 0,
    UIPromptType_OneButton = 1,  // "Custom_PromptTypeOne" with "Button_OnlyConfirm"
    UIPromptType_TwoButton = 2,  // "Custom_PromptTypeTwo" with "Button_Cancel" and "Button_Confirm"
    UIPromptType_TwoButtonAlt = 3,
};

namespace KelvoUI {
class CUINode;
}

// Window 84, the confirmation prompt of the feature windows. The caller fetches it with
// creation, configures it with setPromptTypeAndContent and pushes it without parameters;
// Confirm calls the caller's member function (unless the caller is gone), Cancel only closes.
class CGuiUIHandlePrompt : public CUIWindow
{
public:
    CGuiUIHandlePrompt() = default;

    E_UIWindowId getUIWndId() override { return E_UIWND_PromptHandle; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void setPromptTypeAndContent(cocos2d::CCObject* pTarget, E_UIPromptType eType, const char* szText,
                                 cocos2d::SEL_CallFunc pfnCallback);
    void showNotePad();
    void onClickButton_Confirm();
    void onUIClose();

    E_UIPromptType getPromptType() const { return m_ePromptType; }
    const std::string& getContent() const { return m_strContent; }

private:
    KelvoUI::CUINode* m_pRoot = nullptr;            // "Custom_Root"
    KelvoUI::CUINode* m_pPrompt = nullptr;          // "Custom_Prompt"
    KelvoUI::CUINode* m_pNotePad = nullptr;         // "NotePad_Prompt"
    KelvoUI::CUINode* m_pTypeOne = nullptr;         // "Custom_PromptTypeOne"
    KelvoUI::CUINode* m_pOnlyConfirm = nullptr;     // "Button_OnlyConfirm"
    KelvoUI::CUINode* m_pTypeTwo = nullptr;         // "Custom_PromptTypeTwo"
    KelvoUI::CUINode* m_pCancel = nullptr;          // "Button_Cancel"
    KelvoUI::CUINode* m_pConfirm = nullptr;         // "Button_Confirm"
    KelvoUI::CUINode* m_pBackground = nullptr;      // "Custom_BG"
    float m_fPromptX = 0.5f;
    float m_fPromptY = 0.55f;
    E_UIPromptType m_ePromptType = UIPromptType_None;
    std::string m_strContent;
    CLiveTarget m_target;
    cocos2d::SEL_CallFunc m_pfnCallback = nullptr;
};

#endif
