// The egg puzzle's screen (window 37) as the gallery draws it, its sample level started as the gallery starts it.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_EggPuzzleScreen, 37);
