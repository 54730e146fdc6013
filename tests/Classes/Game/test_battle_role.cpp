#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameRole.h"
#include "Game/GameSkillAttr.h"
#include "battle_test_kit.h"
#include "cocos2d.h"
#include "label_nodes/CCLabelBMFont.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "platform/CCFileUtils.h"
#include "spine/Animation.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;
using namespace battletest;

namespace {

std::string playing(GameRole* pRole)
{
    spine::spTrackEntry* e = pRole->getSkeleton() ? pRole->getSkeleton()->getCurrent(0) : nullptr;
    if (!e || !e->animation) return "";
    return e->animation->name + (e->loop ? " loop" : " once");
}

class RoleTest : public BattleTest
{
protected:
    // The pops a role made on its slot, apart from its damage label.
    std::vector<CCLabelBMFont*> pops(GameRole* pRole) { return labelsUnder(pRole->getEntityNode(), pRole->getDamageLabel()); }
};

}  // namespace

// A role set up from a member with the placeholder skeleton: idle and looping, its data copied,
// its damage label in "number_red.fnt" at z-order 8 and scale 0.7, empty.
TEST_F(RoleTest, SetUpFromATeamMember)
{
    SC_CombatTeamMember m = makeMember(1200, 40, 3);
    m.ReleaseSkillSound = "sfxBonusTime.wav";
    GameRole* pRole = newRole();
    CCNode* pSlot = addSlotNode();
    pRole->setEntityNode(pSlot);
    pRole->setDamageTextOffset(60, 120);
    ASSERT_EQ(1, pRole->initRole(&m, 1));

    EXPECT_EQ(GRS_Idle, pRole->getState());
    EXPECT_EQ("idle loop", playing(pRole));
    spine::SkeletonAnimation* pFigure = pRole->getSkeleton();
    ASSERT_TRUE(pFigure);
    EXPECT_EQ(pSlot, pFigure->getParent());
    EXPECT_EQ(0, pFigure->getZOrder());
    EXPECT_EQ(67.0f, pFigure->getPositionX());
    EXPECT_EQ(255, pFigure->getOpacity());

    CCLabelBMFont* pLabel = pRole->getDamageLabel();
    ASSERT_TRUE(pLabel);
    EXPECT_EQ(pSlot, pLabel->getParent());
    EXPECT_STREQ("number_red.fnt", pLabel->getFntFile());
    EXPECT_EQ(8, pLabel->getZOrder());
    EXPECT_FLOAT_EQ(0.7f, pLabel->getScale());
    EXPECT_STREQ("", pLabel->getString());
    EXPECT_EQ("60,120", at(pLabel->getPosition()));

    const GameRoleData& d = pRole->getRoleData();
    EXPECT_EQ(1200, d.HP);
    EXPECT_EQ(1200, d.MaxHP);
    EXPECT_EQ(1200, pRole->getSimHP());
    EXPECT_EQ(300.0f, d.AttackPower);
    EXPECT_EQ(40.0f, d.DefensePower);
    EXPECT_EQ(90, pRole->getRecoverVal());
    EXPECT_EQ(3, d.Porperty);
    EXPECT_EQ(2, d.BulletDefinitionID);
    EXPECT_EQ("Tamsin", d.HeroName);
    EXPECT_EQ("sfxBonusTime.wav", pRole->getReleaseSkillSound());
    EXPECT_FLOAT_EQ(0.3f, pRole->getShootDelay());  // 9 thirtieths of a second

    // A second set-up keeps the one label.
    ASSERT_EQ(1, pRole->initRole(&m, 1));
    EXPECT_EQ(pLabel, pRole->getDamageLabel());
    EXPECT_EQ(1u, labelsUnder(pSlot).size());
}

