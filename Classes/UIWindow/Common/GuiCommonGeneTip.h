/*
 * Declares a tip window that supplies its base with the identity, nodes and content of one goods
 * item, the id being the only state the content depends on.
 */
#ifndef __GUI_COMMON_GENE_TIP_H__
#define __GUI_COMMON_GENE_TIP_H__

#include "UIWindow/Common/GuiCommonTip.h"

// Window 2: a gene, a goods item whose effect is a skill. Identity: the goods id.
class CGuiCommonGeneTip : public CGuiCommonTip
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_CommonGeneTip; }

protected:
    // Matches the one parameter that readIdentity reads.
    unsigned int getIdentityCount() const override { return 1; }
    bool readIdentity(cc_params* pParams) override;
    void findElements() override;
    void showContent() override;
    const char* getClosedLine() const override { return "Gene detail is closed !"; }

private:
    KelvoUI::CUINode_Texture* m_pWndFrameTexture = nullptr;
    KelvoUI::CUINode_Texture* m_pCardIcon = nullptr;
    KelvoUI::CUINode_Text* m_pCardName = nullptr;
    KelvoUI::CUINode_Text* m_pCardDesc = nullptr;
    // -1 means no goods yet, the value readIdentity refuses.
    int m_nGoodsID = -1;
};

#endif
