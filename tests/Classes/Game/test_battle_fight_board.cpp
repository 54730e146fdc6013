#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "Game/FightLevelConfig.h"
#include "Game/FightLevelPearl.h"
#include "Game/FightLevelPearlPanel.h"
#include "Game/FightLevel_Data.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameSkillAttr.h"
#include "Game/GameState_Fight.h"
#include "battle_test_kit.h"
#include "modules/json/KVJsonEngine.h"
#include "scene/CCNode.h"
#include "scene/CCScene.h"
#include "spine/SkeletonAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace battletest;
USING_NS_CC;

namespace {

// Hero 9001: 1000 HP, 200 attack, 80 recovery, 50 defence at every level; hero 9002 a second
// face for the slots.
const char* const kHeroes = R"({"HeroDefinition":[
 {"HeroDefinitionID":9001,"HeroName":"Orrin","Porperty":4,"MinLevel":1,"MaxLevel":40,"BaseHP":1000,"HPStep":0,
  "BaseAttackPower":200,"AttackPowerStep":0,"BaseRestoreHP":80,"RestoreHPStep":0,"BaseDefensePower":50,
  "DefensePowerStep":0},
 {"HeroDefinitionID":9002,"HeroName":"Wenna","Porperty":2,"MinLevel":1,"MaxLevel":40,"BaseHP":600,"HPStep":10,
  "BaseAttackPower":100,"AttackPowerStep":0,"BaseRestoreHP":40,"RestoreHPStep":0,"BaseDefensePower":20,
  "DefensePowerStep":0}]})";

SC_TNBossTeamMember member(int nHero, int nPosition, int nLevel = 1, int nSkill = 0)
{
    SC_TNBossTeamMember m;
    m.HeroDefinitionID = nHero;
    m.HeroLevel = nLevel;
    m.Position = nPosition;
    m.SkillDefinitionID = nSkill;
    m.SkillLevel = nSkill ? 2 : 0;
    return m;
}

SC_TNAttackBoss boss(float fHP = 0, float fAttack = 0, float fRestore = 0, float fDefense = 0)
{
    SC_TNAttackBoss b;
    b.FireBeadProb = 11;
    b.WaterBeadProb = 12;
    b.WoodBeadProb = 13;
    b.LightBeadProb = 14;
    b.DarkBeadProb = 15;
    b.HeartBeadProb = 16;
    b.TeamSkillDefinitionID = 42;
    b.SkillLevel = 3;
    b.Skill = 25.0f;
    b.HP = fHP;
    b.Attack = fAttack;
    b.Restore = fRestore;
    b.Defense = fDefense;
    b.Description = "The tide keeper waits.";
    return b;
}

class FightBoardTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        ASSERT_TRUE(m_pDefinitions->parseJson_HeroDefinition(kHeroes));
        CInstanceData::purgeShared();
    }
    void TearDown() override
    {
        CInstanceData::purgeShared();
        BattleTest::TearDown();
    }

    // Colours of the 30 cells from a 30-digit text, row by row from the top.
    void paint(const std::string& colours)
    {
        ASSERT_EQ(30u, colours.size());
        for (int i = 0; i < 30; ++i) m_board.getPearl(i)->changeColor(colours[i] - '0');
    }
    std::string colours() const
    {
        std::string out;
        for (int i = 0; i < 30; ++i) out += char('0' + m_board.getPearl(i)->getColor());
        return out;
    }
    std::string factors() const
    {
        std::string out;
        for (int i = 0; i < 30; ++i) {
            char text[16];
            snprintf(text, sizeof text, "%.2f ", m_board.getPearl(i)->getEnhanceFactor());
            out += text;
        }
        return out;
    }
    // Effects 7 and 8 put a skeleton on the pearl's node, where it stays until its life ends;
    // no frames run between forgetting and counting, so the new skeletons count the pearls
    // that played one.
    int effectsOnBoard() const
    {
        int n = 0;
        for (int i = 0; i < 30; ++i) {
            CCNode* pNode = m_board.getPearl(i)->getPearlNode();
            if (!pNode->getChildren()) continue;
            CCObject* pChild = nullptr;
            CCARRAY_FOREACH(pNode->getChildren(), pChild)
            {
                if (dynamic_cast<spine::SkeletonAnimation*>(pChild)) ++n;
            }
        }
        return n;
    }
    int changeEffects() const { return effectsOnBoard() - m_nEffectsBefore; }
    void forgetEffects() { m_nEffectsBefore = effectsOnBoard(); }
    int m_nEffectsBefore = 0;

    FightLevelPearlPanel m_board;
};

}  // namespace

