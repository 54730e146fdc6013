/*
 * Resolves font names to font files and hands out fonts opened from those files at a pixel size. A
 * name is looked up in a map filled from built-in names, mapping files and earlier answers, then
 * in fontconfig, and finally falls back to the default font. Opening maps the file into memory
 * once and shares that mapping between all sizes and faces of it. The one registry owns the fonts
 * and mappings, and a generation counter outside it tells holders of old measurements that names
 * may now mean something else.
 */
#include "label_nodes/CCFontRegistry.h"

#include <atomic>
#include <string_view>

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <fstream>
#include "base/CCConsole.h"

NS_CC_BEGIN

const char* const CCFontRegistry::kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* const CCFontRegistry::kDefaultFontFamily = "WenQuanYi Micro Hei";

namespace {

CCFontRegistry* s_registry = NULL;

// Every font the layouts and windows name; none of them is on a Linux desktop, so all show
// in the default CJK font.
const char* const kBuiltInNames[] = {
    "Arial", "Arial Rounded MT Bold", "SimHei", "HYE4GJ", "YouYuan", "FZCuQian-M17S", "DFYuanW7-GBK",
    "Helvetica", "\xE9\xBB\x91\xE4\xBD\x93" /* the display name of SimHei */,
};

// stat follows symbolic links, so a link to a font file counts, while a directory does not.
bool fileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Also strips a carriage return, so mapping files with Windows line ends read the same.
std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

void CCFontRegistry::FontCloser::operator()(_TTF_Font* font) const { TTF_CloseFont(font); }

CCFontRegistry* CCFontRegistry::shared()
{
    if (!s_registry) {
        // fontconfig and SDL2_ttf keep state until told to finish; a program that never purges
        // the registry still finishes them at exit.
        static bool s_exitHook = atexit(CCFontRegistry::purgeShared) == 0;
        (void)s_exitHook;
        s_registry = new CCFontRegistry();
    }
    return s_registry;
}

namespace {
// Kept outside the registry so that the count carries on across a purge. Relaxed reads are enough
// for a number that is just compared and guards no other data.
std::atomic<unsigned> s_fontGeneration{0};
}  // namespace

unsigned CCFontRegistry::generation() { return s_fontGeneration.load(std::memory_order_relaxed); }

// Fonts obtained from openFont are closed here, so pointers to them must not be used afterwards.
// Calling it with no registry is harmless to the pointer but still advances the generation.
void CCFontRegistry::purgeShared()
{
    delete s_registry;
    s_registry = NULL;
    ++s_fontGeneration;
}

CCFontRegistry::CCFontRegistry() : m_ttfReady(false), m_fontconfigStarted(false), m_fontconfigReady(false)
{
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) CCLog("CCFontRegistry: cannot start the font renderer: %s", TTF_GetError());

    m_default.file = kDefaultFontFile;
    // If neither the fixed path nor fontconfig supplies the font, the fixed path stays in
    // m_default, so checkDefaultFont has a file name to report.
    if (!fileExists(m_default.file)) {
        CCFontFace found;
        if (lookUpFamily(kDefaultFontFamily, found)) m_default = found;
    }
    for (const char* name : kBuiltInNames) m_faces[name] = m_default;

    // Read after the built-in names are in the map, so that its entries replace them.
    if (const char* mapFile = getenv("TARNELS_FONT_MAP")) loadMappingFile(mapFile);
}

CCFontRegistry::~CCFontRegistry()
{
    // Fonts must be closed while SDL_ttf is still running. The file mappings are members and go
    // after this body, when no font reads from them any more.
    closeFonts();
    if (m_ttfReady) TTF_Quit();
    if (m_fontconfigReady) FcFini();
}

