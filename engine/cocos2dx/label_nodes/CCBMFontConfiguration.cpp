/*
 * Turns the text of a bitmap font description into lookup tables of glyphs, kerning pairs and page
 * files, and keeps parsed results by file name for labels to share. A request tries the shared
 * dictionary first; on a miss the file is read whole, cut into lines, and each line is split into
 * a tag and fields and stored by tag. A bad line costs only itself, and whether the font is usable
 * is decided once, after the last line. From then on the tables are just queried by character id.
 */
#include "label_nodes/CCBMFontConfiguration.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "base/CCConsole.h"
#include "base/CCDictionary.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

const int kMaxPages = 64;

// Created on the first load and keyed by the path as the caller gave it, so two spellings of one
// path are parsed and held separately.
CCDictionary* s_configurations = NULL;

// A strict decimal read: a missing field, trailing characters ("12px" stops at the p), overflow or
// a value outside lo to hi gives false and leaves out untouched, so a caller can preset a default.
bool toInt(const std::map<std::string, std::string>& fields, const char* key, long lo, long hi, long& out)
{
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) return false;
    // strtol reports overflow through errno but does not clear it on success, so an old error
    // would reject a good number.
    errno = 0;
    char* end = NULL;
    long v = strtol(it->second.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "tag key=value key="quoted value" ..." into the tag and its fields.
std::string splitLine(const std::string& line, std::map<std::string, std::string>& fields)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) return std::string();
    size_t e = line.find_first_of(" \t", i);
    std::string tag = line.substr(i, e == std::string::npos ? std::string::npos : e - i);
    i = e;
    while (i != std::string::npos && i < line.size()) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos) break;
        size_t eq = line.find_first_of("= \t", i);
        std::string key = line.substr(i, eq == std::string::npos ? std::string::npos : eq - i);
        // A bare word without an equals sign becomes a key with an empty value, and the scan
        // resumes at the blank after it.
        if (eq == std::string::npos || line[eq] != '=') {
            fields[key] = std::string();
            i = eq;
            continue;
        }
        i = eq + 1;
        std::string value;
        // Blanks inside quotes belong to the value: face="My Font" size=32 gives My Font, then 32.
        // An unclosed quote takes the rest of the line and ends the scan.
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            value = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? close : close + 1;
        } else {
            size_t sp = line.find_first_of(" \t", i);
            value = line.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            i = sp;
        }
        fields[key] = value;
    }
    return tag;
}

}  // namespace

CCBMFontConfiguration::CCBMFontConfiguration()
    : m_nCommonHeight(0), m_nBase(0), m_nPageWidth(0), m_nPageHeight(0), m_tPadding()
{
}

CCBMFontConfiguration::~CCBMFontConfiguration() {}

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* FNTfile)
{
    CCBMFontConfiguration* ret = new CCBMFontConfiguration();
    if (ret->initWithFNTfile(FNTfile)) {
        ret->autorelease();
        return ret;
    }
    ret->release();
    return NULL;
}

bool CCBMFontConfiguration::initWithFNTfile(const char* FNTfile)
{
    if (!FNTfile || !*FNTfile) {
        CCLog("CCBMFontConfiguration::initWithFNTfile: no file name");
        return false;
    }
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(FNTfile, "rb", &size);
    if (!data) {
        CCLog("CCBMFontConfiguration::initWithFNTfile: cannot read %s", FNTfile);
        return false;
    }
    bool ok = initWithData((const char*)data, size, FNTfile);
    // The parser copies what it keeps into its own strings and numbers, so the buffer can go
    // whether or not parsing worked.
    delete[] data;
    return ok;
}

// Stores one line by its tag; false makes the caller count it as unusable. A repeated page,
// character or kerning pair overwrites the earlier entry.
bool CCBMFontConfiguration::parseLine(const std::string& tag, const std::map<std::string, std::string>& f,
                                      const char* fntFile, int lineNo)
{
    CC_UNUSED_PARAM(lineNo);
    long a = 0, b = 0, c = 0, d = 0;
    if (tag == "info") {
        auto it = f.find("padding");
        // The file gives the padding as top, right, bottom, left, which is not the field order of
        // the struct.
        if (it != f.end() && sscanf(it->second.c_str(), "%d,%d,%d,%d", &m_tPadding.top, &m_tPadding.right,
                                    &m_tPadding.bottom, &m_tPadding.left) != 4)
            return false;
        return true;
    }
    if (tag == "common") {
        if (!toInt(f, "lineHeight", 1, 32767, a)) return false;
        m_nCommonHeight = (int)a;
        // Of these fields only the line height is required. A page size of 0 switches off the
        // bounds check on glyphs, which is also the state for char lines that come before this
        // one.
        m_nBase = toInt(f, "base", -32768, 32767, b) ? (int)b : 0;
        m_nPageWidth = toInt(f, "scaleW", 1, 65535, c) ? (int)c : 0;
        m_nPageHeight = toInt(f, "scaleH", 1, 65535, d) ? (int)d : 0;
        return true;
    }
    if (tag == "page") {
        auto file = f.find("file");
        if (!toInt(f, "id", 0, kMaxPages - 1, a) || file == f.end() || file->second.empty()) return false;
        // Page lines may come in any order: id 2 arriving first makes three entries, with 0 and 1
        // empty until their own lines fill them.
        if (m_pages.size() <= (size_t)a) m_pages.resize(a + 1);
        m_pages[a] = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(file->second.c_str(), fntFile);
        if (a == 0) m_sAtlasName = m_pages[0];
        return true;
    }
    if (tag == "char") {
        ccBMFontDef def;
        long id, x, y, w, h, xo, yo, adv, page = 0;
        if (!toInt(f, "id", 0, 0x10FFFF, id) || !toInt(f, "x", 0, 65535, x) || !toInt(f, "y", 0, 65535, y) ||
            !toInt(f, "width", 0, 65535, w) || !toInt(f, "height", 0, 65535, h) ||
            !toInt(f, "xoffset", -32768, 32767, xo) || !toInt(f, "yoffset", -32768, 32767, yo) ||
            !toInt(f, "xadvance", -32768, 32767, adv))
            return false;
        // An absent page field means page 0, but one that is present must be valid.
        if (f.count("page") && !toInt(f, "page", 0, kMaxPages - 1, page)) return false;
        // A glyph outside its page would sample whatever lies beyond it.
        if ((m_nPageWidth && x + w > m_nPageWidth) || (m_nPageHeight && y + h > m_nPageHeight)) return false;
        def.charID = (unsigned int)id;
        def.rect = CCRectMake((float)x, (float)y, (float)w, (float)h);
        def.xOffset = (short)xo;
        def.yOffset = (short)yo;
        def.xAdvance = (short)adv;
        def.page = (int)page;
        m_fontDefs[def.charID] = def;
        return true;
    }
    if (tag == "kerning") {
        if (!toInt(f, "first", 0, 0x10FFFF, a) || !toInt(f, "second", 0, 0x10FFFF, b) ||
            !toInt(f, "amount", -32768, 32767, c))
            return false;
        // The cast comes before the shift so that the first id is not lost: 65 and 86 become 65 *
        // 2^32 + 86. The pair is ordered, so 86 then 65 is another key.
        m_kerning[(unsigned long long)a << 32 | (unsigned long long)b] = (int)c;
        return true;
    }
    return true;  // chars, kernings and tags of later format versions carry nothing needed
}

