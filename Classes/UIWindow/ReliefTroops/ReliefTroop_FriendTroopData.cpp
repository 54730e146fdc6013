/*
 * Builds the request bodies for listing a friend's teams and for borrowing one of them, through
 * one lazily created shared object. The player's TNUserID is read from CUserInfo at each call, so
 * nothing has to be refreshed here when the player changes.
 */
#include "UIWindow/ReliefTroops/ReliefTroop_FriendTroopData.h"

#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/ReliefTroops/ReliefTroopRequests.h"

namespace {
ReliefTroop_FriendTroopData* s_pFriendTroopData = nullptr;
}

ReliefTroop_FriendTroopData* ReliefTroop_FriendTroopData::shared()
{
    if (!s_pFriendTroopData) {
        s_pFriendTroopData = new ReliefTroop_FriendTroopData();
        // Registered with each creation, so an object made after a purge is registered again.
        ns_PurgeRegistry::registerPurge("ReliefTroop_FriendTroopData", &ReliefTroop_FriendTroopData::purgeShared);
    }
    return s_pFriendTroopData;
}

void ReliefTroop_FriendTroopData::purgeShared()
{
    if (!s_pFriendTroopData) return;
    ReliefTroop_FriendTroopData* pOld = s_pFriendTroopData;
    // The pointer is cleared before the release; shared() then never hands out the object being
    // released.
    s_pFriendTroopData = nullptr;
    pOld->release();
}

ReliefTroop_FriendTroopData::~ReliefTroop_FriendTroopData()
{
    // After purgeShared() the pointer no longer names this object, so a newer instance is left in
    // place.
    if (s_pFriendTroopData == this) s_pFriendTroopData = nullptr;
}

std::string ReliefTroop_FriendTroopData::getPostData_FriendTropList(const std::string& strFriendID)
{
    return ns_ReliefTroopRequest::getPostData(
        "getFriendHeroCardAndTeamInfo",
        {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"FriendID", strFriendID}, {"Type", "2"}});
}

std::string ReliefTroop_FriendTroopData::getPostData_SelectFriendTrop(const std::string& strTNCardTeamID)
{
    return ns_ReliefTroopRequest::getPostData(
        "addOrAlterFriendCardTeam", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"TNCardTeamID", strTNCardTeamID}});
}
