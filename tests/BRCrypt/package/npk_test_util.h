#ifndef __NPK_TEST_UTIL_H__
#define __NPK_TEST_UTIL_H__

// Small helpers shared by the package tests: a temporary folder, whole-file reads and writes,
// and building packages from a list of entities.

#include <cstdint>
#include <string>
#include <vector>

#include "package/npk.h"

namespace npktest {

typedef std::vector<unsigned char> Bytes;

// A fresh folder removed with everything in it when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

Bytes readFile(const std::string& path);
bool writeFile(const std::string& path, const Bytes& data);
int64_t fileMTimeNs(const std::string& path);

uint32_t le32(const Bytes& b, size_t at);
void setLe32(Bytes& b, size_t at, uint32_t v);

SC_NpkKey testKey();
std::string keyText(const SC_NpkKey& key);

Bytes pattern(size_t n, uint32_t seed);
Bytes randomBytes(size_t n, uint32_t seed);
Bytes text(size_t n);

struct Entity
{
    std::string name;
    Bytes content;
    uint32_t flags;
    uint32_t modified;
};

// Saves a new package holding the entities at path; returns the save's code.
int savePackage(const std::string& path, const std::vector<Entity>& entities, const SC_NpkKey& key,
                int64_t saveTime = 1700000000);

// Reads one entity through the library; false when it is missing or the read fails.
bool readEntity(SC_NpkPackage* package, const std::string& name, Bytes& out, int* code = nullptr);

// The plain table of a version-27 file, deciphered.
Bytes plainTable(const Bytes& file, const SC_NpkKey& key);

}  // namespace npktest

#endif
