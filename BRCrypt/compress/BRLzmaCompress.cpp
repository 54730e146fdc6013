#include "compress/BRLzmaCompress.h"

#include <lzma.h>

#include <algorithm>

#include "base/CCConsole.h"

namespace {

const unsigned kPropsSize = 5;
const uint32_t kDictSize = 65536;

// Owns a liblzma stream for one call.
struct LzmaStream
{
    lzma_stream strm = LZMA_STREAM_INIT;
    ~LzmaStream() { lzma_end(&strm); }
};

void writeProps(const lzma_options_lzma& opt, unsigned char* props)
{
    props[0] = (unsigned char)((opt.pb * 5 + opt.lp) * 9 + opt.lc);
    for (int i = 0; i < 4; ++i) props[1 + i] = (unsigned char)(opt.dict_size >> (8 * i));
}

bool readProps(const unsigned char* props, lzma_options_lzma& opt)
{
    unsigned d = props[0];
    if (d >= 9 * 5 * 5) return false;
    opt.lc = d % 9;
    d /= 9;
    opt.lp = d % 5;
    opt.pb = d / 5;
    opt.dict_size = (uint32_t)props[1] | ((uint32_t)props[2] << 8) | ((uint32_t)props[3] << 16) |
                    ((uint32_t)props[4] << 24);
    return true;
}

}  // namespace

bool BRLzmaCompress::init()
{
    return true;
}

unsigned BRLzmaCompress::getMaxCompressBufferSize(const unsigned char* /*in*/, unsigned length)
{
    return length + length / 3 + 133;
}

bool BRLzmaCompress::compressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!out || outLength < kPropsSize || (!in && length)) {
        cocos2d::CCLog("ERROR : BRLzmaCompress::compressBuffer() no input or no room for the properties !!!");
        return false;
    }
    // The coder's usual settings with a 64 KB dictionary; LZMA1EXT without the end-marker
    // flag writes the stream with no end marker.
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, 5);
    opt.dict_size = kDictSize;
    opt.ext_flags = 0;
    lzma_set_ext_size(opt, UINT64_MAX);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};

    LzmaStream s;
    lzma_ret rc = lzma_raw_encoder(&s.strm, filters);
    if (rc != LZMA_OK) {
        cocos2d::CCLog("ERROR : BRLzmaCompress::compressBuffer() encoder not made: %d !!!", (int)rc);
        return false;
    }
    writeProps(opt, out);
    s.strm.next_in = in;
    s.strm.avail_in = length;
    s.strm.next_out = out + kPropsSize;
    s.strm.avail_out = outLength - kPropsSize;
    rc = lzma_code(&s.strm, LZMA_FINISH);
    if (rc != LZMA_STREAM_END) {
        cocos2d::CCLog("ERROR : BRLzmaCompress::compressBuffer() %u bytes not coded in %u bytes: %d !!!", length,
                       outLength, (int)rc);
        return false;
    }
    outLength = kPropsSize + (unsigned)s.strm.total_out;
    return true;
}

bool BRLzmaCompress::decompressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, 5);
    if (!in || length < kPropsSize || !readProps(in, opt)) {
        cocos2d::CCLog("ERROR : BRLzmaCompress::decompressBuffer() invalid properties !!!");
        return false;
    }
    // outLength is taken as the plain size. A dictionary beyond it is never used, so a damaged
    // dictionary size cannot make the decoder allocate more.
    opt.dict_size = std::max<uint32_t>(4096, std::min<uint32_t>(opt.dict_size, std::max(outLength, 4096u)));
    opt.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(opt, outLength);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (!out && outLength) {
        cocos2d::CCLog("ERROR : BRLzmaCompress::decompressBuffer() no buffer !!!");
        return false;
    }

    LzmaStream s;
    lzma_ret rc = lzma_raw_decoder(&s.strm, filters);
    if (rc != LZMA_OK) {
        cocos2d::CCLog("ERROR : BRLzmaCompress::decompressBuffer() decoder not made: %d !!!", (int)rc);
        return false;
    }
    s.strm.next_in = in + kPropsSize;
    s.strm.avail_in = length - kPropsSize;
    s.strm.next_out = out;
    s.strm.avail_out = outLength;
    // Ends at the plain size, or when the input runs out first; outLength keeps its value.
    for (;;) {
        const uint64_t before = s.strm.total_in + s.strm.total_out;
        rc = lzma_code(&s.strm, LZMA_RUN);
        if (rc == LZMA_STREAM_END || rc == LZMA_BUF_ERROR) return true;
        if (rc == LZMA_OK) {
            if (s.strm.avail_out == 0 || s.strm.total_in + s.strm.total_out == before) return true;
            continue;
        }
        // Cut short on purpose: the check that the stream ends at the plain size fails.
        if (rc == LZMA_DATA_ERROR && s.strm.total_out == outLength) return true;
        cocos2d::CCLog("ERROR : BRLzmaCompress::decompressBuffer() damaged stream: %d !!!", (int)rc);
        return false;
    }
}
