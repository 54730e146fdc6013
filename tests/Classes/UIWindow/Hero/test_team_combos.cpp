// The team-combination model, the list of every combination (window 60) and the combination tip
// (window 10), on the window-test kit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Common/GuiCommonTeamComboTip.h"
#include "UIWindow/TeamInstance/GuiALLTeamCombo.h"
#include "UIWindow/TeamInstance/GuiTeamComboModel.h"
#include "UIWindow/cc_params.h"
#include "WindowDriver.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Text.h"

using windowkit::WindowDriver;

namespace {

// Combination 1 holds heroes 1 to 5, 2 holds hero 1 again with 6 to 9, 3 holds 6 to 8, 10 and 11:
// hero 1's first combination is 1 and hero 6's is 2.
const char* const kCombinations = R"([
  {"TeamCombDefinitionID":1,"TeamCombName":"Fire and Tide","SkillDefinitionID":3,"TeamMember1":1,"TeamMember2":2,
   "TeamMember3":3,"TeamMember4":4,"TeamMember5":5},
  {"TeamCombDefinitionID":2,"TeamCombName":"Old Guard","SkillDefinitionID":3,"TeamMember1":6,"TeamMember2":1,
   "TeamMember3":7,"TeamMember4":8,"TeamMember5":9},
  {"TeamCombDefinitionID":3,"TeamCombName":"Dusk","SkillDefinitionID":3,"TeamMember1":6,"TeamMember2":7,
   "TeamMember3":8,"TeamMember4":10,"TeamMember5":11}])";

// Each test gets its own driver and a freshly built model. CGuiTeamComboModel::shared() outlives a
// test, so it is purged at both ends: a model left by another test could still hold that test's
// rows, and one left behind here could hold these.
class TeamComboTest : public ::testing::Test
{
protected:
    TeamComboTest()
    {
        CGuiTeamComboModel::purgeShared();
        d.player();
        std::string strHeroes = "[";
        const char* const names[] = {"Aria", "Brann", "Cato", "Dara", "Edda"};
        // HeroDefinitionID runs from 1001 to 1005 while HeroNum runs from 1 to 5. The combinations
        // and the tip's parameters use the small numbers, so a lookup by the wrong column finds no
        // name. Heroes 6 to 11 appear in combinations but have no definition here.
        for (int n = 1; n <= 5; ++n)
            strHeroes += std::string(n > 1 ? "," : "") + R"({"HeroDefinitionID":)" + std::to_string(1000 + n) +
                         R"(,"HeroNum":)" + std::to_string(n) + R"(,"HeroName":")" + names[n - 1] +
                         R"(","Porperty":2,"MinStars":1,"SmallIcon":"hero_s_1.png"})";
        d.definitions("HeroDefinition", strHeroes + "]");
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":3,"SkillName":"Pearl Shift","SkillIcon":"skill_3.png",
                                               "SkillDescription":"Shifts a row"}])");
        d.definitions("TeamCombDefinition", kCombinations);
    }
    ~TeamComboTest() override { CGuiTeamComboModel::purgeShared(); }

    // Returns the keys in the map's own iteration order, so a comparison checks order as well as
    // content. Each key must also equal the id inside the row it points to.
    static std::vector<int> ids(const CGuiTeamComboModel::TeamComboMap& map)
    {
        std::vector<int> out;
        for (const auto& entry : map) {
            EXPECT_EQ(entry.first, entry.second->TeamCombDefinitionID);
            out.push_back(entry.first);
        }
        return out;
    }
    CGuiCommonTeamComboTip* openTip(std::initializer_list<int> values)
    {
        CGuiCommonTeamComboTip* pTip = d.push<CGuiCommonTeamComboTip>(E_UIWND_CommonTeamComboTip, values);
        // A failed ASSERT returns without a value, which a function with a result cannot do, hence
        // EXPECT here. Callers must test the pointer themselves before using it.
        EXPECT_TRUE(pTip);
        return pTip;
    }

    WindowDriver d;
};

