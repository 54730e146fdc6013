// The world map (window 24) over the sample chapters.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_WorldMap, 24);