// The boss factors are percentages on the hero's stats at its level, truncated toward zero.
TEST_F(FightBoardTest, BossFactorsScaleTheSlotStats)
{
    const struct
    {
        float factor;
        int hp, attack, restore, defense;
    } rows[] = {
        {0, 1000, 200, 80, 50},   {50, 1500, 300, 120, 75}, {-100, 0, 0, 0, 0},
        {12.5f, 1125, 225, 90, 56}, {-33.3f, 667, 133, 53, 33},
        // A factor below -100 would make a negative stat: it stays at 0.
        {-150, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "factor " << r.factor);
        FightLevel_Data level;
        SC_TNAttackBoss b = boss(r.factor, r.factor, r.factor, r.factor);
        SC_TNBossTeamMember m = member(9001, 3, 7, 16);
        ASSERT_TRUE(level.initLevel(&b, {&m}));
        const FightLevelBossData& slot = level.m_bossData[2];
        EXPECT_EQ(1, slot.nOccupied);
        EXPECT_EQ(r.hp, slot.nHP);
        EXPECT_EQ(r.attack, slot.nAttack);
        EXPECT_EQ(r.restore, slot.nRestore);
        EXPECT_EQ(r.defense, slot.nDefense);
        EXPECT_EQ("Orrin", slot.strName);
        EXPECT_EQ(4, slot.nProperty);
        EXPECT_EQ(7, slot.nLevel);
        EXPECT_EQ(16, slot.nSkillDefinitionID);
        EXPECT_EQ(2, slot.nSkillLevel);
        EXPECT_EQ(9001, slot.nHeroDefinitionID);
    }
}

// Only positions 1 to 5 fill a slot (k - 1); a later member at the same position replaces the
// earlier one whole; a member whose hero is unknown keeps its slot and ids but no stats.
TEST_F(FightBoardTest, MembersFillTheirPositionsSlots)
{
    FightLevel_Data level;
    SC_TNAttackBoss b = boss(50);
    SC_TNBossTeamMember members[] = {member(9001, 0), member(9001, 6), member(9001, 2, 1, 16), member(9002, 2, 5),
                                     member(9001, 5), member(4242, 4, 9, 17)};
    std::vector<SC_TNBossTeamMember*> list;
    for (auto& m : members) list.push_back(&m);
    list.insert(list.begin() + 2, nullptr);
    ASSERT_TRUE(level.initLevel(&b, list));

    EXPECT_EQ(11, level.m_nFireBeadProb);
    EXPECT_EQ(12, level.m_nWaterBeadProb);
    EXPECT_EQ(13, level.m_nWoodBeadProb);
    EXPECT_EQ(14, level.m_nLightBeadProb);
    EXPECT_EQ(15, level.m_nDarkBeadProb);
    EXPECT_EQ(16, level.m_nHeartBeadProb);
    EXPECT_EQ(42, level.m_nTeamSkillDefinitionID);
    EXPECT_EQ(3, level.m_nTeamSkillLevel);
    EXPECT_FLOAT_EQ(25.0f, level.m_fTeamSkillBonus);
    EXPECT_EQ("The tide keeper waits.", level.m_strDescription);

    const int occupied[5] = {0, 1, 0, 1, 1};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(occupied[k], level.m_bossData[k].nOccupied) << "slot " << k;
    const FightLevelBossData& second = level.m_bossData[1];
    EXPECT_EQ("Wenna", second.strName);
    EXPECT_EQ(9002, second.nHeroDefinitionID);
    EXPECT_EQ(0, second.nSkillDefinitionID) << "nothing of the earlier member is left";
    EXPECT_EQ(5, second.nLevel);
    EXPECT_EQ(960, second.nHP) << "(600 + 4 x 10) x 1.5";
    const FightLevelBossData& unknown = level.m_bossData[3];
    EXPECT_EQ(4242, unknown.nHeroDefinitionID);
    EXPECT_EQ(17, unknown.nSkillDefinitionID);
    EXPECT_EQ("", unknown.strName);
    EXPECT_EQ(0, unknown.nHP);
    EXPECT_EQ(0, unknown.nLevel);
    EXPECT_EQ(1500, level.m_bossData[4].nHP);

    EXPECT_FALSE(level.initLevel(nullptr, list));
}