// The figure is mirrored exactly when the face direction differs from the art's direction, and
// loading again applies the same rule.
TEST_F(RoleTest, MirroredExactlyWhenFacingAgainstTheArt)
{
    const struct
    {
        int artDirection;
        int faceDir;
        float scaleX;
    } rows[] = {{1, 1, 1.0f}, {1, 2, -1.0f}, {2, 2, 1.0f}, {2, 1, -1.0f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.artDirection << " faced " << r.faceDir);
        SC_CombatTeamMember m = makeMember();
        m.AnimationDirection = r.artDirection;
        GameRole* pRole = newRole();
        pRole->setEntityNode(addSlotNode());
        pRole->setFaceDir(r.faceDir);
        ASSERT_EQ(1, pRole->initRole(&m, 1));
        EXPECT_EQ(r.scaleX, pRole->getSkeleton()->getScaleX());
        pRole->loadAnimRes();
        EXPECT_EQ(r.scaleX, pRole->getSkeleton()->getScaleX());
        // Turning it back undoes the mirror.
        pRole->setFaceDir(r.artDirection);
        EXPECT_EQ(1.0f, pRole->getSkeleton()->getScaleX());
        pRole->setFaceDir(r.faceDir);
        EXPECT_EQ(r.scaleX, pRole->getSkeleton()->getScaleX());
    }
}

// Without its skeleton files a role has no figure and no damage label, reports the files once,
// and still takes hits and dies.
TEST_F(RoleTest, WithoutSkeletonFilesTheRoleStillFights)
{
    SC_CombatTeamMember m = makeMember(500, 30, 2, "no_such_hero");
    GameRole* pRole = makeRole(m);
    GameRole* pOther = makeRole(m);
    EXPECT_EQ(nullptr, pRole->getSkeleton());
    EXPECT_EQ(nullptr, pRole->getDamageLabel());
    EXPECT_EQ(1, logCount("no_such_hero.atlas is missing"));
    EXPECT_EQ(GRS_Idle, pOther->getState());

    stDamageInfo info;
    info.nValue = 100;
    info.nColor = 1;
    int flags = 0;
    const int damage = pRole->calRealDamage(&info, &flags);
    EXPECT_EQ(-170, damage);
    pRole->addSimHP(damage);
    pRole->addHP(damage, -1, flags);
    EXPECT_EQ(330, pRole->getHP());
    pRole->kill();
    EXPECT_EQ(GRS_Dying, pRole->getState());
    m_harness.advance(0.9);
    EXPECT_EQ(GRS_Dead, pRole->getState());
}

// A null member is refused and changes nothing.
TEST_F(RoleTest, ANullMemberLeavesTheRoleUntouched)
{
    GameRole* pRole = newRole();
    CCNode* pSlot = addSlotNode();
    pRole->setEntityNode(pSlot);
    EXPECT_EQ(0, pRole->initRole(nullptr, 1));
    EXPECT_EQ(1, logCount("GameRole::initRole"));
    EXPECT_EQ(GRS_New, pRole->getState());
    EXPECT_EQ(nullptr, pRole->getSkeleton());
    EXPECT_EQ(0u, pSlot->getChildrenCount());
    EXPECT_EQ("", pRole->getRoleData().HeroName);
    EXPECT_EQ(0, pRole->getMaxHP());
    EXPECT_FLOAT_EQ(0.3f, pRole->getShootDelay());
    EXPECT_EQ(-1.0f, pRole->getRoleData().SingleAttackValue);
    EXPECT_EQ(2, pRole->getRoleData().AnimationDirection);
}

