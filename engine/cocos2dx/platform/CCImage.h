#ifndef __CC_IMAGE_H__
#define __CC_IMAGE_H__

#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

// A decoded picture: PNG, JPEG or WebP, the kind found from the data itself, or raw RGBA.
// Pixels are always straight (non-premultiplied) RGBA8888, top row first; hasAlpha tells
// whether the source carried an alpha channel.
class CCImage : public CCObject
{
public:
    CCImage();
    ~CCImage();

    enum EImageFormat
    {
        kFmtJpg = 0,
        kFmtPng,
        kFmtTiff,
        kFmtWebp,
        kFmtRawData,
        kFmtUnKnown
    };

    // Where text sits in its box: low nibble 1 left, 2 right, 3 centre; high nibble 1 top,
    // 2 bottom, 3 centre.
    enum ETextAlign
    {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    // The largest side decoded; larger pictures are refused before any pixel is allocated.
    static const int kMaxSide = 8192;

    // Reads the file through the file utilities and decodes it.
    bool initWithImageFile(const char* strPath, EImageFormat imageType = kFmtPng);
    bool initWithImageFileThreadSafe(const char* fullpath, EImageFormat imageType = kFmtPng);
    // Encoded bytes of a known or unknown kind (the data decides), or raw RGBA8888 pixels of
    // nWidth x nHeight with eFmt kFmtRawData and 8 bits per component.
    bool initWithImageData(void* pData, int nDataLen, EImageFormat eFmt = kFmtUnKnown, int nWidth = 0,
                           int nHeight = 0, int nBitsPerComponent = 8);

    // Renders text with the platform text renderer: white glyphs, straight alpha, in a box of
    // nWidth x nHeight pixels (0: as large as the text) at nSize pixels. An empty text gives
    // an empty image and true; a bad size or an unusable font false, with a log line.
    bool initWithString(const char* pText, int nWidth = 0, int nHeight = 0, ETextAlign eAlignMask = kAlignCenter,
                        const char* pFontName = 0, int nSize = 0);

    unsigned char* getData() { return m_data.empty() ? NULL : m_data.data(); }
    int getDataLen() { return (int)m_data.size(); }
    bool hasAlpha() { return m_bHasAlpha; }
    bool isPremultipliedAlpha() { return m_bPreMulti; }
    unsigned short getWidth() { return (unsigned short)m_nWidth; }
    unsigned short getHeight() { return (unsigned short)m_nHeight; }
    int getBitsPerComponent() { return m_nBitsPerComponent; }

    // The kind of encoded data by its signature, kFmtUnKnown when none matches.
    static EImageFormat detectFormat(const unsigned char* data, int len);

private:
    bool decode(const unsigned char* data, int len);

    std::vector<unsigned char> m_data;
    int m_nWidth;
    int m_nHeight;
    int m_nBitsPerComponent;
    bool m_bHasAlpha;
    bool m_bPreMulti;
};

NS_CC_END

#endif
