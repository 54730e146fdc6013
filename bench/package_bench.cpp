// Start-up reading of the resource package against loose zlib files, deciphering on each cipher
// path against inflating the same bytes, and entity lookup with hash buckets (2,000 entities)
// against the list (200 entities). Each benchmark times its baseline in the same iterations and
// reports the ratio or both rates as counters.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "package/npk.h"

namespace fs = std::filesystem;

namespace {

// Builds its inputs from fixed seeds, so each run measures the same contents, and then times rival
// readers over them. Corpus stores one set of contents twice, as a package and as loose deflated
// files, which readPackage and readLoose read back in full. The decipher benchmark works on one
// large deflated buffer in memory, and the lookup benchmark on packages that are never saved.
// Set-up stays outside the timed loops, and the sides change places from one iteration to the
// next.
typedef std::vector<unsigned char> Bytes;
typedef std::chrono::steady_clock Clock;

const SC_NpkKey kKey = {{0x9E3779B9u, 0x00C0FFEEu, 0xFFFFFF01u, 0x12345678u}};

// Image-sized entities mix noise with flat runs, as packed images do; text-sized ones are
// markup-like text.
Bytes makeContent(std::mt19937& gen, bool image)
{
    Bytes out;
    if (image) {
        const size_t n = 150000 + gen() % 100000;
        out.reserve(n);
        while (out.size() < n) {
            // A run is 16 to 215 bytes. A flat run takes one draw from the generator for its value
            // and a noisy one a draw per byte, so a change to either shifts all later content of
            // the same seed.
            const size_t run = 16 + gen() % 200;
            if (gen() % 2) {
                out.insert(out.end(), run, (unsigned char)gen());
            } else {
                for (size_t i = 0; i < run; ++i) out.push_back((unsigned char)gen());
            }
        }
        // The last run can pass n by up to 214 bytes, so the surplus is cut off.
        out.resize(n);
    } else {
        static const char* words[] = {"<node name=\"", "Button_", "\" x=\"", "\" y=\"", "\"/>\n", "Label", "Image",
                                      "visible=\"true\" ", "hero", "pearl"};
        const size_t n = 2000 + gen() % 10000;
        while (out.size() < n) {
            const char* w = words[gen() % 10];
            out.insert(out.end(), w, w + strlen(w));
            if (gen() % 3 == 0) {
                const std::string num = std::to_string(gen() % 1000);
                out.insert(out.end(), num.begin(), num.end());
            }
        }
        out.resize(n);
    }
    return out;
}

// Owns a temporary folder holding the package and the loose files. names and sizes run in
// parallel: readLoose takes the plain size of names[i] from sizes[i], so both must grow together.
struct Corpus
{
    fs::path dir;
    std::vector<std::string> names;
    std::vector<uint32_t> sizes;
    size_t totalBytes = 0;
    size_t storedBytes = 0;

