// Team selection before a fight (window 27) over the sample player's heroes.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_TeamSelection, 27);
