// Instance progress in the user store: play counts in the game day on a fixed zone and an
// injected clock, won battles in the local records, stars, and the local clears.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "UserProgressTestSupport.h"
#include "base/CCTime.h"
#include "modules/time/KVTime.h"

using namespace KelvoDB;
using namespace userdatatest;
using namespace userstoretest;

namespace {

// The record's key and the instance it belongs to are separate values, so several server records
// can name the same instance. Scene and first pass are fixed because the tests here do not vary
// them.
SC_TNInstanceRecord serverRecord(const char* key, const char* instance, const char* date, int times, int stars)
{
    SC_TNInstanceRecord record;
    record.TNInstanceRecordID = key;
    record.TNInstanceSceneID = 1;
    record.TNInstanceID = instance;
    record.FirstTimePass = "2014-05-01 10:00:00";
    record.ChallengeDate = date;
    record.TotalTimes = times;
    record.StarsObtained = stars;
    return record;
}

// A local record has no key of its own: the map files it under the instance id, so there is at
// most one per instance.
TMP_SC_TNInstanceRecord localRecord(const char* instance, const char* date, int times, int stars)
{
    TMP_SC_TNInstanceRecord record;
    record.TNInstanceID = instance;
    record.FirstTimePass = "2014-05-01 10:00:00";
    record.ChallengeDate = date;
    record.TotalTimes = times;
    record.StarsObtained = stars;
    return record;
}

}  // namespace