TEST_F(TeamComboTest, EachHeroGivesItsFirstCombinationOnce)
{
    CGuiTeamComboModel* pModel = CGuiTeamComboModel::shared();
    struct Case
    {
        std::vector<int> heroes;
        std::vector<int> combinations;
    };
    // First case traced: heroes 1, 2 and 3 all give combination 1, which is kept once; hero 6
    // gives 2, the lower of 2 and 3; hero 12 gives nothing. The result is {1, 2}. All cases run on
    // the same model, so ids left over from one call would show in the next.
    const Case cases[] = {
        {{1, 2, 3, 6, 12}, {1, 2}},  // three heroes share combination 1; hero 12 is in none
        {{6}, {2}},                  // in combinations 2 and 3: the lower id
        {{10, 11}, {3}},             // the map holds only this call's combinations
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(pModel->GetAllTeamComboOfATeam(c.heroes)), c.combinations);
    }
    // The copies are whole rows and belong to the model.
    const CGuiTeamComboModel::TeamComboMap& map = pModel->GetAllTeamComboOfATeam({7});
    // Hero 7 is in combinations 2 and 3, so the single entry is 2. Its last member, 9, shows that
    // the row was copied through to its final column.
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second->TeamCombName, "Old Guard");
    EXPECT_EQ(map.begin()->second->TeamMember5, 9);

    std::vector<TeamCombDefinitionItem> all = pModel->getAllTeamComboWithCurMembers();
    ASSERT_EQ(all.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i].id, i + 1);
        ASSERT_TRUE(all[i].definition);
        EXPECT_EQ(all[i].definition->TeamCombDefinitionID, i + 1);
    }
}

TEST_F(TeamComboTest, TheListShowsEveryCombinationAndATouchOutsideClosesItAMomentLater)
{
    auto* w = d.push<CGuiALLTeamCombo>(E_UIWND_AllTeamCombo);
    ASSERT_TRUE(w);
    d.step(1);
    ASSERT_EQ(d.listItems(w, "UIList_AllTeamCombo"), 3);
    // Item indexes start at 0, so index 2 is the third row, combination 3.
    auto* pList = w->getUINodeAs<KelvoUI::CUINode_List>("UIList_AllTeamCombo");
    auto* pName = dynamic_cast<KelvoUI::CUINode_Text*>(pList->getItemByIndex(2)->getUINodeByName("UIText_TeamComboItem_Name"));
    ASSERT_TRUE(pName && pName->getText());
    EXPECT_STREQ(pName->getText(), "Dusk");

    KelvoUI::CUINode* pContainer = w->getUINodeByName("UICustom_TeamCombo_Container");
    // A corner of the container's frame, off the list (whose rows take their own touches).
    const cocos2d::CCPoint corner = pContainer->convertToWorldSpace(cocos2d::ccp(20, 40));
    d.harness().tap(corner.x, corner.y);
    // Thirty steps are twice the fifteen that suffice for a delayed close below, so a close
    // wrongly started by the inside tap would have happened by now.
    d.step(30);
    EXPECT_EQ(d.logLines("loaction is inside"), 1);
    EXPECT_TRUE(d.isOpen(E_UIWND_AllTeamCombo));

    d.harness().tap(4, 4);
    EXPECT_EQ(d.logLines("loaction is outside"), 1);
    // The two waits bracket the delay: after 11 steps the window must still be open, after 11 + 4
    // = 15 it must be gone. A close made directly in the touch handler would fail the first check.
    d.step(11);
    EXPECT_TRUE(d.isOpen(E_UIWND_AllTeamCombo)) << "closed before 0.2 s";
    d.step(4);
    EXPECT_FALSE(d.isOpen(E_UIWND_AllTeamCombo));
    EXPECT_EQ(d.logLines("scheduleAllTeamCommboForClose"), 1);
}

