#include "label_nodes/CCTextRenderer.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include "base/CCConsole.h"
#include "label_nodes/CCFontRegistry.h"
#include "label_nodes/ccUTF8.h"

NS_CC_BEGIN

namespace {

struct Layout
{
    std::vector<std::string> lines;
    std::vector<int> widths;
    int lineSkip = 0;
    int fontHeight = 0;
    int textWidth = 0;
    int textHeight = 0;
};

TTF_Font* openFont(const char* who, const char* fontName, int pixelSize)
{
    if (pixelSize <= 0 || pixelSize > CCTextRenderer::kMaxPixelSize) {
        CCLog("%s: font size %d out of range", who, pixelSize);
        return NULL;
    }
    CCFontRegistry* registry = CCFontRegistry::shared();
    TTF_Font* font = registry->openFont(registry->faceForName(fontName), pixelSize);
    if (!font) CCLog("%s: no font for \"%s\"", who, fontName ? fontName : "");
    return font;
}

int textWidth(TTF_Font* font, const std::string& s)
{
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Cuts one paragraph (no newlines) into lines no wider than maxWidth where it can.
void breakParagraph(TTF_Font* font, const std::string& para, int maxWidth, std::vector<std::string>& lines)
{
    if (maxWidth <= 0 || para.empty()) {
        lines.push_back(para);
        return;
    }
    const char* const base = para.c_str();
    const char* const end = base + para.size();
    size_t pos = 0;
    while (pos < para.size()) {
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(font, base + pos, maxWidth, &extent, &count) != 0) count = 0;

        // Walk the characters that fit, remembering the last place a line may end.
        const char* p = base + pos;
        unsigned int prev = 0;
        size_t lastBreak = 0;
        bool allFit = true;
        for (int n = 0; p < end; ++n) {
            const char* at = p;
            unsigned int cp = cc_utf8_next(p, end);
            size_t offset = at - (base + pos);
            if (offset > 0 && cc_utf8_line_break_allowed(prev, cp)) lastBreak = offset;
            if (n == count) {
                allFit = false;  // cp is the first character that does not fit
                break;
            }
            prev = cp;
        }
        if (allFit) {
            lines.push_back(para.substr(pos));
            return;
        }
        size_t cut = lastBreak;
        if (cut == 0) {
            // No break point in reach: cut the word where it overflows, at least one character.
            const char* q = base + pos;
            if (count > 0) {
                for (int i = 0; i < count && q < end; ++i) cc_utf8_next(q, end);
            } else {
                cc_utf8_next(q, end);
            }
            cut = q - (base + pos);
        }
        std::string line = para.substr(pos, cut);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
        pos += cut;
        while (pos < para.size() && para[pos] == ' ') ++pos;  // the spaces of a wrap are not shown
    }
}

bool layOutUncached(const char* who, const char* text, int boxWidth, const char* fontName, int pixelSize,
                    Layout& out, TTF_Font*& font)
{
    font = NULL;
    std::string clean = cc_utf8_sanitize(text ? text : "", text ? strlen(text) : 0);
    if (clean.empty()) return true;
    font = openFont(who, fontName, pixelSize);
    if (!font) return false;
    std::replace(clean.begin(), clean.end(), '\t', ' ');

    size_t start = 0;
    while (true) {
        size_t nl = clean.find_first_of("\r\n", start);
        std::string para = clean.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        breakParagraph(font, para, std::max(boxWidth, 0), out.lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
        if (clean[nl] == '\r' && start < clean.size() && clean[start] == '\n') ++start;
    }
    out.lineSkip = TTF_FontLineSkip(font);
    out.fontHeight = TTF_FontHeight(font);
    for (const std::string& line : out.lines) {
        out.widths.push_back(textWidth(font, line));
        out.textWidth = std::max(out.textWidth, out.widths.back());
    }
    out.textHeight = (int)(out.lines.size() - 1) * out.lineSkip + out.fontHeight;
    return true;
}

// Laid-out texts by font face, size, box width and text. Windows set the same texts each time
// they open, and shaping a line costs far more than finding it here. Bounded: emptied when full.
class LayoutCache
{
public:
    static const size_t kMaxEntries = 2048;

    bool find(const std::string& key, Layout& out)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::unordered_map<std::string, Layout>::const_iterator it = m_layouts.find(key);
        if (it == m_layouts.end()) return false;
        out = it->second;
        return true;
    }
    // Measuring wants the sizes only: copying the lines would cost more than the look-up.
    bool findSize(const std::string& key, bool& empty, int& textWidth, int& textHeight)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::unordered_map<std::string, Layout>::const_iterator it = m_layouts.find(key);
        if (it == m_layouts.end()) return false;
        empty = it->second.lines.empty();
        textWidth = it->second.textWidth;
        textHeight = it->second.textHeight;
        return true;
    }
    void store(const std::string& key, const Layout& layout)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_layouts.size() >= kMaxEntries) m_layouts.clear();
        m_layouts[key] = layout;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::string, Layout> m_layouts;
};

LayoutCache& layoutCache()
{
    static LayoutCache cache;
    return cache;
}

// Written into the caller's string, whose room a kept buffer brings from one text to the next.
void layoutKey(std::string& key, const char* text, int boxWidth, const char* fontName, int pixelSize)
{
    const CCFontFace& face = CCFontRegistry::shared()->faceForName(fontName);
    char numbers[48];  // room for a long and two ints with their commas
    char* const last = numbers + sizeof(numbers);
    // Each number leaves room for the comma after it, even where it would not fit.
    char* end = std::to_chars(numbers, last - 2, face.index).ptr;
    *end++ = ',';
    end = std::to_chars(end, last - 1, pixelSize).ptr;
    *end++ = ',';
    end = std::to_chars(end, last, boxWidth).ptr;
    const size_t nNumbers = end - numbers;
    const size_t textLength = strlen(text);
    key.clear();
    key.reserve(face.file.size() + nNumbers + textLength + 2);
    key += face.file;
    key += '\0';
    key.append(numbers, nNumbers);
    key += '\0';
    key.append(text, textLength);
}

