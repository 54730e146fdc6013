/*
 * Answers the network status from three sources in order: an override at or above 0, then a
 * non-empty TARNELS_NET_STATUS, then Wi-Fi. Both are consulted at each call, so a change shows in
 * the next answer.
 */
#include "modules/network/KVNetwork.h"

#include <cstdlib>
#include <cstring>
#include "base/CCConsole.h"

namespace KelvoHelper {

namespace {
int s_override = -1;

// The platform's three answers map to 0, 1 and 2; anything else counts as no network.
int statusFromText(const char* text)
{
    if (strcmp(text, "0") == 0) return CKVNetwork::kNetStatusNone;
    if (strcmp(text, "1") == 0) return CKVNetwork::kNetStatusMobile;
    if (strcmp(text, "2") == 0) return CKVNetwork::kNetStatusWifi;
    cocos2d::CCLog("CKVNetwork::getNetStatus: TARNELS_NET_STATUS \"%s\" is not 0, 1 or 2; no network", text);
    return CKVNetwork::kNetStatusNone;
}
}  // namespace

int CKVNetwork::getNetStatus()
{
    if (s_override >= 0) return s_override;
    const char* env = getenv("TARNELS_NET_STATUS");
    if (env != NULL && env[0] != '\0') return statusFromText(env);
    return kNetStatusWifi;
}

void CKVNetwork::setNetStatusOverride(int status)
{
    // A status above 2 is stored as 0, no network, while a negative one clears the override.
    if (status > kNetStatusWifi) status = kNetStatusNone;
    s_override = status < 0 ? -1 : status;
}

}  // namespace KelvoHelper
