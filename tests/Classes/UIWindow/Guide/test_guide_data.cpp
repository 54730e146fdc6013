// The guide's data files: the tutorial battle and the gifts, read loose and from a package
// written by respack, and the files the build ships.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "platform/CCFileUtils.h"
#include "shell_resources.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "window_test_env.h"

using namespace cocos2d;

namespace {

// Mixes regular entries with irregular ones: a hero without a definition, elements of unknown
// name, an attribute that is no number, empty lists and containers. The counts checked below,
// three members, two waves, four screens and two routes, depend on these rows, so a change here
// has to be carried through there.
const char* const kBattleGuide = R"(<?xml version="1.0" encoding="UTF-8"?>
<guide>
  text between elements
  <!-- a comment -->
  <hero id="1001" level="5" pos="2" skill="501" skilllevel="3"/>
  <hero id="9999" level="7" pos="4" skill="1" skilllevel="1"/>
  <hero id="1001" pos="1"/>
  <villain id="1"/>
  <monster>
    <value id="1" level="2" pos="3" numofbites="4" hp="500" attack="30" defence="8"/>
    <other id="77"/>
    <value id="43" level="x9"/>
  </monster>
  <monster/>
  <board>
    <bead arr="1,2,3"/>
    <stone arr="9"/>
    <bead arr="1,,2"/>
  </board>
  <board><bead arr="4,5,"/><bead arr=""/></board>
  <userroute arr="8,9,16"/>
  <userroute/>
</guide>
)";

// Two award elements on purpose: gold1 and diamond occur in both, the other values only in the
// first, which shows how repeated elements combine.
const char* const kAward = R"(<guide>
  <hero id1="1101" id2="1201"/>
  <award gold1="100" diamond="5" gold2="200" expID="1" expNum="2"/>
  <award gold1="300" diamond="7"/>
</guide>)";

// The parameter picks how resources are read: true from the package, false from loose files. Both
// modes must give the same results, so the tests do not ask which one is running.
class GuideFiles : public testing::TestWithParam<bool>
{
protected:
    GuideFiles()
    {
        CGuideHelper::purgeShared();
        // The stats of hero 1001 are worked out from this row. The fractional HPStep of 50.5
        // matters, since it shows how a stat that is not whole ends up as an int.
        wndtest::definitions("HeroDefinition", R"([{"HeroDefinitionID":1001,"HeroName":"Kessa","Porperty":3,
          "MinStars":2,"MinLevel":1,"BaseHP":1000,"HPStep":50.5,"BaseAttackPower":100,"AttackPowerStep":10,
          "BaseDefensePower":40,"DefensePowerStep":4,"BaseRestoreHP":30,"RestoreHPStep":3,"HeroAnimation":"hero_1",
          "AnimationDirection":2,"ReleaseSkillSound":"cast.wav","BulletFlyingTime":6,"BulletDefinitionID":3,
          "ShootPointX":12,"ShootPointY":34,"MeleeUnit":2,"ShrinkRatio":90,"UpwardOffset":5}])");
    }
    // The definitions are shared as well, so they are purged along with the helper; otherwise the
    // hero row would carry over into other tests.
    ~GuideFiles() override
    {
        CGuideHelper::purgeShared();
        CDefinitionData::purgeShared();
    }

    // The files into a resource folder of their own, then that folder in the mode of the case.
    void use(const std::vector<std::pair<std::string, std::string>>& files) { use(dir, files); }
    // A package once opened stays as it was read, so a changed set of files goes to a new folder.
    void use(const testkit::TempDir& folder, const std::vector<std::pair<std::string, std::string>>& files)
    {
        // Names the guide folder as a search path, which is why the tests can load
        // "Guide_AttackZQ.xml" without a folder in front.
        ASSERT_TRUE(folder.write("ResPath.xml", "<ResPath><RelativePath Name=\"guide\"/></ResPath>"));
        ASSERT_TRUE(folder.write("TexturePListConfig.txt", ""));
        // ASSERT macros need a function that returns void, and they leave only this helper, not
        // the test that called it.
        for (const auto& file : files) ASSERT_TRUE(folder.write("guide/" + file.first, file.second));
        // The package is built in both modes from the same folder it is written to; only the last
        // call selects which form is read. The paths are quoted so that blanks in them survive the
        // shell, and the tool's output is discarded, leaving the exit status as the only sign of
        // failure.
        std::string command = std::string("\"") + RESPACK_EXE + "\" --time 1767225600 \"" + folder.path() + "\" \"" +
                              folder.file("data.dat") + "\" >/dev/null 2>&1";
        ASSERT_EQ(0, std::system(command.c_str()));
        shelltest::useResources(app, folder.path(), GetParam());
    }
    CGuideHelper* helper() { return CGuideHelper::shared(); }

    // Members are destroyed in reverse order, so the temporary folders go first, then the shell,
    // and the harness last.
    testkit::Harness h;
    shelltest::Shell app;
    testkit::TempDir dir;
    // The extra folders are for tests that change their files midway, since an opened package is
    // not read again.
    testkit::TempDir dir2;
    testkit::TempDir dir3;
};