// The numbers a hit-point change pops: damage fonts by element flags at x 57 for the enemy side
// and 67 for the player's, heals in green, kind 0 silent; nothing for damage to the dead.
TEST_F(RoleTest, HitPointChangesPopTheirNumbers)
{
    const struct
    {
        int side;
        int delta;
        int kind;
        int flags;
        const char* font;  // null: no pop
        int x;
        int hp;
    } rows[] = {
        {0, -100, -1, 0, "number_standard.fnt", 67, 900},
        {1, -100, -1, 0, "number_standard.fnt", 57, 900},
        {1, -100, -1, DF_ElementRestrain, "number_double.fnt", 57, 900},
        {0, -100, -1, DF_ElementRestrained, "number_half.fnt", 67, 900},
        {0, -100, -1, DF_ElementRestrain | DF_ElementRestrained, "number_double.fnt", 67, 900},
        {1, 80, 1, 0, "number_green.fnt", 67, 1000},
        {0, -100, 0, 0, nullptr, 0, 900},
        {0, 5000, 1, 0, "number_green.fnt", 67, 1000},
        {0, -5000, -1, 0, "number_standard.fnt", 67, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.delta << " kind " << r.kind << " flags " << r.flags);
        GameRole* pRole = makeRole(makeMember(1000), 1, r.side);
        pRole->addHP(r.delta, r.kind, r.flags);
        EXPECT_EQ(r.hp, pRole->getHP());
        const std::vector<CCLabelBMFont*> shown = pops(pRole);
        if (!r.font) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(1u, shown.size());
        EXPECT_STREQ(r.font, shown[0]->getFntFile());
        EXPECT_STREQ(std::to_string(r.delta).c_str(), shown[0]->getString());
        EXPECT_EQ(std::to_string(r.x) + ",46", at(shown[0]->getPosition()));
        EXPECT_EQ(8, shown[0]->getZOrder());
    }

    // At 0 HP damage changes nothing and pops nothing; a heal still raises the HP.
    GameRole* pRole = makeRole(makeMember(1000));
    pRole->kill();
    EXPECT_EQ(0, pRole->getHP());
    const size_t popped = pops(pRole).size();
    pRole->addHP(-50, -1, 0);
    EXPECT_EQ(0, pRole->getHP());
    EXPECT_EQ(popped, pops(pRole).size());
    pRole->addHP(120, 1, 0);
    EXPECT_EQ(120, pRole->getHP());
    EXPECT_EQ(popped + 1, pops(pRole).size());
}

// The two counters: simulated HP moves at decision time within 0..MaxHP, the real HP and the
// bar when events fire; the percent of a role without maximum is 100.
TEST_F(RoleTest, TheTwoHitPointCounters)
{
    GameRole* pRole = makeRole(makeMember(1000));
    pRole->addSimHP(-300);
    EXPECT_EQ(700, pRole->getSimHP());
    EXPECT_EQ(1000, pRole->getHP());
    EXPECT_FALSE(pRole->isDied());
    pRole->addSimHP(-5000);
    EXPECT_EQ(0, pRole->getSimHP());
    EXPECT_TRUE(pRole->isDied()) << "decisions read the simulated HP";
    EXPECT_FALSE(pRole->isDying());
    EXPECT_EQ(100, pRole->getHPPercent());
    pRole->addSimHP(5000);
    EXPECT_EQ(1000, pRole->getSimHP());
    // Extreme changes clamp without overflowing.
    pRole->addSimHP(2147483647);
    EXPECT_EQ(1000, pRole->getSimHP());
    pRole->addHP(2147483647, 1, 0);
    EXPECT_EQ(1000, pRole->getHP());

    pRole->addHP(-250, -1, 0);
    EXPECT_EQ(75, pRole->getHPPercent());
    pRole->addHPByPercent(10);
    EXPECT_EQ(850, pRole->getHP());
    EXPECT_EQ(1000, pRole->getSimHP());

    GameRole* pEmpty = newRole();
    EXPECT_EQ(100, pEmpty->getHPPercent());
    EXPECT_FALSE(pEmpty->isValid());
}

// The HP bar follows the real hit points.
TEST_F(RoleTest, TheHPBarFollowsTheRealHitPoints)
{
    GameRole* pRole = newRole();
    CCNode* pSlot = addSlotNode();
    pRole->setEntityNode(pSlot);
    KelvoUI::CUINode_Texture* pBar = newTextureWidget(m_pScene);
    pRole->setHPTex(pBar);
    SC_CombatTeamMember m = makeMember(800);
    pRole->initRole(&m, 1);
    EXPECT_FLOAT_EQ(1.0f, pBar->getProgress());
    pRole->addSimHP(-200);
    EXPECT_FLOAT_EQ(1.0f, pBar->getProgress());
    pRole->addHP(-200, -1, 0);
    EXPECT_FLOAT_EQ(0.75f, pBar->getProgress());
}

