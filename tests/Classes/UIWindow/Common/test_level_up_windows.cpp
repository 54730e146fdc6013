// The player's level-up window (13) and the privilege used-up window (92).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Common/GuiPrivilegeUseUp.h"
#include "UIWindow/Common/GuiUserLevelUp.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "WindowDriver.h"
#include "modules/UIWidget/UINode.h"
#include "spine/Animation.h"
#include "spine/SkeletonAnimation.h"
#include "spine/TrackEntry.h"

using windowkit::WindowDriver;

namespace {

// Every field differs between the two rows and from the other fields, so a swapped field shows.
const char* const kLevelRows = R"([
  {"Level":1,"MaxLevel":15,"TotalExp":0,"PhysicalPower":60,"NumOfTeam":1,"NumOfHero":20,"NumOfFriend":10,"PhyPowerReward":0},
  {"Level":2,"MaxLevel":18,"TotalExp":100,"PhysicalPower":62,"NumOfTeam":2,"NumOfHero":24,"NumOfFriend":13,"PhyPowerReward":30},
  {"Level":4,"MaxLevel":22,"TotalExp":400,"PhysicalPower":66,"NumOfTeam":3,"NumOfHero":28,"NumOfFriend":16,"PhyPowerReward":30}])";

// Reads the window's seven rows as 14 texts, the value before and then the value after for each
// row, so row 3 fills places 5 and 6. The expected lists in the test below follow this order.
std::vector<std::string> rowTexts(CUIWindow* pWindow)
{
    std::vector<std::string> out;
    for (int nRow = 1; nRow <= 7; ++nRow) {
        for (int nSide = 1; nSide <= 2; ++nSide) {
            const std::string name = "Text_" + std::to_string(nRow) + "_Num_" + std::to_string(nSide);
            out.push_back(WindowDriver::text(pWindow, name.c_str()));
        }
    }
    return out;
}

// Describes what track 0 plays as its name plus "looping" or "once". A missing animation object,
// an empty track or an entry without animation gives an empty string, so a comparison fails
// instead of crashing.
std::string playing(spine::SkeletonAnimation* pAnimation)
{
    spine::spTrackEntry* pEntry = pAnimation ? pAnimation->getCurrent(0) : nullptr;
    return pEntry && pEntry->animation ? pEntry->animation->name + (pEntry->loop ? " looping" : " once") : "";
}

TEST(UserLevelUp, ShowsTheLevelTableBeforeAndAfterOrKeepsTheLayoutWithoutBothRows)
{
    // The 14 zeros are the layout's own texts, which remain when the window fills in nothing.
    const std::vector<std::string> layout(14, "0");
    struct Case
    {
        const char* szName;
        bool bPlayer;
        int nLevel;
        // For level 2 the pairs are level, current stamina, stamina cap, hero level cap, teams,
        // friends and heroes. Stamina before is worked back from the player's 85 less the level's
        // reward of 30, which gives 55; the other pairs after the first come from table rows 1 and
        // 2.
        std::vector<std::string> texts;
    } cases[] = {
        {"a level-up to 2", true, 2, {"1", "2", "55", "85", "60", "62", "15", "18", "1", "2", "10", "13", "20", "24"}},
        {"no row for the level before", true, 4, layout},
        {"no row for the new level", true, 3, layout},
        {"no level before the first", true, 1, layout},
        {"no player record", false, 2, layout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // A new driver for each case, so the case without a player record can't inherit one.
        WindowDriver d;
        // Level 4 has a row but level 3 has none, so players at 4 and at 3 each lack one of the
        // two rows needed.
        if (c.bPlayer) d.player("\"Level\":" + std::to_string(c.nLevel) + ",\"PhysicalPower\":85");
        d.definitions("LevelDefinition", kLevelRows);
        auto* w = d.push<CGuiUserLevelUp>(E_UIWND_UserLevelUp);
        ASSERT_NE(nullptr, w);
        d.step(2);
        EXPECT_EQ(c.texts, rowTexts(w));
        // The light turns whatever the table holds.
        spine::SkeletonAnimation* pLight = w->getLightAnimation();
        ASSERT_NE(nullptr, pLight);
        // The cast brings the widget to the node type that getParent returns, so the two pointers
        // can be compared.
        EXPECT_EQ(static_cast<cocos2d::CCNode*>(w->getUINodeByName("Textrue_RotateLight")), pLight->getParent());
        EXPECT_EQ("play looping", playing(pLight));
    }
}

TEST(UserLevelUp, ClosingOffersALevelGuideOnlyWhileNoneRunsAndAlwaysCloses)
{
    struct Case
    {
        const char* szName;
        bool bPlayer;
        int nLevel;
        bool bGuideRunning;
        int nGuideAfter;  // the current guide's id once closed; 0 for no guide running
    } cases[] = {
        {"the guide's level reached", true, 2, false, 7},
        {"above the guide's level", true, 5, false, 7},
        {"below the guide's level", true, 1, false, 0},
        {"a guide runs already", true, 2, true, 1},
        {"no player record", false, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        WindowDriver d;
        if (c.bPlayer) d.player("\"Level\":" + std::to_string(c.nLevel));
        d.definitions("LevelDefinition", kLevelRows);
        // Guide 7 is the one closing may start: its trigger point is 2, so levels 2 and 5 start it
        // and level 1 does not. Guide 1 serves as the guide already running.
        d.definitions("UserGuideDefinition", R"([
          {"UserGuideDefinitionID":1,"Type":1,"TriggerType":1,"TriggerPoint":1,"FinishRequired":0},
          {"UserGuideDefinitionID":7,"Type":3,"TriggerType":2,"TriggerPoint":2,"FinishRequired":0}])");
        // Each guide gets one step, tied to it by the same Type: 1 for guide 1 and 3 for guide 7.
        d.definitions("UserGuideStepDefinition", R"([
          {"UserGuideStepDefinitionID":11,"Type":1,"TaskType":1,"OperationType":1},
          {"UserGuideStepDefinitionID":71,"Type":3,"TaskType":1,"OperationType":1}])");
        d.push(E_UIWND_MainScene_V2);
        auto* w = d.push<CGuiUserLevelUp>(E_UIWND_UserLevelUp);
        ASSERT_NE(nullptr, w);
        // Started after the window is open and before it closes, so that closing meets a running
        // guide and must leave guide 1 current.
        if (c.bGuideRunning) {
            ASSERT_EQ(1, CGuideHelper::shared()->tryTriggerGuide(1, -1));
            CGuideHelper::shared()->enterGuide();
        }
        d.fire(w, "Button_Close");
        d.step(2);
        EXPECT_FALSE(d.isOpen(E_UIWND_UserLevelUp));
        // The log line appears once in every case, whether or not a guide follows.
        EXPECT_EQ(1, d.logLines("user level up window close"));
        CGuideHelper* pGuide = CGuideHelper::shared();
        EXPECT_EQ(c.nGuideAfter != 0, pGuide->isGuideRunning());
        if (c.nGuideAfter != 0) {
            // The current guide is dereferenced next, so a null must end the test here.
            ASSERT_NE(nullptr, pGuide->getCurGuide());
            EXPECT_EQ(c.nGuideAfter, pGuide->getCurGuide()->UserGuideDefinitionID);
        }
        // The guide helper is a shared object, so a guide left running would make the next case
        // look as if one ran already.
        if (pGuide->isGuideRunning()) pGuide->exitGuide();
        d.step(1);
    }
}

