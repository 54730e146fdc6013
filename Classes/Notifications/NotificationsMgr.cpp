/*
 * Makes the single manager on first use; after purgeShared() the next shared() starts one with
 * default settings.
 */
#include "Notifications/NotificationsMgr.h"

#include <memory>

namespace {
std::unique_ptr<CNotificationsMgr> s_pNotificationsMgr;
}

CNotificationsMgr* CNotificationsMgr::shared()
{
    if (!s_pNotificationsMgr) s_pNotificationsMgr.reset(new CNotificationsMgr());
    return s_pNotificationsMgr.get();
}

void CNotificationsMgr::purgeShared() { s_pNotificationsMgr.reset(); }
