/*
 * Turns a text into a sprite picture in two stages: a change of text, font, size, box or alignment
 * measures the text and sizes the label, and the rendering waits for the next draw, visit or
 * texture request. Two flags carry that waiting state, one for the picture and one for the
 * decoration, and renderIfChanged acts on them. updateTexture first looks for a matching picture
 * put aside by keepLabelPicture and renders when there is none. updateShadow then stamps the
 * finished picture several times into a render texture that becomes a child behind the text, so it
 * needs the texture to be current.
 */
#include "label_nodes/CCLabelTTF.h"
#include "label_nodes/CCLabelPictures.h"
#include "label_nodes/CCTextRenderer.h"
#include "label_nodes/CCFontRegistry.h"

#include <cstdio>
#include <utility>
#include <vector>
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include <cmath>
#include "base/ccMacros.h"
#include "misc_nodes/CCRenderTexture.h"
#include "render/CCMatrixStack.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

namespace {

// Everything that decides the pixels of a label's picture and of its decoration.
struct PictureKey
{
    std::string text, font;
    // Pictures made under an earlier generation of the font registry stop matching, since the same
    // name may then mean other glyphs.
    unsigned fontGeneration = 0;
    // Sizes here are in pixels, so scale has to be compared as well: size 12 at scale 2 and size
    // 24 at scale 1 both give 24 pixels, yet their content sizes in points differ.
    float scale = 0, fontSize = 0, boxW = 0, boxH = 0;
    int hAlignment = 0, vAlignment = 0;
    int shadowType = 0;
    float shadowSize = 0, shadowAngle = 0;
    // What the decoration's copies are drawn with.
    ccColor3B copyColor = {0, 0, 0};
    GLubyte copyOpacity = 0;
    bool opacityModifyRGB = false, flipX = false, flipY = false, ignoreAnchor = false;
    // Position, scale, visibility and blend function are left out because updateShadow sets its
    // own for the copies. Whatever it leaves as the label has it belongs in this key.
    float anchorX = 0, anchorY = 0, rotationX = 0, rotationY = 0, skewX = 0, skewY = 0, vertexZ = 0;

