// Start-up of the resource manager in package mode: CKVResManager::init over a package holding
// 40 texture-set plists with 2,000 frames, against reading the same plists' bytes with the
// package interface alone, which leaves the cost of parsing and registering. Each iteration
// times both, alternating which goes first, and the ratio is reported as a counter.
// Start-up lists the loose files of the resource folder, here the working directory: the run
// moves into the package's own folder, as an installed game's folder holds its package, so the
// figure does not depend on where the benchmark is started.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/CCConsole.h"
#include "package/BRPackage.h"
#include "package/BRPackageKeys.h"
#include "package/npk.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"

namespace fs = std::filesystem;
using namespace cocos2d;

namespace {

typedef std::chrono::steady_clock Clock;
const int kSets = 40;
const int kFramesPerSet = 50;
const char kList[] = "TexturePListConfig.txt";

std::string setPlist(int set)
{
    std::string frames;
    for (int f = 0; f < kFramesPerSet; ++f) {
        char entry[512];
        snprintf(entry, sizeof(entry),
                 "<key>set%02d_frame%02d.png</key><dict><key>frame</key><string>{{%d,%d},{40,40}}</string>"
                 "<key>offset</key><string>{0,0}</string><key>rotated</key><%s/>"
                 "<key>sourceColorRect</key><string>{{0,0},{40,40}}</string>"
                 "<key>sourceSize</key><string>{40,40}</string></dict>\n",
                 set, f, (f % 10) * 42, (f / 10) * 42, f % 7 == 0 ? "true" : "false");
        frames += entry;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                    "<key>textureFileName</key><string>set" + std::to_string(set) + ".png</string></dict></dict></plist>\n";
}

struct Corpus
{
    fs::path dir;
    fs::path startDir;
    std::vector<std::string> names;  // the list first, then the plists

    Corpus()
    {
        char tmpl[] = "/tmp/resbench.XXXXXX";
        dir = mkdtemp(tmpl);
        SC_NpkKey key;
        getPackagekey(ns_BRPackageKeys::packageKeyParameter, key);
        NpkPackagePtr package = npk_package_new(&key);
        std::string list;
        names.push_back(kList);
        for (int s = 0; s < kSets; ++s) {
            const std::string name = "set" + std::to_string(s) + ".plist";
            const std::string text = setPlist(s);
            npk_package_add_entity(package.get(), name.c_str(), (const unsigned char*)text.data(),
                                   (uint32_t)text.size(), 0x1010, 1767225600);
            names.push_back(name);
            list += name + "\r\n";
        }
        npk_package_add_entity(package.get(), kList, (const unsigned char*)list.data(), (uint32_t)list.size(), 0x1010,
                               1767225600);
        npk_package_save(package.get(), path().c_str(), true);
        std::error_code ec;
        startDir = fs::current_path(ec);
        fs::current_path(dir, ec);
    }
    ~Corpus()
    {
        std::error_code ec;
        fs::current_path(startDir, ec);
        fs::remove_all(dir, ec);
    }
    std::string path() const { return (dir / "data.dat").string(); }
};

size_t readWithPackageInterface(const Corpus& c)
{
    int slot = packageOpen(c.path().c_str(), ns_BRPackageKeys::packageKeyParameter);
    size_t total = 0;
    for (const std::string& name : c.names) {
        unsigned long size = 0;
        if (!packageHaveFile(slot, name.c_str()) || !packageReadFile(slot, name.c_str(), NULL, &size)) continue;
        std::vector<unsigned char> buffer(size + 1, 0);
        if (packageReadFile(slot, name.c_str(), buffer.data(), &size)) total += size;
    }
    packageClose(slot);
    return total;
}

unsigned int initManager(const Corpus& c)
{
    CKVTextureSet::shared()->clearForTests();
    CKVResManager::purgeShared();
    CCFileUtils::purgeFileUtils();  // closes the package, so each run opens it as start-up does
    CKVResManager* manager = CKVResManager::shared();
    manager->setResMode(true, NULL, c.path().c_str(), ns_BRPackageKeys::packageKeyParameter, kList);
    manager->init();
    return CKVTextureSet::shared()->getFrameCount();
}

void BM_ResManagerInitPackage2000Frames(benchmark::State& state)
{
    static Corpus corpus;
    CCConsoleCapture::setQuiet(true);
    double oursSeconds = 0, baseSeconds = 0;
    bool baseFirst = true;
    unsigned int frames = 0;
    for (auto _ : state) {
        double oursNow = 0;
        for (int side = 0; side < 2; ++side) {
            const auto t0 = Clock::now();
            if ((side == 0) == baseFirst) {
                benchmark::DoNotOptimize(readWithPackageInterface(corpus));
                baseSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            } else {
                frames = initManager(corpus);
                oursNow = std::chrono::duration<double>(Clock::now() - t0).count();
            }
        }
        baseFirst = !baseFirst;
        oursSeconds += oursNow;
        state.SetIterationTime(oursNow);
    }
    if (frames != kSets * kFramesPerSet) state.SkipWithError("not every frame was registered");
    state.counters["frames"] = frames;
    state.counters["init_ms"] = oursSeconds * 1e3 / state.iterations();
    state.counters["package_read_ms"] = baseSeconds * 1e3 / state.iterations();
    state.counters["ratio_to_package_read"] = oursSeconds / baseSeconds;
    CCConsoleCapture::clear();
}

}  // namespace

BENCHMARK(BM_ResManagerInitPackage2000Frames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_MAIN();
