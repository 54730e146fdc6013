#ifndef __CC_LABEL_BMFONT_H__
#define __CC_LABEL_BMFONT_H__

#include <string>
#include "base/CCProtocols.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

class CCBMFontConfiguration;

// A text in a bitmap font: one sprite child per character (tag = the character's index in the
// string), cut from the font's pages in the texture cache and placed by the file's offsets,
// advances and kerning. Colour and opacity reach every character.
class CCLabelBMFont : public CCNodeRGBA, public CCLabelProtocol
{
public:
    CCLabelBMFont();
    virtual ~CCLabelBMFont();

    static CCLabelBMFont* create();
    static CCLabelBMFont* create(const char* str, const char* fntFile);
    virtual bool init();
    bool initWithString(const char* str, const char* fntFile);

    // Configurations are shared per file for the whole run; this forgets them.
    static void purgeCachedData();

    virtual void setString(const char* newString);
    virtual const char* getString(void) { return m_sString.c_str(); }
    // Switches font; false (and the label unchanged) when the file cannot be used.
    bool setFntFile(const char* fntFile);
    const char* getFntFile() { return m_sFntFile.c_str(); }
    CCBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }

protected:
    void createFontChars();

    std::string m_sString;
    std::string m_sFntFile;
    CCBMFontConfiguration* m_pConfiguration;
};

NS_CC_END

#endif
