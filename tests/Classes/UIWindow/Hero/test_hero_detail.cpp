// The hero detail window (window 20): its parts and states, the evolution and skill-up requests
// over loopback with the evolution animation, and the buttons that open other windows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/Hero/GuiHeroSelected.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "hero_detail_env.h"
#include "modules/UIWidget/UINode.h"
#include "spine/SkeletonAnimation.h"

namespace herotest {
namespace {

// One stack of five cards is enough for the upgrade button to open window 74 or prompt about
// something else. open() passes "[]" instead when a case needs the player to have no exp cards.
const char* const kOneStack = R"([{"TNUserExpCardsID":"s100","ExpCardNum":1,"Amount":5}])";

// Adds the steps the cases share on top of HeroDetailTest: open() puts one hero into the records
// and shows window 20 for it, confirmAndPump() sends what a button asked for, and closeAll()
// clears the screen so that several cases can run within one test.
class HeroDetailWindowTest : public HeroDetailTest
{
protected:
    // Stores the card with its pieces and skill cards, makes it the current hero, and only then
    // pushes the window, which is given no key and so relies on the data already set. The checks
    // are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value;
    // a caller that needs the pointer asserts it itself.
    CGuiHeroSelected* open(const HeroCard& card, int nPieces, int nSkillCards, bool bStacks = true)
    {
        cards({card}, nPieces, nSkillCards, bStacks ? kOneStack : "[]");
        EXPECT_TRUE(data()->setHeroData(card.key.c_str()));
        data()->m_nHeroIndex = 0;
        auto* w = d.push<CGuiHeroSelected>(E_UIWND_HeroSelected);
        EXPECT_TRUE(w);
        d.step(1);
        return w;
    }
    // Pops the two windows that a case may have opened over the detail window, then the detail
    // window itself. All three are popped whether or not the case opened them, so one call serves
    // every row of a table.
    void closeAll()
    {
        d.manager()->popUIWnd(E_UIWND_PromptHandle);
        d.manager()->popUIWnd(E_UIWND_HeroUpgrade);
        d.manager()->popUIWnd(E_UIWND_HeroSelected);
        d.step(2);
        // Prompts fade away; the next case starts with none on the screen.
        for (int i = 0; i < 300 && !d.prompts().empty(); ++i) d.step(1);
    }
    std::string confirmText()
    {
        auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
        return pPrompt && d.isOpen(E_UIWND_PromptHandle) ? pPrompt->getContent() : "<none>";
    }
    // Confirms window 84 through its own button and waits for the reply.
    void confirmAndPump()
    {
        auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
        // A failed ASSERT leaves only this helper, not the test that called it; the caller runs on
        // and its own checks fail after this one.
        ASSERT_TRUE(pPrompt && d.isOpen(E_UIWND_PromptHandle));
        d.fire(pPrompt, "Button_Confirm");
        ASSERT_TRUE(d.pump());
    }
};

TEST_F(HeroDetailWindowTest, ButtonsFollowTheStatesOfTheHero)
{
    struct Case
    {
        const char* what;
        HeroCard card;
        int pieces;
        int skillCards;
        // False leaves the player without any exp card stack, which is what the "no exp cards" row
        // needs.
        bool stacks;
        int gold;
        const char* button;
        const char* prompt;   // "<none>" when none is expected
        const char* confirm;  // window 84's text, or "<none>"
    };
    // Sets just the three values the rows vary; key, definition and the other fields keep the
    // defaults of HeroCard.
    auto card = [](int level, int stars, int skillLevel) {
        HeroCard c;
        c.level = level;
        c.stars = stars;
        c.skillLevel = skillLevel;
        return c;
    };
    // The rows also fix the order of the checks. For evolution, level 5 with no pieces and no gold
    // prompts about the level, and level 30 with 3 pieces and no gold prompts about the pieces, so
    // level comes before pieces and pieces before gold. The price is 5000: 4999 is refused and
    // 5000 is enough. Skill-up differs, as its confirmation for 1000 opens with 0 gold.
    const Case cases[] = {
        {"at the level cap", card(20, 2, 1), 0, 0, true, 100000, "Button_Upgrade", "HeroLvLimitPrompt", "<none>"},
        {"no exp cards", card(5, 2, 1), 0, 0, false, 100000, "Button_Upgrade", "ExpCardNumZero", "<none>"},
        {"below MaxLevel, nothing else either", card(5, 2, 1), 0, 0, true, 0, "Button_Evolution",
         "E_Btn_HeroEvoEventLvNotEnough", "<none>"},
        {"pieces short", card(30, 2, 1), 3, 0, true, 0, "Button_Evolution", "E_Btn_HeroEvoEventPieceNotEnough", "<none>"},
        {"max star", card(30, 5, 1), 10, 0, true, 0, "Button_Evolution", "E_Btn_HeroEvoEventMaxStarLv", "<none>"},
        {"gold short", card(30, 2, 1), 10, 0, true, 4999, "Button_Evolution", "GoldNotEnough", "<none>"},
        {"evolution ready", card(30, 2, 1), 10, 0, true, 5000, "Button_Evolution", "<none>", "HeroEvoCostConfirm(5000)"},
        {"skill level at the star count", card(5, 3, 3), 0, 30, true, 0, "Button_SkillUp", "E_Btn_SkillUpEventStarLvLimit",
         "<none>"},
        {"skill cards short", card(5, 2, 1), 0, 3, true, 0, "Button_SkillUp", "E_Btn_SkillUpEventNotEnough", "<none>"},
        {"skill-up ready", card(5, 2, 1), 0, 8, true, 0, "Button_SkillUp", "<none>", "HeroSkillUpCostConfirm(1000)"},
        {"skill at its MaxLevel", card(5, 5, 5), 0, 99, true, 0, "Button_SkillUp", "E_Btn_SkillUpEventStarLvLimit", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each row, because the amount left by the row before would otherwise decide
        // this one: 0, 4999 and 5000 give three different answers to the same button.
        gold(c.gold);
        CGuiHeroSelected* w = open(c.card, c.pieces, c.skillCards, c.stacks);
        ASSERT_TRUE(w);
        // A prompt still fading from the row before could be taken for this row's answer, so the
        // screen must be empty before the button is pressed.
        ASSERT_TRUE(d.prompts().empty());
        d.fire(w, c.button);
        d.step(1);
        EXPECT_EQ(lastPrompt(), c.prompt);
        EXPECT_EQ(confirmText(), c.confirm);
        closeAll();
    }
    // Two rows open window 84, but none confirms it, so no request may have reached the server:
    // pressing the button alone spends nothing.
    EXPECT_TRUE(d.methods().empty());
}

// Compares a hero at the level cap with one in the middle of a level. The ratio texts show the
// true numbers, while the bars have limits of their own.
TEST_F(HeroDetailWindowTest, BarsAndRatiosOfExperiencePiecesAndSkillCards)
{
    HeroCard cap;
    cap.level = 20;
    CGuiHeroSelected* w = open(cap, 3, 8);
    // At the cap there is no next level to count towards, so the text is empty, the bar is full
    // and the target level stays at the present 20.
    EXPECT_EQ(d.text(w, "Text_UpRatio"), "");
    EXPECT_FLOAT_EQ(d.progress(w, "Textrue_UpExp"), 1.0f);
    EXPECT_EQ(data()->m_nTargetLevel, 20);
    EXPECT_EQ(d.text(w, "Text_EvoRatio"), "3/10");
    EXPECT_FLOAT_EQ(d.progress(w, "Textrue_EvoExp"), 0.3f);
    EXPECT_EQ(d.text(w, "Text_SkillRatio"), "8/7");
    // 8 / 7 is about 1.14 and is drawn as exactly 1.0, while 21 / 20 = 1.05 further down is under
    // the 1.1 limit and is kept as it is.
    EXPECT_FLOAT_EQ(w->getSkillBarValue(), 1.0f) << "8 of 7 is past 1.1";
    closeAll();

    HeroCard mid;
    mid.level = 5;
    // With a step of 100 exp, level 5 begins at 100 + 200 + 300 + 400 = 1000, which is the first
    // term. The 120 on top is the progress within the level, and the next level takes 5 * 100 =
    // 500, hence "120/500" and a bar of 0.24.
    mid.totalExp = 5 * 4 * 100 / 2 + 120;
    mid.stars = 3;
    mid.skillLevel = 2;
    w = open(mid, 12, 21);
    EXPECT_EQ(d.text(w, "Text_UpRatio"), "120/500");
    EXPECT_FLOAT_EQ(d.progress(w, "Textrue_UpExp"), 0.24f);
    EXPECT_FLOAT_EQ(d.progress(w, "Textrue_EvoExp"), 1.0f);
    EXPECT_EQ(d.text(w, "Text_SkillRatio"), "21/20");
    EXPECT_FLOAT_EQ(w->getSkillBarValue(), 1.05f);
    EXPECT_EQ(w->getSkillState(), E_HeroSkillUp_Ready);
    EXPECT_EQ(w->getUpgradeReadiness(), E_HeroUpgradeReady_Ready);
    // The readiness read above has to agree with what the button does: Ready means that the
    // upgrade window opens, with no prompt in between.
    d.fire(w, "Button_Upgrade");
    d.step(1);
    EXPECT_TRUE(d.isOpen(E_UIWND_HeroUpgrade));
}

// The definition table is replaced by one that has rows for one kind of step only. A step without
// a row counts as the end of the line: the state is the same as for a hero who can go no further,
// and no confirmation opens, however many pieces or cards the player has.
TEST_F(HeroDetailWindowTest, WithoutACostForTheNextStepNothingIsOffered)
{
    // Only skill costs: the next star has none. Then only evolution costs: the next skill level has none.
    d.definitions("UpgradationDefinition", R"([{"UpgradationType":2,"StarNum":2,"Amount":7,"Cost":1000}])");
    HeroCard hero;
    hero.level = 30;
    hero.stars = 2;
    CGuiHeroSelected* w = open(hero, 10, 0);
    // The hero has only 2 stars, but the table has no row for star 3, so the state is MaxStar. The
    // cost is then 0 and the needed amount reads -1, which the ratio text shows unchanged as
    // "10/-1".
    EXPECT_EQ(w->getEvoState(), E_HeroEvo_MaxStar);
    EXPECT_EQ(w->getEvoCost(), 0);
    EXPECT_EQ(d.text(w, "Text_EvoRatio"), "10/-1");
    d.fire(w, "Button_Evolution");
    d.step(1);
    EXPECT_EQ(lastPrompt(), "E_Btn_HeroEvoEventMaxStarLv");
    EXPECT_FALSE(d.isOpen(E_UIWND_PromptHandle));
    closeAll();

    // This replaces the first table, so now star 3 has a cost and skill level 2 has none.
    d.definitions("UpgradationDefinition", R"([{"UpgradationType":1,"StarNum":3,"Amount":10,"Cost":5000}])");
    w = open(hero, 0, 50);
    EXPECT_EQ(w->getSkillState(), E_HeroSkillUp_Limit);
    EXPECT_EQ(d.text(w, "Text_SkillRatio"), "50/-1");
    // Dividing 50 cards by -1 would give a negative bar; without a needed amount the bar stays at
    // 0.
    EXPECT_FLOAT_EQ(w->getSkillBarValue(), 0.0f);
    d.fire(w, "Button_SkillUp");
    d.step(1);
    EXPECT_EQ(lastPrompt(), "E_Btn_SkillUpEventStarLvLimit");
    EXPECT_FALSE(d.isOpen(E_UIWND_PromptHandle));
}

// Follows one hero through every part of the window: the card, the star row, the skill and the
// team combination, then the button that opens the combination's tip.
TEST_F(HeroDetailWindowTest, HeroSkillAndCombinationParts)
{
    // The hero is member 1 and Member1Skill is 4010, the skill the hero has, so this combination
    // counts as the hero's own. Members 2 and 3 come again as 4 and 5, so slot 5 shows the picture
    // of hero 3.
    d.definitions("TeamCombDefinition", R"([{"TeamCombDefinitionID":7,"TeamCombName":"Three Tides","SkillDefinitionID":4010,
      "TeamMember1":1,"Member1Skill":4010,"TeamMember2":2,"Member2Skill":1,"TeamMember3":3,"Member3Skill":1,
      "TeamMember4":2,"Member4Skill":1,"TeamMember5":3,"Member5Skill":1}])");
    HeroCard hero;
    hero.stars = 1;
    CGuiHeroSelected* w = open(hero, 0, 0);
    EXPECT_EQ(d.text(w, "Text_Card_Name"), "Aria");
    EXPECT_EQ(d.text(w, "Text_Card_Level"), "Lv.5");
    EXPECT_EQ(d.text(w, "Text_HPNum"), "1003");
    EXPECT_EQ(d.text(w, "Text_HeroPowerNum"), "260");
    EXPECT_EQ(d.image(w, "Textrue_Card"), "hero_l_1.png");
    // The hero has one star out of a possible five: one active picture, four inactive ones, and
    // the last two of the seven nodes stay without a picture.
    const char* const stars[] = {"star_active.png", "star_inactive.png", "star_inactive.png", "star_inactive.png",
                                 "star_inactive.png", "", ""};
    // The node names count from 1 and the array from 0, hence the i - 1.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(d.image(w, ("Textrue_Star" + std::to_string(i)).c_str()), stars[i - 1]) << i;
    EXPECT_FALSE(d.shown(w, "Textrue_Star_Show"));
    EXPECT_EQ(d.text(w, "Text_Evo_Prompt"), "ReachXXLVToEvo(30)");
    EXPECT_EQ(d.text(w, "Text_SkillName"), "Tide");
    EXPECT_EQ(d.text(w, "Text_SkillLevel"), "Lv.1");
    // At skill level 1 the text is the one for a single space; the skill-up test sees it change to
    // "HeroSkillTwoSpace" at level 2.
    EXPECT_EQ(d.text(w, "Text_Hero_Cooling_Des"), "HeroSkillOneSpace");
    EXPECT_EQ(d.text(w, "Text_CoolingNum"), "8");
    EXPECT_EQ(d.notes(w, "NotePad_SkillDes"), (std::vector<std::string>{"Washes a row"}));
    EXPECT_EQ(d.text(w, "Text_HeroComboName"), "Three Tides");
    EXPECT_EQ(d.image(w, "Textrue_Card2"), "hero_s_2.png");
    EXPECT_EQ(d.image(w, "Textrue_Card5"), "hero_s_3.png");