    // Floats are compared exactly: labels set up alike arrive at identical values, and a near miss
    // costs one extra rendering rather than wrong pixels. A field added to the key must be added
    // here too.
    bool operator==(const PictureKey& o) const
    {
        return text == o.text && font == o.font && fontGeneration == o.fontGeneration && scale == o.scale &&
               fontSize == o.fontSize && boxW == o.boxW && boxH == o.boxH && hAlignment == o.hAlignment &&
               vAlignment == o.vAlignment && shadowType == o.shadowType && shadowSize == o.shadowSize &&
               shadowAngle == o.shadowAngle && copyColor.r == o.copyColor.r && copyColor.g == o.copyColor.g &&
               copyColor.b == o.copyColor.b && copyOpacity == o.copyOpacity &&
               opacityModifyRGB == o.opacityModifyRGB && flipX == o.flipX && flipY == o.flipY &&
               ignoreAnchor == o.ignoreAnchor && anchorX == o.anchorX && anchorY == o.anchorY &&
               rotationX == o.rotationX && rotationY == o.rotationY && skewX == o.skewX && skewY == o.skewY &&
               vertexZ == o.vertexZ;
    }
};

// An entry holds one reference to each of its objects. That reference either passes to the caller
// in takeKeptPicture or is given up through release.
struct KeptPicture
{
    PictureKey key;
    CCTexture2D* texture;           // retained
    CCRenderTexture* decoration;    // retained; null for a label without one
};

const size_t kMostKeptPictures = 24;

std::vector<KeptPicture>& keptPictures()
{
    static std::vector<KeptPicture> s_kept;
    return s_kept;
}

// The pointers stay in the entry afterwards, so the caller has to remove the entry from the list
// straight away.
void release(KeptPicture& kept)
{
    CC_SAFE_RELEASE(kept.texture);
    CC_SAFE_RELEASE(kept.decoration);
}

// Qualified calls: a text field's own getString answers its input, not the text shown.
PictureKey pictureKeyOf(CCLabelTTF* label)
{
    PictureKey key;
    key.text = label->CCLabelTTF::getString();
    key.font = label->getFontName();
    key.fontGeneration = CCFontRegistry::generation();
    key.scale = CC_CONTENT_SCALE_FACTOR();
    key.fontSize = label->getFontSize() * key.scale;
    key.boxW = label->getDimensions().width * key.scale;
    key.boxH = label->getDimensions().height * key.scale;
    key.hAlignment = label->getHorizontalAlignment();
    key.vAlignment = label->getVerticalAlignment();
    const int type = label->getShadowType();
    // Without a decoration the remaining fields keep their defaults, so two undecorated labels
    // match even when their colour, opacity or placement differ.
    if (type != CCLabelTTF::eShadowType_Rim && type != CCLabelTTF::eShadowType_Shadow) return key;
    // The decoration is drawn with the label's own placement, in its colour as the label's
    // cascade would show it, at the label's displayed opacity.
    key.shadowType = type;
    key.shadowSize = label->getShadowSize();
    key.shadowAngle = label->getShadowAngle();
    key.copyColor = label->getShadowColor();
    if (label->isCascadeColorEnabled()) key.copyColor = ccMultiplyColor(key.copyColor, ccParentCascadeColor(label->getParent()));
    key.copyOpacity = label->getDisplayedOpacity();
    key.opacityModifyRGB = label->isOpacityModifyRGB();
    key.flipX = label->isFlipX();
    key.flipY = label->isFlipY();
    key.ignoreAnchor = label->isIgnoreAnchorPointForPosition();
    key.anchorX = label->getAnchorPoint().x;
    key.anchorY = label->getAnchorPoint().y;
    key.rotationX = label->getRotationX();
    key.rotationY = label->getRotationY();
    key.skewX = label->getSkewX();
    key.skewY = label->getSkewY();
    key.vertexZ = label->getVertexZ();
    return key;
}

// The kept picture for the key, handed over to the caller; false when none is kept.
bool takeKeptPicture(const PictureKey& key, CCTexture2D*& texture, CCRenderTexture*& decoration)
{
    std::vector<KeptPicture>& kept = keptPictures();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!(kept[i].key == key)) continue;
        texture = kept[i].texture;
        decoration = kept[i].decoration;
        // Erasing in place keeps the others in order of age, which keepLabelPicture relies on when
        // it drops the front. The list's references go to the caller, who must release both.
        kept.erase(kept.begin() + i);
        return true;
    }
    return false;
}

}  // namespace

// Puts aside the picture of a label prepared in advance. A decorated label loses its decoration
// child to the list and shows bare text until its decoration is next drawn.
void keepLabelPicture(CCLabelTTF* label)
{
    if (!label) return;
    // Pictures are a cache: they go with the others when the director purges its caches, at the
    // latest when it ends.
    static bool s_bPurgeHooked = false;
    if (!s_bPurgeHooked) {
        s_bPurgeHooked = true;
        CCDirector::addPurgeCachesHook(&dropKeptLabelPictures);
    }
    // The label's own rendering, so the kept pixels are the ones it would show.
    CCTexture2D* texture = label->getTexture();
    CCRenderTexture* decoration = label->getShadowTexture();
    // An empty text, or one that failed to render, has a texture of no size and nothing worth
    // keeping.
    if (!texture || texture->getContentSize().width <= 0 || texture->getContentSize().height <= 0) return;
    const int type = label->getShadowType();
    const bool decorated = type == CCLabelTTF::eShadowType_Rim || type == CCLabelTTF::eShadowType_Shadow;
    // Keeping the bare picture under a decorated key would later give a label its text without the
    // rim or shadow.
    if (decorated && !decoration) return;
    std::vector<KeptPicture>& kept = keptPictures();
    PictureKey key = pictureKeyOf(label);
    for (size_t i = 0; i < kept.size(); ++i) {
        // An equal picture is already there; returning before the detachment below leaves this
        // label its decoration.
        if (kept[i].key == key) return;
    }
    // New entries go to the back, so the front is the oldest: with 24 kept, the 25th pushes out
    // the first.
    if (kept.size() >= kMostKeptPictures) {
        release(kept.front());
        kept.erase(kept.begin());
    }
    texture->retain();
    if (decorated) {
        // Retained before it is detached, because removal drops the reference the children held
        // and could destroy it. The label's pointer is cleared so that its next updateShadow does
        // not remove a node that may by then belong to another label.
        decoration->retain();
        decoration->removeFromParentAndCleanup(false);
        label->m_pShadowTexture = NULL;
    }
    kept.push_back(KeptPicture{std::move(key), texture, decorated ? decoration : NULL});
}

