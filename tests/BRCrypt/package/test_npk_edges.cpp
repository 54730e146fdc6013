/*
 * Runs a table of named cases through a single test, giving each a new folder and the same key.
 * The cases pin exact error codes, cipher output down to the trailing bytes, name lookup, and what
 * a save writes or keeps. Several check a result twice: through the library, and through
 * records(), which walks the deciphered table of the saved file on its own. A new case needs only
 * another entry in the table.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "npk_test_util.h"
#include "package/npk.h"

using namespace npktest;

namespace {

// Fills dir with the script's sample packages, among them v26_BRPK.dat; 0 means success.
int runFixtureMake(const std::string& dir, const SC_NpkKey& key)
{
    const std::string cmd = std::string("\"") + NPK_PYTHON + "\" \"" + NPK_FIXTURE_SCRIPT + "\" make \"" + dir +
                            "\" --key " + keyText(key);
    return std::system(cmd.c_str());
}

// The pad step written out from the format: pad[p] ^ low byte of (signed k[p mod 4]) % 255.
unsigned char expectedPad(unsigned char plain, int p, const SC_NpkKey& key, const char* pad)
{
    // The sign matters. k[2] of the test key, 0xFFFFFF01, is -255 and leaves 0, while the unsigned
    // value would leave 1. k[0] leaves -247, whose low byte is 9.
    const int32_t kp = (int32_t)key.k[p % 4];
    return (unsigned char)(plain ^ (unsigned char)pad[p] ^ (unsigned char)(kp % 255));
}

struct RecordView
{
    uint32_t offset, storedSize, contentSize, flags;
};

// The records of a version-27 file in table order.
std::vector<RecordView> records(const Bytes& file, const SC_NpkKey& key)
{
    const Bytes table = plainTable(file, key);
    std::vector<RecordView> out;
    // Fewer than 28 bytes cannot hold the fixed part of a record, so the walk ends there.
    for (size_t at = 0; at + 28 <= table.size();) {
        out.push_back({le32(table, at), le32(table, at + 4), le32(table, at + 8), le32(table, at + 12)});
        // A record is 28 fixed bytes plus as many as the 16-bit value at offset 24 says: with 5
        // there, the next record starts 33 bytes on.
        at += 28 + (table[at + 24] | (table[at + 25] << 8));
    }
    return out;
}

// check returns void because the ASSERT macros leave their function with a plain return.
struct EdgeCase
{
    const char* name;
    std::function<void(TempDir&, const SC_NpkKey&)> check;
};

const EdgeCase kEdgeCases[] = {
    {"19 bytes give -52, version 20 gives -255",
     [](TempDir& dir, const SC_NpkKey& key) {
         // The signature and version 27 are in place, so the case turns on the length alone.
         Bytes small = {'B', 'R', 'P', 'K', 27, 0, 0, 0};
         small.resize(19, 0);
         ASSERT_TRUE(writeFile(dir.file("short.dat"), small));
         EXPECT_EQ(nullptr, npk_package_open(dir.file("short.dat").c_str(), &key));
         EXPECT_EQ(-52, npk_last_error());
         // These 24 bytes are as long as a version-27 header, so here the version is what gets
         // refused, with a code of its own.
         Bytes old(24, 0);
         memcpy(old.data(), "BRPK", 4);
         setLe32(old, 4, 20);
         ASSERT_TRUE(writeFile(dir.file("v20.dat"), old));
         EXPECT_EQ(nullptr, npk_package_open(dir.file("v20.dat").c_str(), &key));
         EXPECT_EQ(-255, npk_last_error());
     }},
    {"13 bytes: pads p = 4..0 with cipherRemains, last 5 plain without",
     [](TempDir&, const SC_NpkKey& key) {
         // 13 bytes make one 8-byte block and a tail of 5, so both treatments show in one buffer.
         const Bytes plain = pattern(13, 1);
         struct Cipher
         {
             void (*encode)(unsigned char*, size_t, const SC_NpkKey&, bool);
             void (*decode)(unsigned char*, size_t, const SC_NpkKey&, bool);
             void (*block)(unsigned char*, const SC_NpkKey&);
             const char* pad;
         };
         const Cipher ciphers[] = {{tea_encode_buffer, tea_decode_buffer, tea_encode, "XbY!VtQ"},
                                   {xxtea_encode_buffer, xxtea_decode_buffer, xxtea_encode, "JlZxUjP"}};
         for (const Cipher& c : ciphers) {
             // The block function alone supplies the expected first 8 bytes, which must not depend
             // on remains or on the tail.
             Bytes firstBlock(plain.begin(), plain.begin() + 8);
             c.block(firstBlock.data(), key);
             for (bool remains : {true, false}) {
                 Bytes buf = plain;
                 c.encode(buf.data(), buf.size(), key, remains);
                 EXPECT_TRUE(std::equal(firstBlock.begin(), firstBlock.end(), buf.begin()));
                 for (int i = 0; i < 5; ++i) {
                     // The pad index counts down to the end of the buffer: byte 8 takes p = 4, and
                     // with it pad[4] and k[0], while byte 12 takes p = 0.
                     const unsigned char want = remains ? expectedPad(plain[8 + i], 4 - i, key, c.pad) : plain[8 + i];
                     EXPECT_EQ(want, buf[8 + i]) << c.pad << " byte " << i << " remains " << remains;
                 }
                 c.decode(buf.data(), buf.size(), key, remains);
                 EXPECT_EQ(plain, buf);
             }
             // Seven bytes hold no whole block, so without remains the buffer must stay as it was.
             Bytes shortBuf(plain.begin(), plain.begin() + 7);
             c.encode(shortBuf.data(), shortBuf.size(), key, false);
             EXPECT_TRUE(std::equal(shortBuf.begin(), shortBuf.end(), plain.begin()));
         }
     }},
    {"TEA and XXTEA of a zero block give the published values",
     [](TempDir&, const SC_NpkKey&) {
         const SC_NpkKey zero = {{0, 0, 0, 0}};
         unsigned char block[8] = {0};
         // Fixed expected values catch a mistake that encoding and decoding share, which a round
         // trip would hide.
         tea_encode(block, zero);
         EXPECT_EQ(0x41EA3A0Au, le32(Bytes(block, block + 8), 0));
         EXPECT_EQ(0x94BAA940u, le32(Bytes(block, block + 8), 4));
         // tea_encode worked in place, so the block has to be cleared again.
         memset(block, 0, 8);
         xxtea_encode(block, zero);
         EXPECT_EQ(0x053704ABu, le32(Bytes(block, block + 8), 0));
         EXPECT_EQ(0x575D8C80u, le32(Bytes(block, block + 8), 4));
     }},
    {"backslashes and capitals find slashes and small letters; a stored backslash is never found",
     [](TempDir& dir, const SC_NpkKey& key) {
         // The two rounds hold 2 and 302 entities, one on each side of the switch to buckets, so
         // both kinds of lookup are tried.
         for (size_t extra : {size_t(0), size_t(300)}) {
             std::vector<Entity> entities = {{"ui/main/button.png", text(10), 0, 1},
                                             {"ui\\win\\frame.png", text(11), 0, 2}};
             for (size_t i = 0; i < extra; ++i) entities.push_back({"filler" + std::to_string(i), text(3), 0, 3});
             ASSERT_EQ(1, savePackage(dir.file("names.dat"), entities, key));
             NpkPackagePtr p = npk_package_open(dir.file("names.dat").c_str(), &key);
             ASSERT_TRUE(p);
             EXPECT_EQ(extra > 0, p->useHash);
             // The wanted name is matched without regard to case and with its backslashes taken as
             // slashes; the entity found still carries its stored spelling.
             SC_NpkEntity* found = npk_package_get_entity(p.get(), "UI\\Main\\BUTTON.PNG");
             ASSERT_NE(nullptr, found);
             EXPECT_EQ("ui/main/button.png", found->name);
             // Even the exact stored spelling fails: the backslashes wanted become slashes, and
             // the stored ones do not.
             EXPECT_EQ(nullptr, npk_package_get_entity(p.get(), "ui\\win\\frame.png"));
             EXPECT_EQ(-10, npk_last_error());
             EXPECT_EQ(nullptr, npk_package_get_entity(p.get(), "ui/win/frame.png"));
             // A name of 512 characters is refused with -20, distinct from the -10 of a name that
             // is not there.
             EXPECT_EQ(nullptr, npk_package_get_entity(p.get(), std::string(512, 'a').c_str()));
             EXPECT_EQ(-20, npk_last_error());
         }
     }},
    {"200 bytes flagged zlib are stored as 200 bytes; incompressible 1000 bytes lose only the zlib bit",
     [](TempDir& dir, const SC_NpkKey& key) {
         const std::vector<Entity> entities = {
             {"small.txt", text(200), NPK_FLAG_ZLIB, 1},
             {"noise.bin", randomBytes(1000, 2), NPK_FLAG_ZLIB | NPK_FLAG_XXTEA | NPK_FLAG_TEA, 2},
         };
         ASSERT_EQ(1, savePackage(dir.file("z.dat"), entities, key));
         const std::vector<RecordView> recs = records(readFile(dir.file("z.dat")), key);
         ASSERT_EQ(2u, recs.size());
         // This repetitive text would compress well, so a stored size of 200 shows that
         // compression was skipped. The zlib bit stays in the record all the same, and the read
         // below must cope with it.
         EXPECT_EQ(200u, recs[0].storedSize);
         EXPECT_EQ((uint32_t)NPK_FLAG_ZLIB, recs[0].flags);
         // Random bytes do not shrink, so they are stored at full length and the zlib bit is
         // cleared, while both cipher bits stay.
         EXPECT_EQ(1000u, recs[1].storedSize);
         EXPECT_EQ((uint32_t)(NPK_FLAG_XXTEA | NPK_FLAG_TEA), recs[1].flags);
         NpkPackagePtr p = npk_package_open(dir.file("z.dat").c_str(), &key);
         ASSERT_TRUE(p);
         for (const Entity& e : entities) {
             Bytes got;
             ASSERT_TRUE(readEntity(p.get(), e.name, got));
             EXPECT_EQ(e.content, got);
         }
     }},
    {"TEA before compression on 13 bytes leaves the last 5 plain in the file",
     [](TempDir& dir, const SC_NpkKey& key) {
         const Bytes content = pattern(13, 9);
         ASSERT_EQ(1, savePackage(dir.file("t.dat"), {{"t", content, NPK_FLAG_TEA, 1}}, key));
         const Bytes file = readFile(dir.file("t.dat"));
         const RecordView rec = records(file, key).at(0);
         ASSERT_EQ(13u, rec.storedSize);
         // Record offsets count from the start of the file, not from the data area.
         const Bytes stored(file.begin() + rec.offset, file.begin() + rec.offset + 13);
         // Only the whole block is enciphered: bytes 0 to 7 change and bytes 8 to 12 do not.
         EXPECT_FALSE(std::equal(content.begin(), content.begin() + 8, stored.begin()));
         EXPECT_TRUE(std::equal(content.begin() + 8, content.end(), stored.begin() + 8));
     }},
    {"saving version 26 re-encodes; re-saving version 27 copies the stored bytes",
     [](TempDir& dir, const SC_NpkKey& key) {
         ASSERT_EQ(0, runFixtureMake(dir.path(), key));
         NpkPackagePtr v26 = npk_package_open(dir.file("v26_BRPK.dat").c_str(), &key);
         ASSERT_TRUE(v26);
         // The contents are read before the save, because afterwards the package reads from the
         // new file and there would be nothing older to compare with.
         std::vector<Bytes> contents;
         for (auto& e : v26->entities) {
             contents.emplace_back(e->contentSize);
             ASSERT_EQ(1, npk_entity_read(e.get(), contents.back().data()));
         }
         v26->saveTime = 1700000000;
         ASSERT_EQ(1, npk_package_save(v26.get(), dir.file("from26.dat").c_str(), false));
         // The package now reads from its new file.
         EXPECT_EQ(27, v26->version);
         for (size_t i = 0; i < contents.size(); ++i) {
             Bytes again(v26->entities[i]->contentSize);
             ASSERT_EQ(1, npk_entity_read(v26->entities[i].get(), again.data()));
             EXPECT_EQ(contents[i], again);
         }
         const Bytes saved = readFile(dir.file("from26.dat"));
         EXPECT_EQ(0, memcmp(saved.data(), "BRPK", 4));
         EXPECT_EQ(27u, le32(saved, 4));
         // Byte 12 holds the table's offset, right after the 24-byte header.
         EXPECT_EQ(24u, le32(saved, 12));
         const uint32_t dataOffset = le32(saved, 16);
         for (const RecordView& r : records(saved, key)) EXPECT_GE(r.offset, dataOffset);

         NpkPackagePtr v27 = npk_package_open(dir.file("from26.dat").c_str(), &key);
         ASSERT_TRUE(v27);
         // The save time must equal that of the first save for the two files to match byte for
         // byte.
         v27->saveTime = 1700000000;
         ASSERT_EQ(1, npk_package_save(v27.get(), dir.file("again.dat").c_str(), false));
         EXPECT_EQ(saved, readFile(dir.file("again.dat")));
     }},
    {"300 entities switch to buckets at the 257th and every name is found",
     [](TempDir& dir, const SC_NpkKey& key) {
         NpkPackagePtr p = npk_package_new(&key);
         const Bytes one = text(1);
         for (int i = 0; i < 300; ++i) {
             const std::string name = "Folder/Entity" + std::to_string(i) + ".PNG";
             ASSERT_NE(nullptr, npk_package_add_entity(p.get(), name.c_str(), one.data(), 1, 0, 0));
             // At i = 255 there are 256 entities and no buckets yet; i = 256 adds the 257th and
             // switches them on.
             EXPECT_EQ(i >= 256, p->useHash) << i;
         }
         p->saveTime = 1;
         ASSERT_EQ(1, npk_package_save(p.get(), dir.file("many.dat").c_str(), false));
         NpkPackagePtr back = npk_package_open(dir.file("many.dat").c_str(), &key);
         ASSERT_TRUE(back);
         // Opening a package must set up the buckets as well, not just adding entities one by one.
         EXPECT_TRUE(back->useHash);
         EXPECT_EQ(300u, back->entityCount);
         for (int i = 0; i < 300; ++i) {
             // Case and separator both differ from the stored name, so the two spellings must lead
             // to the same bucket.
             const std::string name = "folder\\entity" + std::to_string(i) + ".png";
             SC_NpkEntity* e = npk_package_get_entity(back.get(), name.c_str());
             ASSERT_NE(nullptr, e) << name;
             EXPECT_EQ("Folder/Entity" + std::to_string(i) + ".PNG", e->name);
         }
     }},
};

}  // namespace

TEST(NpkEdgeCases, Table)
{
    const SC_NpkKey key = testKey();
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps files left by one from reaching the next.
        TempDir dir;
        // A failed ASSERT leaves only the case's own function, so the remaining cases still run.
        c.check(dir, key);
    }
}
