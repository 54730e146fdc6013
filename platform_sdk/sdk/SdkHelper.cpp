#include "sdk/SdkHelper.h"

namespace SDK {
namespace Helper {

std::string getIP() { return "127.0.0.1"; }

}  // namespace Helper
}  // namespace SDK