    // Exactly one combination: the tip opens with its members and its team skill.
    d.fire(w, "Button_Show_DetailDes");
    d.step(1);
    // Asserted rather than expected, because the lines below read element 0.
    ASSERT_EQ(d.openedWith(E_UIWND_CommonTeamComboTip).size(), 1u);
    std::vector<int> params;
    cc_params& opened = d.openedWith(E_UIWND_CommonTeamComboTip)[0];
    // Window parameters count from 1, so the loop runs up to and including size(). The tip gets
    // the five members' hero numbers in slot order and then the team skill, 4010.
    for (std::size_t i = 1; i <= opened.size(); ++i) params.push_back(opened.get_param(i)->getInt());
    EXPECT_EQ(params, (std::vector<int>{1, 2, 3, 2, 3, 4010}));
    d.manager()->popUIWnd(E_UIWND_CommonTeamComboTip);
    d.step(1);

    // A second combination with the hero and its skill: the button does nothing.
    d.definitions("TeamCombDefinition", R"([
      {"TeamCombDefinitionID":7,"TeamCombName":"Three Tides","SkillDefinitionID":4010,"TeamMember1":1,"Member1Skill":4010},
      {"TeamCombDefinitionID":8,"TeamCombName":"Two Tides","SkillDefinitionID":4010,"TeamMember2":1,"Member2Skill":4010}])");
    // The window stayed open while the table was replaced, so the button has to go by the
    // definitions as they are when it is pressed. In the second row the hero is member 2, which
    // shows that a match in any slot counts.
    d.fire(w, "Button_Show_DetailDes");
    d.step(1);
    // openedWith() keeps its entries after a window is popped, so a count still at 1 means that
    // the second press opened nothing.
    EXPECT_EQ(d.openedWith(E_UIWND_CommonTeamComboTip).size(), 1u);
}

