// The town hub (window 17), the screen a player returns to.
#include "window_frames.h"

WINDOW_FRAMES_BENCHMARK(BM_Hub, 17);
