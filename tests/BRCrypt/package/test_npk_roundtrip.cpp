/*
 * Saves entities and checks that times, flags and content come back, from the open package or
 * after opening the file again. The first test crosses eight flag sets with eight contents, so one
 * package of 64 entities covers them together, and it also reads the raw header fields. The other
 * tests save an open package over its own file and change one entity's requested flags. Both go on
 * using the package after the save, which has to leave its entities readable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "npk_test_util.h"
#include "package/npk.h"

using namespace npktest;

TEST(NpkRoundTrip, EveryFlagSetAndSizeReadsBackEqual)
{
    const uint32_t flagSets[] = {
        0,
        NPK_FLAG_XXTEA,
        NPK_FLAG_TEA,
        NPK_FLAG_TEA | NPK_FLAG_TEA_AFTER_COMPRESS,
        NPK_FLAG_ZLIB,
        NPK_FLAG_ZLIB | NPK_FLAG_XXTEA,
        NPK_FLAG_ZLIB | NPK_FLAG_TEA,
        NPK_FLAG_ZLIB | NPK_FLAG_TEA | NPK_FLAG_TEA_AFTER_COMPRESS,
    };
    struct Size
    {
        const char* name;
        Bytes content;
    };
    // 7, 8 and 13 bytes lie around TEA's 8-byte block, and 255 and 256 on both sides of the size
    // from which the zlib flag may be dropped. Noise does not shrink, while the long text shrinks
    // well.
    const Size sizes[] = {
        {"0", Bytes()},
        {"7", pattern(7, 1)},
        {"8", pattern(8, 2)},
        {"13", pattern(13, 3)},
        {"255", text(255)},
        {"256", text(256)},
        {"incompressible 1000", randomBytes(1000, 4)},
        {"compressible 100 KB", text(100 * 1024)},
    };
    std::vector<Entity> entities;
    for (uint32_t flags : flagSets) {
        for (const Size& s : sizes) {
            // Flags and size name together make the name unique, so a lookup cannot land on
            // another entity. The times run from 1600000000 to 1600000063, which ties a result to
            // its own record.
            entities.push_back({"case/" + std::to_string(flags) + "/" + s.name, s.content, flags,
                                (uint32_t)(1600000000 + entities.size())});
        }
    }
    TempDir dir;
    const SC_NpkKey key = testKey();
    const std::string path = dir.file("round.dat");
    ASSERT_EQ(NPK_SUCCESS, savePackage(path, entities, key, 1650000000));

    const Bytes file = readFile(path);
    ASSERT_GE(file.size(), 24u);
    EXPECT_EQ(0, memcmp(file.data(), "BRPK", 4));
    EXPECT_EQ(27u, le32(file, 4));
    EXPECT_EQ(entities.size(), le32(file, 8));
    EXPECT_EQ(24u, le32(file, 12));
    EXPECT_EQ(1650000000u, le32(file, 20));

    NpkPackagePtr p = npk_package_open(path.c_str(), &key);
    ASSERT_TRUE(p);
    EXPECT_EQ(27, p->version);
    EXPECT_EQ(24u, p->tableOffset);
    EXPECT_EQ(1650000000u, p->modified);
    EXPECT_FALSE(npk_package_is_changed(p.get()));
    for (const Entity& e : entities) {
        SCOPED_TRACE(e.name);
        SC_NpkEntity* got = npk_package_get_entity(p.get(), e.name.c_str());
        ASSERT_NE(nullptr, got);
        EXPECT_EQ(e.modified, got->modified);
        EXPECT_EQ(e.content.size(), npk_entity_get_size(got));
        Bytes back;
        ASSERT_TRUE(readEntity(p.get(), e.name, back));
        EXPECT_EQ(e.content, back);
        // Only the zlib bit may go, and only from an entity of 256 bytes or more that did not
        // shrink (noise, or content scrambled by TEA before compression).
        EXPECT_EQ(e.flags & ~(uint32_t)NPK_FLAG_ZLIB, got->flags & ~(uint32_t)NPK_FLAG_ZLIB);
        if ((e.flags & NPK_FLAG_ZLIB) && !(got->flags & NPK_FLAG_ZLIB)) {
            EXPECT_GE(e.content.size(), 256u);
            // The ciphers add no bytes, so without compression the stored size equals the content
            // size.
            EXPECT_EQ(e.content.size(), got->storedSize);
        }
        // TEA runs before compression unless NPK_FLAG_TEA_AFTER_COMPRESS is set, and scrambled
        // text no longer shrinks. The size test then leaves only the 100 KB text: its 102400 bytes
        // must take fewer than 10240.
        const bool teaBefore = (e.flags & NPK_FLAG_TEA) && !(e.flags & NPK_FLAG_TEA_AFTER_COMPRESS);
        if ((e.flags & NPK_FLAG_ZLIB) && e.content.size() > 1000 && !teaBefore) {
            EXPECT_LT(got->storedSize, e.content.size() / 10);
        }
    }
}

TEST(NpkRoundTrip, SaveOverItselfGoesThroughTheTemporaryFileAndKeepsReading)
{
    TempDir dir;
    const SC_NpkKey key = testKey();
    const std::string path = dir.file("self.dat");
    ASSERT_EQ(1, savePackage(path, {{"a.txt", text(600), NPK_FLAG_ZLIB | NPK_FLAG_XXTEA, 5}}, key));

    NpkPackagePtr p = npk_package_open(path.c_str(), &key);
    ASSERT_TRUE(p);
    const Bytes added = text(3000);
    ASSERT_NE(nullptr, npk_package_add_entity(p.get(), "b.txt", added.data(), (uint32_t)added.size(),
                                              NPK_FLAG_ZLIB | NPK_FLAG_TEA, 6));
    EXPECT_TRUE(npk_package_is_changed(p.get()));
    // With false the save refuses to replace the existing file, even though it is the package's
    // own.
    EXPECT_EQ(-46, npk_package_save(p.get(), path.c_str(), false));
    // A refused save changes nothing: the package still reads its old file.
    Bytes a;
    ASSERT_TRUE(readEntity(p.get(), "a.txt", a));
    EXPECT_EQ(text(600), a);

    ASSERT_EQ(1, npk_package_save(p.get(), path.c_str(), true));
    EXPECT_FALSE(npk_package_is_changed(p.get()));
    // The temporary name is the path plus an underscore, and no content may be left under it.
    EXPECT_TRUE(readFile(path + "_").empty());
    Bytes b;
    // Added as b.txt and looked up in capitals: names match without regard to case.
    ASSERT_TRUE(readEntity(p.get(), "B.TXT", b));
    EXPECT_EQ(added, b);
    // Ownership is handed to the close, so the open below sees only what is on disk.
    ASSERT_EQ(1, npk_package_close(std::move(p)));

    NpkPackagePtr again = npk_package_open(path.c_str(), &key);
    ASSERT_TRUE(again);
    EXPECT_EQ(2u, again->entityCount);
    ASSERT_TRUE(readEntity(again.get(), "a.txt", a));
    EXPECT_EQ(text(600), a);
}

TEST(NpkRoundTrip, RequestedFlagsChangeReencodesOnlyThatEntity)
{
    TempDir dir;
    const SC_NpkKey key = testKey();
    const std::string path = dir.file("flags.dat");
    ASSERT_EQ(1, savePackage(path, {{"x", text(900), NPK_FLAG_ZLIB, 1}, {"y", text(700), NPK_FLAG_XXTEA, 2}}, key));
    NpkPackagePtr p = npk_package_open(path.c_str(), &key);
    ASSERT_TRUE(p);
    SC_NpkEntity* y = npk_package_get_entity(p.get(), "y");
    ASSERT_NE(nullptr, y);
    // Setting the request is enough to mark the package as changed. flags goes on telling how the
    // bytes are stored until the save has re-encoded them.
    y->requestedFlags = NPK_FLAG_ZLIB | NPK_FLAG_TEA | NPK_FLAG_TEA_AFTER_COMPRESS;
    EXPECT_TRUE(npk_package_is_changed(p.get()));
    ASSERT_EQ(1, npk_package_save(p.get(), dir.file("out.dat").c_str(), false));
    // The pointer stays valid across the save, and its flags now match the request. The text keeps
    // its zlib bit because it shrinks.
    EXPECT_EQ(y->requestedFlags, y->flags);
    EXPECT_LT(y->storedSize, 700u);
    Bytes back;
    ASSERT_TRUE(readEntity(p.get(), "y", back));
    EXPECT_EQ(text(700), back);
}
