// The player's records in the user store (sections 11 to 24) on a real user database: the
// write-through rule of every setter, today's records on a fixed zone and an injected clock,
// worship and friends, the deletes and lookups of the other sections.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UserProgressTestSupport.h"
#include "base_inc/KVDBConfig.h"

using namespace KelvoDB;
using namespace userdatatest;
using namespace userstoretest;

namespace {

// One setter of the player sections with the map it fills; the table comes from the schema.
template <typename V>
struct PlayerSetterCase
{
    // Label given to SCOPED_TRACE, so a failure inside the shared check tells which section it
    // came from.
    const char* name;
    // The setter returns 1 when the record is stored and 0 when it is refused or its row write
    // fails.
    int (CUserData::*set)(const V*);
    // Pointer to the map member itself, not to a map, so the same case can be applied again to the
    // new store fetched after a purge.
    std::map<std::string, V*> CUserData::*map;
};

// Makes writes to one table fail on demand. The trigger's name holds only the event, so "DELETE"
// gives refuse_DELETE whatever the table. Trigger names are unique in a database, so the trigger
// has to be dropped with allow() before the same event is refused on another table.
std::string refuse(E_TblUserData eTbl, const char* event)
{
    // SQLite fires triggers per row, so a refused DELETE or UPDATE fails only if it would touch at
    // least one row. ABORT undoes what the statement has changed and returns an error to the
    // caller.
    return std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event + " ON " +
           CKVDBConfig::getTblName(LDBT_UserData, eTbl) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
}

// Needs no table because refuse() names its trigger by the event alone. Dropping a trigger that
// was not created is an SQL error, so each call pairs with an earlier refuse() of the same event.
std::string allow(const char* event)
{
    return std::string("DROP TRIGGER refuse_") + event + ";";
}

// Builds a record whose contents depend on the seed, so two records made with different seeds can
// be told apart by diffRecords(). The key is set after the fill, so the caller's key holds
// whatever the fill put there.
template <typename V>
V record(int nSeed, const std::string& key)
{
    V r;
    fillDistinct(r, nSeed);
    setKey(r, key);
    return r;
}

// The map iterates in byte order of its keys, so the text does not depend on the order of
// insertion: adding "g2" and then "f2" still gives "f2,g2". An empty map gives "".
template <typename V>
std::string keysOf(const std::map<std::string, V*>& map)
{
    std::string text;
    for (const auto& entry : map) text += (text.empty() ? "" : ",") + entry.first;
    return text;
}

// Adds the shared checks and record builders for the player sections to the progress fixture,
// whose store, clock, statement trace and SQL helper they use. rowKeys() reads the table and
// keysOf() the map, so a test can compare the two sides of a write or delete separately.
class PlayerRecordsTest : public UserProgressTest
{
protected:
    // The first cell of every row, joined by ","; the tables' keys in key order.
    static std::string rowKeys(E_TblUserData eTbl)
    {
        std::string text;
        const std::string rows = tableText(eTbl);
        size_t start = 0;
        // Relies on tableText() ending every row with a newline. For "f1|x|\nf2|y|\n" the first
        // pass takes "f1" and moves start behind the newline, the second takes "f2" and start
        // reaches the size, which ends the loop.
        while (start < rows.size()) {
            size_t end = rows.find('\n', start);
            text += (text.empty() ? "" : ",") + rows.substr(start, rows.find('|', start) - start);
            start = end + 1;
        }
        return text;
    }

