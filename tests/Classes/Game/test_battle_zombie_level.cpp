// The zombie-defence level data: waves filed into batches, the counters, the creation order and
// the two loaders over the stand-in server's sample stages and activity.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "DataPool/InstanceData/InstanceData.h"
#include "Game/PZLevel_Data.h"
#include "battle_test_kit.h"
#include "modules/json/KVJsonEngine.h"
#include "rapidjson/document.h"

using namespace battletest;

namespace {

// The stream buffer is copied whole into the string, and binary mode keeps the bytes as they are
// on disk. A file that cannot be opened gives an empty string rather than an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "../" is joined on without a separator, so the macro's path has to end in a slash.
const std::string kServerData = std::string(TARNELS_DEFINITION_SAMPLES) + "../";

// Level 3 and one bite are the same for every entry; the batch checks for {3, 3} and {1, 1} rest
// on these values.
SC_TNMonsters entry(int nWave, int nMonster, int nAmount, int nElapse)
{
    SC_TNMonsters m;
    m.WaveOrder = nWave;
    m.MonsterDefinitionID = nMonster;
    m.MonsterLevel = 3;
    m.NumOfBites = 1;
    m.MonsterAmount = nAmount;
    m.MonsterElapse = nElapse;
    return m;
}

// The instance pool is shared by the whole process, so it is purged on both sides of a test:
// stages parsed by one test can't answer a lookup in the next. The purge runs inside the base
// fixture's lifetime, after its SetUp and before its TearDown.
class ZombieLevelTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        CInstanceData::purgeShared();
    }
    void TearDown() override
    {
        CInstanceData::purgeShared();
        BattleTest::TearDown();
    }

    // Builds the level from settings of the wave number and the entries.
    void build(PZLevel_Data& level, int nWaves, std::vector<SC_TNMonsters> entries)
    {
        // Six different numbers, none equal to the reset value 1, so a probability copied into the
        // wrong field or not copied at all shows up.
        SC_TNSoldierAttackZQ settings;
        settings.FireBeadProb = 5;
        settings.WaterBeadProb = 6;
        settings.WoodBeadProb = 7;
        settings.LightBeadProb = 8;
        settings.DarkBeadProb = 9;
        settings.HeartBeadProb = 10;
        settings.MonsterWaveNum = nWaves;
        settings.Description = "test waves";
        // The entries move into the fixture before their addresses are taken, so the pointers
        // handed to initLevel stay valid after this helper returns. The next build replaces them.
        m_entries = std::move(entries);
        std::vector<SC_TNMonsters*> list;
        // The loop variable must be a reference: with a copy, each pointer would lead to a
        // temporary that is gone after its turn.
        for (SC_TNMonsters& m : m_entries) list.push_back(&m);
        // Success is expected for every input used here, including zero waves and entries whose
        // order fits no wave.
        EXPECT_TRUE(level.initLevel(&settings, list));
    }

    // The sample scenes and activities of the stand-in server, read by the pool's own readers.
    void loadSamples()
    {
        const std::string scenes = readFile(kServerData + "instanceScenes.json");
        KelvoHelper::KVJsonEngine* pScenes = KelvoHelper::KVJsonEngine::create(scenes.c_str());
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(pScenes);
        const rapidjson::Value& all = pScenes->getRootJson()["scenes"];
        for (const char* szScene : {"101", "201"}) {
            // The parser's result has to be above 0, so a scene that yields nothing fails here
            // under its own name instead of later as an unknown stage.
            ASSERT_GT(CInstanceData::shared()->parseInstanceItemToMap(pScenes, all[szScene]), 0) << szScene;
        }
        const std::string acts = readFile(kServerData + "getActInstanceDefinitionDataInfo.json");
        KelvoHelper::KVJsonEngine* pActs = KelvoHelper::KVJsonEngine::create(acts.c_str());
        ASSERT_TRUE(pActs);
        ASSERT_TRUE(CInstanceData::shared()->parseActInsToMap(pActs, pActs->getRootJson()["info"]));
    }

    std::vector<SC_TNMonsters> m_entries;
};

