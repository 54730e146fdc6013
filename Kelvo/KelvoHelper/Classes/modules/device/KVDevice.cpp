/*
 * Works out an identifier for the device and remembers it. The lookup goes from the environment
 * override to the remembered id, then to a machine id file and last to a UUID stored in the
 * writable folder. The source found is joined with the salt and digested through CKVMethod. The
 * statics below are shared by the class's methods, so a change of the machine id file must also
 * drop the remembered id.
 */
#include "modules/device/KVDevice.h"

#include <openssl/rand.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"
#include "platform/CCFileUtils.h"

namespace KelvoHelper {

namespace {
// Part of the digested text: changing one character gives every device without the environment
// override a new id.
const char* const kSalt = "Tarnels/desktop-device/1";
const char* const kSystemMachineIdFiles[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};

std::string s_cachedID;
// A flag apart from the path, because an empty custom path means "no machine id" while no custom
// path means the system's files.
bool s_customMachineIdFile = false;
std::string s_machineIdFile;

std::string trimmed(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The first line of a small file, trimmed; empty when unreadable.
std::string readFirstLine(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in) return std::string();
    char buffer[256];
    in.read(buffer, sizeof(buffer));
    // A file shorter than the buffer makes read fail, yet gcount still tells how many bytes
    // arrived. At most 256 bytes are looked at.
    std::string text(buffer, (size_t)in.gcount());
    return trimmed(text.substr(0, text.find('\n')));
}

std::string machineID()
{
    if (s_customMachineIdFile) return s_machineIdFile.empty() ? std::string() : readFirstLine(s_machineIdFile);
    for (const char* path : kSystemMachineIdFiles) {
        std::string id = readFirstLine(path);
        if (!id.empty()) return id;
    }
    return std::string();
}

bool isUUID(const std::string& text)
{
    // Checks the shape only: 36 characters, dashes at 8, 13, 18 and 23, hexadecimal digits of
    // either case elsewhere. The version digit is not examined.
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (text[i] == '-')) return false;
        if (!dash && !isxdigit((unsigned char)text[i])) return false;
    }
    return true;
}

// A version-4 UUID from OpenSSL's generator; empty when the generator fails.
std::string randomUUID()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof(bytes)) != 1) return std::string();
    // The high half of byte 6 becomes the version, so 0xab turns into 0x4b; the top two bits of
    // byte 8 become the variant, so 0xff turns into 0xbf.
    bytes[6] = (unsigned char)((bytes[6] & 0x0f) | 0x40);
    bytes[8] = (unsigned char)((bytes[8] & 0x3f) | 0x80);
    // 32 digits, 4 dashes and the terminating zero.
    char text[37];
    snprintf(text, sizeof(text),
             "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
             bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7],
             bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// Written beside and renamed over, so a crash never leaves half a UUID behind.
bool writeWhole(const std::string& path, const std::string& text)
{
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp.c_str(), std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text << '\n';
        // Flushing here brings a write error to light before the old file is replaced; the end of
        // this block then closes the file ahead of the rename.
        if (!out.flush()) return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        remove(temp.c_str());
        return false;
    }
    return true;
}

// The UUID kept in the writable folder, made and stored on first use. A damaged file is
// replaced; when it cannot be written the UUID still serves this run.
std::string keptUUID()
{
    std::string path = cocos2d::CCFileUtils::sharedFileUtils()->getWritablePath() + CKVDevice::uuidFileName();
    std::string kept = readFirstLine(path);
    if (isUUID(kept)) return kept;
    if (!kept.empty()) cocos2d::CCLog("CKVDevice::getDeviceID: %s is damaged; making a new one", path.c_str());
    std::string made = randomUUID();
    if (made.empty()) {
        cocos2d::CCLog("CKVDevice::getDeviceID: the random generator failed");
        return std::string();
    }
    if (!writeWhole(path, made))
        cocos2d::CCLog("CKVDevice::getDeviceID: cannot write %s; the id holds for this run only", path.c_str());
    return made;
}
}  // namespace

std::string CKVDevice::getDeviceID()
{
    const char* env = getenv("TARNELS_DEVICE_ID");
    // Checked before the remembered id and never stored in it, so a change of the variable takes
    // effect on the next call.
    if (env != NULL && env[0] != '\0') return env;
    if (!s_cachedID.empty()) return s_cachedID;

    std::string source = machineID();
    if (source.empty()) source = keptUUID();
    if (source.empty()) return std::string();
    std::string salted = source + kSalt;
    std::string digest = CKVMethod::getBufferMD5((const unsigned char*)salted.data(), salted.size());
    if (digest.empty()) {
        cocos2d::CCLog("CKVDevice::getDeviceID: no digest could be made");
        return std::string();
    }
    // Only a finished digest is remembered; after a failure the next call goes through the sources
    // again.
    s_cachedID = digest;
    return s_cachedID;
}

void CKVDevice::setMachineIdFile(const char* path)
{
    s_customMachineIdFile = path != NULL;
    // A std::string must not be assigned from a null pointer, so null is stored as the empty path
    // and the flag tells the two apart.
    s_machineIdFile = path != NULL ? path : "";
    s_cachedID.clear();
}

void CKVDevice::purgeCache() { s_cachedID.clear(); }

}  // namespace KelvoHelper
