// The zombie defence's targeting, events, gold and drops, its screen (cards, numbers, buttons)
// and the tutorial's hooks, on window 39's layout under the window-test kit.

#include <cmath>
#include <cstdio>
#include <set>
#include <fstream>
#include <functional>
#include <sstream>

#include "Config/DeviceConfig.h"
#include "Game/BattleResource.h"
#include "Game/GameEvent.h"
#include "Game/GuiGamePZ.h"
#include "Game/PZLevelConfig.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "base/CCArray.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "scene/CCNode.h"
#include "spine/SkeletonAnimation.h"
#include "zombie_round_kit.h"

using namespace zombietest;
using cocos2d::CCNode;

namespace {

class ScreenState : public CGameState_PlantZombie_Ver2
{
public:
    ScreenState() = default;
};

// Monster rows beside the samples: 70 taunts (skill 120), 71 cannot be marked (skill 122).
std::string monstersWithExtras()
{
    std::string rows = sampleRows("MonsterDefinition");
    std::string extra;
    for (const auto& m : {std::make_pair(70, 120), std::make_pair(71, 122)}) {
        extra += ", {\"MonsterDefinitionID\": " + std::to_string(m.first) +
                 ", \"MonsterStar\": 2, \"MonsterName\": \"Test Monster\", \"MonsterType\": 1,"
                 " \"MonsterIcon\": \"monster_1.png\", \"MonsterBaseHP\": 1000, \"HPStep\": 0, \"MonsterBaseAttack\": 100,"
                 " \"AttackStep\": 0, \"MonsterBaseDefense\": 0, \"DefenseStep\": 0, \"SkillDefinitionID\": " +
                 std::to_string(m.second) +
                 ", \"SkillLevel\": 1, \"MonsterSpeed\": 60, \"MonsterAnimation\": \"monster0001\","
                 " \"AnimationDirection\": 0, \"BulletFlyingTime\": 12, \"ShrinkRatio\": 100, \"UpwardOffset\": 0,"
                 " \"AttackSound\": \"sfxMonsterAttack.wav\", \"SkillReleaseTime\": 12}";
    }
    rows.insert(rows.rfind(']'), extra);
    return rows;
}

class ZombieScreenTest : public ZombieStateTest<ScreenState>
{
protected:
    void SetUp() override
    {
        ZombieStateTest<ScreenState>::SetUp();
        d.definitions("MonsterDefinition", monstersWithExtras());
    }
    void TearDown() override
    {
        CGuideHelper::shared()->exitGuide();
        ZombieStateTest<ScreenState>::TearDown();
    }
    // A level whose one zombie is parked far off, at the player's turn.
    void toPlayerTurn()
    {
        addStage(zombieStage(1, {{{1, 1}}, {{1, 1}}}));
        start(1);
        until(PZS_RoleRound);
        for (CZombie* z : inUse()) z->setPosition(1500, z->getY());
    }
    // A zombie standing in the column (its x 10 px into it) on the line.
    CZombie* zombie(int nColumn, int nLine, int nMonster = 1)
    {
        CZombie* z = m_pState->createZombie(nMonster, 1, 1, nColumn * 108 + 10, (4 - nLine) * 108);
        if (z) z->setLineID(nLine);
        return z;
    }
    CUIWindow* screen() { return d.held(E_UIWND_PlantZombie_2); }
    std::string image(const char* szName) { return WindowDriver::image(screen(), szName); }
    bool shown(const char* szName) { return WindowDriver::shown(screen(), szName); }
    std::string text(const char* szName) { return WindowDriver::text(screen(), szName); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Targeting

// The single target: the gunsight zombie on the board, else the nearest, the later in the pool
// among equals; a gunsight zombie off the board (column 7 or more) is not chosen.
TEST_F(ZombieScreenTest, SingleTargets)
{
    toPlayerTurn();
    GameRole* pHero = m_pState->getTeamLeft()->getGameRole(0);
    CZombie* a = zombie(3, 1);
    CZombie* b = zombie(3, 2);
    CZombie* far = zombie(5, 0);
    ASSERT_TRUE(a && b && far);
    EXPECT_EQ(b, m_pState->findSingleTargetZombie_Ver2(pHero));
    std::vector<CZombie*> out;
    EXPECT_EQ(1, m_pState->findSingleTargetZombie(pHero, out));
    EXPECT_EQ(std::vector<CZombie*>{b}, out);
    EXPECT_EQ(0, m_pState->findSingleTargetZombie(nullptr, out));

    ASSERT_TRUE(m_pState->addGunsightToZombie(far));
    EXPECT_EQ(far->getID(), m_pState->getGunsightTargetID());
    EXPECT_EQ(far, m_pState->findSingleTargetZombie_Ver2(pHero));
    far->setPosition(7 * 108 + 10, far->getY());
    EXPECT_EQ(b, m_pState->findSingleTargetZombie_Ver2(pHero)) << "the gunsight zombie left the board";

    std::vector<CZombie*> candidates{a, far};
    EXPECT_EQ(a, m_pState->findSingleTargetZombie_Ver3(pHero, candidates));
    EXPECT_EQ(nullptr, m_pState->findSingleTargetZombie_Ver3(nullptr, candidates));

    out.clear();
    m_pState->findSpurtingZombieTarget(a, out);
    EXPECT_EQ(std::vector<CZombie*>{b}, out) << "the neighbours of a, not a itself";

    EXPECT_TRUE(m_pState->removeGunsightFromZombie(far));
    EXPECT_EQ(-1, m_pState->getGunsightTargetID());
    EXPECT_FALSE(m_pState->addGunsightToZombie(nullptr));
}

// The area attack takes one zombie per line, the leftmost; the gunsight zombie replaces its
// line's choice even when another there is farther left.
TEST_F(ZombieScreenTest, AreaTargets)
{
    toPlayerTurn();
    GameRole* pHero = m_pState->getTeamLeft()->getGameRole(0);
    CZombie* l0 = zombie(4, 0);
    CZombie* l2near = zombie(2, 2);
    CZombie* l2far = zombie(5, 2);
    ASSERT_TRUE(l0 && l2near && l2far);
    std::vector<CZombie*> out;
    EXPECT_EQ(2, m_pState->findAOETargetZombie(pHero, out));
    EXPECT_EQ((std::vector<CZombie*>{l0, l2near}), out);
    m_pState->addGunsightToZombie(l2far);
    out.clear();
    EXPECT_EQ(2, m_pState->findAOETargetZombie_Ver2(out));
    EXPECT_EQ((std::vector<CZombie*>{l0, l2far}), out);
    EXPECT_EQ(0, m_pState->findAOETargetZombie(nullptr, out));
}

// A taunting zombie takes the gunsight on the next frame; of two, the one farther left; a tap
// then cannot move it.
TEST_F(ZombieScreenTest, TauntTakesTheGunsight)
{
    toPlayerTurn();
    CZombie* plain = zombie(1, 0);
    ASSERT_TRUE(plain);
    m_pState->addGunsightToZombie(plain);
    CZombie* t1 = zombie(5, 1, 70);
    CZombie* t2 = zombie(3, 3, 70);
    ASSERT_TRUE(t1 && t2 && t1->hasTauntSkill());
    m_pState->updateGunsight();
    EXPECT_EQ(t2->getID(), m_pState->getGunsightTargetID());
    EXPECT_TRUE(m_pState->isGunsightInTauntZombie());
    t1->setPosition(2 * 108 + 10, t1->getY());
    m_pState->updateGunsight();
    EXPECT_EQ(t2->getID(), m_pState->getGunsightTargetID()) << "a taunting zombie keeps it";
    plain->onBtn_Touch();
    plain->onBtn_UnTouch();
    EXPECT_EQ(t2->getID(), m_pState->getGunsightTargetID()) << "taps cannot move it";
}

// A tap on a zombie toggles the gunsight, except on one with skill 122.
TEST_F(ZombieScreenTest, TapsToggleTheGunsight)
{
    toPlayerTurn();
    CZombie* z = zombie(2, 1);
    CZombie* immune = zombie(3, 2, 71);
    ASSERT_TRUE(z && immune);
    z->onBtn_Touch();
    z->onBtn_UnTouch();
    EXPECT_EQ(z->getID(), m_pState->getGunsightTargetID());
    z->onBtn_Touch();
    z->onBtn_UnTouch();
    EXPECT_EQ(-1, m_pState->getGunsightTargetID());
    immune->onBtn_Touch();
    immune->onBtn_UnTouch();
    EXPECT_EQ(-1, m_pState->getGunsightTargetID());
}

// A pearl can be attacked when it is the first living pearl a zombie of its line meets.
TEST_F(ZombieScreenTest, WhichPearlsZombiesReach)
{
    toPlayerTurn();
    zombie(10, 1);
    CZombie* z = zombie(8, 2);
    ASSERT_TRUE(z);
    EXPECT_FALSE(m_pState->gridCanbeAttack(1 * 7 + 6)) << "zombies only beyond column 9";
    EXPECT_FALSE(m_pState->gridCanbeAttack(2 * 7 + 3)) << "living pearls to its right";
    for (int col = 4; col <= 6; ++col) pearl(2 * 7 + col)->setHP(0);
    EXPECT_TRUE(m_pState->gridCanbeAttack(2 * 7 + 3)) << "destroyed pearls to its right";
    EXPECT_FALSE(m_pState->gridCanbeAttack(0 * 7 + 3)) << "no zombie on the line";
}

// calRoleDistance: from the hero's shooting point to the zombie's aim point; -1 for a bad slot or
// index.
TEST_F(ZombieScreenTest, RoleDistance)
{
    toPlayerTurn();
    CZombie* z = zombie(4, 2);
    ASSERT_TRUE(z);
    GameRole* pHero = m_pState->getTeamLeft()->getGameRole(0);
    const float dx = z->getX() + z->getDisplayOffsetX() - (pHero->getPosX() + pHero->getRoleData().ShootPointX);
    const float dy = z->getY() + z->getDisplayOffsetY() - (pHero->getPosY() + pHero->getRoleData().ShootPointY - 56);
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), m_pState->calRoleDistance(0, z->getID()), 0.01);
    for (const auto& bad : {std::make_pair(5, z->getID()), std::make_pair(0, -1), std::make_pair(0, 99)}) {
        EXPECT_FLOAT_EQ(-1.0f, m_pState->calRoleDistance(bad.first, bad.second));
    }
}

// ---------------------------------------------------------------------------------------------
// Events, gold and drops

// Events naming a zombie outside the pool are dropped; the freeze lasts 9.0 s, the team delay 5.0 s;
// a missile flies to a zombie; the fight's hero-directed events are ignored.
TEST_F(ZombieScreenTest, ZombieEvents)
{
    toPlayerTurn();
    CZombie* z = zombie(4, 2);
    ASSERT_TRUE(z);
    const int n = (int)m_pState->getZombies().size();
    stGameEvent e;
    for (int bad : {-1, n}) {
        makeEvent_ZombieFrozen(&e, 0, bad);
        m_pState->handleGameEvent(&e);
        makeEvent_AddRealHPToZombie(&e, 0, bad, -10);
        m_pState->handleGameEvent(&e);
    }
    makeEvent_ZombieFrozen(&e, 0, z->getID());
    m_pState->handleGameEvent(&e);
    EXPECT_FLOAT_EQ(9.0f, z->getFrozenValue());
    makeEvent_ZombieTeamDelay(&e, 0, z->getID());
    m_pState->handleGameEvent(&e);
    EXPECT_FLOAT_EQ(5.0f, z->getTeamDelayValue());
    const int hp = z->getRealHP();
    makeEvent_AddRealHPToZombie(&e, 0, z->getID(), -10);
    m_pState->handleGameEvent(&e);
    EXPECT_EQ(hp - 10, z->getRealHP());
    makeEvent_ZombieImprison(&e, 0, z->getID());
    m_pState->handleGameEvent(&e);
    EXPECT_GT(z->getImprisonValue(), 0.0f);

    const size_t nMissiles = PZMissileManager::sharedManager()->getMissiles().size();
    makeEvent_LaunchMissileToZombie(&e, 0, 0.5f, 2, 0, z->getID());
    m_pState->handleGameEvent(&e);
    EXPECT_EQ(nMissiles + 1, PZMissileManager::sharedManager()->getMissiles().size());
    makeEvent_LaunchMissileToZombie(&e, 0, 0.5f, 2, 0, n + 3);
    m_pState->handleGameEvent(&e);
    EXPECT_EQ(nMissiles + 1, PZMissileManager::sharedManager()->getMissiles().size()) << "no such zombie";
    makeEvent_RoleKill(&e, 0, 0, 0);
    m_pState->handleGameEvent(&e);
    EXPECT_TRUE(m_pState->getTeamLeft()->getGameRole(0)->isValid());
    EXPECT_FALSE(m_pState->getTeamLeft()->getGameRole(0)->isDiedState());
}

// The length of a skeleton animation in the sample file: its last key's time.
float animationLength(const char* szSkeleton, const char* szAnimation)
{
    std::ifstream in(std::string(TARNELS_RESOURCES) + "spine/" + szSkeleton + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.HasMember("animations") || !doc["animations"].HasMember(szAnimation)) return -1;
    std::function<float(const rapidjson::Value&)> latest = [&](const rapidjson::Value& v) {
        float t = 0;
        if (v.IsObject()) {
            for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
                if (std::string(it->name.GetString()) == "time" && it->value.IsNumber()) {
                    t = std::max(t, it->value.GetFloat());
                } else {
                    t = std::max(t, latest(it->value));
                }
            }
        } else if (v.IsArray()) {
            for (const auto& e : v.GetArray()) t = std::max(t, latest(e));
        }
        return t;
    };
    return latest(doc["animations"][szAnimation]);
}

