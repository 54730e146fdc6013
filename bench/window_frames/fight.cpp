// The fight's screen (window 38) as the gallery draws it, its sample level started as the gallery starts it.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_FightScreen, 38);
