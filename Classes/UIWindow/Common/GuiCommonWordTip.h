#ifndef __GUI_COMMON_WORD_TIP_H__
#define __GUI_COMMON_WORD_TIP_H__

#include <string>
#include "UIWindow/Common/GuiCommonTip.h"

// Window 8: a free text, such as the outcome of a purchase. Identity: the text.
class CGuiCommonWordTip : public CGuiCommonTip
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_CommonWordTip; }

protected:
    unsigned int getIdentityCount() const override { return 1; }
    bool readIdentity(cc_params* pParams) override;
    void findElements() override;
    void showContent() override;
    const char* getClosedLine() const override { return "word tip is closed !"; }

private:
    KelvoUI::CUINode_Texture* m_pWndFrameTexture = nullptr;
    KelvoUI::CUINode_NotePad* m_pDesc = nullptr;
    std::string m_strWord;
};

#endif