// The events of a type in the order queued.
std::vector<stGameEvent> eventsOf(const std::vector<stGameEvent>& all, int nType)
{
    std::vector<stGameEvent> out;
    for (const stGameEvent& e : all) {
        if (e.nType == nType) out.push_back(e);
    }
    return out;
}

// The heroes' figures stand in their frames: the sample figure, taller than a row, reaches no
// higher than its frame's top.
TEST_F(ZombieScreenTest, HeroFiguresFitTheirFrames)
{
    for (SC_CombatTeamMember& m : m_pState->getCombatTeam().Members) m.HeroAnimation = "hero_1";
    toPlayerTurn();
    int nChecked = 0;
    for (int k = 1; k <= 5; ++k) {
        GameRole* pHero = m_pState->getTeamLeft()->getGameRole(k - 1);
        if (!pHero->getSkeleton()) continue;
        const cocos2d::CCRect frame = m_pState->getUI()->getUINodeByName(("Textrue_Frame" + std::to_string(k)).c_str())->boundingBox();
        const cocos2d::CCPoint feet = m_pState->getUI()->getUINodeByName(("Node_Role_" + std::to_string(k)).c_str())->getPosition();
        const float fScale = pHero->getSkeleton()->getScaleY();
        EXPECT_LT(fScale, 1.0f) << k;
        EXPECT_LE(feet.y + CBattleResource::figureTop(pHero->getSkeleton()) * fScale, frame.getMaxY() + 0.5f) << k;
        const float fX = feet.x + pHero->getSkeleton()->getPositionX();
        EXPECT_GT(fX, frame.getMinX()) << k;
        EXPECT_LT(fX, frame.getMaxX()) << k;
        ++nChecked;
    }
    EXPECT_GT(nChecked, 0);
}

