/*
 * Exercises the slot interface over packages: an open answers a small number, and looking up,
 * reading and closing take that number. The slot table outlives a single test, so a test has to
 * give back what it took, or later ones that expect slot 0 would fail. Packages are saved with the
 * key of a key parameter and must be opened with a parameter that gives the same key. Failures
 * show as -1 or false.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "npk_test_util.h"
#include "package/BRPackage.h"
#include "package/BRPackageKeys.h"
#include "package/npk.h"

using namespace npktest;

namespace {

// Every slot this test took is given back, so each test starts with a free table.
struct SlotGuard
{
    std::vector<int> slots;
    int open(const std::string& path, int keyParameter)
    {
        const int slot = packageOpen(path.c_str(), keyParameter);
        if (slot >= 0) slots.push_back(slot);
        return slot;
    }
    ~SlotGuard()
    {
        for (int s : slots) packageClose(s);
    }
};

// The entities are encrypted with the key of keyParameter, so the caller has to open the file with
// that number or one equal to it mod 512. The default entity has a capital in its name for lookups
// that vary the case.
std::string makePackage(TempDir& dir, const std::string& name, int keyParameter,
                        const std::vector<Entity>& entities = {{"data/Hero.png", text(3000), 0x1010, 7}})
{
    SC_NpkKey key;
    EXPECT_TRUE(getPackagekey(keyParameter, key));
    const std::string path = dir.file(name);
    EXPECT_EQ(1, savePackage(path, entities, key));
    return path;
}

}  // namespace

TEST(PackageInterface, KeyComesFromTheTablesAtParameterMod512)
{
    SC_NpkKey a, b;
    ASSERT_TRUE(getPackagekey(5, a));
    // 5 + 512 * 3 = 1541, and 1541 mod 512 is 5 again.
    ASSERT_TRUE(getPackagekey(5 + 512 * 3, b));
    EXPECT_EQ(0, memcmp(&a, &b, sizeof(a)));
    for (int word = 0; word < 4; ++word) {
        // Word n of the key is entry 5 of table n, converted from decimal text.
        EXPECT_EQ((uint32_t)atoi(ns_BRPackageKeys::packageKeyTables[word][5]), a.k[word]);
    }
    EXPECT_FALSE(getPackagekey(-1, a));
    EXPECT_GE(ns_BRPackageKeys::packageKeyParameter, 0);
    // Every text is a non-negative decimal that the conversion reads without overflow.
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 512; ++i) {
            const char* e = ns_BRPackageKeys::packageKeyTables[t][i];
            // At most ten characters keep atoll itself in range, and its wider type then shows
            // whether the value fits an int, as atoi needs. Length alone does not decide:
            // 2147483647 has ten digits, but so has 9999999999.
            ASSERT_LE(strlen(e), 10u);
            ASSERT_GE(atoll(e), 0);
            ASSERT_LE(atoll(e), 2147483647LL);
        }
    }
}

TEST(PackageInterface, SlotsFollowPathAndKeyParameter)
{
    TempDir dir;
    // Declared after dir and so destroyed before it: the packages are closed while their folder
    // still exists.
    SlotGuard g;
    const std::string pathA = makePackage(dir, "a.dat", 3);
    const int first = g.open(pathA, 3);
    ASSERT_GE(first, 0);
    // Goes around the guard, which already holds this slot and would otherwise close it twice.
    EXPECT_EQ(first, packageOpen(pathA.c_str(), 3));

    // The same path under another key parameter takes a second slot; 3 + 512 makes the same
    // key, so the second open succeeds too.
    const int other = g.open(pathA, 3 + 512);
    ASSERT_GE(other, 0);
    // Slots are matched on the parameter as given, not on the key it leads to.
    EXPECT_NE(first, other);
    EXPECT_TRUE(packageHaveFile(other, "data/Hero.png"));

    EXPECT_TRUE(packageHaveFile(first, "DATA\\hero.png"));
    EXPECT_FALSE(packageHaveFile(first, "missing.png"));
    EXPECT_FALSE(packageHaveFile(first, nullptr));
    EXPECT_FALSE(packageHaveFile(-1, "data/Hero.png"));
    EXPECT_FALSE(packageHaveFile(20, "data/Hero.png"));
}

TEST(PackageInterface, TwentyFirstDistinctOpenGivesMinusOne)
{
    TempDir dir;
    SlotGuard g;
    const std::string path = makePackage(dir, "p.dat", 1);
    for (int i = 0; i < kPackageSlots; ++i) {
        // Separate copies, since the same path under the same parameter would answer the slot it
        // already has.
        const std::string copy = dir.file("copy" + std::to_string(i) + ".dat");
        ASSERT_TRUE(writeFile(copy, readFile(path)));
        // Free slots are handed out from the lowest up.
        ASSERT_EQ(i, g.open(copy, 1));
    }
    EXPECT_EQ(-1, packageOpen(path.c_str(), 1));
    // Reopening one already open still answers its slot.
    EXPECT_EQ(7, packageOpen(dir.file("copy7.dat").c_str(), 1));
}

TEST(PackageInterface, ReadWithAndWithoutBuffer)
{
    TempDir dir;
    SlotGuard g;
    const std::string path = makePackage(dir, "r.dat", 9,
                                         {{"a/Text.txt", text(5000), 0x1010, 1}, {"b/empty", Bytes(), 0x10, 2}});
    const int slot = g.open(path, 9);
    ASSERT_GE(slot, 0);

    unsigned long size = 0;
    // Without a buffer only the size is given.
    ASSERT_TRUE(packageReadFile(slot, "a\\TEXT.txt", nullptr, &size));
    EXPECT_EQ(5000u, size);
    // The file utilities' way: size + 1 zeroed bytes, so text ends in a NUL.
    std::vector<unsigned char> buf(size + 1, 0);
    size = 0;
    ASSERT_TRUE(packageReadFile(slot, "a/Text.txt", buf.data(), &size));
    EXPECT_EQ(5000u, size);
    EXPECT_TRUE(std::equal(buf.begin(), buf.end() - 1, text(5000).begin()));
    EXPECT_EQ(0, buf.back());

    // A start value other than 0 shows that the size of an empty entity is really written.
    size = 99;
    ASSERT_TRUE(packageReadFile(slot, "b/empty", nullptr, &size));
    EXPECT_EQ(0u, size);
    EXPECT_FALSE(packageReadFile(slot, "nothing", nullptr, &size));
    EXPECT_FALSE(packageReadFile(slot + 1, "a/Text.txt", nullptr, &size));
}

TEST(PackageInterface, FailedReadAnswersFalse)
{
    TempDir dir;
    SlotGuard g;
    SC_NpkKey key;
    getPackagekey(2, key);
    const std::string path = makePackage(dir, "f.dat", 2, {{"x.bin", pattern(64, 1), 0, 1}});
    Bytes file = readFile(path);
    // With flags 0 the 64 bytes are stored as they are, and cutting 10 leaves 54 of them. The
    // table stays whole, so the open below succeeds.
    file.resize(file.size() - 10);
    ASSERT_TRUE(writeFile(path, file));
    const int slot = g.open(path, 2);
    ASSERT_GE(slot, 0);
    // The entity runs past the end of the file: not even its size is given, since callers
    // allocate it before reading.
    unsigned long size = 0;
    EXPECT_FALSE(packageReadFile(slot, "x.bin", nullptr, &size));
    std::vector<unsigned char> buf(64 + 1, 0);
    EXPECT_FALSE(packageReadFile(slot, "x.bin", buf.data(), &size));
    // The lookup needs only the table, so it finds the name even though the data cannot be read.
    EXPECT_TRUE(packageHaveFile(slot, "x.bin"));
}

TEST(PackageInterface, FailedOpensLeaveTheTableUnchanged)
{
    TempDir dir;
    SlotGuard g;
    EXPECT_EQ(-1, packageOpen(dir.file("missing.dat").c_str(), 1));
    EXPECT_EQ(-1, packageOpen(nullptr, 1));
    EXPECT_EQ(-1, packageOpen(std::string(1024, 'a').c_str(), 1));
    const std::string path = makePackage(dir, "ok.dat", 1);
    // The file is good, but getPackagekey has no key for -1.
    EXPECT_EQ(-1, packageOpen(path.c_str(), -1));
    Bytes junk = text(100);
    ASSERT_TRUE(writeFile(dir.file("junk.dat"), junk));
    EXPECT_EQ(-1, packageOpen(dir.file("junk.dat").c_str(), 1));
    // None of those kept a slot: the first good open still gets slot 0.
    EXPECT_EQ(0, g.open(path, 1));
}

TEST(PackageInterface, CloseFreesTheSlotAndLeavesAnUnchangedFileAlone)
{
    TempDir dir;
    const std::string path = makePackage(dir, "c.dat", 11);
    const Bytes before = readFile(path);
    const int64_t mtime = fileMTimeNs(path);

    // Slot 0 is a valid number with nothing open in it; the next two lie just outside the table.
    EXPECT_FALSE(packageClose(0));
    EXPECT_FALSE(packageClose(-1));
    EXPECT_FALSE(packageClose(kPackageSlots));
    const int slot = packageOpen(path.c_str(), 11);
    ASSERT_EQ(0, slot);
    EXPECT_TRUE(packageHaveFile(slot, "data/hero.png"));
    EXPECT_TRUE(packageClose(slot));
    EXPECT_FALSE(packageClose(slot));
    EXPECT_FALSE(packageHaveFile(slot, "data/hero.png"));

    EXPECT_EQ(before, readFile(path));
    // Equal bytes would not reveal a rewrite with the same content, but the modification time
    // does.
    EXPECT_EQ(mtime, fileMTimeNs(path));
    EXPECT_TRUE(readFile(path + "_").empty());

    // The freed slot is taken again.
    EXPECT_EQ(slot, packageOpen(path.c_str(), 11));
    EXPECT_TRUE(packageClose(slot));
}