// The loaders clear the record first and answer false when the stage or week has no boss;
// clear keeps the combo lists.
TEST_F(FightBoardTest, LoadersFindTheBossStage)
{
    const std::string sceneText =
        R"({"attackBoss":[{"TNInstance":{"TNInstanceID":"7-2","TNInstanceSceneID":7,"InstanceNum":2},"TNInstanceAward":[],
          "TNAttackBoss":{"HP":50,"FireBeadProb":9,"HeartBeadProb":3,"TeamSkillDefinitionID":20,"SkillLevel":2,
          "Description":"Reef"},
          "TNBossTeamMember":[{"HeroDefinitionID":9001,"HeroLevel":1,"Position":2}]}],"attackZQ":[]})";
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(sceneText.c_str());
    ASSERT_TRUE(pEngine);
    ASSERT_EQ(7, CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()));

    FightLevel_Data level;
    PearlComboInfo combo;
    combo.nColor = 2;
    combo.vecPearlIdx = {0, 1, 2};
    combo.vecFactor = {1.0f, 1.5f, 1.0f};
    level.addPearlComboInfo(&combo);
    ASSERT_TRUE(level.loadLevelData(7, 2));
    EXPECT_EQ(9, level.m_nFireBeadProb);
    EXPECT_EQ(3, level.m_nHeartBeadProb);
    EXPECT_EQ(20, level.m_nTeamSkillDefinitionID);
    EXPECT_EQ(1500, level.m_bossData[1].nHP);
    EXPECT_EQ("Reef", level.m_strDescription);

    for (const auto& stage : std::vector<std::pair<int, int>>{{7, 3}, {7, -1}, {9999, 1}, {-1, 2}}) {
        SCOPED_TRACE(testing::Message() << "scene " << stage.first << " stage " << stage.second);
        EXPECT_FALSE(level.loadLevelData(stage.first, stage.second));
        EXPECT_EQ(1, level.m_nFireBeadProb);
        EXPECT_EQ(1, level.m_nHeartBeadProb);
        EXPECT_EQ(0, level.m_nTeamSkillDefinitionID);
        EXPECT_EQ(1, level.m_nTeamSkillLevel);
        EXPECT_EQ("", level.m_strDescription);
        EXPECT_EQ(0, level.m_bossData[1].nOccupied);
        ASSERT_EQ(1u, level.m_comboInfo.m_vecPearlComboInfo.size()) << "clear keeps the combos";
    }
    EXPECT_FALSE(level.loadSCActLevelData(3, 1)) << "no activity data";
    EXPECT_GE(logCount("FightLevel_Data::loadSCActLevelData"), 1);

    const PearlComboInfo& kept = level.m_comboInfo.m_vecPearlComboInfo[0];
    EXPECT_EQ(2, kept.nColor);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), kept.vecPearlIdx);
    EXPECT_EQ((std::vector<float>{1.0f, 1.5f, 1.0f}), kept.vecFactor);
    level.addPearlComboInfo(nullptr);
    EXPECT_EQ(1u, level.m_comboInfo.m_vecPearlComboInfo.size());
    level.m_comboInfo.m_vecCompanion[2].push_back(combo);
    level.clearComboInfo();
    EXPECT_TRUE(level.m_comboInfo.m_vecPearlComboInfo.empty());
    EXPECT_TRUE(level.m_comboInfo.m_vecCompanion[2].empty());
}

