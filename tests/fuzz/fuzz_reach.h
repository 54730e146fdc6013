#ifndef TARNELS_FUZZ_REACH_H
#define TARNELS_FUZZ_REACH_H

// Whether a fuzz target's inputs get past its own setup (scratch stores, the sample player, the
// reply scenarios' device) into the code it fuzzes. A target whose setup fails or stops fuzzes
// nothing, however long it runs: the corpus suite asserts that the first input of each corpus
// reached (test_fuzz_corpus.cpp), and run.sh keeps no crash found before any input did.
// Header only, like fuzz_support.h: each libFuzzer program is one source file.

#include <cstdio>
#include <cstdlib>

namespace fuzzreach {

// Inputs of this process that reached the code their target fuzzes.
inline long& count()
{
    static long s_nReached = 0;
    return s_nReached;
}

// Called by a target once its setup is done, where the input goes to the code it fuzzes. The
// first call of the process also makes the file TARNELS_FUZZ_REACHED names (run.sh sets it).
inline void reached()
{
    if (count()++ > 0) return;
    const char* szFile = getenv("TARNELS_FUZZ_REACHED");
    if (!szFile || !*szFile) return;
    if (FILE* pFile = fopen(szFile, "w")) fclose(pFile);
}

}  // namespace fuzzreach

#endif
