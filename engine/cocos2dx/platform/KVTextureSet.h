#ifndef __KV_TEXTURE_SET_H__
#define __KV_TEXTURE_SET_H__

#include <functional>
#include <map>
#include <set>
#include <string>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

namespace ns_KVTextureSet {
const char* const cstr_frames = "frames";
}

// Which texture-set plist holds the frame of a given image name, so that a plist is loaded
// into the sprite-frame cache only when one of its frames is first asked for. Filled once per
// process (package mode from the texture-set list, file mode while directories are indexed);
// the first registration of a frame name wins and nothing is ever removed.
class CKVTextureSet
{
public:
    // Created on first use; lives until the process ends.
    static CKVTextureSet* shared();

    // Registers every plist named in the resource manager's texture-set list, one per line.
    void importTexturePListConfig();
    // Registers the frames of one plist under the plist's name as given. Duplicates are
    // reported in "Duplicated" message boxes and keep their first plist.
    void analysisTextureSet(const char* pszPlist);
    // The plist registered for the exact frame name, or null.
    const char* getTextureSet(const char* pszFrameName);

    // The number of frame names registered.
    unsigned int getFrameCount() const { return (unsigned int)m_textureSets.size(); }

#ifdef TARNELS_TEST_HOOKS
    // Benchmarks register the same sets again and again; the program never forgets one.
    void clearForTests() { m_textureSets.clear(); }
#endif

private:
    CKVTextureSet() : m_bLooseFilesListed(false) {}
    CKVTextureSet(const CKVTextureSet&) = delete;
    CKVTextureSet& operator=(const CKVTextureSet&) = delete;

    // Whether the file utilities' isFileExist finds a file of that frame name.
    bool looseFileExists(const char* pszFrameName);

    // Heterogeneous lookup: frame names are looked up without making a string.
    std::map<std::string, std::string, std::less<>> m_textureSets;
    // While a list is imported: the plain files directly in the application's resources, listed
    // once, so the check of each frame asks memory instead of the file system.
    std::set<std::string, std::less<>> m_looseFiles;
    bool m_bLooseFilesListed;
};

NS_CC_END

#endif
