#ifndef __NOTIFICATIONS_MGR_H__
#define __NOTIFICATIONS_MGR_H__

#include <string>
#include <vector>

// The player's switch for local notifications. Set from the settings at login and toggled by
// the player info window; the notification hooks may consult it.
class CNotificationsMgr
{
public:
    static CNotificationsMgr* shared();
    static void purgeShared();

    void setLocalNotificationsEnable(bool bEnable) { m_bLocalNotificationsEnable = bEnable; }
    bool isLocalNotificationsEnable() const { return m_bLocalNotificationsEnable; }

    // Texts of the scheduled notifications; nothing in this client schedules any.
    const std::vector<std::string>& getNotifications() const { return m_vecNotifications; }

private:
    CNotificationsMgr() = default;

    std::vector<std::string> m_vecNotifications;
    bool m_bLocalNotificationsEnable = true;
};

#endif
