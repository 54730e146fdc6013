// The hero show (window 9) with its show data, and the hero tip (window 3).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Config/DeviceConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Common/GuiCommonHeroShow.h"
#include "UIWindow/Common/GuiCommonHeroShowData.h"
#include "UIWindow/Common/GuiCommonHeroTip.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/cc_params.h"
#include "WindowDriver.h"
#include "modules/UIWidget/UINode.h"
#include "network/HttpClient.h"
#include "spine/Animation.h"
#include "spine/SkeletonAnimation.h"
#include "spine/TrackEntry.h"

// Opens the show and tip windows through a WindowDriver, steps them frame by frame and reads back
// what their widgets, skeletons and event logs hold. The fixture supplies a player, three heroes
// and a skill; the test bodies then push a window with a list of values, step past its timed
// phases and fire its buttons by name. Both the show data and the guide helper are process-wide,
// so they are purged around each fixture test to keep one test from feeding the next. The final
// two tests build their own driver, because they need drawn pixels. Timings are counted in frames
// of 1/60 s.
USING_NS_CC;
using windowkit::WindowDriver;

namespace {

const int kMirrored = 1101;  // AnimationDirection 1, MinStars 0
const int kFull = 1201;      // MinStars 7
const int kThird = 1301;     // MinStars 3

// Describes what plays on track 0, such as "attack looping" or "play once". A null skeleton, an
// empty track and an entry without an animation all give an empty string, so callers may pass a
// pointer that could be null.
std::string animationOf(spine::SkeletonAnimation* pAnim)
{
    spine::spTrackEntry* pEntry = pAnim ? pAnim->getCurrent(0) : nullptr;
    return pEntry && pEntry->animation ? pEntry->animation->name + (pEntry->loop ? " looping" : " once") : "";
}

class HeroShow : public testing::Test
{
protected:
    HeroShow()
    {
        // The driver member is already built when this body runs. Purging here as well as in the
        // destructor covers state left by tests that do not use this fixture.
        CGuiCommonHeroShowData::purgeShared();
        CGuideHelper::purgeShared();
        d.player("\"Level\":10");
        d.definitions("HeroDefinition", R"([
          {"HeroDefinitionID":1101,"HeroName":"Orwen","Porperty":1,"MinStars":0,"MaxStars":5,"MinLevel":3,
           "LargeIcon":"hero_l_2.png","SmallIcon":"hero_s_2.png","HeroAnimation":"hero_2","AnimationDirection":1,
           "Description":"A shield of the north."},
          {"HeroDefinitionID":1201,"HeroName":"Tamsin","Porperty":2,"MinStars":7,"MaxStars":7,"MinLevel":1,
           "LargeIcon":"hero_l_3.png","HeroAnimation":"hero_1","AnimationDirection":2},
          {"HeroDefinitionID":1301,"HeroName":"Grubb","Porperty":3,"MinStars":3,"MaxStars":5,"MinLevel":1,
           "LargeIcon":"hero_l_4.png","HeroAnimation":"hero0001","AnimationDirection":2}])");
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":501,"SkillIcon":"Hero_Attack_Icon.png"}])");
    }
    ~HeroShow() override
    {
        // The order matters: a running guide is ended while its helper still exists, outstanding
        // requests are waited for, and two frames are stepped to handle what they brought back.
        // Only then are the singletons purged.
        if (CGuideHelper::shared()->isGuideRunning()) CGuideHelper::shared()->exitGuide();
        extension::CCHttpClient::getInstance()->waitForWorker(15000);
        d.step(2);
        CGuideHelper::purgeShared();
        CGuiCommonHeroShowData::purgeShared();
    }
    CGuiCommonHeroShow* open(std::initializer_list<int> values)
    {
        auto* pShow = d.push<CGuiCommonHeroShow>(E_UIWND_CommonHeroShow, values);
        // An ASSERT cannot stand in a function that returns a value, so this only records the
        // failure. Callers must test the returned pointer themselves before they use it.
        EXPECT_NE(nullptr, pShow);
        return pShow;
    }
    // Reads the seven star pictures of one role. The star widgets are numbered through all roles,
    // so role 0 has 1 to 7, role 1 has 8 to 14 and role 2 has 15 to 21.
    static std::vector<std::string> stars(CUIWindow* pWindow, int nRole)
    {
        std::vector<std::string> out;
        for (int k = 1; k <= 7; ++k)
            out.push_back(WindowDriver::image(pWindow, ("Textrue_Star_" + std::to_string(nRole * 7 + k)).c_str()));
        return out;
    }

    // Members outlive the destructor's body, which is why the clean-up there can still step
    // frames.
    WindowDriver d;
};

}  // namespace