// Cell i sits at column i % 6, row i / 6 from the top, 108 pixels apart, row 0 at y 432; each
// holds a 108 x 108 pearl of its own. Out-of-range indexes answer nothing.
TEST_F(FightBoardTest, CellsAndPearls)
{
    EXPECT_EQ(EPPT_Fight, m_board.getPanelType());
    const struct
    {
        int index, column, row, x, y, displayRow;
    } cells[] = {{0, 0, 0, 0, 432, 4}, {5, 5, 0, 540, 432, 4}, {6, 0, 1, 0, 324, 3}, {29, 5, 4, 540, 0, 0}};
    for (const auto& c : cells) {
        PearlGrid* pGrid = m_board.getGrid(c.index);
        ASSERT_TRUE(pGrid) << c.index;
        EXPECT_EQ(c.column, pGrid->column) << c.index;
        EXPECT_EQ(c.row, pGrid->row) << c.index;
        EXPECT_EQ(c.x, pGrid->x) << c.index;
        EXPECT_EQ(c.y, pGrid->y) << c.index;
        EXPECT_EQ(c.column, pGrid->displayColumn) << c.index;
        EXPECT_EQ(c.displayRow, pGrid->displayRow) << c.index;
        FightLevelPearl* pPearl = m_board.getPearl(c.index);
        ASSERT_TRUE(pPearl);
        EXPECT_EQ(pGrid, pPearl->getPearlGrid());
        EXPECT_EQ(pPearl, pGrid->pearl);
        EXPECT_EQ(108, pPearl->getWidth());
        EXPECT_EQ(108, pPearl->getHeight());
    }
    for (int bad : {-1, 30, 1000}) {
        EXPECT_EQ(nullptr, m_board.getPearl(bad)) << bad;
        EXPECT_EQ(nullptr, m_board.getGrid(bad)) << bad;
    }

    const char* icons[] = {nullptr, "watericon.png", "fireicon.png", "woodicon.png", "lighticon.png", "darkicon.png",
                           nullptr};
    for (int p = 0; p <= 6; ++p) {
        const char* szIcon = getRolePropertyTexture(p);
        EXPECT_STREQ(icons[p], szIcon) << p;
    }
    EXPECT_EQ(nullptr, getRolePropertyTexture(-1));
    EXPECT_FLOAT_EQ(54.0f, FightLevelConfig::HalfPearlWidth);
    EXPECT_FLOAT_EQ(54.0f, FightLevelConfig::HalfPearlHeight);
    EXPECT_FLOAT_EQ(1.0f, FightLevelConfig::RoleActionTime);

    // The panel node takes every pearl; the board lets them go when it is destroyed.
    CCNode* pPanel = CCNode::create();
    m_pScene->addChild(pPanel);
    {
        FightLevelPearlPanel board;
        board.setPanelNode(pPanel);
        EXPECT_EQ(pPanel, board.getPanelNode());
        EXPECT_EQ(30u, pPanel->getChildrenCount());
        for (int i = 0; i < 30; ++i) EXPECT_EQ(pPanel, board.getPearl(i)->getPanelNode());
        EXPECT_FLOAT_EQ(432.0f, board.getPearl(0)->getPearlNode()->getPositionY());
    }
    EXPECT_EQ(0u, pPanel->getChildrenCount());
}

// The snapshot of a pearl copies colour, enhance factor and drag flag both ways; null records
// and cells outside the board answer false or change nothing.
TEST_F(FightBoardTest, PearlSnapshots)
{
    FightLevelPearl* pPearl = m_board.getPearl(8);
    pPearl->changeColor(4);
    pPearl->setEnhanceFactor(1.5f);
    pPearl->setOnDrag(true);
    FightLevelPearlData data;
    EXPECT_EQ(1.0f, data.fEnhanceFactor);
    ASSERT_TRUE(m_board.getPearlData(8, &data));
    EXPECT_EQ(4, data.nColor);
    EXPECT_FLOAT_EQ(1.5f, data.fEnhanceFactor);
    EXPECT_EQ(1, data.nOnDrag);

    FightLevelPearlData untouched;
    untouched.nColor = 77;
    for (int bad : {30, 31, -1}) EXPECT_FALSE(m_board.getPearlData(bad, &untouched)) << bad;
    EXPECT_EQ(77, untouched.nColor);
    EXPECT_FALSE(m_board.getPearlData(8, nullptr));
    pPearl->getPearlData(nullptr);

    FightLevelPearl* pOther = m_board.getPearl(29);
    pOther->setPearlData(&data);
    EXPECT_EQ(4, pOther->getColor());
    EXPECT_FLOAT_EQ(1.5f, pOther->getEnhanceFactor());
    EXPECT_TRUE(pOther->isOnDrag());
    pOther->setPearlData(nullptr);
    EXPECT_EQ(4, pOther->getColor());
}

