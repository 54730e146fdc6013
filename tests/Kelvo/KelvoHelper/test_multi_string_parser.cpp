#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "label_nodes/ccUTF8.h"
#include "modules/string/CCMultiStringParser.h"
#include "platform/CCImage.h"
#include "testkit/CCTestHarness.h"
#include "testkit/CCWrapCheck.h"

using KelvoHelper::CCMultiStringParser;
using KelvoHelper::sCharacterInfo;
USING_NS_CC;

namespace {

const char* kFont = "SimHei";
const float kSize = 20.0f;
const int kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00;

struct Line
{
    std::string text;
    unsigned int width = 0;
    int runs = 0;
    std::vector<int> colours;  // text colour per character
    int currentTextColor = 0;
};

CCMultiStringParser* freshParser()
{
    CCMultiStringParser* p = CCMultiStringParser::sharedParser();
    p->setDefaultTextColor(ccWHITE);
    p->setDefaultShadowColor(ccBLACK);
    p->setDefaultLineColor(ccBLACK);
    return p;
}

// Every line of the text, as the note layer takes them. Stops after 1,000 lines, which no
// test text reaches, so a parser that makes no progress fails instead of hanging.
std::vector<Line> cutAll(const std::string& text, float width, bool useCurrent = false)
{
    CCMultiStringParser* p = CCMultiStringParser::sharedParser();
    p->parseString(text, kFont, kSize, width, useCurrent);
    std::vector<Line> lines;
    while (lines.size() < 1000 && p->cutMultiString()) {
        Line line;
        for (const sCharacterInfo& c : p->lastLineForTest()) {
            line.text += c.text;
            line.colours.push_back(c.textColor);
        }
        line.width = p->m_uLineDataWidth;
        line.runs = p->lastLineRunsForTest();
        line.currentTextColor = p->getCurrentTextColor();
        lines.push_back(line);
    }
    return lines;
}

int glyphWidth(const char* utf8)
{
    CCImage image;
    EXPECT_TRUE(image.initWithString(utf8, 0, 0, CCImage::kAlignTop, kFont, (int)kSize));
    return image.getWidth();
}

std::vector<int> repeat(int colour, size_t n) { return std::vector<int>(n, colour); }

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each line fits, and breaks where the next line's first character would not have: how a word
// wider than the box is cut.
void expectBreaksWhereTheNextGlyphOverflows(const std::vector<Line>& lines, float width)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE((float)lines[i].width, width) << "line " << i << " \"" << lines[i].text << "\"";
        if (i + 1 < lines.size() && !lines[i + 1].text.empty()) {
            std::string next = lines[i + 1].text.substr(0, 1);
            EXPECT_GT((float)(lines[i].width + glyphWidth(next.c_str())), width) << "line " << i;
        }
    }
}

// A text's width as the parser measures it: the sum of its characters drawn alone.
int parserWidth(const std::string& text)
{
    int w = 0;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        const char* start = p;
        cc_utf8_next(p, end);
        w += glyphWidth(std::string(start, p).c_str());
    }
    return w;
}

}  // namespace

TEST(MultiStringParserTest, MarkupCutsIntoLinesRunsAndColours)
{
    testkit::Harness h;
    freshParser();
    struct Case
    {
        const char* text;
        std::vector<std::string> lines;
        std::vector<int> runs;
        std::vector<int> colours;  // of every character, all lines together
        int currentAfter;          // after the last line
    } cases[] = {
        {"#cFF0000Hello#c00FF00World", {"HelloWorld"}, {2}, concat(repeat(kRed, 5), repeat(kGreen, 5)), kGreen},
        // A later tag of the same kind in one group is skipped whole.
        {"#cFF0000#c00FF00Hi", {"Hi"}, {1}, repeat(kRed, 2), kRed},
        {"Price #1 each", {"Price #1 each"}, {1}, repeat(kWhite, 13), kWhite},
        {"#cFF0000Price #1 each", {"Price #1 each"}, {1}, repeat(kRed, 13), kRed},
        {"#1 and #cFF0000red", {"#1 and red"}, {2}, concat(repeat(kWhite, 7), repeat(kRed, 3)), kRed},
        // A tag at the very end is not shown and changes nothing.
        {"Hello#c00FF00", {"Hello"}, {1}, repeat(kWhite, 5), kWhite},
        {"a\n\nb", {"a", "", "b"}, {1, 0, 1}, repeat(kWhite, 2), kWhite},
        {"a\n", {"a"}, {1}, repeat(kWhite, 1), kWhite},
        {"a\r\nb", {"a", "", "b"}, {1, 0, 1}, repeat(kWhite, 2), kWhite},
        {"one\\ntwo", {"one", "two"}, {1, 1}, repeat(kWhite, 6), kWhite},
        {"a\tb", {"a b"}, {1}, repeat(kWhite, 3), kWhite},
        // Colours carry across line ends.
        {"#c00FF00x\ny", {"x", "y"}, {1, 1}, repeat(kGreen, 2), kGreen},
        {"", {}, {}, {}, kWhite},
        {"#cFF0000", {}, {}, {}, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Line> lines = cutAll(c.text, 1000);
        ASSERT_EQ(c.lines.size(), lines.size());
        std::vector<int> colours;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(c.lines[i], lines[i].text);
            EXPECT_EQ(c.runs[i], lines[i].runs);
            colours.insert(colours.end(), lines[i].colours.begin(), lines[i].colours.end());
        }
        EXPECT_EQ(c.colours, colours);
        if (!lines.empty()) {
            EXPECT_EQ(c.currentAfter, lines.back().currentTextColor);
        }
        if (c.lines.size() == 3) {
            EXPECT_EQ(0u, lines[1].width);
        }
        EXPECT_TRUE(CCMultiStringParser::sharedParser()->m_strPendingText.empty());
    }
}