// Death: state 8 at once with the HP bar root and element icon hidden, "die" played once and
// the figure fading over 2 s; state 9 0.8 s later.
TEST_F(RoleTest, DyingThenDead)
{
    GameRole* pRole = newRole();
    CCNode* pSlot = addSlotNode();
    pRole->setEntityNode(pSlot);
    CCNode* pRoot = CCNode::create();
    m_pScene->addChild(pRoot);
    KelvoUI::CUINode_Texture* pIcon = newTextureWidget(m_pScene);
    pRole->setHPTexRoot(pRoot);
    pRole->setPropertyTex(pIcon);
    SC_CombatTeamMember m = makeMember(1000);
    pRole->initRole(&m, 1);
    pRole->setValid(1);
    EXPECT_TRUE(pRoot->isVisible());
    EXPECT_TRUE(pIcon->isVisible());

    pRole->die();
    EXPECT_EQ(GRS_Dying, pRole->getState());
    EXPECT_TRUE(pRole->isDying());
    EXPECT_TRUE(pRole->isDiedState());
    EXPECT_FALSE(pRoot->isVisible());
    EXPECT_FALSE(pIcon->isVisible());
    EXPECT_EQ("die once", playing(pRole));
    m_harness.step(47);
    EXPECT_EQ(GRS_Dying, pRole->getState());
    const int opacity = pRole->getSkeleton()->getOpacity();
    EXPECT_GT(opacity, 140);
    EXPECT_LT(opacity, 170);
    m_harness.step(2);
    EXPECT_EQ(GRS_Dead, pRole->getState());
    EXPECT_TRUE(pRole->isDiedState());
    m_harness.advance(1.3);
    EXPECT_EQ(0, pRole->getSkeleton()->getOpacity());

    // A zero change (an empty heal or drain event) on the dead does not start a second death.
    pRole->addHP(0, 1, 0);
    pRole->addHP(0, -1, 0);
    EXPECT_EQ(GRS_Dead, pRole->getState());
    EXPECT_EQ(0, pRole->getSkeleton()->getOpacity());
}

// Revival restores the hit points by percent, the widgets, the home position of the first
// setInitPos, idle and the opacity, and plays "fuhuo" at (67, 0).
TEST_F(RoleTest, RelifeReturnsTheRoleHome)
{
    GameRole* pRole = newRole();
    CCNode* pSlot = addSlotNode(400, 300);
    pRole->setEntityNode(pSlot);
    CCNode* pRoot = CCNode::create();
    m_pScene->addChild(pRoot);
    pRole->setHPTexRoot(pRoot);
    pRole->setInitPos(120, 240);
    pRole->setInitPos(5, 5);
    SC_CombatTeamMember m = makeMember(1001);
    pRole->initRole(&m, 1);
    pRole->setValid(1);
    pRole->kill();
    m_harness.advance(1.0);
    ASSERT_EQ(GRS_Dead, pRole->getState());
    pSlot->setPosition(ccp(600, 50));

    pRole->relife(50);
    EXPECT_EQ(500, pRole->getHP());
    EXPECT_EQ(500, pRole->getSimHP());
    EXPECT_EQ("120,240", at(pSlot->getPosition()));
    EXPECT_EQ(120, pRole->getPosX());
    EXPECT_EQ(240, pRole->getPosY());
    EXPECT_EQ(GRS_Idle, pRole->getState());
    EXPECT_EQ("idle loop", playing(pRole));
    EXPECT_EQ(255, pRole->getSkeleton()->getOpacity());
    EXPECT_TRUE(pRoot->isVisible());
    bool bFuhuo = false;
    for (spine::SkeletonAnimation* p : skeletonsUnder(pSlot)) {
        if (p != pRole->getSkeleton() && at(p->getPosition()) == "67,0" && p->getZOrder() == 7) bFuhuo = true;
    }
    EXPECT_TRUE(bFuhuo);
    // The fade is undone for good, not only for this frame.
    m_harness.advance(1.0);
    EXPECT_EQ(255, pRole->getSkeleton()->getOpacity());

    pSlot->setPosition(ccp(1, 1));
    pRole->resetPos();
    EXPECT_EQ("120,240", at(pSlot->getPosition()));
}

