/*
 * Fills a CCImage from a file, encoded bytes, raw pixels or text, ending each time in one tightly
 * packed RGBA buffer with its size. A file is read whole and handed to initWithImageData, which
 * copies raw pixels itself and passes anything else to decode. There the signature picks the
 * decoder, the header's size is checked against kMaxSide, and only then does SDL_image unpack the
 * pixels. Both initWithImageData and initWithString drop the old pixels and size first, so a
 * failed call leaves an empty picture, not the previous one.
 */
#include "platform/CCImage.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <webp/decode.h>
#include <cstring>
#include <string>
#include "label_nodes/CCTextRenderer.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

// PNG and JPEG store numbers high byte first: 00 00 01 2C reads as 300. The cast comes before the
// shift because a byte of 0x80 or more moved up 24 bits would not fit a signed int.
inline unsigned be16(const unsigned char* p) { return (unsigned)p[0] << 8 | p[1]; }
inline unsigned be32(const unsigned char* p) { return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3]; }

// The picture's size from its header, so a hostile header cannot make the decoder allocate
// gigabytes. False when the header is too short or names no size.
bool headerSize(CCImage::EImageFormat fmt, const unsigned char* d, int len, int& w, int& h)
{
    if (fmt == CCImage::kFmtPng) {
        // 24 bytes cover the 8-byte signature, the chunk's length and type, then width at 16 and
        // height at 20.
        if (len < 24 || memcmp(d + 12, "IHDR", 4) != 0) return false;
        unsigned uw = be32(d + 16), uh = be32(d + 20);
        // Larger values would turn negative in the int results.
        if (uw > 0x7fffffff || uh > 0x7fffffff) return false;
        w = (int)uw;
        h = (int)uh;
        return true;
    }
    if (fmt == CCImage::kFmtWebp) return WebPGetInfo(d, (size_t)len, &w, &h) != 0;
    if (fmt == CCImage::kFmtJpg) {
        // Walk the marker segments up to the first start-of-frame.
        int i = 2;
        // Four bytes must remain: the 0xFF, the marker code and the two-byte length read below.
        while (i + 3 < len) {
            if (d[i] != 0xFF) return false;
            unsigned char m = d[i + 1];
            // Extra 0xFF bytes may pad a marker, so step by one and let the second 0xFF act as the
            // lead byte.
            if (m == 0xFF) {
                ++i;
                continue;
            }
            // These markers stand alone, with no length after them.
            if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
                i += 2;
                continue;
            }
            if (m == 0xD9 || m == 0xDA) return false;  // image end or scan data before any frame
            unsigned segLen = be16(d + i + 2);
            // C4, C8 and CC lie in the start-of-frame range but do not start a frame, so their
            // bytes hold no size.
            bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (sof) {
                // The length counts itself (2), then precision (1), height (2) and width (2),
                // hence at least 7.
                if (i + 9 > len || segLen < 7) return false;
                h = (int)be16(d + i + 5);
                w = (int)be16(d + i + 7);
                return true;
            }
            // The length includes its own two bytes but not the marker. With FF E0 00 10 at offset
            // 2, segLen is 16 and the next marker is at 20. A length below 2 cannot be valid.
            if (segLen < 2) return false;
            i += 2 + (int)segLen;
        }
        return false;
    }
    return false;
}

}  // namespace

CCImage::CCImage() : m_nWidth(0), m_nHeight(0), m_nBitsPerComponent(0), m_bHasAlpha(false), m_bPreMulti(false) {}

CCImage::~CCImage() {}

CCImage::EImageFormat CCImage::detectFormat(const unsigned char* data, int len)
{
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The WebP test reads up to byte 11, so 12 bytes make all the signature tests below stay in
    // bounds.
    if (!data || len < 12) return kFmtUnKnown;
    if (memcmp(data, kPng, 8) == 0) return kFmtPng;
    if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return kFmtJpg;
    if (memcmp(data, "RIFF", 4) == 0 && memcmp(data + 8, "WEBP", 4) == 0) return kFmtWebp;
    return kFmtUnKnown;
}

bool CCImage::initWithImageFile(const char* strPath, EImageFormat imageType)
{
    if (!strPath) {
        CCLog("CCImage::initWithImageFile: no file name");
        return false;
    }
    std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(strPath);
    return initWithImageFileThreadSafe(fullPath.c_str(), imageType);
}

bool CCImage::initWithImageFileThreadSafe(const char* fullpath, EImageFormat imageType)
{
    CC_UNUSED_PARAM(imageType);  // the data tells its kind
    unsigned long size = 0;
    // The file utilities log a failed read themselves.
    unsigned char* data = fullpath ? CCFileUtils::sharedFileUtils()->getFileData(fullpath, "rb", &size) : NULL;
    if (!data) return false;
    // The upper bound keeps the cast to int from overflowing. The pixels end up in m_data, so the
    // file buffer can be freed right after.
    bool ok = size > 0 && size < 0x7fffffff && initWithImageData(data, (int)size);
    if (size == 0) CCLog("CCImage::initWithImageFile: %s is empty", fullpath);
    delete[] data;
    return ok;
}