// The zombies' figures stand within their lanes as they walk: the sample art, taller than a lane,
// reaches no higher than the lane's top for the monsters of their own size or smaller, scaled
// down with its proportions kept and still facing the heroes.
TEST_F(ZombieScreenTest, ZombieFiguresStayWithinTheirLanes)
{
    toPlayerTurn();
    for (CZombie* parked : inUse()) parked->setUnused(true);
    const struct
    {
        int nMonster, nLine;
    } cases[] = {{1, 0}, {1, 4}, {43, 2}};  // Bog Imp at its own size, Grave Whelp at 80 %
    for (const auto& c : cases) {
        CZombie* z = zombie(5, c.nLine, c.nMonster);
        ASSERT_TRUE(z) << c.nMonster;
        z->walk();
        frames(0.25f);
        spine::SkeletonAnimation* pBody = z->getBodyAnimation();
        ASSERT_TRUE(pBody) << c.nMonster;
        const float fScale = pBody->getScaleY() * z->getEntityNode()->getScale();
        const float fTop = z->getEntityNode()->getPositionY() + CBattleResource::figureTop(pBody) * fScale;
        EXPECT_LT(pBody->getScaleY(), 1.0f) << c.nMonster;
        EXPECT_LE(fTop, z->getY() + PZLevelConfig::CellSize + 0.5f) << c.nMonster << " on line " << c.nLine;
        EXPECT_FLOAT_EQ(-pBody->getScaleY(), pBody->getScaleX()) << c.nMonster << " faces the heroes";
    }
}

