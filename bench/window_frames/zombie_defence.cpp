// The zombie defence's screen (window 39) as the gallery draws it, its sample level started as the gallery starts it.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_ZombieDefenceScreen, 39);
