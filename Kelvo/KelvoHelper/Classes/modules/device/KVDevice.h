#ifndef __KV_DEVICE_H__
#define __KV_DEVICE_H__

#include <string>

namespace KelvoHelper {

// The device identifier every server request carries. On the desktop it is the upper-case MD5
// of the machine id and a program salt; without a machine id, of a random UUID kept in the
// writable folder. TARNELS_DEVICE_ID, when set, is used as it stands (tests, two clients on
// one machine).
class CKVDevice
{
public:
    // The same text on every call of a run and across runs; empty only when no digest could
    // be made (logged).
    static std::string getDeviceID();

    // Tests: read the machine id from this file instead of the system's (an empty path means
    // none); null restores the system's files. Clears the remembered id.
    static void setMachineIdFile(const char* path);
    // Forgets the id worked out so far, as a new start would.
    static void purgeCache();

    // The file in the writable folder that keeps the UUID.
    static const char* uuidFileName() { return "TarnelsDeviceUUID.txt"; }
};

}  // namespace KelvoHelper

#endif
