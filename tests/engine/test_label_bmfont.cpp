/*
 * Checks bitmap font labels against a small digits font, from reading the font file to the sprites
 * drawn. A label finds its glyph rectangles, advances and kerning in a configuration shared per
 * font file, and keeps one child sprite per character, which the tests fetch by index to check
 * position, texture and colour. The last test builds damaged font texts in memory and checks which
 * still load. Each test starts its own harness before it touches the engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "label_nodes/CCLabelBMFont.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "testkit/CCTestHarness.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;

namespace {

const std::string kDigitsFont = std::string(TARNELS_ENGINE_TEST_DIR) + "/data/digits.fnt";

// Characters are tagged with their index in the string, and a newline uses up an index too: in
// "9\n8" the 8 has tag 2. Gives null when there is no such child.
CCSprite* glyph(CCLabelBMFont* label, int index) { return dynamic_cast<CCSprite*>(label->getChildByTag(index)); }

}  // namespace

TEST(CCLabelBMFontTest, ReadsTheFixture)
{
    testkit::Harness h;
    CCBMFontConfiguration* config = FNTConfigLoadFile(kDigitsFont.c_str());
    ASSERT_TRUE(config);
    EXPECT_EQ(FNTConfigLoadFile(kDigitsFont.c_str()), config);  // shared per file
    EXPECT_EQ(config->glyphCount(), 10u);
    EXPECT_EQ(config->getCommonHeight(), 14);
    ASSERT_EQ(config->getPageFiles().size(), 2u);
    // Page names in the font file are resolved against the font's own directory.
    EXPECT_EQ(config->getPageFiles()[1], std::string(TARNELS_ENGINE_TEST_DIR) + "/data/digits_1.png");
    EXPECT_STREQ(config->getAtlasName(), (std::string(TARNELS_ENGINE_TEST_DIR) + "/data/digits_0.png").c_str());
    EXPECT_EQ(config->kerningAmount('1', '1'), -2);
    // Kerning depends on the order of the pair: 7 then 4 has an entry, 4 then 7 has none and gives
    // 0.
    EXPECT_EQ(config->kerningAmount('7', '4'), -1);
    EXPECT_EQ(config->kerningAmount('4', '7'), 0);
    const ccBMFontDef* seven = config->fontDef('7');
    ASSERT_TRUE(seven);
    EXPECT_TRUE(seven->rect.equals(CCRectMake(49, 2, 10, 10)));
    EXPECT_EQ(seven->xAdvance, 11);
    // Done last, since config and seven belong to the cache being emptied.
    FNTConfigRemoveCache();
}

TEST(CCLabelBMFontTest, LaysDigitsOutWithAdvancesAndKerning)
{
    testkit::Harness h;
    CCLabelBMFont* label = CCLabelBMFont::create("1174", kDigitsFont.c_str());
    ASSERT_TRUE(label);
    // Pen (pixels): '1' at 0 (advance 5); '1' kerned -2 → 3 (advance 5); '7' at 8 (advance 11);
    // '4' kerned -1 → 18. A glyph's centre is pen + xoffset + width / 2, and line height 14
    // minus yoffset minus height / 2 from the bottom.
    struct Expect
    {
        float x, y;
    } centres[] = {{0 + 1 + 2, 14 - 2 - 5.0f}, {3 + 1 + 2, 14 - 2 - 5.0f}, {8 + 1 + 5, 14 - 2 - 5.0f},
                   {18 + 0 + 3.5f, 14 - 2 - 5.0f}};
    // The sums above come to x = 3, 6, 14 and 21.5, all at y = 7.
    for (int i = 0; i < 4; ++i) {
        CCSprite* s = glyph(label, i);
        ASSERT_TRUE(s) << i;
        EXPECT_FLOAT_EQ(s->getPositionX(), centres[i].x) << i;
        EXPECT_FLOAT_EQ(s->getPositionY(), centres[i].y) << i;
    }
    EXPECT_TRUE(glyph(label, 2)->getTextureRect().equals(CCRectMake(49, 2, 10, 10)));
    // Width: the last pen position (18 + advance 8).
    EXPECT_TRUE(label->getContentSize().equals(CCSizeMake(26, 14)));

    // The ninth digit lives on the second page; a new line starts at the left, one line down.
    label->setString("9\n8");
    CCSprite* nine = glyph(label, 0);
    EXPECT_EQ(nine->getTexture(),
              CCTextureCache::sharedTextureCache()->addImage((std::string(TARNELS_ENGINE_TEST_DIR) + "/data/digits_1.png").c_str()));
    // Two lines make the label 28 high, and the first line is measured down from that top: 28 - 1
    // - 5 = 22. The 8 on the second line sits at 14 - 3 - 5 = 6.
    EXPECT_FLOAT_EQ(nine->getPositionY(), 28 - 1 - 5.0f);
    EXPECT_FLOAT_EQ(glyph(label, 2)->getPositionX(), 0 + 0 + 5.5f);
    EXPECT_FLOAT_EQ(glyph(label, 2)->getPositionY(), 14 - 3 - 5.0f);
    EXPECT_FALSE(glyph(label, 3)->isVisible());  // left from "1174", hidden
    EXPECT_TRUE(label->getContentSize().equals(CCSizeMake(13, 28)));
}

TEST(CCLabelBMFontTest, ColourOpacityScaleAndActionsReachEveryCharacter)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    CCLabelBMFont* label = CCLabelBMFont::create("12", kDigitsFont.c_str());
    ASSERT_TRUE(label);
    scene->addChild(label);
    label->setColor(ccc3(255, 0, 0));
    label->setOpacity(128);
    label->setString("123");  // a new character takes the label's colour too
    for (int i = 0; i < 3; ++i) {
        // An untinted white sprite would show green 255, so 0 proves the red reached this
        // character, the one added after the colour was set included.
        EXPECT_EQ(glyph(label, i)->getDisplayedColor().g, 0) << i;
        EXPECT_EQ(glyph(label, i)->getDisplayedOpacity(), 128) << i;
    }
    label->runAction(CCScaleTo::create(0.5f, 2.0f));
    // Enough frames to outlast the half-second action, so the scale has settled at its end value.
    h.step(40);
    EXPECT_FLOAT_EQ(label->getScale(), 2.0f);
    h.step(1);
    // One draw per visible character, carrying the label's colour and opacity.
    ASSERT_EQ(h.drawList().size(), 3u);
    EXPECT_EQ(h.drawList()[0].color.r, 255);
    EXPECT_EQ(h.drawList()[0].color.a, 128);
}

TEST(CCLabelBMFontTest, MissingCharactersAndDamagedFontFiles)
{
    testkit::Harness h;
    CCLabelBMFont* label = CCLabelBMFont::create("1x2\xFF", kDigitsFont.c_str());
    ASSERT_TRUE(label);
    // The unknown 'x' gets no glyph but keeps its index, so '2' is still found at 2.
    EXPECT_TRUE(glyph(label, 0) && glyph(label, 2));
    // One such line is logged for the whole string, although it holds both an unknown letter and a
    // byte that is not valid UTF-8.
    EXPECT_EQ(std::count_if(h.logLines().begin(), h.logLines().end(),
                            [](const std::string& l) { return l.find("no character") != std::string::npos; }),
              1);

    EXPECT_FALSE(CCLabelBMFont::create("1", "no_such_font.fnt"));
    EXPECT_FALSE(label->setFntFile("no_such_font.fnt"));
    EXPECT_STREQ(label->getFntFile(), kDigitsFont.c_str());  // unchanged

    const char* page = "page id=0 file=\"digits_0.png\"\n";
    const char* common = "common lineHeight=14 base=11 scaleW=80 scaleH=16 pages=1\n";
    // A bad char line is dropped by itself, and loading fails when no glyph is left. With
    // scaleW=80, a glyph at x=78 of width 3 would end at 81, so it goes while its neighbour stays
    // and the font loads with one glyph. In the page=5 case the dropped glyph was the only one, so
    // the load fails.
    struct Case
    {
        // Held as a string with its own length because the last case contains zero bytes, which a
        // plain C string would end at.
        std::string text;
        bool ok;
        size_t glyphs;
    } cases[] = {
        {"", false, 0},
        {"BMF\x03\x01", false, 0},                                                          // binary form
        {std::string(page) + "char id=48 x=0 y=0 width=3 height=3 xoffset=0 yoffset=0 xadvance=4\n", false, 0},  // no common
        {std::string(common) + "char id=48 x=0 y=0 width=3 height=3 xoffset=0 yoffset=0 xadvance=4\n", false, 0},
        {std::string(common) + page + "char id=48 x=78 y=0 width=3 height=3 xoffset=0 yoffset=0 xadvance=4\n"
                                      "char id=49 x=0 y=0 width=3 height=3 xoffset=0 yoffset=0 xadvance=4\n",
         true, 1},                                                                            // off the page
        {std::string(common) + page + "char id=48 x=0 y=0 width=3 height=3 xoffset=0 yoffset=0 xadvance=4 page=5\n",
         false, 0},                                                                           // unknown page
        {std::string(common) + page + "char id=48 x=abc y=0\nkerning first=1\n"
                                      "char id=49 x=0 y=0 width=3 height=3 xoffset=-2 yoffset=0 xadvance=99999\n"
                                      "char id=50 x=0 y=0 width=3 height=3 xoffset=-2 yoffset=0 xadvance=4",
         true, 1},                                                                            // bad numbers
        {std::string(common, 0, 20) + std::string("\0\0\0", 3) + "\n", false, 0},              // cut short
    };
    for (const Case& c : cases) {
        // Built directly from memory rather than through FNTConfigLoadFile, so the cases do not
        // share a cached configuration. The release below gives up the reference from new, whether
        // or not loading succeeded.
        CCBMFontConfiguration* config = new CCBMFontConfiguration();
        EXPECT_EQ(config->initWithData(c.text.data(), c.text.size(), "case.fnt"), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(config->glyphCount(), c.glyphs) << c.text;
        }
        config->release();
    }
}
