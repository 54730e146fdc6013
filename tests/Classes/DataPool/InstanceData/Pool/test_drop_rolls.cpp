// The drop rolls with chosen draws: windows and their ends, gold, the order and number of draws,
// the award records and the holiday multiplier.

#include <memory>
#include <string>
#include <vector>

#include "instance_pool_test.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "Game/TNMathMethod.h"

using namespace instpooltest;

namespace {

// Fed after the draws a roll should take: the next draw shows how many it took.
const int kSentinel = 777;

// Takes one more draw through the same generator the rolls use. After a roll that took exactly the
// draws fed for it, this returns 777; after one that took fewer, it returns a leftover draw.
int nextDraw()
{
    const int nDraw = CTNMathMethod::randomInt(1, 1000);
    // Leftover draws are dropped here, so one check cannot change what the next roll draws.
    CTNMathMethod::clearRandomDraws();
    return nDraw;
}

// The vector is taken by value, so the sentinel is appended to a copy and the caller's case table
// stays as written. Feeding {1, 11} queues 1, 11, 777.
void feed(std::vector<int> draws)
{
    // Clearing first matters where the previous roll was not followed by nextDraw() and its
    // sentinel is still queued.
    CTNMathMethod::clearRandomDraws();
    draws.push_back(kSentinel);
    CTNMathMethod::feedRandomDraws(draws);
}

// One award of a stage in short form. The id is text, start and end are the window the draw is
// compared with, and goods type 6 is gold, which ends up in the caller's amount instead of a
// record.
struct AwardRow {
    const char* id;
    int goodsType, goodsID, amount, start, end;
};

// A stage of a scene with these awards; the stage owns every record.
std::unique_ptr<CInstanceStage> makeStage(int nScene, int nKind, const std::vector<AwardRow>& rows)
{
    // Kind 1 gets the boss stage class and every other kind the ZQ one. The cast gives both
    // branches of the conditional one common pointer type, without which it would not compile.
    std::unique_ptr<CInstanceStage> pStage(nKind == 1 ? (CInstanceStage*)new CAttackBossStage() : new CAttackZQStage());
    pStage->nStageType = nKind;
    pStage->pSCTNInstance = new SC_TNInstance();
    // The scene ID is what links the stage to the TNInstanceScene table, and through it to the
    // instance type that appears in the award record and selects the holidays.
    pStage->pSCTNInstance->TNInstanceSceneID = nScene;
    pStage->pSCTNInstance->InstanceNum = 1;
    for (const AwardRow& row : rows) {
        SC_TNInstanceAward* pAward = new SC_TNInstanceAward();
        pAward->TNInstanceAwardID = row.id;
        pAward->GoodsType = row.goodsType;
        pAward->GoodsID = row.goodsID;
        pAward->Amount = row.amount;
        pAward->ProbilityStart = row.start;
        pAward->ProbilityEnd = row.end;
        pStage->vecSCTNInstanceAward.push_back(pAward);
    }
    return pStage;
}

// Writes every compared field in a fixed order, so one string comparison checks a whole record.
// "1/3/always/-1/11/1/3/500" reads as instance type 1, stage kind 3, text id "always", no numeric
// id, goods 11/1, amount 3, draw 500. An activity award has an empty text id, which shows as two
// slashes in a row.
std::string text(const SC_InstanceSync_AwardData& a)
{
    return std::to_string(a.InstanceType) + "/" + std::to_string(a.StageKind) + "/" + a.TNInstanceAwardID + "/" +
           std::to_string(a.AwardID) + "/" + std::to_string(a.GoodsType) + "/" + std::to_string(a.GoodsID) + "/" +
           std::to_string(a.AwardAmount) + "/" + std::to_string(a.RandomNum);
}

// Records are joined by single spaces in the order they were added, so the string checks order as
// well as content. No records give an empty string.
std::string text(const std::vector<SC_InstanceSync_AwardData>& awards)
{
    std::string s;
    for (const SC_InstanceSync_AwardData& a : awards) s += (s.empty() ? "" : " ") + text(a);
    return s;
}

// Builds the holiday table as JSON, with one row for each type given, numbered from 1 and lasting
// from the start of June 1 to the start of June 2. Row 99 has type 1 and lies in May, so a lookup
// that ignored the dates would double drops even for holidays({}).
std::string holidays(const std::vector<int>& types)
{
    std::string rows;
    int nID = 0;
    for (int t : types) {
        rows += std::string(rows.empty() ? "" : ",") + R"({"HolidayActDefinitionID":)" + std::to_string(++nID) +
                R"(,"HolidayStartingDate":"2014-06-01 00:00:00","HolidayEndDate":"2014-06-02 00:00:00","ActivityType":)" +
                std::to_string(t) + "}";
    }
    // One more row of every type, out of effect.
    rows += std::string(rows.empty() ? "" : ",") +
            R"({"HolidayActDefinitionID":99,"HolidayStartingDate":"2014-05-01 00:00:00","HolidayEndDate":"2014-05-02 00:00:00","ActivityType":1})";
    return "[" + rows + "]";
}

class DropRolls : public InstancePoolTest
{
protected:
    DropRolls()
    {
        // Scene 101 belongs to instance type 1 and scene 151 to type 2. A scene missing from this
        // table, such as 999 below, yields instance type 0 in its records.
        setDefinitionTable("TNInstanceScene",
                           R"([{"TNWorldMapID":1,"TNInstanceSceneID":101,"InstanceType":1},)"
                           R"({"TNWorldMapID":1,"TNInstanceSceneID":151,"InstanceType":2}])");
        // Starts each test with no holiday in effect, so amounts come out unmultiplied unless a
        // test sets its own table.
        setDefinitionTable("HolidayActDefinition", holidays({}));
    }

