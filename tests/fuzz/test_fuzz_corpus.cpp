#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_reach.h"

namespace {

// Every input a fuzzer ever found, plus the seeds, runs through the target under the
// sanitizers of the test build.
void replayCorpus(const std::string& name, int (*testOneInput)(const uint8_t*, size_t))
{
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(FUZZ_CORPUS_ROOT "/") + name)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty());
    fuzzreach::count() = 0;
    for (const auto& path : inputs) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(0, testOneInput(data.data(), data.size()));
        // A setup that fails or stops shows on the first input; fuzzing such a target finds nothing.
        if (path == inputs.front()) {
            ASSERT_EQ(1, fuzzreach::count()) << "the " << name << " fuzz target stopped before its first input ("
                                             << path.filename().string() << ") reached the code it fuzzes";
        }
    }
}

}  // namespace

// One suite per target, so CTest lists each corpus as a test of its own and runs it in a process
// of its own.
#define FUZZ_CORPUS(Suite, name)                                                  \
    extern "C" int tarnels_fuzz_one_##name(const uint8_t* data, size_t size);     \
    TEST(Suite##FuzzCorpus, EveryInput) { replayCorpus(#name, tarnels_fuzz_one_##name); }
#include "fuzz_corpus_targets.inc"
