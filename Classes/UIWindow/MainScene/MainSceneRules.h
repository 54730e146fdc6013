#ifndef __MAIN_SCENE_RULES_H__
#define __MAIN_SCENE_RULES_H__

#include <string>

// The rules behind the town hubs' badges and pickup buttons, read from the player's records and
// the definitions at the moment of the call; both hubs ask them.
namespace ns_MainSceneRules {

// Whether a stamina pickup window holds the local clock and the player has not picked it up in
// today's window; the amount of that window (left alone when false).
bool canPickupStamina(int* pAmount);
// The pickup window to name: the coming one between windows, the next one inside a window;
// empty for an empty pickup table.
std::string nextPickupWindow();
// Whether a month card still running has not been picked up in the current game day.
bool canPickupMonthCard();
// An achievement stage reached and not yet collected.
bool hasAchievementToCollect();
// A hero card of the college that can evolve, or, up to level 10, level up with an experience
// card in the storage.
bool hasHeroCollegeWork();
// A finished, uncollected step of a running limited gift.
bool hasLimitedGiftToCollect();

// The fetches both hubs send before opening a window, and what their replies do: store the
// data, then open the mail, lottery, store or friends window (the lottery and the store only
// on a reply they could read, noting the request's outcome for the guide).
enum E_HubFetch
{
    eHubFetch_Mail,
    eHubFetch_Lottery,
    eHubFetch_Store,
    eHubFetch_Friends,
};
void applyFetchReply(E_HubFetch eFetch, void* pData);

}  // namespace ns_MainSceneRules

#endif