    // Takes one setter through its whole life on a single key: insert, refused writes, update in
    // place, the store's own record, bad input and a reload. The steps build on each other, and
    // the table of V has to be empty at the start because the row count is expected to be 1 after
    // the first insert.
    template <typename V>
    void checkSetter(const PlayerSetterCase<V>& c)
    {
        SCOPED_TRACE(c.name);
        // This pointer and the map reference below serve only up to purgeShared() near the end;
        // the reload fetches the store and its map anew.
        CUserData* s = store();
        std::map<std::string, V*>& map = s->*c.map;
        // The table follows from the record type at compile time, so a case cannot pair a setter
        // with the table of another section.
        const E_TblUserData eTbl = SC_UserRecordOf<V>::eTbl;
        // The inner parentheses are required: a call binds tighter than ->*, so without them the
        // expression would not compile.
        auto set = [&](const V* p) { return (s->*c.set)(p); };

        // A new key: the row, then a copy in the map.
        V first = record<V>(1, "k1");
        // Emptied right before the call, so the count below covers the statements of this one
        // setter call.
        trace.clear();
        ASSERT_EQ(1, set(&first));
        EXPECT_EQ(1, countTraced("INSERT"));
        // count() has to come before the subscript, because operator[] on a missing key would add
        // a null entry and hide that nothing was stored.
        ASSERT_EQ(1u, map.count("k1"));
        V* pStored = map["k1"];
        // The map must hold an object of its own: first lives on this function's stack and would
        // leave a dangling pointer behind.
        ASSERT_NE(&first, pStored);
        EXPECT_EQ("", diffRecords(first, *pStored));
        EXPECT_EQ(1, lineCount(tableText(eTbl)));

        // A failed row write leaves the stored record, a new key stays out, the rows stay.
        V second = record<V>(2, "k1");
        // Two records are needed to reach both statements: "k1" is already stored and takes the
        // UPDATE path, while "k2" is new and takes the INSERT path.
        V other = record<V>(3, "k2");
        ASSERT_TRUE(exec(refuse(eTbl, "UPDATE")));
        ASSERT_TRUE(exec(refuse(eTbl, "INSERT")));
        // Copied by value, since comparing through pStored alone could not show a change made in
        // place before the write failed.
        const V before = *pStored;
        const std::string rows = tableText(eTbl);
        EXPECT_EQ(0, set(&second));
        EXPECT_EQ(0, set(&other));
        // The size is checked before the subscript below, which could itself add an entry. If "k2"
        // had slipped in, the size would be 2.
        EXPECT_EQ(1u, map.size());
        EXPECT_EQ(pStored, map["k1"]);
        EXPECT_EQ("", diffRecords(before, *pStored));
        EXPECT_EQ(rows, tableText(eTbl));
        // Both triggers must go before the next step, which needs a working UPDATE, and before the
        // next section creates triggers with the same names.
        ASSERT_TRUE(exec(allow("UPDATE") + allow("INSERT")));

        // A stored key: updated in place, so a pointer fetched before shows the new values.
        ASSERT_EQ(1, set(&second));
        EXPECT_EQ(pStored, map["k1"]);
        EXPECT_EQ("", diffRecords(second, *pStored));
        // The store's own record: written again, nothing copied.
        EXPECT_EQ(1, set(pStored));
        EXPECT_EQ(pStored, map["k1"]);
        EXPECT_EQ("", diffRecords(second, *pStored));

        // An empty key is refused and stores nothing; a null record is 0.
        V empty = record<V>(4, "");
        EXPECT_EQ(0, set(&empty));
        // Uses count() again, because reading map[""] would create the very entry whose absence is
        // being checked.
        EXPECT_EQ(0u, map.count(""));
        EXPECT_EQ(0, set(nullptr));

        // The row holds the stored values: a fresh store reads them back.
        EXPECT_EQ(1, lineCount(tableText(eTbl)));
        // The expected values are copied out before the purge, since pStored points into the store
        // that is about to go.
        const V expected = *pStored;
        CUserData::purgeShared();
        ASSERT_TRUE(store()->loadTable((E_TypeOfUserData)firstSectionOf<V>(), true));
        std::map<std::string, V*>& reloaded = store()->*c.map;
        ASSERT_EQ(1u, reloaded.size());
        EXPECT_EQ("", diffRecords(expected, *reloaded["k1"]));
    }

    // Checks a copy function on its own, without map or table. A null on either side gives 0 and
    // leaves the target as it was, copying a record onto itself gives 1 and changes nothing, and
    // only the last call really copies. The two seeds differ, so a copy that did nothing would
    // show.
    template <typename V>
    void checkAssign(const char* name, int (CUserData::*assign)(V*, const V*))
    {
        SCOPED_TRACE(name);
        CUserData* s = store();
        V source = record<V>(1, "src");
        V target = record<V>(2, "dst");
        const V untouched = target;
        EXPECT_EQ(0, (s->*assign)(nullptr, &source));
        EXPECT_EQ(0, (s->*assign)(&target, nullptr));
        EXPECT_EQ("", diffRecords(untouched, target));
        EXPECT_EQ(1, (s->*assign)(&target, &target));
        EXPECT_EQ("", diffRecords(untouched, target));
        EXPECT_EQ(1, (s->*assign)(&target, &source));
        EXPECT_EQ("", diffRecords(source, target));
    }

    // Sets the three fields the tests of today's operations vary; the rest comes from seed 1. The
    // time is the text as stored, either "YYYY-MM-DD HH:MM:SS", a date alone or empty.
    static SC_TNUserOperationRec operation(const char* key, int type, const char* time, int amount)
    {
        SC_TNUserOperationRec r = record<SC_TNUserOperationRec>(1, key);
        r.OperationType = type;
        r.OperationTime = time;
        r.Amount = amount;
        return r;
    }
    // The argument by names the player who gave the worship. It decides between the two lookups:
    // the player's own id belongs to the Mine lookup, other ids to the ToMe lookup.
    static SC_TNWorshipRec worship(const char* key, int type, const char* by, const char* time)
    {
        SC_TNWorshipRec r = record<SC_TNWorshipRec>(1, key);
        r.WorshipType = type;
        r.WorshipUserID = by;
        r.WorshippedUserID = by;  // never compared
        r.WorshipTime = time;
        return r;
    }
    // The user id is what lookups and deletes search for, and the level decides the display order.
    // The key is separate, so two records can carry the same user id.
    static SC_TNFriends friendOf(const char* key, const char* userId, int level)
    {
        SC_TNFriends r = record<SC_TNFriends>(1, key);
        r.TNUserID = userId;
        r.Level = level;
        return r;
    }
};

}  // namespace

