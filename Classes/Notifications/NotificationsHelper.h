#ifndef __NOTIFICATIONS_HELPER_H__
#define __NOTIFICATIONS_HELPER_H__

// The life-cycle hooks for the phone's local notifications and application badge. The desktop
// has neither, so each hook does nothing; a port puts the platform calls here.
class CNotificationsHelper
{
public:
    static void registerLocalNotifications() {}
    static void cancelAllLocalNotifications() {}
    static void setLocalNotifications() {}
    static void setApplicationIconBadgeNumber(int /*nNumber*/) {}

private:
    CNotificationsHelper() = delete;
};

#endif
