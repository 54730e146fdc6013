/*
 * Fits the brqlz block coder to the BRCompress interface: outLength goes in as the room and is
 * replaced by the result only on success.
 */
#include "compress/BRQlzCompress.h"

#include "base/CCConsole.h"
#include "compress/BRQuickLZ.h"

bool BRQlzCompress::init()
{
    return true;
}

unsigned BRQlzCompress::getMaxCompressBufferSize(const unsigned char* /*in*/, unsigned length)
{
    return length + (unsigned)brqlz::kOverhead;
}

bool BRQlzCompress::compressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    // Handled here because brqlz::compress() answers 0 for an empty input as well as for a
    // failure; decompressBuffer() mirrors it, so empty data makes an empty block.
    if (length == 0) {
        outLength = 0;
        return true;
    }
    // The coder answers 0 for inputs beyond its limit; that is a failure, not an empty result.
    if (!in || !out || length >= brqlz::kMaxInput) {
        cocos2d::CCLog("ERROR : BRQlzCompress::compressBuffer() no buffer or %u bytes too many !!!", length);
        return false;
    }
    size_t written = brqlz::compress(in, length, out, outLength);
    if (written == 0) {
        cocos2d::CCLog("ERROR : BRQlzCompress::compressBuffer() %u bytes do not fit in %u bytes !!!", length, outLength);
        return false;
    }
    outLength = (unsigned)written;
    return true;
}

bool BRQlzCompress::decompressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (length == 0) {
        outLength = 0;
        return true;
    }
    size_t plain = 0;
    // A null out counts as no room, so a block with plain bytes is refused before anything is
    // written; a failure leaves outLength unchanged for the message.
    if (!brqlz::decompress(in, length, out, out ? outLength : 0, plain)) {
        cocos2d::CCLog("ERROR : BRQlzCompress::decompressBuffer() damaged block or %u bytes of room too small !!!",
                       outLength);
        return false;
    }
    outLength = (unsigned)plain;
    return true;
}
