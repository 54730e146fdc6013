#ifndef __CC_BMFONT_CONFIGURATION_H__
#define __CC_BMFONT_CONFIGURATION_H__

#include <map>
#include <string>
#include <vector>
#include "base/CCGeometry.h"
#include "base/CCObject.h"

NS_CC_BEGIN

// One glyph of a bitmap font: its rectangle on its page (pixels), where it sits relative to
// the pen and the line top, and how far the pen moves on.
struct ccBMFontDef
{
    unsigned int charID;
    CCRect rect;
    short xOffset;
    short yOffset;
    short xAdvance;
    int page;
};

struct ccBMFontPadding
{
    int left;
    int top;
    int right;
    int bottom;
};

// An AngelCode bitmap font in its text form (.fnt): pages, glyphs and kerning pairs. Lines it
// cannot use are logged and skipped; a file without a common line, a page or a glyph fails.
class CCBMFontConfiguration : public CCObject
{
public:
    CCBMFontConfiguration();
    virtual ~CCBMFontConfiguration();

    // Reads the file through the file utilities; null (with a log line) when it is unusable.
    static CCBMFontConfiguration* create(const char* FNTfile);
    bool initWithFNTfile(const char* FNTfile);
    // The same from the file's text; page files are named relative to fntFile.
    bool initWithData(const char* data, size_t len, const char* fntFile);

    const char* description();

    // Page file of page 0 (the engine's single-page name), and of every page by id.
    const char* getAtlasName() { return m_sAtlasName.c_str(); }
    void setAtlasName(const char* atlasName) { m_sAtlasName = atlasName ? atlasName : ""; }
    const std::vector<std::string>& getPageFiles() const { return m_pages; }

    const ccBMFontDef* fontDef(unsigned int charID) const;
    int kerningAmount(unsigned int first, unsigned int second) const;
    int getCommonHeight() const { return m_nCommonHeight; }
    int getBase() const { return m_nBase; }
    const ccBMFontPadding& getPadding() const { return m_tPadding; }
    size_t glyphCount() const { return m_fontDefs.size(); }

private:
    bool parseLine(const std::string& tag, const std::map<std::string, std::string>& fields, const char* fntFile,
                   int lineNo);

    std::map<unsigned int, ccBMFontDef> m_fontDefs;
    std::map<unsigned long long, int> m_kerning;  // first << 32 | second
    std::vector<std::string> m_pages;
    std::string m_sAtlasName;
    int m_nCommonHeight;
    int m_nBase;
    int m_nPageWidth;
    int m_nPageHeight;
    ccBMFontPadding m_tPadding;
    std::string m_sDescription;
};

// Configurations are read once per file and shared by every label in that font.
CCBMFontConfiguration* FNTConfigLoadFile(const char* file);
void FNTConfigRemoveCache();

NS_CC_END

#endif