// A member of the combination is drawn from its hero row that starts at exactly the card's
// stars; a member without such a row keeps the picture it had.
TEST_F(HeroDetailWindowTest, CombinationMembersAreDrawnFromTheRowOfTheCardsStars)
{
    // Hero 2 has two rows, one for stars 1 to 2 with hero_s_2.png and one for stars 3 to 5 with
    // hero_s_4.png. Heroes 1 and 3 have a single row that starts at 1 star. The picture therefore
    // tells which row was chosen.
    d.definitions("HeroDefinition", R"([
      {"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","Porperty":2,"MinStars":1,"MaxStars":5,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":4010,"SmallIcon":"hero_s_1.png","LargeIcon":"hero_l_1.png"},
      {"HeroDefinitionID":102,"HeroNum":2,"HeroName":"Brann","Porperty":1,"MinStars":1,"MaxStars":2,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":4010,"SmallIcon":"hero_s_2.png","LargeIcon":"hero_l_2.png"},
      {"HeroDefinitionID":112,"HeroNum":2,"HeroName":"Brann","Porperty":1,"MinStars":3,"MaxStars":5,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":4010,"SmallIcon":"hero_s_4.png","LargeIcon":"hero_l_2.png"},
      {"HeroDefinitionID":103,"HeroNum":3,"HeroName":"Cato","Porperty":3,"MinStars":1,"MaxStars":5,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":4010,"SmallIcon":"hero_s_3.png","LargeIcon":"hero_l_3.png"}])");
    d.definitions("TeamCombDefinition", R"([{"TeamCombDefinitionID":7,"TeamCombName":"Three Tides","SkillDefinitionID":4010,
      "TeamMember1":1,"Member1Skill":4010,"TeamMember2":2,"Member2Skill":1,"TeamMember3":3,"Member3Skill":1}])");
    // With 1 star all three members have a row that starts there. With 3 stars only hero 2's
    // second row does, so slots 1 and 3 stay empty although their rows cover 3 stars. With 5 stars
    // no row starts there and all slots stay empty, even that of the hero on display.
    const struct
    {
        int stars;
        const char* member[3];
        const char* element[3];
    } cases[] = {
        {1, {"hero_s_1.png", "hero_s_2.png", "hero_s_3.png"}, {"Porperty2.png", "Porperty1.png", "Porperty3.png"}},
        {3, {"littlecard_empty.png", "hero_s_4.png", "littlecard_empty.png"}, {"", "Porperty1.png", ""}},
        {5, {"littlecard_empty.png", "littlecard_empty.png", "littlecard_empty.png"}, {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        HeroCard hero;
        hero.stars = c.stars;
        CGuiHeroSelected* w = open(hero, 0, 0);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(d.image(w, ("Textrue_Card" + std::to_string(k)).c_str()), c.member[k - 1]) << k;
            EXPECT_EQ(d.image(w, ("Textrue_Property" + std::to_string(k)).c_str()), c.element[k - 1]) << k;
        }
        // Each round needs a window opened afresh: the 3-star case expects littlecard_empty.png in
        // slots where the 1-star case had drawn pictures.
        closeAll();
    }
}

// Goes through the buttons that lead out of the window, checking the parameters handed to the next
// window or the event sent on closing, and ends with opening window 20 by a card's key.
TEST_F(HeroDetailWindowTest, GoodsSourcesResolveCloseAndOpeningWithAKey)
{
    HeroCard used;
    CGuiHeroSelected* w = open(used, 0, 0);
    d.fire(w, "Button_DebrisAdd");
    d.step(1);
    // The first source window is popped so that the second button opens it again with its own
    // parameters; both openings are then read from the same list.
    d.manager()->popUIWnd(E_UIWND_GoodSource);
    d.step(1);
    d.fire(w, "Button_SkillAdd");
    d.step(1);
    std::vector<std::vector<int>> sources;
    for (cc_params& p : d.openedWith(E_UIWND_GoodSource)) sources.push_back({p.get_param(1)->getInt(), p.get_param(2)->getInt()});
    // The first button asks for goods type 2 with ID 1, the type and ID under which this hero's
    // pieces are stored; the second asks for type 4 with the hero's skill ID, 4010.
    EXPECT_EQ(sources, (std::vector<std::vector<int>>{{2, 1}, {4, 4010}}));
    d.manager()->popUIWnd(E_UIWND_GoodSource);
    d.step(1);

    d.fire(w, "Button_Resolve");
    d.step(1);
    // A hero in use is refused with a prompt and the resolve window never opens. The same hero
    // with used set to 0 gets through below.
    EXPECT_EQ(lastPrompt(), "HeroUsed");
    EXPECT_TRUE(d.openedWith(E_UIWND_HeroResolveStart).empty());
    closeAll();

    HeroCard spare;
    spare.used = 0;
    w = open(spare, 0, 0);
    d.fire(w, "Button_Resolve");
    d.step(1);
    ASSERT_EQ(d.openedWith(E_UIWND_HeroResolveStart).size(), 1u);
    // The resolve window is told which card to take by its record key, not by a hero number or an
    // index.
    EXPECT_STREQ(d.openedWith(E_UIWND_HeroResolveStart)[0].get_param(1)->getString(), "h1");
    d.manager()->popUIWnd(E_UIWND_HeroResolveStart);
    d.step(1);

    // Fetched without being pushed, so that the window exists to receive the event which the close
    // button sends.
    d.manager()->FetchUIWnd(E_UIWND_HeroCollege, true);
    d.fire(w, "Button_Close");
    d.step(1);
    EXPECT_EQ(d.eventsTo(E_UIWND_HeroCollege), (std::vector<int>{1}));
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSelected));

    // Opened with a card's key, the window shows that card and the cursor stays.
    HeroCard second;
    second.key = "h2";
    second.definition = 102;
    cards({spare, second}, 0, 0);
    // The cursor is on the first card, while the key below names "h2". setHeroData() is not called
    // this time, so the parameter alone has to choose the hero.
    data()->m_nHeroIndex = 0;
    cc_params key;
    key.push_back("h2");
    w = dynamic_cast<CGuiHeroSelected*>(d.pushWindow(E_UIWND_HeroSelected, key));
    ASSERT_TRUE(w);
    EXPECT_EQ(d.text(w, "Text_Card_Name"), "Brann");
    EXPECT_EQ(data()->getCurHeroKey(), "h2");
    // The current hero is now "h2", but the index was not moved to match it.
    EXPECT_EQ(data()->m_nHeroIndex, 0);
}

// The arrow fills the same window for the next hero: Brann, in no combination with his skill,
// shows an empty row, not Aria's "Three Tides" and its members.
TEST_F(HeroDetailWindowTest, TheArrowToAHeroWithoutACombinationEmptiesTheRow)
{
    // Aria's skill matches Member1Skill. Brann is a member too, but his slots ask for skill 1,
    // which is not his, so being listed is not enough to make the combination his.
    d.definitions("TeamCombDefinition", R"([{"TeamCombDefinitionID":7,"TeamCombName":"Three Tides","SkillDefinitionID":4010,
      "TeamMember1":1,"Member1Skill":4010,"TeamMember2":2,"Member2Skill":1,"TeamMember3":3,"Member3Skill":1,
      "TeamMember4":2,"Member4Skill":1,"TeamMember5":3,"Member5Skill":1}])");
    HeroCard aria, brann;
    aria.stars = 1;
    brann.key = "h2";
    brann.definition = 102;
    // Level 3 sorts Brann behind Aria, so index 0 is Aria and one step to the right reaches him.
    brann.level = 3;
    brann.stars = 1;
    cards({aria, brann}, 0, 0);
    ASSERT_TRUE(data()->setHeroData("h1"));
    data()->m_nHeroIndex = 0;
    auto* w = d.push<CGuiHeroSelected>(E_UIWND_HeroSelected);
    ASSERT_TRUE(w);
    d.step(1);
    // The row must be filled before the arrow is pressed; otherwise the empty row expected
    // afterwards would prove nothing.
    ASSERT_EQ(d.text(w, "Text_HeroComboName"), "Three Tides");
    ASSERT_EQ(d.image(w, "Textrue_Card2"), "hero_s_2.png");
    d.tap(w, "Button_Right");
    EXPECT_EQ(d.text(w, "Text_Card_Name"), "Brann");
    EXPECT_EQ(d.text(w, "Text_HeroComboName"), "");
    // All five slots are checked, as a picture left in any one of them would still belong to
    // Aria's combination.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(d.image(w, ("Textrue_Card" + std::to_string(k)).c_str()), "littlecard_empty.png") << k;
        EXPECT_EQ(d.image(w, ("Textrue_Property" + std::to_string(k)).c_str()), "") << k;
    }
    // Back to Aria: her combination is drawn again.
    d.tap(w, "Button_Left");
    EXPECT_EQ(d.text(w, "Text_HeroComboName"), "Three Tides");
    EXPECT_EQ(d.image(w, "Textrue_Card5"), "hero_s_3.png");
}

