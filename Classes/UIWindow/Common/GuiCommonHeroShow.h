#ifndef __GUI_COMMON_HERO_SHOW_H__
#define __GUI_COMMON_HERO_SHOW_H__

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode;
class CUINode_Skeleton;
}  // namespace KelvoUI

namespace spine {
class SkeletonAnimation;
}

namespace ns_GuiHeroShow {
struct SC_PositionRatio
{
    float x;
    float y;
};
// The ten bubble positions, as ratios of the root's size.
extern const SC_PositionRatio arrSC_Position_Ratio[10];
}  // namespace ns_GuiHeroShow

// Window 9: heroes just obtained. A get-hero prelude, then the first hero's card; Next brings
// the heroes' own figures among drifting bubbles; Confirm posts the event the opener named and,
// after a compose (window 47), may start the guide (trigger 4). Arguments: hero, then optionally
// the event's window and code. The guide opens it without arguments for the heroes it has put
// in the show data; their cards show at once.
class CGuiCommonHeroShow : public CUIWindow
{
public:
    enum { kRoleCount = 3, kStarsPerRole = 7, kBubbleCount = 10 };
    enum E_BubbleState { eBubble_Idle = 0, eBubble_Start = 3, eBubble_Bubbling = 4 };

    CGuiCommonHeroShow();
    ~CGuiCommonHeroShow() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_CommonHeroShow; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // The bubbles.
    void update(float dt) override;

    void onClickBtn_Button_Confirm();
    void onClick_Button_Next();

    int getRoleCount() const { return m_nRoleCount; }
    int getBubbleState() const { return m_nBubbleState; }
    int getBubbleIndex() const { return m_nBubbleIndex; }
    // The bubble of a position (tagged with its creation count from 1), or null.
    spine::SkeletonAnimation* getBubble(int nIndex) const;
    spine::SkeletonAnimation* getRoleAnimation(int nRole) const;
    spine::SkeletonAnimation* getGetHeroAnimation() const { return m_pGetHero; }

private:
    void loadHeroInfoPrelude();
    void ready();
    void roleInfoShow();
    void endEffect();
    void onInitUIForGuideUIHeroInfo();
    void onInitUIForGuideUIHeroAnimation();
    void handleHeroRoleInfoPosByRoleCount(int nCount);
    void showHeroInfo(int nHero, int nRole);
    void handleShowHeroStar(int nStars, int nRole);
    void createRoleAnimation(int nHero, int nRole);
    void createBubbleAnimation(int nIndex);
    void removeGetHero();
    void clear();
    KelvoUI::CUINode* roleNode(const char* szPattern, int nRole);

    KelvoUI::CUINode* m_pRoot = nullptr;
    KelvoUI::CUINode* m_pRoleArea = nullptr;
    int m_nHero = -1;
    int m_nEventWnd = -1;
    int m_nEventCode = -1;
    int m_nRoleCount = -1;
    spine::SkeletonAnimation* m_pGetHero = nullptr;                 // retained
    spine::SkeletonAnimation* m_arrRoleAnim[kRoleCount] = {};       // retained
    spine::SkeletonAnimation* m_arrBubble[kBubbleCount] = {};       // retained
    float m_fBubbleTimer = 0;
    int m_nBubbleIndex = 0;
    int m_nBubbleState = eBubble_Idle;
    int m_nBubblesMade = 0;
};

#endif