// The texture follows the colour only when stale; a colour outside 1..6 clears it; a dragged
// pearl is drawn at 64; the pearl and its overlay fill the 108-pixel cell, as on the other boards.
TEST_F(FightBoardTest, PearlTextures)
{
    FightLevelPearl* pPearl = m_board.getPearl(0);
    CCTextureCache* pCache = CCTextureCache::sharedTextureCache();
    const char* names[] = {"pearl_water.png", "pearl_fire.png", "pearl_wood.png", "pearl_light.png", "pearl_dark.png",
                           "pearl_heart.png"};
    for (int c = 1; c <= 6; ++c) {
        pPearl->changeColor(c);
        ASSERT_TRUE(pPearl->isTexDirty());
        pPearl->updateTexture();
        EXPECT_FALSE(pPearl->isTexDirty());
        EXPECT_EQ(pCache->addImage(names[c - 1]), pPearl->getColorSprite()->getTexture()) << c;
        const CCSize drawn = pPearl->getColorSprite()->getTexture()->getContentSize();
        EXPECT_FLOAT_EQ(108.0f, pPearl->getColorSprite()->getScaleX() * drawn.width) << c;
        EXPECT_FLOAT_EQ(108.0f, pPearl->getColorSprite()->getScaleY() * drawn.height) << c;
    }
    // Not stale: nothing is redrawn.
    pPearl->setEnhanceFactor(1.2f);
    pPearl->setTexDirty(false);
    pPearl->getColorSprite()->setTexture(pCache->addImage("pearl_water.png"));
    pPearl->updateTexture();
    EXPECT_EQ(pCache->addImage("pearl_water.png"), pPearl->getColorSprite()->getTexture());
    // Stale: the heart again, the overlay filling the cell as well.
    pPearl->setOnDrag(true);
    pPearl->getColorSprite()->setOpacity(255);
    pPearl->invalidateTex();
    pPearl->updateTexture();
    CCTexture2D* pHeart = pCache->addImage("pearl_heart.png");
    ASSERT_TRUE(pHeart);
    EXPECT_EQ(pHeart, pPearl->getColorSprite()->getTexture());
    EXPECT_EQ(64, pPearl->getColorSprite()->getOpacity());
    CCTexture2D* pPlus = pPearl->getPlusSprite()->getTexture();
    ASSERT_TRUE(pPlus);
    EXPECT_FLOAT_EQ(108.0f, pPearl->getPlusSprite()->getScaleX() * pPlus->getContentSize().width);
    EXPECT_FLOAT_EQ(108.0f, pPearl->getPlusSprite()->getScaleY() * pPlus->getContentSize().height);

    for (int bad : {0, 7}) {
        pPearl->changeColor(bad);
        pPearl->updateTexture();
        EXPECT_EQ(nullptr, pPearl->getColorSprite()->getTexture()) << bad;
    }
}

// The timed states end in the pearl's update: switching after 0.4 s (not the move's 0.15 s),
// dropping after 0.3 s, eliminating after 0.4 s; the others wait.
TEST_F(FightBoardTest, PearlTiming)
{
    const struct
    {
        int from;
        int frames;  // frames of 1/60 s after which the state has changed
        int to;
    } rows[] = {{6, 24, 0}, {7, 18, 0}, {8, 24, 9}, {0, 0, 0}, {2, 0, 2}, {5, 0, 5}, {9, 0, 9}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "state " << r.from);
        FightLevelPearl* pPearl = m_board.getPearl(3);
        pPearl->resetNormal();
        pPearl->changeState(r.from);
        const int limit = r.frames ? r.frames : 60;
        for (int f = 1; f < limit; ++f) {
            pPearl->update(1.0f / 60);
            ASSERT_EQ(r.from, pPearl->getState()) << "frame " << f;
        }
        pPearl->update(1.0f / 60 + 1e-4f);
        EXPECT_EQ(r.to, pPearl->getState());
    }
}