// Three presses to the right and one to the left visit both ends of the list.
TEST_F(HeroDetailWindowTest, ArrowsWalkTheWholeCollegeOrderWithWrap)
{
    // College order by total exp: h3 (Cato), h1 (Aria), h2 (Brann).
    HeroCard a, b, c;
    a.level = 5;
    b.key = "h2";
    b.definition = 102;
    b.level = 3;
    c.key = "h3";
    c.definition = 103;
    c.level = 9;
    cards({a, b, c}, 0, 0);
    ASSERT_TRUE(data()->setHeroData("h1"));
    // The index has to agree with the hero set above: h1 is second in the order, which is index 1.
    // The arrows move from the index, so a wrong one would lead to other neighbours.
    data()->m_nHeroIndex = 1;
    auto* w = d.push<CGuiHeroSelected>(E_UIWND_HeroSelected);
    ASSERT_TRUE(w);
    std::vector<std::string> names = {d.text(w, "Text_Card_Name")};
    for (int i = 0; i < 3; ++i) {
        d.fire(w, "Button_Right");
        names.push_back(d.text(w, "Text_Card_Name"));
    }
    d.fire(w, "Button_Left");
    names.push_back(d.text(w, "Text_Card_Name"));
    // The indexes run 1, 2, 0, 1, 0. The second press goes past the last hero to the first, and
    // the final press to the left returns from Aria to Cato.
    EXPECT_EQ(names, (std::vector<std::string>{"Aria", "Brann", "Cato", "Aria", "Cato"}));
}