TEST_F(HeroShow, OneHeroShowsItsCardAfterThePrelude)
{
    CGuiCommonHeroShow* pShow = open({kMirrored});
    ASSERT_TRUE(pShow);
    d.step();
    EXPECT_FALSE(WindowDriver::enabled(pShow, "Button_Next"));
    EXPECT_FALSE(WindowDriver::shown(pShow, "Button_Confirm"));
    EXPECT_FALSE(WindowDriver::shown(pShow, "Custom_GuideAnimation"));
    EXPECT_EQ("play once", animationOf(pShow->getGetHeroAnimation()));

    // Together with the single step above this makes 101 frames, or 101 / 60 = 1.68 s, just short
    // of the card's entry.
    d.step(100);  // 1.68 s
    EXPECT_FALSE(WindowDriver::shown(pShow, "Custom_GuideAnimation"));
    // Now 105 frames have passed, and 105 / 60 = 1.75 s.
    d.step(4);  // 1.75 s: the card has just come
    ASSERT_TRUE(WindowDriver::shown(pShow, "Custom_GuideRole_I"));
    EXPECT_FALSE(WindowDriver::shown(pShow, "Custom_GuideRole_II"));
    EXPECT_FALSE(WindowDriver::shown(pShow, "Custom_GuideRole_III"));
    EXPECT_EQ(1, pShow->getRoleCount());
    EXPECT_TRUE(WindowDriver::enabled(pShow, "Button_Next"));
    CCSize area = pShow->getUINodeByName("Custom_GuideAnimation")->getContentSize();
    CCPoint at = WindowDriver::position(pShow, "Custom_GuideRole_I");
    // A single role stands at half the width and 55 percent of the height of its parent area, so
    // the expected point is computed from the layout's size and not written as pixels.
    EXPECT_FLOAT_EQ(0.5f * area.width, at.x);
    EXPECT_FLOAT_EQ(0.55f * area.height, at.y);
    EXPECT_EQ("Orwen", WindowDriver::text(pShow, "Text_Card_Name_I"));
    EXPECT_EQ("Lv.3", WindowDriver::text(pShow, "Text_Card_Level_I"));
    EXPECT_EQ("hero_l_2.png", WindowDriver::image(pShow, "Textrue_Card_I"));
    EXPECT_EQ(CGUIHeroUpgradeData::getHero_Banner_Pic_ByStarLv(0), WindowDriver::image(pShow, "Texture_CardInfo_I"));
    // The banner fades in over a second; then the prelude goes.
    d.step(2);
    // Opacity runs from 0 to 255. Two frames of an even one-second fade come to about 255 * 2 / 60
    // = 8, and the limit of 60 leaves room for about 14 frames, so a fade that jumps to full would
    // be caught.
    GLubyte fading = pShow->getUINodeByName("Texture_CardInfo_I")->getOpacity();
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 60);
    EXPECT_NE(nullptr, pShow->getGetHeroAnimation());
    // With the two frames before, this is 64 frames since the card came, a little over the 60 that
    // the fade takes.
    d.step(62);
    EXPECT_EQ(255, pShow->getUINodeByName("Texture_CardInfo_I")->getOpacity());
    EXPECT_EQ(nullptr, pShow->getGetHeroAnimation());
}

