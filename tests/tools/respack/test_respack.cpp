/*
 * Runs the respack program as a child process on folders built in a temporary directory, then
 * checks its exit code, its printed output and the package it wrote. A test fills a TempDir
 * through put, calls respack with arguments already quoted, and looks at the result through the
 * slot interface, the npk functions or as raw bytes. Expected contents come from calling the same
 * helpers again, so fixtureFiles must give equal bytes on every call. Tests that compare whole
 * packages pass a fixed --time, because the time is written into the output.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "crypt/BRCrypt.h"
#include "crypt/BRCryptModule.h"
#include "crypt/BRTableKeys.h"
#include "npk_test_util.h"
#include "package/BRPackage.h"
#include "package/BRPackageKeys.h"

using namespace npktest;
namespace fs = std::filesystem;

namespace {

struct RespackRun
{
    // -1 when the command did not exit normally, a value no exit code can take.
    int exitCode;
    std::string output;
};

// Runs the program through the shell and waits for it. args goes into the command line as it is,
// so callers must quote their paths. Each run in the same dir overwrites respack.log, so output
// holds the text of that run alone.
RespackRun respack(const TempDir& dir, const std::string& args)
{
    const std::string log = dir.file("respack.log");
    // 2>&1 has to follow the redirection to the log: in the other order stderr would keep the old
    // stdout and miss the file.
    const std::string cmd = std::string("\"") + RESPACK_EXE + "\" " + args + " >\"" + log + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    const Bytes out = readFile(log);
    // std::system returns a wait status, not the exit code, so it has to be unpacked before a test
    // can compare it with 1 or 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(out.begin(), out.end())};
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only put: the test is
// marked failed but runs on.
void put(const std::string& path, const Bytes& content)
{
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(writeFile(path, content));
}

// Files in sub-folders, mixed-case names and one empty file.
std::vector<std::pair<std::string, Bytes>> fixtureFiles()
{
    // The bare names must differ even with case ignored, since the packer refuses a folder that
    // holds the same one twice.
    return {
        {"ui/Login/LoginWindow.uii", text(4000)},
        {"ui/Common/BTN_Close.png", randomBytes(2000, 1)},
        {"images/heroes/Hero_001.PNG", randomBytes(70000, 2)},
        {"text/str.ent", text(300)},
        {"Empty.txt", Bytes()},
        {"audio/bgm/Town.mp3", pattern(9000, 3)},
        {"Tiny.plist", text(20)},
    };
}

}  // namespace

TEST(Respack, PacksAFolderThatThePackageInterfaceReadsByBareName)
{
    TempDir dir;
    for (const auto& f : fixtureFiles()) put(dir.file("res/" + f.first), f.second);
    const RespackRun r = respack(dir, "\"" + dir.file("res") + "\" \"" + dir.file("data.dat") + "\"");
    ASSERT_EQ(0, r.exitCode) << r.output;

    const int slot = packageOpen(dir.file("data.dat").c_str(), ns_BRPackageKeys::packageKeyParameter);
    ASSERT_GE(slot, 0);
    for (const auto& f : fixtureFiles()) {
        const std::string bare = fs::path(f.first).filename().string();
        SCOPED_TRACE(bare);
        unsigned long size = 0;
        // A null buffer asks only for the size, which the second read needs for its buffer.
        ASSERT_TRUE(packageReadFile(slot, bare.c_str(), nullptr, &size));
        ASSERT_EQ(f.second.size(), size);
        // The extra byte keeps the buffer non-empty for Empty.txt, so that data() is not null and
        // the call is a real read, not another size query.
        std::vector<unsigned char> buf(size + 1, 0);
        ASSERT_TRUE(packageReadFile(slot, bare.c_str(), buf.data(), &size));
        EXPECT_TRUE(std::equal(f.second.begin(), f.second.end(), buf.begin()));
        // Lookups ignore case.
        std::string upper = bare;
        for (char& c : upper) c = (char)toupper((unsigned char)c);
        EXPECT_TRUE(packageHaveFile(slot, upper.c_str())) << upper;
        // Only the bare name is stored.
        if (bare != f.first) {
            // Empty.txt and Tiny.plist lie at the root of the folder, where path and bare name are
            // the same and the lookup would rightly succeed.
            EXPECT_FALSE(packageHaveFile(slot, f.first.c_str())) << f.first;
        }
    }
    EXPECT_TRUE(packageClose(slot));

    // Default flags: zlib and XXTEA; zlib stays only where it paid.
    SC_NpkKey key;
    getPackagekey(ns_BRPackageKeys::packageKeyParameter, key);
    NpkPackagePtr p = npk_package_open(dir.file("data.dat").c_str(), &key);
    ASSERT_TRUE(p);
    // The count catches entries that the lookups by name above would not notice.
    EXPECT_EQ(fixtureFiles().size(), p->entityCount);
    SC_NpkEntity* window = npk_package_get_entity(p.get(), "LoginWindow.uii");
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(0x1010u, window->flags);
    SC_NpkEntity* noise = npk_package_get_entity(p.get(), "Hero_001.PNG");
    ASSERT_NE(nullptr, noise);
    // Random bytes do not shrink, so this entry lacks the 0x1000 that the text file above carries
    // and keeps only the cipher's flag.
    EXPECT_EQ(0x10u, noise->flags);
}

// The two names differ only in case, which lookups ignore, so one package could not tell them
// apart. The run must fail, name both sources and leave no output behind.
TEST(Respack, SameBareNameTwiceFailsAndNamesBothPaths)
{
    TempDir dir;
    put(dir.file("res/a/Button.png"), text(10));
    put(dir.file("res/b/button.PNG"), text(11));
    put(dir.file("res/other.txt"), text(12));
    const RespackRun r = respack(dir, "\"" + dir.file("res") + "\" \"" + dir.file("data.dat") + "\"");
    EXPECT_NE(0, r.exitCode);
    EXPECT_NE(std::string::npos, r.output.find(dir.file("res/a/Button.png"))) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(dir.file("res/b/button.PNG"))) << r.output;
    EXPECT_FALSE(fs::exists(dir.file("data.dat")));
}

TEST(Respack, FixedTimeGivesIdenticalBytes)
{
    TempDir dir;
    for (const auto& f : fixtureFiles()) put(dir.file("res/" + f.first), f.second);
    const std::string folder = "\"" + dir.file("res") + "\" ";
    ASSERT_EQ(0, respack(dir, "--time 1767225600 " + folder + "\"" + dir.file("one.dat") + "\"").exitCode);
    // Touch every file, so only the fixed time can make the runs agree.
    for (const auto& f : fixtureFiles()) {
        // Setting the times an hour ahead makes them differ from the first run's, however quickly
        // the two runs follow each other.
        fs::last_write_time(dir.file("res/" + f.first), fs::file_time_type::clock::now() + std::chrono::hours(1));
    }
    ASSERT_EQ(0, respack(dir, "--time 1767225600 " + folder + "\"" + dir.file("two.dat") + "\"").exitCode);
    const Bytes one = readFile(dir.file("one.dat"));
    // Without this, two unreadable or empty outputs would compare equal and pass.
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, readFile(dir.file("two.dat")));
    // The time given on the command line is found again as a 32-bit number at byte 20.
    EXPECT_EQ(1767225600u, le32(one, 20));

    // Packing again over an existing output replaces it.
    ASSERT_EQ(0, respack(dir, "--time 1767225600 " + folder + "\"" + dir.file("one.dat") + "\"").exitCode);
    // one still holds the bytes read before this run, so leftovers of the old file or an appended
    // copy would show as a difference.
    EXPECT_EQ(one, readFile(dir.file("one.dat")));
}

// Exit code 2 means that the command line itself was refused, 1 that a well-formed command failed
// on its files, here a folder that does not exist.
TEST(Respack, RefusesBadArguments)
{
    TempDir dir;
    EXPECT_EQ(2, respack(dir, "").exitCode);
    EXPECT_EQ(2, respack(dir, "--key-parameter -3 a b").exitCode);
    EXPECT_EQ(2, respack(dir, "--flags x a b").exitCode);
    EXPECT_EQ(1, respack(dir, "\"" + dir.file("missing") + "\" \"" + dir.file("out.dat") + "\"").exitCode);
}

TEST(Respack, TextTablesAreEncipheredUnderTheirDigestNames)
{
    TempDir dir;
    const Bytes table = text(1000);
    put(dir.file("res/tables/str.tab"), table);
    // Input that already fills its last chunk is an edge case for padding: 16 bytes must still
    // come back as 16.
    put(dir.file("res/tables/ui.tab"), text(16));  // whole AES chunks
    put(dir.file("res/empty.tab"), Bytes());
    put(dir.file("res/notes.tab.txt"), text(5));  // only the last suffix counts
    const RespackRun r = respack(dir, "\"" + dir.file("res") + "\" \"" + dir.file("data.dat") + "\"");
    ASSERT_EQ(0, r.exitCode) << r.output;

    // Digests of "str.ent", "ui.ent" and "empty.ent", worked out apart from the packer (Python's
    // hashlib).
    struct Case
    {
        const char* entity;
        Bytes plain;
    };
    const Case cases[] = {
        {"35D96255039F22ADC943DFDDD35FFD53", table},
        {"C9096D3B6A08418E49F23C5BBA4472FD", text(16)},
        {"B1FF3E518A44D4D2F4907F90F3E88354", Bytes()},
    };
    const int slot = packageOpen(dir.file("data.dat").c_str(), ns_BRPackageKeys::packageKeyParameter);
    ASSERT_GE(slot, 0);
    // Neither the name on disk nor the .ent name behind the digest may be found; only the digest
    // is stored.
    EXPECT_FALSE(packageHaveFile(slot, "str.tab"));
    EXPECT_FALSE(packageHaveFile(slot, "str.ent"));
    EXPECT_TRUE(packageHaveFile(slot, "notes.tab.txt"));
    std::unique_ptr<BRCrypt> aes = BRCryptModule::createCryptAlgorithm(BRCryptModule::CRYPT_AES, 0);
    // The chain stops at the first failure, so setKey is not tried on a missing or uninitialised
    // cipher.
    ASSERT_TRUE(aes && aes->init() && aes->setKey(ns_BRTableKeys::tableKeyParameter));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entity);
        unsigned long size = 0;
        ASSERT_TRUE(packageReadFile(slot, c.entity, nullptr, &size));
        Bytes stored(size);
        ASSERT_TRUE(packageReadFile(slot, c.entity, stored.data(), &size));
        // For the empty table this also demands that something is stored, since plain is empty
        // there.
        EXPECT_NE(stored, c.plain);
        unsigned room = aes->getDecryptedBufferSize(stored.data(), (unsigned)stored.size());
        ASSERT_GT(room, 0u);
        Bytes plain(room);
        // length starts as the room in the buffer and afterwards serves as the plain size. The
        // resize below cuts off the room that is not text, which would otherwise break the
        // comparison.
        unsigned length = room;
        ASSERT_TRUE(aes->decryptBuffer(stored.data(), (unsigned)stored.size(), plain.data(), length));
        plain.resize(length);
        EXPECT_EQ(plain, c.plain);
    }
    EXPECT_TRUE(packageClose(slot));
}

TEST(Respack, AnOutputInsideTheFolderIsNotPackedIntoItself)
{
    TempDir dir;
    put(dir.file("res/a.txt"), text(10));
    // The fixed time is what allows the two runs to be compared byte for byte.
    const std::string args = "--time 1767225600 \"" + dir.file("res") + "\" \"" + dir.file("res/data.dat") + "\"";
    ASSERT_EQ(0, respack(dir, args).exitCode);
    const Bytes first = readFile(dir.file("res/data.dat"));
    // A second run over the same folder sees its earlier output and leaves it out.
    ASSERT_EQ(0, respack(dir, args).exitCode);
    EXPECT_EQ(first, readFile(dir.file("res/data.dat")));
    const int slot = packageOpen(dir.file("res/data.dat").c_str(), ns_BRPackageKeys::packageKeyParameter);
    ASSERT_GE(slot, 0);
    EXPECT_FALSE(packageHaveFile(slot, "data.dat"));
    EXPECT_TRUE(packageClose(slot));
}

TEST(Respack, RefusesOutputsItCannotReplaceAndFlagsTheReaderCannotRead)
{
    TempDir dir;
    put(dir.file("in/a.txt"), text(500));
    // A folder and a symbolic link stand where an output should go. The link leads to the input
    // file, so writing through it would damage a.txt, which the last check of this test would
    // show.
    fs::create_directories(dir.file("folder"));
    fs::create_symlink(dir.file("in/a.txt"), dir.file("link.dat"));
    const std::string in = "\"" + dir.file("in") + "\" ";
    // Each case gives the arguments, the exit code and a piece of the expected output. Where the
    // message would contain the temporary path, only the part beside it is searched for.
    const struct
    {
        std::string args;
        int exitCode;
        const char* message;
    } cases[] = {
        {in + "/dev/null", 1, "/dev/null exists and is not a regular file"},
        {in + "\"" + dir.file("folder") + "\"", 1, "is not a regular file"},
        {in + "\"" + dir.file("link.dat") + "\"", 1, "is not a regular file"},
        {"--flags 0x10000 " + in + "\"" + dir.file("a.dat") + "\"", 2, "bad value for --flags: 0x10000"},
        {"--flags 0x1 " + in + "\"" + dir.file("a.dat") + "\"", 2, "bad value for --flags"},
        {in + "\"" + dir.file("no/such/folder/a.dat") + "\"", 1, "cannot write"},
        {"--flags 0x101110 " + in + "\"" + dir.file("ok.dat") + "\"", 0, "respack: 1 files into"},
    };
    for (const auto& c : cases) {
        RespackRun run = respack(dir, c.args);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
    // The code of a failed write comes with its meaning.
    RespackRun failed = respack(dir, in + "\"" + dir.file("no/such/folder/a.dat") + "\"");
    EXPECT_NE(failed.output.find("(-2: the file cannot be opened)"), std::string::npos) << failed.output;
    // The refusals must leave what was in the way untouched: the folder, the link and the file
    // that the link leads to.
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.dat")));
    EXPECT_EQ(text(500), readFile(dir.file("in/a.txt")));
}

// The bytes respack wrote for this folder at a fixed time before the ciphers ran several blocks
// at once, as a digest and a size: every cipher use must still give exactly them. No zlib in
// these flag sets, so the digests do not depend on the zlib version.
TEST(Respack, FixedTimeBytesAreThoseOfTheOneBlockCiphers)
{
    struct Case
    {
        uint32_t flags;
        uint64_t digest;
        size_t size;
    };
    // All three sizes are 85614: without zlib the choice of cipher changes the bytes but not the
    // length.
    const Case cases[] = {
        {NPK_FLAG_XXTEA, 0x02366D503E85DD3Dull, 85614},
        {NPK_FLAG_TEA, 0x57EC170FE2AF332Cull, 85614},
        {NPK_FLAG_TEA | NPK_FLAG_TEA_AFTER_COMPRESS, 0x3A065FC933350CE3ull, 85614},
    };
    TempDir dir;
    for (const auto& f : fixtureFiles()) put(dir.file("res/" + f.first), f.second);
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        const std::string out = dir.file("flags" + std::to_string(c.flags) + ".dat");
        // to_string writes the flags in decimal, while other tests pass them as 0x numbers, so the
        // option has to take both forms.
        const RespackRun r = respack(dir, "--time 1767225600 --flags " + std::to_string(c.flags) + " \"" +
                                              dir.file("res") + "\" \"" + out + "\"");
        ASSERT_EQ(0, r.exitCode) << r.output;
        const Bytes bytes = readFile(out);
        // FNV-1a, 64 bits.
        uint64_t digest = 0xCBF29CE484222325ull;
        // The byte is mixed in before the multiplication, and the product wraps at 64 bits; the
        // digests in the table hold only for this order and width.
        for (unsigned char b : bytes) digest = (digest ^ b) * 0x100000001B3ull;
        EXPECT_EQ(c.size, bytes.size());
        // A mismatch prints the digest in hexadecimal, the form used in the table.
        EXPECT_EQ(c.digest, digest) << std::hex << "0x" << digest;
    }
}
