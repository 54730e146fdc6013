#ifndef __RELIEF_TROOP_FRIEND_HERO_DATA_H__
#define __RELIEF_TROOP_FRIEND_HERO_DATA_H__

#include <string>
#include <vector>

#include "base/CCObject.h"

// The requests about single heroes: a friend's offer, borrowing some of them, returning relief
// heroes. Holds no data.
class ReliefTroop_FriendHeroData : public cocos2d::CCObject
{
public:
    static ReliefTroop_FriendHeroData* shared();
    static void purgeShared();
    ~ReliefTroop_FriendHeroData() override;

    // "getFriendHeroCardAndTeamInfo" with "Type" "1".
    std::string getPostData_getHeroList(const std::string& strFriendID);
    // "addTNFriendCard" with the friend's hero card ids in order; empty for no id.
    std::string getPostData_AddFriendHero(const std::string& strFriendID, const std::vector<std::string>& vecCardIDs);
    // "deleteTNFriendCard" with the friend card ids in order; empty for no id.
    std::string getPostData_DeleteReliefHero(const std::vector<std::string>& vecFriendCardIDs);

private:
    ReliefTroop_FriendHeroData() = default;
};

#endif
