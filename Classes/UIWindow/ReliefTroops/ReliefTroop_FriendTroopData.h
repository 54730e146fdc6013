#ifndef __RELIEF_TROOP_FRIEND_TROOP_DATA_H__
#define __RELIEF_TROOP_FRIEND_TROOP_DATA_H__

#include <string>

#include "base/CCObject.h"

// The requests about a friend's teams: the offer and borrowing one. Holds no data.
class ReliefTroop_FriendTroopData : public cocos2d::CCObject
{
public:
    static ReliefTroop_FriendTroopData* shared();
    static void purgeShared();
    ~ReliefTroop_FriendTroopData() override;

    // "getFriendHeroCardAndTeamInfo" with "Type" "2".
    std::string getPostData_FriendTropList(const std::string& strFriendID);
    // "addOrAlterFriendCardTeam" for the friend's team.
    std::string getPostData_SelectFriendTrop(const std::string& strTNCardTeamID);

private:
    ReliefTroop_FriendTroopData() = default;
};

#endif
