// The skill replacement and the chapter star reward windows drawn with real pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "WindowDriver.h"

using windowkit::WindowDriver;

namespace {

// Opens two windows in a driver that renders pixels, saves a picture of each and checks that
// something was drawn. Every pass builds its own WindowDriver and loads the same definitions and
// records before the push, so neither window depends on what the other left behind.
TEST(SkillReplaceAndStarRewardScreens, DrawSomethingReadable)
{
    struct Case
    {
        E_UIWindowId eId;
        std::vector<int> params;
        const char* szFile;
    } cases[] = {
        {E_UIWND_HeroSkillReplace, {}, "skill_replace.png"},
        {E_UIWND_InstanceReward, {1, 1}, "instance_reward.png"},
    };
    for (const Case& c : cases) {
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        d.player("\"VIPLevel\":2,\"AntsCurrency\":100,\"GameCurrency\":5000");
        d.definitions("SkillDefinition", R"([
          {"SkillDefinitionID":1,"SkillName":"Ember Lance","SkillCategory":1,"SkillIcon":"skill_1.png","SkillDescription":"Burns a row."},
          {"SkillDefinitionID":5,"SkillName":"Stone Wall","SkillCategory":1,"SkillIcon":"skill_2.png","SkillDescription":"Shields."}])");
        // These rows carry VIP level 2 to match the level given to the player above; change the
        // two together.
        d.definitions("VIPBenefitDefinition", R"([{"VIPLevel":2,"BenefitType":13,"BenefitAmount":3},
                                                  {"VIPLevel":2,"BenefitType":21,"BenefitAmount":40}])");
        d.definitions("TNPriceDefinition", R"([{"UIType":13,"CurrencyType":1,"UnitPrice":10,"PurchaseTimes":1}])");
        d.definitions("TNWorldMap", R"([{"TNWorldMapID":1,"SceneName":"Old Town"}])");
        d.definitions("HeroDefinition", R"([{"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","MinStars":1,"SmallIcon":"hero_s_1.png"}])");
        d.definitions("TNInstanceStarAward", R"([
          {"TNWorldMapID":1,"InstanceType":1,"AwardStage":1,"StarNum":5,"AwardType":2,"GoodsID":1,"Amount":10},
          {"TNWorldMapID":1,"InstanceType":1,"AwardStage":2,"StarNum":6,"AwardType":4,"GoodsID":1,"Amount":1}])");
        d.userRecords(R"({"TNUserSkillCards":[{"TNUserSkillCardsID":"k1","SkillDefinitionID":1,"Amount":2},
                                              {"TNUserSkillCardsID":"k2","SkillDefinitionID":5,"Amount":1}]})");
        cc_params params;
        for (int n : c.params) params.push_back(n);
        // The last argument is true only when the case has parameters, so the skill replacement
        // window is pushed without them.
        ASSERT_NE(nullptr, d.pushWindow(c.eId, params, !c.params.empty())) << c.szFile;
        d.step(2);
        // The picture is saved before it is judged. A blank one therefore remains on disk to look
        // at and the loop goes on, while a failed save ends the test.
        ASSERT_TRUE(d.keepScreenshot(c.szFile)) << c.szFile;
        EXPECT_TRUE(d.looksDrawn()) << c.szFile;
    }
}

}  // namespace
