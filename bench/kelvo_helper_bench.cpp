// The helpers on the reply path against their libraries used directly, measured alternately in
// each iteration so the "ratio" counter compares like with like on a noisy machine:
//  - inflating a 5 MB JSON reply with CKVGZip::decompress against one zlib uncompress call;
//  - parsing 3 MB of definition data with KVJsonEngine::create and reading every member through
//    the lenient getters, against rapidjson's DOM parse plus direct typed reads.

#include <benchmark/benchmark.h>

#include <zlib.h>
#include <chrono>
#include <string>
#include <vector>
#include <rapidjson/document.h>

#include "base/CCAutoreleasePool.h"
#include "modules/gzip/KVGZip.h"
#include "modules/json/KVJsonEngine.h"
#include "testkit/CCTestHarness.h"

using KelvoHelper::CKVGZip;
using KelvoHelper::KVJsonEngine;

namespace {

// Builds synthetic JSON replies in memory and runs two paths over them, a helper and the plain
// library, inside the same benchmark iteration. definitionJson produces the text for both
// benchmarks: one packs it once and inflates it repeatedly, the other parses it and adds up its
// fields. timeBoth takes the two sides as lambdas and keeps running totals in the caller's
// variables, from which the counters are computed after the loop. Results are compared outside the
// timed sections, so a side that did different work ends the run with an error.
typedef std::chrono::steady_clock Clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Times one run of each side, alternating which goes first so cache and allocator warm-up stay
// out of the ratio; adds to the totals and reports our side as the iteration time.
template <class Base, class Ours>
void timeBoth(benchmark::State& state, bool& baseFirst, Base base, Ours ours, double& baseTotal, double& oursTotal)
{
    // Kept apart from the running total because the benchmark library needs this iteration's time
    // alone, whichever side ran first.
    double oursNow = 0;
    for (int side = 0; side < 2; ++side) {
        Clock::time_point t0 = Clock::now();
        // With baseFirst true, side 0 runs base and side 1 runs ours; with it false, both
        // comparisons flip and ours goes first.
        if ((side == 0) == baseFirst) {
            base();
            baseTotal += seconds(t0, Clock::now());
        } else {
            ours();
            oursNow = seconds(t0, Clock::now());
        }
    }
    baseFirst = !baseFirst;
    oursTotal += oursNow;
    state.SetIterationTime(oursNow);
}

const char* kIntFields[] = {"id", "lv", "hp", "atk", "def", "rec", "star", "element", "skill", "cost"};
// Unlike the integer names, these and the float names are written out by hand in definitionJson,
// so a name added here must be added there too: the rapidjson reader asserts on a missing member.
const char* kTextFields[] = {"name", "icon", "desc", "open"};
const char* kFloatFields[] = {"grow", "rate"};

// Definition records as the server sends them: tables of flat records with mixed member types.
std::string definitionJson(size_t targetSize)
{
    std::string text = "{\"code\":1,\"info\":{\"tables\":[";
    int n = 0;
    // The size is checked before each record, so the text ends slightly past targetSize and the
    // last record is still complete.
    while (text.size() < targetSize) {
        if (n) text += ',';
        text += "{";
        for (size_t i = 0; i < sizeof(kIntFields) / sizeof(kIntFields[0]); ++i) {
            // The modulus keeps values below 100000, within an int; record 1 gets id 31 and lv 38.
            // The trailing comma is valid because name always follows.
            text += "\"" + std::string(kIntFields[i]) + "\":" + std::to_string((n * 31 + (int)i * 7) % 100000) + ",";
        }
        text += "\"name\":\"hero " + std::to_string(n) + "\",\"icon\":\"icon_" + std::to_string(n % 500) +
                ".png\",\"desc\":\"a hero who fights on the board of pearls, number " + std::to_string(n) +
                "\",\"open\":\"2014-03-07 05:00:00\",\"grow\":" + std::to_string(1.0 + (n % 13) / 7.0) +
                ",\"rate\":" + std::to_string((n % 100) / 100.0) + "}";
        ++n;
    }
    text += "]}}";
    return text;
}

void BM_InflateReply5MB(benchmark::State& state)
{
    std::string plain = definitionJson(5 << 20);
    std::vector<unsigned char> in(plain.begin(), plain.end());
    std::string packed;
    CKVGZip::gzcompress(in.data(), in.size(), packed);
    std::vector<unsigned char> data(packed.begin(), packed.end());
    // Allocated once for the baseline, whereas out starts empty in each iteration, so our side's
    // time includes getting memory for the result.
    std::vector<unsigned char> target(plain.size());

    double ours = 0, base = 0;
    bool baseFirst = true;
    for (auto _ : state) {
        uLongf room = 0;
        std::string out;
        bool ok = false;
        timeBoth(
            state, baseFirst,
            [&] {
                // uncompress reads room as the buffer's capacity and overwrites it with the bytes
                // written, so it is set again before each call.
                room = (uLongf)target.size();
                uncompress(target.data(), &room, data.data(), (uLong)data.size());
            },
            [&] { ok = CKVGZip::decompress(data.data(), data.size(), out); }, base, ours);
        if (!ok || out.size() != plain.size() || room != plain.size()) state.SkipWithError("inflate mismatch");
    }
    // A ratio of summed times, so longer iterations weigh more; 1.5 means our side took half as
    // long again.
    state.counters["ratio"] = ours / base;
    state.counters["zlib_ms"] = base * 1000 / state.iterations();
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)plain.size());
}

