#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Game/GameBaseEntity.h"
#include "Game/GameRole.h"
#include "battle_test_kit.h"
#include "cocos2d.h"
#include "spine/Animation.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;
using battletest::at;
using battletest::BattleTest;
using battletest::skeletonsUnder;

namespace {

// Records the hooks with the state each one sees, and can change on from inside onEnterState.
class RecordingEntity : public GameBaseEntity
{
public:
    std::vector<std::string> calls;
    std::map<int, int> changeOnEnter;  // entered state -> state changed to from inside the hook

    void onExitState(int n) override { calls.push_back("exit " + std::to_string(n) + " in " + std::to_string(getState())); }
    void onEnterState(int n) override
    {
        calls.push_back("enter " + std::to_string(n) + " in " + std::to_string(getState()));
        auto it = changeOnEnter.find(n);
        if (it != changeOnEnter.end()) changeState(it->second);
    }
};

class EntityTest : public BattleTest
{
};

}  // namespace

TEST(BattleEntity, StateChangesCallTheHooksInOrder)
{
    const struct
    {
        const char* name;
        int from;
        int to;
        std::map<int, int> nested;
        std::vector<std::string> calls;
        int final;
    } rows[] = {
        {"1 to 5", 1, 5, {}, {"exit 1 in 1", "enter 5 in 5"}, 5},
        {"to the current state", 5, 5, {}, {}, 5},
        // A throw that is done goes back to idle from inside its entry hook; that change runs
        // completely before the outer one returns.
        {"nested change", 13, 14, {{14, 1}}, {"exit 13 in 13", "enter 14 in 14", "exit 14 in 14", "enter 1 in 1"}, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        RecordingEntity e;
        e.changeState(r.from);
        e.calls.clear();
        e.changeOnEnter = r.nested;
        e.changeState(r.to);
        EXPECT_EQ(r.calls, e.calls);
        EXPECT_EQ(r.final, e.getState());
        EXPECT_EQ(0.0f, e.getStateTime()) << "the base leaves the state time to the kinds";
    }
}

// Kinds that do not override an operation get its neutral answer.
TEST(BattleEntity, TheBaseAnswersNeutrally)
{
    GameBaseEntity e;
    EXPECT_FALSE(e.isDied());
    EXPECT_FALSE(e.isDying());
    EXPECT_TRUE(e.isValid());
    EXPECT_EQ(0, e.getHP());
    EXPECT_EQ(0, e.getMaxHP());
    EXPECT_EQ(0, e.getHPPercent());
    EXPECT_EQ(0, e.getRecoverVal());
    EXPECT_EQ(0, e.receiveDamage(&e, 100, 1, 2));
    EXPECT_EQ(0, e.getState());
    EXPECT_EQ(nullptr, e.getEntityNode());
}

// Every id of 0 to 19 against the effect table: which ones show a skeleton, at the effect point
// and the effect layer order, and which show nothing.
TEST_F(EntityTest, EffectIdsShowTheirSkeletonAtTheEffectPoint)
{
    const std::map<int, std::string> names = {
        {1, "xixuegongji"}, {2, "xixuebeiji"}, {3, "selfboom"},  {4, "shanbi"},       {5, "jianshang"},
        {6, "jianshang"},   {9, "flamespread1"}, {11, "explode"}, {12, "brokeshield"}, {14, "doupeng"},
        {15, "huifu"},      {16, "gold_drop"}, {18, "juji"},
    };
    for (int id = 0; id <= 19; ++id) {
        SCOPED_TRACE(id);
        GameBaseEntity e;
        CCNode* pNode = addSlotNode();
        e.setEntityNode(pNode);
        e.setEffectPoint(0, 54);
        e.playEffect(id);
        auto it = names.find(id);
        const std::vector<spine::SkeletonAnimation*> shown = skeletonsUnder(pNode);
        if (it == names.end()) {
            EXPECT_EQ(nullptr, GameBaseEntity::getEffectName(id));
            EXPECT_TRUE(shown.empty());
            continue;
        }
        EXPECT_STREQ(it->second.c_str(), GameBaseEntity::getEffectName(id));
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ("0,54", at(shown[0]->getPosition()));
        EXPECT_EQ(7, shown[0]->getZOrder());
        ASSERT_TRUE(shown[0]->getCurrent(0));
        EXPECT_EQ("play", shown[0]->getCurrent(0)->animation->name);
        EXPECT_FALSE(shown[0]->getCurrent(0)->loop);
    }
    EXPECT_EQ(0, logCount("SkeletonAnimation")) << "every named effect has its sample skeleton";
}

// A role's effect point is (67, 56) in its slot node; the effect lasts 2.0 s whether or not its
// animation has ended.
TEST_F(EntityTest, ARoleShowsGoldDropForTwoSeconds)
{
    GameRole* pRole = newRole();
    CCNode* pSlot = addSlotNode(300, 400);
    pRole->setEntityNode(pSlot);
    pRole->playEffect(EEI_GoldDrop);
    ASSERT_EQ(1u, skeletonsUnder(pSlot).size());
    EXPECT_EQ("67,56", at(skeletonsUnder(pSlot)[0]->getPosition()));
    m_harness.advance(1.9);
    EXPECT_EQ(1u, skeletonsUnder(pSlot).size());
    m_harness.advance(0.2);
    EXPECT_TRUE(skeletonsUnder(pSlot).empty());
}

// By name at a layer order: at the effect point; by name at a point: at the effect layer order.
TEST_F(EntityTest, NamedEffectsTakeTheirPointOrLayer)
{
    GameBaseEntity e;
    CCNode* pSlot = addSlotNode();
    e.setEntityNode(pSlot);
    e.setEffectPoint(67, 56);
    e.playEffect("darkballbeiji", 6);
    e.playEffect("fuhuo", ccp(67, 0));
    const std::vector<spine::SkeletonAnimation*> shown = skeletonsUnder(pSlot);
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(6, shown[0]->getZOrder());
    EXPECT_EQ("67,56", at(shown[0]->getPosition()));
    EXPECT_EQ(7, shown[1]->getZOrder());
    EXPECT_EQ("67,0", at(shown[1]->getPosition()));
}

// Without an entity node nothing is shown; a missing skeleton is reported once, not at every
// play, and the battle goes on.
TEST_F(EntityTest, NoNodeOrNoFilesShowNothingAndLogOnce)
{
    GameBaseEntity bare;
    bare.playEffect(EEI_GoldDrop);
    bare.playEffect("huifu", 6);
    bare.playEffect("huifu", ccp(1, 2));
    EXPECT_EQ(0, logCount("SkeletonAnimation"));

    GameBaseEntity e;
    CCNode* pSlot = addSlotNode();
    e.setEntityNode(pSlot);
    for (int i = 0; i < 5; ++i) {
        e.playEffect("no_such_effect", 6);
        e.playEffect("no_such_effect", ccp(0, 0));
        step(1);
    }
    EXPECT_TRUE(skeletonsUnder(pSlot).empty());
    EXPECT_EQ(1, logCount("no_such_effect.atlas is missing"));
}

// Effects belong to the scene graph: the entity may go while they play, and they still leave
// on time.
TEST_F(EntityTest, EffectsOutliveTheirEntity)
{
    CCNode* pSlot = addSlotNode();
    GameRole* pRole = new GameRole();
    pRole->setEntityNode(pSlot);
    pRole->playEffect(EEI_Critical);
    pRole->playEffect(EEI_Recover);
    pRole->release();
    EXPECT_EQ(2u, skeletonsUnder(pSlot).size());
    m_harness.advance(2.1);
    EXPECT_TRUE(skeletonsUnder(pSlot).empty());
}