// Runs the count lookups over server and local records of instances and activities. The stored
// records carry 3 plays, so an expected 0 means that the record was found to lie outside the game
// day.
TEST_F(UserProgressTest, PlayCountsFollowTheGameDay)
{
    CUserData* s = store();
    // What decides a count: the record kind, its date and the clock.
    enum Kind { ServerInstance, LocalInstance, ServerActivity, LocalActivity };
    struct Case {
        const char* name;
        Kind kind;
        // The record's own date: ChallengeDate for instances and PlayDate for activities.
        const char* date;
        const char* now;
        int nExpected;
    } cases[] = {
        {"23:00 the day before, at 03:00", LocalInstance, "2014-05-31 23:00:00", "2014-06-01 03:00:00", 3},
        {"23:00 the day before, at 05:00", LocalInstance, "2014-05-31 23:00:00", "2014-06-01 05:00:00", 0},
        {"05:00 today, at 04:59:59 next morning", ServerInstance, "2014-06-01 05:00:00", "2014-06-02 04:59:59", 3},
        {"04:59:59 today, at noon", ServerInstance, "2014-06-01 04:59:59", "2014-06-01 12:00:00", 0},
        {"no date", LocalInstance, "", "2014-06-01 12:00:00", 0},
        {"instance dated after the game day", LocalInstance, "2014-06-02 06:00:00", "2014-06-01 12:00:00", 3},
        {"activity dated after the game day", LocalActivity, "2014-06-02 06:00:00", "2014-06-01 12:00:00", 0},
        {"server activity dated after the game day", ServerActivity, "2014-06-02 06:00:00", "2014-06-01 12:00:00", 0},
        {"activity within the game day", LocalActivity, "2014-06-01 05:00:00", "2014-06-02 04:00:00", 3},
        {"server activity the day before", ServerActivity, "2014-05-31 12:00:00", "2014-06-01 12:00:00", 0},
        {"server activity within the game day", ServerActivity, "2014-06-01 06:00:00", "2014-06-01 12:00:00", 3},
    };
    for (const Case& c : cases) {
        // Needed between cases because a server record takes precedence: "r1" left over from one
        // case would decide the count of a later case that stores only a local record for "i1".
        s->clear_all_maps();
        setNow(c.now);
        switch (c.kind) {
        // The braces give each case its own scope; without them a later label would jump over the
        // initialization of record, which C++ does not allow.
        case ServerInstance: {
            SC_TNInstanceRecord record = serverRecord("r1", "i1", c.date, 3, 1);
            ASSERT_EQ(1, s->updateRecTNInstanceRecord(&record));
            break;
        }
        case LocalInstance: {
            TMP_SC_TNInstanceRecord record = localRecord("i1", c.date, 3, 1);
            ASSERT_EQ(1, s->updateRecTMPTNInstanceRecord(&record));
            break;
        }
        case ServerActivity: {
            SC_TNActInstanceRecord record;
            record.TNActInstanceRecordID = "a1";
            record.ActInstanceType = 2;
            record.TotalTimes = 3;
            record.PlayDate = c.date;
            ASSERT_EQ(1, s->updateRecTNActInstanceRecord(&record));
            break;
        }
        case LocalActivity: {
            TMP_SC_TNActInstanceRecord record;
            // The local activity record keeps its type as text, while the server record above
            // holds a number; the lookup by the number 2 has to find both.
            record.ActInstanceType = "2";
            record.TotalTimes = 3;
            record.PlayDate = c.date;
            ASSERT_EQ(1, s->updateRecTMPTNActInstanceRecord(&record));
            break;
        }
        }
        const bool bActivity = c.kind == ServerActivity || c.kind == LocalActivity;
        // The two kinds differ for dates ahead of the clock. With the clock at noon on June 1, an
        // instance dated June 2 06:00 still counts its 3 plays, while an activity with the same
        // date counts 0.
        EXPECT_EQ(c.nExpected, bActivity ? s->getTotalTimesOfActInstance(2) : s->getTotalTimesOfInstance("i1")) << c.name;
        EXPECT_EQ(0, bActivity ? s->getTotalTimesOfActInstance(3) : s->getTotalTimesOfInstance("i2")) << c.name;
    }
    EXPECT_EQ(0, s->getTotalTimesOfInstance(""));
    EXPECT_EQ(0, s->getTotalTimesOfInstance(nullptr));

    // A server record decides alone, even one from the day before while the local record
    // counts plays today; the first in key order wins.
    s->clear_all_maps();
    setNow("2014-06-01 12:00:00");
    SC_TNInstanceRecord stale = serverRecord("r2", "i1", "2014-05-31 12:00:00", 4, 1);
    SC_TNInstanceRecord later = serverRecord("r3", "i1", "2014-06-01 11:00:00", 5, 1);
    TMP_SC_TNInstanceRecord today = localRecord("i1", "2014-06-01 11:00:00", 2, 3);
    ASSERT_EQ(1, s->updateRecTMPTNInstanceRecord(&today));
    // Without a server record the local one is used, which gives its 2 plays.
    EXPECT_EQ(2, s->getTotalTimesOfInstance("i1"));
    ASSERT_EQ(1, s->updateRecTNInstanceRecord(&later));
    ASSERT_EQ(1, s->updateRecTNInstanceRecord(&stale));
    // "r2" sorts before "r3" although it was stored later. Its date lies before the game day, so
    // the answer is 0, and neither the 5 plays of "r3" nor the 2 local ones are used instead.
    EXPECT_EQ(0, s->getTotalTimesOfInstance("i1"));
}

