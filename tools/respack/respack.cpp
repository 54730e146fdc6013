// respack: packs every plain file below a folder into a resource package, each under its bare
// file name, with the package writer the client reads.
//
//   respack [--key-parameter N] [--flags N] [--time SECONDS] FOLDER OUTPUT
//
// The key parameter defaults to the one compiled into the client and the flags to zlib and
// XXTEA (0x1010). --time fixes every entity's time and the package's own, so that two runs over
// the same folder give the same bytes; without it the files' times and the current time are used.
//
// A text table "<name>.tab" is stored as the client reads it in package mode: AES-enciphered
// under the table key parameter, as the entity named by the upper-case MD5 hex of "<name>.ent".
// An OUTPUT inside FOLDER is never packed into itself; an OUTPUT that exists must be a regular
// file.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "crypt/BRCrypt.h"
#include "crypt/BRCryptModule.h"
#include "crypt/BRTableKeys.h"
#include "package/BRPackage.h"
#include "package/BRPackageKeys.h"
#include "package/npk.h"

namespace fs = std::filesystem;

namespace {

struct Options
{
    int keyParameter = ns_BRPackageKeys::packageKeyParameter;
    uint32_t flags = NPK_FLAG_ZLIB | NPK_FLAG_XXTEA;
    int64_t time = -1;
    std::string folder;
    std::string output;
};

// The flags the client's reader decodes; a package made with any other would not read back.
const long long kReadableFlags = NPK_FLAG_XXTEA | NPK_FLAG_TEA | NPK_FLAG_ZLIB | NPK_FLAG_TEA_AFTER_COMPRESS;

int usage()
{
    fprintf(stderr, "usage: respack [--key-parameter N] [--flags N] [--time SECONDS] FOLDER OUTPUT\n"
                    "  --flags N  any of 0x10 (XXTEA), 0x100 (TEA), 0x1000 (zlib), 0x100000 (TEA after zlib)\n");
    return 2;
}

// The package is saved beside the output and renamed over it: only a regular file or a new
// path may be replaced that way (a device or a folder would be swapped for a file).
bool outputAllowed(const std::string& output)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(output, ec);
    if (ec && st.type() != fs::file_type::not_found) {
        fprintf(stderr, "respack: cannot look at %s: %s\n", output.c_str(), ec.message().c_str());
        return false;
    }
    if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::regular) return true;
    fprintf(stderr, "respack: %s exists and is not a regular file; give a new path or a file to replace\n",
            output.c_str());
    return false;
}

bool parseNumber(const char* text, long long low, long long high, long long& out)
{
    errno = 0;
    char* end = nullptr;
    const long long v = strtoll(text, &end, 0);
    if (errno || !end || *end || end == text || v < low || v > high) return false;
    out = v;
    return true;
}

bool parseOptions(int argc, char** argv, Options& o)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long v = 0;
        if ((arg == "--key-parameter" || arg == "--flags" || arg == "--time") && i + 1 < argc) {
            const char* value = argv[++i];
            if (arg == "--key-parameter" && parseNumber(value, 0, 0x7FFFFFFF, v)) {
                o.keyParameter = (int)v;
            } else if (arg == "--flags" && parseNumber(value, 0, 0xFFFFFFFFLL, v) && !(v & ~kReadableFlags)) {
                o.flags = (uint32_t)v;
            } else if (arg == "--time" && parseNumber(value, 0, 0xFFFFFFFFLL, v)) {
                o.time = v;
            } else {
                fprintf(stderr, "respack: bad value for %s: %s\n", arg.c_str(), value);
                return false;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return false;
    o.folder = positional[0];
    o.output = positional[1];
    return true;
}

std::string lower(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    }
    return s;
}

const char kTableExtension[] = ".tab";
const char kEnciphered[] = ".ent";

bool isTable(const fs::path& path) { return path.extension() == kTableExtension; }

