/*
 * Turns the earliest queued OpenSSL error into text and drops the rest of the queue.
 */
#include "crypt/BRCryptEvp.h"

#include <openssl/err.h>

namespace BRCryptEvp {

std::string lastError()
{
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return text;
}

}  // namespace BRCryptEvp
