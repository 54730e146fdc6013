// The activity instances: window 25's open rule, descriptions and difficulty buttons, and the
// entry windows 28, 29 and 30 with their hand-over to the hero choice or the egg puzzle.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/GameState_Egg.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Instance/GuiInsActAtkBoss.h"
#include "UIWindow/Instance/GuiInsActAtkCoin.h"
#include "UIWindow/Instance/GuiInsActAtkTM.h"
#include "UIWindow/Instance/GuiInstance_ActIns.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/cc_params.h"
#include "WindowDriver.h"
#include "local/KVFileAccess.h"
#include "modules/UIWidget/UINode.h"
#include "testkit/CCTestHarness.h"

using windowkit::WindowDriver;

namespace {

// Midnight local time at the start of that Monday; the tests add hours to it.
const long kMonday = cocos2d::testkit::Harness::kDefaultClock + 4 * 86400;  // 2026-01-05, week 2
const long kHour = 3600;

// Parameters are numbered from 1, hence the loop from 1 up to and including size().
std::vector<int> ints(cc_params params)
{
    std::vector<int> out;
    for (int i = 1; i <= static_cast<int>(params.size()); ++i) out.push_back(params.get_param(i)->getInt());
    return out;
}

// One activity instance definition: type, plays a day, and the weekday flags Monday to Sunday.
std::string actInstance(int nType, int nPlays, const char* szFlags)
{
    // The order of the names is the order of the flag characters, so "0000001" opens Sunday only.
    // szFlags needs at least seven characters, since the loop below reads that many.
    static const char* const c_szDays[] = {"OpenMonday", "OpenTuesday", "OpenWednesday", "OpenThursday",
                                           "OpenFriday", "OpenSaturday", "OpenSunday"};
    // The definition id equals the type, which is what lets ActInstanceDefinitionID in kDiffs name
    // a type. Stamina is five times the type: 5 for the boss, 10 for the coin and 15 for the
    // monsters.
    std::string s = "{\"ActInstanceDefinitionID\":" + std::to_string(nType) + ",\"ActInstanceType\":" +
                    std::to_string(nType) + ",\"StaminaNeeded\":" + std::to_string(5 * nType) +
                    ",\"PlayTimes\":" + std::to_string(nPlays);
    for (int i = 0; i < 7; ++i) s += std::string(",\"") + c_szDays[i] + "\":" + (szFlags[i] == '1' ? "1" : "0");
    return s + "}";
}

// Boss (1): difficulties 21, 22, 23 (level 30), 24; golden coin (2): 11, 12; monsters (3): 31.
const char* const kDiffs =
    R"([{"ActDiffDefinitionID":21,"ActInstanceDefinitionID":1,"Difficulty":1,"UserLevel":10},)"
    R"({"ActDiffDefinitionID":22,"ActInstanceDefinitionID":1,"Difficulty":2,"UserLevel":15},)"
    R"({"ActDiffDefinitionID":23,"ActInstanceDefinitionID":1,"Difficulty":3,"UserLevel":30},)"
    R"({"ActDiffDefinitionID":24,"ActInstanceDefinitionID":1,"Difficulty":4,"UserLevel":10},)"
    R"({"ActDiffDefinitionID":11,"ActInstanceDefinitionID":2,"Difficulty":1,"UserLevel":10},)"
    R"({"ActDiffDefinitionID":12,"ActInstanceDefinitionID":2,"Difficulty":7,"UserLevel":10},)"
    R"({"ActDiffDefinitionID":31,"ActInstanceDefinitionID":3,"Difficulty":2,"UserLevel":10}])";

// The play date is fixed to the Monday the fixture starts on, so these plays count as today's only
// while the clock stands on that day. The windows show what is left: 3 allowed and 2 played gives
// 1, and 5 played gives -2.
std::string playedToday(int nType, int nTimes)
{
    return "{\"TNActInstanceRecord\":[{\"TNActInstanceRecordID\":\"r" + std::to_string(nType) +
           "\",\"ActInstanceType\":" + std::to_string(nType) + ",\"TotalTimes\":" + std::to_string(nTimes) +
           ",\"PlayDate\":\"2026-01-05 10:00:00\"}]}";
}

// Boss difficulty 21 of week 2: a team of three with team skill 7001 and seven awards of the
// week (the third a skill card); coin difficulty 11: one level per limit type (weeks 1 to 3) and
// a goal of type 1 in week 2; monster difficulty 31 of week 2: nine wave entries.
const char* const kActivities = R"({"code":1,"errMsg":"","info":{
 "attackBoss":[{"ActAttackBossDefinition":[{"ActDiffDefinitionID":21,"WhichWeek":2,"TeamSkillDefinitionID":7001,
   "ActBossTeamDefinition":[{"HeroDefinitionID":9001,"HeroLevel":11,"Position":1},
     {"HeroDefinitionID":9002,"HeroLevel":12,"Position":2},{"HeroDefinitionID":9001,"HeroLevel":13,"Position":3}]}],
  "ActBossAwardDefinition":[
   {"ActBossAwardDefinitionID":1,"ActDiffDefinitionID":21,"GoodsType":2,"GoodsID":1,"WhichWeek":2},
   {"ActBossAwardDefinitionID":2,"ActDiffDefinitionID":21,"GoodsType":3,"GoodsID":501,"WhichWeek":2},
   {"ActBossAwardDefinitionID":3,"ActDiffDefinitionID":21,"GoodsType":4,"GoodsID":7001,"WhichWeek":2},
   {"ActBossAwardDefinitionID":4,"ActDiffDefinitionID":21,"GoodsType":12,"GoodsID":601,"WhichWeek":2},
   {"ActBossAwardDefinitionID":5,"ActDiffDefinitionID":21,"GoodsType":18,"GoodsID":801,"WhichWeek":2},
   {"ActBossAwardDefinitionID":6,"ActDiffDefinitionID":21,"GoodsType":6,"GoodsID":0,"WhichWeek":2},
   {"ActBossAwardDefinitionID":7,"ActDiffDefinitionID":21,"GoodsType":6,"GoodsID":0,"WhichWeek":2},
   {"ActBossAwardDefinitionID":8,"ActDiffDefinitionID":21,"GoodsType":3,"GoodsID":501,"WhichWeek":1},
   {"ActBossAwardDefinitionID":9,"ActDiffDefinitionID":21,"GoodsType":6,"GoodsID":0,"WhichWeek":3},
   {"ActBossAwardDefinitionID":10,"ActDiffDefinitionID":21,"GoodsType":7,"GoodsID":0,"WhichWeek":3},
   {"ActBossAwardDefinitionID":11,"ActDiffDefinitionID":21,"GoodsType":11,"GoodsID":602,"WhichWeek":3},
   {"ActBossAwardDefinitionID":12,"ActDiffDefinitionID":21,"GoodsType":13,"GoodsID":603,"WhichWeek":3}]}],
 "attackGlodenCoin":[{"ActGlodenCoinDefinition":[
   {"ActDiffDefinitionID":11,"WhichWeek":1,"LimitType":1,"LimitAmount":20,"GoalType":2,"BeadType":2,"GoalAmount":30,"GoalAward":500},
   {"ActDiffDefinitionID":11,"WhichWeek":2,"LimitType":2,"LimitAmount":60,"GoalType":1,"BeadType":3,"GoalAmount":40,"GoalAward":600},
   {"ActDiffDefinitionID":11,"WhichWeek":3,"LimitType":3,"LimitAmount":90,"GoalType":3,"BeadType":6,"GoalAmount":50,"GoalAward":700}]}],
 "attackMonster":[{"ActAttackMonsterDefinition":[{"ActDiffDefinitionID":31,"WhichWeek":2,"ActMonstersDefinition":[
   {"WaveOrder":1,"MonsterDefinitionID":301,"MonsterLevel":1},{"WaveOrder":1,"MonsterDefinitionID":302,"MonsterLevel":2},
   {"WaveOrder":2,"MonsterDefinitionID":301,"MonsterLevel":3},{"WaveOrder":2,"MonsterDefinitionID":302,"MonsterLevel":4},
   {"WaveOrder":3,"MonsterDefinitionID":301,"MonsterLevel":5},{"WaveOrder":3,"MonsterDefinitionID":302,"MonsterLevel":6},
   {"WaveOrder":4,"MonsterDefinitionID":301,"MonsterLevel":7},{"WaveOrder":4,"MonsterDefinitionID":302,"MonsterLevel":8},
   {"WaveOrder":5,"MonsterDefinitionID":301,"MonsterLevel":9}]}],
  "ActMonstersAwardDefinition":[{"ActMonstersAwardDefinitionID":1,"ActDiffDefinitionID":31,"GoodsType":3,"GoodsID":501}]}]}})";

