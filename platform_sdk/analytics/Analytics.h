#ifndef __TARNELS_ANALYTICS_H__
#define __TARNELS_ANALYTICS_H__

// The analytics facade: the only way game code reaches the analytics service.
namespace Analytics {
namespace Account {

// Sets the level of the service's account object for that id; false when there is none.
bool setLevel(const char* accountId, int level);

}  // namespace Account
}  // namespace Analytics

#endif
