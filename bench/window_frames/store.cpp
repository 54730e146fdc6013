// The store (window 72) over the server's sample shop list.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_Store, 72);