// Each test starts on Monday of week 2 at 10:00 with a level 20 player and small definition
// tables. The activity levels in kActivities are not part of that: a test that needs them calls
// loadActivities itself. Tests then push windows through the driver d and read widgets by name.
class ActInsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d.setClock(kMonday + 10 * kHour);
        d.player("\"Level\":20");
        d.definitions("ActDiffDefinition", kDiffs);
        // The boss opens on Sunday only, so on the fixture's Monday it is closed. Tests that tap
        // boss buttons in the list replace this row first; tests that push the boss window
        // directly do not need to.
        setActInstances("0000001", "1111111", "1111111");
        // Icons are all different within these tables, so a picture found in a window tells which
        // row it came from. Hero 9001 has HeroNum 1, the number that boss award 1 carries as its
        // GoodsID.
        d.definitions("HeroDefinition",
                      R"([{"HeroDefinitionID":9001,"HeroNum":1,"MinStars":1,"SmallIcon":"littlecard0001.png","Porperty":2},)"
                      R"({"HeroDefinitionID":9002,"HeroNum":2,"MinStars":3,"SmallIcon":"littlecard0002.png","Porperty":4}])");
        d.definitions("MonsterDefinition",
                      R"([{"MonsterDefinitionID":301,"MonsterIcon":"littlecard0003.png","MonsterStar":2,"MonsterType":1},)"
                      R"({"MonsterDefinitionID":302,"MonsterIcon":"littlecard0004.png","MonsterStar":4,"MonsterType":5}])");
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":7001,"SkillName":"Quake","SkillIcon":"littlecard0005.png"}])");
        d.definitions("ExpCardDefinition", R"([{"ExpCardDefinitionID":501,"SmallIcon":"littlecard0006.png"}])");
        // Each row's type and id pair matches an award in kActivities: 12 with 601 in week 2, and
        // 11 with 602 and 13 with 603 in week 3.
        d.definitions("GoodsDefinition", R"([{"GoodsID":601,"GoodsType":12,"GoodsIcon":"FriendIcon.png"},)"
                                         R"({"GoodsID":602,"GoodsType":11,"GoodsIcon":"goods_1.png"},)"
                                         R"({"GoodsID":603,"GoodsType":13,"GoodsIcon":"goods_2.png"}])");
        d.definitions("SymbolDefinition", R"([{"SymbolDefinitionID":801,"SymbolIcon":"recommend.png"}])");
    }
    // The golden coin attack switches the game state, loads the egg puzzle and stores a fight
    // record. These singletons outlive a test, so they are purged here to keep one test's state
    // out of the next. This runs while the driver d still exists, because fixture members are
    // destroyed after TearDown.
    void TearDown() override
    {
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
        CGameState_Egg::purgeShared();
        CInstanceSyncData::purgeShared();
    }
    // Sets all three rows in one call, with the flags in the order boss, coin, monsters and the
    // same number of plays for each.
    void setActInstances(const char* szBoss, const char* szCoin, const char* szMonsters, int nPlays = 3)
    {
        d.definitions("ActInstanceDefinition", "[" + actInstance(1, nPlays, szBoss) + "," +
                                                   actInstance(2, nPlays, szCoin) + "," +
                                                   actInstance(3, nPlays, szMonsters) + "]");
    }
    // The ASSERT leaves only this helper when parsing fails; the test goes on and its later checks
    // fail as well.
    void loadActivities() { ASSERT_TRUE(CInstanceData::shared()->parseActInsJsonData(const_cast<char*>(kActivities))); }
    // Records a failure on null but still returns, so callers assert the pointer before using it.
    CGuiInstance_ActIns* openList()
    {
        auto* p = d.push<CGuiInstance_ActIns>(E_UIWND_Instance_ActIns);
        EXPECT_NE(nullptr, p);
        return p;
    }
    // Runs one frame after the pop, so that the manager has had a step before the test opens the
    // window again or checks what is left.
    void close(E_UIWindowId eId)
    {
        d.manager()->popUIWnd(eId);
        d.step(1);
    }

    WindowDriver d;
};

}  // namespace