TEST(MultiStringParserTest, TagKindsAndUnderlineWidths)
{
    testkit::Harness h;
    CCMultiStringParser* p = freshParser();
    p->m_fRealLineWidth = 2.0f;
    p->m_fDefaultLineWidth = 0.5f;
    p->parseString("a#s0000FF#l112233b#c00FF00c\n#cFF0000d", kFont, kSize, 1000, false);
    ASSERT_TRUE(p->cutMultiString());
    const std::vector<sCharacterInfo>& line = p->lastLineForTest();
    ASSERT_EQ(3u, line.size());
    EXPECT_EQ(0.5f, line[0].lineWidth);
    EXPECT_EQ(0x0000FF, line[1].shadowColor);
    EXPECT_EQ(0x112233, line[1].lineColor);
    EXPECT_EQ(2.0f, line[1].lineWidth);  // the group held an underline tag
    EXPECT_EQ(0.5f, line[2].lineWidth);  // this one did not
    EXPECT_EQ(0x112233, line[2].lineColor);
    EXPECT_EQ(3, p->lastLineRunsForTest());
    EXPECT_EQ(0x0000FF, p->getCurrentShadowColor());
    EXPECT_EQ(0x112233, p->getCurrentLineColor());
    ASSERT_TRUE(p->cutMultiString());
    EXPECT_EQ(kRed, p->lastLineForTest()[0].textColor);
    EXPECT_EQ(0.5f, p->lastLineForTest()[0].lineWidth);
    EXPECT_FALSE(p->cutMultiString());
}

TEST(MultiStringParserTest, ContinuedTextTakesTheSavedColoursOthersTheDefaults)
{
    testkit::Harness h;
    freshParser();
    cutAll("#cFF0000#s00FF00ab", 1000);
    CCMultiStringParser* p = CCMultiStringParser::sharedParser();
    int text = p->getCurrentTextColor(), shadow = p->getCurrentShadowColor();
    EXPECT_EQ(kRed, text);

    cutAll("other text", 1000);  // another text in between moves the current colours
    p->setCurrentTextColor(text);
    p->setCurrentShadowColor(shadow);
    p->parseString("cd", kFont, kSize, 1000, true);
    ASSERT_TRUE(p->cutMultiString());
    EXPECT_EQ(kRed, p->lastLineForTest()[0].textColor);
    EXPECT_EQ(kGreen, p->lastLineForTest()[0].shadowColor);

    p->parseString("cd", kFont, kSize, 1000, false);
    ASSERT_TRUE(p->cutMultiString());
    EXPECT_EQ(kWhite, p->lastLineForTest()[0].textColor);
    EXPECT_EQ(0, p->lastLineForTest()[0].shadowColor);
}