// The list swallows the touches that begin on it; the window still hears where they end.
TEST_F(TeamComboTest, ATouchThatBeginsOnTheListEndsInsideOrOutsideAsAnyOther)
{
    auto* w = d.push<CGuiALLTeamCombo>(E_UIWND_AllTeamCombo);
    ASSERT_TRUE(w);
    d.step(1);
    ASSERT_EQ(d.listItems(w, "UIList_AllTeamCombo"), 3);
    KelvoUI::CUINode* pList = w->getUINodeByName("UIList_AllTeamCombo");
    const cocos2d::CCPoint onList = pList->convertToWorldSpace(cocos2d::ccp(390, 400));

    // A tap on a row, and a drag along the list: inside, the window stays.
    d.harness().tap(onList.x, onList.y);
    d.harness().touchBegan(onList.x, onList.y);
    d.step(1);
    d.harness().touchMoved(onList.x, onList.y - 60);
    d.harness().touchEnded(onList.x, onList.y - 60);
    d.step(30);
    // The tap and the drag each end inside, which makes two lines. The log count keeps adding up
    // over the test, so it is still 2 after the third touch.
    EXPECT_EQ(d.logLines("loaction is inside"), 2);
    EXPECT_EQ(d.logLines("loaction is outside"), 0);
    EXPECT_TRUE(d.isOpen(E_UIWND_AllTeamCombo));

    // Begun on the list, ended off the container: outside, closed 0.2 s later.
    d.harness().touchBegan(onList.x, onList.y);
    d.step(1);
    d.harness().touchMoved(20, 20);
    // The touch ends at a different point from its last move. Both are off the container, and only
    // the end is expected to log a line.
    d.harness().touchEnded(4, 4);
    EXPECT_EQ(d.logLines("loaction is inside"), 2);
    EXPECT_EQ(d.logLines("loaction is outside"), 1);
    d.step(15);
    EXPECT_FALSE(d.isOpen(E_UIWND_AllTeamCombo));
}

TEST_F(TeamComboTest, ACloseByButtonCancelsThePendingClose)
{
    auto* w = d.push<CGuiALLTeamCombo>(E_UIWND_AllTeamCombo);
    ASSERT_TRUE(w);
    d.step(1);
    d.harness().tap(4, 4);
    // Three steps are well short of the delay, so the close started by the tap is still pending
    // when the button is fired.
    d.step(3);
    d.fire(w, "UIButton_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_AllTeamCombo));
    EXPECT_EQ(d.logLines("callFuncForClose"), 1);
    // Opened again at once, the new list stays: the old one-shot close is gone.
    ASSERT_TRUE(d.push<CGuiALLTeamCombo>(E_UIWND_AllTeamCombo));
    // Long enough for the cancelled close to have run if it had survived. The log line checked
    // below would then read 1 instead of 0.
    d.step(30);
    EXPECT_TRUE(d.isOpen(E_UIWND_AllTeamCombo));
    EXPECT_EQ(d.logLines("scheduleAllTeamCommboForClose"), 0);
    // The pointer w belongs to the window that was closed above, so the reopened one has to be
    // fetched anew.
    d.fire(d.fetch<CGuiALLTeamCombo>(E_UIWND_AllTeamCombo), "UISpriteButton_TeamComboForClose");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_AllTeamCombo));
    EXPECT_EQ(d.logLines("handle_UISpriteButton_TeamComboForClose"), 1);
}