// A melee hero with one single attack jumps: its events at 0, J + A and 2J + A and the hit at
// J + the shoot delay, J and A the sample skeleton's "jump" and "attack"; with an attack count of
// 2 it shoots two missiles instead.
TEST_F(ZombieScreenTest, AMeleeHeroJumpsAtItsZombie)
{
    SC_CombatTeamMember& m = m_pState->getCombatTeam().Members[0];
    m.HeroAnimation = "hero_1";
    m.MeleeUnit = 2;
    toPlayerTurn();
    for (CZombie* parked : inUse()) parked->setUnused(true);
    const float J = animationLength("hero_1", "jump");
    const float A = animationLength("hero_1", "attack");
    ASSERT_GT(J, 0);
    ASSERT_GT(A, 0);
    ASSERT_NE(J, A);
    CZombie* z = zombie(3, 0);
    ASSERT_TRUE(z);
    GameRole* pHero = m_pState->getTeamLeft()->getGameRole(0);
    ASSERT_TRUE(pHero->getSkeleton());

    for (int nCount : {1, 2}) {
        m_pState->clearGameEvent();
        pHero->getRoleData().SingleAttackValue = 100;
        pHero->getRoleData().AreaAttackValue = -1;
        pHero->setAttackCount(nCount);
        ASSERT_EQ(1, pHero->attack());
        const std::vector<stGameEvent> all = m_pState->getGameEvents();
        const std::vector<stGameEvent> hits = eventsOf(all, GET_ZombieUnderAttack);
        if (nCount == 1) {
            const std::vector<stGameEvent> jump = eventsOf(all, GET_MeleeAttack);
            const std::vector<stGameEvent> back = eventsOf(all, GET_MeleeJumpBack);
            const std::vector<stGameEvent> idle = eventsOf(all, GET_MeleeIdleAfterJumpBack);
            ASSERT_EQ(1u, jump.size());
            ASSERT_EQ(1u, back.size());
            ASSERT_EQ(1u, idle.size());
            ASSERT_EQ(1u, hits.size());
            EXPECT_FLOAT_EQ(0.0f, jump[0].fDelay);
            EXPECT_EQ(z->getID(), jump[0].nParam2);
            EXPECT_FLOAT_EQ(J, jump[0].fParam);
            EXPECT_NEAR(J + A, back[0].fDelay, 1e-4);
            EXPECT_NEAR(2 * J + A, idle[0].fDelay, 1e-4);
            EXPECT_NEAR(J + pHero->getShootDelay(), hits[0].fDelay, 1e-4);
            EXPECT_TRUE(eventsOf(all, GET_LaunchMissileToZombie).empty());
        } else {
            EXPECT_TRUE(eventsOf(all, GET_MeleeAttack).empty()) << "two attacks: missiles";
            EXPECT_EQ(2u, eventsOf(all, GET_LaunchMissileToZombie).size());
            EXPECT_EQ(2u, hits.size());
        }
        m_pState->clearGameEvent();
        pHero->clearAttackInfo();
    }
}

// The penetrating missile hits its line's zombies nearest first, whatever their order in the
// pool, each hit at its own distance; the record's value grows by the factor after each zombie,
// so the second hit is the first's and the third the first's times the growth.
TEST_F(ZombieScreenTest, ThePenetratingMissileHitsNearestFirst)
{
    toPlayerTurn();
    for (CZombie* parked : inUse()) parked->setUnused(true);
    std::vector<CZombie*> line = {zombie(5, 0, 70), zombie(1, 0, 70), zombie(3, 0, 70)};
    for (CZombie* z : line) ASSERT_TRUE(z);
    CZombie* pOther = zombie(2, 3, 70);
    ASSERT_TRUE(pOther);
    GameRole* pHero = m_pState->getTeamLeft()->getGameRole(0);
    pHero->getRoleData().AttackPower = 400;
    m_pState->clearGameEvent();
    ASSERT_EQ(1, pHero->launchPenetrateMissile(1.0f, 2.0f));
    const std::vector<stGameEvent> all = m_pState->getGameEvents();
    EXPECT_EQ(3u, eventsOf(all, GET_LaunchPenetrate).size());
    const std::vector<stGameEvent> hits = eventsOf(all, GET_ZombieUnderAttack);
    ASSERT_EQ(3u, hits.size());
    const int order[] = {line[1]->getID(), line[2]->getID(), line[0]->getID()};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(order[i], hits[i].nParam1) << i;
    EXPECT_LT(hits[0].fDelay, hits[1].fDelay);
    EXPECT_LT(hits[1].fDelay, hits[2].fDelay);
    ASSERT_LT(hits[0].nParam3, 0);
    EXPECT_EQ(hits[0].nParam3, hits[1].nParam3);
    EXPECT_NEAR(2.0 * hits[0].nParam3, hits[2].nParam3, 1.0);
    m_pState->clearGameEvent();

    // A line without zombies: nothing is launched.
    for (CZombie* z : line) z->setUnused(true);
    EXPECT_EQ(0, pHero->launchPenetrateMissile(1.0f, 2.0f));
    EXPECT_TRUE(m_pState->getGameEvents().empty());
}

// A zombie's kill gold is the award gold over the level's total; a summoned zombie pays none but
// lowers the remaining count; a total of 0 pays nothing; the tutorial pays nothing.
TEST_F(ZombieScreenTest, KillGold)
{
    toPlayerTurn();
    m_pState->setAwardGold(100);
    PZLevel_Data& level = m_pState->getLevelData();
    const struct
    {
        int nTotal;
        bool bSummoned;
        int nGuideMode;
        int nGold;
    } cases[] = {{3, false, 0, 33}, {3, true, 0, 0}, {0, false, 0, 0}, {3, false, 1, 0}};
    for (const auto& c : cases) {
        CZombie* z = zombie(3, 1);
        ASSERT_TRUE(z);
        z->setIsSummonZombie(c.bSummoned);
        level.m_totalMonsterCount = c.nTotal;
        m_pState->setGuideMode(c.nGuideMode);
        m_pState->setFetchGold(0);
        const int nLeft = level.m_leftMonsterCount;
        m_pState->onOneZombieDied(z, 300, 200);
        EXPECT_EQ(nLeft - 1, level.m_leftMonsterCount);
        EXPECT_EQ(c.nGold, m_pState->getFetchGold()) << c.nTotal << " " << c.bSummoned << " " << c.nGuideMode;
        z->setUnused(true);
    }
    m_pState->onOneZombieDied(nullptr, 0, 0);
}

