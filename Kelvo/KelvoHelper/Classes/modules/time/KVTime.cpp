/*
 * Turns the engine's clock into local calendar records and fixed-width texts, and turns
 * date-and-time texts back into seconds. The range checks work on text: the bounds are built as
 * records, formatted in the same layout as the time under test and compared byte by byte, which
 * gives time order because the fields are zero-padded and run from year to second. No state is
 * kept between calls, so two calls can see different seconds or even different days.
 */
#include "modules/time/KVTime.h"

#include <cstdio>
#include "base/CCTime.h"

using cocos2d::CCTime;
using cocos2d::cc_timeval;

namespace KelvoHelper {

namespace {
const long kSecondsPerDay = 86400;
const int kGameDayStartHour = 5;

long nowSeconds()
{
    cc_timeval tv;
    CCTime::gettimeofdayCocos2d(&tv, NULL);
    return tv.tv_sec;
}

void localRecord(long seconds, tm* out)
{
    time_t t = (time_t)seconds;
    localtime_r(&t, out);
}

// Replaces the clock fields only; the date, weekday and daylight saving flag stay as localRecord
// left them.
void setClock(tm* record, int hour, int minute, int second)
{
    record->tm_hour = hour;
    record->tm_min = minute;
    record->tm_sec = second;
}
}  // namespace

// Callers also use the length as a validity check, so 0 marks a layout they must refuse.
size_t CKVTime::formatLength(E_TimeFormat format)
{
    switch (format) {
    case E_TimeFormat_DateTime: return 19;
    case E_TimeFormat_Date: return 10;
    case E_TimeFormat_Clock: return 8;
    }
    return 0;
}

bool CKVTime::getLocalTime(long* out)
{
    if (!out) return false;
    *out = nowSeconds();
    return true;
}

bool CKVTime::getLocalTime(tm* out)
{
    if (!out) return false;
    localRecord(nowSeconds(), out);
    return true;
}

bool CKVTime::getLocalTime(std::string& out, E_TimeFormat format)
{
    tm now;
    localRecord(nowSeconds(), &now);
    return convertTime(now, out, format);
}

bool CKVTime::convertTime(long time, tm* out)
{
    if (!out) return false;
    localRecord(time, out);
    return true;
}

bool CKVTime::convertTime(const tm& time, std::string& out, E_TimeFormat format)
{
    char text[64];
    switch (format) {
    case E_TimeFormat_DateTime:
        snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", time.tm_year + 1900, time.tm_mon + 1,
                 time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
        break;
    case E_TimeFormat_Date:
        snprintf(text, sizeof(text), "%04d-%02d-%02d", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday);
        break;
    case E_TimeFormat_Clock:
        snprintf(text, sizeof(text), "%02d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
        break;
    default:
        out.clear();
        return false;
    }
    out = text;
    return true;
}

bool CKVTime::convertTime(std::string text, long* out)
{
    // The length is checked first because the scan accepts short fields: "2024-1-1 0:0:0" would
    // give six numbers but has only 14 characters.
    if (!out || text.size() != formatLength(E_TimeFormat_DateTime)) return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    // %n does not count as a conversion, so a full scan gives 6. It stores the characters
    // consumed: "2024-01-01 00:00:1x" is 19 long and gives six numbers, but used is 18 and the
    // text is refused.
    if (sscanf(text.c_str(), "%04d-%02d-%02d %02d:%02d:%02d%n", &year, &month, &day, &hour, &minute, &second,
               &used) != 6 ||
        used != (int)text.size()) {
        return false;
    }
    tm record = {};
    record.tm_year = year - 1900;
    record.tm_mon = month - 1;
    record.tm_mday = day;
    record.tm_hour = hour;
    record.tm_min = minute;
    record.tm_sec = second;
    // The text is local time; let the C library decide whether daylight saving applies.
    record.tm_isdst = -1;
    // mktime answers -1 both for failure and for one real second; it fills tm_wday only on success.
    record.tm_wday = -1;
    // mktime normalises fields that are out of range, so 2024-02-30 comes back as the seconds of 1
    // March.
    time_t t = mktime(&record);
    if (t == (time_t)-1 && record.tm_wday == -1) return false;
    *out = (long)t;
    return true;
}

bool CKVTime::getTimeFromClock(std::string clock, std::string& out)
{
    out.clear();
    if (clock.size() != formatLength(E_TimeFormat_Clock)) return false;
    std::string date;
    if (!getLocalTime(date, E_TimeFormat_Date)) return false;
    out = date + " " + clock;
    // 10 characters of date, a space and 8 of clock make 19; a year of more than four digits would
    // break the layout.
    if (out.size() != formatLength(E_TimeFormat_DateTime)) {
        out.clear();
        return false;
    }
    return true;
}

bool CKVTime::getTimeOfDay(cc_timeval* out, void* tzp)
{
    if (!out) return false;
    return CCTime::gettimeofdayCocos2d(out, tzp) == 0;
}

double CKVTime::timerSub(cc_timeval* start, cc_timeval* end)
{
    if (!start || !end) return 0;
    return CCTime::timersubCocos2d(start, end);
}

int CKVTime::compareTime(std::string a, std::string b, E_TimeFormat format)
{
    (void)format;
    // Reduces the library's result, of which only the sign is defined, to -1, 0 or 1. "2024-09-30"
    // sorts before "2024-10-01" at the first month digit.
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool CKVTime::getTimeRange(E_TimeRange range, tm* start, tm* end)
{
    if (!start || !end) return false;
    long now = nowSeconds();
    switch (range) {
    case E_TimeRange_Today:
        // Both bounds come from one reading of the clock, so they always share a date.
        localRecord(now, start);
        *end = *start;
        setClock(start, 0, 0, 0);
        setClock(end, 23, 59, 59);
        return true;
    case E_TimeRange_GameDay: {
        tm local;
        localRecord(now, &local);
        // Before 05:00 the game day is still the one that began yesterday. At 03:00 on the 10th
        // dayOf falls on the 9th, and the range runs from the 9th 05:00:00 to the 10th 04:59:59.
        long dayOf = local.tm_hour < kGameDayStartHour ? now - kSecondsPerDay : now;
        localRecord(dayOf, start);
        setClock(start, kGameDayStartHour, 0, 0);
        localRecord(dayOf + kSecondsPerDay, end);
        setClock(end, kGameDayStartHour - 1, 59, 59);
        return true;
    }
    }
    return false;
}

bool CKVTime::getTimeRange(E_TimeRange range, std::string& start, std::string& end)
{
    tm from, to;
    if (!getTimeRange(range, &from, &to)) return false;
    return convertTime(from, start, E_TimeFormat_DateTime) && convertTime(to, end, E_TimeFormat_DateTime);
}

int CKVTime::compareTimeRange(std::string time, E_TimeRange range)
{
    std::string start, end;
    if (!getTimeRange(range, start, end)) return -1;
    if (compareTime(time, start, E_TimeFormat_DateTime) < 0) return -1;
    if (compareTime(time, end, E_TimeFormat_DateTime) > 0) return 1;
    return 0;
}

int CKVTime::compareTimeRange(std::string time, std::string start, std::string end, E_TimeFormat format)
{
    size_t length = formatLength(format);
    // Texts of unequal length have no time order when compared as bytes, so they get -1, the same
    // answer as a time before the range.
    if (length == 0 || time.size() != length || start.size() != length || end.size() != length) return -1;
    if (compareTime(time, start, format) < 0) return -1;
    if (compareTime(time, end, format) > 0) return 1;
    return 0;
}

// Input that cannot be judged counts as before today: an empty text, the clock layout or a wrong
// length. A time equal to today's start is not before it, so today's own date gives false.
bool CKVTime::isTimeBeforeToday(std::string time, E_TimeFormat format)
{
    if (time.empty()) return true;
    if (format != E_TimeFormat_DateTime && format != E_TimeFormat_Date) return true;
    tm today;
    localRecord(nowSeconds(), &today);
    setClock(&today, 0, 0, 0);
    std::string start;
    if (!convertTime(today, start, format) || time.size() != start.size()) return true;
    return compareTime(time, start, format) < 0;
}

}  // namespace KelvoHelper
