#ifndef __TARNELS_SDK_HELPER_H__
#define __TARNELS_SDK_HELPER_H__

#include <string>

// STAND-IN: the channel-store glue's device helpers, as far as the session delegate needs them.
// The issue that builds the game SDK facade replaces this file.
namespace SDK {
namespace Helper {

// The device's IP address text; the desktop stand-in answers the loopback address.
std::string getIP();

}  // namespace Helper
}  // namespace SDK

#endif