// Earned stars are the hero's minimum, lit among all seven.
TEST_F(HeroShow, StarsFollowTheHerosMinimumStars)
{
    const struct
    {
        int hero;
        int active;
    } cases[] = {{kMirrored, 0}, {kThird, 3}, {kFull, 7}};
    // All cases share one driver, so each must close its window before the next one is opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        CGuiCommonHeroShow* pShow = open({c.hero});
        ASSERT_TRUE(pShow);
        // 110 frames go a little past the 105 at which the card arrives, so the star pictures are
        // set and Button_Next is enabled.
        d.step(110);
        std::vector<std::string> expected;
        // For kThird the first three are active and the other four inactive. Its MaxStars of 5
        // plays no part here: stars 6 and 7 are shown inactive too.
        for (int k = 1; k <= 7; ++k) expected.push_back(k <= c.active ? "star_active.png" : "star_inactive.png");
        EXPECT_EQ(expected, stars(pShow, 0));
        // Button_Confirm is hidden until Button_Next has been fired, so closing takes both, in
        // this order.
        d.fire(pShow, "Button_Next");
        d.fire(pShow, "Button_Confirm");
        d.step(2);
    }
}

TEST_F(HeroShow, NextPlaysTheHeroAmongBubbles)
{
    // A fixed seed keeps the run repeatable. Scale and speed are still checked as ranges, not as
    // exact values.
    d.seed(7);
    CGuiCommonHeroShow* pShow = open({kMirrored});
    ASSERT_TRUE(pShow);
    d.step(110);
    d.fire(pShow, "Button_Next");
    EXPECT_TRUE(WindowDriver::shown(pShow, "Button_Confirm"));
    EXPECT_TRUE(WindowDriver::enabled(pShow, "Button_Confirm"));
    EXPECT_FALSE(WindowDriver::shown(pShow, "Button_Next"));
    EXPECT_FALSE(WindowDriver::shown(pShow, "Textrue_GetHero"));
    EXPECT_FALSE(WindowDriver::shown(pShow, "Custom_Role_Info_I"));
    EXPECT_TRUE(WindowDriver::shown(pShow, "Skeleton_Light_I"));
    spine::SkeletonAnimation* pRole = pShow->getRoleAnimation(0);
    ASSERT_NE(nullptr, pRole);
    EXPECT_EQ("attack looping", animationOf(pRole));
    EXPECT_FLOAT_EQ(-1.5f, pRole->getScaleX()) << "AnimationDirection 1 is mirrored";
    EXPECT_FLOAT_EQ(1.5f, pRole->getScaleY());
    CCSize box = pShow->getUINodeByName("Custom_GuideRole_I")->getContentSize();
    EXPECT_FLOAT_EQ(0.5f * box.width, pRole->getPositionX());
    EXPECT_FLOAT_EQ(0.4f * box.height, pRole->getPositionY());

    // The first frame makes five bubbles, then one every 0.45 s at the next position in turn.
    d.step();
    CCSize root = pShow->getUINodeByName("Custom_Root")->getContentSize();
    std::vector<int> order;
    // Walks the bubbles in order of creation, which their tags record from 1 upwards, and notes
    // the position index each one took. It stops at the first tag that no slot holds and returns
    // it, so the next call resumes there. After the first five bubbles, tags 1 to 5 are found and
    // 6 is returned. It must run after every frame, since a bubble replaced unseen would leave a
    // gap in the tags and end the walk.
    auto collect = [&](int nFrom) {
        for (int nTag = nFrom;; ++nTag) {
            bool bFound = false;
            for (int i = 0; i < 10; ++i) {
                spine::SkeletonAnimation* pBubble = pShow->getBubble(i);
                if (!pBubble || pBubble->getTag() != nTag) continue;
                bFound = true;
                order.push_back(i);
                // The slot index also selects the position, as fractions of the root's size.
                const ns_GuiHeroShow::SC_PositionRatio& r = ns_GuiHeroShow::arrSC_Position_Ratio[i];
                EXPECT_FLOAT_EQ(r.x * root.width, pBubble->getPositionX());
                EXPECT_FLOAT_EQ(r.y * root.height, pBubble->getPositionY());
                EXPECT_GE(pBubble->getScale(), 0.9f);
                EXPECT_LE(pBubble->getScale(), 2.5f);
                EXPECT_GE(pBubble->timeScale, 0.6f);
                EXPECT_LE(pBubble->timeScale, 2.0f);
                EXPECT_EQ("play once", animationOf(pBubble));
            }
            if (!bFound) return nTag;
        }
    };
    int nNext = collect(1);
    // The opening five are not in plain sequence; the turn through the positions starts only with
    // the bubbles that follow.
    EXPECT_EQ((std::vector<int>{0, 2, 8, 3, 9}), order);
    order.clear();
    std::vector<int> gaps;
    int nFrames = 0;
    // The frame count restarts with each new bubble, so 400 is the longest wait for one bubble,
    // not for all eleven. It ends the loop if bubbles stop coming.
    while (order.size() < 11 && nFrames < 400) {
        d.step();
        ++nFrames;
        std::size_t nBefore = order.size();
        nNext = collect(nNext);
        if (order.size() > nBefore) {
            gaps.push_back(nFrames);
            nFrames = 0;
        }
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}), order) << "the eleventh is at position 0 again";
    // 0.45 s is 27 frames at 1/60 s. Summing float frame times can fall just short of the
    // interval, which then takes a 28th frame.
    for (int nGap : gaps) EXPECT_TRUE(nGap >= 27 && nGap <= 28) << nGap;
}