// Latin and CJK notes in boxes of several widths: lines break between Latin words, CJK
// anywhere but before a closing mark, and no line is wider than its box.
TEST(MultiStringParserTest, LinesWrapBetweenWordsAndFitTheirBox)
{
    testkit::Harness h;
    freshParser();
    struct Case
    {
        std::string text;  // with markup
        std::string shown;
    } cases[] = {
        {"The quick brown fox \xE8\xB7\xB3\xE8\xBF\x87\xE4\xBA\x86 the lazy dog, #cFF0000again and again\xE3\x80\x82",
         "The quick brown fox \xE8\xB7\xB3\xE8\xBF\x87\xE4\xBA\x86 the lazy dog, again and again\xE3\x80\x82"},
        {"Follow the commander: this path #c00FF00holds#cFFFFFF the key.",
         "Follow the commander: this path holds the key."},
        // 提升VIP等级可增加次数
        {"\xE6\x8F\x90\xE5\x8D\x87#cFF0000VIP\xE7\xAD\x89\xE7\xBA\xA7\xE5\x8F\xAF\xE5\xA2\x9E\xE5\x8A\xA0\xE6\xAC\xA1\xE6\x95\xB0",
         "\xE6\x8F\x90\xE5\x8D\x87VIP\xE7\xAD\x89\xE7\xBA\xA7\xE5\x8F\xAF\xE5\xA2\x9E\xE5\x8A\xA0\xE6\xAC\xA1\xE6\x95\xB0"},
    };
    for (const Case& c : cases) {
        for (float width : {60.0f, 97.0f, 150.0f, 260.0f}) {
            SCOPED_TRACE(c.shown + " in " + std::to_string(width));
            std::vector<Line> lines = cutAll(c.text, width);
            std::vector<std::string> texts;
            std::string all;
            for (const Line& l : lines) {
                texts.push_back(l.text);
                all += "[" + l.text + "]";
                EXPECT_EQ((int)l.width, parserWidth(l.text)) << l.text;
            }
            std::vector<std::string> faults = testkit::wrapFaults(c.shown, (int)width, texts, parserWidth);
            EXPECT_TRUE(faults.empty()) << all << "\n" << (faults.empty() ? "" : faults[0]);
        }
    }

    // A word handed to the next line keeps the colours it had, and so do the words after it.
    int a = glyphWidth("a");
    std::vector<Line> lines = cutAll("aaa #cFF0000bb#c00FF00b cc", (float)(5 * a));
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("aaa", lines[0].text);
    EXPECT_EQ("bbb", lines[1].text);
    EXPECT_EQ((std::vector<int>{kRed, kRed, kGreen}), lines[1].colours);
    EXPECT_EQ("cc", lines[2].text);
    EXPECT_EQ(repeat(kGreen, 2), lines[2].colours);

    // A word wider than the box is cut where it overflows; an overflowing space starts no line.
    lines = cutAll("aaaaaaa aaaa", (float)(4 * a));
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("aaaa", lines[0].text);
    EXPECT_EQ("aaa", lines[1].text);
    EXPECT_EQ("aaaa", lines[2].text);
    // Spaces typed after a newline are the writer's and stay.
    EXPECT_EQ("  a", cutAll("x\n  a", 1000)[1].text);

    // A tab is measured as a space.
    EXPECT_EQ(cutAll("a b", 1000)[0].width, cutAll("a\tb", 1000)[0].width);
}

TEST(MultiStringParserTest, WidthsAreCappedAt1024TimesTheScale)
{
    testkit::Harness h;
    freshParser();
    std::string text(400, 'a');
    float cap = 1024.0f * CC_CONTENT_SCALE_FACTOR();
    std::vector<Line> lines = cutAll(text, 5000);
    ASSERT_GT(lines.size(), 1u);
    expectBreaksWhereTheNextGlyphOverflows(lines, cap);
}

TEST(MultiStringParserTest, RenderedLineHoldsWhiteGlyphsInsideItsWidth)
{
    testkit::Harness h;
    CCMultiStringParser* p = freshParser();
    p->parseString("#cFF0000Hi", kFont, kSize, 1000, false);
    ASSERT_TRUE(p->cutMultiString());
    unsigned int w = p->m_uLineDataWidth, lh = p->m_uLineHeight;
    ASSERT_GT(w, 0u);
    ASSERT_GT(lh, 0u);
    int inked = 0;
    const unsigned char* px = p->getLineData();
    for (unsigned int i = 0; i < w * lh; ++i) {
        if (px[i * 4 + 3] == 0) continue;
        ++inked;
        EXPECT_EQ(255, px[i * 4]);  // run colours are recorded, not drawn
    }
    EXPECT_GT(inked, 10);
}

// Fixtures for faults: each would hang, loop or touch memory outside the line buffer.

TEST(MultiStringParserFaults, AWidthNarrowerThanOneGlyphStillMakesProgress)
{
    testkit::Harness h;
    freshParser();
    for (float width : {1.0f, 0.0f}) {
        std::vector<Line> lines = cutAll("ab\xE4\xB8\xAD", width);
        ASSERT_EQ(3u, lines.size()) << width;
        EXPECT_EQ("\xE4\xB8\xAD", lines[2].text);
        EXPECT_GT(lines[2].width, 0u);  // the line is as wide as its character
    }
    // A negative width is a caller error: asserted, then taken as 0.
    h.captureAsserts(true);
    EXPECT_EQ(2u, cutAll("ab", -5.0f).size());
    ASSERT_EQ(1u, h.failedAsserts().size());
    EXPECT_NE(std::string::npos, h.failedAsserts()[0].find("textWidth>=0"));
}

