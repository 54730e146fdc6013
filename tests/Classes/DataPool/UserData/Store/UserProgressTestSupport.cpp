/*
 * Pins the process to one time zone and the engine to a virtual clock while a test runs and undoes
 * both afterwards; the zone comes first because setNow converts local time texts.
 */
#include "UserProgressTestSupport.h"

#include <cstdlib>
#include <ctime>

#include "base/CCTime.h"
#include "modules/time/KVTime.h"

namespace userstoretest {

UserProgressTest::UserProgressTest()
{
    const char* zone = getenv("TZ");
    m_bHadZone = zone != nullptr;
    // The text is copied because the setenv below may invalidate getenv's pointer.
    if (zone) m_strZone = zone;
    // POSIX counts offsets westwards, so "CST-8" means UTC+8.
    setenv("TZ", "CST-8", 1);
    tzset();
    setNow("2014-06-01 12:00:00");
}

UserProgressTest::~UserProgressTest()
{
    cocos2d::CCTime::useSystemClock();
    if (m_bHadZone) {
        setenv("TZ", m_strZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

void UserProgressTest::setNow(const char* szLocalTime)
{
    long seconds = 0;
    ASSERT_TRUE(KelvoHelper::CKVTime::convertTime(szLocalTime, &seconds)) << szLocalTime;
    cocos2d::CCTime::useVirtualClock(seconds);
    std::string now;
    KelvoHelper::CKVTime::getLocalTime(now, KelvoHelper::E_TimeFormat_DateTime);
    ASSERT_EQ(szLocalTime, now);
}

}  // namespace userstoretest