// Ten award units land 62.4 apart, right to left from the death point, and fly to the item
// counter one after another, 0.12 s apart.
TEST_F(ZombieScreenTest, TheAwardDrop)
{
    d.definitions("HeroDefinition", sampleRows("HeroDefinition"));
    toPlayerTurn();
    std::vector<SC_InstanceSync_AwardData> awards(3);
    awards[0].GoodsType = 1;
    awards[0].GoodsID = 1001;
    awards[0].AwardAmount = 6;
    awards[1].GoodsType = 1;
    awards[1].GoodsID = 424242;
    awards[1].AwardAmount = 0;
    awards[2].GoodsType = 1;
    awards[2].GoodsID = 1101;
    awards[2].AwardAmount = 4;
    m_pState->setAwardData(awards);
    CCNode* pLayer = m_pState->getEffectLayer();
    ASSERT_TRUE(pLayer);
    const unsigned int nBefore = pLayer->getChildrenCount();
    m_pState->dropItem(800, 300, 0);
    ASSERT_EQ(nBefore + 10, pLayer->getChildrenCount());
    d.step(20);
    std::vector<float> xs;
    for (unsigned int i = nBefore; i < pLayer->getChildrenCount(); ++i) {
        xs.push_back(static_cast<CCNode*>(pLayer->getChildren()->objectAtIndex(i))->getPositionX());
    }
    ASSERT_EQ(10u, xs.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(820 - 62.4 * (i + 1), xs[i], 0.01) << i;
    d.step(79);
    EXPECT_EQ(1, m_pState->getFetchItem()) << "the first after 1.6 s, the next 0.12 s later";
    d.step(65);
    EXPECT_EQ(10, m_pState->getFetchItem());
    EXPECT_EQ("10", text("Text_Bao"));

    m_pState->dropItem(800, 300, 1);
    EXPECT_EQ(nBefore + 4, pLayer->getChildrenCount()) << "only the last award";
    d.step(180);

    // An award whose icon cannot be made leaves nothing behind and counts nothing.
    awards.assign(1, awards[1]);
    awards[0].AwardAmount = 2;
    m_pState->setAwardData(awards);
    m_pState->dropItem(800, 300, 0);
    EXPECT_EQ(nBefore, pLayer->getChildrenCount());
}

// An activity battle rolls an award at each death and drops it there at once; a dungeon battle
// drops nothing at the deaths and all its awards at the last death point when it is won.
TEST_F(ZombieScreenTest, AwardsDropPerDeathInActivitiesAndAtTheWinInDungeons)
{
    d.definitions("HeroDefinition", sampleRows("HeroDefinition"));
    d.definitions("GoodsDefinition", sampleRows("GoodsDefinition"));
    d.definitions("ExpCardDefinition", sampleRows("ExpCardDefinition"));
    std::ifstream in(std::string(TARNELS_DEFINITION_SAMPLES) + "../getActInstanceDefinitionDataInfo.json");
    std::stringstream acts;
    acts << in.rdbuf();
    KelvoHelper::KVJsonEngine* pActs = KelvoHelper::KVJsonEngine::create(acts.str().c_str());
    ASSERT_TRUE(pActs);
    ASSERT_TRUE(CInstanceData::shared()->parseActInsToMap(pActs, pActs->getRootJson()["info"]));
    toPlayerTurn();
    CCNode* pLayer = m_pState->getEffectLayer();
    ASSERT_TRUE(pLayer);

    // Activity 31: a roll of 1..50 gives one unit of award 3101, 51..100 two of award 3102.
    m_pState->setInstanceType(3);
    m_pState->getLevelData().m_actDiffDefinitionID = 31;
    std::vector<SC_InstanceSync_AwardData> none;
    m_pState->setAwardData(none);
    const struct
    {
        int nRoll;
        float x;
        unsigned int nUnits;
    } deaths[] = {{30, 700, 1}, {70, 400, 2}};
    size_t nAwards = 0;
    for (const auto& death : deaths) {
        CZombie* z = zombie(3, 1);
        ASSERT_TRUE(z);
        const unsigned int nBefore = pLayer->getChildrenCount();
        CTNMathMethod::feedRandomDraws({death.nRoll});
        m_pState->onOneZombieDied(z, death.x, 300);
        ASSERT_EQ(++nAwards, m_pState->getAwardData().size());
        ASSERT_EQ(nBefore + death.nUnits, pLayer->getChildrenCount()) << "dropped at once";
        z->setUnused(true);
        d.step(20);
        for (unsigned int i = 0; i < death.nUnits; ++i) {
            const float x = static_cast<CCNode*>(pLayer->getChildren()->objectAtIndex(nBefore + i))->getPositionX();
            EXPECT_NEAR(death.x + 20 - 108 * (i + 1), x, 0.01) << "at the death point, a cell apart";
        }
        d.step(200);
    }
    EXPECT_EQ(3101, m_pState->getAwardData()[0].AwardID);
    EXPECT_EQ(3102, m_pState->getAwardData()[1].AwardID);

    // A dungeon battle: the deaths only mark the point; the win drops every award there.
    std::vector<SC_InstanceSync_AwardData> awards(2);
    awards[0].GoodsType = 1;
    awards[0].GoodsID = 1001;
    awards[0].AwardAmount = 2;
    awards[1].GoodsType = 1;
    awards[1].GoodsID = 1101;
    awards[1].AwardAmount = 1;
    m_pState->setInstanceType(1);
    m_pState->setAwardData(awards);
    for (float x : {800.0f, 500.0f}) {
        CZombie* z = zombie(3, 1);
        ASSERT_TRUE(z);
        const unsigned int nWithZombie = pLayer->getChildrenCount();
        m_pState->onOneZombieDied(z, x, 300);
        EXPECT_EQ(nWithZombie, pLayer->getChildrenCount()) << "nothing dropped at a death";
        z->setUnused(true);
    }
    EXPECT_EQ(2u, m_pState->getAwardData().size());
    const unsigned int nBefore = pLayer->getChildrenCount();
    m_pState->changeSubState(PZS_Win);
    ASSERT_EQ(nBefore + 3, pLayer->getChildrenCount());
    d.step(20);
    for (unsigned int i = 0; i < 3; ++i) {
        const float x = static_cast<CCNode*>(pLayer->getChildren()->objectAtIndex(nBefore + i))->getPositionX();
        EXPECT_NEAR(520 - 108 * (i + 1), x, 0.01) << "at the last death point";
    }
}

// ---------------------------------------------------------------------------------------------
// The screen

// Holding a hero 200 ms opens its card and no cast follows; a release within 200 ms in the
// players' round casts the skill, unless the hero is imprisoned.
TEST_F(ZombieScreenTest, HeroButtons)
{
    m_pState->getCombatTeam().Members[0].SkillDefinitionID = 7;
    m_pState->getCombatTeam().Members[0].SkillLevel = 1;
    toPlayerTurn();
    GameRole* pHero = m_pState->getTeamLeft()->getGameRole(0);
    void* pSlot0 = nullptr;
    pHero->setSkillValid(true);
    ASSERT_EQ(1, pHero->isSkillReady());

    m_pState->onBtn_RoleTouch(pSlot0);
    frames(0.25f);
    EXPECT_TRUE(shown("Node_Info")) << "held for the card";
    EXPECT_EQ("Lv" + std::to_string(pHero->getRoleData().CardLevel), text("Text_PopWin_Level"));
    m_pState->onBtn_RoleUnTouch(pSlot0);
    EXPECT_FALSE(shown("Node_Info"));
    EXPECT_EQ(1, pHero->isSkillReady()) << "no cast after the card";
    EXPECT_FLOAT_EQ(0.0f, m_pState->getTimePearlDefenceUp());

    pHero->addImprisonRound(1);
    m_pState->onBtn_RoleTouch(pSlot0);
    frame();
    m_pState->onBtn_RoleUnTouch(pSlot0);
    EXPECT_FALSE(shown("Node_Info"));
    EXPECT_FLOAT_EQ(0.0f, m_pState->getTimePearlDefenceUp()) << "imprisoned";
    pHero->onRoundEnd();
    pHero->setSkillValid(true);
    ASSERT_EQ(1, pHero->isSkillReady());

    m_pState->onBtn_RoleTouch(pSlot0);
    frame();
    m_pState->onBtn_RoleUnTouch(pSlot0);
    EXPECT_EQ(0, pHero->isSkillReady()) << "a quick tap casts";
    EXPECT_GT(m_pState->getTimePearlDefenceUp(), 0.0f);
}

// The combo number and the wave announcement's digits.
TEST_F(ZombieScreenTest, ComboAndWaveNumbers)
{
    toPlayerTurn();
    m_pState->popComboText(7);
    EXPECT_TRUE(shown("Custom_Combo"));
    EXPECT_FALSE(shown("Textrue_cbonum1"));
    EXPECT_EQ("combonum7.png", image("Textrue_cbonum2"));
    m_pState->popComboText(12);
    EXPECT_TRUE(shown("Textrue_cbonum1"));
    EXPECT_EQ("combonum1.png", image("Textrue_cbonum1"));
    EXPECT_EQ("combonum2.png", image("Textrue_cbonum2"));
    frames(0.6f);
    EXPECT_FALSE(shown("Custom_Combo"));

    m_pState->popZombieComingText(3, 105, 5);
    EXPECT_TRUE(shown("Custom_monster"));
    EXPECT_FALSE(shown("Textrue_wavenum1"));
    EXPECT_EQ("combo3.png", image("Textrue_wavenum2"));
    EXPECT_EQ("combo1.png", image("Textrue_mosnum1"));
    EXPECT_EQ("combo0.png", image("Textrue_mosnum2"));
    EXPECT_EQ("combo5.png", image("Textrue_num3"));
    EXPECT_EQ("3", text("Text_Wave_Num"));
    EXPECT_EQ("5", text("Text_Wave_TotalNum"));
    EXPECT_EQ("", CGameState_PlantZombie_Ver2::getNumTextName(4, 3));
}

// Each round opens with a banner naming whose round it is, which leaves the board's middle row
// free again after a second.
TEST_F(ZombieScreenTest, TheRoundBannerNamesTheRoundAndGoes)
{
    toPlayerTurn();
    struct Banner
    {
        bool heroes;
        const char* image;
    };
    for (const Banner& b : {Banner{true, "fight_round1.png"}, Banner{false, "fight_round2.png"}}) {
        if (!b.heroes) m_pState->changeSubState_ToZombieRound();
        frames(0.1f);
        EXPECT_TRUE(shown("Textrue_RoundChange")) << b.image;
        EXPECT_EQ(b.image, image("Textrue_RoundChange"));
        EXPECT_EQ(b.heroes, shown("Text_RoundHeroes")) << b.image;
        EXPECT_EQ(!b.heroes, shown("Text_RoundZombies")) << b.image;
        frames(1.0f);
        EXPECT_FALSE(shown("Textrue_RoundChange")) << b.image;
    }
}

// The zombie card opens right of a zombie in column 0 or 1 and left of the others, inside the UI
// size; it names the elements the zombie is beaten by and beats.
TEST_F(ZombieScreenTest, TheZombieCard)
{
    toPlayerTurn();
    const cocos2d::CCSize ui = CDeviceConfig::getUISize();
    for (int col : {0, 1, 4, 6}) {
        CZombie* z = zombie(col, 2);
        ASSERT_TRUE(z);
        m_pState->showPopInfoOfZombie(true, z);
        ASSERT_TRUE(shown("Node_Info_Zombie"));
        CCNode* pCard = m_pState->getUI()->getUINodeByName("Node_Info_Zombie");
        const float zx = z->getX() + z->getDisplayOffsetX();
        const float x = pCard->getPositionX();
        if (col <= 1) {
            EXPECT_GT(x, zx) << col;
        } else {
            EXPECT_LT(x + pCard->getContentSize().width, zx) << col;
        }
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x + pCard->getContentSize().width, (ui.width + 960) * 0.5f);
        EXPECT_LE(pCard->getPositionY() + pCard->getContentSize().height, ui.height);
        EXPECT_EQ("Lv1", text("Text_PopWin_Level_Zombie"));
        z->setUnused(true);
    }
    m_pState->showPopInfoOfZombie(false, nullptr);
    EXPECT_FALSE(shown("Node_Info_Zombie"));

    const struct
    {
        int nElement;
        const char* szBeaten;
        const char* szBeats;
    } names[] = {{1, "Wood", "Fire"}, {2, "Water", "Wood"}, {3, "Fire", "Water"}, {4, "Dark", "Dark"},
                 {5, "Light", "Light"}, {0, "无", "无"}, {6, "无", "无"}};
    for (const auto& n : names) {
        EXPECT_EQ(n.szBeaten, CGameState_PlantZombie_Ver2::getBeRestrainedPropertyName(n.nElement)) << n.nElement;
        EXPECT_EQ(n.szBeats, CGameState_PlantZombie_Ver2::getRestrainPropertyName(n.nElement)) << n.nElement;
    }
    CZombie* z = zombie(4, 1);
    m_pState->updatePopInfoOfZombie(z);
    const int e = z->getProperty();
    EXPECT_EQ("beaten by " + CGameState_PlantZombie_Ver2::getBeRestrainedPropertyName(e) + ", beats " +
                  CGameState_PlantZombie_Ver2::getRestrainPropertyName(e),
              text("Text_Desc_Zombie"));
}