size_t keptLabelPictureCount() { return keptPictures().size(); }

void dropKeptLabelPictures()
{
    // References are given up before the entries go, since clearing a vector of plain pointers
    // releases nothing. The list can be filled again afterwards.
    for (KeptPicture& kept : keptPictures()) release(kept);
    keptPictures().clear();
}

CCLabelTTF::CCLabelTTF()
    : m_hAlignment(kCCTextAlignmentCenter),
      m_vAlignment(kCCVerticalTextAlignmentTop),
      m_fFontSize(0.0f),
      m_eShadowType(eShadowType_None),
      m_fShadowSize(0.0f),
      m_fShadowAngle(135.0f),
      m_shadowColor(ccWHITE),
      m_pShadowTexture(NULL),
      m_bPictureWaiting(false),
      m_bShadowWaiting(false),
      m_nMeasureBoxWidth(0),
      m_nMeasureBoxHeight(0),
      m_nMeasurePixelSize(0),
      m_uMeasureFontGeneration(0)
{
}

CCLabelTTF::~CCLabelTTF() {}

CCLabelTTF* CCLabelTTF::create() { return create("", "Helvetica", 12); }

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize)
{
    return create(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment)
{
    return create(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment)
{
    CCLabelTTF* label = new CCLabelTTF();
    if (label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    // A failed label was never autoreleased, so the reference from new is given up here.
    label->release();
    return NULL;
}

bool CCLabelTTF::init() { return initWithString("", "Helvetica", 12); }

// Aligns left, whereas create with the same three arguments centres.
bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize)
{
    return initWithString(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment)
{
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment)
{
    // The qualified call matters: this class's own init calls initWithString, so an unqualified
    // one would recurse without end.
    if (!CCSprite::init()) return false;
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_sFontName = fontName ? fontName : "";
    m_fFontSize = fontSize;
    // The sprite has no picture now, so this sizes the label even when the string is unchanged.
    m_bPictureWaiting = false;
    setString(string);
    return true;
}

void CCLabelTTF::setString(const char* label)
{
    if (!label) label = "";
    const bool bChanged = m_string != label;
    // The second condition serves a label whose string is unchanged but which has neither a
    // picture nor one on the way, such as a new label given "", equal to its initial string.
    if (bChanged || (!m_pobTexture && !m_bPictureWaiting)) {
        if (bChanged) {
            // The replaced string and its measure are kept: the label may go back to it.
            m_sReplaced.swap(m_string);
            std::swap(m_measure, m_measureReplaced);
            // With "A" shown and "B" replaced, setting "B" finds it back in m_string after the
            // swap, its measure still valid. Setting "C" overwrites "B" and resets that measure,
            // while "A" stays remembered with its own.
            if (m_string != label) {
                m_string = label;
                m_measure = SC_Measure();
            }
        }
        textChanged();
    }
}

const char* CCLabelTTF::getString(void) { return m_string.c_str(); }

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment)
{
    if (alignment == m_hAlignment) return;
    m_hAlignment = alignment;
    // An empty text measures 0 by 0 under any setting, so the new value is just stored until a
    // text arrives. The other setters below do the same.
    if (!m_string.empty()) textChanged();
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment verticalAlignment)
{
    if (verticalAlignment == m_vAlignment) return;
    m_vAlignment = verticalAlignment;
    if (!m_string.empty()) textChanged();
}

void CCLabelTTF::setDimensions(const CCSize& dim)
{
    if (dim.equals(m_tDimensions)) return;
    m_tDimensions = dim;
    if (!m_string.empty()) textChanged();
}

void CCLabelTTF::setFontSize(float fontSize)
{
    if (fontSize == m_fFontSize) return;
    m_fFontSize = fontSize;
    if (!m_string.empty()) textChanged();
}

void CCLabelTTF::setFontName(const char* fontName)
{
    if (!fontName) fontName = "";
    if (m_sFontName == fontName) return;
    m_sFontName = fontName;
    if (!m_string.empty()) textChanged();
}

bool CCLabelTTF::measureString(int& width, int& height)
{
    // Both stay 0 when the text cannot be laid out.
    width = height = 0;
    if (m_string.empty()) return true;
    float scale = CC_CONTENT_SCALE_FACTOR();
    // Fractions of a pixel are cut off: a box 100.5 wide at scale 1.5 gives 150.75, measured as
    // 150. Changes that end at the same whole pixels therefore keep the measures.
    const int boxWidth = (int)(m_tDimensions.width * scale), boxHeight = (int)(m_tDimensions.height * scale);
    const int pixelSize = (int)(m_fFontSize * scale);
    const unsigned generation = CCFontRegistry::generation();
    if (boxWidth != m_nMeasureBoxWidth || boxHeight != m_nMeasureBoxHeight || pixelSize != m_nMeasurePixelSize ||
        generation != m_uMeasureFontGeneration || m_sFontName != m_sMeasureFont) {
        // Measures taken with other arguments say nothing of these.
        m_measure = SC_Measure();
        m_measureReplaced = SC_Measure();
        m_nMeasureBoxWidth = boxWidth;
        m_nMeasureBoxHeight = boxHeight;
        m_nMeasurePixelSize = pixelSize;
        m_uMeasureFontGeneration = generation;
        m_sMeasureFont = m_sFontName;
    }
    // A failed measure is not marked valid, so the next call tries again.
    if (!m_measure.bValid) {
        if (!CCTextRenderer::measure(m_string.c_str(), boxWidth, boxHeight, m_sFontName.c_str(), pixelSize,
                                     m_measure.nWidth, m_measure.nHeight))
            return false;
        m_measure.bValid = true;
    }
    width = m_measure.nWidth;
    height = m_measure.nHeight;
    return true;
}

void CCLabelTTF::textChanged()
{
    int width = 0, height = 0;
    // The renderer's own measure, with the same rounding as the rendering; a text it cannot lay
    // out (no font) shows nothing, as a failed rendering does.
    if (!measureString(width, height)) {
        updateTexture();
        return;
    }
    // Set before anything is rendered, so several changes in one frame lead to a single rendering
    // of the last state.
    m_bPictureWaiting = true;
    markDrawDirty();
    float scale = CC_CONTENT_SCALE_FACTOR();
    // Measured pixels become points: 101 pixels at scale 2 give a width of 50.5. The old texture
    // stays in place until renderIfChanged replaces it.
    setTextureRect(CCRectMake(0, 0, width / scale, height / scale));
}

// One branch is enough, because updateTexture redraws the decoration itself.
void CCLabelTTF::renderIfChanged()
{
    if (m_bPictureWaiting)
        updateTexture();
    else if (m_bShadowWaiting)
        updateShadow();
}

CCTexture2D* CCLabelTTF::getTexture()
{
    renderIfChanged();
    return CCSprite::getTexture();
}

void CCLabelTTF::visit()
{
    // Before the children are walked: rendering replaces the decoration child.
    if (isVisible()) renderIfChanged();
    CCSprite::visit();
}

void CCLabelTTF::draw()
{
    // Covers a label drawn without passing through visit; after a visit the flags are normally
    // down and this costs two tests.
    renderIfChanged();
    CCSprite::draw();
}

bool CCLabelTTF::updateTexture()
{
    // Cleared first: updateShadow, called below, goes back to updateTexture while this flag is up,
    // and the two would call each other endlessly.
    m_bPictureWaiting = false;
    // The key is built only when something is kept, sparing the string copies in the usual case.
    // Empty texts are not looked up, as keepLabelPicture keeps none.
    if (!m_string.empty() && !keptPictures().empty()) {
        CCTexture2D* kept = NULL;
        CCRenderTexture* decoration = NULL;
        if (takeKeptPicture(pictureKeyOf(this), kept, decoration)) {
            setTexture(kept);
            // Gives up the list's reference once the sprite has the texture.
            kept->release();
            CCRect rect = CCRectZero;
            rect.size = m_pobTexture->getContentSize();
            setTextureRect(rect);
            // The key included the decoration's settings, so a waiting decoration change is met by
            // this picture too.
            m_bShadowWaiting = false;
            if (m_pShadowTexture) {
                m_pShadowTexture->removeFromParentAndCleanup(true);
                m_pShadowTexture = NULL;
            }
            if (decoration) {
                // Placed as updateShadow places its own.
                decoration->setPosition(ccp(rect.size.width / 2, rect.size.height / 2));
                decoration->setScale(1.0f);
                addChild(decoration, -1);
                // Given up after addChild, when the children hold their own reference.
                decoration->release();
                m_pShadowTexture = decoration;
            }
            return true;
        }
    }
    CCTexture2D* texture = new CCTexture2D();
    bool ok = true;
    if (!m_string.empty()) {
        float scale = CC_CONTENT_SCALE_FACTOR();
        ok = texture->initWithString(m_string.c_str(), m_sFontName.c_str(), m_fFontSize * scale,
                                     CCSizeMake(m_tDimensions.width * scale, m_tDimensions.height * scale),
                                     m_hAlignment, m_vAlignment);
    }
    // A text that cannot be rendered shows nothing rather than the previous text.
    setTexture(texture);
    texture->release();
    CCRect rect = CCRectZero;
    rect.size = m_pobTexture->getContentSize();
    setTextureRect(rect);
    // Also runs for an empty text, where it just takes the old decoration away.
    if (m_eShadowType == eShadowType_Rim || m_eShadowType == eShadowType_Shadow) updateShadow();
    return ok;
}

void CCLabelTTF::enableShadow(float size, ccColor3B color, E_ShadowType type, float angle)
{
    if (size >= 0) m_fShadowSize = size;
    m_shadowColor = color;
    m_eShadowType = type;
    // A caller's 45 is stored as 225, which updateShadow uses as the middle direction of the
    // shadow's two copies.
    m_fShadowAngle = (float)((double)angle + 180.0);
    // Only a flag is set, so repeated calls before the next draw cost one decoration. An empty
    // label needs none: rendering its later text draws the decoration.
    if (!m_string.empty()) m_bShadowWaiting = true;
    markDrawDirty();
}

void CCLabelTTF::updateShadow()
{
    // A waiting text is rendered first; its rendering draws the decoration anew.
    if (m_bPictureWaiting) {
        updateTexture();
        return;
    }
    m_bShadowWaiting = false;
    if (m_pShadowTexture) {
        m_pShadowTexture->removeFromParentAndCleanup(true);
        m_pShadowTexture = NULL;
    }
    CCSize size = m_pobTexture ? m_pobTexture->getContentSize() : CCSizeZero;
    float w = size.width, h = size.height, s = m_fShadowSize;
    // An empty text has nothing to decorate (and a render texture of no size cannot be made).
    if (w <= 0 || h <= 0 || (m_eShadowType != eShadowType_Rim && m_eShadowType != eShadowType_Shadow)) return;
    // The target has a margin of s on each side so displaced copies are not clipped: a 100 by 20
    // text with s = 2 gets 104 by 24. If creation fails, the flag is already down and the label
    // stays undecorated until the next change.
    CCRenderTexture* target = CCRenderTexture::create((int)(w + 2 * s), (int)(h + 2 * s), kCCTexture2DPixelFormat_RGBA8888);
    if (!target) return;  // logged by the render texture

    // The label itself serves as the stamp, so the state changed for the copies is saved here and
    // put back after the loop.
    CCPoint anchor = getAnchorPoint(), position = getPosition();
    ccColor3B color = getColor();
    ccBlendFunc blend = getBlendFunc();
    float scaleX = getScaleX(), scaleY = getScaleY();
    bool visible = isVisible();

    setColor(m_shadowColor);
    ccBlendFunc additive = {GL_SRC_ALPHA, GL_ONE};
    setBlendFunc(additive);
    // Shifts the position so the picture sits in the middle of the target whatever the anchor. For
    // 100 by 20 with s = 2, anchor x 0.5 gives 52 and anchor x 0 gives 2; either way the
    // undisplaced copy spans 2 to 102.
    CCPoint centre((w + 2 * s) / 2 + w * (anchor.x - 0.5f), (h + 2 * s) / 2 + h * (anchor.y - 0.5f));
    const float kRadians = 0.017453292f;
    target->begin();
    // A hidden label can get here through getTexture or getShadowTexture.
    setVisible(true);
    int copies = m_eShadowType == eShadowType_Rim ? 12 : 2;
    for (int i = 0; i < copies; ++i) {
        // A rim goes full circle in steps of 30 degrees. A shadow takes 15 degrees to either side
        // of the stored angle: 225 gives 210 and 240, which with s = 2 moves the copies by about
        // (-1, -1.73) and (-1.73, -1), down and to the left.
        float degrees = m_eShadowType == eShadowType_Rim ? 30.0f * i : m_fShadowAngle + 30.0f * (i - 0.5f);
        float a = degrees * kRadians;
        // Copies are drawn at natural size because the decoration, as a child, takes on the
        // label's scale when shown.
        setScale(1.0f);
        setPosition(ccp(centre.x + sinf(a) * s, centre.y + cosf(a) * s));
        // Only the label's own picture, in the decoration colour: children (a text field's
        // cursor) and a text field's placeholder colouring stay out of the decoration.
        kmGLPushMatrix();
        transform();
        CCSprite::draw();
        kmGLPopMatrix();
    }
    target->end();
    setAnchorPoint(anchor);
    setPosition(position);
    setColor(color);
    setBlendFunc(blend);
    // Restored per axis, since setScale overwrote both and they may differ.
    setScaleX(scaleX);
    setScaleY(scaleY);
    setVisible(visible);

    // In the label's own space this is the middle of the text: (50, 10) for 100 by 20, so a 104 by
    // 24 target reaches 2 points past each edge.
    target->setPosition(ccp(w / 2, h / 2));
    target->setScale(1.0f);
    addChild(target, -1);
    m_pShadowTexture = target;
}

// The result points into m_sDescription and holds until the next call or the label's end. A long
// font name is cut to fit the buffer.
const char* CCLabelTTF::description()
{
    char buf[160];
    snprintf(buf, sizeof(buf), "<CCLabelTTF | FontName = %s, FontSize = %.1f>", m_sFontName.c_str(), m_fFontSize);
    m_sDescription = buf;
    return m_sDescription.c_str();
}

NS_CC_END
