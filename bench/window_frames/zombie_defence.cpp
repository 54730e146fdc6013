// The zombie defence's screen (window 39) as the gallery draws it, with no level loaded.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_ZombieDefenceScreen, 39);
