/*
 * Declares the skill tip as a set of overrides: the base class runs registration, opening and
 * closing, and calls these to read the id, find the elements and show the record.
 */
#ifndef __GUI_COMMON_SKILL_TIP_H__
#define __GUI_COMMON_SKILL_TIP_H__

#include "UIWindow/Common/GuiCommonTip.h"

// Window 7: a skill. Identity: the skill id.
class CGuiCommonSkillTip : public CGuiCommonTip
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_CommonSkillTip; }

protected:
    // With 1 here the base class takes a position from values 2 to 5, and only when the list holds
    // exactly 5.
    unsigned int getIdentityCount() const override { return 1; }
    bool readIdentity(cc_params* pParams) override;
    void findElements() override;
    void showContent() override;
    const char* getClosedLine() const override { return "Skill detail is closed !"; }

private:
    KelvoUI::CUINode_Texture* m_pWndFrameTexture = nullptr;
    KelvoUI::CUINode_Texture* m_pCardIcon = nullptr;
    KelvoUI::CUINode_Text* m_pCardName = nullptr;
    KelvoUI::CUINode_NotePad* m_pCardDesc = nullptr;
    int m_nSkillID = -1;
};

#endif
