#ifndef __GUI_COMMON_EXP_TIP_H__
#define __GUI_COMMON_EXP_TIP_H__

#include "UIWindow/Common/GuiCommonTip.h"

// Window 1: an experience card or a sub-goods item. Identity: the goods id and its goods type
// (3 experience card, 21 and 22 sub-goods).
class CGuiCommonExpTip : public CGuiCommonTip
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_CommonExpTip; }

protected:
    unsigned int getIdentityCount() const override { return 2; }
    bool readIdentity(cc_params* pParams) override;
    void findElements() override;
    void showContent() override;
    const char* getClosedLine() const override { return "Exp detail is closed !"; }

private:
    KelvoUI::CUINode_Texture* m_pWndFrameTexture = nullptr;
    KelvoUI::CUINode_Texture* m_pCardIcon = nullptr;
    KelvoUI::CUINode_Text* m_pCardName = nullptr;
    KelvoUI::CUINode_NotePad* m_pDes = nullptr;
    int m_nGoodsID = -1;
    int m_nGoodsType = -1;
};

#endif
