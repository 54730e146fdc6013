#ifndef __SPINE_ATLAS_H__
#define __SPINE_ATLAS_H__

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace spine {

// One image of an atlas. The runtime never loads images itself: whoever draws puts the loaded
// texture in rendererObject and, when the atlas gave no size, tells the size with setPageSize.
struct spAtlasPage
{
    std::string name;  // image file, relative to the atlas file's folder
    int width = 0;
    int height = 0;
    void* rendererObject = nullptr;
};

// A rectangle of a page. Coordinates are page pixels with y down; width and height are the
// image's own (unrotated) size. u, v, u2, v2 are the page box in 0..1, v down.
struct spAtlasRegion
{
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotate = false;
    int offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

// The text atlas format described in FORMAT.md, parsed from memory.
class spAtlas
{
public:
    // Null on a refused file; error then holds why. Skipped regions are logged.
    static std::unique_ptr<spAtlas> parse(const char* data, size_t length, std::string* error);

    const std::vector<spAtlasPage>& pages() const { return m_pages; }
    spAtlasPage& page(int index) { return m_pages[index]; }
    const std::vector<spAtlasRegion>& regions() const { return m_regions; }
    const spAtlasRegion* findRegion(const std::string& name) const;

    // Sets a page's pixel size (when the file gave none) and recomputes its regions' UVs.
    void setPageSize(int page, int width, int height);

private:
    void computeUVs(int page);

    std::vector<spAtlasPage> m_pages;
    std::vector<spAtlasRegion> m_regions;
    std::unordered_map<std::string, int> m_byName;
};

}  // namespace spine

#endif
