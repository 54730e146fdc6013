// The storage window (window 45) over the sample player's goods.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_Storage, 45);
