#include "crypt/BRCryptEvp.h"

#include <openssl/err.h>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace BRCryptEvp {

namespace {
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

unsigned readWord(const unsigned char* at)
{
    return (unsigned)at[0] | ((unsigned)at[1] << 8) | ((unsigned)at[2] << 16) | ((unsigned)at[3] << 24);
}

void writeWord(unsigned value, unsigned char* at)
{
    for (int i = 0; i < 4; ++i) at[i] = (unsigned char)((value >> (8 * i)) & 0xFF);
}

// EVP counts in int; longer inputs go through in slices of whole blocks.
const size_t kSlice = 1u << 30;
}  // namespace

std::string lastError()
{
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return text;
}

bool ecb(const EVP_CIPHER* cipher, const unsigned char* key, bool encrypt, const unsigned char* in, size_t length,
         unsigned char* out)
{
    if (!cipher) return false;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key, NULL, encrypt ? 1 : 0, NULL) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        return false;
    }
    size_t done = 0;
    while (done < length) {
        size_t slice = length - done < kSlice ? length - done : kSlice;
        int written = 0;
        if (EVP_CipherUpdate(ctx.get(), out + done, &written, in + done, (int)slice) != 1 || (size_t)written != slice) {
            return false;
        }
        done += slice;
    }
    int tail = 0;
    return EVP_CipherFinal_ex(ctx.get(), out + done, &tail) == 1 && tail == 0;
}

unsigned long long chunkFramedSize(unsigned long long length, unsigned chunk)
{
    unsigned long long whole = length / chunk * chunk;
    return whole + (length % chunk ? chunk + 4 : 0);
}

bool chunkEncipher(const EVP_CIPHER* cipher, const unsigned char* key, unsigned chunk, const unsigned char* in,
                   unsigned length, unsigned char* out, unsigned& outLength)
{
    unsigned whole = length / chunk * chunk;
    unsigned rest = length - whole;
    if (whole && !ecb(cipher, key, true, in, whole, out)) return false;
    if (rest) {
        std::vector<unsigned char> last(chunk, 0);
        memcpy(last.data(), in + whole, rest);
        if (!ecb(cipher, key, true, last.data(), chunk, out + whole)) return false;
        writeWord(rest, out + whole + chunk);
    }
    outLength = (unsigned)chunkFramedSize(length, chunk);
    return true;
}

bool chunkFramingValid(unsigned chunk, const unsigned char* body, unsigned length)
{
    unsigned tail = length % chunk;
    if (tail == 0) return true;
    if (tail != 4 || length < chunk + 4) return false;
    unsigned rest = readWord(body + length - 4);
    return rest >= 1 && rest < chunk;
}

bool chunkDecipher(const EVP_CIPHER* cipher, const unsigned char* key, unsigned chunk, const unsigned char* body,
                   unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!chunkFramingValid(chunk, body, length)) return false;
    unsigned whole = length / chunk * chunk;
    if (whole && !ecb(cipher, key, false, body, whole, out)) return false;
    // The padded last chunk stays in out; only the length drops its padding.
    outLength = length % chunk ? whole - (chunk - readWord(body + whole)) : whole;
    return true;
}

}  // namespace BRCryptEvp