// Pause does nothing during a guide; exit while paused resumes the director, goes to the town
// and asks for the record sync of a zombie stage.
TEST_F(ZombieScreenTest, PauseAndExit)
{
    toPlayerTurn();
    ASSERT_TRUE(wndtest::enterLoginGuide());
    m_pState->onBtn_Pause();
    EXPECT_EQ(PZS_RoleRound, m_pState->getSubState());
    CGuideHelper::shared()->exitGuide();
    d.step(2);
    m_pState->onBtn_Pause();
    EXPECT_EQ(PZS_Pause, m_pState->getSubState());
    EXPECT_TRUE(shown("Textrue_layer1"));
    EXPECT_TRUE(cocos2d::CCDirector::sharedDirector()->isPaused());
    m_pState->onBtn_Resume();
    EXPECT_EQ(PZS_RoleRound, m_pState->getSubState());
    EXPECT_FALSE(shown("Textrue_layer1"));
    m_pState->onBtn_Pause();
    m_pState->onBtn_Exit();
    EXPECT_FALSE(cocos2d::CCDirector::sharedDirector()->isPaused());
    EXPECT_EQ(eGameState_Run, CGameStateManager::shared()->getCurrentGameStateType());
}

// A headless picture of window 39 over a running level: the board is drawn, not a blank frame.
TEST(ZombieScreenShot, TheScreenDraws)
{
    WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.definitions("MonsterDefinition", sampleRows("MonsterDefinition"));
    d.definitions("SkillDefinition", sampleRows("SkillDefinition"));
    d.definitions("SkillEffectDefinition", sampleRows("SkillEffectDefinition"));
    d.definitions("BulletDefinition", sampleRows("BulletDefinition"));
    ScreenState* pState = new ScreenState();
    pState->setInstanceType(1);
    SC_CombatTeam& team = pState->getCombatTeam();
    for (int i = 0; i < 3; ++i) {
        SC_CombatTeamMember m;
        m.Position = i + 1;
        m.HP = 1000;
        m.Attack = 300;
        m.Defense = 30;
        m.Restore = 90;
        m.Porperty = i + 1;
        m.HeroName = "Tamsin";
        m.BulletDefinitionID = 2;
        team.Members.push_back(m);
    }
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(zombieStage(1, {{{1, 3}}, {{2, 1}}}).c_str());
    ASSERT_TRUE(pEngine);
    CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson());
    pState->onEnter();
    ASSERT_TRUE(pState->getUI());
    ASSERT_TRUE(pState->loadLevel(7, 1));
    for (int i = 0; i < 240; ++i) {
        d.step(1);
        pState->update(1.0f / 60);
    }
    pState->popComboText(3);
    d.step(3);
    const std::string path = ::testing::TempDir() + "zombie_screen.png";
    ASSERT_TRUE(d.screenshot(path));
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    fseek(f, 0, SEEK_END);
    EXPECT_GT(ftell(f), 20000L) << "a picture with a board on it, not a blank frame";
    fclose(f);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(d.harness().readFrame(rgba, w, h));
    // Colours in the board's area: many different pixels, not one fill.
    std::set<unsigned int> colours;
    for (int y = h / 4; y < h * 3 / 4; y += 7) {
        for (int x = w / 4; x < w * 3 / 4; x += 7) {
            const unsigned char* p = &rgba[(size_t)(y * w + x) * 4];
            colours.insert((unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2]);
        }
    }
    EXPECT_GT(colours.size(), 20u);
    pState->onExit();
    pState->release();
    PZMissileManager::purgeSharedManager();
}