TEST_F(TeamComboTest, TheTipNamesTheMembersAndTheSkillAndIgnoresBadParameters)
{
    // Six values: the five members' hero numbers, then the skill id.
    CGuiCommonTeamComboTip* w = openTip({1, 2, 3, 4, 5, 3});
    ASSERT_TRUE(w);
    // The caption and the names as two lines.
    const std::vector<std::string> names = {"TeamMember", "AriaPauseMarkBrannPauseMarkCatoPauseMarkDaraPauseMarkEdda"};
    const std::vector<std::string> skill = {"TeamSkillPearl ShiftCommaSymbalShifts a row"};
    EXPECT_EQ(d.notes(w, "NotePad_Names_Des"), names);
    EXPECT_EQ(d.notes(w, "NotePad_Skill_Des"), skill);

    struct Case
    {
        const char* what;
        std::vector<int> params;
    };
    // Each set differs from the valid one by a single wrong or absent value. The window already
    // shows the valid texts, so refused parameters must leave both notes as they were. With hero
    // 9, for example, a tip that wrote the names it did find would lose "Edda" from the line.
    const Case cases[] = {
        {"team skill -1", {1, 2, 3, 4, 5, -1}},
        {"a member -1", {1, -1, 3, 4, 5, 3}},
        {"five parameters", {1, 2, 3, 4, 5}},
        {"no hero 9 definition", {1, 2, 3, 4, 9, 3}},
        {"no skill 8", {1, 2, 3, 4, 5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cc_params params;
        for (int n : c.params) params.push_back(n);
        w->onInit(&params);
        EXPECT_EQ(d.notes(w, "NotePad_Names_Des"), names);
        EXPECT_EQ(d.notes(w, "NotePad_Skill_Des"), skill);
    }
    w->onInit(nullptr);
    EXPECT_EQ(d.notes(w, "NotePad_Names_Des"), names);

    // Ten parameters place the tip first (its left bottom corner at 100, 80).
    cc_params placed;
    for (int n : {1, 2, 3, 4, 5, 3}) placed.push_back(n);
    // The numbers are pushed as floats after the six ints, 6 + 4 = 10 in all. The first two are
    // the position checked below.
    for (float f : {100.0f, 80.0f, 0.0f, 0.0f}) placed.push_back(f);
    w->onInit(&placed);
    const cocos2d::CCPoint at = d.position(w, "Custom_TeamCombo_Tip");
    EXPECT_FLOAT_EQ(at.x, 100.0f);
    EXPECT_FLOAT_EQ(at.y, 80.0f);

    d.fire(w, "Button_Wnd_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_CommonTeamComboTip));
    EXPECT_EQ(d.logLines("Skill detail is closed !"), 1);
}

TEST_F(TeamComboTest, ALongSkillTextIsCutAtAWholeCharacter)
{
    std::string strLong;
    // The text must be far longer than the tip's buffer for the cut to happen.
    for (int i = 0; i < 600; ++i) strLong += "\xE6\xB0\xB4";  // 1800 bytes of a three-byte character
    // This replaces skill 3 from the constructor and must come before openTip, because the text is
    // composed when the tip opens.
    d.definitions("SkillDefinition", R"([{"SkillDefinitionID":3,"SkillName":"Pearl Shift","SkillDescription":")" + strLong + "\"}]");
    CGuiCommonTeamComboTip* w = openTip({1, 2, 3, 4, 5, 3});
    ASSERT_TRUE(w);
    const std::vector<std::string> notes = d.notes(w, "NotePad_Skill_Des");
    ASSERT_EQ(notes.size(), 1u);
    const std::string strPrefix = "TeamSkillPearl ShiftCommaSymbal";
    // The fixed words and the skill name come through whole, so the cut falls in the description.
    ASSERT_EQ(notes[0].compare(0, strPrefix.size(), strPrefix), 0);
    // One byte of the buffer is left for the terminating zero. Together with the next check this
    // allows only three sizes, nTipTextBuffer - 3 to nTipTextBuffer - 1: backing up to a whole
    // three-byte character drops at most two bytes.
    EXPECT_LE(notes[0].size(), ns_TeamCombo::nTipTextBuffer - 1);
    EXPECT_GT(notes[0].size(), ns_TeamCombo::nTipTextBuffer - 4);
    // The prefix is plain ASCII and the rest consists of three-byte characters, so a remainder of
    // 1 or 2 would mean a split character.
    EXPECT_EQ((notes[0].size() - strPrefix.size()) % 3, 0u) << "cut inside a character";
}

}  // namespace