// A switch exchanges the two pearls' cells; each moves from its old cell to its new one and
// stays switching for 0.4 s. Cells outside the board refuse the switch.
TEST_F(FightBoardTest, SwitchingPearls)
{
    CCNode* pPanel = CCNode::create();
    m_pScene->addChild(pPanel);
    m_board.setPanelNode(pPanel);
    FightLevelPearl* pA = m_board.getPearl(0);
    FightLevelPearl* pB = m_board.getPearl(7);
    pA->changeColor(1);
    pB->changeColor(2);
    ASSERT_TRUE(m_board.switchPearl(0, 7));
    EXPECT_EQ(pB, m_board.getPearl(0));
    EXPECT_EQ(pA, m_board.getPearl(7));
    EXPECT_EQ(m_board.getGrid(7), pA->getPearlGrid());
    EXPECT_EQ(6, pA->getState());
    EXPECT_EQ(6, pB->getState());
    EXPECT_EQ(0, pA->getPearlNode()->getPositionX()) << "starts from its old cell";
    for (int f = 0; f < 23; ++f) {
        step(1);
        pA->update(1.0f / 60);
        pB->update(1.0f / 60);
    }
    EXPECT_EQ(6, pA->getState()) << "the move ended at 0.15 s, the switch lasts 0.4 s";
    EXPECT_FLOAT_EQ(108.0f, pA->getPearlNode()->getPositionX());
    EXPECT_FLOAT_EQ(324.0f, pA->getPearlNode()->getPositionY());
    EXPECT_FLOAT_EQ(0.0f, pB->getPearlNode()->getPositionX());
    EXPECT_FLOAT_EQ(432.0f, pB->getPearlNode()->getPositionY());
    pA->update(1.0f / 60 + 1e-4f);
    EXPECT_EQ(0, pA->getState());

    EXPECT_FALSE(m_board.switchPearl(29, 30));
    EXPECT_FALSE(m_board.switchPearl(-1, 0));
    EXPECT_EQ(pB, m_board.getPearl(0));
    EXPECT_NE(6, m_board.getPearl(29)->getState());
}

// The board's colour operations, as the skills call them.
// A board that goes while its pearls' effects still play (their removal is two seconds off)
// lets them go with it, whether its pearls hang on a panel node or not: nothing keeps the
// effects, or the pearl nodes, through their actions.
TEST_F(FightBoardTest, ABoardGoneMidEffectKeepsNothing)
{
    for (bool bOnPanel : {false, true}) {
        SCOPED_TRACE(bOnPanel ? "on a panel node" : "without a panel node");
        CCNode* pPanelNode = CCNode::create();
        m_pScene->addChild(pPanelNode);
        auto* pBoard = new FightLevelPearlPanel();
        if (bOnPanel) pBoard->setPanelNode(pPanelNode);
        for (int i = 0; i < 30; ++i) pBoard->getPearl(i)->changeColor(i % 6 + 1);
        EXPECT_TRUE(pBoard->changePearlColor(2, 5));
        // Pearl 0 (not recoloured, so without an effect of its own) falls into its cell.
        pBoard->getPearl(0)->drop(0, 900);
        m_harness.step(1);
        std::vector<CCNode*> held = {pBoard->getPearl(0)->getPearlNode()};
        EXPECT_EQ(1u, held[0]->numberOfRunningActions()) << "its fall";
        for (int i = 0; i < 30; ++i) {
            CCObject* pChild = nullptr;
            CCARRAY_FOREACH(pBoard->getPearl(i)->getPearlNode()->getChildren(), pChild)
            {
                if (!dynamic_cast<spine::SkeletonAnimation*>(pChild)) continue;
                EXPECT_EQ(1u, static_cast<CCNode*>(pChild)->numberOfRunningActions()) << "its timed removal";
                held.push_back(static_cast<CCNode*>(pChild));
            }
        }
        ASSERT_EQ(6u, held.size()) << "a pearl node, and effect 7 on each of the five changed pearls";
        for (CCNode* pNode : held) pNode->retain();
        if (bOnPanel) pBoard->setPanelNode(nullptr);  // as the fight detaches its board
        delete pBoard;
        m_harness.step(1);
        for (CCNode* pNode : held) {
            EXPECT_EQ(0u, pNode->numberOfRunningActions());
            EXPECT_EQ(1u, pNode->retainCount()) << "only this test holds it";
            pNode->release();
        }
        EXPECT_EQ(0u, pPanelNode->getChildrenCount());
        pPanelNode->removeFromParent();
    }
}

