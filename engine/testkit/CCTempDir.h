#ifndef __CC_TEMP_DIR_H__
#define __CC_TEMP_DIR_H__

#include <string>

namespace cocos2d {
namespace testkit {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it on destruction.
class TempDir
{
public:
    TempDir();
    ~TempDir();

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with "/".
    const std::string& path() const { return m_path; }
    // path() followed by the relative name.
    std::string file(const std::string& relative) const { return m_path + relative; }
    // Writes the bytes to the relative name, creating folders on the way; false on failure.
    bool write(const std::string& relative, const std::string& bytes) const;
    // Points TARNELS_WRITABLE_PATH at this folder until the destructor restores it.
    void useAsWritablePath();

private:
    std::string m_path;
    bool m_bWritableSet;
    bool m_bHadWritable;
    std::string m_sOldWritable;
};

}  // namespace testkit
}  // namespace cocos2d

#endif