// Becomes the last part of the test name, where gtest accepts only letters, digits and
// underscores.
std::string modeName(const testing::TestParamInfo<bool>& info) { return info.param ? "Package" : "Loose"; }

}  // namespace

// An empty piece counts as 0, but nothing is added after a final comma: "1,,2" gives 1, 0, 2,
// "4,5," gives 4, 5, and "," gives a single 0. A number is read as far as its digits go, so " 3x"
// is 3. Empty and null text both give an empty list.
TEST(GuideData, CommaListsKeepEmptyPiecesButATrailingComma)
{
    const struct
    {
        const char* text;
        std::vector<int> values;
    } cases[] = {
        {"1,2,3", {1, 2, 3}}, {"1,,2", {1, 0, 2}}, {"4,5,", {4, 5}}, {"", {}},
        {",", {0}}, {"7", {7}}, {" 3x,-2", {3, -2}}, {nullptr, {}},
    };
    // The text may be null in the last case, so the message prints a word in its place.
    for (const auto& c : cases) EXPECT_EQ(c.values, ns_GuideData::parseIntList(c.text)) << (c.text ? c.text : "null");
}

TEST_P(GuideFiles, TheBattleFileBuildsTeamWavesBoardsAndRoutes)
{
    use({{"Guide_AttackZQ.xml", kBattleGuide}});
    ASSERT_EQ(1, helper()->parseGuideData_AttackZQ("Guide_AttackZQ.xml"));
    const SC_Guide_AttackZQ* p = helper()->getGuideData_AttackZQ();
    ASSERT_NE(nullptr, p);

    // The hero with the unknown id 9999 still takes a place, so the later member keeps its index.
    ASSERT_EQ(3u, p->Members.size());
    const SC_CombatTeamMember& known = p->Members[0];
    EXPECT_EQ(2, known.Position);
    EXPECT_EQ(501, known.SkillDefinitionID);
    EXPECT_EQ(3, known.SkillLevel);
    EXPECT_EQ(5, known.Level);
    // Level 5 with MinLevel 1 means four steps: 1000 + 50.5 x 4 = 1202. The same four steps give
    // attack 100 + 40, restore 30 + 12 and defence 40 + 16.
    EXPECT_EQ(1202, known.HP) << "base + step x (level - MinLevel)";
    EXPECT_EQ(140, known.Attack);
    EXPECT_EQ(42, known.Restore);
    EXPECT_EQ(56, known.Defense);
    EXPECT_EQ(3, known.Porperty);
    EXPECT_EQ("Kessa", known.HeroName);
    EXPECT_EQ(2, known.Stars);
    EXPECT_EQ("hero_1", known.HeroAnimation);
    EXPECT_EQ(2, known.AnimationDirection);
    EXPECT_EQ("cast.wav", known.ReleaseSkillSound);
    EXPECT_EQ(6, known.BulletFlyingTime);
    EXPECT_EQ(3, known.BulletDefinitionID);
    EXPECT_EQ(12, known.ShootPointX);
    EXPECT_EQ(34, known.ShootPointY);
    EXPECT_EQ(2, known.MeleeUnit);
    EXPECT_EQ(90, known.ShrinkRatio);
    EXPECT_EQ(5, known.UpwardOffset);
    // A hero without a definition is a member with the constructor's values only.
    const SC_CombatTeamMember blank;
    const SC_CombatTeamMember& unknown = p->Members[1];
    // The file gives this hero pos 4 and level 7, yet neither is taken over. Comparing with a
    // default member avoids repeating the constructor's values here.
    EXPECT_EQ(blank.Position, unknown.Position);
    EXPECT_EQ(blank.Level, unknown.Level);
    EXPECT_EQ(blank.HP, unknown.HP);
    EXPECT_EQ(blank.HeroName, unknown.HeroName);
    // Missing attributes keep the defaults; the stats follow the level the member has.
    EXPECT_EQ(1, p->Members[2].Position);
    EXPECT_EQ(blank.SkillDefinitionID, p->Members[2].SkillDefinitionID);
    EXPECT_EQ(0, p->Members[2].Level);
    // Level 0 lies one step below MinLevel 1, so the step is subtracted: 1000 - 50.5 = 949.5, cut
    // to 949 and not rounded.
    EXPECT_EQ(949, p->Members[2].HP);

    ASSERT_EQ(2u, p->vecWaves.size()) << "an empty monster element is a wave too";
    // The element named other inside the monster is passed over; only the two value elements
    // count.
    ASSERT_EQ(2u, p->vecWaves[0].size());
    const SC_Guide_Monsters& m = p->vecWaves[0][0];
    // The extra parentheses keep the preprocessor from splitting the macro arguments at the commas
    // inside the braces.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 500, 30, 8}),
              (std::vector<int>{m.id, m.level, m.pos, m.numofbites, m.hp, m.attack, m.defence}));
    const SC_Guide_Monsters& partial = p->vecWaves[0][1];
    // An attribute that is present but does not start with a number gives 0, as level "x9" does,
    // while a missing one leaves the default of -1.
    EXPECT_EQ((std::vector<int>{43, 0, -1, -1, -1, -1, -1}),
              (std::vector<int>{partial.id, partial.level, partial.pos, partial.numofbites, partial.hp,
                                partial.attack, partial.defence}));
    EXPECT_TRUE(p->vecWaves[1].empty());

    // Screens of both board elements run on in one list, and the stone is skipped. An empty arr
    // still adds an empty screen, and likewise a userroute without arr adds an empty route, so
    // positions match the file.
    EXPECT_EQ((std::vector<std::vector<int>>{{1, 2, 3}, {1, 0, 2}, {4, 5}, {}}), p->vecBoardScreens);
    EXPECT_EQ((std::vector<std::vector<int>>{{8, 9, 16}, {}}), p->vecRoutes);
}

