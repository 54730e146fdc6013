#include "gallery_shot.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "cocos2d.h"
#include "platform/CCImage.h"
#include "window_test_env.h"

USING_NS_CC;

namespace gallery {

namespace {

const int kFrames = 45;  // long enough for opening fades to end

// Sample arguments of the windows that show nothing without them.
cc_params sampleParams(int nId)
{
    cc_params p;
    switch (nId) {
    case 12:  // message box: one Confirm and the no-network text
        p.push_back(5);
        p.push_back("网络连接失败，请检查网络后重试。");
        break;
    case 24:  // world map of the sample chapter
        p.push_back(1);
        p.push_back(1);
        break;
    case 26:  // stage window and team selection of the sample scene's first stage
    case 27:
        for (int n : {1, 1, 101, 0}) p.push_back(n);
        break;
    default:
        break;
    }
    return p;
}

}  // namespace

Shot shootWindow(int nId, Picture& picture)
{
    const E_UIWindowId eId = static_cast<E_UIWindowId>(nId);
    wndtest::WindowEnv env(kWidth, kHeight, testkit::Harness::kPixels);
    CUIWindow* pWindow = env.manager()->FetchUIWnd(eId, true);
    if (!pWindow) return Shot::NotOpened;
    if (dynamic_cast<CGuiStandIn*>(pWindow)) return Shot::StandIn;
    cc_params params = sampleParams(nId);
    env.manager()->pushUIWnd(eId, params.size() ? &params : nullptr);
    env.step(kFrames);
    if (!env.manager()->isUIWndOnStack(eId)) return Shot::NotOpened;
    return env.harness().readFrame(picture.rgba, picture.width, picture.height) ? Shot::Drawn : Shot::NoFrame;
}

bool writePng(const std::string& path, const Picture& picture)
{
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(picture.width * 4 + 1) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);
        const unsigned char* row = &picture.rgba[static_cast<size_t>(y) * picture.width * 4];
        raw.insert(raw.end(), row, row + picture.width * 4);
    }
    uLongf packedSize = compressBound(raw.size());
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), raw.size(), 6) != Z_OK) return false;
    packed.resize(packedSize);

    std::ofstream out(path, std::ios::binary);
    auto be32 = [&out](uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    auto chunk = [&out, &be32](const char* kind, const std::vector<unsigned char>& data) {
        be32(static_cast<uint32_t>(data.size()));
        out.write(kind, 4);
        if (!data.empty()) out.write(reinterpret_cast<const char*>(data.data()), data.size());
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(kind), 4);
        if (!data.empty()) crc = crc32(crc, data.data(), data.size());
        be32(static_cast<uint32_t>(crc));
    };
    out.write("\x89PNG\r\n\x1a\n", 8);
    std::vector<unsigned char> header(13, 0);
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<unsigned char>(picture.width >> (24 - 8 * i));
        header[4 + i] = static_cast<unsigned char>(picture.height >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return bool(out);
}

bool readPng(const std::string& path, Picture& picture)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CCImage image;
    if (bytes.empty() || !image.initWithImageData(bytes.data(), static_cast<int>(bytes.size())) || !image.getData()) {
        return false;
    }
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    picture.rgba.assign(image.getData(), image.getData() + static_cast<size_t>(picture.width) * picture.height * 4);
    return true;
}

Picture shrink(const Picture& in, int factor)
{
    Picture out;
    out.width = in.width / factor;
    out.height = in.height / factor;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        sum += in.rgba[(static_cast<size_t>(y * factor + dy) * in.width + x * factor + dx) * 4 + c];
                    }
                }
                out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<unsigned char>(sum / (factor * factor));
            }
        }
    }
    return out;
}

void paste(Picture& sheet, const Picture& tile, int left, int top)
{
    for (int y = 0; y < tile.height && top + y < sheet.height; ++y) {
        std::memcpy(&sheet.rgba[(static_cast<size_t>(top + y) * sheet.width + left) * 4],
                    &tile.rgba[static_cast<size_t>(y) * tile.width * 4], static_cast<size_t>(tile.width) * 4);
    }
}

void caption(Picture& sheet, const std::string& text, int left, int top)
{
    CCImage image;
    if (!image.initWithString(text.c_str(), 0, 0, CCImage::kAlignLeft, "", 14) || !image.getData()) return;
    const int w = image.getWidth(), h = image.getHeight();
    const unsigned char* px = image.getData();
    for (int y = 0; y < h && top + y < sheet.height; ++y) {
        for (int x = 0; x < w && left + x < sheet.width; ++x) {
            const int a = px[(y * w + x) * 4 + 3];
            unsigned char* d = &sheet.rgba[(static_cast<size_t>(top + y) * sheet.width + left + x) * 4];
            for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((255 * a + d[c] * (255 - a)) / 255);
        }
    }
}

}  // namespace gallery