bool CCBMFontConfiguration::initWithData(const char* data, size_t len, const char* fntFile)
{
    const char* name = fntFile ? fntFile : "";
    if (!data || len == 0) {
        CCLog("CCBMFontConfiguration::initWithData: %s is empty", name);
        return false;
    }
    if (len >= 3 && memcmp(data, "BMF", 3) == 0) {
        CCLog("CCBMFontConfiguration::initWithData: %s is a binary font file; only the text form is read", name);
        return false;
    }
    int bad = 0, firstBad = 0, lineNo = 0;
    size_t pos = 0;
    while (pos < len) {
        const char* nl = (const char*)memchr(data + pos, '\n', len - pos);
        // A last line without a newline runs to len; pos then passes len and the loop ends.
        size_t end = nl ? (size_t)(nl - data) : len;
        std::string line(data + pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) line.erase(line.find('\0'));
        std::map<std::string, std::string> fields;
        std::string tag = splitLine(line, fields);
        if (tag.empty()) continue;
        // Blank lines are counted in lineNo too, so the number logged matches the line in the
        // file.
        if (!parseLine(tag, fields, name, lineNo) && bad++ == 0) firstBad = lineNo;
    }
    if (bad) CCLog("CCBMFontConfiguration::initWithData: %s: %d unusable lines skipped, the first at line %d", name, bad, firstBad);

    // Glyphs on pages the file never names cannot be drawn.
    for (auto it = m_fontDefs.begin(); it != m_fontDefs.end();) {
        // This has to wait until all lines are read, because a page line may follow the glyphs
        // that use it.
        if ((size_t)it->second.page >= m_pages.size() || m_pages[it->second.page].empty())
            it = m_fontDefs.erase(it);
        else
            ++it;
    }
    if (m_nCommonHeight <= 0 || m_pages.empty() || m_fontDefs.empty()) {
        CCLog("CCBMFontConfiguration::initWithData: %s has no %s", name,
              m_nCommonHeight <= 0 ? "common line height" : (m_pages.empty() ? "page" : "usable glyph"));
        return false;
    }
    return true;
}

const char* CCBMFontConfiguration::description()
{
    char buf[128];
    snprintf(buf, sizeof(buf), "<CCBMFontConfiguration | Glyphs:%d Kernings:%d | Image = %s>", (int)m_fontDefs.size(),
             (int)m_kerning.size(), m_sAtlasName.c_str());
    // The returned pointer refers to this member and holds until the next call; a long image name
    // is cut to fit buf.
    m_sDescription = buf;
    return m_sDescription.c_str();
}

// The result points into the map and stays owned by the configuration; null means the font has no
// such character.
const ccBMFontDef* CCBMFontConfiguration::fontDef(unsigned int charID) const
{
    auto it = m_fontDefs.find(charID);
    return it == m_fontDefs.end() ? NULL : &it->second;
}

int CCBMFontConfiguration::kerningAmount(unsigned int first, unsigned int second) const
{
    auto it = m_kerning.find((unsigned long long)first << 32 | second);
    return it == m_kerning.end() ? 0 : it->second;
}

CCBMFontConfiguration* FNTConfigLoadFile(const char* file)
{
    if (!file) return NULL;
    if (!s_configurations) s_configurations = new CCDictionary();
    CCBMFontConfiguration* config = (CCBMFontConfiguration*)s_configurations->objectForKey(file);
    if (!config) {
        config = CCBMFontConfiguration::create(file);
        // A failed load is not stored, so the next request tries the file again. The dictionary's
        // reference keeps the result alive, so a caller that holds on to it past
        // FNTConfigRemoveCache must retain it.
        if (config) s_configurations->setObject(config, file);
    }
    return config;
}

// Labels that retained a configuration keep theirs; later loads parse the files afresh.
void FNTConfigRemoveCache()
{
    if (s_configurations) {
        s_configurations->removeAllObjects();
        CC_SAFE_RELEASE_NULL(s_configurations);
    }
}

NS_CC_END
