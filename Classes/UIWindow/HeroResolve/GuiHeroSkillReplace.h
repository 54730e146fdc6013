#ifndef __GUI_HERO_SKILL_REPLACE_H__
#define __GUI_HERO_SKILL_REPLACE_H__

#include <string>
#include <vector>

#include "UIWindow/HeroResolve/GuiHeroSkillReplaceData.h"
#include "UIWindow/UIWindow.h"

struct SC_SkillDefinition;

namespace n_HeroSkillReplace {
extern const char* const szEmptyPic;
extern const char* const szSkillFrame;
extern const char* const szDiamond;
extern const char* const szGold;
}  // namespace n_HeroSkillReplace

// The skill card replacement (the "skill" tab beside the hero resolve window): the player picks
// a card of an own stack to give up and a target skill, and starts a replacement that costs
// currency by the price table and counts against the day's limit.
class CGuiHeroSkillReplace : public CUIWindow
{
public:
    CGuiHeroSkillReplace();
    ~CGuiHeroSkillReplace() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_HeroSkillReplace; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // 1: refresh after a replacement; others do nothing.
    void onEvent(int nEvent, cc_params* pParams) override;

    void onBtnClick_Button_PlayerSkillCard(int nEntry);
    void onBtnClick_Button_SkillCard(int nSkillDefinitionID);
    void onBtnClick_Button_StartReplace();
    void onBtnClick_Button_Close();
    void onBtnClick_Button_HeroResolveLable();
    void skillReplaceResult(void* pData);

    int getChosenIndex() const { return m_nChosenIndex; }
    int getTargetSkill() const { return m_nTargetSkill; }
    bool isAffordable() const { return m_bAffordable; }

protected:
    // "Start": offered except while the success window of the last replacement is shown.
    bool canUsePaidControl(KelvoUI::CUINode* pControl) override;
    // Today's count, the next price and the own stacks as the server's records now have them
    // (the chosen card is chosen again).
    void onPaidHoldEnded() override;

private:
    void onInitUI();
    void initPlayerListItem();
    void initSystemListItem();
    void updateUIState();
    void updateRemaindeNumAndCost();
    // The count text: remaining and limit.
    void showCount();
    // The price row of the purchase number on the price text and its icon; false without one.
    bool showPrice(int nPurchase, bool bClearWithout);
    // The picture, frame, name, hint and description of one side ("" prefix: the chosen card,
    // "Target": the target skill).
    void resetSkillSide(bool bTarget);
    void showSkillSide(bool bTarget, const SC_SkillDefinition* pSkill);
    void prompt(const char* szKeyword);
    void forgetChosenCard();

    std::vector<SC_PlayerSkillCardInfo> m_vecEntries;
    std::vector<KelvoUI::CUINode*> m_vecAmountText;
    int m_nChosenIndex = -1;
    std::string m_strChosenKey;
    std::string m_strSentKey;
    int m_nTargetSkill = -1;
    bool m_bRebuildTargets = true;
    bool m_bAffordable = false;
    // Whether "Start" is offered (the layout's state at first).
    bool m_bStartOffered = true;
};

#endif