TEST_P(GuideFiles, ALoadReplacesTheRecordAndARejectedFileDropsIt)
{
    // All the files are written in one go because a package cannot be changed once opened. The
    // blank after \x02 also ends the hex escape.
    use({{"Guide_AttackZQ.xml", kBattleGuide},
         {"Second.xml", "<guide><userroute arr=\"1,2\"/></guide>"},
         {"WrongRoot.xml", "<tutorial><userroute arr=\"3\"/></tutorial>"},
         {"Garbage.xml", "\x01\x02 this is no markup"},
         {"Truncated.xml", "<guide><userroute arr=\"5,6\"/><monster><value id=\"1\""}});
    // The full guide is loaded first so that the empty members and waves after the second load
    // prove replacement and not merging.
    ASSERT_EQ(1, helper()->parseGuideData_AttackZQ("Guide_AttackZQ.xml"));
    ASSERT_EQ(1, helper()->parseGuideData_AttackZQ("Second.xml"));
    const SC_Guide_AttackZQ* p = helper()->getGuideData_AttackZQ();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->Members.empty());
    EXPECT_TRUE(p->vecWaves.empty());
    EXPECT_EQ((std::vector<std::vector<int>>{{1, 2}}), p->vecRoutes);

    // Recover mode keeps what came before the cut.
    ASSERT_EQ(1, helper()->parseGuideData_AttackZQ("Truncated.xml"));
    EXPECT_EQ((std::vector<std::vector<int>>{{5, 6}}), helper()->getGuideData_AttackZQ()->vecRoutes);

    for (const char* szFile : {"WrongRoot.xml", "Garbage.xml", "Missing.xml"}) {
        SCOPED_TRACE(szFile);
        // A good record is loaded again before each bad file; otherwise the null pointer could be
        // left from the previous round.
        ASSERT_EQ(1, helper()->parseGuideData_AttackZQ("Second.xml"));
        EXPECT_EQ(0, helper()->parseGuideData_AttackZQ(szFile));
        EXPECT_EQ(nullptr, helper()->getGuideData_AttackZQ());
    }
    EXPECT_TRUE(h.logContains("CGuideHelper::parseGuideData_AttackZQ: WrongRoot.xml is no guide document"));
    // No name changes nothing.
    ASSERT_EQ(1, helper()->parseGuideData_AttackZQ("Second.xml"));
    EXPECT_EQ(0, helper()->parseGuideData_AttackZQ(""));
    EXPECT_EQ(0, helper()->parseGuideData_AttackZQ(nullptr));
    // An empty or null name also returns 0, but unlike a rejected file it leaves the loaded record
    // in place. The return value alone does not tell the two apart.
    EXPECT_NE(nullptr, helper()->getGuideData_AttackZQ());
}

