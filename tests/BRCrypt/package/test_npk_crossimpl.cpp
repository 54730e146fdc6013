/*
 * Checks the library and a separate Python script against each other, so that a mistake made alike
 * in the library's own writer and reader still shows. In one direction the script makes packages
 * and the library reads them; in the other the library saves and the script unpacks. Both sides
 * get the same key, and tab-separated manifests tell the tests which entities, times and content
 * files to compare.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "npk_test_util.h"
#include "package/npk.h"

using namespace npktest;

namespace {

// contentFile is relative to the folder that holds the manifest.
struct ManifestLine
{
    std::string package;
    std::string name;
    uint32_t modified;
    std::string contentFile;
};

// A manifest that cannot be opened gives an empty list, which the callers' size checks turn into a
// failure.
std::vector<ManifestLine> readManifest(const std::string& path)
{
    std::vector<ManifestLine> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::stringstream ss(line);
        ManifestLine m;
        std::string mtime;
        // Splitting on tabs alone keeps names containing spaces whole.
        std::getline(ss, m.package, '\t');
        std::getline(ss, m.name, '\t');
        std::getline(ss, mtime, '\t');
        std::getline(ss, m.contentFile, '\t');
        m.modified = (uint32_t)std::stoul(mtime);
        lines.push_back(m);
    }
    return lines;
}

int runFixture(const std::string& args)
{
    // The quotes keep paths with spaces as one argument; args must bring its own.
    const std::string cmd = std::string("\"") + NPK_PYTHON + "\" \"" + NPK_FIXTURE_SCRIPT + "\" " + args;
    return std::system(cmd.c_str());
}

}  // namespace

TEST(NpkCrossImplementation, ReadsPackagesOfEveryVersionMadeByTheFixtureScript)
{
    TempDir dir;
    const SC_NpkKey key = testKey();
    ASSERT_EQ(0, runFixture("make \"" + dir.path() + "\" --key " + keyText(key)));
    const std::vector<ManifestLine> manifest = readManifest(dir.file("manifest.tsv"));
    ASSERT_FALSE(manifest.empty());

    // Each cipher path this CPU runs deciphers them alike.
    for (E_NpkCipherPath path : {NPK_CIPHER_SCALAR, NPK_CIPHER_SSE2, NPK_CIPHER_AVX2}) {
        // A path this CPU lacks is refused and skipped; the scalar one always runs.
        if (!npk_cipher_set_path(path)) continue;
        SCOPED_TRACE("cipher path " + std::to_string(path));
        std::map<std::string, NpkPackagePtr> packages;
        std::map<std::string, int> seen;
        for (const ManifestLine& m : manifest) {
            SCOPED_TRACE(m.package + " " + m.name);
            // The first line naming a package creates a null entry here, which is then opened;
            // later lines reuse it. The map is rebuilt for each cipher path, so opening is
            // repeated on each path too.
            NpkPackagePtr& package = packages[m.package];
            if (!package) {
                package = npk_package_open(dir.file(m.package).c_str(), &key);
                ASSERT_TRUE(package) << npk_last_error();
            }
            SC_NpkEntity* e = npk_package_get_entity(package.get(), m.name.c_str());
            ASSERT_NE(nullptr, e);
            EXPECT_EQ(m.modified, e->modified);
            Bytes content;
            ASSERT_TRUE(readEntity(package.get(), m.name, content));
            EXPECT_EQ(readFile(dir.file(m.contentFile)), content);
            seen[m.package]++;
        }
        // Versions 21 to 27 with "BRPK", and "DUVE" in the per-entity and the one-block layouts.
        EXPECT_EQ(9u, seen.size());
        for (auto& p : packages) {
            // Equal counts show that the package holds no entity the manifest leaves out.
            EXPECT_EQ((uint32_t)seen[p.first], p.second->entityCount) << p.first;
            // memcmp gives 0 on a match, so a DUVE file compares 0 with 0 and another one 1 with
            // 1.
            EXPECT_EQ(p.first.find("DUVE") != std::string::npos ? 0 : 1,
                      memcmp(p.second->signature, "DUVE", 4) ? 1 : 0);
        }
    }
    // The cipher path is shared by the whole process, so later tests would inherit the last one
    // set.
    npk_cipher_set_path(npk_cipher_best_path());
}

TEST(NpkCrossImplementation, FixtureScriptReadsWhatTheLibrarySaves)
{
    TempDir dir;
    const SC_NpkKey key = testKey();
    // The mix has an empty entity, one without flags, and lengths such as 13 and 3001 that leave 5
    // and 1 bytes after the last 8-byte block.
    std::vector<Entity> entities = {
        {"ui/Main.uii", text(5000), NPK_FLAG_ZLIB | NPK_FLAG_XXTEA, 1700000001},
        {"a/b/Tiny.txt", text(13), NPK_FLAG_TEA, 1700000002},
        {"Noise.bin", randomBytes(1000, 5), NPK_FLAG_ZLIB | NPK_FLAG_TEA | NPK_FLAG_TEA_AFTER_COMPRESS, 1700000003},
        {"empty", Bytes(), NPK_FLAG_XXTEA, 1700000004},
        {"plain.dat", pattern(777, 3), 0, 1700000005},
        {"tea_before_zlib.txt", text(3001), NPK_FLAG_ZLIB | NPK_FLAG_TEA, 1700000006},
    };
    const std::string saved = dir.file("saved.dat");
    ASSERT_EQ(NPK_SUCCESS, savePackage(saved, entities, key));
    ASSERT_EQ(0, runFixture("read \"" + saved + "\" \"" + dir.file("out") + "\" --key " + keyText(key)));

    const std::vector<ManifestLine> manifest = readManifest(dir.file("out/manifest.tsv"));
    ASSERT_EQ(entities.size(), manifest.size());
    // Comparing by index also checks that the entities keep their order.
    for (size_t i = 0; i < entities.size(); ++i) {
        EXPECT_EQ(entities[i].name, manifest[i].name);
        EXPECT_EQ(entities[i].modified, manifest[i].modified);
        EXPECT_EQ(entities[i].content, readFile(dir.file("out/" + manifest[i].contentFile))) << entities[i].name;
    }
    std::ifstream header(dir.file("out/header.tsv"));
    std::string sig;
    int version = 0, count = 0, tableOffset = 0;
    // If the header file is missing, the starting values remain and the checks below fail.
    header >> sig >> version >> count >> tableOffset;
    EXPECT_EQ("BRPK", sig);
    EXPECT_EQ(27, version);
    EXPECT_EQ((int)entities.size(), count);
    EXPECT_EQ(24, tableOffset);
}
