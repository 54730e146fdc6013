/*
 * Checks CKVTime's conversions, day ranges and comparisons at fixed instants. The fixture sets a
 * known time zone, and tests that need the current time put the engine's virtual clock at a chosen
 * second before calling CKVTime, so results do not depend on the machine. Times mostly travel as
 * fixed-width text, whose exact length decides whether it is accepted. How a failure shows differs
 * by method: false with the output untouched, false with it emptied, or a plain -1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "base/CCTime.h"
#include "modules/time/KVTime.h"

using cocos2d::CCTime;
using cocos2d::cc_timeval;
using KelvoHelper::CKVTime;
using KelvoHelper::E_TimeFormat_Clock;
using KelvoHelper::E_TimeFormat_Date;
using KelvoHelper::E_TimeFormat_DateTime;

namespace {

// 2014-03-07 03:00:00 at UTC+8.
const long kMarch7At3 = 1394132400;

// A POSIX rule string, so no zone database is needed; the same offset the test runner uses.
class TimeTest : public ::testing::Test
{
protected:
    // POSIX counts offsets westward, so CST-8 is eight hours ahead of UTC.
    void SetUp() override { setZone("CST-8"); }
    void TearDown() override
    {
        // The virtual clock is static state and would carry over into later tests.
        CCTime::useSystemClock();
        if (m_savedZone.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", m_savedZone.c_str(), 1);
        }
        tzset();
    }
    void setZone(const char* zone)
    {
        // Only the first call saves TZ: a test that switches zones calls this again after SetUp,
        // and saving then would make CST-8 the value that TearDown restores.
        if (!m_zoneSaved) {
            const char* old = getenv("TZ");
            m_savedZone = old ? old : "";
            m_zoneSaved = true;
        }
        setenv("TZ", zone, 1);
        // The C library takes up a changed TZ at tzset(); without it localtime_r may go on using
        // the old zone.
        tzset();
    }
    static void clockAt(long seconds) { CCTime::useVirtualClock(seconds); }

private:
    std::string m_savedZone;
    bool m_zoneSaved = false;
};

TEST_F(TimeTest, NowComesFromTheEngineClock)
{
    clockAt(kMarch7At3);
    long seconds = 0;
    ASSERT_TRUE(CKVTime::getLocalTime(&seconds));
    EXPECT_EQ(kMarch7At3, seconds);

    std::string text;
    ASSERT_TRUE(CKVTime::getLocalTime(text, E_TimeFormat_DateTime));
    EXPECT_EQ("2014-03-07 03:00:00", text);
    ASSERT_TRUE(CKVTime::getLocalTime(text, E_TimeFormat_Date));
    EXPECT_EQ("2014-03-07", text);
    ASSERT_TRUE(CKVTime::getLocalTime(text, E_TimeFormat_Clock));
    EXPECT_EQ("03:00:00", text);
    // An unknown format fails and also clears the time that the call before left in text.
    EXPECT_FALSE(CKVTime::getLocalTime(text, (KelvoHelper::E_TimeFormat)3));
    EXPECT_EQ("", text);

    CCTime::advanceVirtualClock(65);
    tm record;
    ASSERT_TRUE(CKVTime::getLocalTime(&record));
    EXPECT_EQ(3, record.tm_hour);
    EXPECT_EQ(1, record.tm_min);
    EXPECT_EQ(5, record.tm_sec);

    // The casts pick the overload, since a bare NULL fits both pointer types.
    EXPECT_FALSE(CKVTime::getLocalTime((long*)NULL));
    EXPECT_FALSE(CKVTime::getLocalTime((tm*)NULL));
}

TEST_F(TimeTest, TextAndSecondsConvertBothWays)
{
    long seconds = 0;
    ASSERT_TRUE(CKVTime::convertTime(std::string("2014-03-07 03:00:00"), &seconds));
    EXPECT_EQ(kMarch7At3, seconds);

    tm record;
    // Adds 6 h 5 min to 03:00:00, so the text made from the record must read 09:05:00.
    ASSERT_TRUE(CKVTime::convertTime(seconds + 6 * 3600 + 5 * 60, &record));
    std::string text;
    ASSERT_TRUE(CKVTime::convertTime(record, text, E_TimeFormat_DateTime));
    EXPECT_EQ("2014-03-07 09:05:00", text);
    EXPECT_FALSE(CKVTime::convertTime(seconds, (tm*)NULL));
}

TEST_F(TimeTest, BadDateTimeTextsLeaveOutUnchanged)
{
    const char* texts[] = {
        "2014-03-07 03:00:0",    // 18 characters
        "2014-03-07 03:00:000",  // 20 characters
        "2014/03/07 03:00:00",   // wrong separators
        "2014-03-07T03:00:0x",   // a field that does not scan
        "",
    };
    for (const char* text : texts) {
        // 42 is a marker: a failed conversion must not write to its output, so a value set
        // beforehand survives.
        long out = 42;
        EXPECT_FALSE(CKVTime::convertTime(std::string(text), &out)) << text;
        EXPECT_EQ(42, out) << text;
    }
    EXPECT_FALSE(CKVTime::convertTime(std::string("2014-03-07 03:00:00"), (long*)NULL));
}

TEST_F(TimeTest, DaylightSavingTextGivesTheRightInstant)
{
    // US Eastern rules: noon on 1 July is 16:00 UTC, one hour less than standard time would give.
    setZone("EST5EDT,M3.2.0,M11.1.0");
    // Standard time alone, UTC-5, would give 17:00 UTC, or 1404234000, an hour too late. The
    // offset has to be the one in force on the date in the text.
    long seconds = 0;
    ASSERT_TRUE(CKVTime::convertTime(std::string("2014-07-01 12:00:00"), &seconds));
    EXPECT_EQ(1404230400, seconds);
    ASSERT_TRUE(CKVTime::convertTime(std::string("2014-01-01 12:00:00"), &seconds));
    EXPECT_EQ(1388595600, seconds);  // 17:00 UTC in winter

    tm record;
    CKVTime::convertTime(1404230400L, &record);
    std::string text;
    CKVTime::convertTime(record, text, E_TimeFormat_DateTime);
    EXPECT_EQ("2014-07-01 12:00:00", text);
}

TEST_F(TimeTest, GameDayStartsAtFive)
{
    // Before 05:00 the game day is still the one that began the day before: at 04:59:59 on 7 March
    // it started on 6 March, and one second later a new one begins. The end is the last second
    // inside the range, not the first one after it.
    struct Case {
        long now;
        const char* start;
        const char* end;
    } cases[] = {
        {kMarch7At3, "2014-03-06 05:00:00", "2014-03-07 04:59:59"},
        {kMarch7At3 + 2 * 3600 - 1, "2014-03-06 05:00:00", "2014-03-07 04:59:59"},  // 04:59:59
        {kMarch7At3 + 2 * 3600, "2014-03-07 05:00:00", "2014-03-08 04:59:59"},      // 05:00:00
        {kMarch7At3 + 20 * 3600, "2014-03-07 05:00:00", "2014-03-08 04:59:59"},     // 23:00:00
    };
    for (const Case& c : cases) {
        clockAt(c.now);
        std::string start, end;
        ASSERT_TRUE(CKVTime::getTimeRange(CKVTime::E_TimeRange_GameDay, start, end));
        EXPECT_EQ(c.start, start) << c.now;
        EXPECT_EQ(c.end, end) << c.now;
    }

    clockAt(kMarch7At3);
    std::string start, end;
    ASSERT_TRUE(CKVTime::getTimeRange(CKVTime::E_TimeRange_Today, start, end));
    EXPECT_EQ("2014-03-07 00:00:00", start);
    EXPECT_EQ("2014-03-07 23:59:59", end);

    tm a, b;
    EXPECT_FALSE(CKVTime::getTimeRange(CKVTime::E_TimeRange_Today, NULL, &b));
    EXPECT_FALSE(CKVTime::getTimeRange((CKVTime::E_TimeRange)2, &a, &b));
}

TEST_F(TimeTest, CompareTimeRange)
{
    clockAt(kMarch7At3);
    EXPECT_EQ(-1, CKVTime::compareTimeRange("2014-03-06 04:59:59", CKVTime::E_TimeRange_GameDay));
    EXPECT_EQ(0, CKVTime::compareTimeRange("2014-03-06 05:00:00", CKVTime::E_TimeRange_GameDay));
    EXPECT_EQ(0, CKVTime::compareTimeRange("2014-03-07 04:59:59", CKVTime::E_TimeRange_GameDay));
    EXPECT_EQ(1, CKVTime::compareTimeRange("2014-03-07 05:00:00", CKVTime::E_TimeRange_GameDay));
    EXPECT_EQ(0, CKVTime::compareTimeRange("2014-03-07 04:00:00", CKVTime::E_TimeRange_Today));
    // 04:00 lies within today, yet the unknown range gives -1, the same value as a time before the
    // range.
    EXPECT_EQ(-1, CKVTime::compareTimeRange("2014-03-07 04:00:00", (CKVTime::E_TimeRange)9));

    // The lengths of all three texts must fit the format, whatever the times say: 19:00:00 lies
    // past 18:00, but the nine-character end makes the result -1 and not 1. Equal lengths with
    // zero padding are what make text order the same as time order.
    struct Case {
        const char* time;
        const char* start;
        const char* end;
        KelvoHelper::E_TimeFormat format;
        int expected;
    } cases[] = {
        {"10:00:00", "09:00:00", "18:00:00", E_TimeFormat_Clock, 0},
        {"09:00:00", "09:00:00", "18:00:00", E_TimeFormat_Clock, 0},
        {"18:00:00", "09:00:00", "18:00:00", E_TimeFormat_Clock, 0},
        {"08:59:59", "09:00:00", "18:00:00", E_TimeFormat_Clock, -1},
        {"18:00:01", "09:00:00", "18:00:00", E_TimeFormat_Clock, 1},
        {"2014-03-08", "2014-03-01", "2014-03-07", E_TimeFormat_Date, 1},
        {"9:00:00", "09:00:00", "18:00:00", E_TimeFormat_Clock, -1},     // time too short
        {"10:00:00", "09:00:0", "18:00:00", E_TimeFormat_Clock, -1},     // start too short
        {"19:00:00", "09:00:00", "18:00:000", E_TimeFormat_Clock, -1},   // end too long
        {"", "09:00:00", "18:00:00", E_TimeFormat_Clock, -1},
        {"10:00:00", "09:00:00", "18:00:00", E_TimeFormat_DateTime, -1},  // layout mismatch
        {"10:00:00", "09:00:00", "18:00:00", (KelvoHelper::E_TimeFormat)5, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, CKVTime::compareTimeRange(c.time, c.start, c.end, c.format))
            << c.time << " in " << c.start << ".." << c.end;
    }
}

// The format does not alter these results: two dates give -1 even under the date-time format, and
// a text that goes on past an equal prefix is the larger, so "2014-03-07 00:00:00" follows
// "2014-03-07".
TEST_F(TimeTest, CompareTimeIsByteWise)
{
    EXPECT_EQ(0, CKVTime::compareTime("2014-03-07", "2014-03-07", E_TimeFormat_Date));
    EXPECT_EQ(-1, CKVTime::compareTime("2014-03-06", "2014-03-07", E_TimeFormat_DateTime));
    EXPECT_EQ(1, CKVTime::compareTime("2014-03-07 00:00:00", "2014-03-07", E_TimeFormat_Clock));
    EXPECT_EQ(-1, CKVTime::compareTime("", "0", E_TimeFormat_Date));
}

TEST_F(TimeTest, IsTimeBeforeToday)
{
    clockAt(kMarch7At3);
    // An empty text, or one whose length does not fit the format, counts as before today:
    // 2014-03-07 is false as a date but true as a date-time.
    struct Case {
        const char* time;
        KelvoHelper::E_TimeFormat format;
        bool expected;
    } cases[] = {
        {"", E_TimeFormat_Date, true},
        {"2014-03-06", E_TimeFormat_Date, true},
        {"2014-03-07", E_TimeFormat_Date, false},
        {"2014-03-08", E_TimeFormat_Date, false},
        {"2014-03-06 23:59:59", E_TimeFormat_DateTime, true},
        {"2014-03-07 00:00:00", E_TimeFormat_DateTime, false},
        {"02:00:00", E_TimeFormat_Clock, true},
        {"2014-03-07", E_TimeFormat_DateTime, true},  // length does not match the layout
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, CKVTime::isTimeBeforeToday(c.time, c.format)) << c.time << " / " << c.format;
    }
}

TEST_F(TimeTest, TimeFromClock)
{
    clockAt(kMarch7At3);
    std::string out = "old";
    ASSERT_TRUE(CKVTime::getTimeFromClock("09:05:00", out));
    EXPECT_EQ("2014-03-07 09:05:00", out);

    // Unlike the conversion from text to seconds, which leaves its output alone on failure, this
    // one empties it. The hour needs its leading zero.
    out = "old";
    EXPECT_FALSE(CKVTime::getTimeFromClock("9:05:00", out));
    EXPECT_EQ("", out);
}

TEST_F(TimeTest, TimeOfDayAndTimerSub)
{
    CCTime::useVirtualClock(kMarch7At3);
    // From .25 s, an advance of 1.5 s ends 1 s and 500000 microseconds later. timerSub takes the
    // start first and answers in milliseconds: 1000 + 500 = 1500.
    CCTime::setVirtualClock(kMarch7At3, 250000);
    cc_timeval start;
    ASSERT_TRUE(CKVTime::getTimeOfDay(&start, NULL));
    EXPECT_EQ(kMarch7At3, start.tv_sec);
    EXPECT_EQ(250000, start.tv_usec);
    CCTime::advanceVirtualClock(1.5);
    cc_timeval end;
    ASSERT_TRUE(CKVTime::getTimeOfDay(&end, NULL));
    EXPECT_DOUBLE_EQ(1500.0, CKVTime::timerSub(&start, &end));
    EXPECT_DOUBLE_EQ(0.0, CKVTime::timerSub(NULL, &end));
    EXPECT_FALSE(CKVTime::getTimeOfDay(NULL, NULL));
}

}  // namespace