long readWithEngine(const std::string& text)
{
    KVJsonEngine* engine = KVJsonEngine::create(text.c_str());
    const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(engine->getRootJson(), "info");
    long sum = KVJsonEngine::getIntValue_json(engine->getRootJson(), "code", 0);
    int count = KVJsonEngine::getArrayCount_json(info, "tables", 0);
    for (int r = 0; r < count; ++r) {
        const rapidjson::Value& rec = KVJsonEngine::getDictionaryFromArray_json(info, "tables", r);
        for (const char* f : kIntFields) sum += KVJsonEngine::getIntValue_json(rec, f, 0);
        for (const char* f : kTextFields) sum += (long)KVJsonEngine::getStringValue_json(rec, f, "").size();
        // Each value is truncated before it is added: a grow of 2.714286 counts as 2, and a rate,
        // always below 1, counts as 0.
        for (const char* f : kFloatFields) sum += (long)KVJsonEngine::getFloatValue_json(rec, f, 0.0f);
    }
    return sum;
}

long readWithRapidjson(const std::string& text)
{
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    const rapidjson::Value& info = doc["info"];
    long sum = doc["code"].GetInt();
    const rapidjson::Value& tables = info["tables"];
    for (rapidjson::SizeType r = 0; r < tables.Size(); ++r) {
        const rapidjson::Value& rec = tables[r];
        for (const char* f : kIntFields) sum += rec[f].GetInt();
        for (const char* f : kTextFields) {
            const rapidjson::Value& v = rec[f];
            // Copies the text although only its length is needed, so the baseline pays for
            // building a string as well.
            sum += (long)std::string(v.GetString(), v.GetStringLength()).size();
        }
        // Narrows to float before truncating, so that the sum can match readWithEngine exactly.
        for (const char* f : kFloatFields) sum += (long)(float)rec[f].GetDouble();
    }
    return sum;
}

void BM_DefinitionJson3MB(benchmark::State& state)
{
    cocos2d::testkit::Harness h;
    std::string text = definitionJson(3 << 20);
    double ours = 0, base = 0;
    bool baseFirst = true;
    for (auto _ : state) {
        long a = 0, b = 0;
        timeBoth(
            state, baseFirst, [&] { a = readWithRapidjson(text); },
            [&] {
                b = readWithEngine(text);
                // readWithEngine does not release its engine, so the pool is cleared within the
                // timed part, just as the baseline's time includes destroying its Document.
                cocos2d::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
            },
            base, ours);
        if (a != b) state.SkipWithError("read mismatch");
    }
    state.counters["ratio"] = ours / base;
    state.counters["rapidjson_ms"] = base * 1000 / state.iterations();
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

}  // namespace

// No iteration count is fixed, so the library chooses it from the manual times, which cover our
// side only; the baseline's runs make the real duration longer.
BENCHMARK(BM_InflateReply5MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_DefinitionJson3MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK_MAIN();
