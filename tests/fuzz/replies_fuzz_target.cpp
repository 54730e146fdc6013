// libFuzzer target for the windows' reply handlers. An input is a scenario's name, a line break
// and a reply text: the scenario (reply_scenarios.h) opens its windows over the stand-in server's
// sample player and makes its request; every request the windows send is answered with the reply,
// through the HTTP engine's whole delivery into the handler the window registered. Frames run
// until nothing is in flight, then the windows close and the device goes back to its state before
// the input. A name no scenario has picks one by its bytes. Nothing may crash, overrun or leak,
// and every scenario must reach its handler.
//
// Seeds are the stand-in server's own answers to each scenario's request, captured by this
// program as reply_scenarios.h says (TARNELS_FUZZ_CAPTURE).
//
// The program runs without libFuzzer's entropic schedule unless its command line names one
// (-entropic=1): that schedule looks every feature an input touches up in its list of rare
// features, and an input here touches some ten thousand of eighty thousand, which took longer
// than the input itself.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "reply_scenarios.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
        if (strncmp((*argv)[i], "-entropic=", 10) == 0) return 0;
    static char s_szFlag[] = "-entropic=0";
    static std::vector<char*> s_args;
    s_args.assign(*argv, *argv + *argc);
    s_args.insert(s_args.begin() + 1, s_szFlag);
    s_args.push_back(nullptr);
    *argc += 1;
    *argv = s_args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    static bool s_bCaptured = false;
    if (const char* szCapture = getenv("TARNELS_FUZZ_CAPTURE")) {
        if (!s_bCaptured) replyscenarios::capture(szCapture);
        s_bCaptured = true;
        return 0;
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nBreak = input.find('\n');
    const std::string strName = nBreak == std::string::npos ? input : input.substr(0, nBreak);
    const std::string strReply = nBreak == std::string::npos ? std::string() : input.substr(nBreak + 1);
    replyscenarios::Device& d = replyscenarios::device();
    d.answer(strReply);
    fuzzreach::reached();
    const replyscenarios::Scenario& scenario = replyscenarios::pick(strName);
    // A scenario that no longer sends anything tests nothing: the windows changed under it.
    if (!replyscenarios::run(scenario) || d.posts() == 0) {
        fprintf(stderr, "replies fuzz target: scenario %s sent nothing or never settled\n", scenario.szName);
        abort();
    }
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
