#ifndef __GUI_INS_ACT_ATK_BASE_H__
#define __GUI_INS_ACT_ATK_BASE_H__

#include <optional>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

// One award an activity difficulty may drop, as the entry windows show it.
struct SC_ActInsAwardShown
{
    int nGoodsType = -1;
    int nGoodsID = -1;
};

// One member of the week's enemy line-up as its slot shows it.
struct SC_ActInsEnemyShown
{
    std::string strIcon;
    int nLevel = 0;
    int nStars = 0;
    int nProperty = 0;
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
    // Whether the data holds the level of the opened difficulty and week.
    virtual bool hasWeekLevel() const = 0;

    // The widget name of a numbered slot ("Text_Level_%d", 3 -> "Text_Level_3").
    static std::string slotName(const char* szPattern, int nSlot);
    // Attack is enabled only when the week's level exists (a sixth week, or no activity data).
    void enableAttack();
    // Slots 1..nSlots: a slot past the line-up's end is hidden; an entry without its definition
    // (nullopt) keeps the layout's content.
    void setEnemySlots(int nSlots, const std::vector<std::optional<SC_ActInsEnemyShown>>& lineUp);
    // Attack of the boss and monster windows: on to the hero choice (27) with the difficulty, the
    // week and the stage type; nothing without the week's level. szWho names the caller in the log.
    void attackThroughTeamChoice(const char* szWho);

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