    // Boss difficulty 21: week 1 and 2 awards; monster difficulty 31 with two weight windows.
    void loadActivities(const std::string& bossAwards, const std::string& monsterAwards)
    {
        // The boss part defines week 1 alone, yet awards may name other weeks: the roll selects
        // them by the WhichWeek of the award itself.
        const std::string info = R"({"attackBoss":[{"ActAttackBossDefinition":[{"ActDiffDefinitionID":21,"WhichWeek":1}],)"
                                 R"("ActBossAwardDefinition":)" + bossAwards +
                                 R"(}],"attackMonster":[{"ActAttackMonsterDefinition":[{"ActDiffDefinitionID":31,"WhichWeek":1}],)"
                                 R"("ActMonstersAwardDefinition":)" + monsterAwards + "}]}";
        // The temporary reply string lives until the end of this full expression, so the pointer
        // stays valid while the parser runs. A failed ASSERT here leaves this helper but not the
        // calling test.
        ASSERT_TRUE(pool()->parseActInsJsonData(const_cast<char*>(reply(info).c_str())));
    }
};

// The windows meet at 51. The start is included and the end is not, so 50 picks 3101 and 51 picks
// 3102, and 1 to 100 is covered without gap or overlap.
const char* const kMonsterAwards =
    R"([{"ActMonstersAwardDefinitionID":3101,"GoodsType":11,"GoodsID":1,"Amount":2,"WeightStart":1,"WeightEnd":51},)"
    R"({"ActMonstersAwardDefinitionID":3102,"GoodsType":12,"GoodsID":2,"Amount":1,"WeightStart":51,"WeightEnd":101}])";

}  // namespace