// A whole file mapped read-only; no bytes when it cannot be opened, is empty or too large.
struct CCFontRegistry::MappedFile
{
    explicit MappedFile(const std::string& path) : bytes(NULL), size(0)
    {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        // The size is later passed to SDL as an int, hence the upper limit; mmap refuses a length
        // of 0.
        if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < INT_MAX) {
            void* p = mmap(NULL, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) bytes = p, size = (size_t)st.st_size;
        }
        // The mapping stays valid after its descriptor is closed.
        close(fd);
    }
    ~MappedFile()
    {
        if (bytes) munmap(bytes, size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    void* bytes;
    size_t size;
};

void CCFontRegistry::MappedFileCloser::operator()(MappedFile* file) const { delete file; }

// The file mappings stay, so reopening a font does not map its file again.
void CCFontRegistry::closeFonts() { m_fonts.clear(); }

bool CCFontRegistry::lookUpFamily(const std::string& family, CCFontFace& face)
{
    // fontconfig reads its configuration on first use only: the names the program uses are
    // all in the map.
    if (!m_fontconfigStarted) {
        m_fontconfigStarted = true;
        m_fontconfigReady = FcInit() == FcTrue;
    }
    if (!m_fontconfigReady || family.empty()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family.c_str());
    // Both substitutions must run before the match: they add the configured aliases and fill in
    // the defaults the matcher expects.
    FcConfigSubstitute(NULL, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(NULL, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    // fontconfig always answers with some font; only a font of the family asked for counts.
    bool same = false;
    FcChar8* name = NULL;
    // A font can list several family names, for example one per language, so each is compared
    // until one fits or the list ends.
    for (int i = 0; !same && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        same = FcStrCmpIgnoreCase(name, (const FcChar8*)family.c_str()) == 0;
    FcChar8* file = NULL;
    int index = 0;
    if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to match, so it is copied into the face before match is destroyed.
        face.file = (const char*)file;
        face.index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    } else {
        same = false;
    }
    FcPatternDestroy(match);
    return same;
}

const CCFontFace& CCFontRegistry::faceForName(const char* fontName)
{
    if (!fontName || !*fontName) return m_default;
    // Measured once, not at every step of the search.
    auto it = m_faces.find(std::string_view(fontName));
    if (it != m_faces.end()) return it->second;
    CCFontFace face;
    if (!lookUpFamily(fontName, face)) {
        CCLog("CCFontRegistry::faceForName: unknown font \"%s\", using %s", fontName, kDefaultFontFamily);
        face = m_default;
    }
    // The fallback is remembered too, so an unknown name is logged and sent to fontconfig once,
    // until a mapping replaces it.
    return m_faces[fontName] = face;
}

bool CCFontRegistry::checkFont(const CCFontFace& face)
{
    if (!m_ttfReady) {
        CCLog("CCFontRegistry::checkFont: the font renderer did not start");
        return false;
    }
    if (!fileExists(face.file)) {
        CCLog("CCFontRegistry::checkFont: the font file %s is missing%s", face.file.c_str(),
              face.file == kDefaultFontFile ? " (install fonts-wqy-microhei)" : "");
        return false;
    }
    // Existence alone does not prove the file is a font, so it is really opened; the result stays
    // in the cache at size 12.
    return openFont(face, 12) != NULL;
}

// The face index stays 0, so a mapped collection gives its first face. The file is not checked
// here; loadMappingFile does that before calling.
void CCFontRegistry::setMapping(const std::string& fontName, const std::string& file)
{
    CCFontFace face;
    face.file = file;
    m_faces[fontName] = face;
    ++s_fontGeneration;
}

// True means the file could be read, even if some of its lines were skipped.
bool CCFontRegistry::loadMappingFile(const char* path)
{
    std::ifstream in(path ? path : "");
    if (!in) {
        CCLog("CCFontRegistry::loadMappingFile: cannot read %s", path ? path : "(null)");
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        // The first equals sign splits the line, so a path may contain one but a font name may
        // not. For "SimHei = /fonts/a.ttf" the parts are trimmed to SimHei and /fonts/a.ttf.
        size_t eq = line.find('=');
        std::string name = eq == std::string::npos ? std::string() : trim(line.substr(0, eq));
        std::string file = eq == std::string::npos ? std::string() : trim(line.substr(eq + 1));
        if (name.empty() || file.empty()) {
            CCLog("CCFontRegistry::loadMappingFile: %s:%d is not \"name = file\"", path, lineNo);
        } else if (!fileExists(file)) {
            CCLog("CCFontRegistry::loadMappingFile: %s:%d names the missing file %s", path, lineNo, file.c_str());
        } else {
            setMapping(name, file);
        }
    }
    return true;
}

// The registry keeps ownership: callers must not close the font, and it is valid until closeFonts
// or purgeShared.
_TTF_Font* CCFontRegistry::openFont(const CCFontFace& face, int pixelSize)
{
    if (!m_ttfReady || pixelSize <= 0) return NULL;
    FontKey key(std::make_pair(face.file, face.index), pixelSize);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second.get();
    // Fonts read glyphs from the file mapped into memory: streamed through stdio, every glyph
    // outside SDL_ttf's small cache (all CJK text) costs a seek and a read.
    auto data = m_fontData.find(face.file);
    // A mapping that failed is kept as well, with null bytes, so the file is not mapped again
    // during this registry's life.
    if (data == m_fontData.end())
        data = m_fontData.emplace(face.file, std::unique_ptr<MappedFile, MappedFileCloser>(new MappedFile(face.file)))
                   .first;
    const MappedFile& file = *data->second;
    TTF_Font* font = NULL;
    if (file.bytes) {
        SDL_RWops* rw = SDL_RWFromConstMem(file.bytes, (int)file.size);
        // The argument 1 hands the stream to SDL_ttf, which closes it with the font or when
        // opening fails.
        font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, face.index) : NULL;
    }
    if (!font) {
        // insert reports whether the name is new, which limits the log to one line per file across
        // sizes and faces.
        if (m_unopenable.insert(face.file).second)
            CCLog("CCFontRegistry::openFont: cannot open %s: %s", face.file.c_str(),
                  file.bytes ? TTF_GetError() : "the file cannot be read");
        return NULL;
    }
    m_fonts[key].reset(font);
    return font;
}

NS_CC_END