// The evolution over loopback, for a hero reaching 3 and one reaching 5 stars.
TEST_F(HeroDetailWindowTest, EvolutionAnimatesTheSkeletonAndTheStarFlight)
{
    struct Case
    {
        int from;
        // The x expected for both control points of the star's path, which depends on the star
        // being reached: 30 for the third and 110 for the fifth.
        float controlX;
    };
    for (const Case& c : {Case{2, 30.0f}, Case{4, 110.0f}}) {
        SCOPED_TRACE(c.from);
        HeroCard before;
        before.level = 30;
        before.stars = c.from;
        // The reply carries the same card with one star more, so the key still matches the hero
        // the window shows.
        HeroCard after = before;
        after.stars = c.from + 1;
        d.serverFixture("evolutionHeroCard", R"({"code":1,"errMsg":"","info":{"TNUser":{"GameCurrency":90000},
          "Goods":{"TNUserHeroCards":)" + cardJson(after) + R"(,"TNStorage":[{"TNStorageID":"p1","GoodsType":2,"GoodsID":1,"Amount":0}]}}})");
        d.manager()->FetchUIWnd(E_UIWND_MainScene_V2, true);
        // The event log runs on through both rounds, so the count before the request is kept and
        // only the entries after it are compared.
        const std::size_t nHubEvents = d.eventsTo(E_UIWND_MainScene_V2).size();
        CGuiHeroSelected* w = open(before, 10, 0);
        d.fire(w, "Button_Evolution");
        d.step(1);
        confirmAndPump();
        EXPECT_EQ(d.methods().back(), "evolutionHeroCard");
        EXPECT_EQ(w->getEvoAnimState(), 1);

        d.step(1);
        std::vector<int> hubEvents = d.eventsTo(E_UIWND_MainScene_V2);
        EXPECT_EQ(std::vector<int>(hubEvents.begin() + nHubEvents, hubEvents.end()), (std::vector<int>{1, 2, 3}));
        spine::SkeletonAnimation* pSkeleton = w->getEvoAnimation();
        ASSERT_TRUE(pSkeleton);
        EXPECT_EQ(pSkeleton->getParent(), w->getUINodeByName("Textrue_Card"));

        int nFrames = 1;
        // The limit of 200 frames ends the loop if the state never changes; the frame count check
        // then fails instead of the test hanging.
        while (w->getEvoAnimState() == 1 && nFrames < 200) {
            d.step(1);
            ++nFrames;
        }
        // The reply's frame is the first of state 1; the state ends past 0.83 s (50 frames).
        EXPECT_NEAR(nFrames, 50, 1) << "the skeleton plays for more than 0.83 s";
        d.step(1);
        const CGuiHeroSelected::SC_StarFlight& flight = w->getStarFlight();
        const cocos2d::CCPoint star4 = d.position(w, "Textrue_Star4");
        // The flight starts 30 above star 4, the middle of the seven nodes, for either target.
        // Only the control points and the end depend on the new star.
        EXPECT_FLOAT_EQ(flight.from.x, star4.x);
        EXPECT_FLOAT_EQ(flight.from.y, star4.y + 30.0f);
        EXPECT_FLOAT_EQ(flight.control1.x, c.controlX);
        EXPECT_FLOAT_EQ(flight.control1.y, 50.0f);
        EXPECT_FLOAT_EQ(flight.control2.x, c.controlX);
        EXPECT_FLOAT_EQ(flight.control2.y, 20.0f);
        const cocos2d::CCPoint target = d.position(w, ("Textrue_Star" + std::to_string(c.from + 1)).c_str());
        EXPECT_FLOAT_EQ(flight.to.x, target.x);
        EXPECT_TRUE(d.shown(w, "Textrue_Star_Show"));
        // While the star is in flight its target is still drawn inactive; the active picture comes
        // when the flight has ended, as checked below.
        EXPECT_EQ(d.image(w, ("Textrue_Star" + std::to_string(c.from + 1)).c_str()), "star_inactive.png");

        nFrames = 1;
        while (w->getEvoAnimState() == 2 && nFrames < 200) {
            d.step(1);
            ++nFrames;
        }
        // At the same rate as above, where 0.83 s took 50 frames, 30 frames are half a second.
        EXPECT_NEAR(nFrames, 30, 1);
        d.step(2);
        EXPECT_EQ(w->getEvoAnimState(), 0);
        EXPECT_EQ(d.image(w, ("Textrue_Star" + std::to_string(c.from + 1)).c_str()), "star_active.png");
        EXPECT_EQ(lastPrompt(), "evoSuc");
        closeAll();
    }
}

