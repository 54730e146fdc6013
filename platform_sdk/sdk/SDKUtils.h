#ifndef __TARNELS_SDK_UTILS_H__
#define __TARNELS_SDK_UTILS_H__

#include <string>

// The native utility set of the channel-store glue: Base64, MD5, the device's addresses, the
// bundle id and URL encoding. Texts are UTF-8 bytes throughout.
class SDKUtils
{
public:
    // Standard Base64 with padding.
    static std::string encodeBase64String(const std::string& text);
    // The decoded bytes; "" for text that is not Base64.
    static std::string decodeBase64String(const std::string& text);
    // 32 lower-case hexadecimal characters.
    static std::string encryptMD5String(const std::string& text);
    // The first IPv4 address of an interface that is up and not loopback, else "127.0.0.1".
    static std::string getIP();
    // The first hardware address of an interface that is not loopback, as 12 lower-case
    // hexadecimal characters; "" when there is none.
    static std::string getMac();
    static std::string getBundleId();
    // Letters, digits and "-._~" stay; a space becomes "+"; every other byte "%XX".
    static std::string UrlEncode(const std::string& text);
};

#endif
