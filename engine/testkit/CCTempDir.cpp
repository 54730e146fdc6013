/*
 * Makes a uniquely named folder for a test, writes files below it and deletes the tree on
 * destruction. An empty m_path records that creation failed: write then answers false and the
 * destructor has nothing to remove. The environment variable set by useAsWritablePath is put back
 * by the destructor before the folder goes.
 */
#include "testkit/CCTempDir.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace cocos2d {
namespace testkit {

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

bool makeParents(const std::string& filePath)
{
    // The search starts at 1 to skip the root slash. "/tmp/a/b.txt" checks "/tmp", then "/tmp/a";
    // the last name is left for fopen to create.
    for (size_t pos = filePath.find('/', 1); pos != std::string::npos; pos = filePath.find('/', pos + 1)) {
        std::string part = filePath.substr(0, pos);
        struct stat st;
        if (stat(part.c_str(), &st) != 0 && mkdir(part.c_str(), 0755) != 0) return false;
    }
    return true;
}

}  // namespace

TempDir::TempDir() : m_bWritableSet(false), m_bHadWritable(false)
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarnels-test-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (mkdtemp(buf.data())) {
        m_path = buf.data();
        m_path += '/';
    } else {
        fprintf(stderr, "testkit::TempDir: cannot create a folder from %s\n", pattern.c_str());
    }
}

TempDir::~TempDir()
{
    if (m_bWritableSet) {
        if (m_bHadWritable)
            setenv("TARNELS_WRITABLE_PATH", m_sOldWritable.c_str(), 1);
        else
            unsetenv("TARNELS_WRITABLE_PATH");
    }
    // Depth first, without following links out of the folder.
    if (!m_path.empty()) nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool TempDir::write(const std::string& relative, const std::string& bytes) const
{
    std::string path = file(relative);
    if (m_path.empty() || !makeParents(path)) return false;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its own result
    // reports buffered bytes that could not be stored.
    return fclose(f) == 0 && ok;
}

void TempDir::useAsWritablePath()
{
    // Only the first call saves the old value; a second would save this folder's own path as the
    // one to restore.
    if (!m_bWritableSet) {
        const char* old = getenv("TARNELS_WRITABLE_PATH");
        m_bHadWritable = old != NULL;
        if (old) m_sOldWritable = old;
        m_bWritableSet = true;
    }
    setenv("TARNELS_WRITABLE_PATH", m_path.c_str(), 1);
}

}  // namespace testkit
}  // namespace cocos2d