// ---------------------------------------------------------------------------------------------
// The tutorial

// loadGuideLevel: guide mode 1, 3 waves shown, the board from screen 0; each guide wave comes at
// x 971, y 540 - pos x 108 with its own values; a step off the forced route undoes the whole
// drag, a completed route ends it (the shipped first route with a line cleared); refills take
// their colours from the screens in order; there is no time-out and no win check;
// setAllMonstersDeath kills every living zombie.
TEST_F(ZombieScreenTest, TheTutorialBattle)
{
    d.definitions("HeroDefinition", sampleRows("HeroDefinition"));
    ASSERT_EQ(1, CGuideHelper::shared()->parseGuideData_AttackZQ("Guide_AttackZQ.xml"));
    const SC_Guide_AttackZQ* pGuide = CGuideHelper::shared()->getGuideData_AttackZQ();
    ASSERT_TRUE(pGuide);
    ASSERT_EQ(3u, pGuide->vecWaves.size());
    ASSERT_EQ(3u, pGuide->vecBoardScreens.size());
    m_pState->onEnter();
    ASSERT_TRUE(m_pState->loadGuideLevel());
    EXPECT_EQ(1, m_pState->getGuideMode());
    EXPECT_EQ("3", text("Text_Wave_TotalNum"));
    EXPECT_EQ("0", text("Text_Wave_Num"));
    EXPECT_EQ(6, m_pState->getLevelData().m_totalMonsterCount);
    for (int i = 0; i < 35; ++i) ASSERT_EQ(pGuide->vecBoardScreens[0][i], pearl(i)->getColor()) << i;

    ASSERT_TRUE(m_pState->loadGuideZombie(0));
    EXPECT_FALSE(m_pState->loadGuideZombie(3));
    EXPECT_FALSE(m_pState->loadGuideZombie(-1));
    std::vector<CZombie*> zombies = inUse();
    ASSERT_EQ(2u, zombies.size());
    for (size_t i = 0; i < zombies.size(); ++i) {
        const SC_Guide_Monsters& m = pGuide->vecWaves[0][i];
        EXPECT_FLOAT_EQ(971.0f, zombies[i]->getX());
        EXPECT_FLOAT_EQ((float)(540 - m.pos * 108), zombies[i]->getY());
        EXPECT_EQ(m.pos - 1, zombies[i]->getLineID());
        EXPECT_EQ(m.hp, zombies[i]->getRealHP());
        EXPECT_EQ(m.hp, zombies[i]->getMaxHP());
        EXPECT_EQ(m.attack, zombies[i]->getAttackDamage());
        EXPECT_EQ(m.defence, zombies[i]->getDefence());
    }
    EXPECT_EQ("1", text("Text_Wave_Num"));
    until(PZS_RoleRound);

    // A wrong step undoes the whole drag.
    const std::vector<int>& route = pGuide->vecRoutes[0];
    m_pState->setGuideMoveSeq(route);
    const std::vector<int> before = [&] {
        std::vector<int> c;
        for (int i = 0; i < 35; ++i) c.push_back(pearl(i)->getColor());
        return c;
    }();
    auto x = [](int cell) { return (float)((cell % 7) * 108 + 54); };
    auto y = [](int cell) { return (float)((4 - cell / 7) * 108 + 54); };
    m_pState->dragBeganAt(x(route[1]), y(route[1]));
    EXPECT_EQ(PZS_RoleRound, m_pState->getSubState()) << "not the route's first cell";
    m_pState->dragBeganAt(x(route[0]), y(route[0]));
    m_pState->dragMovedTo(x(route[1]), y(route[1]));
    frames(10.0f);
    EXPECT_EQ(PZS_DragPearl, m_pState->getSubState()) << "no time-out in the tutorial";
    m_pState->dragMovedTo(x(route[1] - 7), y(route[1] - 7));
    EXPECT_EQ(PZS_RoleRound, m_pState->getSubState());
    EXPECT_TRUE(m_pState->getDragRoute().empty());
    for (int i = 0; i < 35; ++i) EXPECT_EQ(before[i], pearl(i)->getColor()) << i;

    // The route followed to its end ends the drag.
    for (size_t i = 0; i < route.size(); ++i) {
        if (i == 0) {
            m_pState->dragBeganAt(x(route[0]), y(route[0]));
        } else {
            m_pState->dragMovedTo(x(route[i]), y(route[i]));
        }
    }
    EXPECT_TRUE(m_pState->isRouteComplete());
    EXPECT_EQ(PZS_PearlSwitch, m_pState->getSubState());
    until(PZS_RoleRound, 20.0f);
    EXPECT_EQ(1, m_pState->getDragCombos()) << "the shipped route makes the first lesson's line";
    // Refills take their colours from the screens after the first, each column bottom up.
    const std::vector<int> screen1 = m_pState->getPearlScreenData()[1];
    pearl(0)->setEliminated();
    pearl(7)->setEliminated();
    ASSERT_EQ(1, m_pState->beginPearlDrop());
    EXPECT_EQ(screen1[28], pearl(7)->getColor());
    EXPECT_EQ(screen1[21], pearl(0)->getColor());
    EXPECT_EQ(-1, m_pState->getPearlScreenData()[1][28]);
    EXPECT_EQ(-1, m_pState->getPearlScreenData()[1][21]);
    EXPECT_EQ(screen1[14], m_pState->getPearlScreenData()[1][14]);
    until(PZS_RoleRound, 20.0f);

    // Everything dies at once; mode 1 never wins by itself, mode 2 does.
    ASSERT_TRUE(m_pState->loadGuideZombie(1));
    m_pState->setAllMonstersDeath();
    for (CZombie* z : m_pState->getZombies()) EXPECT_FALSE(CGameState_PlantZombie_Ver2::isLivingZombie(z));
    frames(3.0f);
    std::vector<int> t = m_pState->getSubStateTrace();
    EXPECT_EQ(t.end(), std::find(t.begin(), t.end(), (int)PZS_Win));
    EXPECT_TRUE(m_pState->isAllZombieActionDone());
    m_pState->setGuideMode(2);
    until(PZS_Win, 5.0f);
}
