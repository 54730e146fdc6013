#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/CCConsole.h"
#include "reply_scenarios.h"

namespace {

// A replies input: the scenario's name, a line break and the reply text.
struct Input
{
    std::string strFile;
    std::string strName;
    std::string strReply;
};

std::vector<Input> corpusInputs()
{
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_ROOT "/replies"))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<Input> inputs;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t nBreak = text.find('\n');
        inputs.push_back({path.filename().string(), text.substr(0, nBreak),
                          nBreak == std::string::npos ? std::string() : text.substr(nBreak + 1)});
    }
    return inputs;
}

// What an input left before the device was put back: the requests it made and the whole state.
struct Result
{
    std::vector<std::string> methods;
    std::string strState;
};

Result runInput(const Input& input)
{
    replyscenarios::Device& d = replyscenarios::device();
    d.answer(input.strReply);
    const replyscenarios::Scenario& scenario = replyscenarios::pick(input.strName);
    d.hold(scenario.szName);
    scenario.send();
    EXPECT_TRUE(d.pump()) << input.strFile << " never settled";
    Result result;
    result.methods = d.methods();
    result.strState = d.stateText();
    d.restore();
    cocos2d::CCConsoleCapture::clear();
    return result;
}

// The first line where two state texts part, for a failure that names what leaked.
std::string firstDifference(const std::string& strExpected, const std::string& strActual)
{
    std::istringstream expected(strExpected);
    std::istringstream actual(strActual);
    std::string lineExpected;
    std::string lineActual;
    for (int nLine = 1;; ++nLine) {
        const bool bExpected = static_cast<bool>(std::getline(expected, lineExpected));
        const bool bActual = static_cast<bool>(std::getline(actual, lineActual));
        if (!bExpected && !bActual) return "no difference";
        if (bExpected != bActual || lineExpected != lineActual)
            return "line " + std::to_string(nLine) + ":\n  expected: " + lineExpected.substr(0, 400) +
                   "\n  actual:   " + lineActual.substr(0, 400);
    }
}

}  // namespace

// The replies target keeps one device for all its inputs, so each input must start from the
// state the device was made in whatever ran before it: after every input the device reads back
// as it was made (stores in memory, stored files and rows, requests, windows, clock), and every
// input leaves the same requests and state when it runs after the inputs before it in the
// corpus as when it runs after those after it.
TEST(RepliesReset, EveryInputStartsFromTheSameState)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    replyscenarios::Device& d = replyscenarios::device();
    const std::string strMade = d.stateText();
    const std::vector<Input> inputs = corpusInputs();
    ASSERT_GT(inputs.size(), 1u);
    std::vector<Result> forward;
    for (const Input& input : inputs) {
        forward.push_back(runInput(input));
        const std::string strAfter = d.stateText();
        ASSERT_TRUE(strAfter == strMade) << "after " << input.strFile << ", " << firstDifference(strMade, strAfter);
    }
    for (size_t i = inputs.size(); i-- > 0;) {
        const Result again = runInput(inputs[i]);
        EXPECT_EQ(forward[i].methods, again.methods) << inputs[i].strFile;
        EXPECT_TRUE(again.strState == forward[i].strState)
            << inputs[i].strFile << " run after other inputs, " << firstDifference(forward[i].strState, again.strState);
    }
}