// The activity day starts at 05:00, not at midnight: until 04:59:59 the flag of the day before
// still counts. Each case gives the three types the same flags, so one expected value serves for
// all of them.
TEST_F(ActInsTest, OpenRuleFollowsTheStoredWeekdayWithTheFiveOClockBoundary)
{
    struct Case
    {
        const char* name;
        const char* flags;  // Monday to Sunday
        long clock;
        bool holiday;
        bool open;
    };
    const Case cases[] = {
        {"Sunday only, Monday 04:59:59", "0000001", kMonday + 5 * kHour - 1, false, true},
        {"Sunday only, Monday 05:00:00", "0000001", kMonday + 5 * kHour, false, false},
        {"Monday only, Monday 04:59:59", "1000000", kMonday + 5 * kHour - 1, false, false},
        {"Monday only, Monday 05:00:00", "1000000", kMonday + 5 * kHour, false, true},
        {"Saturday only, Sunday 04:00:00", "0000010", kMonday - 20 * kHour, false, true},
        {"never, holiday at 03:00", "0000000", kMonday + 3 * kHour, true, true},
        {"never, holiday at 23:00", "0000000", kMonday + 23 * kHour, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.setClock(c.clock);
        setActInstances(c.flags, c.flags, c.flags);
        // The else branch writes an empty table, so a holiday from one case cannot keep a later
        // one open. The ActivityType that opens the activities is 15; type 16, used in the golden
        // coin test, multiplies the award instead.
        d.definitions("HolidayActDefinition",
                      c.holiday ? R"([{"HolidayActDefinitionID":1,"HolidayStartingDate":"2026-01-01 00:00:00",)"
                                  R"("HolidayEndDate":"2026-01-31 00:00:00","Ratio":1,"ActivityType":15}])"
                                : "[]");
        CGuiInstance_ActIns* p = openList();
        ASSERT_NE(nullptr, p);
        for (int nType = 1; nType <= 3; ++nType) {
            EXPECT_EQ(c.open, p->isActInsActive(nType)) << "type " << nType;
            // The info text and the description exclude each other: an open activity shows its
            // plays, a closed one the days on which it opens.
            EXPECT_EQ(c.open, d.shown(p, ("Text_Info_" + std::to_string(nType)).c_str()));
            EXPECT_EQ(!c.open, d.shown(p, ("Text_Attack_" + std::to_string(nType) + "_Desc").c_str()));
        }
        // Only types 1 to 3 exist. The numbers on either side are closed even in the cases where a
        // holiday opens everything.
        EXPECT_FALSE(p->isActInsActive(0));
        EXPECT_FALSE(p->isActInsActive(4));
        // The window has to go before the next case, which needs a new one that reads the changed
        // clock and tables.
        close(E_UIWND_Instance_ActIns);
    }
}

TEST_F(ActInsTest, ListShowsPlaysDaysAndTheDifficultiesThePlayerMayEnter)
{
    // The boss opens Monday, Wednesday and Friday; the coin is played 3 of 3 times today.
    d.definitions("ActInstanceDefinition", "[" + actInstance(1, 3, "1010100") + "," + actInstance(2, 3, "1111111") +
                                               "," + actInstance(3, 3, "1111111") + "]");
    d.userRecords(playedToday(2, 3));
    d.setClock(kMonday + 24 * kHour + 10 * kHour);  // Tuesday: closed
    CGuiInstance_ActIns* p = openList();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(d.shown(p, "Text_Attack_1_Desc"));
    // The flags 1010100 name three days. The first appears plainly as Monday, later ones take the
    // suffix 1, PauseMark stands between them and Open ends the line.
    EXPECT_EQ("MondayPauseMarkWednesday1PauseMarkFriday1Open", d.text(p, "Text_Attack_1_Desc"));
    EXPECT_FALSE(d.shown(p, "Text_Info_1"));
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(d.enabled(p, ("Button_Attack_1_Diff_" + std::to_string(i)).c_str()));
    close(E_UIWND_Instance_ActIns);

    // Back on Monday, which is set in 1010100, so the same definitions now give an open boss. The
    // list is opened anew because the first one was drawn for Tuesday.
    d.setClock(kMonday + 10 * kHour);
    p = openList();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(2, p->getWhichWeek());
    EXPECT_EQ(1, p->getWeekday());
    // Boss: four difficulties, the third above the player's level 20.
    const bool bossButtons[] = {true, true, false, true, false, false};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(bossButtons[i - 1], d.enabled(p, ("Button_Attack_1_Diff_" + std::to_string(i)).c_str())) << i;
    }
    // Coin: open but used up.
    EXPECT_TRUE(d.shown(p, "Text_Info_2"));
    // Num_1 is what is left and Num_2 what the day allows: 3 - 3 = 0 of 3. The player's level
    // would permit both coin difficulties, so the disabled buttons below come from the used-up
    // plays alone.
    EXPECT_EQ("0", d.text(p, "Text_2_Num_1"));
    EXPECT_EQ("3", d.text(p, "Text_2_Num_2"));
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(d.enabled(p, ("Button_Attack_2_Diff_" + std::to_string(i)).c_str()));
    EXPECT_EQ("3", d.text(p, "Text_3_Num_1"));
    // Buttons follow the position in the list, not the Difficulty field: the only monster row has
    // Difficulty 2 and yet sits on button 1.
    EXPECT_TRUE(d.enabled(p, "Button_Attack_3_Diff_1"));
    EXPECT_FALSE(d.enabled(p, "Button_Attack_3_Diff_2"));
}