TEST(PrivilegeUseUp, ShowsItsOneTextAsOneNoteAndAnythingElseAsABlankPad)
{
    struct Case
    {
        const char* szName;
        cc_params params;
        // False pushes the window with no argument list at all, and params is then empty.
        bool bWithParams;
        // The notes the pad should hold. Only a single, non-empty text gives one; a number or a
        // second text leaves the pad blank.
        std::vector<std::string> notes;
    } cases[] = {
        {"one text", wndtest::params("Refreshes used up today (3)."), true, {"Refreshes used up today (3)."}},
        {"an empty text", wndtest::params(""), true, {}},
        {"no arguments", cc_params(), false, {}},
        {"a number", wndtest::params({3}), true, {}},
        {"two texts", [] { cc_params p = wndtest::params("a"); p.push_back("b"); return p; }(), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        WindowDriver d;
        d.player();
        auto* w = dynamic_cast<CGuiPrivilegeUseUp*>(d.pushWindow(E_UIWND_PrivilegeUseUp, c.params, c.bWithParams));
        ASSERT_NE(nullptr, w);
        d.step(2);
        EXPECT_EQ(c.notes, d.notes(w, "NotePad_Privilege_UseUp"));
        // The stored message must agree with the pad: the same text, or empty when there is no
        // note. The emptiness test comes first because notes[0] exists only for a filled list.
        EXPECT_EQ(c.notes.empty() ? "" : c.notes[0], w->getMessage());
    }
}

TEST(PrivilegeUseUp, EachButtonClosesItAndOpensItsWayToMoreSilently)
{
    struct Case
    {
        const char* szButton;
        E_UIWindowId eOpens;  // the hub for Back: nothing new opens
    } cases[] = {
        {"Button_Recharge", E_UIWND_BuyDiamond},
        {"Button_SeePrivilege", E_UIWND_VipDescribe},
        {"Button_Back", E_UIWND_MainScene_V2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szButton);
        WindowDriver d;
        d.player("\"VIPLevel\":2");
        // The main scene lies beneath the prompt, so after Back it is the top window again.
        d.push(E_UIWND_MainScene_V2);
        CUIWindow* w = d.pushWindow(E_UIWND_PrivilegeUseUp, wndtest::params("used up"));
        ASSERT_NE(nullptr, w);
        d.step(2);
        // Both button sounds are added up, so a click playing either one would raise the sum and
        // fail the last check.
        const int nSounds = d.effects("sfxBtnCommon01") + d.effects("sfxBtnCommon02");
        d.tap(w, c.szButton);
        d.step(2);
        d.pump();
        EXPECT_FALSE(d.isOpen(E_UIWND_PrivilegeUseUp));
        // The top window alone would not show a second window opened below it, so the counts that
        // follow also require one opening of the expected window and none of the other. For Back
        // both counts are 0.
        EXPECT_EQ(static_cast<int>(c.eOpens), d.manager()->getTopUIWndId());
        EXPECT_EQ(c.eOpens == E_UIWND_BuyDiamond ? 1u : 0u, d.openedWith(E_UIWND_BuyDiamond).size());
        EXPECT_EQ(c.eOpens == E_UIWND_VipDescribe ? 1u : 0u, d.openedWith(E_UIWND_VipDescribe).size());
        EXPECT_EQ(nSounds, d.effects("sfxBtnCommon01") + d.effects("sfxBtnCommon02"));
    }
}

}  // namespace