// Each case is a different instantiation of PlayerSetterCase, so the cases cannot share an array
// and are held in a tuple.
TEST_F(PlayerRecordsTest, EverySetterWritesTheRowFirstAndKeepsTheStoredRecord)
{
    const auto cases = std::make_tuple(
        PlayerSetterCase<SC_TNFriendCard>{"friend cards", &CUserData::updateRecTNFriendCard, &CUserData::m_mapTNFriendCard},
        PlayerSetterCase<SC_TNUserLoginBonus>{"login bonus", &CUserData::updateRecTNUserLoginBonus,
                                        &CUserData::m_mapTNUserLoginBonus},
        PlayerSetterCase<SC_TNUserOperationRec>{"operations", &CUserData::updateRecTNUserOperationRec,
                                          &CUserData::m_mapTNUserOperationRec},
        PlayerSetterCase<SC_TNDailyRewardRec>{"daily rewards", &CUserData::updateRecTNDailyRewardRec,
                                        &CUserData::m_mapTNDailyRewardRec},
        PlayerSetterCase<SC_TNAchievementRec>{"achievements", &CUserData::updateRecTNAchievementRec,
                                        &CUserData::m_mapTNAchievementRec},
        PlayerSetterCase<SC_TNWorshipRec>{"worship", &CUserData::updateRecTNWorshipRec, &CUserData::m_mapTNWorshipRec},
        PlayerSetterCase<SC_TNStorage>{"storage", &CUserData::updateRecTNStorage, &CUserData::m_mapTNStorage},
        PlayerSetterCase<SC_TNFriends>{"friends", &CUserData::updateRecTNFriends, &CUserData::m_mapTNFriends},
        PlayerSetterCase<SC_TNUserSymbol>{"symbols", &CUserData::updateRecTNUserSymbol, &CUserData::m_mapTNUserSymbol},
        PlayerSetterCase<SC_Monthcard_log>{"month card", &CUserData::updateRecMonthcard_log, &CUserData::m_mapMonthcard_log},
        PlayerSetterCase<SC_TNNewUserTasksRec>{"guide tasks", &CUserData::updateRecTNNewUserTasksRec,
                                         &CUserData::m_mapTNNewUserTasksRec},
        PlayerSetterCase<SC_TN7DayGiftPickupRec>{"seven-day gift", &CUserData::updateRecTN7DayGiftPickupRec,
                                           &CUserData::m_mapTN7DayGiftPickupRec},
        PlayerSetterCase<SC_UserPickupGiftRec>{"pickup gifts", &CUserData::updateRecUserPickupGiftRec,
                                         &CUserData::m_mapUserPickupGiftRec},
        PlayerSetterCase<SC_TNStarBoxAwardPickup>{"star boxes", &CUserData::updateRecTNStarBoxAwardPickup,
                                            &CUserData::m_mapTNStarBoxAwardPickup});
    // The fold over the comma operator runs the cases from left to right. A failed ASSERT inside
    // checkSetter() leaves only that call, so the sections after it are still checked.
    std::apply([this](const auto&... c) { (checkSetter(c), ...); }, cases);

    checkAssign("friend card copy", &CUserData::assignSCTNFriendCard);
    checkAssign("worship copy", &CUserData::assignSCTNWorshipRec);
    checkAssign("friend copy", &CUserData::assignSCTNFriends);
}

