/*
 * Builds the request bodies for listing a friend's heroes, borrowing some and returning relief
 * heroes, through one lazily created shared object. Each body starts with the current player's
 * TNUserID, read when the body is built, so the object keeps nothing between calls. The bodies are
 * only returned; sending them is left to the caller.
 */
#include "UIWindow/ReliefTroops/ReliefTroop_FriendHeroData.h"

#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/ReliefTroops/ReliefTroopRequests.h"

namespace {
ReliefTroop_FriendHeroData* s_pFriendHeroData = nullptr;
}

ReliefTroop_FriendHeroData* ReliefTroop_FriendHeroData::shared()
{
    if (!s_pFriendHeroData) {
        s_pFriendHeroData = new ReliefTroop_FriendHeroData();
        ns_PurgeRegistry::registerPurge("ReliefTroop_FriendHeroData", &ReliefTroop_FriendHeroData::purgeShared);
    }
    return s_pFriendHeroData;
}

void ReliefTroop_FriendHeroData::purgeShared()
{
    if (!s_pFriendHeroData) return;
    ReliefTroop_FriendHeroData* pOld = s_pFriendHeroData;
    // Cleared before the release, so a shared() call made while the old object is being destroyed
    // cannot return it.
    s_pFriendHeroData = nullptr;
    pOld->release();
}

ReliefTroop_FriendHeroData::~ReliefTroop_FriendHeroData()
{
    // The comparison keeps the destruction of an old object from clearing the pointer to a newer
    // one.
    if (s_pFriendHeroData == this) s_pFriendHeroData = nullptr;
}

std::string ReliefTroop_FriendHeroData::getPostData_getHeroList(const std::string& strFriendID)
{
    return ns_ReliefTroopRequest::getPostData(
        "getFriendHeroCardAndTeamInfo",
        {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"FriendID", strFriendID}, {"Type", "1"}});
}

std::string ReliefTroop_FriendHeroData::getPostData_AddFriendHero(const std::string& strFriendID,
                                                                  const std::vector<std::string>& vecCardIDs)
{
    // Checked before building, because the builder would otherwise add an empty "HeroCardData"
    // array to the body.
    if (vecCardIDs.empty()) return std::string();
    return ns_ReliefTroopRequest::getPostData(
        "addTNFriendCard", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"FriendID", strFriendID}},
        "HeroCardData", vecCardIDs);
}

std::string ReliefTroop_FriendHeroData::getPostData_DeleteReliefHero(const std::vector<std::string>& vecFriendCardIDs)
{
    if (vecFriendCardIDs.empty()) return std::string();
    return ns_ReliefTroopRequest::getPostData("deleteTNFriendCard", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}},
                                              "FriendCardData", vecFriendCardIDs);
}