TEST_F(HeroShow, ConfirmPostsTheOpenersEventAndAfterAComposeOffersTheGuide)
{
    // A login guide to have one running, and the compose guide of trigger 4 (level 10 reaches 12).
    d.definitions("UserGuideDefinition", R"([
      {"UserGuideDefinitionID":1,"Type":1,"TriggerType":1,"TriggerPoint":1,"FinishRequired":0},
      {"UserGuideDefinitionID":4,"Type":4,"TriggerType":4,"TriggerPoint":12,"FinishRequired":0}])");
    d.definitions("UserGuideStepDefinition", R"([
      {"UserGuideStepDefinitionID":11,"Type":1,"TaskType":1,"OperationType":1},
      {"UserGuideStepDefinitionID":41,"Type":4,"TaskType":1,"OperationType":1}])");
    const struct
    {
        const char* name;
        // The hero, then the number of the window to report to, then the event to post there. The
        // cases show 47 reaching E_UIWND_StorageCompose and 36 reaching E_UIWND_LotteryReward.
        std::vector<int> params;
        bool bRunning;
        // Only the events that this case adds, not all that the driver has logged.
        std::vector<int> composeEvents;
        bool bGuide;
    } cases[] = {
        {"one argument: no event", {kThird}, false, {}, false},
        {"after a compose: event 2 and the guide", {kThird, 47, 2}, false, {2}, true},
        {"after a compose while a guide runs: no second guide", {kThird, 47, 2}, true, {2}, false},
        {"from the lottery: its event, no guide", {kThird, 36, 1}, false, {}, false},
    };
    // A running guide reports its steps; the progress record it gets back is the compose guide's,
    // so the login guide of a later case stays untaken.
    d.serverFixture("updateUserNewTasks", R"({"code":1,"errMsg":"","info":{"TNNewUserTasksRec":
      {"NewUserTaskRecID":"nut-4","Type":4,"UserGuideStep":0,"Status":2,"FinishTime":"2026-01-01 08:00:00"}}})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the helper's state from the case before, so that whether a guide is running
        // depends on bRunning alone.
        CGuideHelper::purgeShared();
        // The event log grows across the cases. Two of them post event 2, so the third case would
        // read {2, 2} if the earlier entries were not cut off below.
        const std::size_t nComposeBefore = d.eventsTo(E_UIWND_StorageCompose).size();
        if (c.bRunning) {
            // The login guide must be triggered before it can be entered. It then occupies the
            // helper when the show is confirmed.
            ASSERT_EQ(1, CGuideHelper::shared()->tryTriggerGuide(1, -1));
            CGuideHelper::shared()->enterGuide();
        }
        d.fetch(E_UIWND_StorageCompose);
        d.fetch(E_UIWND_LotteryReward);
        // The parameters are only known at run time, and open() takes an initializer list, so the
        // arguments are built by hand.
        cc_params args;
        for (int n : c.params) args.push_back(n);
        auto* pShow = dynamic_cast<CGuiCommonHeroShow*>(d.pushWindow(E_UIWND_CommonHeroShow, args));
        ASSERT_NE(nullptr, pShow);
        d.step(110);
        d.fire(pShow, "Button_Next");
        d.step(3);
        d.fire(pShow, "Button_Confirm");
        d.step(2);
        EXPECT_FALSE(d.isOpen(E_UIWND_CommonHeroShow));
        const std::vector<int> composeEvents = d.eventsTo(E_UIWND_StorageCompose);
        EXPECT_EQ(c.composeEvents, std::vector<int>(composeEvents.begin() + static_cast<long>(nComposeBefore), composeEvents.end()));
        if (c.params.size() == 3 && c.params[1] == 36) {
            // Just one case posts here, so the whole log can be compared without a starting count.
            EXPECT_EQ(std::vector<int>{1}, d.eventsTo(E_UIWND_LotteryReward));
        }
        const SC_UserGuideDefinition* pGuide = CGuideHelper::shared()->getCurGuide();
        // When the login guide is already running it stays the current one, so this is false
        // although a guide runs. The next check tells that case from the one where no guide runs
        // at all.
        EXPECT_EQ(c.bGuide, pGuide && pGuide->UserGuideDefinitionID == 4);
        EXPECT_EQ(c.bGuide || c.bRunning, CGuideHelper::shared()->isGuideRunning());
        // Ended here because the next case purges the helper first thing.
        if (CGuideHelper::shared()->isGuideRunning()) CGuideHelper::shared()->exitGuide();
        // Each case's replies land within it, whatever the worker's pace.
        EXPECT_TRUE(d.pump());
    }
}