// Follows one local record through two wins on one game day, a win on the next and refused writes.
// The pointer taken after the second win stays in use throughout, as the record is changed in
// place.
TEST_F(UserProgressTest, WonBattlesCountInTheLocalRecord)
{
    CUserData* s = store();
    setNow("2014-06-01 12:00:00");
    ASSERT_EQ(1, s->passAnInstance("i1", 2));
    setNow("2014-06-01 20:00:00");
    ASSERT_EQ(1, s->passAnInstance("i1", 1));
    TMP_SC_TNInstanceRecord* pRecord = s->m_mapTMP_TNInstanceRecord["i1"];
    ASSERT_NE(nullptr, pRecord);
    // After the wins at 12:00 and 20:00 the count is 2, the challenge date is still that of the
    // day's first win, and the stars are the better of 2 and 1.
    TMP_SC_TNInstanceRecord expected = localRecord("i1", "2014-06-01 12:00:00", 2, 2);
    expected.FirstTimePass = "2014-06-01 12:00:00";
    EXPECT_EQ("", diffRecords(expected, *pRecord));
    EXPECT_EQ(2, s->getTotalTimesOfInstance("i1"));
    EXPECT_EQ(2, s->getStarsObtainOfInstance("i1"));

    // The next game day restarts the count; the first pass stays.
    setNow("2014-06-02 05:30:00");
    ASSERT_EQ(1, s->passAnInstance("i1", 3));
    EXPECT_EQ(pRecord, s->m_mapTMP_TNInstanceRecord["i1"]);
    // The first win of a new game day moves the challenge date and sets the count back to 1. The 3
    // stars beat the earlier 2 and are kept.
    expected.ChallengeDate = "2014-06-02 05:30:00";
    expected.TotalTimes = 1;
    expected.StarsObtained = 3;
    EXPECT_EQ("", diffRecords(expected, *pRecord));
    EXPECT_EQ("i1|2014-06-01 12:00:00|2014-06-02 05:30:00|1|3|\n", tableText(TblUserData_TMP_TNInstanceRecord));

    // A refused row write changes nothing in memory, for a stored and a new instance.
    ASSERT_TRUE(exec("CREATE TRIGGER refuse_u BEFORE UPDATE ON TBL_TMP_TNInstanceRecord "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                     "CREATE TRIGGER refuse_i BEFORE INSERT ON TBL_TMP_TNInstanceRecord "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // "i1" has a row and meets the UPDATE trigger, while "i2" is new and meets the INSERT trigger,
    // so both ways of writing are refused.
    EXPECT_EQ(0, s->passAnInstance("i1", 3));
    EXPECT_EQ(0, s->passAnInstance("i2", 3));
    EXPECT_EQ("", diffRecords(expected, *pRecord));
    EXPECT_EQ(1u, s->m_mapTMP_TNInstanceRecord.size());
    EXPECT_EQ(0, s->passAnInstance("", 3));
    EXPECT_EQ(0, s->passAnInstance(nullptr, 3));
}

TEST_F(UserProgressTest, ActivityPlaysCountInTheLocalRecord)
{
    CUserData* s = store();
    setNow("2014-06-01 12:00:00");
    // Types outside the accepted range are turned away before any statement runs, which the empty
    // trace shows.
    for (int type : {4, 0, -1}) {
        trace.clear();
        EXPECT_EQ(0, s->passAnActInstance(type)) << type;
        EXPECT_TRUE(trace.empty()) << type;
    }
    EXPECT_TRUE(s->m_mapTMP_TNActInstanceRecord.empty());

    ASSERT_EQ(1, s->passAnActInstance(2));
    ASSERT_EQ(1u, s->m_mapTMP_TNActInstanceRecord.count("2"));
    TMP_SC_TNActInstanceRecord* pRecord = s->m_mapTMP_TNActInstanceRecord["2"];
    EXPECT_EQ(1, pRecord->TotalTimes);
    EXPECT_EQ("2014-06-01 12:00:00", pRecord->PlayDate);
    // 04:00 on June 2 still belongs to the game day of June 1, so the count rises to 2 and the
    // play date stays that of the first play.
    setNow("2014-06-02 04:00:00");
    ASSERT_EQ(1, s->passAnActInstance(2));
    EXPECT_EQ(2, s->getTotalTimesOfActInstance(2));
    EXPECT_EQ("2014-06-01 12:00:00", pRecord->PlayDate);
    setNow("2014-06-02 05:00:00");
    // Reading alone gives 0 once the day has changed, without a new play. The next play then
    // restarts the stored count at 1 with a new date.
    EXPECT_EQ(0, s->getTotalTimesOfActInstance(2));
    ASSERT_EQ(1, s->passAnActInstance(2));
    EXPECT_EQ(pRecord, s->m_mapTMP_TNActInstanceRecord["2"]);
    EXPECT_EQ(1, pRecord->TotalTimes);
    EXPECT_EQ("2014-06-02 05:00:00", pRecord->PlayDate);
    EXPECT_EQ("2|1|2014-06-02 05:00:00|\n", tableText(TblUserData_TMP_TNActInstanceRecord));

    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE UPDATE ON TBL_TMP_TNActInstanceRecord "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_EQ(0, s->passAnActInstance(2));
    // A count raised in memory before the write would show 2 here.
    EXPECT_EQ(1, pRecord->TotalTimes);
}

// "i1" has a server and a local record and "i2" only a local one, so the lookups before and after
// the clear show which source answers.
TEST_F(UserProgressTest, PassesStarsPickupsAndLocalClears)
{
    CUserData* s = store();
    setNow("2014-06-01 12:00:00");
    SC_TNInstanceRecord server = serverRecord("r1", "i1", "2014-06-01 10:00:00", 1, 2);
    ASSERT_EQ(1, s->updateRecTNInstanceRecord(&server));
    TMP_SC_TNInstanceRecord both = localRecord("i1", "2014-06-01 11:00:00", 1, 3);
    TMP_SC_TNInstanceRecord local = localRecord("i2", "2014-06-01 11:00:00", 1, 1);
    ASSERT_EQ(1, s->updateRecTMPTNInstanceRecord(&both));
    ASSERT_EQ(1, s->updateRecTMPTNInstanceRecord(&local));
    // Stored to show later that clearing the instance records leaves the activity plays alone.
    ASSERT_EQ(1, s->passAnActInstance(1));

    struct Case {
        const char* id;
        int nPassed;
        int nStars;
    } cases[] = {{"i1", 1, 2}, {"i2", 1, 1}, {"i3", 0, 0}, {"", 0, 0}, {nullptr, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.nPassed, s->isInstancePassed(c.id)) << (c.id ? c.id : "null");
        EXPECT_EQ(c.nStars, s->getStarsObtainOfInstance(c.id)) << (c.id ? c.id : "null");
    }

    // A refused clear keeps the records; a clear empties table and map.
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE DELETE ON TBL_TMP_TNInstanceRecord "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // The two stored rows make the trigger fire; with an empty table the DELETE would succeed.
    EXPECT_EQ(0, s->clearTmpRecSCTNInstanceRecord());
    EXPECT_EQ(2u, s->m_mapTMP_TNInstanceRecord.size());
    ASSERT_TRUE(exec("DROP TRIGGER refuse;"));
    EXPECT_EQ(1, s->clearTmpRecSCTNInstanceRecord());
    EXPECT_TRUE(s->m_mapTMP_TNInstanceRecord.empty());
    EXPECT_EQ("", tableText(TblUserData_TMP_TNInstanceRecord));
    // The server record still proves the pass of "i1", while "i2" was known only from the local
    // record that has just been cleared.
    EXPECT_EQ(1, s->isInstancePassed("i1"));
    EXPECT_EQ(0, s->isInstancePassed("i2"));
    EXPECT_EQ(1, s->getTotalTimesOfActInstance(1));
    EXPECT_EQ(1, s->clearTmpRecSCTNActInstanceRecord());
    EXPECT_EQ(0, s->getTotalTimesOfActInstance(1));
    EXPECT_EQ("", tableText(TblUserData_TMP_TNActInstanceRecord));

    // The first pickup in key order with all three values.
    struct Pickup {
        const char* key;
        int nType, nMap, nStage;
    } pickups[] = {{"9", 1, 2, 3}, {"10", 1, 2, 3}, {"11", 2, 2, 3}};
    for (const Pickup& p : pickups) {
        SC_TNStarAwardPickup pickup;
        pickup.TNStarAwardPickupID = p.key;
        pickup.InstanceType = p.nType;
        pickup.TNWorldMapID = p.nMap;
        pickup.AwardStage = p.nStage;
        ASSERT_EQ(1, s->updateRecTNStarAwardPickup(&pickup));
    }
    ASSERT_NE(nullptr, s->getSCTNStarAwardPickup(1, 2, 3));
    // "10" sorts before "9" as text, so it is the first of the two records with the values 1, 2,
    // 3.
    EXPECT_EQ("10", s->getSCTNStarAwardPickup(1, 2, 3)->TNStarAwardPickupID);
    EXPECT_EQ("11", s->getSCTNStarAwardPickup(2, 2, 3)->TNStarAwardPickupID);
    // Stage 4 here and map 3 below each differ in one value, which is enough for no match.
    EXPECT_EQ(nullptr, s->getSCTNStarAwardPickup(1, 2, 4));
    EXPECT_EQ(nullptr, s->getSCTNStarAwardPickup(1, 3, 3));
}
