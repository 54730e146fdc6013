// The vector paths of the buffer ciphers against the scalar reference, and packages written
// on one path read on another.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "npk_test_util.h"
#include "package/npk.h"

using namespace npktest;

namespace {

typedef void (*BufferFn)(unsigned char*, size_t, const SC_NpkKey&, bool);

struct SC_BufferCipher
{
    const char* name;
    BufferFn fn;
};

const SC_BufferCipher kCiphers[] = {
    {"tea_encode_buffer", tea_encode_buffer},
    {"tea_decode_buffer", tea_decode_buffer},
    {"xxtea_encode_buffer", xxtea_encode_buffer},
    {"xxtea_decode_buffer", xxtea_decode_buffer},
};

const char* pathName(E_NpkCipherPath path)
{
    switch (path) {
    case NPK_CIPHER_SCALAR:
        return "scalar";
    case NPK_CIPHER_SSE2:
        return "SSE2";
    case NPK_CIPHER_AVX2:
        return "AVX2";
    }
    return "?";
}

std::vector<E_NpkCipherPath> vectorPaths()
{
    std::vector<E_NpkCipherPath> paths;
    for (E_NpkCipherPath p : {NPK_CIPHER_SSE2, NPK_CIPHER_AVX2}) {
        if (npk_cipher_path_supported(p)) paths.push_back(p);
    }
    return paths;
}

// Every test leaves the process on the path it would have chosen itself.
class NpkCipherPaths : public ::testing::Test
{
protected:
    void TearDown() override { npk_cipher_set_path(npk_cipher_best_path()); }
};

}  // namespace

TEST_F(NpkCipherPaths, TheChosenPathIsTheBestTheCpuRunsAndOthersAreRefused)
{
    EXPECT_TRUE(npk_cipher_path_supported(NPK_CIPHER_SCALAR));
    EXPECT_TRUE(npk_cipher_path_supported(npk_cipher_best_path()));
    EXPECT_EQ(npk_cipher_best_path(), npk_cipher_path());
#if defined(__x86_64__)
    // Every x86-64 CPU has SSE2.
    EXPECT_TRUE(npk_cipher_path_supported(NPK_CIPHER_SSE2));
    EXPECT_NE(NPK_CIPHER_SCALAR, npk_cipher_best_path());
#endif
    for (E_NpkCipherPath p : {NPK_CIPHER_SCALAR, NPK_CIPHER_SSE2, NPK_CIPHER_AVX2}) {
        SCOPED_TRACE(pathName(p));
        const E_NpkCipherPath before = npk_cipher_path();
        const bool supported = npk_cipher_path_supported(p);
        EXPECT_EQ(supported, npk_cipher_set_path(p));
        EXPECT_EQ(supported ? p : before, npk_cipher_path());
    }
}

// Sizes 0 to 4,104 bytes (a whole vector group and more, and every tail), each with its own
// random key and bytes. Each buffer is placed at a varying misalignment at the very end of its
// own allocation, behind guard bytes, so a read or write outside it shows under ASan or in
// the guards.
TEST_F(NpkCipherPaths, EveryVectorPathGivesTheScalarBytesForEverySizeKeyAndTail)
{
    const std::vector<E_NpkCipherPath> paths = vectorPaths();
    if (paths.empty()) GTEST_SKIP() << "no vector path on this CPU";
    std::mt19937 gen(28);
    const unsigned char kGuard = 0xA5;
    for (size_t size = 0; size <= 4104; ++size) {
        SC_NpkKey key;
        for (uint32_t& k : key.k) k = gen();
        Bytes plain(size);
        for (unsigned char& b : plain) b = (unsigned char)gen();
        const size_t offset = size % 16;
        std::unique_ptr<unsigned char[]> storage(new unsigned char[offset + size]);
        memset(storage.get(), kGuard, offset);
        Bytes want(size);
        for (const SC_BufferCipher& c : kCiphers) {
            for (bool remains : {false, true}) {
                ASSERT_TRUE(npk_cipher_set_path(NPK_CIPHER_SCALAR));
                want = plain;
                c.fn(want.data(), want.size(), key, remains);
                for (E_NpkCipherPath path : paths) {
                    ASSERT_TRUE(npk_cipher_set_path(path));
                    if (size) memcpy(storage.get() + offset, plain.data(), size);
                    c.fn(storage.get() + offset, size, key, remains);
                    const bool same = size == 0 || memcmp(storage.get() + offset, want.data(), size) == 0;
                    bool guarded = true;
                    for (size_t i = 0; i < offset; ++i) guarded = guarded && storage[i] == kGuard;
                    // One report per failing case, not one per byte of 4,104 sizes.
                    if (!same || !guarded) {
                        ADD_FAILURE() << c.name << " on " << pathName(path) << ", size " << size << ", remains "
                                      << remains << (same ? "" : ": bytes differ") << (guarded ? "" : ": guard hit");
                        return;
                    }
                }
            }
        }
    }
}

// Entities that go through every cipher use of the writer and the reader: XXTEA over the
// stored bytes, TEA after and before compression, with lengths around the vector widths.
TEST_F(NpkCipherPaths, PackagesSavedOnAVectorPathAreTheScalarBytesAndReadBackOnTheScalarPath)
{
    const std::vector<E_NpkCipherPath> paths = vectorPaths();
    if (paths.empty()) GTEST_SKIP() << "no vector path on this CPU";
    const SC_NpkKey key = testKey();
    std::vector<Entity> entities;
    const uint32_t flagSets[] = {NPK_FLAG_ZLIB | NPK_FLAG_XXTEA, NPK_FLAG_XXTEA,
                                 NPK_FLAG_ZLIB | NPK_FLAG_TEA | NPK_FLAG_TEA_AFTER_COMPRESS, NPK_FLAG_ZLIB | NPK_FLAG_TEA,
                                 NPK_FLAG_TEA};
    const size_t sizes[] = {7, 255, 256, 263, 511, 4096, 70001};
    uint32_t seed = 1;
    for (uint32_t flags : flagSets) {
        for (size_t size : sizes) {
            const std::string name = "e" + std::to_string(flags) + "_" + std::to_string(size) + ".bin";
            entities.push_back({name, seed % 2 ? randomBytes(size, seed) : text(size), flags, 1700000000 + seed});
            ++seed;
        }
    }
    TempDir dir;
    ASSERT_TRUE(npk_cipher_set_path(NPK_CIPHER_SCALAR));
    ASSERT_EQ(NPK_SUCCESS, savePackage(dir.file("scalar.dat"), entities, key));
    const Bytes scalarFile = readFile(dir.file("scalar.dat"));
    for (E_NpkCipherPath path : paths) {
        SCOPED_TRACE(pathName(path));
        ASSERT_TRUE(npk_cipher_set_path(path));
        const std::string saved = dir.file(std::string(pathName(path)) + ".dat");
        ASSERT_EQ(NPK_SUCCESS, savePackage(saved, entities, key));
        EXPECT_TRUE(readFile(saved) == scalarFile) << "the saved file differs from the scalar path's";

        ASSERT_TRUE(npk_cipher_set_path(NPK_CIPHER_SCALAR));
        NpkPackagePtr package = npk_package_open(saved.c_str(), &key);
        ASSERT_TRUE(package) << npk_last_error();
        for (const Entity& e : entities) {
            Bytes content;
            ASSERT_TRUE(readEntity(package.get(), e.name, content)) << e.name;
            EXPECT_TRUE(content == e.content) << e.name;
        }
    }
}
