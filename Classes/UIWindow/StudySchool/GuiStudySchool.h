#ifndef __GUI_STUDY_SCHOOL_H__
#define __GUI_STUDY_SCHOOL_H__

#include <string>

#include "UIWindow/UIWindow.h"

namespace spine {
class SkeletonAnimation;
}
struct SC_ResearchDefinition;

// Window 71, the research lab: raises the move duration (item I) level by level for gold. The
// second research item's panel is kept hidden.
class CGuiStudySchool : public CUIWindow
{
public:
    enum E_StudyItem
    {
        E_StudyItem_I = 1,
        E_StudyItem_II = 2,
    };

    ~CGuiStudySchool() override;
    E_UIWindowId getUIWndId() override { return E_UIWND_StudySchool; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    // The signed "upgradeResearch" body; empties the kept error message first.
    std::string getUpPostData(E_StudyItem eItem);
    // 1 for a reply with code 1 (its "info" stored; without one, nothing), else 0.
    int parseUpHandleJsonData(void* pReply);

    const std::string& getErrorMsg() const { return m_strErrorMsg; }
    int getMaxLevelI() const { return m_nMaxLevelI; }

protected:
    // Item I's button: enabled while the player's research level is below the highest (without
    // a row for the player's move duration, as it was); item II's panel is hidden.
    bool canUsePaidControl(KelvoUI::CUINode* pControl) override;
    // The level and the next level's cost as the server's profile now has them.
    void onPaidHoldEnded() override { onInitUI(); }

private:
    // The type-1 row of the player's move duration (the last that matches); null without one.
    const SC_ResearchDefinition* currentRowI() const;
    void onInitUI();
    void fillNote(const char* szNotePad, const char* szKeyword);
    void upgrade(E_StudyItem eItem, int nCost, int nLevelRequired);
    void showEffect();
    void removeEffect();

    void onBtnClick_Button_Close();
    void onBtnClick_Button_StudyIteamI();
    void onBtnClick_Button_StudyIteamII();
    void close_Suc_UI();
    void handleUpRequest(void* pReply);

    int m_nMaxLevelI = 1;
    // Item I's button as the last matching row left it (the layout's at first).
    bool m_bItemIOpen = true;
    std::string m_strErrorMsg;
    // The last accepted reply gave the move duration the success overlay states.
    bool m_bDurationGiven = false;
    int m_nCostI = 0;
    int m_nLevelRequiredI = 0;
    int m_nCostII = 0;
    int m_nLevelRequiredII = 0;
    spine::SkeletonAnimation* m_pEffect = nullptr;  // a child of "Custom_Effect" while shown
};

#endif