// Upper-case hex of the MD5 digest of "<stem>.ent", through the crypt module's digest.
std::string tableEntityName(const fs::path& path)
{
    const std::string plain = path.stem().string() + kEnciphered;
    std::unique_ptr<BRCrypt> md5 = BRCryptModule::createCryptAlgorithm(BRCryptModule::CRYPT_MD5, 0);
    unsigned char digest[16] = {0};
    unsigned length = 0;
    if (!md5 || !md5->init() ||
        !md5->encryptBuffer((const unsigned char*)plain.data(), (unsigned)plain.size(), digest, length) ||
        length != sizeof(digest)) {
        return std::string();
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : digest) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

std::string entityName(const fs::path& path)
{
    return isTable(path) ? tableEntityName(path) : path.filename().string();
}

bool encipherTable(std::vector<unsigned char>& content)
{
    std::unique_ptr<BRCrypt> aes = BRCryptModule::createCryptAlgorithm(BRCryptModule::CRYPT_AES, 0);
    if (!aes || !aes->init() || !aes->setKey(ns_BRTableKeys::tableKeyParameter)) return false;
    const unsigned room = aes->getEncryptedBufferSize(content.data(), (unsigned)content.size());
    if (room == 0) return false;
    std::vector<unsigned char> out(room);
    unsigned length = 0;
    if (!aes->encryptBuffer(content.data(), (unsigned)content.size(), out.data(), length)) return false;
    out.resize(length);
    content.swap(out);
    return true;
}

// Every plain file below the folder except the output, in a stable order; false when two
// share an entity name (lookups ignore case, so names differing only in case collide as well).
bool collect(const fs::path& folder, const fs::path& output, std::vector<fs::path>& files)
{
    std::error_code ignored;
    const fs::path outputPath = fs::weakly_canonical(output, ignored);
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec) {
        fprintf(stderr, "respack: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            fprintf(stderr, "respack: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
            return false;
        }
        if (it->is_regular_file(ec) && fs::weakly_canonical(it->path(), ignored) != outputPath) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    std::map<std::string, fs::path> byName;
    bool unique = true;
    for (const fs::path& f : files) {
        const std::string name = entityName(f);
        if (name.empty()) {
            fprintf(stderr, "respack: cannot name the table %s\n", f.c_str());
            unique = false;
            continue;
        }
        auto placed = byName.emplace(lower(name), f);
        if (!placed.second) {
            fprintf(stderr, "respack: two files share the name %s: %s and %s\n", name.c_str(),
                    placed.first->second.c_str(), f.c_str());
            unique = false;
        }
    }
    return unique;
}

bool readAll(const fs::path& path, std::vector<unsigned char>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

uint32_t fileTime(const fs::path& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (uint32_t)st.st_mtime : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parseOptions(argc, argv, o)) return usage();

    if (!outputAllowed(o.output)) return 1;
    std::vector<fs::path> files;
    if (!collect(o.folder, o.output, files)) return 1;

    SC_NpkKey key;
    getPackagekey(o.keyParameter, key);
    NpkPackagePtr package = npk_package_new(&key);
    if (!package) {
        fprintf(stderr, "respack: cannot make a package (%d: %s)\n", npk_last_error(), npk_error_text(npk_last_error()));
        return 1;
    }
    package->saveTime = o.time;
    for (const fs::path& f : files) {
        std::vector<unsigned char> content;
        if (!readAll(f, content) || content.size() > 0xFFFFFFFFu) {
            fprintf(stderr, "respack: cannot read %s\n", f.c_str());
            return 1;
        }
        if (isTable(f) && !encipherTable(content)) {
            fprintf(stderr, "respack: cannot encipher the table %s\n", f.c_str());
            return 1;
        }
        const uint32_t modified = o.time >= 0 ? (uint32_t)o.time : fileTime(f);
        if (!npk_package_add_entity(package.get(), entityName(f).c_str(), content.data(), (uint32_t)content.size(),
                                    o.flags, modified)) {
            fprintf(stderr, "respack: cannot add %s (%d: %s)\n", f.c_str(), npk_last_error(),
                    npk_error_text(npk_last_error()));
            return 1;
        }
    }
    const int rc = npk_package_save(package.get(), o.output.c_str(), true);
    if (rc < 0) {
        fprintf(stderr, "respack: cannot write %s (%d: %s)\n", o.output.c_str(), rc, npk_error_text(rc));
        return 1;
    }
    npk_package_close(std::move(package));
    printf("respack: %zu files into %s\n", files.size(), o.output.c_str());
    return 0;
}