// Taps through the view: until the new star shows, Evolve answers nothing, then the new state.
TEST_F(HeroDetailWindowTest, EvolveTakesNoSecondTapWhileItsAnimationPlays)
{
    HeroCard before;
    before.level = 30;
    HeroCard after = before;
    after.stars = 3;
    d.serverFixture("evolutionHeroCard", R"({"code":1,"errMsg":"","info":{"TNUser":{"GameCurrency":90000},
      "Goods":{"TNUserHeroCards":)" + cardJson(after) + R"(,"TNStorage":[{"TNStorageID":"p1","GoodsType":2,"GoodsID":1,"Amount":0}]}}})");
    // Plenty of gold, so that a refusal later in this test can come only from the animation or
    // from the pieces.
    gold(100000);
    CGuiHeroSelected* w = open(before, 10, 0);
    d.tap(w, "Button_Evolution");
    d.step(1);
    confirmAndPump();
    d.step(1);
    ASSERT_EQ(w->getEvoAnimState(), 1);
    // Window 84 is closed first, so that finding it open inside the loop can only mean a second
    // confirmation.
    d.manager()->popUIWnd(E_UIWND_PromptHandle);
    d.step(1);
    // An accepted tap plays the button sound. Comparing the count after the animation shows that
    // the taps were not even taken as presses.
    const int nEffects = d.effects("sfxBtnCommon01");
    for (int nFrame = 0; nFrame < 200 && w->getEvoAnimState() != 0; ++nFrame) {
        // The skeleton takes about 50 frames and the star about 30, so a tap on every tenth frame
        // falls several times into each of the two states.
        if (nFrame % 10 == 0) d.tap(w, "Button_Evolution");
        d.step(1);
        ASSERT_FALSE(d.isOpen(E_UIWND_PromptHandle)) << "a second confirmation at frame " << nFrame;
        // The reply has already set the pieces to 0, so a tap that got through would prompt for
        // pieces rather than open a confirmation. Both outcomes are ruled out.
        ASSERT_NE(lastPrompt(), "E_Btn_HeroEvoEventPieceNotEnough") << "a tap taken at frame " << nFrame;
    }
    ASSERT_EQ(w->getEvoAnimState(), 0);
    EXPECT_EQ(d.effects("sfxBtnCommon01"), nEffects);
    std::vector<std::string> methods = d.methods();
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "evolutionHeroCard"), 1);
    EXPECT_EQ(lastPrompt(), "evoSuc");
    // With the new star drawn the button answers again, for the new star: no pieces for the next.
    d.tap(w, "Button_Evolution");
    d.step(1);
    EXPECT_EQ(lastPrompt(), "E_Btn_HeroEvoEventPieceNotEnough");
    closeAll();
}