// The game day runs from 05:00:00 to 04:59:59 on the next calendar day. The cases put the record
// and the clock one second to either side of that limit and expect the operation, daily reward and
// worship lookups to agree in each.
TEST_F(PlayerRecordsTest, TodaysRecordsFollowTheGameDay)
{
    CUserData* s = store();
    struct Case
    {
        const char* time;  // the records' time text
        const char* now;
        // True when the record's time lies in the game day that holds the clock's time. The record
        // may be later than the clock: 2014-06-01 04:59:59 counts at 2014-05-31 05:00:00, as both
        // lie in the day that began on May 31.
        bool bToday;
    } cases[] = {
        {"2014-06-01 04:59:59", "2014-05-31 04:59:59", false},
        {"2014-06-01 04:59:59", "2014-05-31 05:00:00", true},
        {"2014-06-01 04:59:59", "2014-06-01 04:59:59", true},
        {"2014-06-01 04:59:59", "2014-06-01 05:00:00", false},
        {"2014-06-01 05:00:00", "2014-06-01 04:59:59", false},
        {"2014-06-01 05:00:00", "2014-06-01 05:00:00", true},
        {"2014-06-01 05:00:00", "2014-06-02 04:59:59", true},
        {"2014-06-01 05:00:00", "2014-06-02 05:00:00", false},
        {"", "2014-06-01 12:00:00", false},
        {"", "2014-06-01 03:00:00", false},
        // A date alone sorts before that date's game day but inside the one ending that morning.
        {"2014-06-01", "2014-06-01 03:00:00", true},
        {"2014-06-01", "2014-06-01 06:00:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " at " + c.now);
        // Each pass stores under the same keys "op", "dr" and "w", so the record of the case
        // before is overwritten and one record per section is there to be found.
        setNow(c.now);
        SC_TNUserOperationRec op = operation("op", 11, c.time, 4);
        ASSERT_EQ(1, s->updateRecTNUserOperationRec(&op));
        SC_TNDailyRewardRec reward = record<SC_TNDailyRewardRec>(1, "dr");
        reward.ActivityType = 3;
        reward.ActivityTime = c.time;
        ASSERT_EQ(1, s->updateRecTNDailyRewardRec(&reward));
        // The giver is not the player, so the record can show up in the ToMe lookup used below.
        SC_TNWorshipRec given = worship("w", 17, "20002", c.time);
        ASSERT_EQ(1, s->updateRecTNWorshipRec(&given));

        // Compares pointers: the lookup has to return the stored record itself, not a copy. When
        // no record is expected the map is not touched by the subscript.
        EXPECT_EQ(c.bToday ? s->m_mapTNUserOperationRec["op"] : nullptr, s->getSCTNUserOperationRec(11));
        // The amount is 4 in the record, so 0 can only mean that no record of today was found.
        EXPECT_EQ(c.bToday ? 4 : 0, s->getTNUserOperationRecAmount(11));
        EXPECT_EQ(c.bToday ? s->m_mapTNDailyRewardRec["dr"] : nullptr, s->getSCTNDailyRewardRec(3));
        EXPECT_EQ(c.bToday ? 1u : 0u, s->getVecSCTNWorshipRec_ToMe(17).size());
    }
}

// Several records of one type test which one the lookup picks. In byte order the keys run "05",
// "06", "07", "08", "10", "9", and the first whose type and game day both fit is the answer.
TEST_F(PlayerRecordsTest, TodaysOperationOfATypeIsTheFirstInKeyOrder)
{
    CUserData* s = store();
    setNow("2014-06-01 12:00:00");
    // Keys compare as bytes: "10" comes before "9".
    for (const SC_TNUserOperationRec& op :
         {operation("9", 11, "2014-06-01 06:00:00", 2), operation("10", 11, "2014-06-01 07:00:00", 5),
          operation("08", 11, "2014-05-31 23:00:00", 9), operation("07", 12, "2014-05-31 12:00:00", 3),
          operation("06", 12, "2014-06-02 05:00:00", 6), operation("05", 13, "2014-06-01 08:00:00", 1)}) {
        ASSERT_EQ(1, s->updateRecTNUserOperationRec(&op));
    }
    // "08" comes earlier in the map but dates from 23:00 the evening before, so it is skipped.
    // "10" is next and wins over "9", which makes the amount 5 and not 2 or the sum 7.
    EXPECT_EQ(s->m_mapTNUserOperationRec["10"], s->getSCTNUserOperationRec(11));
    EXPECT_EQ(5, s->getTNUserOperationRecAmount(11));
    // Records of type 12 exist, one of yesterday and one of tomorrow, but none of today.
    EXPECT_EQ(nullptr, s->getSCTNUserOperationRec(12));
    EXPECT_EQ(0, s->getTNUserOperationRecAmount(12));
    EXPECT_EQ(1, s->getTNUserOperationRecAmount(13));
    // No record has type 14, which gives the same 0 as type 12, where the records exist but lie
    // outside the day.
    EXPECT_EQ(0, s->getTNUserOperationRecAmount(14));

    // Before 05:00 the game day is the one that began the morning before.
    setNow("2014-06-01 03:00:00");
    // At 03:00 the game day spans May 31 05:00:00 to June 1 04:59:59, so "08" from 23:00 now fits,
    // and "10" from 07:00 does not. For type 12 the record "07" from noon on May 31 fits in the
    // same way, with amount 3.
    EXPECT_EQ(s->m_mapTNUserOperationRec["08"], s->getSCTNUserOperationRec(11));
    EXPECT_EQ(9, s->getTNUserOperationRecAmount(11));
    EXPECT_EQ(3, s->getTNUserOperationRecAmount(12));
}

// The same records are split by who gave the worship. The ToMe lookup returns all fitting records,
// while the Mine lookup returns a single one, the first in key order.
TEST_F(PlayerRecordsTest, WorshipOfTodayByOthersAndByThePlayer)
{
    CUserData* s = store();
    // No clock is set before this, so the test relies on the fixture's starting time lying in the
    // game day of June 1.
    const char* today = "2014-06-01 10:00:00";
    const char* yesterday = "2014-05-31 10:00:00";
    // The player is 10001; "1000" and "100011" are other players whose ids share its prefix.
    for (const SC_TNWorshipRec& w :
         {worship("w1", 17, "20002", today), worship("w2", 17, kUserId, yesterday), worship("w3", 17, kUserId, today),
          worship("w4", 17, "20002", yesterday), worship("w5", 18, "20002", today), worship("w6", 17, kUserId, today),
          worship("w7", 17, "100011", today), worship("w8", 17, "1000", today), worship("w9", 17, "", today)}) {
        ASSERT_EQ(1, s->updateRecTNWorshipRec(&w));
    }
    // "w2" and "w4" are from yesterday, "w5" has another type, and "w3" and "w6" are the player's
    // own. "w7" and "w8" show that ids are compared whole and not by prefix, and an empty giver in
    // "w9" counts as somebody else.
    EXPECT_EQ("w1,w7,w8,w9", keysOf(s->getVecSCTNWorshipRec_ToMe(17)));
    EXPECT_EQ("w5", keysOf(s->getVecSCTNWorshipRec_ToMe(18)));
    EXPECT_EQ("", keysOf(s->getVecSCTNWorshipRec_ToMe(19)));
    EXPECT_EQ(s->m_mapTNWorshipRec["w3"], s->getVecSCTNWorshipRec_Mine(17));
    // The one record of type 18 was given by another player, so there is none of the player's own.
    EXPECT_EQ(nullptr, s->getVecSCTNWorshipRec_Mine(18));

    // The next game day nothing counts any more.
    setNow("2014-06-02 05:00:00");
    // The records are from June 1 at 10:00, and the clock has just reached the first second of the
    // following game day.
    EXPECT_EQ("", keysOf(s->getVecSCTNWorshipRec_ToMe(17)));
    EXPECT_EQ(nullptr, s->getVecSCTNWorshipRec_Mine(17));
}

TEST_F(PlayerRecordsTest, FriendsInDisplayOrderAndDeletedByUserId)
{
    CUserData* s = store();
    for (const SC_TNFriends& f : {friendOf("a", "u1", 30), friendOf("b", "u2", 45), friendOf("c", "u1", 30),
                                  friendOf("d", "u1x", 10)}) {
        ASSERT_EQ(1, s->updateRecTNFriends(&f));
    }
    // Starts with two null entries to show that the call replaces the vector's contents; appending
    // would leave them in front of the friends.
    std::vector<const SC_TNFriends*> out = {nullptr, nullptr};
    ASSERT_EQ(1, s->getVecSCTNFriends(out));
    // The highest level comes first: "b" has 45, "a" and "c" tie at 30 and stand in key order, and
    // "d" has 10.
    EXPECT_EQ("b,a,c,d", keysOf(out));
    // Two records carry "u1"; the lookup gives the one with the smaller key. The short id "u"
    // below finds nothing, because the whole id has to match.
    EXPECT_EQ(s->m_mapTNFriends["a"], s->getSCTNFriends("u1"));
    EXPECT_EQ(nullptr, s->getSCTNFriends("u"));
    EXPECT_EQ(nullptr, s->getSCTNFriends(""));
    EXPECT_EQ(nullptr, s->getSCTNFriends(nullptr));

    // A failed delete keeps every record and row; each matching record tries the statement.
    ASSERT_TRUE(exec(refuse(TblUserData_TNFriends, "DELETE")));
    trace.clear();
    EXPECT_FALSE(s->deleteRecTNFriends("u1"));
    // "a" and "c" both match, so two statements are expected: the failure on the first does not
    // stop the second from being tried.
    EXPECT_EQ(2, countTraced("DELETE"));
    EXPECT_EQ("a,b,c,d", keysOf(s->m_mapTNFriends));
    EXPECT_EQ("a,b,c,d", rowKeys(TblUserData_TNFriends));
    ASSERT_TRUE(exec(allow("DELETE")));

    // Every row and every record of the user id go, and nothing of a longer id.
    EXPECT_TRUE(s->deleteRecTNFriends("u1"));
    EXPECT_EQ("b,d", keysOf(s->m_mapTNFriends));
    EXPECT_EQ("b,d", rowKeys(TblUserData_TNFriends));
    EXPECT_EQ(nullptr, s->getSCTNFriends("u1"));

    // From here on no DELETE may reach the database: "u1" has no records left, and the empty and
    // null ids match nothing.
    trace.clear();
    EXPECT_FALSE(s->deleteRecTNFriends("u1"));
    EXPECT_FALSE(s->deleteRecTNFriends(""));
    EXPECT_FALSE(s->deleteRecTNFriends(nullptr));
    EXPECT_EQ(0, countTraced("DELETE"));
    ASSERT_EQ(1, s->getVecSCTNFriends(out));
    EXPECT_EQ("b,d", keysOf(out));
}

// A refresh clears the old offers and then stores the new ones. "f2" is in both sets, so the test
// also shows that a key can be stored again after the clear.
TEST_F(PlayerRecordsTest, FriendCardsAreReplacedByARefresh)
{
    CUserData* s = store();
    for (const char* key : {"f1", "f2", "f3"}) {
        SC_TNFriendCard card = record<SC_TNFriendCard>(1, key);
        ASSERT_EQ(1, s->updateRecTNFriendCard(&card));
    }
    // A failed clear keeps every offer.
    ASSERT_TRUE(exec(refuse(TblUserData_TNFriendCard, "DELETE")));
    // The three stored rows are what makes the trigger fire. The map must keep its records when
    // the statement fails, or memory and table would no longer agree.
    EXPECT_EQ(0, s->clearRecTNFriendCard());
    EXPECT_EQ("f1,f2,f3", keysOf(s->m_mapTNFriendCard));
    EXPECT_EQ("f1,f2,f3", rowKeys(TblUserData_TNFriendCard));
    ASSERT_TRUE(exec(allow("DELETE")));

    ASSERT_EQ(1, s->clearRecTNFriendCard());
    for (const char* key : {"g2", "f2"}) {
        SC_TNFriendCard card = record<SC_TNFriendCard>(2, key);
        ASSERT_EQ(1, s->updateRecTNFriendCard(&card));
    }
    EXPECT_EQ("f2,g2", keysOf(s->m_mapTNFriendCard));
    EXPECT_EQ("f2,g2", rowKeys(TblUserData_TNFriendCard));
    EXPECT_EQ(s->m_mapTNFriendCard["g2"], s->getSCTNFriendCard("g2"));
    EXPECT_EQ(nullptr, s->getSCTNFriendCard("f1"));
}

// The three sections share one rule: a key is looked up in the map first, and a DELETE is sent
// only if it is found there. The record leaves the map only once its row is gone.
TEST_F(PlayerRecordsTest, DeletesByKeyRunOnlyForStoredKeys)
{
    CUserData* s = store();
    SC_TNFriendCard card = record<SC_TNFriendCard>(1, "f1");
    SC_TNStorage goods = record<SC_TNStorage>(1, "s1");
    SC_TNUserSymbol symbol = record<SC_TNUserSymbol>(1, "y1");
    ASSERT_EQ(1, s->updateRecTNFriendCard(&card));
    ASSERT_EQ(1, s->updateRecTNStorage(&goods));
    ASSERT_EQ(1, s->updateRecTNUserSymbol(&symbol));
    // Rows the map does not hold are never deleted by key.
    ASSERT_TRUE(exec("INSERT INTO TBL_TNFriendCard (TNFriendCardID) VALUES ('zz');"));
    // Inserted by plain SQL, past the store, so the row exists in the table while the map knows
    // nothing of it.
    ASSERT_TRUE(exec("INSERT INTO TBL_TNStorage (TNStorageID) VALUES ('zz');"));
    ASSERT_TRUE(exec("INSERT INTO TBL_TNUserSymbol (TNUserSymbolID) VALUES ('zz');"));

    struct Case
    {
        const char* name;
        E_TblUserData eTbl;
        const char* key;
        // Wrapping the calls gives the three sections one signature. The symbol delete returns a
        // bool, which its lambda turns into 1 or 0 like the other two.
        std::function<int(const char*)> remove;
        std::function<bool(const char*)> stored;
    } cases[] = {
        {"friend cards", TblUserData_TNFriendCard, "f1", [s](const char* k) { return s->deleteRecTNFriendCard(k); },
         [s](const char* k) { return s->getSCTNFriendCard(k) != nullptr; }},
        {"storage", TblUserData_TNStorage, "s1", [s](const char* k) { return s->deleteRecTNStorage(k); },
         [s](const char* k) { return s->getSCTNStorage(k) != nullptr; }},
        {"symbols", TblUserData_TNUserSymbol, "y1", [s](const char* k) { return s->deleteRecTNUserSymbol(k) ? 1 : 0; },
         [s](const char* k) { return s->getSCTNUserSymbol(k) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys "f1", "s1" and "y1" sort before "zz", so this is the full list of rows in key
        // order as rowKeys() gives it.
        const std::string both = std::string(c.key) + ",zz";
        trace.clear();
        // 0 although the row exists: only the map decides whether there is something to delete.
        EXPECT_EQ(0, c.remove("zz"));
        EXPECT_EQ(0, c.remove(""));
        EXPECT_EQ(0, c.remove(nullptr));
        EXPECT_EQ(0, countTraced("DELETE"));
        EXPECT_EQ(both, rowKeys(c.eTbl));

        // A failed delete keeps the record and its row.
        ASSERT_TRUE(exec(refuse(c.eTbl, "DELETE")));
        EXPECT_EQ(0, c.remove(c.key));
        EXPECT_TRUE(c.stored(c.key));
        EXPECT_EQ(both, rowKeys(c.eTbl));
        ASSERT_TRUE(exec(allow("DELETE")));

        EXPECT_EQ(1, c.remove(c.key));
        EXPECT_FALSE(c.stored(c.key));
        // The foreign row must survive the successful delete too, which shows that the statement
        // is limited to the one key.
        EXPECT_EQ("zz", rowKeys(c.eTbl));
    }
}

TEST_F(PlayerRecordsTest, LookupsOfTheOtherSections)
{
    CUserData* s = store();
    // Storage by key and by goods; the first in key order wins.
    for (const auto& g : {std::make_tuple("s3", 1, 6001), std::make_tuple("s1", 1, 6001), std::make_tuple("s2", 1, 6002),
                          std::make_tuple("s4", 2, 6001)}) {
        SC_TNStorage goods = record<SC_TNStorage>(1, std::get<0>(g));
        goods.GoodsType = std::get<1>(g);
        goods.GoodsID = std::get<2>(g);
        ASSERT_EQ(1, s->updateRecTNStorage(&goods));
    }
    // "s3" was stored first and has the same goods, but "s1" is smaller, so the order of storing
    // plays no part.
    EXPECT_EQ(s->m_mapTNStorage["s1"], s->getSCTNStorage(1, 6001));
    EXPECT_EQ(s->m_mapTNStorage["s4"], s->getSCTNStorage(2, 6001));
    // Type 2 occurs in "s4" and goods 6002 in "s2", but no single record has both, and both must
    // match.
    EXPECT_EQ(nullptr, s->getSCTNStorage(2, 6002));
    EXPECT_EQ(s->m_mapTNStorage["s2"], s->getSCTNStorage("s2"));
    EXPECT_EQ(nullptr, s->getSCTNStorage("s9"));
    EXPECT_EQ(nullptr, s->getSCTNStorage(""));
    EXPECT_EQ(nullptr, s->getSCTNStorage(nullptr));

    // Symbols by key and by definition.
    for (const auto& y : {std::make_pair("y2", 70), std::make_pair("y1", 71), std::make_pair("y0", 71)}) {
        SC_TNUserSymbol symbol = record<SC_TNUserSymbol>(1, y.first);
        symbol.SymbolDefinitionID = y.second;
        ASSERT_EQ(1, s->updateRecTNUserSymbol(&symbol));
    }
    EXPECT_EQ(s->m_mapTNUserSymbol["y0"], s->getSCTNUserSymbol(71));
    EXPECT_EQ(s->m_mapTNUserSymbol["y2"], s->getSCTNUserSymbol(70));
    EXPECT_EQ(nullptr, s->getSCTNUserSymbol(72));
    EXPECT_EQ(s->m_mapTNUserSymbol["y1"], s->getSCTNUserSymbol("y1"));
    EXPECT_EQ(nullptr, s->getSCTNUserSymbol(""));

    // Achievements: a null key finds nothing, the empty key a record a sync stored under it.
    SC_TNAchievementRec achievement = record<SC_TNAchievementRec>(1, "a1");
    achievement.AchievementType = 4;
    ASSERT_EQ(1, s->updateRecTNAchievementRec(&achievement));
    EXPECT_EQ(nullptr, s->getSCCTNAchievementRec(nullptr));
    EXPECT_EQ(nullptr, s->getSCCTNAchievementRec(""));
    // Placed in the map directly, because the setters refuse an empty key.
    s->m_mapTNAchievementRec[""] = new SC_TNAchievementRec(record<SC_TNAchievementRec>(2, ""));
    s->m_mapTNAchievementRec[""]->AchievementType = 4;
    EXPECT_EQ(s->m_mapTNAchievementRec[""], s->getSCCTNAchievementRec(""));
    EXPECT_EQ(s->m_mapTNAchievementRec["a1"], s->getSCCTNAchievementRec("a1"));
    // Both records have type 4; the empty key sorts before "a1", so its record is the first match.
    EXPECT_EQ(s->m_mapTNAchievementRec[""], s->getSCCTNAchievementRec(4));
    EXPECT_EQ(nullptr, s->getSCCTNAchievementRec(5));

    // The month card: none, then the smallest key.
    EXPECT_EQ(nullptr, s->getSCMonthcard_log());
    for (const char* key : {"20002", "10001"}) {
        SC_Monthcard_log card = record<SC_Monthcard_log>(1, key);
        ASSERT_EQ(1, s->updateRecMonthcard_log(&card));
    }
    EXPECT_EQ(s->m_mapMonthcard_log["10001"], s->getSCMonthcard_log());

    // Guide tasks: the first record of the type; none gives 0 for both.
    for (const auto& t : {std::make_tuple("t2", 1, 7, 1), std::make_tuple("t1", 1, 3, 0), std::make_tuple("t3", 2, 9, 1)}) {
        // The tuple holds key, type, guide step and status, in this order.
        SC_TNNewUserTasksRec task = record<SC_TNNewUserTasksRec>(1, std::get<0>(t));
        task.Type = std::get<1>(t);
        task.UserGuideStep = std::get<2>(t);
        task.Status = std::get<3>(t);
        ASSERT_EQ(1, s->updateRecTNNewUserTasksRec(&task));
    }
    // "t1" comes before "t2", so the status is its 0 and the step below its 3, not the 1 and 7 of
    // "t2". This 0 is a stored value, unlike the 0 for type 3, where no record exists.
    EXPECT_EQ(0, s->getNewUserTasksStatus(1));
    EXPECT_EQ(3, s->getNewUserTasksCompleteID(1));
    EXPECT_EQ(1, s->getNewUserTasksStatus(2));
    EXPECT_EQ(9, s->getNewUserTasksCompleteID(2));
    EXPECT_EQ(0, s->getNewUserTasksStatus(3));
    EXPECT_EQ(0, s->getNewUserTasksCompleteID(3));

    // The login bonus is matched on the month text exactly as given.
    SC_TNUserLoginBonus bonus = record<SC_TNUserLoginBonus>(1, "b1");
    bonus.CurrentYearAndMonth = "6";
    ASSERT_EQ(1, s->updateRecTNUserLoginBonus(&bonus));
    EXPECT_EQ(s->m_mapTNUserLoginBonus["b1"], s->getSCTNUserLoginBonus("6"));
    // The text is neither read as a number nor trimmed, so "06" and "6 " miss the record stored
    // for "6".
    for (const char* month : {"06", "6 ", "7", ""}) EXPECT_EQ(nullptr, s->getSCTNUserLoginBonus(month)) << month;
    EXPECT_EQ(nullptr, s->getSCTNUserLoginBonus(nullptr));
}

// Covers two independent questions about a scene: whether its first box could be taken with the
// stars the player has, and whether a record says that a box was taken. The definitions are parsed
// from short JSON texts so that each scene shows one case.
TEST_F(PlayerRecordsTest, StarBoxesTakenAndTheFirstBoxRequirement)
{
    // Without a player record the player holds no stars: a requirement of 0 is met exactly.
    CDefinitionData::purgeShared();
    // Removes the player record, so the star count compared below is 0 and does not depend on
    // earlier tests.
    CUserInfo::shared()->m_pUserInfo.reset();
    ASSERT_TRUE(CDefinitionData::shared()->parseJson_TNInstanceScene(R"({"TNInstanceScene":[
      {"TNWorldMapID":1,"TNInstanceSceneID":11,"InstanceType":1},
      {"TNWorldMapID":1,"TNInstanceSceneID":12,"InstanceType":1},
      {"TNWorldMapID":1,"TNInstanceSceneID":13,"InstanceType":1}]})"));
    // Scene 11's first box by id asks for 0 stars, scene 12's for 1 (its second, for 0, does
    // not count); scene 13 has no boxes and scene 50 no scene row.
    ASSERT_TRUE(CDefinitionData::shared()->parseJson_TNInstanceStarBoxAward(R"({"TNInstanceStarBoxAward":[
      {"TNInstanceStarBoxAwardID":4,"TNInstanceSceneID":12,"StarNum":0},
      {"TNInstanceStarBoxAwardID":1,"TNInstanceSceneID":11,"StarNum":0},
      {"TNInstanceStarBoxAwardID":3,"TNInstanceSceneID":12,"StarNum":1},
      {"TNInstanceStarBoxAwardID":5,"TNInstanceSceneID":50,"StarNum":0}]})"));
    CUserData* s = store();
    EXPECT_TRUE(s->canInstanceStarBoxAwardPickup(11));
    // Box 3 has the smaller id and decides, although box 4 stands before it in the JSON. It asks
    // for 1 star against the 0 held; had box 4 decided, the answer would be true.
    EXPECT_FALSE(s->canInstanceStarBoxAwardPickup(12));
    EXPECT_FALSE(s->canInstanceStarBoxAwardPickup(13));
    EXPECT_FALSE(s->canInstanceStarBoxAwardPickup(50));

    // Taken boxes are a separate question: a record naming the scene, whatever the stars.
    EXPECT_FALSE(s->isInstanceStarBoxAwardPickup(11));
    SC_TNStarBoxAwardPickup taken = record<SC_TNStarBoxAwardPickup>(1, "p1");
    taken.TNInstanceSceneID = 12;
    ASSERT_EQ(1, s->updateRecTNStarBoxAwardPickup(&taken));
    EXPECT_TRUE(s->isInstanceStarBoxAwardPickup(12));
    EXPECT_FALSE(s->isInstanceStarBoxAwardPickup(11));
    // The new record for scene 12 changes only the question of what was taken; its first box still
    // asks for more stars than the player has.
    EXPECT_FALSE(s->canInstanceStarBoxAwardPickup(12));
    EXPECT_TRUE(s->canInstanceStarBoxAwardPickup(11));
    // The definitions live in a shared object, so they are dropped here to keep these scenes and
    // boxes out of later tests.
    CDefinitionData::purgeShared();
}
