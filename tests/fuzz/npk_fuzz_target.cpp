// Fuzz target over the package reader: open a package made of the input and read every entity.
// The first input byte picks the mode: even bytes take the rest as the file as it stands; odd
// bytes take it with a plain table that is enciphered here first, so that mutations reach the
// record and name parsing behind the cipher.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_reach.h"
#include "package/npk.h"

namespace {

const SC_NpkKey kKey = {{0x9E3779B9u, 0x00C0FFEEu, 0xFFFFFF01u, 0x12345678u}};
// Keeps single inputs from asking for gigabytes of content.
const uint32_t kMaxContent = 8u << 20;
const size_t kMaxEntities = 200;

uint32_t le32(const std::vector<unsigned char>& b, size_t at)
{
    return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8) | ((uint32_t)b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

void encipherTable(std::vector<unsigned char>& file)
{
    if (file.size() < 24) return;
    const int32_t version = (int32_t)le32(file, 4);
    const uint32_t tableOffset = le32(file, 12);
    const uint32_t dataOffset = le32(file, 16);
    size_t begin = 0, end = 0;
    if (version >= 27) {
        begin = 24;
        end = dataOffset >= tableOffset ? 24 + (size_t)(dataOffset - tableOffset) : 24;
    } else if (version >= 24) {
        begin = tableOffset;
        end = file.size();
    }
    if (end > file.size()) end = file.size();
    if (begin >= end) return;
    if (version >= 26) {
        xxtea_encode_buffer(file.data() + begin, end - begin, kKey, version >= 25);
    } else {
        tea_encode_buffer(file.data() + begin, end - begin, kKey, version >= 25);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    std::vector<unsigned char> file(data + 1, data + size);
    if (data[0] & 1) encipherTable(file);

    const int fd = memfd_create("npkfuzz", 0);
    if (fd < 0) return 0;
    if (!file.empty() && write(fd, file.data(), file.size()) != (ssize_t)file.size()) {
        close(fd);
        return 0;
    }
    fuzzreach::reached();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    NpkPackagePtr package = npk_package_open(path.c_str(), &kKey);
    if (package) {
        size_t n = 0;
        for (auto& e : package->entities) {
            if (++n > kMaxEntities) break;
            npk_package_get_entity(package.get(), e->name.c_str());
            const uint32_t size = npk_entity_get_size(e.get());
            if (size > kMaxContent) continue;
            std::vector<unsigned char> content(size);
            npk_entity_read(e.get(), content.data());
        }
        npk_package_close(std::move(package));
    }
    close(fd);
    return 0;
}