TEST_F(HeroDetailWindowTest, RefusalsPromptTheServersTextAndALateReplyIsDropped)
{
    // The variants are set before anything is pressed, and both requests are then refused with the
    // same text.
    useVariant("hero-refused", "evolutionHeroCard");
    useVariant("hero-refused", "upgradeHeroSkill");
    HeroCard hero;
    hero.level = 30;
    CGuiHeroSelected* w = open(hero, 10, 8);
    d.fire(w, "Button_Evolution");
    d.step(1);
    confirmAndPump();
    d.step(1);
    EXPECT_EQ(lastPrompt(), "金币不足");
    // After a refusal no animation may start, since the hero has not gained a star.
    EXPECT_EQ(w->getEvoAnimState(), 0);
    d.fire(w, "Button_SkillUp");
    d.step(1);
    confirmAndPump();
    d.step(1);
    EXPECT_EQ(lastPrompt(), "金币不足");
    EXPECT_EQ(d.text(w, "Text_SkillLevel"), "Lv.1");

    // The window closes while its request is out: the reply is dropped.
    useVariant("", "evolutionHeroCard");
    d.fire(w, "Button_Evolution");
    d.step(1);
    auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
    ASSERT_TRUE(pPrompt);
    // confirmAndPump() would fetch the reply at once. Here the button is fired alone, so that the
    // window can be popped between the request and its reply.
    d.fire(pPrompt, "Button_Confirm");
    d.manager()->popUIWnd(E_UIWND_HeroSelected);
    const std::size_t nPrompts = d.prompts().size();
    ASSERT_TRUE(d.pump());
    // Sixty more frames give a prompt or an animation that starts late the time to appear before
    // the checks.
    d.step(60);
    // Shows that the request did reach the server, so the silence comes from dropping the reply
    // and not from a request that was never sent.
    EXPECT_EQ(d.methods().back(), "evolutionHeroCard");
    EXPECT_EQ(d.prompts().size(), nPrompts);
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSelected));
}

// Eight cards cover the seven needed, so the whole path runs: button, confirmation, request,
// reply, and then the redraw with the new skill level.
TEST_F(HeroDetailWindowTest, SkillUpOverLoopbackRedrawsAndTellsTheHub)
{
    // The hub has to exist before the reply arrives, because it is told of the change by the
    // events 1, 2 and 3.
    d.manager()->FetchUIWnd(E_UIWND_MainScene_V2, true);
    HeroCard hero;
    hero.level = 6;
    CGuiHeroSelected* w = open(hero, 0, 8);
    d.fire(w, "Button_SkillUp");
    d.step(1);
    confirmAndPump();
    d.step(1);
    EXPECT_EQ(d.methods().back(), "upgradeHeroSkill");
    EXPECT_EQ(d.eventsTo(E_UIWND_MainScene_V2), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.text(w, "Text_SkillLevel"), "Lv.2");
    EXPECT_EQ(d.text(w, "Text_Hero_Cooling_Des"), "HeroSkillTwoSpace");
    EXPECT_EQ(lastPrompt(), "UPSuc");
}

}  // namespace
}  // namespace herotest
