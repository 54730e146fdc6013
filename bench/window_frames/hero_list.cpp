// The hero list (window 19) over the sample player's hero cards.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_HeroList, 19);