// A tap on a difficulty the player's level keeps locked says the level it needs; a tap on a
// button without a difficulty, or on an enabled one, says nothing of the kind.
TEST_F(ActInsTest, ALockedDifficultySaysTheLevelItNeeds)
{
    // The boss must be open here, otherwise its buttons would be disabled because of the day and
    // the level would not be what locks them.
    setActInstances("1111111", "1111111", "1111111");
    CGuiInstance_ActIns* p = openList();
    ASSERT_NE(nullptr, p);
    ASSERT_FALSE(d.enabled(p, "Button_Attack_1_Diff_3"));
    // The button is disabled, yet the tap must still reach the window, since that is where the
    // prompt comes from. Difficulty 23 needs level 30 and the player has 20.
    d.tap(p, "Button_Attack_1_Diff_3");
    d.step(1);
    EXPECT_EQ("LevelLimit(30)", d.promptTexts());
    EXPECT_FALSE(d.isOpen(E_UIWND_InsActAtkBoss));
    // Without this wait the old prompt would still be up and the empty checks below would read it.
    d.step(120);  // the prompt fades
    // The boss has four difficulties and the monsters one, so neither of these buttons has a row
    // from which a level could be named.
    for (const char* szButton : {"Button_Attack_1_Diff_5", "Button_Attack_3_Diff_2"}) {
        d.tap(p, szButton);
        d.step(1);
        EXPECT_EQ("", d.promptTexts()) << szButton;
    }
}