// The damage label counts the action's damage up, at least one per frame, about a second in
// all; it is empty while the action has no damage.
TEST_F(RoleTest, TheDamageLabelCountsUp)
{
    GameRole* pRole = makeRole(makeMember());
    CCLabelBMFont* pLabel = pRole->getDamageLabel();
    ASSERT_TRUE(pLabel);
    pRole->getRoleData().SingleAttackValue = 100.7f;
    pRole->getRoleData().AreaAttackValue = 50.5f;
    step(1);
    EXPECT_STREQ("2", pLabel->getString());  // 150 x 1/60
    step(58);
    EXPECT_STREQ("118", pLabel->getString());
    step(20);
    EXPECT_STREQ("150", pLabel->getString());
    pRole->getRoleData().SingleAttackValue = -1;
    pRole->getRoleData().AreaAttackValue = 0;
    step(1);
    EXPECT_STREQ("", pLabel->getString());

    // An invalid role does not update at all.
    pRole->setValid(0);
    pRole->getRoleData().SingleAttackValue = 30;
    step(5);
    EXPECT_STREQ("", pLabel->getString());
}

// The timed states: shooting for the shoot delay, shot recovery for 0.8 s, then idle.
TEST_F(RoleTest, ShootingAndRecoveryFollowTheirTimes)
{
    GameRole* pRole = makeRole(makeMember());
    pRole->changeState(GRS_Shooting);
    EXPECT_EQ("attack once", playing(pRole));
    step(17);
    EXPECT_EQ(GRS_Shooting, pRole->getState());
    step(2);
    EXPECT_EQ(GRS_ShotRecovery, pRole->getState());
    step(47);
    EXPECT_EQ(GRS_ShotRecovery, pRole->getState());
    step(2);
    EXPECT_EQ(GRS_Idle, pRole->getState());
    EXPECT_EQ("idle loop", playing(pRole)) << "the attack queued idle after it";
}

// A hit arriving: the last attacker, "hit" then idle for a living figure, the bullet's hit
// animation at layer 6 and its sound; no bullet definition, no effect.
TEST_F(RoleTest, UnderAttackShowsTheBulletsHit)
{
    GameRole* pAttacker = makeRole(makeMember());
    GameRole* pRole = makeRole(makeMember());
    EXPECT_EQ(0, pRole->onUnderAttack(nullptr, 2));
    EXPECT_EQ(nullptr, pRole->getLastAttacker());

    EXPECT_EQ(1, pRole->onUnderAttack(pAttacker, 2));
    EXPECT_EQ(pAttacker, pRole->getLastAttacker());
    EXPECT_EQ("hit once", playing(pRole));
    std::vector<spine::SkeletonAnimation*> effects;
    for (spine::SkeletonAnimation* p : skeletonsUnder(pRole->getEntityNode()))
        if (p != pRole->getSkeleton()) effects.push_back(p);
    ASSERT_EQ(1u, effects.size());
    EXPECT_EQ(6, effects[0]->getZOrder());
    EXPECT_EQ("67,56", at(effects[0]->getPosition()));
    EXPECT_EQ((std::vector<std::string>{"sfxMonsterBoom.wav"}), soundEffects());

    // A dead figure is not shaken; a bullet without definition shows nothing.
    GameRole* pDead = makeRole(makeMember());
    pDead->addSimHP(-5000);
    const size_t before = pDead->getEntityNode()->getChildrenCount();
    EXPECT_EQ(1, pDead->onUnderAttack(pAttacker, 77));
    EXPECT_EQ("idle loop", playing(pDead));
    EXPECT_EQ(before, pDead->getEntityNode()->getChildrenCount());
}

