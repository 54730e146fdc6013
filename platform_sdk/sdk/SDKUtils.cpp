/*
 * Turns byte strings into text forms and back (Base64, MD5 digits, URL escapes) and searches the
 * system's interface list for an IPv4 or hardware address. The functions are static and share only
 * constant tables, so they can be called in any order. Failure comes back as a value, not as an
 * error: an empty string from the decoder, the digest and the hardware address, the loopback
 * address from getIP().
 */
#include "SDKUtils.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <openssl/evp.h>

#include <cstdio>

namespace {
// A character's position is its 6-bit value, so this order must match the ranges in base64Value():
// 'a' sits at 26, '0' at 52.
const char c_szBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char* const c_szBundleId = "net.tarnels.client";

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // Also the answer for '=', so padding in a wrong place makes decodeBase64String() give up.
    return -1;
}

}  // namespace

std::string SDKUtils::encodeBase64String(const std::string& text)
{
    std::string out;
    out.reserve((text.size() + 2) / 3 * 4);
    size_t i = 0;
    // Three bytes form 24 bits, cut into four 6-bit values: "Man" is 0x4D616E, giving 19, 22, 5
    // and 46, hence "TWFu".
    for (; i + 2 < text.size(); i += 3) {
        unsigned int v = ((unsigned char)text[i] << 16) | ((unsigned char)text[i + 1] << 8) | (unsigned char)text[i + 2];
        out += c_szBase64[(v >> 18) & 63];
        out += c_szBase64[(v >> 12) & 63];
        out += c_szBase64[(v >> 6) & 63];
        out += c_szBase64[v & 63];
    }
    size_t rest = text.size() - i;
    if (rest > 0) {
        // The one or two bytes left over are read as if zero bits followed: "M" gives 19 and 16,
        // hence "TQ==".
        unsigned int v = (unsigned char)text[i] << 16;
        if (rest == 2) v |= (unsigned char)text[i + 1] << 8;
        out += c_szBase64[(v >> 18) & 63];
        out += c_szBase64[(v >> 12) & 63];
        out += rest == 2 ? c_szBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string SDKUtils::decodeBase64String(const std::string& text)
{
    if (text.size() % 4 != 0) return std::string();
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int nPad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding only at the very end, at most two.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++nPad;
                continue;
            }
            // Once a '=' was seen, the group may hold nothing else: "TQ=A" is refused.
            if (nPad > 0) return std::string();
            v[k] = base64Value(c);
            if (v[k] < 0) return std::string();
        }
        unsigned int n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += (char)((n >> 16) & 0xFF);
        // Each '=' takes one byte off the group, so "TQ==" yields just "M".
        if (nPad < 2) out += (char)((n >> 8) & 0xFF);
        if (nPad < 1) out += (char)(n & 0xFF);
    }
    return out;
}

std::string SDKUtils::encryptMD5String(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int nLength = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &nLength, EVP_md5(), nullptr)) return std::string();
    static const char c_szHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < nLength; ++i) {
        out += c_szHex[digest[i] >> 4];
        out += c_szHex[digest[i] & 15];
    }
    return out;
}

std::string SDKUtils::getIP()
{
    struct ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0) return "127.0.0.1";
    std::string strAddress = "127.0.0.1";
    for (struct ifaddrs* p = pList; p; p = p->ifa_next) {
        // An entry can come without an address, so the pointer is tested before the family is
        // read.
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET) continue;
        if ((p->ifa_flags & IFF_LOOPBACK) || !(p->ifa_flags & IFF_UP)) continue;
        char buffer[INET_ADDRSTRLEN];
        const struct sockaddr_in* pIn = (const struct sockaddr_in*)p->ifa_addr;
        if (inet_ntop(AF_INET, &pIn->sin_addr, buffer, sizeof(buffer))) {
            strAddress = buffer;
            break;
        }
    }
    // The loop leaves by break, not by return, so that the list is freed on both ways out.
    freeifaddrs(pList);
    return strAddress;
}

std::string SDKUtils::getMac()
{
    struct ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0) return std::string();
    std::string strMac;
    for (struct ifaddrs* p = pList; p && strMac.empty(); p = p->ifa_next) {
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_PACKET || (p->ifa_flags & IFF_LOOPBACK)) continue;
        const struct sockaddr_ll* pLink = (const struct sockaddr_ll*)p->ifa_addr;
        // The format and the 13-byte buffer below fit exactly six bytes: 12 digits and the
        // terminator.
        if (pLink->sll_halen != 6) continue;
        char buffer[13];
        snprintf(buffer, sizeof(buffer), "%02x%02x%02x%02x%02x%02x", pLink->sll_addr[0], pLink->sll_addr[1],
                 pLink->sll_addr[2], pLink->sll_addr[3], pLink->sll_addr[4], pLink->sll_addr[5]);
        strMac = buffer;
    }
    freeifaddrs(pList);
    return strMac;
}

std::string SDKUtils::getBundleId()
{
    return c_szBundleId;
}

std::string SDKUtils::UrlEncode(const std::string& text)
{
    static const char c_szHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would make c >> 4 a negative index. Byte 0xC3 becomes
    // "%C3".
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += (char)c;
        } else if (c == ' ') {
            // This can't be confused with a real plus sign, which takes the last branch and
            // becomes "%2B".
            out += '+';
        } else {
            out += '%';
            out += c_szHex[c >> 4];
            out += c_szHex[c & 15];
        }
    }
    return out;
}
