/*
 * Shows a string as one child sprite per drawn character, each cut from a page texture of a bitmap
 * font. Setting the font or the text ends in the same layout pass, which walks the characters with
 * a pen, places the sprites and sets the label's size. A sprite's tag is its character's index in
 * the text, so a later string reuses the sprites already there. The parsed font is shared between
 * labels, and each label holds a reference to it.
 */
#include "label_nodes/CCLabelBMFont.h"

#include <algorithm>
#include <cstring>
#include "base/CCArray.h"
#include "base/CCConsole.h"
#include "base/ccMacros.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "label_nodes/ccUTF8.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

CCLabelBMFont::CCLabelBMFont() : m_pConfiguration(NULL) {}

CCLabelBMFont::~CCLabelBMFont() { CC_SAFE_RELEASE(m_pConfiguration); }

CCLabelBMFont* CCLabelBMFont::create()
{
    CCLabelBMFont* label = new CCLabelBMFont();
    if (label->init()) {
        label->autorelease();
        return label;
    }
    label->release();
    return NULL;
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile)
{
    CCLabelBMFont* label = new CCLabelBMFont();
    if (label->initWithString(str, fntFile)) {
        label->autorelease();
        return label;
    }
    label->release();
    return NULL;
}

bool CCLabelBMFont::init()
{
    if (!CCNodeRGBA::init()) return false;
    // The glyphs are child sprites, so the label's colour and opacity reach them only by
    // cascading.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setAnchorPoint(ccp(0.5f, 0.5f));
    return true;
}

bool CCLabelBMFont::initWithString(const char* str, const char* fntFile)
{
    if (!init()) return false;
    // The font comes first because without one setString stores the text but lays nothing out.
    if (!setFntFile(fntFile)) return false;
    setString(str);
    return true;
}

// Labels in use hold their own reference and go on working with the font they have.
void CCLabelBMFont::purgeCachedData() { FNTConfigRemoveCache(); }

bool CCLabelBMFont::setFntFile(const char* fntFile)
{
    CCBMFontConfiguration* config = fntFile ? FNTConfigLoadFile(fntFile) : NULL;
    if (!config) {
        CCLog("CCLabelBMFont::setFntFile: cannot use the font %s", fntFile ? fntFile : "(null)");
        return false;
    }
    // Every page must load before the label changes, so a broken font leaves it as it was.
    for (const std::string& page : config->getPageFiles()) {
        if (!CCTextureCache::sharedTextureCache()->addImage(page.c_str())) {
            CCLog("CCLabelBMFont::setFntFile: cannot load the page %s of %s", page.c_str(), fntFile);
            return false;
        }
    }
    // Retaining before releasing keeps the configuration alive when the old and the new one are
    // the same object.
    config->retain();
    CC_SAFE_RELEASE(m_pConfiguration);
    m_pConfiguration = config;
    m_sFntFile = fntFile;
    // Character sprites of the old font may be cut from other pages.
    removeAllChildrenWithCleanup(true);
    createFontChars();
    return true;
}

void CCLabelBMFont::setString(const char* newString)
{
    m_sString = newString ? newString : "";
    createFontChars();
}

// Lays out m_sString from scratch: positions are computed in font pixels and divided by the
// content scale at the end. Without a font it does nothing, and setFntFile runs it again later.
void CCLabelBMFont::createFontChars()
{
    if (!m_pConfiguration) return;
    const float scale = CC_CONTENT_SCALE_FACTOR();
    const int lineHeight = m_pConfiguration->getCommonHeight();
    const std::string text = cc_utf8_sanitize(m_sString);
    const char* p = text.c_str();
    const char* end = p + text.size();

    int lines = 1;
    // Each newline adds a line, even a trailing one: "A\nB" at line height 32 is 64 high.
    for (char c : text) lines += c == '\n';
    const int totalHeight = lineHeight * lines;

    // Pen positions in pixels, y down from the top of the label.
    int penX = 0, lineTop = 0, longest = 0;
    unsigned int prev = 0;
    bool hasPrev = false;
    unsigned int missing = 0;
    int index = 0;
    std::vector<bool> used;
    std::vector<CCTexture2D*> pages;
    for (const std::string& page : m_pConfiguration->getPageFiles())
        pages.push_back(CCTextureCache::sharedTextureCache()->addImage(page.c_str()));

    for (; p < end; ++index) {
        unsigned int c = cc_utf8_next(p, end);
        // Every index gets an entry, newlines and missing characters included, so that used lines
        // up with the sprite tags.
        used.push_back(false);
        if (c == '\n') {
            penX = 0;
            lineTop += lineHeight;
            hasPrev = false;
            continue;
        }
        const ccBMFontDef* def = m_pConfiguration->fontDef(c);
        CCTexture2D* page = def && def->page < (int)pages.size() ? pages[def->page] : NULL;
        if (!def || !page) {
            // A missing character takes no width and leaves prev alone, so the next glyph is
            // kerned against the last one drawn. One log line names the first such character.
            if (!missing) missing = c;
            continue;
        }
        if (hasPrev) penX += m_pConfiguration->kerningAmount(prev, c);

        CCRect rect = CC_RECT_PIXELS_TO_POINTS(def->rect);
        CCSprite* glyph = dynamic_cast<CCSprite*>(getChildByTag(index));
        if (!glyph) {
            glyph = CCSprite::createWithTexture(page, rect);
            if (!glyph) continue;
            addChild(glyph, 0, index);
            // A sprite added now missed earlier colour changes of the label, so it takes the
            // current values directly.
            glyph->updateDisplayedColor(_displayedColor);
            glyph->updateDisplayedOpacity(_displayedOpacity);
        } else {
            glyph->setTexture(page);
            glyph->setTextureRect(rect, false, rect.size);
            glyph->setVisible(true);
        }
        // Sprites are placed by their centre and y runs upwards. Pen 10, offset 2 and width 20
        // give cx 22; total height 64, line top 32, offset 4 and height 20 give cy 18.
        float cx = penX + def->xOffset + def->rect.size.width / 2.0f;
        float cy = totalHeight - lineTop - def->yOffset - def->rect.size.height / 2.0f;
        glyph->setPosition(ccp(cx / scale, cy / scale));
        used[index] = true;

        // A last glyph wider than its advance still lies inside the label.
        int right = penX + def->xOffset + (int)def->rect.size.width;
        penX += def->xAdvance;
        // With pen 10, offset 2, width 20 and advance 18 the pen moves to 28 but the glyph ends at
        // 32, so 32 counts.
        longest = std::max(longest, std::max(penX, right));
        prev = c;
        hasPrev = true;
    }
    if (missing) CCLog("CCLabelBMFont::setString: %s has no character U+%04X", m_sFntFile.c_str(), missing);

    // Sprites no character uses now stay as children, hidden, to be reused.
    if (CCArray* children = getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            CCNode* child = (CCNode*)children->objectAtIndex(i);
            int tag = child->getTag();
            // When "Hello" becomes "Hi", used has two entries and the sprites tagged 2 to 4 are
            // hidden.
            if (tag < 0 || tag >= (int)used.size() || !used[tag]) child->setVisible(false);
        }
    }
    setContentSize(CCSizeMake(longest / scale, totalHeight / scale));
}

NS_CC_END
