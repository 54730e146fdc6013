#ifndef __GUI_COMMON_HERO_TIP_H__
#define __GUI_COMMON_HERO_TIP_H__

#include "UIWindow/Common/GuiCommonTip.h"

// Window 3: one hero card with its stars, element, description and skill. Identity: the hero
// definition id, the star level to show and the skill definition id.
class CGuiCommonHeroTip : public CGuiCommonTip
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_CommonHeroTip; }

protected:
    unsigned int getIdentityCount() const override { return 3; }
    bool readIdentity(cc_params* pParams) override;
    void findElements() override;
    void showContent() override;
    const char* getClosedLine() const override { return "Hero detail is closed !"; }

private:
    KelvoUI::CUINode_Texture* m_pCardIcon = nullptr;
    KelvoUI::CUINode_Texture* m_pCardIconFrame = nullptr;
    KelvoUI::CUINode_Texture* m_pPropertyIcon = nullptr;
    KelvoUI::CUINode_Text* m_pCardName = nullptr;
    KelvoUI::CUINode_NotePad* m_pCardDesc = nullptr;
    KelvoUI::CUINode_Texture* m_pSkillIcon = nullptr;
    int m_nHeroID = -1;
    int m_nStars = -1;
    int m_nSkillID = -1;
};

#endif
