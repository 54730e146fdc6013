#ifndef __CC_FONT_REGISTRY_H__
#define __CC_FONT_REGISTRY_H__

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include "base/CCPlatformMacros.h"

struct _TTF_Font;

NS_CC_BEGIN

// A font file and the face in it (collections hold several).
struct CCFontFace
{
    std::string file;
    long index = 0;
};

// Which font file a font name means, and the opened fonts. The names the layouts use all map
// to one font with CJK glyphs; a mapping file can override them; other names go to fontconfig
// and, when it has no such family, to the default font.
class CCFontRegistry
{
public:
    static const char* const kDefaultFontFile;
    static const char* const kDefaultFontFamily;

    static CCFontRegistry* shared();
    static void purgeShared();
    // Changes whenever a font name may come to mean another face (a new mapping, a new
    // registry): a measure kept from before is stale then.
    static unsigned generation();

    // The face for a font name; an empty or null name is the default font.
    const CCFontFace& faceForName(const char* fontName);
    const CCFontFace& defaultFace() const { return m_default; }

    // False, with one log line naming the file, when the default font cannot be opened; the
    // program calls it at start so a missing font is reported before any text is drawn.
    bool checkDefaultFont() { return checkFont(m_default); }
    bool checkFont(const CCFontFace& face);

    // Reads "name = /path/to/font.ttf" lines ('#' starts a comment); a line naming a file that
    // does not exist is logged and skipped. Replaces earlier mappings of the same names.
    bool loadMappingFile(const char* path);
    void setMapping(const std::string& fontName, const std::string& file);

    // The font opened at a pixel size, cached by (file, face, size); null when it cannot be
    // opened (logged once per file).
    _TTF_Font* openFont(const CCFontFace& face, int pixelSize);
    size_t openFontCount() const { return m_fonts.size(); }
    // Closes every cached font (they are reopened on demand).
    void closeFonts();

private:
    CCFontRegistry();
    ~CCFontRegistry();
    bool lookUpFamily(const std::string& family, CCFontFace& face);

    struct FontCloser
    {
        void operator()(_TTF_Font* font) const;
    };
    typedef std::pair<std::pair<std::string, long>, int> FontKey;

    bool m_ttfReady;
    bool m_fontconfigStarted;
    bool m_fontconfigReady;
    CCFontFace m_default;
    // By name: the built-in map, mapping files, resolved names; found by C string without a copy.
    std::map<std::string, CCFontFace, std::less<>> m_faces;
    // Font files mapped into memory, by file; they outlive the fonts made from them.
    struct MappedFile;
    struct MappedFileCloser
    {
        void operator()(MappedFile* file) const;
    };
    std::map<std::string, std::unique_ptr<MappedFile, MappedFileCloser>> m_fontData;
    std::map<FontKey, std::unique_ptr<_TTF_Font, FontCloser>> m_fonts;
    std::set<std::string> m_unopenable;
};

NS_CC_END

#endif