TEST_F(FightBoardTest, ColourOperations)
{
    paint("123456123456123456123456000000");
    forgetEffects();
    EXPECT_TRUE(m_board.changePearlColor(2, 5));
    EXPECT_EQ("153456153456153456153456000000", colours());
    EXPECT_EQ(4, changeEffects()) << "effect 7 on each changed pearl";
    EXPECT_TRUE(m_board.enhancePearl(5, 1.25f));
    EXPECT_FLOAT_EQ(1.25f, m_board.getPearl(1)->getEnhanceFactor());
    EXPECT_FLOAT_EQ(1.25f, m_board.getPearl(4)->getEnhanceFactor());
    EXPECT_FLOAT_EQ(1.0f, m_board.getPearl(0)->getEnhanceFactor());
    EXPECT_EQ(12, changeEffects()) << "effect 8 on each enhanced pearl";
    EXPECT_TRUE(m_board.changePearlProb(1, 90));
    EXPECT_FALSE(m_board.reduceZombieDamage(1, 50));
    EXPECT_EQ("153456153456153456153456000000", colours());

    srand(7);
    forgetEffects();
    EXPECT_TRUE(m_board.changeHeartPearlToRandomOtherPearl());
    const std::string after = colours();
    EXPECT_EQ(std::string::npos, after.find('6'));
    for (int i : {0, 1, 2, 3, 4}) EXPECT_EQ(after[i], "15345"[i]);
    EXPECT_EQ(4, changeEffects());
    forgetEffects();
    EXPECT_FALSE(m_board.changeHeartPearlToRandomOtherPearl()) << "no hearts left";
    EXPECT_EQ(after, colours());
    EXPECT_EQ(0, changeEffects());
}

namespace {

// A pearl skill with its numbers set directly, active by default and ready.
class PearlSkill : public GameSkillAttr_Pearl
{
public:
    PearlSkill(int id, int dataType, int data1, int data2, int releaseType = 1, int value = 0)
        : GameSkillAttr_Pearl(id)
    {
        m_nSkillID = id;
        m_nSuitable = 1;
        m_nReleaseType = releaseType;
        m_nReleaseValue = value;
        m_nEffectDataType = dataType;
        m_nEffectData1 = data1;
        m_nEffectData2 = data2;
        m_nColdRounds = 3;
    }
    void setSuitable(int n) { m_nSuitable = n; }
};

}  // namespace

class FightBoardSkillTest : public FightBoardTest
{
protected:
    void SetUp() override
    {
        FightBoardTest::SetUp();
        m_pState = newState(EBK_Fight);
        SC_CombatTeamMember m = makeMember(1000, 30, 1, "");
        m_pState->getCombatTeam().Members.push_back(m);
        m_rightTeam.Members.push_back(m);
        ASSERT_EQ(1, m_pState->loadLeftTeam(1));
        ASSERT_EQ(1, m_pState->getTeamRight()->initTeam(&m_rightTeam, m_pState));
        putOnBoard(m_pState->getTeamLeft(), &m_board);
        putOnBoard(m_pState->getTeamRight(), &m_board);
    }
    GameRole* left() { return m_pState->getTeamLeft()->getGameRole(0); }
    GameRole* right() { return m_pState->getTeamRight()->getGameRole(0); }
    PearlSkill* give(GameRole* pRole, PearlSkill* pSkill)
    {
        pRole->addSkill(pSkill);
        return pSkill;
    }

    TestBattleState* m_pState = nullptr;
    SC_CombatTeam m_rightTeam;
};