// The key buffer of measuring, which labels do on every change of text.
std::string& measureKeyBuffer()
{
    static thread_local std::string s_key;
    return s_key;
}

// The font comes back only when wantFont is set (drawing needs it, measuring does not).
bool layOut(const char* who, const char* text, int boxWidth, const char* fontName, int pixelSize, Layout& out,
            TTF_Font*& font, bool wantFont)
{
    font = NULL;
    if (!text || !*text || pixelSize <= 0 || pixelSize > CCTextRenderer::kMaxPixelSize)
        return layOutUncached(who, text, boxWidth, fontName, pixelSize, out, font);
    std::string key;
    layoutKey(key, text, boxWidth, fontName, pixelSize);
    if (layoutCache().find(key, out)) {
        if (!wantFont) return true;
        font = openFont(who, fontName, pixelSize);
        return font != NULL;
    }
    if (!layOutUncached(who, text, boxWidth, fontName, pixelSize, out, font)) return false;
    layoutCache().store(key, out);
    return true;
}

void imageSize(bool empty, int textWidth, int textHeight, int boxWidth, int boxHeight, int& width, int& height)
{
    width = std::min(boxWidth > 0 ? boxWidth : textWidth, (int)CCTextRenderer::kMaxSide);
    height = std::min(boxHeight > 0 ? boxHeight : textHeight, (int)CCTextRenderer::kMaxSide);
    if (empty || width <= 0 || height <= 0) width = height = 0;
}

void imageSize(const Layout& layout, int boxWidth, int boxHeight, int& width, int& height)
{
    imageSize(layout.lines.empty(), layout.textWidth, layout.textHeight, boxWidth, boxHeight, width, height);
}

// Free space before the text: none for the near side, all of it for the far side, half
// otherwise; never negative, so text taller or wider than its box keeps its start.
int offsetFor(int code, int nearSide, int farSide, int space)
{
    if (space <= 0 || code == nearSide) return 0;
    if (code == farSide) return space;
    return space / 2;
}

void blitLine(SDL_Surface* surface, int x, int y, CCTextBitmap& out)
{
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const SDL_PixelFormat* fmt = surface->format;
    for (int sy = 0; sy < surface->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= out.height) continue;
        const Uint32* row = (const Uint32*)((const Uint8*)surface->pixels + (size_t)sy * surface->pitch);
        for (int sx = 0; sx < surface->w; ++sx) {
            int dx = x + sx;
            if (dx < 0) continue;
            if (dx >= out.width) break;
            Uint8 a = (Uint8)((row[sx] & fmt->Amask) >> fmt->Ashift);
            if (!a) continue;
            unsigned char* d = &out.rgba[((size_t)dy * out.width + dx) * 4];
            d[0] = d[1] = d[2] = 255;
            d[3] = std::max(d[3], a);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace

bool CCTextRenderer::render(const char* text, int boxWidth, int boxHeight, int align, const char* fontName,
                            int pixelSize, CCTextBitmap& out)
{
    out = CCTextBitmap();
    Layout layout;
    TTF_Font* font = NULL;
    if (!layOut("CCTextRenderer::render", text, boxWidth, fontName, pixelSize, layout, font, true)) return false;
    imageSize(layout, boxWidth, boxHeight, out.width, out.height);
    if (out.width == 0) return true;
    out.rgba.assign((size_t)out.width * out.height * 4, 0);

    int top = offsetFor((align >> 4) & 0x0F, 1, 2, out.height - layout.textHeight);
    const SDL_Color white = {255, 255, 255, 255};
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        int y = top + (int)i * layout.lineSkip;
        if (y >= out.height) break;
        if (layout.lines[i].empty()) continue;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), white);
        if (!surface) continue;  // a line of glyphs with no width (spaces at the end of a wrap)
        int x = offsetFor(align & 0x0F, 1, 2, out.width - surface->w);
        blitLine(surface, x, y, out);
        SDL_FreeSurface(surface);
    }
    return true;
}

bool CCTextRenderer::measure(const char* text, int boxWidth, int boxHeight, const char* fontName, int pixelSize,
                             int& width, int& height)
{
    width = height = 0;
    if (text && *text && pixelSize > 0 && pixelSize <= kMaxPixelSize) {
        std::string& key = measureKeyBuffer();
        layoutKey(key, text, boxWidth, fontName, pixelSize);
        bool empty = true;
        int textWidth = 0, textHeight = 0;
        if (layoutCache().findSize(key, empty, textWidth, textHeight)) {
            imageSize(empty, textWidth, textHeight, boxWidth, boxHeight, width, height);
            return true;
        }
    }
    Layout layout;
    TTF_Font* font = NULL;
    if (!layOut("CCTextRenderer::measure", text, boxWidth, fontName, pixelSize, layout, font, false)) return false;
    imageSize(layout, boxWidth, boxHeight, width, height);
    return true;
}

bool CCTextRenderer::breakLines(const char* text, int boxWidth, const char* fontName, int pixelSize,
                                std::vector<std::string>& lines)
{
    Layout layout;
    TTF_Font* font = NULL;
    bool ok = layOut("CCTextRenderer::breakLines", text, boxWidth, fontName, pixelSize, layout, font, false);
    lines = layout.lines;
    return ok;
}

NS_CC_END
