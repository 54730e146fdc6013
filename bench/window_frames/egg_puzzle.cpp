// The egg puzzle's screen (window 37) as the gallery draws it, with no level loaded.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_EggPuzzleScreen, 37);
