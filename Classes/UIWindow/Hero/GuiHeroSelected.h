#ifndef __GUI_HERO_SELECTED_H__
#define __GUI_HERO_SELECTED_H__

#include <string>

#include "UIWindow/UIWindow.h"
#include "base/CCGeometry.h"

namespace spine {
class SkeletonAnimation;
}

// What the evolution and skill buttons do, worked out by each fill of the window.
enum E_HeroEvoState
{
    E_HeroEvo_None = 0,
    E_HeroEvo_LevelNotEnough = 1,
    E_HeroEvo_PieceNotEnough = 2,
    E_HeroEvo_MaxStar = 3,
    E_HeroEvo_GoldNotEnough = 4,
    E_HeroEvo_Ready = 5,
};

enum E_HeroSkillUpState
{
    E_HeroSkillUp_None = 0,
    E_HeroSkillUp_Limit = 1,
    E_HeroSkillUp_NotEnough = 2,
    E_HeroSkillUp_Ready = 3,
};

enum E_HeroUpgradeReadiness
{
    E_HeroUpgradeReady_None = 0,
    E_HeroUpgradeReady_NoExpCard = 1,
    E_HeroUpgradeReady_LevelCap = 2,
    E_HeroUpgradeReady_Ready = 3,
};

// Window 20: the detail page of the current hero of CGUIHeroUpgradeData, with the level-up,
// evolution, skill-up and resolve entries and the arrows through the college order.
// Parameters: none, or the key of the hero card to show (text).
class CGuiHeroSelected : public CUIWindow
{
public:
    // The cubic path of the star that flies in after an evolution.
    struct SC_StarFlight
    {
        cocos2d::CCPoint from;
        cocos2d::CCPoint control1;
        cocos2d::CCPoint control2;
        cocos2d::CCPoint to;
    };

    ~CGuiHeroSelected() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_HeroSelected; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // Event 1 (the level-up window closed): the page is filled again.
    void onEvent(int nEvent, cc_params* pParams) override;
    void update(float dt) override;

    int getUpgradeReadiness() const { return m_nUpgradeReady; }
    int getEvoState() const { return m_nEvoState; }
    int getSkillState() const { return m_nSkillState; }
    int getEvoCost() const { return m_nEvoCost; }
    int getSkillUpCost() const { return m_nSkillUpCost; }
    int getEvoAnimState() const { return m_nEvoAnimState; }
    // The value handed to the skill-card bar, before the bar clamps it.
    float getSkillBarValue() const { return m_fSkillBar; }
    const SC_StarFlight& getStarFlight() const { return m_stFlight; }
    spine::SkeletonAnimation* getEvoAnimation() const { return m_pEvoAnimation; }

protected:
    // The hero's levels, pieces, skill cards and costs as the server's records now have them
    // (an evolution playing redraws when it ends).
    void onPaidHoldEnded() override;

private:
    void onInitUI();
    void handleHeroInfo();
    void heroComboItemUI(int nHeroNum, int nSkillId, int nStars);
    void handleHeroUpgrade();
    void handleHeroEvo();
    void handleHeroSkill();
    void showEvoAnimation();
    void showNext_Star();
    void prompt(const char* szKeyword);
    void promptText(const std::string& strText);
    void confirm(const char* szKeyword, int nCost, cocos2d::SEL_CallFunc pfnConfirm);

    void onBtnClick_Button_Upgrade();
    void onBtnClick_Button_Evolution();
    void onBtnClick_Button_DebrisAdd();
    void onBtnClick_Button_Resolve();
    void onBtnClick_Button_SkillAdd();
    void onBtnClick_Button_SkillUp();
    void onBtnClick_Button_Close();
    void onBtnClick_Button_Show_DetailDes();
    void onBtnClick_Button_Left();
    void onBtnClick_Button_Right();
    void sendEvoRequest();
    void sendSkillUpRequest();
    void handleHeroEvoData(void* pData);
    void handleSkillUpData(void* pData);

    int m_nUpgradeReady = E_HeroUpgradeReady_None;
    int m_nEvoState = E_HeroEvo_None;
    int m_nSkillState = E_HeroSkillUp_None;
    int m_nEvoCost = 0;
    int m_nSkillUpCost = 0;
    int m_nHeroNum = -1;
    int m_nSkillId = -1;
    int m_nCardSkillId = -1;
    int m_nCardSkillLevel = -1;
    int m_nEvoAnimState = 0;
    float m_fAnimTimer = 0.0f;
    bool m_bStarFlight = false;
    bool m_bAnimStarted = false;
    float m_fSkillBar = 0.0f;
    SC_StarFlight m_stFlight;
    spine::SkeletonAnimation* m_pEvoAnimation = nullptr;
};

#endif