TEST_F(HeroShow, TheGuidesHeroesShowAtOnceSideBySide)
{
    // Must be filled before the window is opened, as the show takes its heroes from here in place
    // of its arguments.
    SC_ShowData& show = CGuiCommonHeroShowData::shared()->getSC_ShowData();
    show.Type = 2;
    show.vecHeroes = {SC_HeroShowInfo(kMirrored, ""), SC_HeroShowInfo(kFull, ""), SC_HeroShowInfo(kThird, "")};
    // Taken by themselves these values would show one hero and post event 2. The checks below find
    // three heroes and no event, so the show data wins.
    CGuiCommonHeroShow* pShow = open({kFull, 47, 2});
    ASSERT_TRUE(pShow);
    d.step();
    EXPECT_EQ(3, pShow->getRoleCount());
    EXPECT_FALSE(WindowDriver::shown(pShow, "Button_Confirm"));
    EXPECT_EQ("", animationOf(pShow->getGetHeroAnimation())) << "no prelude";
    CCSize area = pShow->getUINodeByName("Custom_GuideAnimation")->getContentSize();
    const char* const roles[] = {"I", "II", "III"};
    // The outer two lie 0.3125 of the width to either side of the middle.
    const float xs[] = {0.1875f, 0.5f, 0.8125f};
    const char* const names[] = {"Orwen", "Tamsin", "Grubb"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(roles[i]);
        std::string role = std::string("Custom_GuideRole_") + roles[i];
        EXPECT_TRUE(WindowDriver::shown(pShow, role.c_str()));
        EXPECT_FLOAT_EQ(xs[i] * area.width, WindowDriver::position(pShow, role.c_str()).x);
        EXPECT_FLOAT_EQ(0.55f * area.height, WindowDriver::position(pShow, role.c_str()).y);
        std::string light = std::string("Skeleton_Light_") + roles[i];
        EXPECT_FLOAT_EQ(xs[i] * area.width, WindowDriver::position(pShow, light.c_str()).x);
        EXPECT_EQ(names[i], WindowDriver::text(pShow, (std::string("Text_Card_Name_") + roles[i]).c_str()));
    }
    // Role 1 is kFull with MinStars 7, so stars 8 to 14 are all lit.
    EXPECT_EQ(std::vector<std::string>(7, "star_active.png"), stars(pShow, 1));
    d.fire(pShow, "Button_Next");
    for (int i = 0; i < 3; ++i) EXPECT_EQ("attack looping", animationOf(pShow->getRoleAnimation(i))) << i;
    // AnimationDirection 2 keeps the scale positive, where kMirrored has -1.5.
    EXPECT_FLOAT_EQ(1.5f, pShow->getRoleAnimation(1)->getScaleX());
    d.fire(pShow, "Button_Confirm");
    d.step(2);
    EXPECT_TRUE(d.eventsTo(E_UIWND_StorageCompose).empty()) << "the guide's show reports to nobody";
    EXPECT_EQ(1, CGuiCommonHeroShowData::shared()->getSC_ShowData().Type) << "the show data is dropped";
    EXPECT_TRUE(CGuiCommonHeroShowData::shared()->getSC_ShowData().vecHeroes.empty());
}