    explicit Corpus(int entities)
    {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/npkbench.XXXXXX";
        dir = mkdtemp(tmpl);
        fs::create_directories(dir / "loose");
        std::mt19937 gen(2026);
        NpkPackagePtr package = npk_package_new(&kKey);
        package->saveTime = 1767225600;
        for (int i = 0; i < entities; ++i) {
            // One entity in ten is image-like. With 2,000 entities that is 200 images averaging
            // about 200,000 bytes, some 40 MB, against roughly 12.6 MB for the 1,800 texts.
            const bool image = i % 10 == 0;
            const std::string name = (image ? "Image_" : "layout_") + std::to_string(i) + (image ? ".png" : ".uii");
            const Bytes content = makeContent(gen, image);
            npk_package_add_entity(package.get(), name.c_str(), content.data(), (uint32_t)content.size(), 0x1010,
                                   1767225600);
            // The baseline: the same content deflated by zlib, one file each.
            Bytes packed(compressBound(content.size()));
            // len goes in as the room in packed and comes back as the deflated length, and only
            // that many bytes are written.
            uLongf len = packed.size();
            compress(packed.data(), &len, content.data(), content.size());
            FILE* f = fopen((dir / "loose" / name).c_str(), "wb");
            fwrite(packed.data(), 1, len, f);
            fclose(f);
            names.push_back(name);
            sizes.push_back((uint32_t)content.size());
            totalBytes += content.size();
        }
        npk_package_save(package.get(), (dir / "data.dat").c_str(), true);
        for (const auto& e : package->entities) storedBytes += e->storedSize;
    }
    ~Corpus()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string package() const { return (dir / "data.dat").string(); }
};

// Opens the package afresh on each call, so the timing covers opening, finding each name, reading
// and closing. Returns the plain bytes read, counting only entities whose read reports success.
size_t readPackage(const Corpus& c)
{
    NpkPackagePtr p = npk_package_open(c.package().c_str(), &kKey);
    size_t total = 0;
    Bytes buf;
    for (const std::string& name : c.names) {
        SC_NpkEntity* e = npk_package_get_entity(p.get(), name.c_str());
        buf.resize(npk_entity_get_size(e) + 1);
        if (npk_entity_read(e, buf.data()) == NPK_SUCCESS) total += buf.size() - 1;
    }
    npk_package_close(std::move(p));
    return total;
}

size_t readLoose(const Corpus& c)
{
    size_t total = 0;
    Bytes packed, buf;
    for (size_t i = 0; i < c.names.size(); ++i) {
        FILE* f = fopen((c.dir / "loose" / c.names[i]).c_str(), "rb");
        fseek(f, 0, SEEK_END);
        packed.resize((size_t)ftell(f));
        fseek(f, 0, SEEK_SET);
        // After a short read the emptied input makes uncompress fail, so the file adds nothing to
        // the total.
        if (fread(packed.data(), 1, packed.size(), f) != packed.size()) packed.clear();
        fclose(f);
        buf.resize(c.sizes[i] + 1);
        // A zlib stream does not record its plain length, so the size kept by Corpus sets the
        // limit, and uncompress then puts the real length in len.
        uLongf len = c.sizes[i];
        if (uncompress(buf.data(), &len, packed.data(), packed.size()) == Z_OK) total += len;
    }
    return total;
}

void BM_StartupRead2000(benchmark::State& state)
{
    // Static, so the files are written once, before the timed loop, and removed at program exit.
    static Corpus corpus(2000);
    double packageSeconds = 0, looseSeconds = 0;
    bool looseFirst = true;
    for (auto _ : state) {
        // Alternating which side goes first keeps cache warm-up out of the ratio.
        double packageNow = 0;
        for (int side = 0; side < 2; ++side) {
            const auto t0 = Clock::now();
            // With looseFirst true, side 0 compares true with true and reads the loose files, and
            // side 1 reads the package. With it false the same test gives the package first.
            if ((side == 0) == looseFirst) {
                benchmark::DoNotOptimize(readLoose(corpus));
                looseSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            } else {
                benchmark::DoNotOptimize(readPackage(corpus));
                packageNow = std::chrono::duration<double>(Clock::now() - t0).count();
            }
        }
        looseFirst = !looseFirst;
        packageSeconds += packageNow;
        state.SetIterationTime(packageNow);
    }
    state.counters["MB"] = corpus.totalBytes / 1e6;
    state.counters["package_ms"] = packageSeconds * 1e3 / state.iterations();
    state.counters["loose_zlib_ms"] = looseSeconds * 1e3 / state.iterations();
    // Below 1 the package is the faster side: 60 ms against 80 ms gives 0.75.
    state.counters["vs_loose_zlib"] = packageSeconds / looseSeconds;
}

// XXTEA deciphering of the stored bytes of image-like entities on every cipher path this CPU
// runs, beside zlib inflating those same stored bytes, all in MB of stored bytes per second.
// The iteration time is the chosen path's.
void BM_DecipherPathsVsInflate(benchmark::State& state)
{
    struct Stored
    {
        Bytes stored;
        size_t plainSize = 0;
        Stored()
        {
            std::mt19937 gen(28);
            Bytes plain;
            while (plain.size() < (16u << 20)) {
                const Bytes c = makeContent(gen, true);
                plain.insert(plain.end(), c.begin(), c.end());
            }
            plainSize = plain.size();
            stored.resize(compressBound(plain.size()));
            uLongf len = stored.size();
            compress(stored.data(), &len, plain.data(), plain.size());
            stored.resize(len);
        }
    };
    static const Stored data;
    const E_NpkCipherPath paths[] = {NPK_CIPHER_SCALAR, NPK_CIPHER_SSE2, NPK_CIPHER_AVX2};
    const char* names[] = {"scalar_MBps", "sse2_MBps", "avx2_MBps"};
    // The loop switches the cipher path with npk_cipher_set_path, so the path in force beforehand
    // is kept here and put back afterwards.
    const E_NpkCipherPath chosen = npk_cipher_path();
    double pathSeconds[3] = {0, 0, 0}, inflateSeconds = 0;
    Bytes work(data.stored.size()), plain(data.plainSize);
    int first = 0;
    for (auto _ : state) {
        double chosenNow = 0;
        // Four sides, the first one rotating, so no side always runs on a warm cache.
        for (int k = 0; k < 4; ++k) {
            // Sides 0 to 2 index paths and side 3 is zlib. With first at 2 the order is 2, 3, 0,
            // 1.
            const int side = (first + k) % 4;
            if (side == 3) {
                uLongf len = plain.size();
                const auto t0 = Clock::now();
                uncompress(plain.data(), &len, data.stored.data(), data.stored.size());
                inflateSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
                benchmark::DoNotOptimize(plain.data());
                continue;
            }
            if (!npk_cipher_set_path(paths[side])) continue;
            // Deciphering works in place, so each path gets a fresh copy, made before its clock
            // starts. These bytes were never enciphered, so the output is meaningless and only the
            // time is used.
            memcpy(work.data(), data.stored.data(), work.size());
            const auto t0 = Clock::now();
            xxtea_decode_buffer(work.data(), work.size(), kKey, true);
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            benchmark::DoNotOptimize(work.data());
            pathSeconds[side] += s;
            if (paths[side] == chosen) chosenNow = s;
        }
        first = (first + 1) % 4;
        state.SetIterationTime(chosenNow);
    }
    npk_cipher_set_path(chosen);
    const double mb = data.stored.size() / 1e6 * state.iterations();
    state.counters["stored_MB"] = data.stored.size() / 1e6;
    for (int i = 0; i < 3; ++i) {
        // A path that was passed over has 0 seconds, and this check keeps it out of the division.
        if (npk_cipher_path_supported(paths[i])) state.counters[names[i]] = mb / pathSeconds[i];
    }
    state.counters["inflate_MBps"] = mb / inflateSeconds;
}

// Nanoseconds per lookup of every name, in a shuffled order, mixing cases.
double lookupNs(SC_NpkPackage* p, const std::vector<std::string>& names, int rounds)
{
    size_t found = 0;
    const auto t0 = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (const std::string& n : names) found += npk_package_get_entity(p, n.c_str()) != nullptr;
    }
    benchmark::DoNotOptimize(found);
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / (double)(rounds * names.size());
}

