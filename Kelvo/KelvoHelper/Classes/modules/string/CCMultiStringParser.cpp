/*
 * Cuts a text with inline colour tags into lines that fit a width and draws each line into a pixel
 * buffer that the next cut overwrites. parseString comes first: it stores the text, font and width
 * and measures the line height. Each cutMultiString then takes one line off the front of the
 * pending text, until it returns false. A cut splits the text at its tags, measures the characters
 * through a size cache and places them until a line break, an overflow or the end. The working
 * colours carry over from cut to cut.
 */
#include "modules/string/CCMultiStringParser.h"

#include <algorithm>
#include <cstring>
#include "base/CCConsole.h"
#include "base/ccMacros.h"
#include "base_inc/KVMethod.h"
#include "label_nodes/ccUTF8.h"
#include "platform/CCImage.h"

using namespace cocos2d;

namespace KelvoHelper {

namespace {

const size_t kTagLength = 8;         // "#", the kind letter, six hexadecimal digits
const size_t kInitialCapacity = 102400;
const char kReplacement[] = "\xEF\xBF\xBD";

// The renderer takes whole pixels; sizes it cannot hold become 0, which it refuses.
int pixelSize(float fontSize) { return fontSize >= 1.0f && fontSize < 65536.0f ? (int)fontSize : 0; }

// Code point in the upper 32 bits, size in the lower: 'A' (65) at size 24 gives 65 * 2^32 + 24, so
// different pairs never share a key.
long long glyphKey(unsigned int codePoint, int size) { return (long long)codePoint << 32 | (unsigned int)size; }

bool isTagKind(char c) { return c == 'c' || c == 's' || c == 'l'; }

// Tags are looked for only up to eight bytes before the end.
size_t scanLimitOf(const std::string& text) { return text.size() >= kTagLength ? text.size() - kTagLength : 0; }

// A tag standing exactly eight bytes before the end has nothing after it: it ends the text.
bool isFinalTag(const std::string& text, size_t pos)
{
    return text.size() >= kTagLength && pos == text.size() - kTagLength && text[pos] == '#' &&
           isTagKind(text[pos + 1]);
}

}  // namespace

// The one instance holds one text at a time, so a new parseString drops the lines the previous
// text still had to give.
CCMultiStringParser* CCMultiStringParser::sharedParser()
{
    // Lives until the process ends.
    static CCMultiStringParser* s_parser = new CCMultiStringParser();
    return s_parser;
}

CCMultiStringParser::CCMultiStringParser()
    : m_uLineDataWidth(0),
      m_uLineHeight(0),
      m_fRealLineWidth(2.0f),
      m_fDefaultLineWidth(0.0f),
      m_nCurrentTextColor(0),
      m_nCurrentShadowColor(0),
      m_nCurrentLineColor(0),
      m_vLineData(kInitialCapacity, 0),
      m_bPlainText(false),
      m_bLanguageFlag(false),
      m_fFontSize(0.0f),
      m_fTextWidth(0.0f),
      m_nLastLineRuns(0),
      m_bSkipWrapSpaces(false),
      m_nDefaultTextColor(0xFFFFFF),
      m_nDefaultShadowColor(0),
      m_nDefaultLineColor(0),
      m_sWorkingColors{0xFFFFFF, 0, 0},
      m_sSwitches{false, false, false}
{
    (void)m_bLanguageFlag;
}

#ifdef TARNELS_TEST_HOOKS
size_t CCMultiStringParser::glyphCacheSizeForTest() const
{
    size_t n = 0;
    for (const auto& byCode : m_mapCharacterData) n += byCode.second.size();
    return n;
}

// Plants under the current font name and size, so parseString must have set them first; later cuts
// then measure the character as planted instead of rendering it.
void CCMultiStringParser::plantGlyphSizeForTest(unsigned int codePoint, int width, int height)
{
    m_mapCharacterData[glyphKey(codePoint, pixelSize(m_fFontSize))][m_strFontName] = {width, height};
}
#endif

void CCMultiStringParser::parseString(const std::string& text, const char* fontName, float fontSize,
                                      float textWidth, bool useCurrentColours, bool plainText)
{
    CCAssert(textWidth >= 0, "textWidth>=0");
    if (!(textWidth >= 0)) textWidth = 0;  // still one character per line

    // The current colours are those of the last segment the previous text reached, so a text can
    // carry on where another stopped.
    if (useCurrentColours)
        m_sWorkingColors = {m_nCurrentTextColor, m_nCurrentShadowColor, m_nCurrentLineColor};
    else
        m_sWorkingColors = {m_nDefaultTextColor, m_nDefaultShadowColor, m_nDefaultLineColor};
    m_sSwitches = {false, false, false};
    m_bSkipWrapSpaces = false;

    m_strPendingText = text;
    m_bPlainText = plainText;
    // Backslash and n, two bytes, shrink to one line feed. Plain text starts at npos, so it skips
    // the loop and keeps both bytes.
    for (size_t pos = plainText ? std::string::npos : m_strPendingText.find('\\'); pos != std::string::npos;
         pos = m_strPendingText.find('\\', pos)) {
        if (pos + 1 < m_strPendingText.size() && m_strPendingText[pos + 1] == 'n')
            m_strPendingText.replace(pos, 2, 1, '\n');
        ++pos;
    }

    m_strFontName = fontName ? fontName : "";
    m_fFontSize = fontSize;
    float maxSide = 1024.0f * CC_CONTENT_SCALE_FACTOR();
    m_fTextWidth = std::min(textWidth, maxSide);

    // The height of a drawn "A" becomes the height of each line, and the trial shows whether this
    // font and size can be drawn.
    CCImage probe;
    if (!probe.initWithString("A", 0, 0, CCImage::kAlignBottomLeft, m_strFontName.c_str(), pixelSize(fontSize))) {
        // Nothing of this text can be drawn: it yields no lines rather than empty ones.
        CCLog("CCMultiStringParser::parseString: invalid font file name! (\"%s\", size %g)", m_strFontName.c_str(),
              fontSize);
        m_strPendingText.clear();
        return;
    }
    m_uLineHeight = (unsigned int)std::min((float)probe.getHeight(), maxSide);
    size_t needed = (size_t)m_uLineHeight * (size_t)(unsigned int)m_fTextWidth * 4;
    ensureLineCapacity(needed);
    std::fill(m_vLineData.begin(), m_vLineData.end(), 0);
}

void CCMultiStringParser::ensureLineCapacity(size_t bytes)
{
    // Growing replaces the contents with zeros, so this has to run before pixels are written or
    // the buffer's address is taken.
    if (bytes > m_vLineData.size()) m_vLineData.assign(bytes, 0);
}

// As limit is the text size less eight, pos < limit leaves room for the whole tag and at least one
// byte after it. The six digits are not checked here.
bool CCMultiStringParser::isTagAt(const std::string& text, size_t pos, size_t limit) const
{
    return pos < limit && text[pos] == '#' && isTagKind(text[pos + 1]);
}

void CCMultiStringParser::initColorSet(const std::string& text, size_t pos)
{
    // Only the first tag of each kind in a group counts.
    bool* switches[3] = {&m_sSwitches.bText, &m_sSwitches.bShadow, &m_sSwitches.bLine};
    int* colours[3] = {&m_sWorkingColors.textColor, &m_sWorkingColors.shadowColor, &m_sWorkingColors.lineColor};
    int kind = text[pos + 1] == 'c' ? 0 : (text[pos + 1] == 's' ? 1 : 2);
    if (*switches[kind]) return;
    std::string tag = text.substr(pos, kTagLength);
    ccColorToInt(CKVMethod::colorFromString(tag.c_str(), 2), *colours[kind]);
    *switches[kind] = true;
}

// Returns the end of the segment that follows the tags at scanPos and puts its start in
// segmentStart. In #cFF0000Hi#c00FF00Go, 20 bytes with limit 12, the first call gives 8 to 10 and
// the second, from 10, gives 18 to 20.
size_t CCMultiStringParser::separateComponent(const std::string& text, size_t scanPos, size_t& segmentStart)
{
    if (m_bPlainText) {
        segmentStart = scanPos;
        return text.size();
    }
    const size_t limit = scanLimitOf(text);
    size_t pos = scanPos;
    if (isTagAt(text, pos, limit)) {
        // A new group reopens all three kinds but leaves the working colours alone, so a kind it
        // does not name keeps its colour.
        m_sSwitches = {false, false, false};
        for (; isTagAt(text, pos, limit); pos += kTagLength) initColorSet(text, pos);
    }
    segmentStart = pos;
    for (size_t hash = text.find('#', pos); hash != std::string::npos; hash = text.find('#', hash + 1)) {
        if (hash < limit) {
            if (isTagAt(text, hash, limit)) return hash;
        } else {
            // Returning the position of a final tag keeps it out of the drawn text, and
            // cutMultiString stops there because scanPos is no longer below the limit.
            return isFinalTag(text, hash) ? hash : text.size();
        }
    }
    return text.size();
}

// Fills three parallel arrays: whole code points (not UTF-16 units), the bytes to draw and the
// count of source bytes. A bad byte counts 1 although its replacement has three, because offsets
// into the pending text are summed from these counts.
void CCMultiStringParser::convertToUTF16(const std::string& bytes)
{
    m_vCodes.clear();
    m_vCharBytes.clear();
    m_vCharLengths.clear();
    const char* p = bytes.c_str();  // zero-terminated, so the decoder stops at the end
    size_t pos = 0;
    while (pos < bytes.size()) {
        int length = 0;
        int code = cc_utf8_get_char(p + pos, length);
        if (code < 0 || length < 1 || pos + (size_t)length > bytes.size()) {
            // A byte that starts no character is one character of its own, shown as U+FFFD.
            m_vCodes.push_back(0xFFFD);
            m_vCharBytes.push_back(kReplacement);
            m_vCharLengths.push_back(1);
            ++pos;
            continue;
        }
        m_vCodes.push_back((unsigned int)code);
        m_vCharBytes.push_back(bytes.substr(pos, (size_t)length));
        m_vCharLengths.push_back(length);
        pos += (size_t)length;
    }
}

// On a miss the character is rendered once to measure it. A failed render gives width 0 and is not
// remembered, so the next request tries again. The reference survives later insertions, since
// std::map does not move its nodes.
const sCharacterData& CCMultiStringParser::getCharacterDataByCode(unsigned int codePoint, const std::string& bytes)
{
    static const sCharacterData kNothing = {0, 0};
    int size = pixelSize(m_fFontSize);
    std::map<std::string, sCharacterData>& byFont = m_mapCharacterData[glyphKey(codePoint, size)];
    auto found = byFont.find(m_strFontName);
    if (found != byFont.end()) return found->second;
    CCImage image;
    if (!image.initWithString(bytes.c_str(), 0, 0, CCImage::kAlignTop, m_strFontName.c_str(), size)) return kNothing;
    sCharacterData data = {image.getWidth(), image.getHeight()};
    return byFont.emplace(m_strFontName, data).first->second;
}

// Each pass of the loop handles one tag-free segment, and x sums the widths placed so far. True
// means a line was filled, possibly an empty one from a line feed; false means the text is used
// up.
bool CCMultiStringParser::cutMultiString()
{
    std::fill(m_vLineData.begin(), m_vLineData.end(), 0);
    m_vLineCharacters.clear();
    m_vLinePlaces.clear();
    unsigned int x = 0;
    size_t scanPos = 0;
    while (true) {
        const std::string& text = m_strPendingText;
        size_t segmentStart = 0;
        scanPos = separateComponent(text, scanPos, segmentStart);
        m_nCurrentTextColor = m_sWorkingColors.textColor;
        m_nCurrentShadowColor = m_sWorkingColors.shadowColor;
        m_nCurrentLineColor = m_sWorkingColors.lineColor;

        if (scanPos > segmentStart) {
            float lineWidth = m_sSwitches.bLine ? m_fRealLineWidth : m_fDefaultLineWidth;
            convertToUTF16(text.substr(segmentStart, scanPos - segmentStart));
            size_t offset = 0;
            for (size_t i = 0; i < m_vCodes.size(); ++i) {
                unsigned int code = m_vCodes[i];
                if (code == 10 || code == 13) {
                    // Only a wrap hides leading spaces; after a line feed the next line keeps its
                    // indentation.
                    m_bSkipWrapSpaces = false;
                    fillLineData(x, (int)m_vLineCharacters.size());
                    // The + 1 removes the line break too, one byte in UTF-8. Tags before it go as
                    // well, but their colours stay in m_sWorkingColors for the next cut.
                    m_strPendingText.erase(0, segmentStart + offset + 1);
                    return true;
                }
                if (m_bSkipWrapSpaces && m_vLineCharacters.empty() && (code == ' ' || code == '\t')) {
                    offset += (size_t)m_vCharLengths[i];
                    continue;
                }
                m_bSkipWrapSpaces = false;
                sCharacterInfo info;
                info.code = (int)(code & 0xFFFF);
                info.text = m_vCharBytes[i];
                if (code == '\t') {
                    info.code = 32;
                    info.text = " ";
                    code = 32;
                }
                info.lineWidth = lineWidth;
                info.lineColor = m_sWorkingColors.lineColor;
                info.shadowColor = m_sWorkingColors.shadowColor;
                info.textColor = m_sWorkingColors.textColor;
                unsigned int w = (unsigned int)getCharacterDataByCode(code, info.text).width;
                // A character that does not fit ends the line at its last break, unless the line
                // is still empty: then it stays, however wide, so every cut makes progress.
                if (!m_vLineCharacters.empty() && (float)(x + w) > m_fTextWidth) {
                    wrapLine(code, segmentStart + offset, x);
                    return true;
                }
                m_vLinePlaces.push_back({segmentStart + offset, code, w, m_sWorkingColors, m_sSwitches});
                m_vLineCharacters.push_back(std::move(info));
                x += w;
                offset += (size_t)m_vCharLengths[i];
            }
        }
        // Below the limit, the scan stopped at a tag with text after it; otherwise the text has
        // ended.
        if (scanPos < scanLimitOf(m_strPendingText)) continue;
        if (m_vLineCharacters.empty()) {
            m_strPendingText.clear();
            return false;
        }
        fillLineData(x, (int)m_vLineCharacters.size());
        m_strPendingText.clear();
        return true;
    }
}

// Say each character is 10 wide, the box 40, the line holds "ab c" and d overflows. If a break is
// allowed only after the space, k falls from 4 to 3, c goes back and x drops to 30, then to 20 as
// the space is trimmed. The line is "ab" and the pending text starts at c.
void CCMultiStringParser::wrapLine(unsigned int overflowCode, size_t overflowPos, unsigned int x)
{
    // The line ends before character k (k == size: before the one that overflowed). Without a
    // break opportunity on the line a word wider than the box is cut where it overflows.
    size_t n = m_vLineCharacters.size();
    size_t k = n;
    while (k > 0) {
        unsigned int after = k == n ? overflowCode : m_vLinePlaces[k].code;
        if (cc_utf8_line_break_allowed(m_vLinePlaces[k - 1].code, after)) break;
        --k;
    }
    if (k == 0) k = n;
    size_t restart = overflowPos;
    if (k < n) {
        // The characters after the break go back to the pending text, and the colours in force
        // before the first of them come back with it (the tags between are read again).
        const sPlacedCharacter& first = m_vLinePlaces[k];
        restart = first.pos;
        m_sWorkingColors = first.colors;
        m_sSwitches = first.switches;
        m_nCurrentTextColor = first.colors.textColor;
        m_nCurrentShadowColor = first.colors.shadowColor;
        m_nCurrentLineColor = first.colors.lineColor;
        for (size_t i = k; i < n; ++i) x -= m_vLinePlaces[i].width;
        m_vLineCharacters.resize(k);
        m_vLinePlaces.resize(k);
    }
    // The spaces of a wrap are not shown, neither at the line's end nor at the next one's start.
    while (m_vLineCharacters.size() > 1 && m_vLinePlaces.back().code == ' ') {
        x -= m_vLinePlaces.back().width;
        m_vLineCharacters.pop_back();
        m_vLinePlaces.pop_back();
    }
    m_bSkipWrapSpaces = true;
    fillLineData(x, (int)m_vLineCharacters.size());
    // Comes last because restart counts from the start of the uncut text. The line held at least
    // one character and k is at least 1, so each wrap shortens the pending text.
    m_strPendingText.erase(0, restart);
}

// Draws the characters in runs of equal colours, one image a run, side by side into rows of
// exactly width pixels. It expects a zeroed buffer, since fully transparent source pixels are
// skipped; cutMultiString clears it first.
void CCMultiStringParser::fillLineData(unsigned int width, int count)
{
    m_uLineDataWidth = width;
    size_t n = std::min((size_t)std::max(count, 0), m_vLineCharacters.size());
    // A lone character wider than the text width gets a line of its own width.
    ensureLineCapacity((size_t)width * m_uLineHeight * 4);
    unsigned char* buffer = m_vLineData.data();

    int runs = 0;
    unsigned int x = 0;
    size_t runStart = 0;
    while (runStart < n) {
        const sCharacterInfo& first = m_vLineCharacters[runStart];
        std::string bytes = first.text;
        size_t runEnd = runStart + 1;
        for (; runEnd < n; ++runEnd) {
            const sCharacterInfo& c = m_vLineCharacters[runEnd];
            if (c.lineColor != first.lineColor || c.shadowColor != first.shadowColor || c.textColor != first.textColor)
                break;
            bytes += c.text;
        }
        ++runs;
        runStart = runEnd;

        CCImage image;
        if (!image.initWithString(bytes.c_str(), 0, 0, CCImage::kAlignTop, m_strFontName.c_str(),
                                  pixelSize(m_fFontSize)) ||
            !image.getData())
            continue;
        const unsigned char* src = image.getData();
        unsigned int imageWidth = image.getWidth();
        // Pixels beyond the line's width or height are cut off.
        unsigned int rows = std::min((unsigned int)image.getHeight(), m_uLineHeight);
        // The x < width test keeps the unsigned subtraction from wrapping round. With width 50, x
        // 45 and an image 8 wide, 5 columns are copied.
        unsigned int columns = x < width ? std::min(imageWidth, width - x) : 0;
        for (unsigned int y = 0; y < rows; ++y) {
            for (unsigned int j = 0; j < columns; ++j) {
                const unsigned char* s = src + ((size_t)y * imageWidth + j) * 4;
                if (s[3] == 0) continue;
                memcpy(buffer + ((size_t)y * width + x + j) * 4, s, 4);
            }
        }
        x += imageWidth;
    }
    m_nLastLineRuns = runs;
    m_vLastLine.clear();
    m_vLastLine.swap(m_vLineCharacters);
    m_vLineCharacters.clear();
}

}  // namespace KelvoHelper