// Ids 20 to 25 enhance one colour each by (draw + 100) / 100 when the effect data is a range;
// with any other data type they change nothing but still count as used.
TEST_F(FightBoardSkillTest, EnhancingSkills)
{
    const int enhanced[6] = {5, 4, 3, 1, 2, 6};
    for (int id = 20; id <= 25; ++id) {
        for (int dataType : {2, 1}) {
            SCOPED_TRACE(testing::Message() << "skill " << id << " data type " << dataType);
            paint("123456123456123456123456123456");
            for (int i = 0; i < 30; ++i) m_board.getPearl(i)->setEnhanceFactor(1.0f);
            forgetEffects();
            PearlSkill* pSkill = give(left(), new PearlSkill(id, dataType, 20, 60));
            ScriptedDraws draws(dataType == 2 ? std::vector<int>{13} : std::vector<int>{});
            EXPECT_TRUE(pSkill->cal());
            EXPECT_EQ(3, pSkill->getColdCounter()) << "the cool-down restarts";
            for (int i = 0; i < 30; ++i) {
                const float expected = dataType == 2 && m_board.getPearl(i)->getColor() == enhanced[id - 20]
                                           ? (20 + 13 % 41 + 100) / 100.0f
                                           : 1.0f;
                EXPECT_FLOAT_EQ(expected, m_board.getPearl(i)->getEnhanceFactor()) << "cell " << i;
            }
            EXPECT_EQ(dataType == 2 ? 5 : 0, changeEffects()) << "effect 8 per enhanced pearl";
            EXPECT_EQ("123456123456123456123456123456", colours());
        }
    }
}

// Ids 26 to 55 recolour effect data 1 into effect data 2 with effect 7; a skill for the other
// board or still cooling down leaves the board alone.
TEST_F(FightBoardSkillTest, RecolouringSkills)
{
    const struct
    {
        int id, from, to;
        const char* after;
    } rows[] = {
        {26, 1, 2, "223456223456000000000000000000"},
        {40, 6, 3, "123453123453000000000000000000"},
        {55, 3, 6, "126456126456000000000000000000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "skill " << r.id);
        paint("123456123456000000000000000000");
        forgetEffects();
        PearlSkill* pSkill = give(left(), new PearlSkill(r.id, 1, r.from, r.to));
        ScriptedDraws draws({});
        EXPECT_TRUE(pSkill->cal());
        EXPECT_EQ(r.after, colours());
        EXPECT_EQ(2, changeEffects());
        EXPECT_EQ(3, pSkill->getColdCounter());
        EXPECT_FALSE(pSkill->cal()) << "cooling down";
    }
    paint("123456123456000000000000000000");
    PearlSkill* pZombieOnly = give(left(), new PearlSkill(30, 1, 1, 2));
    pZombieOnly->setSuitable(2);
    EXPECT_FALSE(pZombieOnly->cal()) << "a skill of the zombie-defence board";
    PearlSkill* pPassive = give(left(), new PearlSkill(30, 1, 1, 2, 2));
    EXPECT_FALSE(pPassive->cal()) << "ids 26 to 55 are active skills";
    EXPECT_EQ("123456123456000000000000000000", colours());
}

// Id 69 turns every heart into a colour 1..5. On a board without hearts, or after a failed
// roll, it answers false and sets the round's flag, so neither team tries it again that round.
TEST_F(FightBoardSkillTest, HeartChangingSkill)
{
    paint("666111222333444555000000000000");
    PearlSkill* pLeft = give(left(), new PearlSkill(69, 1, 0, 0, 2, 50));
    PearlSkill* pRight = give(right(), new PearlSkill(69, 1, 0, 0, 2, 100));
    {
        ScriptedDraws draws({50});
        EXPECT_TRUE(pLeft->cal());
    }
    EXPECT_EQ(std::string::npos, colours().find('6'));
    EXPECT_FALSE(CGameState_Fight::s_TeamPullWoodFromBoatDone);
    {
        ScriptedDraws draws({0});
        EXPECT_FALSE(pRight->cal()) << "no hearts";
    }
    EXPECT_TRUE(CGameState_Fight::s_TeamPullWoodFromBoatDone);
    paint("666111222333444555000000000000");
    {
        ScriptedDraws draws({});
        EXPECT_FALSE(pLeft->cal());
        EXPECT_FALSE(pRight->cal());
        EXPECT_EQ(0, draws.taken()) << "no team draws again in the round";
    }
    EXPECT_EQ("666111222333444555000000000000", colours());

    // A new round: a failed roll sets the flag the same way.
    CGameState_Fight::s_TeamPullWoodFromBoatDone = false;
    {
        ScriptedDraws draws({51});
        EXPECT_FALSE(pLeft->cal());
    }
    EXPECT_TRUE(CGameState_Fight::s_TeamPullWoodFromBoatDone);
    EXPECT_EQ("666111222333444555000000000000", colours());
}