void BM_Lookup2000BucketsVs200List(benchmark::State& state)
{
    static const Bytes one(1, 'x');
    NpkPackagePtr big = npk_package_new(&kKey);
    NpkPackagePtr small = npk_package_new(&kKey);
    std::vector<std::string> bigNames, smallNames;
    for (int i = 0; i < 2000; ++i) {
        const std::string name = "ui/window_" + std::to_string(i) + "/Button_Close.png";
        npk_package_add_entity(big.get(), name.c_str(), one.data(), 1, 0, 0);
        // The query UI\Window_5\button_close.PNG stands for the entity added as
        // ui/window_5/Button_Close.png, so a match has to bridge both case and slashes.
        bigNames.push_back("UI\\Window_" + std::to_string(i) + "\\button_close.PNG");
        if (i < 200) {
            npk_package_add_entity(small.get(), name.c_str(), one.data(), 1, 0, 0);
            smallNames.push_back(bigNames.back());
        }
    }
    std::mt19937 gen(7);
    std::shuffle(bigNames.begin(), bigNames.end(), gen);
    std::shuffle(smallNames.begin(), smallNames.end(), gen);
    double bucketNs = 0, listNs = 0;
    bool listFirst = true;
    for (auto _ : state) {
        // Ten rounds over 200 names make 2,000 lookups, as many as one round over the 2,000 names.
        if (listFirst) listNs += lookupNs(small.get(), smallNames, 10);
        bucketNs += lookupNs(big.get(), bigNames, 1);
        if (!listFirst) listNs += lookupNs(small.get(), smallNames, 10);
        listFirst = !listFirst;
    }
    state.counters["buckets_2000_ns"] = bucketNs / state.iterations();
    state.counters["list_200_ns"] = listNs / state.iterations();
    state.counters["ratio_buckets_to_list"] = bucketNs / listNs;
}

}  // namespace

// UseManualTime makes the time given to SetIterationTime, here the package side's alone, the
// reported one. Six iterations let each side lead three times.
BENCHMARK(BM_StartupRead2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
// Eight iterations are two full turns of the four sides, so each one leads twice.
BENCHMARK(BM_DecipherPathsVsInflate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
// Without manual time the reported time spans both packages, and the separate figures are in the
// counters.
BENCHMARK(BM_Lookup2000BucketsVs200List)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_MAIN();
