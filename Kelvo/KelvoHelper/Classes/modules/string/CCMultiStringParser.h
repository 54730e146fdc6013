#ifndef __CC_MULTI_STRING_PARSER_H__
#define __CC_MULTI_STRING_PARSER_H__

#include <map>
#include <string>
#include <unordered_map>
#include <vector>
#include "base/CCObject.h"
#include "base/ccTypes.h"

namespace KelvoHelper {

// One character placed on a line. Colours are packed 0xRRGGBB.
struct sCharacterInfo
{
    int code;           // the code point cut to 16 bits; a tab is 32
    std::string text;   // the UTF-8 bytes drawn; a tab is " ", a byte that starts no character U+FFFD
    float lineWidth;    // underline width
    int lineColor;
    int shadowColor;
    int textColor;
};

// The size of one character rendered alone, in pixels.
struct sCharacterData
{
    int width;
    int height;
};

// Cuts marked-up UTF-8 text into lines that fit a width and renders each line into an RGBA
// buffer. Markup: "#c", "#s" or "#l" and six hexadecimal digits set the text, shadow or
// underline colour from there on; "\n" written out breaks the line. Glyphs are drawn white as
// the platform renderer gives them: the colours are recorded per character and callers tint.
// One process-wide parser, main thread only.
class CCMultiStringParser : public cocos2d::CCObject
{
public:
    struct multiColorSet
    {
        int textColor;
        int shadowColor;
        int lineColor;
    };
    // Which tag kinds the current tag group has set ("c", "s", "l").
    struct multiSwithSet
    {
        bool bText;
        bool bShadow;
        bool bLine;
    };

    static CCMultiStringParser* sharedParser();

    // The colours in force after the last cut; a caller that shows one text in several parses
    // saves them after a cut and writes them back before the next parse.
    virtual const int& getCurrentTextColor() const { return m_nCurrentTextColor; }
    virtual void setCurrentTextColor(const int& color) { m_nCurrentTextColor = color; }
    virtual const int& getCurrentShadowColor() const { return m_nCurrentShadowColor; }
    virtual void setCurrentShadowColor(const int& color) { m_nCurrentShadowColor = color; }
    virtual const int& getCurrentLineColor() const { return m_nCurrentLineColor; }
    virtual void setCurrentLineColor(const int& color) { m_nCurrentLineColor = color; }

    void setDefaultTextColor(cocos2d::ccColor3B color) { ccColorToInt(color, m_nDefaultTextColor); }
    void setDefaultShadowColor(cocos2d::ccColor3B color) { ccColorToInt(color, m_nDefaultShadowColor); }
    void setDefaultLineColor(cocos2d::ccColor3B color) { ccColorToInt(color, m_nDefaultLineColor); }
    static void ccColorToInt(const cocos2d::ccColor3B& color, int& packed)
    {
        packed = color.r << 16 | color.g << 8 | color.b;
    }

    // Starts a parse; size and width in pixels. The width is capped at 1024 x the content
    // scale factor; a negative width is a caller error (asserted, then taken as 0). A plain
    // text has no markup: tags and a written-out "\n" are shown as the characters they are.
    void parseString(const std::string& text, const char* fontName, float fontSize, float textWidth,
                     bool useCurrentColours, bool plainText = false);
    // Cuts the next line from the pending text into the line buffer; false when nothing is
    // left. Every line takes at least one character, so a loop over it always ends.
    bool cutMultiString();

    // The line last cut: lineDataWidth x lineHeight RGBA pixels, top row first.
    unsigned char* getLineData() { return m_vLineData.data(); }

    // Read by callers after a cut.
    unsigned int m_uLineDataWidth;  // pixels; also the row length of the line buffer
    unsigned int m_uLineHeight;     // pixels, the same for every line of a parse
    std::string m_strPendingText;   // what is not yet cut
    // Written by callers before a parse: the underline width after a tag group with an
    // underline tag, and otherwise.
    float m_fRealLineWidth;
    float m_fDefaultLineWidth;

#ifdef TARNELS_TEST_HOOKS
    void resetGlyphCacheForTest() { m_mapCharacterData.clear(); }
    size_t glyphCacheSizeForTest() const;
    // The characters and the number of colour runs of the line last cut.
    const std::vector<sCharacterInfo>& lastLineForTest() const { return m_vLastLine; }
    int lastLineRunsForTest() const { return m_nLastLineRuns; }
    // Makes the glyph size cache answer this size for a code point in the current font and size.
    void plantGlyphSizeForTest(unsigned int codePoint, int width, int height);
#endif

private:
    CCMultiStringParser();

    bool isTagAt(const std::string& text, size_t pos, size_t limit) const;
    // Scans the segment that starts at scanPos; returns where it ends (the next tag, the
    // text's end, or the scan limit when a final tag ends the text).
    size_t separateComponent(const std::string& text, size_t scanPos, size_t& segmentStart);
    void initColorSet(const std::string& text, size_t pos);
    void convertToUTF16(const std::string& bytes);
    const sCharacterData& getCharacterDataByCode(unsigned int codePoint, const std::string& bytes);
    void fillLineData(unsigned int width, int count);
    // Ends the line at its last break opportunity before the character that did not fit.
    void wrapLine(unsigned int overflowCode, size_t overflowPos, unsigned int x);
    void ensureLineCapacity(size_t bytes);

    int m_nCurrentTextColor;
    int m_nCurrentShadowColor;
    int m_nCurrentLineColor;
    std::vector<unsigned char> m_vLineData;  // its size is the buffer capacity
    bool m_bPlainText;
    bool m_bLanguageFlag;                     // unused: lines wrap between words for every language
    std::string m_strFontName;
    float m_fFontSize;
    float m_fTextWidth;
    std::vector<unsigned int> m_vCodes;       // full code points of the segment being cut
    std::vector<std::string> m_vCharBytes;    // the bytes drawn for each of them
    std::vector<int> m_vCharLengths;          // bytes each of them takes in the text
    std::vector<sCharacterInfo> m_vLineCharacters;
    // Per line character: where it stands in the pending text, its width and the colour state
    // before it, so a wrap can hand the characters after the last break back to the next line.
    struct sPlacedCharacter
    {
        size_t pos;
        unsigned int code;  // the whole code point (the line character's is cut to 16 bits)
        unsigned int width;
        multiColorSet colors;
        multiSwithSet switches;
    };
    std::vector<sPlacedCharacter> m_vLinePlaces;
    std::vector<sCharacterInfo> m_vLastLine;
    int m_nLastLineRuns;
    bool m_bSkipWrapSpaces;                   // the line starts after a wrap: its leading spaces go
    // Keyed by code point and integer pixel size, then font name.
    std::unordered_map<long long, std::map<std::string, sCharacterData>> m_mapCharacterData;
    int m_nDefaultTextColor;
    int m_nDefaultShadowColor;
    int m_nDefaultLineColor;
    multiColorSet m_sWorkingColors;
    multiSwithSet m_sSwitches;
};

}  // namespace KelvoHelper

#endif