TEST_F(HeroShow, AMissingHeroLeavesTheCardEmptyAndConfirmStillCloses)
{
    d.fetch(E_UIWND_StorageCompose);
    // No definition has the ID 4242. The other two values are valid, so the report to the opener
    // can still be checked.
    CGuiCommonHeroShow* pShow = open({4242, 47, 2});
    ASSERT_TRUE(pShow);
    d.step(110);
    EXPECT_EQ("", WindowDriver::text(pShow, "Text_Card_Name_I"));
    d.fire(pShow, "Button_Next");
    EXPECT_EQ(nullptr, pShow->getRoleAnimation(0));
    d.fire(pShow, "Button_Confirm");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_CommonHeroShow));
    EXPECT_EQ(std::vector<int>{2}, d.eventsTo(E_UIWND_StorageCompose));
}

// The tip takes hero, earned stars and skill ID, and looks at a position only when seven values
// are given.
TEST_F(HeroShow, TheHeroTipReadsItsThreeValuesAndPlacesItself)
{
    const CCSize ui = CDeviceConfig::getUISize();
    const struct
    {
        const char* name;
        std::vector<float> floats;  // after the three ints
        bool bCentred;
    } cases[] = {
        {"three values: centred", {}, true},
        {"six values: the extra three are ignored", {100, 200, 0}, true},
        {"seven values: placed by the floats", {100, 200, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cc_params args;
        args.push_back(kMirrored);
        args.push_back(3);
        args.push_back(501);
        // With four floats the total is 3 + 4 = 7, and the first two become x and y. With three
        // the total is 6 and the window stays centred.
        for (float f : c.floats) args.push_back(f);
        auto* pTip = dynamic_cast<CGuiCommonHeroTip*>(d.pushWindow(E_UIWND_CommonHeroTip, args));
        ASSERT_NE(nullptr, pTip);
        CCPoint at = WindowDriver::position(pTip, "Custom_Wnd_Frame");
        if (c.bCentred) {
            EXPECT_FLOAT_EQ(0.5f * ui.width, at.x);
            EXPECT_FLOAT_EQ(0.5f * ui.height, at.y);
        } else {
            EXPECT_FLOAT_EQ(100, at.x);
            EXPECT_FLOAT_EQ(200, at.y);
        }
        EXPECT_EQ("Orwen", WindowDriver::text(pTip, "Text_Card_Name"));
        EXPECT_EQ("hero_s_2.png", WindowDriver::image(pTip, "Textrue_Card_Icon"));
        EXPECT_EQ("Hero_Attack_Icon.png", WindowDriver::image(pTip, "Textrue_Skill_Icon"));
        EXPECT_EQ(std::vector<std::string>{"A shield of the north."}, WindowDriver::notes(pTip, "NotePad_Card_Desc"));
        std::vector<std::string> starImages;
        for (int k = 1; k <= 7; ++k) starImages.push_back(WindowDriver::image(pTip, ("Textrue_Star_" + std::to_string(k)).c_str()));
        // The second argument, 3, lights the first three stars, although this hero's MinStars is
        // 0. Stars 4 and 5 are set inactive.
        EXPECT_EQ((std::vector<std::string>{"star_active.png", "star_active.png", "star_active.png", "star_inactive.png",
                                            "star_inactive.png", "star_inactive.png", "star_inactive.png"}),
                  starImages)
            << "stars above MaxStars 5 keep the layout's picture";
        d.fire(pTip, "Button_Wnd_Close");
        d.step(2);
        EXPECT_FALSE(d.isOpen(E_UIWND_CommonHeroTip));
    }
    // One line for each of the three cases, counted over the whole test.
    EXPECT_EQ(3, d.logLines("Hero detail is closed !"));
}

TEST_F(HeroShow, TheHeroTipWithTooLittleOrAMissingHeroShowsItsLayout)
{
    // Too few values, a negative star count and an unknown hero. The second names a hero and a
    // skill that both exist, yet neither is shown: one bad value leaves the whole tip unfilled.
    for (std::vector<int> values : {std::vector<int>{kMirrored, 3}, std::vector<int>{kMirrored, -1, 501},
                                    std::vector<int>{4242, 3, 501}}) {
        cc_params args;
        for (int n : values) args.push_back(n);
        auto* pTip = dynamic_cast<CGuiCommonHeroTip*>(d.pushWindow(E_UIWND_CommonHeroTip, args));
        ASSERT_NE(nullptr, pTip);
        EXPECT_EQ("", WindowDriver::text(pTip, "Text_Card_Name"));
        EXPECT_EQ("icon_star.png", WindowDriver::image(pTip, "Textrue_Skill_Icon"));
        d.fire(pTip, "Button_Wnd_Close");
        d.step(2);
    }
}

// The show of one hero with a figure, drawn in pixels, once its card has come in.
static void showOrwen(WindowDriver& d)
{
    // The screenshot tests do not use the fixture, so the player and the hero are set up here.
    d.player("\"Level\":10");
    d.definitions("HeroDefinition", R"([{"HeroDefinitionID":1101,"HeroName":"Orwen","Porperty":1,"MinStars":4,
      "MaxStars":5,"MinLevel":3,"LargeIcon":"hero_l_2.png","HeroAnimation":"hero_2","AnimationDirection":1}])");
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_NE(nullptr, d.push(E_UIWND_CommonHeroShow, {1101}));
    // 200 frames are 3.3 s, enough for the card at 1.75 s and the one-second fade after it.
    d.step(200);
}