// Shared by the fresh record and the failed loads. The probabilities reset to 1, not 0. The
// description is left out because a failed load keeps the old text.
void expectReset(const PZLevel_Data& level)
{
    EXPECT_EQ(0, level.m_sceneID);
    EXPECT_EQ(0, level.m_actDiffDefinitionID);
    EXPECT_EQ(0, level.m_instanceNum);
    EXPECT_EQ(1, level.m_fireBeadProb);
    EXPECT_EQ(1, level.m_heartBeadProb);
    EXPECT_EQ(0, level.m_monsterWaveNum);
    EXPECT_EQ(0, level.m_totalMonsterCount);
    EXPECT_EQ(0, level.m_leftMonsterCount);
    EXPECT_TRUE(level.m_vecMonsterBatch.empty());
    EXPECT_TRUE(level.m_vecCreateInfo.empty());
}

}  // namespace

// Entries go into the batch of their wave order in list order; orders outside 1..waves count
// nowhere; each batch keeps its smallest elapse (0 when empty) and the total adds every amount.
TEST_F(ZombieLevelTest, WavesFillTheirBatches)
{
    PZLevel_Data level;
    expectReset(level);
    // Wave 1's two entries have a wave 2 entry between them, wave 3 gets none, and the three stray
    // orders carry 50 each, so counting even one of them would lift the total from 10 to 60.
    build(level, 3,
          {entry(1, 11, 4, 5), entry(2, 12, 0, 7), entry(1, 13, 6, 3), entry(0, 14, 50, 1), entry(-1, 15, 50, 1),
           entry(4, 16, 50, 1)});
    ASSERT_EQ(3u, level.m_vecMonsterBatch.size());
    const PZLevelMonsterBatchData& first = level.m_vecMonsterBatch[0];
    EXPECT_EQ((std::vector<int>{11, 13}), first.m_vecMonsterID);
    EXPECT_EQ((std::vector<int>{4, 6}), first.m_vecMonsterAmount);
    EXPECT_EQ((std::vector<float>{5.0f, 3.0f}), first.m_vecMonsterElapse);
    EXPECT_EQ((std::vector<int>{3, 3}), first.m_vecMonsterLevel);
    EXPECT_EQ((std::vector<int>{1, 1}), first.m_vecNumOfBites);
    // The smaller elapse comes second in the list (5, then 3), so taking the first entry's value
    // would fail.
    EXPECT_EQ(3, first.m_minElapse);
    EXPECT_EQ((std::vector<int>{12}), level.m_vecMonsterBatch[1].m_vecMonsterID);
    EXPECT_EQ(7, level.m_vecMonsterBatch[1].m_minElapse);
    EXPECT_TRUE(level.m_vecMonsterBatch[2].m_vecMonsterID.empty());
    EXPECT_EQ(0, level.m_vecMonsterBatch[2].m_minElapse);
    EXPECT_EQ(10, level.m_totalMonsterCount) << "4 + 0 + 6; orders 0, -1 and 4 count nowhere";
    EXPECT_EQ(10, level.m_leftMonsterCount);
    EXPECT_EQ(0, level.m_appearedMonsterCount);
    EXPECT_EQ(5, level.m_fireBeadProb);
    EXPECT_EQ(6, level.m_waterBeadProb);
    EXPECT_EQ(10, level.m_heartBeadProb);
    EXPECT_EQ("test waves", level.m_description);

    // Only a loader resets the total: building again without one adds to it, while the
    // batches hold the new entries only.
    build(level, 3, {entry(1, 11, 4, 5), entry(3, 13, 6, 3)});
    // 10 from the first build plus 4 + 6 from this one.
    EXPECT_EQ(20, level.m_totalMonsterCount);
    EXPECT_EQ((std::vector<int>{11}), level.m_vecMonsterBatch[0].m_vecMonsterID);
    EXPECT_EQ((std::vector<int>{13}), level.m_vecMonsterBatch[2].m_vecMonsterID);

    // No waves, no batches; a negative elapse truncates toward zero.
    PZLevel_Data empty;
    // With zero waves even order 1 is out of range, so its amount of 4 isn't counted either.
    build(empty, 0, {entry(1, 11, 4, 5)});
    EXPECT_TRUE(empty.m_vecMonsterBatch.empty());
    EXPECT_EQ(0, empty.m_totalMonsterCount);
    PZLevel_Data negative;
    build(negative, 1, {entry(1, 11, 1, -2)});
    // A negative elapse is kept and not raised to 0, the value of an empty batch.
    EXPECT_EQ(-2, negative.m_vecMonsterBatch[0].m_minElapse);
}