// Attaching skills: the passive ids become stored values and the skill goes; 56 and 65 are
// kept only in the fight; any other id is kept with its cool-down in rounds.
TEST_F(RoleTest, AttachingSkillsKeepsOrStoresThem)
{
    const struct
    {
        int id;
        int mode;
        bool kept;
    } rows[] = {
        {56, 1, true},  {56, 2, false}, {57, 1, false}, {59, 1, false}, {59, 2, false}, {60, 1, false},
        {63, 1, false}, {64, 1, false}, {65, 1, true},  {65, 2, false}, {66, 2, false}, {68, 1, false},
        {71, 1, false}, {9, 1, true},   {16, 2, true},  {101, 2, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "skill " << r.id << " mode " << r.mode);
        GameRole* pRole = newRole();
        SC_CombatTeamMember m = makeMember(1000, 30, 1, "");
        pRole->initRole(&m, r.mode);
        ScriptedSkill::s_deleted = 0;
        ScriptedSkill* pSkill = new ScriptedSkill(r.id, 40, 10, 20);
        pRole->addSkill(pSkill);
        ASSERT_EQ(r.kept ? 1u : 0u, pRole->getSkills().size());
        EXPECT_EQ(r.kept ? 0 : 1, ScriptedSkill::s_deleted);
        if (r.kept) {
            EXPECT_EQ(pRole, pSkill->getOwner());
            EXPECT_EQ(r.id == 56 || r.id == 65, pSkill->isUseColdTime()) << "only the table's other ids switch to rounds";
        }
    }
    GameRole* pRole = newRole();
    pRole->addSkill(nullptr);
    EXPECT_TRUE(pRole->getSkills().empty());
}

// Clearing forgets the widgets, removes the figure and everything on the slot, and starts the
// hero data afresh; the role can be set up again.
TEST_F(RoleTest, ClearEmptiesTheSlot)
{
    GameRole* pRole = makeRole(makeMember());
    CCNode* pSlot = pRole->getEntityNode();
    pRole->playEffect(EEI_Recover);
    ASSERT_GT(pSlot->getChildrenCount(), 2u);
    pRole->clear();
    EXPECT_EQ(0u, pSlot->getChildrenCount());
    EXPECT_EQ(nullptr, pRole->getSkeleton());
    EXPECT_EQ(nullptr, pRole->getDamageLabel());
    EXPECT_EQ("", pRole->getRoleData().HeroName);
    EXPECT_EQ(0, pRole->getMaxHP());
    pRole->addHP(-10, -1, 0);  // no widgets left to touch
    SC_CombatTeamMember m = makeMember(600);
    EXPECT_EQ(1, pRole->initRole(&m, 1));
    EXPECT_TRUE(pRole->getSkeleton());
    EXPECT_TRUE(pRole->getDamageLabel());
    EXPECT_EQ(600, pRole->getHP());
}

// Without the damage font the role fights without its label; the font is reported once for
// every role that asks, and a pop in a missing font shows nothing.
TEST_F(RoleTest, WithoutTheFontThereIsNoLabel)
{
    const std::string fonts = std::string(TARNELS_RESOURCE_DIR) + "fonts/";
    CCFileUtils::sharedFileUtils()->removeSearchPath(fonts.c_str());
    GameRole* pFirst = makeRole(makeMember());
    GameRole* pSecond = makeRole(makeMember());
    EXPECT_TRUE(pFirst->getSkeleton());
    EXPECT_EQ(nullptr, pFirst->getDamageLabel());
    EXPECT_EQ(nullptr, pSecond->getDamageLabel());
    pFirst->getRoleData().SingleAttackValue = 50;
    pFirst->addHP(-10, -1, 0);
    pFirst->addHP(-10, -1, 0);
    step(3);
    EXPECT_TRUE(pops(pFirst).empty());
    EXPECT_EQ(980, pFirst->getHP());
    EXPECT_EQ(1, logCount("cannot use the font number_red.fnt"));
    EXPECT_EQ(1, logCount("cannot use the font number_standard.fnt"));
}
