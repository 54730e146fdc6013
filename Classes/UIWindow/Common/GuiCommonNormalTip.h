#ifndef __GUI_COMMON_NORMAL_TIP_H__
#define __GUI_COMMON_NORMAL_TIP_H__

#include "UIWindow/Common/GuiCommonTip.h"

// Window 4: a symbol or a piece of equipment, in its card frame. Identity: the goods id and its
// goods type (18 symbol, 15 equipment goods).
class CGuiCommonNormalTip : public CGuiCommonTip
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_CommonNormalTip; }

protected:
    unsigned int getIdentityCount() const override { return 2; }
    bool readIdentity(cc_params* pParams) override;
    void findElements() override;
    void showContent() override;
    const char* getClosedLine() const override { return "Normal detail is closed !"; }

private:
    KelvoUI::CUINode_Texture* m_pWndFrameTexture = nullptr;
    KelvoUI::CUINode_Texture* m_pCardIcon = nullptr;
    KelvoUI::CUINode_Texture* m_pCardIconFrame = nullptr;
    KelvoUI::CUINode_Text* m_pCardName = nullptr;
    KelvoUI::CUINode_NotePad* m_pCardDesc = nullptr;
    int m_nGoodsID = -1;
    int m_nGoodsType = -1;
};

#endif
