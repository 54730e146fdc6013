/*
 * Builds valid packages, damages them, and checks that opening, checking, reading and saving
 * answer the expected negative code. The first test starts from a package saved through the
 * library, so the damage is the sole difference; table damage is made on the decrypted table,
 * which is then encrypted again. The other tests build old headers by hand, pass null arguments,
 * or make a save fail after its first entity. A failed open gives a null package and leaves its
 * code in npk_last_error, so that call has to follow the failing one directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "npk_test_util.h"
#include "package/npk.h"

using namespace npktest;

namespace {

const uint32_t kTime = 1700000000;

// A valid two-entity package, then one change to its plain table or bytes.
Bytes basePackage(const SC_NpkKey& key, TempDir& dir)
{
    const std::string path = dir.file("base.dat");
    // EXPECT is used because the ASSERT macros return without a value and so compile only in void
    // functions.
    EXPECT_EQ(1, savePackage(path,
                             {{"first.txt", text(400), NPK_FLAG_ZLIB | NPK_FLAG_XXTEA, kTime},
                              {"second.bin", pattern(100, 1), NPK_FLAG_TEA, kTime}},
                             key));
    return readFile(path);
}

// Decrypts the table, lets the change edit it in place, then encrypts it again and writes it back
// behind the 24-byte header. The change must keep the table's length: a longer table would run
// over the entity data that follows.
void rewriteTable(Bytes& file, const SC_NpkKey& key, const std::function<void(Bytes&)>& change)
{
    Bytes table = plainTable(file, key);
    change(table);
    xxtea_encode_buffer(table.data(), table.size(), key, true);
    std::copy(table.begin(), table.end(), file.begin() + 24);
}

struct Malformed
{
    const char* name;
    std::function<void(Bytes&, const SC_NpkKey&)> damage;
    int openCode;  // expected open failure, or 1 when the open succeeds
    int readCode;  // expected result of reading every entity when the open succeeds
};

// The header is plain, so its fields are edited directly: count at 8, table offset at 12, data
// offset at 16. A table record is 28 bytes plus its name, with the data offset at 0, stored size
// at 4, content size at 8, flags at 12 and name length at 24. "first.txt" has 9 characters, so the
// second record starts at 28 + 9 = 37 and the table ends at 37 + 28 + 10 = 75. A first name length
// of 30 ends that record at 58, leaving 17 bytes, too few for another one.
const Malformed kCases[] = {
    {"more records than the table holds",
     [](Bytes& f, const SC_NpkKey&) { setLe32(f, 8, 3); }, -52, 0},
    {"a huge record count",
     [](Bytes& f, const SC_NpkKey&) { setLe32(f, 8, 0xFFFFFFFFu); }, -52, 0},
    {"a name running past the table",
     [](Bytes& f, const SC_NpkKey& k) {
         rewriteTable(f, k, [](Bytes& t) {
             const size_t second = 28 + 9;
             // Little-endian 0x7FFF, a name of 32767 bytes in a table of 75.
             t[second + 24] = 0xFF;
             t[second + 25] = 0x7F;
         });
     },
     -52, 0},
    {"a first name swallowing the second record",
     [](Bytes& f, const SC_NpkKey& k) { rewriteTable(f, k, [](Bytes& t) { t[24] = 30; }); }, -52, 0},
    {"data offset beyond the file",
     [](Bytes& f, const SC_NpkKey&) { setLe32(f, 16, 0x7FFFFFF0u); }, -52, 0},
    {"data offset before the table offset",
     [](Bytes& f, const SC_NpkKey&) { setLe32(f, 12, 60); setLe32(f, 16, 30); }, -52, 0},
    {"bad signature",
     [](Bytes& f, const SC_NpkKey&) { f[0] = 'X'; }, -9, 0},
    {"stored size above the content size without zlib",
     [](Bytes& f, const SC_NpkKey& k) {
         // 150 stored bytes for a content of 100: without compression the stored size may not
         // exceed the content size.
         rewriteTable(f, k, [](Bytes& t) { setLe32(t, 28 + 9 + 4, 150); });
     },
     1, -31},
    {"stored size above the content size of a small zlib entity",
     [](Bytes& f, const SC_NpkKey& k) {
         rewriteTable(f, k, [](Bytes& t) {
             // Below 256 bytes a save keeps the zlib flag even when nothing shrinks, yet 300
             // stored bytes for 200 of content are still refused.
             setLe32(t, 8, 200);
             setLe32(t, 4, 300);
         });
     },
     1, -31},
    {"flag 0x10000",
     [](Bytes& f, const SC_NpkKey& k) {
         rewriteTable(f, k, [](Bytes& t) { setLe32(t, 28 + 9 + 12, NPK_FLAG_UNDECODABLE); });
     },
     1, -32},
    {"truncated data area",
     [](Bytes& f, const SC_NpkKey&) { f.resize(f.size() - 50); }, 1, -4},
    {"entity offset beyond the file",
     [](Bytes& f, const SC_NpkKey& k) { rewriteTable(f, k, [](Bytes& t) { setLe32(t, 0, 0xFFFFFF00u); }); }, 1,
     -4},
    {"damaged zlib stream",
     [](Bytes& f, const SC_NpkKey& k) {
         // The record's offset counts from the start of the file, so it indexes f directly. The
         // changed bytes are encrypted ones: decryption still runs, and the damage is found when
         // inflating.
         const uint32_t at = le32(plainTable(f, k), 0);
         for (int i = 10; i < 20; ++i) f[at + i] ^= 0x5A;
     },
     1, -30},
    {"content size above what the stream inflates to",
     [](Bytes& f, const SC_NpkKey& k) { rewriteTable(f, k, [](Bytes& t) { setLe32(t, 8, 401); }); }, 1, -30},
    // Readers allocate the content size first: these must fail before any buffer is made.
    {"compressed content size of gigabytes",
     [](Bytes& f, const SC_NpkKey& k) { rewriteTable(f, k, [](Bytes& t) { setLe32(t, 8, 0xD0000000u); }); }, 1,
     -31},
    {"compressed content size beyond what its stored bytes can inflate to",
     [](Bytes& f, const SC_NpkKey& k) {
         // One byte more than the stored size allows at the highest ratio, right on the edge of
         // the rule.
         rewriteTable(f, k, [](Bytes& t) { setLe32(t, 8, le32(t, 4) * kNpkMaxInflateRatio + 1); });
     },
     1, -31},
    {"compressed content size above the ceiling",
     [](Bytes& f, const SC_NpkKey& k) {
         rewriteTable(f, k, [](Bytes& t) {
             // A stored size of 1 MiB also runs past this small file, yet the expected code is -31
             // and not -4: the size rules answer before the end of the file does.
             setLe32(t, 4, 1u << 20);
             setLe32(t, 8, kNpkMaxContentSize + 1);
         });
     },
     1, -31},
    {"stored and content size of gigabytes without zlib",
     [](Bytes& f, const SC_NpkKey& k) {
         rewriteTable(f, k, [](Bytes& t) {
             // Both sizes are equal, so the rule for uncompressed entities holds and the end of
             // the file is what gives -4.
             setLe32(t, 28 + 9 + 4, 0xE0000000u);
             setLe32(t, 28 + 9 + 8, 0xE0000000u);
         });
     },
     1, -4},
};

}  // namespace

TEST(NpkMalformed, DamagedPackagesGiveNegativeCodesWithoutOverrun)
{
    const SC_NpkKey key = testKey();
    for (const Malformed& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Bytes file = basePackage(key, dir);
        c.damage(file, key);
        const std::string path = dir.file("bad.dat");
        ASSERT_TRUE(writeFile(path, file));
        NpkPackagePtr p = npk_package_open(path.c_str(), &key);
        if (c.openCode < 0) {
            EXPECT_EQ(nullptr, p);
            EXPECT_EQ(c.openCode, npk_last_error());
            continue;
        }
        ASSERT_TRUE(p) << npk_last_error();
        // Holds the code of the last entity that failed, not the lowest one. The damage in a case
        // concerns one entity, so the other leaves this alone.
        int worst = 1;
        for (auto& e : p->entities) {
            // The check comes before any allocation, so it must stop every size the read would.
            const int checked = npk_entity_check(e.get());
            if (checked < 0) {
                // A null buffer is enough: the read has to repeat the check's code before it would
                // write anything.
                EXPECT_EQ(checked, npk_entity_read(e.get(), nullptr));
                worst = checked;
                continue;
            }
            EXPECT_LE(e->contentSize, (uint64_t)file.size() * kNpkMaxInflateRatio);
            // Exactly the content size, so the sanitizer sees any write beyond it.
            std::vector<unsigned char> buf(e->contentSize);
            const int rc = npk_entity_read(e.get(), buf.data());
            if (rc < 0) {
                worst = rc;
                // The failure is kept: the next read answers the same without decoding.
                EXPECT_EQ(rc, npk_entity_check(e.get()));
            }
        }
        EXPECT_EQ(c.readCode, worst);
    }
}

TEST(NpkMalformed, OldLayoutsWithBadTables)
{
    const SC_NpkKey key = testKey();
    TempDir dir;
    struct Case
    {
        const char* name;
        int version;
        uint32_t count;
        uint32_t tableOffset;
        size_t fileSize;
        int code;
    };
    // Headers only: the tables they point at are missing or short.
    const Case cases[] = {
        {"v23 table cut short", 23, 2, 24, 40, -4},
        {"v24 table offset beyond the file", 24, 1, 1000, 60, -52},
        {"v26 table block too small for its records", 26, 2, 24, 50, -52},
        {"v21 20-byte header only", 21, 1, 20, 20, -4},
    };
    // The v23 file has 16 bytes behind its table offset. The v26 one has 26 bytes for two records,
    // since the field at 16 is set to the file size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes f(c.fileSize, 0);
        memcpy(f.data(), "BRPK", 4);
        setLe32(f, 4, (uint32_t)c.version);
        setLe32(f, 8, c.count);
        setLe32(f, 12, c.tableOffset);
        // This field ends at byte 19, so it still fits the 20-byte v21 case.
        setLe32(f, 16, (uint32_t)c.fileSize);
        ASSERT_TRUE(writeFile(dir.file("old.dat"), f));
        EXPECT_EQ(nullptr, npk_package_open(dir.file("old.dat").c_str(), &key));
        EXPECT_EQ(c.code, npk_last_error());
    }

    // A v24 entity whose data offset is not below the table offset.
    Bytes f(24, 0);
    memcpy(f.data(), "BRPK", 4);
    setLe32(f, 4, 24);
    setLe32(f, 8, 1);
    setLe32(f, 12, 24);
    Bytes table(28 + 1, 0);
    // Equal to the table offset. In this layout the data lies before the table, so 24 is already
    // too far and gives -50.
    setLe32(table, 0, 24);
    table[24] = 1;
    table[28] = 'a';
    // The v24 table is encrypted with TEA, where rewriteTable uses XXTEA for the current layout.
    tea_encode_buffer(table.data(), table.size(), key, false);
    f.insert(f.end(), table.begin(), table.end());
    // Set after the insert, when the size is known: 24 + 29 = 53.
    setLe32(f, 16, (uint32_t)f.size());
    ASSERT_TRUE(writeFile(dir.file("offset.dat"), f));
    EXPECT_EQ(nullptr, npk_package_open(dir.file("offset.dat").c_str(), &key));
    EXPECT_EQ(-50, npk_last_error());
}

TEST(NpkMalformed, MissingArgumentsAndFiles)
{
    const SC_NpkKey key = testKey();
    TempDir dir;
    EXPECT_EQ(nullptr, npk_package_open(dir.file("none.dat").c_str(), &key));
    EXPECT_EQ(-1, npk_last_error());
    // The path is a folder, but the missing key is what gets reported.
    EXPECT_EQ(nullptr, npk_package_open(dir.path().c_str(), nullptr));
    EXPECT_EQ(-33, npk_last_error());
    EXPECT_EQ(nullptr, npk_package_get_entity(nullptr, "a"));
    EXPECT_EQ(-41, npk_last_error());
    EXPECT_EQ(-40, npk_entity_read(nullptr, nullptr));
    // An empty entity has size 0 as well, so the error code is what tells a null one apart.
    EXPECT_EQ(0u, npk_entity_get_size(nullptr));
    EXPECT_EQ(-40, npk_last_error());
    EXPECT_EQ(-41, npk_package_save(nullptr, "x", true));
    NpkPackagePtr p = npk_package_new(&key);
    EXPECT_EQ(-12, npk_package_save(p.get(), nullptr, true));
    EXPECT_EQ(-41, npk_package_close(nullptr));
    // A save into a folder that does not exist fails and leaves the package as it was.
    const Bytes one = text(1);
    npk_package_add_entity(p.get(), "x", one.data(), 1, 0, 0);
    EXPECT_EQ(-2, npk_package_save(p.get(), dir.file("no/such/folder.dat").c_str(), true));
    EXPECT_TRUE(npk_package_is_changed(p.get()));
}

TEST(NpkMalformed, SaveFailingHalfwayKeepsThePackageOnItsOldFile)
{
    const SC_NpkKey key = testKey();
    TempDir dir;
    const std::string path = dir.file("half.dat");
    ASSERT_EQ(1, savePackage(path, {{"good.txt", text(500), NPK_FLAG_ZLIB, kTime},
                                    {"bad.txt", text(600), NPK_FLAG_XXTEA, kTime}}, key));
    Bytes file = readFile(path);
    // "good.txt" has 8 characters, so the second record starts at 36 and its flags at 48. The open
    // accepts these flags, which lets the package load with an entity that cannot be decoded.
    rewriteTable(file, key, [](Bytes& t) { setLe32(t, 28 + 8 + 12, NPK_FLAG_UNDECODABLE); });
    ASSERT_TRUE(writeFile(path, file));

    NpkPackagePtr p = npk_package_open(path.c_str(), &key);
    ASSERT_TRUE(p);
    // Remembered before the save: once the second entity fails, the first must not keep the place
    // or flags it got in the new file.
    const uint32_t goodOffset = p->entities[0]->offset;
    // Re-encoding both: the first is written to the new file, then the second cannot be read.
    for (auto& e : p->entities) e->requestedFlags = NPK_FLAG_TEA;
    EXPECT_EQ(-32, npk_package_save(p.get(), dir.file("out.dat").c_str(), false));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.dat")));
    EXPECT_EQ(goodOffset, p->entities[0]->offset);
    EXPECT_EQ((uint32_t)NPK_FLAG_ZLIB, p->entities[0]->flags);
    Bytes good;
    ASSERT_TRUE(readEntity(p.get(), "good.txt", good));
    EXPECT_EQ(text(500), good);
}
