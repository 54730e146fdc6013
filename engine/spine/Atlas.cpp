/*
 * Turns atlas text into pages and regions, then answers lookups by region name. Parsing reads line
 * by line into a temporary list, then copies the regions that pass its checks into the atlas. A
 * value that cannot be read refuses the whole file, while a region that is badly sized, misplaced
 * or repeated is logged and left out. A page without a size gets its texture coordinates, and the
 * test that its regions fit, only once setPageSize is called.
 */
#include "spine/Atlas.h"

#include <cerrno>
#include <cstdlib>
#include "base/CCConsole.h"

namespace spine {

namespace {

// Small enough that adding a position and a size, at most 1048576 each, cannot overflow an int.
const long kMaxCoordinate = 1 << 20;

// The carriage return counts as space, so files with CRLF line ends parse the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const char* b, const char* e)
{
    while (b < e && isSpace(*b)) ++b;
    while (e > b && isSpace(e[-1])) --e;
    return std::string(b, e);
}

// Reads exactly `count` comma-separated integers of sane size.
bool readInts(const std::string& value, int count, int* out)
{
    const char* p = value.c_str();
    for (int i = 0; i < count; ++i) {
        while (isSpace(*p)) ++p;
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so an old error would otherwise
        // refuse a good number.
        errno = 0;
        long n = std::strtol(p, &end, 10);
        if (end == p || errno != 0 || n > kMaxCoordinate || n < -kMaxCoordinate) return false;
        out[i] = (int)n;
        p = end;
        while (isSpace(*p)) ++p;
        // A comma must follow each number but the last. With a count of 2, "1,2," and "1,2,3" both
        // fail the final check for the end of the text.
        if (i + 1 < count) {
            if (*p != ',') return false;
            ++p;
        }
    }
    return *p == '\0';
}

}  // namespace

// A blank line ends a page's block and the next filled line names a new page. After that, a line
// without a colon starts a region, and one with a colon sets a property of the latest region, or
// of the page if no region has begun. Null or empty data ends as "no page"; error is written only
// on failure.
std::unique_ptr<spAtlas> spAtlas::parse(const char* data, size_t length, std::string* error)
{
    std::unique_ptr<spAtlas> atlas(new spAtlas());
    std::string why;
    int lineNumber = 0;
    bool expectPage = true;
    spAtlasRegion* region = nullptr;
    std::vector<spAtlasRegion> regions;
    // Runs parallel to m_pages and tells whether the file itself gave the page a valid size.
    std::vector<bool> pageSized;

    const char* p = data;
    const char* end = data + (data ? length : 0);
    while (p < end && why.empty()) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
        ++lineNumber;
        std::string text = trimmed(p, lineEnd);
        p = lineEnd < end ? lineEnd + 1 : end;

        if (text.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        // Number parsing works on C strings and would stop at a zero byte, hiding whatever follows
        // it.
        if (text.find('\0') != std::string::npos) {
            why = "line " + std::to_string(lineNumber) + " holds a zero byte";
            break;
        }
        size_t colon = text.find(':');
        if (expectPage) {
            if (colon != std::string::npos) {
                why = "line " + std::to_string(lineNumber) + ": a property where a page name belongs";
                break;
            }
            spAtlasPage page;
            page.name = text;
            atlas->m_pages.push_back(page);
            pageSized.push_back(false);
            expectPage = false;
            region = nullptr;
            continue;
        }
        if (colon == std::string::npos) {
            spAtlasRegion r;
            r.name = text;
            r.page = (int)atlas->m_pages.size() - 1;
            regions.push_back(r);
            // Growing the vector may move its elements, so the pointer is taken afresh after each
            // push_back.
            region = &regions.back();
            continue;
        }

        std::string key = trimmed(text.c_str(), text.c_str() + colon);
        std::string value = trimmed(text.c_str() + colon + 1, text.c_str() + text.size());
        int v[4] = {0, 0, 0, 0};
        bool ok = true;
        // Keys not handled below leave ok true, so they are passed over instead of refusing the
        // file.
        if (!region) {
            spAtlasPage& page = atlas->m_pages.back();
            if (key == "size") {
                ok = readInts(value, 2, v) && v[0] > 0 && v[1] > 0;
                page.width = v[0];
                page.height = v[1];
                pageSized.back() = ok;
            }
        } else if (key == "rotate") {
            if (value == "true" || value == "90") region->rotate = true;
            else if (value == "false" || value == "0") region->rotate = false;
            else ok = false;
        } else if (key == "xy") {
            ok = readInts(value, 2, v);
            region->x = v[0];
            region->y = v[1];
        } else if (key == "size") {
            ok = readInts(value, 2, v);
            region->width = v[0];
            region->height = v[1];
        } else if (key == "bounds") {
            ok = readInts(value, 4, v);
            region->x = v[0];
            region->y = v[1];
            region->width = v[2];
            region->height = v[3];
        } else if (key == "orig") {
            ok = readInts(value, 2, v);
            region->originalWidth = v[0];
            region->originalHeight = v[1];
        } else if (key == "offset") {
            ok = readInts(value, 2, v);
            region->offsetX = v[0];
            region->offsetY = v[1];
        } else if (key == "offsets") {
            ok = readInts(value, 4, v);
            region->offsetX = v[0];
            region->offsetY = v[1];
            region->originalWidth = v[2];
            region->originalHeight = v[3];
        }
        if (!ok) why = "line " + std::to_string(lineNumber) + ": cannot read \"" + text + "\"";
    }
    if (why.empty() && atlas->m_pages.empty()) why = "no page";
    if (!why.empty()) {
        if (error) *error = why;
        return nullptr;
    }

    for (spAtlasRegion& r : regions) {
        const spAtlasPage& page = atlas->m_pages[r.page];
        // A rotated region lies on the page with its sides swapped: a 30 by 10 image takes up a
        // box 10 wide and 30 high.
        int boxW = r.rotate ? r.height : r.width;
        int boxH = r.rotate ? r.width : r.height;
        const char* skip = nullptr;
        // Without a size in the file the fit cannot be tested yet; setPageSize does that later.
        // The name test comes last, so a region skipped for another reason does not reserve its
        // name.
        if (r.width <= 0 || r.height <= 0) skip = "has no size";
        else if (r.x < 0 || r.y < 0 || (pageSized[r.page] && (r.x + boxW > page.width || r.y + boxH > page.height)))
            skip = "lies outside its page";
        else if (atlas->m_byName.count(r.name)) skip = "is listed twice";
        if (skip) {
            cocos2d::CCLog("spAtlas::parse: region \"%s\" %s, skipped", r.name.c_str(), skip);
            continue;
        }
        // If either original side is missing or not positive, both fall back to the region's own
        // size.
        if (r.originalWidth <= 0 || r.originalHeight <= 0) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        atlas->m_byName[r.name] = (int)atlas->m_regions.size();
        atlas->m_regions.push_back(r);
    }
    for (size_t i = 0; i < atlas->m_pages.size(); ++i) atlas->computeUVs((int)i);
    return atlas;
}

// A region dropped by setPageSize keeps its name but has width 0, so it counts as not found. The
// pointer leads into the atlas's own list and must not outlive it.
const spAtlasRegion* spAtlas::findRegion(const std::string& name) const
{
    auto it = m_byName.find(name);
    if (it == m_byName.end()) return nullptr;
    const spAtlasRegion& r = m_regions[it->second];
    return r.width > 0 ? &r : nullptr;
}

// An unknown page or a size that is not positive changes nothing.
void spAtlas::setPageSize(int page, int width, int height)
{
    if (page < 0 || page >= (int)m_pages.size() || width <= 0 || height <= 0) return;
    m_pages[page].width = width;
    m_pages[page].height = height;
    // Regions that do not fit the real image would sample outside it: drop them.
    for (spAtlasRegion& r : m_regions) {
        if (r.page != page || r.width <= 0) continue;
        int boxW = r.rotate ? r.height : r.width;
        int boxH = r.rotate ? r.width : r.height;
        if (r.x + boxW > width || r.y + boxH > height) {
            cocos2d::CCLog("spAtlas::setPageSize: region \"%s\" lies outside page \"%s\", skipped", r.name.c_str(),
                           m_pages[page].name.c_str());
            // Emptied rather than erased, because m_byName holds indices that erasing would shift.
            // The drop is final: a later call with a larger size passes over the region.
            r.width = r.height = 0;
        }
    }
    computeUVs(page);
}

void spAtlas::computeUVs(int page)
{
    const spAtlasPage& pg = m_pages[page];
    if (pg.width <= 0 || pg.height <= 0) return;
    for (spAtlasRegion& r : m_regions) {
        if (r.page != page) continue;
        int boxW = r.rotate ? r.height : r.width;
        int boxH = r.rotate ? r.width : r.height;
        r.u = (float)r.x / pg.width;
        r.v = (float)r.y / pg.height;
        r.u2 = (float)(r.x + boxW) / pg.width;
        r.v2 = (float)(r.y + boxH) / pg.height;
    }
}

}  // namespace spine