// After 下一步 the figure stands in its gold glow, in every window environment of the process
// (skeleton records kept from an earlier environment held textures of its renderer and drew nothing).
TEST(HeroShowScreenshot, TheFigureStandsInItsGlowInEveryEnvironment)
{
    for (int nRound = 1; nRound <= 2; ++nRound) {
        // Built inside the loop, so that each round gets a new environment and the first is gone
        // before the second begins.
        WindowDriver d(testkit::Harness::kPixels);
        ASSERT_NO_FATAL_FAILURE(showOrwen(d));
        d.fire(d.held(E_UIWND_CommonHeroShow), "Button_Next");
        d.step(40);
        std::vector<unsigned char> rgba;
        int nWidth = 0, nHeight = 0;
        ASSERT_TRUE(d.harness().readFrame(rgba, nWidth, nHeight));
        int nGold = 0;
        // Four bytes a pixel. Testing i + 3 keeps the reads inside the buffer and also copes with
        // an empty one.
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            // Strong red, fair green and little blue: (255, 200, 60) counts, while white fails on
            // its blue.
            if (rgba[i] > 200 && rgba[i + 1] > 140 && rgba[i + 2] < 110) ++nGold;
        }
        EXPECT_GT(nGold, 2000) << "round " << nRound;
        CGuiCommonHeroShowData::purgeShared();
    }
}

TEST(HeroShowScreenshot, OneHeroShown)
{
    WindowDriver d(testkit::Harness::kPixels);
    ASSERT_NO_FATAL_FAILURE(showOrwen(d));
    ASSERT_TRUE(d.keepScreenshot("hero_show.png"));
    EXPECT_TRUE(d.looksDrawn());
    // The second picture is for looking at only. It is taken when the variable names a directory,
    // and nothing is checked on it.
    if (const char* szKeep = std::getenv("TARNELS_SCREENSHOT_DIR")) {
        d.fire(d.held(E_UIWND_CommonHeroShow), "Button_Next");
        d.step(40);
        d.screenshot(std::string(szKeep) + "/hero_show_next.png");
    }
    // No fixture destructor runs for this test, so the shared show data is dropped by hand, while
    // the driver still exists.
    CGuiCommonHeroShowData::purgeShared();
}