TEST_P(GuideFiles, TheGiftsNeedTheLotteryTextFirst)
{
    // Deliberately not JSON: the text must be kept unchanged, and a load that tried to parse it
    // would show up here.
    const std::string reply = "this is not JSON, the lottery parses it";
    use({{"Guide_Award.xml", kAward}, {"Empty.xml", ""}});
    // No lottery text: 0, the XML is not read, the record keeps its construction values.
    EXPECT_EQ(0, helper()->parseGuideData_Award("Guide_Award.xml"));
    // The record exists even though the load returned 0, so callers cannot take a non-null pointer
    // as proof that the gifts were read.
    const SC_Guide_Award* p = helper()->getGuideData_Award();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(-1, p->HeroID1);
    EXPECT_EQ(-1, p->Gold1);
    EXPECT_EQ("", p->LotteryReply);

    use(dir2, {{"Guide_Award.xml", kAward}, {"Empty.xml", ""}, {"userGuideHero316_UserLottery_json.txt", reply}});
    ASSERT_NE(0, helper()->parseGuideData_Award("Guide_Award.xml"));
    // Fetched again after the load instead of relying on the earlier pointer, since a load may
    // replace the record.
    p = helper()->getGuideData_Award();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(reply, p->LotteryReply) << "stored as it stands";
    EXPECT_EQ(1101, p->HeroID1);
    EXPECT_EQ(1201, p->HeroID2);
    // The second award element overwrites the first; what it lacks stays.
    EXPECT_EQ(300, p->Gold1);
    EXPECT_EQ(7, p->Diamond);
    EXPECT_EQ(200, p->Gold2);
    EXPECT_EQ(1, p->ExpCardID);
    EXPECT_EQ(2, p->ExpCardNum);

    // This time the lottery text is there and the XML is what fails, so the record is dropped.
    // When the lottery text is missing, the record stays.
    EXPECT_EQ(0, helper()->parseGuideData_Award("Empty.xml"));
    EXPECT_EQ(nullptr, helper()->getGuideData_Award());
}

