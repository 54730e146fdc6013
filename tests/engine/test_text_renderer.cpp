/*
 * Checks the path from a font name and a string to pixels: a name resolves to a face, the face is
 * opened at a pixel size, and the text is cleaned of bad UTF-8, broken into lines, then measured
 * or drawn into an RGBA image. The font registry and the captured console log are shared by the
 * whole process, so the fixture clears the log before a test and purges the registry after it;
 * tests that count log lines rely on that. Box widths are mostly built from measured text rather
 * than fixed pixels, so the expected breaks follow the font in use.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/CCConsole.h"
#include "label_nodes/CCFontRegistry.h"
#include "label_nodes/CCTextRenderer.h"
#include "label_nodes/ccUTF8.h"
#include "testkit/CCWrapCheck.h"

USING_NS_CC;

namespace {

// The width and line-break helpers share this font and size, so a box computed with one fits the
// lines of the other.
const char* const kFont = "Arial";
const int kSize = 20;

struct Box
{
    // The minimums start huge and the maximums at -1, so the first inked pixel replaces all four.
    // An image without ink leaves x1 at -1, which is what empty() tests.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive, y from the top
    bool empty() const { return x1 < 0; }
};

// Finds the smallest box around pixels whose alpha is not zero. Pixels lie row by row, four bytes
// each with alpha last: in an image 10 wide, the alpha of pixel (3, 2) is at (2 x 10 + 3) x 4 + 3
// = 95.
Box inkBox(const CCTextBitmap& b)
{
    Box box;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.rgba[((size_t)y * b.width + x) * 4 + 3]) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
    return box;
}

// Both box sides are 0, which means unbounded, so the text is measured without wrapping.
int widthOf(const char* text)
{
    int w = 0, h = 0;
    EXPECT_TRUE(CCTextRenderer::measure(text, 0, 0, kFont, kSize, w, h));
    return w;
}

// A width of 0 breaks only at newlines; a positive width is the limit in pixels.
std::vector<std::string> breakIn(const char* text, int width)
{
    std::vector<std::string> lines;
    EXPECT_TRUE(CCTextRenderer::breakLines(text, width, kFont, kSize, lines));
    return lines;
}

class TextRenderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests compare exact numbers of log lines, so lines left by an earlier test must go
        // first.
        CCConsoleCapture::clear();
        CCConsoleCapture::setQuiet(getenv("TARNELS_TEST_LOG") == NULL);
    }
    // Mappings set by one test, such as another file for SimHei, must not reach the next one.
    void TearDown() override { CCFontRegistry::purgeShared(); }
};

}  // namespace

TEST(UTF8, SanitizeCountAndLastCharacter)
{
    // U+FFFD in UTF-8, three bytes. In the table below some literals are split in two because a
    // hex escape would otherwise swallow a following letter such as b.
    const std::string R = "\xEF\xBF\xBD";
    struct Case
    {
        std::string in, clean;
        // Taken from the raw input, not from the cleaned text, and the two can differ:
        // continuation bytes (0x80 to 0xBF) are not counted. So a, 80, 80, b counts 2 although its
        // cleaned form has four characters, and the overlong slash counts 1 although it becomes
        // two marks.
        long count;
    } cases[] = {
        {"abc", "abc", 3},
        {"\xE9\xBB\x91\xE4\xBD\x93", "\xE9\xBB\x91\xE4\xBD\x93", 2},  // two CJK characters
        {"a\xFF" "b", "a" + R + "b", 3},                             // a byte no text uses
        {"a\x80\x80" "b", "a" + R + R + "b", 2},                     // stray continuations
        {"\xC3(", R + "(", 2},                                       // sequence cut by ASCII
        {"ab\xE4\xB8", "ab" + R, 3},                                 // cut off at the end
        {"\xC0\xAF", R + R, 1},                                      // overlong slash
        {"\xED\xA0\x80", R, 1},                                      // a surrogate
        {"\xF4\x90\x80\x80", R, 1},                                  // above U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 1},                 // four bytes, valid
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cc_utf8_sanitize(c.in), c.clean) << c.in;
        EXPECT_EQ(cc_utf8_strlen(c.in.c_str()), c.count) << c.in;
    }
    // The result is in bytes: the two continuation bytes and their lead byte make 3.
    EXPECT_EQ(cc_utf8_last_char_len("a\xE4\xB8\xAD", 4), 3u);
    EXPECT_EQ(cc_utf8_last_char_len("ab", 2), 1u);
    EXPECT_EQ(cc_utf8_last_char_len("\x80\x80\x80", 3), 3u);  // never before the start
    EXPECT_EQ(cc_utf8_last_char_len("", 0), 0u);
}

TEST_F(TextRenderer, EveryLayoutFontNameHasCJKAndLatinGlyphs)
{
    const char* names[] = {"Arial", "Arial Rounded MT Bold", "SimHei", "HYE4GJ", "YouYuan", "FZCuQian-M17S",
                           "DFYuanW7-GBK", "Helvetica", "\xE9\xBB\x91\xE4\xBD\x93", "", NULL};
    CCFontRegistry* registry = CCFontRegistry::shared();
    ASSERT_TRUE(registry->checkDefaultFont());
    // Taken after the default font check, so the comparisons below count only what this test
    // opens.
    size_t opened = registry->openFontCount();
    for (const char* name : names) {
        const CCFontFace& face = registry->faceForName(name);
        TTF_Font* font = registry->openFont(face, kSize);
        ASSERT_TRUE(font != NULL) << (name ? name : "(null)");
        // These code points are the two characters of the CJK font name in the list above.
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x9ED1) && TTF_GlyphIsProvided32(font, 0x4F53)) << name;
        for (Uint32 c = 0x20; c < 0x7F; ++c) EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << name << " " << c;
    }
    // Each name in the list, including the empty one and null, resolves without the log line an
    // unknown name causes.
    EXPECT_TRUE(CCConsoleCapture::logLines().empty());
    // One open font per (file, size), whatever the name.
    EXPECT_EQ(registry->openFontCount(), opened + 1);
    // The same file at another size is a second entry.
    registry->openFont(registry->faceForName("SimHei"), kSize + 1);
    EXPECT_EQ(registry->openFontCount(), opened + 2);
}

TEST_F(TextRenderer, UnknownNamesGoToFontconfigThenToTheDefaultWithOneLogLine)
{
    CCFontRegistry* registry = CCFontRegistry::shared();
    // A family fontconfig knows is found there.
    EXPECT_EQ(registry->faceForName("WenQuanYi Micro Hei").file, CCFontRegistry::kDefaultFontFile);
    EXPECT_TRUE(CCConsoleCapture::logLines().empty());

    // Asked twice on purpose: both lookups give the default face, but only one line is logged.
    EXPECT_EQ(registry->faceForName("No Such Font 42").file, registry->defaultFace().file);
    EXPECT_EQ(registry->faceForName("No Such Font 42").file, registry->defaultFace().file);
    ASSERT_EQ(CCConsoleCapture::logLines().size(), 1u);
    EXPECT_NE(CCConsoleCapture::logLines()[0].find("No Such Font 42"), std::string::npos);

    // The text looks exactly as in the default font.
    CCTextBitmap a, b;
    // A null name stands for the default font, so the two images must match byte for byte.
    ASSERT_TRUE(CCTextRenderer::render("Abc", 0, 0, 0x33, "No Such Font 42", kSize, a));
    ASSERT_TRUE(CCTextRenderer::render("Abc", 0, 0, 0x33, NULL, kSize, b));
    EXPECT_EQ(a.rgba, b.rgba);
}

TEST_F(TextRenderer, MappingFileOverridesNamesAndSkipsBadLines)
{
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char dir[] = "/tmp/fontmapXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string link = std::string(dir) + "/other.ttc";
    // The link is a second path to the default font: it opens as a real font, yet its path shows
    // that the mapping was used.
    ASSERT_EQ(symlink(CCFontRegistry::kDefaultFontFile, link.c_str()), 0);
    std::string map = std::string(dir) + "/fonts.map";
    {
        // The inner scope closes the stream, so the whole file is on disk before it is loaded.
        std::ofstream out(map);
        out << "# fonts\n\n  SimHei = " << link << "  # the bold one\n"
            << "no equals sign\n"
            << "YouYuan = " << dir << "/missing.ttf\n";
    }
    CCFontRegistry* registry = CCFontRegistry::shared();
    ASSERT_TRUE(registry->loadMappingFile(map.c_str()));
    EXPECT_EQ(registry->faceForName("SimHei").file, link);
    // A mapping whose file is missing falls back to the default face. It and the line without an
    // equals sign account for the two log lines, while the load as a whole still succeeds.
    EXPECT_EQ(registry->faceForName("YouYuan").file, registry->defaultFace().file);
    EXPECT_EQ(CCConsoleCapture::logLines().size(), 2u);
    EXPECT_FALSE(registry->loadMappingFile((std::string(dir) + "/none.map").c_str()));

    // A mapping to a file that is not there (or not a font) is a clear error, not a crash.
    CCConsoleCapture::clear();
    // A path set directly is not replaced by the default face as one from the mapping file is, so
    // the failure shows up when the font is opened.
    registry->setMapping("Broken", std::string(dir) + "/missing.ttf");
    CCTextBitmap out;
    EXPECT_FALSE(CCTextRenderer::render("x", 0, 0, 0x33, "Broken", kSize, out));
    EXPECT_FALSE(registry->checkFont(registry->faceForName("Broken")));
    EXPECT_FALSE(CCConsoleCapture::logLines().empty());
    // This file exists and can be read, but holds text, so it covers a different failure from the
    // missing path. It must therefore stay on disk until after the render.
    registry->setMapping("NotAFont", map);
    EXPECT_FALSE(CCTextRenderer::render("x", 0, 0, 0x33, "NotAFont", kSize, out));

    // rmdir removes only an empty folder, so both entries go first. Unlinking the symlink leaves
    // the font itself in place.
    unlink(map.c_str());
    unlink(link.c_str());
    rmdir(dir);
}

TEST_F(TextRenderer, RendersWhiteGlyphsWithStraightAlphaOnOneLineWhenItFits)
{
    CCTextBitmap one, line;
    ASSERT_TRUE(CCTextRenderer::render("A", 0, 0, 0x33, kFont, kSize, one));
    ASSERT_TRUE(CCTextRenderer::render("Hello World \xE9\xBB\x91\xE4\xBD\x93", 0, 0, 0x33, kFont, kSize, line));
    // Equal heights show that the mixed Latin and CJK text stayed on one line.
    EXPECT_EQ(line.height, one.height);
    // A loose lower bound, five times the width of "A" for fourteen characters.
    EXPECT_GT(line.width, 10 * one.width / 2);
    ASSERT_EQ(line.rgba.size(), (size_t)line.width * line.height * 4);
    int ink = 0;
    for (size_t i = 0; i < line.rgba.size(); i += 4) {
        // Colour is checked only where there is ink. Partly covered edge pixels must be full white
        // too, with the coverage in alpha alone; premultiplied colour would fail here.
        if (!line.rgba[i + 3]) continue;
        ++ink;
        EXPECT_EQ(line.rgba[i], 255);
        EXPECT_EQ(line.rgba[i + 1], 255);
        EXPECT_EQ(line.rgba[i + 2], 255);
    }
    // Without this, an image with no ink would pass the loop above.
    EXPECT_GT(ink, 50);
    // Wide enough for the whole line: still one line.
    EXPECT_EQ(breakIn("Hello World", widthOf("Hello World")).size(), 1u);
}

TEST_F(TextRenderer, BreaksLatinAtSpacesAndCJKAnywhere)
{
    // Latin: words stay whole, wrapped spaces vanish, every line fits.
    const char* latin = "one two six ten";
    // Wide enough for either pair of words with two pixels to spare, but not for a third word.
    int box = std::max(widthOf("one two"), widthOf("six ten")) + 2;
    std::vector<std::string> lines = breakIn(latin, box);
    ASSERT_EQ(lines, (std::vector<std::string>{"one two", "six ten"}));
    for (const std::string& l : lines) EXPECT_LE(widthOf(l.c_str()), box);

    // CJK: as many characters per line as fit.
    const char* cjk = "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD\xE4\xB8\x83";  // 一二三四五六七
    int one = widthOf("\xE4\xB8\x80");
    // Three and a half characters wide, so seven characters break into 3, 3 and 1.
    lines = breakIn(cjk, one * 3 + one / 2);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89");
    EXPECT_EQ(lines[2], "\xE4\xB8\x83");

    // Mixed: a Latin word breaks before a CJK character without a space.
    lines = breakIn("Hello\xE4\xB8\x96\xE7\x95\x8C", widthOf("Hello") + one / 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Hello", "\xE4\xB8\x96\xE7\x95\x8C"}));

    // A word wider than the box breaks where it must, losing nothing.
    lines = breakIn("abcdefghijklmnopqrstuvwxyz", widthOf("abcdefgh"));
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    // Each piece must fit, and the pieces joined must give back all 26 letters, so nothing is lost
    // or doubled at a break.
    for (const std::string& l : lines) {
        EXPECT_LE(widthOf(l.c_str()), widthOf("abcdefgh"));
        joined += l;
    }
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");

    // A box narrower than one character still makes progress, one character a line.
    EXPECT_EQ(breakIn("abc", 1).size(), 3u);
}

TEST_F(TextRenderer, HonoursNewlinesAndSizesTheImageByLines)
{
    int w1 = 0, h1 = 0, w3 = 0, h3 = 0;
    ASSERT_TRUE(CCTextRenderer::measure("ab", 0, 0, kFont, kSize, w1, h1));
    // The carriage return is dropped and leaves an empty second line, which still counts towards
    // the height. The width is that of the widest line.
    ASSERT_TRUE(CCTextRenderer::measure("ab\n\r\nabcd", 0, 0, kFont, kSize, w3, h3));
    EXPECT_EQ(breakIn("ab\n\r\nabcd", 0), (std::vector<std::string>{"ab", "", "abcd"}));
    EXPECT_EQ(h3, 3 * h1);
    EXPECT_EQ(w3, widthOf("abcd"));
    // A bounded box gives an image of the box, whatever the text.
    CCTextBitmap b;
    // Four lines do not fit into 30 pixels, and the image does not grow to hold them.
    ASSERT_TRUE(CCTextRenderer::render("ab\nab\nab\nab", 150, 30, 0x11, kFont, kSize, b));
    EXPECT_EQ(b.width, 150);
    EXPECT_EQ(b.height, 30);
    Box ink = inkBox(b);
    EXPECT_LT(ink.y0, 10);  // the first line stays when the text is taller than the box
}

TEST_F(TextRenderer, NineAlignmentsPlaceTheTextInTheBox)
{
    // Drawn without a box as the reference: its image is just the text's size, so in a larger box
    // the ink should move by exactly dx and dy.
    CCTextBitmap free;
    ASSERT_TRUE(CCTextRenderer::render("Hi", 0, 0, 0x33, kFont, kSize, free));
    Box ref = inkBox(free);
    ASSERT_FALSE(ref.empty());
    const int W = 200, H = 100;
    struct Case
    {
        // The high digit places the text vertically (1 top, 2 bottom, 3 centre), the low digit
        // horizontally (1 left, 2 right, 3 centre). For text 21 wide in the 200 box, 0x13 shifts
        // it by (200 - 21) / 2 = 89, rounded down, and 0x12 by 179.
        int code;
        int dx, dy;
    } cases[] = {
        {0x11, 0, 0},
        {0x13, (W - free.width) / 2, 0},
        {0x12, W - free.width, 0},
        {0x31, 0, (H - free.height) / 2},
        {0x33, (W - free.width) / 2, (H - free.height) / 2},
        {0x32, W - free.width, (H - free.height) / 2},
        {0x21, 0, H - free.height},
        {0x23, (W - free.width) / 2, H - free.height},
        {0x22, W - free.width, H - free.height},
    };
    for (const Case& c : cases) {
        CCTextBitmap b;
        ASSERT_TRUE(CCTextRenderer::render("Hi", W, H, c.code, kFont, kSize, b));
        ASSERT_EQ(b.width, W);
        ASSERT_EQ(b.height, H);
        // All four edges are compared, so clipped or stretched ink fails as well as a wrong shift.
        Box ink = inkBox(b);
        EXPECT_EQ(ink.x0, ref.x0 + c.dx) << std::hex << c.code;
        EXPECT_EQ(ink.x1, ref.x1 + c.dx) << std::hex << c.code;
        EXPECT_EQ(ink.y0, ref.y0 + c.dy) << std::hex << c.code;
        EXPECT_EQ(ink.y1, ref.y1 + c.dy) << std::hex << c.code;
    }
}

TEST_F(TextRenderer, EmptyTextAndBadInputAreHandled)
{
    CCTextBitmap b;
    // A stale value, to show that empty text resets the image and does not merely leave it alone.
    b.width = 7;
    EXPECT_TRUE(CCTextRenderer::render("", 200, 100, 0x33, kFont, kSize, b));
    // Size 0 is accepted here although it is refused for real text below: with nothing to draw,
    // the size does not matter.
    EXPECT_TRUE(CCTextRenderer::render(NULL, 0, 0, 0x33, kFont, 0, b));
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.height, 0);
    EXPECT_TRUE(b.rgba.empty());
    EXPECT_TRUE(CCConsoleCapture::logLines().empty());

    // Invalid UTF-8 shows replacement characters, exactly as if they had been typed.
    CCTextBitmap bad, replaced;
    // FF gives one mark, C3 cut off by the bracket another, and the unfinished E4 B8 at the end a
    // single one for both bytes.
    ASSERT_TRUE(CCTextRenderer::render("a\xFF\xC3(b\xE4\xB8", 0, 0, 0x33, kFont, kSize, bad));
    ASSERT_TRUE(CCTextRenderer::render("a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD", 0, 0, 0x33, kFont, kSize, replaced));
    EXPECT_EQ(bad.width, replaced.width);
    EXPECT_EQ(bad.rgba, replaced.rgba);
    // Each stray continuation byte becomes its own mark, and the box has room for one, so eight
    // bytes give eight lines.
    std::vector<std::string> lines = breakIn("\x80\x80\x80\x80\x80\x80\x80\x80", widthOf("\xEF\xBF\xBD") + 1);
    EXPECT_EQ(lines.size(), 8u);

    // Zero, a negative size and the first size above the limit; each refusal logs exactly one
    // line.
    for (int size : {0, -3, CCTextRenderer::kMaxPixelSize + 1}) {
        CCConsoleCapture::clear();
        EXPECT_FALSE(CCTextRenderer::render("x", 0, 0, 0x33, kFont, size, b));
        EXPECT_EQ(CCConsoleCapture::logLines().size(), 1u);
    }
}

TEST_F(TextRenderer, FontFilesThatCannotBeReadOrOpenedFailOnceEach)
{
    // The process id keeps test runs going on at the same time from sharing the file.
    std::string junk = ::testing::TempDir() + "tarnels_not_a_font_" + std::to_string(getpid()) + ".ttf";
    {
        std::ofstream out(junk, std::ios::binary);
        // Readable but not a font, so it fails on opening, while the missing path below already
        // fails on reading.
        out << std::string(4096, 'x');
    }
    CCFontRegistry* registry = CCFontRegistry::shared();
    registry->setMapping("Junk", junk);
    registry->setMapping("Missing", "/nonexistent/tarnels/font.ttf");
    // The second round asks for the missing file at another size, yet no further line is logged:
    // that failure is remembered for the file, not for one size of it.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(NULL, registry->openFont(registry->faceForName("Junk"), kSize));
        EXPECT_EQ(NULL, registry->openFont(registry->faceForName("Missing"), kSize + round));
    }
    ASSERT_EQ(2u, CCConsoleCapture::logLines().size());
    EXPECT_NE(std::string::npos, CCConsoleCapture::logLines()[0].find("cannot open " + junk));
    EXPECT_NE(std::string::npos, CCConsoleCapture::logLines()[1].find("the file cannot be read"));
    // Fonts read from memory render as before.
    CCTextBitmap bitmap;
    EXPECT_TRUE(CCTextRenderer::render("\xE9\xBB\x91 ok", 0, 0, 0x11, "SimHei", kSize, bitmap));
    EXPECT_GT(bitmap.width, 0);
    std::remove(junk.c_str());
}

// Layouts are kept by face, size, box and text: the same text measures the same from the cache,
// and a name mapped to another font afterwards is laid out with that font.
TEST_F(TextRenderer, CachedLayoutsFollowTheFontANameMapsTo)
{
    const std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The test needs a font whose measurements differ from the default's, so it is skipped on
    // machines without this one.
    if (access(latin.c_str(), R_OK) != 0) GTEST_SKIP() << "no second font to map to";
    CCFontRegistry* registry = CCFontRegistry::shared();
    registry->setMapping("Swapped", CCFontRegistry::kDefaultFontFile);
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    ASSERT_TRUE(CCTextRenderer::measure("Width of this line", 0, 0, "Swapped", kSize, w1, h1));
    ASSERT_TRUE(CCTextRenderer::measure("Width of this line", 0, 0, "Swapped", kSize, w2, h2));
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    registry->setMapping("Swapped", latin);
    ASSERT_TRUE(CCTextRenderer::measure("Width of this line", 0, 0, "Swapped", kSize, w3, h3));
    // Compared as pairs, so a difference in either width or height is enough.
    EXPECT_NE(std::make_pair(w1, h1), std::make_pair(w3, h3));
    // A cached layout still draws: the font is opened for drawing on a hit.
    CCTextBitmap out;
    // The same text, size and face were just measured, and the image must come out as wide as that
    // measurement.
    ASSERT_TRUE(CCTextRenderer::render("Width of this line", 0, 0, 0x33, "Swapped", kSize, out));
    EXPECT_EQ(out.width, w3);
}

// Latin and CJK texts of the windows in boxes of several widths: Latin lines break between
// words, CJK anywhere but before a closing mark, and no line is wider than its box.
TEST_F(TextRenderer, WrappedLinesFitTheirBoxAndKeepLatinWordsWhole)
{
    const char* texts[] = {
        "Follow the commander: this path holds the key to the tide.",
        "\xE6\x8F\x90\xE5\x8D\x87VIP\xE7\xAD\x89\xE7\xBA\xA7\xE5\x8F\xAF\xE5\xA2\x9E\xE5\x8A\xA0\xE6\xAC\xA1"
        "\xE6\x95\xB0",  // 提升VIP等级可增加次数
        "\xEF\xBC\x88\xE4\xBB\x8A\xE6\x97\xA5\xE5\xB7\xB2\xE8\xB4\xAD\xE4\xB9\xB0""0/5\xE6\xAC\xA1\xEF\xBC\x89"
        "\xE4\xBD\xBF\xE7\x94\xA8\xE9\x92\xBB\xE7\x9F\xB3\xE8\xB4\xAD\xE4\xB9\xB0\xE4\xBD\x93\xE5\x8A\x9B"
        "\xEF\xBC\x8C\xE5\x8F\xAF\xE4\xBB\xA5\xE5\x90\x97\xEF\xBC\x9F",  // （今日已购买0/5次）使用钻石购买体力，可以吗？
        "Drag a pearl to line up three of a colour. Tide Charm +2",
        "Hello\xE4\xB8\x96\xE7\x95\x8C mixed \xE6\x96\x87\xE6\x9C\xAC text (with brackets)",
    };
    for (const char* text : texts) {
        for (int box : {70, 110, 160, 260}) {
            std::vector<std::string> lines = breakIn(text, box);
            // The checker measures through widthOf, so it judges lines in the same font and size
            // they were broken with.
            std::vector<std::string> faults =
                testkit::wrapFaults(text, box, lines, [](const std::string& s) { return widthOf(s.c_str()); });
            // Brackets around each line make its ends and any stray spaces visible in the failure
            // message.
            std::string all;
            for (const std::string& l : lines) all += "[" + l + "]";
            EXPECT_TRUE(faults.empty()) << box << ": " << all << "\n" << (faults.empty() ? "" : faults[0]);
        }
    }
    // The guide's sentence in its dialog box, and "VIP" kept whole between CJK characters.
    int w = widthOf("Follow the comm");
    EXPECT_EQ(breakIn("Follow the commander", w), (std::vector<std::string>{"Follow the", "commander"}));
    int cjk = widthOf("\xE6\x8F\x90");
    // Leaves room for two CJK characters and "VI", which tempts the breaker to split "VIP" before
    // its last letter.
    std::vector<std::string> vip = breakIn("\xE6\x8F\x90\xE5\x8D\x87VIP\xE7\xAD\x89\xE7\xBA\xA7", 2 * cjk + widthOf("VI"));
    ASSERT_GE(vip.size(), 2u);
    EXPECT_EQ(vip[0], "\xE6\x8F\x90\xE5\x8D\x87");
    // Only the start is compared, because the characters after "VIP" may share its line.
    EXPECT_EQ(vip[1].substr(0, 3), "VIP");
    // A closing mark stays with the character before it.
    std::vector<std::string> lines = breakIn("\xE4\xB8\x80\xE4\xBA\x8C\xEF\xBC\x89", 2 * cjk + cjk / 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "\xE4\xBA\x8C\xEF\xBC\x89");
}