bool CCImage::initWithImageData(void* pData, int nDataLen, EImageFormat eFmt, int nWidth, int nHeight,
                                int nBitsPerComponent)
{
    m_data.clear();
    m_nWidth = m_nHeight = 0;
    if (!pData || nDataLen <= 0) {
        CCLog("CCImage::initWithImageData: no data");
        return false;
    }
    if (eFmt == kFmtRawData) {
        // Extra bytes are accepted and ignored: a 2x2 picture needs 16 and takes the first 16. The
        // sides are bounded before the product is formed.
        if (nWidth <= 0 || nHeight <= 0 || nWidth > kMaxSide || nHeight > kMaxSide || nBitsPerComponent != 8 ||
            (long long)nDataLen < (long long)nWidth * nHeight * 4) {
            CCLog("CCImage::initWithImageData: raw data does not hold %dx%d RGBA pixels", nWidth, nHeight);
            return false;
        }
        const unsigned char* src = (const unsigned char*)pData;
        m_data.assign(src, src + (size_t)nWidth * nHeight * 4);
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        m_nBitsPerComponent = 8;
        m_bHasAlpha = true;
        m_bPreMulti = false;
        return true;
    }
    return decode((const unsigned char*)pData, nDataLen);
}

bool CCImage::decode(const unsigned char* data, int len)
{
    EImageFormat fmt = detectFormat(data, len);
    if (fmt == kFmtUnKnown) {
        CCLog("CCImage::initWithImageData: not a PNG, JPEG or WebP image");
        return false;
    }
    int w = 0, h = 0;
    if (!headerSize(fmt, data, len, w, h) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        CCLog("CCImage::initWithImageData: damaged header or refused size %dx%d", w, h);
        return false;
    }
    // The stream reads straight from data without copying, so the caller's buffer must stay alive
    // until the decoder returns.
    SDL_RWops* rw = SDL_RWFromConstMem(data, len);
    if (!rw) {
        CCLog("CCImage::initWithImageData: %s", SDL_GetError());
        return false;
    }
    SDL_Surface* loaded = fmt == kFmtPng ? IMG_LoadPNG_RW(rw) : fmt == kFmtJpg ? IMG_LoadJPG_RW(rw) : IMG_LoadWEBP_RW(rw);
    // The IMG_Load calls leave the stream open, so it is closed here whether or not decoding
    // worked.
    SDL_RWclose(rw);
    if (!loaded) {
        CCLog("CCImage::initWithImageData: cannot decode the image: %s", IMG_GetError());
        return false;
    }
    // Must be settled before the conversion, since the RGBA surface has an alpha mask for every
    // source. An alpha channel counts even if all its pixels are opaque; a palette counts once one
    // entry is not.
    bool alpha = loaded->format->Amask != 0 || SDL_HasColorKey(loaded);
    if (loaded->format->palette) {
        for (int i = 0; i < loaded->format->palette->ncolors; ++i)
            if (loaded->format->palette->colors[i].a != 255) alpha = true;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        CCLog("CCImage::initWithImageData: %s", SDL_GetError());
        return false;
    }
    m_nWidth = rgba->w;
    m_nHeight = rgba->h;
    m_data.resize((size_t)m_nWidth * m_nHeight * 4);
    // Copied row by row because a surface's pitch may exceed width * 4, while m_data has no
    // padding between rows.
    for (int y = 0; y < m_nHeight; ++y)
        memcpy(&m_data[(size_t)y * m_nWidth * 4], (unsigned char*)rgba->pixels + (size_t)y * rgba->pitch,
               (size_t)m_nWidth * 4);
    SDL_FreeSurface(rgba);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = alpha;
    m_bPreMulti = false;
    return true;
}

bool CCImage::initWithString(const char* pText, int nWidth, int nHeight, ETextAlign eAlignMask,
                             const char* pFontName, int nSize)
{
    m_data.clear();
    m_nWidth = m_nHeight = 0;
    CCTextBitmap bitmap;
    // The renderer logs its own failures.
    if (!CCTextRenderer::render(pText, nWidth, nHeight, eAlignMask, pFontName, nSize, bitmap)) return false;
    // Takes over the rendered buffer without copying the pixels.
    m_data.swap(bitmap.rgba);
    m_nWidth = bitmap.width;
    m_nHeight = bitmap.height;
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    m_bPreMulti = false;
    return true;
}

NS_CC_END
