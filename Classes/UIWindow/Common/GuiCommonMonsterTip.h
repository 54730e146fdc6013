#ifndef __GUI_COMMON_MONSTER_TIP_H__
#define __GUI_COMMON_MONSTER_TIP_H__

#include <string>
#include "UIWindow/Common/GuiCommonTip.h"

// Window 11: a monster or boss as the battle knows it. Identity: pearl property (int), name
// (text), stars, level, attack, defence, hit points (ints) and skill name (text).
class CGuiCommonMonsterTip : public CGuiCommonTip
{
public:
    static const int kStarCount = 7;

    E_UIWindowId getUIWndId() override { return E_UIWND_CommonBossTips; }

protected:
    unsigned int getIdentityCount() const override { return 8; }
    bool readIdentity(cc_params* pParams) override;
    void findElements() override;
    void showContent() override;
    const char* getClosedLine() const override { return "Monster detail is closed !"; }

private:
    KelvoUI::CUINode_Texture* m_pProperty = nullptr;
    KelvoUI::CUINode_Text* m_pName = nullptr;
    KelvoUI::CUINode_Text* m_pLevel = nullptr;
    KelvoUI::CUINode_Text* m_pAttack = nullptr;
    KelvoUI::CUINode_Text* m_pLife = nullptr;
    KelvoUI::CUINode_Text* m_pDefense = nullptr;
    KelvoUI::CUINode_Text* m_pSkillName = nullptr;
    KelvoUI::CUINode_Texture* m_pStars[kStarCount] = {};

    int m_nProperty = -1;
    std::string m_strName;
    int m_nStars = -1;
    int m_nLevel = 0;
    int m_nAttack = 0;
    int m_nDefense = 0;
    int m_nLife = 0;
    std::string m_strSkillName;
};

#endif
