/*
 * Checks that the notifications manager is one shared object whose local switch starts on, keeps
 * its off state through the helper's calls, and is on again after a purge.
 */
#include <gtest/gtest.h>

#include "Notifications/NotificationsHelper.h"
#include "Notifications/NotificationsMgr.h"

TEST(Notifications, SwitchStartsOnAndPurgeForgetsIt)
{
    CNotificationsMgr* mgr = CNotificationsMgr::shared();
    EXPECT_EQ(mgr, CNotificationsMgr::shared());
    EXPECT_TRUE(mgr->isLocalNotificationsEnable());
    EXPECT_TRUE(mgr->getNotifications().empty());
    mgr->setLocalNotificationsEnable(false);
    EXPECT_FALSE(CNotificationsMgr::shared()->isLocalNotificationsEnable());

    // The life-cycle hooks run as the shell calls them and change nothing.
    CNotificationsHelper::registerLocalNotifications();
    CNotificationsHelper::cancelAllLocalNotifications();
    CNotificationsHelper::setApplicationIconBadgeNumber(0);
    CNotificationsHelper::setLocalNotifications();
    EXPECT_FALSE(CNotificationsMgr::shared()->isLocalNotificationsEnable());

    // The repeated purge follows with no use of the manager in between, so purging twice in a row
    // must be accepted.
    CNotificationsMgr::purgeShared();
    CNotificationsMgr::purgeShared();
    EXPECT_TRUE(CNotificationsMgr::shared()->isLocalNotificationsEnable());
    CNotificationsMgr::purgeShared();
}
