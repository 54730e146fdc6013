// The friends list (window 64) over the sample player's friends.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_Friends, 64);
