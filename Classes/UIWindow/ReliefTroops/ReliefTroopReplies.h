#ifndef __RELIEF_TROOP_REPLIES_H__
#define __RELIEF_TROOP_REPLIES_H__

#include <string>
#include <vector>

#include "UIWindow/ReliefTroops/ReliefTroopData.h"

// The readers of the relief replies. A reply fails when its text is null, empty or unparsable or
// its "code" is not the integer 1; elements of arrays that are not objects are skipped.
namespace ns_ReliefTroopReply {
// Code 1, nothing else read (returning heroes).
bool isSuccess(const char* szReply);
// A friend's offered heroes, in reply order; "info" must be an object. The rows are replaced only
// on success.
bool readFriendHeroes(const char* szReply, std::vector<ReliefTroopHeroData>& rows);
// A friend's offered teams. With code 1 the list is emptied first; "info" must be an object.
bool readFriendTeams(const char* szReply, std::vector<ReliefTroopData>& teams);
// Borrowed heroes: the friend cards are stored (with no last use) in one write. A text "errMsg"
// goes to strMessage. "info" must be an object: without it the common failure text goes to
// strMessage.
bool storeBorrowedHeroes(const char* szReply, std::string& strMessage);
// A borrowed team: its first "FriendCardTeam", the "TNFriendHeroCards" and an object
// "TNFriendEquipment" are stored in one write. A text "errMsg" goes to strMessage. Code 1 is
// enough for success (without "info" nothing is stored); a failed write is a failure.
bool storeBorrowedTeam(const char* szReply, std::string& strMessage);
// Deletes the stored friend cards of the ids in one write: how many were deleted, or -1, with
// every card kept, when one could not be.
int deleteFriendCards(const std::vector<std::string>& vecIds);
}  // namespace ns_ReliefTroopReply

#endif
