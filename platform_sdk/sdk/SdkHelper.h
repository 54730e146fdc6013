#ifndef __TARNELS_SDK_HELPER_H__
#define __TARNELS_SDK_HELPER_H__

#include <string>

// The channel-store glue's device helpers for the game.
namespace SDK {
namespace Helper {

// The device's IP address text (SDKUtils::getIP).
std::string getIP();

}  // namespace Helper
}  // namespace SDK

#endif
