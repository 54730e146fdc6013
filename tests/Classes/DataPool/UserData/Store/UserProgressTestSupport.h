#ifndef __USER_PROGRESS_TEST_SUPPORT_H__
#define __USER_PROGRESS_TEST_SUPPORT_H__

#include <string>

#include "UserStoreTestSupport.h"

namespace userstoretest {

// The user store with the local time zone fixed at UTC+8 and the engine's clock virtual, so
// that game days start where the tests say.
class UserProgressTest : public UserStoreTest
{
protected:
    UserProgressTest();
    ~UserProgressTest() override;

    // Moves the clock to a local time text "YYYY-MM-DD hh:mm:ss".
    static void setNow(const char* szLocalTime);

private:
    bool m_bHadZone = false;
    std::string m_strZone;
};

}  // namespace userstoretest

#endif
