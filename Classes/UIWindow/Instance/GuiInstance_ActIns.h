#ifndef __GUI_INSTANCE_ACT_INS_H__
#define __GUI_INSTANCE_ACT_INS_H__

#include <utility>
#include <vector>

#include "UIWindow/UIWindow.h"

// Window 25: the three activity instances (1 boss, 2 golden coin, 3 monsters). An open one shows
// today's plays left, a closed one the weekdays it opens; up to six difficulty buttons each lead
// to its entry window (28, 29, 30) for the current week of the month. The game day starts at
// 05:00:00: before it the previous weekday's rules hold.
class CGuiInstance_ActIns : public CUIWindow
{
public:
    struct SC_ActInsData
    {
        int nStageType = -1;
        int nActDiffDefinitionID = -1;
        int nWhichWeek = -1;
        int nUserLevel = -1;
    };

    CGuiInstance_ActIns() = default;
    ~CGuiInstance_ActIns() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_Instance_ActIns; }
    int onRegister() override;
    // Takes no parameters.
    void onInit(cc_params*) override {}
    // 0 redraws the description of the last type tapped (posted after an activity battle).
    void onEvent(int nEvent, cc_params* pParams) override;
    // A tap on a difficulty the player's level keeps locked says the level it needs: its button
    // is disabled, so the window watches the touches itself.
    bool onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    void onClickBtn_Close();
    // The argument is the index of the button's data in the window's list.
    void onClickBtn_ActInsStage(int nIndex);

    bool isActInsActive(int nType) const;
    int getWhichWeek() const { return m_nWhichWeek; }
    int getWeekday() const { return m_nWeekday; }
    int getLastType() const { return m_nLastType; }

private:
    void setDesc(int nType);
    void setButton(int nType);
    static SC_ActInsData* getSCActInsData(int nType, int nActDiffDefinitionID, int nWhichWeek, int nUserLevel);

    // The locked difficulty's button under the touch, -1 for none.
    int lockedButtonAt(cocos2d::CCTouch* pTouch) const;

    int m_nLastType = -1;
    int m_nWhichWeek = -1;
    int m_nWeekday = -1;
    std::vector<SC_ActInsData*> m_vecActInsData;  // owned
    // The difficulties the player's level keeps locked: their buttons and the level each needs.
    std::vector<std::pair<KelvoUI::CUINode*, int>> m_vecLevelLocked;
    int m_nTouchedLocked = -1;
};

#endif
