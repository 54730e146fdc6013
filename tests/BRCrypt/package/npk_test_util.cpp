/*
 * Builds what the package tests feed to the library and takes apart what comes back. The byte
 * generators and the key are deterministic, so the same arguments give the same package content on
 * each run. savePackage and readEntity drive the library through whole sequences and turn a
 * failure into its code. plainTable bypasses the package reader and deciphers the table from raw
 * file bytes, letting tests check the layout on disk.
 */
#include "npk_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/stat.h>

namespace npktest {

// mkdtemp overwrites the X's in place, hence the writable, terminated copy. On failure m_path
// stays empty, which the destructor takes as nothing to remove.
TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "npktest.XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    m_path = mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!m_path.empty()) {
        // Folders made read-only by a test must become writable to be removed.
        for (auto& entry : std::filesystem::recursive_directory_iterator(m_path, ec)) {
            // The iterator enters a folder only when it next advances, so this chmod comes in time
            // to open it up.
            if (entry.is_directory(ec)) chmod(entry.path().c_str(), 0700);
        }
        chmod(m_path.c_str(), 0700);
        std::filesystem::remove_all(m_path, ec);
    }
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), (std::streamsize)data.size());
    return (bool)out;
}

int64_t fileMTimeNs(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1;
    return (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
}

uint32_t le32(const Bytes& b, size_t at)
{
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would
    // overflow int. The caller must ensure at + 4 <= b.size().
    return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8) | ((uint32_t)b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

void setLe32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (unsigned char)(v >> (8 * i));
}

SC_NpkKey testKey()
{
    // Two words negative as signed values, so the trailing-byte pads see both signs.
    return SC_NpkKey{{0x9E3779B9u, 0x00C0FFEEu, 0xFFFFFF01u, 0x12345678u}};
}

std::string keyText(const SC_NpkKey& key)
{
    return std::to_string(key.k[0]) + "," + std::to_string(key.k[1]) + "," + std::to_string(key.k[2]) + "," +
           std::to_string(key.k[3]);
}

Bytes pattern(size_t n, uint32_t seed)
{
    Bytes out(n);
    // i * 131 alone repeats every 256 bytes; i >> 7 adds 2 over that distance, so neighbouring
    // repeats differ.
    for (size_t i = 0; i < n; ++i) out[i] = (unsigned char)(i * 131 + seed * 17 + (i >> 7));
    return out;
}

Bytes randomBytes(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out) b = (unsigned char)gen();
    return out;
}

Bytes text(size_t n)
{
    static const char unit[] = "The pearls fall, the heroes charge, the combo grows. ";
    Bytes out(n);
    // The - 1 keeps the terminating zero out of the repeated text.
    for (size_t i = 0; i < n; ++i) out[i] = (unsigned char)unit[i % (sizeof(unit) - 1)];
    return out;
}

// A fixed saveTime lets two saves of the same entities be compared byte for byte.
int savePackage(const std::string& path, const std::vector<Entity>& entities, const SC_NpkKey& key, int64_t saveTime)
{
    NpkPackagePtr package = npk_package_new(&key);
    if (!package) return npk_last_error();
    package->saveTime = saveTime;
    for (const Entity& e : entities) {
        if (!npk_package_add_entity(package.get(), e.name.c_str(), e.content.data(), (uint32_t)e.content.size(),
                                    e.flags, e.modified)) {
            return npk_last_error();
        }
    }
    const int rc = npk_package_save(package.get(), path.c_str(), true);
    npk_package_close(std::move(package));
    return rc;
}

bool readEntity(SC_NpkPackage* package, const std::string& name, Bytes& out, int* code)
{
    SC_NpkEntity* e = npk_package_get_entity(package, name.c_str());
    if (!e) {
        if (code) *code = npk_last_error();
        return false;
    }
    // npk_entity_read gets no length, so the buffer must already have the entity's full size.
    out.assign(npk_entity_get_size(e), 0);
    const int rc = npk_entity_read(e, out.data());
    if (code) *code = rc;
    return rc == NPK_SUCCESS;
}

Bytes plainTable(const Bytes& file, const SC_NpkKey& key)
{
    const uint32_t dataOffset = le32(file, 16);
    // The table fills the gap between the 24-byte header and the data offset stored at byte 16.
    Bytes table(file.begin() + 24, file.begin() + dataOffset);
    xxtea_decode_buffer(table.data(), table.size(), key, true);
    return table;
}

}  // namespace npktest
