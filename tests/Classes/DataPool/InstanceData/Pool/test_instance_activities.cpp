// The activity instances of the pool: the reply, its file, the weekly lookups, malformed
// difficulties, the loaded flag and the holiday checks.

#include <string>
#include <vector>

#include "instance_pool_test.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "local/KVFileAccess.h"
#include "modules/json/KVJsonEngine.h"

using namespace instpooltest;
using namespace KelvoDB;

namespace {

// The name under which the pool keeps the activity reply on disk; the tests also write this file
// themselves to control what a load finds.
const char* const kActFile = "TBL_ActInsData";

bool parseAct(const std::string& text)
{
    return CInstanceData::shared()->parseActInsJsonData(const_cast<char*>(text.c_str()));
}

// The server fixture's reply: boss difficulty 21, coin difficulties 11 and 12, monster
// difficulty 31, each with weeks 1 to 5.
std::string fixtureReply()
{
    return serverFixture("getActInstanceDefinitionDataInfo.json");
}

// Extra members passed in "more" must bring their own leading comma, because the text is inserted
// right before the closing brace.
std::string week(int nDiff, int nWeek, const std::string& more = "")
{
    return R"({"ActDiffDefinitionID":)" + std::to_string(nDiff) + R"(,"WhichWeek":)" + std::to_string(nWeek) + more + "}";
}

// Builds one monster difficulty with a record for each listed week. The list is used as given, so
// {1, 2, 2} produces the repeated week that the malformed cases need. The award ID is the
// difficulty times 100, so 50 gets award 5000.
std::string monsterDiff(int nDiff, const std::vector<int>& weeks)
{
    std::string text = R"({"ActAttackMonsterDefinition":[)";
    for (size_t i = 0; i < weeks.size(); ++i) {
        text += (i ? "," : "") + week(nDiff, weeks[i], R"(,"DropProbability":30,"ActMonstersDefinition":[{"WaveOrder":1}])");
    }
    return text + R"(],"ActMonstersAwardDefinition":[{"ActMonstersAwardDefinitionID":)" + std::to_string(nDiff * 100) +
           R"(,"WeightStart":1,"WeightEnd":101}]})";
}

std::string coinDiff(int nDiff)
{
    return R"({"ActGlodenCoinDefinition":[)" + week(nDiff, 1, R"(,"LimitAmount":9)") + "]}";
}

// Which of the difficulties have week 1 in each map, as "boss|coin|monster".
std::string held(const std::vector<int>& diffs)
{
    std::string boss, coin, monster;
    for (int d : diffs) {
        if (CInstanceData::shared()->getSCActAttackBossDefinition(d, 1)) boss += std::to_string(d) + " ";
        if (CInstanceData::shared()->getSCActGlodenCoinDefinition(d, 1)) coin += std::to_string(d) + " ";
        if (CInstanceData::shared()->getSCActAttackMonsterDefinition(d, 1)) monster += std::to_string(d) + " ";
    }
    return boss + "|" + coin + "|" + monster;
}

// Holds the difficulties these tests use with held(), including ones expected to be absent, so an
// entry stored by mistake also shows in the string.
const std::vector<int> kDiffs = {11, 12, 13, 21, 31, 40, 41, 50, 51, 52};

class InstanceActivities : public InstancePoolTest
{
};

}  // namespace

TEST_F(InstanceActivities, TheReplyFillsTheWeeksAndWritesTheFile)
{
    const std::string text = fixtureReply();
    ASSERT_TRUE(parseAct(text));
    EXPECT_EQ("21 |11 12 |31 ", held(kDiffs));

    struct Lookup {
        const char* name;
        int diff;
        int (*find)(int diff, int week);  // the week record's WhichWeek and id, or -1
    };
    // Each lookup also checks the nested records and returns week * 100 + id, or -1 if anything is
    // missing. Week 3 of difficulty 21 gives 321, so a record filed under the wrong week or
    // difficulty can't pass. The lambdas capture nothing, which lets them convert to the plain
    // function pointer.
    const Lookup lookups[] = {
        {"boss", 21,
         [](int d, int w) {
             auto* p = CInstanceData::shared()->getSCActAttackBossDefinition(d, w);
             return p && p->pSCTNAttackBoss && p->vecSCTNBossTeamMember.size() == 2 ? p->WhichWeek * 100 + p->ActDiffDefinitionID : -1;
         }},
        {"coin", 12,
         [](int d, int w) {
             auto* p = CInstanceData::shared()->getSCActGlodenCoinDefinition(d, w);
             return p && p->pSCTNGlodenCoin && p->pSCTNGlodenCoin->LimitAmount == 20 + w ? p->WhichWeek * 100 + p->ActDiffDefinitionID : -1;
         }},
        {"monster", 31,
         [](int d, int w) {
             auto* p = CInstanceData::shared()->getSCActAttackMonsterDefinition(d, w);
             return p && p->pSCTNSoldierAttackZQ && p->vecSCTNMonsters.size() == 2 && p->DropProbability == 40
                        ? p->WhichWeek * 100 + p->ActDiffDefinitionID
                        : -1;
         }},
    };
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.name);
        for (int w = 1; w <= 5; ++w) EXPECT_EQ(w * 100 + l.diff, l.find(l.diff, w)) << "week " << w;
        // A month spanning six weeks, and numbers that are no week.
        for (int w : {0, 6, -1, 7}) EXPECT_EQ(-1, l.find(l.diff, w)) << "week " << w;
        // An unknown difficulty gives a null record too, the same answer as an unknown week.
        EXPECT_EQ(-1, l.find(99, 1));
    }

    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(text.c_str());
    ASSERT_NE(nullptr, pEngine);
    // The file keeps the info member alone, wrapped in a new object, without the code of the
    // reply. The expected text is therefore cut out of the reply and wrapped in the same way.
    const std::string info = pEngine->getJsonNodeString(KelvoHelper::KVJsonEngine::getSubDictionary_json(pEngine->getRootJson(), "info"));
    EXPECT_EQ(compact("{\"info\":" + info + "}"), compact(fileText(kActFile)));
}