// Event 0 redraws the type that was tapped last, so this test checks it twice: before any tap,
// when there is no such type, and after the taps, when it is the monsters. The activity levels are
// not loaded, because only the opening and its parameters matter here.
TEST_F(ActInsTest, ADifficultyOpensItsEntryWindowWithTheWeekAndEventZeroRedraws)
{
    d.definitions("ActInstanceDefinition", "[" + actInstance(1, 3, "1111111") + "," + actInstance(2, 3, "1111111") +
                                               "," + actInstance(3, 3, "1111111") + "]");
    CGuiInstance_ActIns* p = openList();
    ASSERT_NE(nullptr, p);
    // Event 0 before any tap: nothing to redraw.
    d.userRecords(playedToday(1, 1));
    d.manager()->postEvent(E_UIWND_Instance_ActIns, 0);
    d.step(1);
    // One boss play is on record by now, so a redraw would show 2. The unchanged 3 and the last
    // type of -1 show that nothing was redrawn.
    EXPECT_EQ("3", d.text(p, "Text_1_Num_1"));
    EXPECT_EQ(-1, p->getLastType());

    struct Case
    {
        const char* button;
        E_UIWindowId opens;
        std::vector<int> params;
    };
    // The monsters have to stay last, because the event after the loop is expected to redraw the
    // type of the last tap. The parameters are the difficulty id and the week, so boss button 2
    // gives 22 and 2.
    const Case cases[] = {
        {"Button_Attack_1_Diff_2", E_UIWND_InsActAtkBoss, {22, 2}},
        {"Button_Attack_2_Diff_1", E_UIWND_InsActAtkCoin, {11, 2}},
        {"Button_Attack_3_Diff_1", E_UIWND_InsActAtkTM, {31, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int nSounds = d.effects("sfxBtnCommon01");
        d.tap(p, c.button);
        ASSERT_TRUE(d.isOpen(c.opens));
        // Each case opens a different window, so exactly one opening is on record for it.
        ASSERT_EQ(1u, d.openedWith(c.opens).size());
        EXPECT_EQ(c.params, ints(d.openedWith(c.opens)[0]));
        // The count taken before the tap has to stay the same: these buttons do not play the
        // common button sound.
        EXPECT_EQ(nSounds, d.effects("sfxBtnCommon01"));
        close(c.opens);
    }
    // After a battle of the monsters the result posts event 0: their plays are read again.
    d.userRecords(playedToday(3, 2));
    d.manager()->postEvent(E_UIWND_Instance_ActIns, 0);
    d.step(1);
    // 3 allowed less the 2 just recorded leaves 1.
    EXPECT_EQ("1", d.text(p, "Text_3_Num_1"));
    EXPECT_EQ("3", d.text(p, "Text_1_Num_1")) << "only the last type tapped is redrawn";
}

// Gold, diamonds and goods of the kinds the boss window has no case of its own for show the icon
// every goods box gives them.
TEST_F(ActInsTest, BossAwardsOfEveryKindShowAnIcon)
{
    loadActivities();
    // Week 3 has no boss team in kActivities, only awards 9 to 12, so the awards are found
    // independently of the team.
    auto* pBoss = d.push<CGuiInsActAtkBoss>(E_UIWND_InsActAtkBoss, {21, 3});
    ASSERT_NE(nullptr, pBoss);
    const char* const icons[] = {"register_gold.png", "register_diamond.png", "goods_1.png", "goods_2.png"};
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        // Week 3 has four awards, so the fifth box has to be hidden; it has no icon to compare and
        // the loop skips the rest.
        EXPECT_EQ(i <= 4, d.shown(pBoss, ("Custom_Award_" + n).c_str())) << i;
        if (i > 4) continue;
        EXPECT_EQ(icons[i - 1], d.image(pBoss, ("Textrue_Award_" + n + "_Icon").c_str())) << i;
        EXPECT_FALSE(d.shown(pBoss, ("Textrue_Award_" + n + "_Piece").c_str())) << i;
    }
}

// Follows both entry windows from their level data to the hero choice. The boss is opened with
// week 2 although its day is closed, since the entry window is pushed directly and not through the
// list.
TEST_F(ActInsTest, BossAndMonsterWindowsShowTheirLevelAwardsAndLeadToTheHeroChoice)
{
    loadActivities();
    d.userRecords(playedToday(1, 5));
    auto* pBoss = d.push<CGuiInsActAtkBoss>(E_UIWND_InsActAtkBoss, {21, 2});
    ASSERT_NE(nullptr, pBoss);
    EXPECT_EQ("I", d.text(pBoss, "Text_Title_Diff"));
    // 3 allowed less 5 played.
    EXPECT_EQ("-2", d.text(pBoss, "Text_Num_1")) << "more plays than allowed show as a negative number";
    EXPECT_EQ("3", d.text(pBoss, "Text_Num_2"));
    EXPECT_EQ("5", d.text(pBoss, "Text_Stamina"));
    const char* const levels[] = {"Lv.11", "Lv.12", "Lv.13"};
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        // The team has three members, so boxes 4 and 5 have to be hidden. Heroes 1 and 3 are the
        // same definition at levels 11 and 13, which shows that the level comes from the team row
        // and not from the hero.
        EXPECT_EQ(i <= 3, d.shown(pBoss, ("Textrue_Monster_" + n).c_str())) << i;
        if (i <= 3) {
            EXPECT_EQ(levels[i - 1], d.text(pBoss, ("Text_Level_" + n).c_str()));
        }
    }
    EXPECT_EQ("littlecard0002.png", d.image(pBoss, "Textrue_Monster_2"));
    EXPECT_EQ("Quake", d.text(pBoss, "Text_TeamSkill"));
    struct Award
    {
        const char* icon;
        const char* frame;
        bool piece;
    };
    // In the order of awards 1 to 5 of week 2. Award 4 has the same frame as the hero piece in
    // award 1 but no piece mark, so frame and mark are checked apart. Week 2 has seven awards, of
    // which the loop reads the first five boxes.
    const Award awards[] = {{"littlecard0001.png", "littlecard_frame_piece.png", true},
                            {"littlecard0006.png", "littlecard_frame_exp.png", false},
                            {"littlecard0005.png", "littlecard_frame_skill.png", false},
                            {"FriendIcon.png", "littlecard_frame_piece.png", false},
                            {"recommend.png", "littlecard_frame_symbol.png", false}};
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(d.shown(pBoss, ("Custom_Award_" + n).c_str()));
        EXPECT_EQ(awards[i - 1].icon, d.image(pBoss, ("Textrue_Award_" + n + "_Icon").c_str()));
        EXPECT_EQ(awards[i - 1].frame, d.image(pBoss, ("Textrue_Award_" + n + "_Frame").c_str()));
        EXPECT_EQ(awards[i - 1].piece, d.shown(pBoss, ("Textrue_Award_" + n + "_Piece").c_str()));
    }
    // Pressing the skill card's button opens tip 7 above it; releasing closes it.
    const cocos2d::CCPoint at = wndtest::centreOf(pBoss, "Button_Award_3");
    // Press and release are sent separately, because the tip is open only in between and a full
    // tap would already have closed it.
    d.harness().touchBegan(at.x, at.y);
    ASSERT_TRUE(d.isOpen(E_UIWND_CommonSkillTip));
    cc_params& tip = d.openedWith(E_UIWND_CommonSkillTip).back();
    ASSERT_EQ(5, tip.size());
    // 7001 is the GoodsID of the third award, a skill. The boss's team skill has the same id.
    EXPECT_EQ(7001, tip.get_param(1)->getInt());
    d.harness().touchEnded(at.x, at.y);
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_CommonSkillTip));

    d.tap(pBoss, "Button_Attack");
    d.step(1);
    // The entry window closes itself as it hands over, so only the hero choice remains.
    EXPECT_FALSE(d.isOpen(E_UIWND_InsActAtkBoss));
    ASSERT_EQ(1u, d.openedWith(E_UIWND_InstanceTeam).size());
    // After the leading 3 come the difficulty, the week and the activity type: 21, 2 and 1 for the
    // boss. The monsters below give 31, 2 and 3 in the same places.
    EXPECT_EQ((std::vector<int>{3, 21, 2, 1}), ints(d.openedWith(E_UIWND_InstanceTeam)[0]));
    // Closed so that the monster window is pushed without the hero choice still open; the openings
    // stay on record, which is why the last check reads the latest one.
    close(E_UIWND_InstanceTeam);

    auto* pWaves = d.push<CGuiInsActAtkTM>(E_UIWND_InsActAtkTM, {31, 2});
    ASSERT_NE(nullptr, pWaves);
    EXPECT_EQ("II", d.text(pWaves, "Text_Title_Diff"));
    // The nine wave entries have levels 1 to 9 in order, so the first seven boxes have to show
    // Lv.1 to Lv.7 across the waves.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_TRUE(d.shown(pWaves, ("Textrue_Monster_" + std::to_string(i)).c_str())) << i;
        EXPECT_EQ("Lv." + std::to_string(i), d.text(pWaves, ("Text_Level_" + std::to_string(i)).c_str()));
    }
    EXPECT_EQ("littlecard0004.png", d.image(pWaves, "Textrue_Monster_2"));
    EXPECT_TRUE(d.shown(pWaves, "Custom_Award_1"));
    EXPECT_FALSE(d.shown(pWaves, "Custom_Award_2"));
    d.tap(pWaves, "Button_Attack");
    d.step(1);
    EXPECT_EQ((std::vector<int>{3, 31, 2, 3}), ints(d.openedWith(E_UIWND_InstanceTeam).back()));
}