TEST(MultiStringParserFaults, InvalidUTF8IsCutAndDrawnWithoutOverreads)
{
    testkit::Harness h;
    freshParser();
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case
    {
        std::string text;
        std::string shown;
    } cases[] = {
        {"\x80\x81x", replacement + replacement + "x"},     // lone continuation bytes
        {"a\xFF" "b", "a" + replacement + "b"},
        {"ab\xE4\xB8", "ab" + replacement + replacement},  // a three-byte sequence cut short
        {"\xE4\xB8" "c", replacement + replacement + "c"},
        {"#cFF0000\xE4", replacement},
    };
    for (const Case& c : cases) {
        std::vector<Line> lines = cutAll(c.text, 1000);
        ASSERT_EQ(1u, lines.size()) << c.shown;
        EXPECT_EQ(c.shown, lines[0].text);
        // One character per line still walks every byte.
        std::vector<Line> narrow = cutAll(c.text, 1);
        EXPECT_EQ(cc_utf8_strlen(c.shown.c_str()), (long)narrow.size()) << c.shown;
    }
}

TEST(MultiStringParserFaults, AHashThatBeginsNoTagIsShownEvenNearTheEnd)
{
    testkit::Harness h;
    freshParser();
    struct Case
    {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Room #A123456", "Room #A123456"},  // eight bytes before the end, but no tag
        {"#1", "#1"},
        {"ab#", "ab#"},
        {"Hello#c00FF00", "Hello"},
        {"Hi#l123456", "Hi"},
    };
    for (const Case& c : cases) {
        std::vector<Line> lines = cutAll(c.text, 1000);
        ASSERT_EQ(1u, lines.size()) << c.text;
        EXPECT_EQ(c.shown, lines[0].text);
    }
}

TEST(MultiStringParserFaults, RunImagesLargerOrSmallerThanTheLineStayInTheBuffer)
{
    testkit::Harness h;
    CCMultiStringParser* p = freshParser();

    // Measured narrow, drawn wide: the run is cut at the line's width.
    p->parseString("WWW", kFont, kSize, 1000, false);
    p->plantGlyphSizeForTest('W', 1, 1);
    ASSERT_TRUE(p->cutMultiString());
    EXPECT_EQ(3u, p->m_uLineDataWidth);
    size_t lineBytes = (size_t)p->m_uLineDataWidth * p->m_uLineHeight * 4;
    const unsigned char* data = p->getLineData();
    bool inked = false;
    for (size_t i = 3; i < lineBytes; i += 4) inked = inked || data[i];
    EXPECT_TRUE(inked);
    // Nothing spills past the line into the rest of the buffer (never smaller than 100 KB).
    for (size_t i = lineBytes; i < 102400; ++i) ASSERT_EQ(0, data[i]) << i;
    p->resetGlyphCacheForTest();

    // A line taller than its run images: rows below the image stay clear.
    p->parseString("Hi", kFont, kSize, 1000, false);
    unsigned int imageHeight = p->m_uLineHeight;
    p->m_uLineHeight = imageHeight * 3;
    ASSERT_TRUE(p->cutMultiString());
    unsigned int w = p->m_uLineDataWidth;
    const unsigned char* px = p->getLineData();
    for (unsigned int y = imageHeight; y < imageHeight * 3; ++y)
        for (unsigned int x = 0; x < w; ++x) ASSERT_EQ(0, px[(y * w + x) * 4 + 3]) << x << "," << y;
}

TEST(MultiStringParserTest, GlyphSizesAreMeasuredOncePerCodeFontAndSize)
{
    testkit::Harness h;
    CCMultiStringParser* p = freshParser();
    p->resetGlyphCacheForTest();
    cutAll("abab", 1000);
    EXPECT_EQ(2u, p->glyphCacheSizeForTest());
    cutAll("ba", 1000);
    EXPECT_EQ(2u, p->glyphCacheSizeForTest());
    p->parseString("ab", kFont, 30.0f, 1000, false);
    while (p->cutMultiString()) {
    }
    EXPECT_EQ(4u, p->glyphCacheSizeForTest());
}

TEST(MultiStringParserTest, AFontThatCannotRenderYieldsNoLines)
{
    testkit::Harness h;
    CCMultiStringParser* p = freshParser();
    p->parseString("abc", kFont, 0.0f, 1000, false);
    EXPECT_TRUE(h.logContains("CCMultiStringParser::parseString: invalid font file name!"));
    EXPECT_FALSE(p->cutMultiString());
}
