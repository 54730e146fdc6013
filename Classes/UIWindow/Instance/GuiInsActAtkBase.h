#ifndef __GUI_INS_ACT_ATK_BASE_H__
#define __GUI_INS_ACT_ATK_BASE_H__

#include "UIWindow/UIWindow.h"

// One award an activity difficulty may drop, as the entry windows show it.
struct SC_ActInsAwardShown
{
    int nGoodsType = -1;
    int nGoodsID = -1;
};

// What the three activity entry windows (28 boss, 29 golden coin, 30 monsters) share: the two
// opening ints (activity difficulty, week of the month), the header with the difficulty and the
// plays, and the five award slots with their press-and-hold tips.
class CGuiInsActAtkBase : public CUIWindow
{
public:
    int onRegister() override;
    // (ActDiffDefinitionID, week of month); another count keeps the previous values. Drawn only
    // when both are set.
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Close();
    virtual void onBtnClick_Button_Attack() = 0;
    void onBtnAwardSelected(int nIndex);
    void onBtnAwardUnSelected(int nIndex);

    int getActDiffDefinitionID() const { return m_nActDiffDefinitionID; }
    int getWhichWeek() const { return m_nWhichWeek; }

protected:
    // The activity type of the window (E_StageType 1 boss, 2 golden coin, 3 monsters).
    virtual int getStageType() const = 0;
    // Draws the window's own part once both opening values are set.
    virtual void draw() = 0;
    // The awards in the order the data gives them; none by default.
    virtual std::vector<SC_ActInsAwardShown> getAwards() const { return {}; }
    bool hasParams() const { return m_nActDiffDefinitionID != -1 && m_nWhichWeek != -1; }

    void setText();
    void setAward();

    int m_nActDiffDefinitionID = -1;
    int m_nWhichWeek = -1;

private:
    // The tip window of the award and its parameters; 0 for none.
    int awardTip(int nIndex, cc_params* pParams);
    void setSingleAward(int nSlot, const SC_ActInsAwardShown& award);
};

#endif