// Two kinds of failure are covered. With both parameters but no matching level the window is drawn
// and its attack disabled; with too few parameters it is not drawn at all. In both, the attack
// must leave no trace: no hero choice, no game state, no stored record.
TEST_F(ActInsTest, WithoutALevelOrParametersAttackDoesNothing)
{
    loadActivities();
    struct Case
    {
        const char* name;
        E_UIWindowId window;
        std::vector<int> params;  // empty: opened without
        bool drawn;
    };
    const Case cases[] = {
        {"boss week 6", E_UIWND_InsActAtkBoss, {21, 6}, true},
        {"monsters week 6", E_UIWND_InsActAtkTM, {31, 6}, true},
        {"coin week 6", E_UIWND_InsActAtkCoin, {11, 6}, true},
        {"boss unknown difficulty", E_UIWND_InsActAtkBoss, {99, 2}, true},
        {"boss without parameters", E_UIWND_InsActAtkBoss, {}, false},
        {"coin with one parameter", E_UIWND_InsActAtkCoin, {11}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nLogs = d.logLines("no activity level");
        cc_params params;
        for (int n : c.params) params.push_back(n);
        // The last argument says whether parameters are passed at all, which is different from
        // passing an empty list.
        CUIWindow* p = d.pushWindow(c.window, params, !c.params.empty());
        ASSERT_NE(nullptr, p);
        // The slots keep their layout state; the attack shows it cannot be used.
        if (c.window != E_UIWND_InsActAtkCoin) {
            EXPECT_TRUE(d.shown(p, "Textrue_Monster_1"));
        }
        // An undrawn window leaves the button as the layout has it, enabled, and its plays text
        // empty. Only drawing finds that the level is missing and disables the button.
        EXPECT_EQ(!c.drawn, d.enabled(p, "Button_Attack"));
        EXPECT_EQ(c.drawn ? "3" : "", d.text(p, "Text_Num_2"));
        d.tap(p, "Button_Attack");
        // Called as a tap on an enabled button would call it.
        static_cast<CGuiInsActAtkBase*>(p)->onBtnClick_Button_Attack();
        d.step(1);
        EXPECT_TRUE(d.isOpen(c.window));
        EXPECT_TRUE(d.openedWith(E_UIWND_InstanceTeam).empty());
        EXPECT_EQ(eGameState_None, CGameStateManager::shared()->getCurrentGameStateType());
        EXPECT_TRUE(CInstanceSyncData::shared()->getSetFileIDs(true).empty());
        // One line in all for opening, tapping and calling the handler of a drawn window, and none
        // for an undrawn one.
        EXPECT_EQ(nLogs + (c.drawn ? 1 : 0), d.logLines("no activity level"));
        close(c.window);
    }
    // The monster awards do not depend on the week.
    CUIWindow* p = d.push(E_UIWND_InsActAtkTM, {31, 6});
    EXPECT_TRUE(d.shown(p, "Custom_Award_1"));
}

// Each week of difficulty 11 uses another goal type and another limit type, so three weeks cover
// all three goal rows and all three limits.
TEST_F(ActInsTest, GoldenCoinShowsGoalLimitAndAward)
{
    loadActivities();
    struct Case
    {
        int week;
        bool goals[3];
        const char* amount;
        const char* bead;  // of the shown goal, or null
        const char* limit;
        float limitX;
        float text5X;
        const char* award;
    };
    const Case cases[] = {
        {1, {false, true, false}, "30", "pearl_fire.png", "Limit_Step(20)", 179, 212, "500"},
        {2, {true, false, false}, "40", nullptr, "Limit_Time(60)", 187, 228, "600"},
        {3, {false, false, true}, "50", "InsAct_Bead_heart.png", "Limit_BeadNum(90)", 209, 272, "700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.week);
        CUIWindow* p = d.push(E_UIWND_InsActAtkCoin, {11, c.week});
        ASSERT_NE(nullptr, p);
        EXPECT_EQ("I", d.text(p, "Text_Title_Diff"));
        for (int g = 1; g <= 3; ++g) {
            EXPECT_EQ(c.goals[g - 1], d.shown(p, ("Custom_Goal_" + std::to_string(g)).c_str())) << g;
            if (c.goals[g - 1]) {
                EXPECT_EQ(c.amount, d.text(p, ("Text_GoalAmount_" + std::to_string(g)).c_str()));
                // Only goals 2 and 3 are checked for a bead picture. This also keeps the null bead
                // of week 2, whose goal is 1, out of the comparison.
                if (g > 1) {
                    EXPECT_EQ(c.bead, d.image(p, ("Textrue_BeadType_" + std::to_string(g)).c_str()));
                }
            }
        }
        EXPECT_EQ(c.limit, d.text(p, "Text_Limit"));
        EXPECT_FLOAT_EQ(c.limitX, d.position(p, "Text_Limit").x);
        EXPECT_FLOAT_EQ(c.text5X, d.position(p, "Text_5").x);
        EXPECT_EQ(c.award, d.text(p, "Text_Award"));
        close(E_UIWND_InsActAtkCoin);
    }
    // A holiday doubling the activity drops.
    d.definitions("HolidayActDefinition", R"([{"HolidayActDefinitionID":1,"HolidayStartingDate":"2026-01-01 00:00:00",)"
                                          R"("HolidayEndDate":"2026-01-31 00:00:00","Ratio":2,"ActivityType":16}])");
    // Difficulty 12 has no level in kActivities, yet its title is drawn: VII comes from the
    // Difficulty 7 in the definition table.
    CUIWindow* p = d.push(E_UIWND_InsActAtkCoin, {12, 2});
    EXPECT_EQ("VII", d.text(p, "Text_Title_Diff"));
    close(E_UIWND_InsActAtkCoin);
    p = d.push(E_UIWND_InsActAtkCoin, {11, 2});
    // The award keeps its base of 600 and shows the holiday's Ratio 2 beside it, not a product of
    // 1200.
    EXPECT_EQ("Multiply(600)(2)", d.text(p, "Text_Award"));
}

// The coin skips the hero choice and goes straight to the egg puzzle. The test follows the level
// into the game state and into the record file on disk.
TEST_F(ActInsTest, GoldenCoinAttackStartsTheEggPuzzleWithItsLevelAndRecord)
{
    loadActivities();
    CUIWindow* p = d.push(E_UIWND_InsActAtkCoin, {11, 3});
    ASSERT_NE(nullptr, p);
    d.fire(p, "Button_Attack");
    EXPECT_EQ(eGameState_Egg, CGameStateManager::shared()->getCurrentGameStateType());
    CGameState_Egg* pEgg = CGameState_Egg::shared();
    EXPECT_EQ(0, pEgg->getAwardGold());
    EXPECT_EQ(0, pEgg->getAwardExp());
    // This 3 is not the coin's activity type, which is 2; the boss and monster windows pass the
    // same leading 3 to the hero choice.
    EXPECT_EQ(3, pEgg->getInstanceType());
    EXPECT_EQ(11, pEgg->getLoadedActDiffID());
    EXPECT_EQ(3, pEgg->getLoadedWhichWeek());
    // The ids are copied into a set of strings, so the size check counts distinct records and
    // begin() gives the only one.
    const std::set<std::string> ids = [] {
        std::set<std::string> s;
        for (const std::string& id : CInstanceSyncData::shared()->getSetFileIDs(true)) s.insert(id);
        return s;
    }();
    ASSERT_EQ(1u, ids.size());
    char* pData = nullptr;
    long nSize = 0;
    // readFile allocates the buffer and the caller releases it with delete[].
    ASSERT_TRUE(KelvoDB::CKVFileAccess::readFile(KelvoDB::LDBT_InstanceSyncData, ids.begin()->c_str(), &pData, &nSize));
    // Built with the size that was read, so the buffer does not need a terminating zero. The
    // buffer is freed before the next ASSERT, which could leave the test early.
    const std::string strText(pData, static_cast<std::size_t>(nSize));
    delete[] pData;
    SC_ActInsSync_FightRecord record;
    ASSERT_TRUE(CInstanceSyncData::shared()->parseJson_fromJsonFile_ActIns(strText.c_str(), record));
    EXPECT_EQ(11, record.ActDiffDefinitionID);
    EXPECT_EQ(3, record.WhichWeek);
    EXPECT_EQ(0, record.HeroFlag);
    // The window closes only after a frame has run, so it is checked after the step.
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_InsActAtkCoin));
}

