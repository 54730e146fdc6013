/*
 * Checks the rim and shadow that enableShadow puts behind a CCLabelTTF. The label draws coloured
 * copies of its text into a render texture that becomes its child, so one group of tests counts
 * such children and compares the recorded draws with computed positions, sizes, colours and
 * blending. The other group runs on the software renderer and compares whole frames, with a stored
 * picture or with another rendering of the same label. Kept label pictures sit in a store outside
 * the single label, so tests that rely on it empty it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cocos2d.h"
#include "engine_test_util.h"
#include "label_nodes/CCLabelTTF.h"
#include "label_nodes/CCLabelPictures.h"
#include "misc_nodes/CCRenderTexture.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// The cast picks out decorations among whatever other children the label has. A label without a
// child array gives 0, as CCARRAY_FOREACH skips a null array.
int decorationChildren(CCLabelTTF* label)
{
    int n = 0;
    CCObject* child = NULL;
    CCARRAY_FOREACH(label->getChildren(), child)
    {
        if (dynamic_cast<CCRenderTexture*>(child)) ++n;
    }
    return n;
}

// The draws that went into render textures, as updateShadow makes them.
std::vector<CCDrawRecord> copiesDrawn(testkit::Harness& h)
{
    std::vector<CCDrawRecord> out;
    for (const CCDrawRecord& r : h.drawList())
        if (r.target != 0) out.push_back(r);
    return out;
}

CCPoint centreOf(const CCDrawRecord& r) { return ccp(r.bounds.getMidX(), r.bounds.getMidY()); }

// Each copy is the text moved by s from the middle of a texture with a margin of s on every side,
// hence the base s + width / 2. Sine goes to x and cosine to y, so 0 degrees points up and the
// angle grows clockwise: with s = 3, 90 degrees puts the copy 3 to the right and 0 up.
void expectCopiesAt(const std::vector<CCDrawRecord>& copies, const std::vector<float>& degrees, CCSize label, float s)
{
    ASSERT_EQ(degrees.size(), copies.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        float a = degrees[i] * 0.017453292f;
        CCPoint c = centreOf(copies[i]);
        EXPECT_NEAR(s + label.width / 2 + sinf(a) * s, c.x, 0.01) << degrees[i];
        EXPECT_NEAR(s + label.height / 2 + cosf(a) * s, c.y, 0.01) << degrees[i];
        EXPECT_NEAR(label.width, copies[i].bounds.size.width, 0.01);
        EXPECT_EQ((GLenum)GL_SRC_ALPHA, copies[i].blend.src);
        // With GL_ONE as the destination factor, overlapping copies add up instead of covering one
        // another.
        EXPECT_EQ((GLenum)GL_ONE, copies[i].blend.dst);
        EXPECT_EQ(copies[0].target, copies[i].target);
    }
}

}  // namespace

TEST(LabelDecoration, EnableShadowStoresItsSettings)
{
    testkit::Harness h;
    CCLabelTTF* label = CCLabelTTF::create("Rim", "SimHei", 20);
    EXPECT_EQ(CCLabelTTF::eShadowType_None, label->getShadowType());
    EXPECT_FLOAT_EQ(135.0f, label->getShadowAngle());

    label->enableShadow(3, ccRED, CCLabelTTF::eShadowType_Rim, -45);
    EXPECT_FLOAT_EQ(3, label->getShadowSize());
    // The stored angle is the given one turned by 180 degrees: -45 reads back as 135, and 0 as 180
    // further down.
    EXPECT_FLOAT_EQ(135, label->getShadowAngle());

    // A size below 0 keeps the size; colour, type and angle still change.
    label->enableShadow(-1, ccGREEN, CCLabelTTF::eShadowType_Shadow, 0);
    EXPECT_FLOAT_EQ(3, label->getShadowSize());
    EXPECT_TRUE(ccc3BEqual(ccGREEN, label->getShadowColor()));
    EXPECT_EQ(CCLabelTTF::eShadowType_Shadow, label->getShadowType());
    EXPECT_FLOAT_EQ(180, label->getShadowAngle());
}

TEST(LabelDecoration, AnEmptyLabelDrawsItsDecorationAtTheNextTextureUpdate)
{
    testkit::Harness h;
    CCLabelTTF* label = CCLabelTTF::create("", "SimHei", 20);
    label->enableShadow(2, ccRED, CCLabelTTF::eShadowType_Rim, 0);
    EXPECT_EQ(0, decorationChildren(label));
    EXPECT_TRUE(copiesDrawn(h).empty());

    label->setString("Now");
    label->visit();
    EXPECT_EQ(1, decorationChildren(label));
    EXPECT_EQ(12u, copiesDrawn(h).size());
    // A child with a negative z order is visited before its parent draws itself, which keeps the
    // rim behind the text.
    EXPECT_EQ(-1, label->getShadowTexture()->getZOrder());
}

TEST(LabelDecoration, EveryTextureUpdateReplacesTheOneDecoration)
{
    testkit::Harness h;
    CCLabelTTF* label = CCLabelTTF::create("one", "SimHei", 20);
    label->enableShadow(2, ccRED, CCLabelTTF::eShadowType_Shadow, 30);
    CCRenderTexture* first = label->getShadowTexture();
    ASSERT_TRUE(first);
    label->setString("two");
    label->setFontSize(24);
    label->setDimensions(CCSizeMake(100, 40));
    label->visit();
    EXPECT_EQ(1, decorationChildren(label));
    EXPECT_NE(first, label->getShadowTexture());
    EXPECT_EQ(label, label->getShadowTexture()->getParent());

    // Emptied, the label has nothing to decorate.
    label->setString("");
    label->visit();
    EXPECT_EQ(0, decorationChildren(label));
    EXPECT_EQ(NULL, label->getShadowTexture());
}

TEST(LabelDecoration, ARimIsTwelveCopiesAroundTheCentre)
{
    testkit::Harness h;
    CCLabelTTF* label = CCLabelTTF::create("Rim text", "SimHei", 20);
    label->setAnchorPoint(ccp(0.2f, 0.7f));  // the rim centres on the text whatever the anchor
    label->setPosition(ccp(300, 200));
    label->setScale(2.0f);
    label->setColor(ccc3(10, 20, 30));
    // Drops the draws recorded so far, so the list read below holds only those made from here on.
    h.renderer().clearRecords();
    const float s = 3;
    label->enableShadow(s, ccc3(250, 40, 40), CCLabelTTF::eShadowType_Rim, -45);

    CCSize size = label->getContentSize();
    CCRenderTexture* rt = label->getShadowTexture();
    ASSERT_TRUE(rt);
    CCTexture2D* texture = rt->getSprite()->getTexture();
    // The margin of s on both sides makes the texture 2 * s larger than the text, here 6 pixels in
    // width and in height.
    EXPECT_EQ((unsigned)(size.width + 2 * s), texture->getPixelsWide());
    EXPECT_EQ((unsigned)(size.height + 2 * s), texture->getPixelsHigh());
    // Half the content size is the middle of the text in the label's own coordinates, which the
    // anchor of (0.2, 0.7) does not move.
    EXPECT_FLOAT_EQ(size.width / 2, rt->getPosition().x);
    EXPECT_FLOAT_EQ(size.height / 2, rt->getPosition().y);

    std::vector<CCDrawRecord> copies = copiesDrawn(h);
    std::vector<float> degrees;
    for (int i = 0; i < 12; ++i) degrees.push_back(30.0f * i);
    expectCopiesAt(copies, degrees, size, s);
    EXPECT_EQ(250, copies[0].color.r);
    EXPECT_EQ(40, copies[0].color.g);

    // The label is left as it was.
    EXPECT_FLOAT_EQ(300, label->getPosition().x);
    EXPECT_FLOAT_EQ(0.2f, label->getAnchorPoint().x);
    EXPECT_FLOAT_EQ(2.0f, label->getScaleX());
    EXPECT_TRUE(ccc3BEqual(ccc3(10, 20, 30), label->getColor()));
    // The copies were drawn with GL_ONE as destination factor; unless the label's own blending is
    // back afterwards, its text would be drawn additively too.
    EXPECT_EQ((GLenum)GL_ONE_MINUS_SRC_ALPHA, label->getBlendFunc().dst);
}

TEST(LabelDecoration, AShadowIsTwoCopiesFifteenDegreesEitherSideOfItsAngle)
{
    testkit::Harness h;
    CCLabelTTF* label = CCLabelTTF::create("Shadow", "SimHei", 20);
    h.renderer().clearRecords();
    label->enableShadow(4, ccBLACK, CCLabelTTF::eShadowType_Shadow, -45);
    label->visit();
    // The given -45 is stored as 135, and 15 degrees to each side gives 120 and 150. With a size
    // of 4 the copies land about (3.5, -2) and (2, -3.5) from the middle, so the shadow falls to
    // the lower right.
    expectCopiesAt(copiesDrawn(h), {120.0f, 150.0f}, label->getContentSize(), 4);
}

// One rim label and one shadow label on the software renderer.
TEST(LabelDecoration, RimAndShadowLabelsMatchTheStoredPicture)
{
    testkit::Harness h(1, 240, 100, testkit::Harness::kPixels);
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    scene->addChild(CCLayerColor::create(ccc4(40, 60, 90, 255)));
    CCLabelTTF* rim = CCLabelTTF::create("Rim \xE9\xBB\x91\xE4\xBD\x93", "SimHei", 26);
    rim->enableShadow(2, ccc3(200, 30, 30), CCLabelTTF::eShadowType_Rim, -45);
    rim->setPosition(ccp(120, 70));
    scene->addChild(rim);
    CCLabelTTF* shadow = CCLabelTTF::create("Shadow", "SimHei", 26);
    shadow->setColor(ccc3(255, 230, 120));
    shadow->enableShadow(3, ccc3(0, 0, 0), CCLabelTTF::eShadowType_Shadow, -45);
    shadow->setPosition(ccp(120, 28));
    scene->addChild(shadow);
    h.step(2);
    enginetest::expectGolden(enginetest::grab(h), "label_rim_shadow", 8);
}

namespace {

// The part of a label that the kept-picture cases vary. The text is held by pointer only, so it
// has to outlive the struct, as string literals do.
struct LabelStyle
{
    const char* text;
    CCLabelTTF::E_ShadowType type;
    float size;
    ccColor3B color;
    GLubyte opacity;
};

// Font, font size, text colour and angle are fixed here, so two labels differ only where their
// styles do.
CCLabelTTF* styledLabel(const LabelStyle& s)
{
    CCLabelTTF* label = CCLabelTTF::create(s.text, "SimHei", 26);
    label->setColor(ccc3(255, 230, 140));
    label->setOpacity(s.opacity);
    label->enableShadow(s.size, s.color, s.type, -45);
    return label;
}

// The frame with the label drawn alone in a fresh scene, and whether its picture was a kept one.
enginetest::Frame drawnAlone(testkit::Harness& h, const LabelStyle& s, bool& tookKept)
{
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->replaceScene(scene);
    scene->addChild(CCLayerColor::create(ccc4(40, 60, 90, 255)));
    CCLabelTTF* label = styledLabel(s);
    label->setPosition(ccp(120, 50));
    scene->addChild(label);
    // Counted after the label is made and before a frame runs, so a smaller count afterwards means
    // that drawing took a picture from the store. With an empty store the count cannot drop and
    // tookKept is false.
    const size_t before = keptLabelPictureCount();
    h.step(2);
    tookKept = keptLabelPictureCount() < before;
    return enginetest::grab(h);
}

}  // namespace

// A label picture kept ahead is taken only by a label that would render exactly those pixels:
// taken, the frame is the one the label draws for itself; a kept picture of another text or
// decoration is left alone and the label renders its own.
TEST(LabelDecoration, AKeptPictureShowsTheSamePixelsAndOnlyForTheSameLabel)
{
    testkit::Harness h(1, 240, 100, testkit::Harness::kPixels);
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    const LabelStyle rim = {"\xE6\x88\x98\xE6\x96\x97 Won", CCLabelTTF::eShadowType_Rim, 2, ccc3(70, 40, 0), 255};
    const LabelStyle shadow = {"Shadow", CCLabelTTF::eShadowType_Shadow, 3, ccc3(0, 0, 0), 255};
    struct Case
    {
        const char* name;
        LabelStyle shown, kept;
        bool taken;
    } cases[] = {
        {"the same rim", rim, rim, true},
        {"the same shadow", shadow, shadow, true},
        {"another text", rim, {"Lost", rim.type, rim.size, rim.color, 255}, false},
        {"another rim colour", rim, {rim.text, rim.type, rim.size, ccc3(0, 40, 70), 255}, false},
        {"another rim size", rim, {rim.text, rim.type, 3, rim.color, 255}, false},
        {"a shadow, not a rim", rim, {rim.text, CCLabelTTF::eShadowType_Shadow, rim.size, rim.color, 255}, false},
        {"another opacity", rim, {rim.text, rim.type, rim.size, rim.color, 128}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropKeptLabelPictures();
        bool took = false;
        const enginetest::Frame own = drawnAlone(h, c.shown, took);
        ASSERT_FALSE(took);
        CCLabelTTF* twin = styledLabel(c.kept);
        keepLabelPicture(twin);
        ASSERT_EQ(1u, keptLabelPictureCount());
        EXPECT_EQ(0, decorationChildren(twin)) << "the kept decoration is given up";
        const enginetest::Frame again = drawnAlone(h, c.shown, took);
        EXPECT_EQ(c.taken, took);
        // A picture that is taken leaves the store, so the count goes from 1 to 0; one that does
        // not match stays, and the count is still 1.
        EXPECT_EQ(c.taken ? 0u : 1u, keptLabelPictureCount());
        ASSERT_EQ(own.rgba.size(), again.rgba.size());
        EXPECT_TRUE(own.rgba == again.rgba) << "the same pixels as the label's own rendering";
    }
    dropKeptLabelPictures();
}

namespace {

// A node that draws its children inside a scissor box in frame pixels, as a clipped list does.
class ScissorBox : public CCNode
{
public:
    // Puts itself into the autorelease pool, so a box has to be made with new and handed to a
    // parent, never placed on the stack.
    explicit ScissorBox(const CCRect& box) : m_box(box) { autorelease(); }
    void visit() override
    {
        CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
        view->setScissorInPixels((int)m_box.origin.x, (int)m_box.origin.y, (int)m_box.size.width,
                                 (int)m_box.size.height);
        view->enableScissor(true);
        CCNode::visit();
        // Read after the children have drawn and before the box is switched off: a child that
        // renders into a texture may turn the scissor off for that pass, and must have turned it
        // on again by now.
        scissorStillOn = view->isScissorEnabled();
        view->enableScissor(false);
    }
    bool scissorStillOn = false;

private:
    CCRect m_box;
};

}  // namespace

// A rim made while a scissor box is on (a label in a clipped list) is drawn whole: the box is in
// screen pixels and does not cut the drawing into the decoration, and it still cuts what the
// clip draws after the rim was made.
TEST(LabelDecoration, ARimMadeInsideAScissorBoxIsDrawnWholeAndTheBoxStillCuts)
{
    testkit::Harness h(1, 240, 100, testkit::Harness::kPixels);
    auto frameOf = [&](bool clipped) {
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->replaceScene(scene);
        scene->addChild(CCLayerColor::create(ccc4(40, 60, 90, 255)));
        CCNode* parent = scene;
        ScissorBox* box = NULL;
        // The box spans x 100 to 240 and y 40 to 100, with the rim label at its centre. The label
        // at (50, 20) exists in the clipped scene only, so any pixel of it that got through would
        // make the two frames differ.
        if (clipped) {
            // Around the rim label only; the second label lies outside it.
            box = new ScissorBox(CCRectMake(100, 40, 140, 60));
            scene->addChild(box);
            parent = box;
        }
        CCLabelTTF* rim = CCLabelTTF::create("12/30", "SimHei", 26);
        rim->enableShadow(2, ccc3(230, 30, 30), CCLabelTTF::eShadowType_Rim, -45);
        rim->setPosition(ccp(170, 70));
        parent->addChild(rim);
        if (clipped) {
            CCLabelTTF* outside = CCLabelTTF::create("cut", "SimHei", 26);
            outside->setPosition(ccp(50, 20));
            box->addChild(outside);
        }
        // With no kept picture to take, the rim has to be made during the visit, while the scissor
        // box is on.
        dropKeptLabelPictures();
        h.step(2);
        if (box) {
            EXPECT_TRUE(box->scissorStillOn) << "the box is on again after the rim was made";
        }
        return enginetest::grab(h);
    };
    const enginetest::Frame open = frameOf(false);
    const enginetest::Frame clipped = frameOf(true);
    ASSERT_EQ(open.rgba.size(), clipped.rgba.size());
    int rimPixels = 0;
    for (int y = 0; y < open.h; ++y) {
        for (int x = 0; x < open.w; ++x) {
            const unsigned char* px = clipped.at(x, y);
            // Red above 150 with green below 90 picks the rim's (230, 30, 30); the background (40,
            // 60, 90) fails on red, and white text fails on green.
            if (px[0] > 150 && px[1] < 90) ++rimPixels;
        }
    }
    // Guards the comparison after it, which two frames without a rim would pass too.
    EXPECT_GT(rimPixels, 20) << "the red rim shows";
    EXPECT_TRUE(open.rgba == clipped.rgba) << "the same pixels as the rim drawn without a box, nothing outside it";
    dropKeptLabelPictures();
}