// The entries are put in directly, without a loader, in the order 2, 0, 1. Each monster id is its
// offset plus 100, so the ids 100, 101, 102 prove that whole entries moved along with their sort
// key.
TEST_F(ZombieLevelTest, CreationEntriesSortByOffset)
{
    PZLevel_Data level;
    for (float fOffset : {2.0f, 0.0f, 1.0f}) {
        PZLevel_Data::stMonsterCreateInfo info;
        info.gridOffset = fOffset;
        info.monsterID = (int)fOffset + 100;
        level.m_vecCreateInfo.push_back(info);
    }
    level.sortCreateMonsterInfo();
    ASSERT_EQ(3u, level.m_vecCreateInfo.size());
    EXPECT_EQ(100, level.m_vecCreateInfo[0].monsterID);
    EXPECT_EQ(101, level.m_vecCreateInfo[1].monsterID);
    EXPECT_EQ(102, level.m_vecCreateInfo[2].monsterID);
    PZLevel_Data::stMonsterCreateInfo a, b;
    a.gridOffset = b.gridOffset = 1.0f;
    // A sort predicate must answer false for equal keys; answering true both ways round breaks the
    // ordering that std::sort requires.
    EXPECT_FALSE(createMonsterInfoLess(a, b)) << "strictly less";
}

// Both loaders reset first, so loading twice gives the same level; an unknown stage or week
// answers false and leaves the record reset.
TEST_F(ZombieLevelTest, LoadersReadTheSampleLevels)
{
    // SetUp emptied the pool, so the samples have to be parsed before either loader is called.
    loadSamples();
    PZLevel_Data level;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(level.loadLevelData(101, 3));
        EXPECT_EQ(101, level.m_sceneID);
        EXPECT_EQ(3, level.m_instanceNum);
        EXPECT_EQ(0, level.m_actDiffDefinitionID);
        EXPECT_EQ(2, level.m_monsterWaveNum);
        // initLevel adds to the total, so without the reset the second pass would give 16.
        EXPECT_EQ(8, level.m_totalMonsterCount) << "pass " << pass;
        EXPECT_EQ(8, level.m_leftMonsterCount);
        EXPECT_EQ(20, level.m_fireBeadProb);
        EXPECT_EQ(10, level.m_vecMonsterBatch[0].m_minElapse);
    }
    // Leftovers of a running battle, set by hand so that the next load has something to clear.
    level.m_curWave = 2;
    level.m_vecCreateInfo.resize(3);

    ASSERT_TRUE(level.loadSCActLevelData(31, 2));
    EXPECT_EQ(31, level.m_actDiffDefinitionID);
    // The two kinds of level exclude each other: loading an activity clears the stage's scene id,
    // just as loading a stage leaves the difficulty id at 0.
    EXPECT_EQ(0, level.m_sceneID);
    EXPECT_EQ(8, level.m_totalMonsterCount);
    EXPECT_EQ(0, level.m_curWave);
    EXPECT_TRUE(level.m_vecCreateInfo.empty());
    EXPECT_EQ("第2周来袭", level.m_description);

    struct Case
    {
        const char* szName;
        bool bActivity;
        // Difficulty and week for an activity, scene and instance number for a stage.
        int nKey1, nKey2;
    };
    const Case cases[] = {
        {"week 0", true, 31, 0}, {"week 6", true, 31, 6}, {"unknown difficulty", true, 99, 1},
        {"unknown stage", false, 101, 9}, {"a boss stage", false, 101, 2},
    };
    for (const Case& c : cases) {
        // A good stage is loaded before every case; otherwise the record would still be reset from
        // the case before, and expectReset would prove nothing about this failure.
        ASSERT_TRUE(level.loadLevelData(201, 1));
        EXPECT_EQ(8, level.m_totalMonsterCount);
        const bool bLoaded = c.bActivity ? level.loadSCActLevelData(c.nKey1, c.nKey2) : level.loadLevelData(c.nKey1, c.nKey2);
        EXPECT_FALSE(bLoaded) << c.szName;
        expectReset(level);
        // This text comes from the good load above, so after a false answer the description says
        // nothing about the level that was asked for.
        EXPECT_EQ("第1关 怪物来袭", level.m_description) << "the description stays";
    }
}
