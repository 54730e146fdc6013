/*
 * Wraps zlib's one-shot compress() and uncompress(); outLength is the room on entry and is
 * replaced only on success.
 */
#include "compress/BRZlibCompress.h"

#include <zlib.h>

#include "base/CCConsole.h"

bool BRZlibCompress::init()
{
    return true;
}

unsigned BRZlibCompress::getMaxCompressBufferSize(const unsigned char* /*in*/, unsigned length)
{
    return (unsigned)compressBound(length);
}

bool BRZlibCompress::compressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!in && length) {
        cocos2d::CCLog("ERROR : BRZlibCompress::compressBuffer() no input !!!");
        return false;
    }
    unsigned char none = 0;
    // zlib takes the room in here and hands back the bytes written. A null out becomes a room of 0
    // behind a valid pointer, which compress() answers with Z_BUF_ERROR.
    uLongf room = out ? outLength : 0;
    int rc = compress(out ? out : &none, &room, in ? in : &none, length);
    if (rc != Z_OK) {
        cocos2d::CCLog("ERROR : BRZlibCompress::compressBuffer() compress failed: %d !!!", rc);
        return false;
    }
    outLength = (unsigned)room;
    return true;
}

bool BRZlibCompress::decompressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!in && length) {
        cocos2d::CCLog("ERROR : BRZlibCompress::decompressBuffer() no input !!!");
        return false;
    }
    unsigned char none = 0;
    uLongf room = out ? outLength : 0;
    // The stream does not carry its plain size, so the caller must know it: too little room ends
    // in Z_BUF_ERROR.
    int rc = uncompress(out ? out : &none, &room, in ? in : &none, length);
    if (rc != Z_OK) {
        cocos2d::CCLog("ERROR : BRZlibCompress::decompressBuffer() uncompress failed: %d !!!", rc);
        return false;
    }
    outLength = (unsigned)room;
    return true;
}