TEST_F(InstanceActivities, AwardsByWeekAndAllMonsterAwards)
{
    ASSERT_TRUE(parseAct(fixtureReply()));
    for (int w = 1; w <= 5; ++w) {
        std::vector<SC_ActBossAwardDefinition*> awards;
        EXPECT_TRUE(pool()->getVecActBossAwardDefinition(21, w, awards));
        ASSERT_EQ(2u, awards.size());
        for (const SC_ActBossAwardDefinition* p : awards) EXPECT_EQ(w, p->WhichWeek);
        // Award IDs in the fixture follow 2100 + week * 10 + position, so week 3 has 2131 and
        // 2132. Checking them by index also fixes the order.
        EXPECT_EQ(2100 + w * 10 + 1, awards[0]->ActBossAwardDefinitionID);
        EXPECT_EQ(2100 + w * 10 + 2, awards[1]->ActBossAwardDefinitionID);
    }
    std::vector<SC_ActBossAwardDefinition*> none;
    // No matching week or difficulty is a success with nothing added, so callers have to look at
    // the vector rather than the result.
    EXPECT_TRUE(pool()->getVecActBossAwardDefinition(21, 6, none));
    EXPECT_TRUE(pool()->getVecActBossAwardDefinition(99, 1, none));
    EXPECT_TRUE(none.empty());

    SC_ActMonstersAwardDefinition kept;
    // Starting with one entry shows that the awards are appended behind what the caller already
    // has.
    std::vector<SC_ActMonstersAwardDefinition*> monsters = {&kept};
    EXPECT_TRUE(pool()->getVecActMonstersAwardDefinition(31, monsters));
    ASSERT_EQ(3u, monsters.size());
    EXPECT_EQ(&kept, monsters[0]);
    EXPECT_EQ(3101, monsters[1]->ActMonstersAwardDefinitionID);
    EXPECT_EQ(3102, monsters[2]->ActMonstersAwardDefinitionID);
    EXPECT_TRUE(pool()->getVecActMonstersAwardDefinition(99, monsters));
    EXPECT_EQ(3u, monsters.size());
}

