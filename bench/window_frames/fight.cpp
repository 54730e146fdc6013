// The fight's screen (window 38) as the gallery draws it, with no level loaded.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_FightScreen, 38);