// Real pixels of the hub with its islands and badges, the activity list and the golden coin:
// each picture is written and is neither blank nor one colour. TARNELS_SHOT_DIR keeps copies.
TEST(ActInsScreens, PixelModeDrawsTheHubAndTheActivityWindows)
{
    // The fixture is not used here, so every case sets up its own player, clock and tables.
    struct Case
    {
        const char* name;
        E_UIWindowId window;
        std::vector<int> params;
    };
    const Case cases[] = {
        {"hub", E_UIWND_MainScene_V2, {}},
        {"activities", E_UIWND_Instance_ActIns, {}},
        {"golden_coin", E_UIWND_InsActAtkCoin, {11, 3}},
        {"boss", E_UIWND_InsActAtkBoss, {21, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each case keeps windows and data of one picture out of the next;
        // kPixels makes it draw for real.
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        // The shipped text's length, which the limit row's fixed positions are laid out for.
        windowkit::setStrText("Limit_BeadNum", "%d颗珠子");
        // 13:00 lies inside the 12:00 to 14:00 stamina pickup defined below.
        d.setClock(kMonday + 13 * kHour);
        d.player("\"Level\":20");
        d.definitions("ActDiffDefinition", kDiffs);
        // The boss flags are Wednesday, Friday and Sunday, so on this Monday the activity list is
        // drawn with one closed and two open activities.
        d.definitions("ActInstanceDefinition", "[" + actInstance(1, 3, "0010101") + "," + actInstance(2, 3, "1111111") +
                                                   "," + actInstance(3, 3, "1111111") + "]");
        d.definitions("StaminaPickupDefinition",
                      R"([{"StaminaPickupDefinitionID":1,"StartingTime":"12:00:00","EndingTime":"14:00:00","StaminaAmount":30}])");
        d.definitions("HeroDefinition", R"([{"HeroDefinitionID":9001,"HeroNum":1,"MinStars":1,"SmallIcon":"littlecard0001.png","Porperty":2}])");
        ASSERT_TRUE(CInstanceData::shared()->parseActInsJsonData(const_cast<char*>(kActivities)));
        CTarnelsDelegate::shared()->setMailBadge(true);
        cc_params params;
        for (int n : c.params) params.push_back(n);
        ASSERT_NE(nullptr, d.pushWindow(c.window, params, !c.params.empty()));
        // Lets thirty frames pass before the picture is taken.
        d.step(30);
        ASSERT_TRUE(d.keepScreenshot(c.name + std::string(".png")));
        EXPECT_TRUE(d.looksDrawn());
    }
}