TEST_P(GuideFiles, AnEmptyLotteryTextCountsAsMissing)
{
    use({{"Guide_Award.xml", kAward}, {"userGuideHero316_UserLottery_json.txt", ""}});
    EXPECT_EQ(0, helper()->parseGuideData_Award("Guide_Award.xml"));
    // As with a missing text, a record exists but HeroID2 is still -1, although the XML next to it
    // is complete.
    ASSERT_NE(nullptr, helper()->getGuideData_Award());
    EXPECT_EQ(-1, helper()->getGuideData_Award()->HeroID2);
}

TEST_P(GuideFiles, AFailedLoadIsTriedAgainAtTheNextInit)
{
    use({{"Guide_AttackZQ.xml", kBattleGuide}, {"Guide_Award.xml", kAward}});
    // The battle file is present and readable; one failed part is enough to make the whole init
    // return false.
    EXPECT_FALSE(helper()->onInit()) << "the lottery text is missing";
    use(dir2, {{"Guide_AttackZQ.xml", kBattleGuide}, {"Guide_Award.xml", kAward},
               {"userGuideHero316_UserLottery_json.txt", "{\"code\":1}"}});
    EXPECT_TRUE(helper()->onInit());
    ASSERT_NE(nullptr, helper()->getGuideData_Award());
    EXPECT_EQ("{\"code\":1}", helper()->getGuideData_Award()->LotteryReply);
    // Loaded once per login: a file changed now is not read again.
    use(dir3, {{"Guide_AttackZQ.xml", "<guide/>"}});
    // The new folder has an empty guide and no gift files, so reading it again would lose the
    // three members or fail. Success with three members shows that nothing was reloaded.
    EXPECT_TRUE(helper()->onInit());
    EXPECT_EQ(3u, helper()->getGuideData_AttackZQ()->Members.size());
}

TEST_P(GuideFiles, TheShippedFilesHoldWhatTheStepsNeed)
{
    // Runs against the resources of the build, not a test folder, so editing the shipped guide
    // files can make this test fail.
    shelltest::useResources(app, TARNELS_RESOURCE_DIR, GetParam());
    ASSERT_TRUE(helper()->onInit());
    const SC_Guide_AttackZQ* p = helper()->getGuideData_AttackZQ();
    EXPECT_EQ(3u, p->Members.size());
    EXPECT_EQ(3u, p->vecWaves.size());
    EXPECT_GE(p->vecBoardScreens.size(), 1u);
    ASSERT_GE(p->vecRoutes.size(), 3u);
    for (const std::vector<int>& route : p->vecRoutes) {
        EXPECT_FALSE(route.empty());
        // Routes hold cell indexes into a screen of 35 beads, so 0 to 34 are valid and 35 is
        // already outside.
        for (int nCell : route) EXPECT_TRUE(nCell >= 0 && nCell < 35) << nCell;
    }
    for (const std::vector<int>& screen : p->vecBoardScreens) EXPECT_EQ(35u, screen.size());
    const SC_Guide_Award* a = helper()->getGuideData_Award();
    EXPECT_GT(a->HeroID1, 0);
    EXPECT_GT(a->HeroID2, 0);
    EXPECT_GT(a->Gold1, 0);
    EXPECT_GT(a->ExpCardNum, 0);
    // The key is searched for in the raw text, quotes included, because the reply is stored
    // without being parsed.
    EXPECT_NE(std::string::npos, a->LotteryReply.find("\"TNUserHeroCards\""));
}

// Without this line the TEST_P bodies above would not run. Bool() supplies false and then true,
// giving a Loose and a Package version of each.
INSTANTIATE_TEST_SUITE_P(BothModes, GuideFiles, testing::Bool(), modeName);
