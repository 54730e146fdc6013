/*
 * Checks how CCLabelTTF sizes and renders its text, and the text images CCImage makes. Expected
 * sizes come from CCTextRenderer::measure, so no glyph widths are written into the tests. A label
 * knows its size at once but makes its texture only when it is drawn or asked for it;
 * CountingRenderer becomes the view's backend to count those textures. It lives on the test's
 * stack, so the view has to be given back the harness's renderer before the test ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "cocos2d.h"
#include "label_nodes/CCFontRegistry.h"
#include "label_nodes/CCLabelTTF.h"
#include "label_nodes/CCTextRenderer.h"
#include "platform/CCImage.h"
#include "testkit/CCTestHarness.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;

namespace {

// Counts the textures the engine asks the renderer for.
class CountingRenderer : public CCRecordingRenderer
{
public:
    int created = 0;
    // Counts, then passes the call on, so textures are made as with the plain recording renderer.
    CCRenderHandle createTexture(int width, int height, const unsigned char* rgba) override
    {
        ++created;
        return CCRecordingRenderer::createTexture(width, height, rgba);
    }
};

// Gives the size in points that a label should report. Measuring is done in pixels, with font size
// and box multiplied by the scale and cut to int, and the result is divided by the scale again: 20
// points at scale 2 are measured at 40 pixels, and a width of 130 pixels would come back as 65.
CCSize rendered(const char* text, float points, float scale, CCSize box = CCSizeZero)
{
    int w = 0, h = 0;
    EXPECT_TRUE(CCTextRenderer::measure(text, (int)(box.width * scale), (int)(box.height * scale), "Arial",
                                        (int)(points * scale), w, h));
    return CCSizeMake(w / scale, h / scale);
}

}  // namespace

TEST(CCImageText, InitWithStringGivesAStraightAlphaImageOfTheText)
{
    CCImage image;
    ASSERT_TRUE(image.initWithString("Hello \xE9\xBB\x91", 0, 0, CCImage::kAlignCenter, "SimHei", 20));
    int w = 0, h = 0;
    ASSERT_TRUE(CCTextRenderer::measure("Hello \xE9\xBB\x91", 0, 0, "SimHei", 20, w, h));
    EXPECT_EQ(image.getWidth(), w);
    EXPECT_EQ(image.getHeight(), h);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_EQ(image.getDataLen(), w * h * 4);

    CCImage boxed;
    ASSERT_TRUE(boxed.initWithString("Hi", 200, 100, CCImage::kAlignBottomRight, "Arial", 20));
    EXPECT_EQ(boxed.getWidth(), 200);
    EXPECT_EQ(boxed.getHeight(), 100);

    CCImage empty;
    // Empty text succeeds but makes no pixels, even though a box of 200 by 100 is given.
    EXPECT_TRUE(empty.initWithString("", 200, 100, CCImage::kAlignCenter, "Arial", 20));
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_EQ(empty.getData(), (unsigned char*)NULL);
}

TEST(CCLabelTTFTest, RebuildsTheTextureOncePerChangeAndReportsTheRenderedSize)
{
    testkit::Harness h;
    CountingRenderer counter;
    CCEGLView::sharedOpenGLView()->setRenderBackend(&counter);

    CCLabelTTF* label = CCLabelTTF::create("Hello", "Arial", 20);
    ASSERT_TRUE(label);
    // Sized at once, rendered when its picture is first wanted.
    EXPECT_TRUE(label->getContentSize().equals(rendered("Hello", 20, 1)));
    EXPECT_EQ(counter.created, 0);
    EXPECT_TRUE(label->getTexture());
    EXPECT_EQ(counter.created, 1);

    // The steps build on one another, since all change the same label: setting 24 again is no
    // change only because the step before it set 24. rebuilds is the number of textures the change
    // costs once the texture is asked for.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        int rebuilds;
    } steps[] = {
        {"same string", [&] { label->setString("Hello"); }, 0},
        {"string", [&] { label->setString("Hello \xE4\xB8\x96\xE7\x95\x8C"); }, 1},
        {"font size", [&] { label->setFontSize(24); }, 1},
        {"same font size", [&] { label->setFontSize(24); }, 0},
        {"font name", [&] { label->setFontName("SimHei"); }, 1},
        {"dimensions", [&] { label->setDimensions(CCSizeMake(120, 60)); }, 1},
        {"horizontal alignment", [&] { label->setHorizontalAlignment(kCCTextAlignmentRight); }, 1},
        {"vertical alignment", [&] { label->setVerticalAlignment(kCCVerticalTextAlignmentBottom); }, 1},
        {"same vertical alignment", [&] { label->setVerticalAlignment(kCCVerticalTextAlignmentBottom); }, 0},
    };
    for (const Step& s : steps) {
        // Asking for the texture first finishes any rendering still due, so before is a settled
        // count for this step.
        CCTexture2D* old = label->getTexture();
        int before = counter.created;
        s.change();
        EXPECT_EQ(counter.created, before) << s.what;  // nothing rendered until it is wanted
        // This getTexture call does the rendering, so the count is checked for no change above it
        // and for the rebuild below it.
        EXPECT_EQ(label->getTexture() != old, s.rebuilds > 0) << s.what;
        EXPECT_EQ(counter.created - before, s.rebuilds) << s.what;
    }
    // With dimensions the label is the box.
    EXPECT_TRUE(label->getContentSize().equals(CCSizeMake(120, 60)));
    // Without dimensions the label falls back to the size of its text. The expected value is
    // measured with Arial while the label uses SimHei by now, so both names have to give this text
    // the same size.
    label->setDimensions(CCSizeZero);
    EXPECT_TRUE(label->getContentSize().equals(rendered("Hello \xE4\xB8\x96\xE7\x95\x8C", 24, 1)));

    // An empty string is an empty texture, without an error.
    CCConsoleCapture::clear();
    label->setString("");
    ASSERT_TRUE(label->getTexture());
    EXPECT_TRUE(label->getContentSize().equals(CCSizeZero));
    EXPECT_TRUE(CCConsoleCapture::logLines().empty());
    int before = counter.created;
    label->setFontSize(30);  // nothing to draw: no rebuild
    EXPECT_EQ(counter.created, before);
    CCEGLView::sharedOpenGLView()->setRenderBackend(&h.renderer());
}

// A label keeps the measure of the text it replaced, for a pooled list page that goes back to its
// layout's text and is filled again: whatever changed in between, the size is always the one the
// renderer gives the current text with the current font, size, box and scale.
TEST(CCLabelTTFTest, GoingBackToAnEarlierTextSizesItAsTheRendererDoesNow)
{
    testkit::Harness h;
    const std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Without a second font to read, the remapping step below only changes the text, and the rest
    // of the test still runs.
    const bool bSecondFont = access(latin.c_str(), R_OK) == 0;
    CCFontRegistry::shared()->setMapping("LabelSwapped", CCFontRegistry::kDefaultFontFile);
    CCLabelTTF* label = CCLabelTTF::create("Item name", "LabelSwapped", 20);
    ASSERT_TRUE(label);
    // Measures afresh from the label's current state on each call; the scale is read inside
    // because one step changes it.
    auto expected = [&] {
        float scale = CC_CONTENT_SCALE_FACTOR();
        CCSize box = label->getDimensions();
        int w = 0, hgt = 0;
        EXPECT_TRUE(CCTextRenderer::measure(label->getString(), (int)(box.width * scale), (int)(box.height * scale),
                                            label->getFontName(), (int)(label->getFontSize() * scale), w, hgt));
        return CCSizeMake(w / scale, hgt / scale);
    };
    // Steps run in order on one label. The text goes back and forth between a few strings while
    // font size, box, scale and font change, so a size remembered under the old settings could be
    // wrong under the new ones.
    struct Step
    {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"fill", [&] { label->setString("Honey Cake"); }},
        {"back to the layout's text", [&] { label->setString("Item name"); }},
        {"fill again", [&] { label->setString("Honey Cake"); }},
        {"another fill", [&] { label->setString("Plum Wine of the long summer"); }},
        {"font size", [&] { label->setFontSize(26); }},
        {"earlier text at the new size", [&] { label->setString("Item name"); }},
        {"box", [&] { label->setDimensions(CCSizeMake(60, 0)); }},
        {"earlier text in the box", [&] { label->setString("Plum Wine of the long summer"); }},
        {"no box", [&] { label->setDimensions(CCSizeZero); }},
        {"content scale", [&] { CCDirector::sharedDirector()->setContentScaleFactor(2.0f); label->setString("Item name"); }},
        {"earlier text at that scale", [&] { label->setString("Plum Wine of the long summer"); }},
        {"font name", [&] { label->setFontName("SimHei"); label->setString("Item name"); }},
        {"earlier text in that font", [&] { label->setString("Plum Wine of the long summer"); }},
        {"empty", [&] { label->setString(""); }},
        {"earlier text after empty", [&] { label->setString("Plum Wine of the long summer"); }},
        {"same face again", [&] { label->setFontName("LabelSwapped"); label->setString("Item name"); }},
        {"the name maps to another font",
         [&] {
             // The label's font name stays the same while the file behind it changes, so a
             // remembered size looked up by name alone would be out of date.
             if (bSecondFont) CCFontRegistry::shared()->setMapping("LabelSwapped", latin);
             label->setString("Plum Wine of the long summer");
         }},
        {"earlier text in the other font", [&] { label->setString("Item name"); }},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_TRUE(label->getContentSize().equals(expected()))
            << s.what << ": " << label->getContentSize().width << "x" << label->getContentSize().height;
        ASSERT_TRUE(label->getTexture()) << s.what;
        // Texture width is in pixels, so it is the size in points times the scale; this ties the
        // size reported at once to the picture rendered later.
        EXPECT_EQ(label->getTexture()->getPixelsWide(),
                  (unsigned int)(label->getContentSize().width * CC_CONTENT_SCALE_FACTOR()))
            << s.what;
    }
}

TEST(CCLabelTTFTest, RendersAtTheContentScaleAndKeepsItsSizeInPoints)
{
    testkit::Harness h;
    CCDirector::sharedDirector()->setContentScaleFactor(2.0f);
    CCLabelTTF* label = CCLabelTTF::create("Scale \xE9\xBB\x91", "Arial", 20);
    ASSERT_TRUE(label);
    CCSize size = label->getContentSize();
    EXPECT_TRUE(size.equals(rendered("Scale \xE9\xBB\x91", 20, 2))) << size.width << "x" << size.height;
    EXPECT_EQ(label->getTexture()->getPixelsWide(), (unsigned int)(size.width * 2));

    CCLabelTTF* boxed = CCLabelTTF::create("Scale", "Arial", 20, CCSizeMake(100, 40), kCCTextAlignmentCenter);
    EXPECT_TRUE(boxed->getContentSize().equals(CCSizeMake(100, 40)));
    // The box of 100 points takes 200 pixels at this scale, while the label still reports 100.
    EXPECT_EQ(boxed->getTexture()->getPixelsWide(), 200u);
}

TEST(CCLabelTTFTest, InitialisingAgainWithTheSameTextStillShowsIt)
{
    testkit::Harness h;
    // Made with new because create would already run an init, and repeated calls to initWithString
    // are what is tested here.
    CCLabelTTF* label = new CCLabelTTF();
    label->autorelease();
    ASSERT_TRUE(label->initWithString("", "", 0));
    EXPECT_TRUE(label->getTexture());
    ASSERT_TRUE(label->initWithString("Again", "Arial", 18));
    // Text, font and size all equal what the label already holds; the call must not leave it
    // without a picture.
    ASSERT_TRUE(label->initWithString("Again", "Arial", 18));
    ASSERT_TRUE(label->getTexture());
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_STREQ(label->getString(), "Again");
}

TEST(CCLabelTTFTest, InvalidUTF8IsShownWithReplacementCharacters)
{
    testkit::Harness h;
    // In UTF-8, C3 opens a two-byte sequence that the bracket after it does not continue, and FF
    // is never valid. Each becomes one replacement character and the bracket survives, as good
    // spells out.
    CCLabelTTF* bad = CCLabelTTF::create("ok\xC3\x28\xFF", "Arial", 20);
    CCLabelTTF* good = CCLabelTTF::create("ok\xEF\xBF\xBD(\xEF\xBF\xBD", "Arial", 20);
    ASSERT_TRUE(bad && good);
    EXPECT_STREQ(bad->getString(), "ok\xC3\x28\xFF");  // the string itself is kept as given
    EXPECT_TRUE(bad->getContentSize().equals(good->getContentSize()));
}

// A window fills many labels that are rewritten or never shown before the next frame: only the
// ones drawn are rendered, once, with their last text.
TEST(CCLabelTTFTest, RendersOnlyWhatIsDrawnWithItsLastText)
{
    testkit::Harness h;
    CountingRenderer counter;
    CCEGLView::sharedOpenGLView()->setRenderBackend(&counter);
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    CCLabelTTF* shown = CCLabelTTF::create("1", "Arial", 20);
    CCLabelTTF* hidden = CCLabelTTF::create("hidden", "Arial", 20);
    // An invisible node does not draw when visited, so its text is not rendered either.
    hidden->setVisible(false);
    scene->addChild(shown);
    scene->addChild(hidden);
    for (int i = 2; i <= 50; ++i) shown->setString(std::to_string(i).c_str());
    EXPECT_EQ(counter.created, 0);
    h.step(1);
    EXPECT_EQ(counter.created, 1);
    EXPECT_TRUE(shown->getContentSize().equals(rendered("50", 20, 1)));
    EXPECT_EQ(shown->getTexture()->getPixelsWide(), (unsigned int)shown->getContentSize().width);
    // Drawn again unchanged: nothing new.
    h.step(1);
    EXPECT_EQ(counter.created, 1);
    hidden->setVisible(true);
    h.step(1);
    // Its first visible frame renders the hidden label; shown is drawn again from the texture it
    // has.
    EXPECT_EQ(counter.created, 2);
    CCEGLView::sharedOpenGLView()->setRenderBackend(&h.renderer());
}