TEST_F(InstanceActivities, AMalformedDifficultyStopsTheLaterOnesOfItsActivity)
{
    struct Case {
        const char* name;
        std::string monsters;  // the "attackMonster" array
        const char* held;      // held(kDiffs) afterwards
    };
    // Reading an activity stops at the first bad difficulty: 50 placed before it is kept, 52 or 50
    // placed after it is not read, and the bad one itself is not kept. In the last case the second
    // 50 is the bad one, and the first 50 stays with its week 1.
    const Case cases[] = {
        {"a week twice", "[" + monsterDiff(50, {1}) + "," + monsterDiff(51, {1, 2, 2}) + "," + monsterDiff(52, {1}) + "]",
         "21 |11 12 |50 "},
        {"the first difficulty malformed",
         "[" + monsterDiff(51, {3, 3}) + "," + monsterDiff(50, {1}) + "]", "21 |11 12 |"},
        {"a wave that is no object",
         R"([{"ActAttackMonsterDefinition":[)" + week(51, 1, R"(,"ActMonstersDefinition":[1])") + "]}," + monsterDiff(52, {1}) + "]",
         "21 |11 12 |"},
        {"an award that is no object",
         "[" + monsterDiff(50, {1}) + R"(,{"ActAttackMonsterDefinition":[)" + week(51, 1) +
             R"(],"ActMonstersAwardDefinition":["x"]}])",
         "21 |11 12 |50 "},
        {"a week that is no object", R"([{"ActAttackMonsterDefinition":[5]},)" + monsterDiff(50, {1}) + "]",
         "21 |11 12 |"},
        {"one difficulty id twice", "[" + monsterDiff(50, {1}) + "," + monsterDiff(50, {2}) + "," + monsterDiff(52, {1}) + "]",
         "21 |11 12 |50 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with empty maps, so a difficulty reported by held() must come from
        // this reply.
        freshPool();
        // The boss and coin activities of the same reply are read all the same.
        const std::string info = R"({"attackBoss":[{"ActAttackBossDefinition":[)" + week(21, 1) +
                                 R"(]}],"attackGlodenCoin":[)" + coinDiff(11) + "," + coinDiff(12) +
                                 R"(],"attackMonster":)" + c.monsters + "}";
        EXPECT_FALSE(parseAct(reply(info)));
        EXPECT_EQ(c.held, held(kDiffs));
        // The maps may be partly filled, but a reply that fails anywhere is not saved.
        EXPECT_FALSE(fileExists(kActFile));
    }
}

TEST_F(InstanceActivities, OnlyTheFirstWeekNamesTheDifficulty)
{
    // Three difficulties: the first has weeks named 40 and 41, the second has no weeks, and the
    // third begins with id -1. The reply is accepted, but just the first is stored, under 40.
    const std::string info = R"({"attackMonster":[{"ActAttackMonsterDefinition":[)" + week(40, 1) + "," + week(41, 2) +
                             R"(]},{"ActAttackMonsterDefinition":[]},{"ActAttackMonsterDefinition":[)" + week(-1, 1) + "," +
                             week(13, 2) + "]}]}";
    ASSERT_TRUE(parseAct(reply(info)));
    EXPECT_EQ("||40 ", held(kDiffs));
    ASSERT_NE(nullptr, pool()->getSCActAttackMonsterDefinition(40, 2));
    // The second week is found under 40, the key taken from the first week, while its record keeps
    // the 41 it arrived with.
    EXPECT_EQ(41, pool()->getSCActAttackMonsterDefinition(40, 2)->ActDiffDefinitionID);
    // With -1 in its first week the whole difficulty is left out; the valid id 13 in its second
    // week does not rescue it.
    EXPECT_EQ(nullptr, pool()->getSCActAttackMonsterDefinition(13, 2));
}

TEST_F(InstanceActivities, AReplyReplacesOnlyTheActivitiesItHolds)
{
    ASSERT_TRUE(parseAct(fixtureReply()));
    ASSERT_EQ("21 |11 12 |31 ", held(kDiffs));

    // The coin map is replaced as a whole, so 11 and 12 go when 13 arrives, while the boss and
    // monster maps are untouched.
    ASSERT_TRUE(parseAct(reply(R"({"attackGlodenCoin":[)" + coinDiff(13) + "]}")));
    EXPECT_EQ("21 |13 |31 ", held(kDiffs));
    // The file mirrors the last accepted reply and not the merged maps: boss 21 and monster 31 are
    // still in memory but no longer on disk.
    EXPECT_EQ(compact(R"({"info":{"attackGlodenCoin":[)" + coinDiff(13) + "]}}"), compact(fileText(kActFile)));

    // A boss member that is no array fails the boss parser and keeps its map; the others are
    // still read, and the reply fails without touching the file.
    const std::string fileBefore = fileText(kActFile);
    const std::string info = R"({"attackBoss":{"ActAttackBossDefinition":[]},"attackGlodenCoin":[)" + coinDiff(12) +
                             R"(],"attackMonster":[)" + monsterDiff(50, {1}) + "]}";
    EXPECT_FALSE(parseAct(reply(info)));
    // Coin 12 replaced 13 and monster 50 replaced 31 although the reply as a whole failed, so a
    // false result does not mean that the maps are unchanged.
    EXPECT_EQ("21 |12 |50 ", held(kDiffs));
    EXPECT_EQ(fileBefore, fileText(kActFile));

    // An empty array empties its map.
    ASSERT_TRUE(parseAct(reply(R"({"attackBoss":[]})")));
    EXPECT_EQ("|12 |50 ", held(kDiffs));
}

TEST_F(InstanceActivities, RefusedReplies)
{
    struct Case {
        const char* name;
        std::string text;
        const char* logLine;
    };
    // Only the code 0 case expects a log line; for the others just the false result and the
    // absence of a file are checked.
    const Case cases[] = {
        {"empty", "", nullptr},
        {"not JSON", "]", nullptr},
        {"code null", R"({"code":null,"info":{}})", nullptr},
        {"code 0", reply("{}", 0, "closed"),
         "Error response of getActInstanceDefinitionDataInfo interface!!! code=(0), errMsg=(closed)"},
        {"info a text", reply("\"x\""), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the captured log so that a line from an earlier case cannot satisfy the check.
        cocos2d::CCConsoleCapture::clear();
        EXPECT_FALSE(parseAct(c.text));
        if (c.logLine) { EXPECT_TRUE(logged(c.logLine)); }
        EXPECT_FALSE(fileExists(kActFile));
    }
}

TEST_F(InstanceActivities, TheFileIsReadOnceAndOnlyAReadSetsTheLoadedFlag)
{
    // With no file yet, the load reports failure.
    EXPECT_FALSE(pool()->loadLocalActInsData());

    // The reply fills the maps but not the flag: the next load still reads the file.
    ASSERT_TRUE(parseAct(fixtureReply()));
    std::string other = R"({"info":{"attackGlodenCoin":[)" + coinDiff(13) + "]}}";
    // The file now differs from the reply just parsed. Coin 13 can reach the map only from disk,
    // so finding it below proves the load read the file.
    ASSERT_TRUE(CKVFileAccess::writeFile(LDBT_InstanceData, kActFile, &other[0], (long)other.size()));
    EXPECT_TRUE(pool()->loadLocalActInsData());
    // The load follows the same rule as a reply: the coin map is replaced, and the activities
    // absent from the file stay.
    EXPECT_EQ("21 |13 |31 ", held(kDiffs));

    // Loaded: a changed file is not read again.
    std::string third = R"({"info":{"attackGlodenCoin":[)" + coinDiff(11) + "]}}";
    ASSERT_TRUE(CKVFileAccess::writeFile(LDBT_InstanceData, kActFile, &third[0], (long)third.size()));
    // Success here means already loaded: coin 11 is on disk, yet the map keeps 13.
    EXPECT_TRUE(pool()->loadLocalActInsData());
    EXPECT_EQ("21 |13 |31 ", held(kDiffs));

    // A fresh pool reads it; a damaged file leaves the flag unset.
    freshPool();
    EXPECT_TRUE(pool()->loadLocalActInsData());
    EXPECT_EQ("|11 |", held(kDiffs));
    freshPool();
    std::string damaged = R"({"info":{"attackMonster":[)" + monsterDiff(50, {1, 1}) + "]}}";
    ASSERT_TRUE(CKVFileAccess::writeFile(LDBT_InstanceData, kActFile, &damaged[0], (long)damaged.size()));
    // The repeated week makes the file invalid. As the flag stays unset, the same pool picks up
    // the corrected file on the next call without being recreated.
    EXPECT_FALSE(pool()->loadLocalActInsData());
    std::string good = R"({"info":{"attackMonster":[)" + monsterDiff(50, {1}) + "]}}";
    ASSERT_TRUE(CKVFileAccess::writeFile(LDBT_InstanceData, kActFile, &good[0], (long)good.size()));
    EXPECT_TRUE(pool()->loadLocalActInsData());
    EXPECT_EQ("||50 ", held(kDiffs));
}

TEST_F(InstanceActivities, HolidaysOpenTheActivitiesAndDoubleTheirDrops)
{
    // Type 15 opens the activities and 16 doubles their drops. The first two rows share the moment
    // June 1, 12:00:00, as end and start, and the third opens them again in July without doubling.
    setDefinitionTable("HolidayActDefinition",
                       R"([{"HolidayActDefinitionID":1,"HolidayStartingDate":"2014-06-01 00:00:00",)"
                       R"("HolidayEndDate":"2014-06-01 12:00:00","ActivityType":15},)"
                       R"({"HolidayActDefinitionID":2,"HolidayStartingDate":"2014-06-01 12:00:00",)"
                       R"("HolidayEndDate":"2014-06-03 00:00:00","ActivityType":16},)"
                       R"({"HolidayActDefinitionID":3,"HolidayStartingDate":"2014-07-01 00:00:00",)"
                       R"("HolidayEndDate":"2014-07-02 00:00:00","ActivityType":15}])");
    struct Case {
        const char* when;
        long clock;
        bool open, doubled;
    };
    // At noon both rows apply, so the start and the end of a holiday are both included; one second
    // later the first is over. Going back 12 * 3600 + 1 seconds lands one second before June 1,
    // and 30 days forward less four hours is 08:00 on July 1.
    const Case cases[] = {
        {"2014-06-01 12:00:00, both ends", kJune1Noon, true, true},
        {"2014-06-01 12:00:01", kJune1Noon + 1, false, true},
        {"2014-05-31 23:59:59", kJune1Noon - 12 * 3600 - 1, false, false},
        {"2014-07-01 08:00:00", kJune1Noon + 30 * 86400 - 4 * 3600, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        h.setClock(c.clock);
        EXPECT_EQ(c.open, pool()->isInsActOpen());
        EXPECT_EQ(c.doubled, pool()->isInsActDropX2());
    }
}