TEST_F(DropRolls, StageWindowsIncludeBothEnds)
{
    // The window 0 to 0 can't be hit by any draw from 1 to 1000, but its award still takes a draw.
    // None of the three is gold.
    auto pStage = makeStage(101, 3, {{"always", 11, 1, 3, 1, 1000}, {"never", 12, 2, 1, 0, 0}, {"mid", 2, 1001, 1, 500, 600}});
    struct Case {
        int draw;
        const char* awards;
    };
    // The draws sit on both sides of each end of "mid": 499 and 601 miss it, 500 and 600 hit it.
    // The draws 1 and 1000 do the same job for the outer ends of "always".
    const Case cases[] = {
        {1, "1/3/always/-1/11/1/3/1"},
        {499, "1/3/always/-1/11/1/3/499"},
        {500, "1/3/always/-1/11/1/3/500 1/3/mid/-1/2/1001/1/500"},
        {600, "1/3/always/-1/11/1/3/600 1/3/mid/-1/2/1001/1/600"},
        {601, "1/3/always/-1/11/1/3/601"},
        {1000, "1/3/always/-1/11/1/3/1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        // One draw per award, in the stage's order, the same draw for each here.
        feed({c.draw, c.draw, c.draw});
        // With no gold award in the stage, this 5 has to come back unchanged.
        int nGold = 5;
        std::vector<SC_InstanceSync_AwardData> awards;
        EXPECT_TRUE(pool()->getVecInstanceSyncAwardData(pStage.get(), nGold, awards));
        EXPECT_EQ(c.awards, text(awards));
        EXPECT_EQ(5, nGold);
        // Three draws are gone even where two awards missed, so a miss costs a draw just as a hit
        // does.
        EXPECT_EQ(kSentinel, nextDraw());
    }
}

TEST_F(DropRolls, StageGoldGoesToTheCallerAndTheLaterHitWins)
{
    // Two gold awards surround a normal one. The gold amounts differ, so the result tells which of
    // them was applied last.
    auto pStage = makeStage(151, 1, {{"g1", 6, 0, 100, 1, 1000}, {"card", 2, 1001, 1, 1, 10}, {"g2", 6, 0, 250, 1, 500}});
    struct Case {
        std::vector<int> draws;
        int gold;
        const char* awards;
    };
    // In the first case g1 sets 100 and g2 then replaces it with 250; the amounts are not added to
    // 350. In the second, 501 is just past the end of g2, so the 100 stays. In the third, 1000 and
    // 500 hit the last value of each gold window. Gold never shows up among the records.
    const Case cases[] = {
        {{1, 1, 1}, 250, "2/1/card/-1/2/1001/1/1"},
        {{1, 11, 501}, 100, ""},
        {{1000, 11, 500}, 250, ""},
    };
    for (const Case& c : cases) {
        feed(c.draws);
        // A hit overwrites this amount instead of adding to it: the first case expects 250, not
        // 292.
        int nGold = 42;
        std::vector<SC_InstanceSync_AwardData> awards;
        EXPECT_TRUE(pool()->getVecInstanceSyncAwardData(pStage.get(), nGold, awards));
        EXPECT_EQ(c.gold, nGold);
        EXPECT_EQ(c.awards, text(awards));
        EXPECT_EQ(kSentinel, nextDraw());
    }
    // No gold hit leaves the caller's amount.
    auto pMiss = makeStage(151, 1, {{"g", 6, 0, 100, 1, 10}});
    feed({11});
    int nGold = 42;
    std::vector<SC_InstanceSync_AwardData> awards;
    EXPECT_TRUE(pool()->getVecInstanceSyncAwardData(pMiss.get(), nGold, awards));
    EXPECT_EQ(42, nGold);
    EXPECT_TRUE(awards.empty());

    // A null stage fails before any draw is taken, so the sentinel is still first in the queue.
    feed({});
    EXPECT_FALSE(pool()->getVecInstanceSyncAwardData(nullptr, nGold, awards));
    EXPECT_EQ(kSentinel, nextDraw());
}

TEST_F(DropRolls, BossWindowsExcludeTheirEndAndDrawTheAmountOnlyOnAHit)
{
    // The week 2 award stands between two week 1 awards on purpose: a week 1 roll has to pass over
    // it without taking a draw, or all later draws would shift by one.
    loadActivities(
        R"([{"ActBossAwardDefinitionID":2111,"GoodsType":11,"GoodsID":1,"MinAmount":2,"MaxAmount":5,"ProbilityStart":1,"ProbilityEnd":1000,"WhichWeek":1},)"
        R"({"ActBossAwardDefinitionID":2112,"GoodsType":6,"GoodsID":0,"MinAmount":100,"MaxAmount":200,"ProbilityStart":1,"ProbilityEnd":1000,"WhichWeek":1},)"
        R"({"ActBossAwardDefinitionID":2121,"GoodsType":11,"GoodsID":1,"MinAmount":1,"MaxAmount":1,"ProbilityStart":1,"ProbilityEnd":1001,"WhichWeek":2},)"
        R"({"ActBossAwardDefinitionID":2113,"GoodsType":12,"GoodsID":2,"MinAmount":9,"MaxAmount":3,"ProbilityStart":1,"ProbilityEnd":1000,"WhichWeek":1}])",
        kMonsterAwards);
    struct Case {
        const char* name;
        std::vector<int> draws;  // exactly those the roll must take
        int gold;
        const char* awards;
    };
    // Award 2113's amount range is upside down: its minimum is taken without a draw.
    const Case cases[] = {
        {"all hit on 1", {1, 4, 1, 150, 1}, 150, "3/1//2111/11/1/4/1 3/1//2113/12/2/9/1"},
        {"all hit on 999", {999, 2, 999, 200, 999}, 200, "3/1//2111/11/1/2/999 3/1//2113/12/2/9/999"},
        {"all miss on 1000", {1000, 1000, 1000}, 42, ""},
        {"only gold hits", {1000, 1, 100, 1000}, 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feed(c.draws);
        int nGold = 42;
        std::vector<SC_InstanceSync_AwardData> awards;
        EXPECT_TRUE(pool()->getVecActBossSyncAwardData(21, 1, nGold, awards));
        EXPECT_EQ(c.gold, nGold);
        EXPECT_EQ(c.awards, text(awards));
        EXPECT_EQ(kSentinel, nextDraw());
    }
    // Week 2 rolls only its own award; an unknown difficulty or week rolls nothing.
    feed({1000, 1});
    int nGold = 0;
    std::vector<SC_InstanceSync_AwardData> awards;
    EXPECT_TRUE(pool()->getVecActBossSyncAwardData(21, 2, nGold, awards));
    EXPECT_EQ("3/1//2121/11/1/1/1000", text(awards));
    EXPECT_EQ(kSentinel, nextDraw());
    feed({});
    // Finding no awards counts as success. The single record from the week 2 roll is still there
    // afterwards, so the roll appends to the vector and does not clear it.
    EXPECT_TRUE(pool()->getVecActBossSyncAwardData(22, 1, nGold, awards));
    EXPECT_TRUE(pool()->getVecActBossSyncAwardData(21, 3, nGold, awards));
    EXPECT_EQ(1u, awards.size());
    EXPECT_EQ(kSentinel, nextDraw());
}

TEST_F(DropRolls, MonsterWindowsPickOneAwardPerDraw)
{
    loadActivities("[]", kMonsterAwards);
    // Every draw the two windows cover is tried, so a gap or an overlap at the boundary would show
    // up.
    for (int draw = 1; draw <= 100; ++draw) {
        SCOPED_TRACE(draw);
        feed({draw});
        SC_InstanceSync_AwardData award;
        ASSERT_TRUE(pool()->getSCActMonstersSyncAwardData(31, award));
        const std::string expected =
            draw < 51 ? "3/3//3101/11/1/2/" + std::to_string(draw) : "3/3//3102/12/2/1/" + std::to_string(draw);
        EXPECT_EQ(expected, text(award));
        EXPECT_EQ(kSentinel, nextDraw());
    }

    // Not loaded: no draw at all. No window matching: the record is left as it was.
    SC_InstanceSync_AwardData untouched;
    // A marker in the record, so that a failed roll which still wrote or reset fields would be
    // noticed.
    untouched.TNInstanceAwardID = "kept";
    const std::string before = text(untouched);
    feed({});
    EXPECT_FALSE(pool()->getSCActMonstersSyncAwardData(32, untouched));
    EXPECT_EQ(kSentinel, nextDraw());
    // 101 is the excluded end of the second window, so it matches neither. The draw is spent even
    // though the roll fails.
    feed({101});
    EXPECT_FALSE(pool()->getSCActMonstersSyncAwardData(31, untouched));
    EXPECT_EQ(before, text(untouched));
    EXPECT_EQ(kSentinel, nextDraw());
}

TEST_F(DropRolls, HolidayMultiplierByInstanceAndGoodsType)
{
    struct Case {
        std::vector<int> holidays;  // activity types in effect
        int instanceType, goodsType, multiple;
    };
    // Each row reads holidays, instance type, goods type, expected factor. Types 1, 9 and 16
    // double whatever goods are tried in instance types 1, 2 and 3 respectively; the others double
    // particular goods in one instance type. With {5, 11} in effect, goods 4 doubles in instance
    // type 2 through 11, but not in type 1, where 5 covers goods 14.
    const Case cases[] = {
        {{}, 1, 6, 1},   {{}, 2, 2, 1},   {{}, 3, 11, 1},  {{1}, 1, 6, 2},  {{1}, 1, 2, 2},  {{1}, 1, 99, 2},
        {{1}, 2, 6, 1},  {{1}, 3, 6, 1},  {{1}, 0, 6, 1},  {{7}, 1, 6, 2},  {{7}, 1, 3, 1},  {{7}, 2, 6, 1},
        {{9}, 2, 99, 2}, {{9}, 1, 6, 1},  {{16}, 3, 6, 2}, {{16}, 3, 12, 2}, {{16}, 1, 6, 1}, {{15}, 3, 6, 1},
        {{2}, 1, 18, 2}, {{2}, 1, 16, 1}, {{3}, 1, 4, 2},  {{4}, 1, 16, 2}, {{5}, 1, 14, 2}, {{6}, 1, 12, 2},
        {{8}, 1, 3, 2},  {{10}, 2, 2, 2}, {{10}, 1, 2, 1}, {{11}, 2, 4, 2}, {{12}, 2, 6, 2}, {{12}, 1, 6, 1},
        {{13}, 2, 3, 2}, {{13}, 2, 4, 1}, {{5, 11}, 2, 4, 2}, {{5, 11}, 1, 4, 1},
    };
    for (const Case& c : cases) {
        std::string types;
        for (int t : c.holidays) types += std::to_string(t) + " ";
        SCOPED_TRACE("holidays " + types + "instance " + std::to_string(c.instanceType) + " goods " +
                     std::to_string(c.goodsType));
        setDefinitionTable("HolidayActDefinition", holidays(c.holidays));
        EXPECT_EQ(c.multiple, pool()->getMultipleOfDrop(c.instanceType, c.goodsType));
    }
    // Outside the holiday's dates nothing doubles.
    setDefinitionTable("HolidayActDefinition", holidays({1, 9, 16}));
    h.setClock(kJune1Noon + 86401);
    EXPECT_EQ(1, pool()->getMultipleOfDrop(1, 6));
    EXPECT_EQ(1, pool()->getMultipleOfDrop(3, 6));
}

TEST_F(DropRolls, EveryAmountIsMultipliedByItsHoliday)
{
    loadActivities(
        R"([{"ActBossAwardDefinitionID":2111,"GoodsType":11,"GoodsID":1,"MinAmount":3,"MaxAmount":3,"ProbilityStart":1,"ProbilityEnd":1000,"WhichWeek":1},)"
        R"({"ActBossAwardDefinitionID":2112,"GoodsType":6,"GoodsID":0,"MinAmount":100,"MaxAmount":100,"ProbilityStart":1,"ProbilityEnd":1000,"WhichWeek":1}])",
        kMonsterAwards);
    // Both stages carry the same awards and differ in their scene alone, so any difference in the
    // result comes from the instance type found for it.
    auto pNormal = makeStage(101, 1, {{"goods", 3, 7, 4, 1, 1000}, {"gold", 6, 0, 50, 1, 1000}});
    auto pUnknown = makeStage(999, 1, {{"goods", 3, 7, 4, 1, 1000}, {"gold", 6, 0, 50, 1, 1000}});
    struct Case {
        std::vector<int> holidays;
        const char* normal;   // awards and gold of the stage of scene 101
        const char* unknown;  // of the scene the definition tables do not know
        const char* boss;
        int monster;
    };
    // Holiday 1 turns goods 4 into 8 and gold 50 into 100 for scene 101; 7 doubles just the gold,
    // 8 just the goods of type 3. Scene 999 has instance type 0, which no holiday here matches.
    // The activity drops react to 16 alone: boss goods 3 to 6, boss gold 100 to 200, monster
    // amount 2 to 4.
    const Case cases[] = {
        {{}, "1/1/goods/-1/3/7/4/1 gold 50", "0/1/goods/-1/3/7/4/1 gold 50", "3/1//2111/11/1/3/1 gold 100", 2},
        {{1}, "1/1/goods/-1/3/7/8/1 gold 100", "0/1/goods/-1/3/7/4/1 gold 50", "3/1//2111/11/1/3/1 gold 100", 2},
        {{7}, "1/1/goods/-1/3/7/4/1 gold 100", "0/1/goods/-1/3/7/4/1 gold 50", "3/1//2111/11/1/3/1 gold 100", 2},
        {{8}, "1/1/goods/-1/3/7/8/1 gold 50", "0/1/goods/-1/3/7/4/1 gold 50", "3/1//2111/11/1/3/1 gold 100", 2},
        {{16}, "1/1/goods/-1/3/7/4/1 gold 50", "0/1/goods/-1/3/7/4/1 gold 50", "3/1//2111/11/1/6/1 gold 200", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holidays.empty() ? "no holiday" : std::to_string(c.holidays[0]));
        setDefinitionTable("HolidayActDefinition", holidays(c.holidays));
        const std::pair<const CInstanceStage*, const char*> stages[] = {{pNormal.get(), c.normal},
                                                                          {pUnknown.get(), c.unknown}};
        for (const auto& stage : stages) {
            feed({1, 1});
            int nGold = 0;
            std::vector<SC_InstanceSync_AwardData> awards;
            EXPECT_TRUE(pool()->getVecInstanceSyncAwardData(stage.first, nGold, awards));
            EXPECT_EQ(stage.second, text(awards) + " gold " + std::to_string(nGold));
        }
        // Draws go in pairs here, hit then amount: 1 and 3 for the goods, 1 and 100 for the gold.
        // The holiday factor is applied after the amount is drawn.
        feed({1, 3, 1, 100});
        int nGold = 0;
        std::vector<SC_InstanceSync_AwardData> awards;
        EXPECT_TRUE(pool()->getVecActBossSyncAwardData(21, 1, nGold, awards));
        EXPECT_EQ(c.boss, text(awards) + " gold " + std::to_string(nGold));
        // 10 falls in the window 1 to 51, so this is award 3101 with its amount of 2.
        feed({10});
        SC_InstanceSync_AwardData monster;
        EXPECT_TRUE(pool()->getSCActMonstersSyncAwardData(31, monster));
        EXPECT_EQ(c.monster, monster.AwardAmount);
        EXPECT_EQ(kSentinel, nextDraw());
    }
}

TEST_F(DropRolls, AnAwardRecordStartsEmpty)
{
    // Unset numbers are -1 and the text id is empty. The AwardID of -1 in the stage records above
    // is this default showing through.
    const SC_InstanceSync_AwardData award;
    EXPECT_EQ("-1/-1//-1/-1/-1/-1/-1", text(award));
}

TEST_F(DropRolls, ADoubledAmountStaysWithinTheIntRange)
{
    setDefinitionTable("HolidayActDefinition", holidays({1}));
    // Holiday 1 doubles both awards. Twice 2147483647 and twice 2000000000, which is 4000000000,
    // do not fit an int, so both results are held at the largest int instead of wrapping to a
    // negative amount.
    auto pStage = makeStage(101, 1, {{"huge", 3, 7, 2147483647, 1, 1000}, {"gold", 6, 0, 2000000000, 1, 1000}});
    feed({1, 1});
    int nGold = 0;
    std::vector<SC_InstanceSync_AwardData> awards;
    EXPECT_TRUE(pool()->getVecInstanceSyncAwardData(pStage.get(), nGold, awards));
    ASSERT_EQ(1u, awards.size());
    EXPECT_EQ(2147483647, awards[0].AwardAmount);
    EXPECT_EQ(2147483647, nGold);
}
