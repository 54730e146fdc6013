#ifndef __KV_NETWORK_H__
#define __KV_NETWORK_H__

namespace KelvoHelper {

// The network status the game checks before requests and synchronisations. The desktop is
// always on Wi-Fi unless TARNELS_NET_STATUS (0, 1 or 2) or a test says otherwise.
class CKVNetwork
{
public:
    enum
    {
        kNetStatusNone = 0,
        kNetStatusMobile = 1,
        kNetStatusWifi = 2,
    };

    // 0 no network, 1 mobile data, 2 Wi-Fi.
    static int getNetStatus();

    // Tests: a status answered before the environment is read; -1 clears it.
    static void setNetStatusOverride(int status);
};

}  // namespace KelvoHelper

#endif
