#ifndef __GUI_HERO_UPGRADE_H__
#define __GUI_HERO_UPGRADE_H__

#include <deque>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"
#include "base/CCGeometry.h"

namespace ns_GuiHeroUpgrade {
extern const char* const szBaseTexture;
extern const char* const szAddTexture;
extern const char* const szExpCardZero;
}  // namespace ns_GuiHeroUpgrade

// Window 21: the current hero of CGUIHeroUpgradeData fed with experience cards from the list
// into six slots, the preview of the level reached, the level-up request and its animation.
class CGuiHeroUpgrade : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_HeroUpgrade; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // Event 1 (window 22 closed): the list is rebuilt.
    void onEvent(int nEvent, cc_params* pParams) override;
    void update(float dt) override;

    bool isPending() const { return m_bPending; }
    bool isLevelCap() const { return m_bLevelCap; }
    float getPreviewFraction() const { return m_fPreviewFraction; }

protected:
    // "Start": enabled while cards are placed, the hero is below its cap and no level-up is on
    // its way or playing.
    bool canUsePaidControl(KelvoUI::CUINode* pControl) override;
    // The hero, its cards and the cost as the server's records now have them.
    void onPaidHoldEnded() override { rereadCards(); }

private:
    // The hero and the owned cards read from the store again; a placed card its stack no longer
    // holds is taken back, so the cost shown is what the cards still placed cost.
    void rereadCards();
    void showDefaultUI();
    void onInitUI();
    void showExpCardItemUI();
    void handleHeroExpUpgrade();
    void FillExpCardPos();
    void drawSlot(int nSlot, bool bFilled);
    void handleExpCardPosEmpty(int nLevel);
    void setBlink(KelvoUI::CUINode* pNode, bool bBlink);
    void refreshRow(int nRow);
    // Fills a row once the list builds it (at once, or when it scrolls into view).
    void fillQueuedRow(void* pData);
    void prompt(const std::string& strText);
    void rebuildLists();

    void onRow(int nTag);
    void onSlot(int nSlot);
    void onAutoAdd();
    void onStart();
    void onClose();
    void onLeft();
    void onRight();
    void switchedHero(bool bFound);
    void handleUpgradeResponseData(void* pData);
    void start();
    void end_Upgrade_State();
    void hideHighLights();
    void pulseHero();

    std::string m_strHeroKey;
    int m_nOldLevel = 0;
    int m_nMinLevel = 0;
    int m_nMaxLevel = 0;
    int m_nLevelStepExp = 0;
    float m_fCurFraction = 0.0f;
    float m_fPreviewFraction = 0.0f;
    int m_nNeedExp = 0;
    bool m_bLevelCap = false;
    bool m_bPending = false;
    bool m_bStart = false;
    // The widgets of the built rows by row; null for a row not built yet, which reads the
    // working list when it is built.
    std::vector<KelvoUI::CUINode*> m_vecRowButton;
    std::vector<KelvoUI::CUINode*> m_vecRowText;
    // The row numbers the list's queued items point at, one per row of the current list.
    std::deque<int> m_queuedRows;
    cocos2d::CCPoint m_ptBomb;
    cocos2d::CCPoint m_ptFood[6];

    // The bar run of the animation, advanced by update: segments of 0.2 s each, after a delay.
    struct SC_BarRun
    {
        float fFrom;
        float fTo;
        int nLevel;  // the level shown when the segment starts; 0 keeps the text
    };
    std::vector<SC_BarRun> m_vecBarRun;
    float m_fBarClock = 0.0f;
    float m_fEndClock = -1.0f;  // seconds until the animation ends; below 0 none is due
};

#endif
