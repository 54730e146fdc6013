// Reading a 200 KB property list through the SAX parser into engine containers, against
// libxml2 building its own tree (xmlReadMemory) from the same bytes, side by side in each
// iteration.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "platform/CCDictMaker.h"

USING_NS_CC;

namespace {

// A sprite-frame list like the texture sets: one dict per frame with the usual keys.
std::string makePlist(size_t targetBytes)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                    "\t<key>frames</key>\n\t<dict>\n";
    for (int i = 0; s.size() < targetBytes; ++i) {
        std::string n = std::to_string(i);
        s += "\t\t<key>hero_" + n + ".png</key>\n\t\t<dict>\n";
        s += "\t\t\t<key>frame</key>\n\t\t\t<string>{{" + n + ",2},{64,80}}</string>\n";
        s += "\t\t\t<key>offset</key>\n\t\t\t<string>{0,-1}</string>\n";
        s += "\t\t\t<key>rotated</key>\n\t\t\t<" + std::string(i % 3 ? "false" : "true") + "/>\n";
        s += "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{1,1},{64,80}}</string>\n";
        s += "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{66,82}</string>\n";
        s += "\t\t\t<key>order</key>\n\t\t\t<integer>" + n + "</integer>\n\t\t</dict>\n";
    }
    s += "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
         "\t\t<key>textureFileName</key>\n\t\t<string>heroes.png</string>\n\t</dict>\n</dict>\n</plist>\n";
    return s;
}

class Ignore : public CCSAXDelegator
{
public:
    void startElement(void*, const char*, const char**) override { ++events; }
    void endElement(void*, const char*) override { ++events; }
    void textHandler(void*, const char*, int) override { ++events; }
    long events = 0;
};

// Seconds of the second of two back-to-back runs: each reader is timed warm, so one reader's
// leftovers (freed heap, evicted caches) are not billed to the next.
template <class F>
double warmSeconds(F run)
{
    typedef std::chrono::steady_clock clock;
    run();
    clock::time_point t0 = clock::now();
    run();
    return std::chrono::duration<double>(clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_PlistSaxAgainstXmlReadMemory(benchmark::State& state)
{
    const std::string doc = makePlist(200 * 1024);
    std::vector<double> plist, sax, tree;
    Ignore ignore;
    for (auto _ : state) {
        plist.push_back(warmSeconds([&]() {
            CCDictMaker maker;
            CCDictionary* dict = maker.dictionaryWithDataOfFile(doc.data(), doc.size());
            benchmark::DoNotOptimize(dict);
            if (dict) dict->release();
        }));
        sax.push_back(warmSeconds([&]() {
            CCSAXParser parser;
            parser.setDelegator(&ignore);
            bool ok = parser.parse(doc.data(), (unsigned int)doc.size());
            benchmark::DoNotOptimize(ok);
        }));
        tree.push_back(warmSeconds([&]() {
            xmlDocPtr t = xmlReadMemory(doc.data(), (int)doc.size(), NULL, NULL, 0);
            benchmark::DoNotOptimize(t);
            xmlFreeDoc(t);
        }));
    }
    // Medians, so that a busy machine's stray slow runs do not decide; below 1 is faster than
    // libxml2's tree reader on the same bytes.
    state.counters["plist_to_dict_ratio"] = median(plist) / median(tree);
    state.counters["sax_only_ratio"] = median(sax) / median(tree);
    state.counters["plist_to_dict_us"] = median(plist) * 1e6;
    state.counters["xmlReadMemory_us"] = median(tree) * 1e6;
    state.counters["kilobytes"] = doc.size() / 1024.0;
}

}  // namespace

BENCHMARK(BM_PlistSaxAgainstXmlReadMemory)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
