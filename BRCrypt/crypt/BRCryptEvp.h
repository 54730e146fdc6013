#ifndef __BR_CRYPT_EVP_H__
#define __BR_CRYPT_EVP_H__

#include <string>

// OpenSSL helpers shared by the algorithms of the crypt module (not a public header).
namespace BRCryptEvp {

// The last OpenSSL error as text, clearing the queue.
std::string lastError();

}  // namespace BRCryptEvp

#endif
