#include "sdk/SdkHelper.h"

#include "sdk/SDKUtils.h"

namespace SDK {
namespace Helper {

std::string getIP()
{
    return SDKUtils::getIP();
}

}  // namespace Helper
}  // namespace SDK
