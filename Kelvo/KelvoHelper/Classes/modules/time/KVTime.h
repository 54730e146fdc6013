#ifndef __KV_TIME_H__
#define __KV_TIME_H__

#include <ctime>
#include <string>

namespace cocos2d {
struct cc_timeval;
}

namespace KelvoHelper {

// Fixed-width local-time texts, most significant field first, so they compare as plain bytes.
enum E_TimeFormat : int
{
    E_TimeFormat_DateTime = 0,  // "%04d-%02d-%02d %02d:%02d:%02d", 19 characters
    E_TimeFormat_Date = 1,      // "%04d-%02d-%02d", 10 characters
    E_TimeFormat_Clock = 2,     // "%02d:%02d:%02d", 8 characters
};

// Local time for windows and data pools. "Now" is the engine's clock, so tests and the
// director's stepping mode move it; local time follows TZ.
class CKVTime
{
public:
    enum E_TimeRange : int
    {
        E_TimeRange_Today = 0,    // today 00:00:00 to 23:59:59
        E_TimeRange_GameDay = 1,  // 05:00:00 to 04:59:59 the next morning
    };

    static bool getLocalTime(long* out);
    static bool getLocalTime(tm* out);
    static bool getLocalTime(std::string& out, E_TimeFormat format);

    static bool convertTime(long time, tm* out);
    static bool convertTime(const tm& time, std::string& out, E_TimeFormat format);
    // A 19-character date-and-time text to seconds; out untouched when the text does not scan.
    static bool convertTime(std::string text, long* out);

    // Today's date, a space and the 8-character clock text.
    static bool getTimeFromClock(std::string clock, std::string& out);

    static bool getTimeOfDay(cocos2d::cc_timeval* out, void* tzp);
    // Milliseconds from start to end.
    static double timerSub(cocos2d::cc_timeval* start, cocos2d::cc_timeval* end);

    // Byte-wise three-way comparison; the format is not used (every layout is fixed-width).
    static int compareTime(std::string a, std::string b, E_TimeFormat format);

    static bool getTimeRange(E_TimeRange range, tm* start, tm* end);
    static bool getTimeRange(E_TimeRange range, std::string& start, std::string& end);

    // -1 before the range, 0 inside it (bounds included), 1 after it; -1 also for bad input.
    static int compareTimeRange(std::string time, E_TimeRange range);
    static int compareTimeRange(std::string time, std::string start, std::string end, E_TimeFormat format);

    static bool isTimeBeforeToday(std::string time, E_TimeFormat format);

    // Length of a layout's text, 0 for an unknown layout.
    static size_t formatLength(E_TimeFormat format);
};

}  // namespace KelvoHelper

#endif
